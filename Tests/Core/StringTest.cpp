/*
 * Pins down how FString, FCString, LexTryParseString and FName treat text: UTF-16 lengths, UTF-8
 * decoding, case, searching, formatting, number parsing and name suffixes. The tests build their
 * own values and do not depend on each other, but names are registered for the whole process,
 * which matters to the first-spelling and find-only checks. Since == on FString ignores ASCII
 * case, a check that must see the case compares GetStorage() or the UTF-8 form.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(String, CountsUtf16Units)
{
	const FString Ascii(TEXT("abc"));
	const FString Astral(u"a\U0001F600b"); // one code point, two units
	EXPECT_EQ(Ascii.Len(), 3);
	EXPECT_EQ(Astral.Len(), 4);
	// C3 A9 is one character in UTF-8, so six bytes become five units.
	EXPECT_EQ(FString("h\xC3\xA9llo").Len(), 5); // UTF-8 input decoded
	EXPECT_EQ(FString("h\xC3\xA9llo").ToUtf8(), "h\xC3\xA9llo");
	// The two surrogates are joined before encoding, which gives one four-byte sequence instead of
	// two of three bytes.
	EXPECT_EQ(FString(u"\U0001F600").ToUtf8(), "\xF0\x9F\x98\x80");
}

TEST(String, InvalidUtf8BecomesReplacementAndNeverOverreads)
{
	const char Truncated[] = {'a', '\xE2', '\x82'}; // cut three-byte sequence
	// The array has no terminator, so the length is passed explicitly and the decoder must stop at
	// it, even in the middle of a sequence.
	const FString S = FString::FromUtf8(Truncated, sizeof(Truncated));
	// The cut sequence E2 82 becomes one replacement unit, not one per byte, so 'a' plus one makes
	// 2.
	EXPECT_EQ(S.Len(), 2);
	EXPECT_EQ(S[0], u'a');
	EXPECT_EQ(S[1], 0xFFFD);
	const FString Overlong("\xC0\x80"); // overlong NUL must not decode to 0
	ASSERT_EQ(Overlong.Len(), 1);
	EXPECT_EQ(Overlong[0], 0xFFFD);
}

TEST(String, EqualityIgnoresAsciiCaseOnly)
{
	EXPECT_TRUE(FString(TEXT("Hello")) == FString(TEXT("hELLO")));
	// Equals is case sensitive unless told otherwise, the opposite of ==.
	EXPECT_FALSE(FString(TEXT("Hello")).Equals(TEXT("hello")));
	EXPECT_TRUE(FString(TEXT("Hello")).Equals(TEXT("hello"), ESearchCase::IgnoreCase));
	// Non-ASCII units compare by code value.
	EXPECT_FALSE(FString(u"\u00E9") == FString(u"\u00C9"));
	// Without folding, 'B' (66) would sort before 'a' (97) and the sign would flip.
	EXPECT_LT(FCString::Stricmp(u"apple", u"Banana"), 0);
	EXPECT_EQ(FCString::Stricmp(u"ABC", u"abc"), 0);
	EXPECT_GT(FCString::Stricmp(u"abd", u"ABC"), 0);
	EXPECT_TRUE(FString(TEXT("a")) < FString(TEXT("B")));
}

TEST(String, SearchAndPieces)
{
	const FString S(TEXT("One,Two,ONE"));
	EXPECT_EQ(S.Find(TEXT("one")), 0);
	EXPECT_EQ(S.Find(TEXT("one"), ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(S.Find(TEXT("one"), ESearchCase::IgnoreCase, ESearchDir::FromEnd), 8);
	// Starting at 4 skips the comma at 3. The result still counts from the start of the string,
	// not from the start position.
	EXPECT_EQ(S.Find(TEXT(","), ESearchCase::IgnoreCase, ESearchDir::FromStart, 4), 7);
	// An empty search text is never found, not even at 0.
	EXPECT_EQ(S.Find(TEXT("")), INDEX_NONE);
	EXPECT_TRUE(S.StartsWith(TEXT("one")));
	EXPECT_FALSE(S.StartsWith(TEXT("one"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(S.EndsWith(TEXT("one")));
	EXPECT_EQ(S.Left(3), TEXT("One"));
	EXPECT_EQ(S.Right(3), TEXT("ONE"));
	EXPECT_EQ(S.Mid(4, 3), TEXT("Two"));
	// The range is cut to the string: 8 units from -5 cover -5 to 2, of which only 0 to 2 exist.
	EXPECT_EQ(S.Mid(-5, 8), TEXT("One"));
	EXPECT_EQ(S.Mid(100), TEXT(""));
	EXPECT_EQ(S.Left(-1), TEXT(""));
	// The chop forms take the number of units to drop: 11 - 4 leaves the first 7.
	EXPECT_EQ(S.LeftChop(4), TEXT("One,Two"));
	EXPECT_EQ(S.RightChop(8), TEXT("ONE"));

	FString L, R;
	ASSERT_TRUE(S.Split(TEXT(","), &L, &R));
	EXPECT_EQ(L, TEXT("One"));
	EXPECT_EQ(R, TEXT("Two,ONE"));
	// Searching from the end splits at the last comma instead of the first; the separator itself
	// goes to neither side.
	ASSERT_TRUE(S.Split(TEXT(","), &L, &R, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
	EXPECT_EQ(L, TEXT("One,Two"));
	EXPECT_EQ(R, TEXT("ONE"));
	EXPECT_FALSE(S.Split(TEXT(";"), &L, &R));

	TArray<FString> Parts;
	// Four commas bound five pieces: empty, a, empty, b, empty. Culling leaves the 2 that hold
	// text, and without it all 5 count.
	EXPECT_EQ(FString(TEXT(",a,,b,")).ParseIntoArray(Parts, TEXT(","), true), 2);
	EXPECT_EQ(FString(TEXT(",a,,b,")).ParseIntoArray(Parts, TEXT(","), false), 5);
	EXPECT_EQ(Parts[2], TEXT(""));
}

TEST(String, ReplaceAndCase)
{
	EXPECT_EQ(FString(TEXT("aXbxc")).Replace(TEXT("x"), TEXT("--")), TEXT("a--b--c"));
	EXPECT_EQ(FString(TEXT("aXbxc")).Replace(TEXT("x"), TEXT("-"), ESearchCase::CaseSensitive).GetStorage(), u"aXb-c");
	FString S(TEXT("aaa"));
	// The search resumes after the matched text: the first "aa" becomes "b", and the single "a"
	// left over no longer matches.
	EXPECT_EQ(S.ReplaceInline(TEXT("aa"), TEXT("b")), 1);
	EXPECT_EQ(S.GetStorage(), u"ba");
	// The sharp s has no single-unit capital and stays as it is, while the accented e is raised,
	// so ToUpper reaches beyond the ASCII letters that == folds.
	EXPECT_EQ(FString(u"stra\u00DFe \u00E9").ToUpper().GetStorage(), u"STRA\u00DFE \u00C9");
	EXPECT_EQ(FString(TEXT("  x y \t")).TrimStartAndEnd().GetStorage(), u"x y");
}

TEST(String, PrintfIsTypeSafe)
{
	struct FRow
	{
		FString Got;
		const char16_t* Want;
	};
	const FString Name(TEXT("Bob"));
	// Arguments are converted by their real type: -1 under %u wraps at 32 bits to 4294967295, true
	// under %i gives 1, 2.9 under %d is cut to 2, and %s accepts UTF-16, narrow and FString
	// arguments alike.
	const FRow Rows[] = {
		{FString::Printf(TEXT("%d|%5d|%-4d|%03d"), 42, 7, -3, 5), u"42|    7|-3  |005"},
		{FString::Printf(TEXT("%u %x %X"), -1, 255u, 255), u"4294967295 ff FF"},
		{FString::Printf(TEXT("%lld %llu"), MIN_int64, MAX_uint64), u"-9223372036854775808 18446744073709551615"},
		{FString::Printf(TEXT("%f %.2f %3.3f %g"), 1.5f, 2.345, 1.0, 0.5), u"1.500000 2.35 1.000 0.5"},
		{FString::Printf(TEXT("%s=%s, %s"), *Name, "utf8", Name), u"Bob=utf8, Bob"},
		{FString::Printf(TEXT("[%6s][%-6s][%.2s]"), TEXT("ab"), TEXT("ab"), TEXT("abcdef")), u"[    ab][ab    ][ab]"},
		{FString::Printf(TEXT("%c%c 100%%"), TEXT('o'), 'k'), u"ok 100%"},
		{FString::Printf(TEXT("%d %d"), 1), u"1 "},				// missing argument prints nothing
		{FString::Printf(TEXT("%s"), static_cast<const TCHAR*>(nullptr)), u"(null)"},
		{FString::Printf(TEXT("%i %d"), true, 2.9), u"1 2"},
	};
	for (const FRow& Row : Rows) EXPECT_EQ(Row.Got.GetStorage(), std::u16string(Row.Want));
}

TEST(String, NumberConversions)
{
	EXPECT_EQ(FString::SanitizeFloat(1.0).GetStorage(), u"1.0");
	EXPECT_EQ(FString::SanitizeFloat(0.25).GetStorage(), u"0.25");
	EXPECT_EQ(FString::SanitizeFloat(-3.5).GetStorage(), u"-3.5");
	// The second argument is the least number of fractional digits; the default keeps one, as in
	// "1.0".
	EXPECT_EQ(FString::SanitizeFloat(2.0, 0).GetStorage(), u"2");
	EXPECT_EQ(FString::FromInt(-12).GetStorage(), u"-12");
	EXPECT_EQ(FString::FormatAsNumber(1234567).GetStorage(), u"1,234,567");
	EXPECT_EQ(FCString::Atoi(u"  -42abc"), -42);
	// Atoi clamps a value that does not fit to the nearest int32 limit instead of wrapping, and it
	// has no way to report that.
	EXPECT_EQ(FCString::Atoi(u"99999999999"), MAX_int32);
	EXPECT_EQ(FCString::Atoi(u"-99999999999"), MIN_int32);
	EXPECT_FLOAT_EQ(FCString::Atof(u"2.5e1x"), 25.0f);
	EXPECT_TRUE(FString(TEXT("-1.5")).IsNumeric());
	EXPECT_FALSE(FString(TEXT("1.2.3")).IsNumeric());
	EXPECT_FALSE(FString(TEXT("")).IsNumeric());

	int32 I = 0;
	EXPECT_TRUE(LexTryParseString(I, u"123"));
	EXPECT_EQ(I, 123);
	// Unlike Atoi, this parse needs the whole text to be a number that fits. 2147483648 is one
	// above MAX_int32 and fails, while -2147483648 is exactly MIN_int32 and passes.
	EXPECT_FALSE(LexTryParseString(I, u"12x"));
	EXPECT_FALSE(LexTryParseString(I, u"2147483648"));
	EXPECT_TRUE(LexTryParseString(I, u"-2147483648"));
	int64 Big = 0;
	EXPECT_FALSE(LexTryParseString(Big, u"9223372036854775808"));
	EXPECT_TRUE(LexTryParseString(Big, u"9223372036854775807"));
	bool B = false;
	EXPECT_TRUE(LexTryParseString(B, u"True") && B);
	EXPECT_FALSE(LexTryParseString(B, u"maybe"));
}

TEST(String, WildcardAndHashMatchEquality)
{
	EXPECT_TRUE(FString(TEXT("Weapon_Rifle.uasset")).MatchesWildcard(TEXT("weapon_*.uasset")));
	EXPECT_TRUE(FString(TEXT("abc")).MatchesWildcard(TEXT("a?c")));
	// The d in the pattern meets the c in the text, so the trailing * cannot rescue the match.
	EXPECT_FALSE(FString(TEXT("abc")).MatchesWildcard(TEXT("a?d*")));
	// Strings that compare equal must hash alike, or a map would miss a key written in another
	// case.
	EXPECT_EQ(GetTypeHash(FString(TEXT("MiXeD"))), GetTypeHash(FString(TEXT("mixed"))));
}

TEST(Name, CaseInsensitiveIdentityKeepsFirstSpelling)
{
	// The first creation fixes the spelling for the process, so this name must not be created
	// earlier in another case.
	const FName First(TEXT("QlxTestFirstSpelling"));
	const FName Second(TEXT("QLXTESTFIRSTSPELLING"));
	EXPECT_EQ(First, Second);
	EXPECT_EQ(Second.ToString().GetStorage(), u"QlxTestFirstSpelling");
	EXPECT_TRUE(FName().IsNone());
	EXPECT_EQ(FName(TEXT("")), NAME_None);
	EXPECT_EQ(FName(TEXT("none")), NAME_None);
	EXPECT_EQ(FName().ToString().GetStorage(), u"None");
	// FNAME_Find looks up without adding. The check stands only while nothing in the process
	// creates this name.
	EXPECT_EQ(FName(TEXT("NeverAddedName"), FNAME_Find), NAME_None);
}

TEST(Name, NumberSuffixRules)
{
	struct FRow
	{
		const TCHAR* Text;
		const char16_t* Plain;
		int32 Number; // internal: suffix + 1, or 0
	};
	// Storing suffix + 1 leaves 0 free to mean no suffix, so Actor and Actor_0 stay different
	// names. Only the part after the last underscore is split off: A_1_2 becomes A_1 with 2 + 1 =
	// 3.
	const FRow Rows[] = {
		{u"Actor_0", u"Actor", 1},
		{u"Actor_12", u"Actor", 13},
		{u"Actor_012", u"Actor_012", 0}, // leading zero stays in the name
		{u"Actor_", u"Actor_", 0},
		{u"_5", u"_5", 0},				// nothing before the underscore
		{u"Actor5", u"Actor5", 0},
		{u"Actor_2147483646", u"Actor", 2147483647},
		{u"Actor_2147483647", u"Actor_2147483647", 0}, // N + 1 would overflow
		{u"A_1_2", u"A_1", 3},
	};
	for (const FRow& Row : Rows)
	{
		const FName N(Row.Text);
		EXPECT_EQ(N.GetPlainNameString().GetStorage(), std::u16string(Row.Plain)) << FString(Row.Text).ToUtf8();
		EXPECT_EQ(N.GetNumber(), Row.Number) << FString(Row.Text).ToUtf8();
		// Whether or not a suffix was split off, the full text must come back unchanged.
		EXPECT_EQ(N.ToString().GetStorage(), std::u16string(Row.Text));
	}
	EXPECT_NE(FName(TEXT("Actor_1")), FName(TEXT("Actor_2")));
	EXPECT_EQ(FName(TEXT("actor_1")), FName(TEXT("Actor_1")));
}

TEST(Name, CompareIsLexicalThenNumber)
{
	EXPECT_LT(FName(TEXT("apple")).Compare(FName(TEXT("Banana"))), 0);
	EXPECT_GT(FName(TEXT("Banana")).Compare(FName(TEXT("apple"))), 0);
	// Suffixes compare as numbers; as text, "10" would come before "2".
	EXPECT_LT(FName(TEXT("Item_2")).Compare(FName(TEXT("Item_10"))), 0);
	EXPECT_EQ(FName(TEXT("ITEM")).Compare(FName(TEXT("item"))), 0);
}
