/*
 * Holds one local player's applied mapping contexts and remapped keys, and flattens them into the
 * key mappings that UEnhancedPlayerInput evaluates. A change bumps MappingsSerial; the player
 * input compares that serial with the one it last built from and calls BuildAppliedMappings when
 * they differ. AppliedContexts is sorted from highest to lowest priority, and that order decides
 * which context gets a contested key, so insertion has to keep it.
 */
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "UObject/GCObject.h"

IMPLEMENT_QLX_STRUCT(FModifyContextOptions, ENHANCEDINPUT_PACKAGE)
{
	Builder.Property(QLX_MEMBER(bIgnoreAllPressedKeysUntilRelease), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bForceImmediately), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_CLASS(UEnhancedInputLocalPlayerSubsystem, ENHANCEDINPUT_PACKAGE, CLASS_None, nullptr) {}

UEnhancedPlayerInput* UEnhancedInputLocalPlayerSubsystem::GetPlayerInput() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	APlayerController* PC = Player ? Player->PlayerController : nullptr;
	return PC ? Cast<UEnhancedPlayerInput>(PC->PlayerInput) : nullptr;
}

void UEnhancedInputLocalPlayerSubsystem::RequestRebuildControlMappings(const FModifyContextOptions& Options)
{
	// Bumped even when a rebuild is forced: RebuildControlMappings returns early while input is
	// being processed, and the differing serial then brings the rebuild on the next update.
	++MappingsSerial;
	// Stays set until a rebuild has honoured it, so a later request without the option does not
	// cancel it.
	bIgnorePressedKeysOnRebuild = bIgnorePressedKeysOnRebuild || Options.bIgnoreAllPressedKeysUntilRelease;
	if (Options.bForceImmediately)
		if (UEnhancedPlayerInput* PlayerInput = GetPlayerInput()) PlayerInput->RebuildControlMappings();
}

void UEnhancedInputLocalPlayerSubsystem::ClearAllMappings(const FModifyContextOptions& Options)
{
	AppliedContexts.Reset();
	RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* Context, int32 Priority, const FModifyContextOptions& Options)
{
	if (!Context) return;
	// Adding an applied context again moves it: the old entry goes first, so a context is listed
	// once and takes the new priority.
	AppliedContexts.RemoveAll([Context](const FAppliedContext& Applied) { return Applied.Context == Context; });
	// After every context of the same or a higher priority.
	int32 At = 0;
	while (At < AppliedContexts.Num() && AppliedContexts[At].Priority >= Priority) ++At;
	FAppliedContext Applied;
	Applied.Context = Context;
	Applied.Priority = Priority;
	// With priorities 5, 3, 1 applied, a new context of priority 3 goes in at index 2, behind the
	// older 3, which therefore keeps first claim on shared keys.
	AppliedContexts.Insert(Applied, At);
	RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* Context, const FModifyContextOptions& Options)
{
	if (AppliedContexts.RemoveAll([Context](const FAppliedContext& Applied) { return Applied.Context == Context; }) > 0)
		RequestRebuildControlMappings(Options);
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* Context, int32& OutFoundPriority) const
{
	for (const FAppliedContext& Applied : AppliedContexts)
	{
		if (Applied.Context != Context) continue;
		OutFoundPriority = Applied.Priority;
		return true;
	}
	// OutFoundPriority is left untouched when the context is not applied.
	return false;
}

int32 UEnhancedInputLocalPlayerSubsystem::AddPlayerMappedKey(FName MappingName, FKey NewKey, const FModifyContextOptions& Options)
{
	if (MappingName.IsNone()) return 0;
	PlayerMappedKeys.Add(MappingName, NewKey);
	RequestRebuildControlMappings(Options);
	return 1;
}

int32 UEnhancedInputLocalPlayerSubsystem::RemovePlayerMappedKey(FName MappingName, const FModifyContextOptions& Options)
{
	if (!PlayerMappedKeys.Contains(MappingName)) return 0;
	PlayerMappedKeys.Remove(MappingName);
	RequestRebuildControlMappings(Options);
	return 1;
}

FKey UEnhancedInputLocalPlayerSubsystem::GetPlayerMappedKey(FName MappingName) const
{
	const FKey* Found = PlayerMappedKeys.Find(MappingName);
	return Found ? *Found : FKey();
}

void UEnhancedInputLocalPlayerSubsystem::RemoveAllPlayerMappedKeys(const FModifyContextOptions& Options)
{
	PlayerMappedKeys.Empty();
	RequestRebuildControlMappings(Options);
}

void UEnhancedInputLocalPlayerSubsystem::BuildAppliedMappings(TArray<FEnhancedActionKeyMapping>& OutMappings) const
{
	OutMappings.Reset();
	// Keys taken by a consuming action of an earlier (higher-priority) context.
	TArray<FKey> TakenKeys;
	// Keys consumed in the context being walked are held back until it ends, so two actions of one
	// context can share a key; only later contexts lose it.
	TArray<FKey> TakenHere;
	for (const FAppliedContext& Applied : AppliedContexts)
	{
		if (!Applied.Context) continue;
		TakenHere.Reset();
		for (const FEnhancedActionKeyMapping& Authored : Applied.Context->Mappings)
		{
			if (!Authored.Action) continue;
			FEnhancedActionKeyMapping Mapping = Authored;
			// The override goes in before the key tests below, so the remapped key is the one
			// checked and taken, and an override with an empty key drops the mapping.
			if (Mapping.bIsPlayerMappable)
				if (const FKey* PlayerKey = PlayerMappedKeys.Find(Mapping.PlayerMappableOptions.Name)) Mapping.Key = *PlayerKey;
			if (Mapping.Key.GetFName().IsNone() || TakenKeys.Contains(Mapping.Key)) continue;
			if (Mapping.Action->bConsumeInput) TakenHere.AddUnique(Mapping.Key);
			OutMappings.Add(MoveTemp(Mapping));
		}
		for (const FKey& Key : TakenHere) TakenKeys.AddUnique(Key);
	}
}

TArray<FKey> UEnhancedInputLocalPlayerSubsystem::QueryKeysMappedToAction(const UInputAction* Action) const
{
	TArray<FKey> Keys;
	if (!Action) return Keys;
	// Asks the built result rather than the authored lists, so remapped keys are reported and keys
	// taken by an earlier context are not.
	TArray<FEnhancedActionKeyMapping> Mappings;
	BuildAppliedMappings(Mappings);
	for (const FEnhancedActionKeyMapping& Mapping : Mappings)
		if (Mapping.Action == Action) Keys.AddUnique(Mapping.Key);
	return Keys;
}

void UEnhancedInputLocalPlayerSubsystem::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	for (FAppliedContext& Applied : AppliedContexts)
	{
		// The collector may null the reference it is given, so the result is written back for the
		// removal below to find.
		UObject* Context = const_cast<UInputMappingContext*>(Applied.Context);
		Collector.AddReferencedObject(Context, this);
		Applied.Context = static_cast<const UInputMappingContext*>(Context);
	}
	// A context that was destroyed is no longer applied.
	if (AppliedContexts.RemoveAll([](const FAppliedContext& Applied) { return Applied.Context == nullptr; }) > 0) ++MappingsSerial;
}
