/*
 * Implements an actor that a controller can possess, covering the links between both, movement
 * input and view rotation. PossessedBy and UnPossessed set up and tear down the owner, player
 * state, network role and input bindings together, so these should not be changed singly. Movement
 * input is summed in ControlInputVector until a consumer takes it, passing through a movement
 * component if there is one. After initialization the pawn may get a player or AI controller by
 * itself, and it lets go of its controller when destroyed or removed from the world.
 */
#include "GameFramework/Pawn.h"

#include "AIController.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Controller.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Kismet/GameplayStatics.h"

IMPLEMENT_QLX_CLASS(APawn, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(AutoPossessPlayer), CPF_Edit);
	Builder.Property(QLX_MEMBER(AutoPossessAI), CPF_Edit);
	Builder.Property(QLX_MEMBER(AIControllerClass), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(BaseEyeHeight), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bUseControllerRotationPitch), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bUseControllerRotationYaw), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bUseControllerRotationRoll), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(OverrideInputComponentClass), CPF_Edit);
	Builder.Property(QLX_MEMBER(Controller), CPF_Transient).RepNotify(TEXT("OnRep_Controller"));
	Builder.Property(QLX_MEMBER(PlayerState), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly).RepNotify(TEXT("OnRep_PlayerState"));
	// The cast fixes the exact signature to bind, since an overloaded name alone would be
	// ambiguous as a template argument.
	Builder.Function<static_cast<AController* (APawn::*)() const>(&ThisClass::GetController)>(TEXT("GetController"),
																								  FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsLocallyControlled, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsPlayerControlled, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsBotControlled, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	// Script code sees this function under a different name from the C++ one, so renaming the
	// method must leave the text as it is.
	Builder.Function<&ThisClass::IsPawnControlled>(TEXT("IsControlled"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SpawnDefaultController, FUNC_BlueprintCallable);
	QLX_FUNCTION(GetMovementComponent, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(AddMovementInput, FUNC_BlueprintCallable, {TEXT("WorldDirection"), TEXT("ScaleValue"), TEXT("bForce")});
	QLX_FUNCTION(GetPendingMovementInputVector, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetLastMovementInputVector, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(ConsumeMovementInputVector, FUNC_BlueprintCallable);
	QLX_FUNCTION(AddControllerPitchInput, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(AddControllerYawInput, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(AddControllerRollInput, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(GetControlRotation, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetBaseAimRotation, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(OnRep_Controller);
	QLX_FUNCTION(OnRep_PlayerState);
}

APawn::APawn()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	AIControllerClass = AAIController::StaticClass();
	bCanBeDamaged = true;
	SetReplicates(true);
	NetPriority = 3.f;
	NetUpdateFrequency = 100.f;
	SetReplicateMovement(true);
}

// --- Control -----------------------------------------------------------------------------------

void APawn::SetPlayerState(APlayerState* NewPlayerState)
{
	// The old state's back link is cleared only if it still points here. If that player has
	// already moved to another pawn, the newer link survives.
	if (PlayerState && PlayerState->GetPawn() == this) PlayerState->SetPawnPrivate(nullptr);
	PlayerState = NewPlayerState;
	if (PlayerState) PlayerState->SetPawnPrivate(this);
}

bool APawn::IsLocallyControlled() const
{
	return Controller && Controller->IsLocalController();
}

bool APawn::IsPlayerControlled() const
{
	// Asks the player state rather than the controller, because other clients have the former but
	// not a remote player's controller. A pawn with no player state is neither player nor bot
	// controlled.
	return PlayerState && !PlayerState->IsABot();
}

bool APawn::IsBotControlled() const
{
	return PlayerState && PlayerState->IsABot();
}

APlayerController* APawn::GetLocalViewingPlayerController() const
{
	APlayerController* PC = Cast<APlayerController>(Controller);
	return PC && PC->IsLocalController() ? PC : nullptr;
}

void APawn::PossessedBy(AController* NewController)
{
	// Remembered so that possessing again with the same controller does not announce a change.
	AController* const OldController = Controller;
	SetOwner(NewController);
	Controller = NewController;
	ForceNetUpdate();
	// A controller without a player state leaves the pawn's current one in place.
	if (Controller && Controller->PlayerState) SetPlayerState(Controller->PlayerState);
	if (Cast<APlayerController>(Controller))
	{
		if (GetNetMode() != NM_Standalone)
		{
			SetReplicates(true);
			// The autonomous role lets the owning client act on its own input instead of only
			// simulating the pawn. Standalone has no remote side, so it is skipped there.
			SetAutonomousProxy(true);
		}
	}
	else
	{
		// Goes back to the default remote role, undoing the autonomous role that an earlier player
		// may have left behind.
		SetRemoteRoleForBackwardsCompat(GetDefault<APawn>()->GetRemoteRole());
	}
	if (OldController != NewController) NotifyControllerChanged();
}

void APawn::UnPossessed()
{
	ForceNetUpdate();
	SetPlayerState(nullptr);
	SetOwner(nullptr);
	Controller = nullptr;
	DestroyPlayerInputComponent();
	// Sent after Controller is cleared, so listeners already see the pawn as uncontrolled.
	NotifyControllerChanged();
	// Drops input the old controller left pending, so that the next one does not inherit it.
	ConsumeMovementInputVector();
}

void APawn::SpawnDefaultController()
{
	// Clients never create controllers here, and a pawn that has one keeps it.
	if (Controller || GetNetMode() == NM_Client) return;
	UClass* ControllerClass = AIControllerClass.Get();
	UWorld* World = GetWorld();
	if (!ControllerClass || !World) return;
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = GetInstigator();
	// The controller appears at the pawn's own position, so a collision check must not be allowed
	// to block the spawn.
	SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	SpawnInfo.OverrideLevel = GetLevel();
	// Transient keeps the generated controller from being saved with the level.
	SpawnInfo.ObjectFlags |= RF_Transient;
	if (AController* NewController = World->SpawnActor<AController>(ControllerClass, GetActorLocation(), GetActorRotation(), SpawnInfo))
		NewController->Possess(this);
}

void APawn::Restart()
{
	if (UPawnMovementComponent* Movement = GetMovementComponent()) Movement->StopMovementImmediately();
	ConsumeMovementInputVector();
	RecalculateBaseEyeHeight();
}

void APawn::PawnClientRestart()
{
	Restart();
	APlayerController* PC = Cast<APlayerController>(Controller);
	if (!PC || !PC->IsLocalController()) return;
	// An existing component is kept, so repeated restarts do not bind the inputs twice.
	// UnPossessed destroys it, so the next local player gets fresh bindings.
	if (!InputComponent)
	{
		InputComponent = CreatePlayerInputComponent();
		if (InputComponent)
		{
			// Bindings are made before registration, so the component is complete once it becomes
			// active.
			SetupPlayerInputComponent(InputComponent);
			InputComponent->RegisterComponent();
		}
	}
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
	UClass* Class = OverrideInputComponentClass.Get() ? OverrideInputComponentClass.Get() : UInputSettings::GetDefaultInputComponentClass();
	return NewObject<UInputComponent>(this, Class, FName(TEXT("PawnInputComponent0")), RF_Transient);
}

void APawn::DestroyPlayerInputComponent()
{
	if (!InputComponent) return;
	InputComponent->DestroyComponent();
	InputComponent = nullptr;
}

void APawn::DetachFromControllerPendingDestroy()
{
	// The controller may already have moved to another pawn, in which case only the local pointer
	// is dropped and that pawn is left alone.
	if (Controller && Controller->GetPawn() == this)
	{
		Controller->PawnPendingDestroy(this);
		// Checked again because PawnPendingDestroy can itself unpossess this pawn, which sets
		// Controller to null.
		if (Controller) Controller->UnPossess();
	}
	Controller = nullptr;
}

void APawn::OnRep_Controller()
{
	// Fills in the controller's side of the link only when it is empty, so a pawn it already holds
	// is not replaced.
	if (Controller && Controller->GetPawn() == nullptr) Controller->SetPawn(this);
	NotifyControllerChanged();
}

void APawn::OnRep_PlayerState()
{
	// Replication has already written the field. Passing it back through SetPlayerState adds the
	// link from the player state to this pawn.
	SetPlayerState(PlayerState);
}

// --- Input -------------------------------------------------------------------------------------

void APawn::AddControllerPitchInput(float Val)
{
	// The local player check also guarantees the type that the static_cast below depends on.
	if (Val == 0.f || !Controller || !Controller->IsLocalPlayerController()) return;
	static_cast<APlayerController*>(Controller)->AddPitchInput(Val);
}

void APawn::AddControllerYawInput(float Val)
{
	if (Val == 0.f || !Controller || !Controller->IsLocalPlayerController()) return;
	static_cast<APlayerController*>(Controller)->AddYawInput(Val);
}

void APawn::AddControllerRollInput(float Val)
{
	if (Val == 0.f || !Controller || !Controller->IsLocalPlayerController()) return;
	static_cast<APlayerController*>(Controller)->AddRollInput(Val);
}

UPawnMovementComponent* APawn::GetMovementComponent() const
{
	return FindComponentByClass<UPawnMovementComponent>();
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	// The component gets the first say and normally hands the vector back to
	// Internal_AddMovementInput. Pawns without one store it directly.
	if (UPawnMovementComponent* Movement = GetMovementComponent())
		Movement->AddInputVector(WorldDirection * ScaleValue, bForce);
	else
		Internal_AddMovementInput(WorldDirection * ScaleValue, bForce);
}

FVector APawn::ConsumeMovementInputVector()
{
	if (UPawnMovementComponent* Movement = GetMovementComponent()) return Movement->ConsumeInputVector();
	return Internal_ConsumeMovementInputVector();
}

void APawn::Internal_AddMovementInput(FVector WorldAccel, bool bForce)
{
	// Calls add up: (1,0,0) and (0,1,0) in one frame give (1,1,0), with no clamping here. bForce
	// gets input through even while it is ignored.
	if (bForce || !IsMoveInputIgnored()) ControlInputVector += WorldAccel;
}

FVector APawn::Internal_ConsumeMovementInputVector()
{
	// Copied before clearing, so the consumed input stays readable through
	// GetLastMovementInputVector until the next consume.
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return LastControlInputVector;
}

bool APawn::IsMoveInputIgnored() const
{
	return false;
}

// --- View ----------------------------------------------------------------------------------------

FVector APawn::GetPawnViewLocation() const
{
	// The offset is along world Z and does not turn with the pawn. An actor at height 100 with an
	// eye height of 64 is viewed from 164.
	return GetActorLocation() + FVector(0.f, 0.f, BaseEyeHeight);
}

FRotator APawn::GetViewRotation() const
{
	if (Controller) return Controller->GetControlRotation();
	return GetActorRotation();
}

FRotator APawn::GetBaseAimRotation() const
{
	return GetViewRotation();
}

FRotator APawn::GetControlRotation() const
{
	// Returns zero without a controller, whereas GetViewRotation falls back to the actor's
	// rotation.
	return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetPawnViewLocation();
	OutRotation = GetViewRotation();
}

void APawn::RecalculateBaseEyeHeight()
{
	// Restores the value from the class defaults, discarding run-time changes such as a lowered
	// eye height.
	BaseEyeHeight = ::GetDefault<APawn>(GetClass())->BaseEyeHeight;
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
	(void)DeltaTime;
	if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll) return;
	const FRotator CurrentRotation = GetActorRotation();
	// Axes that do not follow the controller keep the actor's value. With only yaw enabled, a
	// control rotation of pitch -20, yaw 90 on an actor at pitch 0, yaw 30 gives pitch 0, yaw 90.
	if (!bUseControllerRotationPitch) NewControlRotation.Pitch = CurrentRotation.Pitch;
	if (!bUseControllerRotationYaw) NewControlRotation.Yaw = CurrentRotation.Yaw;
	if (!bUseControllerRotationRoll) NewControlRotation.Roll = CurrentRotation.Roll;
	SetActorRotation(NewControlRotation);
}

// --- Life cycle ---------------------------------------------------------------------------------------

void APawn::PreInitializeComponents()
{
	Super::PreInitializeComponents();
	// A pawn is its own instigator unless the spawner named one. SpawnDefaultController passes
	// this on to the new controller.
	if (!GetInstigator()) SetInstigator(this);
}

void APawn::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (IsPendingKillPending()) return;
	UWorld* World = GetWorld();
	if (!World || GetNetMode() == NM_Client || Controller) return;
	if (AutoPossessPlayer != EAutoReceiveInput::Disabled)
	{
		// The enum reserves 0 for Disabled, so value 1 means player index 0.
		const int32 PlayerIndex = static_cast<int32>(AutoPossessPlayer.GetValue()) - 1;
		if (APlayerController* PC = UGameplayStatics::GetPlayerController(this, PlayerIndex)) PC->Possess(this);
		// Returns even if that player has no controller yet, so a pawn meant for a player is not
		// handed to AI.
		return;
	}
	// Actors loaded with the level initialize while the world is starting up; later ones count as
	// spawned. A pawn set to Spawned therefore gets no controller if it was placed in the level.
	const bool bPlacedInWorld = World->bStartup;
	if (AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned || (AutoPossessAI == EAutoPossessAI::PlacedInWorld && bPlacedInWorld) ||
		(AutoPossessAI == EAutoPossessAI::Spawned && !bPlacedInWorld))
	{
		SpawnDefaultController();
	}
}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Removal from the world, as when a level is unloaded, does not go through Destroyed, so the
	// controller is released here.
	if (EndPlayReason == EEndPlayReason::RemovedFromWorld) DetachFromControllerPendingDestroy();
	Super::EndPlay(EndPlayReason);
}

void APawn::Destroyed()
{
	// Releases the controller first, while the pawn is still intact for the callbacks this sets
	// off.
	DetachFromControllerPendingDestroy();
	Super::Destroyed();
}
