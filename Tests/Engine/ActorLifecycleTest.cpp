/*
 * Checks the life of an actor in a test world: the order of its steps from construction to
 * collection, early and deferred spawns, refused spawns, names, network roles and life spans. The
 * event actor and its component write their steps to one shared log, which several tests compare
 * with the lines they expect. The log outlives a single test, so the fixture empties it on both
 * sides. The worlds are local objects, and leaving their scope ends play for the actors in them.
 */
#include "EngineTestTypes.h"
#include "EngineUtils.h"
#include "Engine/Level.h"
#include "Misc/OutputDeviceCapture.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace
{
	// Counts what iteration yields and not the level's array, so a destroyed actor that could
	// still be reached by an iterator would show up.
	int32 CountActors(UWorld* World, UClass* Class)
	{
		int32 Count = 0;
		for (TActorIterator<AActor> It(World, Class); It; ++It) ++Count;
		return Count;
	}

	class ActorLifecycle : public ::testing::Test
	{
	protected:
		void SetUp() override { EventLog().Empty(); }
		// The test's local world is gone by now, so the lines logged by its teardown are cleared
		// as well.
		void TearDown() override { EventLog().Empty(); }
	};
}

TEST_F(ActorLifecycle, SpawnTickDestroyRunsEveryStepInOrder)
{
	FTestWorld World;
	AEventActor* Actor = World.SpawnActor<AEventActor>();
	ASSERT_NE(Actor, nullptr);
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	World.Tick(0.1f);
	EXPECT_TRUE(Actor->Destroy());

	// The comparison is exact in order and number. The component comes before its actor in
	// BeginPlay and EndPlay, but the actor ticks before its component.
	const TArray<FString> Expected = {
		TEXT("Actor:Construct"),
		TEXT("Component:OnRegister"),
		TEXT("Actor:PreInitializeComponents"),
		TEXT("Component:InitializeComponent"),
		TEXT("Actor:PostInitializeComponents"),
		TEXT("Component:BeginPlay"),
		TEXT("Actor:BeginPlay"),
		TEXT("Actor:Tick"),
		TEXT("Component:Tick"),
		TEXT("Component:EndPlay:Destroyed"),
		TEXT("Actor:EndPlay:Destroyed"),
		TEXT("Actor:Destroyed"),
	};
	EXPECT_EQ(EventLog(), Expected);

	// Destroyed: pending kill, out of the level, components gone, no more ticks.
	EXPECT_TRUE(Actor->IsActorBeingDestroyed());
	// Destroy marks the objects and leaves their memory in place until CollectGarbage, which is
	// why the raw pointer can still be read up to that call.
	EXPECT_TRUE(Actor->IsPendingKill());
	EXPECT_TRUE(Actor->Events->IsPendingKill());
	EXPECT_FALSE(World.GetWorld()->PersistentLevel->Actors.Contains(Actor));
	EXPECT_EQ(CountActors(World.GetWorld(), AEventActor::StaticClass()), 0);
	EXPECT_TRUE(Actor->Destroy()) << "destroying twice is harmless";
	const int32 Logged = EventLog().Num();
	World.Tick(0.1f);
	EXPECT_EQ(EventLog().Num(), Logged);

	// The garbage collector frees it.
	TWeakObjectPtr<AEventActor> Weak(Actor);
	TWeakObjectPtr<UEventComponent> WeakComponent(Actor->Events);
	// The plain check fails as soon as the object is pending kill. With true, a pending-kill
	// object still counts, so that form turns false only after the collection below.
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_TRUE(Weak.IsValid(true));
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid(true));
	EXPECT_FALSE(WeakComponent.IsValid(true));
}

TEST_F(ActorLifecycle, WorldKeepsItsActorsAliveAndEndsTheirPlayWhenItGoes)
{
	TWeakObjectPtr<AEventActor> Weak;
	{
		FTestWorld World;
		Weak = World.SpawnActor<AEventActor>();
		// The test holds the actor only weakly, so it survives this collection because the world
		// refers to it.
		CollectGarbage();
		ASSERT_TRUE(Weak.IsValid());
		EXPECT_TRUE(Weak->Events->IsRegistered());
		// Drops the spawn lines, leaving only what the end of the world logs when the scope
		// closes.
		EventLog().Empty();
	}
	EXPECT_EQ(EventLog(), (TArray<FString>{TEXT("Component:EndPlay:Quit"), TEXT("Actor:EndPlay:Quit")}));
	EXPECT_FALSE(Weak.IsValid(true));
}

TEST_F(ActorLifecycle, ActorsSpawnedBeforePlayBeginWhenTheWorldDoes)
{
	FTestWorld::FOptions Options;
	Options.bBeginPlay = false;
	FTestWorld World(Options);
	AEventActor* Actor = World.SpawnActor<AEventActor>();
	ASSERT_NE(Actor, nullptr);
	// Before play the spawn stops after construction and component registration; the initialise
	// steps wait for BeginPlay.
	EXPECT_EQ(EventLog(), (TArray<FString>{TEXT("Actor:Construct"), TEXT("Component:OnRegister")}));
	EXPECT_FALSE(Actor->IsActorInitialized());

	World.BeginPlay();
	EXPECT_TRUE(Actor->IsActorInitialized());
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_EQ(EventLog().Last(), FString(TEXT("Actor:BeginPlay")));
}

TEST_F(ActorLifecycle, DeferredSpawnInitialisesOnFinishSpawning)
{
	FTestWorld World;
	AEventActor* Actor = World.GetWorld()->SpawnActorDeferred<AEventActor>(AEventActor::StaticClass(), FTransform(FVector(1.f, 2.f, 3.f)));
	ASSERT_NE(Actor, nullptr);
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	// The transform given here replaces the one from the deferred spawn, so the actor ends up at
	// (5,0,0) and not at (1,2,3).
	Actor->FinishSpawning(FTransform(FVector(5.f, 0.f, 0.f)));
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_EQ(Actor->GetActorLocation(), FVector(5.f, 0.f, 0.f));
}

TEST_F(ActorLifecycle, NameInUseFailsTheSpawnWithALogLine)
{
	FTestWorld World;
	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("Unique"));
	AActor* First = World.SpawnActor<ATickActor>(nullptr, FTransform::Identity, Params);
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetName(), FString(TEXT("Unique")));
	{
		FOutputDeviceCapture Capture;
		// With the name mode left at its default, a name in use gives null and a log line.
		// Requested mode, used further down, picks another name instead.
		EXPECT_EQ(World.SpawnActor<ATickActor>(nullptr, FTransform::Identity, Params), nullptr);
		EXPECT_TRUE(Capture.Contains(TEXT("An actor of name 'Unique' already exists")));
	}
	FActorSpawnParameters Requested = Params;
	Requested.NameMode = ESpawnActorNameMode::Requested;
	AActor* Renamed = World.SpawnActor<ATickActor>(nullptr, FTransform::Identity, Requested);
	ASSERT_NE(Renamed, nullptr);
	EXPECT_NE(Renamed->GetName(), FString(TEXT("Unique")));

	// A destroyed actor gives its name up before it is collected.
	First->Destroy();
	// Uses the strict Params again, with no collection since Destroy, so success means the name
	// was already free.
	AActor* Again = World.SpawnActor<ATickActor>(nullptr, FTransform::Identity, Params);
	ASSERT_NE(Again, nullptr);
	EXPECT_EQ(Again->GetName(), FString(TEXT("Unique")));
}

TEST_F(ActorLifecycle, SpawnRefusesWhatIsNotASpawnableActorClass)
{
	FTestWorld World;
	struct FRow
	{
		UClass* Class;
		const TCHAR* Message;
	};
	const FRow Rows[] = {
		{nullptr, TEXT("no class was specified")},
		{AInfo::StaticClass(), TEXT("is abstract")},
		{UTimerTarget::StaticClass(), TEXT("is not an actor class")},
	};
	for (const FRow& Row : Rows)
	{
		// A new capture for each row keeps an earlier row's message from satisfying a later check.
		FOutputDeviceCapture Capture;
		EXPECT_EQ(World.GetWorld()->SpawnActor(Row.Class), nullptr);
		EXPECT_TRUE(Capture.Contains(Row.Message)) << FString(Row.Message);
	}
	FOutputDeviceCapture Capture;
	// AEventActor can be spawned, but it is no ATickActor, so the typed call refuses it.
	EXPECT_EQ(World.GetWorld()->SpawnActor<ATickActor>(AEventActor::StaticClass()), nullptr) << "a class that is not the requested one";
	EXPECT_TRUE(Capture.Contains(TEXT("is not a TickActor")));
}

TEST_F(ActorLifecycle, ClientCopyOfARemoteAuthorityIsOnlyDestroyedWhenForced)
{
	FTestWorld World(NM_Client);
	FActorSpawnParameters Params;
	Params.bRemoteOwned = true;
	ATestPawn* Pawn = World.SpawnActor<ATestPawn>(nullptr, FTransform::Identity, Params);
	ASSERT_NE(Pawn, nullptr);
	// bRemoteOwned on a client turns the roles round: the server holds authority and this copy is
	// a proxy. Destroy then returns false unless it is forced.
	EXPECT_EQ(Pawn->GetLocalRole(), ROLE_SimulatedProxy);
	EXPECT_EQ(Pawn->GetRemoteRole(), ROLE_Authority);
	EXPECT_FALSE(Pawn->HasAuthority());
	EXPECT_FALSE(Pawn->Destroy());
	EXPECT_FALSE(Pawn->IsActorBeingDestroyed());
	EXPECT_TRUE(Pawn->Destroy(true));
	EXPECT_TRUE(Pawn->IsPendingKill());
}

TEST_F(ActorLifecycle, LifeSpanDestroysTheActorAndCreationTimeCounts)
{
	FTestWorld World;
	// Half a second passes before the spawn, so age and world time differ: three frames later the
	// age is 0.75, not 1.25.
	World.Tick(0.5f);
	ATickActor* Actor = World.SpawnActor<ATickActor>();
	ASSERT_NE(Actor, nullptr);
	Actor->SetLifeSpan(1.f);
	EXPECT_FLOAT_EQ(Actor->GetLifeSpan(), 1.f);
	World.TickFrames(3, 0.25f);
	EXPECT_FLOAT_EQ(Actor->GetGameTimeSinceCreation(), 0.75f);
	EXPECT_FALSE(Actor->IsActorBeingDestroyed());
	// The fourth quarter second brings the age to 1, the life span, and the actor goes in this
	// tick.
	World.Tick(0.25f);
	EXPECT_TRUE(Actor->IsActorBeingDestroyed());
}
