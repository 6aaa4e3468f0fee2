/*
 * Checks the core containers and pointer wrappers for behaviour that callers lean on: element
 * lifetimes, order after edits, case-blind string keys, and references that stay usable when
 * storage grows. Each test builds its own containers; the only shared state is the live count in
 * FTracked, which has to be back at zero when its test ends.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	// Counts live instances, so leaks and double destruction show.
	struct FTracked
	{
		// Raised by every constructor and lowered by the destructor; assignment leaves it alone
		// because no object begins or ends.
		static inline int32 Live = 0;
		int32 Value = 0;
		FTracked(int32 V = 0) : Value(V) { ++Live; }
		FTracked(const FTracked& O) : Value(O.Value) { ++Live; }
		// A moved-from object still exists until it is destroyed, so the move constructor counts
		// up as well.
		FTracked(FTracked&& O) noexcept : Value(O.Value) { ++Live; }
		FTracked& operator=(const FTracked&) = default;
		FTracked& operator=(FTracked&&) = default;
		~FTracked() { --Live; }
		bool operator==(const FTracked& O) const { return Value == O.Value; }
	};
}

TEST(Array, ElementLifetimesBalance)
{
	{
		TArray<FTracked> A;
		for (int32 i = 0; i < 100; ++i) A.Emplace(i);
		A.Insert(FTracked(-1), 0);
		A.RemoveAt(10, 5);
		A.RemoveAtSwap(0);
		A.Remove(FTracked(50));
		A.SetNum(20);
		A.SetNum(30);
		TArray<FTracked> B = A;
		B.Append(MoveTemp(A));
		// The count goes 100, 101, 96, 95 and 94, then SetNum makes it 20 and then 30. B copies
		// those 30 and takes 30 more from A, so 60 may be alive, and only if the moving append
		// left A empty.
		EXPECT_EQ(FTracked::Live, B.Num());
	}
	EXPECT_EQ(FTracked::Live, 0);
}

TEST(Array, EditsKeepOrder)
{
	TArray<int32> A = {1, 2, 3, 4, 5};
	// The argument refers into the storage that is being shifted, so its value must be secured
	// before elements move.
	A.Insert(A[0], 2); // inserting an element of the array itself
	EXPECT_EQ(A, (TArray<int32>{1, 2, 1, 3, 4, 5}));
	EXPECT_EQ(A.Remove(1), 2);
	EXPECT_EQ(A, (TArray<int32>{2, 3, 4, 5}));
	A.RemoveAt(1, 2);
	EXPECT_EQ(A, (TArray<int32>{2, 5}));
	// The index is returned either way: 5 already stands at 1, while 7 is new and lands at 2.
	EXPECT_EQ(A.AddUnique(5), 1);
	EXPECT_EQ(A.AddUnique(7), 2);
	EXPECT_EQ(A.Find(7), 2);
	EXPECT_EQ(A.Find(9), INDEX_NONE);
	EXPECT_EQ(A.Pop(), 7);
	A.Append(A); // self append
	EXPECT_EQ(A, (TArray<int32>{2, 5, 2, 5}));
	EXPECT_EQ(A.RemoveAll([](int32 V) { return V == 2; }), 2);
	EXPECT_EQ(A, (TArray<int32>{5, 5}));
}

TEST(Array, BoolElementsHaveAddresses)
{
	TArray<bool> Flags;
	Flags.Init(false, 3);
	// Binding a bool reference requires real bool elements, not packed bits as in
	// std::vector<bool>.
	bool& Second = Flags[1];
	Second = true;
	EXPECT_TRUE(Flags.GetData()[1]);
	EXPECT_EQ(Flags.Find(true), 1);
}

TEST(Array, SortDereferencesPointers)
{
	int32 Values[] = {3, 1, 2};
	TArray<int32*> Ptrs = {&Values[0], &Values[1], &Values[2]};
	// Ordering by address would leave the pointers as they are, with 3 in front; the pointed-to
	// values must decide.
	Ptrs.Sort();
	EXPECT_EQ(*Ptrs[0], 1);
	EXPECT_EQ(*Ptrs[2], 3);
	TArray<int32> Plain = {3, 1, 2};
	Plain.Sort(TGreater<int32>());
	EXPECT_EQ(Plain, (TArray<int32>{3, 2, 1}));
}

TEST(Map, IteratesInInsertionOrderAcrossRemovalsAndGrowth)
{
	TMap<int32, int32> M;
	// 7919 shares no factor with 1000, so the keys run through 0 to 999 once each in scrambled
	// order: 0, 919, 838 and so on. Insertion order therefore differs from key order.
	for (int32 i = 0; i < 1000; ++i) M.Add((i * 7919) % 1000, i);
	M.Remove(0);
	M.Remove(500);
	TArray<int32> Keys;
	M.GetKeys(Keys);
	ASSERT_EQ(Keys.Num(), 998);
	// Walks the same sequence again, passing over i = 0 and i = 500, whose keys were the two
	// removed. It starts at 1 because i = 0 is one of them.
	int32 Expected = 1;
	for (int32 Key : Keys)
	{
		while ((Expected * 7919) % 1000 == 0 || (Expected * 7919) % 1000 == 500) ++Expected;
		EXPECT_EQ(Key, (Expected * 7919) % 1000);
		++Expected;
	}
	for (int32 i = 0; i < 1000; ++i)
	{
		const int32 Key = (i * 7919) % 1000;
		if (Key == 0 || Key == 500) EXPECT_EQ(M.Find(Key), nullptr);
		else EXPECT_EQ(M.FindRef(Key), i);
	}
}

TEST(Map, StringKeysIgnoreCase)
{
	TMap<FString, int32> M;
	M.Add(TEXT("Health"), 1);
	M.Add(TEXT("HEALTH"), 2); // same key: value replaced
	EXPECT_EQ(M.Num(), 1);
	EXPECT_EQ(M.FindRef(TEXT("health")), 2);
	EXPECT_TRUE(M.Contains(TEXT("hEaLtH")));
	// A missing key is inserted with a zero value, which is why the count rises to 2.
	EXPECT_EQ(M.FindOrAdd(TEXT("Armor")), 0);
	EXPECT_EQ(M.Num(), 2);
	EXPECT_EQ(M.Remove(TEXT("ARMOR")), 1);
}

TEST(Map, IteratorRemoveCurrent)
{
	TMap<int32, FString> M = {{1, TEXT("a")}, {2, TEXT("b")}, {3, TEXT("c")}, {4, TEXT("d")}};
	// Removing the current entry must leave the iterator able to step on: after 2 goes, the
	// increment has to reach 3.
	for (auto It = M.CreateIterator(); It; ++It)
		if (It.Key() % 2 == 0) It.RemoveCurrent();
	TArray<int32> Keys;
	M.GetKeys(Keys);
	EXPECT_EQ(Keys, (TArray<int32>{1, 3}));
	EXPECT_EQ(*M.Find(3), TEXT("c"));
}

TEST(Set, DuplicateAddReplacesInPlace)
{
	TSet<FString> S;
	S.Add(TEXT("alpha"));
	S.Add(TEXT("beta"));
	bool bAlready = false;
	S.Add(TEXT("ALPHA"), &bAlready);
	EXPECT_TRUE(bAlready);
	const TArray<FString> Elements = S.Array();
	ASSERT_EQ(Elements.Num(), 2);
	// FString equality would ignore case, so the raw characters are compared to see which spelling
	// was stored.
	EXPECT_EQ(Elements[0].GetStorage(), u"ALPHA"); // replaced where it stood
	EXPECT_EQ(Elements[1].GetStorage(), u"beta");

	const TSet<int32> A = {1, 2, 3}, B = {2, 3, 4};
	EXPECT_EQ(A.Intersect(B), (TSet<int32>{2, 3}));
	// The union keeps the left set's order and appends what only the right set has.
	EXPECT_EQ(A.Union(B).Array(), (TArray<int32>{1, 2, 3, 4}));
	EXPECT_EQ(A.Difference(B).Array(), (TArray<int32>{1}));
	EXPECT_TRUE(A.Union(B).Includes(A));
}

TEST(SharedPointer, WeakPointerExpires)
{
	TWeakPtr<int32> Weak;
	{
		TSharedPtr<int32> Strong = MakeShared<int32>(5);
		// The weak pointer does not keep the value alive, so the end of this block expires it.
		Weak = Strong;
		EXPECT_EQ(*Weak.Pin(), 5);
	}
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
}

TEST(Optional, SetAndReset)
{
	TOptional<FString> O;
	EXPECT_FALSE(O.IsSet());
	EXPECT_EQ(O.Get(TEXT("d")), TEXT("d"));
	O = FString(TEXT("x"));
	EXPECT_EQ(O.GetValue(), TEXT("x"));
	O.Reset();
	EXPECT_FALSE(O.IsSet());
}

TEST(ArrayGrowth, GetRefAddsSurviveReallocation)
{
	TArray<FString> Items;
	for (int32 i = 0; i < 100; ++i)
	{
		// The three ways of adding take turns. Each must return a reference into the storage as it
		// is after any growth, which the address check confirms.
		FString& Added = (i % 3 == 0) ? Items.Add_GetRef(FString::FromInt(i)) : (i % 3 == 1) ? Items.Emplace_GetRef(FString::FromInt(i)) : Items.AddDefaulted_GetRef();
		if (i % 3 == 2) Added = FString::FromInt(i);
		EXPECT_EQ(&Added, &Items.Last());
	}
	for (int32 i = 0; i < 100; ++i) EXPECT_EQ(Items[i], FString::FromInt(i));
}
