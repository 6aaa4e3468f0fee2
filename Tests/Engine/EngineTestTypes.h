/*
 * Declares small engine classes whose only work is to leave traces: lines in two shared logs,
 * counters and flags that a test reads after driving the engine. They cover actors and components,
 * tickable objects, timers, subsystems and the joining of players. The engine calls the overrides,
 * and the test compares the traces with what it expects. The printing helpers make those
 * comparisons readable when they fail. The class bodies declared here are registered in
 * EngineTestTypes.cpp, and the two must be kept in step.
 */
#pragma once

#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Tickable.h"
#include "UObject/Registration.h"

#include <ostream>

// Types the engine tests drive, in "/Script/EngineTests".

inline void PrintTo(const FVector& V, std::ostream* Os) { *Os << V.ToString(); }
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as the type it prints.
inline void PrintTo(const FRotator& R, std::ostream* Os) { *Os << R.ToString(); }

// What the test types did, in order; subsystems keep their own record.
TArray<FString>& EventLog();
// Separate from EventLog, so emptying or counting one leaves the other alone.
TArray<FString>& SubsystemLog();

// Prints a log on one line, such as {BeginFrame, Timer}; an empty list gives {}.
inline void PrintTo(const TArray<FString>& Lines, std::ostream* Os)
{
	*Os << "{";
	// The separator goes before each entry but the first, where i is 0, so none trails at the end.
	for (int32 i = 0; i < Lines.Num(); ++i) *Os << (i ? ", " : "") << Lines[i];
	*Os << "}";
}

// Records its life cycle in EventLog as "Component:<step>". AEventActor owns one, which puts the
// steps of actor and component into a single sequence.
class UEventComponent : public UActorComponent
{
	// Names the class and its direct base. A new class needs this line and a matching registration
	// in EngineTestTypes.cpp.
	DECLARE_CLASS_BODY(UEventComponent, UActorComponent)
public:
	UEventComponent();
	void OnRegister() override;
	void InitializeComponent() override;
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	// Not cleared when a test empties EventLog, so it counts over the component's whole life.
	int32 TickCount = 0;
};

// Records its life cycle in EventLog as "Actor:<step>".
class AEventActor : public AActor
{
	DECLARE_CLASS_BODY(AEventActor, AActor)
public:
	AEventActor();
	void PreInitializeComponents() override;
	void PostInitializeComponents() override;
	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Destroyed() override;

	// Both are created in the constructor. Root is the actor's root component, while Events has no
	// place in the scene.
	UEventComponent* Events = nullptr;
	USceneComponent* Root = nullptr;
};

// Ticks and records "<name>" in EventLog, with the delta it got.
class ATickActor : public AActor
{
	DECLARE_CLASS_BODY(ATickActor, AActor)
public:
	ATickActor();
	void Tick(float DeltaSeconds) override;
	// One entry per tick, oldest first.
	TArray<float> Deltas;
};

// Records "<owner>.<name>" in EventLog, so ticks of components on different actors can be told
// apart.
class UTickComponent : public UActorComponent
{
	DECLARE_CLASS_BODY(UTickComponent, UActorComponent)
public:
	UTickComponent();
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};

// A tickable object; counts the ticks of every instance (class defaults included, if they ever ticked).
class UTickableObject : public UObject, public FTickableGameObject
{
	DECLARE_CLASS_BODY(UTickableObject, UObject)
public:
	UTickableObject() = default;
	void Tick(float DeltaTime) override;
	TStatId GetStatId() const override { return TStatId(); }
	// Null until a test sets it, so a new object names no world.
	UWorld* GetTickableGameObjectWorld() const override { return TickWorld; }
	bool IsTickableWhenPaused() const override { return bWhenPaused; }
	int32 Ticks = 0;
	UWorld* TickWorld = nullptr;
	bool bWhenPaused = false;
	// Static because a test has no instance of its own that stands for the class default object.
	static int32 DefaultObjectTicks;
};

class ATimerActor : public AActor
{
	DECLARE_CLASS_BODY(ATimerActor, AActor)
public:
	ATimerActor() = default;
	// Has the plain signature of a member-function timer callback. Fired counts the calls on this
	// actor only.
	void OnTimer() { ++Fired; }
	int32 Fired = 0;
};

class UTimerTarget : public UObject
{
	DECLARE_CLASS_BODY(UTimerTarget, UObject)
public:
	UTimerTarget() = default;
	void OnTimer() { ++Fired; }
	// Registered under this very name, so a rename has to be made in the registration too. Its own
	// counter tells calls by name from those through OnTimer.
	void OnDynamicTimer() { ++DynamicFired; }
	int32 Fired = 0;
	int32 DynamicFired = 0;
};

// --- Subsystems ---

class UTestEngineSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS_BODY(UTestEngineSubsystem, UEngineSubsystem)
public:
	UTestEngineSubsystem() = default;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	// Set once the base Initialize has returned.
	bool bInitialized = false;
};

class UTestGameInstanceSubsystem : public UGameInstanceSubsystem
{
	DECLARE_CLASS_BODY(UTestGameInstanceSubsystem, UGameInstanceSubsystem)
public:
	UTestGameInstanceSubsystem() = default;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
};

// Asks for UTestGameInstanceSubsystem first.
class UTestDependentSubsystem : public UGameInstanceSubsystem
{
	DECLARE_CLASS_BODY(UTestDependentSubsystem, UGameInstanceSubsystem)
public:
	UTestDependentSubsystem() = default;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	// Filled during Initialize with the subsystem that was asked for; null before that.
	UTestGameInstanceSubsystem* Dependency = nullptr;
};

class UTestDeclinedSubsystem : public UGameInstanceSubsystem
{
	DECLARE_CLASS_BODY(UTestDeclinedSubsystem, UGameInstanceSubsystem)
public:
	UTestDeclinedSubsystem() = default;
	// Refuses for any outer, so a game instance should end up without this subsystem.
	bool ShouldCreateSubsystem(UObject* Outer) const override
	{
		(void)Outer;
		return false;
	}
};

// C++ itself would allow an instance, as nothing here is pure virtual; only the flag given at
// registration makes it abstract.
class UTestAbstractSubsystem : public UGameInstanceSubsystem
{
	DECLARE_CLASS_BODY(UTestAbstractSubsystem, UGameInstanceSubsystem)
public:
	UTestAbstractSubsystem() = default;
};

// Logs to the same list as the game instance subsystems, under its own prefix.
class UTestLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
	DECLARE_CLASS_BODY(UTestLocalPlayerSubsystem, ULocalPlayerSubsystem)
public:
	UTestLocalPlayerSubsystem() = default;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
};

// --- Joining ---

class ATestPawn : public APawn
{
	DECLARE_CLASS_BODY(ATestPawn, APawn)
public:
	ATestPawn();
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	void Jump() { ++Jumps; }
	// One per setup call, so a value above 1 means input was set up again for the same pawn.
	int32 InputSetups = 0;
	int32 Jumps = 0;
};

// Adds no behaviour. Its class alone shows whether the game mode's choice of controller was
// followed.
class ATestPlayerController : public APlayerController
{
	DECLARE_CLASS_BODY(ATestPlayerController, APlayerController)
public:
	ATestPlayerController() = default;
};

class ATestGameSession : public AGameSession
{
	DECLARE_CLASS_BODY(ATestGameSession, AGameSession)
public:
	ATestGameSession() = default;
	// Refuses a login whose options carry "banned".
	FString ApproveLogin(const FString& Options) override;
};

// Puts the test pawn, controller and session into play together, so naming this one class in a
// map's options is enough to get all of them.
class ATestGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(ATestGameMode, AGameModeBase)
public:
	ATestGameMode();
	void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage) override;
	// Holds the latest attempt only; each PreLogin overwrites it.
	FString LastPreLoginOptions;
	FString LastPreLoginAddress;
};

class UTestAsyncAction : public UBlueprintAsyncActionBase
{
	DECLARE_CLASS_BODY(UTestAsyncAction, UBlueprintAsyncActionBase)
public:
	UTestAsyncAction() = default;
	// Only notes that the call came and starts no work, so nothing has to be waited for.
	void Activate() override { bActivated = true; }
	bool bActivated = false;
};
