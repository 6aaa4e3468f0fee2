/*
 * Compares, searches, copies and parses zero-terminated TCHAR strings, with a few counterparts for
 * narrow ones. The integer parsers share one path: blanks and an optional sign are taken first,
 * ParseMagnitude reads the digits as a saturating uint64, and the caller then applies the sign and
 * its own range. Floating-point text is narrowed to ASCII and handed to strtod. No state is kept
 * between calls.
 */
#include "Misc/CString.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
	const TCHAR* SkipBlanks(const TCHAR* S)
	{
		while (*S == u' ' || *S == u'\t' || *S == u'\n' || *S == u'\r' || *S == u'\v' || *S == u'\f') ++S;
		return S;
	}

	int32 DigitValue(TCHAR C)
	{
		if (C >= u'0' && C <= u'9') return C - u'0';
		if (C >= u'a' && C <= u'z') return C - u'a' + 10;
		if (C >= u'A' && C <= u'Z') return C - u'A' + 10;
		// Above 35, the value of 'Z', so in bases up to 36 a character that is no digit ends the
		// scan in ParseMagnitude.
		return 99;
	}

	// strtoull-like parse: magnitude saturates at MAX_uint64.
	uint64 ParseMagnitude(const TCHAR*& S, int32 Base, bool& bOverflow, bool& bAny)
	{
		uint64 Value = 0;
		bOverflow = false;
		bAny = false;
		// The prefix is skipped only when a hex digit follows. "0x1F" gives 31, but in "0xg" the
		// scan reads the 0 and stops at the x.
		if ((Base == 0 || Base == 16) && S[0] == u'0' && (S[1] == u'x' || S[1] == u'X') && DigitValue(S[2]) < 16)
		{
			S += 2;
			Base = 16;
		}
		else if (Base == 0)
		{
			Base = (S[0] == u'0') ? 8 : 10;
		}
		for (;; ++S)
		{
			const int32 D = DigitValue(*S);
			if (D >= Base) break;
			bAny = true;
			// Tested before multiplying, because the product could wrap. In base 10,
			// 1844674407370955161 may still take a 5 but not a 6. After an overflow the loop runs
			// on, so S still ends behind the last digit.
			if (Value > (MAX_uint64 - static_cast<uint64>(D)) / static_cast<uint64>(Base))
			{
				bOverflow = true;
				Value = MAX_uint64;
			}
			else if (!bOverflow)
			{
				Value = Value * static_cast<uint64>(Base) + static_cast<uint64>(D);
			}
		}
		return Value;
	}

	int64 ParseSigned(const TCHAR* Start, TCHAR** End, int32 Base)
	{
		const TCHAR* S = SkipBlanks(Start);
		bool bNegative = false;
		if (*S == u'+' || *S == u'-') bNegative = *S++ == u'-';
		bool bOverflow, bAny;
		const uint64 Magnitude = ParseMagnitude(S, Base, bOverflow, bAny);
		// Without a digit End returns to Start, before the blanks and sign, which tells the caller
		// that nothing was read.
		if (End) *End = const_cast<TCHAR*>(bAny ? S : Start);
		if (bNegative)
		{
			if (bOverflow || Magnitude > static_cast<uint64>(MAX_int64) + 1) return MIN_int64;
			// A magnitude of 2^63 does not fit in int64 before it is negated, so it is mapped to
			// MIN_int64 directly.
			return Magnitude == static_cast<uint64>(MAX_int64) + 1 ? MIN_int64 : -static_cast<int64>(Magnitude);
		}
		if (bOverflow || Magnitude > static_cast<uint64>(MAX_int64)) return MAX_int64;
		return static_cast<int64>(Magnitude);
	}

	std::string NarrowNumber(const TCHAR* S)
	{
		std::string Out;
		for (; *S && *S < 128; ++S) Out.push_back(static_cast<char>(*S));
		return Out;
	}
}

int32 FCString::Strlen(const TCHAR* S)
{
	int32 N = 0;
	if (S)
		while (S[N]) ++N;
	return N;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		if (*A != *B) return *A < *B ? -1 : 1;
		if (!*A) return 0;
	}
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (; Count > 0; --Count, ++A, ++B)
	{
		if (*A != *B) return *A < *B ? -1 : 1;
		if (!*A) return 0;
	}
	return 0;
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		const TCHAR CA = TChar::ToLower(*A), CB = TChar::ToLower(*B);
		if (CA != CB) return CA < CB ? -1 : 1;
		if (!CA) return 0;
	}
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (; Count > 0; --Count, ++A, ++B)
	{
		const TCHAR CA = TChar::ToLower(*A), CB = TChar::ToLower(*B);
		if (CA != CB) return CA < CB ? -1 : 1;
		if (!CA) return 0;
	}
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* Haystack, const TCHAR* Needle)
{
	if (!Haystack || !Needle) return nullptr;
	const int32 N = Strlen(Needle);
	if (N == 0) return Haystack;
	// Near the end of Haystack the compare meets the terminator, which differs from the needle's
	// character, so it stops there and reads no further.
	for (; *Haystack; ++Haystack)
		if (Strncmp(Haystack, Needle, static_cast<SIZE_T>(N)) == 0) return Haystack;
	return nullptr;
}

const TCHAR* FCString::Stristr(const TCHAR* Haystack, const TCHAR* Needle)
{
	if (!Haystack || !Needle) return nullptr;
	const int32 N = Strlen(Needle);
	if (N == 0) return Haystack;
	for (; *Haystack; ++Haystack)
		if (Strnicmp(Haystack, Needle, static_cast<SIZE_T>(N)) == 0) return Haystack;
	return nullptr;
}

const TCHAR* FCString::Strchr(const TCHAR* S, TCHAR C)
{
	for (;; ++S)
	{
		// Matching comes before the end test, so a search for 0 returns the address of the
		// terminator.
		if (*S == C) return S;
		if (!*S) return nullptr;
	}
}

const TCHAR* FCString::Strrchr(const TCHAR* S, TCHAR C)
{
	const TCHAR* Last = nullptr;
	for (;; ++S)
	{
		if (*S == C) Last = S;
		if (!*S) return Last;
	}
}

// MaxLen counts the terminator: with MaxLen 4, "abcdef" becomes "abc". The rest of Dest is not
// padded, and a MaxLen of 0 or less leaves Dest untouched.
TCHAR* FCString::Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen)
{
	if (MaxLen <= 0) return Dest;
	int32 i = 0;
	for (; i < MaxLen - 1 && Src[i]; ++i) Dest[i] = Src[i];
	Dest[i] = 0;
	return Dest;
}

int32 FCString::Atoi(const TCHAR* S)
{
	const int64 V = ParseSigned(S, nullptr, 10);
	// Clamps instead of cutting off high bits, so "3000000000" gives 2147483647.
	return V > MAX_int32 ? MAX_int32 : V < MIN_int32 ? MIN_int32 : static_cast<int32>(V);
}

int64 FCString::Atoi64(const TCHAR* S) { return ParseSigned(S, nullptr, 10); }

double FCString::Atod(const TCHAR* S)
{
	const std::string Narrow = NarrowNumber(SkipBlanks(S));
	return std::strtod(Narrow.c_str(), nullptr);
}

float FCString::Atof(const TCHAR* S) { return static_cast<float>(Atod(S)); }

bool FCString::ToBool(const TCHAR* S)
{
	if (!S) return false;
	if (Stricmp(S, u"True") == 0 || Stricmp(S, u"Yes") == 0 || Stricmp(S, u"On") == 0) return true;
	if (Stricmp(S, u"False") == 0 || Stricmp(S, u"No") == 0 || Stricmp(S, u"Off") == 0) return false;
	// Other text counts as a number: "2" is true, while "0", "abc" and the empty string are false.
	return Atoi(S) != 0;
}

int32 FCString::Strtoi(const TCHAR* S, TCHAR** End, int32 Base)
{
	const int64 V = ParseSigned(S, End, Base);
	return V > MAX_int32 ? MAX_int32 : V < MIN_int32 ? MIN_int32 : static_cast<int32>(V);
}

int64 FCString::Strtoi64(const TCHAR* S, TCHAR** End, int32 Base) { return ParseSigned(S, End, Base); }

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	const TCHAR* S = SkipBlanks(Start);
	bool bNegative = false;
	if (*S == u'+' || *S == u'-') bNegative = *S++ == u'-';
	bool bOverflow, bAny;
	const uint64 V = ParseMagnitude(S, Base, bOverflow, bAny);
	if (End) *End = const_cast<TCHAR*>(bAny ? S : Start);
	// A minus wraps modulo 2^64, so "-1" gives MAX_uint64. After an overflow the saturated value
	// is kept whatever the sign.
	return bNegative && !bOverflow ? static_cast<uint64>(0) - V : V;
}

bool FCString::IsNumeric(const TCHAR* S)
{
	if (!S || !*S) return false;
	if (*S == u'-' || *S == u'+') ++S;
	bool bDot = false, bDigit = false;
	for (; *S; ++S)
	{
		if (*S == u'.')
		{
			if (bDot) return false;
			bDot = true;
		}
		else if (TChar::IsDigit(*S))
		{
			bDigit = true;
		}
		else
		{
			return false;
		}
	}
	// At least one digit is required, so "-.5" and "5." pass while "-" and "." fail.
	return bDigit;
}

int32 FCStringAnsi::Strlen(const ANSICHAR* S) { return S ? static_cast<int32>(std::strlen(S)) : 0; }

int32 FCStringAnsi::Stricmp(const ANSICHAR* A, const ANSICHAR* B)
{
	for (;; ++A, ++B)
	{
		const char CA = (*A >= 'A' && *A <= 'Z') ? static_cast<char>(*A + 32) : *A;
		const char CB = (*B >= 'A' && *B <= 'Z') ? static_cast<char>(*B + 32) : *B;
		// Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
		if (CA != CB) return static_cast<unsigned char>(CA) < static_cast<unsigned char>(CB) ? -1 : 1;
		if (!CA) return 0;
	}
}
