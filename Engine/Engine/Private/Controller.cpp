/*
 * Links controllers to the pawns they drive and runs the player's input, view and spectating on
 * top of that link. Possess checks authority and hands over to the virtual OnPossess, which
 * informs the pawn and calls SetPawn, where the controller's side of the link changes. Clients
 * reach SetPawn through OnRep_Pawn or ClientRestart instead. A player controller moves between
 * named states through ChangeState, whose begin and end hooks create and remove the spectator
 * pawn. Its tick gathers input first and then turns the view and the pawn.
 */
#include "GameFramework/Controller.h"

#include "Engine/NetConnection.h"
#include "AIController.h"
#include "Components/InputComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Player.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/SpectatorPawn.h"

const FName NAME_Inactive(TEXT("Inactive"));
const FName NAME_Playing(TEXT("Playing"));
const FName NAME_Spectating(TEXT("Spectating"));

// --- Controller ---------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(AController, ENGINE_PACKAGE, CLASS_Abstract | CLASS_NotPlaceable, nullptr)
{
	Builder.Property(QLX_MEMBER(PlayerState), CPF_BlueprintVisible | CPF_BlueprintReadOnly).RepNotify(TEXT("OnRep_PlayerState"));
	Builder.Property(QLX_MEMBER(bAttachToPawn), CPF_Edit);
	Builder.Property(QLX_MEMBER(ControlRotation), CPF_None);
	Builder.Property(QLX_MEMBER(StateName), CPF_None);
	// Replication writes just this pointer; the notify lets clients rebuild what SetPawn derives
	// from it.
	Builder.Property(QLX_MEMBER(Pawn), CPF_None).RepNotify(TEXT("OnRep_Pawn"));
	Builder.Property(QLX_MEMBER(Character), CPF_None);
	Builder.Property(QLX_MEMBER(TransformComponent), CPF_ExportObject);
	QLX_FUNCTION(Possess, FUNC_BlueprintCallable | FUNC_BlueprintAuthorityOnly, {TEXT("InPawn")});
	QLX_FUNCTION(UnPossess, FUNC_BlueprintCallable | FUNC_BlueprintAuthorityOnly);
	QLX_FUNCTION(K2_GetPawn, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetCharacter, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetControlRotation, FUNC_BlueprintCallable, {TEXT("NewRotation")});
	QLX_FUNCTION(GetControlRotation, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetDesiredRotation, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsPlayerController, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsLocalController, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsLocalPlayerController, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(OnRep_Pawn);
	QLX_FUNCTION(OnRep_PlayerState);
}

AController::AController()
{
	PrimaryActorTick.bCanEverTick = true;
	bHidden = true;
	bOnlyRelevantToOwner = true;
	bCanBeDamaged = false;
	StateName = NAME_Inactive;
	TransformComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("TransformComponent0")));
	RootComponent = TransformComponent;
	// Attached to the pawn for its location; the control rotation is the controller's own.
	TransformComponent->SetUsingAbsoluteRotation(true);
}

// Holds the authority check for the whole possession path, so overrides of OnPossess need not
// repeat it.
void AController::Possess(APawn* InPawn)
{
	if (!HasAuthority())
	{
		UE_LOG(LogController, Warning, TEXT("Trying to possess %s without network authority! Request will be ignored."),
			   InPawn ? *InPawn->GetName() : TEXT("None"));
		return;
	}
	OnPossess(InPawn);
}

// A null pawn simply releases the current one. Possessing the pawn already held is allowed:
// Previous is then this controller, which lets go of the pawn and takes it again, so the pawn is
// restarted.
void AController::OnPossess(APawn* InPawn)
{
	const bool bNewPawn = GetPawn() != InPawn;
	if (bNewPawn && GetPawn()) UnPossess();
	if (!InPawn) return;
	if (AController* Previous = InPawn->GetController())
	{
		UE_CLOG(Previous == this, LogController, Warning, TEXT("Asking %s to possess pawn %s more than once; pawn will be restarted! Should call Unpossess first."),
				*GetName(), *InPawn->GetName());
		Previous->UnPossess();
	}
	InPawn->PossessedBy(this);
	SetPawn(InPawn);
	SetControlRotation(InPawn->GetActorRotation());
	// Comes last so that the restart finds the pawn linked from both sides and the control
	// rotation already taken from it.
	InPawn->Restart();
}

void AController::UnPossess()
{
	if (!GetPawn()) return;
	OnUnPossess();
}

void AController::OnUnPossess()
{
	if (APawn* CurrentPawn = GetPawn())
	{
		// The pawn is told while Pawn still points to it; SetPawn then needs the old pointer to
		// remove the tick prerequisites.
		CurrentPawn->UnPossessed();
		SetPawn(nullptr);
	}
}

// Ignores pawns other than the current one. Afterwards a controller with a PlayerState lives on
// and can possess again, while one without, such as an AI controller with its default settings,
// goes away with its pawn.
void AController::PawnPendingDestroy(APawn* InPawn)
{
	if (IsInState(NAME_Inactive)) UE_LOG(LogController, Log, TEXT("PawnPendingDestroy while inactive %s"), *GetName());
	if (InPawn != Pawn) return;
	UnPossess();
	ChangeState(NAME_Inactive);
	// A controller without a player has nothing left to do.
	if (!PlayerState) Destroy();
}

// Pawn, Character, the attachment and the tick order have to change together, so assign Pawn
// through this method. The old prerequisites are removed before the pointer is overwritten, and
// setting the same pawn twice removes them before adding them again. Character is null for a pawn
// that is not an ACharacter.
void AController::SetPawn(APawn* InPawn)
{
	RemovePawnTickDependency(Pawn);
	Pawn = InPawn;
	Character = Cast<ACharacter>(Pawn);
	AttachToPawn(Pawn);
	AddPawnTickDependency(Pawn);
}

void AController::AddPawnTickDependency(APawn* NewPawn)
{
	if (!NewPawn) return;
	// The controller ticks before what it controls.
	if (UPawnMovementComponent* Movement = NewPawn->GetMovementComponent(); Movement && Movement->PrimaryComponentTick.bCanEverTick)
		Movement->PrimaryComponentTick.AddPrerequisite(this, PrimaryActorTick);
	NewPawn->PrimaryActorTick.AddPrerequisite(this, PrimaryActorTick);
}

void AController::RemovePawnTickDependency(APawn* InOldPawn)
{
	if (!InOldPawn) return;
	// Unlike the adding side, this does not ask for bCanEverTick, so a prerequisite is removed
	// even if the flag was cleared in between.
	if (UPawnMovementComponent* Movement = InOldPawn->GetMovementComponent()) Movement->PrimaryComponentTick.RemovePrerequisite(this, PrimaryActorTick);
	InOldPawn->PrimaryActorTick.RemovePrerequisite(this, PrimaryActorTick);
}

// Does nothing unless bAttachToPawn is set. A null pawn means detach, which SetPawn and
// SetSpectatorPawn both use.
void AController::AttachToPawn(APawn* InPawn)
{
	if (!bAttachToPawn || !RootComponent) return;
	if (!InPawn)
	{
		DetachFromPawn();
		return;
	}
	USceneComponent* PawnRoot = InPawn->GetRootComponent();
	if (PawnRoot && RootComponent->GetAttachParent() != PawnRoot)
	{
		RootComponent->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		// Zeroing the offset before attaching with KeepRelativeTransform puts the controller right
		// on the pawn's root: from X 500 it moves to a pawn at X 100, not to an offset of 500 from
		// it.
		RootComponent->SetRelativeLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator);
		RootComponent->AttachToComponent(PawnRoot, FAttachmentTransformRules::KeepRelativeTransform);
	}
}

void AController::DetachFromPawn()
{
	// The root actor is checked so that an attachment to something other than a pawn stays.
	if (bAttachToPawn && RootComponent && RootComponent->GetAttachParent() && Cast<APawn>(RootComponent->GetAttachmentRootActor()))
		RootComponent->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
}

// Clients return at once, since the PlayerState is created on the server side and replicated to
// them. Without a running game mode the default one from the game state supplies the class and the
// player name.
void AController::InitPlayerState()
{
	if (GetNetMode() == NM_Client) return;
	UWorld* World = GetWorld();
	const AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	if (!GameMode)
	{
		const AGameStateBase* GameState = World ? World->GetGameState() : nullptr;
		GameMode = GameState ? GameState->GetDefaultGameMode() : nullptr;
	}
	if (!GameMode) return;
	FActorSpawnParameters SpawnInfo;
	// Ownership ties the PlayerState to this controller.
	SpawnInfo.Owner = this;
	SpawnInfo.Instigator = GetInstigator();
	SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	SpawnInfo.ObjectFlags |= RF_Transient;
	UClass* PlayerStateClassToSpawn = GameMode->PlayerStateClass.Get();
	if (!PlayerStateClassToSpawn)
	{
		UE_LOG(LogPlayerController, Log, TEXT("AController::InitPlayerState: the PlayerStateClass of game mode %s is null, falling back to APlayerState."),
			   *GameMode->GetName());
		PlayerStateClassToSpawn = APlayerState::StaticClass();
	}
	PlayerState = World->SpawnActor<APlayerState>(PlayerStateClassToSpawn, SpawnInfo);
	// A name the PlayerState already has on spawning is kept.
	if (PlayerState && PlayerState->GetPlayerName().IsEmpty()) PlayerState->SetPlayerNameInternal(GameMode->DefaultPlayerName.ToString());
}

void AController::CleanupPlayerState()
{
	if (!PlayerState) return;
	PlayerState->Destroy();
	PlayerState = nullptr;
}

// The control rotation is set separately because it is stored apart from the actor's rotation.
void AController::SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	SetActorLocationAndRotation(NewLocation, NewRotation, false, nullptr, ETeleportType::ResetPhysics);
	SetControlRotation(NewRotation);
}

// Falls back to the controller itself, so the result is not null; the cast is there because the
// method is const.
AActor* AController::GetViewTarget() const
{
	return Pawn ? static_cast<AActor*>(Pawn) : const_cast<AController*>(this);
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	const AActor* Target = GetViewTarget();
	if (Target && Target != this)
	{
		Target->GetActorEyesViewPoint(OutLocation, OutRotation);
		return;
	}
	OutLocation = GetActorLocation();
	OutRotation = GetControlRotation();
}

// Decides by network role. On a server, a controller driven by a remote client has
// ROLE_AutonomousProxy as its remote role and is not local, while an AI controller with authority
// and another remote role is.
bool AController::IsLocalController() const
{
	const ENetMode NetMode = GetNetMode();
	if (NetMode == NM_Standalone) return true;
	if (NetMode == NM_Client && GetLocalRole() == ROLE_AutonomousProxy) return true;
	return GetRemoteRole() != ROLE_AutonomousProxy && GetLocalRole() == ROLE_Authority;
}

// The end hook runs while StateName still holds the old state, the begin hook once it holds the
// new one. Entering the current state again runs neither.
void AController::ChangeState(FName NewState)
{
	if (NewState == StateName) return;
	if (StateName == NAME_Inactive) EndInactiveState();
	StateName = NewState;
	if (StateName == NAME_Inactive) BeginInactiveState();
}

void AController::OnRep_Pawn()
{
	SetPawn(Pawn);
}

void AController::OnRep_PlayerState() {}

void AController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (IsPendingKillPending()) return;
	if (UWorld* World = GetWorld()) World->AddController(this);
}

void AController::Destroyed()
{
	UWorld* World = GetWorld();
	if (GetLocalRole() == ROLE_Authority && PlayerState)
	{
		// Logout comes before CleanupPlayerState so that the game mode can still read the
		// PlayerState of the leaving controller. A controller without one does not log out.
		if (AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr) GameMode->Logout(this);
		CleanupPlayerState();
	}
	UnPossess();
	// Undoes the AddController call made in PostInitializeComponents.
	if (World) World->RemoveController(this);
	Super::Destroyed();
}

// --- Player controller -----------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(APlayerController, ENGINE_PACKAGE, CLASS_Config | CLASS_NotPlaceable, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(Player), CPF_Transient);
	Builder.Property(QLX_MEMBER(PlayerInput), CPF_Transient);
	Builder.Property(QLX_MEMBER(AcknowledgedPawn), CPF_Transient);
	Builder.Property(QLX_MEMBER(NetPlayerIndex), CPF_Transient);
	Builder.Property(QLX_MEMBER(bAutoManageActiveCameraTarget), CPF_Edit);
	Builder.Property(QLX_MEMBER(RotationInput), CPF_Transient);
	Builder.Property(QLX_MEMBER(InputYawScale), CPF_Config);
	Builder.Property(QLX_MEMBER(InputPitchScale), CPF_Config);
	Builder.Property(QLX_MEMBER(InputRollScale), CPF_Config);
	Builder.Property(QLX_MEMBER(SpectatorPawn), CPF_Transient);
	// The functions marked Client and Server have two halves: the plain method calls by name
	// through reflection, and the body sits in the method ending in _Implementation. Parameter
	// names and order here must match those signatures.
	QLX_FUNCTION_IMPL(ClientMessage, FUNC_None, {TEXT("S"), TEXT("Type"), TEXT("MsgLifeTime")}).Client();
	QLX_FUNCTION_IMPL(ClientRestart, FUNC_None, {TEXT("NewPawn")}).Client();
	QLX_FUNCTION_IMPL(ClientSetRotation, FUNC_None, {TEXT("NewRotation"), TEXT("bResetCamera")}).Client();
	QLX_FUNCTION_IMPL(ServerAcknowledgePossession, FUNC_None, {TEXT("P")}).Server();
	QLX_FUNCTION(GetPawnOrSpectator, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetSpectatorPawn, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetLocalPlayer, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetViewTarget, FUNC_BlueprintCallable, {TEXT("NewViewTarget")});
	QLX_FUNCTION(AddYawInput, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(AddPitchInput, FUNC_BlueprintCallable, {TEXT("Val")});
	QLX_FUNCTION(AddRollInput, FUNC_BlueprintCallable, {TEXT("Val")});
}

APlayerController::APlayerController()
{
	NetPriority = 3.f;
	bIsPlayerController = true;
	// Input runs while paused (actions that trigger when paused, unpausing).
	PrimaryActorTick.bTickEvenWhenPaused = true;
}

// Null when Player is a network connection, as on a server for a remote player. Callers use this
// cast to tell whether a person plays on this machine.
ULocalPlayer* APlayerController::GetLocalPlayer() const
{
	return Cast<ULocalPlayer>(Player);
}

// Links player and controller in both directions and takes the player from an earlier controller
// of the same level. A connection is stored for the network side; a local player gets its input
// objects.
void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	if (!InPlayer) return;
	if (InPlayer->PlayerController && InPlayer->PlayerController != this && InPlayer->PlayerController->GetLevel() == GetLevel())
		InPlayer->PlayerController->Player = nullptr;
	Player = InPlayer;
	InPlayer->PlayerController = this;
	if (UNetConnection* Connection = Cast<UNetConnection>(InPlayer)) NetConnection = Connection;
	if (Cast<ULocalPlayer>(InPlayer))
	{
		SetAsLocalPlayerController();
		InitInputSystem();
	}
	// Has to follow SetAsLocalPlayerController: on a listen server the spectator pawn that may be
	// spawned here needs the controller to count as local.
	ReceivedPlayer();
}

void APlayerController::ReceivedPlayer()
{
	// Makes up for PostInitializeComponents, which sets the spectating state without running its
	// begin hook.
	if (IsInState(NAME_Spectating) && !GetSpectatorPawn()) BeginSpectatingState();
}

// Replaces the role test of the base class. On a listen server only the flag set by SetPlayer
// makes a controller local, so the controllers of remote players give false there.
bool APlayerController::IsLocalController() const
{
	if (bIsLocalPlayerController) return true;
	const ENetMode NetMode = GetNetMode();
	if (NetMode == NM_DedicatedServer) return false;
	// A client or a standalone game only has its own controllers.
	return NetMode == NM_Client || NetMode == NM_Standalone;
}

bool APlayerController::CanRestartPlayer()
{
	return PlayerState && !PlayerState->IsOnlyASpectator() && HasClientLoadedCurrentWorld();
}

// Both links to the player are cleared before Destroy. Destroyed then finds no Player and, with
// authority, removes the pawn through PawnLeavingGame instead of leaving it without a controller.
void APlayerController::OnNetCleanup(UNetConnection* Connection)
{
	(void)Connection;
	if (Player) Player->PlayerController = nullptr;
	Player = nullptr;
	NetConnection = nullptr;
	Destroy(true);
}

// Can be called again: an existing PlayerInput and input component are kept.
void APlayerController::InitInputSystem()
{
	if (!PlayerInput)
		PlayerInput = NewObject<UPlayerInput>(this, UInputSettings::GetDefaultPlayerInputClass(), FName(TEXT("PlayerInput")), RF_Transient);
	SetupInputComponent();
}

bool APlayerController::InputKey(const FInputKeyParams& Params)
{
	return PlayerInput && PlayerInput->InputKey(Params);
}

void APlayerController::TickPlayerInput(float DeltaSeconds, bool bGamePaused)
{
	if (!PlayerInput) return;
	// The stack is rebuilt on each call, so a pawn released since the last tick no longer receives
	// input.
	InputStack.Reset();
	if (APawn* ControlledPawn = GetPawnOrSpectator(); ControlledPawn && ControlledPawn->InputComponent) InputStack.Add(ControlledPawn->InputComponent);
	// Added after the pawn's component, so the controller's component ends up on top of the stack.
	if (InputComponent) InputStack.Add(InputComponent);
	PlayerInput->ProcessInputStack(InputStack, DeltaSeconds, bGamePaused);
}

void APlayerController::SetupInputComponent()
{
	if (InputComponent) return;
	InputComponent = NewObject<UInputComponent>(this, UInputSettings::GetDefaultInputComponentClass(), FName(TEXT("PC_InputComponent0")), RF_Transient);
	if (InputComponent) InputComponent->RegisterComponent();
}

void APlayerController::UpdateRotation(float DeltaTime)
{
	FRotator ViewRotation = GetControlRotation() + RotationInput;
	// Cleared once it is used, or the same input would turn the view again next tick. With yaw 30
	// and an input of 5 the view goes to 35 and stays there until new input arrives.
	RotationInput = FRotator::ZeroRotator;
	SetControlRotation(ViewRotation);
	if (APawn* const P = GetPawnOrSpectator()) P->FaceRotation(ViewRotation, DeltaTime);
}

// Input comes first, so a turn added to RotationInput by an input handler takes effect in the same
// tick.
void APlayerController::PlayerTick(float DeltaTime)
{
	const UWorld* World = GetWorld();
	TickPlayerInput(DeltaTime, World && World->IsPaused());
	UpdateRotation(DeltaTime);
}

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	if (IsPendingKillPending()) return;
	// Both tests count: on a client or in a standalone game IsLocalController is true even before
	// a player is set.
	if (IsLocalController() && Cast<ULocalPlayer>(Player)) PlayerTick(DeltaTime);
	Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void APlayerController::ClientMessage(const FString& S, FName Type, float MsgLifeTime)
{
	QLX::CallFunctionByName<void>(this, FName(TEXT("ClientMessage")), nullptr, S, Type, MsgLifeTime);
}

void APlayerController::ClientMessage_Implementation(const FString& S, FName Type, float MsgLifeTime)
{
	(void)Type;
	(void)MsgLifeTime;
	ReceivedClientMessages.Add(S);
}

void APlayerController::ClientRestart(APawn* NewPawn)
{
	QLX::CallFunctionByName<void>(this, FName(TEXT("ClientRestart")), nullptr, NewPawn);
}

// Makes the client's side of the possession complete without waiting for Pawn to replicate. With a
// null pawn it stops after clearing the old link, and nothing is acknowledged.
void APlayerController::ClientRestart_Implementation(APawn* NewPawn)
{
	AcknowledgedPawn = nullptr;
	SetPawn(NewPawn);
	APawn* CurrentPawn = GetPawn();
	if (!CurrentPawn) return;
	AcknowledgePossession(CurrentPawn);
	// On the authority PossessedBy is called for the pawn in OnPossess; a remote client does not
	// run that path and sets the link here.
	CurrentPawn->Controller = this;
	CurrentPawn->PawnClientRestart();
	// The authority changes the state itself at the end of OnPossess.
	if (GetLocalRole() < ROLE_Authority) ChangeState(NAME_Playing);
}

void APlayerController::ClientSetRotation(FRotator NewRotation, bool bResetCamera)
{
	QLX::CallFunctionByName<void>(this, FName(TEXT("ClientSetRotation")), nullptr, NewRotation, bResetCamera);
}

void APlayerController::ClientSetRotation_Implementation(FRotator NewRotation, bool bResetCamera)
{
	(void)bResetCamera;
	SetControlRotation(NewRotation);
	if (APawn* CurrentPawn = GetPawn()) CurrentPawn->FaceRotation(NewRotation, 0.f);
}

// Only a controller with a local player answers; the server's copy for a remote player has a
// connection as Player and returns here.
void APlayerController::AcknowledgePossession(APawn* P)
{
	if (!Cast<ULocalPlayer>(Player)) return;
	AcknowledgedPawn = P;
	if (P) P->RecalculateBaseEyeHeight();
	ServerAcknowledgePossession(P);
}

void APlayerController::ServerAcknowledgePossession(APawn* P)
{
	QLX::CallFunctionByName<void>(this, FName(TEXT("ServerAcknowledgePossession")), nullptr, P);
}

void APlayerController::ServerAcknowledgePossession_Implementation(APawn* P)
{
	// OnPossess sets this to null, so for a remote player it matches the pawn again only after the
	// client has answered.
	AcknowledgedPawn = P;
}

void APlayerController::SetViewTarget(AActor* NewViewTarget)
{
	ViewTarget = NewViewTarget;
}

AActor* APlayerController::GetViewTarget() const
{
	if (AActor* Target = ViewTarget.Get()) return Target;
	// Without an explicit target the base class picks the pawn, or the controller if there is
	// none.
	return Super::GetViewTarget();
}

// Location comes from the target's eyes. For a pawn the rotation is replaced by the control
// rotation, while another actor set as view target keeps its own.
void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	const AActor* Target = GetViewTarget();
	if (Target && Target != this)
	{
		Target->GetActorEyesViewPoint(OutLocation, OutRotation);
		// The player looks where the controller points.
		if (Cast<APawn>(Target)) OutRotation = GetControlRotation();
		return;
	}
	OutLocation = GetActorLocation();
	OutRotation = GetControlRotation();
}

APawn* APlayerController::GetPawnOrSpectator() const
{
	return GetPawn() ? GetPawn() : static_cast<APawn*>(SpectatorPawn);
}

// Also returns null when a spectator pawn exists, so the caller has to remove the old one first.
// Without a game state or spectator class there is no pawn either.
ASpectatorPawn* APlayerController::SpawnSpectatorPawn()
{
	if (GetSpectatorPawn() || !IsLocalController()) return nullptr;
	UWorld* World = GetWorld();
	const AGameStateBase* GameState = World ? World->GetGameState() : nullptr;
	UClass* SpectatorClass = GameState ? GameState->SpectatorClass.Get() : nullptr;
	if (!SpectatorClass) return nullptr;
	FActorSpawnParameters SpawnParams;
	SpawnParams.Owner = this;
	SpawnParams.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	SpawnParams.ObjectFlags |= RF_Transient;
	ASpectatorPawn* Spawned = World->SpawnActor<ASpectatorPawn>(SpectatorClass, GetActorLocation(), GetControlRotation(), SpawnParams);
	if (!Spawned) return nullptr;
	// The spectator pawn exists on this machine alone, so nothing about it is sent over the
	// network.
	Spawned->SetReplicates(false);
	// Possession is done by hand here because Possess needs authority and would replace Pawn; a
	// client may spawn this pawn as well.
	Spawned->PossessedBy(this);
	Spawned->PawnClientRestart();
	if (Spawned->PrimaryActorTick.bStartWithTickEnabled) Spawned->SetActorTickEnabled(true);
	return Spawned;
}

// The view moves to the controller before the pawn goes. The local copy is needed because
// SetSpectatorPawn clears the member, and it does so while the pawn can still give up its tick
// prerequisites.
void APlayerController::DestroySpectatorPawn()
{
	if (!SpectatorPawn) return;
	if (GetViewTarget() == SpectatorPawn) SetViewTarget(this);
	ASpectatorPawn* Old = SpectatorPawn;
	SetSpectatorPawn(nullptr);
	Old->UnPossessed();
	Old->Destroy();
}

void APlayerController::SetSpectatorPawn(ASpectatorPawn* NewSpectatorPawn)
{
	RemovePawnTickDependency(SpectatorPawn);
	SpectatorPawn = NewSpectatorPawn;
	if (NewSpectatorPawn)
	{
		AttachToPawn(NewSpectatorPawn);
		AddPawnTickDependency(NewSpectatorPawn);
		SetViewTarget(NewSpectatorPawn);
	}
	else
	{
		// Returns the controller to the possessed pawn, or detaches it when there is none.
		AttachToPawn(GetPawn());
	}
}

// The second flag makes OnPossess and CanRestartPlayer refuse this player. It is set even when the
// state is already spectating and ChangeState does nothing.
void APlayerController::StartSpectatingOnly()
{
	ChangeState(NAME_Spectating);
	if (PlayerState)
	{
		PlayerState->SetIsSpectator(true);
		PlayerState->SetIsOnlyASpectator(true);
	}
	bPlayerIsWaiting = false;
}

void APlayerController::ChangeState(FName NewState)
{
	// Repeats the test of the base class because the end hooks below run before that one is
	// reached.
	if (NewState == StateName) return;
	if (StateName == NAME_Spectating)
		EndSpectatingState();
	else if (StateName == NAME_Playing)
		EndPlayingState();
	// The base class writes StateName, so the tests above see the old state and those below the
	// new one. From spectating to playing this gives EndSpectatingState, then BeginPlayingState.
	Super::ChangeState(NewState);
	if (StateName == NAME_Playing)
		BeginPlayingState();
	else if (StateName == NAME_Spectating)
		BeginSpectatingState();
}

void APlayerController::BeginSpectatingState()
{
	if (GetPawn() && GetLocalRole() == ROLE_Authority) UnPossess();
	// Must come before the spawn, which returns null while an old spectator pawn is still there.
	DestroySpectatorPawn();
	SetSpectatorPawn(SpawnSpectatorPawn());
}

void APlayerController::EndSpectatingState()
{
	if (PlayerState)
	{
		if (PlayerState->IsOnlyASpectator()) UE_LOG(LogPlayerController, Warning, TEXT("Spectator only player %s is leaving the spectating state"), *GetName());
		PlayerState->SetIsSpectator(false);
	}
	bPlayerIsWaiting = false;
	DestroySpectatorPawn();
}

// Differs from the base version: a null pawn is ignored and leaves the current one in place, and a
// player who may only spectate gets no pawn. If this controller already holds the pawn, it
// releases it below and possesses it again.
void APlayerController::OnPossess(APawn* PawnToPossess)
{
	if (!PawnToPossess || (PlayerState && PlayerState->IsOnlyASpectator())) return;
	const bool bNewPawn = GetPawn() != PawnToPossess;
	if (GetPawn() && bNewPawn) UnPossess();
	if (AController* Previous = PawnToPossess->GetController()) Previous->UnPossess();
	PawnToPossess->PossessedBy(this);
	SetControlRotation(PawnToPossess->GetActorRotation());
	SetPawn(PawnToPossess);
	if (PawnToPossess->PrimaryActorTick.bStartWithTickEnabled) PawnToPossess->SetActorTickEnabled(true);
	AcknowledgedPawn = nullptr;
	// A local controller restarts its pawn in ClientRestart; the server does it for remote ones.
	if (!IsLocalPlayerController()) PawnToPossess->Restart();
	SetViewTarget(PawnToPossess);
	ClientRestart(PawnToPossess);
	// Stays last. Leaving the spectating state destroys the spectator pawn, and by now the view
	// target is the new pawn and SetSpectatorPawn can attach the controller to it.
	ChangeState(NAME_Playing);
}

void APlayerController::OnUnPossess()
{
	if (APawn* CurrentPawn = GetPawn())
	{
		if (GetLocalRole() == ROLE_Authority) CurrentPawn->SetReplicates(true);
		CurrentPawn->UnPossessed();
		// Moves the view off the pawn before the link is cut; a pawn set as explicit target would
		// otherwise stay in view.
		if (GetViewTarget() == CurrentPawn) SetViewTarget(this);
	}
	SetPawn(nullptr);
}

// Destroys the pawn, whereas UnPossess would leave it in the world.
void APlayerController::PawnLeavingGame()
{
	if (APawn* CurrentPawn = GetPawn())
	{
		CurrentPawn->Destroy();
		SetPawn(nullptr);
	}
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// Clients skip this and wait for the replicated PlayerState.
	if (!IsPendingKillPending() && GetNetMode() != NM_Client) InitPlayerState();
	bPlayerIsWaiting = true;
	// Spectating starts without ChangeState: the spectator pawn waits for the player.
	StateName = NAME_Spectating;
}

// With authority and no player left, the pawn is destroyed too; in other cases it is only
// released. The base class comes last and then has no pawn to release.
void APlayerController::Destroyed()
{
	if (GetPawn())
	{
		if (!Player && GetLocalRole() == ROLE_Authority)
			PawnLeavingGame();
		else
			UnPossess();
	}
	if (GetSpectatorPawn()) DestroySpectatorPawn();
	// The player may already belong to another controller, for example one in a different level,
	// and that link must stay.
	if (Player && Player->PlayerController == this) Player->PlayerController = nullptr;
	Super::Destroyed();
}

void APlayerController::SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	Super::SetInitialLocationAndRotation(NewLocation, NewRotation);
	// The spectator pawn is an actor of its own and does not follow when the controller is placed.
	if (ASpectatorPawn* Spectator = GetSpectatorPawn()) Spectator->TeleportTo(NewLocation, NewRotation, false, true);
}

// --- AI controller ----------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(AAIController, AIMODULE_PACKAGE, CLASS_None, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(bSetControlRotationFromPawnOrientation), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bStopAILogicOnUnposses), CPF_Edit | CPF_BlueprintVisible);
}

AAIController::AAIController()
{
	// AI controllers have no PlayerState by default, so PawnPendingDestroy destroys them with
	// their pawn. A subclass that wants one has to set this before PostInitializeComponents.
	bWantsPlayerState = false;
}

void AAIController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (bWantsPlayerState && !IsPendingKillPending() && GetNetMode() != NM_Client) InitPlayerState();
}

void AAIController::OnPossess(APawn* InPawn)
{
	Super::OnPossess(InPawn);
	// The base class copied the rotation before restarting the pawn; copying it again picks up a
	// turn made by Restart. GetPawn is null here after a call with a null pawn.
	if (GetPawn() && bSetControlRotationFromPawnOrientation) SetControlRotation(GetPawn()->GetActorRotation());
}
