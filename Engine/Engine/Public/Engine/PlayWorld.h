#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

class UClass;
class UGameInstance;
class UWorld;
struct FWorldContext;

// A world of its own beside the others GEngine runs, outside map loading: a
// world context, a game instance and a world in the given net mode, the game
// mode spawned (not on clients), play begun. For programs that run several
// worlds in one process (headless clients, tests, benchmarks). Destruction
// ends play and destroys the world, the game instance and the context; the
// garbage is the caller's to collect. Needs GEngine.
class FPlayWorld
{
public:
	struct FOptions
	{
		ENetMode NetMode = NM_Standalone;
		// Spawned as the world's game mode (not on clients); none when null.
		UClass* GameModeClass = nullptr;
		UClass* GameInstanceClass = nullptr;
		// The map URL the world plays: its options reach the game mode's InitGame.
		FString URL = FString(TEXT("Untitled"));
		FName WorldName;
		bool bBeginPlay = true;
	};

	explicit FPlayWorld(const FOptions& Options);
	~FPlayWorld();
	FPlayWorld(const FPlayWorld&) = delete;
	FPlayWorld& operator=(const FPlayWorld&) = delete;

	UWorld* GetWorld() const { return World; }
	UGameInstance* GetGameInstance() const { return GameInstance; }
	FWorldContext* GetWorldContext() const { return Context; }
	// Initialises the actors and begins play (when the options did not).
	void BeginPlay();

private:
	UWorld* World = nullptr;
	UGameInstance* GameInstance = nullptr;
	FWorldContext* Context = nullptr;
	FURL URL;
};
