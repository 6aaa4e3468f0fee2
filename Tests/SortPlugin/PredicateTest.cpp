/*
 * Exercises the predicate-driven sorts and filters of the library, with delegates bound by name to
 * functions of a rooted UTestPredicates object. Data flows from a test's array through the library
 * into that object and back as a bool answer, while the object records calls and arguments that
 * the test then checks. Those records, and settings such as DieOnCall and Victim, are shared state
 * within one test, so a test that counts afresh resets them first. Where a predicate gives no
 * usable order, the tests compare only the elements, not their positions.
 */
#include "SortTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{
	using Lib = USortPluginBPLibrary;

	// Binds by object and function name, so a misspelt name still compiles and gives a delegate
	// that reports itself unbound. The test of unbound delegates uses that on purpose.
	template <typename TDelegate>
	TDelegate Bound(UObject* Object, const TCHAR* Function)
	{
		TDelegate D;
		D.BindUFunction(Object, FName(Function));
		return D;
	}

	// Compares contents without regard to order. Both arrays come in by value, so sorting them
	// leaves the caller's alone, and duplicates still count: {1, 1, 2} and {1, 2, 2} stay
	// different after sorting.
	template <typename T>
	bool SameElements(TArray<T> A, TArray<T> B)
	{
		std::sort(A.begin(), A.end());
		std::sort(B.begin(), B.end());
		return A == B;
	}

	// Google Test builds a new fixture for each test and runs SetUp first, so call counts and
	// recorded values do not carry over from one test to the next.
	class PredicateFunctions : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Target = NewObject<UTestPredicates>();
			// Target is a plain pointer that the garbage collector does not follow. The root
			// reference keeps the object alive through a CollectGarbage call in the middle of a
			// test.
			Target->AddToRoot();
		}
		void TearDown() override
		{
			Target->RemoveFromRoot();
			Target->MarkPendingKill();
			CollectGarbage();
		}
		UTestPredicates* Target = nullptr;
	};
}

TEST_F(PredicateFunctions, ShortArraysNeverCallThePredicate)
{
	const FIntSortDelegate Less = Bound<FIntSortDelegate>(Target, TEXT("IntLess"));
	EXPECT_TRUE(Lib::PredicateSortInteger({}, Less, false).IsEmpty());
	EXPECT_EQ(Lib::PredicateSortInteger({4}, Less, true), TArray<int32>({4}));
	TArray<int32> One = {9};
	Lib::PredicateSortIntegerRef(One, Less, false);
	EXPECT_EQ(One, TArray<int32>({9}));
	EXPECT_EQ(Target->Calls, 0);
}

TEST_F(PredicateFunctions, SortsByTheAnswerOrItsInverse)
{
	struct FCase
	{
		const TCHAR* Function;
		bool InvertResult;
		TArray<int32> Input;
		TArray<int32> Expected;
	};
	// InvertResult flips the answer, so the same less-than predicate yields descending order: 5,
	// -3, 9, 0, 2 becomes 9, 5, 2, 0, -3.
	const FCase Cases[] = {
		{TEXT("IntLess"), false, {5, -3, 9, 0, 2}, {-3, 0, 2, 5, 9}},
		{TEXT("IntLess"), true, {5, -3, 9, 0, 2}, {9, 5, 2, 0, -3}},
		{TEXT("IntLess"), false, {30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10},
		 {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
	};
	for (const FCase& Case : Cases)
	{
		const FIntSortDelegate Predicate = Bound<FIntSortDelegate>(Target, Case.Function);
		Target->Calls = 0;
		EXPECT_EQ(Lib::PredicateSortInteger(Case.Input, Predicate, Case.InvertResult), Case.Expected);
		EXPECT_GT(Target->Calls, 0);

		TArray<int32> InPlace = Case.Input;
		Lib::PredicateSortIntegerRef(InPlace, Predicate, Case.InvertResult);
		EXPECT_EQ(InPlace, Case.Expected);
	}

	// The value form leaves the caller's array alone.
	const TArray<int32> Input = {3, 1, 2};
	EXPECT_EQ(Lib::PredicateSortInteger(Input, Bound<FIntSortDelegate>(Target, TEXT("IntLess")), false), TArray<int32>({1, 2, 3}));
	EXPECT_EQ(Input, TArray<int32>({3, 1, 2}));
}

TEST_F(PredicateFunctions, EveryKindReachesItsDelegate)
{
	EXPECT_EQ(Lib::PredicateSortFloat({2.5f, -1.f, 0.f}, Bound<FFloatSortDelegate>(Target, TEXT("FloatLess")), false),
			  TArray<float>({-1.f, 0.f, 2.5f}));

	// The predicate decides, here with case: "B" (66) before "a" (97).
	TArray<FString> Words = {TEXT("b"), TEXT("B"), TEXT("a")};
	Lib::PredicateSortStringRef(Words, Bound<FStringSortDelegate>(Target, TEXT("StringLess")), false);
	EXPECT_EQ(Words, TArray<FString>({TEXT("B"), TEXT("a"), TEXT("b")}));
	// FString equality ignores case, so the comparison above would also accept "b" in first place.
	// This check pins down which of the two came first.
	EXPECT_TRUE(Words[0].Equals(TEXT("B"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Target->SeenStrings.IsEmpty());

	// The expected order puts Item_10 ahead of Item_2, which is descending by number; descending
	// plain text would put Item_2 first.
	const TArray<FName> Sorted =
		Lib::PredicateSortName({FName(TEXT("Item_10")), FName(TEXT("Item_2")), FName(TEXT("Alpha"))}, Bound<FNameSortDelegate>(Target, TEXT("NameLess")), true);
	EXPECT_EQ(Sorted, TArray<FName>({FName(TEXT("Item_10")), FName(TEXT("Item_2")), FName(TEXT("Alpha"))}));

	EXPECT_EQ(Lib::PredicateSortVector({FVector(3.f, 0.f, 0.f), FVector(-1.f, 5.f, 5.f), FVector(2.f, 9.f, 9.f)},
									   Bound<FVectorSortDelegate>(Target, TEXT("VectorLessX")), false),
			  TArray<FVector>({FVector(-1.f, 5.f, 5.f), FVector(2.f, 9.f, 9.f), FVector(3.f, 0.f, 0.f)}));

	// Null entries go to the delegate as null.
	UTestPredicates* B = NewObject<UTestPredicates>(GetTransientPackage(), FName(TEXT("SortB")));
	UTestPredicates* A = NewObject<UTestPredicates>(GetTransientPackage(), FName(TEXT("SortA")));
	TArray<UObject*> Objects = {B, nullptr, A};
	Lib::PredicateSortObjectRef(Objects, Bound<FObjectSortDelegate>(Target, TEXT("ObjectLess")), false);
	EXPECT_EQ(Objects, TArray<UObject*>({nullptr, A, B}));
	EXPECT_TRUE(Target->SeenObjects.Contains(nullptr));
	EXPECT_EQ(Lib::PredicateSortObject({A, B, nullptr}, Bound<FObjectSortDelegate>(Target, TEXT("ObjectLess")), true),
			  TArray<UObject*>({B, A, nullptr}));
}

// An unbound delegate is never called: every comparison is false (true when inverted),
// every filter test false (true when inverted).
TEST_F(PredicateFunctions, UnboundDelegatesAreSkipped)
{
	// Gone is left unrooted, unlike Target, so marking it and collecting leaves Dead bound to an
	// object that no longer exists.
	UTestPredicates* Gone = NewObject<UTestPredicates>();
	const FIntSortDelegate Dead = Bound<FIntSortDelegate>(Gone, TEXT("IntLess"));
	Gone->MarkPendingKill();
	CollectGarbage();

	const TArray<FIntSortDelegate> Unbound = {FIntSortDelegate(), Bound<FIntSortDelegate>(Target, TEXT("NoSuchFunction")), Dead,
											  Bound<FIntSortDelegate>(nullptr, TEXT("IntLess"))};
	const TArray<int32> Input = {4, 8, 1, 1, 9, 0, 3, 7, 2, 6, 5, 5, 12, 11, 10, 15, 14, 13, 20, 19};
	for (const FIntSortDelegate& D : Unbound)
	{
		EXPECT_FALSE(D.IsBound());
		for (const bool bInvert : {false, true})
		{
			// With the inverted constant answer, 8 goes before 4 and 4 before 8 at once, which is
			// no valid ordering. The resulting order is therefore left open, and only the contents
			// are checked, including the repeated 1 and 5.
			EXPECT_TRUE(SameElements(Lib::PredicateSortInteger(Input, D, bInvert), Input));
			TArray<int32> InPlace = Input;
			Lib::PredicateSortIntegerRef(InPlace, D, bInvert);
			EXPECT_TRUE(SameElements(InPlace, Input));
		}
	}
	EXPECT_EQ(Target->Calls, 0);

	const FIntFilterDelegate NoFilter;
	EXPECT_TRUE(Lib::PredicateFilterInteger(Input, NoFilter, false).IsEmpty());
	EXPECT_EQ(Lib::PredicateFilterInteger(Input, NoFilter, true), Input);
	const FStringFilterDelegate Missing = Bound<FStringFilterDelegate>(Target, TEXT("Nothing"));
	EXPECT_TRUE(Lib::PredicateFilterString({TEXT("a")}, Missing, false).IsEmpty());
}

TEST_F(PredicateFunctions, ATargetDestroyedDuringTheSortIsNotCalledAgain)
{
	// The fifth call destroys the target while the sort is still running. From then on comparisons
	// take the unbound answer, false, so the count stops at 5 and the result is only known to be a
	// permutation.
	Target->DieOnCall = 5;
	TArray<int32> Input;
	// 37 and 101 share no factor, so the first 101 values are 0 to 100 once each in scattered
	// order (0, 37, 74, 10, ...), and the other 99 repeat from the start, giving duplicates.
	for (int32 I = 0; I < 200; ++I) Input.Add((I * 37) % 101);
	const TArray<int32> Sorted = Lib::PredicateSortInteger(Input, Bound<FIntSortDelegate>(Target, TEXT("IntLess")), false);
	EXPECT_EQ(Target->Calls, 5);
	EXPECT_TRUE(SameElements(Sorted, Input));

	// The same holds for filters.
	Target->ClearPendingKill();
	Target->Calls = 0;
	// The third answer, given for 6 in the call that destroys the target, still counts. 8 and 10
	// are even as well, but they are not asked about and take the unbound answer, so they are
	// dropped.
	Target->DieOnCall = 3;
	EXPECT_EQ(Lib::PredicateFilterInteger({2, 4, 6, 8, 10}, Bound<FIntFilterDelegate>(Target, TEXT("IntIsEven")), false), TArray<int32>({2, 4, 6}));
	EXPECT_EQ(Target->Calls, 3);
}

// A bound function that never assigns Result leaves the starting value, false.
TEST_F(PredicateFunctions, AnUnassignedResultKeepsItsStartingValue)
{
	const TArray<int32> Input = {3, 1, 2, 5, 4};
	EXPECT_TRUE(SameElements(Lib::PredicateSortInteger(Input, Bound<FIntSortDelegate>(Target, TEXT("IntKeepResult")), true), Input));
	// Without at least one recorded call, the check below that no true came in would pass on an
	// empty list.
	ASSERT_FALSE(Target->IncomingResults.IsEmpty());
	EXPECT_FALSE(Target->IncomingResults.Contains(true));

	Target->IncomingResults.Empty();
	const FIntFilterDelegate Keep = Bound<FIntFilterDelegate>(Target, TEXT("IntKeepFilter"));
	EXPECT_TRUE(Lib::PredicateFilterInteger(Input, Keep, false).IsEmpty());
	EXPECT_EQ(Lib::PredicateFilterInteger(Input, Keep, true), Input);
	// Five elements in each of two filter runs make 10 calls, all starting from false; the
	// inverted run must not leak its flipped value into the next call.
	EXPECT_EQ(Target->IncomingResults.Num(), 10);
	EXPECT_FALSE(Target->IncomingResults.Contains(true));
}

// Inconsistent answers (random, always true) still end the sort with a permutation.
TEST_F(PredicateFunctions, InconsistentPredicatesEndWithAPermutation)
{
	std::mt19937 Rng(1);
	TArray<int32> Ints;
	TArray<float> Floats;
	TArray<FString> Texts;
	for (int32 I = 0; I < 600; ++I)
	{
		Ints.Add(static_cast<int32>(Rng() % 40));
		Floats.Add(static_cast<float>(Rng() % 40) * 0.5f);
		Texts.Add(FString::Printf(TEXT("text number %d with some length"), static_cast<int32>(Rng() % 40)));
	}
	for (const TCHAR* Function : {TEXT("IntRandom"), TEXT("IntAlways")})
	{
		for (const bool bInvert : {false, true})
		{
			EXPECT_TRUE(SameElements(Lib::PredicateSortInteger(Ints, Bound<FIntSortDelegate>(Target, Function), bInvert), Ints));
			TArray<int32> InPlace = Ints;
			Lib::PredicateSortIntegerRef(InPlace, Bound<FIntSortDelegate>(Target, Function), bInvert);
			EXPECT_TRUE(SameElements(InPlace, Ints));
		}
	}
	EXPECT_TRUE(SameElements(Lib::PredicateSortFloat(Floats, Bound<FFloatSortDelegate>(Target, TEXT("FloatRandom")), false), Floats));
	TArray<FString> TextsSorted = Texts;
	Lib::PredicateSortStringRef(TextsSorted, Bound<FStringSortDelegate>(Target, TEXT("StringRandom")), false);
	// Sorts and compares with case taken into account, down to the stored characters, because the
	// default FString comparison ignores case and could hide an altered text.
	const auto Exact = [](TArray<FString> A) {
		std::sort(A.begin(), A.end(), [](const FString& X, const FString& Y) { return X.Compare(Y, ESearchCase::CaseSensitive) < 0; });
		TArray<std::u16string> Raw;
		for (const FString& S : A) Raw.Add(S.GetStorage());
		return Raw;
	};
	EXPECT_EQ(Exact(TextsSorted), Exact(Texts));
}

// A predicate that grows the array being sorted in place cannot break the sort: the
// caller's array ends as the sorted permutation of what it held.
TEST_F(PredicateFunctions, APredicateChangingTheArrayCannotCorruptTheSort)
{
	TArray<int32> Shared;
	// 53 and 300 share no factor, so this yields each of 0 to 299 exactly once, out of order (0,
	// 53, 106, ...).
	for (int32 I = 0; I < 300; ++I) Shared.Add((I * 53) % 300);
	const TArray<int32> Original = Shared;
	Target->Victim = &Shared;
	Lib::PredicateSortIntegerRef(Shared, Bound<FIntSortDelegate>(Target, TEXT("IntMutating")), false);
	Target->Victim = nullptr;
	TArray<int32> Expected = Original;
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(Shared, Expected);

	// The filter walks only what is there, copying each element before the call.
	TArray<int32> Growing = {2, 3, 4};
	Target->Victim = &Growing;
	const TArray<int32> Kept = Lib::PredicateFilterInteger(Growing, Bound<FIntFilterDelegate>(Target, TEXT("IntEvenMutating")), false);
	Target->Victim = nullptr;
	EXPECT_EQ(Kept, TArray<int32>({2, 4}));
}

TEST_F(PredicateFunctions, FiltersKeepInputOrder)
{
	const TArray<int32> Numbers = {1, 2, 3, 4, 6, 7, 10};
	const FIntFilterDelegate Even = Bound<FIntFilterDelegate>(Target, TEXT("IntIsEven"));
	EXPECT_EQ(Lib::PredicateFilterInteger(Numbers, Even, false), TArray<int32>({2, 4, 6, 10}));
	EXPECT_EQ(Lib::PredicateFilterInteger(Numbers, Even, true), TArray<int32>({1, 3, 7}));
	EXPECT_EQ(Target->Calls, 14) << "one call per element";

	EXPECT_EQ(Lib::PredicateFilterFloat({-1.f, 0.f, 2.f}, Bound<FFloatFilterDelegate>(Target, TEXT("FloatPositive")), false), TArray<float>({2.f}));
	EXPECT_EQ(Lib::PredicateFilterName({FName(), FName(TEXT("X")), FName()}, Bound<FNameFilterDelegate>(Target, TEXT("NameIsNone")), true),
			  TArray<FName>({FName(TEXT("X"))}));
	EXPECT_EQ(Lib::PredicateFilterVector({FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, -1.f)}, Bound<FVectorFilterDelegate>(Target, TEXT("VectorAboveGround")),
										 false),
			  TArray<FVector>({FVector(0.f, 0.f, 1.f)}));

	// Always true: everything in order, or nothing when inverted; strings arrive whole.
	const TArray<FString> Words = {TEXT("one"), TEXT(""), TEXT("Three")};
	const FStringFilterDelegate Always = Bound<FStringFilterDelegate>(Target, TEXT("StringAlways"));
	const TArray<FString> All = Lib::PredicateFilterString(Words, Always, false);
	ASSERT_EQ(All.Num(), 3);
	EXPECT_TRUE(All[2].Equals(TEXT("Three"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Lib::PredicateFilterString(Words, Always, true).IsEmpty());
	// The log runs on across both filter calls, so the three words appear twice in input order.
	// The empty string is passed to the delegate like the others.
	EXPECT_EQ(Target->SeenStrings, TArray<FString>({TEXT("one"), TEXT(""), TEXT("Three"), TEXT("one"), TEXT(""), TEXT("Three")}));

	// Null entries are tested like any other.
	UTestPredicates* Other = NewObject<UTestPredicates>();
	const TArray<UObject*> Objects = {Other, nullptr, Target};
	const FObjectFilterDelegate IsSet = Bound<FObjectFilterDelegate>(Target, TEXT("ObjectIsSet"));
	EXPECT_EQ(Lib::PredicateFilterObject(Objects, IsSet, false), TArray<UObject*>({Other, Target}));
	EXPECT_EQ(Lib::PredicateFilterObject(Objects, IsSet, true), TArray<UObject*>({nullptr}));
	EXPECT_EQ(Target->SeenObjects, TArray<const UObject*>({Other, nullptr, Target, Other, nullptr, Target}));
}
