#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"

#include <bit>
#include <type_traits>

namespace QLX::Json
{
	// Number text of the writers: "%.17g" for doubles, "%g" for floats.
	FString FormatDouble(double Value);
	FString FormatFloat(float Value);
}

// Puts characters of CharType on an archive: TCHAR as UTF-16 little-endian
// units, ANSICHAR as UTF-8 bytes.
template <class CharType>
struct TJsonPrintPolicy
{
	static_assert(std::is_same_v<CharType, TCHAR> || std::is_same_v<CharType, ANSICHAR>, "JSON is written as TCHAR or UTF-8");
	static_assert(std::endian::native == std::endian::little, "UTF-16 output assumes a little-endian host");

	static void WriteChar(FArchive* Stream, CharType Char) { Stream->Serialize(&Char, sizeof(CharType)); }

	static void WriteString(FArchive* Stream, const FString& String)
	{
		if constexpr (std::is_same_v<CharType, TCHAR>)
		{
			if (!String.IsEmpty()) Stream->Serialize(const_cast<TCHAR*>(*String), static_cast<int64>(String.Len()) * sizeof(TCHAR));
		}
		else
		{
			std::string Utf8 = StringConv::ToUtf8(String.View());
			if (!Utf8.empty()) Stream->Serialize(Utf8.data(), static_cast<int64>(Utf8.size()));
		}
	}

	static void WriteFloat(FArchive* Stream, float Value) { WriteString(Stream, QLX::Json::FormatFloat(Value)); }
	static void WriteDouble(FArchive* Stream, double Value) { WriteString(Stream, QLX::Json::FormatDouble(Value)); }
};
