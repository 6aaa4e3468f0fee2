#pragma once

#include "CoreTypes.h"
#include "HAL/PlatformProcess.h"

// A signal threads wait on. A manual-reset event stays triggered, releasing
// every waiter, until Reset(). An auto-reset event releases one waiter per
// Trigger(); triggered with nobody waiting, it stays set for the next Wait.
// Timeouts are real time, whatever clock override is installed.
class FEvent
{
public:
	virtual ~FEvent() = default;

	virtual bool Create(bool bIsManualReset = false) = 0;
	virtual bool IsManualReset() = 0;
	virtual void Trigger() = 0;
	virtual void Reset() = 0;
	// True when triggered within WaitTime milliseconds; MAX_uint32 waits forever.
	virtual bool Wait(uint32 WaitTime, const bool bIgnoreThreadIdleStats = false) = 0;
	bool Wait() { return Wait(MAX_uint32); }
};

enum class EEventMode
{
	AutoReset,
	ManualReset,
};

// A pooled event owned for the lifetime of this object.
class FEventRef
{
public:
	explicit FEventRef(EEventMode Mode = EEventMode::AutoReset)
		: Event(FPlatformProcess::GetSynchEventFromPool(Mode == EEventMode::ManualReset))
	{
	}
	~FEventRef() { FPlatformProcess::ReturnSynchEventToPool(Event); }
	FEventRef(const FEventRef&) = delete;
	FEventRef& operator=(const FEventRef&) = delete;

	FEvent* operator->() const { return Event; }
	FEvent& operator*() const { return *Event; }
	FEvent* Get() const { return Event; }

private:
	FEvent* Event;
};
