/*
 * Maps keys to values by storing pairs in a THashedElements table that hashes and compares only
 * the key. Adding goes through Emplace, which builds a whole pair and either appends it or
 * overwrites the pair with an equal key where it stands. Lookups ask the table for a position and
 * return a pointer or reference into its dense array, so adding or removing pairs can invalidate
 * them. Sorting reorders that array directly and must then rebuild the index.
 */
#pragma once

#include "Containers/Set.h"

#include <tuple>

template <typename KeyType, typename ValueType>
struct TPair
{
	TPair() = default;
	template <typename K, typename V>
	TPair(K&& InKey, V&& InValue) : Key(Forward<K>(InKey)), Value(Forward<V>(InValue))
	{
	}
	bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TPair& Other) const { return !(*this == Other); }

	KeyType Key{};
	ValueType Value{};
};

template <typename... Types>
using TTuple = std::tuple<Types...>;

// std::make_tuple decays its arguments, so the tuple holds its own values rather than references
// to the variables passed in.
template <typename... Types>
auto MakeTuple(Types&&... Args)
{
	return std::make_tuple(Forward<Types>(Args)...);
}

// Tells the table how to treat a pair: the key alone is hashed and matched, and the value plays no
// part. Keys that compare equal must also have equal hashes, or lookups will miss them.
template <typename KeyType, typename ValueType>
struct TDefaultMapKeyFuncs
{
	using ElementType = TPair<KeyType, ValueType>;
	using KeyInitType = KeyType;
	static const KeyType& GetSetKey(const ElementType& Element) { return Element.Key; }
	static bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

// Hashed map in insertion order. FString keys compare without regard to case,
// through FString's own == and GetTypeHash.
template <typename InKeyType, typename InValueType>
class TMap
{
	// Adds the KeyType name that THashedElements reads from its key functions.
	struct KeyFuncs : TDefaultMapKeyFuncs<InKeyType, InValueType>
	{
		using KeyType = InKeyType;
	};

public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;

	TMap() = default;
	TMap(std::initializer_list<ElementType> Init)
	{
		for (const ElementType& Pair : Init) Add(Pair.Key, Pair.Value);
	}

	// Adds or replaces the value of a key; returns the stored value.
	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
	// Resets the value to a default one if the key is already present. Use FindOrAdd to keep an
	// existing value.
	ValueType& Add(const KeyType& Key) { return Emplace(Key, ValueType()); }
	ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }
	template <typename K, typename V>
	ValueType& Emplace(K&& Key, V&& Value)
	{
		// An equal key replaces the stored key as well as the value, which shows when equal keys
		// can differ, such as strings in another case. The pair keeps its position.
		const int32 Index = Table.AddOrReplace(ElementType(Forward<K>(Key), Forward<V>(Value)));
		return Table.Elements[Index].Value;
	}
	template <typename K>
	ValueType& Emplace(K&& Key)
	{
		return Emplace(Forward<K>(Key), ValueType());
	}
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Found = Find(Key)) return *Found;
		return Add(Key, ValueType());
	}
	// Default is used only when the key is missing; a stored value is returned unchanged.
	ValueType& FindOrAdd(const KeyType& Key, const ValueType& Default)
	{
		if (ValueType* Found = Find(Key)) return *Found;
		return Add(Key, Default);
	}
	// For keys present in both maps, the other map's value wins.
	void Append(const TMap& Other)
	{
		for (const ElementType& Pair : Other) Add(Pair.Key, Pair.Value);
	}

	ValueType* Find(const KeyType& Key)
	{
		const int32 Index = Table.IndexOf(Key);
		return Index == INDEX_NONE ? nullptr : &Table.Elements[Index].Value;
	}
	const ValueType* Find(const KeyType& Key) const { return const_cast<TMap*>(this)->Find(Key); }
	// Returns a copy, or a default value for a missing key, so the caller cannot tell a missing
	// key from a stored default.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const { return const_cast<TMap*>(this)->FindChecked(Key); }
	// Requires the key to exist and does not insert a missing one, unlike operator[] of std::map.
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }
	// Scans the pairs in order, since values are not indexed, and returns the first match or null.
	const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : *this)
			if (Pair.Value == Value) return &Pair.Key;
		return nullptr;
	}
	bool Contains(const KeyType& Key) const { return Table.IndexOf(Key) != INDEX_NONE; }

	int32 Remove(const KeyType& Key) { return Table.RemoveKey(Key) ? 1 : 0; }
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutValue)
	{
		const int32 Index = Table.IndexOf(Key);
		if (Index == INDEX_NONE) return false;
		// The value has to be moved out before RemoveIndex, which overwrites or destroys that
		// pair. OutValue stays untouched when the key is missing.
		OutValue = MoveTemp(Table.Elements[Index].Value);
		Table.RemoveIndex(Index);
		return true;
	}
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		ValueType Value;
		const bool bFound = RemoveAndCopyValue(Key, Value);
		check(bFound);
		return Value;
	}
	// Pred receives the whole pair, and the index is rebuilt once after the pass, which is cheaper
	// than removing keys one at a time.
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		return Table.RemoveIf(Pred);
	}

	int32 Num() const { return Table.Num(); }
	bool IsEmpty() const { return Table.IsEmpty(); }
	void Empty(int32 Slack = 0) { Table.Empty(Slack); }
	void Reset() { Table.Reset(); }
	void Reserve(int32 Count) { Table.Reserve(Count); }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		// Discards the caller's old contents and makes room for all keys up front, so the loop
		// does not reallocate.
		OutKeys.Reset(Num());
		for (const ElementType& Pair : *this) OutKeys.Add(Pair.Key);
		return OutKeys.Num();
	}
	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : *this) OutKeys.Add(Pair.Key);
		return OutKeys.Num();
	}
	void GenerateKeyArray(TArray<KeyType>& OutKeys) const { GetKeys(OutKeys); }
	void GenerateValueArray(TArray<ValueType>& OutValues) const
	{
		OutValues.Reset(Num());
		for (const ElementType& Pair : *this) OutValues.Add(Pair.Value);
	}
	template <typename Predicate>
	void KeySort(Predicate Pred)
	{
		// Pred gets the keys themselves, so pointer keys arrive as pointers and are not
		// dereferenced. Pairs that compare equal keep their relative order.
		Table.Elements.StableSort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Key, B.Key); });
		// The index stores positions, which the sort has just changed; without this, lookups would
		// compare against the wrong pairs.
		Table.Reindex();
	}
	template <typename Predicate>
	void ValueSort(Predicate Pred)
	{
		Table.Elements.StableSort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Value, B.Value); });
		Table.Reindex();
	}

	// Same pairs, in any order.
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		// Keys are unique, so with equal counts it is enough to find each of this map's pairs in
		// the other.
		if (Num() != Other.Num()) return false;
		for (const ElementType& Pair : *this)
		{
			const ValueType* Found = Other.Find(Pair.Key);
			if (!Found || !(*Found == Pair.Value)) return false;
		}
		return true;
	}
	bool operator==(const TMap& Other) const { return OrderIndependentCompareEqual(Other); }
	bool operator!=(const TMap& Other) const { return !(*this == Other); }

	// Walks the pairs by position rather than by pointer, so it can go on after RemoveCurrent. It
	// refers to the map, which must outlive it.
	template <bool bConst>
	class TBaseIterator
	{
		using MapType = std::conditional_t<bConst, const TMap, TMap>;
		using PairType = std::conditional_t<bConst, const ElementType, ElementType>;

	public:
		explicit TBaseIterator(MapType& InMap) : Map(InMap) {}
		explicit operator bool() const { return Index < Map.Num(); }
		TBaseIterator& operator++()
		{
			// Removal shifts the next pair into the current position. After removing B from A, B,
			// C at index 1, C is at index 1, so this step only clears the flag; advancing would
			// skip C.
			if (!bRemoved) ++Index;
			bRemoved = false;
			return *this;
		}
		const KeyType& Key() const { return Map.Table.Elements[Index].Key; }
		auto& Value() const { return Map.Table.Elements[Index].Value; }
		PairType& operator*() const { return Map.Table.Elements[Index]; }
		PairType* operator->() const { return &Map.Table.Elements[Index]; }
		void RemoveCurrent()
			requires(!bConst)
		{
			// Afterwards the iterator must be advanced before Key or Value is used again. Each
			// call rebuilds the index, so RemoveAll suits bulk removal better.
			Map.Table.RemoveIndex(Index);
			bRemoved = true;
		}

	private:
		MapType& Map;
		int32 Index = 0;
		bool bRemoved = false;
	};
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;
	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	// Pairs are reachable for writing, but changing a key here would leave the index filed under
	// its old hash.
	ElementType* begin() { return Table.Elements.begin(); }
	ElementType* end() { return Table.Elements.end(); }
	const ElementType* begin() const { return Table.Elements.begin(); }
	const ElementType* end() const { return Table.Elements.end(); }

private:
	THashedElements<ElementType, KeyFuncs> Table;
};
