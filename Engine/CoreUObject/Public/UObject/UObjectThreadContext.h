#pragma once

#include "CoreTypes.h"

// State of the object system on one thread.
class FUObjectThreadContext
{
public:
	// The calling thread's context.
	static FUObjectThreadContext& Get();

	// True while this thread routes PostLoad to freshly loaded objects; work
	// that must not run in the middle of loading waits until it is false.
	bool IsRoutingPostLoad = false;
};
