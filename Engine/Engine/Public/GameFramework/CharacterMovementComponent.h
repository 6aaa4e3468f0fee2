#pragma once

#include "GameFramework/PawnMovementComponent.h"

class ACharacter;

// The movement settings and state of a character, with the engine's fields
// and defaults. Data and state only: the movement model that moves the
// character with them (walking, falling, braking) is the character code's.
class UCharacterMovementComponent : public UPawnMovementComponent
{
	DECLARE_CLASS_BODY(UCharacterMovementComponent, UPawnMovementComponent)
public:
	UCharacterMovementComponent();

	ACharacter* GetCharacterOwner() const { return CharacterOwner; }

	// --- Mode ---
	TEnumAsByte<EMovementMode> MovementMode = MOVE_None;
	uint8 CustomMovementMode = 0;
	TEnumAsByte<EMovementMode> DefaultLandMovementMode = MOVE_Walking;
	TEnumAsByte<EMovementMode> DefaultWaterMovementMode = MOVE_Swimming;
	virtual void SetMovementMode(EMovementMode NewMovementMode, uint8 NewCustomMode = 0);
	// The default land mode (there is no floor to test, so no fall to it).
	virtual void SetDefaultMovementMode();
	bool IsFalling() const override { return MovementMode == MOVE_Falling; }
	bool IsMovingOnGround() const override { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }
	bool IsFlying() const override { return MovementMode == MOVE_Flying; }
	bool IsSwimming() const override { return MovementMode == MOVE_Swimming; }
	bool IsWalking() const { return IsMovingOnGround(); }
	bool IsCrouching() const override { return bIsCrouched; }

	// --- Speeds ---
	float MaxWalkSpeed = 600.f;
	float MaxWalkSpeedCrouched = 300.f;
	float MaxSwimSpeed = 300.f;
	float MaxFlySpeed = 600.f;
	float MaxCustomMovementSpeed = 600.f;
	float MaxAcceleration = 2048.f;
	float MinAnalogWalkSpeed = 0.f;
	// The speed limit of the current mode.
	float GetMaxSpeed() const override;
	virtual float GetMaxAcceleration() const { return MaxAcceleration; }
	virtual float GetMaxBrakingDeceleration() const;

	// --- Friction and braking ---
	float GroundFriction = 8.f;
	float BrakingFriction = 0.f;
	float BrakingFrictionFactor = 2.f;
	bool bUseSeparateBrakingFriction = false;
	float BrakingDecelerationWalking = 2048.f;
	float BrakingDecelerationFalling = 0.f;
	float BrakingDecelerationSwimming = 0.f;
	float BrakingDecelerationFlying = 0.f;
	float FallingLateralFriction = 0.f;

	// --- Falling and jumping ---
	float GravityScale = 1.f;
	float JumpZVelocity = 420.f;
	float JumpOffJumpZFactor = 0.5f;
	float AirControl = 0.05f;
	float AirControlBoostMultiplier = 2.f;
	float AirControlBoostVelocityThreshold = 25.f;
	float GetGravityZ() const override;
	// Records a launch; the movement model applies it.
	virtual void Launch(FVector const& LaunchVel);
	FVector PendingLaunchVelocity = FVector::ZeroVector;
	virtual bool DoJump(bool bReplayingMoves);

	// --- Walking ---
	float MaxStepHeight = 45.f;
	// Degrees; WalkableFloorZ follows it.
	float WalkableFloorAngle = 44.765f;
	float WalkableFloorZ = 0.71f;
	void SetWalkableFloorAngle(float InWalkableFloorAngle);
	bool bCanWalkOffLedges = true;
	bool bCanWalkOffLedgesWhenCrouching = false;

	// --- Rotation ---
	bool bOrientRotationToMovement = false;
	bool bUseControllerDesiredRotation = false;
	FRotator RotationRate = FRotator(0.f, 360.f, 0.f);

	// --- Crouching ---
	float CrouchedHalfHeight = 40.f;
	bool bWantsToCrouch = false;
	bool bIsCrouched = false;

	float Mass = 100.f;
	bool bRunPhysicsWithNoController = false;

	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;

protected:
	virtual void OnMovementModeChanged(EMovementMode PreviousMovementMode, uint8 PreviousCustomMode);

	ACharacter* CharacterOwner = nullptr;
};
