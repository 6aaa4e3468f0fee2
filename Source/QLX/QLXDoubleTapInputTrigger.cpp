/*
 * Recognises a double tap by comparing each update's value with the previous one and remembering
 * the time of an unanswered press between updates.
 */
#include "QLXDoubleTapInputTrigger.h"

#include "QLX.h"

#include "EnhancedPlayerInput.h"

IMPLEMENT_QLX_CLASS(UQLXDoubleTapInputTrigger, QLX_PACKAGE, CLASS_EditInlineNew | CLASS_Config | CLASS_DefaultConfig, TEXT("Input"))
{
	constexpr EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible | CPF_DisableEditOnTemplate;
	Builder.Property(QLX_MEMBER(TriggerDelay), Flags);
	Builder.Property(QLX_MEMBER(TapActionName), Flags);
}

ETriggerState UQLXDoubleTapInputTrigger::UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float)
{
	// Only the change from released to actuated counts, so holding the key adds no presses.
	const bool bPress = !IsActuated(LastValue) && IsActuated(ModifiedValue);
	if (!bPress) return ETriggerState::None;
	const float Now = PlayerInput ? PlayerInput->GetRealTimeSeconds() : 0.f;
	// Written as "not within the delay", so a delay that is not a number never triggers.
	if (!bTapPending || !(Now - TriggerDelay < LastTapTime))
	{
		// A press that comes too late becomes the new first press. With a delay of 0.3, presses at
		// 1.0 and 1.5 do not trigger (1.2 is not below 1.0), but one at 1.7 then does (1.4 < 1.5).
		LastTapTime = Now;
		bTapPending = true;
		return ETriggerState::None;
	}
	// Both presses are used up, so a quick third press starts a new pair.
	LastTapTime = 0.f;
	bTapPending = false;
	return ETriggerState::Triggered;
}
