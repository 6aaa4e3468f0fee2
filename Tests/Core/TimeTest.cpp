/*
 * Tests the time functions first against a manually driven clock, then against the real one, and
 * adds a few checks on process, user and machine names. While a scoped override is active, reading
 * the time and sleeping both go to the test clock, so sleeps of an hour cost nothing and results
 * can be compared exactly. Each clock is declared before its override and so outlives it.
 */
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <unistd.h>

TEST(TimeTestClock, DrivesSecondsCyclesAndSleep)
{
	FTestClock Clock(100.0);
	FScopedClockOverride Scope(Clock);

	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 100.0);
	// Both cycle counts are taken at 100 s, before the clock moves, to measure the 3600 + 0.5 +
	// 1.5 = 3602 s that follow.
	const uint64 StartCycles = FPlatformTime::Cycles64();
	const uint32 StartCycles32 = FPlatformTime::Cycles();

	// An hour-long sleep must return at once and move the clock instead.
	FPlatformProcess::Sleep(3600.0f);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 3700.0);
	FPlatformProcess::SleepNoStats(0.5f);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 3700.5);

	Clock.Advance(1.5);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 3702.0);
	EXPECT_NEAR(FPlatformTime::ToSeconds64(FPlatformTime::Cycles64() - StartCycles), 3602.0, 1e-5);
	// Unsigned subtraction gives the right difference even if the 32-bit count wraps once in
	// between.
	EXPECT_NEAR(FPlatformTime::ToSeconds(FPlatformTime::Cycles() - StartCycles32), 3602.0, 1e-5);

	// Negative sleeps do not move time backwards.
	FPlatformProcess::Sleep(-5.0f);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 3702.0);
}

TEST(TimeTestClock, AdvancesConsistentlyFromManyThreads)
{
	FTestClock Clock(0.0);
	FScopedClockOverride Scope(Clock);
	std::vector<std::thread> Threads;
	for (int32 T = 0; T < 8; ++T)
	{
		Threads.emplace_back([] {
			for (int32 I = 0; I < 1000; ++I)
			{
				// 0.25 is exact in binary, so 8 * 1000 * 0.25 adds up to precisely 2000 in
				// whatever order the threads run.
				FPlatformProcess::Sleep(0.25f);
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 2000.0);
}

TEST(TimeTestClock, ScopedOverrideRestoresPrevious)
{
	// An override left active by an earlier test would make the final null check meaningless, so
	// stop here.
	ASSERT_EQ(FPlatformTime::GetClockOverride(), nullptr);
	FTestClock Outer(10.0);
	{
		FScopedClockOverride OuterScope(Outer);
		FTestClock Inner(20.0);
		{
			FScopedClockOverride InnerScope(Inner);
			EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 20.0);
		}
		// Leaving the inner scope must bring back the outer clock, not the real one.
		EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), 10.0);
	}
	EXPECT_EQ(FPlatformTime::GetClockOverride(), nullptr);
}

TEST(TimeRealClock, SleepWaitsAtLeastTheTimeAskedAndNeverGoesBack)
{
	const double Start = FPlatformTime::Seconds();
	FPlatformProcess::Sleep(0.02f);
	const double End = FPlatformTime::Seconds();
	// Allows a millisecond less than the 0.02 s asked, for rounding; there is no upper limit,
	// since a busy machine may wake the thread late.
	EXPECT_GE(End - Start, 0.019);
	EXPECT_GE(FPlatformTime::Seconds(), End);
}

TEST(TimeProcess, IdentifiesProcessUserAndMachine)
{
	EXPECT_EQ(FPlatformProcess::GetCurrentProcessId(), static_cast<uint32>(getpid()));
	EXPECT_NE(FPlatformProcess::ComputerName()[0], u'\0');

	// Copied into a string so that the filtered name survives the second UserName call below. An
	// empty result passes the loop.
	const std::u16string AlphaNumeric = FPlatformProcess::UserName(true);
	for (TCHAR C : AlphaNumeric)
	{
		EXPECT_TRUE((C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'));
	}
	// Filtering only ever drops characters.
	EXPECT_GE(std::u16string(FPlatformProcess::UserName(false)).size(), AlphaNumeric.size());
}
