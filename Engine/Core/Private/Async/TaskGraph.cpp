/*
 * Schedules tasks over a set of worker threads and the game thread. A task counts its unfinished
 * prerequisites, and when the last one completes, ConditionalQueueTask passes it to QueueTask,
 * which puts it in the worker queue or the game queue. When an event completes,
 * DispatchSubsequents releases the tasks and wakes the threads that depend on it. Workers and the
 * game thread run tasks from their own queue while they wait on an event, so waiting inside a task
 * does not idle a thread that has work. Where both locks are needed, an event's mutex is taken
 * before a queue's, never the reverse.
 */
#include "Async/TaskGraphInterfaces.h"
#include "HAL/Event.h"
#include "HAL/Runnable.h"
#include "HAL/RunnableThread.h"
#include "HAL/ThreadManager.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <condition_variable>
#include <deque>
#include <thread>

namespace
{
	using QLX::TaskGraph::IEventWaiter;

	// Worker queue bands: thread priority (high, normal, background) times
	// task priority (high, normal).
	constexpr int32 NumBands = 6;

	// Lower bands are served first. A thread priority index of 1 with a normal task priority gives
	// 1 * 2 + 1 = 3.
	int32 BandOf(ENamedThreads::Type Thread)
	{
		return ENamedThreads::GetThreadPriorityIndex(Thread) * 2 + (ENamedThreads::IsHighTaskPriority(Thread) ? 0 : 1);
	}

	// A queue of tasks guarded by one mutex. Threads that wait on an event
	// through a queue run its tasks meanwhile.
	class FTaskQueue final : public IEventWaiter
	{
	public:
		void Push(FBaseGraphTask* Task, int32 Band)
		{
			{
				std::lock_guard Lock(Mutex);
				Bands[Band].push_back(Task);
				++NumQueued;
			}
			Condition.notify_one();
		}

		FBaseGraphTask* TryPop()
		{
			std::lock_guard Lock(Mutex);
			return PopLocked();
		}

		// DispatchSubsequents calls this after setting bComplete. The mutex is essential: a waiter
		// that has just seen the event incomplete holds it until it sleeps, so the notification
		// cannot fall between its test and its wait.
		void Wake() override
		{
			std::lock_guard Lock(Mutex);
			Condition.notify_all();
		}

		void RequestStop()
		{
			std::lock_guard Lock(Mutex);
			bStopping = true;
			Condition.notify_all();
		}

		// Worker main loop: returns once stopping and nothing is queued or running.
		void RunWorker(ENamedThreads::Type ThreadType)
		{
			std::unique_lock Lock(Mutex);
			for (;;)
			{
				if (FBaseGraphTask* Task = PopLocked())
				{
					RunUnlocked(Lock, Task, ThreadType);
					continue;
				}
				// An empty queue is not enough to leave, because a task still running on another
				// thread may push more work. The notify_all passes the news on to workers that are
				// still asleep.
				if (bStopping && NumRunning == 0)
				{
					Condition.notify_all();
					return;
				}
				Condition.wait(Lock);
			}
		}

		// Runs queued tasks until Event completes or Deadline passes; true if complete.
		bool WaitForEvent(FGraphEvent& Event, ENamedThreads::Type ThreadType,
			std::optional<std::chrono::steady_clock::time_point> Deadline = std::nullopt)
		{
			if (Event.IsComplete() || !Event.AddWaiter(this))
			{
				return true;
			}
			bool bTimedOut = false;
			{
				std::unique_lock Lock(Mutex);
				while (!Event.IsComplete())
				{
					if (FBaseGraphTask* Task = PopLocked())
					{
						RunUnlocked(Lock, Task, ThreadType);
						continue;
					}
					// The deadline is looked at only when the queue is empty, so a task started
					// here can carry the wait past it.
					if (!Deadline)
					{
						Condition.wait(Lock);
					}
					else if (Condition.wait_until(Lock, *Deadline) == std::cv_status::timeout && !Event.IsComplete())
					{
						bTimedOut = true;
						break;
					}
				}
				// A push may have woken us instead of an idle worker: pass it on.
				if (NumQueued > 0)
				{
					Condition.notify_one();
				}
			}
			if (bTimedOut)
			{
				// Both branches take the event's mutex. DispatchSubsequents calls Wake on this
				// queue under that mutex, and the queue may be a local of WaitOn that is destroyed
				// soon after the return.
				Event.RemoveWaiter(this);
			}
			else
			{
				Event.SyncWithDispatch();
			}
			return Event.IsComplete();
		}

	private:
		// The caller must hold Mutex. Order is first in, first out inside a band, and a band gets
		// a turn only when those before it are empty.
		FBaseGraphTask* PopLocked()
		{
			for (std::deque<FBaseGraphTask*>& Band : Bands)
			{
				if (!Band.empty())
				{
					FBaseGraphTask* Task = Band.front();
					Band.pop_front();
					--NumQueued;
					return Task;
				}
			}
			return nullptr;
		}

		// The lock is held on entry and again on return, but dropped around the task, which may
		// push to this same queue or wait through it. NumRunning rises before the unlock so that
		// no worker takes the queue for finished.
		void RunUnlocked(std::unique_lock<std::mutex>& Lock, FBaseGraphTask* Task, ENamedThreads::Type ThreadType)
		{
			++NumRunning;
			Lock.unlock();
			Task->ExecuteTask(ThreadType);
			Lock.lock();
			if (--NumRunning == 0 && bStopping)
			{
				Condition.notify_all();
			}
		}

		std::mutex Mutex;
		std::condition_variable Condition;
		std::deque<FBaseGraphTask*> Bands[NumBands];
		int32 NumQueued = 0;
		int32 NumRunning = 0;
		bool bStopping = false;
	};

	class FTaskGraphImplementation;
	// Names the graph whose worker loop runs on this thread, or null; WaitOn uses it to decide
	// whether the caller may run worker tasks while it waits.
	thread_local FTaskGraphImplementation* GWorkerOfGraph = nullptr;

	class FTaskGraphImplementation final : public FTaskGraphInterface
	{
		class FWorker final : public FRunnable
		{
		public:
			explicit FWorker(FTaskGraphImplementation& InGraph) : Graph(InGraph) {}
			uint32 Run() override
			{
				GWorkerOfGraph = &Graph;
				Graph.WorkerQueue.RunWorker(ENamedThreads::AnyThread);
				GWorkerOfGraph = nullptr;
				// fetch_sub returns the old value, so only the last worker to leave sees 1. The
				// event may be completed just once, as DispatchSubsequents checks.
				if (Graph.NumWorkersRunning.fetch_sub(1) == 1)
				{
					Graph.AllWorkersDone->DispatchSubsequents();
				}
				return 0;
			}

		private:
			FTaskGraphImplementation& Graph;
		};

	public:
		explicit FTaskGraphImplementation(int32 NumThreads) : AllWorkersDone(FGraphEvent::CreateGraphEvent())
		{
			for (int32 Index = 0; Index < NumThreads; ++Index)
			{
				FWorker* Worker = new FWorker(*this);
				// Counted before the thread exists, since the worker subtracts itself when it
				// leaves; a failed start takes the count back.
				NumWorkersRunning.fetch_add(1);
				const FString Name = FString::Printf(TEXT("TaskGraph %d"), Index);
				FRunnableThread* Thread = FRunnableThread::Create(Worker, *Name);
				if (!Thread)
				{
					NumWorkersRunning.fetch_sub(1);
					delete Worker;
					continue;
				}
				Workers.push_back(Worker);
				Threads.push_back(Thread);
			}
			check(!Threads.empty());
		}

		void StopAndJoin()
		{
			check(IsInGameThread());
			WorkerQueue.RequestStop();
			// The game thread has to keep running its own queue here, because a worker may be
			// waiting for a game-thread task and would otherwise never finish.
			GameQueue.WaitForEvent(*AllWorkersDone, ENamedThreads::GameThread);
			for (FRunnableThread* Thread : Threads)
			{
				delete Thread;
			}
			Threads.clear();
			for (FWorker* Worker : Workers)
			{
				delete Worker;
			}
			Workers.clear();
			// Leftovers (queued as the last workers left) run here.
			for (;;)
			{
				// Both queues are polled anew after each task, since a leftover may queue further
				// ones.
				if (FBaseGraphTask* Task = WorkerQueue.TryPop())
				{
					Task->ExecuteTask(ENamedThreads::AnyThread);
				}
				else if (FBaseGraphTask* GameTask = GameQueue.TryPop())
				{
					GameTask->ExecuteTask(ENamedThreads::GameThread);
				}
				else
				{
					break;
				}
			}
		}

		void QueueTask(FBaseGraphTask* Task, ENamedThreads::Type ThreadToExecuteOn, ENamedThreads::Type) override
		{
			// A task not marked for any thread lands in band 0 of the game queue, so such tasks
			// start in the order they were queued. They run only while the game thread pumps,
			// waits or shuts the graph down.
			if (ENamedThreads::IsAnyThread(ThreadToExecuteOn))
			{
				WorkerQueue.Push(Task, BandOf(ThreadToExecuteOn));
			}
			else
			{
				GameQueue.Push(Task, 0);
			}
		}

		int32 GetNumWorkerThreads() override { return static_cast<int32>(Threads.size()); }

		ENamedThreads::Type GetCurrentThreadIfKnown(bool bLocalQueue) override
		{
			if (IsInGameThread())
			{
				return bLocalQueue ? ENamedThreads::GameThread_Local : ENamedThreads::GameThread;
			}
			return ENamedThreads::AnyThread;
		}

		void ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread) override
		{
			check(IsInGameThread());
			check(!ENamedThreads::IsAnyThread(CurrentThread));
			// Tasks added by the tasks run here are handled in the same call.
			while (FBaseGraphTask* Task = GameQueue.TryPop())
			{
				Task->ExecuteTask(ENamedThreads::GameThread);
			}
		}

		void WaitUntilTaskCompletes(const FGraphEventRef& Task, ENamedThreads::Type) override
		{
			WaitOn(Task, std::nullopt);
		}

		bool WaitUntilTaskCompletesFor(const FGraphEventRef& Task, double TimeoutSeconds, ENamedThreads::Type) override
		{
			// A negative or NaN timeout fails the comparison and becomes 0, which still runs
			// whatever is queued before giving up.
			const auto Timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
				std::chrono::duration<double>(TimeoutSeconds > 0.0 ? TimeoutSeconds : 0.0));
			return WaitOn(Task, std::chrono::steady_clock::now() + Timeout);
		}

		bool WaitOn(const FGraphEventRef& Task, std::optional<std::chrono::steady_clock::time_point> Deadline)
		{
			if (!Task.IsValid() || Task->IsComplete())
			{
				return true;
			}
			if (IsInGameThread())
			{
				return GameQueue.WaitForEvent(*Task, ENamedThreads::GameThread, Deadline);
			}
			if (GWorkerOfGraph == this)
			{
				return WorkerQueue.WaitForEvent(*Task, ENamedThreads::AnyThread, Deadline);
			}
			FTaskQueue Private; // nothing is ever queued here: a plain wait
			return Private.WaitForEvent(*Task, ENamedThreads::AnyThread, Deadline);
		}

		void WaitUntilTasksComplete(const FGraphEventArray& Tasks, ENamedThreads::Type CurrentThreadIfKnown) override
		{
			for (const FGraphEventRef& Task : Tasks)
			{
				WaitUntilTaskCompletes(Task, CurrentThreadIfKnown);
			}
		}

		void TriggerEventWhenTasksComplete(FEvent* InEvent, const FGraphEventArray& Tasks, ENamedThreads::Type,
			ENamedThreads::Type TriggerThread) override
		{
			check(InEvent);
			const bool bAllDone = std::all_of(Tasks.begin(), Tasks.end(),
				[](const FGraphEventRef& Task) { return !Task.IsValid() || Task->IsComplete(); });
			// With nothing left to wait for, the event is triggered on the calling thread, not on
			// TriggerThread. Otherwise the task below captures InEvent as a plain pointer, so the
			// event must outlive it.
			if (bAllDone)
			{
				InEvent->Trigger();
				return;
			}
			FFunctionGraphTask::CreateAndDispatchWhenReady([InEvent] { InEvent->Trigger(); }, TStatId(), &Tasks, TriggerThread);
		}

	private:
		FTaskQueue WorkerQueue;
		FTaskQueue GameQueue;
		std::vector<FWorker*> Workers;
		std::vector<FRunnableThread*> Threads;
		std::atomic<int32> NumWorkersRunning{0};
		FGraphEventRef AllWorkersDone;
	};

	std::mutex GGraphMutex;
	std::atomic<FTaskGraphImplementation*> GTaskGraph{nullptr};

	int32 DefaultWorkerCount()
	{
		// hardware_concurrency may return 0 when the count is unknown: 0 gives max(2, -1) = 2, and
		// 8 gives 7.
		const int32 Hardware = static_cast<int32>(std::thread::hardware_concurrency());
		return std::max(2, Hardware - 1);
	}

	// Completes an event once the events it waited for (its prerequisites) have.
	class FCompleteEventTask final : public FBaseGraphTask
	{
	public:
		FCompleteEventTask(FGraphEventRef InEvent, const FGraphEventArray& Prerequisites) : Event(std::move(InEvent))
		{
			SetThreadToExecuteOn(ENamedThreads::AnyHiPriThreadHiPriTask);
			// Must stay the last statement: it can queue the task at once, and a worker may run
			// and delete the object before the constructor returns.
			SetupPrereqs(&Prerequisites, true);
		}

		void ExecuteTask(ENamedThreads::Type CurrentThread) override
		{
			// Moved to a local first, because deleting the object would destroy the member that
			// keeps the event alive for the call below.
			FGraphEventRef Completion = std::move(Event);
			delete this;
			Completion->DispatchSubsequents(CurrentThread);
		}

	private:
		FGraphEventRef Event;
	};

	template <typename FunctionType>
	class TFunctionTask
	{
	public:
		TFunctionTask(FunctionType&& InFunction, ENamedThreads::Type InDesiredThread, TStatId InStatId)
			: Function(std::move(InFunction)), DesiredThread(InDesiredThread), StatId(InStatId)
		{
		}

		void DoTask(ENamedThreads::Type CurrentThread, const FGraphEventRef& MyCompletionGraphEvent)
		{
			if constexpr (std::is_same_v<FunctionType, FFunctionGraphTask::FTaskFunction>)
			{
				(void)CurrentThread;
				(void)MyCompletionGraphEvent;
				Function();
			}
			else
			{
				Function(CurrentThread, MyCompletionGraphEvent);
			}
		}
		ENamedThreads::Type GetDesiredThread() const { return DesiredThread; }
		static ESubsequentsMode::Type GetSubsequentsMode() { return ESubsequentsMode::TrackSubsequents; }
		TStatId GetStatId() const { return StatId; }

	private:
		FunctionType Function;
		ENamedThreads::Type DesiredThread;
		TStatId StatId;
	};

	template <typename FunctionType>
	FGraphEventRef DispatchFunction(FunctionType&& Function, const FGraphEventArray* Prerequisites, ENamedThreads::Type Thread, TStatId StatId)
	{
		return TGraphTask<TFunctionTask<FunctionType>>::CreateTask(Prerequisites)
			.ConstructAndDispatchWhenReady(std::move(Function), Thread, StatId);
	}
}

FGraphEventRef FGraphEvent::CreateGraphEvent()
{
	return FGraphEventRef(std::make_shared<FGraphEvent>());
}

void FGraphEvent::Wait(ENamedThreads::Type CurrentThreadIfKnown)
{
	if (IsComplete())
	{
		return;
	}
	// shared_from_this keeps the event alive during the wait; it requires an event owned by a
	// shared pointer, as CreateGraphEvent makes it.
	FTaskGraphInterface::Get().WaitUntilTaskCompletes(FGraphEventRef(shared_from_this()), CurrentThreadIfKnown);
}

bool FGraphEvent::WaitFor(double TimeoutSeconds, ENamedThreads::Type CurrentThreadIfKnown)
{
	if (IsComplete())
	{
		return true;
	}
	return FTaskGraphInterface::Get().WaitUntilTaskCompletesFor(FGraphEventRef(shared_from_this()), TimeoutSeconds,
		CurrentThreadIfKnown);
}

void FGraphEvent::DontCompleteUntil(FGraphEventRef EventToWaitFor)
{
	if (!EventToWaitFor.IsValid() || EventToWaitFor->IsComplete())
	{
		return;
	}
	std::lock_guard Lock(Mutex);
	check(!IsComplete());
	EventsToWaitFor.push_back(std::move(EventToWaitFor));
}

// Either completes the event or, if DontCompleteUntil has added others, leaves it open and creates
// an FCompleteEventTask that calls back here once they are done. The swap empties the list, so the
// second call completes the event unless more were added meanwhile.
void FGraphEvent::DispatchSubsequents(ENamedThreads::Type)
{
	std::vector<FGraphEventRef> Pending;
	std::vector<FBaseGraphTask*> Released;
	{
		std::lock_guard Lock(Mutex);
		check(!IsComplete());
		Pending.swap(EventsToWaitFor);
		if (Pending.empty())
		{
			bComplete.store(true, std::memory_order_release);
			Released.swap(Subsequents);
			for (IEventWaiter* Waiter : Waiters)
			{
				Waiter->Wake();
			}
			Waiters.clear();
		}
	}
	if (!Pending.empty())
	{
		FGraphEventArray Prerequisites;
		for (FGraphEventRef& Event : Pending)
		{
			Prerequisites.Add(std::move(Event));
		}
		new FCompleteEventTask(FGraphEventRef(shared_from_this()), Prerequisites);
		return;
	}
	for (FBaseGraphTask* Task : Released)
	{
		Task->ConditionalQueueTask();
	}
}

// False means the event is already complete, and the caller then counts the prerequisite as met
// itself. Test and insertion share the lock under which the event completes, so a task is either
// released later or refused, not lost.
bool FGraphEvent::AddSubsequent(FBaseGraphTask* Task)
{
	std::lock_guard Lock(Mutex);
	if (IsComplete())
	{
		return false;
	}
	Subsequents.push_back(Task);
	return true;
}

bool FGraphEvent::AddWaiter(IEventWaiter* Waiter)
{
	std::lock_guard Lock(Mutex);
	if (IsComplete())
	{
		return false;
	}
	Waiters.push_back(Waiter);
	return true;
}

void FGraphEvent::RemoveWaiter(IEventWaiter* Waiter)
{
	std::lock_guard Lock(Mutex);
	const auto It = std::find(Waiters.begin(), Waiters.end(), Waiter);
	if (It != Waiters.end())
	{
		Waiters.erase(It);
	}
}

// The empty critical section is the point: once the lock has been obtained, the dispatcher that
// completed the event has finished calling its waiters.
void FGraphEvent::SyncWithDispatch()
{
	std::lock_guard Lock(Mutex);
}

void FBaseGraphTask::ConditionalQueueTask()
{
	// Whoever lowers the count from 1 to 0 queues the task, so it is queued once. From then on
	// another thread may run and delete it, so nothing here may touch it again.
	if (NumberOfPrerequisitesOutstanding.fetch_sub(1, std::memory_order_acq_rel) == 1)
	{
		FTaskGraphInterface::Get().QueueTask(this, ThreadToExecuteOn);
	}
}

void FBaseGraphTask::SetupPrereqs(const FGraphEventArray* Prerequisites, bool bUnlock)
{
	if (Prerequisites)
	{
		// The whole count goes in before any registration, because a prerequisite can complete on
		// another thread as soon as AddSubsequent returns, and its decrement must find its share
		// in place. Null and finished prerequisites are subtracted straight away.
		NumberOfPrerequisitesOutstanding.fetch_add(Prerequisites->Num(), std::memory_order_relaxed);
		for (const FGraphEventRef& Prerequisite : *Prerequisites)
		{
			if (!Prerequisite.IsValid() || !Prerequisite->AddSubsequent(this))
			{
				ConditionalQueueTask();
			}
		}
	}
	if (bUnlock)
	{
		// Drops the extra count that kept the task from being queued while its prerequisites were
		// being registered.
		ConditionalQueueTask();
	}
}

FGraphEventRef FFunctionGraphTask::CreateAndDispatchWhenReady(FTaskFunction InFunction, TStatId InStatId,
	const FGraphEventArray* InPrerequisites, ENamedThreads::Type InDesiredThread)
{
	return DispatchFunction(std::move(InFunction), InPrerequisites, InDesiredThread, InStatId);
}

FGraphEventRef FFunctionGraphTask::CreateAndDispatchWhenReady(FTaskFunction InFunction, TStatId InStatId,
	const FGraphEventRef& InPrerequisite, ENamedThreads::Type InDesiredThread)
{
	FGraphEventArray Prerequisites;
	Prerequisites.Add(InPrerequisite);
	return DispatchFunction(std::move(InFunction), &Prerequisites, InDesiredThread, InStatId);
}

FGraphEventRef FFunctionGraphTask::CreateAndDispatchWhenReady(FTaskFunctionWithContext InFunction, TStatId InStatId,
	const FGraphEventArray* InPrerequisites, ENamedThreads::Type InDesiredThread)
{
	return DispatchFunction(std::move(InFunction), InPrerequisites, InDesiredThread, InStatId);
}

FGraphEventRef FFunctionGraphTask::CreateAndDispatchWhenReady(FTaskFunctionWithContext InFunction, TStatId InStatId,
	const FGraphEventRef& InPrerequisite, ENamedThreads::Type InDesiredThread)
{
	FGraphEventArray Prerequisites;
	Prerequisites.Add(InPrerequisite);
	return DispatchFunction(std::move(InFunction), &Prerequisites, InDesiredThread, InStatId);
}

void FTaskGraphInterface::Startup(int32 NumThreads)
{
	std::lock_guard Lock(GGraphMutex);
	if (GTaskGraph.load())
	{
		return;
	}
	GTaskGraph.store(new FTaskGraphImplementation(NumThreads > 0 ? NumThreads : DefaultWorkerCount()));
}

void FTaskGraphInterface::Shutdown()
{
	std::lock_guard Lock(GGraphMutex);
	FTaskGraphImplementation* Graph = GTaskGraph.load();
	if (!Graph)
	{
		return;
	}
	// The pointer stays set while the queues drain, since running tasks reach the graph through
	// Get. Clearing it first would make Get call Startup, which needs the mutex held here.
	Graph->StopAndJoin();
	GTaskGraph.store(nullptr);
	delete Graph;
}

bool FTaskGraphInterface::IsRunning()
{
	return GTaskGraph.load() != nullptr;
}

FTaskGraphInterface& FTaskGraphInterface::Get()
{
	if (FTaskGraphImplementation* Graph = GTaskGraph.load())
	{
		return *Graph;
	}
	// Several threads may get here together; Startup tests again under its mutex, so one graph is
	// made.
	Startup();
	return *GTaskGraph.load();
}
