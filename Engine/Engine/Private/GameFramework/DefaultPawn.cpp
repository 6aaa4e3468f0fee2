/*
 * Provides a flying pawn with a collision sphere and ready-made input bindings, and a spectator
 * variant that differs in movement class, collision profile, ticking and replication. Input axes
 * arrive through the bindings made in SetupPlayerInputComponent, and the handlers turn them into
 * movement along a direction or into controller yaw and pitch. The movement class is a constructor
 * argument, which lets the spectator swap it without a second component being made.
 */
#include "GameFramework/DefaultPawn.h"

#include "Components/InputComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/World.h"
#include "EnginePackage.h"
#include "GameFramework/Controller.h"
#include "GameFramework/FloatingPawnMovement.h"
#include "GameFramework/SpectatorPawn.h"
#include "GameFramework/SpectatorPawnMovement.h"
#include "Math/RotationMatrix.h"

const FName ADefaultPawn::MovementComponentName(TEXT("MovementComponent0"));
const FName ADefaultPawn::CollisionComponentName(TEXT("CollisionComponent0"));

IMPLEMENT_QLX_CLASS(ADefaultPawn, ENGINE_PACKAGE, CLASS_Config, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(BaseTurnRate), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(BaseLookUpRate), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bAddDefaultMovementBindings), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MovementComponent), CPF_ExportObject | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(CollisionComponent), CPF_ExportObject | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	QLX_FUNCTION(MoveForward, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(MoveRight, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(MoveUp_World, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(TurnAtRate, FUNC_BlueprintCallable, {TEXT("Rate")});
	QLX_FUNCTION(LookUpAtRate, FUNC_BlueprintCallable, {TEXT("Rate")});
}

ADefaultPawn::ADefaultPawn() : ADefaultPawn(UFloatingPawnMovement::StaticClass()) {}

ADefaultPawn::ADefaultPawn(UClass* MovementComponentClass)
{
	bCanBeDamaged = false;
	SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
	bReplicates = true;
	NetPriority = 3.f;
	BaseEyeHeight = 0.f;
	bUseControllerRotationPitch = true;
	bUseControllerRotationYaw = true;
	bUseControllerRotationRoll = true;

	CollisionComponent = CreateDefaultSubobject<USphereComponent>(CollisionComponentName);
	CollisionComponent->InitSphereRadius(35.f);
	CollisionComponent->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	RootComponent = CollisionComponent;

	// NewObject takes the class as a run-time value, which the constructor argument requires. The
	// flag and the fixed name mark the result as a default subobject like the sphere.
	MovementComponent = NewObject<UPawnMovementComponent>(this, MovementComponentClass, MovementComponentName, RF_DefaultSubObject);
	if (MovementComponent) MovementComponent->SetUpdatedComponent(CollisionComponent);
}

void ADefaultPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	if (!PlayerInputComponent || !bAddDefaultMovementBindings) return;
	PlayerInputComponent->BindAxis(FName(TEXT("DefaultPawn_MoveForward")), this, &ADefaultPawn::MoveForward);
	PlayerInputComponent->BindAxis(FName(TEXT("DefaultPawn_MoveRight")), this, &ADefaultPawn::MoveRight);
	PlayerInputComponent->BindAxis(FName(TEXT("DefaultPawn_MoveUp")), this, &ADefaultPawn::MoveUp_World);
	// Turn and LookUp pass their value straight on, as suits a mouse delta, while the two Rate
	// axes are scaled by frame time, as suits a held stick.
	PlayerInputComponent->BindAxis(FName(TEXT("DefaultPawn_Turn")), this, &ADefaultPawn::AddControllerYawInput);
	PlayerInputComponent->BindAxis(FName(TEXT("DefaultPawn_TurnRate")), this, &ADefaultPawn::TurnAtRate);
	PlayerInputComponent->BindAxis(FName(TEXT("DefaultPawn_LookUp")), this, &ADefaultPawn::AddControllerPitchInput);
	PlayerInputComponent->BindAxis(FName(TEXT("DefaultPawn_LookUpRate")), this, &ADefaultPawn::LookUpAtRate);
}

void ADefaultPawn::MoveForward(float Val)
{
	if (Val == 0.f || !Controller) return;
	// The direction comes from the full control rotation, pitch included, so moving forward while
	// looking up also climbs.
	AddMovementInput(FRotationMatrix(Controller->GetControlRotation()).GetScaledAxis(EAxis::X), Val);
}

void ADefaultPawn::MoveRight(float Val)
{
	if (Val == 0.f || !Controller) return;
	AddMovementInput(FRotationMatrix(Controller->GetControlRotation()).GetScaledAxis(EAxis::Y), Val);
}

void ADefaultPawn::MoveUp_World(float Val)
{
	// World up does not depend on the view, so no controller is needed here.
	if (Val != 0.f) AddMovementInput(FVector::UpVector, Val);
}

void ADefaultPawn::TurnAtRate(float Rate)
{
	const UWorld* World = GetWorld();
	// Frame time makes the turn independent of frame rate: Rate 1 at BaseTurnRate 45 over a 0.02 s
	// frame gives 0.9 at normal time dilation. Without a world the time counts as 0 and nothing
	// turns.
	AddControllerYawInput(Rate * BaseTurnRate * (World ? World->GetDeltaSeconds() : 0.f) * CustomTimeDilation);
}

void ADefaultPawn::LookUpAtRate(float Rate)
{
	const UWorld* World = GetWorld();
	AddControllerPitchInput(Rate * BaseLookUpRate * (World ? World->GetDeltaSeconds() : 0.f) * CustomTimeDilation);
}

// --- Spectator pawn -------------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(ASpectatorPawn, ENGINE_PACKAGE, CLASS_Config | CLASS_NotPlaceable, TEXT("Game")) {}

ASpectatorPawn::ASpectatorPawn() : ADefaultPawn(USpectatorPawnMovement::StaticClass())
{
	// The ADefaultPawn constructor has already run and turned replication on, so it is turned off
	// again here.
	bReplicates = false;
	SetRemoteRoleForBackwardsCompat(ROLE_None);
	BaseEyeHeight = 0.f;
	PrimaryActorTick.bCanEverTick = true;
	// Ticking is allowed but starts off; once enabled, it goes on during a pause.
	PrimaryActorTick.bStartWithTickEnabled = false;
	PrimaryActorTick.bTickEvenWhenPaused = true;
	bUseControllerRotationPitch = true;
	bUseControllerRotationYaw = true;
	bUseControllerRotationRoll = true;
	if (CollisionComponent) CollisionComponent->SetCollisionProfileName(FName(TEXT("Spectator")));
}

void ASpectatorPawn::PossessedBy(AController* NewController)
{
	// A spectator is client-side only: it never replicates.
	AController* const OldController = Controller;
	// The controller is set directly, without a call to Super. A null controller clears this field
	// but leaves the player state as it was, and the notification goes out only when the
	// controller really changes.
	Controller = NewController;
	if (Controller && Controller->PlayerState) SetPlayerState(Controller->PlayerState);
	if (OldController != NewController) NotifyControllerChanged();
}
