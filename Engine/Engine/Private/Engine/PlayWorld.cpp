/*
 * Sets up a complete game world, with its context and game instance, for as long as the object
 * lives. The constructor links the three before Init runs, and play begins there or through a
 * later BeginPlay call. The destructor takes them down in order: world, instance, context.
 */
#include "Engine/PlayWorld.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/UObjectGlobals.h"

FPlayWorld::FPlayWorld(const FOptions& Options)
{
	check(GEngine);
	Context = &GEngine->CreateNewWorldContext(EWorldType::Game);
	Context->RunAsDedicated = Options.NetMode == NM_DedicatedServer;
	GameInstance = NewObject<UGameInstance>(GEngine, Options.GameInstanceClass ? Options.GameInstanceClass : UGameInstance::StaticClass());
	Context->OwningGameInstance = GameInstance;
	GameInstance->SetWorldContext(Context);

	URL = FURL(nullptr, *Options.URL, TRAVEL_Absolute);
	World = UWorld::CreateWorld(EWorldType::Game, false, Options.WorldName);
	World->SetNetMode(Options.NetMode);
	World->SetGameInstance(GameInstance);
	World->URL = URL;
	Context->SetCurrentWorld(World);
	GameInstance->Init();

	// Clients get no game mode of their own. The class goes into the world settings before
	// SetGameMode, since CreateGameModeForURL reads it from there when the URL names none.
	if (Options.GameModeClass && Options.NetMode != NM_Client)
	{
		World->GetWorldSettings()->DefaultGameMode = Options.GameModeClass;
		World->SetGameMode(URL);
	}
	if (Options.bBeginPlay) BeginPlay();
}

FPlayWorld::~FPlayWorld()
{
	if (World) World->DestroyWorld(false);
	if (GameInstance)
	{
		GameInstance->Shutdown();
		GameInstance->MarkPendingKill();
	}
	// The context goes last, because the instance keeps a pointer to it until Shutdown clears it.
	if (GEngine && Context) GEngine->DestroyWorldContext(Context);
}

void FPlayWorld::BeginPlay()
{
	World->InitializeActorsForPlay(URL);
	World->BeginPlay();
}
