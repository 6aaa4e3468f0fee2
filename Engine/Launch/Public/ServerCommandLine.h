#pragma once

#include "CoreMinimal.h"

// What the dedicated server was started with:
//   QLXServer [Map][?Option=Value...] [-port=N] [-duration=Seconds] [-log]
struct FServerCommandLine
{
	// "Map?Option=Value..." as given; empty for the configured default map.
	FString Url;
	int32 Port = 7777;
	// Seconds to run; 0 runs until stopped.
	double Duration = 0.0;
	bool bLog = false;

	// False with Error set when an argument is malformed.
	static bool Parse(const TCHAR* CommandLine, FServerCommandLine& Out, FString& Error);
};

namespace QLX::Launch
{
	// SIGINT and SIGTERM ask the loop to stop; the handler only sets a flag.
	void InstallStopSignals();
	bool IsStopRequested();
	void RequestStop();
	void ResetStopRequest();

	// Calls Tick(DeltaSeconds) at TickRate per second until Duration has
	// passed (0: no limit) or a stop is requested; time comes from
	// FPlatformTime, so a test clock drives it without waiting. Returns the
	// number of frames run.
	int64 RunFixedRate(double TickRate, double Duration, const TFunction<bool(float DeltaSeconds)>& Tick);
}
