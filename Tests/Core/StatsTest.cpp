/*
 * Exercises the stat macros and the registry behind them: stats are declared, driven through
 * scopes and counter macros, then looked up by name and read back as FStatInfo. Cycle stats are
 * checked through CallCount and TotalCycles, counter and memory stats through Value. The stats
 * belong to the whole process and the tests share them, so the fixture resets them before each
 * test; a new test that expects absolute numbers needs the same fixture.
 */
#include "HAL/PlatformTime.h"
#include "Stats/Stats.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

DECLARE_STATS_GROUP(TEXT("QLXStatsTest"), STATGROUP_QLXStatsTest, STATCAT_Advanced);
// This stat and Work Delay must stay next to each other: the registration-order check expects
// their indices to differ by exactly one.
DECLARE_CYCLE_STAT(TEXT("QLXStatsTest - Work"), STAT_QLXStatsTestWork, STATGROUP_QLXStatsTest);
DECLARE_CYCLE_STAT(TEXT("QLXStatsTest - Work Delay"), STAT_QLXStatsTestWorkDelay, STATGROUP_QLXStatsTest);
DECLARE_DWORD_COUNTER_STAT(TEXT("Things"), STAT_QLXStatsTestThings, STATGROUP_QLXStatsTest);
DECLARE_FLOAT_COUNTER_STAT(TEXT("Ratio"), STAT_QLXStatsTestRatio, STATGROUP_QLXStatsTest);
DECLARE_MEMORY_STAT(TEXT("Bytes"), STAT_QLXStatsTestBytes, STATGROUP_QLXStatsTest);
// The extern form only declares the stat, as a header would for several source files; DEFINE_STAT
// below supplies the single definition.
DECLARE_CYCLE_STAT_EXTERN(TEXT("QLXStatsTest - Shared"), STAT_QLXStatsTestShared, STATGROUP_QLXStatsTest, QLXTEST_API);
DEFINE_STAT(STAT_QLXStatsTestShared);

namespace
{
	using namespace QLX::Stats;

	std::string Utf8(const FString& S) { return S.ToUtf8(); }

	// Looks up a stat and records a failure if it is not registered. The failure is not fatal: the
	// caller gets a default FStatInfo and carries on, so an unset optional is never read.
	FStatInfo Stat(const TCHAR* Name)
	{
		const TOptional<FStatInfo> Found = FindStat(FName(Name));
		EXPECT_TRUE(Found.IsSet()) << Utf8(Name);
		return Found.IsSet() ? Found.GetValue() : FStatInfo();
	}

	// A tickable-style query that declares its stat on first use.
	TStatId GetTickableStatId()
	{
		// The macro supplies the whole body, return included. The bare token becomes both the name
		// and the description of the stat, and nothing is registered until this function is first
		// called.
		RETURN_QUICK_DECLARE_CYCLE_STAT(QLXStatsTestTickable, STATGROUP_Tickables);
	}

	// The scope closes when the function returns, so each call adds one to the stat's CallCount.
	void QuickScopedWork()
	{
		QUICK_SCOPE_CYCLE_COUNTER(STAT_QLXStatsTestQuick);
	}

	// Stats keep their values between tests. Resetting in SetUp rather than afterwards also clears
	// whatever ran before the first test, so the counts hold in any test order.
	class FStatsTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ResetAll(); }
	};
}

TEST_F(FStatsTest, DeclaredGroupAndStatsAreFoundByTheirNames)
{
	// The lookup name is the macro token STATGROUP_QLXStatsTest. The TEXT argument turns up as the
	// description and the third argument, as text, as the category.
	const TOptional<FStatGroupInfo> Group = FindGroup(FName(TEXT("STATGROUP_QLXStatsTest")));
	ASSERT_TRUE(Group.IsSet());
	EXPECT_EQ(Utf8(Group.GetValue().Description), "QLXStatsTest");
	EXPECT_EQ(Utf8(Group.GetValue().Category), "STATCAT_Advanced");
	EXPECT_FALSE(FindGroup(FName(TEXT("STATGROUP_QLXNoSuchGroup"))).IsSet());
	EXPECT_FALSE(FindStat(FName(TEXT("STAT_QLXNoSuchStat"))).IsSet());

	struct FRow
	{
		const TCHAR* Name;
		const char* Description;
		EStatType Type;
	};
	const FRow Rows[] = {
		{TEXT("STAT_QLXStatsTestWork"), "QLXStatsTest - Work", EStatType::Cycle},
		{TEXT("STAT_QLXStatsTestWorkDelay"), "QLXStatsTest - Work Delay", EStatType::Cycle},
		{TEXT("STAT_QLXStatsTestThings"), "Things", EStatType::DwordCounter},
		{TEXT("STAT_QLXStatsTestRatio"), "Ratio", EStatType::FloatCounter},
		{TEXT("STAT_QLXStatsTestBytes"), "Bytes", EStatType::Memory},
		{TEXT("STAT_QLXStatsTestShared"), "QLXStatsTest - Shared", EStatType::Cycle},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Utf8(Row.Name));
		const FStatInfo Info = Stat(Row.Name);
		EXPECT_EQ(Utf8(Info.Name.ToString()), Utf8(Row.Name));
		EXPECT_EQ(Utf8(Info.Description), Row.Description);
		EXPECT_EQ(Info.Group, FName(TEXT("STATGROUP_QLXStatsTest")));
		EXPECT_EQ(Utf8(Info.Category), "STATCAT_Advanced");
		EXPECT_EQ(Info.Type, Row.Type);
	}

	// Registration order is kept.
	const TArray<FStatInfo> All = AllStats();
	// Only the distance between the two indices is checked, because stats declared elsewhere may
	// come before them.
	int32 Work = INDEX_NONE;
	int32 Delay = INDEX_NONE;
	for (int32 i = 0; i < All.Num(); ++i)
	{
		if (All[i].Name == FName(TEXT("STAT_QLXStatsTestWork"))) Work = i;
		if (All[i].Name == FName(TEXT("STAT_QLXStatsTestWorkDelay"))) Delay = i;
	}
	ASSERT_NE(Work, INDEX_NONE);
	EXPECT_EQ(Delay, Work + 1);

	EXPECT_TRUE(GET_STATID(STAT_QLXStatsTestWork).IsValidStat());
	EXPECT_EQ(GET_STATFNAME(STAT_QLXStatsTestWork), FName(TEXT("STAT_QLXStatsTestWork")));
	EXPECT_NE(GET_STATID(STAT_QLXStatsTestWork), GET_STATID(STAT_QLXStatsTestWorkDelay));
	// A default id refers to no stat; ScopeCounterAddsTheCyclesItTook hands one to a scope that
	// must leave no trace.
	EXPECT_FALSE(TStatId().IsValidStat());
}

TEST_F(FStatsTest, ScopeCountersCountCallsFromSeveralThreads)
{
	constexpr int32 NumThreads = 8;
	// Being constexpr, this can be read in the lambda below without a capture.
	constexpr int32 CallsPerThread = 1000;
	std::vector<std::thread> Threads;
	for (int32 T = 0; T < NumThreads; ++T)
	{
		Threads.emplace_back([]
		{
			for (int32 i = 0; i < CallsPerThread; ++i)
			{
				// Eight threads update the same two stats at once, so a single lost update would
				// leave a total below 8 * 1000 = 8000.
				SCOPE_CYCLE_COUNTER(STAT_QLXStatsTestWork);
				INC_DWORD_STAT(STAT_QLXStatsTestThings);
			}
		});
	}
	// After the joins each scope has closed and added its call, so the totals are final when they
	// are read.
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestWork")).CallCount, static_cast<uint64>(NumThreads * CallsPerThread));
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestThings")).Value, NumThreads * CallsPerThread);
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestWorkDelay")).CallCount, 0u);
}

TEST_F(FStatsTest, ScopeCounterAddsTheCyclesItTook)
{
	FTestClock Clock;
	// While the override lives, scopes measure the test clock, so the time they see is what
	// Advance adds. Clock is declared first and so outlives the override that refers to it.
	FScopedClockOverride Override(Clock);
	{
		SCOPE_CYCLE_COUNTER(STAT_QLXStatsTestShared);
		Clock.Advance(0.25);
	}
	{
		SCOPE_CYCLE_COUNTER(STAT_QLXStatsTestShared);
		Clock.Advance(0.5);
	}
	{
		// A false condition switches the scope off, so these 10 seconds must not reach the total.
		CONDITIONAL_SCOPE_CYCLE_COUNTER(STAT_QLXStatsTestShared, false);
		Clock.Advance(10.0);
	}
	{
		FScopeCycleCounter Nothing{TStatId()};
		Clock.Advance(1.0);
	}
	const FStatInfo Info = Stat(TEXT("STAT_QLXStatsTestShared"));
	// Only the first two scopes count: 0.25 + 0.5 = 0.75 seconds, which is 750000 cycles of one
	// microsecond.
	EXPECT_EQ(Info.CallCount, 2u);
	// Seconds become whole microsecond cycles; allow the rounding of each conversion.
	EXPECT_NEAR(static_cast<double>(Info.TotalCycles), 750000.0, 2.0);
	EXPECT_NEAR(FPlatformTime::ToSeconds64(Info.TotalCycles), 0.75, 1e-5);
}

TEST_F(FStatsTest, CountersSetIncrementAndDecrement)
{
	INC_DWORD_STAT(STAT_QLXStatsTestThings);
	INC_DWORD_STAT_BY(STAT_QLXStatsTestThings, 10);
	DEC_DWORD_STAT(STAT_QLXStatsTestThings);
	DEC_DWORD_STAT_BY(STAT_QLXStatsTestThings, 3);
	// From the reset value: 0 + 1 + 10 - 1 - 3 = 7.
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestThings")).Value, 7.0);
	SET_DWORD_STAT(STAT_QLXStatsTestThings, 42);
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestThings")).Value, 42.0);

	SET_FLOAT_STAT(STAT_QLXStatsTestRatio, 0.5f);
	INC_FLOAT_STAT_BY(STAT_QLXStatsTestRatio, 0.25f);
	DEC_FLOAT_STAT_BY(STAT_QLXStatsTestRatio, 1.0f);
	// 0.5 + 0.25 - 1.0 = -0.25, so a counter may go below zero. These values are exact in binary,
	// which is why a plain equality check works.
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestRatio")).Value, -0.25);

	INC_MEMORY_STAT_BY(STAT_QLXStatsTestBytes, 4096);
	DEC_MEMORY_STAT_BY(STAT_QLXStatsTestBytes, 1024);
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestBytes")).Value, 3072.0);

	// Counters do not count calls; reset zeroes values but keeps the stats.
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestThings")).CallCount, 0u);
	ResetAll();
	EXPECT_EQ(Stat(TEXT("STAT_QLXStatsTestThings")).Value, 0.0);
	EXPECT_EQ(Utf8(Stat(TEXT("STAT_QLXStatsTestThings")).Description), "Things");
}

TEST_F(FStatsTest, QuickStatsRegisterOnFirstUseInEngineGroups)
{
	const TOptional<FStatGroupInfo> Tickables = FindGroup(FName(TEXT("STATGROUP_Tickables")));
	ASSERT_TRUE(Tickables.IsSet());
	EXPECT_EQ(Utf8(Tickables.GetValue().Description), "Tickables");
	EXPECT_EQ(Utf8(Tickables.GetValue().Category), "STATCAT_Advanced");
	static bool bFirstRun = true;  // a repeated run finds it registered
	if (bFirstRun)
	{
		// This holds only while nothing else in the process has called GetTickableStatId; ResetAll
		// clears values but does not unregister a stat.
		EXPECT_FALSE(FindStat(FName(TEXT("QLXStatsTestTickable"))).IsSet());
		bFirstRun = false;
	}

	const TStatId Id = GetTickableStatId();
	ASSERT_TRUE(Id.IsValidStat());
	// A second call must return the id made by the first, not register another stat.
	EXPECT_EQ(Id, GetTickableStatId());
	const FStatInfo Tickable = Stat(TEXT("QLXStatsTestTickable"));
	EXPECT_EQ(Utf8(Tickable.Description), "QLXStatsTestTickable");
	EXPECT_EQ(Tickable.Group, FName(TEXT("STATGROUP_Tickables")));
	{
		FScopeCycleCounter Scope(Id);
	}
	// Asking for the id, done twice above, adds no call; only the scope does.
	EXPECT_EQ(Stat(TEXT("QLXStatsTestTickable")).CallCount, 1u);

	QuickScopedWork();
	QuickScopedWork();
	const FStatInfo Quick = Stat(TEXT("STAT_QLXStatsTestQuick"));
	EXPECT_EQ(Quick.CallCount, 2u);
	// QUICK_SCOPE_CYCLE_COUNTER takes no group argument; the stat lands in STATGROUP_Quick by
	// itself.
	EXPECT_EQ(Quick.Group, FName(TEXT("STATGROUP_Quick")));
}
