/*
 * Rebuilds the local player's Enhanced Input mappings from the stored settings. The settings
 * subsystem supplies contexts, overrides and mappings, and the input subsystem receives them, both
 * found through the owner's world. The steps build on each other: clearing comes first, and
 * double-tap keys come last because they depend on the overrides. A missing controller, local
 * player or subsystem ends the work before anything is cleared.
 */
#include "Components/InputBindingComponent.h"

#include "QLX.h"
#include "QLXDoubleTapInputTrigger.h"
#include "SubSystems/QLXGameUserSettings.h"

#include "EnhancedInputSubsystems.h"
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"

IMPLEMENT_QLX_CLASS(UInputBindingComponent, QLX_PACKAGE, CLASS_Config, TEXT("Engine")) {}

UInputBindingComponent::UInputBindingComponent()
{
	PrimaryComponentTick.bCanEverTick = false;
}

void UInputBindingComponent::BeginPlay()
{
	Super::BeginPlay();
}

void UInputBindingComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

void UInputBindingComponent::SetupPlayerInputComponent(APawn* Owner)
{
	APlayerController* PC = GEngine && Owner ? GEngine->GetFirstLocalPlayerController(Owner->GetWorld()) : nullptr;
	if (!PC)
	{
		UE_LOG(LogTemp, Warning, TEXT("Can't bind input for owner. Expected player to have a controller"));
		return;
	}
	ULocalPlayer* Player = PC->GetLocalPlayer();
	if (!Player)
	{
		UE_LOG(LogTemp, Warning, TEXT("no local player. skipping input binding"));
		return;
	}
	UQLXGameUserSettings* Settings = Player->GetSubsystem<UQLXGameUserSettings>();
	UEnhancedInputLocalPlayerSubsystem* Input = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
	if (!Settings || !Input) return;

	FModifyContextOptions Options;
	// Keys held during the rebuild are ignored until released, so a held key does not trigger its
	// new action at once.
	Options.bIgnoreAllPressedKeysUntilRelease = true;
	// The rebuild waits for the subsystem's next update, so the many changes below are applied
	// together.
	Options.bForceImmediately = false;

	Input->ClearAllMappings(Options);
	for (const UInputMappingContext* Context : Settings->RegisteredInputContexts) Input->AddMappingContext(Context, 0, Options);

	for (const auto& Pair : Settings->GetCustomKeyboardBindConfig())
	{
		const FName MappingName = Pair.Key;
		const FZntBind& Bind = Pair.Value;
		if (MappingName.IsNone()) continue;
		// An entry with neither a key nor a key name carries no override, and the context's own
		// key stays.
		if (!Bind.Key.IsValid() && Bind.KeyAsString.IsEmpty()) continue;
		// The stored key wins; its text form serves only when the key is not valid.
		const FKey Key = Bind.Key.IsValid() ? Bind.Key : FKey(FName(*Bind.KeyAsString));
		Input->AddPlayerMappedKey(MappingName, Key, Options);
	}

	// Every mapping is inspected; the re-keying itself reaches the
	// player-mappable mappings of the inspected mapping's name.
	TArray<FEnhancedActionKeyMapping> Mappings;
	Settings->ForEachRegisteredMapping([&Mappings](FEnhancedActionKeyMapping Mapping) { Mappings.Add(MoveTemp(Mapping)); });
	for (const FEnhancedActionKeyMapping& Mapping : Mappings)
	{
		// Triggers can sit on the mapping or on its action, so both lists are searched.
		TArray<UInputTrigger*> Triggers = Mapping.Triggers;
		if (Mapping.Action) Triggers.Append(Mapping.Action->Triggers);
		for (const UInputTrigger* Trigger : Triggers)
		{
			const UQLXDoubleTapInputTrigger* DoubleTap = Cast<UQLXDoubleTapInputTrigger>(Trigger);
			if (!DoubleTap || DoubleTap->TapActionName.IsNone()) continue;
			FKey Key;
			FEnhancedActionKeyMapping Tapped;
			// The override is asked first: if the tapped mapping was moved from W to Up, the
			// double-tap mapping gets Up; without an override it gets W.
			if (!Settings->FindInputOverrideByName(DoubleTap->TapActionName, Key) && Settings->FindMappingByName(DoubleTap->TapActionName, Tapped))
				Key = Tapped.Key;
			Input->AddPlayerMappedKey(Mapping.PlayerMappableOptions.Name, Key, Options);
		}
	}
}
