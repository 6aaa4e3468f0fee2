#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "HAL/PlatformAffinity.h"

#include <atomic>
#include <mutex>

class FRunnable;
class FEvent;

// A thread running one FRunnable. Create() returns once the runnable's Init
// has finished on the new thread, so GetThreadID() is valid from then on.
// Deleting the object stops (Runnable->Stop()) and joins a thread still
// running; it never leaves a thread behind.
class FRunnableThread
{
public:
	// nullptr when the thread could not be made; nothing is logged, and the
	// runnable is left untouched (its Init has not run).
	// StackSize 0 takes the platform default; smaller sizes are raised to
	// MinStackSize. Priorities are recorded but not applied.
	static FRunnableThread* Create(FRunnable* InRunnable, const TCHAR* ThreadName, uint32 InStackSize = 0,
		EThreadPriority InThreadPri = TPri_Normal, uint64 InThreadAffinityMask = FPlatformAffinity::GetNoAffinityMask());

	static constexpr uint32 MinStackSize = 256 * 1024;

	virtual ~FRunnableThread();
	FRunnableThread(const FRunnableThread&) = delete;
	FRunnableThread& operator=(const FRunnableThread&) = delete;

	// Calls Runnable->Stop(), then, if bShouldWait, joins. A thread already
	// joined is left alone. Always returns true.
	bool Kill(bool bShouldWait = true);
	// Joins without asking the runnable to stop. Not from the thread itself.
	void WaitForCompletion();

	void SetThreadPriority(EThreadPriority NewPriority) { ThreadPriority = NewPriority; }
	EThreadPriority GetThreadPriority() const { return ThreadPriority; }
	bool SetThreadAffinityMask(uint64 AffinityMask);
	void Suspend(bool /*bShouldPause*/ = true) {}

	uint32 GetThreadID() const { return ThreadID; }
	const FString& GetThreadName() const { return ThreadName; }
	// Run()'s return value once the thread has finished (0 if Run never ran).
	uint32 GetExitCode() const { return ExitCode.load(); }

	// The FRunnableThread running the caller, or nullptr on other threads.
	static FRunnableThread* GetRunnableThread();

	// Makes the next Count calls to Create() fail as if the system refused a thread.
	static void FailNextCreateForTesting(int32 Count = 1);

private:
	FRunnableThread() = default;
	bool CreateInternal(FRunnable* InRunnable, const TCHAR* InThreadName, uint32 InStackSize, EThreadPriority InThreadPri,
		uint64 InThreadAffinityMask);
	static void* ThreadEntry(void* Arg);
	void Run();
	void Join();

	FRunnable* Runnable = nullptr;
	FEvent* InitDoneEvent = nullptr;
	FString ThreadName;
	uint32 ThreadID = 0;
	uint64 AffinityMask = FPlatformAffinity::GetNoAffinityMask();
	EThreadPriority ThreadPriority = TPri_Normal;
	std::atomic<uint32> ExitCode{0};
	unsigned long Handle = 0; // pthread_t
	bool bJoinable = false;
	std::mutex JoinMutex;
};
