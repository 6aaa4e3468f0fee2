/*
 * Runs a garbage collection once enough frame time has added up, with the interval set by a
 * console variable. UEngine::Tick calls this every frame.
 */
#include "Engine/Engine.h"

#include "HAL/IConsoleManager.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>

namespace
{
	float GTimeBetweenPurgingPendingKillObjects = 60.f;
	FAutoConsoleVariableRef CVarTimeBetweenPurgingPendingKillObjects(
		TEXT("gc.TimeBetweenPurgingPendingKillObjects"), GTimeBetweenPurgingPendingKillObjects,
		TEXT("Seconds of engine frames between garbage collections; 0 or less collects every frame."), ECVF_Default);
}

float UEngine::GetTimeBetweenGarbageCollectionPasses()
{
	// A value that is not a number would never be reached; it counts as the default.
	return std::isnan(GTimeBetweenPurgingPendingKillObjects) ? 60.f : GTimeBetweenPurgingPendingKillObjects;
}

void UEngine::ConditionalCollectGarbage(float DeltaSeconds)
{
	// Negative and NaN steps fail this test, so they cannot spoil the sum.
	if (DeltaSeconds > 0.f) TimeSinceLastPendingKillPurge += DeltaSeconds;
	// When a collection is already running the time is kept, so the next frame tries again.
	if (TimeSinceLastPendingKillPurge < GetTimeBetweenGarbageCollectionPasses() || IsGarbageCollecting()) return;
	TimeSinceLastPendingKillPurge = 0.f;
	CollectGarbage(RF_NoFlags);
}
