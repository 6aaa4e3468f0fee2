#pragma once

#include "Containers/UnrealString.h"
#include "Misc/Guid.h"

// Facts about the running application. Times are set by the engine loop on the game thread.
class FApp
{
public:
	// The internal project name ("QLXServer"), set by the primary game module; empty when none is set.
	static const TCHAR* GetProjectName();
	static bool HasProjectName();
	// Longer names are cut to 63 units.
	static void SetProjectName(const TCHAR* InProjectName);

	// The executable's file name without its folder.
	static FString GetName();

	// Always a game, never the editor.
	static bool IsGame();

	static double GetDeltaTime() { return DeltaTime; }
	static void SetDeltaTime(double Seconds) { DeltaTime = Seconds; }
	static double GetCurrentTime() { return CurrentTime; }
	static void SetCurrentTime(double Seconds)
	{
		LastTime = CurrentTime;
		CurrentTime = Seconds;
	}
	static double GetLastTime() { return LastTime; }
	static bool UseFixedTimeStep() { return bUseFixedTimeStep; }
	static void SetUseFixedTimeStep(bool bVal) { bUseFixedTimeStep = bVal; }
	static double GetFixedDeltaTime() { return FixedDeltaTime; }
	static void SetFixedDeltaTime(double Seconds) { FixedDeltaTime = Seconds; }

	// With -unattended on the command line, or when set: nobody is there to answer a prompt.
	static bool IsUnattended();
	static void SetUnattended(bool bInUnattended);

	static const TCHAR* GetBuildVersion();
	static int32 GetEngineIsPromotedBuild() { return 0; }

	// A headless server never renders.
	static bool CanEverRender() { return false; }

	// Random for each process, fixed for its lifetime.
	static FGuid GetInstanceId();

private:
	static double DeltaTime;
	static double CurrentTime;
	static double LastTime;
	static double FixedDeltaTime;
	static bool bUseFixedTimeStep;
};
