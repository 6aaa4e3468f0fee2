/*
 * Runs frames of a test world and checks which actors, components, tickable objects and timers
 * run, in what order and with what delta times. ATickActor and UTickComponent leave their names in
 * a shared log reached through EventLog(), used where order matters; elsewhere the tests look at
 * the actor's Deltas or the tickable's Ticks. Spawn and AddComponent set the tick group, and the
 * log is emptied just before a frame whose order is compared, so that it holds that frame alone.
 */
#include "EngineTestTypes.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "TestWorld.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

namespace
{
	class Ticking : public ::testing::Test
	{
	protected:
		void SetUp() override { EventLog().Empty(); }
		void TearDown() override { EventLog().Empty(); }

		static ATickActor* Spawn(FTestWorld& World, const TCHAR* Name, ETickingGroup Group)
		{
			FActorSpawnParameters Params;
			Params.Name = FName(Name);
			ATickActor* Actor = World.SpawnActor<ATickActor>(nullptr, FTransform::Identity, Params);
			// Set once the actor is already spawned, so the tests rely on the new group being
			// taken into account by the next frame.
			Actor->PrimaryActorTick.TickGroup = Group;
			return Actor;
		}

		static UTickComponent* AddComponent(AActor* Owner, ETickingGroup Group)
		{
			UTickComponent* Component = NewObject<UTickComponent>(Owner, FName(TEXT("Comp")));
			Component->SetTickGroup(Group);
			Component->RegisterComponent();
			return Component;
		}
	};
}

TEST_F(Ticking, ActorsAndComponentsTickInGroupOrderThenRegistrationOrder)
{
	FTestWorld World;
	ATickActor* A = Spawn(World, TEXT("A"), TG_PostPhysics);
	ATickActor* B = Spawn(World, TEXT("B"), TG_PrePhysics);
	ATickActor* C = Spawn(World, TEXT("C"), TG_DuringPhysics);
	(void)A;
	// B and C.Comp share TG_PrePhysics, and B registered first. C follows in TG_DuringPhysics, A
	// in TG_PostPhysics though it was spawned first, and B.Comp last, apart from its owner.
	AddComponent(B, TG_LastDemotable);
	AddComponent(C, TG_PrePhysics);
	EventLog().Empty();
	World.Tick(0.1f);
	EXPECT_EQ(EventLog(), (TArray<FString>{TEXT("B"), TEXT("C.Comp"), TEXT("C"), TEXT("A"), TEXT("B.Comp")}));
}

TEST_F(Ticking, PrerequisitesRunFirstAndTakeTheirDependentsToLaterGroups)
{
	FTestWorld World;
	ATickActor* D = Spawn(World, TEXT("D"), TG_PrePhysics);
	ATickActor* E = Spawn(World, TEXT("E"), TG_PrePhysics);
	ATickActor* F = Spawn(World, TEXT("F"), TG_PrePhysics);
	ATickActor* G = Spawn(World, TEXT("G"), TG_PostPhysics);
	// E must now come before D although D registered first. F waits for G, so it leaves
	// TG_PrePhysics and runs after G, which ticks in TG_PostPhysics.
	D->AddTickPrerequisiteActor(E);
	F->AddTickPrerequisiteActor(G);
	EventLog().Empty();
	World.Tick(0.1f);
	EXPECT_EQ(EventLog(), (TArray<FString>{TEXT("E"), TEXT("D"), TEXT("G"), TEXT("F")}));

	// A cycle does not hang the frame; each still ticks once.
	E->AddTickPrerequisiteActor(D);
	EventLog().Empty();
	World.Tick(0.1f);
	// Only the number is checked, since D and E now wait for each other and neither order
	// satisfies both.
	EXPECT_EQ(EventLog().Num(), 4);
}

TEST_F(Ticking, IntervalTicksAtOnceThenEachIntervalWithTheTimeGathered)
{
	FTestWorld World;
	ATickActor* Actor = Spawn(World, TEXT("Slow"), TG_PrePhysics);
	Actor->SetActorTickInterval(1.f);
	// The first frame ticks with its own 0.25. Four more frames gather 1.0 by frame 5, and again
	// by frame 9, so nine frames give three ticks.
	World.TickFrames(9, 0.25f);
	EXPECT_EQ(Actor->Deltas, (TArray<float>{0.25f, 1.f, 1.f}));
}

TEST_F(Ticking, DisabledTickFunctionsDoNotTick)
{
	FTestWorld World;
	ATickActor* Actor = Spawn(World, TEXT("Toggle"), TG_PrePhysics);
	Actor->SetActorTickEnabled(false);
	World.TickFrames(2, 0.1f);
	EXPECT_EQ(Actor->Deltas.Num(), 0);
	Actor->SetActorTickEnabled(true);
	World.Tick(0.1f);
	EXPECT_EQ(Actor->Deltas.Num(), 1);
}

TEST_F(Ticking, PausedWorldHoldsGameTimeTimersAndTicksExceptThoseThatTickWhenPaused)
{
	FTestWorld World;
	UWorld* W = World.GetWorld();
	ATickActor* Normal = Spawn(World, TEXT("Normal"), TG_PrePhysics);
	ATickActor* Always = Spawn(World, TEXT("Always"), TG_PrePhysics);
	Always->PrimaryActorTick.bTickEvenWhenPaused = true;
	UTickableObject* Tickable = NewObject<UTickableObject>();
	Tickable->TickWorld = W;
	int32 Fired = 0;
	FTimerHandle Handle;
	W->GetTimerManager().SetTimer(Handle, [&Fired] { ++Fired; }, 0.5f, false);

	APlayerState* Pauser = World.SpawnActor<APlayerState>();
	W->GetWorldSettings()->SetPauserPlayerState(Pauser);
	ASSERT_TRUE(W->IsPaused());
	World.TickFrames(4, 0.25f);
	// Four frames of 0.25 add 1 second of real time and no game time; the frame's delta is still
	// reported.
	EXPECT_FLOAT_EQ(W->GetTimeSeconds(), 0.f);
	EXPECT_FLOAT_EQ(W->GetRealTimeSeconds(), 1.f);
	EXPECT_FLOAT_EQ(W->GetDeltaSeconds(), 0.25f);
	EXPECT_EQ(Normal->Deltas.Num(), 0);
	EXPECT_EQ(Always->Deltas.Num(), 4);
	EXPECT_EQ(Tickable->Ticks, 0);
	EXPECT_EQ(Fired, 0);
	EXPECT_FLOAT_EQ(W->GetTimerManager().GetTimerRemaining(Handle), 0.5f);

	W->GetWorldSettings()->SetPauserPlayerState(nullptr);
	// The timer still has its full 0.5 left, so it takes two frames of 0.25 to fire.
	World.Tick(0.25f);
	EXPECT_EQ(Fired, 0);
	World.Tick(0.25f);
	EXPECT_EQ(Fired, 1);
	EXPECT_FLOAT_EQ(W->GetTimeSeconds(), 0.5f);
	EXPECT_EQ(Normal->Deltas.Num(), 2);
	EXPECT_EQ(Tickable->Ticks, 2);
	// A pending kill tickable no longer ticks, so it takes no part in later frames once World is
	// gone.
	Tickable->MarkPendingKill();
}

TEST_F(Ticking, DedicatedServerSkipsWhatMayNotTickThere)
{
	struct FRow
	{
		ENetMode NetMode;
		int32 ExpectedTicks;
	};
	const FRow Rows[] = {{NM_Standalone, 1}, {NM_ListenServer, 1}, {NM_DedicatedServer, 0}, {NM_Client, 1}};
	for (const FRow& Row : Rows)
	{
		FTestWorld World(Row.NetMode);
		ATickActor* Actor = Spawn(World, TEXT("ClientOnly"), TG_PrePhysics);
		Actor->PrimaryActorTick.bAllowTickOnDedicatedServer = false;
		World.Tick(0.1f);
		EXPECT_EQ(Actor->Deltas.Num(), Row.ExpectedTicks) << FString(ToString(Row.NetMode));
	}
}

TEST_F(Ticking, ClassDefaultObjectsNeverTick)
{
	FTestWorld World;
	// The class defaults of a tickable class register as tickables too.
	const UTickableObject* Defaults = GetDefault<UTickableObject>();
	ASSERT_NE(Defaults, nullptr);
	UTickableObject* Instance = NewObject<UTickableObject>();
	const ATickActor* ActorDefaults = GetDefault<ATickActor>();
	ATickActor* Actor = Spawn(World, TEXT("Instance"), TG_PrePhysics);
	// The counter is static and shared by the whole process, so the test compares it with its
	// earlier value, not with zero.
	const int32 DefaultTicksBefore = UTickableObject::DefaultObjectTicks;

	World.TickFrames(3, 0.1f);
	EXPECT_EQ(Instance->Ticks, 3);
	EXPECT_EQ(UTickableObject::DefaultObjectTicks, DefaultTicksBefore);
	EXPECT_EQ(Actor->Deltas.Num(), 3);
	EXPECT_EQ(ActorDefaults->Deltas.Num(), 0);
	EXPECT_FALSE(ActorDefaults->PrimaryActorTick.IsTickFunctionRegistered());
	Instance->MarkPendingKill();
	World.Tick(0.1f);
	EXPECT_EQ(Instance->Ticks, 3) << "objects pending kill do not tick";
}

TEST_F(Ticking, TickablesWithoutAWorldTickOncePerFrameThoseOfAWorldWithIt)
{
	FTestWorld First;
	// The second world is there to catch double ticking: a tickable without a world would reach 2
	// if it ran once per world.
	FTestWorld Second;
	UTickableObject* Global = NewObject<UTickableObject>();
	UTickableObject* OfFirst = NewObject<UTickableObject>();
	OfFirst->TickWorld = First.GetWorld();
	First.Tick(0.1f);  // one engine frame ticks both worlds
	EXPECT_EQ(Global->Ticks, 1);
	EXPECT_EQ(OfFirst->Ticks, 1);
	Global->MarkPendingKill();
	OfFirst->MarkPendingKill();
}
