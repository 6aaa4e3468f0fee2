#pragma once

#include "GameFramework/Info.h"

class AGameModeBase;
class APlayerState;
class ASpectatorPawn;

// The state of the game everyone sees; replicated to every client.
class AGameStateBase : public AInfo
{
	DECLARE_CLASS_BODY(AGameStateBase, AInfo)
public:
	AGameStateBase();

	TSubclassOf<AGameModeBase> GameModeClass;
	// The game mode of this server; null on clients.
	AGameModeBase* AuthorityGameMode = nullptr;
	TSubclassOf<ASpectatorPawn> SpectatorClass;
	TArray<APlayerState*> PlayerArray;

	// The server's world time as this machine knows it.
	virtual float GetServerWorldTimeSeconds() const;
	bool HasBegunPlay() const;
	virtual bool HasMatchStarted() const;
	virtual bool HasMatchEnded() const { return false; }
	virtual void AddPlayerState(APlayerState* PlayerState);
	virtual void RemovePlayerState(APlayerState* PlayerState);
	// Begins play of the world; the game mode's StartPlay calls it.
	virtual void HandleBeginPlay();
	virtual void ReceivedGameModeClass() {}
	virtual void ReceivedSpectatorClass() {}
	const AGameModeBase* GetDefaultGameMode() const;

	virtual void OnRep_GameModeClass() { ReceivedGameModeClass(); }
	virtual void OnRep_SpectatorClass() { ReceivedSpectatorClass(); }
	virtual void OnRep_ReplicatedHasBegunPlay();
	virtual void OnRep_ReplicatedWorldTimeSeconds();

	void PostInitializeComponents() override;

	float ServerWorldTimeSecondsUpdateFrequency = 0.1f;

protected:
	virtual void UpdateServerTimeSeconds();

	bool bReplicatedHasBegunPlay = false;
	float ReplicatedWorldTimeSeconds = 0.f;
	float ServerWorldTimeSecondsDelta = 0.f;
	FTimerHandle TimerHandle_UpdateServerTimeSeconds;
};
