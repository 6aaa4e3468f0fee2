/*
 * Creates 128-bit identifiers and converts them to and from several text layouts. The value is
 * four 32-bit words, A to D, with A written first. Parse chooses a layout from the text length and
 * passes it to ParseExact. The hex layouts are matched against a pattern that strips the
 * separators and leaves 32 digits, while the Short and Base36Encoded layouts have their own
 * encoder and decoder pairs. OutGuid is written only when the text is accepted.
 */
#include "Misc/Guid.h"

#include "Serialization/Archive.h"

#include <cstring>
#include <random>

#include <sys/random.h>

namespace
{
	constexpr char16_t HexUpper[] = u"0123456789ABCDEF";
	constexpr char16_t HexLower[] = u"0123456789abcdef";
	constexpr char16_t Base36Digits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	constexpr char Base64UrlDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

	void AppendHex(std::u16string& Out, uint32 Value, int32 Digits, bool bLower)
	{
		const char16_t* Table = bLower ? HexLower : HexUpper;
		// Writes the highest digit first with leading zeros, so the width is fixed. For 4 digits
		// of 0xAB the shifts 12, 8, 4, 0 give 00AB.
		for (int32 Shift = (Digits - 1) * 4; Shift >= 0; Shift -= 4) Out.push_back(Table[(Value >> Shift) & 0xF]);
	}

	int32 HexValue(TCHAR C)
	{
		if (C >= u'0' && C <= u'9') return C - u'0';
		if (C >= u'a' && C <= u'f') return C - u'a' + 10;
		if (C >= u'A' && C <= u'F') return C - u'A' + 10;
		return -1;
	}

	// Reads Count hex digits at Pos; false when any is not a hex digit.
	bool ReadHex(std::u16string_view Text, size_t Pos, int32 Count, uint32& Out)
	{
		if (Pos + static_cast<size_t>(Count) > Text.size()) return false;
		uint32 Value = 0;
		for (int32 i = 0; i < Count; ++i)
		{
			const int32 Digit = HexValue(Text[Pos + static_cast<size_t>(i)]);
			if (Digit < 0) return false;
			Value = (Value << 4) | static_cast<uint32>(Digit);
		}
		Out = Value;
		return true;
	}

	// The text must equal Pattern, where '#' stands for a hex digit; the
	// digits are gathered in order.
	bool MatchHexPattern(std::u16string_view Text, std::u16string_view Pattern, std::u16string& OutDigits)
	{
		// Separators must match exactly, so 0X fails where the pattern has 0x, while hex digits
		// may be in either case. After a failure OutDigits can hold part of the text.
		if (Text.size() != Pattern.size()) return false;
		for (size_t i = 0; i < Text.size(); ++i)
		{
			if (Pattern[i] == u'#')
			{
				if (HexValue(Text[i]) < 0) return false;
				OutDigits.push_back(Text[i]);
			}
			else if (Text[i] != Pattern[i])
			{
				return false;
			}
		}
		return true;
	}

	// Takes eight digits per word. The hex layouts all list the words in the same order, so one
	// routine serves them once the separators are gone.
	bool GuidFromDigits(std::u16string_view Digits, FGuid& Out)
	{
		uint32 Words[4];
		for (int32 i = 0; i < 4; ++i)
			if (!ReadHex(Digits, static_cast<size_t>(i) * 8, 8, Words[i])) return false;
		Out = FGuid(Words[0], Words[1], Words[2], Words[3]);
		return true;
	}

	// Each word is stored lowest byte first whatever the host order: 0x01020304 becomes 04 03 02
	// 01. FromShort rebuilds words in this same order.
	void GuidBytes(const FGuid& Guid, uint8 Bytes[16])
	{
		const uint32 Words[4] = {Guid.A, Guid.B, Guid.C, Guid.D};
		for (int32 w = 0; w < 4; ++w)
			for (int32 b = 0; b < 4; ++b) Bytes[w * 4 + b] = static_cast<uint8>(Words[w] >> (8 * b));
	}

	// Packs the 16 bytes into 6-bit digits. 128 bits make 21 full digits with 2 bits left over,
	// which are shifted up by 4 to form digit 22; no padding is added. Acc still holds bits
	// already written, and the 0x3F mask cuts them off.
	FString ToShort(const FGuid& Guid)
	{
		uint8 Bytes[16];
		GuidBytes(Guid, Bytes);
		std::u16string Out;
		uint32 Acc = 0;
		int32 Bits = 0;
		for (uint8 Byte : Bytes)
		{
			Acc = (Acc << 8) | Byte;
			Bits += 8;
			while (Bits >= 6)
			{
				Bits -= 6;
				Out.push_back(static_cast<char16_t>(Base64UrlDigits[(Acc >> Bits) & 0x3F]));
			}
		}
		if (Bits > 0) Out.push_back(static_cast<char16_t>(Base64UrlDigits[(Acc << (6 - Bits)) & 0x3F]));
		return FString(MoveTemp(Out));
	}

	// Undoes ToShort. 22 digits carry 132 bits: 16 bytes and 4 spare bits. Refusing spare bits
	// that are set leaves one accepted text per value. Case matters here, unlike in the hex
	// layouts.
	bool FromShort(std::u16string_view Text, FGuid& Out)
	{
		if (Text.size() != 22) return false;
		uint8 Bytes[16];
		int32 Count = 0;
		uint32 Acc = 0;
		int32 Bits = 0;
		for (size_t i = 0; i < Text.size(); ++i)
		{
			const char16_t C = Text[i];
			// strchr also finds the terminator, so a zero character has to be excluded or it would
			// count as digit 64.
			const char* Found = C < 128 && C != 0 ? std::strchr(Base64UrlDigits, static_cast<char>(C)) : nullptr;
			if (!Found) return false;
			Acc = (Acc << 6) | static_cast<uint32>(Found - Base64UrlDigits);
			Bits += 6;
			if (Bits >= 8)
			{
				Bits -= 8;
				Bytes[Count++] = static_cast<uint8>(Acc >> Bits);
			}
		}
		// The last digit carries four unused bits, which must be zero.
		if (Count != 16 || (Acc & ((1u << Bits) - 1)) != 0) return false;
		uint32 Words[4] = {};
		for (int32 w = 0; w < 4; ++w)
			for (int32 b = 0; b < 4; ++b) Words[w] |= static_cast<uint32>(Bytes[w * 4 + b]) << (8 * b);
		Out = FGuid(Words[0], Words[1], Words[2], Words[3]);
		return true;
	}

	using uint128 = unsigned __int128;

	uint128 ToUInt128(const FGuid& Guid)
	{
		return (static_cast<uint128>(Guid.A) << 96) | (static_cast<uint128>(Guid.B) << 64) | (static_cast<uint128>(Guid.C) << 32) | Guid.D;
	}

	// 25 digits are enough because 36^25 exceeds 2^128 while 36^24 does not. Digits are filled in
	// from the right, and leading zeros stay so that the length is always 25, which FromBase36
	// requires.
	FString ToBase36(const FGuid& Guid)
	{
		uint128 Value = ToUInt128(Guid);
		std::u16string Out(25, u'0');
		for (int32 i = 24; i >= 0; --i)
		{
			Out[static_cast<size_t>(i)] = Base36Digits[static_cast<int32>(Value % 36)];
			Value /= 36;
		}
		return FString(MoveTemp(Out));
	}

	bool FromBase36(std::u16string_view Text, FGuid& Out)
	{
		if (Text.size() != 25) return false;
		const uint128 Max = ~static_cast<uint128>(0);
		uint128 Value = 0;
		for (char16_t C : Text)
		{
			int32 Digit = -1;
			if (C >= u'0' && C <= u'9') Digit = C - u'0';
			else if (C >= u'A' && C <= u'Z') Digit = C - u'A' + 10;
			else if (C >= u'a' && C <= u'z') Digit = C - u'a' + 10;
			if (Digit < 0) return false;
			// Tested before multiplying, since the product would wrap silently. 25 digits can
			// reach 36^25 - 1, about 2^129, so the length alone does not rule this out.
			if (Value > (Max - static_cast<uint128>(Digit)) / 36) return false; // beyond 128 bits
			Value = Value * 36 + static_cast<uint128>(Digit);
		}
		Out = FGuid(static_cast<uint32>(Value >> 96), static_cast<uint32>(Value >> 64), static_cast<uint32>(Value >> 32), static_cast<uint32>(Value));
		return true;
	}

	void FillRandom(void* Buffer, size_t Size)
	{
		uint8* Bytes = static_cast<uint8*>(Buffer);
		size_t Filled = 0;
		while (Filled < Size)
		{
			// getrandom may return fewer bytes than asked for, so the loop continues from Filled.
			// On an error or zero it stops, and random_device supplies the rest one byte at a
			// time.
			const ssize_t Got = getrandom(Bytes + Filled, Size - Filled, 0);
			if (Got <= 0) break;
			Filled += static_cast<size_t>(Got);
		}
		if (Filled < Size)
		{
			std::random_device Device;
			for (; Filled < Size; ++Filled) Bytes[Filled] = static_cast<uint8>(Device());
		}
	}
}

FString FGuid::ToString(EGuidFormats Format) const
{
	std::u16string Out;
	const bool bLower = Format == EGuidFormats::DigitsLower || Format == EGuidFormats::DigitsWithHyphensLower;
	// Groups are 8-4-4-4-12 digits. B and C are each split into halves, and the last group joins
	// the low half of C to the whole of D.
	auto Hyphenated = [&]
	{
		AppendHex(Out, A, 8, bLower);
		Out.push_back(u'-');
		AppendHex(Out, B >> 16, 4, bLower);
		Out.push_back(u'-');
		AppendHex(Out, B & 0xFFFF, 4, bLower);
		Out.push_back(u'-');
		AppendHex(Out, C >> 16, 4, bLower);
		Out.push_back(u'-');
		AppendHex(Out, C & 0xFFFF, 4, bLower);
		AppendHex(Out, D, 8, bLower);
	};
	switch (Format)
	{
	case EGuidFormats::DigitsWithHyphens:
	case EGuidFormats::DigitsWithHyphensLower:
		Hyphenated();
		break;
	case EGuidFormats::DigitsWithHyphensInBraces:
		Out.push_back(u'{');
		Hyphenated();
		Out.push_back(u'}');
		break;
	case EGuidFormats::DigitsWithHyphensInParentheses:
		Out.push_back(u'(');
		Hyphenated();
		Out.push_back(u')');
		break;
	case EGuidFormats::HexValuesInBraces:
	{
		auto Hex = [&](uint32 Value, int32 Digits)
		{
			Out += u"0x";
			AppendHex(Out, Value, Digits, false);
		};
		Out.push_back(u'{');
		Hex(A, 8);
		Out.push_back(u',');
		Hex(B >> 16, 4);
		Out.push_back(u',');
		Hex(B & 0xFFFF, 4);
		Out += u",{";
		for (int32 i = 0; i < 8; ++i)
		{
			const uint32 Word = i < 4 ? C : D;
			// Takes the highest byte first: the shifts are 24, 16, 8, 0 for C and then again for
			// D.
			Hex((Word >> (8 * (3 - i % 4))) & 0xFF, 2);
			if (i < 7) Out.push_back(u',');
		}
		Out += u"}}";
		break;
	}
	case EGuidFormats::UniqueObjectGuid:
		AppendHex(Out, A, 8, false);
		Out.push_back(u'-');
		AppendHex(Out, B, 8, false);
		Out.push_back(u'-');
		AppendHex(Out, C, 8, false);
		Out.push_back(u'-');
		AppendHex(Out, D, 8, false);
		break;
	case EGuidFormats::Short:
		return ToShort(*this);
	case EGuidFormats::Base36Encoded:
		return ToBase36(*this);
	case EGuidFormats::Digits:
	case EGuidFormats::DigitsLower:
	default:
		AppendHex(Out, A, 8, bLower);
		AppendHex(Out, B, 8, bLower);
		AppendHex(Out, C, 8, bLower);
		AppendHex(Out, D, 8, bLower);
		break;
	}
	return FString(MoveTemp(Out));
}

FGuid FGuid::NewGuid()
{
	uint32 Words[4];
	FillRandom(Words, sizeof(Words));
	// Version 4 in the third hyphen group, variant 10xx in the fourth.
	Words[1] = (Words[1] & 0xFFFF0FFFu) | 0x00004000u;
	// Clears the top two bits and sets them to 10, so the fourth group starts with 8, 9, A or B.
	// With the four version bits also fixed, 122 random bits remain.
	Words[2] = (Words[2] & 0x3FFFFFFFu) | 0x80000000u;
	return FGuid(Words[0], Words[1], Words[2], Words[3]);
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	// Each length belongs to one layout, except 38, which braces and parentheses share, so the
	// first character decides there. Surrounding spaces change the length and make the text fail.
	switch (GuidString.Len())
	{
	case 32:
		return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
	case 36:
		return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
	case 38:
		return ParseExact(GuidString, GuidString[0] == u'{' ? EGuidFormats::DigitsWithHyphensInBraces : EGuidFormats::DigitsWithHyphensInParentheses,
						  OutGuid);
	case 68:
		return ParseExact(GuidString, EGuidFormats::HexValuesInBraces, OutGuid);
	case 35:
		return ParseExact(GuidString, EGuidFormats::UniqueObjectGuid, OutGuid);
	case 22:
		return ParseExact(GuidString, EGuidFormats::Short, OutGuid);
	case 25:
		return ParseExact(GuidString, EGuidFormats::Base36Encoded, OutGuid);
	default:
		return false;
	}
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	const std::u16string_view Text = GuidString.View();
	std::u16string Digits;
	bool bMatched = false;
	switch (Format)
	{
	case EGuidFormats::Digits:
	case EGuidFormats::DigitsLower:
		bMatched = MatchHexPattern(Text, u"################################", Digits);
		break;
	case EGuidFormats::DigitsWithHyphens:
	case EGuidFormats::DigitsWithHyphensLower:
		bMatched = MatchHexPattern(Text, u"########-####-####-####-############", Digits);
		break;
	case EGuidFormats::DigitsWithHyphensInBraces:
		bMatched = MatchHexPattern(Text, u"{########-####-####-####-############}", Digits);
		break;
	case EGuidFormats::DigitsWithHyphensInParentheses:
		bMatched = MatchHexPattern(Text, u"(########-####-####-####-############)", Digits);
		break;
	case EGuidFormats::HexValuesInBraces:
		bMatched = MatchHexPattern(Text, u"{0x########,0x####,0x####,{0x##,0x##,0x##,0x##,0x##,0x##,0x##,0x##}}", Digits);
		break;
	case EGuidFormats::UniqueObjectGuid:
		bMatched = MatchHexPattern(Text, u"########-########-########-########", Digits);
		break;
	case EGuidFormats::Short:
		return FromShort(Text, OutGuid);
	case EGuidFormats::Base36Encoded:
		return FromBase36(Text, OutGuid);
	}
	// Digits is read only after a full match, so a partly filled string from a failed pattern is
	// not used.
	return bMatched && GuidFromDigits(Digits, OutGuid);
}

// The same function serves loading and saving, as the archive decides the direction. The word
// order is part of the stored data, so changing it would make existing data read back wrongly.
FArchive& operator<<(FArchive& Ar, FGuid& Guid)
{
	return Ar << Guid.A << Guid.B << Guid.C << Guid.D;
}
