#pragma once

#include "GameFramework/Actor.h"

// An actor that holds information and is not seen: game mode, game state,
// player state, world settings.
class AInfo : public AActor
{
	DECLARE_CLASS_BODY(AInfo, AActor)
public:
	AInfo();
};
