#pragma once

#include "GameFramework/Controller.h"

class ASpectatorPawn;
class ULocalPlayer;
class UNetConnection;
class UPlayer;
class UPlayerInput;
class UInputComponent;
struct FInputKeyParams;

// The controller of a player: on the server for every player, on a client
// for its own. Remote calls (Client*, Server*) run where their net mode and
// roles say; without a network they run locally or are dropped.
class APlayerController : public AController
{
	DECLARE_CLASS_BODY(APlayerController, AController)
public:
	APlayerController();

	// The local player or connection this controller belongs to.
	UPlayer* Player = nullptr;
	// The connection of a remote player, set by the network layer.
	UNetConnection* NetConnection = nullptr;
	APawn* AcknowledgedPawn = nullptr;
	uint8 NetPlayerIndex = 0;
	bool bAutoManageActiveCameraTarget = true;
	FRotator RotationInput = FRotator::ZeroRotator;
	float InputYawScale = 2.5f;
	float InputPitchScale = -1.75f;
	float InputRollScale = 1.f;

	// Ties the controller to its player; a local player's gets its input component.
	virtual void SetPlayer(UPlayer* InPlayer);
	virtual void ReceivedPlayer();
	UPlayer* GetPlayer() const { return Player; }
	ULocalPlayer* GetLocalPlayer() const;
	UNetConnection* GetNetConnection() const override { return NetConnection; }
	UPlayer* GetNetOwningPlayer() override { return Player; }
	// Never on a dedicated server; always on a client or standalone game.
	bool IsLocalController() const override;
	void SetAsLocalPlayerController() { bIsLocalPlayerController = true; }
	virtual bool HasClientLoadedCurrentWorld() { return true; }
	// The player's connection closed: the controller is destroyed and, without a player, takes its pawn along.
	virtual void OnNetCleanup(UNetConnection* Connection);
	virtual bool CanRestartPlayer();

	// --- Input ---
	// The key state of a local player's controller, made by InitInputSystem.
	UPlayerInput* PlayerInput = nullptr;
	// Makes PlayerInput (UInputSettings::GetDefaultPlayerInputClass) and the input component.
	virtual void InitInputSystem();
	// A key event for this controller; its handlers run in the next TickPlayerInput.
	virtual bool InputKey(const FInputKeyParams& Params);
	// Runs this frame's input through the input stack (the pawn's input
	// component, then this controller's on top); PlayerTick calls it.
	virtual void TickPlayerInput(float DeltaSeconds, bool bGamePaused);
	// Makes the controller's input component ("PC_InputComponent0") when it has none.
	virtual void SetupInputComponent();
	void AddYawInput(float Val) { RotationInput.Yaw += Val * InputYawScale; }
	void AddPitchInput(float Val) { RotationInput.Pitch += Val * InputPitchScale; }
	void AddRollInput(float Val) { RotationInput.Roll += Val * InputRollScale; }
	virtual void UpdateRotation(float DeltaTime);
	virtual void PlayerTick(float DeltaTime);

	// --- Remote calls to the owning client ---
	// A message for the player; the client keeps it in ReceivedClientMessages.
	void ClientMessage(const FString& S, FName Type = NAME_None, float MsgLifeTime = 0.f);
	virtual void ClientMessage_Implementation(const FString& S, FName Type, float MsgLifeTime);
	TArray<FString> ReceivedClientMessages;
	// After possession: sets the pawn up on the client (input component, acknowledgement).
	void ClientRestart(APawn* NewPawn);
	virtual void ClientRestart_Implementation(APawn* NewPawn);
	void ClientSetRotation(FRotator NewRotation, bool bResetCamera = false);
	virtual void ClientSetRotation_Implementation(FRotator NewRotation, bool bResetCamera);
	// The client confirms the pawn it controls.
	virtual void AcknowledgePossession(APawn* P);
	void ServerAcknowledgePossession(APawn* P);
	virtual void ServerAcknowledgePossession_Implementation(APawn* P);

	// --- View ---
	virtual void SetViewTarget(AActor* NewViewTarget);
	AActor* GetViewTarget() const override;
	void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	// --- Spectating ---
	ASpectatorPawn* GetSpectatorPawn() const { return SpectatorPawn; }
	APawn* GetPawnOrSpectator() const;
	// Only for the local player: a pawn of the game state's SpectatorClass.
	virtual ASpectatorPawn* SpawnSpectatorPawn();
	virtual void DestroySpectatorPawn();
	virtual void StartSpectatingOnly();
	void ChangeState(FName NewState) override;

	void PostInitializeComponents() override;
	void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;
	void Destroyed() override;
	void SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation) override;

protected:
	void OnPossess(APawn* InPawn) override;
	void OnUnPossess() override;
	virtual void BeginSpectatingState();
	virtual void EndSpectatingState();
	virtual void BeginPlayingState() {}
	virtual void EndPlayingState() {}
	void SetSpectatorPawn(ASpectatorPawn* NewSpectatorPawn);
	virtual void PawnLeavingGame();

	bool bIsLocalPlayerController = false;
	bool bPlayerIsWaiting = false;
	ASpectatorPawn* SpectatorPawn = nullptr;
	TWeakObjectPtr<AActor> ViewTarget;
	// Reused by every TickPlayerInput.
	TArray<UInputComponent*> InputStack;
};
