#pragma once

#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"

class FArchive;

enum class EGuidFormats
{
	// 00000000000000000000000000000000
	Digits,
	// 00000000000000000000000000000000, lower case
	DigitsLower,
	// 00000000-0000-0000-0000-000000000000
	DigitsWithHyphens,
	// 00000000-0000-0000-0000-000000000000, lower case
	DigitsWithHyphensLower,
	// {00000000-0000-0000-0000-000000000000}
	DigitsWithHyphensInBraces,
	// (00000000-0000-0000-0000-000000000000)
	DigitsWithHyphensInParentheses,
	// {0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}
	HexValuesInBraces,
	// 00000000-00000000-00000000-00000000
	UniqueObjectGuid,
	// URL-safe base64 of the four words (little-endian), no padding: 22 characters
	Short,
	// The 128-bit value (A most significant) in base 36, 25 characters
	Base36Encoded,
};

// 128-bit identifier as four 32-bit words. The all-zero value is invalid.
struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}
	// Invalid when the text does not parse.
	explicit FGuid(const FString& InGuidStr)
	{
		if (!Parse(InGuidStr, *this)) Invalidate();
	}

	uint32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 4);
		return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
	}
	const uint32& operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 4);
		return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
	}

	constexpr bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }

	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	// Random, with the RFC 4122 version 4 and variant bits set as they appear
	// in the hyphenated text ("xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx").
	static FGuid NewGuid();
	// Any of the formats, told apart by length and delimiters.
	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	friend constexpr bool operator==(const FGuid& X, const FGuid& Y) { return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) == 0; }
	friend constexpr bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
	friend constexpr bool operator<(const FGuid& X, const FGuid& Y)
	{
		if (X.A != Y.A) return X.A < Y.A;
		if (X.B != Y.B) return X.B < Y.B;
		if (X.C != Y.C) return X.C < Y.C;
		return X.D < Y.D;
	}
};

// The four words in order.
FArchive& operator<<(FArchive& Ar, FGuid& Guid);

inline uint32 GetTypeHash(const FGuid& Guid) { return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D)); }
inline FString LexToString(const FGuid& Guid) { return Guid.ToString(); }
inline void LexFromString(FGuid& Out, const TCHAR* S) { FGuid::Parse(FString(S), Out); }
