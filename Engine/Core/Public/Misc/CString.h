#pragma once

#include "CoreTypes.h"

// Character classification over UTF-16 units. Case folding is ASCII only, so
// comparisons without regard to case fold 'A'..'Z' and compare every other
// unit by its code value.
struct TChar
{
	static constexpr TCHAR ToUpper(TCHAR C) { return (C >= u'a' && C <= u'z') ? static_cast<TCHAR>(C - 32) : C; }
	static constexpr TCHAR ToLower(TCHAR C) { return (C >= u'A' && C <= u'Z') ? static_cast<TCHAR>(C + 32) : C; }
	static constexpr bool IsUpper(TCHAR C) { return C >= u'A' && C <= u'Z'; }
	static constexpr bool IsLower(TCHAR C) { return C >= u'a' && C <= u'z'; }
	static constexpr bool IsAlpha(TCHAR C) { return IsUpper(C) || IsLower(C); }
	static constexpr bool IsDigit(TCHAR C) { return C >= u'0' && C <= u'9'; }
	static constexpr bool IsAlnum(TCHAR C) { return IsAlpha(C) || IsDigit(C); }
	static constexpr bool IsHexDigit(TCHAR C) { return IsDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F'); }
	static constexpr bool IsWhitespace(TCHAR C)
	{
		return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\v' || C == u'\f' || C == 0x00A0 || C == 0x3000;
	}
	static constexpr bool IsLinebreak(TCHAR C) { return C == u'\n' || C == u'\r' || C == u'\v' || C == u'\f' || C == 0x2028 || C == 0x2029; }
	static constexpr bool IsPunct(TCHAR C)
	{
		return (C >= u'!' && C <= u'/') || (C >= u':' && C <= u'@') || (C >= u'[' && C <= u'`') || (C >= u'{' && C <= u'~');
	}
	static constexpr int32 ConvertCharDigitToInt(TCHAR C) { return static_cast<int32>(C) - u'0'; }
};

using FChar = TChar;

// C-string helpers over UTF-16 units, as the engine's FCString.
struct FCString
{
	static int32 Strlen(const TCHAR* S);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static const TCHAR* Strstr(const TCHAR* Haystack, const TCHAR* Needle);
	static const TCHAR* Stristr(const TCHAR* Haystack, const TCHAR* Needle);
	static const TCHAR* Strchr(const TCHAR* S, TCHAR C);
	static const TCHAR* Strrchr(const TCHAR* S, TCHAR C);
	static TCHAR* Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen);

	// Number parsing with the C runtime's rules: leading blanks, optional sign,
	// digits; stops at the first unit that does not fit. Out-of-range values
	// saturate instead of overflowing.
	static int32 Atoi(const TCHAR* S);
	static int64 Atoi64(const TCHAR* S);
	static float Atof(const TCHAR* S);
	static double Atod(const TCHAR* S);
	static bool ToBool(const TCHAR* S);
	static int32 Strtoi(const TCHAR* S, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* S, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* S, TCHAR** End, int32 Base);
	static bool IsNumeric(const TCHAR* S);
};

// Narrow C-string helpers.
struct FCStringAnsi
{
	static int32 Strlen(const ANSICHAR* S);
	static int32 Stricmp(const ANSICHAR* A, const ANSICHAR* B);
};
