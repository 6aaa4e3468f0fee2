#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"

class UEnhancedInputLocalPlayerSubsystem;

// The player input of Enhanced Input (set DefaultPlayerInputClass in the
// Input config to /Script/EnhancedInput.EnhancedPlayerInput). Each update, in
// the controller's player tick: rebuild the mappings if the subsystem changed
// them, evaluate every mapping's triggers on its key's value, then every
// action's triggers on its value, turn the state change into trigger events
// and run the handlers of the UEnhancedInputComponents on the input stack
// (top first; a component that blocks input stops the walk). The classic
// action bindings run as UPlayerInput runs them.
class UEnhancedPlayerInput : public UPlayerInput
{
	DECLARE_CLASS_BODY(UEnhancedPlayerInput, UPlayerInput)
public:
	UEnhancedPlayerInput() = default;

	void ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, bool bGamePaused) override;

	// Rebuilds the mappings from the local player's subsystem now (during an
	// update, at the start of the next one).
	void RebuildControlMappings();
	// The mappings in effect (this player's copies of their triggers).
	const TArray<FEnhancedActionKeyMapping>& GetEnhancedActionMappings() const { return EnhancedActionMappings; }
	// The action's state in the last update, or null when no mapping raises it.
	const FInputActionInstance* FindActionInstanceData(const UInputAction* Action) const;
	// Real time of the controller's world (not dilated, not stopped by pause): the clock of timed triggers.
	float GetRealTimeSeconds() const;

	void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	UEnhancedInputLocalPlayerSubsystem* GetSubsystem() const;
	ETriggerState EvaluateTriggers(const TArray<UInputTrigger*>& Triggers, const FInputActionValue& Value, float DeltaTime) const;

	// Invariants, set by RebuildControlMappings and only read by updates:
	// MappingAction[i] indexes ActionInstances for EnhancedActionMappings[i];
	// each action with a mapping has one instance; ActionValues and
	// ActionMappingStates are parallel to ActionInstances.
	TArray<FEnhancedActionKeyMapping> EnhancedActionMappings;
	TArray<int32> MappingAction;
	TArray<FInputActionInstance> ActionInstances;
	TArray<FInputActionValue> ActionValues;
	TArray<ETriggerState> ActionMappingStates;
	uint32 BuiltSerial = 0;
	// Set during an update: a rebuild asked for by a handler waits for the next one.
	bool bProcessing = false;
};
