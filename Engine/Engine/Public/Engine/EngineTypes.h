/*
 * Supplies the shared enums and small value structs for roles, worlds, collision, attachment,
 * spawning, movement and trace results. The structs are plain data with little logic of their own.
 * A collision response container is a byte array indexed directly by ECollisionChannel, so the
 * order of that enum and the size of the array belong together. A hit result starts as a miss and
 * refers to what was hit through weak pointers.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/Registration.h"

class AActor;
class UPrimitiveComponent;

// What an actor is on this machine and on the other end of its connection.
enum ENetRole
{
	ROLE_None,
	ROLE_SimulatedProxy,
	ROLE_AutonomousProxy,
	ROLE_Authority,
	ROLE_MAX,
};
QLX_DECLARE_ENUM(ENetRole)

namespace EEndPlayReason
{
	enum Type
	{
		// The actor was destroyed.
		Destroyed,
		// The world is being unloaded for a map change.
		LevelTransition,
		EndPlayInEditor,
		// The level the actor is in was removed from the world.
		RemovedFromWorld,
		// The application is shutting down.
		Quit,
	};
}
QLX_DECLARE_ENUM(EEndPlayReason::Type)

namespace EWorldType
{
	// The enclosing namespace keeps common names such as None and Game out of the global scope,
	// while the values still convert to integers.
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		Inactive,
	};
}

// The values count up from 0 and serve as array indices in FCollisionResponseContainer, so
// inserting or reordering one shifts the meaning of stored responses. ECC_GameTraceChannel1 is 14
// and ECC_GameTraceChannel18 is 31, the last index the container holds; ECC_OverlapAll_Deprecated,
// at 32, falls outside it.
enum ECollisionChannel
{
	ECC_WorldStatic,
	ECC_WorldDynamic,
	ECC_Pawn,
	ECC_Visibility,
	ECC_Camera,
	ECC_PhysicsBody,
	ECC_Vehicle,
	ECC_Destructible,
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	ECC_OverlapAll_Deprecated,
	ECC_MAX,
};
QLX_DECLARE_ENUM(ECollisionChannel)

enum ECollisionResponse
{
	// Ordered from weakest to strongest, so the smaller of two values is the weaker response.
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX,
};
QLX_DECLARE_ENUM(ECollisionResponse)

namespace ECollisionEnabled
{
	enum Type
	{
		// The values combine like two bits: QueryOnly (1) plus PhysicsOnly (2) gives
		// QueryAndPhysics (3). A value inserted between them would end that.
		NoCollision,
		QueryOnly,
		PhysicsOnly,
		QueryAndPhysics,
	};
}
QLX_DECLARE_ENUM(ECollisionEnabled::Type)

namespace EComponentMobility
{
	enum Type
	{
		Static,
		Stationary,
		Movable,
	};
}
QLX_DECLARE_ENUM(EComponentMobility::Type)

enum class EAttachmentRule : uint8
{
	// Keeps the relative transform as it is.
	KeepRelative,
	// Keeps the world transform: the relative transform is computed from it.
	KeepWorld,
	// Takes the parent's (socket's) transform: relative zero, scale one.
	SnapToTarget,
};
QLX_DECLARE_ENUM(EAttachmentRule)

enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};
QLX_DECLARE_ENUM(EDetachmentRule)

struct FAttachmentTransformRules
{
	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;

	// Applies one rule to location, rotation and scale alike. There is no default constructor, so
	// code creating rules has to choose them.
	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	// Each part has its own rule, so an attachment can, for example, snap location and rotation
	// while scale keeps its world value.
	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

struct FDetachmentTransformRules
{
	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}
	FDetachmentTransformRules(EDetachmentRule InLocationRule, EDetachmentRule InRotationRule, EDetachmentRule InScaleRule, bool bInCallModify)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bCallModify(bInCallModify)
	{
	}
	// Detaching with the rules an attachment used (snap counts as keeping the world transform).
	FDetachmentTransformRules(const FAttachmentTransformRules& AttachmentRules, bool bInCallModify);

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

enum ERelativeTransformSpace
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
	RTS_ParentBoneSpace,
};
QLX_DECLARE_ENUM(ERelativeTransformSpace)

enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

// What spawning does when the new actor would overlap something. Recorded:
// the layer has no collision geometry, so every spawn proceeds.
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};
QLX_DECLARE_ENUM(ESpawnActorCollisionHandlingMethod)

enum EMovementMode
{
	MOVE_None,
	MOVE_Walking,
	MOVE_NavWalking,
	MOVE_Falling,
	MOVE_Swimming,
	MOVE_Flying,
	MOVE_Custom,
	MOVE_MAX,
};
QLX_DECLARE_ENUM(EMovementMode)

namespace EAutoReceiveInput
{
	enum Type
	{
		// Disabled takes 0, so a player's index is the value minus one: Player3 is 4, which gives
		// index 3.
		Disabled,
		Player0,
		Player1,
		Player2,
		Player3,
		Player4,
		Player5,
		Player6,
		Player7,
	};
}
QLX_DECLARE_ENUM(EAutoReceiveInput::Type)

enum class EAutoPossessAI : uint8
{
	Disabled,
	PlacedInWorld,
	Spawned,
	PlacedInWorldOrSpawned,
};
QLX_DECLARE_ENUM(EAutoPossessAI)

// A response per collision channel.
struct FCollisionResponseContainer
{
	// EnumArray has no initialiser of its own, so both constructors must fill it; otherwise reads
	// and comparisons would use indeterminate bytes.
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse) { SetAllChannels(DefaultResponse); }

	void SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
	{
		// A channel outside the array is dropped silently: ECC_GameTraceChannel18 (31) is stored,
		// ECC_OverlapAll_Deprecated (32) changes nothing.
		if (Channel >= 0 && Channel < NumChannels) EnumArray[Channel] = static_cast<uint8>(NewResponse);
	}
	void SetAllChannels(ECollisionResponse NewResponse)
	{
		for (uint8& Response : EnumArray) Response = static_cast<uint8>(NewResponse);
	}
	ECollisionResponse GetResponse(ECollisionChannel Channel) const
	{
		// An out-of-range channel reads as ECR_Ignore whatever was set, so channel 32 is ignored
		// even after SetAllChannels(ECR_Block).
		return Channel >= 0 && Channel < NumChannels ? static_cast<ECollisionResponse>(EnumArray[Channel]) : ECR_Ignore;
	}
	bool operator==(const FCollisionResponseContainer& Other) const
	{
		for (int32 i = 0; i < NumChannels; ++i)
			if (EnumArray[i] != Other.EnumArray[i]) return false;
		return true;
	}

	static constexpr int32 NumChannels = 32;
	// One byte per channel; the ECollisionResponse values (0 to 2) fit, and the accessors cast in
	// both directions.
	uint8 EnumArray[NumChannels];
};

// The result of a trace or sweep. Recorded data: this layer runs no scene queries.
struct FHitResult
{
	DECLARE_STRUCT_BODY(FHitResult)

	int32 FaceIndex = INDEX_NONE;
	// Fraction of the way from TraceStart to TraceEnd; 1 means the whole length was covered
	// without a hit.
	float Time = 1.f;
	float Distance = 0.f;
	FVector Location = FVector::ZeroVector;
	FVector ImpactPoint = FVector::ZeroVector;
	FVector Normal = FVector::ZeroVector;
	FVector ImpactNormal = FVector::ZeroVector;
	FVector TraceStart = FVector::ZeroVector;
	FVector TraceEnd = FVector::ZeroVector;
	float PenetrationDepth = 0.f;
	int32 Item = INDEX_NONE;
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	// Weak, so a stored result does not keep a destroyed actor or component alive; the pointer may
	// therefore have gone null by the time it is read.
	TWeakObjectPtr<AActor> Actor;
	TWeakObjectPtr<UPrimitiveComponent> Component;
	FName BoneName;
	FName MyBoneName;

	FHitResult() = default;
	// Explicit, so that a bare float is not silently converted into a hit result.
	explicit FHitResult(float InTime) : Time(InTime) {}
	// Sets only the trace's ends: Time stays 1, bBlockingHit stays false, and Location stays zero
	// rather than taking End.
	FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

	// Assigns a fresh value over every field, so TraceStart, TraceEnd and the weak references are
	// cleared too.
	void Init() { *this = FHitResult(1.f); }
	void Reset(float InTime = 1.f, bool bPreserveTraceData = true);
	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
	// A trace that began inside something does not count, even when bBlockingHit is set: both
	// flags true gives false.
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};
