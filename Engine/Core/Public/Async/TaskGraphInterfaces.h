#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/AssertionMacros.h"
#include "Stats/Stats.h"
#include "Templates/Function.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

class FEvent;
class FGraphEvent;
class FBaseGraphTask;

namespace ENamedThreads
{
	enum Type : int32
	{
		UnusedAnchor = -1,
		// Named threads. The server has no render or RHI thread: their tasks
		// go to the game thread.
		RHIThread = 0,
		GameThread = 1,
		ActualRenderingThread = 2,

		AnyThread = 0xff,

		MainQueue = 0x000,
		LocalQueue = 0x100,
		ThreadIndexMask = 0xff,
		QueueIndexMask = 0x100,

		NormalTaskPriority = 0x000,
		HighTaskPriority = 0x200,
		TaskPriorityMask = 0x200,

		NormalThreadPriority = 0x000,
		HighThreadPriority = 0x400,
		BackgroundThreadPriority = 0x800,
		ThreadPriorityMask = 0xC00,

		GameThread_Local = GameThread | LocalQueue,
		ActualRenderingThread_Local = ActualRenderingThread | LocalQueue,

		AnyHiPriThreadNormalTask = AnyThread | HighThreadPriority | NormalTaskPriority,
		AnyHiPriThreadHiPriTask = AnyThread | HighThreadPriority | HighTaskPriority,
		AnyNormalThreadNormalTask = AnyThread | NormalThreadPriority | NormalTaskPriority,
		AnyNormalThreadHiPriTask = AnyThread | NormalThreadPriority | HighTaskPriority,
		AnyBackgroundThreadNormalTask = AnyThread | BackgroundThreadPriority | NormalTaskPriority,
		AnyBackgroundHiPriTask = AnyThread | BackgroundThreadPriority | HighTaskPriority,
	};

	inline constexpr Type GetThreadIndex(Type ThreadAndIndex) { return Type(ThreadAndIndex & ThreadIndexMask); }
	inline constexpr bool IsAnyThread(Type ThreadAndIndex) { return GetThreadIndex(ThreadAndIndex) == AnyThread; }
	inline constexpr int32 GetQueueIndex(Type ThreadAndIndex) { return (ThreadAndIndex & QueueIndexMask) >> 8; }
	inline constexpr bool IsHighTaskPriority(Type ThreadAndIndex) { return (ThreadAndIndex & TaskPriorityMask) != 0; }
	// 0 high, 1 normal, 2 background.
	inline constexpr int32 GetThreadPriorityIndex(Type ThreadAndIndex)
	{
		const int32 Bits = ThreadAndIndex & ThreadPriorityMask;
		return Bits == HighThreadPriority ? 0 : (Bits == BackgroundThreadPriority ? 2 : 1);
	}
	inline constexpr Type GetRenderThread() { return GameThread; }
	inline constexpr Type GetRenderThread_Local() { return GameThread_Local; }
}

namespace ESubsequentsMode
{
	enum Type
	{
		// The task has a completion event others may wait on or depend on.
		TrackSubsequents,
		// No completion event: nothing can wait for the task.
		FireAndForget,
	};
}

// Shared handle to a graph event; empty for fire-and-forget tasks.
class FGraphEventRef
{
public:
	FGraphEventRef() = default;
	explicit FGraphEventRef(std::shared_ptr<FGraphEvent> InEvent) : Event(std::move(InEvent)) {}

	FGraphEvent* GetReference() const { return Event.get(); }
	FGraphEvent* operator->() const
	{
		check(Event);
		return Event.get();
	}
	FGraphEvent& operator*() const
	{
		check(Event);
		return *Event;
	}
	bool IsValid() const { return Event != nullptr; }
	explicit operator bool() const { return IsValid(); }
	void SafeRelease() { Event.reset(); }
	bool operator==(const FGraphEventRef& Other) const { return Event == Other.Event; }

private:
	std::shared_ptr<FGraphEvent> Event;
};

using FGraphEventArray = TArray<FGraphEventRef>;

namespace QLX::TaskGraph
{
	// Something blocked until an event completes; woken under the event's lock.
	class IEventWaiter
	{
	public:
		virtual void Wake() = 0;

	protected:
		~IEventWaiter() = default;
	};
}

// Completes once: tasks that name it as a prerequisite are released and
// threads waiting on it return. Thread-safe.
class FGraphEvent : public std::enable_shared_from_this<FGraphEvent>
{
public:
	static FGraphEventRef CreateGraphEvent();

	bool IsComplete() const { return bComplete.load(std::memory_order_acquire); }

	// Blocks until complete. On the game thread it runs queued game-thread
	// tasks meanwhile; on a worker it runs other worker tasks.
	void Wait(ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread);
	// As Wait, giving up after TimeoutSeconds of real time; true if complete.
	bool WaitFor(double TimeoutSeconds, ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread);

	// Called by a running task on its own completion event: the event then
	// completes only once EventToWaitFor has too.
	void DontCompleteUntil(FGraphEventRef EventToWaitFor);

	// Completes the event (or, after DontCompleteUntil, arranges for it to
	// complete later). Used directly for events made by CreateGraphEvent.
	void DispatchSubsequents(ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread);

	// Internal: false if already complete (the task was not added).
	bool AddSubsequent(FBaseGraphTask* Task);
	bool AddWaiter(QLX::TaskGraph::IEventWaiter* Waiter);
	void RemoveWaiter(QLX::TaskGraph::IEventWaiter* Waiter);
	// Returns once a concurrent DispatchSubsequents has finished waking waiters.
	void SyncWithDispatch();

private:
	std::mutex Mutex;
	std::atomic<bool> bComplete{false};
	std::vector<FBaseGraphTask*> Subsequents;
	std::vector<QLX::TaskGraph::IEventWaiter*> Waiters;
	std::vector<FGraphEventRef> EventsToWaitFor;
};

// A queued unit of work. It is queued once all its prerequisites (and the
// hold that creation keeps until the task is fully built) are released.
class FBaseGraphTask
{
public:
	virtual ~FBaseGraphTask() = default;

	// Runs the task on CurrentThread and deletes it.
	virtual void ExecuteTask(ENamedThreads::Type CurrentThread) = 0;

	ENamedThreads::Type GetThreadToExecuteOn() const { return ThreadToExecuteOn; }

	// One prerequisite (or the creation hold) is done.
	void ConditionalQueueTask();

protected:
	FBaseGraphTask() = default;

	void SetThreadToExecuteOn(ENamedThreads::Type Thread) { ThreadToExecuteOn = Thread; }
	// Registers with each prerequisite; releases the creation hold if bUnlock.
	void SetupPrereqs(const FGraphEventArray* Prerequisites, bool bUnlock);

private:
	std::atomic<int32> NumberOfPrerequisitesOutstanding{1};
	ENamedThreads::Type ThreadToExecuteOn = ENamedThreads::AnyThread;
};

// A task object of class TTask, which provides:
//   void DoTask(ENamedThreads::Type CurrentThread, const FGraphEventRef& MyCompletionGraphEvent);
//   ENamedThreads::Type GetDesiredThread();
//   static ESubsequentsMode::Type GetSubsequentsMode();
//   TStatId GetStatId() const;
// The task object is destroyed right after DoTask, before the completion
// event fires.
template <typename TTask>
class TGraphTask final : public FBaseGraphTask
{
public:
	class FConstructor
	{
	public:
		template <typename... ArgTypes>
		FGraphEventRef ConstructAndDispatchWhenReady(ArgTypes&&... Args)
		{
			::new (static_cast<void*>(Owner->TaskStorage)) TTask(std::forward<ArgTypes>(Args)...);
			return Owner->Setup(Prerequisites, true);
		}

		// Built and registered but not queued until Unlock().
		template <typename... ArgTypes>
		TGraphTask* ConstructAndHold(ArgTypes&&... Args)
		{
			::new (static_cast<void*>(Owner->TaskStorage)) TTask(std::forward<ArgTypes>(Args)...);
			Owner->Setup(Prerequisites, false);
			return Owner;
		}

		FConstructor(const FConstructor&) = delete;
		FConstructor& operator=(const FConstructor&) = delete;

	private:
		friend class TGraphTask;
		FConstructor(TGraphTask* InOwner, const FGraphEventArray* InPrerequisites)
			: Owner(InOwner), Prerequisites(InPrerequisites)
		{
		}

		TGraphTask* Owner;
		const FGraphEventArray* Prerequisites;
	};

	static FConstructor CreateTask(const FGraphEventArray* Prerequisites = nullptr,
		ENamedThreads::Type /*CurrentThreadIfKnown*/ = ENamedThreads::AnyThread)
	{
		FGraphEventRef Completion;
		if (TTask::GetSubsequentsMode() == ESubsequentsMode::TrackSubsequents)
		{
			Completion = FGraphEvent::CreateGraphEvent();
		}
		return FConstructor(new TGraphTask(std::move(Completion)), Prerequisites);
	}

	// Releases a task made with ConstructAndHold.
	void Unlock(ENamedThreads::Type /*CurrentThreadIfKnown*/ = ENamedThreads::AnyThread) { ConditionalQueueTask(); }

	FGraphEventRef GetCompletionEvent() const { return Subsequents; }

	void ExecuteTask(ENamedThreads::Type CurrentThread) override
	{
		TTask& Task = GetTask();
		{
			// Time of the task goes to its stat.
			FScopeCycleCounter Scope(Task.GetStatId());
			Task.DoTask(CurrentThread, Subsequents);
		}
		Task.~TTask();
		FGraphEventRef Completion = std::move(Subsequents);
		delete this;
		if (Completion.IsValid())
		{
			Completion->DispatchSubsequents(CurrentThread);
		}
	}

private:
	explicit TGraphTask(FGraphEventRef InSubsequents) : Subsequents(std::move(InSubsequents)) {}

	TTask& GetTask() { return *std::launder(reinterpret_cast<TTask*>(TaskStorage)); }

	FGraphEventRef Setup(const FGraphEventArray* Prerequisites, bool bUnlock)
	{
		FGraphEventRef Completion = Subsequents; // the task may run and delete itself below
		SetThreadToExecuteOn(GetTask().GetDesiredThread());
		SetupPrereqs(Prerequisites, bUnlock);
		return Completion;
	}

	alignas(TTask) unsigned char TaskStorage[sizeof(TTask)];
	FGraphEventRef Subsequents;
};

// A task that does nothing; useful to join several events into one.
class FNullGraphTask
{
public:
	FNullGraphTask(const TStatId&, ENamedThreads::Type InDesiredThread) : DesiredThread(InDesiredThread) {}
	void DoTask(ENamedThreads::Type, const FGraphEventRef&) {}
	ENamedThreads::Type GetDesiredThread() const { return DesiredThread; }
	static ESubsequentsMode::Type GetSubsequentsMode() { return ESubsequentsMode::TrackSubsequents; }
	TStatId GetStatId() const { return TStatId(); }

private:
	ENamedThreads::Type DesiredThread;
};

// Runs a function as a graph task.
class FFunctionGraphTask
{
public:
	using FTaskFunction = TUniqueFunction<void()>;
	using FTaskFunctionWithContext = TUniqueFunction<void(ENamedThreads::Type, const FGraphEventRef&)>;

	static FGraphEventRef CreateAndDispatchWhenReady(FTaskFunction InFunction, TStatId InStatId = TStatId(),
		const FGraphEventArray* InPrerequisites = nullptr, ENamedThreads::Type InDesiredThread = ENamedThreads::AnyThread);
	static FGraphEventRef CreateAndDispatchWhenReady(FTaskFunction InFunction, TStatId InStatId,
		const FGraphEventRef& InPrerequisite, ENamedThreads::Type InDesiredThread = ENamedThreads::AnyThread);
	static FGraphEventRef CreateAndDispatchWhenReady(FTaskFunctionWithContext InFunction, TStatId InStatId = TStatId(),
		const FGraphEventArray* InPrerequisites = nullptr, ENamedThreads::Type InDesiredThread = ENamedThreads::AnyThread);
	static FGraphEventRef CreateAndDispatchWhenReady(FTaskFunctionWithContext InFunction, TStatId InStatId,
		const FGraphEventRef& InPrerequisite, ENamedThreads::Type InDesiredThread = ENamedThreads::AnyThread);
};

// The task graph: a pool of worker threads for AnyThread tasks (hardware
// threads - 1, at least 2) and a queue of game-thread tasks that only the
// game thread runs, when it calls ProcessThreadUntilIdle or waits on an event.
// Worker tasks are taken by thread priority (high, normal, background), then
// task priority; game-thread tasks run in the order they were queued.
class FTaskGraphInterface
{
public:
	// Starts the workers (0: the default count). Get() starts them on first use.
	static void Startup(int32 NumThreads = 0);
	// From the game thread. Workers finish every queued worker task (and the
	// ones those queue) while the game thread keeps running game-thread tasks;
	// then workers are joined and whatever is left in either queue runs on the
	// game thread. A later Get() starts a new graph.
	static void Shutdown();
	static bool IsRunning();
	static FTaskGraphInterface& Get();

	virtual ~FTaskGraphInterface() = default;

	virtual void QueueTask(FBaseGraphTask* Task, ENamedThreads::Type ThreadToExecuteOn,
		ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread) = 0;
	virtual int32 GetNumWorkerThreads() = 0;
	virtual ENamedThreads::Type GetCurrentThreadIfKnown(bool bLocalQueue = false) = 0;

	// Runs queued game-thread tasks until the queue is empty, including tasks
	// queued by the tasks it runs. Game thread only; other named threads map
	// to the game thread.
	virtual void ProcessThreadUntilIdle(ENamedThreads::Type CurrentThread) = 0;

	virtual void WaitUntilTaskCompletes(const FGraphEventRef& Task,
		ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread) = 0;
	// Gives up after TimeoutSeconds of real time; true if the task completed.
	virtual bool WaitUntilTaskCompletesFor(const FGraphEventRef& Task, double TimeoutSeconds,
		ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread) = 0;
	virtual void WaitUntilTasksComplete(const FGraphEventArray& Tasks,
		ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread) = 0;
	// Triggers InEvent (from a task on TriggerThread) once every task is done.
	virtual void TriggerEventWhenTasksComplete(FEvent* InEvent, const FGraphEventArray& Tasks,
		ENamedThreads::Type CurrentThreadIfKnown = ENamedThreads::AnyThread,
		ENamedThreads::Type TriggerThread = ENamedThreads::AnyHiPriThreadHiPriTask) = 0;
};
