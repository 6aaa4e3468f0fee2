/*
 * Checks the library functions that build new containers: random arrays, reversed copies, sets and
 * the pieces of a split string. The random functions draw from FMath's shared generator, so a test
 * seeds it with RandInit right before the draws it predicts, and an extra or missing draw would
 * shift the values after it. SplitString is held first against a table of cases and then against a
 * simple reference search on random texts.
 */
#include "SortPluginBPLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string_view>

namespace
{
	using Lib = USortPluginBPLibrary;

	// The first draws of the shared generator (the C runtime's LCG) after RandInit(1).
	constexpr int32 DrawsFromSeed1[] = {41, 18467, 6334, 26500, 19169, 15724};
	// A seed whose first draw is 32767, the largest.
	constexpr int32 SeedOfLargestDraw = -266602943;
	// The results are compared with ==, so the expected values are computed with this same
	// multiplication. Dividing by 32767 instead could differ in the last bit.
	constexpr float UnitScale = 1.f / 32767.f;

	float Unit(int32 R) { return static_cast<float>(R) * UnitScale; }

	TArray<FString> Strings(std::initializer_list<const TCHAR*> Items)
	{
		TArray<FString> Result;
		for (const TCHAR* S : Items) Result.Add(FString(S));
		return Result;
	}

	// Compares with case, so that a piece "aXb" returned as "axb" counts as wrong. The lengths are
	// compared first, which keeps the index valid for both arrays.
	bool ExactlyEqual(const TArray<FString>& A, const TArray<FString>& B)
	{
		if (A.Num() != B.Num()) return false;
		for (int32 I = 0; I < A.Num(); ++I)
			if (!A[I].Equals(B[I], ESearchCase::CaseSensitive)) return false;
		return true;
	}
}

TEST(RandomArrays, DrawsAreScaledByTheNearestFloatToOneOver32767)
{
	FMath::RandInit(1);
	for (const int32 R : DrawsFromSeed1) ASSERT_EQ(FMath::Rand(), R) << "the shared generator is the C runtime's";
	EXPECT_EQ(Unit(32767), 1.f) << "both ends reachable";

	// The loop above has used up draws, so the generator is set back to the start of the sequence.
	FMath::RandInit(1);
	const TArray<float> Floats = Lib::RandomFloat(3, -2.f, 6.f);
	ASSERT_EQ(Floats.Num(), 3);
	// The span is 6 - (-2) = 8. The first draw, 41, gives about 0.00125 of it, so the first
	// element is about -1.99.
	for (int32 I = 0; I < 3; ++I) EXPECT_EQ(Floats[I], -2.f + Unit(DrawsFromSeed1[I]) * 8.f);

	FMath::RandInit(SeedOfLargestDraw);
	// The largest draw gives a unit value of exactly 1 and so 10 + 1 * 10: the upper bound itself
	// can be returned.
	EXPECT_EQ(Lib::RandomFloat(1, 10.f, 20.f), TArray<float>({20.f}));
}

TEST(RandomArrays, IntegersLieWithinBothBounds)
{
	struct FCase
	{
		int32 Seed;
		int32 Size, Min, Max;
		TArray<int32> Expected;
	};
	// The number of values from MIN_int32 to MAX_int32, one more than 32 bits can hold, hence
	// int64.
	const int64 FullSpan = int64(1) << 32;
	// The expected values are Min plus the whole part of unit * span, where span = Max - Min + 1,
	// held at Max. For -5..5 the span is 11, and draw 18467 gives 6.2, so 6 and the result 1. For
	// 7..9 the largest draw gives 3, so 10, which is brought down to 9. For 0..MAX_int32 - 1 the
	// span has no exact float and rounds up to 2^31.
	const FCase Cases[] = {
		{1, 4, 0, 1, {0, 1, 0, 1}},
		{1, 3, -5, 5,
		 {-5 + int32(Unit(41) * 11.f), -5 + int32(Unit(18467) * 11.f), -5 + int32(Unit(6334) * 11.f)}},
		// u = 1 would give the span itself; it is held at the largest value.
		{SeedOfLargestDraw, 1, 7, 9, {9}},
		// Spans beyond int32: the whole range, and one whose product reaches 2^31.
		{1, 2, MIN_int32, MAX_int32,
		 {int32(int64(MIN_int32) + int64(Unit(41) * float(FullSpan))), int32(int64(MIN_int32) + int64(Unit(18467) * float(FullSpan)))}},
		{SeedOfLargestDraw, 1, MIN_int32, MAX_int32, {MAX_int32}},
		{SeedOfLargestDraw, 1, 0, MAX_int32 - 1, {MAX_int32 - 1}},
		{SeedOfLargestDraw, 1, -1, MAX_int32, {MAX_int32}},
	};
	for (const FCase& Case : Cases)
	{
		// Seeded again for each row, so a row does not depend on those before it.
		FMath::RandInit(Case.Seed);
		EXPECT_EQ(Lib::RandomInteger(Case.Size, Case.Min, Case.Max), Case.Expected) << Case.Min << ".." << Case.Max;
	}

	// 2000 draws over only seven values, to look for results outside the two inclusive bounds.
	FMath::RandInit(77);
	for (const int32 V : Lib::RandomInteger(2000, -3, 3))
	{
		EXPECT_GE(V, -3);
		EXPECT_LE(V, 3);
	}
}

TEST(RandomArrays, VectorsDrawZThenYThenX)
{
	FMath::RandInit(1);
	const TArray<FVector> Vectors = Lib::RandomVector(2, FVector(0.f, 10.f, -1.f), FVector(1.f, 20.f, 1.f));
	ASSERT_EQ(Vectors.Num(), 2);
	// The first draw, 41, belongs to Z, the second to Y and the third to X, so the vector is about
	// (0.19, 15.64, -1.00). The next vector goes on with the fourth draw.
	EXPECT_EQ(Vectors[0], FVector(Unit(6334), 10.f + Unit(18467) * 10.f, -1.f + Unit(41) * 2.f));
	EXPECT_EQ(Vectors[1], FVector(Unit(15724), 10.f + Unit(19169) * 10.f, -1.f + Unit(26500) * 2.f));

	// Equal components are allowed: that component is the same in every element.
	EXPECT_EQ(Lib::RandomVector(3, FVector(1.f, 1.f, 1.f), FVector(1.f, 1.f, 1.f)),
			  TArray<FVector>({FVector(1.f, 1.f, 1.f), FVector(1.f, 1.f, 1.f), FVector(1.f, 1.f, 1.f)}));
}

// Unusable input gives an empty array and takes no draw.
TEST(RandomArrays, EmptyResultsTakeNoDraw)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	// Makes the next draw known, so that the last line of the test can tell whether any call in
	// between took one.
	FMath::RandInit(1);
	// Equal bounds give nothing for floats, and likewise for integers below, unlike the equal
	// vector components allowed in the test above.
	EXPECT_TRUE(Lib::RandomFloat(3, 5.f, 5.f).IsEmpty());
	EXPECT_TRUE(Lib::RandomFloat(0, 0.f, 1.f).IsEmpty());
	EXPECT_TRUE(Lib::RandomFloat(-2, 0.f, 1.f).IsEmpty());
	EXPECT_TRUE(Lib::RandomFloat(2, 3.f, 1.f).IsEmpty());
	EXPECT_TRUE(Lib::RandomInteger(4, 5, 1).IsEmpty());
	EXPECT_TRUE(Lib::RandomInteger(4, 1, 1).IsEmpty());
	EXPECT_TRUE(Lib::RandomInteger(0, 0, 1).IsEmpty());
	// One component with its bounds the wrong way round, here Y from 0 to -1, empties the whole
	// result. A NaN bound does the same.
	EXPECT_TRUE(Lib::RandomVector(3, FVector(0.f, 0.f, 0.f), FVector(1.f, -1.f, 1.f)).IsEmpty());
	EXPECT_TRUE(Lib::RandomVector(3, FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, NaN)).IsEmpty());
	EXPECT_TRUE(Lib::RandomVector(0, FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f)).IsEmpty());
	// Still the first number after the seed, so none of the calls has drawn.
	EXPECT_EQ(FMath::Rand(), DrawsFromSeed1[0]);
}

TEST(ReverseAndSets, ReverseCopiesFromTheLast)
{
	EXPECT_EQ(Lib::ReverseInteger({1, 2, 3}), TArray<int32>({3, 2, 1}));
	EXPECT_TRUE(Lib::ReverseInteger({}).IsEmpty());
	EXPECT_EQ(Lib::ReverseFloat({0.5f, 1.5f}), TArray<float>({1.5f, 0.5f}));
	EXPECT_EQ(Lib::ReverseString(Strings({TEXT("a"), TEXT("B"), TEXT("c")})), Strings({TEXT("c"), TEXT("B"), TEXT("a")}));
	EXPECT_EQ(Lib::ReverseName({FName(TEXT("x")), FName(TEXT("y"))}), TArray<FName>({FName(TEXT("y")), FName(TEXT("x"))}));
	EXPECT_EQ(Lib::ReverseVector({FVector(1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f)}), TArray<FVector>({FVector(0.f, 1.f, 0.f), FVector(1.f, 0.f, 0.f)}));
	UObject* A = NewObject<UObject>();
	// A null entry is an element like any other and keeps its mirrored place.
	EXPECT_EQ(Lib::ReverseObject({A, nullptr}), TArray<UObject*>({nullptr, A}));
}

TEST(ReverseAndSets, MembersInFirstOrderAndTheLaterSpellingKept)
{
	const TSet<int32> Ints = Lib::ToIntegerSet({3, 1, 3, 2});
	// The second 3 adds nothing, and the first keeps its place.
	EXPECT_EQ(Ints.Array(), TArray<int32>({3, 1, 2}));

	// "abc" and "ABC" are one member, while the two accented letters stay apart. That leaves four.
	const TSet<FString> Texts = Lib::ToStringSet(Strings({TEXT("abc"), TEXT("x"), TEXT("ABC"), TEXT("\u00e9"), TEXT("\u00c9")}));
	ASSERT_EQ(Texts.Num(), 4) << "only ASCII letters fold";
	EXPECT_TRUE(Texts.Array()[0].Equals(TEXT("ABC"), ESearchCase::CaseSensitive)) << "the later text replaces the stored one in place";
	EXPECT_TRUE(Texts.Array()[1].Equals(TEXT("x"), ESearchCase::CaseSensitive));

	const TSet<FName> NameSet = Lib::ToNameSet({FName(TEXT("Door_1")), FName(TEXT("door_1")), FName(TEXT("Door_2"))});
	// Names match without regard to case, so the first two are one member; Door_2 differs by its
	// number.
	EXPECT_EQ(NameSet.Num(), 2);

	// Values that compare equal must also hash alike, although -0 and 0 have different bits.
	EXPECT_EQ(Lib::ToFloatSet({1.5f, -0.f, 1.5f, 0.f}).Num(), 2) << "-0 equals 0";
	EXPECT_EQ(Lib::ToVectorSet({FVector(1.f, 2.f, 3.f), FVector(1.f, 2.f, 3.f), FVector(1.f, 2.f, 4.f)}).Array(),
			  TArray<FVector>({FVector(1.f, 2.f, 3.f), FVector(1.f, 2.f, 4.f)}));

	UObject* A = NewObject<UObject>();
	UObject* B = NewObject<UObject>();
	// Null is a member too, and is kept once.
	EXPECT_EQ(Lib::ToObjectSet({A, B, A, nullptr, nullptr}).Array(), TArray<UObject*>({A, B, nullptr}));
	EXPECT_TRUE(Lib::ToIntegerSet({}).IsEmpty());
}

TEST(SplitString, PiecesBetweenOccurrences)
{
	struct FCase
	{
		const TCHAR* String;
		const TCHAR* Separator;
		ESearchCase::Type Case;
		bool bRemoveEmpty;
		std::initializer_list<const TCHAR*> Expected;
	};
	const ESearchCase::Type CS = ESearchCase::CaseSensitive;
	const ESearchCase::Type IC = ESearchCase::IgnoreCase;
	// Matches are taken from the left without overlap, and n matches give n + 1 pieces before
	// empty ones are removed. "aaa" at "aa" matches at 0 and goes on at 2, which leaves "" and
	// "a". In "abababcab" the separator starts at 2, inside a partial match that began at 0, so a
	// search that skipped everything it had already compared would miss it. Removal concerns empty
	// pieces only: a single space stays.
	const FCase Cases[] = {
		{TEXT("a,,b"), TEXT(","), CS, false, {TEXT("a"), TEXT(""), TEXT("b")}},
		{TEXT("a,,b"), TEXT(","), CS, true, {TEXT("a"), TEXT("b")}},
		{TEXT("a,b,"), TEXT(","), CS, false, {TEXT("a"), TEXT("b"), TEXT("")}},
		{TEXT(",a"), TEXT(","), CS, false, {TEXT(""), TEXT("a")}},
		{TEXT(""), TEXT(","), CS, false, {TEXT("")}},
		{TEXT(""), TEXT(","), CS, true, {}},
		{TEXT("aXbxc"), TEXT("x"), IC, false, {TEXT("a"), TEXT("b"), TEXT("c")}},
		{TEXT("aXbxc"), TEXT("x"), CS, false, {TEXT("aXb"), TEXT("c")}},
		{TEXT("aaa"), TEXT("aa"), CS, false, {TEXT(""), TEXT("a")}},
		{TEXT("aaaa"), TEXT("aa"), CS, false, {TEXT(""), TEXT(""), TEXT("")}},
		{TEXT("no separator here"), TEXT(";"), CS, false, {TEXT("no separator here")}},
		{TEXT(" , "), TEXT(","), CS, true, {TEXT(" "), TEXT(" ")}},
		{TEXT(",,,"), TEXT(","), CS, true, {}},
		// Longer separators, partial matches that fall back.
		{TEXT("abababcab"), TEXT("ababc"), CS, false, {TEXT("ab"), TEXT("ab")}},
		{TEXT("one<->two<-three<->"), TEXT("<->"), CS, false, {TEXT("one"), TEXT("two<-three"), TEXT("")}},
		{TEXT("KeyENDvalueendRest"), TEXT("End"), IC, false, {TEXT("Key"), TEXT("value"), TEXT("Rest")}},
		{TEXT("KeyENDvalueendRest"), TEXT("End"), CS, false, {TEXT("KeyENDvalueendRest")}},
		// Only ASCII letters fold.
		{TEXT("x\u00e9y\u00c9z"), TEXT("\u00e9"), IC, false, {TEXT("x"), TEXT("y\u00c9z")}},
		// An empty separator occurs nowhere.
		{TEXT("abc"), TEXT(""), IC, false, {TEXT("abc")}},
		{TEXT(""), TEXT(""), CS, true, {}},
		{TEXT("ab"), TEXT("abc"), CS, false, {TEXT("ab")}},
		{TEXT("abc"), TEXT("abc"), CS, true, {}},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FString> Pieces = Lib::SplitString(Case.String, Case.Separator, Case.Case, Case.bRemoveEmpty);
		EXPECT_TRUE(ExactlyEqual(Pieces, Strings(Case.Expected)))
			<< "\"" << FString(Case.String).ToUtf8() << "\" at \"" << FString(Case.Separator).ToUtf8() << "\" gave " << Pieces.Num() << " pieces";
	}
}

// Against the plain rule, written with the standard library's find on random texts
// over a small alphabet, where partial matches are frequent.
TEST(SplitString, AgreesWithAPlainSearch)
{
	// Searches in folded copies but cuts the pieces out of the original text, so their spelling is
	// kept. This works because folding replaces one unit by one unit and leaves the positions
	// alone. "aAbB" at "B" without case is searched as "aabb" at "b", with matches at 2 and 3, and
	// gives "aA", "" and "".
	const auto Reference = [](std::u16string Text, std::u16string Sep, bool bIgnoreCase, bool bRemoveEmpty) {
		TArray<FString> Pieces;
		std::u16string Folded = Text, FoldedSep = Sep;
		if (bIgnoreCase)
		{
			for (char16_t& C : Folded) C = TChar::ToLower(C);
			for (char16_t& C : FoldedSep) C = TChar::ToLower(C);
		}
		size_t Start = 0;
		for (;;)
		{
			// The standard find would report an empty separator at Start again and again, and the
			// loop would not end. It is treated as not found instead.
			const size_t P = FoldedSep.empty() ? std::u16string::npos : Folded.find(FoldedSep, Start);
			// Start may equal the text's length when a separator ends the text; substr then gives
			// the empty last piece.
			const std::u16string Piece = Text.substr(Start, P == std::u16string::npos ? std::u16string::npos : P - Start);
			if (!(bRemoveEmpty && Piece.empty())) Pieces.Add(FString(Piece));
			if (P == std::u16string::npos) break;
			Start = P + FoldedSep.size();
		}
		return Pieces;
	};
	std::mt19937 Rng(11);
	// Four letters that fold to two, so matches with and without case often differ. The modulo of
	// 4 below leaves out the terminating zero.
	const char16_t Alphabet[] = u"aAbB";
	for (int32 Round = 0; Round < 3000; ++Round)
	{
		std::u16string Text, Sep;
		for (uint32 N = Rng() % 40; N > 0; --N) Text.push_back(Alphabet[Rng() % 4]);
		// One to four units; the empty separator is left to the table above.
		for (uint32 N = 1 + Rng() % 4; N > 0; --N) Sep.push_back(Alphabet[Rng() % 4]);
		const bool bIgnoreCase = (Rng() & 1u) != 0;
		const bool bRemoveEmpty = (Rng() & 1u) != 0;
		const TArray<FString> Got =
			Lib::SplitString(FString(Text), FString(Sep), bIgnoreCase ? ESearchCase::IgnoreCase : ESearchCase::CaseSensitive, bRemoveEmpty);
		// Stops at the first round that differs and prints its text and separator.
		ASSERT_TRUE(ExactlyEqual(Got, Reference(Text, Sep, bIgnoreCase, bRemoveEmpty)))
			<< FString(Text).ToUtf8() << " / " << FString(Sep).ToUtf8() << " ignore case " << bIgnoreCase;
	}
}
