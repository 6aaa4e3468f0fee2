#pragma once

#include "GameFramework/Info.h"

class AGameModeBase;
class APlayerState;

// Settings of a world; the first actor of its persistent level.
class AWorldSettings : public AInfo
{
	DECLARE_CLASS_BODY(AWorldSettings, AInfo)
public:
	AWorldSettings();

	// The game mode this map asks for; overrides the configured default.
	TSubclassOf<AGameModeBase> DefaultGameMode;
	float KillZ = -1048575.f;
	// 0 uses the default gravity.
	float GlobalGravityZ = 0.f;
	bool bGlobalGravitySet = false;
	float TimeDilation = 1.f;

	// The player that paused the world; the world is paused while it is set.
	APlayerState* GetPauserPlayerState() const { return PauserPlayerState; }
	virtual void SetPauserPlayerState(APlayerState* NewPauserPlayerState) { PauserPlayerState = NewPauserPlayerState; }
	float GetGravityZ() const;
	float GetEffectiveTimeDilation() const { return TimeDilation; }

	// Begins play of every actor of the world, once.
	virtual void NotifyBeginPlay();
	virtual void NotifyMatchStarted() {}

	static constexpr float DefaultGravityZ = -980.f;

protected:
	APlayerState* PauserPlayerState = nullptr;
};
