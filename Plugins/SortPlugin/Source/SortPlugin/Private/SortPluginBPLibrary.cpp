/*
 * Implements array helpers for Blueprint: sorting, filtering, reversing, random filling, clamping,
 * searching, slicing, rescaling and string splitting. Blueprint gets one function per element
 * type, and many of these only pass their arguments to a shared template such as SortByKey,
 * FindBest or ExtractRange. Where an operation comes in two forms, the plain one works on its own
 * copy and returns it, while the Ref one changes the caller's array. Splitting, vector-length
 * clamping, random draws, regular-expression selection and rescaling are worked out here. The
 * block at the end registers the functions with their parameter names, so a changed signature
 * needs a matching change there.
 */
#include "SortPluginBPLibrary.h"

#include "ArrayAlgorithms.h"
#include "SortPluginPrivate.h"
#include "Internationalization/Regex.h"

#include <string_view>

using namespace SortPlugin::Private;

namespace
{
	// ---- Random draws ----

	// r * (the float nearest 1/32767), in float: 0 and 1 both reachable.
	float UnitDraw()
	{
		// The scale is a compile-time constant, so a draw costs one multiplication. With RandMax
		// at 32767 there are at most 32768 distinct results, about 0.00003 apart.
		constexpr float UnitScale = 1.f / static_cast<float>(FMath::RandMax);
		return static_cast<float>(FMath::Rand()) * UnitScale;
	}

	// ---- Splitting ----

	template <bool bIgnoreCase>
	TCHAR FoldCase(TCHAR C)
	{
		// The choice is made at compile time, so the case-sensitive search carries no test or call
		// per character.
		if constexpr (bIgnoreCase)
			return TChar::ToLower(C);
		else
			return C;
	}

	// Appends Piece unless it is empty and empty pieces are unwanted: "a,,b" split at "," gives
	// "a", "", "b", or just "a", "b" with bRemoveEmpty set.
	void AddPiece(TArray<FString>& Pieces, std::u16string_view Piece, bool bRemoveEmpty)
	{
		if (bRemoveEmpty && Piece.empty()) return;
		Pieces.Emplace(Piece);
	}

	// One left-to-right pass (Knuth-Morris-Pratt over the folded separator): each
	// occurrence ends a piece and the search goes on after it, so occurrences never
	// overlap and the work stays linear in the text.
	template <bool bIgnoreCase>
	void SplitAtEvery(std::u16string_view Text, std::u16string_view Separator, bool bRemoveEmpty, TArray<FString>& Pieces)
	{
		// Separator must hold at least one character: Border[0] and Sep[0] are used without a
		// length check. SplitString answers the empty case before it calls here.
		const int32 TextLen = static_cast<int32>(Text.size());
		const int32 SepLen = static_cast<int32>(Separator.size());
		TArray<TCHAR> Folded;
		TArray<int32> Border;
		// Uninitialized storage is enough for both tables, because the loops below write each slot
		// before anything reads it.
		Folded.SetNumUninitialized(SepLen);
		Border.SetNumUninitialized(SepLen);
		// The separator is folded once here and the text as it is scanned. Both must go through
		// the same FoldCase, or equal letters would stop matching.
		for (int32 I = 0; I < SepLen; ++I) Folded[I] = FoldCase<bIgnoreCase>(Separator[static_cast<size_t>(I)]);
		Border[0] = 0;
		// Border[I] is the length of the longest proper prefix of the separator that also ends at
		// I. For "aab" the table is 0, 1, 0: after "aa" one "a" can still start a match, after
		// "aab" nothing can.
		for (int32 I = 1, K = 0; I < SepLen; ++I)
		{
			while (K > 0 && Folded[I] != Folded[K]) K = Border[K - 1];
			if (Folded[I] == Folded[K]) ++K;
			Border[I] = K;
		}

		const TCHAR* const Chars = Text.data();
		const TCHAR* const Sep = Folded.GetData();
		const int32* const Fail = Border.GetData();
		// PieceStart is the first character not yet handed out, just past the last separator
		// found.
		int32 PieceStart = 0;
		// Between characters, the last Matched characters read equal the first Matched characters
		// of the separator. Matched stays below SepLen there, so Sep[Matched] is a valid read.
		int32 Matched = 0;
		for (int32 I = 0; I < TextLen; ++I)
		{
			TCHAR C = FoldCase<bIgnoreCase>(Chars[I]);
			if (Matched == 0)
			{
				// With nothing matched there is no prefix to fall back to, so this runs straight
				// to the next character that can start a separator.
				while (C != Sep[0])
				{
					if (++I == TextLen) goto Done;
					C = FoldCase<bIgnoreCase>(Chars[I]);
				}
			}
			else
			{
				while (Matched > 0 && C != Sep[Matched]) Matched = Fail[Matched - 1];
			}
			if (C == Sep[Matched]) ++Matched;
			if (Matched == SepLen)
			{
				const int32 Found = I + 1 - SepLen;
				// The piece is cut from the original text, not from folded characters, so its
				// letter case survives a case-insensitive split.
				AddPiece(Pieces, Text.substr(static_cast<size_t>(PieceStart), static_cast<size_t>(Found - PieceStart)), bRemoveEmpty);
				PieceStart = I + 1;
				// Starting from zero instead of Fail keeps occurrences apart: "aaa" split at "aa"
				// gives "" and "a", because the middle "a" is already used up.
				Matched = 0;
			}
		}
	Done:
		// The text after the last separator is a piece too. PieceStart may equal the text length,
		// which substr accepts and answers with an empty view, so "a," gives "a" and "" unless
		// empty pieces are dropped.
		AddPiece(Pieces, Text.substr(static_cast<size_t>(PieceStart)), bRemoveEmpty);
	}

	// ---- Vector lengths ----

	void ClampVectorSizes(TArray<FVector>& Array, float MinSize, float MaxSize, bool bOnly2D)
	{
		// The negated test leaves the array untouched for equal or reversed bounds, and also when
		// either bound is NaN, since a comparison with NaN is false.
		if (!(MinSize < MaxSize)) return;
		for (FVector& V : Array)
		{
			// The 2D form measures X and Y only, so the range test and the clamp below must use
			// the same kind of length.
			const float Size = bOnly2D ? V.Size2D() : V.Size();
			// Vectors already within the range, limits included, are not rewritten, so they avoid
			// rounding from a rescale. A NaN length fails both comparisons and is left alone as
			// well.
			if (Size < MinSize || Size > MaxSize) V = bOnly2D ? V.GetClampedToSize2D(MinSize, MaxSize) : V.GetClampedToSize(MinSize, MaxSize);
		}
	}
}

// ---- Sort by a built-in key ----

void USortPluginBPLibrary::SortActorRef(TArray<AActor*>& Array, AActor* const& Actor, bool bIsAscending)
{
	// Without a reference actor there is nothing to measure from, so the array keeps its order.
	// The check must come first because the key is built from the dereferenced pointer.
	if (!Actor) return;
	FActorDistanceKey Key(*Actor);
	SortByKey(Array, Key, bIsAscending);
}
TArray<AActor*> USortPluginBPLibrary::SortActor(TArray<AActor*> Array, AActor* const& Actor, bool bIsAscending)
{
	// Array is this function's own copy, so the Ref form can sort it without touching the
	// caller's. With a null Actor the copy comes back in its original order.
	SortActorRef(Array, Actor, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortFloatRef(TArray<float>& Array, bool bIsAscending)
{
	TValueKey<float> Key;
	SortByKey(Array, Key, bIsAscending);
}
TArray<float> USortPluginBPLibrary::SortFloat(TArray<float> Array, bool bIsAscending)
{
	// The plain forms go through their Ref forms, so the key for each type is chosen in one place.
	SortFloatRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortIntegerRef(TArray<int32>& Array, bool bIsAscending)
{
	TValueKey<int32> Key;
	SortByKey(Array, Key, bIsAscending);
}
TArray<int32> USortPluginBPLibrary::SortInteger(TArray<int32> Array, bool bIsAscending)
{
	SortIntegerRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortNameRef(TArray<FName>& Array, bool bIsAscending)
{
	FNameKey Key;
	SortByKey(Array, Key, bIsAscending);
}
TArray<FName> USortPluginBPLibrary::SortName(TArray<FName> Array, bool bIsAscending)
{
	SortNameRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortStringRef(TArray<FString>& Array, bool bIsAscending)
{
	FStringKey Key;
	SortByKey(Array, Key, bIsAscending);
}
TArray<FString> USortPluginBPLibrary::SortString(TArray<FString> Array, bool bIsAscending)
{
	SortStringRef(Array, bIsAscending);
	return Array;
}

void USortPluginBPLibrary::SortVectorRef(TArray<FVector>& Array, FVector Origin, bool bIsAscending)
{
	// The key is built from Origin on each call, so the same array can come out in a different
	// order for another Origin.
	FVectorDistanceKey Key(Origin);
	SortByKey(Array, Key, bIsAscending);
}
TArray<FVector> USortPluginBPLibrary::SortVector(TArray<FVector> Array, FVector Origin, bool bIsAscending)
{
	SortVectorRef(Array, Origin, bIsAscending);
	return Array;
}

// ---- Reverse ----

TArray<AActor*> USortPluginBPLibrary::ReverseActor(const TArray<AActor*>& Array) { return ReverseArray(Array); }
// The reversing functions take their input as const and return a new array, so the caller's array
// keeps its order.
TArray<float> USortPluginBPLibrary::ReverseFloat(const TArray<float>& Array) { return ReverseArray(Array); }
TArray<int32> USortPluginBPLibrary::ReverseInteger(const TArray<int32>& Array) { return ReverseArray(Array); }
TArray<FName> USortPluginBPLibrary::ReverseName(const TArray<FName>& Array) { return ReverseArray(Array); }
TArray<UObject*> USortPluginBPLibrary::ReverseObject(const TArray<UObject*>& Array) { return ReverseArray(Array); }
TArray<FString> USortPluginBPLibrary::ReverseString(const TArray<FString>& Array) { return ReverseArray(Array); }
TArray<FVector> USortPluginBPLibrary::ReverseVector(const TArray<FVector>& Array) { return ReverseArray(Array); }

// ---- Random arrays ----

TArray<float> USortPluginBPLibrary::RandomFloat(int32 Size, float MinValue, float MaxValue)
{
	TArray<float> Result;
	// Equal bounds count as an empty range here, so 3 to 3 gives no elements rather than copies of
	// 3. RandomVector treats equal bounds differently.
	if (Size <= 0 || MinValue >= MaxValue) return Result;
	Result.Reserve(Size);
	// A draw of 0 gives MinValue and a draw of 1 gives the top of the range: from 2 to 6, draws of
	// 0, 0.5 and 1 give 2, 4 and 6.
	for (int32 I = 0; I < Size; ++I) Result.Add(MinValue + UnitDraw() * (MaxValue - MinValue));
	return Result;
}

TArray<int32> USortPluginBPLibrary::RandomInteger(int32 Size, int32 MinValue, int32 MaxValue)
{
	TArray<int32> Result;
	// As in RandomFloat, equal bounds give an empty array. Past this check MaxValue is larger, so
	// Span is at least 2.
	if (Size <= 0 || MinValue >= MaxValue) return Result;
	// Wide: the span of the whole int32 range, 2^32, does not fit an int32.
	const int64 Span = static_cast<int64>(MaxValue) - static_cast<int64>(MinValue) + 1;
	const float SpanF = static_cast<float>(Span);
	Result.Reserve(Size);
	for (int32 I = 0; I < Size; ++I)
	{
		// Truncation turns the scaled draw into a whole offset. For 1 to 6, Span is 6 and a draw
		// of 0.5 gives offset 3, so the value is 4.
		const int64 Offset = static_cast<int64>(UnitDraw() * SpanF);
		// A draw of exactly 1 gives an offset of Span, one past the end; for 1 to 6 that would be
		// 7, and the minimum brings it back to 6. The sum is taken in 64 bits because an offset
		// can exceed int32 even when the result fits.
		Result.Add(static_cast<int32>(static_cast<int64>(MinValue) + FMath::Min<int64>(Offset, Span - 1)));
	}
	return Result;
}

TArray<FVector> USortPluginBPLibrary::RandomVector(int32 Size, FVector MinValue, FVector MaxValue)
{
	TArray<FVector> Result;
	// Equal bounds are allowed on each axis, so a MinValue.Z equal to MaxValue.Z gives points on a
	// flat plane. The negated tests also refuse NaN bounds.
	if (Size <= 0 || !(MaxValue.X >= MinValue.X) || !(MaxValue.Y >= MinValue.Y) || !(MaxValue.Z >= MinValue.Z)) return Result;
	Result.Reserve(Size);
	for (int32 I = 0; I < Size; ++I)
	{
		// Drawn Z first, then Y, then X.
		const float UZ = UnitDraw();
		// Separate statements fix the order of the draws. C++ leaves the evaluation order of
		// constructor arguments open, so drawing inside the FVector call could assign the same
		// random sequence to different axes.
		const float UY = UnitDraw();
		const float UX = UnitDraw();
		Result.Add(FVector(MinValue.X + UX * (MaxValue.X - MinValue.X), MinValue.Y + UY * (MaxValue.Y - MinValue.Y),
						   MinValue.Z + UZ * (MaxValue.Z - MinValue.Z)));
	}
	return Result;
}

// ---- Set conversion ----

TSet<AActor*> USortPluginBPLibrary::ToActorSet(const TArray<AActor*>& Array) { return ToSet(Array); }
// A set holds each key once, so the result can be smaller than the array: 1, 1, 2 becomes a set of
// two.
TSet<float> USortPluginBPLibrary::ToFloatSet(const TArray<float>& Array) { return ToSet(Array); }
TSet<int32> USortPluginBPLibrary::ToIntegerSet(const TArray<int32>& Array) { return ToSet(Array); }
TSet<FName> USortPluginBPLibrary::ToNameSet(const TArray<FName>& Array) { return ToSet(Array); }
TSet<UObject*> USortPluginBPLibrary::ToObjectSet(const TArray<UObject*>& Array) { return ToSet(Array); }
TSet<FString> USortPluginBPLibrary::ToStringSet(const TArray<FString>& Array) { return ToSet(Array); }
TSet<FVector> USortPluginBPLibrary::ToVectorSet(const TArray<FVector>& Array) { return ToSet(Array); }

// ---- String splitting ----

TArray<FString> USortPluginBPLibrary::SplitString(FString String, const FString& Separator, TEnumAsByte<ESearchCase::Type> SearchCase,
												  bool RemoveEmptyString)
{
	TArray<FString> Pieces;
	// This case must be settled before SplitAtEvery, which reads the separator's first character
	// unconditionally. The whole text comes back as one piece, or no piece at all if it is empty
	// and empty pieces are unwanted.
	if (Separator.IsEmpty())
	{
		// An empty separator occurs nowhere.
		if (!(RemoveEmptyString && String.IsEmpty())) Pieces.Add(MoveTemp(String));
		return Pieces;
	}
	// The run-time option becomes a template argument here, once per call instead of once per
	// character. The views point into String and Separator, which both outlive the call.
	if (SearchCase == ESearchCase::IgnoreCase)
		SplitAtEvery<true>(String.View(), Separator.View(), RemoveEmptyString, Pieces);
	else
		SplitAtEvery<false>(String.View(), Separator.View(), RemoveEmptyString, Pieces);
	return Pieces;
}

// ---- Predicates ----

TArray<AActor*> USortPluginBPLibrary::PredicateSortActor(TArray<AActor*> Array, const FActorSortDelegate& PredicateFunction, bool InvertResult)
{
	// Sorts this function's own copy, so the caller's array stays as it was.
	PredicateSortArray(Array, PredicateFunction, InvertResult);
	return Array;
}
void USortPluginBPLibrary::PredicateSortActorRef(TArray<AActor*>& Array, const FActorSortDelegate& PredicateFunction, bool InvertResult)
{
	// The Ref form uses a different helper from the plain form, so check both when changing how
	// predicate sorts behave. The same split holds for the other element types.
	PredicateSortArrayRef(Array, PredicateFunction, InvertResult);
}
TArray<AActor*> USortPluginBPLibrary::PredicateFilterActor(const TArray<AActor*>& Array, const FActorFilterDelegate& PredicateFunction,
														   bool InvertResult)
{
	// The source is const and the kept elements come back in a new array, so filtering has no Ref
	// form. InvertResult is passed on unchanged, and the helper applies it.
	return PredicateFilterArray(Array, PredicateFunction, InvertResult);
}

TArray<float> USortPluginBPLibrary::PredicateSortFloat(TArray<float> Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArray(Array, PredicateFunction, InvertResult);
	return Array;
}
void USortPluginBPLibrary::PredicateSortFloatRef(TArray<float>& Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArrayRef(Array, PredicateFunction, InvertResult);
}
TArray<float> USortPluginBPLibrary::PredicateFilterFloat(const TArray<float>& Array, const FFloatFilterDelegate& PredicateFunction,
														 bool InvertResult)
{
	return PredicateFilterArray(Array, PredicateFunction, InvertResult);
}

TArray<int32> USortPluginBPLibrary::PredicateSortInteger(TArray<int32> Array, const FIntSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArray(Array, PredicateFunction, InvertResult);
	return Array;
}
void USortPluginBPLibrary::PredicateSortIntegerRef(TArray<int32>& Array, const FIntSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArrayRef(Array, PredicateFunction, InvertResult);
}
TArray<int32> USortPluginBPLibrary::PredicateFilterInteger(const TArray<int32>& Array, const FIntFilterDelegate& PredicateFunction,
														   bool InvertResult)
{
	return PredicateFilterArray(Array, PredicateFunction, InvertResult);
}

TArray<FName> USortPluginBPLibrary::PredicateSortName(TArray<FName> Array, const FNameSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArray(Array, PredicateFunction, InvertResult);
	return Array;
}
void USortPluginBPLibrary::PredicateSortNameRef(TArray<FName>& Array, const FNameSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArrayRef(Array, PredicateFunction, InvertResult);
}
TArray<FName> USortPluginBPLibrary::PredicateFilterName(const TArray<FName>& Array, const FNameFilterDelegate& PredicateFunction,
														bool InvertResult)
{
	return PredicateFilterArray(Array, PredicateFunction, InvertResult);
}

TArray<UObject*> USortPluginBPLibrary::PredicateSortObject(TArray<UObject*> Array, const FObjectSortDelegate& PredicateFunction,
														   bool InvertResult)
{
	PredicateSortArray(Array, PredicateFunction, InvertResult);
	return Array;
}
void USortPluginBPLibrary::PredicateSortObjectRef(TArray<UObject*>& Array, const FObjectSortDelegate& PredicateFunction, bool InvertResult)
{
	// Here Array is the caller's own array, so the new order is visible to the caller without a
	// return value.
	PredicateSortArrayRef(Array, PredicateFunction, InvertResult);
}
TArray<UObject*> USortPluginBPLibrary::PredicateFilterObject(const TArray<UObject*>& Array, const FObjectFilterDelegate& PredicateFunction,
															 bool InvertResult)
{
	return PredicateFilterArray(Array, PredicateFunction, InvertResult);
}

TArray<FString> USortPluginBPLibrary::PredicateSortString(TArray<FString> Array, const FStringSortDelegate& PredicateFunction,
														  bool InvertResult)
{
	PredicateSortArray(Array, PredicateFunction, InvertResult);
	return Array;
}
void USortPluginBPLibrary::PredicateSortStringRef(TArray<FString>& Array, const FStringSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArrayRef(Array, PredicateFunction, InvertResult);
}
TArray<FString> USortPluginBPLibrary::PredicateFilterString(const TArray<FString>& Array, const FStringFilterDelegate& PredicateFunction,
															bool InvertResult)
{
	return PredicateFilterArray(Array, PredicateFunction, InvertResult);
}

TArray<FVector> USortPluginBPLibrary::PredicateSortVector(TArray<FVector> Array, const FVectorSortDelegate& PredicateFunction,
														  bool InvertResult)
{
	PredicateSortArray(Array, PredicateFunction, InvertResult);
	return Array;
}
void USortPluginBPLibrary::PredicateSortVectorRef(TArray<FVector>& Array, const FVectorSortDelegate& PredicateFunction, bool InvertResult)
{
	PredicateSortArrayRef(Array, PredicateFunction, InvertResult);
}
TArray<FVector> USortPluginBPLibrary::PredicateFilterVector(const TArray<FVector>& Array, const FVectorFilterDelegate& PredicateFunction,
															bool InvertResult)
{
	return PredicateFilterArray(Array, PredicateFunction, InvertResult);
}

// ---- Clamping ----

void USortPluginBPLibrary::ClampFloatRef(TArray<float>& Array, float Min, float Max) { ClampArray(Array, Min, Max); }
TArray<float> USortPluginBPLibrary::ClampFloat(TArray<float> Array, float Min, float Max)
{
	// Both forms call ClampArray directly, so the treatment of the bounds is the same whether the
	// caller's array or a copy is clamped.
	ClampArray(Array, Min, Max);
	return Array;
}
void USortPluginBPLibrary::ClampIntegerRef(TArray<int32>& Array, int32 Min, int32 Max) { ClampArray(Array, Min, Max); }
TArray<int32> USortPluginBPLibrary::ClampInteger(TArray<int32> Array, int32 Min, int32 Max)
{
	ClampArray(Array, Min, Max);
	return Array;
}
void USortPluginBPLibrary::ClampVectorSizeRef(TArray<FVector>& Array, float MinSize, float MaxSize, bool bOnly2D)
{
	// The bounds are checked in ClampVectorSizes, so the two forms agree on when the array is left
	// untouched.
	ClampVectorSizes(Array, MinSize, MaxSize, bOnly2D);
}
TArray<FVector> USortPluginBPLibrary::ClampVectorSize(TArray<FVector> Array, float MinSize, float MaxSize, bool bOnly2D)
{
	ClampVectorSizes(Array, MinSize, MaxSize, bOnly2D);
	return Array;
}

// ---- Nearest and farthest ----

void USortPluginBPLibrary::ClosestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Closest, float& Distance, int32& Index)
{
	// Index is set before the null check so that a missing Origin still reports "not found". On
	// that path Closest and Distance keep whatever the caller passed in, so test Index first.
	Index = INDEX_NONE;
	if (!Origin) return;
	const AActor& From = *Origin;
	// FindBest gets the measure and the comparison as separate functions. The comparison is
	// strict, so an actor at the same distance as the current best does not count as better.
	FindBest(
		Array, [&From](const AActor* A) { return ActorDistance(From, A); }, [](float D, float Best) { return D < Best; }, Closest, Distance,
		Index);
}
void USortPluginBPLibrary::FarthestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Farthest, float& Distance, int32& Index)
{
	Index = INDEX_NONE;
	if (!Origin) return;
	const AActor& From = *Origin;
	// Same measure as ClosestActor with the comparison turned round, so a change to how distance
	// is taken belongs in ActorDistance, which serves both.
	FindBest(
		Array, [&From](const AActor* A) { return ActorDistance(From, A); }, [](float D, float Best) { return D > Best; }, Farthest, Distance,
		Index);
}

void USortPluginBPLibrary::ClosestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Closest, float& Distance, int32& Index)
{
	// Origin is a value and cannot be null, so there is no early return and the outputs are left
	// entirely to FindBest.
	FindBest(
		Array, [&Origin](const FVector& V) { return FVector::Dist(V, Origin); }, [](float D, float Best) { return D < Best; }, Closest, Distance,
		Index);
}
void USortPluginBPLibrary::FarthestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Farthest, float& Distance, int32& Index)
{
	// Only the direction of the comparison differs from ClosestLocation; the distance is the full
	// 3D one in both.
	FindBest(
		Array, [&Origin](const FVector& V) { return FVector::Dist(V, Origin); }, [](float D, float Best) { return D > Best; }, Farthest,
		Distance, Index);
}

// ---- Extraction ----

TArray<AActor*> USortPluginBPLibrary::ExtractActor(const TArray<AActor*>& Array, int32 StartIndex, int32 EndIndex)
{
	// The indexes are passed on unchecked. ExtractRange decides how they are read, so the rule for
	// bounds is shared by the element types below.
	return ExtractRange(Array, StartIndex, EndIndex);
}
TArray<float> USortPluginBPLibrary::ExtractFloat(const TArray<float>& Array, int32 StartIndex, int32 EndIndex)
{
	return ExtractRange(Array, StartIndex, EndIndex);
}
TArray<int32> USortPluginBPLibrary::ExtractInteger(const TArray<int32>& Array, int32 StartIndex, int32 EndIndex)
{
	return ExtractRange(Array, StartIndex, EndIndex);
}
TArray<FName> USortPluginBPLibrary::ExtractName(const TArray<FName>& Array, int32 StartIndex, int32 EndIndex)
{
	return ExtractRange(Array, StartIndex, EndIndex);
}
TArray<UObject*> USortPluginBPLibrary::ExtractObject(const TArray<UObject*>& Array, int32 StartIndex, int32 EndIndex)
{
	return ExtractRange(Array, StartIndex, EndIndex);
}
TArray<FString> USortPluginBPLibrary::ExtractString(const TArray<FString>& Array, int32 StartIndex, int32 EndIndex)
{
	return ExtractRange(Array, StartIndex, EndIndex);
}
TArray<FVector> USortPluginBPLibrary::ExtractVector(const TArray<FVector>& Array, int32 StartIndex, int32 EndIndex)
{
	return ExtractRange(Array, StartIndex, EndIndex);
}

// ---- Regular-expression selection ----

FString USortPluginBPLibrary::FilterMatch(const TArray<FString>& Array, FString Pattern, bool& bFound, int32& Index)
{
	// The pattern is built once, outside the loop, because it is the same for each element; only
	// the matcher depends on the text.
	const FRegexPattern Regex(Pattern);
	bFound = false;
	Index = 0;
	for (int32 I = 0; I < Array.Num(); ++I)
	{
		// A matcher belongs to one input string, so each element gets a new one. FindNext looks
		// for the pattern anywhere in the text: "an" selects "banana", while "^an" does not.
		if (FRegexMatcher(Regex, Array[I]).FindNext())
		{
			bFound = true;
			Index = I;
			// Returning here makes the result the first match in array order; later elements are
			// not tested.
			return Array[I];
		}
	}
	// An empty string alone does not mean failure, since the pattern "^$" can match an empty
	// element. Callers should tell the cases apart by bFound or by Index being INDEX_NONE.
	Index = INDEX_NONE;
	return FString();
}

TArray<FString> USortPluginBPLibrary::FilterMatches(const TArray<FString>& Array, FString Pattern, bool& bFound, TArray<int32>& Indexes)
{
	const FRegexPattern Regex(Pattern);
	bFound = false;
	TArray<FString> Result;
	for (int32 I = 0; I < Array.Num(); ++I)
	{
		// The same search as in FilterMatch, but the loop goes on to the end, so elements that
		// match are gathered in array order.
		if (FRegexMatcher(Regex, Array[I]).FindNext())
		{
			Result.Add(Array[I]);
			// Text and position are added in the same step. For "cat", "dog", "cow" and the
			// pattern "^c", this adds 0 and 2.
			Indexes.Add(I);
			bFound = true;
		}
	}
	return Result;
}

// ---- Smallest and largest, rescaling, averages ----

int32 USortPluginBPLibrary::MaximumFloatIndex(const TArray<float>& Array) { return MaximumIndex(Array); }
int32 USortPluginBPLibrary::MaximumIntegerIndex(const TArray<int32>& Array) { return MaximumIndex(Array); }
int32 USortPluginBPLibrary::MinimumFloatIndex(const TArray<float>& Array) { return MinimumIndex(Array); }
int32 USortPluginBPLibrary::MinimumIntegerIndex(const TArray<int32>& Array) { return MinimumIndex(Array); }

// Divides by the largest value, not by the spread, so only a smallest value of 0 maps
// the largest onto Max.
TArray<float> USortPluginBPLibrary::MinMaxFloatNormalization(const TArray<float>& Array, float Min, float Max)
{
	TArray<float> Result;
	// The empty array must return first, because the index lookups below are used directly as
	// subscripts.
	if (Array.Num() == 0) return Result;
	const float Lo = Array[MinimumIndex(Array)];
	const float Hi = Array[MaximumIndex(Array)];
	// A largest value of 0 or NaN is replaced by 1 to keep the division defined. The offsets are
	// then not scaled down: -4 and 0 mapped to the range 0 to 1 give 0 and 4.
	const float Reciprocal = 1.f / ((Hi == 0.f || FMath::IsNaN(Hi)) ? 1.f : Hi);
	const float Range = Max - Min;
	Result.Reserve(Array.Num());
	// The smallest value lands on Min. For 0, 5, 10 and the range 0 to 100 the results are 0, 50,
	// 100; for 5, 10 and the range 0 to 1 they are 0 and 0.5, because 5 is divided by 10.
	for (const float X : Array) Result.Add(((X - Lo) * Reciprocal) * Range + Min);
	return Result;
}

// As the float form; the differences are taken in 64 bits (they can exceed int32), and
// a result outside int32 converts as the platform's truncation does (to MIN_int32).
TArray<int32> USortPluginBPLibrary::MinMaxIntegerNormalization(const TArray<int32>& Array, int32 Min, int32 Max)
{
	TArray<int32> Result;
	if (Array.Num() == 0) return Result;
	const int32 Lo = Array[MinimumIndex(Array)];
	const int32 Hi = Array[MaximumIndex(Array)];
	// The zero test is made on the integer, before conversion. An int32 cannot be NaN, so one test
	// is enough here.
	const float Reciprocal = 1.f / (Hi == 0 ? 1.f : static_cast<float>(Hi));
	const float Range = static_cast<float>(static_cast<int64>(Max) - static_cast<int64>(Min));
	const float Base = static_cast<float>(Min);
	Result.Reserve(Array.Num());
	for (const int32 X : Array)
	{
		const float Offset = static_cast<float>(static_cast<int64>(X) - static_cast<int64>(Lo));
		// The fraction is cut off towards zero, not rounded: for 0, 3, 8 and the range 0 to 10,
		// the middle value is 0.375 * 10 = 3.75 and becomes 3.
		Result.Add(FMath::TruncToInt((Offset * Reciprocal) * Range + Base));
	}
	return Result;
}

float USortPluginBPLibrary::AverageFloat(const TArray<float>& Array) { return Average(Array); }
// The result is a float for integers too, so the return type leaves room for a fraction.
float USortPluginBPLibrary::AverageInteger(const TArray<int32>& Array) { return Average(Array); }

// ---- Delegate signatures and the library's reflection ----

IMPLEMENT_QLX_DELEGATE(FIntSortDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FFloatSortDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FStringSortDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FNameSortDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FVectorSortDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FActorSortDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FObjectSortDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FIntFilterDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FFloatFilterDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FStringFilterDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FNameFilterDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FVectorFilterDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FActorFilterDelegate, SORTPLUGIN_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FObjectFilterDelegate, SORTPLUGIN_PACKAGE)

IMPLEMENT_QLX_CLASS(USortPluginBPLibrary, SORTPLUGIN_PACKAGE, CLASS_None, nullptr)
{
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public | FUNC_Final;
	// Pure includes the Callable flags and adds BlueprintPure, which gives a node without
	// execution pins.
	constexpr EFunctionFlags Pure = Callable | FUNC_BlueprintPure;

	// These lists name parameters in the order of the C++ signatures, so a renamed or reordered
	// parameter must be changed here as well. Each list's backing array lives as long as the list,
	// that is, to the end of this block.
	const std::initializer_list<const TCHAR*> ArrayOnly = {TEXT("Array")};
	const std::initializer_list<const TCHAR*> ArrayActorAscending = {TEXT("Array"), TEXT("Actor"), TEXT("bIsAscending")};
	const std::initializer_list<const TCHAR*> ArrayAscending = {TEXT("Array"), TEXT("bIsAscending")};
	const std::initializer_list<const TCHAR*> ArrayOriginAscending = {TEXT("Array"), TEXT("Origin"), TEXT("bIsAscending")};
	const std::initializer_list<const TCHAR*> Random = {TEXT("Size"), TEXT("MinValue"), TEXT("MaxValue")};
	// Serves both sorts and filters, because their signatures use the same three parameter names.
	const std::initializer_list<const TCHAR*> Predicate = {TEXT("Array"), TEXT("PredicateFunction"), TEXT("InvertResult")};
	const std::initializer_list<const TCHAR*> ArrayMinMax = {TEXT("Array"), TEXT("Min"), TEXT("Max")};
	const std::initializer_list<const TCHAR*> VectorSize = {TEXT("Array"), TEXT("MinSize"), TEXT("MaxSize"), TEXT("bOnly2D")};
	const std::initializer_list<const TCHAR*> Range = {TEXT("Array"), TEXT("StartIndex"), TEXT("EndIndex")};

	// Sort by a built-in key
	QLX_FUNCTION(SortActor, Callable, ArrayActorAscending);
	// The Ref form is a function of its own with the same parameter names, so both variants need a
	// row.
	QLX_FUNCTION(SortActorRef, Callable, ArrayActorAscending);
	QLX_FUNCTION(SortFloat, Callable, ArrayAscending);
	QLX_FUNCTION(SortFloatRef, Callable, ArrayAscending);
	QLX_FUNCTION(SortInteger, Callable, ArrayAscending);
	QLX_FUNCTION(SortIntegerRef, Callable, ArrayAscending);
	QLX_FUNCTION(SortName, Callable, ArrayAscending);
	QLX_FUNCTION(SortNameRef, Callable, ArrayAscending);
	QLX_FUNCTION(SortString, Callable, ArrayAscending);
	QLX_FUNCTION(SortStringRef, Callable, ArrayAscending);
	QLX_FUNCTION(SortVector, Callable, ArrayOriginAscending);
	QLX_FUNCTION(SortVectorRef, Callable, ArrayOriginAscending);

	// Reverse
	QLX_FUNCTION(ReverseActor, Callable, ArrayOnly);
	QLX_FUNCTION(ReverseFloat, Callable, ArrayOnly);
	QLX_FUNCTION(ReverseInteger, Callable, ArrayOnly);
	QLX_FUNCTION(ReverseName, Callable, ArrayOnly);
	QLX_FUNCTION(ReverseObject, Callable, ArrayOnly);
	QLX_FUNCTION(ReverseString, Callable, ArrayOnly);
	QLX_FUNCTION(ReverseVector, Callable, ArrayOnly);

	// Random arrays
	QLX_FUNCTION(RandomFloat, Pure, Random);
	// Blueprint evaluates a pure node again for each node that pulls from it, so two consumers of
	// one random node can receive different arrays. Store the result in a variable to reuse it.
	QLX_FUNCTION(RandomInteger, Pure, Random);
	QLX_FUNCTION(RandomVector, Pure, Random);

	// Set conversion
	QLX_FUNCTION(ToActorSet, Callable, ArrayOnly);
	QLX_FUNCTION(ToFloatSet, Callable, ArrayOnly);
	QLX_FUNCTION(ToIntegerSet, Callable, ArrayOnly);
	QLX_FUNCTION(ToNameSet, Callable, ArrayOnly);
	QLX_FUNCTION(ToObjectSet, Callable, ArrayOnly);
	QLX_FUNCTION(ToStringSet, Callable, ArrayOnly);
	QLX_FUNCTION(ToVectorSet, Callable, ArrayOnly);

	// String splitting
	QLX_FUNCTION(SplitString, Pure, {TEXT("String"), TEXT("Separator"), TEXT("SearchCase"), TEXT("RemoveEmptyString")});

	// Sort and filter by a predicate
	QLX_FUNCTION(PredicateSortActor, Callable, Predicate);
	// Each element type has three rows in this group: the plain sort, the Ref sort and the filter.
	QLX_FUNCTION(PredicateSortActorRef, Callable, Predicate);
	QLX_FUNCTION(PredicateFilterActor, Callable, Predicate);
	QLX_FUNCTION(PredicateSortFloat, Callable, Predicate);
	QLX_FUNCTION(PredicateSortFloatRef, Callable, Predicate);
	QLX_FUNCTION(PredicateFilterFloat, Callable, Predicate);
	QLX_FUNCTION(PredicateSortInteger, Callable, Predicate);
	QLX_FUNCTION(PredicateSortIntegerRef, Callable, Predicate);
	QLX_FUNCTION(PredicateFilterInteger, Callable, Predicate);
	QLX_FUNCTION(PredicateSortName, Callable, Predicate);
	QLX_FUNCTION(PredicateSortNameRef, Callable, Predicate);
	QLX_FUNCTION(PredicateFilterName, Callable, Predicate);
	QLX_FUNCTION(PredicateSortObject, Callable, Predicate);
	QLX_FUNCTION(PredicateSortObjectRef, Callable, Predicate);
	QLX_FUNCTION(PredicateFilterObject, Callable, Predicate);
	QLX_FUNCTION(PredicateSortString, Callable, Predicate);
	QLX_FUNCTION(PredicateSortStringRef, Callable, Predicate);
	QLX_FUNCTION(PredicateFilterString, Callable, Predicate);
	QLX_FUNCTION(PredicateSortVector, Callable, Predicate);
	QLX_FUNCTION(PredicateSortVectorRef, Callable, Predicate);
	QLX_FUNCTION(PredicateFilterVector, Callable, Predicate);

	// Clamping
	QLX_FUNCTION(ClampFloat, Callable, ArrayMinMax);
	QLX_FUNCTION(ClampFloatRef, Callable, ArrayMinMax);
	QLX_FUNCTION(ClampInteger, Callable, ArrayMinMax);
	QLX_FUNCTION(ClampIntegerRef, Callable, ArrayMinMax);
	// Vector lengths need their own list, since the bounds have different names and there is a
	// fourth parameter, bOnly2D.
	QLX_FUNCTION(ClampVectorSize, Callable, VectorSize);
	QLX_FUNCTION(ClampVectorSizeRef, Callable, VectorSize);

	// Nearest and farthest
	QLX_FUNCTION(ClosestActor, Callable, {TEXT("Array"), TEXT("Origin"), TEXT("Closest"), TEXT("Distance"), TEXT("Index")});
	// Output parameters are named along with the inputs. The third name changes between Closest
	// and Farthest, so these lists are written in place.
	QLX_FUNCTION(FarthestActor, Callable, {TEXT("Array"), TEXT("Origin"), TEXT("Farthest"), TEXT("Distance"), TEXT("Index")});
	QLX_FUNCTION(ClosestLocation, Callable, {TEXT("Array"), TEXT("Origin"), TEXT("Closest"), TEXT("Distance"), TEXT("Index")});
	QLX_FUNCTION(FarthestLocation, Callable, {TEXT("Array"), TEXT("Origin"), TEXT("Farthest"), TEXT("Distance"), TEXT("Index")});

	// Extraction
	QLX_FUNCTION(ExtractActor, Callable, Range);
	QLX_FUNCTION(ExtractFloat, Callable, Range);
	QLX_FUNCTION(ExtractInteger, Callable, Range);
	QLX_FUNCTION(ExtractName, Callable, Range);
	QLX_FUNCTION(ExtractObject, Callable, Range);
	QLX_FUNCTION(ExtractString, Callable, Range);
	QLX_FUNCTION(ExtractVector, Callable, Range);

	// Regular-expression selection
	QLX_FUNCTION(FilterMatch, Callable, {TEXT("Array"), TEXT("Pattern"), TEXT("bFound"), TEXT("Index")});
	// Differs from the row above in its last name: this function reports an array of positions,
	// not a single one.
	QLX_FUNCTION(FilterMatches, Callable, {TEXT("Array"), TEXT("Pattern"), TEXT("bFound"), TEXT("Indexes")});

	// Smallest and largest, rescaling, averages
	QLX_FUNCTION(MaximumFloatIndex, Callable, ArrayOnly);
	QLX_FUNCTION(MaximumIntegerIndex, Callable, ArrayOnly);
	QLX_FUNCTION(MinimumFloatIndex, Callable, ArrayOnly);
	QLX_FUNCTION(MinimumIntegerIndex, Callable, ArrayOnly);
	// Rescaling shares its list with clamping because both take an array, Min and Max, though here
	// the bounds are a target range and not limits.
	QLX_FUNCTION(MinMaxFloatNormalization, Callable, ArrayMinMax);
	QLX_FUNCTION(MinMaxIntegerNormalization, Callable, ArrayMinMax);
	QLX_FUNCTION(AverageFloat, Callable, ArrayOnly);
	QLX_FUNCTION(AverageInteger, Callable, ArrayOnly);
}
