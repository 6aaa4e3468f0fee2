#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
enum Type : uint8
{
	NoLogging = 0,
	Fatal,
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
	All = VeryVerbose,
	NumVerbosity,
	VerbosityMask = 0xf,
	SetColor = 0x40,
	BreakOnLog = 0x80
};
}

// "Warning", "Log", ... as the log line prints them.
const TCHAR* ToString(ELogVerbosity::Type Verbosity);
// Parses a verbosity name without regard to case; NoLogging when unknown.
ELogVerbosity::Type ParseLogVerbosityFromString(const class FString& Text);
