#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"
#include "UObject/ScriptInterface.h"

class UCapsuleComponent;

// One weapon collider of one frame, as a provider reports it to the collision scene.
USTRUCT(BlueprintType)
struct FWeaponCollisionDefinition
{
	DECLARE_STRUCT_BODY(FWeaponCollisionDefinition)

	// Where the weapon's collision point was last frame, and where it is now.
	UPROPERTY(BlueprintReadWrite)
	FVector OldLocation = FVector::ZeroVector;
	UPROPERTY(BlueprintReadWrite)
	FVector NewLocation = FVector::ZeroVector;
	// The blade's direction, expected to be of unit length.
	UPROPERTY(BlueprintReadWrite)
	FVector WeaponDirection = FVector::ZeroVector;
	// Half extents of the box in the weapon's frame: X along the sweep, Y across, Z along WeaponDirection.
	UPROPERTY(BlueprintReadWrite)
	FVector HalfSize = FVector::ZeroVector;
	// Reported to the other provider on a hit.
	UPROPERTY(BlueprintReadWrite, Instanced)
	UCapsuleComponent* ColliderCapsule = nullptr;
	// Can only be hit: two receive-only colliders are never tested against each other.
	UPROPERTY(BlueprintReadWrite)
	bool bReceiveOnly = false;
};

// Reflection class of the collision provider interface (no reflected functions).
UINTERFACE()
class UCollisionProviderInterface : public UInterface
{
	DECLARE_CLASS_BODY(UCollisionProviderInterface, UInterface)
};

// An object whose weapon colliders the collision scene tests against other providers'.
class ICollisionProviderInterface
{
	DECLARE_INTERFACE_BODY(UCollisionProviderInterface)
public:
	virtual ~ICollisionProviderInterface() = default;

	virtual TArray<FWeaponCollisionDefinition> GetFrameWeaponCollisionDefinitions() { return {}; }
	virtual void HandleCollision(const TScriptInterface<ICollisionProviderInterface>& CollisionInstigator, UCapsuleComponent* ColliderCapsule)
	{
		(void)CollisionInstigator, (void)ColliderCapsule;
	}
	virtual bool CanCollide(const TScriptInterface<ICollisionProviderInterface>& CollisionInstigator)
	{
		(void)CollisionInstigator;
		return true;
	}
	virtual FVector GetCollisionProviderLocation() { return FVector::ZeroVector; }
};
