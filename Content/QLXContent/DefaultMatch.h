#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameStateBase.h"
#include "QLXGameModeBaseEx.h"

// The match the server hosts when nothing else is configured.
UCLASS()
class ADefaultMatchGameState : public AGameStateBase
{
	DECLARE_CLASS_BODY(ADefaultMatchGameState, AGameStateBase)
};

UCLASS()
class ADefaultMatchGameMode : public AQLXGameModeBaseEx
{
	DECLARE_CLASS_BODY(ADefaultMatchGameMode, AQLXGameModeBaseEx)
public:
	ADefaultMatchGameMode();
};

namespace QLX::Content
{
	// Name of the built-in map: a floor and a few boxes.
	inline const TCHAR* DefaultMapName() { return TEXT("DefaultArena"); }
	// The actors a new world of that map holds.
	void PlaceDefaultArena(UWorld* World);
}
