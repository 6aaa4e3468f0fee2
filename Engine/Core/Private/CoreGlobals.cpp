/*
 * Holds process-wide state: plain globals for the run mode and frame count, and two atomic flags
 * reached through functions. An exit request only raises a flag that other code has to poll with
 * IsEngineExitRequested. It stays raised until ClearEngineExitRequest lowers it.
 */
#include "CoreGlobals.h"
#include "Logging/LogMacros.h"

#include <atomic>

bool GIsRunning = false;
bool GIsEditor = false;
bool GIsServer = false;
bool GIsClient = false;
uint64 GFrameCounter = 0;

namespace
{
std::atomic<bool> GIsRequestingExit{false};
std::atomic<bool> GIsDedicatedServer{false};
}

void RequestEngineExit(const TCHAR* ReasonString)
{
	// exchange sets the flag and yields its old value in one step, so racing callers cannot both
	// log themselves as first.
	const bool bWasRequested = GIsRequestingExit.exchange(true);
	UE_LOG(LogCore, Log, TEXT("Engine exit requested (reason: %s%s)"), ReasonString ? ReasonString : TEXT(""),
		bWasRequested ? TEXT("; note: exit was already requested") : TEXT(""));
}

void RequestEngineExit(const FString& ReasonString)
{
	RequestEngineExit(*ReasonString);
}

bool IsEngineExitRequested()
{
	return GIsRequestingExit.load();
}

bool IsRunningDedicatedServer()
{
	return GIsDedicatedServer.load(std::memory_order_relaxed);
}

void SetIsRunningDedicatedServer(bool bIsDedicatedServer)
{
	GIsDedicatedServer.store(bIsDedicatedServer, std::memory_order_relaxed);
}

namespace QLX::Core
{
void ClearEngineExitRequest()
{
	GIsRequestingExit.store(false);
}
}
