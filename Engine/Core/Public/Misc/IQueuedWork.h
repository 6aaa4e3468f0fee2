#pragma once

#include "CoreTypes.h"

enum class EQueuedWorkPriority : uint8
{
	Blocking,
	Highest,
	High,
	Normal,
	Low,
	Lowest,
	Count
};

// Work for an FQueuedThreadPool. Exactly one of DoThreadedWork (on a pool
// thread) or Abandon (when the pool is destroyed with the work still queued)
// is called; either may delete the object.
class IQueuedWork
{
public:
	virtual void DoThreadedWork() = 0;
	virtual void Abandon() = 0;
	virtual ~IQueuedWork() = default;
};
