#pragma once

#include "CoreMinimal.h"
#include "UObject/CoreStructs.h"
#include "UObject/Registration.h"

// The records of the save library. Blueprints read their fields but cannot set
// them; they are filled by the library's functions.

// The bytes of one object, or of a list of objects one after the other.
USTRUCT(BlueprintType)
struct FObjectData
{
	DECLARE_STRUCT_BODY(FObjectData)

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<uint8> Data;
};

// The bytes of one actor and its world transform.
USTRUCT(BlueprintType)
struct FActorData
{
	DECLARE_STRUCT_BODY(FActorData)

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<uint8> Data;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FTransform Transform = FTransform::Identity;
};

// Everything needed to spawn an actor again: its class path, its name, its
// world transform and its bytes.
USTRUCT(BlueprintType)
struct FActorProxy
{
	DECLARE_STRUCT_BODY(FActorProxy)

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FString ActorClass;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FName ActorName;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	FTransform ActorTransform = FTransform::Identity;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TArray<uint8> ActorData;
};
