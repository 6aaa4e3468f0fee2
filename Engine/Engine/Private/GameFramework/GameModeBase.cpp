/*
 * Runs the server's side of a game: it creates the session and game state, admits players, gives
 * them pawns at start spots and handles pausing. A remote player passes PreLogin, then Login,
 * which spawns and sets up the controller, then PostLogin, which leads through
 * HandleStartingNewPlayer to RestartPlayer and a pawn. During login an error string carries the
 * verdict, and empty means accepted. MustSpectate is the shared test that keeps spectators out of
 * the player count and away from pawns at player starts. InitGame has to run before logins, since
 * Login refuses while GameSession is null.
 */
#include "GameFramework/GameModeBase.h"

#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EngineUtils.h"
#include "EnginePackage.h"
#include "GameFramework/DefaultPawn.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/SpectatorPawn.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"
#include "Net/OnlineEngineInterface.h"

// Static, so one set of events serves all game modes; listeners tell them apart by the game mode
// passed as the first argument.
FGameModeEvents::FGameModePreLoginEvent FGameModeEvents::GameModePreLoginEvent;
FGameModeEvents::FGameModePostLoginEvent FGameModeEvents::GameModePostLoginEvent;
FGameModeEvents::FGameModeLogoutEvent FGameModeEvents::GameModeLogoutEvent;
FGameModeEvents::FGameModeInitializedEvent FGameModeEvents::GameModeInitializedEvent;

IMPLEMENT_QLX_CLASS(AGameModeBase, ENGINE_PACKAGE, CLASS_NotPlaceable | CLASS_Transient, TEXT("Game"))
{
	// CPF_NoClear stops the editor from clearing these classes, but they can still be null in
	// code. GetGameSessionClass, PreInitializeComponents and SpawnPlayerControllerCommon therefore
	// fall back to a base class.
	Builder.Property(QLX_MEMBER(GameSessionClass), CPF_Edit | CPF_NoClear | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(GameStateClass), CPF_Edit | CPF_NoClear | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(PlayerControllerClass), CPF_Edit | CPF_NoClear | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(PlayerStateClass), CPF_Edit | CPF_NoClear | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(DefaultPawnClass), CPF_Edit | CPF_NoClear | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(SpectatorClass), CPF_Edit | CPF_NoClear | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(ReplaySpectatorPlayerControllerClass), CPF_Edit | CPF_NoClear | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(OptionsString), CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(GameSession), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(GameState), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(DefaultPlayerName), CPF_Edit);
	Builder.Property(QLX_MEMBER(bUseSeamlessTravel), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bStartPlayersAsSpectators), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bPauseable), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	QLX_FUNCTION(GetNumPlayers, FUNC_BlueprintCallable);
	QLX_FUNCTION(GetNumSpectators, FUNC_BlueprintCallable);
	QLX_FUNCTION(RestartPlayer, FUNC_BlueprintCallable, {TEXT("NewPlayer")});
	QLX_FUNCTION(ChoosePlayerStart, FUNC_BlueprintCallable | FUNC_BlueprintEvent, {TEXT("Player")});
	// Registered under a name that differs from the C++ one, so a lookup by name has to use
	// K2_FindPlayerStart.
	Builder.Function<&ThisClass::FindPlayerStart>(TEXT("K2_FindPlayerStart"), FUNC_BlueprintCallable, {TEXT("Player"), TEXT("IncomingName")});
	QLX_FUNCTION(GetDefaultPawnClassForController, FUNC_BlueprintCallable | FUNC_BlueprintEvent, {TEXT("InController")});
	QLX_FUNCTION(HandleStartingNewPlayer, FUNC_BlueprintEvent, {TEXT("NewPlayer")});
	QLX_FUNCTION(PlayerCanRestart, FUNC_BlueprintEvent, {TEXT("Player")});
	QLX_FUNCTION(ChangeName, FUNC_BlueprintCallable, {TEXT("Controller"), TEXT("NewName"), TEXT("bNameChange")});
	QLX_FUNCTION(HasMatchStarted, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsPaused, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(ClearPause, FUNC_BlueprintCallable);
}

AGameModeBase::AGameModeBase()
{
	// The game mode exists only on the server, so clients do not load it with the level.
	bNetLoadOnClient = false;
	DefaultPlayerName = FText::FromString(FString(TEXT("Player")));
	DefaultPawnClass = ADefaultPawn::StaticClass();
	PlayerControllerClass = APlayerController::StaticClass();
	PlayerStateClass = APlayerState::StaticClass();
	GameStateClass = AGameStateBase::StaticClass();
	GameSessionClass = AGameSession::StaticClass();
	SpectatorClass = ASpectatorPawn::StaticClass();
	ReplaySpectatorPlayerControllerClass = APlayerController::StaticClass();
}

// --- Game ----------------------------------------------------------------------------------------

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	(void)ErrorMessage;
	UWorld* World = GetWorld();
	// The options are kept as received, while the log line below gets the redacted form. Other
	// code that logs OptionsString should redact it too.
	OptionsString = Options;
	UE_LOG(LogGameMode, Log, TEXT("InitGame: map %s, options \"%s\""), *MapName, *FURL::RedactOptions(Options));
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = GetInstigator();
	SpawnInfo.ObjectFlags |= RF_Transient;
	GameSession = World ? World->SpawnActor<AGameSession>(GetGameSessionClass(), SpawnInfo) : nullptr;
	if (GameSession) GameSession->InitOptions(Options);
	// Broadcast once the session has read its options and before the server is registered, so a
	// listener can still adjust things in between.
	FGameModeEvents::GameModeInitializedEvent.Broadcast(this);
	// A standalone game is not registered. Otherwise ProcessAutoLogin gets the first chance, and
	// registration happens here only when it returns false.
	if (GameSession && GetNetMode() != NM_Standalone && !GameSession->ProcessAutoLogin()) GameSession->RegisterServer();
}

UClass* AGameModeBase::GetGameSessionClass() const
{
	UClass* Class = GameSessionClass.Get();
	return Class ? Class : AGameSession::StaticClass();
}

void AGameModeBase::PreInitializeComponents()
{
	Super::PreInitializeComponents();
	UWorld* World = GetWorld();
	if (!World) return;
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = GetInstigator();
	SpawnInfo.ObjectFlags |= RF_Transient;
	if (!GameStateClass.Get())
	{
		UE_LOG(LogGameMode, Warning, TEXT("No GameStateClass was specified in %s (%s)"), *GetName(), *GetClass()->GetName());
		GameStateClass = AGameStateBase::StaticClass();
	}
	GameState = World->SpawnActor<AGameStateBase>(GameStateClass.Get(), SpawnInfo);
	World->SetGameState(GameState);
	// Set before InitGameState, so that the game state can already reach its game mode during the
	// calls made there.
	if (GameState) GameState->AuthorityGameMode = this;
	InitGameState();
}

void AGameModeBase::InitGameState()
{
	if (!GameState) return;
	GameState->GameModeClass = GetClass();
	// Called by hand, like ReceivedSpectatorClass below, because assigning the member triggers
	// nothing by itself.
	GameState->ReceivedGameModeClass();
	GameState->SpectatorClass = SpectatorClass;
	GameState->ReceivedSpectatorClass();
}

void AGameModeBase::StartPlay()
{
	// Play begins through the game state when there is one; without it the world settings are
	// notified directly, so the level still starts.
	if (GameState)
		GameState->HandleBeginPlay();
	else if (AWorldSettings* Settings = GetWorld() ? GetWorld()->GetWorldSettings(false, false) : nullptr)
		Settings->NotifyBeginPlay();
}

bool AGameModeBase::HasMatchStarted() const
{
	return GameState && GameState->HasMatchStarted();
}

int32 AGameModeBase::GetNumPlayers()
{
	int32 Count = 0;
	UWorld* World = GetWorld();
	if (!World) return 0;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* PlayerController = It->Get();
		// The player state test is needed because MustSpectate returns false without one, which
		// would count a controller that is still being set up as a player.
		if (PlayerController->PlayerState && !MustSpectate(PlayerController)) ++Count;
	}
	return Count;
}

int32 AGameModeBase::GetNumSpectators()
{
	int32 Count = 0;
	UWorld* World = GetWorld();
	if (!World) return 0;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* PlayerController = It->Get();
		if (PlayerController->PlayerState && MustSpectate(PlayerController)) ++Count;
	}
	return Count;
}

// --- Joining -------------------------------------------------------------------------------------

void AGameModeBase::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
	(void)Address;
	// No id is fine: the game may not use them. A valid one must come from the default online subsystem.
	const bool bUniqueIdCheckOk = !UniqueId.IsValid() || UniqueId.GetType() == UOnlineEngineInterface::Get()->GetDefaultOnlineSubsystemName();
	if (bUniqueIdCheckOk)
		ErrorMessage = GameSession ? GameSession->ApproveLogin(Options) : FString();
	else
		ErrorMessage = TEXT("incompatible_unique_net_id");
	// Sent last, once the verdict is in ErrorMessage, and for refused logins as well.
	FGameModeEvents::GameModePreLoginEvent.Broadcast(this, UniqueId, ErrorMessage);
}

// Returns a set-up controller, or null with the reason in ErrorMessage. The session is asked
// before anything is spawned, so a refusal there leaves nothing to tidy up; a failure in
// InitNewPlayer comes after the spawn, so the controller is destroyed.
APlayerController* AGameModeBase::Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options,
										const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
	(void)NewPlayer;
	if (!GameSession)
	{
		ErrorMessage = TEXT("Failed to spawn player controller, GameSession is null");
		return nullptr;
	}
	ErrorMessage = GameSession->ApproveLogin(Options);
	if (!ErrorMessage.IsEmpty()) return nullptr;
	APlayerController* NewPlayerController = SpawnPlayerController(InRemoteRole, Options);
	if (!NewPlayerController)
	{
		UE_LOG(LogGameMode, Log, TEXT("Login: Couldn't spawn player controller of class %s"),
			   PlayerControllerClass.Get() ? *PlayerControllerClass.Get()->GetName() : TEXT("None"));
		ErrorMessage = TEXT("Failed to spawn player controller");
		return nullptr;
	}
	ErrorMessage = InitNewPlayer(NewPlayerController, UniqueId, Options, Portal);
	if (!ErrorMessage.IsEmpty())
	{
		NewPlayerController->Destroy();
		return nullptr;
	}
	return NewPlayerController;
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, const FString& Options)
{
	(void)Options;
	return SpawnPlayerControllerCommon(InRemoteRole, FVector::ZeroVector, FRotator::ZeroRotator, PlayerControllerClass);
}

APlayerController* AGameModeBase::SpawnPlayerControllerCommon(ENetRole InRemoteRole, FVector const& SpawnLocation, FRotator const& SpawnRotation,
															  TSubclassOf<APlayerController> InPlayerControllerClass)
{
	UWorld* World = GetWorld();
	if (!World) return nullptr;
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = GetInstigator();
	SpawnInfo.ObjectFlags |= RF_Transient;
	// Construction is held back so that SetAsLocalPlayerController can come first. A controller
	// spawned this way stays incomplete until FinishSpawning is called.
	SpawnInfo.bDeferConstruction = true;
	UClass* Class = InPlayerControllerClass.Get() ? InPlayerControllerClass.Get() : APlayerController::StaticClass();
	APlayerController* NewPC = World->SpawnActor<APlayerController>(Class, SpawnLocation, SpawnRotation, SpawnInfo);
	if (NewPC)
	{
		// A local player's controller knows it before it initialises.
		if (InRemoteRole == ROLE_SimulatedProxy) NewPC->SetAsLocalPlayerController();
		NewPC->FinishSpawning(FTransform(SpawnRotation, SpawnLocation));
	}
	return NewPC;
}

// Sets up the start spot, the session entry, the spectator state and the name, in that order. Only
// a missing controller yields an error; a missing start spot is just logged and the login goes on.
FString AGameModeBase::InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options, const FString& Portal)
{
	FString ErrorMessage;
	if (!NewPlayerController) return FString(TEXT("No player controller"));
	FString StartSpotError;
	// Portal doubles as the name of the wanted start: FindPlayerStart compares it with each
	// PlayerStartTag.
	if (!UpdatePlayerStartSpot(NewPlayerController, Portal, StartSpotError)) UE_LOG(LogGameMode, Warning, TEXT("InitNewPlayer: %s"), *StartSpotError);
	if (GameSession) GameSession->RegisterPlayer(NewPlayerController, UniqueId, UGameplayStatics::HasOption(Options, TEXT("bIsFromInvite")));
	// Only the value 1 asks for spectating; SpectatorOnly=true does not.
	const bool bSpectator = FCString::Stricmp(*UGameplayStatics::ParseOption(Options, TEXT("SpectatorOnly")), TEXT("1")) == 0;
	if (bSpectator || MustSpectate(NewPlayerController)) NewPlayerController->StartSpectatingOnly();
	// Names are cut to 20 characters. Without one, the default name plus the player id is used,
	// such as Player257 for id 257.
	FString InName = UGameplayStatics::ParseOption(Options, TEXT("Name")).Left(20);
	if (InName.IsEmpty() && NewPlayerController->PlayerState)
		InName = FString::Printf(TEXT("%s%i"), *DefaultPlayerName.ToString(), NewPlayerController->PlayerState->GetPlayerId());
	ChangeName(NewPlayerController, InName, false);
	return ErrorMessage;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	GenericPlayerInitialization(NewPlayer);
	if (GameSession) GameSession->PostLogin(NewPlayer);
	// Listeners hear of the player before HandleStartingNewPlayer, so they run ahead of the pawn
	// spawn that it may trigger.
	FGameModeEvents::GameModePostLoginEvent.Broadcast(this, NewPlayer);
	HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::GenericPlayerInitialization(AController* C)
{
	(void)C;
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
	// A player who fails one of these tests gets no pawn from this call; a later RestartPlayer can
	// still provide one.
	if (!bStartPlayersAsSpectators && !MustSpectate(NewPlayer) && PlayerCanRestart(NewPlayer)) RestartPlayer(NewPlayer);
}

void AGameModeBase::Logout(AController* Exiting)
{
	FGameModeEvents::GameModeLogoutEvent.Broadcast(this, Exiting);
	if (GameSession) GameSession->NotifyLogout(Exiting);
}

bool AGameModeBase::MustSpectate(APlayerController* NewPlayerController) const
{
	// False when the controller or its state is missing. RestartPlayerAtPlayerStart relies on
	// that: its cast gives null for an AI controller, which may then have a pawn.
	return NewPlayerController && NewPlayerController->PlayerState && NewPlayerController->PlayerState->IsOnlyASpectator();
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player)
{
	if (!Player || Player->IsPendingKillPending()) return false;
	return Player->CanRestartPlayer();
}

void AGameModeBase::ChangeName(AController* Controller, const FString& NewName, bool bNameChange)
{
	(void)bNameChange;
	if (Controller && Controller->PlayerState && !NewName.IsEmpty()) Controller->PlayerState->SetPlayerName(NewName);
}

// --- Pawns ------------------------------------------------------------------------------------------

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	if (!NewPlayer || NewPlayer->IsPendingKillPending()) return;
	AActor* StartSpot = FindPlayerStart(NewPlayer);
	if (!StartSpot && NewPlayer->StartSpot.IsValid())
	{
		StartSpot = NewPlayer->StartSpot.Get();
		UE_LOG(LogGameMode, Warning, TEXT("RestartPlayer: Player start not found, using last start spot"));
	}
	RestartPlayerAtPlayerStart(NewPlayer, StartSpot);
}

// Gives the player a pawn if it has none, then finishes the restart. An existing pawn is kept and
// is not moved to StartSpot by this method; its own rotation then replaces that of the start.
// Spectators get nothing, and ending up without a valid pawn leads to FailedToRestartPlayer.
void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
	if (!NewPlayer || NewPlayer->IsPendingKillPending()) return;
	if (!StartSpot)
	{
		UE_LOG(LogGameMode, Warning, TEXT("RestartPlayerAtPlayerStart: Player start not found"));
		return;
	}
	FRotator SpawnRotation = StartSpot->GetActorRotation();
	if (MustSpectate(Cast<APlayerController>(NewPlayer)))
	{
		UE_LOG(LogGameMode, Verbose, TEXT("RestartPlayerAtPlayerStart: Tried to restart a spectator-only player!"));
		return;
	}
	if (NewPlayer->GetPawn())
	{
		SpawnRotation = NewPlayer->GetPawn()->GetActorRotation();
	}
	else if (GetDefaultPawnClassForController(NewPlayer))
	{
		APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot);
		// Assigned before possession so that the check below and FinishRestartPlayer can find it;
		// Possess follows there.
		if (IsValid(NewPawn)) NewPlayer->SetPawn(NewPawn);
	}
	// Covers a null pawn class, a failed spawn and a pawn that is being destroyed.
	if (!IsValid(NewPlayer->GetPawn()))
	{
		FailedToRestartPlayer(NewPlayer);
		return;
	}
	InitStartSpot(StartSpot, NewPlayer);
	FinishRestartPlayer(NewPlayer, SpawnRotation);
}

// Follows the steps of RestartPlayerAtPlayerStart, but without InitStartSpot, as there is no start
// actor, and without a MustSpectate test, which is left to the caller.
void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!NewPlayer || NewPlayer->IsPendingKillPending()) return;
	FRotator SpawnRotation = SpawnTransform.Rotator();
	if (NewPlayer->GetPawn())
	{
		SpawnRotation = NewPlayer->GetPawn()->GetActorRotation();
	}
	else if (GetDefaultPawnClassForController(NewPlayer))
	{
		APawn* NewPawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform);
		if (IsValid(NewPawn)) NewPlayer->SetPawn(NewPawn);
	}
	if (!IsValid(NewPlayer->GetPawn()))
		FailedToRestartPlayer(NewPlayer);
	else
		FinishRestartPlayer(NewPlayer, SpawnRotation);
}

APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	// Only yaw is taken, so a tilted start does not give a tilted pawn: pitch 20, yaw 90, roll 5
	// becomes 0, 90, 0. StartSpot must not be null.
	const FRotator StartRotation(0.f, StartSpot->GetActorRotation().Yaw, 0.f);
	return SpawnDefaultPawnAtTransform(NewPlayer, FTransform(StartRotation, StartSpot->GetActorLocation()));
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	if (!World) return nullptr;
	FActorSpawnParameters SpawnInfo;
	SpawnInfo.Instigator = GetInstigator();
	SpawnInfo.ObjectFlags |= RF_Transient;
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	APawn* ResultPawn = World->SpawnActor<APawn>(PawnClass, SpawnTransform, SpawnInfo);
	if (!ResultPawn)
		UE_LOG(LogGameMode, Warning, TEXT("SpawnDefaultPawnAtTransform: Couldn't spawn Pawn of type %s at %s"), PawnClass ? *PawnClass->GetName() : TEXT("None"),
			   *SpawnTransform.ToString());
	return ResultPawn;
}

void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
	NewPlayer->Possess(NewPlayer->GetPawn());
	// Possess can leave the player without a pawn, so this is checked again before the pawn is
	// used.
	if (!IsValid(NewPlayer->GetPawn()))
	{
		FailedToRestartPlayer(NewPlayer);
		return;
	}
	if (APlayerController* PC = Cast<APlayerController>(NewPlayer)) PC->ClientSetRotation(NewPlayer->GetPawn()->GetActorRotation(), true);
	FRotator NewControllerRot = StartRotation;
	// The view takes pitch and yaw but no roll, which would slant the horizon: 10, 90, 5 becomes
	// 10, 90, 0.
	NewControllerRot.Roll = 0.f;
	NewPlayer->SetControlRotation(NewControllerRot);
	SetPlayerDefaults(NewPlayer->GetPawn());
}

void AGameModeBase::FailedToRestartPlayer(AController* NewPlayer)
{
	UE_LOG(LogGameMode, Warning, TEXT("FailedToRestartPlayer: %s has no pawn"), NewPlayer ? *NewPlayer->GetName() : TEXT("None"));
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController)
{
	(void)InController;
	// The restart methods ask for the class to decide whether to spawn, and
	// SpawnDefaultPawnAtTransform asks again to do it, so an override should give the same answer
	// both times.
	return DefaultPawnClass.Get();
}

// --- Start spots ----------------------------------------------------------------------------------------

AActor* AGameModeBase::ChoosePlayerStart(AController* Player)
{
	UWorld* World = GetWorld();
	if (!World) return nullptr;
	UClass* PawnClass = GetDefaultPawnClassForController(Player);
	const APawn* PawnToFit = PawnClass ? Cast<APawn>(PawnClass->GetDefaultObject()) : nullptr;
	TArray<APlayerStart*> Unoccupied;
	TArray<APlayerStart*> Occupied;
	for (TActorIterator<APlayerStart> It(World); It; ++It)
	{
		APlayerStart* Start = *It;
		// Without collision geometry a start is occupied when a pawn stands within its capsule.
		const UCapsuleComponent* Capsule = Start->GetCapsuleComponent();
		const float Radius = Capsule ? Capsule->GetScaledCapsuleRadius() : 40.f;
		const float HalfHeight = Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 92.f;
		bool bOccupied = false;
		for (TActorIterator<APawn> PawnIt(World); PawnIt; ++PawnIt)
		{
			const FVector Delta = PawnIt->GetActorLocation() - Start->GetActorLocation();
			// Twice the start's radius and half height, as if the pawn had a capsule of the same
			// size and the two overlapped. With 40 and 92, a pawn 70 units away on the same level
			// is inside 80 and blocks the start; one at exactly 80 does not.
			if (FMath::Sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y) < Radius * 2.f && FMath::Abs(Delta.Z) < HalfHeight * 2.f)
			{
				bOccupied = true;
				break;
			}
		}
		(void)PawnToFit;
		(bOccupied ? Occupied : Unoccupied).Add(Start);
	}
	// RandRange includes both ends, hence the minus one. Free starts are preferred, but an
	// occupied one is better than none.
	if (Unoccupied.Num() > 0) return Unoccupied[FMath::RandRange(0, Unoccupied.Num() - 1)];
	if (Occupied.Num() > 0) return Occupied[FMath::RandRange(0, Occupied.Num() - 1)];
	return nullptr;
}

// Tries in order a start whose tag equals IncomingName, the player's saved StartSpot, a start from
// ChoosePlayerStart, and finally the world settings actor. A name that matches no tag falls
// through to the next step.
AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
	UWorld* World = GetWorld();
	if (!World) return nullptr;
	if (!IncomingName.IsEmpty())
	{
		const FName IncomingPlayerStartTag(*IncomingName);
		for (TActorIterator<APlayerStart> It(World); It; ++It)
			if (It->PlayerStartTag == IncomingPlayerStartTag) return *It;
	}
	if (ShouldSpawnAtStartSpot(Player))
	{
		if (AActor* PlayerStartSpot = Player->StartSpot.Get()) return PlayerStartSpot;
		UE_LOG(LogGameMode, Error, TEXT("FindPlayerStart: ShouldSpawnAtStartSpot returned true but the Player StartSpot was null."));
	}
	AActor* BestStart = ChoosePlayerStart(Player);
	if (!BestStart)
	{
		UE_LOG(LogGameMode, Log, TEXT("FindPlayerStart: PATHS NOT DEFINED or NO PLAYERSTART with positive rating"));
		// The world settings actor stands in as a location, so a map without player starts can
		// still place players.
		BestStart = World->GetWorldSettings(false, false);
	}
	return BestStart;
}

bool AGameModeBase::ShouldSpawnAtStartSpot(AController* Player)
{
	return Player && Player->StartSpot.IsValid();
}

bool AGameModeBase::UpdatePlayerStartSpot(AController* Player, const FString& Portal, FString& OutErrorMessage)
{
	OutErrorMessage.Reset();
	AActor* StartSpot = FindPlayerStart(Player, Portal);
	if (StartSpot)
	{
		const FRotator StartRotation(0.f, StartSpot->GetActorRotation().Yaw, 0.f);
		Player->SetInitialLocationAndRotation(StartSpot->GetActorLocation(), StartRotation);
		// Remembered for respawns: while this actor exists, ShouldSpawnAtStartSpot returns true,
		// and a later FindPlayerStart without a matching name gives the same spot instead of a new
		// random one.
		Player->StartSpot = StartSpot;
		return true;
	}
	OutErrorMessage = TEXT("Could not find a starting spot");
	return false;
}

// --- Pause ---------------------------------------------------------------------------------------------

bool AGameModeBase::SetPause(APlayerController* PC, FCanUnpause CanUnpauseDelegate)
{
	(void)CanUnpauseDelegate;
	if (!AllowPausing(PC)) return false;
	AWorldSettings* Settings = GetWorld() ? GetWorld()->GetWorldSettings(false, false) : nullptr;
	// The first pauser is kept: a second player's request changes nothing, yet returns true
	// because a pauser is set. With no player state to store, no pauser is set and the result is
	// false.
	if (Settings && !Settings->GetPauserPlayerState()) Settings->SetPauserPlayerState(PC ? PC->PlayerState : nullptr);
	return Settings && Settings->GetPauserPlayerState();
}

// Lifts the pause no matter who set it; false means there was no pauser to clear.
bool AGameModeBase::ClearPause()
{
	AWorldSettings* Settings = GetWorld() ? GetWorld()->GetWorldSettings(false, false) : nullptr;
	if (!Settings || !Settings->GetPauserPlayerState()) return false;
	Settings->SetPauserPlayerState(nullptr);
	return true;
}

bool AGameModeBase::IsPaused() const
{
	const UWorld* World = GetWorld();
	return World && World->IsPaused();
}
