#pragma once

#include "Engine/Player.h"
#include "GameFramework/OnlineReplStructs.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"

class UGameInstance;
struct FInputKeyParams;

// A player on this machine, with its local-player subsystems.
class ULocalPlayer : public UPlayer
{
	DECLARE_CLASS_BODY(ULocalPlayer, UPlayer)
public:
	ULocalPlayer() = default;

	// Called when the game instance adds the player: initialises its subsystems.
	virtual void PlayerAdded(UGameInstance* InGameInstance, int32 InControllerId);
	// Called when it removes the player: deinitialises them.
	virtual void PlayerRemoved();
	// Logs the player in to InWorld (spawns its controller); false with OutError set when refused.
	virtual bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

	int32 GetControllerId() const { return ControllerId; }
	void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }
	virtual FString GetNickname() const { return FString(); }
	// A unique id of the default online subsystem's type for this player.
	virtual FUniqueNetIdRepl GetPreferredUniqueNetId() const;

	// The entry point for this player's keys (a headless client, a test; a
	// dedicated server has none): hands the event to the player's controller.
	// Triggers are evaluated and bound actions run in that controller's next
	// player tick, once per frame. False without a controller to take it.
	bool InputKey(const FInputKeyParams& Params);

	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const override;

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <typename TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const ULocalPlayer* LocalPlayer)
	{
		return LocalPlayer ? LocalPlayer->GetSubsystem<TSubsystemClass>() : nullptr;
	}

	void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	int32 ControllerId = 0;
	TWeakObjectPtr<UGameInstance> OwningGameInstance;
	FSubsystemCollection<ULocalPlayerSubsystem> SubsystemCollection;
};
