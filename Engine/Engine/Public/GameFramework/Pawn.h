#pragma once

#include "GameFramework/Actor.h"

class AController;
class APlayerController;
class APlayerState;
class UInputComponent;
class UPawnMovementComponent;

// An actor a controller can possess.
class APawn : public AActor
{
	DECLARE_CLASS_BODY(APawn, AActor)
public:
	APawn();

	// Which local player possesses the pawn when it is placed or spawned.
	TEnumAsByte<EAutoReceiveInput::Type> AutoPossessPlayer = EAutoReceiveInput::Disabled;
	// When an AI controller of AIControllerClass possesses the pawn.
	EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;
	TSubclassOf<AController> AIControllerClass;
	float BaseEyeHeight = 64.f;
	bool bUseControllerRotationPitch = false;
	bool bUseControllerRotationYaw = true;
	bool bUseControllerRotationRoll = false;
	// The input component class made for the player; the configured default when null.
	TSubclassOf<UInputComponent> OverrideInputComponentClass;

	// --- Control ---
	AController* GetController() const { return Controller; }
	template <class T>
	T* GetController() const
	{
		return Cast<T>(Controller);
	}
	APlayerState* GetPlayerState() const { return PlayerState; }
	template <class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}
	void SetPlayerState(APlayerState* NewPlayerState);
	// Controlled by a controller that is local (from the net mode and its roles).
	virtual bool IsLocallyControlled() const;
	bool IsPlayerControlled() const;
	bool IsBotControlled() const;
	bool IsPawnControlled() const { return Controller != nullptr; }
	APlayerController* GetLocalViewingPlayerController() const;
	// The server side of possession: takes the controller, its player state and ownership.
	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	// Spawns and attaches a controller of AIControllerClass (not on clients).
	virtual void SpawnDefaultController();
	// Called when possessed: stops movement and drops pending input.
	virtual void Restart();
	// On the machine that controls the pawn: Restart and, for a local player, the input component.
	virtual void PawnClientRestart();
	virtual void NotifyControllerChanged() {}
	void DetachFromControllerPendingDestroy();
	virtual void OnRep_Controller();
	virtual void OnRep_PlayerState();

	// --- Input ---
	// Binds the player's input; called when the input component is built for a local player.
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) { (void)PlayerInputComponent; }
	virtual UInputComponent* CreatePlayerInputComponent();
	virtual void DestroyPlayerInputComponent();
	void AddControllerPitchInput(float Val);
	void AddControllerYawInput(float Val);
	void AddControllerRollInput(float Val);

	// --- Movement input ---
	virtual UPawnMovementComponent* GetMovementComponent() const;
	// Adds to the input the movement component consumes (this pawn's own when it has none).
	virtual void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	FVector ConsumeMovementInputVector();
	void Internal_AddMovementInput(FVector WorldAccel, bool bForce = false);
	FVector Internal_ConsumeMovementInputVector();
	bool IsMoveInputIgnored() const;

	// --- View ---
	virtual FVector GetPawnViewLocation() const;
	virtual FRotator GetViewRotation() const;
	virtual FRotator GetBaseAimRotation() const;
	FRotator GetControlRotation() const;
	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	virtual void RecalculateBaseEyeHeight();
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.f);

	void PreInitializeComponents() override;
	void PostInitializeComponents() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Destroyed() override;

	// The controller possessing the pawn (replicated); set by possession.
	AController* Controller = nullptr;

protected:
	APlayerState* PlayerState = nullptr;
	FVector ControlInputVector = FVector::ZeroVector;
	FVector LastControlInputVector = FVector::ZeroVector;
};
