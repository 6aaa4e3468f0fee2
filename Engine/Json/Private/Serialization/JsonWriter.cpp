#include "Serialization/JsonWriter.h"

#include <charconv>
#include <cstring>

namespace
{
	FString FormatGeneral(double Value, int Precision)
	{
		char Buffer[64];
		const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::general, Precision);
		FString Out;
		for (const char* P = Buffer; P < Result.ptr; ++P) Out.AppendChar(static_cast<TCHAR>(*P));
		return Out;
	}
}

FString QLX::Json::FormatDouble(double Value) { return FormatGeneral(Value, 17); }

FString QLX::Json::FormatFloat(float Value) { return FormatGeneral(static_cast<double>(Value), 6); }

FString EscapeJsonString(const FString& String)
{
	static constexpr char Hex[] = "0123456789abcdef";
	FString Out;
	Out.Reserve(String.Len() + 2);
	for (const TCHAR Char : String)
	{
		switch (Char)
		{
		case u'"': Out += TEXT("\\\""); break;
		case u'\\': Out += TEXT("\\\\"); break;
		case u'\n': Out += TEXT("\\n"); break;
		case u'\t': Out += TEXT("\\t"); break;
		case u'\b': Out += TEXT("\\b"); break;
		case u'\f': Out += TEXT("\\f"); break;
		case u'\r': Out += TEXT("\\r"); break;
		default:
			if (Char < u' ')
			{
				Out += TEXT("\\u00");
				Out.AppendChar(static_cast<TCHAR>(Hex[(Char >> 4) & 0xF]));
				Out.AppendChar(static_cast<TCHAR>(Hex[Char & 0xF]));
			}
			else
			{
				Out.AppendChar(Char);
			}
			break;
		}
	}
	return Out;
}

void QLX::Json::FStringOutputArchive::Serialize(void* Data, int64 Num)
{
	check(Num >= 0 && Num % static_cast<int64>(sizeof(TCHAR)) == 0);
	const size_t Count = static_cast<size_t>(Num) / sizeof(TCHAR);
	const size_t Start = Units.size();
	Units.resize(Start + Count);
	if (Count > 0) std::memcpy(Units.data() + Start, Data, Count * sizeof(TCHAR));
}
