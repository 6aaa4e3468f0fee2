#pragma once

#include "GameFramework/PawnMovementComponent.h"

// Flying movement without gravity (default pawns and spectators): speed settings as data.
class UFloatingPawnMovement : public UPawnMovementComponent
{
	DECLARE_CLASS_BODY(UFloatingPawnMovement, UPawnMovementComponent)
public:
	UFloatingPawnMovement() = default;

	float MaxSpeed = 1200.f;
	float Acceleration = 4000.f;
	float Deceleration = 8000.f;
	float TurningBoost = 8.f;

	float GetMaxSpeed() const override { return MaxSpeed; }
	bool IsFlying() const override { return true; }
};
