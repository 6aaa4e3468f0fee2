#pragma once

#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"
#include "Engine/NetSerialization.h"
#include "GameFramework/Actor.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/Registration.h"

// Replicated types the network tests drive, in "/Script/EngineTests".

// A value with a notify that takes the previous value.
struct FNetTestStat
{
	DECLARE_STRUCT_BODY(FNetTestStat)
	float Base = 0.f;
	float Current = 0.f;
	bool operator==(const FNetTestStat& Other) const { return Base == Other.Base && Current == Other.Current; }
};

// An object that replicates as a sub-object of a component's owner.
class UNetTestAttributes : public UObject
{
	DECLARE_CLASS_BODY(UNetTestAttributes, UObject)
public:
	UNetTestAttributes() = default;
	FNetTestStat Health;
	void OnRep_Health(const FNetTestStat& Previous);
	TArray<FString> Notifies;
};

class UNetTestComponent : public UActorComponent
{
	DECLARE_CLASS_BODY(UNetTestComponent, UActorComponent)
public:
	UNetTestComponent();
	int32 Level = 0;
	UNetTestAttributes* Attributes = nullptr;
	void GetSubobjectsToReplicate(TArray<UObject*>& OutObjects) const override;

	void ServerSetLevel(int32 NewLevel);
	void ServerSetLevel_Implementation(int32 NewLevel);
	void MulticastAsset(FPrimaryAssetId Id);
	void MulticastAsset_Implementation(FPrimaryAssetId Id);
	TArray<FString> Calls;
};

// Replicated properties of every condition, notifies and remote calls,
// each recording what it saw in Log.
class ANetTestActor : public AActor
{
	DECLARE_CLASS_BODY(ANetTestActor, AActor)
public:
	ANetTestActor();

	int32 Health = 100;
	int32 Ammo = 0;
	int32 Burst = 0;
	int32 Initial = 0;
	int32 SimulatedOnly = 0;
	int32 AutonomousOnly = 0;
	int32 Never = 0;
	FString Label;
	AActor* Target = nullptr;
	UNetTestComponent* Component = nullptr;

	void OnRep_Health(int32 Previous);
	void OnRep_Burst();
	void OnRep_Target();

	// Reliable with validation (Value >= 0).
	void ServerSet(int32 Value);
	void ServerSet_Implementation(int32 Value);
	bool ServerSet_Validate(int32 Value);
	void ServerUnreliable(int32 Value);
	void ServerUnreliable_Implementation(int32 Value);
	void ServerHit(const FHitResult& Hit, FVector_NetQuantizeNormal Normal, int32 Count, float Damage);
	void ServerHit_Implementation(const FHitResult& Hit, FVector_NetQuantizeNormal Normal, int32 Count, float Damage);
	void ClientSay(const FString& Text);
	void ClientSay_Implementation(const FString& Text);
	void MulticastPing(int32 Value);
	void MulticastPing_Implementation(int32 Value);
	void MulticastUnreliable(int32 Value);
	void MulticastUnreliable_Implementation(int32 Value);
	void ClientPoint(AActor* At);
	void ClientPoint_Implementation(AActor* At);

	TArray<FString> Log;
	FHitResult LastHit;
	FVector LastNormal = FVector::ZeroVector;
};

// Replicated values registered in another order than they lie in memory,
// with values that do not replicate in the gaps between them and a string
// among them.
class ANetTestScatteredActor : public AActor
{
	DECLARE_CLASS_BODY(ANetTestScatteredActor, AActor)
public:
	ANetTestScatteredActor();

	uint8 First = 0;
	uint8 GapByte = 0;
	int16 Second = 0;
	int32 GapInt = 0;
	int64 Third = 0;
	FString Text;
	float Fourth = 0.f;
	double GapFar[6] = {};
	AActor* Fifth = nullptr;
	int32 Sixth = 0;
};
