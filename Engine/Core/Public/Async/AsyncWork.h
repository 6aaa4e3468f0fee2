#pragma once

#include "CoreTypes.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/ThreadSafeCounter.h"
#include "Misc/AssertionMacros.h"
#include "Misc/QueuedThreadPool.h"
#include "Stats/Stats.h"

#include <utility>

// Base for tasks that must run even when their pool is torn down: Abandon
// runs the work instead of dropping it.
class FNonAbandonableTask
{
public:
	bool CanAbandon() { return false; }
	void Abandon() {}
};

// Runs a TTask (with DoWork(), CanAbandon(), Abandon()) once, then deletes
// itself. Create with new; never delete it yourself.
template <typename TTask>
class FAutoDeleteAsyncTask final : private IQueuedWork
{
public:
	template <typename... ArgTypes>
	explicit FAutoDeleteAsyncTask(ArgTypes&&... Args) : Task(std::forward<ArgTypes>(Args)...)
	{
	}

	// Runs here and now, then deletes the task.
	void StartSynchronousTask() { DoWork(); }

	// Queues on the pool (the global one by default); the task deletes itself
	// once run or abandoned.
	void StartBackgroundTask(FQueuedThreadPool* InQueuedPool = GThreadPool,
		EQueuedWorkPriority InPriority = EQueuedWorkPriority::Normal)
	{
		check(InQueuedPool);
		InQueuedPool->AddQueuedWork(this, InPriority);
	}

	TTask& GetTask() { return Task; }

private:
	void DoWork()
	{
		Task.DoWork();
		delete this;
	}
	void DoThreadedWork() override { DoWork(); }
	void Abandon() override
	{
		if (Task.CanAbandon())
		{
			Task.Abandon();
			delete this;
		}
		else
		{
			DoWork();
		}
	}

	TTask Task;
};

// A TTask run in the background and owned by the caller, who must see it
// finish (EnsureCompletion, or IsDone() true) before deleting it.
template <typename TTask>
class FAsyncTask final : private IQueuedWork
{
public:
	template <typename... ArgTypes>
	explicit FAsyncTask(ArgTypes&&... Args) : Task(std::forward<ArgTypes>(Args)...)
	{
	}

	~FAsyncTask() override
	{
		check(IsIdle());
		if (DoneEvent)
		{
			FPlatformProcess::ReturnSynchEventToPool(DoneEvent);
		}
	}

	FAsyncTask(const FAsyncTask&) = delete;
	FAsyncTask& operator=(const FAsyncTask&) = delete;

	TTask& GetTask() { return Task; }
	const TTask& GetTask() const { return Task; }

	void StartSynchronousTask() { Start(true, nullptr, EQueuedWorkPriority::Normal); }
	void StartBackgroundTask(FQueuedThreadPool* InQueuedPool = GThreadPool,
		EQueuedWorkPriority InPriority = EQueuedWorkPriority::Normal)
	{
		Start(false, InQueuedPool, InPriority);
	}

	// Waits for the work. Work still queued is taken back and, if
	// bDoWorkOnThisThreadIfNotStarted, run here; otherwise it is abandoned.
	void EnsureCompletion(bool bDoWorkOnThisThreadIfNotStarted = true)
	{
		FQueuedThreadPool* Pool = QueuedPool;
		if (Pool && Pool->RetractQueuedWork(this))
		{
			QueuedPool = nullptr;
			if (bDoWorkOnThisThreadIfNotStarted)
			{
				DoWork();
			}
			else
			{
				Abandon();
			}
		}
		SyncCompletion();
	}

	// Takes back work that has not started; true if it was.
	bool Cancel()
	{
		FQueuedThreadPool* Pool = QueuedPool;
		if (Pool && Pool->RetractQueuedWork(this))
		{
			QueuedPool = nullptr;
			FinishThreadedWork();
			return true;
		}
		return false;
	}

	// Waits at most TimeLimitSeconds of real time; true if the work finished.
	bool WaitCompletionWithTimeout(float TimeLimitSeconds)
	{
		if (IsDone())
		{
			SyncCompletion();
			return true;
		}
		const uint32 Ms = TimeLimitSeconds <= 0.0f ? 0u : static_cast<uint32>(TimeLimitSeconds * 1000.0f);
		if (DoneEvent && DoneEvent->Wait(Ms))
		{
			SyncCompletion();
			return true;
		}
		return false;
	}

	bool IsWorkDone() const { return WorkNotFinishedCounter.GetValue() == 0; }
	bool IsDone()
	{
		if (!IsWorkDone())
		{
			return false;
		}
		SyncCompletion();
		return true;
	}
	bool IsIdle() const { return IsWorkDone() && QueuedPool == nullptr; }

private:
	void Start(bool bForceSynchronous, FQueuedThreadPool* InQueuedPool, EQueuedWorkPriority InPriority)
	{
		check(IsIdle());
		WorkNotFinishedCounter.Increment();
		if (bForceSynchronous || !InQueuedPool)
		{
			QueuedPool = nullptr;
			DoWork();
			return;
		}
		if (!DoneEvent)
		{
			DoneEvent = FPlatformProcess::GetSynchEventFromPool(true);
		}
		DoneEvent->Reset();
		QueuedPool = InQueuedPool;
		InQueuedPool->AddQueuedWork(this, InPriority);
	}

	void DoWork()
	{
		Task.DoWork();
		FinishThreadedWork();
	}

	void FinishThreadedWork()
	{
		check(WorkNotFinishedCounter.GetValue() == 1);
		// Work run from a pool is synced through the event: the owner waits on
		// it before deleting us, so the trigger is our last access.
		FEvent* Event = QueuedPool ? DoneEvent : nullptr;
		WorkNotFinishedCounter.Decrement();
		if (Event)
		{
			Event->Trigger();
		}
	}

	void SyncCompletion()
	{
		if (QueuedPool)
		{
			check(DoneEvent);
			DoneEvent->Wait();
			QueuedPool = nullptr;
		}
		check(IsWorkDone());
	}

	void DoThreadedWork() override { DoWork(); }
	void Abandon() override
	{
		if (Task.CanAbandon())
		{
			Task.Abandon();
			FinishThreadedWork();
		}
		else
		{
			DoWork();
		}
	}

	TTask Task;
	FThreadSafeCounter WorkNotFinishedCounter;
	FEvent* DoneEvent = nullptr;
	FQueuedThreadPool* QueuedPool = nullptr;
};
