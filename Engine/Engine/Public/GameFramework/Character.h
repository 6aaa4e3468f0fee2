/*
 * Joins a pawn to the components it collides, animates and moves with. Jump input and counters are
 * kept here on the actor, while jump speed, movement mode and the pending launch velocity sit in
 * the movement component, so a jump involves state from both.
 */
#pragma once

#include "GameFramework/Pawn.h"

class UAnimMontage;
class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

// A walking pawn: a capsule ("CollisionCylinder", the root), a skeletal mesh
// ("CharacterMesh0") and a character movement component ("CharMoveComp").
class ACharacter : public APawn
{
	DECLARE_CLASS_BODY(ACharacter, APawn)
public:
	ACharacter();

	static const FName MeshComponentName;
	static const FName CharacterMovementComponentName;
	static const FName CapsuleComponentName;

	USkeletalMeshComponent* GetMesh() const { return Mesh; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	// Defined out of line because the movement class is only forward declared here, and converting
	// its pointer to the base type needs the full definition.
	UPawnMovementComponent* GetMovementComponent() const override;

	// --- Jumping ---
	int32 JumpMaxCount = 1;
	float JumpMaxHoldTime = 0.f;
	int32 JumpCurrentCount = 0;
	bool bPressedJump = false;
	float JumpKeyHoldTime = 0.f;
	virtual void Jump();
	virtual void StopJumping();
	virtual bool CanJump() const;
	virtual void ResetJumpState();
	virtual void LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride);
	float CrouchedEyeHeight = 32.f;

	// --- Animation: through the mesh's anim instance; without one nothing plays and 0 is returned ---
	virtual float PlayAnimMontage(UAnimMontage* AnimMontage, float InPlayRate = 1.f, FName StartSectionName = NAME_None);
	virtual void StopAnimMontage(UAnimMontage* AnimMontage = nullptr);

	// Does nothing by default; the casts only silence unused-parameter warnings.
	virtual void OnMovementModeChanged(EMovementMode PrevMovementMode, uint8 PreviousCustomMode = 0) { (void)PrevMovementMode; (void)PreviousCustomMode; }

	void PossessedBy(AController* NewController) override;
	void Restart() override;
	// Runs after the components are initialised and before BeginPlay.
	void PostInitializeComponents() override;

protected:
	// Null until assigned, and the getters return these pointers unchecked.
	USkeletalMeshComponent* Mesh = nullptr;
	UCharacterMovementComponent* CharacterMovement = nullptr;
	UCapsuleComponent* CapsuleComponent = nullptr;
};
