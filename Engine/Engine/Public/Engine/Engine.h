#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Registration.h"

class APlayerController;
class IEngineLoop;
class UGameInstance;
class ULocalPlayer;
class UWorld;

enum class EGetWorldErrorMode
{
	ReturnNull,
	LogAndReturnNull,
	// Treated as LogAndReturnNull, with an error line: the layer does not stop the process.
	Assert,
};

// A world the engine runs, with the game instance it belongs to.
struct FWorldContext
{
	EWorldType::Type WorldType = EWorldType::None;
	FName ContextHandle;
	FURL LastURL;
	FURL LastRemoteURL;
	// The travel asked for (OpenLevel, SetClientTravel); recorded, processed by the map loading of the server.
	FString TravelURL;
	uint8 TravelType = 0;
	UGameInstance* OwningGameInstance = nullptr;
	bool RunAsDedicated = false;

	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }
	void AddReferencedObjects(FReferenceCollector& Collector, const UObject* Referencer);

private:
	UWorld* ThisCurrentWorld = nullptr;
};

// A message shown on screen for a time; kept as a list (nothing is drawn on the server).
struct FScreenMessageString
{
	uint64 Key = 0;
	FString ScreenMessage;
	FColor DisplayColor;
	float TimeToDisplay = 0.f;
	float CurrentTimeDisplayed = 0.f;
	FVector2D TextScale = FVector2D(1.f, 1.f);
};

// Hooks into every engine frame.
struct FEngineDelegates
{
	// Before the game-thread tasks of a frame run.
	static FSimpleMulticastDelegate OnBeginFrame;
	// After every world has ticked and flushed its network traffic: end-of-frame work.
	static FSimpleMulticastDelegate OnEndFrame;
};

// The engine: runs the frame of every world, owns the engine subsystems and
// the on-screen message list. GEngine is the one the process runs.
//
// One frame (Tick): run the game-thread task queue; each world receives its
// network traffic, advances its time and ticks its tick groups (actors and
// components, then its tickable objects); the tickable objects without a
// world; each world runs its expired timers; each world flushes its network
// traffic; garbage collection when its interval has passed; end-of-frame work
// (screen message expiry, OnEndFrame); then GFrameCounter advances.
class UEngine : public UObject
{
	DECLARE_CLASS_BODY(UEngine, UObject)
public:
	UEngine();
	~UEngine() override;

	// Creates the engine subsystems (one of every non-abstract UEngineSubsystem class).
	virtual void Init(class IEngineLoop* InEngineLoop = nullptr);
	virtual void Start() {}
	// Shuts down every game instance, destroys every world, deinitialises the engine subsystems.
	virtual void PreExit();
	virtual void Tick(float DeltaSeconds, bool bIdleMode = false);
	bool IsInitialized() const { return bIsInitialized; }

	template <typename TSubsystemClass>
	TSubsystemClass* GetEngineSubsystem() const
	{
		return EngineSubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	UEngineSubsystem* GetEngineSubsystemBase(TSubclassOf<UEngineSubsystem> SubsystemClass) const;

	// --- Worlds ---
	FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
	void DestroyWorldContext(UWorld* InWorld);
	void DestroyWorldContext(FWorldContext* Context);
	FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld) const;
	FWorldContext* GetWorldContextFromGameInstance(const UGameInstance* GameInstance) const;
	FWorldContext* GetWorldContextFromHandle(FName Handle) const;
	const TArray<FWorldContext*>& GetWorldContexts() const { return WorldList; }
	void WorldAdded(UWorld* World);
	void WorldDestroyed(UWorld* World);
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	ENetMode GetNetMode(const UWorld* World) const;
	APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld) const;

	// Replaces the context's world with a new one for the URL's map: the world
	// is created (FWorldDelegates::OnPostWorldInitialization lets content place
	// the map's actors), the game mode spawned, its actors initialised and play
	// begun. False with Error set when it fails.
	virtual bool LoadMap(FWorldContext& WorldContext, FURL URL, FString& Error);
	// Records a travel for the world's context.
	void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType);

	// --- Garbage collection ---
	// Seconds between the collections the frame runs: the console variable
	// gc.TimeBetweenPurgingPendingKillObjects (default 60; Init applies
	// [/Script/Engine.GarbageCollectionSettings] of the Engine branch). 0 or
	// less collects every frame.
	static float GetTimeBetweenGarbageCollectionPasses();
	// Adds DeltaSeconds to the time since the last collection and collects once
	// the interval has passed. Tick calls it after the worlds' frame, on the game thread.
	void ConditionalCollectGarbage(float DeltaSeconds);
	float TimeSinceLastPendingKillPurge = 0.f;

	// --- On-screen messages ---
	// Key (uint64)-1 adds a new message (first when bNewerOnTop); another key replaces its message.
	void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop = true,
								 const FVector2D& TextScale = FVector2D(1.f, 1.f));
	void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop = true,
								 const FVector2D& TextScale = FVector2D(1.f, 1.f));
	bool OnScreenDebugMessageExists(uint64 Key) const;
	void RemoveOnScreenDebugMessage(uint64 Key);
	void ClearOnScreenDebugMessages();
	// Every message shown now: the keyless ones in order, then the keyed ones.
	TArray<FScreenMessageString> GetOnScreenDebugMessages() const;

	bool bEnableOnScreenDebugMessages = true;
	TArray<FScreenMessageString> PriorityScreenMessages;
	TMap<int32, FScreenMessageString> ScreenMessages;

	void AddReferencedObjects(FReferenceCollector& Collector) override;

protected:
	// Ages the on-screen messages by DeltaSeconds and drops those shown long enough.
	void TickScreenMessages(float DeltaSeconds);

	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
	TArray<FWorldContext*> WorldList;
	bool bIsInitialized = false;
	int32 NextWorldContextHandle = 0;
};

// The engine the process runs; null until one is made.
extern UEngine* GEngine;
// Screen messages may be added (PrintString to screen).
extern bool GAreScreenMessagesEnabled;
