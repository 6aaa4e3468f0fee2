#pragma once

#include "CoreTypes.h"

class FEvent;

struct FPlatformProcess
{
	// Both go through the clock override: under a test clock they advance it
	// and return at once. Sleep(0) yields the time slice.
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds);
	[[noreturn]] static void SleepInfinite();
	static void YieldThread();

	static uint32 GetCurrentProcessId();
	static uint32 GetCurrentCoreNumber();

	// Names of the user running the process and of this machine, in static
	// storage. With bOnlyAlphaNumeric, characters other than ASCII letters
	// and digits are dropped.
	static const TCHAR* UserName(bool bOnlyAlphaNumeric = true);
	static const TCHAR* ComputerName();
	// The executable's folder, ending with "/", in static storage.
	static const TCHAR* BaseDir();

	static bool SupportsMultithreading() { return true; }

	// A new event the caller owns (delete it when done).
	static FEvent* CreateSynchEvent(bool bIsManualReset = false);
	// An event from a pool; hand it back with ReturnSynchEventToPool, which
	// resets it. Never delete a pooled event.
	static FEvent* GetSynchEventFromPool(bool bIsManualReset = false);
	static void ReturnSynchEventToPool(FEvent* Event);
};
