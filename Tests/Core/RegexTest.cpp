/*
 * Checks FRegexPattern and FRegexMatcher by running searches and comparing the positions and text
 * they report. A compiled pattern and an input go into a matcher, each FindNext moves it to the
 * next match, and the getters then describe that match until the following call. Positions are
 * half-open offsets into the input, so an end is one past the last matched unit.
 */
#include "Internationalization/Regex.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace
{
	using FSpans = std::vector<std::pair<int32, int32>>;

	// Calls FindNext until it returns false and keeps one [begin, end) pair per match. A pattern
	// that does not compile gives an empty list, just like a search without a match.
	FSpans AllMatches(const FRegexPattern& Pattern, const FString& Input)
	{
		FSpans Spans;
		FRegexMatcher Matcher(Pattern, Input);
		while (Matcher.FindNext()) Spans.emplace_back(Matcher.GetMatchBeginning(), Matcher.GetMatchEnding());
		return Spans;
	}
}

TEST(Regex, FindNextWalksEveryMatchInOrder)
{
	struct FRow
	{
		const char* Name;
		const TCHAR* Pattern;
		ERegexPatternFlags Flags;
		const TCHAR* Input;
		FSpans Expected;
	};
	// In "xabyab" the first "ab" covers units 1 and 2, which gives {1, 3}. In the anchored row the
	// second "Item_" starts at 5, but ^ holds only at the start of the input, not where the search
	// resumes.
	const FRow Rows[] = {
		{"literal", TEXT("ab"), ERegexPatternFlags::None, TEXT("xabyab"), {{1, 3}, {4, 6}}},
		{"case matters", TEXT("ab"), ERegexPatternFlags::None, TEXT("AB ab"), {{3, 5}}},
		{"case folded", TEXT("ab"), ERegexPatternFlags::CaseInsensitive, TEXT("AB ab"), {{0, 2}, {3, 5}}},
		{"classes", TEXT("[0-9]+"), ERegexPatternFlags::None, TEXT("a12b345"), {{1, 3}, {4, 7}}},
		{"anchored", TEXT("^Item_"), ERegexPatternFlags::None, TEXT("Item_Item_"), {{0, 5}}},
		{"no match", TEXT("z"), ERegexPatternFlags::None, TEXT("abc"), {}},
		{"empty input", TEXT("a*"), ERegexPatternFlags::None, TEXT(""), {{0, 0}}},
		// Empty matches advance by one unit, so the walk ends.
		{"empty matches", TEXT("x*"), ERegexPatternFlags::None, TEXT("ab"), {{0, 0}, {1, 1}, {2, 2}}},
		// Positions count UTF-16 units: the clef takes two.
		{"surrogate pair", TEXT("b"), ERegexPatternFlags::None, u"\U0001D11Eb", {{2, 3}}},
		{"does not compile", TEXT("(unclosed"), ERegexPatternFlags::None, TEXT("(unclosed"), {}},
	};
	for (const FRow& Row : Rows)
		EXPECT_EQ(AllMatches(FRegexPattern(FString(Row.Pattern), Row.Flags), FString(Row.Input)), Row.Expected) << Row.Name;
}

TEST(Regex, CaptureGroupsAndPositionsWithoutAMatch)
{
	// Group 3 is optional: "ann@host" is followed by a space and leaves it unset, while "bob@box!"
	// fills it.
	const FRegexPattern Pattern(TEXT("(\\w+)@(\\w+)(!)?"));
	FRegexMatcher Matcher(Pattern, TEXT("mail ann@host and bob@box!"));
	EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE) << "before the first search";
	EXPECT_EQ(Matcher.GetCaptureGroup(1), FString());

	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetCaptureGroup(0), TEXT("ann@host"));
	EXPECT_EQ(Matcher.GetCaptureGroup(1), TEXT("ann"));
	EXPECT_EQ(Matcher.GetCaptureGroup(2), TEXT("host"));
	// "mail " takes units 0 to 4, "ann" 5 to 7 and the @ unit 8, so "host" runs from 9 up to, but
	// not including, 13.
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(2), 9);
	EXPECT_EQ(Matcher.GetCaptureGroupEnding(2), 13);
	// A group that took no part, and one that does not exist.
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(3), INDEX_NONE);
	EXPECT_EQ(Matcher.GetCaptureGroup(3), FString());
	EXPECT_EQ(Matcher.GetCaptureGroupBeginning(9), INDEX_NONE);
	EXPECT_EQ(Matcher.GetCaptureGroup(-1), FString());

	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetCaptureGroup(1), TEXT("bob"));
	EXPECT_EQ(Matcher.GetCaptureGroup(3), TEXT("!"));
	EXPECT_FALSE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE) << "after the last one";
	// A matcher that has run out stays that way; it does not wrap round to the first match.
	EXPECT_FALSE(Matcher.FindNext());
}

TEST(Regex, LimitsRestrictAndRestartTheSearch)
{
	const FRegexPattern Pattern(TEXT("a"));
	FRegexMatcher Matcher(Pattern, TEXT("a-a-a-a"));
	EXPECT_EQ(Matcher.GetBeginLimit(), 0);
	EXPECT_EQ(Matcher.GetEndLimit(), 7);
	ASSERT_TRUE(Matcher.FindNext());
	EXPECT_EQ(Matcher.GetMatchBeginning(), 0);

	Matcher.SetLimits(1, 5);
	EXPECT_EQ(Matcher.GetBeginLimit(), 1);
	EXPECT_EQ(Matcher.GetEndLimit(), 5);
	std::vector<int32> Found;
	while (Matcher.FindNext()) Found.push_back(Matcher.GetMatchBeginning());
	// The letters stand at 0, 2, 4 and 6, and the range from 1 to 5 leaves 2 and 4.
	EXPECT_EQ(Found, (std::vector<int32>{2, 4}));

	// Out of range: ignored.
	Matcher.SetLimits(3, 99);
	Matcher.SetLimits(4, 2);
	Matcher.SetLimits(-1, 2);
	// A bad call is refused as a whole: SetLimits(3, 99) neither moves the begin to 3 nor clamps
	// the end to 7.
	EXPECT_EQ(Matcher.GetBeginLimit(), 1);
	EXPECT_EQ(Matcher.GetEndLimit(), 5);
}

// The matcher keeps its own copy of the input and a share of the compiled pattern.
TEST(Regex, MatcherOutlivesItsPatternAndInput)
{
	// The optional lets the matcher be built inside the block and live on after Pattern, Copy and
	// Input are destroyed.
	std::optional<FRegexMatcher> Matcher;
	{
		FRegexPattern Pattern(TEXT("[a-z]+"));
		const FRegexPattern Copy = Pattern;
		FString Input = TEXT("12 word 34");
		Matcher.emplace(Copy, Input);
		Input = TEXT("changed");
	}
	ASSERT_TRUE(Matcher->FindNext());
	EXPECT_EQ(Matcher->GetCaptureGroup(0), TEXT("word"));
}
