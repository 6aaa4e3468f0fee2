#pragma once

#include "CoreMinimal.h"

// Helpers for the config text of property values.
namespace QLX::PropertyText
{
	inline const TCHAR* SkipWhitespace(const TCHAR* Buffer)
	{
		while (*Buffer == u' ' || *Buffer == u'\t' || *Buffer == u'\r' || *Buffer == u'\n') ++Buffer;
		return Buffer;
	}

	// Reads a quoted string with escapes, or a bare run that stops at a
	// delimiter when bDelimited (',' ')' and, for bare text, whitespace ends
	// nothing: blanks are kept and trailing ones trimmed). Returns nullptr
	// on an unterminated quote.
	const TCHAR* ReadValueText(const TCHAR* Buffer, FString& Out, bool bDelimited);

	// Skips one value, with nested parentheses and quotes; nullptr when unbalanced.
	const TCHAR* SkipValue(const TCHAR* Buffer);

	// Quotes a string for delimited text.
	FString Quote(const FString& Value);
}

