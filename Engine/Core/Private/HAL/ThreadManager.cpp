/*
 * Keeps the map from kernel thread id to FRunnableThread and remembers which thread is the game
 * thread. Threads add themselves when they start and remove themselves before they end, with one
 * mutex guarding the map. The game thread is no FRunnableThread, so its id lives in a global and
 * its name is answered separately.
 */
#include "HAL/ThreadManager.h"
#include "HAL/PlatformTLS.h"
#include "HAL/RunnableThread.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

uint32 GGameThreadId = 0;
bool GIsGameThreadIdInitialized = false;

namespace
{
	struct FThreadRegistry
	{
		mutable std::mutex Mutex;
		std::unordered_map<uint32, FRunnableThread*> Threads;
	};

	FThreadRegistry& GetRegistry()
	{
		// Never destroyed: threads may still unregister during static destruction.
		static FThreadRegistry* Registry = new FThreadRegistry;
		return *Registry;
	}

	// The thread that loads the core is the game thread until told otherwise.
	struct FGameThreadInit
	{
		FGameThreadInit() { SetGameThread(); }
	} GGameThreadInit;
}

FThreadManager& FThreadManager::Get()
{
	static FThreadManager Manager;
	return Manager;
}

void FThreadManager::AddThread(uint32 ThreadId, FRunnableThread* Thread)
{
	FThreadRegistry& Registry = GetRegistry();
	std::lock_guard Lock(Registry.Mutex);
	// The system can reuse the id of an ended thread, so an entry under the same id is replaced.
	Registry.Threads[ThreadId] = Thread;
}

void FThreadManager::RemoveThread(FRunnableThread* Thread)
{
	FThreadRegistry& Registry = GetRegistry();
	std::lock_guard Lock(Registry.Mutex);
	// The map is keyed by id but the caller has a pointer, hence the linear search. An unknown
	// thread is ignored.
	for (auto It = Registry.Threads.begin(); It != Registry.Threads.end(); ++It)
	{
		if (It->second == Thread)
		{
			Registry.Threads.erase(It);
			return;
		}
	}
}

int32 FThreadManager::NumThreads() const
{
	FThreadRegistry& Registry = GetRegistry();
	std::lock_guard Lock(Registry.Mutex);
	return static_cast<int32>(Registry.Threads.size());
}

// The visitor runs with the registry locked, so it must not call manager methods that take this
// lock, nor create a thread and wait for it to register.
void FThreadManager::ForEachThread(const std::function<void(uint32, FRunnableThread*)>& Visitor) const
{
	FThreadRegistry& Registry = GetRegistry();
	std::lock_guard Lock(Registry.Mutex);
	for (const auto& [Id, Thread] : Registry.Threads)
	{
		Visitor(Id, Thread);
	}
}

FString FThreadManager::GetThreadName(uint32 ThreadId)
{
	if (GIsGameThreadIdInitialized && ThreadId == std::atomic_ref<uint32>(GGameThreadId).load())
	{
		return FString(TEXT("GameThread"));
	}
	FThreadRegistry& Registry = GetRegistry();
	std::lock_guard Lock(Registry.Mutex);
	const auto It = Registry.Threads.find(ThreadId);
	// Read under the lock, so the thread can't unregister while its name is fetched. Unknown ids
	// give an empty string.
	return It != Registry.Threads.end() ? It->second->GetThreadName() : FString();
}

void SetGameThread()
{
	std::atomic_ref<uint32>(GGameThreadId).store(FPlatformTLS::GetCurrentThreadId());
	std::atomic_ref<bool>(GIsGameThreadIdInitialized).store(true);
}

bool IsInGameThread()
{
	// Relaxed order is enough because the id is just compared and no other data is read on the
	// strength of it.
	return FPlatformTLS::GetCurrentThreadId() == std::atomic_ref<uint32>(GGameThreadId).load(std::memory_order_relaxed);
}
