#pragma once

#include "CoreMinimal.h"
#include "Algo/Sort.h"
#include "GameFramework/Actor.h"

#include <cmath>
#include <span>
#include <type_traits>

// The library's families, each written once for every element kind.
namespace SortPlugin::Private
{
	// ---- Sorting by a built-in key ----

	// A key with the element itself (small plain elements) or with its position.
	template <typename K, typename T>
	struct TKeyedValue
	{
		K Key;
		T Value;
	};
	template <typename K>
	struct TKeyedIndex
	{
		K Key;
		int32 Index;
	};

	// A NaN key is neither less nor greater than any other, so an order over keys that
	// include one is no strict weak order and the other keys would be sorted apart.
	// Moves the elements whose key is NaN to the end; returns how many others lead.
	template <typename TEntry, typename TKeyOf>
	int32 MoveUnorderedKeysLast(TEntry* Entries, int32 Num, TKeyOf KeyOf)
	{
		if constexpr (!std::is_floating_point_v<std::remove_cvref_t<decltype(KeyOf(*Entries))>>)
			return Num;
		else
		{
			int32 Ordered = 0;
			for (int32 I = 0; I < Num; ++I)
			{
				if (std::isnan(KeyOf(Entries[I]))) continue;
				if (I != Ordered) Swap(Entries[Ordered], Entries[I]);
				++Ordered;
			}
			return Ordered;
		}
	}

	// Sorts by key; NaN keys end last in either direction.
	template <typename TEntry, typename TPolicy, typename TKeyOf>
	void SortEntries(TEntry* Entries, int32 Num, bool bAscending, TKeyOf KeyOf)
	{
		const std::span<TEntry> Ordered(Entries, static_cast<size_t>(MoveUnorderedKeysLast(Entries, Num, KeyOf)));
		if (bAscending)
			Algo::Sort(Ordered, [&KeyOf](const TEntry& A, const TEntry& B) { return TPolicy::Less(KeyOf(A), KeyOf(B)); });
		else
			Algo::Sort(Ordered, [&KeyOf](const TEntry& A, const TEntry& B) { return TPolicy::Greater(KeyOf(A), KeyOf(B)); });
	}

	// Policies give the key of an element and the two orders of keys. When the key is
	// the element itself the array is sorted directly; otherwise each key is computed
	// once and the keys are sorted, carrying the element along when it is small and
	// plain, or its position, after which the elements are moved into sorted order.
	template <typename T, typename TPolicy>
	void SortByKey(TArray<T>& Array, TPolicy& Policy, bool bAscending)
	{
		const int32 Num = Array.Num();
		if (Num < 2) return;
		T* const Data = Array.GetData();
		if constexpr (TPolicy::bKeyIsElement)
		{
			SortEntries<T, TPolicy>(Data, Num, bAscending, [](const T& Element) -> const T& { return Element; });
		}
		else if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= 16)
		{
			using FEntry = TKeyedValue<typename TPolicy::KeyType, T>;
			Policy.Reserve(Num);
			TArray<FEntry> Entries;
			Entries.SetNumUninitialized(Num);
			FEntry* const E = Entries.GetData();
			for (int32 I = 0; I < Num; ++I) E[I] = FEntry{Policy.Key(Data[I]), Data[I]};
			SortEntries<FEntry, TPolicy>(E, Num, bAscending, [](const FEntry& Entry) -> const auto& { return Entry.Key; });
			for (int32 I = 0; I < Num; ++I) Data[I] = E[I].Value;
		}
		else
		{
			using FEntry = TKeyedIndex<typename TPolicy::KeyType>;
			Policy.Reserve(Num);
			TArray<FEntry> Entries;
			Entries.SetNumUninitialized(Num);
			FEntry* const E = Entries.GetData();
			for (int32 I = 0; I < Num; ++I) E[I] = FEntry{Policy.Key(Data[I]), I};
			SortEntries<FEntry, TPolicy>(E, Num, bAscending, [](const FEntry& Entry) -> const auto& { return Entry.Key; });

			// Gathered in order into new storage: the reads are independent of each other.
			TArray<T> Sorted;
			Sorted.Reserve(Num);
			for (int32 I = 0; I < Num; ++I) Sorted.Add(MoveTemp(Data[E[I].Index]));
			Array = MoveTemp(Sorted);
		}
	}

	// Numbers: the value, compared as the type compares.
	template <typename T>
	struct TValueKey
	{
		static constexpr bool bKeyIsElement = true;
		static bool Less(const T& A, const T& B) { return A < B; }
		static bool Greater(const T& A, const T& B) { return A > B; }
	};

	// A distance as key.
	struct FDistanceKeyOrder
	{
		using KeyType = float;
		static constexpr bool bKeyIsElement = false;
		static bool Less(float A, float B) { return A < B; }
		static bool Greater(float A, float B) { return A > B; }
		void Reserve(int32) {}
	};

	// Vectors: the distance from the origin.
	struct FVectorDistanceKey : FDistanceKeyOrder
	{
		FVector Origin;
		explicit FVectorDistanceKey(const FVector& InOrigin) : Origin(InOrigin) {}
		float Key(const FVector& V) const { return FVector::Dist(Origin, V); }
	};

	// The engine's distance between two actors: between their root components' world
	// locations (the world origin without one), 0 when the other actor is null.
	inline float ActorDistance(const AActor& From, const AActor* To)
	{
		return To ? (From.GetActorLocation() - To->GetActorLocation()).Size() : 0.f;
	}

	// Actors: the distance to the reference actor.
	struct FActorDistanceKey : FDistanceKeyOrder
	{
		const AActor& Origin;
		explicit FActorDistanceKey(const AActor& InOrigin) : Origin(InOrigin) {}
		float Key(const AActor* Actor) const { return ActorDistance(Origin, Actor); }
	};

	// The engine's case-insensitive comparison of C strings: ASCII letters folded to
	// lower case, other units by code value, a prefix first.
	inline int32 CompareIgnoreCase(const TCHAR* A, const TCHAR* B)
	{
		for (;; ++A, ++B)
		{
			const TCHAR CA = TChar::ToLower(*A);
			const TCHAR CB = TChar::ToLower(*B);
			if (CA != CB) return CA < CB ? -1 : 1;
			if (!CA) return 0;
		}
	}

	// Strings: the text without regard to ASCII case.
	struct FStringKey
	{
		using KeyType = const TCHAR*;
		static constexpr bool bKeyIsElement = false;
		static bool Less(const TCHAR* A, const TCHAR* B) { return CompareIgnoreCase(A, B) < 0; }
		static bool Greater(const TCHAR* A, const TCHAR* B) { return CompareIgnoreCase(A, B) > 0; }
		void Reserve(int32) {}
		const TCHAR* Key(const FString& S) const { return *S; }
	};

	// Names: the engine's lexical name order, the plain text without regard to case,
	// then the number suffix.
	struct FNameSortKey
	{
		const TCHAR* Plain;
		int32 ComparisonIndex;
		int32 Number;
	};
	inline int32 CompareNames(const FNameSortKey& A, const FNameSortKey& B)
	{
		if (A.ComparisonIndex != B.ComparisonIndex)
		{
			const int32 Diff = CompareIgnoreCase(A.Plain, B.Plain);
			if (Diff != 0) return Diff;
		}
		return A.Number < B.Number ? -1 : A.Number > B.Number ? 1 : 0;
	}
	struct FNameKey
	{
		using KeyType = FNameSortKey;
		static constexpr bool bKeyIsElement = false;
		static bool Less(const FNameSortKey& A, const FNameSortKey& B) { return CompareNames(A, B) < 0; }
		static bool Greater(const FNameSortKey& A, const FNameSortKey& B) { return CompareNames(A, B) > 0; }
		// Reserved up front: the keys point into these strings.
		void Reserve(int32 Num) { PlainTexts.Reserve(Num); }
		FNameSortKey Key(const FName& Name)
		{
			const FString& Plain = PlainTexts.Add_GetRef(Name.GetPlainNameString());
			return FNameSortKey{*Plain, Name.GetComparisonIndex(), Name.GetNumber()};
		}
		TArray<FString> PlainTexts;
	};

	// ---- Predicates ----

	// One call of a Blueprint predicate: skipped when the delegate is unbound (no
	// function name, object gone or pending kill, or no such function), in which case
	// the answer keeps its starting value, false.
	template <typename TDelegate, typename... ArgTypes>
	bool AskPredicate(const TDelegate& Predicate, const ArgTypes&... Values)
	{
		bool Result = false;
		if (Predicate.IsBound()) Predicate.Execute(Values..., Result);
		return Result;
	}

	// A before B when the delegate's answer for (A, B) differs from InvertResult.
	template <typename T, typename TDelegate>
	void PredicateSortArray(TArray<T>& Array, const TDelegate& PredicateFunction, bool InvertResult)
	{
		if (Array.Num() < 2) return;
		const TDelegate Predicate = PredicateFunction;
		Algo::Sort(Array, [&Predicate, InvertResult](const T& A, const T& B) { return AskPredicate(Predicate, A, B) != InvertResult; });
	}

	// The caller's array stays readable and whole while the predicate runs; the sorted
	// elements replace it at the end, so a predicate that changes the array cannot
	// invalidate the storage being sorted.
	template <typename T, typename TDelegate>
	void PredicateSortArrayRef(TArray<T>& Array, const TDelegate& PredicateFunction, bool InvertResult)
	{
		if (Array.Num() < 2) return;
		TArray<T> Working(Array);
		PredicateSortArray(Working, PredicateFunction, InvertResult);
		Array = MoveTemp(Working);
	}

	// Keeps, in order, the elements for which the answer differs from InvertResult.
	// Each element is copied before the call, and the walk stops at the array's current
	// end, should the predicate change the array.
	template <typename T, typename TDelegate>
	TArray<T> PredicateFilterArray(const TArray<T>& Array, const TDelegate& PredicateFunction, bool InvertResult)
	{
		const TDelegate Predicate = PredicateFunction;
		TArray<T> Result;
		const int32 Num = Array.Num();
		for (int32 I = 0; I < Num && I < Array.Num(); ++I)
		{
			T Element = Array[I];
			if (AskPredicate(Predicate, Element) != InvertResult) Result.Add(MoveTemp(Element));
		}
		return Result;
	}

	// ---- Reverse, sets, extraction ----

	template <typename T>
	TArray<T> ReverseArray(const TArray<T>& Array)
	{
		TArray<T> Result;
		Result.Reserve(Array.Num());
		for (int32 I = Array.Num() - 1; I >= 0; --I) Result.Add(Array[I]);
		return Result;
	}

	// A later element that is the same member replaces the stored one in its place.
	template <typename T>
	TSet<T> ToSet(const TArray<T>& Array)
	{
		TSet<T> Result;
		Result.Reserve(Array.Num());
		for (const T& Element : Array) Result.Add(Element);
		return Result;
	}

	// Elements StartIndex..EndIndex, both included, when 0 <= StartIndex < EndIndex < Num.
	template <typename T>
	TArray<T> ExtractRange(const TArray<T>& Array, int32 StartIndex, int32 EndIndex)
	{
		TArray<T> Result;
		if (StartIndex < 0 || StartIndex >= EndIndex || EndIndex >= Array.Num()) return Result;
		Result.Reserve(EndIndex - StartIndex + 1);
		for (int32 I = StartIndex; I <= EndIndex; ++I) Result.Add(Array[I]);
		return Result;
	}

	// ---- Selection and statistics ----

	// The first index whose value beats every earlier one by Better; -1 when empty.
	template <typename T, typename TBetter>
	int32 BestIndex(const TArray<T>& Array, TBetter Better)
	{
		if (Array.Num() == 0) return INDEX_NONE;
		int32 Best = 0;
		for (int32 I = 1; I < Array.Num(); ++I)
			if (Better(Array[I], Array[Best])) Best = I;
		return Best;
	}

	template <typename T>
	int32 MaximumIndex(const TArray<T>& Array)
	{
		return BestIndex(Array, [](const T& A, const T& B) { return A > B; });
	}

	template <typename T>
	int32 MinimumIndex(const TArray<T>& Array)
	{
		return BestIndex(Array, [](const T& A, const T& B) { return A < B; });
	}

	// Single-precision sum in order, divided by the count (by 1 when empty).
	template <typename T>
	float Average(const TArray<T>& Array)
	{
		float Sum = 0.f;
		for (const T& Value : Array) Sum += static_cast<float>(Value);
		return Sum / static_cast<float>(Array.Num() > 0 ? Array.Num() : 1);
	}

	// Nothing changes unless Min < Max; below Min becomes Min, otherwise anything not at
	// most Max (NaN included) becomes Max.
	template <typename T>
	void ClampArray(TArray<T>& Array, T Min, T Max)
	{
		if (!(Min < Max)) return;
		for (T& Value : Array)
		{
			if (Value < Min) Value = Min;
			else if (!(Value <= Max)) Value = Max;
		}
	}

	// The nearest (or farthest) element by Distance; the first of equal distances wins.
	// Index -1 and Distance 0 for an empty array, Best then keeps its value.
	template <typename T, typename TDistance, typename TBetter>
	void FindBest(const TArray<T>& Array, TDistance Distance, TBetter Better, T& Best, float& OutDistance, int32& Index)
	{
		Index = INDEX_NONE;
		float BestDistance = 0.f;
		for (int32 I = 0; I < Array.Num(); ++I)
		{
			const float D = Distance(Array[I]);
			if (I == 0 || Better(D, BestDistance))
			{
				Index = I;
				Best = Array[I];
				BestDistance = D;
			}
		}
		OutDistance = BestDistance;
	}
}
