#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "InputMappingContext.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Templates/Function.h"
#include "UObject/Registration.h"

class UZantorInputAction;

// A stored key override: Key when the key was registered when stored, else
// its name in KeyAsString.
USTRUCT(BlueprintType)
struct FZntBind
{
	DECLARE_STRUCT_BODY(FZntBind)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FKey Key;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString KeyAsString;
};

// One local player's key bindings: the mapping contexts to apply, the user's
// key overrides by mapping name (PlayerMappableOptions.Name), and the active
// configuration's name. Config "QLXInput", read when the object is made and
// written by AddOrUpdateCustomKeyboardBindings.
UCLASS(Config = QLXInput)
class UQLXGameUserSettings : public ULocalPlayerSubsystem
{
	DECLARE_CLASS_BODY(UQLXGameUserSettings, ULocalPlayerSubsystem)
public:
	UQLXGameUserSettings() = default;

	void PostInitProperties() override;
	// Loads the "QLXInput" file into the config cache (the properties are not read again).
	void Initialize(FSubsystemCollectionBase& Collection) override;

	// Stores NewKey for MappingName, applies it to the local player at once
	// when it has Enhanced Input, and saves. The first override also stores the
	// authored key of every named player-mappable mapping and switches the
	// configuration to "Custom".
	UFUNCTION(BlueprintCallable)
	void AddOrUpdateCustomKeyboardBindings(FName MappingName, FKey NewKey);
	// The stored override for a mapping name (the empty key when the entry holds none).
	UFUNCTION(BlueprintCallable)
	bool FindInputOverrideByName(FName InputToFind, FKey& FoundKey);
	// The first key Enhanced Input maps to the action now.
	UFUNCTION(BlueprintCallable)
	bool GetBoundKeyForInputAction(UZantorInputAction* InputAction, FKey& FoundKey);
	// Appends the context unless listed; neither saves nor re-applies input.
	UFUNCTION(BlueprintCallable)
	void RegisterInputContext(UInputMappingContext* ContextToAdd);
	// Removes the context wherever it stands; neither saves nor re-applies input.
	UFUNCTION(BlueprintCallable)
	void UnregisterInputContext(UInputMappingContext* ContextToRemove);

	// A copy of each mapping of the registered contexts: contexts in list
	// order, each context's mappings in order.
	void ForEachRegisteredMapping(TFunctionRef<void(FEnhancedActionKeyMapping)> Callback) const;
	// The first mapping, in that order, named Name.
	bool FindMappingByName(FName Name, FEnhancedActionKeyMapping& OutMapping) const;

	const TMap<FName, FZntBind>& GetCustomKeyboardBindConfig() const { return CustomKeyboardBindConfig; }
	FName GetInputConfigName() const { return InputConfigName; }

	// The contexts the input binding component applies, in this order (not saved).
	UPROPERTY(EditAnywhere, EditConst)
	TArray<UInputMappingContext*> RegisteredInputContexts;

private:
	UPROPERTY(Config)
	TMap<FName, FZntBind> CustomKeyboardBindConfig;
	UPROPERTY(Config)
	FName InputConfigName = FName(TEXT("Default"));
};
