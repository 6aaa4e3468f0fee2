/*
 * Runs queued work on a fixed set of threads, with one queue for each priority, and holds a
 * process-wide pool that is created on first use. AddQueuedWork stores an item and wakes a thread,
 * and ThreadLoop takes items out and runs them without holding the lock. Mutex guards the queues
 * and bStopping. Destroy abandons whatever has not started and then removes the threads.
 */
#include "Misc/QueuedThreadPool.h"
#include "Containers/UnrealString.h"
#include "HAL/Runnable.h"
#include "HAL/RunnableThread.h"
#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	class FQueuedThreadPoolBase final : public FQueuedThreadPool
	{
		class FPoolThread final : public FRunnable
		{
		public:
			explicit FPoolThread(FQueuedThreadPoolBase& InPool) : Pool(InPool) {}
			uint32 Run() override
			{
				Pool.ThreadLoop();
				return 0;
			}

		private:
			FQueuedThreadPoolBase& Pool;
		};

	public:
		~FQueuedThreadPoolBase() override { Destroy(); }

		bool Create(uint32 InNumQueuedThreads, uint32 StackSize, EThreadPriority ThreadPriority, const TCHAR* Name) override
		{
			check(InNumQueuedThreads > 0);
			{
				std::lock_guard Lock(Mutex);
				check(Threads.empty());
				// Cleared here so that a destroyed pool can be created again.
				bStopping = false;
			}
			for (uint32 Index = 0; Index < InNumQueuedThreads; ++Index)
			{
				FPoolThread* Runnable = new FPoolThread(*this);
				const FString ThreadName = FString::Printf(TEXT("%s %u"), Name ? Name : TEXT("Pool"), Index);
				FRunnableThread* Thread = FRunnableThread::Create(Runnable, *ThreadName, StackSize, ThreadPriority);
				if (!Thread)
				{
					// Not yet in Runnables, so Destroy, which undoes the threads started so far,
					// would not free it.
					delete Runnable;
					Destroy();
					return false;
				}
				Runnables.push_back(Runnable);
				Threads.push_back(Thread);
			}
			return true;
		}

		// A second call finds everything empty, so the destructor may follow an explicit call.
		void Destroy() override
		{
			std::vector<IQueuedWork*> Abandoned;
			{
				std::lock_guard Lock(Mutex);
				bStopping = true;
				for (std::deque<IQueuedWork*>& Queue : Queues)
				{
					Abandoned.insert(Abandoned.end(), Queue.begin(), Queue.end());
					Queue.clear();
				}
			}
			Condition.notify_all();
			// Called outside the lock, so an Abandon that calls back into the pool does not
			// deadlock.
			for (IQueuedWork* Work : Abandoned)
			{
				Work->Abandon();
			}
			// Threads go before the runnables, because a thread runs inside its runnable's Run.
			for (FRunnableThread* Thread : Threads)
			{
				delete Thread;
			}
			Threads.clear();
			for (FPoolThread* Runnable : Runnables)
			{
				delete Runnable;
			}
			Runnables.clear();
		}

		void AddQueuedWork(IQueuedWork* InQueuedWork, EQueuedWorkPriority InPriority) override
		{
			check(InQueuedWork);
			// A priority past the end falls into the last band.
			const size_t Band = std::min<size_t>(static_cast<size_t>(InPriority), NumBands - 1);
			{
				std::lock_guard Lock(Mutex);
				if (!bStopping)
				{
					Queues[Band].push_back(InQueuedWork);
					Condition.notify_one();
					return;
				}
			}
			// The pool is stopping, so the item is abandoned at once rather than left in a queue
			// that no thread will read.
			InQueuedWork->Abandon();
		}

		// True means the item was still waiting and this pool will not run it; false means it was
		// not in a queue, for instance because a thread had already taken it.
		bool RetractQueuedWork(IQueuedWork* InQueuedWork) override
		{
			std::lock_guard Lock(Mutex);
			for (std::deque<IQueuedWork*>& Queue : Queues)
			{
				const auto It = std::find(Queue.begin(), Queue.end(), InQueuedWork);
				if (It != Queue.end())
				{
					Queue.erase(It);
					return true;
				}
			}
			return false;
		}

		int32 GetNumThreads() const override { return static_cast<int32>(Threads.size()); }

	private:
		static constexpr size_t NumBands = static_cast<size_t>(EQueuedWorkPriority::Count);

		void ThreadLoop()
		{
			std::unique_lock Lock(Mutex);
			for (;;)
			{
				if (bStopping)
				{
					return;
				}
				IQueuedWork* Work = nullptr;
				// Starts from band 0 each time, so a later band is served only when the earlier
				// ones are empty.
				for (std::deque<IQueuedWork*>& Queue : Queues)
				{
					if (!Queue.empty())
					{
						Work = Queue.front();
						Queue.pop_front();
						break;
					}
				}
				if (!Work)
				{
					// Releases the lock while asleep. The loop then tests bStopping and the queues
					// again, so a wakeup without work does no harm.
					Condition.wait(Lock);
					continue;
				}
				Lock.unlock();
				// Work is not touched after this call, and the lock is free, so the item may queue
				// more work.
				Work->DoThreadedWork();
				Lock.lock();
			}
		}

		std::mutex Mutex;
		std::condition_variable Condition;
		std::deque<IQueuedWork*> Queues[NumBands];
		bool bStopping = false;
		std::vector<FPoolThread*> Runnables;
		std::vector<FRunnableThread*> Threads;
	};

	std::mutex GGlobalPoolMutex;
	std::atomic<FQueuedThreadPool*> GGlobalPool{nullptr};
}

FGlobalThreadPool GThreadPool;

FQueuedThreadPool* FQueuedThreadPool::Allocate()
{
	return new FQueuedThreadPoolBase;
}

FQueuedThreadPool* FGlobalThreadPool::Get() const
{
	if (FQueuedThreadPool* Pool = GGlobalPool.load(std::memory_order_acquire))
	{
		return Pool;
	}
	std::lock_guard Lock(GGlobalPoolMutex);
	// Another thread may have made the pool while this one waited for the lock.
	if (FQueuedThreadPool* Pool = GGlobalPool.load())
	{
		return Pool;
	}
	FQueuedThreadPool* Pool = FQueuedThreadPool::Allocate();
	// Leaves one hardware thread free but makes at least two: 8 gives 7, and an unknown count,
	// reported as 0, gives 2.
	const int32 NumThreads = std::max(2, static_cast<int32>(std::thread::hardware_concurrency()) - 1);
	verify(Pool->Create(static_cast<uint32>(NumThreads), 0, TPri_Normal, TEXT("PoolThread")));
	// Published only after Create, and pairs with the acquire load above, so a thread that sees
	// the pointer sees a finished pool.
	GGlobalPool.store(Pool, std::memory_order_release);
	return Pool;
}

void FGlobalThreadPool::Shutdown()
{
	std::lock_guard Lock(GGlobalPoolMutex);
	// Clears the pointer first, so a later Get builds a new pool; pointers handed out earlier must
	// no longer be used.
	if (FQueuedThreadPool* Pool = GGlobalPool.exchange(nullptr))
	{
		Pool->Destroy();
		delete Pool;
	}
}
