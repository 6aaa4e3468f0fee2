#pragma once

#include "CoreTypes.h"

class FSingleThreadRunnable;

// Work run by an FRunnableThread: Init on the new thread, then Run if Init
// returned true, then Exit in every case. Stop may be called from any thread
// to ask Run to return early.
class FRunnable
{
public:
	virtual ~FRunnable() = default;

	virtual bool Init() { return true; }
	virtual uint32 Run() = 0;
	virtual void Stop() {}
	virtual void Exit() {}

	virtual FSingleThreadRunnable* GetSingleThreadInterface() { return nullptr; }
};

// Lets a runnable be ticked by hand where no thread can be made.
class FSingleThreadRunnable
{
public:
	virtual ~FSingleThreadRunnable() = default;
	virtual void Tick() = 0;
};
