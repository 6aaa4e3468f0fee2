/*
 * Implements the UTF-16 string class together with a printf-style formatter, UTF-8 conversion and
 * the conversions between text and numbers. FString keeps its text in a std::u16string, and
 * lengths and positions count 16-bit units, so a character outside the basic plane takes two. The
 * number printers go through Printf, and FormatInto calls LexToString when %s meets a numeric
 * argument. The LexFromString functions for small integers clamp what they read, whereas the
 * LexTryParseString functions reject text that does not parse as a whole and leave the output
 * alone.
 */
#include <ostream>
#include "Containers/UnrealString.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <locale.h>

namespace
{
	// Created once and kept for the life of the process. Passing it to the _l functions leaves the
	// global locale untouched. If C.UTF-8 cannot be had, the plain C locale is the fallback.
	locale_t Utf8Locale()
	{
		static locale_t Locale = [] {
			locale_t L = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
			return L ? L : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
		}();
		return Locale;
	}

	// Maps one unit to one unit, so a conversion never changes the string's length. Half of a
	// surrogate pair has no case of its own and comes back as is, and so does a unit whose mapping
	// would not fit in 16 bits.
	TCHAR UnitToUpper(TCHAR C)
	{
		if (C < 128) return TChar::ToUpper(C);
		if (C >= 0xD800 && C <= 0xDFFF) return C;
		const wint_t U = towupper_l(static_cast<wint_t>(C), Utf8Locale());
		return U <= 0xFFFF ? static_cast<TCHAR>(U) : C;
	}

	TCHAR UnitToLower(TCHAR C)
	{
		if (C < 128) return TChar::ToLower(C);
		if (C >= 0xD800 && C <= 0xDFFF) return C;
		const wint_t L = towlower_l(static_cast<wint_t>(C), Utf8Locale());
		return L <= 0xFFFF ? static_cast<TCHAR>(L) : C;
	}

	bool UnitsEqual(TCHAR A, TCHAR B, ESearchCase::Type Case)
	{
		return Case == ESearchCase::CaseSensitive ? A == B : TChar::ToLower(A) == TChar::ToLower(B);
	}

	// The length test comes first: it makes a mismatch cheap and keeps the index into B in range.
	bool ViewEquals(std::u16string_view A, std::u16string_view B, ESearchCase::Type Case)
	{
		if (A.size() != B.size()) return false;
		for (size_t i = 0; i < A.size(); ++i)
			if (!UnitsEqual(A[i], B[i], Case)) return false;
		return true;
	}

	void AppendAscii(std::u16string& Out, const char* S, size_t N)
	{
		// The detour through unsigned char stops bytes of 128 and above from being sign-extended
		// into units such as 0xFFE9.
		for (size_t i = 0; i < N; ++i) Out.push_back(static_cast<unsigned char>(S[i]));
	}

	// Formats one number with a printf spec built from the parsed flags.
	template <typename T>
	void AppendNumber(std::u16string& Out, const std::string& Spec, T Value)
	{
		char Small[128];
		// snprintf returns the length the full text needs even when it was cut off. Up to 127
		// characters fit beside the terminator; a longer result, such as one with a width of 200,
		// is formatted again into a buffer of exactly N + 1.
		const int N = std::snprintf(Small, sizeof(Small), Spec.c_str(), Value);
		if (N < 0) return;
		if (static_cast<size_t>(N) < sizeof(Small))
		{
			AppendAscii(Out, Small, static_cast<size_t>(N));
			return;
		}
		std::string Big(static_cast<size_t>(N) + 1, '\0');
		std::snprintf(Big.data(), Big.size(), Spec.c_str(), Value);
		AppendAscii(Out, Big.data(), static_cast<size_t>(N));
	}
}

namespace QLX::Format
{
	// Appends to Out and does not clear it. Each argument carries its own kind and size, so a
	// conversion that does not suit its argument converts the value instead of misreading memory.
	// A null format appends nothing.
	void FormatInto(std::u16string& Out, const TCHAR* Fmt, const FArg* Args, int32 NumArgs)
	{
		if (!Fmt) return;
		int32 Next = 0;
		// Serves the '*' width and precision. When the arguments have run out, Dest keeps the
		// value it had.
		auto TakeInt = [&](int64& Dest) {
			if (Next < NumArgs)
			{
				const FArg& A = Args[Next++];
				Dest = A.Kind == FArg::Signed ? A.I : A.Kind == FArg::Double ? static_cast<int64>(A.D) : static_cast<int64>(A.U);
			}
		};
		for (const TCHAR* P = Fmt; *P; ++P)
		{
			if (*P != u'%')
			{
				Out.push_back(*P);
				continue;
			}
			const TCHAR* Start = P++;
			if (*P == u'%')
			{
				Out.push_back(u'%');
				continue;
			}
			std::string Flags;
			while (*P == u'-' || *P == u'+' || *P == u' ' || *P == u'#' || *P == u'0') Flags.push_back(static_cast<char>(*P++));
			int64 Width = -1, Precision = -1;
			if (*P == u'*')
			{
				TakeInt(Width);
				++P;
			}
			else if (TChar::IsDigit(*P))
			{
				// The cap is applied after each digit, so a long run of digits cannot overflow:
				// 99999 goes 9, 99, 999, 4096, 4096. It also bounds the padding one conversion can
				// produce.
				Width = 0;
				while (TChar::IsDigit(*P)) Width = std::min<int64>(Width * 10 + (*P++ - u'0'), 4096);
			}
			if (*P == u'.')
			{
				++P;
				Precision = 0;
				if (*P == u'*')
				{
					TakeInt(Precision);
					++P;
				}
				else
				{
					while (TChar::IsDigit(*P)) Precision = std::min<int64>(Precision * 10 + (*P++ - u'0'), 4096);
				}
			}
			// A '*' argument can be negative; such a width counts as not given.
			if (Width < 0 && Width != -1) Width = -1;
			Width = std::min<int64>(Width, 4096);
			Precision = std::min<int64>(Precision, 4096);
			// Length modifiers carry no meaning here: arguments know their type.
			while (*P == u'h' || *P == u'l' || *P == u'L' || *P == u'z' || *P == u'j' || *P == u't' || *P == u'q')
				++P;
			// Skips the I64 and I32 size prefixes as well, which carry no more meaning here than
			// the other modifiers.
			if (*P == u'I')
			{
				++P;
				if ((P[0] == u'6' && P[1] == u'4') || (P[0] == u'3' && P[1] == u'2')) P += 2;
			}
			const TCHAR Conv = *P;
			// The format ended inside a specification, so the unfinished text is kept as written.
			// Breaking here also stops the loop from stepping past the terminator.
			if (!Conv)
			{
				Out.append(Start, P);
				break;
			}
			if (Next >= NumArgs)
			{
				continue; // missing argument: print nothing
			}
			const FArg& A = Args[Next++];
			// Rebuilds a narrow specification from the parsed parts: %-8d becomes "%-8", and the
			// case below adds "lld" to match the widened value.
			std::string Spec = "%" + Flags;
			if (Width >= 0) Spec += std::to_string(Width);
			if (Precision >= 0) Spec += "." + std::to_string(Precision);

			switch (Conv)
			{
			case u'd':
			case u'i':
			{
				// An unsigned argument of up to 4 bytes is reinterpreted at 32 bits, so 4294967295
				// prints as -1. A double is clamped first because casting one outside the int64
				// range is undefined; infinity and NaN print as 0.
				int64 V = 0;
				if (A.Kind == FArg::Signed) V = A.I;
				else if (A.Kind == FArg::Unsigned) V = A.Size <= 4 ? static_cast<int32>(static_cast<uint32>(A.U)) : static_cast<int64>(A.U);
				else if (A.Kind == FArg::Double) V = std::isfinite(A.D) ? static_cast<int64>(std::clamp(A.D, -9.2e18, 9.2e18)) : 0;
				else if (A.Kind == FArg::Char) V = static_cast<int64>(A.U);
				else if (A.Kind == FArg::Pointer) V = static_cast<int64>(reinterpret_cast<UPTRINT>(A.P));
				AppendNumber(Out, Spec + "lld", static_cast<long long>(V));
				break;
			}
			case u'u':
			case u'x':
			case u'X':
			case u'o':
			{
				// The mirror case: a signed argument of up to 4 bytes is cut to 32 bits before
				// widening, so -1 with %x gives ffffffff and not sixteen f digits. Negative
				// doubles and non-finite ones become 0.
				uint64 V = 0;
				if (A.Kind == FArg::Unsigned || A.Kind == FArg::Char) V = A.U;
				else if (A.Kind == FArg::Signed) V = A.Size <= 4 ? static_cast<uint32>(static_cast<int32>(A.I)) : static_cast<uint64>(A.I);
				else if (A.Kind == FArg::Double) V = std::isfinite(A.D) && A.D > 0 ? static_cast<uint64>(std::min(A.D, 1.8e19)) : 0;
				else if (A.Kind == FArg::Pointer) V = reinterpret_cast<UPTRINT>(A.P);
				AppendNumber(Out, Spec + "ll" + static_cast<char>(Conv), static_cast<unsigned long long>(V));
				break;
			}
			case u'f':
			case u'F':
			case u'e':
			case u'E':
			case u'g':
			case u'G':
			case u'a':
			case u'A':
			{
				double V = 0;
				if (A.Kind == FArg::Double) V = A.D;
				else if (A.Kind == FArg::Signed) V = static_cast<double>(A.I);
				else if (A.Kind == FArg::Unsigned || A.Kind == FArg::Char) V = static_cast<double>(A.U);
				AppendNumber(Out, Spec + static_cast<char>(Conv), V);
				break;
			}
			case u'c':
			{
				const TCHAR C = A.Kind == FArg::Signed ? static_cast<TCHAR>(A.I) : static_cast<TCHAR>(A.U);
				// Padded by hand because the unit goes straight into the UTF-16 output and not
				// through snprintf: width 4 gives three spaces, placed after the unit if the '-'
				// flag is set.
				const int64 Pad = Width > 1 ? Width - 1 : 0;
				const bool bLeft = Flags.find('-') != std::string::npos;
				if (!bLeft) Out.append(static_cast<size_t>(Pad), u' ');
				Out.push_back(C);
				if (bLeft) Out.append(static_cast<size_t>(Pad), u' ');
				break;
			}
			case u's':
			case u'S':
			{
				std::u16string Text;
				if (A.Kind == FArg::Wide) Text = A.W ? A.W : u"(null)";
				else if (A.Kind == FArg::Narrow) Text = A.N ? StringConv::FromUtf8(A.N) : u"(null)";
				else if (A.Kind == FArg::Signed) Text = LexToString(A.I).GetStorage();
				else if (A.Kind == FArg::Unsigned) Text = LexToString(A.U).GetStorage();
				else if (A.Kind == FArg::Double) Text = LexToString(A.D).GetStorage();
				else if (A.Kind == FArg::Char) Text.push_back(static_cast<TCHAR>(A.U));
				else Text = u"(null)";
				// Precision cuts the text before the width pads it: %5.3s with "abcdef" gives two
				// spaces and "abc". Both count UTF-16 units.
				if (Precision >= 0 && static_cast<size_t>(Precision) < Text.size()) Text.resize(static_cast<size_t>(Precision));
				const int64 Pad = Width > static_cast<int64>(Text.size()) ? Width - static_cast<int64>(Text.size()) : 0;
				const bool bLeft = Flags.find('-') != std::string::npos;
				if (!bLeft) Out.append(static_cast<size_t>(Pad), u' ');
				Out += Text;
				if (bLeft) Out.append(static_cast<size_t>(Pad), u' ');
				break;
			}
			case u'p':
				// Flags, width and precision are ignored here, and an argument that is not a
				// pointer prints as a null one.
				AppendNumber(Out, std::string("%p"), A.Kind == FArg::Pointer ? A.P : nullptr);
				break;
			default:
				// Unknown conversion: keep the text as written.
				--Next;
				Out.append(Start, P + 1);
				break;
			}
		}
	}
}

namespace StringConv
{
	// Joins surrogate pairs before encoding, so a character outside the basic plane becomes one
	// four-byte sequence. A surrogate without its partner becomes U+FFFD, which keeps the output
	// valid UTF-8.
	std::string ToUtf8(std::u16string_view S)
	{
		std::string Out;
		Out.reserve(S.size());
		for (size_t i = 0; i < S.size(); ++i)
		{
			uint32 C = S[i];
			if (C >= 0xD800 && C <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF)
			{
				// For the pair D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
				C = 0x10000 + ((C - 0xD800) << 10) + (S[i + 1] - 0xDC00);
				++i;
			}
			else if (C >= 0xD800 && C <= 0xDFFF)
			{
				C = 0xFFFD; // lone surrogate
			}
			if (C < 0x80)
			{
				Out.push_back(static_cast<char>(C));
			}
			else if (C < 0x800)
			{
				Out.push_back(static_cast<char>(0xC0 | (C >> 6)));
				Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
			}
			else if (C < 0x10000)
			{
				Out.push_back(static_cast<char>(0xE0 | (C >> 12)));
				Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
				Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
			}
			else
			{
				Out.push_back(static_cast<char>(0xF0 | (C >> 18)));
				Out.push_back(static_cast<char>(0x80 | ((C >> 12) & 0x3F)));
				Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
				Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
			}
		}
		return Out;
	}

	// Decodes without failing: each malformed stretch turns into U+FFFD and decoding goes on
	// behind it. Count governs the length, so zero bytes inside the input are kept as characters.
	std::u16string FromUtf8(const char* Bytes, SIZE_T Count)
	{
		std::u16string Out;
		Out.reserve(Count);
		const unsigned char* S = reinterpret_cast<const unsigned char*>(Bytes);
		SIZE_T i = 0;
		while (i < Count)
		{
			const unsigned char B = S[i];
			uint32 C;
			SIZE_T Extra;
			uint32 Min;
			// The lead byte sets how many continuation bytes follow and the smallest value that
			// needs that many. Min is what rejects overlong forms: C0 80 decodes to 0, which is
			// below 0x80.
			if (B < 0x80) { C = B; Extra = 0; Min = 0; }
			else if ((B & 0xE0) == 0xC0) { C = B & 0x1F; Extra = 1; Min = 0x80; }
			else if ((B & 0xF0) == 0xE0) { C = B & 0x0F; Extra = 2; Min = 0x800; }
			else if ((B & 0xF8) == 0xF0) { C = B & 0x07; Extra = 3; Min = 0x10000; }
			else
			{
				Out.push_back(0xFFFD);
				++i;
				continue;
			}
			SIZE_T j = 1;
			for (; j <= Extra; ++j)
			{
				if (i + j >= Count || (S[i + j] & 0xC0) != 0x80) break;
				C = (C << 6) | (S[i + j] & 0x3F);
			}
			if (j <= Extra || C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
			{
				Out.push_back(0xFFFD);
				// j counts the lead byte and the continuation bytes accepted so far, so the byte
				// that broke the sequence is examined again. E2 82 41 yields one U+FFFD followed
				// by "A".
				i += j;
				continue;
			}
			i += Extra + 1;
			if (C >= 0x10000)
			{
				// Splits the value into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits
				// give D83D and whose lower ten give DE00.
				C -= 0x10000;
				Out.push_back(static_cast<char16_t>(0xD800 + (C >> 10)));
				Out.push_back(static_cast<char16_t>(0xDC00 + (C & 0x3FF)));
			}
			else
			{
				Out.push_back(static_cast<char16_t>(C));
			}
		}
		return Out;
	}

	std::u16string FromUtf8(std::string_view S) { return FromUtf8(S.data(), S.size()); }

	// Each byte becomes the unit with the same value, 0 to 255, with no decoding, so the length
	// stays Count.
	std::u16string FromAnsi(const char* Bytes, SIZE_T Count)
	{
		std::u16string Out(Count, u'\0');
		for (SIZE_T i = 0; i < Count; ++i) Out[i] = static_cast<unsigned char>(Bytes[i]);
		return Out;
	}
}

FString::FString(const char* S) : Data(S ? StringConv::FromUtf8(std::string_view(S)) : std::u16string()) {}

FString::FString(const std::string& Utf8) : Data(StringConv::FromUtf8(Utf8)) {}

TArray<TCHAR> FString::GetCharArray() const
{
	// The extra element is the terminating zero, so even an empty string yields one element.
	TArray<TCHAR> Result(Data.c_str(), Len() + 1);
	return Result;
}

FString& FString::AppendInt(int32 Value) { return Append(FromInt(Value)); }

// Joins with a single slash: "a" and "b" give "a/b", and "a/" with "/b" gives "a/b" as well.
// Nothing is added in front when this string is empty, and an empty Path changes nothing.
FString& FString::PathAppend(const FString& Path)
{
	if (Path.IsEmpty()) return *this;
	if (!Data.empty() && Data.back() != u'/' && Data.back() != u'\\' && Path.Data.front() != u'/') Data.push_back(u'/');
	else if (!Data.empty() && Data.back() == u'/' && Path.Data.front() == u'/')
	{
		Data.append(Path.Data, 1);
		return *this;
	}
	Data += Path.Data;
	return *this;
}

void FString::InsertAt(int32 Index, TCHAR C)
{
	check(Index >= 0 && Index <= Len());
	Data.insert(Data.begin() + Index, C);
}

void FString::InsertAt(int32 Index, const FString& S)
{
	check(Index >= 0 && Index <= Len());
	Data.insert(static_cast<size_t>(Index), S.Data);
}

void FString::RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
{
	// A range outside the string is a programming error that stops at the check; it is not clamped
	// as in Left or Mid.
	check(Index >= 0 && Count >= 0 && Index + Count <= Len());
	Data.erase(static_cast<size_t>(Index), static_cast<size_t>(Count));
	if (bAllowShrinking) Data.shrink_to_fit();
}

bool FString::Equals(const FString& Other, ESearchCase::Type Case) const { return ViewEquals(Data, Other.Data, Case); }

int32 FString::Compare(const FString& Other, ESearchCase::Type Case) const
{
	// These comparisons work on zero-terminated text, so units after an embedded zero do not count
	// here, although Equals does compare them.
	return Case == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

int32 FString::Find(const TCHAR* Sub, ESearchCase::Type Case, ESearchDir::Type Dir, int32 StartPosition) const
{
	return FindView(Sub ? std::u16string_view(Sub) : std::u16string_view(), Case, Dir, StartPosition);
}

// An empty or overlong search text is not found, whatever the direction. A forward search clamps
// StartPosition into the string, while a backward one walks down from the last place where the
// text still fits.
int32 FString::FindView(std::u16string_view Sub, ESearchCase::Type Case, ESearchDir::Type Dir, int32 StartPosition) const
{
	const int32 N = Len(), M = static_cast<int32>(Sub.size());
	if (M == 0 || M > N) return INDEX_NONE;
	auto MatchAt = [&](int32 i) {
		for (int32 k = 0; k < M; ++k)
			if (!UnitsEqual(Data[static_cast<size_t>(i + k)], Sub[static_cast<size_t>(k)], Case)) return false;
		return true;
	};
	if (Dir == ESearchDir::FromStart)
	{
		const int32 Begin = StartPosition == INDEX_NONE ? 0 : std::clamp(StartPosition, 0, N);
		for (int32 i = Begin; i + M <= N; ++i)
			if (MatchAt(i)) return i;
	}
	else
	{
		// From the end, the match must start before StartPosition.
		int32 Begin = N - M;
		// The whole match has to lie before StartPosition. Searching "a.b.c" backwards for "."
		// from 3 starts at min(4, 2) = 2 and finds the dot at 1.
		if (StartPosition != INDEX_NONE) Begin = std::min(Begin, StartPosition - M);
		for (int32 i = Begin; i >= 0; --i)
			if (MatchAt(i)) return i;
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR C, int32& Index) const
{
	const size_t P = Data.find(C);
	Index = P == std::u16string::npos ? INDEX_NONE : static_cast<int32>(P);
	return Index != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR C, int32& Index) const
{
	const size_t P = Data.rfind(C);
	Index = P == std::u16string::npos ? INDEX_NONE : static_cast<int32>(P);
	return Index != INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type Case) const
{
	const std::u16string_view P = Prefix ? std::u16string_view(Prefix) : std::u16string_view();
	// An empty prefix counts as no match, so RemoveFromStart returns false for it. EndsWith treats
	// an empty suffix the same way.
	return !P.empty() && P.size() <= Data.size() && ViewEquals(std::u16string_view(Data).substr(0, P.size()), P, Case);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type Case) const
{
	const std::u16string_view S = Suffix ? std::u16string_view(Suffix) : std::u16string_view();
	return !S.empty() && S.size() <= Data.size() && ViewEquals(std::u16string_view(Data).substr(Data.size() - S.size()), S, Case);
}

bool FString::RemoveFromStart(const FString& Prefix, ESearchCase::Type Case)
{
	if (!StartsWith(Prefix, Case)) return false;
	Data.erase(0, Prefix.Data.size());
	return true;
}

bool FString::RemoveFromEnd(const FString& Suffix, ESearchCase::Type Case)
{
	if (!EndsWith(Suffix, Case)) return false;
	Data.resize(Data.size() - Suffix.Data.size());
	return true;
}

bool FString::MatchesWildcard(const FString& Wildcard, ESearchCase::Type Case) const
{
	// Iterative glob match: '*' any run, '?' any one unit.
	const std::u16string& W = Wildcard.Data;
	// Star is the position of the latest '*' in the pattern, and Mark is where the text not yet
	// swallowed by it begins.
	size_t s = 0, w = 0, Star = std::u16string::npos, Mark = 0;
	while (s < Data.size())
	{
		if (w < W.size() && (W[w] == u'?' || (W[w] != u'*' && UnitsEqual(W[w], Data[s], Case))))
		{
			++s;
			++w;
		}
		else if (w < W.size() && W[w] == u'*')
		{
			Star = w++;
			Mark = s;
		}
		else if (Star != std::u16string::npos)
		{
			// On a mismatch the latest '*' takes one more unit and matching resumes behind it. For
			// "abcbd" against "a*bd", the first "b" fails at "c", the star grows to "bc", and "bd"
			// then matches. Earlier stars need no second look.
			w = Star + 1;
			s = ++Mark;
		}
		else
		{
			return false;
		}
	}
	while (w < W.size() && W[w] == u'*') ++w;
	// The text is used up, so a match requires that nothing but stars was left in the pattern.
	return w == W.size();
}

FString FString::Left(int32 Count) const { return FString(Data.substr(0, static_cast<size_t>(std::clamp(Count, 0, Len())))); }

// The count is clamped before the subtraction, so a negative one removes nothing and an excessive
// one leaves an empty string.
FString FString::LeftChop(int32 Count) const { return Left(Len() - std::clamp(Count, 0, Len())); }

FString FString::Right(int32 Count) const
{
	const int32 C = std::clamp(Count, 0, Len());
	return FString(Data.substr(static_cast<size_t>(Len() - C)));
}

FString FString::RightChop(int32 Count) const { return Right(Len() - std::clamp(Count, 0, Len())); }

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count < 0) return FString();
	const int32 Begin = std::clamp(Start, 0, Len());
	// Summed in 64 bits because Start plus a very large Count would overflow int32. The end is
	// taken from the unclamped Start: Mid(-2, 5) of "abcdef" covers 0 to 3 and gives "abc".
	const int64 End = std::clamp<int64>(static_cast<int64>(Start) + Count, Begin, Len());
	return FString(Data.substr(static_cast<size_t>(Begin), static_cast<size_t>(End - Begin)));
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type Case, ESearchDir::Type Dir) const
{
	const int32 Index = Find(InS, Case, Dir);
	if (Index == INDEX_NONE) return false;
	// Both halves are built before either output is written, so LeftS or RightS may point to this
	// string itself. When the separator is missing, neither output is touched.
	const FString L = Left(Index), R = Mid(Index + InS.Len());
	if (LeftS) *LeftS = L;
	if (RightS) *RightS = R;
	return true;
}

// The delimiter is matched as a whole and with case. "a,,b" split at "," gives three items, the
// middle one empty, or two with bCullEmpty. Without a delimiter the whole string becomes the only
// item.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Reset();
	const std::u16string_view D = Delim ? std::u16string_view(Delim) : std::u16string_view();
	if (D.empty())
	{
		if (!(bCullEmpty && Data.empty())) OutArray.Add(*this);
		return OutArray.Num();
	}
	size_t Begin = 0;
	for (;;)
	{
		const size_t At = Data.find(D, Begin);
		const size_t End = At == std::u16string::npos ? Data.size() : At;
		if (!bCullEmpty || End > Begin) OutArray.Add(FString(std::u16string_view(Data).substr(Begin, End - Begin)));
		if (At == std::u16string::npos) break;
		Begin = At + D.size();
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	OutArray.Reset();
	size_t Begin = 0;
	// Runs one step past the last unit so that the final line is closed by the same branch as the
	// others.
	for (size_t i = 0; i <= Data.size(); ++i)
	{
		if (i == Data.size() || Data[i] == u'\n' || Data[i] == u'\r')
		{
			if (!bCullEmpty || i > Begin) OutArray.Add(FString(std::u16string_view(Data).substr(Begin, i - Begin)));
			// Steps over the second half of a CR LF pair, which would otherwise count as another,
			// empty line.
			if (i < Data.size() && Data[i] == u'\r' && i + 1 < Data.size() && Data[i + 1] == u'\n') ++i;
			Begin = i + 1;
		}
	}
	// A line break at the end closes its line and does not open a new one: "a\n" gives one item.
	// An empty string ends up with none.
	if (!bCullEmpty && !OutArray.IsEmpty() && OutArray.Last().IsEmpty() && (Data.empty() || Data.back() == u'\n' || Data.back() == u'\r'))
		OutArray.Pop();
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim, bool bCullEmpty) const
{
	OutArray.Reset();
	const std::u16string_view Extra = ExtraDelim ? std::u16string_view(ExtraDelim) : std::u16string_view();
	size_t Begin = 0;
	for (size_t i = 0; i <= Data.size(); ++i)
	{
		size_t Skip = 0;
		if (i < Data.size())
		{
			// Whitespace is tried first, then the extra delimiter, which may be several units
			// long. Skip is the length of the separator at i, or 0 if there is none.
			if (TChar::IsWhitespace(Data[i])) Skip = 1;
			else if (!Extra.empty() && Data.compare(i, Extra.size(), Extra) == 0) Skip = Extra.size();
		}
		if (i == Data.size() || Skip)
		{
			if (!bCullEmpty || i > Begin) OutArray.Add(FString(std::u16string_view(Data).substr(Begin, i - Begin)));
			// Moves to the separator's last unit; the loop's own increment then steps past it.
			if (Skip) i += Skip - 1;
			Begin = i + 1;
		}
	}
	return OutArray.Num();
}

FString FString::ToUpper() const
{
	FString R(*this);
	R.ToUpperInline();
	return R;
}

FString FString::ToLower() const
{
	FString R(*this);
	R.ToLowerInline();
	return R;
}

void FString::ToUpperInline()
{
	for (TCHAR& C : Data) C = UnitToUpper(C);
}

void FString::ToLowerInline()
{
	for (TCHAR& C : Data) C = UnitToLower(C);
}

FString FString::TrimStart() const
{
	size_t i = 0;
	while (i < Data.size() && TChar::IsWhitespace(Data[i])) ++i;
	return FString(Data.substr(i));
}

FString FString::TrimEnd() const
{
	size_t n = Data.size();
	while (n > 0 && TChar::IsWhitespace(Data[n - 1])) --n;
	return FString(Data.substr(0, n));
}

FString FString::TrimStartAndEnd() const { return TrimStart().TrimEnd(); }

// Strips at most one quote from each end, and each end on its own, so a string with only a leading
// quote loses it too. The second emptiness test covers a lone quote, which the first step has
// already removed.
FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	FString R(*this);
	bool bRemoved = false;
	if (!R.Data.empty() && R.Data.front() == u'"')
	{
		R.Data.erase(0, 1);
		bRemoved = true;
	}
	if (!R.Data.empty() && R.Data.back() == u'"')
	{
		R.Data.pop_back();
		bRemoved = true;
	}
	if (bQuotesRemoved) *bQuotesRemoved = bRemoved;
	return R;
}

FString FString::Reverse() const { return FString(std::u16string(Data.rbegin(), Data.rend())); }

FString FString::LeftPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? ChrN(Pad, u' ') + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? *this + ChrN(Pad, u' ') : *this;
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case) const
{
	FString R(*this);
	R.ReplaceInline(From, To, Case);
	return R;
}

// Scans left to right into a new string and does not search inserted text again: replacing "aa"
// with "b" in "aaa" gives "ba" and returns 1. Data stays unchanged until the end, so From and To
// may point into it.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case)
{
	const std::u16string_view F = From ? std::u16string_view(From) : std::u16string_view();
	const std::u16string_view T = To ? std::u16string_view(To) : std::u16string_view();
	if (F.empty() || Data.empty()) return 0;
	std::u16string Out;
	int32 Count = 0;
	size_t i = 0;
	while (i < Data.size())
	{
		if (i + F.size() <= Data.size() && ViewEquals(std::u16string_view(Data).substr(i, F.size()), F, Case))
		{
			Out += T;
			i += F.size();
			++Count;
		}
		else
		{
			Out.push_back(Data[i++]);
		}
	}
	if (Count) Data = MoveTemp(Out);
	return Count;
}

namespace
{
	// Each row holds the raw unit and its escaped form. Escaping looks up the first column, while
	// unescaping looks up the letter after the backslash in the second.
	const TCHAR* const EscapePairs[][2] = {{u"\\", u"\\\\"}, {u"\n", u"\\n"}, {u"\r", u"\\r"}, {u"\t", u"\\t"},
										  {u"\'", u"\\'"},  {u"\"", u"\\\""}};
}

FString FString::ReplaceCharWithEscapedChar() const
{
	FString R;
	for (TCHAR C : Data)
	{
		bool bEscaped = false;
		for (const auto& Pair : EscapePairs)
		{
			if (C == Pair[0][0])
			{
				R.Append(Pair[1]);
				bEscaped = true;
				break;
			}
		}
		if (!bEscaped) R.AppendChar(C);
	}
	return R;
}

FString FString::ReplaceEscapedCharWithChar() const
{
	FString R;
	for (size_t i = 0; i < Data.size(); ++i)
	{
		// Consumes the backslash and its letter together, so an escaped backslash followed by n
		// gives a backslash and an n, not a newline. A backslash before an unlisted letter, or at
		// the very end, stays.
		if (Data[i] == u'\\' && i + 1 < Data.size())
		{
			bool bDone = false;
			for (const auto& Pair : EscapePairs)
			{
				if (Data[i + 1] == Pair[1][1])
				{
					R.AppendChar(Pair[0][0]);
					++i;
					bDone = true;
					break;
				}
			}
			if (bDone) continue;
		}
		R.AppendChar(Data[i]);
	}
	return R;
}

FString FString::ReplaceQuotesWithEscapedQuotes() const
{
	FString R;
	bool bEscaped = false;
	for (TCHAR C : Data)
	{
		if (C == u'"' && !bEscaped) R.AppendChar(u'\\');
		// Tracks whether the next unit is already escaped. After two backslashes the second is
		// itself the escaped one, so a quote that follows still receives its own backslash.
		bEscaped = C == u'\\' && !bEscaped;
		R.AppendChar(C);
	}
	return R;
}

FString FString::FromInt(int32 Value) { return Printf(u"%d", Value); }

FString FString::FormatAsNumber(int32 Value)
{
	std::u16string Out;
	// Negated in 64 bits because the magnitude of the smallest int32 does not fit in 32. The sign
	// is put back at the end, so it does not disturb the grouping.
	const std::u16string D = Printf(u"%lld", Value < 0 ? -static_cast<int64>(Value) : static_cast<int64>(Value)).Data;
	for (size_t i = 0; i < D.size(); ++i)
	{
		// A comma goes in wherever the digits still to come are a multiple of three: in 1234567
		// that is before indexes 1 and 4, giving 1,234,567.
		if (i > 0 && (D.size() - i) % 3 == 0) Out.push_back(u',');
		Out.push_back(D[i]);
	}
	return FString(Value < 0 ? u"-" + Out : Out);
}

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	if (std::isnan(Value)) return FString(u"nan");
	if (std::isinf(Value)) return FString(Value < 0 ? u"-inf" : u"inf");
	std::u16string S = Printf(u"%f", Value).Data;
	const size_t Dot = S.find(u'.');
	if (Dot != std::u16string::npos)
	{
		// Trailing zeros are cut back no further than this point. 1.5 is printed as 1.500000 and
		// becomes 1.50 with a minimum of 2 digits; with a minimum of 0, 2.000000 loses its dot as
		// well and becomes 2.
		const size_t Keep = Dot + 1 + static_cast<size_t>(std::max(MinFractionalDigits, 0));
		size_t End = S.size();
		while (End > Keep && S[End - 1] == u'0') --End;
		if (MinFractionalDigits <= 0 && End == Dot + 1) End = Dot;
		S.resize(End);
	}
	return FString(S);
}

// Writes three decimal digits per byte, not hexadecimal: 7 becomes "007" and 255 stays "255". The
// fixed width lets ToHexBlob split the text without separators.
FString FString::FromHexBlob(const uint8* Bytes, uint32 Count)
{
	FString R;
	R.Reserve(static_cast<int32>(Count * 3));
	for (uint32 i = 0; i < Count; ++i) R += Printf(u"%03u", Bytes[i]);
	return R;
}

bool FString::ToHexBlob(const FString& Source, uint8* Dest, uint32 DestSize)
{
	// The text must consist of whole groups of three and fit into DestSize. A shorter text is
	// accepted, and the rest of Dest is left as it was.
	if (Source.Len() % 3 != 0 || static_cast<uint32>(Source.Len() / 3) > DestSize) return false;
	for (int32 i = 0; i < Source.Len(); i += 3)
	{
		int32 V = 0;
		for (int32 k = 0; k < 3; ++k)
		{
			const TCHAR C = Source[i + k];
			if (!TChar::IsDigit(C)) return false;
			V = V * 10 + (C - u'0');
		}
		// Three digits can express up to 999, so larger groups than 255 are refused. Bytes decoded
		// before a failure have already been written to Dest.
		if (V > 255) return false;
		*Dest++ = static_cast<uint8>(V);
	}
	return true;
}

FString FString::ChrN(int32 Count, TCHAR C) { return FString(std::u16string(static_cast<size_t>(std::max(Count, 0)), C)); }

FString FString::Join(const TArray<FString>& Items, const TCHAR* Separator)
{
	FString R;
	for (int32 i = 0; i < Items.Num(); ++i)
	{
		if (i > 0) R.Append(Separator);
		R.Append(Items[i]);
	}
	return R;
}

std::string FString::ToUtf8() const { return StringConv::ToUtf8(Data); }

// A negative Count is treated as 0 and gives an empty string.
FString FString::FromUtf8(const char* Bytes, int32 Count) { return FString(StringConv::FromUtf8(Bytes, static_cast<SIZE_T>(std::max(Count, 0)))); }

uint32 GetTypeHash(const FString& S)
{
	uint32 Hash = 2166136261u;
	for (TCHAR C : S.GetStorage())
	{
		// Lower-casing before mixing gives strings that differ only in such case the same hash, as
		// a case-insensitive lookup needs.
		Hash ^= TChar::ToLower(C);
		Hash *= 16777619u;
	}
	return Hash;
}

FString LexToString(int32 Value) { return FString::Printf(u"%d", Value); }
FString LexToString(int64 Value) { return FString::Printf(u"%lld", Value); }
FString LexToString(uint32 Value) { return FString::Printf(u"%u", Value); }
FString LexToString(uint64 Value) { return FString::Printf(u"%llu", Value); }
FString LexToString(float Value) { return FString::Printf(u"%f", Value); }
FString LexToString(double Value) { return FString::Printf(u"%f", Value); }
FString LexToString(bool Value) { return FString(Value ? u"true" : u"false"); }
FString LexToSanitizedString(float Value) { return FString::SanitizeFloat(Value); }
FString LexToSanitizedString(double Value) { return FString::SanitizeFloat(Value); }

namespace
{
	template <typename T>
	void ClampedFromString(T& Out, const TCHAR* S)
	{
		const int64 V = FCString::Atoi64(S);
		// Out-of-range numbers stick to the nearest limit: for uint8, "300" gives 255 and "-5"
		// gives 0. int64 holds the full range of each type used with this template; uint64 would
		// not fit and is parsed separately.
		Out = static_cast<T>(std::clamp<int64>(V, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
	}
}

void LexFromString(int8& Out, const TCHAR* S) { ClampedFromString(Out, S); }
void LexFromString(int16& Out, const TCHAR* S) { ClampedFromString(Out, S); }
void LexFromString(int32& Out, const TCHAR* S) { ClampedFromString(Out, S); }
void LexFromString(int64& Out, const TCHAR* S) { Out = FCString::Atoi64(S); }
void LexFromString(uint8& Out, const TCHAR* S) { ClampedFromString(Out, S); }
void LexFromString(uint16& Out, const TCHAR* S) { ClampedFromString(Out, S); }
void LexFromString(uint32& Out, const TCHAR* S) { ClampedFromString(Out, S); }
void LexFromString(uint64& Out, const TCHAR* S) { Out = FCString::Strtoui64(S, nullptr, 10); }
void LexFromString(float& Out, const TCHAR* S) { Out = FCString::Atof(S); }
void LexFromString(double& Out, const TCHAR* S) { Out = FCString::Atod(S); }
void LexFromString(bool& Out, const TCHAR* S) { Out = FCString::ToBool(S); }
void LexFromString(FString& Out, const TCHAR* S) { Out = S; }

namespace
{
	// The number must take up the text to its end, so "12x" fails, as do null and empty text.
	// 9223372036854775808 saturates to the maximum, whose printed form differs from the input, and
	// is refused; the genuine maximum passes.
	bool TryParseSigned(int64& Out, const TCHAR* S, int64 Min, int64 Max)
	{
		if (!S || !*S) return false;
		TCHAR* End = nullptr;
		errno = 0;
		const int64 V = FCString::Strtoi64(S, &End, 10);
		if (End == S || *End) return false;
		// Saturation shows as an extreme value; re-check the digits for it.
		if ((V == MAX_int64 || V == MIN_int64) && LexToString(V) != FString(S).TrimStart()) return false;
		if (V < Min || V > Max) return false;
		Out = V;
		return true;
	}
}

bool LexTryParseString(int32& Out, const TCHAR* S)
{
	int64 V;
	if (!TryParseSigned(V, S, MIN_int32, MAX_int32)) return false;
	Out = static_cast<int32>(V);
	return true;
}

bool LexTryParseString(int64& Out, const TCHAR* S) { return TryParseSigned(Out, S, MIN_int64, MAX_int64); }

bool LexTryParseString(uint32& Out, const TCHAR* S)
{
	int64 V;
	// Parsed in 64 bits, where 4294967295 fits and -1 remains visible as negative, so the range
	// test can tell them apart.
	if (!TryParseSigned(V, S, 0, MAX_uint32)) return false;
	Out = static_cast<uint32>(V);
	return true;
}

bool LexTryParseString(uint64& Out, const TCHAR* S)
{
	// Refused up front because unsigned parsing in the manner of strtoull accepts a minus sign and
	// wraps the value round.
	if (!S || !*S || *S == u'-') return false;
	TCHAR* End = nullptr;
	const uint64 V = FCString::Strtoui64(S, &End, 10);
	if (End == S || *End) return false;
	if (V == MAX_uint64 && LexToString(V) != FString(S).TrimStart()) return false;
	Out = V;
	return true;
}

bool LexTryParseString(double& Out, const TCHAR* S)
{
	if (!S || !*S) return false;
	const std::string Narrow = FString(S).ToUtf8();
	char* End = nullptr;
	// Accepts what strtod accepts, including exponents, "inf" and "nan". The text must be used up,
	// as with the integers.
	const double V = std::strtod(Narrow.c_str(), &End);
	if (End == Narrow.c_str() || *End) return false;
	Out = V;
	return true;
}

bool LexTryParseString(float& Out, const TCHAR* S)
{
	double V;
	if (!LexTryParseString(V, S)) return false;
	Out = static_cast<float>(V);
	return true;
}

bool LexTryParseString(bool& Out, const TCHAR* S)
{
	if (!S) return false;
	// The words are matched without regard to case and as a whole, so surrounding spaces or a
	// number such as "2" make the parse fail with Out unchanged.
	if (FCString::Stricmp(S, u"true") == 0 || FCString::Stricmp(S, u"yes") == 0 || FCString::Stricmp(S, u"on") == 0 || FCString::Strcmp(S, u"1") == 0)
	{
		Out = true;
		return true;
	}
	if (FCString::Stricmp(S, u"false") == 0 || FCString::Stricmp(S, u"no") == 0 || FCString::Stricmp(S, u"off") == 0 || FCString::Strcmp(S, u"0") == 0)
	{
		Out = false;
		return true;
	}
	return false;
}

std::ostream& operator<<(std::ostream& Out, const FString& Value)
{
	return Out << Value.ToUtf8();
}
