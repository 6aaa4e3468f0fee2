/*
 * Tests the task graph, the queued thread pool, FAsyncTask and Async by recording what ran, where
 * and in which order. The test body plays the game thread, so game-thread tasks run only while it
 * drains the queue, waits on a graph event or future, or shuts the graph down. Gates, events and
 * one-thread pools hold work in a known state before the checks. Most tasks capture locals by
 * reference, so a test has to see them finished before it returns.
 */
#include "Async/Async.h"
#include "Async/AsyncWork.h"
#include "Async/TaskGraphInterfaces.h"
#include "HAL/Event.h"
#include "HAL/PlatformTLS.h"
#include "HAL/ThreadManager.h"
#include "Misc/QueuedThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	constexpr double WaitSeconds = 20.0;

	// Polls (real time) until Pred holds; false after WaitSeconds.
	bool WaitUntil(const std::function<bool()>& Pred)
	{
		// The steady clock is not moved by changes to the system time, so the limit stays at 20
		// seconds.
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(WaitSeconds);
		while (!Pred())
		{
			if (std::chrono::steady_clock::now() > Deadline)
			{
				return false;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}

	// Ends the process if the scope is not left in time: guards waits that
	// have no timeout of their own.
	class FWatchdog
	{
	public:
		explicit FWatchdog(const char* InWhat) : What(InWhat)
		{
			// The thread uses the other members through this, so it starts in the constructor
			// body, when they have all been initialised.
			Thread = std::thread([this] {
				std::unique_lock Lock(Mutex);
				// The predicate ignores spurious wake-ups and also ends the wait at once if bDone
				// was set before this thread got here. The limit is 20 * 3 = 60 seconds, long
				// enough for a single bounded wait in a test to fail first.
				if (!Condition.wait_for(Lock, std::chrono::duration<double>(WaitSeconds * 3), [this] { return bDone; }))
				{
					std::fprintf(stderr, "Watchdog: '%s' did not finish\n", What);
					// The guarded thread is stuck in a wait and cannot report a failure itself, so
					// the process is ended from here.
					std::abort();
				}
			});
		}
		~FWatchdog()
		{
			{
				// bDone changes under the mutex so that the wake-up cannot slip in between the
				// thread's check and its sleep. The join must follow: the thread still reads these
				// members, and destroying a joinable std::thread would terminate the process.
				std::lock_guard Lock(Mutex);
				bDone = true;
			}
			Condition.notify_all();
			Thread.join();
		}

	private:
		// Not copied, so the text must outlive the watchdog; the tests pass literals.
		const char* What;
		std::mutex Mutex;
		std::condition_variable Condition;
		bool bDone = false;
		std::thread Thread;
	};

	// Shorthand for a function task without a stat. With null Prerequisites the task may start at
	// once; the returned event completes with the task and can be waited on or used as a
	// prerequisite for another.
	FGraphEventRef Dispatch(TUniqueFunction<void()> Fn, const FGraphEventArray* Prerequisites = nullptr,
		ENamedThreads::Type Thread = ENamedThreads::AnyThread)
	{
		return FFunctionGraphTask::CreateAndDispatchWhenReady(MoveTemp(Fn), TStatId(), Prerequisites, Thread);
	}

	// Proves the workers are running, so a task that should have run by now
	// would have. Waits on a plain event: a graph wait on the game thread
	// would run game-thread tasks.
	void FlushOneWorkerTask()
	{
		FEventRef Ran;
		FEvent* RanEvent = Ran.Get();
		Dispatch([RanEvent] { RanEvent->Trigger(); });
		// A fatal failure here leaves only this helper; the calling test goes on with the failure
		// recorded.
		ASSERT_TRUE(Ran->Wait(20000));
	}

	// Records the order in which tasks ran. The mutex allows Add from several threads, and Get
	// returns a copy, so a check never looks at a vector that a worker may still be growing.
	class FOrderLog
	{
	public:
		void Add(int32 Value)
		{
			std::lock_guard Lock(Mutex);
			Values.push_back(Value);
		}
		std::vector<int32> Get()
		{
			std::lock_guard Lock(Mutex);
			return Values;
		}

	private:
		std::mutex Mutex;
		std::vector<int32> Values;
	};
}

TEST(TaskGraph, GameThreadTaskPostedFromWorkerRunsOnlyWhenGameThreadDrains)
{
	std::atomic<bool> bRan{false};
	std::atomic<bool> bRanOnGameThread{false};
	std::atomic<bool> bPosterOnWorker{false};
	FEventRef Posted;
	Dispatch([&] {
		bPosterOnWorker = !IsInGameThread();
		AsyncTask(ENamedThreads::GameThread, [&] {
			bRanOnGameThread = IsInGameThread();
			bRan = true;
		});
		// Triggered after the AsyncTask call, so once the wait below returns the game-thread task
		// is already queued.
		Posted->Trigger();
	});
	ASSERT_TRUE(Posted->Wait(20000));
	EXPECT_TRUE(bPosterOnWorker);
	FlushOneWorkerTask();
	// The task has been queued for a full round trip through the workers, so one that wrongly took
	// game-thread work would most likely show here.
	EXPECT_FALSE(bRan);

	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	EXPECT_TRUE(bRan);
	EXPECT_TRUE(bRanOnGameThread);
}

TEST(TaskGraph, DrainRunsTasksQueuedWhileDraining)
{
	FOrderLog Log;
	// The inner task does not exist until the outer one runs inside the drain. A drain that
	// handled only the tasks present at its start would leave 2 out of the log.
	Dispatch([&] {
		Log.Add(1);
		Dispatch([&] { Log.Add(2); }, nullptr, ENamedThreads::GameThread);
	}, nullptr, ENamedThreads::GameThread);
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	EXPECT_EQ(Log.Get(), (std::vector<int32>{1, 2}));
}

TEST(TaskGraph, WaitingFromTheGameThreadRunsGameThreadTasks)
{
	FWatchdog Watchdog("game-thread wait");

	std::atomic<bool> bRan{false};
	FGraphEventRef GameTask = Dispatch([&] { bRan = true; }, nullptr, ENamedThreads::GameThread);
	// The waiting thread is the only one allowed to run this task, so Wait has to work through the
	// game-thread queue; plain blocking would never end.
	GameTask->Wait();
	EXPECT_TRUE(bRan);

	// A worker blocked on a game-thread task completes while the game thread waits on it.
	FGraphEventRef Worker = Dispatch([] {
		FGraphEventRef Inner = Dispatch([] {}, nullptr, ENamedThreads::GameThread);
		Inner->Wait();
	});
	Worker->Wait();
	EXPECT_TRUE(Worker->IsComplete());
}

TEST(TaskGraph, TimedWaitGivesUpAndCanWaitAgain)
{
	// No task stands behind this event; it completes when DispatchSubsequents is called by hand.
	FGraphEventRef Manual = FGraphEvent::CreateGraphEvent();
	// Off every task-graph thread (a private wait), then on the game thread.
	bool bOffThreadResult = true;
	// Joining at once means the plain bool is read only after the thread is gone. It starts as
	// true, so a result that was never written would fail the check.
	std::thread([&] { bOffThreadResult = Manual->WaitFor(0.01); }).join();
	EXPECT_FALSE(bOffThreadResult);
	EXPECT_FALSE(Manual->WaitFor(0.01));

	std::thread Completer([&] { Manual->DispatchSubsequents(); });
	// The earlier timeouts must leave the event usable. This wait succeeds whether the completion
	// comes before it starts or while it is blocked.
	EXPECT_TRUE(Manual->WaitFor(WaitSeconds));
	Completer.join();
}

TEST(TaskGraph, PrerequisitesOrderTasks)
{
	FOrderLog Log;
	FGraphEventRef Gate = FGraphEvent::CreateGraphEvent();
	FGraphEventRef AlreadyDone = FGraphEvent::CreateGraphEvent();
	// Completed before anything depends on it: such a prerequisite must count as met, so that A
	// waits for Gate alone.
	AlreadyDone->DispatchSubsequents();

	FGraphEventArray GateAndDone{Gate, AlreadyDone};
	FGraphEventRef A = Dispatch([&] { Log.Add(1); }, &GateAndDone);
	// This overload takes a single event as prerequisite instead of an array.
	FGraphEventRef B = FFunctionGraphTask::CreateAndDispatchWhenReady([&] { Log.Add(2); }, TStatId(), A);
	FGraphEventArray AandB{A, B};
	FGraphEventRef C = Dispatch([&] { Log.Add(3); }, &AandB, ENamedThreads::GameThread);

	// The flush and the drain give worker and game-thread tasks a chance to start too early; with
	// Gate closed the log must stay empty.
	FlushOneWorkerTask();
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	EXPECT_TRUE(Log.Get().empty());
	EXPECT_FALSE(A->IsComplete());

	Gate->DispatchSubsequents();
	// Opening Gate frees A, A frees B, and both together free C, so the prerequisites alone
	// produce 1, 2, 3. C needs the game thread, which this wait lends to it.
	ASSERT_TRUE(C->WaitFor(WaitSeconds));
	EXPECT_EQ(Log.Get(), (std::vector<int32>{1, 2, 3}));
}

TEST(TaskGraph, HeldTaskWaitsForUnlock)
{
	// TGraphTask finds these methods by name; a task type needs no base class.
	struct FFlagTask
	{
		std::atomic<bool>* Flag;
		void DoTask(ENamedThreads::Type, const FGraphEventRef&) { *Flag = true; }
		ENamedThreads::Type GetDesiredThread() { return ENamedThreads::AnyThread; }
		static ESubsequentsMode::Type GetSubsequentsMode() { return ESubsequentsMode::TrackSubsequents; }
		TStatId GetStatId() const { return TStatId(); }
	};
	std::atomic<bool> bRan{false};
	TGraphTask<FFlagTask>* Held = TGraphTask<FFlagTask>::CreateTask().ConstructAndHold(FFlagTask{&bRan});
	// Fetch the event before Unlock. Once unlocked, the task may run and be deleted at any moment,
	// so Held must not be touched afterwards.
	FGraphEventRef Completion = Held->GetCompletionEvent();
	FlushOneWorkerTask();
	EXPECT_FALSE(bRan);
	Held->Unlock();
	ASSERT_TRUE(Completion->WaitFor(WaitSeconds));
	EXPECT_TRUE(bRan);
}

namespace
{
	// What a TProbeTask reports. It lives outside the task because the task object is gone by the
	// time the test looks, and its fields are atomic because a worker may write while the test
	// polls.
	struct FTaskProbe
	{
		std::atomic<int32> Hits{0};
		std::atomic<bool> bDestroyed{false};
		// Starts at a value that neither test expects, so a task that never ran cannot pass.
		std::atomic<ENamedThreads::Type> SeenThread{ENamedThreads::UnusedAnchor};
		std::atomic<bool> bHadCompletionEvent{false};
	};

	template <ESubsequentsMode::Type Mode>
	class TProbeTask
	{
	public:
		TProbeTask(FTaskProbe& InProbe, ENamedThreads::Type InThread) : Probe(InProbe), Thread(InThread) {}
		// Set by the destruction of any instance, so a temporary copy would report too early. The
		// tests pass constructor arguments and let the graph build the task in place.
		~TProbeTask() { Probe.bDestroyed = true; }

		void DoTask(ENamedThreads::Type CurrentThread, const FGraphEventRef& MyCompletionGraphEvent)
		{
			Probe.SeenThread = CurrentThread;
			Probe.bHadCompletionEvent = MyCompletionGraphEvent.IsValid();
			++Probe.Hits;
		}
		ENamedThreads::Type GetDesiredThread() { return Thread; }
		// Static, so it cannot read a member; that is why the mode is a template parameter.
		static ESubsequentsMode::Type GetSubsequentsMode() { return Mode; }
		TStatId GetStatId() const { return TStatId(); }

	private:
		FTaskProbe& Probe;
		ENamedThreads::Type Thread;
	};
}

TEST(TaskGraph, TaskClassRunsOnItsDesiredThreadAndIsDestroyedBeforeItsSubsequents)
{
	FTaskProbe Probe;
	FGraphEventRef Done = TGraphTask<TProbeTask<ESubsequentsMode::TrackSubsequents>>::CreateTask()
		.ConstructAndDispatchWhenReady(Probe, ENamedThreads::GameThread);
	ASSERT_TRUE(Done.IsValid());

	std::atomic<bool> bDestroyedBeforeSubsequent{false};
	FGraphEventArray After{Done};
	// Next runs once Done has completed, so what it reads here shows whether the task object was
	// already destroyed when its followers were let go. Checking from the test body afterwards
	// could not prove that order.
	FGraphEventRef Next = Dispatch([&] { bDestroyedBeforeSubsequent = Probe.bDestroyed.load(); }, &After);

	FlushOneWorkerTask();
	EXPECT_EQ(Probe.Hits.load(), 0); // waits for the game thread
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	ASSERT_TRUE(Next->WaitFor(WaitSeconds));
	EXPECT_EQ(Probe.Hits.load(), 1);
	EXPECT_EQ(Probe.SeenThread.load(), ENamedThreads::GameThread);
	EXPECT_TRUE(Probe.bHadCompletionEvent);
	EXPECT_TRUE(bDestroyedBeforeSubsequent);
}

TEST(TaskGraph, FireAndForgetTaskHasNoCompletionEvent)
{
	FTaskProbe Probe;
	FGraphEventRef Done = TGraphTask<TProbeTask<ESubsequentsMode::FireAndForget>>::CreateTask()
		.ConstructAndDispatchWhenReady(Probe, ENamedThreads::AnyBackgroundThreadNormalTask);
	EXPECT_FALSE(Done.IsValid());
	// Without an event there is nothing to wait on, so the test polls the last thing the task
	// writes. Only after that may the local Probe go out of scope.
	ASSERT_TRUE(WaitUntil([&] { return Probe.bDestroyed.load(); }));
	EXPECT_EQ(Probe.Hits.load(), 1);
	EXPECT_FALSE(Probe.bHadCompletionEvent);
	EXPECT_TRUE(ENamedThreads::IsAnyThread(Probe.SeenThread.load()));
}

TEST(TaskGraph, DontCompleteUntilDelaysCompletion)
{
	FGraphEventRef Later = FGraphEvent::CreateGraphEvent();
	std::atomic<bool> bBodyRan{false};
	FGraphEventRef Outer = FFunctionGraphTask::CreateAndDispatchWhenReady(
		[&](ENamedThreads::Type, const FGraphEventRef& MyCompletion) {
			// Called from inside the body, while the event is still open. The body then returns,
			// but Outer stays incomplete until Later is done.
			MyCompletion->DontCompleteUntil(Later);
			bBodyRan = true;
		});
	ASSERT_TRUE(WaitUntil([&] { return bBodyRan.load(); }));
	// bBodyRan is set just before the body returns, so this gives Outer some time to complete
	// wrongly before the check.
	FlushOneWorkerTask();
	EXPECT_FALSE(Outer->IsComplete());

	Later->DispatchSubsequents();
	EXPECT_TRUE(Outer->WaitFor(WaitSeconds));
}

TEST(TaskGraph, TriggerEventWhenTasksComplete)
{
	FGraphEventRef Gate = FGraphEvent::CreateGraphEvent();
	FGraphEventArray Tasks{Dispatch([] {}), Gate};
	FEventRef Signal;
	FTaskGraphInterface::Get().TriggerEventWhenTasksComplete(Signal.Get(), Tasks);
	// One of the two tasks is free to finish and the other is held by Gate, so the signal must
	// wait for both and not for the first.
	EXPECT_FALSE(Signal->Wait(10));
	Gate->DispatchSubsequents();
	EXPECT_TRUE(Signal->Wait(20000));
}

TEST(TaskGraph, AsyncDeliversResultsFromEveryExecution)
{
	FWatchdog Watchdog("Async results");
	struct FCase
	{
		EAsyncExecution Execution;
		bool bOnGameThread;
	};
	const FCase Cases[] = {
		{EAsyncExecution::TaskGraph, false},
		{EAsyncExecution::TaskGraphMainThread, true},
		{EAsyncExecution::Thread, false},
		{EAsyncExecution::ThreadPool, false},
	};
	for (const FCase& Case : Cases)
	{
		std::atomic<bool> bCompletionRan{false};
		// The body returns 1 on the game thread and 2 elsewhere, so the result itself tells where
		// it ran.
		TFuture<int32> Future = Async(Case.Execution, [] { return IsInGameThread() ? 1 : 2; },
			[&] { bCompletionRan = true; });
		ASSERT_TRUE(Future.IsValid());
		// On the game thread, Get() runs the main-thread task rather than deadlocking.
		EXPECT_EQ(Future.Get(), Case.bOnGameThread ? 1 : 2) << static_cast<int32>(Case.Execution);
		EXPECT_TRUE(Future.IsReady());
		// A returned Get() does not show that the callback has run, so this polls for it. The wait
		// also keeps bCompletionRan alive until the callback has written to it.
		EXPECT_TRUE(WaitUntil([&] { return bCompletionRan.load(); }));
	}

	std::atomic<int32> Calls{0};
	TFuture<void> VoidFuture = Async(EAsyncExecution::TaskGraph, [&] { ++Calls; });
	VoidFuture.Get();
	EXPECT_EQ(Calls.load(), 1);

	// A unique_ptr cannot be copied, so this compiles only if the result is moved all the way.
	// Consume moves it out and leaves the future invalid.
	TFuture<std::unique_ptr<int32>> MoveOnly = Async(EAsyncExecution::ThreadPool, [] { return std::make_unique<int32>(5); });
	std::unique_ptr<int32> Value = MoveOnly.Consume();
	ASSERT_NE(Value, nullptr);
	EXPECT_EQ(*Value, 5);
	EXPECT_FALSE(MoveOnly.IsValid());
}

TEST(TaskGraph, ShutdownFinishesQueuedWorkThenRestartsOnDemand)
{
	FWatchdog Watchdog("task graph shutdown");
	FTaskGraphInterface::Get();
	// One worker fewer than the hardware threads, but at least two: 8 threads give 7, and 2 give
	// 2. hardware_concurrency may return 0 when the count is unknown, which also ends at 2.
	const int32 Expected = std::max(2, static_cast<int32>(std::thread::hardware_concurrency()) - 1);
	EXPECT_EQ(FTaskGraphInterface::Get().GetNumWorkerThreads(), Expected);

	std::atomic<int32> Count{0};
	constexpr int32 NumPlain = 200;
	constexpr int32 NumCrossing = 8;
	for (int32 I = 0; I < NumPlain; ++I)
	{
		// Alternates between a background and a high-priority thread type, so the shutdown has to
		// finish both kinds of work.
		Dispatch([&] { ++Count; }, nullptr, I % 2 ? ENamedThreads::AnyBackgroundThreadNormalTask : ENamedThreads::AnyHiPriThreadHiPriTask);
	}
	for (int32 I = 0; I < NumCrossing; ++I)
	{
		// Each needs the game thread while workers are being stopped.
		Dispatch([&] {
			Dispatch([&] { ++Count; }, nullptr, ENamedThreads::GameThread)->Wait();
			Dispatch([&] { ++Count; }); // queued by a worker as the graph winds down
		});
	}
	// Called on the game thread, which the crossing tasks also need. Shutdown therefore has to
	// keep running game-thread tasks while it stops the workers, or the inner Wait calls would
	// block it for ever.
	FTaskGraphInterface::Shutdown();
	EXPECT_FALSE(FTaskGraphInterface::IsRunning());
	// 200 plain tasks and two from each of the 8 crossing ones make 216. The count is read without
	// a further wait, so Shutdown must not return before the last one has run.
	EXPECT_EQ(Count.load(), NumPlain + 2 * NumCrossing);

	EXPECT_TRUE(Dispatch([&] { ++Count; })->WaitFor(WaitSeconds));
	EXPECT_TRUE(FTaskGraphInterface::IsRunning());
}

namespace
{
	// Occupies a pool thread until released (or a bounded time passes).
	class FBlockingWork final : public IQueuedWork
	{
	public:
		// Started tells the test that the pool thread is taken, Release lets it go, and Finished
		// shows that the work ran to its end.
		void DoThreadedWork() override
		{
			Started->Trigger();
			Release->Wait(20000);
			Finished->Trigger();
		}
		// Nothing to free: the tests keep these objects on their own stack.
		void Abandon() override {}

		// Manual reset keeps an event set once triggered, so a later Wait(0) can still see it and
		// a release given early is not lost.
		FEventRef Started{EEventMode::ManualReset};
		FEventRef Release{EEventMode::ManualReset};
		FEventRef Finished{EEventMode::ManualReset};
	};

	// Shared tally for the work items of a test, updated from pool threads and from the test
	// thread.
	struct FPoolCounters
	{
		std::atomic<int32> Done{0};
		std::atomic<int32> Abandoned{0};
		std::atomic<int32> DoneOnCallerThread{0};
		// Taken when the struct is built, so it has to be created on the thread that the test
		// counts as the caller.
		uint32 CallerThreadId = FPlatformTLS::GetCurrentThreadId();
		// Optional. When set, it is triggered once Done + Abandoned reaches Expected, so both
		// fields must be filled in before work is queued.
		FEvent* ReleaseWhenAllSettled = nullptr;
		int32 Expected = 0;

		void Settle(std::atomic<int32>& Counter)
		{
			++Counter;
			// The increment comes before the sum is read, so the last item to settle sees the full
			// total. Two threads settling together may both trigger, which does no harm to a
			// manual-reset event.
			if (ReleaseWhenAllSettled && Done + Abandoned == Expected)
			{
				ReleaseWhenAllSettled->Trigger();
			}
		}
	};

	// Work that agrees to be dropped. Either DoWork or Abandon is expected to be called, and both
	// settle, so Done + Abandoned counts the items dealt with.
	class FAbandonableWork
	{
	public:
		explicit FAbandonableWork(FPoolCounters& InCounters) : Counters(InCounters) {}
		void DoWork()
		{
			// Counted before Settle, because Settle is what lets a waiting test go on and read the
			// counters.
			Counters.DoneOnCallerThread += FPlatformTLS::GetCurrentThreadId() == Counters.CallerThreadId ? 1 : 0;
			Counters.Settle(Counters.Done);
		}
		bool CanAbandon() { return true; }
		void Abandon() { Counters.Settle(Counters.Abandoned); }
		TStatId GetStatId() const { return TStatId(); }

	private:
		FPoolCounters& Counters;
	};

	// The counterpart that refuses to be dropped through its base class, so DoWork has to run even
	// when the pool is going away.
	class FMustRunWork : public FNonAbandonableTask
	{
	public:
		explicit FMustRunWork(FPoolCounters& InCounters) : Counters(InCounters) {}
		void DoWork()
		{
			Counters.DoneOnCallerThread += FPlatformTLS::GetCurrentThreadId() == Counters.CallerThreadId ? 1 : 0;
			Counters.Settle(Counters.Done);
		}
		TStatId GetStatId() const { return TStatId(); }

	private:
		FPoolCounters& Counters;
	};

	// Gives the caller ownership of a new pool whose threads get 32 * 1024 = 32768 bytes of stack.
	// A failed Create is recorded as a test failure, but the pool is still returned.
	std::unique_ptr<FQueuedThreadPool> MakePool(uint32 NumThreads)
	{
		std::unique_ptr<FQueuedThreadPool> Pool(FQueuedThreadPool::Allocate());
		EXPECT_TRUE(Pool->Create(NumThreads, 32 * 1024, TPri_Normal, TEXT("TestPool")));
		return Pool;
	}
}

TEST(TaskThreadPool, AutoDeleteTasksRunAndDeleteThemselves)
{
	// Declared before Pool, so it is destroyed after it and outlives the pool's threads.
	FPoolCounters Counters;
	std::unique_ptr<FQueuedThreadPool> Pool = MakePool(3);
	EXPECT_EQ(Pool->GetNumThreads(), 3);
	constexpr int32 NumTasks = 64;
	for (int32 I = 0; I < NumTasks; ++I)
	{
		(new FAutoDeleteAsyncTask<FAbandonableWork>(Counters))->StartBackgroundTask(Pool.get());
	}
	// The global pool and synchronous runs behave the same way.
	(new FAutoDeleteAsyncTask<FAbandonableWork>(Counters))->StartBackgroundTask();
	(new FAutoDeleteAsyncTask<FAbandonableWork>(Counters))->StartSynchronousTask();
	// The synchronous run has already happened on this thread, so at least one is certain here.
	EXPECT_GE(Counters.DoneOnCallerThread.load(), 1);

	// 64 tasks on the local pool, one on the global pool and one synchronous run make 66.
	ASSERT_TRUE(WaitUntil([&] { return Counters.Done.load() == NumTasks + 2; }));
	Pool->Destroy();
	EXPECT_EQ(Counters.Abandoned.load(), 0);
	// Leak checking at exit proves each task deleted itself.
}

TEST(TaskThreadPool, DestroyAbandonsQueuedWorkButRunsWhatCannotBeAbandoned)
{
	for (const bool bAbandonable : {true, false})
	{
		SCOPED_TRACE(bAbandonable ? "abandonable" : "non-abandonable");
		std::unique_ptr<FQueuedThreadPool> Pool = MakePool(1);
		FBlockingWork Blocker;
		Pool->AddQueuedWork(&Blocker);
		// The only pool thread is now held by Blocker, so whatever is queued next stays queued
		// until Destroy.
		ASSERT_TRUE(Blocker.Started->Wait(20000));

		constexpr int32 NumQueued = 3;
		FPoolCounters Counters;
		Counters.Expected = NumQueued;
		Counters.ReleaseWhenAllSettled = Blocker.Release.Get(); // settles only once Destroy dealt with all
		for (int32 I = 0; I < NumQueued; ++I)
		{
			if (bAbandonable)
			{
				(new FAutoDeleteAsyncTask<FAbandonableWork>(Counters))->StartBackgroundTask(Pool.get());
			}
			else
			{
				(new FAutoDeleteAsyncTask<FMustRunWork>(Counters))->StartBackgroundTask(Pool.get());
			}
		}
		// Blocker waits for Release, which is triggered only when all three items have settled.
		// Destroy must therefore empty the queue before it waits for running work; the other way
		// round, Blocker would sit out its 20-second limit.
		Pool->Destroy();
		EXPECT_TRUE(Blocker.Finished->Wait(0)); // the running work was let finish
		EXPECT_EQ(Counters.Abandoned.load(), bAbandonable ? NumQueued : 0);
		EXPECT_EQ(Counters.Done.load(), bAbandonable ? 0 : NumQueued);
		// The pool thread is still blocked, so work that cannot be abandoned runs on the thread
		// that called Destroy.
		EXPECT_EQ(Counters.DoneOnCallerThread.load(), bAbandonable ? 0 : NumQueued);

		// Work added to a destroyed pool is abandoned at once.
		Counters.ReleaseWhenAllSettled = nullptr;
		(new FAutoDeleteAsyncTask<FAbandonableWork>(Counters))->StartBackgroundTask(Pool.get());
		// The counters carry over from above: 3 + 1 = 4 in the abandonable pass and 0 + 1 = 1 in
		// the other.
		EXPECT_EQ(Counters.Abandoned.load(), bAbandonable ? NumQueued + 1 : 1);
	}
}

TEST(TaskThreadPool, RetractTakesBackOnlyUnstartedWork)
{
	std::unique_ptr<FQueuedThreadPool> Pool = MakePool(1);
	FBlockingWork Blocker;
	FBlockingWork Queued;
	Pool->AddQueuedWork(&Blocker);
	ASSERT_TRUE(Blocker.Started->Wait(20000));
	// The high priority changes nothing here, because the single thread is busy and cannot take
	// the item.
	Pool->AddQueuedWork(&Queued, EQueuedWorkPriority::High);

	EXPECT_FALSE(Pool->RetractQueuedWork(&Blocker)); // running
	EXPECT_TRUE(Pool->RetractQueuedWork(&Queued));
	EXPECT_FALSE(Pool->RetractQueuedWork(&Queued)); // already taken back
	Blocker.Release->Trigger();
	Pool->Destroy();
	// Checked after Destroy, when no pool thread is left that could still start the item.
	EXPECT_FALSE(Queued.Started->Wait(0));
}

TEST(TaskAsyncWork, AsyncTaskCompletesOnPoolOrOnCallerWhenNotStarted)
{
	struct FCase
	{
		bool bBlockPool;
		bool bDoWorkOnThisThread;
		int32 ExpectedDone;
		int32 ExpectedOnCaller;
		int32 ExpectedAbandoned;
	};
	const FCase Cases[] = {
		{false, true, 1, 0, 0}, // runs on the pool
		{true, true, 1, 1, 0},  // still queued: taken back and run here
		{true, false, 0, 0, 1}, // still queued: taken back and abandoned
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "block=" << Case.bBlockPool << " here=" << Case.bDoWorkOnThisThread);
		std::unique_ptr<FQueuedThreadPool> Pool = MakePool(1);
		FBlockingWork Blocker;
		if (Case.bBlockPool)
		{
			Pool->AddQueuedWork(&Blocker);
			ASSERT_TRUE(Blocker.Started->Wait(20000));
		}
		FPoolCounters Counters;
		{
			// The inner scope destroys Task before the counters are read, so its destructor must
			// not add a second run or abandonment.
			FAsyncTask<FAbandonableWork> Task(Counters);
			Task.StartBackgroundTask(Pool.get());
			if (!Case.bBlockPool)
			{
				// Without this wait EnsureCompletion could take the task back before the pool
				// starts it and run it here, and the caller count would be 1 instead of 0.
				ASSERT_TRUE(WaitUntil([&] { return Task.IsWorkDone(); }));
			}
			Task.EnsureCompletion(Case.bDoWorkOnThisThread);
			EXPECT_TRUE(Task.IsDone());
		}
		EXPECT_EQ(Counters.Done.load(), Case.ExpectedDone);
		EXPECT_EQ(Counters.DoneOnCallerThread.load(), Case.ExpectedOnCaller);
		EXPECT_EQ(Counters.Abandoned.load(), Case.ExpectedAbandoned);
		// Released only after the checks: a pool thread freed earlier could have picked up the
		// task itself. Where Blocker was never queued, the trigger has no effect.
		Blocker.Release->Trigger();
		Pool->Destroy();
	}
}

TEST(TaskAsyncWork, AsyncTaskCanBeRestartedAndWaitedWithTimeout)
{
	// Total is never reset, so it shows that each restart runs the same object again and not a
	// fresh copy.
	struct FSum
	{
		int32 Total = 0;
		void DoWork() { Total += 5; }
		bool CanAbandon() { return false; }
		void Abandon() {}
	};
	std::unique_ptr<FQueuedThreadPool> Pool = MakePool(2);
	FAsyncTask<FSum> Task;
	for (int32 Round = 1; Round <= 3; ++Round)
	{
		Task.StartBackgroundTask(Pool.get());
		// The wait has to succeed before Total is read and before the next round starts, since a
		// task must not be started again while it is still running.
		ASSERT_TRUE(Task.WaitCompletionWithTimeout(20.0f));
		EXPECT_TRUE(Task.IsDone());
		EXPECT_EQ(Task.GetTask().Total, 5 * Round);
	}
	Task.StartSynchronousTask();
	EXPECT_TRUE(Task.IsDone());
	// Three rounds on the pool and one run on this thread: 4 * 5 = 20.
	EXPECT_EQ(Task.GetTask().Total, 20);
}
