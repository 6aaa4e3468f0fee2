#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class APlayerController;
class UWorld;

// A player of the game: a local player, or the connection of a remote one.
class UPlayer : public UObject
{
	DECLARE_CLASS_BODY(UPlayer, UObject)
public:
	UPlayer() = default;

	// The controller of this player (set by APlayerController::SetPlayer).
	APlayerController* PlayerController = nullptr;
	int32 CurrentNetSpeed = 10000;
	int32 ConfiguredInternetSpeed = 10000;
	int32 ConfiguredLanSpeed = 20000;

	// The player's controller in InWorld (any world when null).
	APlayerController* GetPlayerController(const UWorld* InWorld) const;
	virtual void SwitchController(APlayerController* PC);
};
