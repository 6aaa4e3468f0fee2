#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Registration.h"

class AGameModeBase;
class APlayerController;
class FTimerManager;
class UEngine;
class ULocalPlayer;
class UWorld;
struct FWorldContext;

// The running game: outlives map changes, owns the game-instance
// subsystems, the local players and the timer manager of its worlds.
class UGameInstance : public UObject
{
	DECLARE_CLASS_BODY(UGameInstance, UObject)
public:
	UGameInstance();
	~UGameInstance() override;

	// Creates the game-instance subsystems (last, after the instance's own set-up).
	virtual void Init();
	// Removes the local players and deinitialises the subsystems.
	virtual void Shutdown();
	virtual void OnStart() {}
	// A world context and an empty world, then Init.
	void InitializeStandalone(FName InWorldName = NAME_None, UPackage* InWorldPackage = nullptr);
	// Uses an existing world context (a test world, an in-process client) without Init.
	void SetWorldContext(FWorldContext* InWorldContext) { WorldContext = InWorldContext; }
	// Loads the default map of the configuration (or the map of the command line URL).
	virtual void StartGameInstance();

	UWorld* GetWorld() const override;
	UEngine* GetEngine() const;
	FWorldContext* GetWorldContext() const { return WorldContext; }
	FTimerManager& GetTimerManager() const { return *TimerManager; }
	// On a dedicated server, or when its world is a dedicated server.
	bool IsDedicatedServerInstance() const;

	// The game mode a map asks for: the URL's "game=" option, the world
	// settings' DefaultGameMode, the configured default, then AGameModeBase.
	virtual AGameModeBase* CreateGameModeForURL(FURL InURL, UWorld* InWorld);

	// --- Local players ---
	ULocalPlayer* CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController);
	virtual int32 AddLocalPlayer(ULocalPlayer* NewPlayer, int32 ControllerId);
	virtual bool RemoveLocalPlayer(ULocalPlayer* ExistingPlayer);
	int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
	ULocalPlayer* GetLocalPlayerByIndex(int32 Index) const;
	ULocalPlayer* GetFirstGamePlayer() const { return LocalPlayers.Num() > 0 ? LocalPlayers[0] : nullptr; }
	APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;
	const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
	TSubclassOf<ULocalPlayer> LocalPlayerClass;

	// --- Subsystems ---
	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <typename TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const UGameInstance* GameInstance)
	{
		return GameInstance ? GameInstance->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	// Keeps an object alive until it is unregistered (asynchronous actions).
	void RegisterReferencedObject(UObject* ObjectToReference) { ReferencedObjects.AddUnique(ObjectToReference); }
	void UnregisterReferencedObject(UObject* ObjectToReference) { ReferencedObjects.RemoveSingle(ObjectToReference); }
	bool IsReferencedObject(const UObject* Object) const;

	void AddReferencedObjects(FReferenceCollector& Collector) override;

protected:
	FWorldContext* WorldContext = nullptr;
	TArray<ULocalPlayer*> LocalPlayers;
	TArray<UObject*> ReferencedObjects;

private:
	FSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
	TUniquePtr<FTimerManager> TimerManager;
};
