/*
 * Keeps a local player's key overrides in a saved map and pushes each change to Enhanced Input, so
 * the stored and the live bindings move together. Contexts registered here supply the authored
 * mappings. The first override copies their keys into the map, and later ones touch only their own
 * entry, so contexts should be registered before that first change. FindInputOverrideByName
 * answers from the map, while GetBoundKeyForInputAction asks the live subsystem.
 */
#include "SubSystems/QLXGameUserSettings.h"

#include "QLX.h"
#include "QLXDoubleTapInputTrigger.h"
#include "ZantorInputAction.h"

#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"
#include "Misc/ConfigCacheIni.h"

IMPLEMENT_QLX_STRUCT(FZntBind, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Key), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(KeyAsString), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_CLASS(UQLXGameUserSettings, QLX_PACKAGE, CLASS_Config, TEXT("QLXInput"))
{
	Builder.Property(QLX_MEMBER(CustomKeyboardBindConfig), CPF_Config);
	Builder.Property(QLX_MEMBER(InputConfigName), CPF_Config);
	Builder.Property(QLX_MEMBER(RegisteredInputContexts), CPF_Edit | CPF_EditConst);
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public;
	QLX_FUNCTION(AddOrUpdateCustomKeyboardBindings, Callable, {TEXT("MappingName"), TEXT("NewKey")});
	QLX_FUNCTION(FindInputOverrideByName, Callable, {TEXT("InputToFind"), TEXT("FoundKey")});
	QLX_FUNCTION(GetBoundKeyForInputAction, Callable, {TEXT("InputAction"), TEXT("FoundKey")});
	QLX_FUNCTION(RegisterInputContext, Callable, {TEXT("ContextToAdd")});
	QLX_FUNCTION(UnregisterInputContext, Callable, {TEXT("ContextToRemove")});
}

namespace
{
	const FName CustomConfigName(TEXT("Custom"));

	// Ignoring pressed keys until release stops a key held during rebinding from firing its new
	// action at once. Without forcing, Enhanced Input rebuilds its mappings later rather than
	// inside the call.
	FModifyContextOptions BindingOptions()
	{
		FModifyContextOptions Options;
		Options.bIgnoreAllPressedKeysUntilRelease = true;
		Options.bForceImmediately = false;
		return Options;
	}
}

void UQLXGameUserSettings::PostInitProperties()
{
	Super::PostInitProperties();
	// The class default object keeps what it has; just real instances reload.
	if (HasAnyFlags(RF_ClassDefaultObject)) return;
	// The config files as they are now, over the native defaults (the class
	// default object read them once, perhaps before they changed).
	CustomKeyboardBindConfig.Empty();
	// Reset before loading, because LoadConfig leaves a property alone when the file has no value
	// for it. A file without this entry must give "Default", so that the next override takes its
	// snapshot.
	InputConfigName = FName(TEXT("Default"));
	LoadConfig();
}

void UQLXGameUserSettings::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	GConfig->Find(GConfig->GetConfigFilename(TEXT("QLXInput")));
}

void UQLXGameUserSettings::ForEachRegisteredMapping(TFunctionRef<void(FEnhancedActionKeyMapping)> Callback) const
{
	for (const UInputMappingContext* Context : RegisteredInputContexts)
	{
		if (!Context) continue;
		for (const FEnhancedActionKeyMapping& Mapping : Context->Mappings) Callback(Mapping);
	}
}

// When two mappings share a name, the first wins. OutMapping is left untouched on false.
bool UQLXGameUserSettings::FindMappingByName(FName Name, FEnhancedActionKeyMapping& OutMapping) const
{
	for (const UInputMappingContext* Context : RegisteredInputContexts)
	{
		if (!Context) continue;
		for (const FEnhancedActionKeyMapping& Mapping : Context->Mappings)
		{
			if (Mapping.PlayerMappableOptions.Name != Name) continue;
			OutMapping = Mapping;
			return true;
		}
	}
	return false;
}

void UQLXGameUserSettings::AddOrUpdateCustomKeyboardBindings(FName MappingName, FKey NewKey)
{
	if (MappingName.IsNone())
	{
		UE_LOG(LogTemp, Warning, TEXT("can't map keys without a name"));
		return;
	}

	// Just one field of the record is filled: a registered key goes in Key, an unknown one
	// survives by name.
	FZntBind Record;
	if (EKeys::GetKeyDetails(NewKey))
		Record.Key = NewKey;
	else
		Record.KeyAsString = NewKey.ToString();

	// The first override keeps every authored key beside it, so the whole set is stored.
	if (InputConfigName != CustomConfigName)
	{
		// Add replaces an entry of the same name, so of several mappings sharing a name the last
		// one's key is stored. With Jump on SpaceBar and Fire on F, moving Jump to G first stores
		// both authored keys, then changes Jump to G below.
		ForEachRegisteredMapping([this](FEnhancedActionKeyMapping Mapping) {
			if (!Mapping.bIsPlayerMappable || Mapping.PlayerMappableOptions.Name.IsNone()) return;
			FZntBind Authored;
			Authored.Key = Mapping.Key;
			CustomKeyboardBindConfig.Add(Mapping.PlayerMappableOptions.Name, Authored);
		});
		InputConfigName = CustomConfigName;
	}

	if (FZntBind* Existing = CustomKeyboardBindConfig.Find(MappingName))
	{
		// Both fields are overwritten, even with empty values: lookups prefer a valid Key, so an
		// old one left here would hide a new key stored by name.
		Existing->Key = Record.Key;
		Existing->KeyAsString = Record.KeyAsString;
	}
	else
	{
		CustomKeyboardBindConfig.Add(MappingName, Record);
	}

	// The outer is the owning local player. Without Enhanced Input the override is still stored
	// and saved, just not applied.
	if (UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Cast<ULocalPlayer>(GetOuter())))
	{
		const FModifyContextOptions Options = BindingOptions();
		Input->AddPlayerMappedKey(MappingName, NewKey, Options);
		// Double taps of the changed mapping follow its new key.
		ForEachRegisteredMapping([&](FEnhancedActionKeyMapping Mapping) {
			// The match is on the trigger's TapActionName, not on the mapping's own name: a
			// mapping that double taps MoveLeft gets MoveLeft's new key under its own name.
			if (!Mapping.bIsPlayerMappable) return;
			for (const UInputTrigger* Trigger : Mapping.Triggers)
			{
				const UQLXDoubleTapInputTrigger* DoubleTap = Cast<UQLXDoubleTapInputTrigger>(Trigger);
				if (DoubleTap && DoubleTap->TapActionName == MappingName)
					Input->AddPlayerMappedKey(Mapping.PlayerMappableOptions.Name, NewKey, Options);
			}
		});
	}

	SaveConfig();
}

bool UQLXGameUserSettings::FindInputOverrideByName(FName InputToFind, FKey& FoundKey)
{
	// Cleared first, so a miss never leaves the caller's old key in place.
	FoundKey = FKey();
	const FZntBind* Entry = CustomKeyboardBindConfig.Find(InputToFind);
	if (!Entry) return false;
	FoundKey = Entry->Key.IsValid() ? Entry->Key : FKey(FName(*Entry->KeyAsString));
	return true;
}

// An action may have several keys, of which the first is taken. FoundKey keeps its old value on
// false, unlike in FindInputOverrideByName.
bool UQLXGameUserSettings::GetBoundKeyForInputAction(UZantorInputAction* InputAction, FKey& FoundKey)
{
	const UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Cast<ULocalPlayer>(GetOuter()));
	if (!Input) return false;
	const TArray<FKey> Keys = Input->QueryKeysMappedToAction(InputAction);
	if (Keys.Num() == 0) return false;
	FoundKey = Keys[0];
	return true;
}

void UQLXGameUserSettings::RegisterInputContext(UInputMappingContext* ContextToAdd)
{
	if (ContextToAdd) RegisteredInputContexts.AddUnique(ContextToAdd);
}

void UQLXGameUserSettings::UnregisterInputContext(UInputMappingContext* ContextToRemove)
{
	RegisteredInputContexts.Remove(ContextToRemove);
}
