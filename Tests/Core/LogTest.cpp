/*
 * Logs through UE_LOG and UE_CLOG and checks what arrives in a capture device attached to GLog.
 * Each test gets its own capture from the fixture, while the two log categories are static and
 * shared, so their verbosity is reset after each test. A line has to pass the compile-time level
 * and then the runtime level of its category before its arguments are evaluated and the capture
 * records it. The last tests cover the capture's own lifetime and logging from several threads at
 * once.
 */
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Compiled in at every level, so the runtime verbosity alone decides what this category lets
// through.
DEFINE_LOG_CATEGORY_STATIC(LogCaptureTest, Log, All)
// Compiled only up to Warning: its default (Log) is clamped when it is created.
DEFINE_LOG_CATEGORY_STATIC(LogCaptureTestWarnOnly, Log, Warning)

namespace
{
	class FLogCaptureTest : public ::testing::Test
	{
	protected:
		// The categories outlive the fixture. A test that ended at Error would otherwise silence
		// the Log and Warning lines that later tests expect.
		void TearDown() override
		{
			LogCaptureTest.ResetVerbosity();
			LogCaptureTestWarnOnly.ResetVerbosity();
		}

		// Lines of one category: other code may log while a test runs.
		TArray<FCapturedLogLine> LinesOf(const FLogCategoryBase& Category) const
		{
			TArray<FCapturedLogLine> Result;
			for (const FCapturedLogLine& Line : Capture.Lines())
			{
				if (Line.Category == Category.GetCategoryName())
				{
					Result.Add(Line);
				}
			}
			return Result;
		}

		// gtest builds a new fixture for each test, so this starts empty. Its default constructor
		// attaches it to GLog, and its destructor detaches it after TearDown has run.
		FOutputDeviceCapture Capture;
	};

	// Logs one line at each level, Error to VeryVerbose.
	void LogEveryLevel()
	{
		// The calls go from least to most verbose, so the last line that survives shows where the
		// threshold lies.
		UE_LOG(LogCaptureTest, Error, TEXT("Error line"));
		UE_LOG(LogCaptureTest, Warning, TEXT("Warning line"));
		UE_LOG(LogCaptureTest, Display, TEXT("Display line"));
		UE_LOG(LogCaptureTest, Log, TEXT("Log line"));
		UE_LOG(LogCaptureTest, Verbose, TEXT("Verbose line"));
		UE_LOG(LogCaptureTest, VeryVerbose, TEXT("VeryVerbose line"));
	}
}

TEST_F(FLogCaptureTest, LineKeepsCategoryVerbosityAndFormattedMessage)
{
	UE_LOG(LogCaptureTest, Warning, TEXT("port %d on %s at %.2f"), 7777, TEXT("server"), 0.5);
	UE_LOG(LogCaptureTest, Error, TEXT("second"));

	const TArray<FCapturedLogLine> Lines = LinesOf(LogCaptureTest);
	ASSERT_EQ(Lines.Num(), 2);
	EXPECT_EQ(Lines[0].Category, FName(TEXT("LogCaptureTest")));
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
	EXPECT_TRUE(Lines[0].Message.Equals(TEXT("port 7777 on server at 0.50")));
	EXPECT_EQ(Lines[1].Verbosity, ELogVerbosity::Error);
	// Count takes a level but no category, so unlike LinesOf it also includes lines from other
	// categories.
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1);
	EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 1);
	EXPECT_TRUE(Capture.Contains(TEXT("7777 on server")));
	// The search respects case unless IgnoreCase is passed, as the next check does.
	EXPECT_FALSE(Capture.Contains(TEXT("7777 ON SERVER")));
	EXPECT_TRUE(Capture.Contains(TEXT("7777 ON SERVER"), ESearchCase::IgnoreCase));
	EXPECT_TRUE(Capture.Contains(FName(TEXT("LogCaptureTest")), TEXT("second")));
	// The two-argument form needs category and text to match on the same line; "second" was logged
	// under another category.
	EXPECT_FALSE(Capture.Contains(FName(TEXT("LogTemp")), TEXT("second")));

	Capture.Clear();
	EXPECT_EQ(Capture.Num(), 0);
	EXPECT_FALSE(Capture.Contains(TEXT("second")));
}

TEST_F(FLogCaptureTest, RuntimeVerbositySuppressesHigherLevels)
{
	struct FRow
	{
		ELogVerbosity::Type Setting;
		int32 ExpectedLines;
		const TCHAR* LastExpected;
	};
	// Each step up admits one more of the six lines. NoLogging admits none, so that row has no
	// last message and holds null.
	const FRow Rows[] = {
		{ELogVerbosity::NoLogging, 0, nullptr},
		{ELogVerbosity::Error, 1, TEXT("Error line")},
		{ELogVerbosity::Warning, 2, TEXT("Warning line")},
		{ELogVerbosity::Display, 3, TEXT("Display line")},
		{ELogVerbosity::Log, 4, TEXT("Log line")},
		{ELogVerbosity::Verbose, 5, TEXT("Verbose line")},
		{ELogVerbosity::VeryVerbose, 6, TEXT("VeryVerbose line")},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(FString(ToString(Row.Setting)).ToUtf8());
		// Lines pile up in the capture. Without this the Warning row would find 3 lines, its own 2
		// plus the 1 from the Error row.
		Capture.Clear();
		LogCaptureTest.SetVerbosity(Row.Setting);
		LogEveryLevel();
		const TArray<FCapturedLogLine> Lines = LinesOf(LogCaptureTest);
		// This must stop the test on a wrong count, because Last() below needs a non-empty array.
		ASSERT_EQ(Lines.Num(), Row.ExpectedLines);
		if (Row.LastExpected)
		{
			EXPECT_TRUE(Lines.Last().Message.Equals(Row.LastExpected));
		}
	}
}

TEST_F(FLogCaptureTest, SuppressedLineDoesNotEvaluateItsArguments)
{
	int32 Evaluations = 0;
	// The side effect reveals whether the macro evaluated its arguments.
	auto Counted = [&Evaluations] { return ++Evaluations; };

	LogCaptureTest.SetVerbosity(ELogVerbosity::Log);
	UE_LOG(LogCaptureTest, Verbose, TEXT("%d"), Counted());
	EXPECT_EQ(Evaluations, 0);
	UE_LOG(LogCaptureTest, Log, TEXT("%d"), Counted());
	EXPECT_EQ(Evaluations, 1);
	EXPECT_TRUE(Capture.Contains(FName(TEXT("LogCaptureTest")), TEXT("1")));
}

TEST_F(FLogCaptureTest, CompileTimeVerbosityClampsSetVerbosity)
{
	EXPECT_EQ(LogCaptureTestWarnOnly.GetCompileTimeVerbosity(), ELogVerbosity::Warning);
	EXPECT_EQ(LogCaptureTestWarnOnly.GetVerbosity(), ELogVerbosity::Warning);

	LogCaptureTestWarnOnly.SetVerbosity(ELogVerbosity::VeryVerbose);
	EXPECT_EQ(LogCaptureTestWarnOnly.GetVerbosity(), ELogVerbosity::Warning);

	int32 Evaluations = 0;
	auto Counted = [&Evaluations] { return ++Evaluations; };
	UE_LOG(LogCaptureTestWarnOnly, Log, TEXT("compiled out %d"), Counted());
	// The call above never ran Counted, so this is its first run and the message reads "kept 1".
	UE_LOG(LogCaptureTestWarnOnly, Warning, TEXT("kept %d"), Counted());
	EXPECT_EQ(Evaluations, 1);
	const TArray<FCapturedLogLine> Lines = LinesOf(LogCaptureTestWarnOnly);
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_TRUE(Lines[0].Message.Equals(TEXT("kept 1")));

	// Lowering below the compile-time level still works.
	LogCaptureTestWarnOnly.SetVerbosity(ELogVerbosity::Error);
	UE_LOG(LogCaptureTestWarnOnly, Warning, TEXT("now suppressed"));
	EXPECT_FALSE(Capture.Contains(TEXT("now suppressed")));
}

TEST_F(FLogCaptureTest, ConditionalLogEvaluatesConditionOnce)
{
	int32 Checks = 0;
	auto Condition = [&Checks](bool bResult)
	{
		++Checks;
		return bResult;
	};
	UE_CLOG(Condition(false), LogCaptureTest, Warning, TEXT("never"));
	UE_CLOG(Condition(true), LogCaptureTest, Warning, TEXT("always"));
	EXPECT_EQ(Checks, 2);
	const TArray<FCapturedLogLine> Lines = LinesOf(LogCaptureTest);
	ASSERT_EQ(Lines.Num(), 1);
	EXPECT_TRUE(Lines[0].Message.Equals(TEXT("always")));

	// A true condition still obeys the category's verbosity.
	LogCaptureTest.SetVerbosity(ELogVerbosity::Error);
	// The capture was not cleared, so the count of 1 below is still the earlier "always" line.
	UE_CLOG(Condition(true), LogCaptureTest, Warning, TEXT("suppressed"));
	EXPECT_EQ(LinesOf(LogCaptureTest).Num(), 1);
}

TEST_F(FLogCaptureTest, CaptureLeavesGLogWhenDestroyed)
{
	// Allocated on the heap so that it can be destroyed in mid-test while the fixture's own
	// capture stays attached.
	FOutputDeviceCapture* Inner = new FOutputDeviceCapture;
	EXPECT_TRUE(GLog->IsRedirectingTo(Inner));
	UE_LOG(LogCaptureTest, Log, TEXT("both"));
	EXPECT_EQ(Inner->Num(), 1);
	delete Inner;  // logging after this would touch freed memory if it had stayed registered

	UE_LOG(LogCaptureTest, Log, TEXT("outer only"));
	EXPECT_TRUE(Capture.Contains(TEXT("both")));
	EXPECT_TRUE(Capture.Contains(TEXT("outer only")));

	// Passing false keeps this capture out of GLog, so it receives only what is handed to
	// Serialize directly.
	FOutputDeviceCapture Detached(false);
	EXPECT_FALSE(GLog->IsRedirectingTo(&Detached));
	UE_LOG(LogCaptureTest, Log, TEXT("not for the detached one"));
	EXPECT_EQ(Detached.Num(), 0);
	Detached.Serialize(TEXT("direct"), ELogVerbosity::Display, FName(TEXT("LogDirect")));
	ASSERT_EQ(Detached.Num(), 1);
	EXPECT_EQ(Detached.Lines()[0].Category, FName(TEXT("LogDirect")));
	EXPECT_EQ(Detached.Count(ELogVerbosity::Display), 1);
}

TEST_F(FLogCaptureTest, RecordsEveryLineFromConcurrentThreads)
{
	constexpr int32 NumThreads = 8;
	constexpr int32 LinesPerThread = 100;
	std::vector<std::thread> Threads;
	for (int32 T = 0; T < NumThreads; ++T)
	{
		// T is captured by value, because the loop goes on changing it while the threads run.
		Threads.emplace_back([T]
		{
			for (int32 i = 0; i < LinesPerThread; ++i)
			{
				UE_LOG(LogCaptureTest, Log, TEXT("thread %d line %d"), T, i);
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		// All writers must have finished before the lines are counted: 8 threads with 100 lines
		// each make 800.
		Thread.join();
	}
	EXPECT_EQ(LinesOf(LogCaptureTest).Num(), NumThreads * LinesPerThread);
	for (int32 T = 0; T < NumThreads; ++T)
	{
		// The total alone would not show whose lines arrived, so look for the final line, number
		// 99, of each thread.
		EXPECT_TRUE(Capture.Contains(*FString::Printf(TEXT("thread %d line %d"), T, LinesPerThread - 1)));
	}
}
