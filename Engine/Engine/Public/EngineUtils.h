#pragma once

#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

// Iterates the actors of a world that are of a class, in spawn order,
// skipping those pending kill. The actors are taken when the iterator is
// made; actors destroyed while iterating are skipped, new ones are not seen.
template <typename ActorType = AActor>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass())
	{
		UClass* Class = InClass.Get();
		if (InWorld && InWorld->PersistentLevel && Class)
		{
			for (AActor* Actor : InWorld->PersistentLevel->Actors)
				if (Actor && Actor->IsA(Class) && !Actor->IsPendingKill()) Actors.Add(Actor);
		}
		SkipInvalid();
	}
	explicit operator bool() const { return Index < Actors.Num(); }
	bool operator!() const { return !static_cast<bool>(*this); }
	TActorIterator& operator++()
	{
		++Index;
		SkipInvalid();
		return *this;
	}
	ActorType* operator*() const { return static_cast<ActorType*>(Actors[Index].Get()); }
	ActorType* operator->() const { return **this; }

private:
	void SkipInvalid()
	{
		while (Index < Actors.Num() && !Actors[Index].IsValid()) ++Index;
	}
	TArray<TWeakObjectPtr<AActor>> Actors;
	int32 Index = 0;
};

using FActorIterator = TActorIterator<AActor>;

// TActorIterator for range-based for loops.
template <typename ActorType = AActor>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, TSubclassOf<ActorType> InClass = ActorType::StaticClass())
	{
		for (TActorIterator<ActorType> It(InWorld, InClass); It; ++It) Actors.Add(*It);
	}
	ActorType* const* begin() const { return Actors.GetData(); }
	ActorType* const* end() const { return Actors.GetData() + Actors.Num(); }

private:
	TArray<ActorType*> Actors;
};
