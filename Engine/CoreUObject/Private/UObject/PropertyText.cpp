/*
 * Reads, skips and quotes values in property text. The reader and the skipper return the position
 * just after the value, or null when a quote or parenthesis stays open, so a caller can go on from
 * there.
 */
#include "PropertyText.h"

namespace QLX::PropertyText
{
	const TCHAR* ReadValueText(const TCHAR* Buffer, FString& Out, bool bDelimited)
	{
		Out.Empty();
		if (*Buffer == u'"')
		{
			++Buffer;
			std::u16string Units;
			for (;; ++Buffer)
			{
				if (*Buffer == 0) return nullptr;
				if (*Buffer == u'"') break;
				// A backslash takes the next character with it, so an escaped quote does not end
				// the string. One at the very end of the text is kept as it is, and the missing
				// quote then fails the read.
				if (*Buffer == u'\\' && Buffer[1])
				{
					++Buffer;
					switch (*Buffer)
					{
					case u'n': Units.push_back(u'\n'); break;
					case u'r': Units.push_back(u'\r'); break;
					case u't': Units.push_back(u'\t'); break;
					default: Units.push_back(*Buffer); break;
					}
					continue;
				}
				Units.push_back(*Buffer);
			}
			Out = FString(std::move(Units));
			return Buffer + 1;
		}
		const TCHAR* Start = Buffer;
		if (bDelimited)
		{
			while (*Buffer && *Buffer != u',' && *Buffer != u')') ++Buffer;
		}
		else
		{
			while (*Buffer) ++Buffer;
		}
		Out = FString(Start, static_cast<int32>(Buffer - Start)).TrimEnd();
		return Buffer;
	}

	const TCHAR* SkipValue(const TCHAR* Buffer)
	{
		int32 Depth = 0;
		bool bQuoted = false;
		for (; *Buffer; ++Buffer)
		{
			const TCHAR C = *Buffer;
			if (bQuoted)
			{
				if (C == u'\\' && Buffer[1]) ++Buffer;
				else if (C == u'"') bQuoted = false;
				continue;
			}
			if (C == u'"') bQuoted = true;
			else if (C == u'(') ++Depth;
			else if (C == u')')
			{
				// This parenthesis closes the list around the value, so it is left for the caller.
				if (Depth == 0) return Buffer;
				--Depth;
			}
			else if (C == u',' && Depth == 0) return Buffer;
		}
		return (Depth == 0 && !bQuoted) ? Buffer : nullptr;
	}

	FString Quote(const FString& Value)
	{
		FString Result(TEXT("\""));
		Result += Value.ReplaceCharWithEscapedChar();
		Result += TEXT("\"");
		return Result;
	}
}
