/*
 * Sorts floats, integers, names, strings and vectors through the library in both directions and
 * checks the results. Small literal cases pin down which key decides the order. Random inputs are
 * checked twice: for order, and with IsPermutationOf for the same elements, because a result that
 * lost or doubled an element could still be in order. The last two tests add NaN keys, for which <
 * is no proper ordering: the sort has to end, keep every element and leave the other values in
 * order. Seeds are fixed, so a failure can be repeated.
 */
#include "SortPluginBPLibrary.h"
#include "Permutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
	using Lib = USortPluginBPLibrary;

	TArray<FString> Strings(std::initializer_list<const TCHAR*> Items)
	{
		TArray<FString> Result;
		for (const TCHAR* S : Items) Result.Add(FString(S));
		return Result;
	}

	TArray<FName> Names(std::initializer_list<const TCHAR*> Items)
	{
		TArray<FName> Result;
		for (const TCHAR* S : Items) Result.Add(FName(S));
		return Result;
	}

	// Exact texts, so that case differences show.
	TArray<FString> Texts(const TArray<FName>& Items)
	{
		TArray<FString> Result;
		for (const FName& N : Items) Result.Add(N.ToString());
		return Result;
	}
}

TEST(SortBuiltIn, EmptyAndSingleArraysComeBackUnchanged)
{
	// With no more than one element there is nothing to compare, so the direction must not matter.
	for (const bool bAscending : {true, false})
	{
		EXPECT_TRUE(Lib::SortFloat({}, bAscending).IsEmpty());
		EXPECT_TRUE(Lib::SortInteger({}, bAscending).IsEmpty());
		EXPECT_TRUE(Lib::SortName({}, bAscending).IsEmpty());
		EXPECT_TRUE(Lib::SortString({}, bAscending).IsEmpty());
		EXPECT_TRUE(Lib::SortVector({}, FVector(1.f, 2.f, 3.f), bAscending).IsEmpty());

		EXPECT_EQ(Lib::SortFloat({2.5f}, bAscending), TArray<float>({2.5f}));
		EXPECT_EQ(Lib::SortInteger({-4}, bAscending), TArray<int32>({-4}));
		// The number suffix has to survive the way through FName and back to text.
		EXPECT_EQ(Texts(Lib::SortName(Names({TEXT("Solo_3")}), bAscending)), Strings({TEXT("Solo_3")}));
		EXPECT_EQ(Lib::SortString(Strings({TEXT("x")}), bAscending), Strings({TEXT("x")}));
		EXPECT_EQ(Lib::SortVector({FVector(1.f, 2.f, 3.f)}, FVector(0.f, 0.f, 0.f), bAscending), TArray<FVector>({FVector(1.f, 2.f, 3.f)}));
	}
}

TEST(SortBuiltIn, ValueFormLeavesTheCallersArrayAndRefFormChangesIt)
{
	// The input is in neither order, so both sorts have to move elements, and sorting the caller's
	// array instead of a copy would show in the comparison that follows.
	const TArray<int32> Input = {3, 1, 2};
	EXPECT_EQ(Lib::SortInteger(Input, false), TArray<int32>({3, 2, 1}));
	EXPECT_EQ(Lib::SortInteger(Input, true), TArray<int32>({1, 2, 3}));
	EXPECT_EQ(Input, TArray<int32>({3, 1, 2}));

	TArray<int32> InPlace = Input;
	Lib::SortIntegerRef(InPlace, false);
	EXPECT_EQ(InPlace, TArray<int32>({3, 2, 1}));

	TArray<float> Floats = {0.5f, -2.f, 7.f, 0.f};
	Lib::SortFloatRef(Floats, true);
	EXPECT_EQ(Floats, TArray<float>({-2.f, 0.f, 0.5f, 7.f}));
	// Starts from the ascending result, so the whole array has to be turned round.
	Lib::SortFloatRef(Floats, false);
	EXPECT_EQ(Floats, TArray<float>({7.f, 0.5f, 0.f, -2.f}));
}

TEST(SortBuiltIn, KeysOfEachKind)
{
	// The rows are filled as plain aggregates, which keeps the arrays behind the initializer lists
	// alive as long as StringCases. A constructor that took and stored the lists would leave them
	// dangling.
	struct FStringCase
	{
		std::initializer_list<const TCHAR*> Input;
		bool bAscending;
		std::initializer_list<const TCHAR*> Expected;
	};
	const FStringCase StringCases[] = {
		// Character order: "1" before "2".
		{{TEXT("Item_2"), TEXT("Item_10")}, true, {TEXT("Item_10"), TEXT("Item_2")}},
		// Case does not decide the order.
		{{TEXT("beta"), TEXT("Alpha"), TEXT("gamma")}, true, {TEXT("Alpha"), TEXT("beta"), TEXT("gamma")}},
		{{TEXT("beta"), TEXT("Alpha"), TEXT("gamma")}, false, {TEXT("gamma"), TEXT("beta"), TEXT("Alpha")}},
		// Letters compare as lower case: '_' (95) before 'b' (98), though after 'B' (66).
		{{TEXT("aB"), TEXT("a_b")}, true, {TEXT("a_b"), TEXT("aB")}},
		// A prefix goes first; units above 127 by code value.
		{{TEXT("abc"), TEXT("ab"), TEXT("\u00e9"), TEXT("z"), TEXT("")}, true, {TEXT(""), TEXT("ab"), TEXT("abc"), TEXT("z"), TEXT("\u00e9")}},
	};
	// A row needs at least one input string, because the failure message names the row by its
	// first.
	for (const FStringCase& Case : StringCases)
		EXPECT_EQ(Lib::SortString(Strings(Case.Input), Case.bAscending), Strings(Case.Expected)) << Strings(Case.Input)[0].ToUtf8();

	// Number suffixes compare as numbers; the plain text ignores case.
	EXPECT_EQ(Texts(Lib::SortName(Names({TEXT("Item_10"), TEXT("Item_2"), TEXT("item"), TEXT("Apple_7")}), true)),
			  Strings({TEXT("Apple_7"), TEXT("item"), TEXT("Item_2"), TEXT("Item_10")}));
	// The plain text decides first, so Zed leads; within "Item" the number 10 comes before 2 in
	// descending order.
	EXPECT_EQ(Texts(Lib::SortName(Names({TEXT("Item_2"), TEXT("Item_10"), TEXT("Zed")}), false)),
			  Strings({TEXT("Zed"), TEXT("Item_10"), TEXT("Item_2")}));

	// Vectors by distance (with the square root) from the origin given.
	EXPECT_EQ(Lib::SortVector({FVector(0.f, 0.f, 5.f), FVector(1.f, 0.f, 0.f), FVector(0.f, 3.f, 0.f)}, FVector(0.f, 0.f, 0.f), true),
			  TArray<FVector>({FVector(1.f, 0.f, 0.f), FVector(0.f, 3.f, 0.f), FVector(0.f, 0.f, 5.f)}));
	// The origin is not one of the points: the distances are 1 for (10, 0, 0), about 10.05 for (0,
	// 0, 0) and about 2.24 for (12, 0, 0). Descending order therefore starts with the zero vector.
	EXPECT_EQ(Lib::SortVector({FVector(10.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), FVector(12.f, 0.f, 0.f)}, FVector(10.f, 0.f, 1.f), false),
			  TArray<FVector>({FVector(0.f, 0.f, 0.f), FVector(12.f, 0.f, 0.f), FVector(10.f, 0.f, 0.f)}));
}

// Large random inputs with many equal keys: the result is ordered by the key in the
// requested direction and holds the same elements.
TEST(SortBuiltIn, LargeInputsAreOrderedPermutations)
{
	std::mt19937 Rng(7);
	for (const int32 Num : {17, 100, 1000, 20000})
	{
		for (const bool bAscending : {true, false})
		{
			TArray<int32> Ints;
			TArray<float> Floats;
			TArray<FVector> Vectors;
			TArray<FString> Texts;
			TArray<FName> NameList;
			const FString Letters = TEXT("aAbB_z");
			for (int32 I = 0; I < Num; ++I)
			{
				// Values from -25 to 24, so 100 or more elements must contain equal keys. The cast
				// comes before the subtraction, which would wrap around in the generator's
				// unsigned type.
				Ints.Add(static_cast<int32>(Rng() % 50) - 25);
				// Steps of a quarter from -20 to 29.75 are exact in a float, so equal keys are
				// equal to the last bit.
				Floats.Add(static_cast<float>(Rng() % 200) * 0.25f - 20.f);
				Vectors.Add(FVector(static_cast<float>(Rng() % 7), static_cast<float>(Rng() % 7), static_cast<float>(Rng() % 7)));
				FString S;
				// Zero to three characters out of six, so empty strings and strings that differ
				// only in case turn up often.
				for (uint32 L = Rng() % 4; L > 0; --L) S.AppendChar(Letters[static_cast<int32>(Rng() % 6)]);
				Texts.Add(S);
				// The leading N keeps the plain text from being empty when S is. With S = "aB" and
				// 4 the name is "NaB_4".
				NameList.Add(FName(*FString::Printf(TEXT("N%s_%d"), *S, static_cast<int32>(Rng() % 12))));
			}
			// Multiplying by -1 lets one ascending check serve both directions: 3, 3, 1 becomes
			// -3, -3, -1, which is sorted. The comparisons below are strict, so neighbours with
			// equal keys pass in either order.
			const int Dir = bAscending ? 1 : -1;

			const TArray<int32> SortedInts = Lib::SortInteger(Ints, bAscending);
			EXPECT_TRUE(std::is_sorted(SortedInts.begin(), SortedInts.end(), [&](int32 A, int32 B) { return Dir * A < Dir * B; }));
			EXPECT_TRUE(IsPermutationOf(SortedInts, Ints, std::less<int32>()));

			const TArray<float> SortedFloats = Lib::SortFloat(Floats, bAscending);
			EXPECT_TRUE(std::is_sorted(SortedFloats.begin(), SortedFloats.end(), [&](float A, float B) { return Dir * A < Dir * B; }));
			EXPECT_TRUE(IsPermutationOf(SortedFloats, Floats, std::less<float>()));

			// The middle of the 0 to 6 grid, so that many different points share a distance: (0,
			// 3, 3) and (3, 3, 6) are both 3 away.
			const FVector Origin(3.f, 3.f, 3.f);
			const TArray<FVector> SortedVectors = Lib::SortVector(Vectors, Origin, bAscending);
			EXPECT_TRUE(std::is_sorted(SortedVectors.begin(), SortedVectors.end(), [&](const FVector& A, const FVector& B) {
				return Dir * FVector::Dist(Origin, A) < Dir * FVector::Dist(Origin, B);
			}));
			// The permutation check needs an order in which only identical points are equal.
			// Distance will not do, as it would let (0, 3, 3) stand in for (6, 3, 3).
			const auto VectorLess = [](const FVector& A, const FVector& B) {
				return A.X != B.X ? A.X < B.X : A.Y != B.Y ? A.Y < B.Y : A.Z < B.Z;
			};
			EXPECT_TRUE(IsPermutationOf(SortedVectors, Vectors, VectorLess));

			const TArray<FString> SortedTexts = Lib::SortString(Texts, bAscending);
			EXPECT_TRUE(std::is_sorted(SortedTexts.begin(), SortedTexts.end(),
									   [&](const FString& A, const FString& B) { return Dir * FCString::Stricmp(*A, *B) < 0; }));
			// The order check above ignores case, as the sort does. This one respects it, so an
			// "ab" that came back as "AB" is noticed.
			const auto ExactLess = [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; };
			EXPECT_TRUE(IsPermutationOf(SortedTexts, Texts, ExactLess));

			const TArray<FName> SortedNames = Lib::SortName(NameList, bAscending);
			EXPECT_TRUE(std::is_sorted(SortedNames.begin(), SortedNames.end(),
									   [&](const FName& A, const FName& B) { return Dir * A.Compare(B) < 0; }));
			// FastLess orders names by their identity and not by the alphabet. That is enough to
			// match up elements, but it could not replace Compare in the order check.
			const auto NameIdentityLess = [](const FName& A, const FName& B) { return A.FastLess(B); };
			EXPECT_TRUE(IsPermutationOf(SortedNames, NameList, NameIdentityLess));
		}
	}
}

TEST(SortBuiltIn, NaNKeysEndTheSortWithAPermutation)
{
	std::mt19937 Rng(3);
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	for (const int32 Num : {5, 40, 5000})
	{
		TArray<float> Floats;
		// About one key in four is NaN.
		for (int32 I = 0; I < Num; ++I) Floats.Add((Rng() % 4 == 0) ? NaN : static_cast<float>(Rng() % 100));
		for (const bool bAscending : {true, false})
		{
			const TArray<float> Sorted = Lib::SortFloat(Floats, bAscending);
			ASSERT_EQ(Sorted.Num(), Floats.Num());
			// Compares the bits, because < is false both ways for NaN and would treat it as equal
			// to every number. As integers the patterns have a proper order, and memcpy is the
			// permitted way to read them.
			const auto BitsLess = [](float A, float B) {
				uint32 X, Y;
				std::memcpy(&X, &A, 4);
				std::memcpy(&Y, &B, 4);
				return X < Y;
			};
			EXPECT_TRUE(IsPermutationOf(Sorted, Floats, BitsLess));
		}
	}
	// NaN distances of vectors as well.
	TArray<FVector> Vectors = {FVector(NaN, 0.f, 0.f), FVector(1.f, 0.f, 0.f), FVector(0.f, NaN, 2.f), FVector(0.f, 0.f, 0.f)};
	// One NaN component makes the whole distance NaN, so two of the four keys are NaN.
	Lib::SortVectorRef(Vectors, FVector(0.f, 0.f, 0.f), true);
	EXPECT_EQ(Vectors.Num(), 4);
	int32 NaNCount = 0;
	// The vectors above have their NaN in X or Y, so Z need not be looked at.
	for (const FVector& V : Vectors) NaNCount += (std::isnan(V.X) || std::isnan(V.Y)) ? 1 : 0;
	EXPECT_EQ(NaNCount, 2);
}

// A NaN key may end anywhere, but it must not split the others: they come out in order.
TEST(SortBuiltIn, NaNKeysLeaveTheOtherValuesInOrder)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FRow
	{
		const char* Name;
		std::vector<float> Input;
	};
	const FRow Rows[] = {
		{"NaN in the middle", {5.f, 4.f, 3.f, NaN, 2.f, 1.f}},
		{"NaN first", {NaN, 3.f, 1.f, 2.f}},
		{"NaN last", {3.f, 1.f, 2.f, NaN}},
		{"several NaNs", {NaN, 9.f, NaN, -1.f, 4.f, NaN, 0.f, -7.f}},
		{"only NaNs", {NaN, NaN, NaN}},
		{"NaN and one value", {NaN, 1.f}},
		{"negative zero and infinities", {INFINITY, NaN, -0.f, -INFINITY, 0.f, NaN, 2.f}},
		{"long with NaN walls", [NaN] {
			 std::vector<float> V;
			 // Every 13th place from 0 on is NaN, 16 of the 200, with unsorted runs of up to
			 // twelve numbers between them. The numbers begin 37, 74, 10, as 3 * 37 = 111 leaves
			 // 10.
			 for (int32 I = 0; I < 200; ++I) V.push_back(I % 13 == 0 ? NaN : static_cast<float>((I * 37) % 101));
			 return V;
		 }()},
	};
	// Takes both std::vector and TArray, and keeps the order of what remains, so it can be used on
	// the sorted result as well as on the input.
	const auto WithoutNaN = [](const auto& Values) {
		std::vector<float> Result;
		for (const float V : Values)
			if (!std::isnan(V)) Result.push_back(V);
		return Result;
	};
	const auto NaNCount = [](const auto& Values) { return std::count_if(Values.begin(), Values.end(), [](float V) { return std::isnan(V); }); };
	for (const FRow& Row : Rows)
	{
		TArray<float> Floats;
		for (const float V : Row.Input) Floats.Add(V);
		// NaN is removed before std::sort, which requires a proper ordering. What is left gives
		// the expected result for both directions.
		std::vector<float> Ascending = WithoutNaN(Row.Input);
		std::sort(Ascending.begin(), Ascending.end());
		const std::vector<float> Descending(Ascending.rbegin(), Ascending.rend());
		for (const bool bAscending : {true, false})
		{
			const char* Direction = bAscending ? "ascending" : "descending";
			const TArray<float> Sorted = Lib::SortFloat(Floats, bAscending);
			// The comparison treats -0 and 0 as equal, so these two may come out in either order.
			EXPECT_EQ(WithoutNaN(Sorted), bAscending ? Ascending : Descending) << Row.Name << ", " << Direction;
			EXPECT_EQ(NaNCount(Sorted), NaNCount(Row.Input)) << Row.Name << ", " << Direction;

			// The same values as distances of vectors from the origin (x = distance).
			TArray<FVector> Vectors;
			// A NaN goes into Y, which marks the vector for the loop further down. For the others
			// X is the distance itself, without its sign: -7 becomes a point 7 away.
			for (const float V : Row.Input) Vectors.Add(std::isnan(V) ? FVector(0.f, NaN, 0.f) : FVector(std::fabs(V), 0.f, 0.f));
			std::vector<float> Distances;
			for (const float V : WithoutNaN(Row.Input))
				if (std::isfinite(V)) Distances.push_back(std::fabs(V));
			// Only the row with infinities fails this: five of its values are not NaN, but just
			// three are finite.
			const bool bFinite = Distances.size() == WithoutNaN(Row.Input).size();
			if (!bFinite) continue; // an infinite distance is no test of order here
			const TArray<FVector> SortedVectors = Lib::SortVector(Vectors, FVector(0.f, 0.f, 0.f), bAscending);
			std::vector<float> Got;
			for (const FVector& V : SortedVectors)
				if (!std::isnan(V.Y)) Got.push_back(V.X);
			// Ascending cannot be reused, because dropping the sign changes the order: -7 is the
			// smallest value of its row, yet its distance 7 lies between 4 and 9.
			std::sort(Distances.begin(), Distances.end());
			if (!bAscending) std::reverse(Distances.begin(), Distances.end());
			EXPECT_EQ(Got, Distances) << Row.Name << ", vectors " << Direction;
			EXPECT_EQ(SortedVectors.Num(), Vectors.Num());
		}
	}
}
