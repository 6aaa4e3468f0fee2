/*
 * Runs the engine's frame and owns the world contexts, each of which ties a world to its game
 * instance. Tick drives all worlds phase by phase, then collects garbage, ages the screen messages
 * and advances the frame counter. LoadMap replaces the world of one context, and the context
 * lookups let other code get from a world, game instance or handle back to it. UGameEngine adds a
 * single game instance, made in Init, started by Start and let go after the base PreExit has shut
 * it down.
 */
#include "Engine/Engine.h"

#include "Async/TaskGraphInterfaces.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Tickable.h"
#include "UObject/GCObject.h"

UEngine* GEngine = nullptr;
bool GAreScreenMessagesEnabled = true;

FSimpleMulticastDelegate FEngineDelegates::OnBeginFrame;
FSimpleMulticastDelegate FEngineDelegates::OnEndFrame;

IMPLEMENT_QLX_CLASS(UEngine, ENGINE_PACKAGE, CLASS_Transient | CLASS_DefaultConfig, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(bEnableOnScreenDebugMessages), CPF_Config | CPF_GlobalConfig);
}

void FWorldContext::AddReferencedObjects(FReferenceCollector& Collector, const UObject* Referencer)
{
	// A context is no UObject, so the engine reports its pointers by hand; while it holds a world
	// here, that world cannot be collected.
	Collector.AddReferencedObject(ThisCurrentWorld, Referencer);
	Collector.AddReferencedObject(OwningGameInstance, Referencer);
}

UEngine::UEngine() = default;

UEngine::~UEngine()
{
	// PreExit empties the list after deleting the contexts, so this only finds those left when
	// PreExit did not run or that were added later.
	for (FWorldContext* Context : WorldList) delete Context;
}

void UEngine::Init(IEngineLoop* InEngineLoop)
{
	(void)InEngineLoop;
	if (bIsInitialized) return;
	bIsInitialized = true;
	// Settings from the ini are applied before the subsystems start, so these already see the
	// configured values.
	ApplyCVarSettingsFromIni(TEXT("/Script/Engine.GarbageCollectionSettings"), *GEngineIni, ECVF_SetByProjectSetting);
	EngineSubsystemCollection.Initialize(this);
}

void UEngine::PreExit()
{
	for (FWorldContext* Context : TArray<FWorldContext*>(WorldList))
	{
		// The world goes before its game instance, and the engine subsystems are shut down only
		// after all contexts are gone.
		if (UWorld* World = Context->World()) World->DestroyWorld(false);
		if (UGameInstance* GameInstance = Context->OwningGameInstance) GameInstance->Shutdown();
		delete Context;
	}
	WorldList.Empty();
	EngineSubsystemCollection.Deinitialize();
	bIsInitialized = false;
}

void UEngine::Tick(float DeltaSeconds, bool bIdleMode)
{
	(void)bIdleMode;
	FEngineDelegates::OnBeginFrame.Broadcast();
	// Results other threads handed back to the game thread.
	if (FTaskGraphInterface::IsRunning()) FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);

	// Weak pointers, because a step may destroy a world that a later step would visit. AddUnique
	// keeps a world shared by two contexts from ticking twice.
	TArray<TWeakObjectPtr<UWorld>> Worlds;
	for (FWorldContext* Context : WorldList)
		if (UWorld* World = Context->World()) Worlds.AddUnique(World);
	auto ForEachWorld = [&Worlds](auto&& Step) {
		for (const TWeakObjectPtr<UWorld>& Weak : Worlds)
		{
			// Looked up again in each phase, so a world that dies or starts tearing down in one
			// phase is left out of the next.
			UWorld* World = Weak.Get();
			if (World && !World->bIsTearingDown) Step(World);
		}
	};
	// Every world finishes a phase before any world begins the next one; objects ticked outside
	// worlds run between the tick groups and the timers.
	ForEachWorld([DeltaSeconds](UWorld* World) { World->BeginTickFrame(LEVELTICK_All, DeltaSeconds); });
	ForEachWorld([DeltaSeconds](UWorld* World) { World->RunTickGroups(LEVELTICK_All, DeltaSeconds); });
	FTickableGameObject::TickObjects(nullptr, LEVELTICK_All, false, DeltaSeconds);
	ForEachWorld([DeltaSeconds](UWorld* World) { World->TickTimers(DeltaSeconds); });
	ForEachWorld([DeltaSeconds](UWorld* World) { World->EndTickFrame(LEVELTICK_All, DeltaSeconds); });
	// Collection waits until all worlds have ended their tick, so it does not run between the
	// phases above.
	ConditionalCollectGarbage(DeltaSeconds);

	TickScreenMessages(DeltaSeconds);
	FEngineDelegates::OnEndFrame.Broadcast();
	// Last, so that everything in this frame, including the OnEndFrame listeners, sees the same
	// number.
	++GFrameCounter;
}

UEngineSubsystem* UEngine::GetEngineSubsystemBase(TSubclassOf<UEngineSubsystem> SubsystemClass) const
{
	return EngineSubsystemCollection.GetSubsystem<UEngineSubsystem>(SubsystemClass);
}

// --- Worlds --------------------------------------------------------------------------------

FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
	FWorldContext* Context = new FWorldContext;
	Context->WorldType = WorldType;
	// The counter is not reset here, so handles differ even after contexts are destroyed:
	// Context_0, Context_1 and so on.
	Context->ContextHandle = FName(*FString::Printf(TEXT("Context_%d"), NextWorldContextHandle++));
	WorldList.Add(Context);
	return *Context;
}

void UEngine::DestroyWorldContext(UWorld* InWorld)
{
	DestroyWorldContext(GetWorldContextFromWorld(InWorld));
}

void UEngine::DestroyWorldContext(FWorldContext* Context)
{
	// Only the pointer is compared, so a null or already removed context is ignored. The world
	// itself is not destroyed here.
	if (!Context || !WorldList.Contains(Context)) return;
	WorldList.RemoveSingle(Context);
	delete Context;
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld) const
{
	// Without this test a null world would match the first context that has no world.
	if (!InWorld) return nullptr;
	for (FWorldContext* Context : WorldList)
		if (Context->World() == InWorld) return Context;
	return nullptr;
}

FWorldContext* UEngine::GetWorldContextFromGameInstance(const UGameInstance* GameInstance) const
{
	// As with worlds, null must not match a context that has no game instance.
	if (!GameInstance) return nullptr;
	for (FWorldContext* Context : WorldList)
		if (Context->OwningGameInstance == GameInstance) return Context;
	return nullptr;
}

FWorldContext* UEngine::GetWorldContextFromHandle(FName Handle) const
{
	for (FWorldContext* Context : WorldList)
		if (Context->ContextHandle == Handle) return Context;
	return nullptr;
}

void UEngine::WorldAdded(UWorld* World)
{
	(void)World;
}

void UEngine::WorldDestroyed(UWorld* World)
{
	// Clears the pointer in each context that shows this world, so that none keeps it after its
	// destruction.
	for (FWorldContext* Context : WorldList)
		if (Context->World() == World) Context->SetCurrentWorld(nullptr);
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	if (!Object)
	{
		// Assert mode does not stop the program: it logs an error, where LogAndReturnNull logs a
		// warning, and both return null.
		if (ErrorMode == EGetWorldErrorMode::Assert)
			UE_LOG(LogScript, Error, TEXT("A null object was passed as a world context object to UEngine::GetWorldFromContextObject()."));
		else if (ErrorMode == EGetWorldErrorMode::LogAndReturnNull)
			UE_LOG(LogScript, Warning, TEXT("A null object was passed as a world context object to UEngine::GetWorldFromContextObject()."));
		return nullptr;
	}
	UWorld* World = Object->GetWorld();
	if (!World)
	{
		if (ErrorMode == EGetWorldErrorMode::Assert)
			UE_LOG(LogScript, Error, TEXT("No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject()."), *Object->GetFullName());
		else if (ErrorMode == EGetWorldErrorMode::LogAndReturnNull)
			UE_LOG(LogScript, Warning, TEXT("No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject()."), *Object->GetFullName());
	}
	return World;
}

ENetMode UEngine::GetNetMode(const UWorld* World) const
{
	return World ? World->GetNetMode() : NM_Standalone;
}

APlayerController* UEngine::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
	// The game instance decides when the world has a context with one; otherwise the world's own
	// controllers are searched.
	if (const FWorldContext* Context = GetWorldContextFromWorld(InWorld); Context && Context->OwningGameInstance)
		return Context->OwningGameInstance->GetFirstLocalPlayerController(InWorld);
	if (!InWorld) return nullptr;
	for (FConstPlayerControllerIterator It = InWorld->GetPlayerControllerIterator(); It; ++It)
		if (It->Get()->IsLocalController()) return It->Get();
	return nullptr;
}

// A refused URL leaves the current world running, but once the old world is gone a failure leaves
// the context without one. A player who cannot join sets Error, yet the result is still true
// because the map itself is loaded.
bool UEngine::LoadMap(FWorldContext& WorldContext, FURL URL, FString& Error)
{
	Error.Empty();
	UE_LOG(LogLoad, Log, TEXT("LoadMap: %s"), *URL.ToLogString());
	if (!URL.Valid)
	{
		Error = FString::Printf(TEXT("Invalid URL: %s"), *URL.ToLogString());
		return false;
	}
	if (!URL.Host.IsEmpty())
	{
		Error = FString::Printf(TEXT("No network driver to connect to %s"), *URL.Host);
		return false;
	}
	UGameInstance* GameInstance = WorldContext.OwningGameInstance;
	if (UWorld* OldWorld = WorldContext.World())
	{
		OldWorld->EndPlay(EEndPlayReason::LevelTransition);
		OldWorld->DestroyWorld(false);
		// The context reports its world to the collector, so it must let go before the collection
		// below can free it.
		WorldContext.SetCurrentWorld(nullptr);
		CollectGarbage();
		// A collection has just run, so the wait for the next periodic one starts over.
		TimeSinceLastPendingKillPurge = 0.f;
	}

	FString MapName = URL.Map;
	int32 Slash = INDEX_NONE;
	// Keeps only the last part of the path: "/Game/Maps/Arena" becomes "Arena".
	if (MapName.FindLastChar(u'/', Slash)) MapName = MapName.Mid(Slash + 1);
	if (MapName.IsEmpty()) MapName = TEXT("Untitled");
	// Gives each load its own package, so loading Arena twice in a row yields names such as
	// Arena_0 and Arena_1 instead of a clash.
	static int32 LoadCount = 0;
	UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Temp/%s_%d"), *MapName, LoadCount++));
	UWorld* World = NewObject<UWorld>(Package, FName(*MapName), RF_Transient);
	if (!World)
	{
		Error = FString::Printf(TEXT("Could not create the world of %s"), *MapName);
		return false;
	}
	World->WorldType = WorldContext.WorldType == EWorldType::None ? EWorldType::Game : WorldContext.WorldType;
	World->SetGameInstance(GameInstance);
	// Running as a dedicated server wins over a "listen" option in the URL.
	World->SetNetMode(WorldContext.RunAsDedicated ? NM_DedicatedServer : (URL.HasOption(TEXT("listen")) ? NM_ListenServer : NM_Standalone));
	World->URL = URL;
	// Rooted before the setup steps, so a collection during them cannot take the new world.
	World->AddToRoot();
	WorldContext.SetCurrentWorld(World);
	World->InitWorld();
	// The game mode is set before actors are initialized, and play begins only after both.
	World->SetGameMode(URL);
	World->InitializeActorsForPlay(URL);
	World->BeginPlay();
	WorldContext.LastURL = URL;

	if (GameInstance)
	{
		// Walks a copy, so the loop holds even if spawning changes the list of players.
		for (ULocalPlayer* LocalPlayer : TArray<ULocalPlayer*>(GameInstance->GetLocalPlayers()))
		{
			FString PlayerError;
			if (LocalPlayer && !LocalPlayer->SpawnPlayActor(URL.ToString(), PlayerError, World))
			{
				Error = PlayerError;
				UE_LOG(LogLoad, Warning, TEXT("LoadMap: local player %s could not join: %s"), *LocalPlayer->GetName(), *PlayerError);
			}
		}
	}
	return true;
}

void UEngine::SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType)
{
	FWorldContext* Context = GetWorldContextFromWorld(InWorld);
	if (!Context) return;
	// The request is only stored on the context here; no map is loaded in this call.
	Context->TravelURL = NextURL ? NextURL : TEXT("");
	Context->TravelType = static_cast<uint8>(InTravelType);
	// Password values are masked before the text reaches the log.
	UE_LOG(LogEngine, Log, TEXT("Travel to %s requested"), *FURL::RedactOptions(Context->TravelURL));
}

// --- On-screen messages ---------------------------------------------------------------------------

void UEngine::AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop,
									  const FVector2D& TextScale)
{
	if (!bEnableOnScreenDebugMessages) return;
	FScreenMessageString Message;
	Message.Key = Key;
	Message.ScreenMessage = DebugMessage;
	Message.DisplayColor = DisplayColor;
	Message.TimeToDisplay = TimeToDisplay;
	Message.CurrentTimeDisplayed = 0.f;
	Message.TextScale = TextScale;
	// The key -1 means "no key": such messages pile up in a list, and bNewerOnTop picks the end
	// they join.
	if (Key == static_cast<uint64>(-1))
	{
		if (bNewerOnTop)
			PriorityScreenMessages.Insert(Message, 0);
		else
			PriorityScreenMessages.Add(Message);
		return;
	}
	// A keyed message replaces the earlier one with the same key, and its display time starts
	// again from zero.
	ScreenMessages.FindOrAdd(static_cast<int32>(Key)) = Message;
}

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop,
									  const FVector2D& TextScale)
{
	// Going through uint32 avoids sign extension, so -2 becomes 4294967294 and narrows back to -2
	// as a map key. Only -1 must become the 64-bit "no key" value, hence the separate case.
	AddOnScreenDebugMessage(Key == -1 ? static_cast<uint64>(-1) : static_cast<uint64>(static_cast<uint32>(Key)), TimeToDisplay, DisplayColor,
							DebugMessage, bNewerOnTop, TextScale);
}

bool UEngine::OnScreenDebugMessageExists(uint64 Key) const
{
	if (Key == static_cast<uint64>(-1)) return PriorityScreenMessages.Num() > 0;
	return ScreenMessages.Contains(static_cast<int32>(Key));
}

void UEngine::RemoveOnScreenDebugMessage(uint64 Key)
{
	ScreenMessages.Remove(static_cast<int32>(Key));
}

void UEngine::ClearOnScreenDebugMessages()
{
	PriorityScreenMessages.Empty();
	ScreenMessages.Empty();
}

TArray<FScreenMessageString> UEngine::GetOnScreenDebugMessages() const
{
	// Messages without a key come first, in display order, followed by the keyed ones.
	TArray<FScreenMessageString> Result = PriorityScreenMessages;
	for (const auto& Pair : ScreenMessages) Result.Add(Pair.Value);
	return Result;
}

void UEngine::TickScreenMessages(float DeltaSeconds)
{
	for (FScreenMessageString& Message : PriorityScreenMessages) Message.CurrentTimeDisplayed += DeltaSeconds;
	// Time is added before the test, so with 0.016 s frames a message of 0.03 s survives the first
	// tick and goes at 0.032. A display time of zero ends at the next tick.
	PriorityScreenMessages.RemoveAll([](const FScreenMessageString& Message) { return Message.CurrentTimeDisplayed >= Message.TimeToDisplay; });
	for (auto& Pair : ScreenMessages) Pair.Value.CurrentTimeDisplayed += DeltaSeconds;
	ScreenMessages.RemoveAll([](const TPair<int32, FScreenMessageString>& Pair) { return Pair.Value.CurrentTimeDisplayed >= Pair.Value.TimeToDisplay; });
}

void UEngine::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	for (FWorldContext* Context : WorldList) Context->AddReferencedObjects(Collector, this);
	EngineSubsystemCollection.AddReferencedObjects(Collector, this);
}

// --- Game engine -------------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UGameEngine, ENGINE_PACKAGE, CLASS_Transient | CLASS_DefaultConfig, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(GameInstance), CPF_Transient);
}

void UGameEngine::Init(IEngineLoop* InEngineLoop)
{
	Super::Init(InEngineLoop);
	// A second call keeps the existing game instance.
	if (GameInstance) return;
	FString ClassName;
	GConfig->GetString(TEXT("/Script/EngineSettings.GameMapsSettings"), TEXT("GameInstanceClass"), ClassName, GEngineIni);
	ClassName = ClassName.TrimQuotes();
	UClass* Class = ClassName.IsEmpty() ? nullptr : StaticLoadClass(UGameInstance::StaticClass(), nullptr, *ClassName);
	if (!ClassName.IsEmpty() && !Class) UE_LOG(LogEngine, Error, TEXT("Failed to load the game instance class %s"), *ClassName);
	// An unset class, or one that failed to load, falls back to plain UGameInstance, so a bad
	// setting does not stop startup.
	GameInstance = NewObject<UGameInstance>(this, Class ? Class : UGameInstance::StaticClass());
	if (GameInstance) GameInstance->InitializeStandalone();
}

void UGameEngine::Start()
{
	if (GameInstance) GameInstance->StartGameInstance();
}

void UGameEngine::PreExit()
{
	Super::PreExit();
	// Cleared only after the base class has shut the instances down through their contexts.
	GameInstance = nullptr;
}
