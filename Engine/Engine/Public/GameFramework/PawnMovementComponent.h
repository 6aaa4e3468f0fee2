/*
 * Gives a movement component its pawn, so movement input can be added, read and consumed through
 * the component.
 */
#pragma once

#include "GameFramework/MovementComponent.h"

class APawn;

// Movement of a pawn, driven by the pawn's movement input.
class UPawnMovementComponent : public UMovementComponent
{
	DECLARE_CLASS_BODY(UPawnMovementComponent, UMovementComponent)
public:
	UPawnMovementComponent() = default;

	APawn* GetPawnOwner() const { return PawnOwner; }
	virtual void AddInputVector(FVector WorldVector, bool bForce = false);
	FVector GetPendingInputVector() const;
	FVector GetLastInputVector() const;
	FVector ConsumeInputVector();
	virtual bool IsMoveInputIgnored() const;

	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

protected:
	// Null until a pawn is set, so callers of GetPawnOwner must allow for null.
	APawn* PawnOwner = nullptr;
};
