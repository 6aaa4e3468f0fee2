#pragma once

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/PlayWorld.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

#include <memory>

class AGameModeBase;

// A world for a test: the engine (made once per process), a game instance
// and a world in the given net mode, optionally with a game mode, begun
// play. Tick drives whole engine frames. Destruction ends play, destroys the
// world and the game instance and collects the garbage.
class FTestWorld
{
public:
	struct FOptions : FPlayWorld::FOptions
	{
		FOptions()
		{
			URL = TEXT("TestMap");
			WorldName = FName(TEXT("TestWorld"));
		}
	};

	explicit FTestWorld(ENetMode NetMode = NM_Standalone, UClass* GameModeClass = nullptr);
	explicit FTestWorld(const FOptions& Options);
	~FTestWorld();
	FTestWorld(const FTestWorld&) = delete;
	FTestWorld& operator=(const FTestWorld&) = delete;

	// GEngine, made and initialised on first use.
	static UEngine* EnsureEngine();

	UWorld* GetWorld() const { return Play ? Play->GetWorld() : nullptr; }
	UGameInstance* GetGameInstance() const { return Play ? Play->GetGameInstance() : nullptr; }
	AGameModeBase* GetGameMode() const;
	FWorldContext* GetWorldContext() const { return Play ? Play->GetWorldContext() : nullptr; }

	// Initialises the actors and begins play (when the options did not).
	void BeginPlay() { Play->BeginPlay(); }
	// One engine frame of DeltaSeconds (every world of the engine ticks).
	void Tick(float DeltaSeconds);
	void TickFrames(int32 Count, float DeltaSeconds);

	template <class T>
	T* SpawnActor(UClass* Class = nullptr, const FTransform& Transform = FTransform::Identity,
				  const FActorSpawnParameters& Params = FActorSpawnParameters())
	{
		return GetWorld()->SpawnActor<T>(Class ? Class : T::StaticClass(), Transform, Params);
	}
	template <class T>
	T* SpawnActorAt(const FVector& Location, const FRotator& Rotation = FRotator::ZeroRotator,
					const FActorSpawnParameters& Params = FActorSpawnParameters())
	{
		return GetWorld()->SpawnActor<T>(T::StaticClass(), Location, Rotation, Params);
	}

private:
	std::unique_ptr<FPlayWorld> Play;
};
