/*
 * Runs a callable on the task graph, on the thread pool or on a thread of its own. LaunchAsync
 * picks the route from the execution mode, and AsyncTask is the fire-and-forget form that also
 * cleans up after dedicated threads. The graph routes return an event to wait on; the thread and
 * pool routes return an empty reference, so there completion shows only through what the job
 * itself does.
 */
#include "Async/Async.h"
#include "HAL/Event.h"
#include "HAL/Runnable.h"
#include "HAL/RunnableThread.h"
#include "Misc/QueuedThreadPool.h"

#include <atomic>

namespace
{
	class FAsyncGraphTask
	{
	public:
		FAsyncGraphTask(ENamedThreads::Type InThread, TUniqueFunction<void()>&& InFunction)
			: Function(std::move(InFunction)), DesiredThread(InThread)
		{
		}
		void DoTask(ENamedThreads::Type, const FGraphEventRef&) { Function(); }
		ENamedThreads::Type GetDesiredThread() const { return DesiredThread; }
		static ESubsequentsMode::Type GetSubsequentsMode() { return ESubsequentsMode::FireAndForget; }
		TStatId GetStatId() const { return TStatId(); }

	private:
		TUniqueFunction<void()> Function;
		ENamedThreads::Type DesiredThread;
	};

	// Pool work that runs even when abandoned, so its future is always set.
	class FAsyncPoolWork final : public IQueuedWork
	{
	public:
		explicit FAsyncPoolWork(TUniqueFunction<void()>&& InJob) : Job(std::move(InJob)) {}
		void DoThreadedWork() override
		{
			Job();
			delete this;
		}
		void Abandon() override { DoThreadedWork(); }

	private:
		TUniqueFunction<void()> Job;
	};

	// Owns its thread; once done, a graph task joins the thread and deletes both.
	class FAsyncThreadRunnable final : public FRunnable
	{
	public:
		explicit FAsyncThreadRunnable(TUniqueFunction<void()>&& InJob) : Job(std::move(InJob)) {}

		void Start()
		{
			FRunnableThread* NewThread = FRunnableThread::Create(this, TEXT("AsyncThread"));
			if (!NewThread)
			{
				// No thread to be had: run here so the future is still set.
				Job();
				// Without a thread Exit will not run, so the object has to free itself.
				delete this;
				return;
			}
			// The new thread may already have finished Job and be blocked in Exit, which needs
			// this pointer. Once Trigger lets it go on, the cleanup task may delete this object,
			// so Start must touch no member afterwards.
			Thread.store(NewThread);
			ThreadKnown->Trigger();
		}

		uint32 Run() override
		{
			Job();
			return 0;
		}

		void Exit() override
		{
			ThreadKnown->Wait();
			FRunnableThread* Self = Thread.load();
			FAsyncThreadRunnable* Runnable = this;
			// Exit runs on the very thread that has to be joined, and a thread cannot join itself,
			// so a background task does the deletion. The thread goes first because it still uses
			// the runnable.
			AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask, [Self, Runnable]
				{
					delete Self;
					delete Runnable;
				});
		}

	private:
		TUniqueFunction<void()> Job;
		std::atomic<FRunnableThread*> Thread{nullptr};
		FEventRef ThreadKnown{EEventMode::ManualReset};
	};
}

void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function)
{
	TGraphTask<FAsyncGraphTask>::CreateTask().ConstructAndDispatchWhenReady(Thread, std::move(Function));
}

FGraphEventRef QLX::Private::LaunchAsync(EAsyncExecution Execution, TUniqueFunction<void()> Job)
{
	switch (Execution)
	{
	case EAsyncExecution::TaskGraph:
		return FFunctionGraphTask::CreateAndDispatchWhenReady(std::move(Job), TStatId(), nullptr, ENamedThreads::AnyThread);
	case EAsyncExecution::TaskGraphMainThread:
		return FFunctionGraphTask::CreateAndDispatchWhenReady(std::move(Job), TStatId(), nullptr, ENamedThreads::GameThread);
	case EAsyncExecution::Thread:
	case EAsyncExecution::ThreadIfForkSafe:
		(new FAsyncThreadRunnable(std::move(Job)))->Start();
		return FGraphEventRef();
	case EAsyncExecution::ThreadPool:
	case EAsyncExecution::LargeThreadPool:
		GThreadPool->AddQueuedWork(new FAsyncPoolWork(std::move(Job)));
		return FGraphEventRef();
	}
	checkNoEntry();
}
