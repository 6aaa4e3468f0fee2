#pragma once

#include "Policies/JsonPrintPolicy.h"

// No whitespace at all.
template <class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FArchive*) {}
	static void WriteTabs(FArchive*, int32) {}
	static void WriteSpace(FArchive*) {}
};
