/*
 * Declares stateless array helpers for Blueprint graphs, together with the dynamic delegates
 * through which a graph supplies its own ordering or test. Blueprint functions cannot be
 * overloaded, so an operation is repeated for each element type with the type in its name.
 * Functions ending in Ref return nothing and work on the caller's array through a non-const
 * reference; their counterparts take the array by value and return the result, leaving the
 * caller's array as it was. Predicate functions get each decision from a delegate that answers
 * through its Result reference.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/CoreEnums.h"
#include "UObject/Registration.h"

// Blueprint predicates: a sort delegate sets Result when A belongs before B, a
// filter delegate when Value passes.
DECLARE_DYNAMIC_DELEGATE_ThreeParams(FIntSortDelegate, const int32&, A, const int32&, B, bool&, Result);
// A predicate describes a consistent order only if it answers false for equal values: "A < B" puts
// neither of two 3s before the other, while "A <= B" claims that each goes before the other.
DECLARE_DYNAMIC_DELEGATE_ThreeParams(FFloatSortDelegate, const float&, A, const float&, B, bool&, Result);
// Strings are handed over by value, unlike the other value types. The parameter types are part of
// the delegate's signature, so changing them here also affects the functions bound to it.
DECLARE_DYNAMIC_DELEGATE_ThreeParams(FStringSortDelegate, FString, A, FString, B, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_ThreeParams(FNameSortDelegate, const FName&, A, const FName&, B, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_ThreeParams(FVectorSortDelegate, const FVector&, A, const FVector&, B, bool&, Result);
// The arrays hold AActor*, but the predicate sees const AActor*, so a C++ function bound here
// cannot change the actors through its parameters while they are being ordered.
DECLARE_DYNAMIC_DELEGATE_ThreeParams(FActorSortDelegate, const AActor*, A, const AActor*, B, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_ThreeParams(FObjectSortDelegate, const UObject*, A, const UObject*, B, bool&, Result);

// A filter judges one element at a time and sees neither its index nor its neighbours, so a test
// that depends on position cannot be expressed through these delegates alone.
DECLARE_DYNAMIC_DELEGATE_TwoParams(FIntFilterDelegate, const int32&, Value, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FFloatFilterDelegate, const float&, Value, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FStringFilterDelegate, FString, Value, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FNameFilterDelegate, const FName&, Value, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FVectorFilterDelegate, const FVector&, Value, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FActorFilterDelegate, const AActor*, Value, bool&, Result);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FObjectFilterDelegate, const UObject*, Value, bool&, Result);

// Sorting, reversing, filtering, selection and statistics over arrays of actors,
// floats, integers, names, objects, strings and vectors, for Blueprint graphs.
UCLASS()
class USortPluginBPLibrary : public UBlueprintFunctionLibrary
{
	// The arguments repeat this class and its direct base, so they have to follow any change to
	// the class line above.
	DECLARE_CLASS_BODY(USortPluginBPLibrary, UBlueprintFunctionLibrary)
public:
	// ---- Sort by a built-in key; not stable ----

	// By distance to Actor; a null Actor sorts nothing, a null element is at distance 0.
	UFUNCTION(BlueprintCallable)
	static TArray<AActor*> SortActor(TArray<AActor*> Array, AActor* const& Actor, bool bIsAscending = true);
	// Actor is the point that distances are measured from, not an element to look for. The pointer
	// itself is passed by const reference, so the call cannot make the caller's variable point
	// elsewhere.
	UFUNCTION(BlueprintCallable)
	static void SortActorRef(TArray<AActor*>& Array, AActor* const& Actor, bool bIsAscending = true);

	// Ascending is the default: 3, 1, 2 comes back as 1, 2, 3, and with bIsAscending false as 3,
	// 2, 1.
	UFUNCTION(BlueprintCallable)
	static TArray<float> SortFloat(TArray<float> Array, bool bIsAscending = true);
	UFUNCTION(BlueprintCallable)
	static void SortFloatRef(TArray<float>& Array, bool bIsAscending = true);
	// The lack of stability cannot be noticed here, since two equal integers are
	// indistinguishable. It matters for keys that different elements can share, such as two actors
	// at the same distance.
	UFUNCTION(BlueprintCallable)
	static TArray<int32> SortInteger(TArray<int32> Array, bool bIsAscending = true);
	UFUNCTION(BlueprintCallable)
	static void SortIntegerRef(TArray<int32>& Array, bool bIsAscending = true);
	UFUNCTION(BlueprintCallable)
	static TArray<FName> SortName(TArray<FName> Array, bool bIsAscending = true);
	UFUNCTION(BlueprintCallable)
	static void SortNameRef(TArray<FName>& Array, bool bIsAscending = true);
	UFUNCTION(BlueprintCallable)
	static TArray<FString> SortString(TArray<FString> Array, bool bIsAscending = true);
	UFUNCTION(BlueprintCallable)
	static void SortStringRef(TArray<FString>& Array, bool bIsAscending = true);
	// Vectors have no natural order, so the caller must supply the point they are ranked from;
	// Origin has no default. Seen from (0,0,0), the vectors (1,0,0) and (0,1,0) are equally far
	// away, and an unstable sort may return such a pair in either order.
	UFUNCTION(BlueprintCallable)
	static TArray<FVector> SortVector(TArray<FVector> Array, FVector Origin, bool bIsAscending = true);
	UFUNCTION(BlueprintCallable)
	static void SortVectorRef(TArray<FVector>& Array, FVector Origin, bool bIsAscending = true);

	// ---- Reverse ----

	UFUNCTION(BlueprintCallable)
	static TArray<AActor*> ReverseActor(const TArray<AActor*>& Array);
	// The input is const and the result is a separate array: 1, 2, 3 gives 3, 2, 1. There is no
	// Ref form in this group, so a graph that wants its own array reversed has to assign the
	// result back.
	UFUNCTION(BlueprintCallable)
	static TArray<float> ReverseFloat(const TArray<float>& Array);
	UFUNCTION(BlueprintCallable)
	static TArray<int32> ReverseInteger(const TArray<int32>& Array);
	UFUNCTION(BlueprintCallable)
	static TArray<FName> ReverseName(const TArray<FName>& Array);
	// Only the pointers are put in a new order; the result refers to the same objects as the
	// input.
	UFUNCTION(BlueprintCallable)
	static TArray<UObject*> ReverseObject(const TArray<UObject*>& Array);
	UFUNCTION(BlueprintCallable)
	static TArray<FString> ReverseString(const TArray<FString>& Array);
	UFUNCTION(BlueprintCallable)
	static TArray<FVector> ReverseVector(const TArray<FVector>& Array);

	// ---- Random arrays, from the process-wide generator ----

	UFUNCTION(BlueprintPure)
	static TArray<float> RandomFloat(int32 Size, float MinValue, float MaxValue);
	// A pure node has no execution pin and is evaluated again for each executed node that reads
	// it, so two readers can get different arrays. Store the result in a variable when several
	// nodes must see the same numbers. Each draw also advances the generator that other code in
	// the process shares.
	UFUNCTION(BlueprintPure)
	static TArray<int32> RandomInteger(int32 Size, int32 MinValue, int32 MaxValue);
	UFUNCTION(BlueprintPure)
	static TArray<FVector> RandomVector(int32 Size, FVector MinValue, FVector MaxValue);

	// ---- Set conversion, members in order of first appearance ----

	UFUNCTION(BlueprintCallable)
	static TSet<AActor*> ToActorSet(const TArray<AActor*>& Array);
	// Repeated values collapse into one member: 5, 2, 5 gives 5, 2. Floats count as equal only
	// when they compare exactly equal, so values that differ by a small rounding error remain
	// separate members.
	UFUNCTION(BlueprintCallable)
	static TSet<float> ToFloatSet(const TArray<float>& Array);
	UFUNCTION(BlueprintCallable)
	static TSet<int32> ToIntegerSet(const TArray<int32>& Array);
	UFUNCTION(BlueprintCallable)
	static TSet<FName> ToNameSet(const TArray<FName>& Array);
	// Membership goes by pointer, so two distinct objects with identical contents are both kept.
	UFUNCTION(BlueprintCallable)
	static TSet<UObject*> ToObjectSet(const TArray<UObject*>& Array);
	UFUNCTION(BlueprintCallable)
	static TSet<FString> ToStringSet(const TArray<FString>& Array);
	UFUNCTION(BlueprintCallable)
	static TSet<FVector> ToVectorSet(const TArray<FVector>& Array);

	// ---- String splitting ----

	UFUNCTION(BlueprintPure)
	static TArray<FString> SplitString(FString String, const FString& Separator, TEnumAsByte<ESearchCase::Type> SearchCase,
									   bool RemoveEmptyString);

	// ---- Sort and filter by a Blueprint predicate ----

	UFUNCTION(BlueprintCallable)
	static TArray<AActor*> PredicateSortActor(TArray<AActor*> Array, const FActorSortDelegate& PredicateFunction, bool InvertResult = false);
	// Reorders the caller's own array; use PredicateSortActor where the original order is still
	// needed afterwards.
	UFUNCTION(BlueprintCallable)
	static void PredicateSortActorRef(TArray<AActor*>& Array, const FActorSortDelegate& PredicateFunction, bool InvertResult = false);
	// The source array is const and the passing elements come back in a new array. Filters have no
	// Ref form, unlike the sorts beside them.
	UFUNCTION(BlueprintCallable)
	static TArray<AActor*> PredicateFilterActor(const TArray<AActor*>& Array, const FActorFilterDelegate& PredicateFunction,
												bool InvertResult = false);

	UFUNCTION(BlueprintCallable)
	static TArray<float> PredicateSortFloat(TArray<float> Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static void PredicateSortFloatRef(TArray<float>& Array, const FFloatSortDelegate& PredicateFunction, bool InvertResult = false);
	// With a predicate that sets Result to "Value > 0", the array 1, -2, 3 yields 1, 3.
	// InvertResult asks for the opposite choice, here -2, which saves binding a second, negated
	// predicate.
	UFUNCTION(BlueprintCallable)
	static TArray<float> PredicateFilterFloat(const TArray<float>& Array, const FFloatFilterDelegate& PredicateFunction, bool InvertResult = false);

	UFUNCTION(BlueprintCallable)
	static TArray<int32> PredicateSortInteger(TArray<int32> Array, const FIntSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static void PredicateSortIntegerRef(TArray<int32>& Array, const FIntSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static TArray<int32> PredicateFilterInteger(const TArray<int32>& Array, const FIntFilterDelegate& PredicateFunction, bool InvertResult = false);

	UFUNCTION(BlueprintCallable)
	static TArray<FName> PredicateSortName(TArray<FName> Array, const FNameSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static void PredicateSortNameRef(TArray<FName>& Array, const FNameSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static TArray<FName> PredicateFilterName(const TArray<FName>& Array, const FNameFilterDelegate& PredicateFunction, bool InvertResult = false);

	UFUNCTION(BlueprintCallable)
	static TArray<UObject*> PredicateSortObject(TArray<UObject*> Array, const FObjectSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static void PredicateSortObjectRef(TArray<UObject*>& Array, const FObjectSortDelegate& PredicateFunction, bool InvertResult = false);
	// The result holds the same object pointers as the input; filtering creates no new objects.
	UFUNCTION(BlueprintCallable)
	static TArray<UObject*> PredicateFilterObject(const TArray<UObject*>& Array, const FObjectFilterDelegate& PredicateFunction,
												  bool InvertResult = false);

	UFUNCTION(BlueprintCallable)
	static TArray<FString> PredicateSortString(TArray<FString> Array, const FStringSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static void PredicateSortStringRef(TArray<FString>& Array, const FStringSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static TArray<FString> PredicateFilterString(const TArray<FString>& Array, const FStringFilterDelegate& PredicateFunction,
												 bool InvertResult = false);

	UFUNCTION(BlueprintCallable)
	static TArray<FVector> PredicateSortVector(TArray<FVector> Array, const FVectorSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static void PredicateSortVectorRef(TArray<FVector>& Array, const FVectorSortDelegate& PredicateFunction, bool InvertResult = false);
	UFUNCTION(BlueprintCallable)
	static TArray<FVector> PredicateFilterVector(const TArray<FVector>& Array, const FVectorFilterDelegate& PredicateFunction,
												 bool InvertResult = false);

	// ---- Clamping ----

	UFUNCTION(BlueprintCallable)
	static TArray<float> ClampFloat(TArray<float> Array, float Min, float Max);
	// Values outside the range move to its nearest end and the rest stay: with Min 0 and Max 10,
	// the array -5, 4, 12 becomes 0, 4, 10. The number of elements does not change.
	UFUNCTION(BlueprintCallable)
	static void ClampFloatRef(TArray<float>& Array, float Min, float Max);
	UFUNCTION(BlueprintCallable)
	static TArray<int32> ClampInteger(TArray<int32> Array, int32 Min, int32 Max);
	UFUNCTION(BlueprintCallable)
	static void ClampIntegerRef(TArray<int32>& Array, int32 Min, int32 Max);
	// The limits apply to a vector's length, not to its components: (3,4,0) has length 5, so a
	// MaxSize of 2.5 gives (1.5,2,0) in the same direction. With bOnly2D the length in the XY
	// plane is what counts.
	UFUNCTION(BlueprintCallable)
	static TArray<FVector> ClampVectorSize(TArray<FVector> Array, float MinSize, float MaxSize, bool bOnly2D = false);
	UFUNCTION(BlueprintCallable)
	static void ClampVectorSizeRef(TArray<FVector>& Array, float MinSize, float MaxSize, bool bOnly2D = false);

	// ---- Nearest and farthest ----

	// A null Origin sets Index to -1 and writes nothing else; null elements are at distance 0.
	UFUNCTION(BlueprintCallable)
	static void ClosestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Closest, float& Distance, int32& Index);
	// The three outputs describe one element: the actor, its distance and its position in Array.
	// Check Index before using the others, because after a null Origin they still hold what the
	// caller had in them.
	UFUNCTION(BlueprintCallable)
	static void FarthestActor(const TArray<AActor*>& Array, AActor* const& Origin, AActor*& Farthest, float& Distance, int32& Index);
	// Origin is a plain value here, so the null case of the actor versions does not arise.
	UFUNCTION(BlueprintCallable)
	static void ClosestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Closest, float& Distance, int32& Index);
	UFUNCTION(BlueprintCallable)
	static void FarthestLocation(const TArray<FVector>& Array, FVector Origin, FVector& Farthest, float& Distance, int32& Index);

	// ---- Extraction of StartIndex..EndIndex, both included ----

	UFUNCTION(BlueprintCallable)
	static TArray<AActor*> ExtractActor(const TArray<AActor*>& Array, int32 StartIndex, int32 EndIndex);
	// The range holds EndIndex - StartIndex + 1 elements: from 10, 20, 30, 40, 50, indexes 1 to 3
	// give 20, 30, 40, and equal indexes select a single element.
	UFUNCTION(BlueprintCallable)
	static TArray<float> ExtractFloat(const TArray<float>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable)
	static TArray<int32> ExtractInteger(const TArray<int32>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable)
	static TArray<FName> ExtractName(const TArray<FName>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable)
	static TArray<UObject*> ExtractObject(const TArray<UObject*>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable)
	static TArray<FString> ExtractString(const TArray<FString>& Array, int32 StartIndex, int32 EndIndex);
	UFUNCTION(BlueprintCallable)
	static TArray<FVector> ExtractVector(const TArray<FVector>& Array, int32 StartIndex, int32 EndIndex);

	// ---- Regular-expression selection (ICU syntax, case-sensitive, a match anywhere) ----

	UFUNCTION(BlueprintCallable)
	static FString FilterMatch(const TArray<FString>& Array, FString Pattern, bool& bFound, int32& Index);
	// Indexes refers to positions in Array, not in the result: "cat", "dog", "cow" with the
	// pattern "^c" gives "cat", "cow" and the indexes 0, 2. Since a match anywhere counts, a test
	// of the whole string needs both ^ and $.
	UFUNCTION(BlueprintCallable)
	static TArray<FString> FilterMatches(const TArray<FString>& Array, FString Pattern, bool& bFound, TArray<int32>& Indexes);

	// ---- Smallest and largest, rescaling, averages ----

	UFUNCTION(BlueprintCallable)
	static int32 MaximumFloatIndex(const TArray<float>& Array);
	// Returns a position, not the value: 4, 9, 2 gives 1, and the caller reads the 9 from the
	// array.
	UFUNCTION(BlueprintCallable)
	static int32 MaximumIntegerIndex(const TArray<int32>& Array);
	UFUNCTION(BlueprintCallable)
	static int32 MinimumFloatIndex(const TArray<float>& Array);
	UFUNCTION(BlueprintCallable)
	static int32 MinimumIntegerIndex(const TArray<int32>& Array);
	// Rescales linearly so that the smallest element lands on Min and the largest on Max: 2, 4, 6
	// with the range 0 to 1 gives 0, 0.5, 1.
	UFUNCTION(BlueprintCallable)
	static TArray<float> MinMaxFloatNormalization(const TArray<float>& Array, float Min, float Max);
	// The results are whole numbers, so positions between the ends can lose their fraction:
	// rescaling 2, 3, 4 to 0 to 5 puts the 3 at 2.5, which an int32 cannot hold.
	UFUNCTION(BlueprintCallable)
	static TArray<int32> MinMaxIntegerNormalization(const TArray<int32>& Array, int32 Min, int32 Max);
	UFUNCTION(BlueprintCallable)
	static float AverageFloat(const TArray<float>& Array);
	// Returns a float so that the fraction survives: 1 and 2 average to 1.5. A float represents
	// every integer exactly only up to 16,777,216, so larger averages may be rounded.
	UFUNCTION(BlueprintCallable)
	static float AverageInteger(const TArray<int32>& Array);
};
