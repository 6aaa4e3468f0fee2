/*
 * Binds players to the controllers that act for them in a world. UPlayer keeps the two-way link
 * between player and controller; ULocalPlayer adds the owning game instance, a controller id and a
 * set of subsystems. PlayerAdded has to run before the game instance and id are used, since
 * SpawnPlayActor builds the player's net id from ControllerId.
 */
#include "Engine/LocalPlayer.h"

#include "Engine/GameInstance.h"
#include "Engine/Player.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/PlayerController.h"
#include "Misc/App.h"
#include "Net/OnlineEngineInterface.h"
#include "UObject/GCObject.h"

IMPLEMENT_QLX_CLASS(UPlayer, ENGINE_PACKAGE, CLASS_Transient, nullptr)
{
	Builder.Property(QLX_MEMBER(PlayerController), CPF_Transient);
	Builder.Property(QLX_MEMBER(CurrentNetSpeed));
	Builder.Property(QLX_MEMBER(ConfiguredInternetSpeed));
	Builder.Property(QLX_MEMBER(ConfiguredLanSpeed));
}

APlayerController* UPlayer::GetPlayerController(const UWorld* InWorld) const
{
	// Without a world the current controller is returned; with one, only a controller in that
	// world whose Player points back here counts.
	if (!InWorld) return PlayerController;
	for (FConstPlayerControllerIterator It = InWorld->GetPlayerControllerIterator(); It; ++It)
		if (It->Get()->Player == this) return It->Get();
	return nullptr;
}

void UPlayer::SwitchController(APlayerController* PC)
{
	// The old link is cleared first, so switching to the controller already held still ends with
	// its Player set.
	if (PlayerController) PlayerController->Player = nullptr;
	PlayerController = PC;
	if (PC) PC->Player = this;
}

IMPLEMENT_QLX_CLASS(ULocalPlayer, ENGINE_PACKAGE, CLASS_Transient, TEXT("Engine")) {}

void ULocalPlayer::PlayerAdded(UGameInstance* InGameInstance, int32 InControllerId)
{
	OwningGameInstance = InGameInstance;
	ControllerId = InControllerId;
	// Runs last, so subsystems starting up can already read the game instance and the id.
	SubsystemCollection.Initialize(this);
}

void ULocalPlayer::PlayerRemoved()
{
	SubsystemCollection.Deinitialize();
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
	OutError.Empty();
	if (!InWorld)
	{
		OutError = TEXT("No world to spawn the player in");
		return false;
	}
	FURL PlayerURL(nullptr, *URL, TRAVEL_Absolute);
	const FString Nickname = GetNickname();
	// The name travels as a URL option, e.g. "Name=Ann"; an empty nickname adds none.
	if (!Nickname.IsEmpty()) PlayerURL.AddOption(*FString::Printf(TEXT("Name=%s"), *Nickname));
	if (InWorld->IsServer())
	{
		PlayerController = InWorld->SpawnPlayActor(this, ROLE_SimulatedProxy, PlayerURL, GetPreferredUniqueNetId(), OutError);
	}
	else
	{
		// A client makes a stand-in controller until the server's replicates.
		FActorSpawnParameters SpawnInfo;
		SpawnInfo.ObjectFlags |= RF_Transient;
		APlayerController* PC = InWorld->SpawnActor<APlayerController>(SpawnInfo);
		if (PC) PC->SetPlayer(this);
		PlayerController = PC;
	}
	return PlayerController != nullptr;
}

FUniqueNetIdRepl ULocalPlayer::GetPreferredUniqueNetId() const
{
	// The instance id tells processes apart and ControllerId tells players within one apart: their
	// ids end in "-0" and "-1".
	return FUniqueNetIdRepl(UOnlineEngineInterface::Get()->GetDefaultOnlineSubsystemName(),
							FString::Printf(TEXT("%s-%d"), *FApp::GetInstanceId().ToString(), ControllerId));
}

bool ULocalPlayer::InputKey(const FInputKeyParams& Params)
{
	return PlayerController && PlayerController->InputKey(Params);
}

UGameInstance* ULocalPlayer::GetGameInstance() const
{
	return OwningGameInstance.Get();
}

UWorld* ULocalPlayer::GetWorld() const
{
	// The controller's world wins; the game instance's serves until a controller exists.
	if (PlayerController) return PlayerController->GetWorld();
	UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

void ULocalPlayer::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// Reports the objects held by the collection, so that garbage collection sees them as
	// referenced through this player.
	SubsystemCollection.AddReferencedObjects(Collector, this);
}
