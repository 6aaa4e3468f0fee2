#pragma once

#include "CoreTypes.h"
#include "HAL/PlatformAffinity.h"
#include "Misc/IQueuedWork.h"

// A fixed set of threads running IQueuedWork by priority, then in order.
class FQueuedThreadPool
{
public:
	static FQueuedThreadPool* Allocate();

	virtual ~FQueuedThreadPool() = default;

	// Starts the threads; false (and no threads) if any could not be made.
	// Small stack sizes are raised to FRunnableThread::MinStackSize.
	virtual bool Create(uint32 InNumQueuedThreads, uint32 StackSize = 32 * 1024, EThreadPriority ThreadPriority = TPri_Normal,
		const TCHAR* Name = TEXT("UnknownThreadPool")) = 0;

	// Abandons the queued work (calling Abandon() on each), lets running work
	// finish and joins the threads. Work added afterwards is abandoned at once.
	virtual void Destroy() = 0;

	virtual void AddQueuedWork(IQueuedWork* InQueuedWork, EQueuedWorkPriority InPriority = EQueuedWorkPriority::Normal) = 0;

	// Takes back work that has not started; false if it has (or is unknown).
	virtual bool RetractQueuedWork(IQueuedWork* InQueuedWork) = 0;

	virtual int32 GetNumThreads() const = 0;
};

// The pool that background tasks use by default, made on first use with one
// thread per hardware thread less one (at least 2).
class FGlobalThreadPool
{
public:
	FQueuedThreadPool* Get() const;
	FQueuedThreadPool* operator->() const { return Get(); }
	operator FQueuedThreadPool*() const { return Get(); }

	// Destroys the pool (abandoning queued work); a later use makes a new one.
	void Shutdown();
};

extern FGlobalThreadPool GThreadPool;
