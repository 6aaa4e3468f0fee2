/*
 * Steps a world's clock by fixed amounts and checks when its timer manager runs, reschedules or
 * drops callbacks. gtest builds a new fixture for each test, so every test starts with its own
 * World, and Manager() reaches that world's timers. Apart from one tiny step, the times are binary
 * fractions such as 0.25, which floats hold exactly, so a timer falls due on the expected frame
 * without rounding error.
 */
#include "EngineTestTypes.h"
#include "TestWorld.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

namespace
{
	class Timers : public ::testing::Test
	{
	protected:
		void SetUp() override { EventLog().Empty(); }
		void TearDown() override { EventLog().Empty(); }

		FTestWorld World;
		FTimerManager& Manager() { return World.GetWorld()->GetTimerManager(); }
	};
}

TEST_F(Timers, OneShotRunsOnceWhenTheClockReachesItAndIsThenGone)
{
	int32 Fired = 0;
	FTimerHandle Handle;
	Manager().SetTimer(Handle, [&Fired] { ++Fired; }, 1.f, false);
	EXPECT_TRUE(Handle.IsValid());
	EXPECT_TRUE(Manager().IsTimerActive(Handle));
	// Three steps reach 0.75 of the 1 second, and the fourth lands exactly on it, which already
	// counts as due.
	World.TickFrames(3, 0.25f);
	EXPECT_EQ(Fired, 0);
	EXPECT_FLOAT_EQ(Manager().GetTimerRemaining(Handle), 0.25f);
	EXPECT_FLOAT_EQ(Manager().GetTimerElapsed(Handle), 0.75f);
	World.Tick(0.25f);
	EXPECT_EQ(Fired, 1);
	World.TickFrames(8, 0.25f);
	EXPECT_EQ(Fired, 1);
	EXPECT_FALSE(Manager().TimerExists(Handle));
	EXPECT_FLOAT_EQ(Manager().GetTimerRemaining(Handle), -1.f);
}

TEST_F(Timers, LoopingRunsOncePerElapsedIntervalEvenWithinOneFrame)
{
	int32 Fired = 0;
	FTimerHandle Handle;
	Manager().SetTimer(Handle, [&Fired] { ++Fired; }, 0.25f, true);
	// 1.0 / 0.25 gives four runs in a single frame. The two half steps below reach 1.25, where the
	// fifth is due.
	World.Tick(1.f);
	EXPECT_EQ(Fired, 4);
	World.Tick(0.125f);
	EXPECT_EQ(Fired, 4);
	World.Tick(0.125f);
	EXPECT_EQ(Fired, 5);
	EXPECT_FLOAT_EQ(Manager().GetTimerRemaining(Handle), 0.25f);
}

TEST_F(Timers, FirstDelayPlacesTheFirstRun)
{
	TArray<float> Times;
	UWorld* W = World.GetWorld();
	FTimerHandle Handle;
	// The last argument replaces the rate for the first run only: 0.25, then 1 second later each
	// time.
	Manager().SetTimer(Handle, [&Times, W] { Times.Add(W->GetTimeSeconds()); }, 1.f, true, 0.25f);
	World.TickFrames(9, 0.25f);
	EXPECT_EQ(Times, (TArray<float>{0.25f, 1.25f, 2.25f}));
}

TEST_F(Timers, ExpiredTimersRunInOrderOfExpiryAfterTheFramesTicks)
{
	ATickActor* Actor = World.SpawnActor<ATickActor>();
	FTimerHandle Late, Early, Middle;
	// Set in an order other than that of expiry, so the log shows sorting by time; the actor's
	// name comes first because its tick precedes the timers.
	Manager().SetTimer(Late, [] { EventLog().Add(TEXT("0.75")); }, 0.75f, false);
	Manager().SetTimer(Early, [] { EventLog().Add(TEXT("0.25")); }, 0.25f, false);
	Manager().SetTimer(Middle, [] { EventLog().Add(TEXT("0.5")); }, 0.5f, false);
	World.Tick(1.f);
	EXPECT_EQ(EventLog(), (TArray<FString>{Actor->GetName(), TEXT("0.25"), TEXT("0.5"), TEXT("0.75")}));
}

TEST_F(Timers, ClearingInvalidatesTheHandleAndResettingReplacesTheTimer)
{
	int32 Fired = 0;
	FTimerHandle Handle;
	Manager().SetTimer(Handle, [&Fired] { ++Fired; }, 0.5f, true);
	// ClearTimer resets the handle it is given, so a copy is needed to ask about the old timer
	// afterwards.
	const FTimerHandle Copy = Handle;
	Manager().ClearTimer(Handle);
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_FALSE(Manager().IsTimerActive(Copy));

	Manager().SetTimer(Handle, [&Fired] { ++Fired; }, 0.5f, true);
	const FTimerHandle First = Handle;
	// Adding 100 instead of 1 tells the two callbacks apart: exactly 100 means the replaced timer
	// did not run as well.
	Manager().SetTimer(Handle, [&Fired] { Fired += 100; }, 0.5f, false);
	EXPECT_NE(Handle, First);
	EXPECT_FALSE(Manager().IsTimerActive(First));
	World.Tick(0.5f);
	EXPECT_EQ(Fired, 100);

	Manager().SetTimer(Handle, [&Fired] { ++Fired; }, 0.f, false);
	EXPECT_FALSE(Handle.IsValid()) << "a rate of zero sets no timer";
}

TEST_F(Timers, ClearedInsideItsCallbackItRunsNoMore)
{
	int32 Fired = 0;
	FTimerHandle Handle;
	Manager().SetTimer(Handle, [&] {
		if (++Fired == 2) Manager().ClearTimer(Handle);
	}, 0.25f, true);
	World.Tick(1.f);  // four intervals elapsed; the second run clears it
	EXPECT_EQ(Fired, 2);
	EXPECT_FALSE(Handle.IsValid());
	World.Tick(1.f);
	EXPECT_EQ(Fired, 2);
}

TEST_F(Timers, SetInsideACallbackDoesNotRunInTheSamePass)
{
	int32 Outer = 0, NextTick = 0, Rearmed = 0;
	FTimerHandle OuterHandle, RearmHandle;
	Manager().SetTimer(OuterHandle, [&] {
		++Outer;
		Manager().SetTimerForNextTick([&NextTick] { ++NextTick; });
	}, 0.25f, false);
	// Re-arms itself with a rate shorter than the frame: once per pass.
	TFunction<void()> Rearm;
	// Rearm captures itself by reference and hands over a copy each time, so the variable stays
	// usable for the next call.
	Rearm = [&] {
		++Rearmed;
		Manager().SetTimer(RearmHandle, TFunction<void()>(Rearm), 0.25f, false);
	};
	Manager().SetTimer(RearmHandle, TFunction<void()>(Rearm), 0.25f, false);

	// The new timer is set at 1.0 and due at 1.25. The step to 1.001 does not reach it, the one to
	// 2.001 does, which makes two runs.
	World.Tick(1.f);
	EXPECT_EQ(Outer, 1);
	EXPECT_EQ(NextTick, 0);
	EXPECT_EQ(Rearmed, 1);
	World.Tick(0.001f);
	EXPECT_EQ(NextTick, 1);
	World.Tick(1.f);
	EXPECT_EQ(Rearmed, 2);
	// A re-armed timer is still waiting, and its callback refers to locals of this test.
	Manager().ClearTimer(RearmHandle);
}

TEST_F(Timers, TimerSetDuringAFrameCountsFromThatFramesTime)
{
	int32 Fired = 0;
	FTimerHandle Handle;
	bool bSet = false;
	const FDelegateHandle Hook = FWorldDelegates::OnWorldTickStart.AddLambda([&](UWorld*, ELevelTick, float) {
		if (bSet) return;
		bSet = true;
		Manager().SetTimer(Handle, [&Fired] { ++Fired; }, 0.25f, false);
	});
	// Set while the clock moves to 0.25, the timer is due at 0.5, so the first frame must not run
	// it.
	World.Tick(0.25f);
	EXPECT_EQ(Fired, 0);
	World.Tick(0.25f);
	EXPECT_EQ(Fired, 1);
	// OnWorldTickStart is static and outlives the test, while the lambda refers to its locals.
	FWorldDelegates::OnWorldTickStart.Remove(Hook);
}

TEST_F(Timers, TimersOfADestroyedObjectAreDropped)
{
	ATimerActor* Actor = World.SpawnActor<ATimerActor>();
	FTimerHandle ActorHandle;
	Manager().SetTimer(ActorHandle, Actor, &ATimerActor::OnTimer, 0.25f, true);
	UTimerTarget* Target = NewObject<UTimerTarget>();
	FTimerHandle TargetHandle;
	Manager().SetTimer(TargetHandle, Target, &UTimerTarget::OnTimer, 0.25f, true);
	FTimerDynamicDelegate Dynamic;
	Dynamic.BindUFunction(Target, FName(TEXT("OnDynamicTimer")));
	FTimerHandle DynamicHandle;
	Manager().SetTimer(DynamicHandle, Dynamic, 0.25f, true);

	World.Tick(0.25f);
	EXPECT_EQ(Actor->Fired, 1);
	EXPECT_EQ(Target->Fired, 1);
	EXPECT_EQ(Target->DynamicFired, 1);

	// The handles go inactive at once, without a frame in between; the number of timers is checked
	// after further frames.
	Actor->Destroy();
	EXPECT_FALSE(Manager().IsTimerActive(ActorHandle));
	Target->MarkPendingKill();
	EXPECT_FALSE(Manager().IsTimerActive(TargetHandle));
	EXPECT_FALSE(Manager().IsTimerActive(DynamicHandle));
	World.TickFrames(4, 0.25f);
	EXPECT_EQ(Actor->Fired, 1);
	EXPECT_EQ(Target->Fired, 1);
	EXPECT_EQ(Target->DynamicFired, 1);
	EXPECT_EQ(Manager().GetNumTimers(), 0);
}

TEST_F(Timers, PausedTimerKeepsItsRemainingTime)
{
	int32 Fired = 0;
	FTimerHandle Handle;
	Manager().SetTimer(Handle, [&Fired] { ++Fired; }, 1.f, false);
	World.Tick(0.25f);
	Manager().PauseTimer(Handle);
	EXPECT_TRUE(Manager().IsTimerPaused(Handle));
	EXPECT_FALSE(Manager().IsTimerActive(Handle));
	// Eight paused frames pass 2 seconds without touching the 0.75 left, which the three frames
	// after UnPauseTimer then use up.
	World.TickFrames(8, 0.25f);
	EXPECT_EQ(Fired, 0);
	EXPECT_FLOAT_EQ(Manager().GetTimerRemaining(Handle), 0.75f);
	Manager().UnPauseTimer(Handle);
	World.TickFrames(3, 0.25f);
	EXPECT_EQ(Fired, 1);
}

TEST_F(Timers, ClearAllTimersForObjectLeavesOthers)
{
	UTimerTarget* A = NewObject<UTimerTarget>();
	UTimerTarget* B = NewObject<UTimerTarget>();
	FTimerHandle HandleA, HandleB;
	Manager().SetTimer(HandleA, A, &UTimerTarget::OnTimer, 0.25f, true);
	Manager().SetTimer(HandleB, B, &UTimerTarget::OnTimer, 0.25f, true);
	Manager().ClearAllTimersForObject(A);
	World.Tick(0.25f);
	EXPECT_EQ(A->Fired, 0);
	EXPECT_EQ(B->Fired, 1);
	Manager().ClearTimer(HandleB);
}
