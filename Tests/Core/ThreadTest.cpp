/*
 * Checks threads, events, atomic counters and locks with GoogleTest by running real threads
 * against them. The runnable-thread tests share one runnable that logs its lifecycle calls and
 * samples its own identity inside Run; a test then joins or kills the thread and compares the log
 * with the expected order. Elsewhere std::thread workers capture locals by reference, so they are
 * joined before those locals are read or go out of scope. That join is also what makes plain
 * variables written by a worker readable afterwards.
 */
#include "HAL/CriticalSection.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTLS.h"
#include "HAL/Runnable.h"
#include "HAL/RunnableThread.h"
#include "HAL/ThreadManager.h"
#include "HAL/ThreadSafeCounter.h"
#include "Misc/ScopeLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

namespace
{
	// Records the order of its lifecycle calls; Run blocks until Stop (bounded).
	class FRecordingRunnable : public FRunnable
	{
	public:
		explicit FRecordingRunnable(bool bInInitResult, bool bInRunUntilStopped = false)
			: bInitResult(bInInitResult), bRunUntilStopped(bInRunUntilStopped)
		{
		}

		bool Init() override
		{
			Record("Init");
			return bInitResult;
		}
		// Samples the thread's identity before any waiting, so the fields are filled even when
		// Stop has already been called. "Run" is logged first: seeing it in the log does not mean
		// that the fields below are set yet.
		uint32 Run() override
		{
			Record("Run");
			RunThreadId = FPlatformTLS::GetCurrentThreadId();
			SelfThread = FRunnableThread::GetRunnableThread();
			char Name[32] = {};
			pthread_getname_np(pthread_self(), Name, sizeof(Name));
			KernelName = Name;
			ManagerName = FThreadManager::GetThreadName(RunThreadId);
			bRanOnGameThread = IsInGameThread();
			if (bRunUntilStopped)
			{
				// The timeout keeps a missing Stop from hanging the whole test run.
				StopRequested->Wait(10000);
			}
			bRunFinished = true;
			// A value other than 0, so that the exit code shows whether Run was executed.
			return 7;
		}
		void Stop() override
		{
			Record("Stop");
			StopRequested->Trigger();
		}
		void Exit() override { Record("Exit"); }

		// Returns a copy taken under the lock, so a test can poll it while the thread is still
		// logging.
		std::vector<std::string> Calls()
		{
			std::lock_guard Lock(Mutex);
			return CallLog;
		}

		std::atomic<uint32> RunThreadId{0};
		std::atomic<FRunnableThread*> SelfThread{nullptr};
		std::atomic<bool> bRunFinished{false};
		// Starts true, the opposite of what the test expects, so the check passes only if Run has
		// really written it.
		std::atomic<bool> bRanOnGameThread{true};
		// Unlike the atomics above, the two names are plain strings: read them only after the
		// thread has been joined.
		std::string KernelName;
		FString ManagerName;

	private:
		void Record(const char* Call)
		{
			std::lock_guard Lock(Mutex);
			CallLog.push_back(Call);
		}

		bool bInitResult;
		bool bRunUntilStopped;
		// Guards CallLog, since Stop can be logged by the killing thread while the worker logs its
		// own calls.
		std::mutex Mutex;
		std::vector<std::string> CallLog;
		// Stays set once triggered, so a Stop that arrives before Run reaches its wait is not
		// lost; Run then passes straight through.
		FEventRef StopRequested{EEventMode::ManualReset};
	};
}

TEST(RunnableThread, LifecycleRunsOnlyAfterSuccessfulInitAndAlwaysExits)
{
	struct FCase
	{
		bool bInit;
		std::vector<std::string> Expected;
		uint32 ExitCode;
	};
	const FCase Cases[] = {
		{true, {"Init", "Run", "Exit"}, 7},
		{false, {"Init", "Exit"}, 0},
	};
	for (const FCase& Case : Cases)
	{
		// Declared before the thread and therefore destroyed after it; the thread uses the
		// runnable by pointer until it is joined.
		FRecordingRunnable Runnable(Case.bInit);
		std::unique_ptr<FRunnableThread> Thread(FRunnableThread::Create(&Runnable, TEXT("Lifecycle")));
		ASSERT_NE(Thread, nullptr);
		Thread->WaitForCompletion();
		EXPECT_EQ(Runnable.Calls(), Case.Expected) << "Init returned " << Case.bInit;
		EXPECT_EQ(Thread->GetExitCode(), Case.ExitCode);
	}
}

TEST(RunnableThread, KillStopsThenJoins)
{
	// Run has to block here, or it could finish before Kill and the log would lack a Stop between
	// Run and Exit.
	FRecordingRunnable Runnable(true, /*bRunUntilStopped=*/true);
	std::unique_ptr<FRunnableThread> Thread(FRunnableThread::Create(&Runnable, TEXT("Killable")));
	ASSERT_NE(Thread, nullptr);
	// Kill while Run is under way (a Kill before Run starts would log Stop first).
	for (int32 Spins = 0; Runnable.Calls().size() < 2 && Spins < 10000; ++Spins) FPlatformProcess::Sleep(0.001f);
	// Two entries mean Init and Run. If Run has not started after 10000 sleeps of a millisecond,
	// about ten seconds, the test ends here instead of checking a different order.
	ASSERT_EQ(Runnable.Calls().size(), 2u);

	EXPECT_TRUE(Thread->Kill(true));
	// Joined: Run and Exit have finished before Kill returned.
	EXPECT_TRUE(Runnable.bRunFinished);
	EXPECT_EQ(Runnable.Calls(), (std::vector<std::string>{"Init", "Run", "Stop", "Exit"}));

	// Killing a joined thread, and deleting it, call nothing more.
	Thread->Kill(true);
	Thread.reset();
	EXPECT_EQ(Runnable.Calls().size(), 4u);
}

// Does not wait for Run to start, so Stop may be logged before or after "Run". Hence only the last
// entry is compared, not the whole order.
TEST(RunnableThread, DeletingARunningThreadStopsAndJoinsIt)
{
	FRecordingRunnable Runnable(true, /*bRunUntilStopped=*/true);
	FRunnableThread* Thread = FRunnableThread::Create(&Runnable, TEXT("Deleted"));
	ASSERT_NE(Thread, nullptr);
	delete Thread;
	EXPECT_TRUE(Runnable.bRunFinished);
	EXPECT_EQ(Runnable.Calls().back(), "Exit");
}

TEST(RunnableThread, ForcedCreationFailureReturnsNullAndTouchesNothing)
{
	FRecordingRunnable Runnable(true);
	FRunnableThread::FailNextCreateForTesting();
	EXPECT_EQ(FRunnableThread::Create(&Runnable, TEXT("Refused")), nullptr);
	// An empty log shows that not even Init was called for the refused thread.
	EXPECT_TRUE(Runnable.Calls().empty());

	// Only the next creation fails.
	std::unique_ptr<FRunnableThread> Thread(FRunnableThread::Create(&Runnable, TEXT("Allowed")));
	ASSERT_NE(Thread, nullptr);
	Thread->WaitForCompletion();
	// Init, Run and Exit of the second attempt; a call left over from the refused one would make
	// it more than 3.
	EXPECT_EQ(Runnable.Calls().size(), 3u);
}

TEST(RunnableThread, ReportsIdentityAndNameInsideAndOut)
{
	FRecordingRunnable Runnable(true, /*bRunUntilStopped=*/true);
	const TCHAR* LongName = TEXT("AVeryLongWorkerThreadName");
	std::unique_ptr<FRunnableThread> Thread(FRunnableThread::Create(&Runnable, LongName, 16 * 1024));
	ASSERT_NE(Thread, nullptr);

	// Create returns after Init, so the id is already known.
	EXPECT_NE(Thread->GetThreadID(), 0u);
	EXPECT_NE(Thread->GetThreadID(), FPlatformTLS::GetCurrentThreadId());
	EXPECT_EQ(Thread->GetThreadName(), FString(LongName));
	Thread->Kill(true);

	// Compared only after Kill(true) has joined the thread, so what Run stored is complete. The id
	// and pointer seen from inside must match those held outside, even though the thread has
	// ended.
	EXPECT_EQ(Runnable.RunThreadId.load(), Thread->GetThreadID());
	EXPECT_EQ(Runnable.SelfThread.load(), Thread.get());
	EXPECT_EQ(Runnable.KernelName, "AVeryLongWorker"); // the kernel keeps 15 bytes
	EXPECT_EQ(Runnable.ManagerName, FString(LongName));
	EXPECT_FALSE(Runnable.bRanOnGameThread);
	// The thread running the tests was not created through FRunnableThread, so it has no object to
	// report.
	EXPECT_EQ(FRunnableThread::GetRunnableThread(), nullptr);
}

TEST(GameThread, IsTheThreadRunningTheTests)
{
	EXPECT_TRUE(IsInGameThread());
	EXPECT_EQ(GGameThreadId, FPlatformTLS::GetCurrentThreadId());
	EXPECT_EQ(FThreadManager::GetThreadName(GGameThreadId), FString(TEXT("GameThread")));
	// Starts true so that the new thread must write false for the check below to pass.
	bool bOnGameThread = true;
	std::thread([&] { bOnGameThread = IsInGameThread(); }).join();
	EXPECT_FALSE(bOnGameThread);
}

TEST(ThreadEvent, TimedWaitWithoutTriggerFails)
{
	// The timeout path must behave alike in both modes, for a pure poll (0) and for a real wait.
	for (const bool bManual : {false, true})
	{
		FEventRef Event(bManual ? EEventMode::ManualReset : EEventMode::AutoReset);
		EXPECT_FALSE(Event->Wait(0));
		EXPECT_FALSE(Event->Wait(20));
	}
}

TEST(ThreadEvent, AutoResetReleasesOneWaitPerTrigger)
{
	FEventRef Event(EEventMode::AutoReset);
	Event->Trigger(); // with nobody waiting, kept for the next Wait
	EXPECT_TRUE(Event->Wait(0));
	// The successful Wait above consumed the trigger, so a second poll finds nothing.
	EXPECT_FALSE(Event->Wait(0));

	// Two waiters, one trigger: exactly one succeeds, whatever the timing.
	std::atomic<int32> Released{0};
	std::vector<std::thread> Waiters;
	for (int32 I = 0; I < 2; ++I)
	{
		// Whichever thread gets the trigger adds 1; the other runs into its timeout and adds 0.
		// The trigger may also come before either waits, as it is kept for the first one.
		Waiters.emplace_back([&] { Released += Event->Wait(500) ? 1 : 0; });
	}
	Event->Trigger();
	for (std::thread& Waiter : Waiters)
	{
		Waiter.join();
	}
	EXPECT_EQ(Released.load(), 1);
}

TEST(ThreadEvent, ManualResetReleasesEveryWaiterUntilReset)
{
	FEventRef Event(EEventMode::ManualReset);
	std::atomic<int32> Released{0};
	std::vector<std::thread> Waiters;
	for (int32 I = 0; I < 3; ++I)
	{
		// Waiters that start after the Trigger must pass too, since the event stays set until
		// Reset. That is why no step is needed to make sure that all three are already waiting.
		Waiters.emplace_back([&] { Released += Event->Wait(5000) ? 1 : 0; });
	}
	Event->Trigger();
	for (std::thread& Waiter : Waiters)
	{
		Waiter.join();
	}
	EXPECT_EQ(Released.load(), 3);
	// Three successful waits have not cleared the event; the Reset below does.
	EXPECT_TRUE(Event->Wait(0));
	Event->Reset();
	EXPECT_FALSE(Event->Wait(0));
}

TEST(ThreadEvent, PooledEventsComeBackResetAndKeepTheirMode)
{
	FEvent* Manual = FPlatformProcess::GetSynchEventFromPool(true);
	EXPECT_TRUE(Manual->IsManualReset());
	// Returned to the pool while still triggered, so the next user would see a stale signal if the
	// pool did not clear it.
	Manual->Trigger();
	FPlatformProcess::ReturnSynchEventToPool(Manual);

	FEvent* Again = FPlatformProcess::GetSynchEventFromPool(true);
	EXPECT_TRUE(Again->IsManualReset());
	EXPECT_FALSE(Again->Wait(0));
	// Taken while Again is still held, so the pool has to supply an event of the other mode, not
	// hand out a manual-reset one.
	FEvent* Auto = FPlatformProcess::GetSynchEventFromPool(false);
	EXPECT_FALSE(Auto->IsManualReset());
	FPlatformProcess::ReturnSynchEventToPool(Again);
	FPlatformProcess::ReturnSynchEventToPool(Auto);
}

// The return conventions differ: Increment and Decrement give the new value, the others the old
// one. The count runs 10, 11, 10, 15, 12, 100, 0, so mixing up old and new fails at each step.
TEST(ThreadSafeCounter, ReturnValuesFollowTheEngine)
{
	FThreadSafeCounter Counter(10);
	EXPECT_EQ(Counter.Increment(), 11); // new value
	EXPECT_EQ(Counter.Decrement(), 10); // new value
	EXPECT_EQ(Counter.Add(5), 10);      // old value
	EXPECT_EQ(Counter.Subtract(3), 15); // old value
	EXPECT_EQ(Counter.Set(100), 12);    // old value
	EXPECT_EQ(Counter.Reset(), 100);    // old value
	EXPECT_EQ(Counter.GetValue(), 0);

	FThreadSafeBool Flag;
	// AtomicSet returns the previous value: first the default false, then the true just stored.
	EXPECT_FALSE(Flag.AtomicSet(true));
	EXPECT_TRUE(Flag.AtomicSet(false));
	EXPECT_FALSE(Flag);
}

TEST(ThreadSafeCounter, NoUpdateIsLostUnderContention)
{
	FThreadSafeCounter Counter;
	FThreadSafeCounter64 Sum;
	constexpr int32 NumThreads = 8;
	constexpr int32 PerThread = 20000;
	std::vector<std::thread> Threads;
	for (int32 T = 0; T < NumThreads; ++T)
	{
		Threads.emplace_back([&] {
			for (int32 I = 0; I < PerThread; ++I)
			{
				// Each pass adds 1 + 2 - 1 = 2, mixing three operations on one counter. With 8
				// threads of 20000 passes the total is 320000, and one lost update would change
				// it.
				Counter.Increment();
				Counter.Add(2);
				Counter.Decrement();
				Sum.Add(3);
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Counter.GetValue(), NumThreads * PerThread * 2);
	// The cast comes first so that the product is computed in 64 bits.
	EXPECT_EQ(Sum.GetValue(), int64(NumThreads) * PerThread * 3);
}

TEST(ThreadLock, CriticalSectionIsRecursiveAndExcludesOtherThreads)
{
	FCriticalSection Section;
	Section.Lock();
	EXPECT_TRUE(Section.TryLock()); // same thread may lock again
	// Probes from a new thread because the owner's own TryLock succeeds anyway. A successful probe
	// unlocks again on the same thread, leaving the section as it was found.
	auto TryFromOtherThread = [&] {
		bool bGot = false;
		std::thread([&] {
			bGot = Section.TryLock();
			if (bGot) Section.Unlock();
		}).join();
		return bGot;
	};
	EXPECT_FALSE(TryFromOtherThread());
	Section.Unlock();
	// Two locks need two unlocks: after the first one the section still belongs to this thread.
	EXPECT_FALSE(TryFromOtherThread()); // still held once
	Section.Unlock();
	EXPECT_TRUE(TryFromOtherThread());
}

TEST(ThreadLock, ScopeLockSerialisesUpdates)
{
	FCriticalSection Section;
	int64 Plain = 0; // deliberately not atomic
	std::vector<std::thread> Threads;
	for (int32 T = 0; T < 8; ++T)
	{
		Threads.emplace_back([&] {
			for (int32 I = 0; I < 10000; ++I)
			{
				FScopeLock Lock(&Section);
				// Reads, adds and writes back in separate steps, so without the lock two threads
				// could store the same value and the sum would fall short of 8 * 10000.
				++Plain;
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Plain, 80000);

	FScopeLock Early(&Section);
	// Releases before the end of the scope; the probe below runs while Early still exists, so it
	// tests this call and not the destructor.
	Early.Unlock();
	bool bFree = false;
	std::thread([&] {
		bFree = Section.TryLock();
		if (bFree) Section.Unlock();
	}).join();
	EXPECT_TRUE(bFree);
}

TEST(ThreadLock, RWLockReadersShareWritersExclude)
{
	FRWLock Lock;
	// Runs a probe on a thread that holds nothing and joins it, so the plain bool can be returned.
	// Each probe releases what it gets, which keeps the lock's state unchanged for the next check.
	auto OnOtherThread = [](auto&& Fn) {
		bool bResult = false;
		std::thread([&] { bResult = Fn(); }).join();
		return bResult;
	};
	{
		FReadScopeLock Read(Lock);
		EXPECT_TRUE(OnOtherThread([&] {
			const bool bGot = Lock.TryReadLock();
			if (bGot) Lock.ReadUnlock();
			return bGot;
		}));
		EXPECT_FALSE(OnOtherThread([&] {
			const bool bGot = Lock.TryWriteLock();
			if (bGot) Lock.WriteUnlock();
			return bGot;
		}));
	}
	{
		FWriteScopeLock Write(Lock);
		EXPECT_FALSE(OnOtherThread([&] {
			const bool bGot = Lock.TryReadLock();
			if (bGot) Lock.ReadUnlock();
			return bGot;
		}));
	}
	// Succeeds only if both scopes above have released their hold, as a writer needs the lock to
	// itself.
	EXPECT_TRUE(Lock.TryWriteLock());
	Lock.WriteUnlock();
}
