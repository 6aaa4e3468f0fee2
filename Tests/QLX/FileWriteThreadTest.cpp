/*
 * Runs the file write wrapper through its reflected Run function and checks the bytes on disk, the
 * event that follows and the end of each worker thread. A call starts a worker, which writes and
 * then hands the report to the game thread, so the listener hears nothing until the test pumps
 * that thread's tasks. CallRun only starts a request, while RunAndWait also pumps until the
 * listener's running total is reached. Some cases put a gated file layer under the worker to hold
 * a write midway. TearDown destroys the wrapper and expects no worker to remain.
 */
#include "FileTestSupport.h"
#include "TempProjectDir.h"
#include "QLX.h"
#include "Utilities/FileWriteThreadWrapper.h"

#include "HAL/Event.h"
#include "HAL/PlatformTime.h"
#include "HAL/RunnableThread.h"
#include "HAL/ThreadManager.h"
#include "Misc/OutputDeviceCapture.h"
#include "Stats/Stats.h"
#include "UObject/UObjectThreadContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Counts OnFileWritten and checks it arrives on the game thread.
class UFileWriteTestListener : public UObject
{
	DECLARE_CLASS_BODY(UFileWriteTestListener, UObject)
public:
	void HandleFileWritten()
	{
		EXPECT_TRUE(IsInGameThread());
		// Calls from other threads are counted apart, so a test waiting on Calls can't be
		// satisfied by an event raised on the wrong thread.
		if (IsInGameThread()) ++Calls;
		else ++CallsOffGameThread;
	}
	int32 Calls = 0;
	int32 CallsOffGameThread = 0;
};

// Tells when its destruction begins.
class UFileWriteTestWrapper : public UFileWriteThreadWrapper
{
	DECLARE_CLASS_BODY(UFileWriteTestWrapper, UFileWriteThreadWrapper)
public:
	void BeginDestroy() override
	{
		// Signals before Super runs, so another thread can open a held write while the rest of the
		// destruction is still ahead. Cases that leave the pointer null skip this.
		if (DestroyStarted) DestroyStarted->Trigger();
		Super::BeginDestroy();
	}
	// Borrowed from the test that sets it, so the event must outlive the wrapper's destruction.
	FEvent* DestroyStarted = nullptr;
};

IMPLEMENT_QLX_CLASS(UFileWriteTestListener, TEXT("/Script/QLXTests"), CLASS_None, nullptr)
{
	// AddDynamic binds by function name through reflection, so the handler has to be registered
	// here to be found.
	QLX_FUNCTION(HandleFileWritten);
}

IMPLEMENT_QLX_CLASS(UFileWriteTestWrapper, TEXT("/Script/QLXTests"), CLASS_None, nullptr) {}

namespace
{
	using QLXTest::PumpGameThread;
	using QLXTest::PumpUntil;

	// The result of the lookup is used without a null check, so the stat must exist. Callers take
	// a starting value and compare growth, not absolute counts.
	uint64 StatCalls(const TCHAR* Stat) { return QLX::Stats::FindStat(FName(Stat))->CallCount; }

	int32 CountFileWriteThreads()
	{
		int32 Count = 0;
		FThreadManager::Get().ForEachThread([&](uint32, FRunnableThread* Thread) {
			// Workers are recognised by name alone. If the name changed, the checks for 0 would
			// pass without meaning; the case with two requests, which expects 1, would reveal it.
			if (Thread->GetThreadName() == TEXT("FileWriteThread")) ++Count;
		});
		return Count;
	}

	class FileWriteThreadTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Wrapper = NewObject<UFileWriteTestWrapper>();
			Listener = NewObject<UFileWriteTestListener>();
			// The fixture holds plain pointers that the garbage collector doesn't see. Without
			// rooting, a collection could free both objects during a test.
			Wrapper->AddToRoot();
			Listener->AddToRoot();
			Wrapper->OnFileWritten.AddDynamic(Listener, &UFileWriteTestListener::HandleFileWritten);
		}
		void TearDown() override
		{
			// Delivers reports still queued while the wrapper and the listener exist; the pump
			// after the collection runs what was queued since.
			PumpGameThread();
			DestroyWrapper();
			Listener->RemoveFromRoot();
			Listener->MarkPendingKill();
			CollectGarbage();
			PumpGameThread();
			EXPECT_EQ(CountFileWriteThreads(), 0) << "every worker is joined";
		}

		void DestroyWrapper()
		{
			// A test may destroy the wrapper itself, in which case TearDown finds null here and
			// does nothing more.
			if (!Wrapper) return;
			Wrapper->RemoveFromRoot();
			Wrapper->MarkPendingKill();
			Wrapper = nullptr;
			// Marking doesn't destroy by itself; the collection is what starts BeginDestroy.
			CollectGarbage();
		}

		// Calls Run by name through its Blueprint thunk.
		FFrame CallRun(UObject* Context, TArray<FString> Data, FString FileName, FString Directory)
		{
			UFunction* Run = UFileWriteThreadWrapper::StaticClass()->FindFunctionByName(FName(TEXT("Run")));
			EXPECT_NE(Run, nullptr);
			TArray<FFrameArg> Args;
			// Makes one argument for each declared parameter, then fills the addresses by
			// position, so the order must stay data, file name, directory.
			for (FProperty* P : Run->GetOwnProperties()) Args.Add(FFrameArg{P, nullptr});
			// These addresses point at this function's own parameters and die with it. Callers may
			// read flags from the returned frame, but not follow its arguments.
			Args[0].Address = &Data;
			Args[1].Address = &FileName;
			Args[2].Address = &Directory;
			FFrame Stack(Context, Run, MoveTemp(Args));
			Run->Invoke(Context, Stack, nullptr);
			return Stack;
		}

		void RunAndWait(TArray<FString> Data, const FString& FileName, const FString& Directory, int32 ExpectedCalls)
		{
			CallRun(Wrapper, MoveTemp(Data), FileName, Directory);
			// ExpectedCalls is the total since SetUp, not the number for this call, so a second
			// request in a test passes 2. A failed assertion leaves just this helper; the calling
			// test goes on.
			ASSERT_TRUE(PumpUntil([&] { return Listener->Calls >= ExpectedCalls; }));
		}

		FTempProjectDir Temp;
		UFileWriteTestWrapper* Wrapper = nullptr;
		UFileWriteTestListener* Listener = nullptr;
	};
}

TEST_F(FileWriteThreadTest, RecordsAreAppendedAsTheirBytes)
{
	using QLXTest::Bytes;
	const struct
	{
		const char* Name;
		std::string Existing;
		TArray<FString> Pieces;
		// A record of code units up to 127 is stored one byte each; a single larger one turns the
		// whole record into UTF-16 with its own FF FE. The choice is made per record, so "x\n"
		// stays as it was and the mark lands in the middle of the file. U+1F600 is the pair D83D
		// DE00, stored as 3D D8 00 DE.
		std::string Expected;
	} Rows[] = {
		{"empty", "", {}, "\n"},
		{"pieces joined", "", {TEXT("a"), TEXT("b"), TEXT("c")}, "abc\n"},
		{"appended", "abc\n", {TEXT("a"), TEXT("b"), TEXT("c")}, "abc\nabc\n"},
		{"ascii 127", "", {TEXT("\x7f")}, "\x7f\n"},
		{"non-ascii after ascii", "x\n", {TEXT("a"), TEXT("\u00e9")}, "x\n" + Bytes({0xFF, 0xFE, 'a', 0, 0xE9, 0, '\n', 0})},
		{"surrogate pair", "", {TEXT("\U0001F600")}, Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, '\n', 0})},
		{"code unit 128", "", {TEXT("\u0080")}, Bytes({0xFF, 0xFE, 0x80, 0x00, '\n', 0})},
	};
	int32 Expected = 0;
	for (const auto& Row : Rows)
	{
		const FString Name = FString(Row.Name).Replace(TEXT(" "), TEXT("_")) + TEXT(".txt");
		// Rows without existing content write no file first, so the request must create both the
		// file and its folders.
		if (!Row.Existing.empty()) Temp.WriteFile(TEXT("Logs/Deep/") + Name, Row.Existing);
		RunAndWait(Row.Pieces, Name, Temp.Path(TEXT("Logs/Deep")), ++Expected);
		EXPECT_EQ(Temp.ReadFile(TEXT("Logs/Deep/") + Name), Row.Expected) << Row.Name;
	}
	// RunAndWait also accepts more calls than it asked for, so this equality is what catches a
	// doubled event.
	EXPECT_EQ(Listener->Calls, Expected) << "one event per request";
}

TEST_F(FileWriteThreadTest, FolderIsCreatedWithItsParentsAndTheSeparatorAlwaysAdded)
{
	// The directory ends in a slash here and has none in the table above; the file lands inside
	// the folder either way.
	RunAndWait({TEXT("line")}, TEXT("out.log"), Temp.Path(TEXT("a/b/c/")), 1);
	EXPECT_EQ(Temp.ReadFile(TEXT("a/b/c/out.log")), "line\n");
}

TEST_F(FileWriteThreadTest, FailedWritesStillDeliverOnTheGameThread)
{
	FOutputDeviceCapture Log;
	// A file where a folder must be made: nothing is written.
	Temp.WriteFile(TEXT("blocker"), "keep");
	// The wait itself is the main check: the event arrives although nothing could be written.
	RunAndWait({TEXT("x")}, TEXT("f.txt"), Temp.Path(TEXT("blocker/sub")), 1);
	EXPECT_EQ(Temp.ReadFile(TEXT("blocker")), "keep");
	EXPECT_FALSE(Temp.Exists(TEXT("blocker/sub")));

	// A folder where the file should be: the save fails.
	Temp.WriteFile(TEXT("dir/taken/inner"), "i");
	RunAndWait({TEXT("x")}, TEXT("taken"), Temp.Path(TEXT("dir")), 2);
	EXPECT_EQ(Listener->CallsOffGameThread, 0);
	EXPECT_FALSE(Log.Contains(TEXT("Failed to report file write progress")));
}

TEST_F(FileWriteThreadTest, AThreadThatCannotStartWritesNothingAndRaisesNothing)
{
	FOutputDeviceCapture Log;
	FRunnableThread::FailNextCreateForTesting(1);
	CallRun(Wrapper, {TEXT("x")}, TEXT("never.txt"), Temp.Path(TEXT("none")));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("Failed to start file write thread")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	// Gives a wrongly queued report the chance to arrive before the count is checked.
	PumpGameThread();
	EXPECT_EQ(Listener->Calls, 0);
	EXPECT_FALSE(Temp.Exists(TEXT("none")));

	// The wrapper still works afterwards.
	RunAndWait({TEXT("y")}, TEXT("later.txt"), Temp.Path(TEXT("none")), 1);
	EXPECT_EQ(Temp.ReadFile(TEXT("none/later.txt")), "y\n");
}

TEST_F(FileWriteThreadTest, TheThunkRefusesOtherContextsAndNonArrays)
{
	FOutputDeviceCapture Log;
	CallRun(Listener, {TEXT("x")}, TEXT("f.txt"), Temp.Path(TEXT("ctx")));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("failed to cast context to UFileWriteThreadWrapper")));

	// A first argument that is not an array of strings.
	UFunction* Run = UFileWriteThreadWrapper::StaticClass()->FindFunctionByName(FName(TEXT("Run")));
	const TArray<FProperty*>& Params = Run->GetOwnProperties();
	FString NotAnArray = TEXT("x");
	FString FileName = TEXT("f.txt");
	FString Directory = Temp.Path(TEXT("ctx"));
	// Describes the first argument with the file name's string property, so the thunk looks for an
	// array and finds a string.
	FFrame Stack(Wrapper, Run, TArray<FFrameArg>{{Params[1], &NotAnArray}, {Params[1], &FileName}, {Params[2], &Directory}});
	Run->Invoke(Wrapper, Stack, nullptr);
	EXPECT_TRUE(Stack.bArrayContextFailed);

	FFrame Proper = CallRun(Wrapper, {TEXT("x")}, TEXT("f.txt"), Temp.Path(TEXT("ctx")));
	EXPECT_FALSE(Proper.bArrayContextFailed);
	ASSERT_TRUE(PumpUntil([&] { return Listener->Calls == 1; }));
	EXPECT_EQ(Temp.ReadFile(TEXT("ctx/f.txt")), "x\n") << "only the proper call wrote";
}

TEST_F(FileWriteThreadTest, TwoRequestsInFlightBothFinishAndBothReport)
{
	QLXTest::FGatedPlatformFile Gate;
	Gate.HoldMarker = TEXT("slow");
	CallRun(Wrapper, {TEXT("first")}, TEXT("slow.txt"), Temp.Path(TEXT("two")));
	// Returns once the worker is inside the file open, which guarantees that the two requests
	// overlap.
	ASSERT_TRUE(Gate.WaitUntilHeld(1));

	// The second request runs while the first is still writing.
	RunAndWait({TEXT("second")}, TEXT("fast.txt"), Temp.Path(TEXT("two")), 1);
	EXPECT_EQ(Temp.ReadFile(TEXT("two/fast.txt")), "second\n");
	// The fast worker's event can arrive before its thread has gone, so the count is polled until
	// just the held one remains.
	EXPECT_TRUE(PumpUntil([] { return CountFileWriteThreads() == 1; })) << "the first one is still held";

	Gate.Release();
	ASSERT_TRUE(PumpUntil([&] { return Listener->Calls == 2; }));
	EXPECT_EQ(Temp.ReadFile(TEXT("two/slow.txt")), "first\n");
}

TEST_F(FileWriteThreadTest, DestroyingTheWrapperWaitsForTheWriteAndDropsTheEvent)
{
	QLXTest::FGatedPlatformFile Gate;
	Gate.HoldMarker = TEXT("held");
	FEventRef DestroyStarted;
	Wrapper->DestroyStarted = DestroyStarted.Get();
	CallRun(Wrapper, {TEXT("done")}, TEXT("held.txt"), Temp.Path(TEXT("gone")));
	ASSERT_TRUE(Gate.WaitUntilHeld(1));

	// Opens the gate once destruction has begun, so the destruction has a write to wait for.
	std::thread Opener([&] {
		// The wait has a limit, so the gate opens even if the signal never comes and the main
		// thread can't hang on it.
		DestroyStarted->Wait(static_cast<uint32>(QLXTest::WaitSeconds * 1000));
		Gate.Release();
	});
	FOutputDeviceCapture Log;
	// Blocks this thread until the held write is done, which is why the gate has to be opened from
	// another one.
	DestroyWrapper();
	// The thread uses locals by reference, and destroying a std::thread that is still joinable
	// ends the program.
	Opener.join();
	EXPECT_EQ(Temp.ReadFile(TEXT("gone/held.txt")), "done\n") << "the write was not cut short";
	EXPECT_EQ(CountFileWriteThreads(), 0);

	// The report was still queued for the game thread. When pumped, it finds the wrapper gone and
	// logs this instead of raising the event.
	ASSERT_TRUE(PumpUntil([&] { return Log.Contains(TEXT("Failed to report file write progress. File write wrapper is invalid")); }));
	EXPECT_EQ(Listener->Calls, 0);
}

TEST_F(FileWriteThreadTest, DeliveryWaitsWhilePostLoadIsRouted)
{
	FTestClock Clock;
	FScopedClockOverride ClockOverride(Clock);
	const double Start = Clock.Seconds();
	const uint64 Retries = StatCalls(TEXT("STAT_FileWriteThreadProcessResultDelay"));
	const uint64 Deliveries = StatCalls(TEXT("STAT_FileWriteThreadProcessResult"));

	FUObjectThreadContext::Get().IsRoutingPostLoad = true;
	CallRun(Wrapper, {TEXT("late")}, TEXT("late.txt"), Temp.Path(TEXT("load")));
	const bool bRetried = PumpUntil([&] { return StatCalls(TEXT("STAT_FileWriteThreadProcessResultDelay")) >= Retries + 3; });
	const int32 CallsWhileLoading = Listener->Calls;
	// Reset before the first assertion, because a failed one returns at once and would leave the
	// flag set for later tests.
	FUObjectThreadContext::Get().IsRoutingPostLoad = false;
	ASSERT_TRUE(bRetried);
	EXPECT_EQ(CallsWhileLoading, 0);
	// Three retries at 0.25 s each make 0.75 s, measured on the test clock that replaces the real
	// one.
	EXPECT_GE(Clock.Seconds() - Start, 0.75) << "each retry waits a quarter of a second";

	ASSERT_TRUE(PumpUntil([&] { return Listener->Calls == 1; }));
	// At least three postponed attempts plus the one that raised the event make four.
	EXPECT_GE(StatCalls(TEXT("STAT_FileWriteThreadProcessResult")), Deliveries + 4);
	// Nothing is left that could raise the event a second time.
	for (int32 Round = 0; Round < 20; ++Round)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
		PumpGameThread();
	}
	EXPECT_EQ(Listener->Calls, 1);
	EXPECT_EQ(Temp.ReadFile(TEXT("load/late.txt")), "late\n");
}

TEST(FileWriteThreadReflection, RunAndTheEventAreRegisteredAsContentExpects)
{
	UClass* Class = UFileWriteThreadWrapper::StaticClass();
	UFunction* Run = Class->FindFunctionByName(FName(TEXT("Run")));
	ASSERT_NE(Run, nullptr);
	EXPECT_TRUE(Run->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Public | FUNC_Final | FUNC_Native));
	EXPECT_FALSE(Run->HasAnyFunctionFlags(FUNC_BlueprintPure | FUNC_Static));
	// The same order in which CallRun fills its addresses.
	const TCHAR* const Params[] = {TEXT("DataIn"), TEXT("FileNameIn"), TEXT("DirectoryIn")};
	ASSERT_EQ(Run->GetOwnProperties().Num(), 3) << "no return value";
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Run->GetOwnProperties()[Index]->GetName(), Params[Index]);
	}
	EXPECT_NE(CastField<FArrayProperty>(Run->GetOwnProperties()[0]), nullptr);

	const FMulticastDelegateProperty* Event = CastField<FMulticastDelegateProperty>(Class->FindPropertyByName(FName(TEXT("OnFileWritten"))));
	ASSERT_NE(Event, nullptr);
	EXPECT_TRUE(Event->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	UFunction* Signature = FOnFileWritten::GetSignature();
	ASSERT_NE(Signature, nullptr);
	EXPECT_EQ(Event->SignatureFunction, Signature);
	EXPECT_EQ(Signature->GetName(), TEXT("OnFileWritten__DelegateSignature"));
	// No parameters, which matches the listener's handler.
	EXPECT_EQ(Signature->NumParms, 0);
	EXPECT_TRUE(Signature->HasAnyFunctionFlags(FUNC_MulticastDelegate));
	EXPECT_EQ(Signature->GetOuter(), GetQLXScriptPackage());
}
