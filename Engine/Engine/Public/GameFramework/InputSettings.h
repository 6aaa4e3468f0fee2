#pragma once

#include "CoreMinimal.h"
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

	TSoftClassPtr<UInputComponent> DefaultInputComponentClass;
};
