/*
 * Gives the thread priorities and default core masks. The mask getters all return the all-ones
 * mask, so nothing is pinned to particular cores.
 */
#pragma once

#include "CoreTypes.h"

/* Values don't rise with urgency: TPri_AboveNormal is 1, TPri_BelowNormal 2. */
enum EThreadPriority
{
	TPri_Normal,
	TPri_AboveNormal,
	TPri_BelowNormal,
	TPri_Highest,
	TPri_Lowest,
	TPri_SlightlyBelowNormal,
	TPri_TimeCritical,
	TPri_Num,
};

struct FPlatformAffinity
{
	static constexpr uint64 GetNoAffinityMask() { return MAX_uint64; }
	static uint64 GetMainGameMask() { return GetNoAffinityMask(); }
	static uint64 GetTaskGraphThreadMask() { return GetNoAffinityMask(); }
	static uint64 GetPoolThreadMask() { return GetNoAffinityMask(); }
	static EThreadPriority GetTaskGraphThreadPriority() { return TPri_Normal; }
	static EThreadPriority GetTaskGraphBackgroundTaskPriority() { return TPri_BelowNormal; }
};
