#pragma once

#include "GameFramework/Info.h"
#include "GameFramework/OnlineReplStructs.h"

class AController;
class AGameSession;
class AGameStateBase;
class APawn;
class APlayerController;
class APlayerState;
class ASpectatorPawn;
class UPlayer;

DECLARE_DELEGATE_RetVal(bool, FCanUnpause);

class AGameModeBase;

// Events of every game mode.
class FGameModeEvents
{
public:
	DECLARE_EVENT_ThreeParams(AGameModeBase, FGameModePreLoginEvent, AGameModeBase* /*GameMode*/, const FUniqueNetIdRepl& /*NewPlayer*/,
							  FString& /*ErrorMessage*/);
	DECLARE_EVENT_TwoParams(AGameModeBase, FGameModePostLoginEvent, AGameModeBase* /*GameMode*/, APlayerController* /*NewPlayer*/);
	DECLARE_EVENT_TwoParams(AGameModeBase, FGameModeLogoutEvent, AGameModeBase* /*GameMode*/, AController* /*Exiting*/);
	DECLARE_EVENT_OneParam(AGameModeBase, FGameModeInitializedEvent, AGameModeBase* /*GameMode*/);

	// After every pre-login, admitted or not; ErrorMessage is the refusal (empty admits).
	static FGameModePreLoginEvent GameModePreLoginEvent;
	static FGameModePostLoginEvent GameModePostLoginEvent;
	static FGameModeLogoutEvent GameModeLogoutEvent;
	static FGameModeInitializedEvent GameModeInitializedEvent;
};

// The rules of the game, on the server only. It makes the game state and
// game session, admits joining players (PreLogin, Login, PostLogin), gives
// them controllers, player states and pawns of the classes content sets.
class AGameModeBase : public AInfo
{
	DECLARE_CLASS_BODY(AGameModeBase, AInfo)
public:
	AGameModeBase();

	// The classes content configures.
	TSubclassOf<AGameSession> GameSessionClass;
	TSubclassOf<AGameStateBase> GameStateClass;
	TSubclassOf<APlayerController> PlayerControllerClass;
	TSubclassOf<APlayerState> PlayerStateClass;
	TSubclassOf<APawn> DefaultPawnClass;
	TSubclassOf<ASpectatorPawn> SpectatorClass;
	TSubclassOf<APlayerController> ReplaySpectatorPlayerControllerClass;

	// The options the game was started with ("?Key=Value...").
	FString OptionsString;
	AGameSession* GameSession = nullptr;
	AGameStateBase* GameState = nullptr;
	FText DefaultPlayerName;
	bool bUseSeamlessTravel = false;
	bool bStartPlayersAsSpectators = false;
	bool bPauseable = true;

	template <class T>
	T* GetGameState() const
	{
		return Cast<T>(GameState);
	}

	// --- Game ---
	// Keeps the options and spawns the game session.
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	virtual void InitGameState();
	virtual UClass* GetGameSessionClass() const;
	// Begins play of the world through the game state.
	virtual void StartPlay();
	virtual bool HasMatchStarted() const;
	virtual int32 GetNumPlayers();
	virtual int32 GetNumSpectators();
	void PreInitializeComponents() override;

	// --- Joining ---
	// Before login: a valid unique id must be of the default online
	// subsystem's type ("incompatible_unique_net_id"), then the game
	// session approves or refuses; the pre-login event is broadcast with the outcome.
	virtual void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage);
	// True when PreLogin's refusal was about the client's credentials (a
	// password): only those count as an address's failed logins, not a full
	// server or a blocked address.
	virtual bool IsCredentialRefusal(const FString& ErrorMessage) const
	{
		(void)ErrorMessage;
		return false;
	}
	// Spawns and sets up the player's controller; null with ErrorMessage set when refused.
	virtual APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options,
									 const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage);
	// After login: the controller is ready for remote calls; the pawn is spawned here.
	virtual void PostLogin(APlayerController* NewPlayer);
	virtual void Logout(AController* Exiting);
	virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FString& Options);
	virtual APlayerController* SpawnPlayerControllerCommon(ENetRole InRemoteRole, FVector const& SpawnLocation, FRotator const& SpawnRotation,
														   TSubclassOf<APlayerController> InPlayerControllerClass);
	// Start spot, session registration, spectating and name ("Name" option, at most 20 characters).
	virtual FString InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options,
								  const FString& Portal = FString());
	virtual void GenericPlayerInitialization(AController* C);
	virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
	virtual bool MustSpectate(APlayerController* NewPlayerController) const;
	virtual bool PlayerCanRestart(APlayerController* Player);
	virtual void ChangeName(AController* Controller, const FString& NewName, bool bNameChange);

	// --- Pawns ---
	virtual void RestartPlayer(AController* NewPlayer);
	virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
	virtual void FailedToRestartPlayer(AController* NewPlayer);
	virtual void SetPlayerDefaults(APawn* PlayerPawn) { (void)PlayerPawn; }
	virtual UClass* GetDefaultPawnClassForController(AController* InController);

	// --- Start spots ---
	// A player start not occupied by a pawn, at random among the free ones; an occupied one when all are.
	virtual AActor* ChoosePlayerStart(AController* Player);
	// The start tagged IncomingName, the player's kept start spot, ChoosePlayerStart, else the world settings.
	virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = FString());
	virtual bool ShouldSpawnAtStartSpot(AController* Player);
	virtual bool UpdatePlayerStartSpot(AController* Player, const FString& Portal, FString& OutErrorMessage);
	virtual void InitStartSpot(AActor* StartSpot, AController* NewPlayer)
	{
		(void)StartSpot;
		(void)NewPlayer;
	}

	// --- Pause ---
	virtual bool SetPause(APlayerController* PC, FCanUnpause CanUnpauseDelegate = FCanUnpause());
	virtual bool ClearPause();
	virtual bool AllowPausing(APlayerController* PC = nullptr) { (void)PC; return bPauseable; }
	virtual bool IsPaused() const;
};
