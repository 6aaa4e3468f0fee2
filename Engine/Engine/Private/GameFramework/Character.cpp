/*
 * Builds a walking pawn from a capsule, a skeletal mesh and a movement component, and holds the
 * rules for jumping, launching and changing movement mode. The character keeps the jump request
 * and jump count, while the movement component owns velocity and mode; DoJump joins the two by
 * asking CanJump before it touches the velocity. Mode changes made through SetMovementMode are
 * reported back to the character by OnMovementModeChanged. That link needs CharacterOwner, which
 * SetUpdatedComponent fills in, so the constructor calls it as soon as the movement component
 * exists.
 */
#include "GameFramework/Character.h"

#include "Animation/AnimInstance.h"
#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/CharacterMovementComponent.h"

#include <cmath>

const FName ACharacter::MeshComponentName(TEXT("CharacterMesh0"));
const FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));
const FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));

IMPLEMENT_QLX_CLASS(ACharacter, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Mesh), CPF_ExportObject | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(CharacterMovement), CPF_ExportObject | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(CapsuleComponent), CPF_ExportObject | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(JumpMaxCount), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(JumpMaxHoldTime), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(JumpCurrentCount), CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bPressedJump), CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(CrouchedEyeHeight), CPF_Edit | CPF_BlueprintVisible);
	QLX_FUNCTION(GetMesh, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetCharacterMovement, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetCapsuleComponent, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(Jump, FUNC_BlueprintCallable);
	QLX_FUNCTION(StopJumping, FUNC_BlueprintCallable);
	QLX_FUNCTION(CanJump, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(LaunchCharacter, FUNC_BlueprintCallable, {TEXT("LaunchVelocity"), TEXT("bXYOverride"), TEXT("bZOverride")});
}

// The capsule comes first because the other two depend on it: it is the component that movement
// moves and the parent the mesh attaches to. Movement and mesh are checked for null, here and in
// the methods below; the capsule is not, so it has to exist.
ACharacter::ACharacter()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	// Radius, then half height including the rounded ends: the character is 176 units tall and 68
	// wide.
	CapsuleComponent->InitCapsuleSize(34.f, 88.f);
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	RootComponent = CapsuleComponent;

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	if (CharacterMovement)
	{
		CharacterMovement->SetUpdatedComponent(CapsuleComponent);
		// A crouched half height of 40 gives an eye height of 32. This runs once, at construction,
		// so a later change to CrouchedHalfHeight does not carry over.
		CrouchedEyeHeight = CharacterMovement->CrouchedHalfHeight * 0.8f;
	}

	Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(MeshComponentName);
	if (Mesh)
	{
		Mesh->bOwnerNoSee = false;
		Mesh->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose;
		Mesh->bCastDynamicShadow = true;
		Mesh->PrimaryComponentTick.TickGroup = TG_PrePhysics;
		Mesh->SetupAttachment(CapsuleComponent);
		Mesh->SetCollisionProfileName(FName(TEXT("CharacterMesh")));
		Mesh->SetGenerateOverlapEvents(false);
	}
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
	return CharacterMovement;
}

// Only notes the request and restarts the hold timer. The upward velocity comes from
// UCharacterMovementComponent::DoJump.
void ACharacter::Jump()
{
	bPressedJump = true;
	JumpKeyHoldTime = 0.f;
}

void ACharacter::StopJumping()
{
	bPressedJump = false;
	JumpKeyHoldTime = 0.f;
}

// Needs a jump left and, in the air at count 0, a limit above one. With JumpMaxCount 1, a
// character that walked off a ledge is refused; with JumpMaxCount 2 it may still jump while
// falling. At count 2 of 2 the first test fails, on the ground as well. A crouching character is
// refused whatever the count.
bool ACharacter::CanJump() const
{
	if (!CharacterMovement) return false;
	const bool bOnGround = CharacterMovement->IsMovingOnGround();
	return JumpCurrentCount < JumpMaxCount && (bOnGround || JumpCurrentCount > 0 || JumpMaxCount > 1) && !CharacterMovement->IsCrouching();
}

void ACharacter::ResetJumpState()
{
	bPressedJump = false;
	JumpKeyHoldTime = 0.f;
	// The count is kept while falling; otherwise a reset in mid-air would hand back the jumps
	// already used.
	if (CharacterMovement && !CharacterMovement->IsFalling()) JumpCurrentCount = 0;
}

// Without an override the current velocity is added on that axis. Launching with (0, 0, 500) at a
// velocity of (300, 0, -200) gives (300, 0, 300); with bZOverride it gives (300, 0, 500). The
// result goes to Launch as a full velocity, not as a change.
void ACharacter::LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride)
{
	if (!CharacterMovement) return;
	FVector FinalVelocity = LaunchVelocity;
	const FVector Current = CharacterMovement->Velocity;
	if (!bXYOverride)
	{
		FinalVelocity.X += Current.X;
		FinalVelocity.Y += Current.Y;
	}
	if (!bZOverride) FinalVelocity.Z += Current.Z;
	CharacterMovement->Launch(FinalVelocity);
}

float ACharacter::PlayAnimMontage(UAnimMontage* AnimMontage, float InPlayRate, FName StartSectionName)
{
	// Sections are not modelled: a montage always plays from its start.
	(void)StartSectionName;
	UAnimInstance* AnimInstance = Mesh ? Mesh->GetAnimInstance() : nullptr;
	if (!AnimMontage || !AnimInstance) return 0.f;
	return AnimInstance->Montage_Play(AnimMontage, InPlayRate);
}

void ACharacter::StopAnimMontage(UAnimMontage* AnimMontage)
{
	UAnimInstance* AnimInstance = Mesh ? Mesh->GetAnimInstance() : nullptr;
	if (!AnimInstance) return;
	// A null argument means whichever montage is active now.
	UAnimMontage* MontageToStop = AnimMontage ? AnimMontage : AnimInstance->GetCurrentActiveMontage();
	if (MontageToStop && AnimInstance->Montage_IsPlaying(MontageToStop)) AnimInstance->Montage_Stop(MontageToStop->GetDefaultBlendOutTime(), MontageToStop);
}

void ACharacter::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
}

void ACharacter::Restart()
{
	Super::Restart();
	// Cleared here because ResetJumpState leaves the count alone while the movement mode is still
	// falling, which it can be until SetDefaultMovementMode runs below.
	JumpCurrentCount = 0;
	ResetJumpState();
	if (CharacterMovement) CharacterMovement->SetDefaultMovementMode();
}

void ACharacter::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (IsPendingKillPending()) return;
	// Restart sets the mode for a character that gets a controller. This covers one that has to
	// move without a controller; a client does not choose the mode here.
	if (!Controller && GetNetMode() != NM_Client && CharacterMovement && CharacterMovement->bRunPhysicsWithNoController)
		CharacterMovement->SetDefaultMovementMode();
}

// --- Character movement -----------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UCharacterMovementComponent, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(MovementMode), CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(CustomMovementMode), CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(DefaultLandMovementMode), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(DefaultWaterMovementMode), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MaxWalkSpeed), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MaxWalkSpeedCrouched), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MaxSwimSpeed), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MaxFlySpeed), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MaxCustomMovementSpeed), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MaxAcceleration), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MinAnalogWalkSpeed), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(GroundFriction), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(BrakingFriction), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(BrakingFrictionFactor), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bUseSeparateBrakingFriction), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(BrakingDecelerationWalking), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(BrakingDecelerationFalling), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(BrakingDecelerationSwimming), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(BrakingDecelerationFlying), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(FallingLateralFriction), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(GravityScale), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(JumpZVelocity), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(JumpOffJumpZFactor), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(AirControl), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(AirControlBoostMultiplier), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(AirControlBoostVelocityThreshold), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(PendingLaunchVelocity), CPF_Transient);
	Builder.Property(QLX_MEMBER(MaxStepHeight), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(WalkableFloorAngle), CPF_Edit);
	Builder.Property(QLX_MEMBER(WalkableFloorZ), CPF_Edit);
	Builder.Property(QLX_MEMBER(bCanWalkOffLedges), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bCanWalkOffLedgesWhenCrouching), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bOrientRotationToMovement), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bUseControllerDesiredRotation), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(RotationRate), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(CrouchedHalfHeight), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bWantsToCrouch), CPF_Transient);
	Builder.Property(QLX_MEMBER(bIsCrouched), CPF_Transient);
	Builder.Property(QLX_MEMBER(Mass), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bRunPhysicsWithNoController), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(CharacterOwner), CPF_Transient);
	QLX_FUNCTION(SetMovementMode, FUNC_BlueprintCallable, {TEXT("NewMovementMode"), TEXT("NewCustomMode")});
	QLX_FUNCTION(IsWalking, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetMaxAcceleration, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetMaxBrakingDeceleration, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetWalkableFloorAngle, FUNC_BlueprintCallable, {TEXT("InWalkableFloorAngle")});
}

UCharacterMovementComponent::UCharacterMovementComponent()
{
	SetWalkableFloorAngle(WalkableFloorAngle);
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	// Read after Super so that the cast sees the owner as Super leaves it. The result is null when
	// the owner is not an ACharacter, and DoJump then refuses.
	CharacterOwner = Cast<ACharacter>(PawnOwner);
}

// Stores the new mode first and notifies after, so OnMovementModeChanged finds the new state in
// the members and gets the old one as arguments. Setting the current mode again does nothing and
// sends no notification; going from custom mode 1 to custom mode 2 does count as a change.
void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode)
{
	// The custom number has meaning only with MOVE_Custom; forcing it to 0 keeps a stray number
	// from being stored with another mode.
	if (NewMovementMode != MOVE_Custom) NewCustomMode = 0;
	if (MovementMode == NewMovementMode && (NewMovementMode != MOVE_Custom || CustomMovementMode == NewCustomMode)) return;
	const EMovementMode PreviousMovementMode = MovementMode;
	const uint8 PreviousCustomMode = CustomMovementMode;
	MovementMode = NewMovementMode;
	CustomMovementMode = NewCustomMode;
	OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode)
{
	// Vertical speed left from a fall or jump is dropped on the ground. The character is told
	// afterwards and so sees the flattened velocity.
	if (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking) Velocity.Z = 0.f;
	if (CharacterOwner) CharacterOwner->OnMovementModeChanged(PreviousMovementMode, PreviousCustomMode);
}

void UCharacterMovementComponent::SetDefaultMovementMode()
{
	SetMovementMode(DefaultLandMovementMode);
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking: return IsCrouching() ? MaxWalkSpeedCrouched : MaxWalkSpeed;
		// In the air the full walking limit applies, even when crouched.
		case MOVE_Falling: return MaxWalkSpeed;
		case MOVE_Swimming: return MaxSwimSpeed;
		case MOVE_Flying: return MaxFlySpeed;
		case MOVE_Custom: return MaxCustomMovementSpeed;
		default: return 0.f;
	}
}

float UCharacterMovementComponent::GetMaxBrakingDeceleration() const
{
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking: return BrakingDecelerationWalking;
		case MOVE_Falling: return BrakingDecelerationFalling;
		case MOVE_Swimming: return BrakingDecelerationSwimming;
		case MOVE_Flying: return BrakingDecelerationFlying;
		// MOVE_Custom ends up here along with MOVE_None: a custom mode has a speed limit but no
		// braking value of its own.
		default: return 0.f;
	}
}

float UCharacterMovementComponent::GetGravityZ() const
{
	return Super::GetGravityZ() * GravityScale;
}

// Only stores the velocity. A second launch before the first is used replaces it, and a launch in
// MOVE_None or on an inactive component is dropped.
void UCharacterMovementComponent::Launch(FVector const& LaunchVel)
{
	if (MovementMode != MOVE_None && IsActive()) PendingLaunchVelocity = LaunchVel;
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
	(void)bReplayingMoves;
	if (!CharacterOwner || !CharacterOwner->CanJump()) return false;
	// Max keeps a faster rise: with JumpZVelocity 420, a Z of -300 becomes 420 and a Z of 600
	// stays 600.
	Velocity.Z = FMath::Max(Velocity.Z, JumpZVelocity);
	// For a jump in mid-air the mode is already falling, so this call returns early and the
	// character gets no second notification.
	SetMovementMode(MOVE_Falling);
	return true;
}

void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
	// The clamp keeps the angle within 0 to 90 degrees, so its cosine, the Z of the steepest
	// walkable floor normal, runs from 1 for level ground only down to about 0. An angle of 60
	// gives 0.5.
	WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.f, 90.f);
	WalkableFloorZ = std::cos(WalkableFloorAngle * 3.14159265358979f / 180.f);
}
