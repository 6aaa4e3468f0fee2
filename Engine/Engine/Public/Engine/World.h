#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Engine/WorldNetwork.h"
#include "GameFramework/Actor.h"
#include "TimerManager.h"
#include "UObject/Registration.h"

class AController;
class AGameModeBase;
class AGameStateBase;
class APlayerController;
class APlayerState;
class AWorldSettings;
class UGameInstance;
class ULevel;
class ULocalPlayer;
class UPlayer;
struct FUniqueNetIdRepl;

// How SpawnActor treats FActorSpawnParameters::Name.
enum class ESpawnActorNameMode : uint8
{
	// A name in use fails the spawn with an error line (the engine's fatal mode is this one here).
	Required_Fatal,
	Required_ErrorAndReturnNull,
	Required_ReturnNull,
	// A name in use is made unique.
	Requested,
};

struct FActorSpawnParameters
{
	// The actor's name; NAME_None makes a unique one.
	FName Name;
	// Not supported: spawning always starts from the class defaults.
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	// The level to spawn in; the persistent level when null.
	ULevel* OverrideLevel = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	// The actor is the copy of a remote authority: its roles are swapped.
	bool bRemoteOwned = false;
	bool bNoFail = false;
	// The caller finishes the spawn with AActor::FinishSpawning.
	bool bDeferConstruction = false;
	bool bAllowDuringConstructionScript = false;
	ESpawnActorNameMode NameMode = ESpawnActorNameMode::Required_ErrorAndReturnNull;
	EObjectFlags ObjectFlags = RF_Transactional;

	bool IsRemoteOwned() const { return bRemoteOwned; }
};

// Iterates weakly held controllers, skipping those that have gone.
template <typename T>
class TConstControllerIterator
{
public:
	explicit TConstControllerIterator(const TArray<TWeakObjectPtr<T>>& InList) : List(InList) { SkipInvalid(); }
	explicit operator bool() const { return Index < List.Num(); }
	TConstControllerIterator& operator++()
	{
		++Index;
		SkipInvalid();
		return *this;
	}
	const TWeakObjectPtr<T>& operator*() const { return List[Index]; }
	const TWeakObjectPtr<T>* operator->() const { return &List[Index]; }
	int32 GetIndex() const { return Index; }

private:
	void SkipInvalid()
	{
		while (Index < List.Num() && !List[Index].IsValid()) ++Index;
	}
	TArray<TWeakObjectPtr<T>> List;
	int32 Index = 0;
};
using FConstPlayerControllerIterator = TConstControllerIterator<APlayerController>;
using FConstControllerIterator = TConstControllerIterator<AController>;

// A debug line the world keeps (see DrawDebugHelpers.h).
struct FBatchedLine
{
	FVector Start = FVector::ZeroVector;
	FVector End = FVector::ZeroVector;
	FColor Color;
	float Thickness = 0.f;
	// Seconds left; a line drawn for one frame has none and goes after the next frame.
	float RemainingLifeTime = 0.f;
	uint8 DepthPriority = 0;
	bool bPersistent = false;
	uint64 DrawnFrame = 0;
};

DECLARE_EVENT_OneParam(UWorld, FOnNetTickEvent, float);
DECLARE_EVENT(UWorld, FOnTickFlushEvent);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorSpawned, AActor*);

// Hooks into the life and frames of every world.
struct FWorldDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FWorldEvent, UWorld*);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWorldTickEvent, UWorld*, ELevelTick, float);
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWorldCleanupEvent, UWorld*, bool /*bSessionEnded*/, bool /*bCleanupResources*/);

	// After a world and its persistent level exist (content places map actors here).
	static FWorldEvent OnPostWorldInitialization;
	static FWorldTickEvent OnWorldTickStart;
	static FWorldTickEvent OnWorldPostActorTick;
	static FWorldCleanupEvent OnWorldCleanup;
	static FWorldEvent OnPreWorldFinishDestroy;
};

// A world: its persistent level with the actors, its net mode and time, the
// game mode and game state, the controllers and the tick of everything in it.
//
// One frame (UEngine::Tick drives every world through these steps):
//   TickDispatchEvent (network receive), time advances (not while paused),
//   OnWorldTickStart; tick groups TG_PrePhysics .. TG_LastDemotable, each
//   running the tick functions of actors and components in it (prerequisites
//   first, then registration order); the world's tickable objects; the
//   expired timers; OnWorldPostActorTick, TickFlushEvent (network send),
//   PostTickFlushEvent.
// While paused only tick functions with bTickEvenWhenPaused run (with the
// real frame time); game time and timers stand still.
class UWorld : public UObject
{
	DECLARE_CLASS_BODY(UWorld, UObject)
public:
	UWorld();
	~UWorld() override;

	// A new world with its persistent level and world settings, rooted when bAddToRoot.
	static UWorld* CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr,
							   bool bAddToRoot = true);
	// Ends play of every actor, marks the world and its contents pending kill and un-roots it.
	void DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld = nullptr);
	void CleanupWorld(bool bSessionEnded = true, bool bCleanupResources = true, UWorld* NewWorld = nullptr);
	void InitWorld();
	bool bIsWorldInitialized = false;
	bool bIsTearingDown = false;

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
	FString GetMapName() const;
	EWorldType::Type WorldType = EWorldType::None;
	bool IsGameWorld() const { return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview; }

	// --- Network ---
	ENetMode GetNetMode() const { return NetMode; }
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
	// The world's net mode; the network layer sets it when it starts a driver.
	void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
	bool IsServer() const { return NetMode != NM_Client; }
	bool IsClient() const { return NetMode == NM_Client || NetMode == NM_Standalone || NetMode == NM_ListenServer; }

	// The world's network drivers, by name (the game driver, and others beside it).
	FWorldNetDrivers& GetNetDrivers() { return NetDrivers; }
	const FWorldNetDrivers& GetNetDrivers() const { return NetDrivers; }
	// Starts the game driver listening on URL.Port (0 picks a free port) and
	// sets URL.Port to the port it got. The driver is of GameNetDriverClass
	// (the UDP driver when unset). False with OutError when it cannot listen
	// or the world already has a game driver.
	bool Listen(FURL& InURL, FString& OutError);
	bool Listen(FURL& InURL)
	{
		FString Error;
		return Listen(InURL, Error);
	}
	// The address and port the game driver listens on; false without one.
	bool GetListenAddress(FString& OutHost, int32& OutPort) const;
	// Closes the connections of every driver and lets them go.
	void ShutdownNetDrivers();
	UClass* GameNetDriverClass = nullptr;
	FOnNetTickEvent TickDispatchEvent;
	FOnNetTickEvent PostTickDispatchEvent;
	FOnNetTickEvent TickFlushEvent;
	FOnTickFlushEvent PostTickFlushEvent;

	// --- Time ---
	float TimeSeconds = 0.f;
	float UnpausedTimeSeconds = 0.f;
	float RealTimeSeconds = 0.f;
	float AudioTimeSeconds = 0.f;
	float DeltaTimeSeconds = 0.f;
	float PauseDelay = 0.f;
	float GetTimeSeconds() const { return TimeSeconds; }
	float GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	float GetRealTimeSeconds() const { return RealTimeSeconds; }
	float GetAudioTimeSeconds() const { return AudioTimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	float TimeSince(float Time) const { return TimeSeconds - Time; }
	// Paused while the world settings name a pauser.
	bool IsPaused() const;
	FTimerManager& GetTimerManager() const;

	// --- Frame ---
	void Tick(ELevelTick TickType, float DeltaSeconds);
	// Debug lines drawn and not expired yet; at the end of each frame those drawn
	// in earlier frames age by the frame time and go once their time is up.
	TArray<FBatchedLine> DebugLines;
	bool bInTick = false;
	// The tick group running now, TG_MAX outside the groups.
	ETickingGroup TickGroup = TG_MAX;

	// --- Actors ---
	ULevel* PersistentLevel = nullptr;
	ULevel* GetCurrentLevel() const { return PersistentLevel; }
	AWorldSettings* GetWorldSettings(bool bCheckStreamingPersistent = false, bool bChecked = true) const;

	AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr,
					   const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	// Null (with an error line) when Class is not a T.
	template <class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CheckSpawnClass(Class, T::StaticClass()) ? Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters)) : nullptr;
	}
	template <class T>
	T* SpawnActor(UClass* Class, FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CheckSpawnClass(Class, T::StaticClass()) ? Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters)) : nullptr;
	}
	template <class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CheckSpawnClass(Class, T::StaticClass()) ? Cast<T>(SpawnActor(Class, &Transform, SpawnParameters)) : nullptr;
	}
	// Spawns without initialising; the caller finishes with AActor::FinishSpawning.
	template <class T>
	T* SpawnActorDeferred(UClass* Class, FTransform const& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
						  ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters Params;
		Params.Owner = Owner;
		Params.Instigator = Instigator;
		Params.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
		Params.bDeferConstruction = true;
		return SpawnActor<T>(Class, Transform, Params);
	}
	// EndPlay(Destroyed) and Destroyed, components destroyed, actor pending kill and out of
	// its level. False when the actor may not be destroyed here (a client copy of a remote
	// authority without bNetForce).
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);
	void RemoveActor(AActor* Actor, bool bShouldModifyLevel);
	FDelegateHandle AddOnActorSpawnedHandler(const FOnActorSpawned::FDelegate& InHandler) { return OnActorSpawned.Add(InHandler); }
	void RemoveOnActorSpawnedHandler(FDelegateHandle InHandle) { OnActorSpawned.Remove(InHandle); }

	// --- Play ---
	// Spawns the game mode for the URL (servers only).
	bool SetGameMode(const FURL& InURL);
	// Initialises the game mode (InitGame) and every actor of the level.
	void InitializeActorsForPlay(const FURL& InURL, bool bResetTime = true);
	// Starts play: the game mode's StartPlay, or the world settings directly without one.
	void BeginPlay();
	// Routes EndPlay to every actor.
	void EndPlay(EEndPlayReason::Type Reason);
	bool HasBegunPlay() const { return bBegunPlay && PersistentLevel; }
	bool AreActorsInitialized() const { return bActorsInitialized && PersistentLevel; }
	bool bBegunPlay = false;
	bool bActorsInitialized = false;
	// True while the actors placed with the map are spawned.
	bool bStartup = false;
	FURL URL;

	// --- Framework ---
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(OwningGameInstance);
	}
	void SetGameInstance(UGameInstance* NewGI) { OwningGameInstance = NewGI; }
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
	template <class T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(AuthorityGameMode);
	}
	AGameStateBase* GetGameState() const { return GameState; }
	template <class T>
	T* GetGameState() const
	{
		return Cast<T>(GameState);
	}
	void SetGameState(AGameStateBase* NewGameState);

	// --- Controllers and players ---
	void AddController(AController* Controller);
	void RemoveController(AController* Controller);
	FConstControllerIterator GetControllerIterator() const { return FConstControllerIterator(ControllerList); }
	FConstPlayerControllerIterator GetPlayerControllerIterator() const { return FConstPlayerControllerIterator(PlayerControllerList); }
	int32 GetNumControllers() const;
	int32 GetNumPlayerControllers() const;
	APlayerController* GetFirstPlayerController() const;
	template <class T>
	T* GetFirstPlayerController() const
	{
		return Cast<T>(GetFirstPlayerController());
	}
	ULocalPlayer* GetFirstLocalPlayerFromController() const;
	int32 IncrementPlayerId() { return PlayerNum++; }

	// The engine's join path, in two steps as a client's login and join
	// messages run it: the game mode's pre-login with the URL's options, the
	// client's address and unique id; then login, which spawns the controller
	// (and through the game mode the pawn). Secret option values never reach the log.
	// bOutCredentialRefusal, when given, tells whether a refusal was about credentials.
	bool PreLoginPlayer(const FString& RequestURL, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& OutError,
						bool* bOutCredentialRefusal = nullptr);
	APlayerController* SpawnPlayActor(UPlayer* NewPlayer, ENetRole RemoteRole, const FURL& InURL, const FUniqueNetIdRepl& UniqueId, FString& Error,
									  uint8 InNetPlayerIndex = 0);
	// Both steps; null with OutError set when refused.
	APlayerController* LoginPlayer(UPlayer* NewPlayer, ENetRole RemoteRole, const FString& RequestURL, const FString& Address,
								   const FUniqueNetIdRepl& UniqueId, FString& OutError);

	void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	friend class UEngine;
	friend class AActor;
	bool CheckSpawnClass(UClass* Class, UClass* Required) const;
	// The steps of one frame.
	void BeginTickFrame(ELevelTick TickType, float DeltaSeconds);
	void RunTickGroups(ELevelTick TickType, float DeltaSeconds);
	void TickTimers(float DeltaSeconds);
	void EndTickFrame(ELevelTick TickType, float DeltaSeconds);
	void RunTickGroup(ETickingGroup Group, ELevelTick TickType, float DeltaSeconds, bool bIsPaused, uint64 Walk);
	int32 ResolveTickGroup(FTickFunction* Function, uint64 Walk);
	void RunTickFunction(FTickFunction* Function, ETickingGroup Group, ELevelTick TickType, float DeltaSeconds, bool bIsPaused, uint64 Walk, int32 Depth);

	ENetMode NetMode = NM_Standalone;
	FWorldNetDrivers NetDrivers;
	UGameInstance* OwningGameInstance = nullptr;
	AGameModeBase* AuthorityGameMode = nullptr;
	AGameStateBase* GameState = nullptr;
	TArray<TWeakObjectPtr<AController>> ControllerList;
	TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;
	FOnActorSpawned OnActorSpawned;
	TUniquePtr<FTimerManager> TimerManager;
	int32 PlayerNum = 256;
	bool bFramePaused = false;
	uint64 TickWalk = 0;
};
