#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// The process's command line as one string, without the program name.
struct FCommandLine
{
	static constexpr int32 MaxCommandLineSize = 16384;

	// The current command line; empty before the first Set. The pointer stays valid.
	static const TCHAR* Get();
	// The command line as first set, before any Append.
	static const TCHAR* GetOriginal();
	static bool IsInitialized();

	// Replaces the command line; false (and truncated) when it does not fit.
	static bool Set(const TCHAR* NewCommandLine);
	// Appends the text as it is: callers pass their own leading blank (" -Foo").
	static void Append(const TCHAR* AppendString);
	// Back to the state before the first Set.
	static void Reset();

	// Joins ArgV[1..ArgC) (UTF-8) with blanks. An argument holding blank space is quoted so that
	// FParse reads it back whole: "-Key=a b" becomes -Key="a b", "a b" becomes "a b".
	// Empty arguments are left out. Prefix and Suffix, when given, go before and after.
	static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, const char* const* ArgV, const TCHAR* Suffix);
	// Set(BuildFromArgV(nullptr, ArgC, ArgV, nullptr)).
	static bool SetFromArgV(int32 ArgC, const char* const* ArgV);

	// Splits a command line into plain tokens and switches ("-Foo" and "/Foo" give "Foo").
	static void Parse(const TCHAR* CmdLine, TArray<FString>& Tokens, TArray<FString>& Switches);
};
