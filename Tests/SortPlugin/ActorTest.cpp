#include "SortTestTypes.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	using Lib = USortPluginBPLibrary;

	class ActorFunctions : public ::testing::Test
	{
	protected:
		ATestSpot* Spot(float X, float Y = 0.f, float Z = 0.f) { return World.SpawnActorAt<ATestSpot>(FVector(X, Y, Z)); }
		FTestWorld World;
	};
}

TEST_F(ActorFunctions, SortByDistanceToTheReferenceActor)
{
	ATestSpot* Reference = Spot(0.f);
	ATestSpot* Near = Spot(0.f, 3.f, 4.f); // 5
	ATestSpot* Mid = Spot(-7.f);		   // 7
	ATestSpot* Far = Spot(30.f);		   // 30
	AActor* Rootless = World.SpawnActorAt<AActor>(FVector(100.f, 0.f, 0.f));
	ASSERT_TRUE(Reference && Near && Mid && Far && Rootless);
	ASSERT_EQ(Rootless->GetRootComponent(), nullptr);
	ASSERT_EQ(Near->GetActorLocation(), FVector(0.f, 3.f, 4.f));

	const TArray<AActor*> Input = {Far, Near, Mid};
	AActor* const Ref = Reference;
	EXPECT_EQ(Lib::SortActor(Input, Ref, true), TArray<AActor*>({Near, Mid, Far}));
	EXPECT_EQ(Lib::SortActor(Input, Ref, false), TArray<AActor*>({Far, Mid, Near}));
	EXPECT_EQ(Input, TArray<AActor*>({Far, Near, Mid}));

	// The reference itself, a null entry and an actor without root component (at the
	// world origin) are all at distance 0 here; they come first, in some order.
	TArray<AActor*> Mixed = {Far, Reference, Near, nullptr, Mid};
	Lib::SortActorRef(Mixed, Ref, true);
	ASSERT_EQ(Mixed.Num(), 5);
	EXPECT_EQ(TSet<AActor*>({Mixed[0], Mixed[1]}), TSet<AActor*>({Reference, nullptr}));
	EXPECT_EQ(Mixed[2], Near);
	EXPECT_EQ(Mixed[4], Far);

	AActor* const FromFar = Far;
	// Rootless counts as standing at the origin (30 away), not where it was spawned (70 away).
	EXPECT_EQ(Lib::SortActor({Mid, Near, Rootless}, FromFar, true), TArray<AActor*>({Rootless, Near, Mid}));

	// No reference actor: nothing is sorted, whatever the direction.
	AActor* const None = nullptr;
	for (const bool bAscending : {true, false})
	{
		EXPECT_EQ(Lib::SortActor(Input, None, bAscending), Input);
		TArray<AActor*> Unchanged = Input;
		Lib::SortActorRef(Unchanged, None, bAscending);
		EXPECT_EQ(Unchanged, Input);
		EXPECT_TRUE(Lib::SortActor({}, Ref, bAscending).IsEmpty());
		EXPECT_EQ(Lib::SortActor({Far}, Ref, bAscending), TArray<AActor*>({Far}));
	}
}

TEST_F(ActorFunctions, ClosestAndFarthestActors)
{
	ATestSpot* Origin = Spot(0.f);
	ATestSpot* A = Spot(10.f);
	ATestSpot* B = Spot(0.f, -2.f);
	ATestSpot* C = Spot(0.f, 10.f);
	AActor* const O = Origin;

	AActor* Best = nullptr;
	float Distance = -1.f;
	int32 Index = 99;
	Lib::ClosestActor({A, B, C}, O, Best, Distance, Index);
	EXPECT_EQ(Best, B);
	EXPECT_FLOAT_EQ(Distance, 2.f);
	EXPECT_EQ(Index, 1);
	Lib::FarthestActor({A, B, C}, O, Best, Distance, Index);
	EXPECT_EQ(Best, A) << "the first of equal distances";
	EXPECT_FLOAT_EQ(Distance, 10.f);
	EXPECT_EQ(Index, 0);

	// A null entry is at distance 0 and wins unless an earlier actor is at 0 as well.
	Lib::ClosestActor({A, nullptr, B}, O, Best, Distance, Index);
	EXPECT_EQ(Best, nullptr);
	EXPECT_EQ(Distance, 0.f);
	EXPECT_EQ(Index, 1);
	Lib::ClosestActor({A, Origin, nullptr}, O, Best, Distance, Index);
	EXPECT_EQ(Best, Origin);
	EXPECT_EQ(Index, 1);

	// A null origin: Index -1, nothing else written.
	AActor* const NoOrigin = nullptr;
	Best = C;
	Distance = 42.f;
	Lib::FarthestActor({A, B}, NoOrigin, Best, Distance, Index);
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(Best, C);
	EXPECT_EQ(Distance, 42.f);
	Index = 3;
	Lib::ClosestActor({A, B}, NoOrigin, Best, Distance, Index);
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(Best, C);

	// Empty: Index -1, Distance 0, the actor untouched.
	Lib::ClosestActor({}, O, Best, Distance, Index);
	EXPECT_EQ(Index, -1);
	EXPECT_EQ(Distance, 0.f);
	EXPECT_EQ(Best, C);
}

TEST_F(ActorFunctions, ReverseSetsAndExtraction)
{
	ATestSpot* A = Spot(1.f);
	ATestSpot* B = Spot(2.f);
	EXPECT_EQ(Lib::ReverseActor({A, nullptr, B}), TArray<AActor*>({B, nullptr, A}));
	EXPECT_EQ(Lib::ToActorSet({B, A, B, nullptr}).Array(), TArray<AActor*>({B, A, nullptr}));
	EXPECT_EQ(Lib::ExtractActor({A, B, nullptr}, 0, 1), TArray<AActor*>({A, B}));
	EXPECT_TRUE(Lib::ExtractActor({A, B}, 1, 1).IsEmpty());
}

TEST_F(ActorFunctions, PredicatesReceiveActorsAndNulls)
{
	UTestPredicates* Target = NewObject<UTestPredicates>();
	Target->AddToRoot();
	ATestSpot* A = Spot(5.f);
	ATestSpot* B = Spot(-5.f);
	ATestSpot* C = Spot(0.f);

	FActorSortDelegate Less;
	Less.BindUFunction(Target, FName(TEXT("ActorLessX")));
	EXPECT_EQ(Lib::PredicateSortActor({A, nullptr, B, C}, Less, false), TArray<AActor*>({nullptr, B, C, A}));
	TArray<AActor*> InPlace = {A, B, C};
	Lib::PredicateSortActorRef(InPlace, Less, true);
	EXPECT_EQ(InPlace, TArray<AActor*>({A, C, B}));

	FActorFilterDelegate IsSet;
	IsSet.BindUFunction(Target, FName(TEXT("ActorIsSet")));
	EXPECT_EQ(Lib::PredicateFilterActor({A, nullptr, B}, IsSet, false), TArray<AActor*>({A, B}));
	EXPECT_EQ(Target->SeenActors, TArray<const AActor*>({A, nullptr, B}));
	EXPECT_EQ(Lib::PredicateFilterActor({A, nullptr, B}, IsSet, true), TArray<AActor*>({nullptr}));

	// Unbound: the sort keeps a permutation, the filter keeps nothing (all when inverted).
	const FActorSortDelegate NoSort;
	const FActorFilterDelegate NoFilter;
	EXPECT_EQ(Lib::PredicateSortActor({A, B}, NoSort, false).Num(), 2);
	EXPECT_TRUE(Lib::PredicateFilterActor({A, B}, NoFilter, false).IsEmpty());
	EXPECT_EQ(Lib::PredicateFilterActor({A, B}, NoFilter, true), TArray<AActor*>({A, B}));
	Target->RemoveFromRoot();
}

// An actor at a NaN location has a NaN distance; the others still come out in order.
TEST_F(ActorFunctions, ANaNDistanceLeavesTheOthersInOrder)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	ATestSpot* Reference = Spot(0.f);
	ATestSpot* Lost = Spot(NaN);
	ATestSpot* A = Spot(1.f);
	ATestSpot* B = Spot(2.f);
	ATestSpot* C = Spot(3.f);
	AActor* const Ref = Reference;
	for (const bool bAscending : {true, false})
	{
		TArray<AActor*> Sorted = Lib::SortActor({C, B, Lost, A}, Ref, bAscending);
		ASSERT_EQ(Sorted.Num(), 4);
		EXPECT_EQ(Sorted.RemoveSingle(Lost), 1);
		EXPECT_EQ(Sorted, bAscending ? TArray<AActor*>({A, B, C}) : TArray<AActor*>({C, B, A}));
	}
}
