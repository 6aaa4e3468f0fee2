#pragma once

#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

// Parsing of command lines and command text. Names are matched without regard to case.
struct FParse
{
	// Finds Match (usually "Key=") and reads the value after it: a quoted value up to its
	// closing quote, otherwise up to blank space (and, with bShouldStopOnSeparator, up to
	// ',' or ')'). A Match that begins with a letter or digit only matches where no letter,
	// digit or '_' precedes it, so "port=" does not match inside "-export=".
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	// The same into a buffer of MaxLen units (terminator included), truncated to fit.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator = true);
	// Numbers follow the C runtime's rules: "-port=12ab" reads 12, "-port=x" reads 0.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, bool& OnOff) { return Bool(Stream, Match, OnOff); }

	// True/Yes/On and False/No/Off, otherwise a number that is not zero.
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);

	// Whether "-Param" (or "/Param") stands as a whole token outside quotes.
	static bool Param(const TCHAR* Stream, const TCHAR* Param);

	// Reads the next blank-separated token and advances Str past it. A token that starts
	// with a quote ends at the closing quote (with UseEscape, a backslash takes the next unit
	// as it is); an unquoted token may hold a quoted part ("-Arg=\"a b\"") kept as it is.
	// False when no token is left.
	static bool Token(const TCHAR*& Str, FString& Arg, bool UseEscape);
	static bool Token(const TCHAR*& Str, TCHAR* Result, int32 MaxLen, bool UseEscape);
	static FString Token(const TCHAR*& Str, bool UseEscape);

	// Reads one line and advances past its line break. Unless bExact, text after "//"
	// outside quotes is dropped and '|' ends the line as a command separator.
	// False once the stream is used up.
	static bool Line(const TCHAR** Stream, FString& Result, bool bExact = false);

	// Whether the stream starts (after blanks) with the word Match; if so, advances past it
	// and the blanks after it.
	static bool Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution = true);
};
