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
// The built-in match's game mode. The server operator sets its admission at
// run time from the Game config, section [/Script/QLXContent.DefaultMatchGameMode]:
// RequiresPassword, ServerPassword, AllowConnections, UseLocalIPList,
// UseGlobalIPList, LocalBlockedIPAddresses, GlobalBlockedIPAddresses (keys
// that are absent keep the class defaults).
class ADefaultMatchGameMode : public AQLXGameModeBaseEx
{
	DECLARE_CLASS_BODY(ADefaultMatchGameMode, AQLXGameModeBaseEx)
public:
	ADefaultMatchGameMode();
	void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
	// Reads the admission settings named above.
	void ApplyAdmissionSettings();
};

namespace QLX::Content
{
	// Name of the built-in map: a floor and a few boxes.
	inline const TCHAR* DefaultMapName() { return TEXT("DefaultArena"); }
	// The actors a new world of that map holds.
	void PlaceDefaultArena(UWorld* World);
}
