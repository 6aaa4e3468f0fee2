/*
 * Holds UTF-16 text in one std::u16string and supplies the searching, slicing, formatting and
 * conversion built on it. Printf captures each argument as a tagged FArg, and FormatInto writes
 * the text straight into the result's storage. Narrow text enters and leaves as UTF-8, through
 * StringConv or the small converter classes that own a converted buffer. Lengths and indices are
 * int32 counts of UTF-16 units, so a character outside the basic plane takes two. Pointers from
 * operator*, FArg and the converters are borrowed and last only as long as the unchanged string or
 * buffer behind them.
 */
#pragma once

#include "Containers/Array.h"
#include "Misc/CString.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace ESearchCase
{
	// A plain enum inside a namespace: callers write ESearchCase::IgnoreCase, and the type itself
	// is ESearchCase::Type.
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

class FString;

namespace QLX::Format
{
	// One argument of a printf-style format, captured by type.
	struct FArg
	{
		// Kind says which union member may be read: Signed goes with I, Unsigned and Char with U,
		// Double with D, Wide with W, Narrow with N and Pointer with P.
		enum EKind : uint8 { Signed, Unsigned, Double, Wide, Narrow, Char, Pointer };
		EKind Kind;
		// Only the integer constructor changes this; the others leave it at 8.
		uint8 Size = 8; // bytes of an integer argument, for C-like reinterpretation
		union
		{
			int64 I;
			uint64 U;
			double D;
			const TCHAR* W;
			const char* N;
			const void* P;
		};

		// bool, char and char16_t are left out so that they reach their own constructors below. An
		// int32 of -1 is stored as Signed with I = -1 widened to 64 bits, and Size = 4 keeps the
		// width it had.
		template <typename T>
			requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char>)
		FArg(T V)
		{
			Size = sizeof(T);
			if constexpr (std::is_signed_v<T>)
			{
				Kind = Signed;
				I = V;
			}
			else
			{
				Kind = Unsigned;
				U = V;
			}
		}
		FArg(bool V) : Kind(Signed), I(V ? 1 : 0) {}
		FArg(char16_t V) : Kind(Char), U(V) {}
		// Goes through uint8 so that a negative char is not sign-extended: byte 0xE9 is stored as
		// 233.
		FArg(char V) : Kind(Char), U(static_cast<uint8>(V)) {}
		FArg(float V) : Kind(Double), D(V) {}
		FArg(double V) : Kind(Double), D(V) {}
		FArg(long double V) : Kind(Double), D(static_cast<double>(V)) {}
		FArg(const TCHAR* V) : Kind(Wide), W(V) {}
		FArg(TCHAR* V) : Kind(Wide), W(V) {}
		FArg(const char* V) : Kind(Narrow), N(V) {}
		FArg(char* V) : Kind(Narrow), N(V) {}
		FArg(const FString& V);
		// An enum is captured as its underlying integer, so one based on uint8 becomes Unsigned
		// with Size 1.
		template <typename E>
			requires std::is_enum_v<E>
		FArg(E V) : FArg(static_cast<std::underlying_type_t<E>>(V))
		{
		}
		// Other pointers are kept as bare addresses. The constraint keeps char and char16_t
		// pointers out, since those stand for text.
		template <typename T>
			requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t>)
		FArg(T* V) : Kind(Pointer), P(V)
		{
		}
		FArg(std::nullptr_t) : Kind(Pointer), P(nullptr) {}
	};

	// Not a template: Printf reduces its argument list to an array of FArg, so one function serves
	// all combinations of types.
	void FormatInto(std::u16string& Out, const TCHAR* Fmt, const FArg* Args, int32 NumArgs);
}

// UTF-16 string, as the engine's FString. == and < ignore case (ASCII folding);
// Equals and Compare take the case rule explicitly.
class FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* S) : Data(S ? S : u"") {}
	// Copies exactly Count units and does not stop at a zero, so S must have that many readable
	// units. A null S or a Count of zero or less gives an empty string.
	FString(const TCHAR* S, int32 Count) : Data(S ? std::u16string(S, static_cast<size_t>(Count > 0 ? Count : 0)) : std::u16string()) {}
	FString(int32 Count, const TCHAR* S) : FString(S, Count) {}
	// Narrow text is taken as UTF-8.
	FString(const char* S);
	FString(std::u16string_view S) : Data(S) {}
	// Takes over the given buffer by move instead of copying the text.
	explicit FString(std::u16string S) : Data(MoveTemp(S)) {}
	explicit FString(const std::string& Utf8);

	FString& operator=(const TCHAR* S)
	{
		Data = S ? S : u"";
		return *this;
	}

	// Zero-terminated and never null, even for an empty string. The pointer is lost once the
	// string is changed or destroyed.
	const TCHAR* operator*() const { return Data.c_str(); }
	// Counts units without the terminator. The size must fit in int32, as the cast does not check
	// it.
	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	// Without Slack this also asks for the memory to be given back, while Reset keeps the capacity
	// for refilling.
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		if (Slack > 0) Data.reserve(static_cast<size_t>(Slack));
		else Data.shrink_to_fit();
	}
	void Reset(int32 Slack = 0)
	{
		Data.clear();
		if (Slack > 0) Data.reserve(static_cast<size_t>(Slack));
	}
	// Count must not be negative, because the cast to size_t would turn -1 into an enormous
	// request.
	void Reserve(int32 Count) { Data.reserve(static_cast<size_t>(Count)); }
	void Shrink() { Data.shrink_to_fit(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	// Valid indices run from 0 to Len() - 1; the terminator at Len() fails the check, and so does
	// any index into an empty string.
	TCHAR& operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), "String index out of bounds");
		return Data[static_cast<size_t>(Index)];
	}
	const TCHAR& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), "String index out of bounds");
		return Data[static_cast<size_t>(Index)];
	}

	const std::u16string& GetStorage() const { return Data; }
	// Gives direct write access to the text. No length is cached elsewhere, so Len() follows
	// changes made here.
	std::u16string& GetStorage() { return Data; }
	std::u16string_view View() const { return Data; }
	// The units and a terminating zero, as the engine's character array.
	TArray<TCHAR> GetCharArray() const;

	// Appending
	FString& Append(const TCHAR* S, int32 Count)
	{
		// Exactly Count units are added, embedded zeros included. A null S or a Count of zero or
		// less leaves the string as it was.
		if (S && Count > 0) Data.append(S, static_cast<size_t>(Count));
		return *this;
	}
	FString& Append(const FString& S)
	{
		Data += S.Data;
		return *this;
	}
	FString& Append(const TCHAR* S)
	{
		if (S) Data += S;
		return *this;
	}
	FString& AppendChar(TCHAR C)
	{
		// A zero unit is stored like any other: Len() grows by one, but code that reads through
		// operator* stops there.
		Data.push_back(C);
		return *this;
	}
	FString& AppendInt(int32 Value);
	FString& operator+=(const FString& S) { return Append(S); }
	FString& operator+=(const TCHAR* S) { return Append(S); }
	FString& operator+=(TCHAR C) { return AppendChar(C); }
	FString& operator/=(const FString& Path) { return PathAppend(Path); }
	FString& operator/=(const TCHAR* Path) { return PathAppend(FString(Path)); }
	FString& PathAppend(const FString& Path);

	void InsertAt(int32 Index, TCHAR C);
	void InsertAt(int32 Index, const FString& S);
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);

	// Comparison
	bool Equals(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
	// The default here is case-sensitive, unlike the operators: "Map" and "map" are equal under ==
	// but differ under a plain Equals or Compare.
	int32 Compare(const FString& Other, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;

	// Searching
	int32 Find(const TCHAR* Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase, ESearchDir::Type Dir = ESearchDir::FromStart,
			   int32 StartPosition = INDEX_NONE) const;
	// Searches ignore case unless told otherwise, the opposite default to Equals. Passing the
	// storage as a view keeps the length of Sub, so embedded zeros take part in the match.
	int32 Find(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase, ESearchDir::Type Dir = ESearchDir::FromStart,
			   int32 StartPosition = INDEX_NONE) const
	{
		return FindView(Sub.Data, Case, Dir, StartPosition);
	}
	bool Contains(const TCHAR* Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase, ESearchDir::Type Dir = ESearchDir::FromStart) const
	{
		return Find(Sub, Case, Dir) != INDEX_NONE;
	}
	bool Contains(const FString& Sub, ESearchCase::Type Case = ESearchCase::IgnoreCase, ESearchDir::Type Dir = ESearchDir::FromStart) const
	{
		return Find(Sub, Case, Dir) != INDEX_NONE;
	}
	bool FindChar(TCHAR C, int32& Index) const;
	bool FindLastChar(TCHAR C, int32& Index) const;
	template <typename Predicate>
	int32 FindLastCharByPredicate(Predicate Pred, int32 Count) const
	{
		// Looks only at the first Count units, from the back. With Len() 5 and Count 3 it tests
		// indices 2, 1 and 0. A Count of zero or less starts below 0, so the loop never runs and
		// INDEX_NONE is returned.
		for (int32 i = (Count < Len() ? Count : Len()) - 1; i >= 0; --i)
			if (Pred(Data[static_cast<size_t>(i)])) return i;
		return INDEX_NONE;
	}
	template <typename Predicate>
	int32 FindLastCharByPredicate(Predicate Pred) const
	{
		return FindLastCharByPredicate(Pred, Len());
	}
	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	// Hands over a bare pointer without a length, so a Prefix with an embedded zero counts only up
	// to that zero. EndsWith does the same below.
	bool StartsWith(const FString& Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const { return StartsWith(*Prefix, Case); }
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase) const { return EndsWith(*Suffix, Case); }
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type Case = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type Case = ESearchCase::IgnoreCase);
	bool MatchesWildcard(const FString& Wildcard, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;

	// Pieces. Counts and positions are clamped to the string.
	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = MAX_int32) const;
	// The Inline forms build the piece as a new string and move it in, so they save typing rather
	// than an allocation, and pointers taken earlier through operator* must be fetched again.
	void LeftInline(int32 Count) { *this = Left(Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void RightInline(int32 Count) { *this = Right(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	void MidInline(int32 Start, int32 Count = MAX_int32) { *this = Mid(Start, Count); }

	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type Case = ESearchCase::IgnoreCase,
			   ESearchDir::Type Dir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim = nullptr, bool bCullEmpty = true) const;

	// Case and blanks
	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline();
	void ToLowerInline();
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartInline() { *this = TrimStart(); }
	void TrimEndInline() { *this = TrimEnd(); }
	void TrimStartAndEndInline() { *this = TrimStartAndEnd(); }
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	FString Reverse() const;
	void ReverseString() { *this = Reverse(); }
	FString LeftPad(int32 ChCount) const;
	FString RightPad(int32 ChCount) const;

	// Replacing
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type Case = ESearchCase::IgnoreCase);
	FString ReplaceCharWithEscapedChar() const;
	FString ReplaceEscapedCharWithChar() const;
	FString ReplaceQuotesWithEscapedQuotes() const;

	// Numbers
	bool IsNumeric() const { return FCString::IsNumeric(**this); }
	static FString FromInt(int32 Value);
	static FString FormatAsNumber(int32 Value);
	// Shortest text that keeps one decimal, as the engine prints floats: "1.0", "0.25".
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
	static FString FromHexBlob(const uint8* Bytes, uint32 Count);
	static bool ToHexBlob(const FString& Source, uint8* Dest, uint32 DestSize);
	// The count of 1 is needed because a lone unit has no terminator after it.
	static FString Chr(TCHAR C) { return FString(&C, 1); }
	static FString ChrN(int32 Count, TCHAR C);

	template <typename... ArgTypes>
	static FString Printf(const TCHAR* Fmt, const ArgTypes&... Args)
	{
		// The extra last element keeps the array from having size zero when there are no
		// arguments. The count passed to FormatInto leaves it out: two arguments give three
		// elements and a count of 2. String arguments are borrowed, which works because the
		// caller's arguments outlive this call.
		const QLX::Format::FArg Packed[sizeof...(ArgTypes) + 1] = {QLX::Format::FArg(Args)..., QLX::Format::FArg(0)};
		FString Result;
		QLX::Format::FormatInto(Result.Data, Fmt, Packed, static_cast<int32>(sizeof...(ArgTypes)));
		return Result;
	}
	template <typename... ArgTypes>
	FString& Appendf(const TCHAR* Fmt, const ArgTypes&... Args)
	{
		// The text is formatted into a separate string before this one changes, so an argument may
		// point into this string.
		return Append(Printf(Fmt, Args...));
	}
	static FString Join(const TArray<FString>& Items, const TCHAR* Separator);

	// UTF-8 at the edges.
	std::string ToUtf8() const;
	static FString FromUtf8(const char* Bytes, int32 Count);

	// Must agree with GetTypeHash: strings that differ only in case are equal and so need the same
	// hash in sets and maps.
	bool operator==(const FString& Other) const { return Equals(Other, ESearchCase::IgnoreCase); }
	bool operator!=(const FString& Other) const { return !(*this == Other); }
	// A null Other is compared as empty text. Only pointers are passed, so the comparison ends at
	// the first zero unit.
	bool operator==(const TCHAR* Other) const { return FCString::Stricmp(**this, Other ? Other : u"") == 0; }
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }
	// The four ordering operators share the case-ignoring Compare with ==, so "ABC" and "abc" are
	// neither less nor greater than each other.
	bool operator<(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) < 0; }
	bool operator>(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) > 0; }
	bool operator<=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) <= 0; }
	bool operator>=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) >= 0; }

	friend FString operator+(const FString& A, const FString& B)
	{
		FString R;
		// Asks for room for both parts up front, so that the append need not grow the buffer
		// again.
		R.Data.reserve(A.Data.size() + B.Data.size());
		R.Data = A.Data;
		R.Data += B.Data;
		return R;
	}
	// Reuses the buffer of a temporary left side, so in A + B + C the result of the first sum is
	// extended and not copied.
	friend FString operator+(FString&& A, const FString& B)
	{
		A.Data += B.Data;
		return MoveTemp(A);
	}
	friend FString operator+(const FString& A, const TCHAR* B) { return A + FString(B); }
	friend FString operator+(FString&& A, const TCHAR* B)
	{
		A.Append(B);
		return MoveTemp(A);
	}
	friend FString operator+(const TCHAR* A, const FString& B) { return FString(A) + B; }
	friend FString operator+(const FString& A, TCHAR B)
	{
		FString R(A);
		R.AppendChar(B);
		return R;
	}
	friend FString operator/(const FString& A, const FString& B)
	{
		FString R(A);
		R.PathAppend(B);
		return R;
	}
	friend FString operator/(const FString& A, const TCHAR* B) { return A / FString(B); }
	friend FString operator/(const TCHAR* A, const FString& B) { return FString(A) / B; }

	// Makes range-based for work over UTF-16 units, not whole characters. Changing the length
	// inside such a loop can invalidate the iterators.
	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	int32 FindView(std::u16string_view Sub, ESearchCase::Type Case, ESearchDir::Type Dir, int32 StartPosition) const;

	// The only state. Embedded zeros are allowed, so the size here, not the first zero, decides
	// the length.
	std::u16string Data;
};

// Defined after the class because it calls operator*, which needs the complete type. It borrows
// the text without copying, so V must outlive the argument.
inline QLX::Format::FArg::FArg(const FString& V) : Kind(Wide), W(*V) {}

// Hash without regard to case, matching ==.
uint32 GetTypeHash(const FString& S);

// Conversions used at the edges: files, sockets, libraries.
namespace StringConv
{
	std::string ToUtf8(std::u16string_view S);
	// Invalid UTF-8 becomes U+FFFD; never reads past Count.
	std::u16string FromUtf8(const char* Bytes, SIZE_T Count);
	std::u16string FromUtf8(std::string_view S);
	// Latin-1 (one byte per unit).
	std::u16string FromAnsi(const char* Bytes, SIZE_T Count);
}

// Converts once on construction and owns the bytes, so the pointer from Get() dies with the
// object. Length() counts bytes, not units: one unit holding U+00E9 gives 2.
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* S) : Buffer(StringConv::ToUtf8(S ? std::u16string_view(S) : std::u16string_view())) {}
	explicit FTCHARToUTF8(const FString& S) : Buffer(StringConv::ToUtf8(S.View())) {}
	const char* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
	std::string Buffer;
};

// The reverse conversion, with the same ownership: Get() is valid only while the object lives.
// Length() counts UTF-16 units.
class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const char* S) : Buffer(StringConv::FromUtf8(S ? std::string_view(S) : std::string_view())) {}
	// Takes Count bytes rather than looking for a terminator; a negative Count is treated as 0.
	FUTF8ToTCHAR(const char* S, int32 Count) : Buffer(StringConv::FromUtf8(S, static_cast<SIZE_T>(Count > 0 ? Count : 0))) {}
	const TCHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
	std::u16string Buffer;
};

using FTCHARToANSI = FTCHARToUTF8;
using FANSIToTCHAR = FUTF8ToTCHAR;

// Pointers stay valid to the end of the full expression.
#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8(Str).Get())
// The converter is a temporary, so pass the result directly to a call. To keep the text longer,
// name an FUTF8ToTCHAR object or copy into an FString.
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR(Str).Get())
// ANSI means UTF-8 in these macros and aliases, not Latin-1; for one byte per unit,
// StringConv::FromAnsi is the function to call.
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)

// Lexical conversions
FString LexToString(int32 Value);
FString LexToString(int64 Value);
FString LexToString(uint32 Value);
FString LexToString(uint64 Value);
FString LexToString(float Value);
FString LexToString(double Value);
FString LexToString(bool Value);
inline FString LexToString(const FString& Value) { return Value; }
// Without this overload a text pointer would pick the bool one, since the built-in pointer-to-bool
// conversion ranks above building an FString. A null Value gives an empty string.
inline FString LexToString(const TCHAR* Value) { return FString(Value); }
FString LexToSanitizedString(float Value);
FString LexToSanitizedString(double Value);
// The type of Out selects the parser. Being a non-const reference it must match exactly: an int32
// variable cannot be passed where int64& is expected.
void LexFromString(int8& Out, const TCHAR* S);
void LexFromString(int16& Out, const TCHAR* S);
void LexFromString(int32& Out, const TCHAR* S);
void LexFromString(int64& Out, const TCHAR* S);
void LexFromString(uint8& Out, const TCHAR* S);
void LexFromString(uint16& Out, const TCHAR* S);
void LexFromString(uint32& Out, const TCHAR* S);
void LexFromString(uint64& Out, const TCHAR* S);
void LexFromString(float& Out, const TCHAR* S);
void LexFromString(double& Out, const TCHAR* S);
void LexFromString(bool& Out, const TCHAR* S);
void LexFromString(FString& Out, const TCHAR* S);
// Whole-text parses that refuse trailing garbage and out-of-range values.
bool LexTryParseString(int32& Out, const TCHAR* S);
// As with LexFromString, the type of Out picks the overload and with it the accepted range.
bool LexTryParseString(int64& Out, const TCHAR* S);
bool LexTryParseString(uint32& Out, const TCHAR* S);
bool LexTryParseString(uint64& Out, const TCHAR* S);
bool LexTryParseString(float& Out, const TCHAR* S);
bool LexTryParseString(double& Out, const TCHAR* S);
bool LexTryParseString(bool& Out, const TCHAR* S);

// Prints as UTF-8 (test output, diagnostics).
std::ostream& operator<<(std::ostream& Out, const FString& Value);
