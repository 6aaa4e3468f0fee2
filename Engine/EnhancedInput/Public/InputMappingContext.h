#pragma once

#include "CoreMinimal.h"
#include "InputAction.h"
#include "InputCoreTypes.h"
#include "Internationalization/Text.h"
#include "UObject/Registration.h"

// How a user may know and rebind a mapping; Name is the key of its rebinding.
struct FPlayerMappableKeyOptions
{
	DECLARE_STRUCT_BODY(FPlayerMappableKeyOptions)

	FName Name;
	FText DisplayName;
	FText DisplayCategory;
};

// One key of a mapping context raising one action.
struct FEnhancedActionKeyMapping
{
	DECLARE_STRUCT_BODY(FEnhancedActionKeyMapping)

	FEnhancedActionKeyMapping() = default;
	FEnhancedActionKeyMapping(UInputAction* InAction, const FKey& InKey) : Action(InAction), Key(InKey) {}

	UInputAction* Action = nullptr;
	FKey Key;
	// A player-mapped key given under PlayerMappableOptions.Name replaces Key.
	bool bIsPlayerMappable = false;
	FPlayerMappableKeyOptions PlayerMappableOptions;
	// Evaluated on this key's value before the action's own triggers.
	TArray<UInputTrigger*> Triggers;

	bool operator==(const FEnhancedActionKeyMapping& Other) const
	{
		return Action == Other.Action && Key == Other.Key && bIsPlayerMappable == Other.bIsPlayerMappable &&
			   PlayerMappableOptions.Name == Other.PlayerMappableOptions.Name && Triggers == Other.Triggers;
	}
};

// A set of key mappings a player can have applied, with a priority
// (UEnhancedInputLocalPlayerSubsystem::AddMappingContext). Class config
// "Input": Mappings is a config property.
class UInputMappingContext : public UObject
{
	DECLARE_CLASS_BODY(UInputMappingContext, UObject)
public:
	UInputMappingContext() = default;

	const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }
	FEnhancedActionKeyMapping& GetMapping(int32 Index) { return Mappings[Index]; }
	FEnhancedActionKeyMapping& MapKey(UInputAction* Action, FKey ToKey);
	// Removes the first mapping of Action to Key.
	void UnmapKey(const UInputAction* Action, FKey Key);
	void UnmapAllKeysFromAction(const UInputAction* Action);
	void UnmapAll() { Mappings.Empty(); }

	TArray<FEnhancedActionKeyMapping> Mappings;
};
