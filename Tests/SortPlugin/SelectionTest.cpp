/*
 * Calls the library's static functions directly and compares their results with worked values,
 * with no world or ticking. Larger groups of inputs sit in local case tables that a loop walks,
 * while one-off inputs are checked inline. Outputs passed by reference are mostly loaded first
 * with values the function should not return, so a result that was never written shows up. Much of
 * the file pins down edge behaviour: ties, empty arrays, NaN, int32 limits and reversed bounds.
 */
#include "SortPluginBPLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	using Lib = USortPluginBPLibrary;
	// Every ordered comparison with NaN is false, so the results for it depend on which way round
	// a function compares. The tests below fix that choice.
	const float NaN = std::numeric_limits<float>::quiet_NaN();

	// Keeps the order of the literals, which matters because the tests refer to elements by index.
	TArray<FString> Strings(std::initializer_list<const TCHAR*> Items)
	{
		TArray<FString> Result;
		for (const TCHAR* S : Items) Result.Add(FString(S));
		return Result;
	}
}

TEST(Selection, ClosestAndFarthestLocations)
{
	struct FCase
	{
		TArray<FVector> Array;
		FVector Origin;
		int32 ClosestIndex;
		float ClosestDistance;
		int32 FarthestIndex;
		float FarthestDistance;
	};
	// From (6, 8, 0) the first case's points lie 10, 5 and 5 away, so the closest is index 1 and
	// not its duplicate at 2. In the second case both points are 1 away, so index 0 is the answer
	// to both questions.
	const FCase Cases[] = {
		// The first of equal distances wins, both ways.
		{{FVector(0.f, 0.f, 0.f), FVector(3.f, 4.f, 0.f), FVector(3.f, 4.f, 0.f)}, FVector(6.f, 8.f, 0.f), 1, 5.f, 0, 10.f},
		{{FVector(1.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f)}, FVector(0.f, 0.f, 0.f), 0, 1.f, 0, 1.f},
		{{FVector(0.f, 0.f, 2.f)}, FVector(0.f, 0.f, 0.f), 0, 2.f, 0, 2.f},
	};
	for (const FCase& Case : Cases)
	{
		// No case contains (-9, -9, -9), so the location checks cannot pass on a variable left as
		// it was.
		FVector Closest(-9.f, -9.f, -9.f), Farthest(-9.f, -9.f, -9.f);
		float Distance = -1.f;
		int32 Index = 99;
		Lib::ClosestLocation(Case.Array, Case.Origin, Closest, Distance, Index);
		EXPECT_EQ(Index, Case.ClosestIndex);
		EXPECT_FLOAT_EQ(Distance, Case.ClosestDistance);
		EXPECT_EQ(Closest, Case.Array[Case.ClosestIndex]);
		Lib::FarthestLocation(Case.Array, Case.Origin, Farthest, Distance, Index);
		EXPECT_EQ(Index, Case.FarthestIndex);
		EXPECT_FLOAT_EQ(Distance, Case.FarthestDistance);
		EXPECT_EQ(Farthest, Case.Array[Case.FarthestIndex]);
	}

	// Empty: Index -1, Distance 0, the location untouched.
	FVector Kept(7.f, 7.f, 7.f);
	float Distance = 3.f;
	int32 Index = 4;
	Lib::ClosestLocation({}, FVector(1.f, 1.f, 1.f), Kept, Distance, Index);
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(Distance, 0.f);
	EXPECT_EQ(Kept, FVector(7.f, 7.f, 7.f));
	Lib::FarthestLocation({}, FVector(1.f, 1.f, 1.f), Kept, Distance, Index);
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(Kept, FVector(7.f, 7.f, 7.f));
}

TEST(Selection, IndexOfSmallestAndLargest)
{
	// Ties go to the lowest index: the two 7s are at 1 and 2, and 1 is expected.
	EXPECT_EQ(Lib::MaximumIntegerIndex({3, 7, 7}), 1);
	EXPECT_EQ(Lib::MinimumIntegerIndex({5, 2, 2}), 1);
	EXPECT_EQ(Lib::MaximumIntegerIndex({}), -1);
	EXPECT_EQ(Lib::MinimumIntegerIndex({}), -1);
	// Both int32 limits are in the array, so comparing by subtraction would overflow and could
	// pick the wrong element.
	EXPECT_EQ(Lib::MaximumIntegerIndex({MIN_int32, MAX_int32, 0}), 1);
	EXPECT_EQ(Lib::MinimumIntegerIndex({0, MAX_int32, MIN_int32}), 2);

	EXPECT_EQ(Lib::MaximumFloatIndex({1.f, 4.f, -2.f, 4.f}), 1);
	EXPECT_EQ(Lib::MinimumFloatIndex({1.f, 4.f, -2.f, -2.f}), 2);
	EXPECT_EQ(Lib::MaximumFloatIndex({}), -1);
	EXPECT_EQ(Lib::MinimumFloatIndex({}), -1);
	// NaN never replaces the answer; a NaN first stays the answer.
	EXPECT_EQ(Lib::MaximumFloatIndex({1.f, NaN, 3.f}), 2);
	EXPECT_EQ(Lib::MinimumFloatIndex({1.f, NaN, -3.f}), 2);
	// The search behaves as if it starts with element 0 as its answer: 1 > NaN and 3 > NaN are
	// both false, so index 0 is never replaced.
	EXPECT_EQ(Lib::MaximumFloatIndex({NaN, 1.f, 3.f}), 0);
	EXPECT_EQ(Lib::MinimumFloatIndex({NaN, 1.f, -3.f}), 0);
}

// The expected values follow Min + (V - smallest) / largest * (Max - Min). The divisor is the
// largest value, not the spread, so results can stop short of Max or go past it.
TEST(Selection, RescalingDividesByTheLargestValue)
{
	const TArray<float> Thirds = Lib::MinMaxFloatNormalization({2.f, 4.f, 6.f}, 0.f, 1.f);
	ASSERT_EQ(Thirds.Num(), 3);
	EXPECT_FLOAT_EQ(Thirds[0], 0.f);
	// (4 - 2) / 6 is 1/3, and for the last element (6 - 2) / 6 is 2/3, so the largest input does
	// not reach 1 here.
	EXPECT_FLOAT_EQ(Thirds[1], 1.f / 3.f);
	EXPECT_FLOAT_EQ(Thirds[2], 2.f / 3.f);
	EXPECT_EQ(Lib::MinMaxFloatNormalization({5.f, 5.f, 5.f}, 2.f, 9.f), TArray<float>({2.f, 2.f, 2.f}));
	EXPECT_EQ(Lib::MinMaxFloatNormalization({-4.f, 0.f}, 0.f, 10.f), TArray<float>({0.f, 40.f})) << "divisor 1 when the largest is 0";
	EXPECT_EQ(Lib::MinMaxFloatNormalization({0.f, 10.f}, -1.f, 1.f), TArray<float>({-1.f, 1.f}));
	EXPECT_TRUE(Lib::MinMaxFloatNormalization({}, 0.f, 1.f).IsEmpty());
	// A NaN first is both the smallest and the largest: divisor 1, every result NaN.
	for (const float V : Lib::MinMaxFloatNormalization({NaN, 1.f}, 0.f, 1.f)) EXPECT_TRUE(std::isnan(V));

	struct FIntCase
	{
		TArray<int32> Array;
		int32 Min, Max;
		TArray<int32> Expected;
	};
	// The same formula applies to integers. For {-10, -5} with 0..10 the second result is (-5 +
	// 10) / -5 * 10 = -10, below Min because the largest value is negative. For {0, 2} with
	// -1..MAX_int32 the second result is too large for int32 and becomes MIN_int32.
	const FIntCase IntCases[] = {
		{{2, 4, 6}, 0, 3, {0, 1, 2}},
		{{0, 5, 10}, 100, 200, {100, 150, 200}},
		{{-4, 0}, 0, 10, {0, 40}},
		{{7, 7}, -3, 3, {-3, -3}},
		{{-10, -5}, 0, 10, {0, -10}},
		{{}, 0, 1, {}},
		// Differences beyond int32 are taken exactly; results beyond it become MIN_int32.
		{{MIN_int32, 0, MAX_int32}, 0, 1, {0, 1, 2}},
		{{0, MAX_int32}, MIN_int32, MAX_int32, {MIN_int32, MIN_int32}},
		{{0, 1}, MIN_int32, MAX_int32, {MIN_int32, MIN_int32}},
		{{0, 2}, -1, MAX_int32, {-1, MIN_int32}},
		{{0, 4}, 1000, 1010, {1000, 1010}},
	};
	for (const FIntCase& Case : IntCases)
	{
		const TArray<int32> Got = Lib::MinMaxIntegerNormalization(Case.Array, Case.Min, Case.Max);
		// A length mismatch must end the test here, because the loop below indexes Expected by the
		// length of Got.
		ASSERT_EQ(Got.Num(), Case.Expected.Num());
		for (int32 I = 0; I < Got.Num(); ++I) EXPECT_EQ(Got[I], Case.Expected[I]) << I << " of case " << Case.Min << ".." << Case.Max;
	}
}

// Sums are kept in single precision, so the order of elements matters. In the last check 1e8 + 1
// rounds back to 1e8, subtracting 1e8 gives 0, and adding 4 gives 4; divided by four elements that
// is 1, where exact arithmetic would give 1.25.
TEST(Selection, Averages)
{
	EXPECT_EQ(Lib::AverageInteger({1, 2}), 1.5f);
	EXPECT_EQ(Lib::AverageInteger({}), 0.f);
	// MAX_int32 rounds to 2147483648 as a float, so the average comes out one above the integer
	// itself.
	EXPECT_EQ(Lib::AverageInteger({MAX_int32, MAX_int32}), 2147483648.f) << "summed as floats, no overflow";
	EXPECT_EQ(Lib::AverageFloat({}), 0.f);
	EXPECT_FLOAT_EQ(Lib::AverageFloat({1.f, 2.f, 4.f}), 7.f / 3.f);
	// Single-precision sum in order: 1e8 + 1 is lost, then 1e8 - 1e8.
	EXPECT_EQ(Lib::AverageFloat({1e8f, 1.f, -1e8f, 4.f}), 1.f);
}

TEST(Selection, Clamping)
{
	struct FCase
	{
		TArray<int32> Array;
		int32 Min, Max;
		TArray<int32> Expected;
	};
	// Clamping happens only when Min < Max. Bounds of 3..3 and 6..3 therefore return the array
	// unchanged instead of forcing elements to a bound.
	const FCase Cases[] = {
		{{1, 5, 9}, 3, 3, {1, 5, 9}},
		{{1, 5, 9}, 3, 6, {3, 5, 6}},
		{{1, 5, 9}, 6, 3, {1, 5, 9}},
		{{MIN_int32, MAX_int32}, -1, 1, {-1, 1}},
		{{}, 0, 1, {}},
	};
	for (const FCase& Case : Cases)
	{
		// The returning version must leave its argument alone, while the Ref version edits the
		// array it is given; both must produce the same values.
		const TArray<int32> Input = Case.Array;
		EXPECT_EQ(Lib::ClampInteger(Input, Case.Min, Case.Max), Case.Expected);
		EXPECT_EQ(Input, Case.Array);
		TArray<int32> InPlace = Case.Array;
		Lib::ClampIntegerRef(InPlace, Case.Min, Case.Max);
		EXPECT_EQ(InPlace, Case.Expected);
	}

	// NaN is neither below Min nor below Max, so a clamp that tests in that order falls through to
	// Max.
	const TArray<float> Floats = Lib::ClampFloat({-1.f, 0.5f, 2.f, NaN}, 0.f, 1.f);
	EXPECT_EQ(Floats, TArray<float>({0.f, 0.5f, 1.f, 1.f})) << "NaN becomes Max";
	TArray<float> Same = {-1.f, 2.f};
	Lib::ClampFloatRef(Same, 1.f, 1.f);
	EXPECT_EQ(Same, TArray<float>({-1.f, 2.f}));
	// 0 < NaN is false, so a NaN bound counts as an invalid range, just like equal bounds.
	Lib::ClampFloatRef(Same, 0.f, NaN);
	EXPECT_EQ(Same, TArray<float>({-1.f, 2.f})) << "no clamping unless Min < Max";
}

TEST(Selection, ClampingVectorLengths)
{
	// 2D: X and Y scaled to the clamped length, Z kept.
	const TArray<FVector> Flat = Lib::ClampVectorSize({FVector(3.f, 4.f, 12.f)}, 1.f, 2.f, true);
	ASSERT_EQ(Flat.Num(), 1);
	// The 2D length of (3, 4) is 5. Clamped to 2, the factor is 0.4, which gives 1.2 and 1.6.
	EXPECT_FLOAT_EQ(Flat[0].X, 1.2f);
	EXPECT_FLOAT_EQ(Flat[0].Y, 1.6f);
	EXPECT_EQ(Flat[0].Z, 12.f);

	const TArray<FVector> Full = Lib::ClampVectorSize({FVector(3.f, 4.f, 12.f)}, 1.f, 2.f, false);
	EXPECT_FLOAT_EQ(Full[0].Size(), 2.f);
	// The 3D length of (3, 4, 12) is 13, so each component is scaled by 2/13; undoing that factor
	// must give back the original X.
	EXPECT_FLOAT_EQ(Full[0].X * 13.f / 2.f, 3.f);

	// Lengths inside stay exactly; short ones grow; nearly zero ones stay.
	TArray<FVector> Mixed = {FVector(0.f, 1.5f, 0.f), FVector(0.1f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 5.f)};
	// Copied before the in-place call below changes Mixed, because the last two checks need the
	// original vectors.
	const TArray<FVector> Input = Mixed;
	Lib::ClampVectorSizeRef(Mixed, 1.f, 2.f, true);
	EXPECT_EQ(Mixed[0], FVector(0.f, 1.5f, 0.f));
	EXPECT_FLOAT_EQ(Mixed[1].X, 1.f);
	// A zero vector has no direction to grow along, so the lower bound cannot be applied to it.
	EXPECT_EQ(Mixed[2], FVector(0.f, 0.f, 0.f));
	EXPECT_EQ(Mixed[3], FVector(0.f, 0.f, 5.f)) << "2D length 0: stays at zero length, keeps Z";

	EXPECT_EQ(Lib::ClampVectorSize(Input, 2.f, 2.f, false), Input) << "equal bounds change nothing";
	EXPECT_EQ(Lib::ClampVectorSize(Input, 3.f, 1.f, false), Input);
}

TEST(Selection, ExtractionIncludesBothEnds)
{
	struct FCase
	{
		int32 Start, End;
		TArray<int32> Expected;
	};
	const TArray<int32> Numbers = {10, 11, 12, 13};
	// A range is accepted only when 0 <= Start < End < Num; anything else gives an empty array and
	// is not trimmed to fit. So 1..4 on four elements yields nothing, and neither does 2..2,
	// although both ends are otherwise included.
	const FCase Cases[] = {
		{1, 2, {11, 12}}, {0, 3, {10, 11, 12, 13}}, {2, 2, {}}, {1, 4, {}}, {-1, 2, {}}, {3, 1, {}}, {MIN_int32, MAX_int32, {}},
	};
	for (const FCase& Case : Cases) EXPECT_EQ(Lib::ExtractInteger(Numbers, Case.Start, Case.End), Case.Expected) << Case.Start << ".." << Case.End;

	EXPECT_EQ(Lib::ExtractString(Strings({TEXT("a"), TEXT("bb"), TEXT("ccc")}), 1, 2), Strings({TEXT("bb"), TEXT("ccc")}));
	EXPECT_EQ(Lib::ExtractFloat({1.f, 2.f}, 0, 1), TArray<float>({1.f, 2.f}));
	EXPECT_EQ(Lib::ExtractName({FName(TEXT("a")), FName(TEXT("b")), FName(TEXT("c"))}, 0, 1), TArray<FName>({FName(TEXT("a")), FName(TEXT("b"))}));
	EXPECT_EQ(Lib::ExtractVector({FVector(1.f, 0.f, 0.f), FVector(2.f, 0.f, 0.f)}, 0, 1).Num(), 2);
	UObject* A = NewObject<UObject>();
	// Null entries are copied like any other element and keep their position.
	EXPECT_EQ(Lib::ExtractObject({nullptr, A, nullptr}, 1, 2), TArray<UObject*>({A, nullptr}));
}

TEST(Selection, RegularExpressions)
{
	bool bFound = false;
	int32 Index = 42;
	const TArray<FString> Words = Strings({TEXT("abc"), TEXT("bb"), TEXT("ccc")});

	// The pattern may match anywhere in an element, so "abc" is found through its middle letter
	// and returned whole.
	EXPECT_EQ(Lib::FilterMatch(Words, TEXT("b+"), bFound, Index), TEXT("abc"));
	EXPECT_TRUE(bFound);
	EXPECT_EQ(Index, 0);

	TArray<int32> Indexes = {7};
	const TArray<FString> All = Lib::FilterMatches(Words, TEXT("b+"), bFound, Indexes);
	EXPECT_EQ(All, Strings({TEXT("abc"), TEXT("bb")}));
	EXPECT_TRUE(bFound);
	EXPECT_EQ(Indexes, TArray<int32>({7, 0, 1})) << "appended, not emptied first";

	struct FCase
	{
		const TCHAR* Pattern;
		int32 FirstIndex; // -1: none
		TArray<int32> AllIndexes;
	};
	const TArray<FString> Texts = Strings({TEXT("Hello World"), TEXT("hello"), TEXT("x = 42"), TEXT("\u00fcber"), TEXT("")});
	// "^\\w+$" accepts "hello" and the word with the umlaut, but the spaces in "Hello World" and
	// "x = 42" rule those out.
	const FCase Cases[] = {
		{TEXT("hello"), 1, {1}},						  // case-sensitive
		{TEXT("(?i)hello"), 0, {0, 1}},					  // ICU inline flag
		{TEXT("^\\w+$"), 1, {1, 3}},					  // whole-element anchors, Unicode letters
		{TEXT("\\d{2}"), 2, {2}},						  // a match anywhere
		{TEXT("^$"), 4, {4}},							  // the empty element
		{TEXT("z"), -1, {}},							  // no match
		{TEXT("(unclosed"), -1, {}},					  // does not compile: matches nothing
		{TEXT("[a-"), -1, {}},
	};
	for (const FCase& Case : Cases)
	{
		// Reset for each case, so that the patterns without a match prove that false and -1 are
		// really written.
		bFound = true;
		Index = 99;
		const FString First = Lib::FilterMatch(Texts, Case.Pattern, bFound, Index);
		EXPECT_EQ(Index, Case.FirstIndex) << FString(Case.Pattern).ToUtf8();
		EXPECT_EQ(bFound, Case.FirstIndex >= 0);
		// Compared with case because FString's == ignores it.
		EXPECT_TRUE(First.Equals(Case.FirstIndex >= 0 ? Texts[Case.FirstIndex] : FString(), ESearchCase::CaseSensitive));

		// Must be a new array for each case, since FilterMatches appends to the indexes it
		// receives.
		TArray<int32> Found;
		bFound = true;
		const TArray<FString> Matches = Lib::FilterMatches(Texts, Case.Pattern, bFound, Found);
		EXPECT_EQ(Found, Case.AllIndexes) << FString(Case.Pattern).ToUtf8();
		EXPECT_EQ(bFound, !Case.AllIndexes.IsEmpty());
		EXPECT_EQ(Matches.Num(), Case.AllIndexes.Num());
	}

	Index = 5;
	EXPECT_TRUE(Lib::FilterMatch({}, TEXT("a"), bFound, Index).IsEmpty());
	EXPECT_FALSE(bFound);
	EXPECT_EQ(Index, -1);
}
