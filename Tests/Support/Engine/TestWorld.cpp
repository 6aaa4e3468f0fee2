#include "TestWorld.h"

#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/UObjectGlobals.h"

UEngine* FTestWorld::EnsureEngine()
{
	if (!GEngine)
	{
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("TestEngine")));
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
	Create(Options);
}

FTestWorld::FTestWorld(const FOptions& Options)
{
	Create(Options);
}

void FTestWorld::Create(const FOptions& Options)
{
	UEngine* Engine = EnsureEngine();
	Context = &Engine->CreateNewWorldContext(EWorldType::Game);
	Context->RunAsDedicated = Options.NetMode == NM_DedicatedServer;
	GameInstance = NewObject<UGameInstance>(Engine, Options.GameInstanceClass ? Options.GameInstanceClass : UGameInstance::StaticClass());
	Context->OwningGameInstance = GameInstance;
	GameInstance->SetWorldContext(Context);

	URL = FURL(nullptr, *Options.URL, TRAVEL_Absolute);
	World = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("TestWorld")));
	World->SetNetMode(Options.NetMode);
	World->SetGameInstance(GameInstance);
	World->URL = URL;
	Context->SetCurrentWorld(World);
	GameInstance->Init();

	if (Options.GameModeClass && Options.NetMode != NM_Client)
	{
		World->GetWorldSettings()->DefaultGameMode = Options.GameModeClass;
		World->SetGameMode(URL);
	}
	if (Options.bBeginPlay) BeginPlay();
}

FTestWorld::~FTestWorld()
{
	if (World) World->DestroyWorld(false);
	if (GameInstance)
	{
		GameInstance->Shutdown();
		GameInstance->MarkPendingKill();
	}
	if (GEngine && Context) GEngine->DestroyWorldContext(Context);
	World = nullptr;
	GameInstance = nullptr;
	Context = nullptr;
	CollectGarbage();
}

AGameModeBase* FTestWorld::GetGameMode() const
{
	return World ? World->GetAuthGameMode() : nullptr;
}

void FTestWorld::BeginPlay()
{
	World->InitializeActorsForPlay(URL);
	World->BeginPlay();
}

void FTestWorld::Tick(float DeltaSeconds)
{
	GEngine->Tick(DeltaSeconds);
}

void FTestWorld::TickFrames(int32 Count, float DeltaSeconds)
{
	for (int32 i = 0; i < Count; ++i) Tick(DeltaSeconds);
}
