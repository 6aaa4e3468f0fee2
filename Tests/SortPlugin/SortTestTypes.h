#pragma once

#include "ArrayComparator.h"
#include "ArrayFilter.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "SortPluginBPLibrary.h"

#include <random>

// Objects whose functions stand where Blueprint predicates would.
class UTestPredicates : public UObject
{
	DECLARE_CLASS_BODY(UTestPredicates, UObject)
public:
	int32 Calls = 0;
	// The object marks itself pending kill on this call (0: never).
	int32 DieOnCall = 0;
	// Incoming values of Result, for the functions that never assign it.
	TArray<bool> IncomingResults;
	TArray<FString> SeenStrings;
	TArray<const UObject*> SeenObjects;
	TArray<const AActor*> SeenActors;
	// An array the mutating predicate appends to while it is being sorted.
	TArray<int32>* Victim = nullptr;
	std::mt19937 Random{12345};

	void Count()
	{
		++Calls;
		if (DieOnCall > 0 && Calls == DieOnCall) MarkPendingKill();
	}

	void IntLess(const int32& A, const int32& B, bool& Result)
	{
		Count();
		Result = A < B;
	}
	void IntKeepResult(const int32&, const int32&, bool& Result)
	{
		Count();
		IncomingResults.Add(Result);
	}
	void IntRandom(const int32&, const int32&, bool& Result)
	{
		Count();
		Result = (Random() & 1u) != 0;
	}
	void IntAlways(const int32&, const int32&, bool& Result)
	{
		Count();
		Result = true;
	}
	void IntMutating(const int32& A, const int32& B, bool& Result)
	{
		Count();
		if (Victim)
		{
			for (int32 I = 0; I < 64; ++I) Victim->Add(-1);
		}
		Result = A < B;
	}
	void FloatLess(const float& A, const float& B, bool& Result)
	{
		Count();
		Result = A < B;
	}
	void FloatRandom(const float&, const float&, bool& Result)
	{
		Count();
		Result = (Random() % 3u) == 0;
	}
	void StringLess(FString A, FString B, bool& Result)
	{
		Count();
		SeenStrings.Add(A);
		Result = A.Compare(B, ESearchCase::CaseSensitive) < 0;
	}
	void StringRandom(FString, FString, bool& Result)
	{
		Count();
		Result = (Random() & 1u) != 0;
	}
	void NameLess(const FName& A, const FName& B, bool& Result)
	{
		Count();
		Result = A.Compare(B) < 0;
	}
	void VectorLessX(const FVector& A, const FVector& B, bool& Result)
	{
		Count();
		Result = A.X < B.X;
	}
	// Null first, then by name.
	void ObjectLess(const UObject* A, const UObject* B, bool& Result)
	{
		Count();
		SeenObjects.Add(A);
		SeenObjects.Add(B);
		Result = (!A && B) || (A && B && A->GetName().Compare(B->GetName(), ESearchCase::CaseSensitive) < 0);
	}

	// Null first, then by X of the location.
	void ActorLessX(const AActor* A, const AActor* B, bool& Result)
	{
		Count();
		Result = (!A && B) || (A && B && A->GetActorLocation().X < B->GetActorLocation().X);
	}
	void ActorIsSet(const AActor* Value, bool& Result)
	{
		Count();
		SeenActors.Add(Value);
		Result = Value != nullptr;
	}

	void IntIsEven(const int32& Value, bool& Result)
	{
		Count();
		Result = Value % 2 == 0;
	}
	void IntEvenMutating(const int32& Value, bool& Result)
	{
		Count();
		if (Victim)
		{
			for (int32 I = 0; I < 64; ++I) Victim->Add(-1);
		}
		Result = Value % 2 == 0;
	}
	void IntKeepFilter(const int32&, bool& Result)
	{
		Count();
		IncomingResults.Add(Result);
	}
	void FloatPositive(const float& Value, bool& Result)
	{
		Count();
		Result = Value > 0.f;
	}
	void StringAlways(FString Value, bool& Result)
	{
		Count();
		SeenStrings.Add(Value);
		Result = true;
	}
	void NameIsNone(const FName& Value, bool& Result)
	{
		Count();
		Result = Value.IsNone();
	}
	void VectorAboveGround(const FVector& Value, bool& Result)
	{
		Count();
		Result = Value.Z > 0.f;
	}
	void ObjectIsSet(const UObject* Value, bool& Result)
	{
		Count();
		SeenObjects.Add(Value);
		Result = Value != nullptr;
	}
};

// An actor with a root component, so that it has a location.
class ATestSpot : public AActor
{
	DECLARE_CLASS_BODY(ATestSpot, AActor)
public:
	ATestSpot()
	{
		Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
		RootComponent = Root;
	}
	USceneComponent* Root = nullptr;
};

// Implements both interfaces; registers only some of the events.
class UTestComparator : public UObject, public IArrayComparator, public IArrayFilter
{
	DECLARE_CLASS_BODY(UTestComparator, UObject)
public:
	bool CompareInteger(int32 A, int32 B) override { return A > B; }
	bool CompareString(const FString& A, const FString& B) override { return A.Len() < B.Len(); }
	bool FilterVector(const FVector& A) override { return A.Z > 0.f; }
	// Overridden natively but not registered: not an implementation of the event.
	bool CompareFloat(float, float) override { return true; }
};

// Implements the comparator and registers none of its events.
class UTestSilentComparator : public UObject, public IArrayComparator
{
	DECLARE_CLASS_BODY(UTestSilentComparator, UObject)
};
