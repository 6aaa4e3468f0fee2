#pragma once

#include "CoreMinimal.h"
#include "InputTriggers.h"
#include "UObject/Registration.h"

// Triggered on the update of the second of two presses less than
// TriggerDelay seconds apart, by the world's real time (not dilated, not
// stopped by pause). Implicit. TapActionName names the mapping whose key the
// mappings carrying this trigger take (the input binding component and the
// key-binding settings re-key them).
UCLASS(Config = Input, DefaultConfig, EditInlineNew)
class UQLXDoubleTapInputTrigger : public UInputTrigger
{
	DECLARE_CLASS_BODY(UQLXDoubleTapInputTrigger, UInputTrigger)
public:
	UQLXDoubleTapInputTrigger() = default;

	// Longest gap between the two presses, in seconds.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float TriggerDelay = 0.3f;
	// Mapping name whose key this trigger's mapping takes; None: no re-keying.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FName TapActionName;

	ETriggerType GetTriggerType_Implementation() const override { return ETriggerType::Implicit; }
	ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;

	// Real time of the pending first press (0 when none is pending).
	float GetLastTapTime() const { return LastTapTime; }
	bool HasPendingTap() const { return bTapPending; }

private:
	float LastTapTime = 0.f;
	// A first press is waiting for its second. Kept apart from LastTapTime, so
	// a first press soon after the clock started is not taken for a second one.
	bool bTapPending = false;
};
