/*
 * Pins how command line text is searched, split and stored. The FParse tests use tables of input
 * and expected result, where quotes, word boundaries and missing keys are the main cases. The
 * FCommandLine tests build a line from program arguments and read it back with FParse, so quoting
 * and parsing have to agree. The stored line is process-wide, which is why those tests share a
 * fixture that resets it.
 */
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// Comparing as UTF-8 makes the checks exact, letter case included, and lets a failure print
	// readable text.
	std::string Utf8(const FString& S) { return S.ToUtf8(); }

	// Token moves Stream past what it read, so the loop ends when no token is left; the check
	// after it shows that it did not stop early.
	TArray<FString> AllTokens(const TCHAR* Stream, bool bUseEscape)
	{
		TArray<FString> Tokens;
		FString Token;
		while (FParse::Token(Stream, Token, bUseEscape))
		{
			Tokens.Add(Token);
		}
		EXPECT_EQ(*Stream, 0);
		return Tokens;
	}

	// Collects lines until Line reports no more. Line moves the local Stream through its address,
	// so the caller's pointer stays where it was.
	TArray<FString> AllLines(const TCHAR* Stream, bool bExact)
	{
		TArray<FString> Lines;
		FString Line;
		while (FParse::Line(&Stream, Line, bExact))
		{
			Lines.Add(Line);
		}
		return Lines;
	}

	void ExpectStrings(const TArray<FString>& Actual, std::initializer_list<const TCHAR*> Expected)
	{
		// A wrong count leaves this function at once, so the loop cannot index past Actual. The
		// calling test goes on.
		ASSERT_EQ(Actual.Num(), static_cast<int32>(Expected.size()));
		int32 Index = 0;
		for (const TCHAR* Item : Expected)
		{
			EXPECT_EQ(Utf8(Actual[Index]), Utf8(FString(Item))) << "at " << Index;
			++Index;
		}
	}
}

TEST(ParseValueTest, StringValuesWithQuotingPrefixesAndSeparators)
{
	struct FRow
	{
		const TCHAR* Stream;
		const TCHAR* Match;
		bool bStopOnSeparator;
		bool bFound;
		const TCHAR* Expected;
	};
	// A key must start a word: in -export=1 and -my_port=1 the match is preceded by a letter or an
	// underscore and is skipped, and the search goes on to a later -port=2. A bracket or comma
	// before the key is accepted, as in (X=1.5,Y=-2). Unquoted values end at a blank, and at a
	// comma too if bStopOnSeparator is set; inside quotes neither ends them.
	const FRow Rows[] = {
		{TEXT("-port=7777 -portx=1"), TEXT("port="), true, true, TEXT("7777")},
		{TEXT("-portx=1 -port=7777"), TEXT("port="), true, true, TEXT("7777")},
		{TEXT("-export=1 -port=2"), TEXT("port="), true, true, TEXT("2")},
		{TEXT("-my_port=1"), TEXT("port="), true, false, nullptr},
		{TEXT("-export=1"), TEXT("port="), true, false, nullptr},
		{TEXT("-PORT=99"), TEXT("port="), true, true, TEXT("99")},
		{TEXT("-Name=\"Big Map\" -x"), TEXT("name="), true, true, TEXT("Big Map")},
		{TEXT("-Name=\"a,b) c\""), TEXT("Name="), true, true, TEXT("a,b) c")},
		{TEXT("-Name=\"never closed"), TEXT("Name="), true, true, TEXT("never closed")},
		{TEXT("-list=a,b,c -x"), TEXT("list="), true, true, TEXT("a")},
		{TEXT("-list=a,b,c -x"), TEXT("list="), false, true, TEXT("a,b,c")},
		{TEXT("(X=1.5,Y=-2)"), TEXT("X="), true, true, TEXT("1.5")},
		{TEXT("(X=1.5,Y=-2)"), TEXT("Y="), true, true, TEXT("-2")},
		{TEXT("Key=\tvalue rest"), TEXT("Key="), true, true, TEXT("value")},
		{TEXT("-port="), TEXT("port="), true, true, TEXT("")},
		{TEXT("-a=1"), TEXT("b="), true, false, nullptr},
		{TEXT("-Map=/Game/Maps/Arena?listen -log"), TEXT("-Map="), true, true, TEXT("/Game/Maps/Arena?listen")},
		{TEXT(""), TEXT("port="), true, false, nullptr},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Utf8(FString(Row.Stream)) + " / " + Utf8(FString(Row.Match)));
		// The preset shows that a failed lookup leaves the caller's variable alone. An empty
		// value, as in "-port=", counts as found and does overwrite it.
		FString Value(TEXT("untouched"));
		ASSERT_EQ(FParse::Value(Row.Stream, Row.Match, Value, Row.bStopOnSeparator), Row.bFound);
		EXPECT_EQ(Utf8(Value), Utf8(FString(Row.bFound ? Row.Expected : TEXT("untouched"))));
	}

	FString Value;
	EXPECT_FALSE(FParse::Value(nullptr, TEXT("port="), Value));
	EXPECT_FALSE(FParse::Value(TEXT("-port=1"), TEXT(""), Value));
}

TEST(ParseValueTest, BufferValueIsTruncatedAndTerminated)
{
	TCHAR Buffer[5];
	// A value too long for the buffer is cut to four units plus the terminator and still reported
	// as found.
	ASSERT_TRUE(FParse::Value(TEXT("-Name=abcdefgh"), TEXT("Name="), Buffer, 5));
	EXPECT_EQ(Utf8(FString(Buffer)), "abcd");
	// The shorter value reuses the buffer, so a missing terminator would leave the d of the first
	// value behind.
	ASSERT_TRUE(FParse::Value(TEXT("-Name=\"a b\""), TEXT("Name="), Buffer, 5));
	EXPECT_EQ(Utf8(FString(Buffer)), "a b");
}

TEST(ParseValueTest, NumbersNamesAndBools)
{
	struct FIntRow
	{
		const TCHAR* Stream;
		bool bFound;
		int32 Expected;
	};
	// Found means that the key is there, not that its value is a number: "12ab" gives its leading
	// 12 and "x" gives 0. Only the missing key keeps the preset -1.
	const FIntRow IntRows[] = {
		{TEXT("-port=7777"), true, 7777},
		{TEXT("-port=-5"), true, -5},
		{TEXT("-port=12ab"), true, 12},
		{TEXT("-port=x"), true, 0},
		{TEXT("-port=\"42\""), true, 42},
		{TEXT("-portx=1"), false, -1},
	};
	for (const FIntRow& Row : IntRows)
	{
		SCOPED_TRACE(Utf8(FString(Row.Stream)));
		int32 Value = -1;
		ASSERT_EQ(FParse::Value(Row.Stream, TEXT("port="), Value), Row.bFound);
		EXPECT_EQ(Value, Row.Expected);
	}

	uint32 Unsigned = 0;
	// 4000000000 is above the int32 maximum of 2147483647, so parsing through a signed 32-bit
	// value would fail here. The 200 and -9000000000 below test the other widths in the same way.
	ASSERT_TRUE(FParse::Value(TEXT("-seed=4000000000"), TEXT("seed="), Unsigned));
	EXPECT_EQ(Unsigned, 4000000000u);
	uint8 Byte = 0;
	ASSERT_TRUE(FParse::Value(TEXT("-b=200"), TEXT("b="), Byte));
	EXPECT_EQ(Byte, 200);
	int64 Big = 0;
	ASSERT_TRUE(FParse::Value(TEXT("-n=-9000000000"), TEXT("n="), Big));
	EXPECT_EQ(Big, -9000000000LL);

	float Scale = 0.0f;
	ASSERT_TRUE(FParse::Value(TEXT("-scale=0.25 -x"), TEXT("scale="), Scale));
	// 0.25 has an exact binary form, so an exact comparison is fine.
	EXPECT_EQ(Scale, 0.25f);
	double Rate = 0.0;
	ASSERT_TRUE(FParse::Value(TEXT("-rate=1e3"), TEXT("rate="), Rate));
	EXPECT_EQ(Rate, 1000.0);

	FName Map;
	ASSERT_TRUE(FParse::Value(TEXT("-map=Arena_2 -log"), TEXT("map="), Map));
	EXPECT_EQ(Map, FName(TEXT("Arena_2")));

	struct FBoolRow
	{
		const TCHAR* Stream;
		bool bFound;
		bool bExpected;
	};
	// A word that is not recognised is found but false, and a number other than 0 is true. The
	// last row has no such key.
	const FBoolRow BoolRows[] = {
		{TEXT("-flag=True"), true, true},
		{TEXT("-flag=yes"), true, true},
		{TEXT("-flag=ON"), true, true},
		{TEXT("-flag=off"), true, false},
		{TEXT("-flag=False"), true, false},
		{TEXT("-flag=0"), true, false},
		{TEXT("-flag=2"), true, true},
		{TEXT("-flag=maybe"), true, false},
		{TEXT("-flags=1"), false, true},
	};
	for (const FBoolRow& Row : BoolRows)
	{
		SCOPED_TRACE(Utf8(FString(Row.Stream)));
		// Starts as true, so a false row proves that a value was stored and the missing key proves
		// that none was.
		bool bValue = true;
		ASSERT_EQ(FParse::Bool(Row.Stream, TEXT("flag="), bValue), Row.bFound);
		EXPECT_EQ(bValue, Row.bExpected);
		bool bViaValue = true;
		// The general Value overload for bool has to give the same answers as Bool.
		EXPECT_EQ(FParse::Value(Row.Stream, TEXT("flag="), bViaValue), Row.bFound);
		EXPECT_EQ(bViaValue, Row.bExpected);
	}
}

TEST(ParseParamTest, MatchesWholeSwitchTokensOnly)
{
	struct FRow
	{
		const TCHAR* Stream;
		bool bExpected;
	};
	// A switch is one dash or slash and then the exact word, ignoring case. A second dash, a
	// trailing =1 or a longer word spoils the match. Blanks inside quotes do not start a new
	// token, so the switch in "say -unattended" is ignored, while one after the closing quote
	// counts.
	const FRow Rows[] = {
		{TEXT("-unattended"), true},
		{TEXT("-log -UNATTENDED -port=1"), true},
		{TEXT("/unattended"), true},
		{TEXT("Map\t-unattended"), true},
		{TEXT("-unattendedx"), false},
		{TEXT("-unattended=1"), false},
		{TEXT("x-unattended"), false},
		{TEXT("unattended"), false},
		{TEXT("--unattended"), false},
		{TEXT("-msg=\"-unattended\""), false},
		{TEXT("-msg=\"say -unattended\" -log"), false},
		{TEXT("-msg=\"quoted\" -unattended"), true},
		{TEXT(""), false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Utf8(FString(Row.Stream)));
		EXPECT_EQ(FParse::Param(Row.Stream, TEXT("unattended")), Row.bExpected);
	}
	EXPECT_FALSE(FParse::Param(nullptr, TEXT("unattended")));
	// An empty name matches nothing, not even a lone dash.
	EXPECT_FALSE(FParse::Param(TEXT("- -x"), TEXT("")));
}

TEST(ParseTokenTest, SplitsOnBlanksAndHonoursQuotes)
{
	// Quotes around a whole token are removed, while quotes inside one, as in -Arg="a b", stay.
	// With escapes on, \" gives a plain quote and does not end the token.
	ExpectStrings(AllTokens(TEXT("  first \"two words\" -Arg=\"a b\" \"esc \\\"q\\\"\"  "), true),
		{TEXT("first"), TEXT("two words"), TEXT("-Arg=\"a b\""), TEXT("esc \"q\"")});
	// Without escapes a backslash is an ordinary unit.
	ExpectStrings(AllTokens(TEXT("\"a\\b\" c\\d"), false), {TEXT("a\\b"), TEXT("c\\d")});
	// With escapes on, the backslash is dropped and the unit after it is kept, so a\b becomes ab.
	ExpectStrings(AllTokens(TEXT("\"a\\b\""), true), {TEXT("ab")});
	ExpectStrings(AllTokens(TEXT("   "), true), {});

	const TCHAR* Stream = TEXT("one two");
	// This overload returns the token and moves Stream as well, so the next call starts at "two".
	EXPECT_EQ(Utf8(FParse::Token(Stream, false)), "one");
	TCHAR Buffer[3];
	// Three units hold "tw" and the terminator, yet the whole token is consumed, which leaves
	// Stream at the end.
	EXPECT_TRUE(FParse::Token(Stream, Buffer, 3, false));
	EXPECT_EQ(Utf8(FString(Buffer)), "tw");
	EXPECT_EQ(*Stream, 0);
}

TEST(ParseLineTest, CommentsCommandSeparatorsAndExactLines)
{
	const TCHAR* Text = TEXT("first line\r\nsecond // comment | not a command\nsay \"http://x|y\"\nthird|fourth\n");
	// A loose read cuts the line at // and splits it at a bar, except inside quotes. The bar
	// within the comment goes with the comment, and the blank before // stays in "second ".
	ExpectStrings(AllLines(Text, false), {TEXT("first line"), TEXT("second "), TEXT("say \"http://x|y\""), TEXT("third"), TEXT("fourth")});
	ExpectStrings(AllLines(Text, true),
		{TEXT("first line"), TEXT("second // comment | not a command"), TEXT("say \"http://x|y\""), TEXT("third|fourth")});
	// An exact read keeps empty lines; a loose one folds runs of line breaks.
	ExpectStrings(AllLines(TEXT("a\n\nb"), true), {TEXT("a"), TEXT(""), TEXT("b")});
	ExpectStrings(AllLines(TEXT("a\n\nb"), false), {TEXT("a"), TEXT("b")});
	ExpectStrings(AllLines(TEXT(""), false), {});
}

TEST(ParseCommandTest, MatchesALeadingWord)
{
	const TCHAR* Stream = TEXT("  stat   unit");
	// Leading blanks are skipped and case is ignored. On a match the blanks after the word are
	// consumed too, so Stream points at the argument.
	ASSERT_TRUE(FParse::Command(&Stream, TEXT("STAT")));
	EXPECT_EQ(Utf8(FString(Stream)), "unit");

	const TCHAR* Longer = TEXT("statx unit");
	EXPECT_FALSE(FParse::Command(&Longer, TEXT("stat")));
	// A failed match leaves the pointer where it was, so the caller can try the next command on
	// the same text.
	EXPECT_EQ(Utf8(FString(Longer)), "statx unit");
	const TCHAR* Dotted = TEXT("r.Foo 1");
	// A dot continues the word, so r is not taken for the start of r.Foo.
	EXPECT_FALSE(FParse::Command(&Dotted, TEXT("r")));
	const TCHAR* Alone = TEXT("quit");
	EXPECT_TRUE(FParse::Command(&Alone, TEXT("quit")));
	EXPECT_EQ(*Alone, 0);
}

class FCommandLineTest : public ::testing::Test
{
protected:
	// Without the reset a line set by one test would carry over, and the test that expects an
	// uninitialised command line would fail.
	void TearDown() override { FCommandLine::Reset(); }
};

TEST_F(FCommandLineTest, BuildFromArgVQuotesArgumentsWithBlanks)
{
	// The first entry is the program name and is left out, as is the empty argument. For -Name=Big
	// Map the quotes go around the value alone, where Value looks for them; an argument that
	// already has quotes is not quoted again.
	const char* Argv[] = {"QLXServer", "-port=7777", "-Name=Big Map", "two words", "plain", "", "-Msg=\"already quoted\"", "-Grüße=ä"};
	const FString Built = FCommandLine::BuildFromArgV(nullptr, 8, Argv, nullptr);
	EXPECT_EQ(Utf8(Built), "-port=7777 -Name=\"Big Map\" \"two words\" plain -Msg=\"already quoted\" -Grüße=ä");

	// What was built reads back whole.
	FString Name;
	ASSERT_TRUE(FParse::Value(*Built, TEXT("Name="), Name));
	EXPECT_EQ(Utf8(Name), "Big Map");
	ASSERT_TRUE(FParse::Value(*Built, TEXT("Msg="), Name));
	EXPECT_EQ(Utf8(Name), "already quoted");
	// Token strips the quotes from "two words", which is quoted as a whole, and leaves them in the
	// switches.
	ExpectStrings(AllTokens(*Built, false), {TEXT("-port=7777"), TEXT("-Name=\"Big Map\""), TEXT("two words"), TEXT("plain"),
		TEXT("-Msg=\"already quoted\""), TEXT("-Grüße=ä")});

	// The count includes the program name, so 2 takes one real argument. Prefix and suffix are
	// joined with single blanks.
	EXPECT_EQ(Utf8(FCommandLine::BuildFromArgV(TEXT("Arena"), 2, Argv, TEXT("-log"))), "Arena -port=7777 -log");
	// With the program name alone and no prefix or suffix, the result is empty, without a stray
	// blank.
	EXPECT_EQ(Utf8(FCommandLine::BuildFromArgV(nullptr, 1, Argv, nullptr)), "");
	EXPECT_EQ(Utf8(FCommandLine::BuildFromArgV(nullptr, 1, Argv, TEXT("-log"))), "-log");
}

TEST_F(FCommandLineTest, SetAppendAndOriginal)
{
	EXPECT_FALSE(FCommandLine::IsInitialized());
	EXPECT_EQ(*FCommandLine::Get(), 0);

	const char* Argv[] = {"QLXServer", "Arena", "-port=7777", "-Name=Big Map"};
	ASSERT_TRUE(FCommandLine::SetFromArgV(4, Argv));
	EXPECT_TRUE(FCommandLine::IsInitialized());
	const TCHAR* Pointer = FCommandLine::Get();
	FCommandLine::Append(TEXT(" -unattended"));
	// Append keeps the storage in place, so a pointer taken earlier stays valid and sees the
	// longer line.
	EXPECT_EQ(FCommandLine::Get(), Pointer);
	EXPECT_EQ(Utf8(FString(FCommandLine::Get())), "Arena -port=7777 -Name=\"Big Map\" -unattended");
	// The original is the line as first set: neither Append nor a later Set changes it.
	EXPECT_EQ(Utf8(FString(FCommandLine::GetOriginal())), "Arena -port=7777 -Name=\"Big Map\"");
	EXPECT_TRUE(FParse::Param(FCommandLine::Get(), TEXT("unattended")));

	// A later Set replaces the line but not the original.
	ASSERT_TRUE(FCommandLine::Set(TEXT("-log")));
	EXPECT_EQ(Utf8(FString(FCommandLine::Get())), "-log");
	EXPECT_EQ(Utf8(FString(FCommandLine::GetOriginal())), "Arena -port=7777 -Name=\"Big Map\"");

	TArray<FString> Tokens;
	TArray<FString> Switches;
	FCommandLine::Parse(TEXT("Arena -port=7777 /log \"two words\""), Tokens, Switches);
	ExpectStrings(Tokens, {TEXT("Arena"), TEXT("two words")});
	// Switches lose the leading dash or slash but keep their value; other tokens go to the first
	// array without their quotes.
	ExpectStrings(Switches, {TEXT("port=7777"), TEXT("log")});
}

TEST_F(FCommandLineTest, OverlongLineIsCutToTheBuffer)
{
	const FString Long = FString::ChrN(FCommandLine::MaxCommandLineSize + 10, u'x');
	// False reports the cut, yet the line is stored up to the limit, with one unit kept for the
	// terminator.
	EXPECT_FALSE(FCommandLine::Set(*Long));
	EXPECT_EQ(FCString::Strlen(FCommandLine::Get()), FCommandLine::MaxCommandLineSize - 1);

	ASSERT_TRUE(FCommandLine::Set(TEXT("-a")));
	FCommandLine::Append(*Long);
	EXPECT_EQ(FCString::Strlen(FCommandLine::Get()), FCommandLine::MaxCommandLineSize - 1);
	// The dash from "-a" is still in front, so an overlong Append cuts its own tail and not the
	// text already there.
	EXPECT_EQ(FCommandLine::Get()[0], u'-');
}
