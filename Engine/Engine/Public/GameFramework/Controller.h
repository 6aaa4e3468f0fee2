#pragma once

#include "GameFramework/Actor.h"

class ACharacter;
class APawn;
class APlayerState;

// Controller states.
extern const FName NAME_Inactive;
extern const FName NAME_Playing;
extern const FName NAME_Spectating;

// What possesses a pawn and decides what it does. Lives on the server and,
// for a player controller, on its owning client.
class AController : public AActor
{
	DECLARE_CLASS_BODY(AController, AActor)
public:
	AController();

	APlayerState* PlayerState = nullptr;
	// Where the player started (kept for restarts).
	TWeakObjectPtr<AActor> StartSpot;
	bool bAttachToPawn = false;

	// --- Possession (with authority) ---
	// Unpossesses the current pawn, takes InPawn (from its controller if it has one) and restarts it.
	void Possess(APawn* InPawn);
	void UnPossess();
	virtual void PawnPendingDestroy(APawn* InPawn);
	APawn* GetPawn() const { return Pawn; }
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn);
	}
	APawn* K2_GetPawn() const { return Pawn; }
	ACharacter* GetCharacter() const { return Character; }
	virtual void SetPawn(APawn* InPawn);

	template <class T>
	T* GetPlayerState() const
	{
		return Cast<T>(PlayerState);
	}
	// Spawns the player state of the game mode's PlayerStateClass (not on clients).
	virtual void InitPlayerState();
	virtual void CleanupPlayerState();

	// --- Rotation and view ---
	virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	virtual FRotator GetDesiredRotation() const { return ControlRotation; }
	virtual void SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation);
	// The pawn, or the controller itself without one.
	virtual AActor* GetViewTarget() const;
	// Where the player sees from: the eyes of the view target.
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	// --- Kind and state ---
	bool IsPlayerController() const { return bIsPlayerController; }
	// Controlled on this machine (from the net mode and the roles).
	virtual bool IsLocalController() const;
	bool IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }
	virtual void ChangeState(FName NewState);
	bool IsInState(FName InStateName) const { return StateName == InStateName; }
	FName GetStateName() const { return StateName; }

	virtual void OnRep_Pawn();
	virtual void OnRep_PlayerState();

	void PostInitializeComponents() override;
	void Destroyed() override;

protected:
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess();
	virtual void BeginInactiveState() {}
	virtual void EndInactiveState() {}
	void AddPawnTickDependency(APawn* NewPawn);
	void RemovePawnTickDependency(APawn* InOldPawn);
	void AttachToPawn(APawn* InPawn);
	void DetachFromPawn();

	FRotator ControlRotation = FRotator::ZeroRotator;
	bool bIsPlayerController = false;
	// Spawn a player state (AI controllers that want one).
	bool bWantsPlayerState = false;
	FName StateName;

private:
	APawn* Pawn = nullptr;
	ACharacter* Character = nullptr;
	USceneComponent* TransformComponent = nullptr;
};
