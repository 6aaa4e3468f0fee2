#pragma once

#include "Components/ActorComponent.h"

class UPrimitiveComponent;
class USceneComponent;

// Moves a scene component (by default the owner's root). Keeps the velocity;
// the movement models of subclasses integrate it.
class UMovementComponent : public UActorComponent
{
	DECLARE_CLASS_BODY(UMovementComponent, UActorComponent)
public:
	UMovementComponent();

	USceneComponent* UpdatedComponent = nullptr;
	UPrimitiveComponent* UpdatedPrimitive = nullptr;
	FVector Velocity = FVector::ZeroVector;
	// Takes the owner's root component as UpdatedComponent when none is set.
	bool bAutoRegisterUpdatedComponent = true;
	bool bConstrainToPlane = false;

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	virtual float GetMaxSpeed() const { return 0.f; }
	virtual float GetGravityZ() const;
	virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; }
	virtual bool IsFalling() const { return false; }
	virtual bool IsMovingOnGround() const { return false; }
	virtual bool IsFlying() const { return false; }
	virtual bool IsSwimming() const { return false; }
	virtual bool IsCrouching() const { return false; }
	void UpdateComponentVelocity();

	void OnRegister() override;
};
