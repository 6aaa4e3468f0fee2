/*
 * Gives each thread its own context, created on first use.
 */
#include "UObject/UObjectThreadContext.h"

FUObjectThreadContext& FUObjectThreadContext::Get()
{
	static thread_local FUObjectThreadContext Context;
	return Context;
}
