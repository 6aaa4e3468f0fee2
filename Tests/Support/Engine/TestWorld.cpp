/*
 * Puts play worlds on top of one engine that is shared by the whole process. Both constructors
 * call EnsureEngine before they make the FPlayWorld, and Tick goes through GEngine, not through
 * this world.
 */
#include "TestWorld.h"

#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/UObjectGlobals.h"

UEngine* FTestWorld::EnsureEngine()
{
	if (!GEngine)
	{
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("TestEngine")));
		// Rooted, so the collection in each destructor leaves the engine alive for the next test.
		GEngine->AddToRoot();
	}
	if (!GEngine->IsInitialized()) GEngine->Init();
	return GEngine;
}

FTestWorld::FTestWorld(ENetMode NetMode, UClass* GameModeClass)
{
	FOptions Options;
	Options.NetMode = NetMode;
	Options.GameModeClass = GameModeClass;
	EnsureEngine();
	Play = std::make_unique<FPlayWorld>(Options);
}

FTestWorld::FTestWorld(const FOptions& Options)
{
	EnsureEngine();
	Play = std::make_unique<FPlayWorld>(Options);
}

FTestWorld::~FTestWorld()
{
	// The play world goes first, so it no longer holds its objects when the collection runs.
	Play.reset();
	CollectGarbage();
}

AGameModeBase* FTestWorld::GetGameMode() const
{
	UWorld* World = GetWorld();
	return World ? World->GetAuthGameMode() : nullptr;
}

void FTestWorld::Tick(float DeltaSeconds)
{
	GEngine->Tick(DeltaSeconds);
}

void FTestWorld::TickFrames(int32 Count, float DeltaSeconds)
{
	for (int32 i = 0; i < Count; ++i) Tick(DeltaSeconds);
}
