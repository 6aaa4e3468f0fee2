#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerInput.h"
#include "UObject/Registration.h"

class UInputComponent;

// Input settings of the project (config "Input", [/Script/Engine.InputSettings]).
class UInputSettings : public UObject
{
	DECLARE_CLASS_BODY(UInputSettings, UObject)
public:
	UInputSettings() = default;

	static UInputSettings* GetInputSettings();
	// The class input components are made of: DefaultInputComponentClass, else UInputComponent.
	static UClass* GetDefaultInputComponentClass();
	// The class player inputs are made of: DefaultPlayerInputClass, else UPlayerInput.
	static UClass* GetDefaultPlayerInputClass();

	TSoftClassPtr<UInputComponent> DefaultInputComponentClass;
	TSoftClassPtr<UPlayerInput> DefaultPlayerInputClass;
	// Keys of the classic action bindings (UInputComponent::BindAction by name).
	TArray<FInputActionKeyMapping> ActionMappings;
};
