/*
 * Stores elements in a dense array and finds them through Slots, a table of positions probed
 * linearly from the hash of the key. Adding looks for an equal key first, then replaces that
 * element or appends and indexes a new one. Removing closes the gap in the array, which shifts
 * later positions, so the index is rebuilt. TSet wraps this table and passes elements through as
 * their own keys by default; an id it hands out is simply a position in the array.
 */
#pragma once

#include "Containers/Array.h"

#include <vector>

// Key access for a hashed container: a set's element is its own key.
template <typename ElementType>
struct DefaultKeyFuncs
{
	using KeyType = ElementType;
	static const KeyType& GetSetKey(const ElementType& Element) { return Element; }
	static bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

// Elements kept densely in insertion order, with an open-addressed index of
// their positions. Removal keeps the order of the remaining elements.
template <typename ElementType, typename KeyFuncs>
class THashedElements
{
public:
	using KeyType = typename KeyFuncs::KeyType;

	int32 Num() const { return Elements.Num(); }
	bool IsEmpty() const { return Elements.IsEmpty(); }

	int32 IndexOf(const KeyType& Key) const
	{
		if (Slots.empty()) return INDEX_NONE;
		// The slot count is a power of two, so the mask does the work of a modulo: with 8 slots
		// the mask is 7 and a hash of 13 starts at slot 5.
		const uint32 Mask = static_cast<uint32>(Slots.size()) - 1;
		for (uint32 Slot = KeyFuncs::GetKeyHash(Key) & Mask;; Slot = (Slot + 1) & Mask)
		{
			const int32 Index = Slots[Slot];
			// An empty slot ends the probe. At least half the slots are kept empty, so the loop
			// always reaches one.
			if (Index == INDEX_NONE) return INDEX_NONE;
			if (KeyFuncs::Matches(KeyFuncs::GetSetKey(Elements[Index]), Key)) return Index;
		}
	}

	// Adds the element or replaces the stored one with the same key, in place.
	template <typename ArgType>
	int32 AddOrReplace(ArgType&& Element, bool* bAlreadyPresent = nullptr)
	{
		const int32 Existing = IndexOf(KeyFuncs::GetSetKey(Element));
		if (bAlreadyPresent) *bAlreadyPresent = Existing != INDEX_NONE;
		if (Existing != INDEX_NONE)
		{
			// The key is equal, so the slot found for the old element remains right and the index
			// needs no change.
			Elements[Existing] = Forward<ArgType>(Element);
			return Existing;
		}
		const int32 Index = Elements.Emplace(Forward<ArgType>(Element));
		InsertSlot(Index);
		return Index;
	}

	bool RemoveKey(const KeyType& Key)
	{
		const int32 Index = IndexOf(Key);
		if (Index == INDEX_NONE) return false;
		RemoveIndex(Index);
		return true;
	}

	void RemoveIndex(int32 Index)
	{
		// Later elements each move down one position, which makes their stored positions stale.
		// The rebuild makes a single removal linear in the size of the table.
		Elements.RemoveAt(Index, 1, false);
		Rehash(static_cast<int32>(Slots.size()));
	}

	template <typename Predicate>
	int32 RemoveIf(Predicate Pred)
	{
		const int32 Removed = Elements.RemoveAll(Pred);
		// Nothing moved if nothing was removed, so the rebuild can be skipped.
		if (Removed) Rehash(static_cast<int32>(Slots.size()));
		return Removed;
	}

	void Empty(int32 Slack = 0)
	{
		Elements.Empty(Slack);
		// With no slots at all, IndexOf returns early and the next insertion builds a new index.
		Slots.clear();
		if (Slack > 0) Rehash(SlotsFor(Slack));
	}
	void Reset()
	{
		Elements.Reset();
		// Keeps the slots allocated but marks them all empty, ready for refilling to a similar
		// size.
		std::fill(Slots.begin(), Slots.end(), INDEX_NONE);
	}
	void Reserve(int32 Count)
	{
		Elements.Reserve(Count);
		if (SlotsFor(Count) > static_cast<int32>(Slots.size())) Rehash(SlotsFor(Count));
	}
	// Re-indexes after elements were reordered in place.
	void Reindex() { Rehash(static_cast<int32>(Slots.size())); }

	// Open to the owning container for reading and sorting. After any change of order or of a key,
	// Reindex must run.
	TArray<ElementType> Elements;

private:
	// Returns a power of two, at least 8, with two slots or more per element: 4 elements need 8
	// slots, 5 need 16 and 100 need 256.
	static int32 SlotsFor(int32 Count)
	{
		int32 Size = 8;
		while (Size < Count * 2) Size *= 2;
		return Size;
	}
	void InsertSlot(int32 Index)
	{
		if (Elements.Num() * 2 > static_cast<int32>(Slots.size()))
		{
			// The new element is already in Elements, so the rebuild places it along with the
			// others. With 8 slots, the fifth element triggers this.
			Rehash(SlotsFor(Elements.Num()));
			return;
		}
		Place(Index);
	}
	// Does not look for duplicates; the caller must know that the key is not indexed yet.
	void Place(int32 Index)
	{
		const uint32 Mask = static_cast<uint32>(Slots.size()) - 1;
		uint32 Slot = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Elements[Index])) & Mask;
		while (Slots[Slot] != INDEX_NONE) Slot = (Slot + 1) & Mask;
		Slots[Slot] = Index;
	}
	void Rehash(int32 NumSlots)
	{
		// Never goes below what the elements need, so a table without slots gets at least 8 here.
		if (NumSlots < SlotsFor(Elements.Num())) NumSlots = SlotsFor(Elements.Num());
		Slots.assign(static_cast<size_t>(NumSlots), INDEX_NONE);
		for (int32 i = 0; i < Elements.Num(); ++i) Place(i);
	}

	std::vector<int32> Slots;
};

// Names an element by its position, with INDEX_NONE meaning no element. Removing an earlier
// element or sorting the set makes an id refer to something else. The constructor is explicit, so
// a bare integer is not taken for an id.
struct FSetElementId
{
	FSetElementId() = default;
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }
	int32 Index = INDEX_NONE;
};

// Hashed set in insertion order; adding an element equal to a stored one
// replaces the stored element where it stands.
template <typename T, typename KeyFuncs = DefaultKeyFuncs<T>>
class TSet
{
public:
	using ElementType = T;

	TSet() = default;
	TSet(std::initializer_list<T> Init)
	{
		for (const T& Item : Init) Add(Item);
	}
	explicit TSet(const TArray<T>& Init)
	{
		Append(Init);
	}

	FSetElementId Add(const T& Item, bool* bIsAlreadyInSet = nullptr) { return FSetElementId(Table.AddOrReplace(Item, bIsAlreadyInSet)); }
	FSetElementId Add(T&& Item, bool* bIsAlreadyInSet = nullptr) { return FSetElementId(Table.AddOrReplace(MoveTemp(Item), bIsAlreadyInSet)); }
	template <typename... ArgTypes>
	FSetElementId Emplace(ArgTypes&&... Args)
	{
		return Add(T(Forward<ArgTypes>(Args)...));
	}
	// Of several equal items, the last one is stored, at the position the first one took.
	void Append(const TArray<T>& Items)
	{
		for (const T& Item : Items) Add(Item);
	}
	void Append(const TSet& Other)
	{
		for (const T& Item : Other) Add(Item);
	}

	int32 Remove(const typename KeyFuncs::KeyType& Key) { return Table.RemoveKey(Key) ? 1 : 0; }
	// The id must be valid, as RemoveAt checks its range; unlike the overload taking a key, this
	// one has no result for a missing element.
	void Remove(FSetElementId Id) { Table.RemoveIndex(Id.Index); }
	bool Contains(const typename KeyFuncs::KeyType& Key) const { return Table.IndexOf(Key) != INDEX_NONE; }
	FSetElementId FindId(const typename KeyFuncs::KeyType& Key) const { return FSetElementId(Table.IndexOf(Key)); }
	T* Find(const typename KeyFuncs::KeyType& Key)
	{
		const int32 Index = Table.IndexOf(Key);
		return Index == INDEX_NONE ? nullptr : &Table.Elements[Index];
	}
	const T* Find(const typename KeyFuncs::KeyType& Key) const { return const_cast<TSet*>(this)->Find(Key); }
	T& operator[](FSetElementId Id) { return Table.Elements[Id.Index]; }
	const T& operator[](FSetElementId Id) const { return Table.Elements[Id.Index]; }

	int32 Num() const { return Table.Num(); }
	bool IsEmpty() const { return Table.IsEmpty(); }
	void Empty(int32 Slack = 0) { Table.Empty(Slack); }
	void Reset() { Table.Reset(); }
	void Reserve(int32 Count) { Table.Reserve(Count); }

	TArray<T> Array() const { return Table.Elements; }

	// Keeps this set's order and puts the other's new elements after it. Where both hold an equal
	// element, the copy from Other is stored.
	TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}
	// The results are this set's own elements in their present order; Other is only asked whether
	// it has the key.
	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const T& Item : *this)
			if (Other.Contains(KeyFuncs::GetSetKey(Item))) Result.Add(Item);
		return Result;
	}
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const T& Item : *this)
			if (!Other.Contains(KeyFuncs::GetSetKey(Item))) Result.Add(Item);
		return Result;
	}
	// True when every element of Other is found here, and so also when Other is empty.
	bool Includes(const TSet& Other) const
	{
		for (const T& Item : Other)
			if (!Contains(KeyFuncs::GetSetKey(Item))) return false;
		return true;
	}
	template <typename Predicate>
	void Sort(Predicate Pred)
	{
		// Elements that compare equal may change their relative order, and for a set of pointers
		// Pred receives the pointed-to objects.
		Table.Elements.Sort(Pred);
		Table.Reindex();
	}
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		return Table.RemoveIf(Pred);
	}

	// Same elements, in any order.
	bool operator==(const TSet& Other) const { return Num() == Other.Num() && Includes(Other); }
	bool operator!=(const TSet& Other) const { return !(*this == Other); }

	// Allows elements to be edited in place, but an edit must not alter what the key's hash or
	// comparison depends on.
	T* begin() { return Table.Elements.begin(); }
	T* end() { return Table.Elements.end(); }
	const T* begin() const { return Table.Elements.begin(); }
	const T* end() const { return Table.Elements.end(); }

private:
	THashedElements<T, KeyFuncs> Table;
};
