#pragma once

#include "Containers/UnrealString.h"

// Operating-system services of the Linux platform.
struct FPlatformMisc
{
	// Without bForce: an orderly exit through RequestEngineExit. With bForce: flushes
	// the log and ends the process at once with status 0 (no static destructors run).
	static void RequestExit(bool bForce);
	static void RequestExitWithStatus(bool bForce, uint8 ReturnCode);

	// Empty when the variable is not set.
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	// A null or empty value removes the variable.
	static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);

	// Physical cores this process may run on, and logical ones (hyperthreads counted).
	static int32 NumberOfCores();
	static int32 NumberOfCoresIncludingHyperthreads();

	static const TCHAR* GetDefaultPathSeparator() { return TEXT("/"); }

	// Straight to stderr, bypassing the log (usable before and after it exists).
	static void LowLevelOutputDebugString(const TCHAR* Message);
	template <typename... ArgTypes>
	static void LowLevelOutputDebugStringf(const TCHAR* Fmt, const ArgTypes&... Args)
	{
		LowLevelOutputDebugString(*FString::Printf(Fmt, Args...));
	}

	static FString GetPlatformUserName();
	static const TCHAR* ComputerName();

	// errno of the calling thread, and the system's text for an error code (0: the current errno).
	static int32 GetLastError();
	static FString GetSystemErrorMessage(int32 Error = 0);
	static const TCHAR* GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error);
};
