#include "Algo/Sort.h"
#include "Algo/StableSort.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Permutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
	struct FItem
	{
		int32 Key;
		int32 Order;
	};
}

// Every entry point sorts by operator<, a predicate or a projection, on the engine's
// array, a C array and a standard vector.
TEST(AlgoSort, EntryPointsSortEveryContiguousRange)
{
	TArray<int32> Array = {5, 3, 9, 1, 7};
	Algo::Sort(Array);
	EXPECT_EQ(Array, (TArray<int32>{1, 3, 5, 7, 9}));
	Algo::Sort(Array, TGreater<int32>());
	EXPECT_EQ(Array, (TArray<int32>{9, 7, 5, 3, 1}));

	int32 Plain[] = {4, 2, 8, 6};
	Algo::Sort(Plain);
	EXPECT_EQ(std::vector<int32>(Plain, Plain + 4), (std::vector<int32>{2, 4, 6, 8}));

	std::vector<FItem> Items = {{3, 0}, {1, 1}, {2, 2}};
	Algo::SortBy(Items, &FItem::Key);
	EXPECT_EQ(Items[0].Key, 1);
	EXPECT_EQ(Items[2].Key, 3);
	Algo::SortBy(Items, [](const FItem& I) { return -I.Key; });
	EXPECT_EQ(Items[0].Key, 3);
	Algo::SortBy(Items, &FItem::Key, TGreater<int32>());
	EXPECT_EQ(Items[0].Key, 3);
	EXPECT_EQ(Items[2].Key, 1);

	TArray<FString> Texts = {TEXT("pear"), TEXT("apple"), TEXT("fig")};
	Texts.Sort();
	EXPECT_EQ(Texts[0], TEXT("apple"));
	EXPECT_EQ(Texts[2], TEXT("pear"));
}

// Equal keys keep their order through every merge width, for both entry points.
TEST(AlgoSort, StableSortKeepsTheOrderOfEqualKeys)
{
	std::mt19937 Rng(17);
	for (const int32 Num : {0, 1, 2, 15, 16, 17, 31, 33, 64, 100, 1000, 4097})
	{
		TArray<FItem> Items;
		for (int32 I = 0; I < Num; ++I) Items.Add(FItem{static_cast<int32>(Rng() % 7), I});
		TArray<FItem> ByAlgo = Items;
		Algo::StableSortBy(ByAlgo, &FItem::Key);
		TArray<FItem> ByArray = Items;
		ByArray.StableSort([](const FItem& A, const FItem& B) { return A.Key < B.Key; });
		for (const TArray<FItem>* Sorted : {&ByAlgo, &ByArray})
		{
			ASSERT_EQ(Sorted->Num(), Num);
			for (int32 I = 1; I < Num; ++I)
			{
				const FItem& A = (*Sorted)[I - 1];
				const FItem& B = (*Sorted)[I];
				ASSERT_TRUE(A.Key < B.Key || (A.Key == B.Key && A.Order < B.Order)) << Num << " at " << I;
			}
		}
	}
}

// The array's own sorts and the stable sort also end with a permutation whatever the
// predicate answers (the standard library's sorts may read out of bounds instead).
TEST(AlgoSort, ArraySortsEndWithAPermutationForAnyPredicate)
{
	std::mt19937 Rng(23);
	for (const int32 Num : {2, 17, 100, 5000})
	{
		TArray<FString> Items;
		for (int32 I = 0; I < Num; ++I) Items.Add(FString::Printf(TEXT("a string long enough for the heap %d"), static_cast<int32>(Rng() % 50)));
		const auto ExactLess = [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; };
		const auto Coin = [&Rng](const FString&, const FString&) { return (Rng() & 1u) != 0; };
		const auto Always = [](const FString&, const FString&) { return true; };

		TArray<FString> Sorted = Items;
		Sorted.Sort(Coin);
		EXPECT_TRUE(IsPermutationOf(Sorted, Items, ExactLess)) << Num;
		Sorted.Sort(Always);
		EXPECT_TRUE(IsPermutationOf(Sorted, Items, ExactLess)) << Num;
		Sorted.StableSort(Coin);
		EXPECT_TRUE(IsPermutationOf(Sorted, Items, ExactLess)) << Num;
		Sorted.StableSort(Always);
		EXPECT_TRUE(IsPermutationOf(Sorted, Items, ExactLess)) << Num;
	}
}

// The sort routine alone: whatever the comparison answers, it ends, leaves a
// permutation, and stays within a bounded number of comparisons.
TEST(AlgoIntroSort, InconsistentComparisonsEndWithAPermutation)
{
	struct FCase
	{
		const char* Name;
		int Kind;
	};
	const FCase Cases[] = {{"random", 0}, {"always true", 1}, {"always false", 2}, {"less or equal", 3}, {"cyclic", 4}};
	std::mt19937 Rng(99);
	for (const FCase& Case : Cases)
	{
		for (const int32 Num : {0, 1, 2, 3, 16, 17, 33, 1000, 50000})
		{
			std::vector<int32> Values(static_cast<size_t>(Num));
			for (int32 I = 0; I < Num; ++I) Values[static_cast<size_t>(I)] = static_cast<int32>(Rng() % 10);
			std::vector<int32> Sorted = Values;
			int64 Comparisons = 0;
			AlgoImpl::IntroSortInternal(Sorted.data(), Num, [&](const int32& A, const int32& B) {
				++Comparisons;
				switch (Case.Kind)
				{
				case 0: return (Rng() & 1u) != 0;
				case 1: return true;
				case 2: return false;
				case 3: return A <= B;
				default: return (B - A + 10) % 10 < 5 && A != B;
				}
			});
			std::vector<int32> A = Values, B = Sorted;
			std::sort(A.begin(), A.end());
			std::sort(B.begin(), B.end());
			EXPECT_EQ(A, B) << Case.Name << " " << Num;
			const double Bound = 8.0 * (Num + 1) * (std::log2(Num + 2.0) + 1.0) + 64.0 * Num;
			EXPECT_LE(static_cast<double>(Comparisons), Bound) << Case.Name << " " << Num;
		}
	}
}

// Structured inputs sort within n log n comparisons, and the heap sort that takes over
// once the depth budget is spent sorts them as well (budget 0 forces it at once).
TEST(AlgoIntroSort, StructuredInputsAndTheHeapSortFallback)
{
	const int32 Num = 4096;
	std::vector<int32> Ascending(Num), Descending(Num), Equal(Num, 7), OrganPipe(Num), Sawtooth(Num);
	for (int32 I = 0; I < Num; ++I)
	{
		Ascending[static_cast<size_t>(I)] = I;
		Descending[static_cast<size_t>(I)] = Num - I;
		OrganPipe[static_cast<size_t>(I)] = I < Num / 2 ? I : Num - I;
		Sawtooth[static_cast<size_t>(I)] = I % 17;
	}
	for (const std::vector<int32>& Input : {Ascending, Descending, Equal, OrganPipe, Sawtooth})
	{
		std::vector<int32> Expected = Input;
		std::sort(Expected.begin(), Expected.end());
		for (const int32 Budget : {-1, 0, 1, 3})
		{
			std::vector<int32> Sorted = Input;
			int64 Comparisons = 0;
			auto Less = [&](const int32& A, const int32& B) {
				++Comparisons;
				return A < B;
			};
			if (Budget < 0) AlgoImpl::IntroSortInternal(Sorted.data(), Num, Less);
			else AlgoImpl::IntroSortRange(Sorted.data(), Num, Budget, Less);
			EXPECT_EQ(Sorted, Expected) << "budget " << Budget;
			EXPECT_LE(Comparisons, int64(4) * Num * 12) << "n log n comparisons, not n^2";
		}
	}

	// The heap sort alone, with a random comparison: it ends with a permutation.
	std::mt19937 Rng(8);
	std::vector<int32> Values(1000);
	for (int32& V : Values) V = static_cast<int32>(Rng() % 100);
	std::vector<int32> Heaped = Values;
	auto Coin = [&](const int32&, const int32&) { return (Rng() & 1u) != 0; };
	Algo::HeapSort(Heaped, Coin);
	std::sort(Heaped.begin(), Heaped.end());
	std::sort(Values.begin(), Values.end());
	EXPECT_EQ(Heaped, Values);
}

// Elements that own memory are moved, never lost or duplicated (ASan watches).
TEST(AlgoIntroSort, MovesOwningElements)
{
	std::mt19937 Rng(5);
	TArray<FString> Items;
	for (int32 I = 0; I < 3000; ++I) Items.Add(FString::Printf(TEXT("a long enough string to live on the heap %d"), static_cast<int32>(Rng() % 500)));
	TArray<FString> Sorted = Items;
	Algo::Sort(Sorted, [&](const FString&, const FString&) { return (Rng() % 3) == 0; });
	const auto ExactLess = [](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; };
	EXPECT_TRUE(IsPermutationOf(Sorted, Items, ExactLess));
}
