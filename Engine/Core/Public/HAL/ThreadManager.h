#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <functional>

class FRunnableThread;

// Registry of the live FRunnableThreads, by thread id.
class FThreadManager
{
public:
	static FThreadManager& Get();

	void AddThread(uint32 ThreadId, FRunnableThread* Thread);
	void RemoveThread(FRunnableThread* Thread);
	int32 NumThreads() const;

	// Visits each live thread under the registry lock: the visitor must not
	// create or destroy threads.
	void ForEachThread(const std::function<void(uint32 ThreadId, FRunnableThread* Thread)>& Visitor) const;

	// "GameThread" for the game thread, the thread's name for a registered
	// thread, empty otherwise.
	static FString GetThreadName(uint32 ThreadId);

private:
	FThreadManager() = default;
};

// Id of the game thread: the thread that loaded the core module, unless
// SetGameThread() named another. Set it before starting other threads.
extern uint32 GGameThreadId;
extern bool GIsGameThreadIdInitialized;

// Makes the calling thread the game thread.
void SetGameThread();
bool IsInGameThread();
