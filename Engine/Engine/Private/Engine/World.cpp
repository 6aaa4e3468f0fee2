/*
 * Carries a game world from creation through play to teardown. CreateWorld builds the object and
 * InitWorld gives it a level and settings; InitializeActorsForPlay and then BeginPlay start play.
 * Tick runs a frame in fixed steps: dispatch and clocks, tick groups ordered by prerequisites,
 * timers, then end-of-frame work, with the pause state and scaled delta worked out once at the
 * start. LoginPlayer joins the pre-login check to the game mode's login and sets up the player
 * controller. DestroyWorld shuts down the net drivers and ends play before it marks the actors and
 * the level as pending kill.
 */
#include "Engine/World.h"


#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Player.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/OnlineReplStructs.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Tickable.h"
#include "UObject/GCObject.h"

#include <atomic>

FWorldDelegates::FWorldEvent FWorldDelegates::OnPostWorldInitialization;
FWorldDelegates::FWorldTickEvent FWorldDelegates::OnWorldTickStart;
FWorldDelegates::FWorldTickEvent FWorldDelegates::OnWorldPostActorTick;
FWorldDelegates::FWorldCleanupEvent FWorldDelegates::OnWorldCleanup;
FWorldDelegates::FWorldEvent FWorldDelegates::OnPreWorldFinishDestroy;

IMPLEMENT_QLX_CLASS(UWorld, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(PersistentLevel), CPF_Transient);
	Builder.Property(QLX_MEMBER(OwningGameInstance), CPF_Transient);
	Builder.Property(QLX_MEMBER(AuthorityGameMode), CPF_Transient);
	Builder.Property(QLX_MEMBER(GameState), CPF_Transient);
}

namespace
{
	// "Arena" of "/Game/Maps/Arena.Arena".
	FString ShortMapName(const FString& Map)
	{
		// The path goes first, which leaves "Arena.Arena", then the first dot cuts that to
		// "Arena". In this order a dot in a folder name does no harm, and a name with neither sign
		// passes unchanged.
		FString Name = Map;
		int32 Slash = INDEX_NONE;
		if (Name.FindLastChar(u'/', Slash)) Name = Name.Mid(Slash + 1);
		int32 Dot = INDEX_NONE;
		if (Name.FindChar(u'.', Dot)) Name = Name.Left(Dot);
		return Name;
	}
}

UWorld::UWorld() : TimerManager(MakeUnique<FTimerManager>()) {}

UWorld::~UWorld() = default;

// --- Creation and destruction ----------------------------------------------------------

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName, UPackage* InWorldPackage, bool bAddToRoot)
{
	static std::atomic<int32> WorldCount{0};
	UPackage* Package = InWorldPackage;
	// The counter gives unnamed worlds packages of their own: /Temp/Untitled_0, then
	// /Temp/Untitled_1.
	if (!Package) Package = CreatePackage(*FString::Printf(TEXT("/Temp/Untitled_%d"), WorldCount.fetch_add(1)));
	FName Name = WorldName.IsNone() ? FName(TEXT("Untitled")) : WorldName;
	if (StaticFindObjectFast(nullptr, Package, Name)) Name = MakeUniqueObjectName(Package, UWorld::StaticClass(), Name);
	UWorld* World = NewObject<UWorld>(Package, Name, RF_Transient);
	if (!World) return nullptr;
	World->WorldType = InWorldType;
	// Rooted before InitWorld, whose broadcast runs outside handlers, so the garbage collector
	// already has to leave the world alone. DestroyWorld takes the root away again.
	if (bAddToRoot) World->AddToRoot();
	World->InitWorld();
	if (bInformEngineOfWorld && GEngine) GEngine->WorldAdded(World);
	return World;
}

void UWorld::InitWorld()
{
	if (bIsWorldInitialized) return;
	PersistentLevel = NewObject<ULevel>(this, FName(TEXT("PersistentLevel")), RF_Transient);
	PersistentLevel->OwningWorld = this;
	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("WorldSettings"));
	Params.ObjectFlags = RF_Transient;
	// Needs PersistentLevel to be set, because SpawnActor puts the actor there when no other level
	// is given.
	AWorldSettings* Settings = SpawnActor<AWorldSettings>(Params);
	// Set by hand, since this spawn comes before bStartup is raised and SpawnActor does not mark
	// it.
	if (Settings) Settings->bNetStartup = true;
	PersistentLevel->SetWorldSettings(Settings);
	bIsWorldInitialized = true;
	// Content places the map's actors here.
	bStartup = true;
	// SpawnActor marks what the handlers spawn here as bNetStartup, which is why the flag drops
	// right after the broadcast.
	FWorldDelegates::OnPostWorldInitialization.Broadcast(this);
	bStartup = false;
}

void UWorld::EndPlay(EEndPlayReason::Type Reason)
{
	if (!PersistentLevel) return;
	// A copy, because the end of play of one actor may spawn or destroy others and so change the
	// level's list.
	const TArray<AActor*> Actors = PersistentLevel->Actors;
	for (AActor* Actor : Actors)
		if (Actor) Actor->RouteEndPlay(Reason);
	bBegunPlay = false;
}

void UWorld::CleanupWorld(bool bSessionEnded, bool bCleanupResources, UWorld* NewWorld)
{
	(void)NewWorld;
	// Play ends before the broadcast, so cleanup handlers meet actors that have already had their
	// EndPlay. A world that never began play skips this.
	if (bSessionEnded && bBegunPlay) EndPlay(EEndPlayReason::Quit);
	FWorldDelegates::OnWorldCleanup.Broadcast(this, bSessionEnded, bCleanupResources);
}

// --- Network drivers ------------------------------------------------------------------------

FName FWorldNetDrivers::GameDriverName()
{
	static const FName Name(TEXT("GameNetDriver"));
	return Name;
}

bool FWorldNetDrivers::Add(FName Name, IWorldNetDriver* Driver)
{
	// Names are unique: a second driver under a taken name is refused and the first stays.
	if (!Driver || Find(Name)) return false;
	// The driver's object is stored beside the interface pointer so that AddReferencedObjects can
	// report it to the garbage collector.
	Entries.Add(FEntry{Name, Driver, Driver->GetDriverObject()});
	return true;
}

void FWorldNetDrivers::Remove(IWorldNetDriver* Driver)
{
	// Walks backwards so that a removal does not shift entries still to be looked at.
	for (int32 i = Entries.Num() - 1; i >= 0; --i)
		if (Entries[i].Driver == Driver) Entries.RemoveAt(i);
}

IWorldNetDriver* FWorldNetDrivers::Find(FName Name) const
{
	for (const FEntry& Entry : Entries)
		if (Entry.Name == Name) return Entry.Driver;
	return nullptr;
}

void FWorldNetDrivers::AddReferencedObjects(FReferenceCollector& Collector)
{
	for (FEntry& Entry : Entries) Collector.AddReferencedObject(Entry.Object);
}

// Guard starts at the number of drivers, so the loop ends even if a driver stays in the list: with
// 2 drivers there are at most 2 calls.
void UWorld::ShutdownNetDrivers()
{
	// Each driver takes itself out of the list as it leaves.
	for (int32 Guard = NetDrivers.Num(); NetDrivers.Num() > 0 && Guard > 0; --Guard) NetDrivers.Get(NetDrivers.Num() - 1)->ShutdownForWorld();
}

bool UWorld::GetListenAddress(FString& OutHost, int32& OutPort) const
{
	IWorldNetDriver* Driver = NetDrivers.GetGameDriver();
	return Driver && Driver->GetLocalAddress(OutHost, OutPort);
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld)
{
	if (bIsTearingDown) return;
	ShutdownNetDrivers();
	CleanupWorld(true, true, NewWorld);
	// Raised after the cleanup, so end-of-play code can still spawn actors. From here on
	// SpawnActor refuses, and a further DestroyWorld returns at once.
	bIsTearingDown = true;
	if (PersistentLevel)
	{
		// This may be the game instance's manager, which is not torn down with the world. Timers
		// aimed at the actors and their components therefore have to be cleared one by one.
		FTimerManager& Timers = GetTimerManager();
		for (AActor* Actor : TArray<AActor*>(PersistentLevel->Actors))
		{
			if (!Actor) continue;
			Timers.ClearAllTimersForObject(Actor);
			for (UActorComponent* Component : Actor->GetComponents()) Timers.ClearAllTimersForObject(Component);
			Actor->RegisterAllActorTickFunctions(false, true);
			Actor->MarkComponentsAsPendingKill();
			Actor->MarkPendingKill();
		}
		PersistentLevel->Actors.Empty();
		PersistentLevel->MarkPendingKill();
	}
	// The controller lists, the game mode and the game state are still set for these handlers and
	// for the engine. They are cleared below.
	FWorldDelegates::OnPreWorldFinishDestroy.Broadcast(this);
	if (bInformEngineOfWorld && GEngine) GEngine->WorldDestroyed(this);
	ControllerList.Empty();
	PlayerControllerList.Empty();
	AuthorityGameMode = nullptr;
	GameState = nullptr;
	RemoveFromRoot();
	MarkPendingKill();
}

FString UWorld::GetMapName() const
{
	return URL.Map.IsEmpty() ? GetName() : ShortMapName(URL.Map);
}

AWorldSettings* UWorld::GetWorldSettings(bool bCheckStreamingPersistent, bool bChecked) const
{
	(void)bCheckStreamingPersistent;
	AWorldSettings* Settings = PersistentLevel ? PersistentLevel->GetWorldSettings(false) : nullptr;
	if (bChecked) checkf(Settings, "The world has no world settings");
	return Settings;
}

bool UWorld::IsPaused() const
{
	const AWorldSettings* Settings = GetWorldSettings(false, false);
	// A pauser alone is not enough: the world clock must also have reached PauseDelay. TimeSeconds
	// stands still in paused frames, so the pause does not end by the clock.
	return Settings && Settings->GetPauserPlayerState() != nullptr && TimeSeconds >= PauseDelay;
}

FTimerManager& UWorld::GetTimerManager() const
{
	// The answer changes once OwningGameInstance is set, so ask again instead of keeping the
	// reference.
	return OwningGameInstance ? OwningGameInstance->GetTimerManager() : *TimerManager;
}

void UWorld::SetGameState(AGameStateBase* NewGameState)
{
	if (NewGameState == GameState) return;
	GameState = NewGameState;
}

void UWorld::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// The drivers are not among the properties registered for this class, so the collector learns
	// of them here.
	NetDrivers.AddReferencedObjects(Collector);
}

// --- Frame ----------------------------------------------------------------------------------

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	BeginTickFrame(TickType, DeltaSeconds);
	RunTickGroups(TickType, DeltaSeconds);
	TickTimers(DeltaSeconds);
	EndTickFrame(TickType, DeltaSeconds);
}

void UWorld::BeginTickFrame(ELevelTick TickType, float DeltaSeconds)
{
	bInTick = true;
	// Dispatch comes before the pause state and time dilation are read, so what the handlers
	// change there already counts for this frame.
	TickDispatchEvent.Broadcast(DeltaSeconds);
	PostTickDispatchEvent.Broadcast(DeltaSeconds);

	// Read once for the whole frame. An actor that pauses the game midway does not stop the
	// functions still to run in this frame.
	bFramePaused = IsPaused();
	const AWorldSettings* Settings = GetWorldSettings(false, false);
	// With a delta of 0.02 and dilation 0.5, TimeSeconds gains 0.01 and RealTimeSeconds 0.02.
	// UnpausedTimeSeconds gains the same 0.01 in a paused frame too.
	const float GameDelta = DeltaSeconds * (Settings ? Settings->GetEffectiveTimeDilation() : 1.f);
	RealTimeSeconds += DeltaSeconds;
	AudioTimeSeconds += DeltaSeconds;
	UnpausedTimeSeconds += GameDelta;
	DeltaTimeSeconds = GameDelta;
	if (!bFramePaused)
	{
		TimeSeconds += GameDelta;
		// The timer clock moves before the tick groups. A timer that an actor sets during them
		// counts its delay from this frame's time, so one with rate 0.1 is not yet due in
		// TickTimers below.
		GetTimerManager().AdvanceTime(GameDelta);
	}
	FWorldDelegates::OnWorldTickStart.Broadcast(this, TickType, DeltaSeconds);
}

void UWorld::RunTickGroups(ELevelTick TickType, float DeltaSeconds)
{
	(void)DeltaSeconds;
	if (!PersistentLevel) return;
	// A new number for each walk. A function whose ResolvedWalk or LastTickedWalk equals it is
	// done for this frame, so no marks need clearing between frames.
	const uint64 Walk = ++TickWalk;
	for (int32 Group = TG_PrePhysics; Group <= TG_LastDemotable; ++Group)
	{
		TickGroup = static_cast<ETickingGroup>(Group);
		RunTickGroup(static_cast<ETickingGroup>(Group), TickType, DeltaTimeSeconds, bFramePaused, Walk);
	}
	TickGroup = TG_MAX;
	// Tickable objects run after the last group, with the same scaled delta and pause state.
	FTickableGameObject::TickObjects(this, TickType, bFramePaused, DeltaTimeSeconds);
}

// Finds the group the function really runs in: the latest of its own and those of its enabled
// prerequisites in this level, found by recursion and capped at TG_LastDemotable. With own group 1
// and a prerequisite in 3, the result is 3 if the cap allows it.
int32 UWorld::ResolveTickGroup(FTickFunction* Function, uint64 Walk)
{
	if (Function->ResolvedWalk == Walk) return Function->ActualTickGroup;
	int32 Group = Function->TickGroup;
	if (Function->bResolving) return Group;  // a prerequisite cycle: cut here
	Function->bResolving = true;
	for (const FTickPrerequisite& Prerequisite : Function->Prerequisites)
	{
		FTickFunction* Other = Prerequisite.Get();
		if (!Other || Other->RegisteredLevel != PersistentLevel || !Other->IsTickFunctionEnabled()) continue;
		// A prerequisite in a later group takes this function along to its group.
		const int32 OtherGroup = ResolveTickGroup(Other, Walk);
		if (OtherGroup > Group) Group = OtherGroup;
	}
	Function->bResolving = false;
	if (Group > TG_LastDemotable) Group = TG_LastDemotable;
	Function->ActualTickGroup = Group;
	// The stamp makes the result hold for the whole walk. A prerequisite added later in the frame
	// can move the function to another group from the next frame on.
	Function->ResolvedWalk = Walk;
	return Group;
}

void UWorld::RunTickGroup(ETickingGroup Group, ELevelTick TickType, float DeltaSeconds, bool bIsPaused, uint64 Walk)
{
	// Functions registered while the group runs wait for a later group or the next frame.
	const TArray<FTickFunction*> Functions = PersistentLevel->GetTickFunctions();
	for (FTickFunction* Function : Functions)
	{
		// The copy may still list a function that an earlier one unregistered while this group
		// ran.
		if (Function->RegisteredLevel != PersistentLevel) continue;
		if (ResolveTickGroup(Function, Walk) != Group) continue;
		RunTickFunction(Function, Group, TickType, DeltaSeconds, bIsPaused, Walk, 0);
	}
}

// Runs a function at most once per walk, after its prerequisites of the same group. It is called
// from the group loop and by itself for prerequisites, so the checks on level, enabled state,
// pause and server are made here for both paths.
void UWorld::RunTickFunction(FTickFunction* Function, ETickingGroup Group, ELevelTick TickType, float DeltaSeconds, bool bIsPaused, uint64 Walk,
							 int32 Depth)
{
	if (Function->LastTickedWalk == Walk || Function->RegisteredLevel != PersistentLevel || !Function->IsTickFunctionEnabled()) return;
	// A prerequisite may resolve to an earlier group, which has had its turn, so it is not run
	// again here.
	if (ResolveTickGroup(Function, Walk) != Group) return;
	if (bIsPaused && !Function->bTickEvenWhenPaused) return;
	if (NetMode == NM_DedicatedServer && !Function->bAllowTickOnDedicatedServer) return;
	// Marked before the prerequisites run. In a cycle the recursion comes back to this function,
	// finds the mark and returns. A function held back by its interval below also counts as done
	// for this frame.
	Function->LastTickedWalk = Walk;

	// Prerequisites of the same group run first.
	if (Depth < 64)
	{
		// Iterates over a copy, since a prerequisite may change the list while it ticks. From
		// depth 64 on, a function runs without visiting its prerequisites, which bounds the
		// recursion.
		for (const FTickPrerequisite& Prerequisite : TArray<FTickPrerequisite>(Function->Prerequisites))
		{
			FTickFunction* Other = Prerequisite.Get();
			if (Other && Other->RegisteredLevel == PersistentLevel)
				RunTickFunction(Other, Group, TickType, DeltaSeconds, bIsPaused, Walk, Depth + 1);
		}
	}
	// Asked again because a prerequisite may have disabled or unregistered this function.
	if (Function->RegisteredLevel != PersistentLevel || !Function->IsTickFunctionEnabled()) return;

	float TickDelta = DeltaSeconds;
	if (Function->TickInterval > 0.f)
	{
		// The first tick comes at once; later ones each interval, with the time gathered since the last.
		Function->TimeSinceLastTick += DeltaSeconds;
		if (Function->bTickedSinceEnabled)
		{
			// With interval 0.5 and frames of 0.2, the cooldown goes 0.3, 0.1, -0.1. The third
			// frame ticks with a delta of 0.6, and the cooldown becomes 0.4, so the overshoot
			// shortens the next wait.
			Function->RelativeTickCooldown -= DeltaSeconds;
			if (Function->RelativeTickCooldown > 0.f) return;
			Function->RelativeTickCooldown += Function->TickInterval;
			// After a long frame one interval may not be enough: a cooldown of -0.7 plus 0.5 is
			// still -0.2. It restarts at 0.5, and the missed ticks are not made up, because
			// TickDelta already carries their time.
			if (Function->RelativeTickCooldown <= 0.f) Function->RelativeTickCooldown = Function->TickInterval;
		}
		else
		{
			Function->RelativeTickCooldown = Function->TickInterval;
		}
		TickDelta = Function->TimeSinceLastTick;
		Function->TimeSinceLastTick = 0.f;
	}
	Function->bTickedSinceEnabled = true;
	Function->ExecuteTick(TickDelta, TickType);
}

void UWorld::TickTimers(float DeltaSeconds)
{
	(void)DeltaSeconds;
	// BeginTickFrame has already moved the clock, so this call fires what is due without adding
	// the delta again. In a paused frame neither happens and the timers stand still.
	if (!bFramePaused) GetTimerManager().Tick(DeltaTimeSeconds);
}

void UWorld::EndTickFrame(ELevelTick TickType, float DeltaSeconds)
{
	FWorldDelegates::OnWorldPostActorTick.Broadcast(this, TickType, DeltaSeconds);
	// End-of-frame work: debug lines expire.
	for (FBatchedLine& Line : DebugLines)
		if (!Line.bPersistent && Line.DrawnFrame != GFrameCounter) Line.RemainingLifeTime -= DeltaSeconds;
	// A line whose DrawnFrame is the present frame is neither aged nor removed, so one with a
	// lifetime of 0 lasts until the end of the next frame.
	DebugLines.RemoveAll([](const FBatchedLine& Line) { return !Line.bPersistent && Line.DrawnFrame != GFrameCounter && Line.RemainingLifeTime <= 0.f; });
	TickFlushEvent.Broadcast(DeltaSeconds);
	PostTickFlushEvent.Broadcast();
	bInTick = false;
}

// --- Actors ------------------------------------------------------------------------------------

bool UWorld::CheckSpawnClass(UClass* Class, UClass* Required) const
{
	// A null class passes here and is left to SpawnActor, which warns and returns null.
	if (!Class || Class->IsChildOf(Required)) return true;
	UE_LOG(LogSpawn, Error, TEXT("SpawnActor failed because %s is not a %s"), *Class->GetName(), *Required->GetName());
	return false;
}

AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	return SpawnActor(Class, &Transform, SpawnParameters);
}

// Checks the class, the world and the level, settles the name, then constructs, lists and
// initialises the actor. Each refusal returns null before anything is constructed, so a failed
// check leaves no actor behind.
AActor* UWorld::SpawnActor(UClass* Class, FTransform const* UserTransformPtr, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class)
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because no class was specified"));
		return nullptr;
	}
	if (!Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because %s is not an actor class"), *Class->GetName());
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because class %s is abstract or deprecated"), *Class->GetName());
		return nullptr;
	}
	if (bIsTearingDown)
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because we are in the process of tearing down the world"));
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel;
	if (!Level)
	{
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because the world has no level"));
		return nullptr;
	}
	if (SpawnParameters.Template)
		UE_LOG(LogSpawn, Warning, TEXT("SpawnActor: templates are not supported; %s is spawned from its class defaults"), *Class->GetName());

	FName NewName = SpawnParameters.Name;
	if (NewName.IsNone())
	{
		NewName = MakeUniqueObjectName(Level, Class);
	}
	else if (UObject* Existing = StaticFindObjectFast(nullptr, Level, NewName))
	{
		if (Existing->IsPendingKill())
		{
			// A destroyed actor waiting for the garbage collector gives its name up.
			Existing->Rename(*MakeUniqueObjectName(Level, Existing->GetClass(), FName(TEXT("DestroyedActor"))).ToString());
		}
		else if (SpawnParameters.NameMode == ESpawnActorNameMode::Requested)
		{
			// Requested is the mode that gives way: the wanted name becomes the base of a unique
			// one. In the other modes a living holder of the name makes the spawn fail.
			NewName = MakeUniqueObjectName(Level, Class, NewName);
		}
		else
		{
			// Required_ReturnNull fails the same way but without the log line, for callers that
			// expect the clash.
			if (SpawnParameters.NameMode != ESpawnActorNameMode::Required_ReturnNull)
				UE_LOG(LogSpawn, Error, TEXT("An actor of name '%s' already exists in level '%s'."), *NewName.ToString(), *Level->GetFullName());
			return nullptr;
		}
	}

	AActor* Actor = NewObject<AActor>(Level, Class, NewName, SpawnParameters.ObjectFlags);
	if (!Actor)
	{
		UE_LOG(LogSpawn, Error, TEXT("SpawnActor failed to construct %s of class %s"), *NewName.ToString(), *Class->GetName());
		return nullptr;
	}
	// Listed before PostSpawnInitialize, so code run from there finds the actor in the level and a
	// DestroyActor made there can take it out again.
	Level->Actors.Add(Actor);
	// The map's own actors: a client finds its copy by name.
	if (bStartup) Actor->bNetStartup = true;
	const FTransform SpawnTransform = UserTransformPtr ? *UserTransformPtr : FTransform::Identity;
	Actor->PostSpawnInitialize(SpawnTransform, SpawnParameters.Owner, SpawnParameters.Instigator, SpawnParameters.IsRemoteOwned(), SpawnParameters.bNoFail,
							   SpawnParameters.bDeferConstruction);
	// Code run while spawning may destroy the actor. With bNoFail the caller still gets it back
	// and OnActorSpawned still goes out, so such a caller has to expect an actor pending kill.
	if (Actor->IsPendingKill() && !SpawnParameters.bNoFail)
	{
		UE_LOG(LogSpawn, Log, TEXT("SpawnActor failed because the spawned actor %s was destroyed while it was spawned"), *Actor->GetPathName());
		return nullptr;
	}
	OnActorSpawned.Broadcast(Actor);
	return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	if (!Actor) return false;
	if (Actor->GetWorld() != this)
	{
		UE_LOG(LogSpawn, Warning, TEXT("DestroyActor: %s is not in world %s"), *Actor->GetName(), *GetName());
		return false;
	}
	// An actor already on its way out counts as destroyed, so the caller gets true and the steps
	// below do not run twice.
	if (Actor->IsPendingKillPending()) return true;
	// A client's copy of an actor another machine has authority over is not destroyed here.
	if (Actor->GetLocalRole() != ROLE_Authority && !bNetForce && !Actor->bNetTemporary) return false;

	// Comes before Destroyed(), so a nested DestroyActor from that callback stops at the check
	// above.
	Actor->SetActorIsBeingDestroyed();
	Actor->Destroyed();

	TArray<AActor*> AttachedActors;
	// Gathered into an array first, since each detach changes the attachments. The attached actors
	// outlive this one and keep their place in the world.
	Actor->GetAttachedActors(AttachedActors);
	for (AActor* Attached : AttachedActors) Attached->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	Actor->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	Actor->SetOwner(nullptr);

	RemoveActor(Actor, bShouldModifyLevel);
	Actor->RegisterAllActorTickFunctions(false, true);
	Actor->UnregisterAllComponents();
	// Marking frees nothing: the garbage collector reclaims the object later. Until then its name
	// stays taken, the case SpawnActor solves by renaming.
	Actor->MarkPendingKill();
	Actor->MarkComponentsAsPendingKill();
	return true;
}

void UWorld::RemoveActor(AActor* Actor, bool bShouldModifyLevel)
{
	(void)bShouldModifyLevel;
	if (ULevel* Level = Actor ? Actor->GetLevel() : nullptr) Level->Actors.RemoveSingle(Actor);
}

// --- Play -------------------------------------------------------------------------------------

bool UWorld::SetGameMode(const FURL& InURL)
{
	// The game mode exists on the server side alone and is made once. A second call returns false
	// and keeps the first.
	if (!IsServer() || AuthorityGameMode) return false;
	if (!OwningGameInstance)
	{
		UE_LOG(LogWorld, Error, TEXT("SetGameMode: world %s has no game instance"), *GetName());
		return false;
	}
	AuthorityGameMode = OwningGameInstance->CreateGameModeForURL(InURL, this);
	if (AuthorityGameMode) return true;
	UE_LOG(LogWorld, Error, TEXT("Failed to spawn GameMode actor."));
	return false;
}

void UWorld::InitializeActorsForPlay(const FURL& InURL, bool bResetTime)
{
	if (bActorsInitialized || !PersistentLevel) return;
	URL = InURL;
	if (bResetTime)
	{
		TimeSeconds = 0.f;
		UnpausedTimeSeconds = 0.f;
		RealTimeSeconds = 0.f;
		AudioTimeSeconds = 0.f;
	}
	const FString Options = InURL.OptionsString();
	// The log gets the redacted options, while InitGame below receives them in full.
	UE_LOG(LogWorld, Log, TEXT("Bringing world %s up for play (%s) with options \"%s\""), *GetFullName(), ToString(NetMode),
		   *FURL::RedactOptions(Options));
	if (AuthorityGameMode && !AuthorityGameMode->IsActorInitialized())
	{
		FString Error;
		// The game mode is set up before RouteActorInitialize, so actors that initialise there can
		// rely on it. An error text is logged and does not stop the world from coming up.
		AuthorityGameMode->InitGame(ShortMapName(InURL.Map), Options, Error);
		if (!Error.IsEmpty()) UE_LOG(LogWorld, Warning, TEXT("InitGame of %s: %s"), *AuthorityGameMode->GetName(), *Error);
	}
	bActorsInitialized = true;
	// The actors of the map (those there before play) initialise as placed in the world.
	bStartup = true;
	// With bStartup raised, actors spawned from an initialise call are marked bNetStartup as well.
	PersistentLevel->RouteActorInitialize();
	bStartup = false;
}

void UWorld::BeginPlay()
{
	if (bBegunPlay) return;
	// A world not yet initialised is brought up with the URL it holds, and its clocks keep their
	// values.
	if (!bActorsInitialized) InitializeActorsForPlay(URL, false);
	// With a game mode, play starts through it. A world without one, such as a client's, goes
	// through its settings actor.
	if (AuthorityGameMode)
		AuthorityGameMode->StartPlay();
	else if (AWorldSettings* Settings = GetWorldSettings(false, false))
		Settings->NotifyBeginPlay();
	// Raised last, so code run from StartPlay or NotifyBeginPlay still reads false. CleanupWorld
	// ends play only when this is true.
	bBegunPlay = true;
}

// --- Controllers -----------------------------------------------------------------------------------

void UWorld::AddController(AController* Controller)
{
	if (!Controller) return;
	ControllerList.AddUnique(Controller);
	// A player controller stands in both lists, so RemoveController has to take it out of both.
	// AddUnique makes a repeated call harmless.
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller)) PlayerControllerList.AddUnique(PlayerController);
}

void UWorld::RemoveController(AController* Controller)
{
	if (!Controller) return;
	ControllerList.RemoveSingle(Controller);
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller)) PlayerControllerList.RemoveSingle(PlayerController);
}

int32 UWorld::GetNumControllers() const
{
	int32 Count = 0;
	// Counted through the iterator, so the number matches what a walk over the controllers visits.
	for (FConstControllerIterator It = GetControllerIterator(); It; ++It) ++Count;
	return Count;
}

int32 UWorld::GetNumPlayerControllers() const
{
	int32 Count = 0;
	for (FConstPlayerControllerIterator It = GetPlayerControllerIterator(); It; ++It) ++Count;
	return Count;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	FConstPlayerControllerIterator It = GetPlayerControllerIterator();
	return It ? It->Get() : nullptr;
}

ULocalPlayer* UWorld::GetFirstLocalPlayerFromController() const
{
	// A controller without a player, or with one that is not a ULocalPlayer, is passed over.
	for (FConstPlayerControllerIterator It = GetPlayerControllerIterator(); It; ++It)
		if (ULocalPlayer* LocalPlayer = Cast<ULocalPlayer>(It->Get()->Player)) return LocalPlayer;
	return nullptr;
}

// --- Joining ---------------------------------------------------------------------------------------

bool UWorld::PreLoginPlayer(const FString& RequestURL, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& OutError,
							bool* bOutCredentialRefusal)
{
	// The error text is also the result: still empty at the end means the player may go on. It is
	// cleared first so that text left by the caller does not read as a refusal.
	OutError.Empty();
	if (bOutCredentialRefusal) *bOutCredentialRefusal = false;
	UE_LOG(LogNet, Log, TEXT("Login request: %s from %s, unique id %s"), *FURL::RedactOptions(RequestURL), *Address, *UniqueId.ToDebugString());
	// The options as the client sent them, from the first '?' on.
	int32 Question = INDEX_NONE;
	// "Arena?Name=Ann?Team=2" gives "?Name=Ann?Team=2", and a request without '?' gives an empty
	// string.
	const FString Options = RequestURL.FindChar(u'?', Question) ? RequestURL.Mid(Question) : FString();
	AGameModeBase* GameMode = GetAuthGameMode();
	// A world without a game mode refuses nobody here. SpawnPlayActor turns the player away later
	// with an error of its own.
	if (GameMode) GameMode->PreLogin(Options, Address, UniqueId, OutError);
	if (GameMode && bOutCredentialRefusal && !OutError.IsEmpty()) *bOutCredentialRefusal = GameMode->IsCredentialRefusal(OutError);
	if (!OutError.IsEmpty()) UE_LOG(LogNet, Log, TEXT("PreLogin failure: %s"), *OutError);
	return OutError.IsEmpty();
}

APlayerController* UWorld::SpawnPlayActor(UPlayer* NewPlayer, ENetRole RemoteRole, const FURL& InURL, const FUniqueNetIdRepl& UniqueId, FString& Error,
										  uint8 InNetPlayerIndex)
{
	Error.Empty();
	AGameModeBase* GameMode = GetAuthGameMode();
	if (!GameMode)
	{
		Error = TEXT("Login failed: the world has no game mode");
		UE_LOG(LogSpawn, Warning, TEXT("%s"), *Error);
		return nullptr;
	}
	if (!NewPlayer)
	{
		Error = TEXT("Login failed: no player");
		UE_LOG(LogSpawn, Warning, TEXT("%s"), *Error);
		return nullptr;
	}
	// Login makes the controller or returns null with the reason in Error, which goes back to the
	// caller as it is.
	APlayerController* NewPlayerController = GameMode->Login(NewPlayer, RemoteRole, InURL.Portal, InURL.OptionsString(), UniqueId, Error);
	if (!NewPlayerController)
	{
		UE_LOG(LogSpawn, Warning, TEXT("Login failed: %s"), *Error);
		return nullptr;
	}
	UE_LOG(LogSpawn, Log, TEXT("%s got player %s [%s]"), *NewPlayerController->GetName(), *NewPlayer->GetName(), *UniqueId.ToDebugString());
	NewPlayerController->NetPlayerIndex = InNetPlayerIndex;
	NewPlayerController->SetRole(ROLE_Authority);
	// ROLE_None as the remote role means no other machine holds a copy, so the controller does not
	// replicate. ROLE_AutonomousProxy marks it as driven by the player at the other end.
	NewPlayerController->SetReplicates(RemoteRole != ROLE_None);
	if (RemoteRole == ROLE_AutonomousProxy) NewPlayerController->SetAutonomousProxy(true);
	// The player is attached after the roles are settled and before PostLogin, so the game mode
	// gets a controller that is ready to use.
	NewPlayerController->SetPlayer(NewPlayer);
	GameMode->PostLogin(NewPlayerController);
	return NewPlayerController;
}

APlayerController* UWorld::LoginPlayer(UPlayer* NewPlayer, ENetRole RemoteRole, const FString& RequestURL, const FString& Address,
									   const FUniqueNetIdRepl& UniqueId, FString& OutError)
{
	// A refusal ends the join before a controller is made, and OutError holds the reason.
	if (!PreLoginPlayer(RequestURL, Address, UniqueId, OutError)) return nullptr;
	// No base URL and absolute travel: the options come from this request and nothing is taken
	// over from an earlier URL.
	const FURL InURL(nullptr, *RequestURL, TRAVEL_Absolute);
	APlayerController* PlayerController = SpawnPlayActor(NewPlayer, RemoteRole, InURL, UniqueId, OutError);
	// A controller without a PlayerState is still returned as a success; just the log line is left
	// out.
	if (PlayerController && PlayerController->PlayerState)
		UE_LOG(LogNet, Log, TEXT("Join succeeded: %s"), *PlayerController->PlayerState->GetPlayerName());
	return PlayerController;
}
