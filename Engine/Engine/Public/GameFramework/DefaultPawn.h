#pragma once

#include "GameFramework/Pawn.h"

class UPawnMovementComponent;
class USphereComponent;

// A simple flying pawn with a collision sphere and the default movement bindings.
class ADefaultPawn : public APawn
{
	DECLARE_CLASS_BODY(ADefaultPawn, APawn)
public:
	ADefaultPawn();

	static const FName MovementComponentName;
	static const FName CollisionComponentName;

	float BaseTurnRate = 45.f;
	float BaseLookUpRate = 45.f;
	// Binds the "DefaultPawn_*" axes when set.
	bool bAddDefaultMovementBindings = true;

	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	UPawnMovementComponent* GetMovementComponent() const override { return MovementComponent; }
	USphereComponent* GetCollisionComponent() const { return CollisionComponent; }

	virtual void MoveForward(float Val);
	virtual void MoveRight(float Val);
	virtual void MoveUp_World(float Val);
	virtual void TurnAtRate(float Rate);
	virtual void LookUpAtRate(float Rate);

protected:
	// With a movement component of that class (a UPawnMovementComponent).
	explicit ADefaultPawn(UClass* MovementComponentClass);

	UPawnMovementComponent* MovementComponent = nullptr;
	USphereComponent* CollisionComponent = nullptr;
};
