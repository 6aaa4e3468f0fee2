#pragma once

#include "CoreMinimal.h"
#include "InputActionValue.h"
#include "InputTriggers.h"
#include "UObject/Registration.h"

// Something a player does (jump, fire), raised by the keys its mapping
// contexts map to it.
class UInputAction : public UObject
{
	DECLARE_CLASS_BODY(UInputAction, UObject)
public:
	UInputAction() = default;

	// Keys this action took are not given to actions of lower-priority contexts.
	bool bConsumeInput = true;
	// Raised while the game is paused.
	bool bTriggerWhenPaused = false;
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
	// Evaluated on the action's value after its mappings' own triggers.
	TArray<UInputTrigger*> Triggers;
};

// One action's state for one player in the current update.
struct FInputActionInstance
{
	DECLARE_STRUCT_BODY(FInputActionInstance)

	const UInputAction* GetSourceAction() const { return SourceAction; }
	// The events of this update (flags).
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	ETriggerState GetTriggerState() const { return LastTriggerState; }
	FInputActionValue GetValue() const { return Value; }
	// Seconds the action has been Ongoing or Triggered, and Triggered.
	float GetElapsedTime() const { return ElapsedProcessedTime; }
	float GetTriggeredTime() const { return ElapsedTriggeredTime; }
	// This player's copies of the action's triggers.
	const TArray<UInputTrigger*>& GetTriggers() const { return Triggers; }

private:
	friend class UEnhancedPlayerInput;
	UInputAction* SourceAction = nullptr;
	ETriggerEvent TriggerEvent = ETriggerEvent::None;
	ETriggerState LastTriggerState = ETriggerState::None;
	FInputActionValue Value;
	float ElapsedProcessedTime = 0.f;
	float ElapsedTriggeredTime = 0.f;
	// This player's copies of the action's triggers.
	TArray<UInputTrigger*> Triggers;
};
