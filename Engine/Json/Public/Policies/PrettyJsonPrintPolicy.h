#pragma once

#include "Policies/JsonPrintPolicy.h"

// Tabs for indentation, CR LF line ends, one blank where the layout asks.
template <class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FArchive* Stream)
	{
		TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType('\r'));
		TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType('\n'));
	}

	static void WriteTabs(FArchive* Stream, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index) TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType('\t'));
	}

	static void WriteSpace(FArchive* Stream) { TJsonPrintPolicy<CharType>::WriteChar(Stream, CharType(' ')); }
};
