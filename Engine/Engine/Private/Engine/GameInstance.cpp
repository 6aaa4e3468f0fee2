/*
 * Keeps what has to outlast a single map: the local players, the subsystems, the timer manager and
 * the pointer to the world context. InitializeStandalone makes a context with a placeholder world
 * and then calls Init; StartGameInstance needs that context, picks a map and loads it through the
 * engine. GetWorld reads through WorldContext, so it gives null until a context is set and again
 * after Shutdown. Player creation and the choice of game mode also depend on that path.
 */
#include "Engine/GameInstance.h"

#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "TimerManager.h"
#include "UObject/GCObject.h"

IMPLEMENT_QLX_CLASS(UGameInstance, ENGINE_PACKAGE, CLASS_Transient, nullptr)
{
	Builder.Property(QLX_MEMBER(LocalPlayers), CPF_Transient);
	Builder.Property(QLX_MEMBER(ReferencedObjects), CPF_Transient);
	Builder.Property(QLX_MEMBER(LocalPlayerClass));
}

namespace
{
	const TCHAR* const GameMapsSettingsSection = TEXT("/Script/EngineSettings.GameMapsSettings");

	FString ReadGameMapsSetting(const TCHAR* Key)
	{
		FString Value;
		GConfig->GetString(GameMapsSettingsSection, Key, Value, GEngineIni);
		// Quotes around a configured value are dropped, so "/Game/Maps/Entry" and /Game/Maps/Entry
		// name the same map. A missing key gives an empty string, which the callers take as "not
		// configured".
		return Value.TrimQuotes();
	}
}

UGameInstance::UGameInstance() : TimerManager(MakeUnique<FTimerManager>())
{
	LocalPlayerClass = ULocalPlayer::StaticClass();
}

// Defaulted here and not in the header, because destroying the unique pointer needs the full
// FTimerManager type.
UGameInstance::~UGameInstance() = default;

void UGameInstance::Init()
{
	SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown()
{
	// Runs from the back because RemoveLocalPlayer takes the entry out of the array: with three
	// players the indices are 2, 1, 0 and none is skipped. The index is tested again each time,
	// since removing one player may run code that shortens the list further.
	for (int32 i = LocalPlayers.Num() - 1; i >= 0; --i)
		if (LocalPlayers.IsValidIndex(i) && LocalPlayers[i]) RemoveLocalPlayer(LocalPlayers[i]);
	SubsystemCollection.Deinitialize();
	ReferencedObjects.Empty();
	// Cleared last, so that GetWorld still works while players and subsystems are being torn down.
	WorldContext = nullptr;
}

void UGameInstance::InitializeStandalone(FName InWorldName, UPackage* InWorldPackage)
{
	UEngine* Engine = GetEngine();
	if (!Engine)
	{
		UE_LOG(LogEngine, Error, TEXT("InitializeStandalone: there is no engine"));
		return;
	}
	WorldContext = &Engine->CreateNewWorldContext(EWorldType::Game);
	// The context and the instance point at each other: the engine finds the instance from the
	// context, and GetWorld finds the world from the instance.
	WorldContext->OwningGameInstance = this;
	WorldContext->RunAsDedicated = IsRunningDedicatedServer();
	UWorld* DummyWorld = UWorld::CreateWorld(EWorldType::Game, false, InWorldName.IsNone() ? FName(TEXT("GameInstanceWorld")) : InWorldName, InWorldPackage);
	if (DummyWorld)
	{
		DummyWorld->SetGameInstance(this);
		if (WorldContext->RunAsDedicated) DummyWorld->SetNetMode(NM_DedicatedServer);
	}
	WorldContext->SetCurrentWorld(DummyWorld);
	// Subsystems start only after the context has its world, so GetWorld can already answer while
	// they initialize.
	Init();
}

void UGameInstance::StartGameInstance()
{
	UEngine* Engine = GetEngine();
	if (!Engine || !WorldContext) return;
	// The map of the command line (its first token when it is not a switch), else the configured default.
	FString MapURL;
	const TCHAR* CommandLine = FCommandLine::Get();
	FString Token = FParse::Token(CommandLine, false);
	// For "Entry -log" the token is Entry and becomes the map; for "-log" the token is a switch,
	// so MapURL stays empty and the configuration decides.
	if (!Token.IsEmpty() && !Token.StartsWith(TEXT("-"))) MapURL = Token;
	if (MapURL.IsEmpty())
	{
		// A dedicated server tries its own key first and falls back to GameDefaultMap when that is
		// empty; other instances go straight to GameDefaultMap.
		MapURL = IsDedicatedServerInstance() ? ReadGameMapsSetting(TEXT("ServerDefaultMap")) : FString();
		if (MapURL.IsEmpty()) MapURL = ReadGameMapsSetting(TEXT("GameDefaultMap"));
	}
	FString Error;
	// A partial URL is resolved against the context's last URL, so parts that MapURL leaves out
	// can be carried over from there.
	const FURL URL(&WorldContext->LastURL, *MapURL, TRAVEL_Partial);
	if (!Engine->LoadMap(*WorldContext, URL, Error)) UE_LOG(LogLoad, Error, TEXT("Failed to load map %s: %s"), *URL.ToLogString(), *Error);
	OnStart();
}

UWorld* UGameInstance::GetWorld() const
{
	return WorldContext ? WorldContext->World() : nullptr;
}

UEngine* UGameInstance::GetEngine() const
{
	// The engine that owns this instance wins over the global one; GEngine serves only when the
	// outer is not an engine.
	if (UEngine* Engine = Cast<UEngine>(GetOuter())) return Engine;
	return GEngine;
}

bool UGameInstance::IsDedicatedServerInstance() const
{
	// Three sources, from widest to narrowest: the whole process, this instance's context, then
	// the net mode of the current world. The last two let one process host a server instance
	// beside others.
	if (IsRunningDedicatedServer()) return true;
	if (WorldContext && WorldContext->RunAsDedicated) return true;
	const UWorld* World = GetWorld();
	return World && World->GetNetMode() == NM_DedicatedServer;
}

// Works down a chain and stops at the first class found: the GAME= option, the world settings, the
// configured default, then plain AGameModeBase. A class that fails to load is logged and the chain
// goes on, so a mistyped option does not leave the world without a game mode. Gives null at once
// when there is no world.
AGameModeBase* UGameInstance::CreateGameModeForURL(FURL InURL, UWorld* InWorld)
{
	UWorld* World = InWorld ? InWorld : GetWorld();
	if (!World) return nullptr;
	FString GameParam;
	for (const FString& Option : InURL.Op) FParse::Value(*Option, TEXT("GAME="), GameParam);

	UClass* GameClass = nullptr;
	if (!GameParam.IsEmpty())
	{
		GameClass = StaticLoadClass(AGameModeBase::StaticClass(), nullptr, *GameParam);
		if (!GameClass) UE_LOG(LogLoad, Error, TEXT("Failed to load game mode '%s' specified by URL options."), *GameParam);
	}
	if (!GameClass)
	{
		if (const AWorldSettings* Settings = World->GetWorldSettings(false, false)) GameClass = Settings->DefaultGameMode.Get();
	}
	if (!GameClass)
	{
		FString DefaultMode = IsDedicatedServerInstance() ? ReadGameMapsSetting(TEXT("GlobalDefaultServerGameMode")) : FString();
		if (DefaultMode.IsEmpty()) DefaultMode = ReadGameMapsSetting(TEXT("GlobalDefaultGameMode"));
		if (!DefaultMode.IsEmpty())
		{
			GameClass = StaticLoadClass(AGameModeBase::StaticClass(), nullptr, *DefaultMode);
			if (!GameClass) UE_LOG(LogLoad, Error, TEXT("Failed to load the default game mode '%s'"), *DefaultMode);
		}
	}
	if (!GameClass) GameClass = AGameModeBase::StaticClass();

	FActorSpawnParameters SpawnInfo;
	// A game mode has no meaningful place in the level, so overlap with other geometry must not
	// stop the spawn.
	SpawnInfo.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	SpawnInfo.ObjectFlags |= RF_Transient;
	return World->SpawnActor<AGameModeBase>(GameClass, SpawnInfo);
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController)
{
	OutError.Empty();
	// Controller IDs are unique among local players, so a second request for ID 0 fails and leaves
	// the list as it was.
	for (ULocalPlayer* Existing : LocalPlayers)
	{
		if (Existing && Existing->GetControllerId() == ControllerId)
		{
			OutError = FString::Printf(TEXT("A local player already exists for controller ID %d,"), ControllerId);
			return nullptr;
		}
	}
	UClass* Class = LocalPlayerClass.Get() ? LocalPlayerClass.Get() : ULocalPlayer::StaticClass();
	ULocalPlayer* NewPlayer = NewObject<ULocalPlayer>(GetEngine() ? static_cast<UObject*>(GetEngine()) : this, Class);
	if (!NewPlayer)
	{
		OutError = TEXT("Could not create the local player");
		return nullptr;
	}
	// The player joins the list before its controller is spawned, so code run by the spawn can
	// already find it through this instance.
	AddLocalPlayer(NewPlayer, ControllerId);
	UWorld* World = GetWorld();
	// Without server authority no controller is spawned here, and the player is returned without
	// one.
	if (bSpawnPlayerController && World && World->IsServer())
	{
		if (!NewPlayer->SpawnPlayActor(FString(), OutError, World))
		{
			// Undoes the add above, so a failed spawn leaves no half-made player in the list.
			RemoveLocalPlayer(NewPlayer);
			return nullptr;
		}
	}
	return NewPlayer;
}

int32 UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId)
{
	if (!NewPlayer) return INDEX_NONE;
	// AddUnique gives the existing index when the player is already listed, so one player never
	// takes two slots.
	const int32 InsertIndex = LocalPlayers.AddUnique(NewPlayer);
	NewPlayer->PlayerAdded(this, ControllerId);
	UE_LOG(LogPlayerManagement, Log, TEXT("Added local player %s for controller %d"), *NewPlayer->GetName(), ControllerId);
	return InsertIndex;
}

bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* ExistingPlayer)
{
	if (!ExistingPlayer || !LocalPlayers.Contains(ExistingPlayer)) return false;
	if (APlayerController* PC = ExistingPlayer->PlayerController)
	{
		// The link back to the player is cut before Destroy, so the controller's teardown cannot
		// reach a player that is on its way out.
		PC->Player = nullptr;
		if (!PC->IsPendingKillPending()) PC->Destroy();
	}
	ExistingPlayer->PlayerController = nullptr;
	ExistingPlayer->PlayerRemoved();
	// The entry goes last: PlayerRemoved still runs while the player is listed.
	LocalPlayers.RemoveSingle(ExistingPlayer);
	return true;
}

ULocalPlayer* UGameInstance::GetLocalPlayerByIndex(int32 Index) const
{
	return LocalPlayers.IsValidIndex(Index) ? LocalPlayers[Index] : nullptr;
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (!Player) continue;
		// Players without a controller in the chosen world are passed over, so the result may
		// belong to a player other than the one at index 0.
		if (APlayerController* PC = Player->GetPlayerController(World ? World : GetWorld())) return PC;
	}
	return nullptr;
}

bool UGameInstance::IsReferencedObject(const UObject* Object) const
{
	// The array holds non-const pointers; the cast serves the lookup only and the object is not
	// changed.
	return ReferencedObjects.Contains(const_cast<UObject*>(Object));
}

void UGameInstance::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// The subsystem collection is not among the properties registered above, so what it holds has
	// to be reported to the garbage collector by hand.
	SubsystemCollection.AddReferencedObjects(Collector, this);
}
