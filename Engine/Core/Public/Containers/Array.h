/*
 * Keeps elements in a single malloc block whose first ArrayNum slots are constructed and whose
 * remaining slots, up to ArrayMax, are raw memory. Adding makes room first and then builds the new
 * elements in place; inserting opens a raw gap by shifting the tail up. Removing moves survivors
 * down, destroys the leftover tail and may give memory back. Capacity changes go through
 * Reallocate, so a call that can reach it may invalidate pointers, references and iterators into
 * the array. Searches are linear and report INDEX_NONE or a null pointer when nothing matches.
 */
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

// Contiguous dynamic array with int32 indices. Unlike std::vector it has no
// bool specialisation, so every element has an address.
template <typename T>
class TArray
{
public:
	using ElementType = T;
	using SizeType = int32;

	TArray() = default;
	TArray(std::initializer_list<T> Init) { Append(Init.begin(), static_cast<int32>(Init.size())); }
	TArray(const T* Ptr, int32 Count) { Append(Ptr, Count); }
	TArray(const TArray& Other) { Append(Other.Data, Other.ArrayNum); }
	TArray(TArray&& Other) noexcept
		: Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		// The source must forget the block, since its own destructor would otherwise free memory
		// that this array now owns.
		Other.Data = nullptr;
		Other.ArrayNum = Other.ArrayMax = 0;
	}
	// Converts element by element from another element type. The constraint leaves the same-type
	// case to the copy constructor, and the source is read through Num and iteration because
	// TArray<U> is a different class with its own private members.
	template <typename U>
		requires(!std::is_same_v<U, T> && std::is_constructible_v<T, const U&>)
	explicit TArray(const TArray<U>& Other)
	{
		Reserve(Other.Num());
		for (const U& Item : Other) Emplace(Item);
	}
	~TArray()
	{
		DestructRange(0, ArrayNum);
		std::free(Data);
	}

	TArray& operator=(const TArray& Other)
	{
		// Without this test, Empty would destroy the very elements that Append is about to copy.
		if (this != &Other)
		{
			// Sets the capacity to exactly the source's count, so the Append below does not
			// reallocate and the source's slack is not carried over.
			Empty(Other.ArrayNum);
			Append(Other.Data, Other.ArrayNum);
		}
		return *this;
	}
	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			// The old elements and block must go before Data is overwritten, as nothing else holds
			// that pointer.
			DestructRange(0, ArrayNum);
			std::free(Data);
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = Other.ArrayMax = 0;
		}
		return *this;
	}
	TArray& operator=(std::initializer_list<T> Init)
	{
		Empty(static_cast<int32>(Init.size()));
		Append(Init.begin(), static_cast<int32>(Init.size()));
		return *this;
	}

	// Size
	int32 Num() const { return ArrayNum; }
	int32 Max() const { return ArrayMax; }
	bool IsEmpty() const { return ArrayNum == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	// Counts the element block by capacity, not by Num, and leaves out memory that the elements
	// own themselves.
	SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(T); }
	static constexpr uint32 GetTypeSize() { return sizeof(T); }

	// Access
	T* GetData() { return Data; }
	const T* GetData() const { return Data; }
	T& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}
	const T& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}
	// Counts back from the end: with 3 elements, Last() is index 2 and Last(2) is index 0. On an
	// empty array the index becomes -1 and fails the range check.
	T& Last(int32 IndexFromEnd = 0) { return (*this)[ArrayNum - IndexFromEnd - 1]; }
	const T& Last(int32 IndexFromEnd = 0) const { return (*this)[ArrayNum - IndexFromEnd - 1]; }
	T& Top() { return Last(); }
	const T& Top() const { return Last(); }

	// Adding
	template <typename... ArgTypes>
	int32 Emplace(ArgTypes&&... Args)
	{
		const int32 Index = AddUninitializedImpl(1);
		new (Data + Index) T(Forward<ArgTypes>(Args)...);
		return Index;
	}
	template <typename... ArgTypes>
	T& Emplace_GetRef(ArgTypes&&... Args)
	{
		const int32 Index = Emplace(Forward<ArgTypes>(Args)...);  // Data may move
		return Data[Index];
	}
	int32 Add(const T& Item) { return Emplace(Item); }
	int32 Add(T&& Item) { return Emplace(MoveTemp(Item)); }
	T& Add_GetRef(const T& Item) { return Emplace_GetRef(Item); }
	T& Add_GetRef(T&& Item) { return Emplace_GetRef(MoveTemp(Item)); }
	void Push(const T& Item) { Add(Item); }
	void Push(T&& Item) { Add(MoveTemp(Item)); }
	// Returns the index of the first equal element if there is one, and otherwise the index of the
	// new one. The search is linear, so filling a large array this way takes quadratic time.
	int32 AddUnique(const T& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	int32 AddUnique(T&& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTemp(Item));
	}
	int32 AddDefaulted(int32 Count = 1)
	{
		check(Count >= 0);
		const int32 Index = AddUninitializedImpl(Count);
		for (int32 i = 0; i < Count; ++i) new (Data + Index + i) T();
		return Index;
	}
	T& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted();
		return Data[Index];
	}
	// Clears the bytes only for trivially default constructible types. Others get T(), so the
	// result is whatever their constructor makes and not necessarily zero bytes.
	int32 AddZeroed(int32 Count = 1)
	{
		check(Count >= 0);
		const int32 Index = AddUninitializedImpl(Count);
		if constexpr (std::is_trivially_default_constructible_v<T>)
		{
			if (Count > 0) std::memset(static_cast<void*>(Data + Index), 0, sizeof(T) * Count);
		}
		else
		{
			for (int32 i = 0; i < Count; ++i) new (Data + Index + i) T();
		}
		return Index;
	}
	// Trivial element types only: the new elements hold unspecified values.
	int32 AddUninitialized(int32 Count = 1)
	{
		static_assert(std::is_trivially_copyable_v<T>, "AddUninitialized needs a trivial type");
		check(Count >= 0);
		return AddUninitializedImpl(Count);
	}
	void Append(const T* Ptr, int32 Count)
	{
		check(Count >= 0);
		// Leaving early lets an empty source pass a null pointer without it reaching memcpy.
		if (Count == 0) return;
		// Reserve asks for the exact total, without the slack that Emplace gets from Grow. Call
		// Reserve beforehand when many small runs are to be appended.
		Reserve(ArrayNum + Count);
		if constexpr (std::is_trivially_copyable_v<T>)
			std::memcpy(static_cast<void*>(Data + ArrayNum), Ptr, sizeof(T) * size_t(Count));
		else
			for (int32 i = 0; i < Count; ++i) new (Data + ArrayNum + i) T(Ptr[i]);
		ArrayNum += Count;
	}
	void Append(const TArray& Other)
	{
		if (&Other == this)
		{
			// Reserve could free the block while it is still being read as the source, so a
			// self-append works from a separate copy.
			TArray Copy(Other);
			Append(Copy.Data, Copy.ArrayNum);
		}
		else
		{
			Append(Other.Data, Other.ArrayNum);
		}
	}
	void Append(TArray&& Other)
	{
		if (ArrayNum == 0)
		{
			*this = MoveTemp(Other);
			return;
		}
		Reserve(ArrayNum + Other.ArrayNum);
		for (int32 i = 0; i < Other.ArrayNum; ++i) new (Data + ArrayNum + i) T(MoveTemp(Other.Data[i]));
		ArrayNum += Other.ArrayNum;
		// The moved-from elements still exist and need destroying; Empty does that and frees the
		// block too.
		Other.Empty();
	}
	void Append(std::initializer_list<T> Init) { Append(Init.begin(), static_cast<int32>(Init.size())); }
	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}

	int32 Insert(const T& Item, int32 Index)
	{
		T Copy(Item); // Item may live in this array
		return Insert(MoveTemp(Copy), Index);
	}
	int32 Insert(T&& Item, int32 Index)
	{
		// Index may equal ArrayNum, which makes the insertion an append.
		check(Index >= 0 && Index <= ArrayNum);
		OpenGap(Index, 1);
		new (Data + Index) T(MoveTemp(Item));
		return Index;
	}
	int32 Insert(const TArray& Items, int32 Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		// The copy keeps the source intact when Items is this same array, and lets the elements be
		// moved into the gap.
		TArray Copy(Items);
		OpenGap(Index, Copy.ArrayNum);
		for (int32 i = 0; i < Copy.ArrayNum; ++i) new (Data + Index + i) T(MoveTemp(Copy.Data[i]));
		return Index;
	}
	void InsertDefaulted(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Index <= ArrayNum && Count >= 0);
		OpenGap(Index, Count);
		for (int32 i = 0; i < Count; ++i) new (Data + Index + i) T();
	}
	// Builds the elements with T(), which gives zero for plain numbers and pointers but runs the
	// constructor of a class that has one.
	void InsertZeroed(int32 Index, int32 Count = 1) { InsertDefaulted(Index, Count); }

	// Removing
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		if (Count == 0) return;
		// Keeps the order by moving each survivor down Count places. Removing 2 at index 1 from 5
		// elements moves 3 to 1 and 4 to 2, then the moved-from slots 3 and 4 are destroyed.
		for (int32 i = Index; i + Count < ArrayNum; ++i) Data[i] = MoveTemp(Data[i + Count]);
		DestructRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (bAllowShrinking) ShrinkIfSparse();
	}
	// Fills the hole from the end, so it moves at most Count elements but does not keep their
	// order.
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		check(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum);
		for (int32 i = 0; i < Count; ++i)
		{
			const int32 From = ArrayNum - 1 - i;
			// Skips sources that lie inside the removed range. Removing 3 at index 2 from 6
			// elements moves only element 5 to slot 2, because elements 4 and 3 are themselves
			// being removed.
			if (From >= Index + Count) Data[Index + i] = MoveTemp(Data[From]);
		}
		DestructRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
		if (bAllowShrinking) ShrinkIfSparse();
	}
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		// Write marks the end of the kept elements and Read runs ahead, so a single pass keeps
		// their order. Removing the even values from 1, 2, 3, 4 moves 3 to slot 1, ends with Write
		// at 2 and returns 2. Capacity is left as it was.
		int32 Write = 0;
		for (int32 Read = 0; Read < ArrayNum; ++Read)
		{
			if (!Pred(Data[Read]))
			{
				if (Write != Read) Data[Write] = MoveTemp(Data[Read]);
				++Write;
			}
		}
		const int32 Removed = ArrayNum - Write;
		DestructRange(Write, ArrayNum);
		ArrayNum = Write;
		return Removed;
	}
	template <typename Predicate>
	int32 RemoveAllSwap(Predicate Pred, bool bAllowShrinking = true)
	{
		int32 Removed = 0;
		for (int32 i = 0; i < ArrayNum;)
		{
			if (Pred(Data[i]))
			{
				// The index stays put after a removal because an untested element from the end may
				// now be in this slot. Shrinking waits until the loop is done, to avoid repeated
				// reallocations.
				RemoveAtSwap(i, 1, false);
				++Removed;
			}
			else
			{
				++i;
			}
		}
		if (bAllowShrinking) ShrinkIfSparse();
		return Removed;
	}
	int32 Remove(const T& Item)
	{
		const T Copy(Item); // Item may live in this array
		return RemoveAll([&Copy](const T& Element) { return Element == Copy; });
	}
	int32 RemoveSingle(const T& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE) return 0;
		RemoveAt(Index);
		return 1;
	}
	int32 RemoveSwap(const T& Item)
	{
		// Swapping overwrites slots during the scan, so a reference into this array could change
		// its value halfway through.
		const T Copy(Item);
		return RemoveAllSwap([&Copy](const T& Element) { return Element == Copy; });
	}
	int32 RemoveSingleSwap(const T& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE) return 0;
		RemoveAtSwap(Index);
		return 1;
	}
	T Pop(bool bAllowShrinking = true)
	{
		// Index 0 is valid only when the array has an element, so this check rejects popping from
		// an empty array.
		RangeCheck(0);
		T Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}
	// Destroys the elements and sets the capacity to exactly Slack, so the default of 0 frees the
	// block. Reset is the choice for keeping the memory.
	void Empty(int32 Slack = 0)
	{
		DestructRange(0, ArrayNum);
		ArrayNum = 0;
		if (ArrayMax != Slack) Reallocate(Slack);
	}
	// Destroys the elements but keeps the block, reallocating only if NewSize exceeds the present
	// capacity.
	void Reset(int32 NewSize = 0)
	{
		DestructRange(0, ArrayNum);
		ArrayNum = 0;
		if (NewSize > ArrayMax) Reallocate(NewSize);
	}

	// Sizing
	void Reserve(int32 Number)
	{
		check(Number >= 0);
		if (Number > ArrayMax) Reallocate(Number);
	}
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else
		{
			SetNum(NewNum, bAllowShrinking);
		}
	}
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		static_assert(std::is_trivially_copyable_v<T>, "SetNumUninitialized needs a trivial type");
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddUninitializedImpl(NewNum - ArrayNum);
		}
		else
		{
			SetNum(NewNum, bAllowShrinking);
		}
	}
	void Init(const T& Value, int32 Count)
	{
		// Leaves room for exactly Count elements, so the loop can build straight into raw slots
		// before ArrayNum is set.
		Empty(Count);
		for (int32 i = 0; i < Count; ++i) new (Data + i) T(Value);
		ArrayNum = Count;
	}
	void Shrink()
	{
		if (ArrayMax != ArrayNum) Reallocate(ArrayNum);
	}

	// Searching
	int32 Find(const T& Item) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
			if (Data[i] == Item) return i;
		return INDEX_NONE;
	}
	bool Find(const T& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}
	int32 FindLast(const T& Item) const
	{
		for (int32 i = ArrayNum - 1; i >= 0; --i)
			if (Data[i] == Item) return i;
		return INDEX_NONE;
	}
	bool FindLast(const T& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}
	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
			if (Data[i] == Key) return i;
		return INDEX_NONE;
	}
	template <typename Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		for (int32 i = 0; i < ArrayNum; ++i)
			if (Pred(Data[i])) return i;
		return INDEX_NONE;
	}
	template <typename Predicate>
	int32 FindLastByPredicate(Predicate Pred) const
	{
		for (int32 i = ArrayNum - 1; i >= 0; --i)
			if (Pred(Data[i])) return i;
		return INDEX_NONE;
	}
	template <typename KeyType>
	T* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename KeyType>
	const T* FindByKey(const KeyType& Key) const
	{
		// Casting away const is only to share the lookup; the other overload does not modify the
		// array, and the result is const again on return.
		return const_cast<TArray*>(this)->FindByKey(Key);
	}
	template <typename Predicate>
	T* FindByPredicate(Predicate Pred)
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename Predicate>
	const T* FindByPredicate(Predicate Pred) const
	{
		return const_cast<TArray*>(this)->FindByPredicate(Pred);
	}
	template <typename KeyType>
	bool Contains(const KeyType& Key) const
	{
		return IndexOfByKey(Key) != INDEX_NONE;
	}
	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}
	template <typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (const T& Item : *this)
			if (Pred(Item)) Result.Add(Item);
		return Result;
	}

	// Ordering. Pointer arrays compare the pointed-to values, as the engine does.
	void Sort()
	{
		Sort(TLess<Deref>());
	}
	template <typename Predicate>
	void Sort(Predicate Pred)
	{
		// For pointer arrays a custom predicate also receives references to the pointed-to
		// objects, so null entries must not be present. The predicate has to be a strict weak
		// ordering, as std::sort requires.
		std::sort(Data, Data + ArrayNum, [&Pred](const T& A, const T& B) { return Pred(DerefOf(A), DerefOf(B)); });
	}
	void StableSort()
	{
		StableSort(TLess<Deref>());
	}
	template <typename Predicate>
	void StableSort(Predicate Pred)
	{
		std::stable_sort(Data, Data + ArrayNum, [&Pred](const T& A, const T& B) { return Pred(DerefOf(A), DerefOf(B)); });
	}
	void Swap(int32 A, int32 B)
	{
		RangeCheck(A);
		RangeCheck(B);
		if (A != B) ::Swap(Data[A], Data[B]);
	}
	void SwapMemory(int32 A, int32 B) { Swap(A, B); }

	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum) return false;
		for (int32 i = 0; i < ArrayNum; ++i)
			if (!(Data[i] == Other.Data[i])) return false;
		return true;
	}
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	T* begin() { return Data; }
	T* end() { return Data + ArrayNum; }
	const T* begin() const { return Data; }
	const T* end() const { return Data + ArrayNum; }

private:
	using Deref = std::remove_cvref_t<std::conditional_t<std::is_pointer_v<T>, std::remove_pointer_t<T>, T>>;
	static const auto& DerefOf(const T& Item)
	{
		if constexpr (std::is_pointer_v<T>)
			return *Item;
		else
			return Item;
	}

	void RangeCheck(int32 Index) const
	{
		checkf(Index >= 0 && Index < ArrayNum, "Array index out of bounds");
	}
	void DestructRange(int32 From, int32 To)
	{
		// Leaves ArrayNum alone; the caller must adjust it, or reuse the slots, before anything
		// treats them as live again.
		if constexpr (!std::is_trivially_destructible_v<T>)
			for (int32 i = From; i < To; ++i) Data[i].~T();
	}
	static int32 Grow(int32 Needed, int32 Current)
	{
		// Adds half the current capacity plus 4, so a growing array goes 0, 4, 10, 19 and single
		// adds cost amortised constant time. A larger request wins: needing 50 with a capacity of
		// 10 gives 50.
		int64 NewMax = Current + Current / 2 + 4;
		if (NewMax < Needed) NewMax = Needed;
		check(NewMax <= MAX_int32);
		return static_cast<int32>(NewMax);
	}
	void Reallocate(int32 NewMax)
	{
		// Capacity may not drop below the live count, so a new capacity of 0 is only accepted once
		// the elements are gone.
		check(NewMax >= ArrayNum);
		T* NewData = nullptr;
		if (NewMax > 0)
		{
			NewData = static_cast<T*>(std::malloc(sizeof(T) * static_cast<SIZE_T>(NewMax)));
			// Thrown before any member changes, so a failed allocation leaves the old block and
			// its elements in place.
			if (!NewData) throw std::bad_alloc();
			if constexpr (std::is_trivially_copyable_v<T>)
			{
				if (ArrayNum > 0) std::memcpy(static_cast<void*>(NewData), Data, sizeof(T) * ArrayNum);
			}
			else
			{
				for (int32 i = 0; i < ArrayNum; ++i)
				{
					// Types that are not trivially copyable may hold pointers into themselves, so
					// each is move-constructed in the new block and its old object destroyed.
					new (NewData + i) T(MoveTemp(Data[i]));
					Data[i].~T();
				}
			}
		}
		std::free(Data);
		Data = NewData;
		ArrayMax = NewMax;
	}
	// Counts the new slots as live before they are constructed. Callers must construct them at
	// once, unless T is a trivial type whose values may stay unspecified.
	int32 AddUninitializedImpl(int32 Count)
	{
		const int32 Index = ArrayNum;
		check(static_cast<int64>(ArrayNum) + Count <= MAX_int32);
		if (ArrayNum + Count > ArrayMax) Reallocate(Grow(ArrayNum + Count, ArrayMax));
		ArrayNum += Count;
		return Index;
	}
	// Makes room for Count unconstructed elements at Index.
	void OpenGap(int32 Index, int32 Count)
	{
		if (Count == 0) return;
		if (ArrayNum + Count > ArrayMax) Reallocate(Grow(ArrayNum + Count, ArrayMax));
		// Runs from the back so each target slot is already raw. Opening one slot at index 1 in a,
		// b, c moves c to 3, then b to 2, and leaves slot 1 unconstructed.
		for (int32 i = ArrayNum - 1; i >= Index; --i)
		{
			new (Data + i + Count) T(MoveTemp(Data[i]));
			Data[i].~T();
		}
		ArrayNum += Count;
	}
	void ShrinkIfSparse()
	{
		// Small blocks are kept. A capacity of 100 shrinks once fewer than 25 elements remain: 24
		// elements give a capacity of 48, which leaves room to grow again without an immediate
		// reallocation.
		if (ArrayMax > 64 && ArrayNum < ArrayMax / 4) Reallocate(ArrayNum * 2);
	}

	// Owned by this array and obtained from malloc, so it must be released with free. It is null
	// while ArrayMax is 0.
	T* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};

// Folds the element hashes in index order, so T needs its own GetTypeHash. An empty array hashes
// to 0.
template <typename T>
uint32 GetTypeHash(const TArray<T>& A)
{
	uint32 Hash = 0;
	for (const T& Item : A) Hash = HashCombine(Hash, GetTypeHash(Item));
	return Hash;
}

