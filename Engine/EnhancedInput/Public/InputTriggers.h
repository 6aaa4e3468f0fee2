#pragma once

#include "CoreMinimal.h"
#include "InputActionValue.h"
#include "UObject/Registration.h"

class UEnhancedPlayerInput;

// What a trigger (and a set of them) says in one input update.
enum class ETriggerState : uint8
{
	None,       // not actuated, or the condition failed
	Ongoing,    // on the way to triggering (a held key waiting for a release)
	Triggered,  // the condition is met this update
};
QLX_DECLARE_ENUM(ETriggerState)

// Events an action raises, from one update's trigger state to the next:
//   None -> Ongoing: Started;  None -> Triggered: Started and Triggered;
//   Ongoing -> Ongoing: Ongoing;  Ongoing -> Triggered: Triggered;  Ongoing -> None: Canceled;
//   Triggered -> Triggered: Triggered;  Triggered -> Ongoing: Ongoing;  Triggered -> None: Completed.
// The values are flags, so one update can raise two.
enum class ETriggerEvent : uint8
{
	None = 0,
	Triggered = 1 << 0,
	Started = 1 << 1,
	Ongoing = 1 << 2,
	Canceled = 1 << 3,
	Completed = 1 << 4,
};
QLX_DECLARE_ENUM(ETriggerEvent)
ENUM_CLASS_FLAGS(ETriggerEvent)

// How a trigger's state combines with the others of its mapping or action:
// at least one explicit trigger and every implicit one must trigger; a
// triggered blocker stops the rest.
enum class ETriggerType : uint8
{
	Explicit,
	Implicit,
	Blocker,
};
QLX_DECLARE_ENUM(ETriggerType)

// A condition on a mapped key's value, instanced inline in an action or a key
// mapping. Each player gets its own copy, so run-time state (LastValue and
// what subclasses keep) is per player.
class UInputTrigger : public UObject
{
	DECLARE_CLASS_BODY(UInputTrigger, UObject)
public:
	UInputTrigger() = default;

	// Values at or above this magnitude count as actuated.
	float ActuationThreshold = 0.5f;
	// The value of the previous update, set after each UpdateState.
	FInputActionValue LastValue;

	ETriggerType GetTriggerType() const { return GetTriggerType_Implementation(); }
	// One update: the player input (its controller and world, for real time),
	// the mapped value and the frame's delta time.
	ETriggerState UpdateState(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime)
	{
		return UpdateState_Implementation(PlayerInput, ModifiedValue, DeltaTime);
	}
	bool IsActuated(const FInputActionValue& Value) const { return Value.GetMagnitudeSq() >= ActuationThreshold * ActuationThreshold; }

	virtual ETriggerType GetTriggerType_Implementation() const { return ETriggerType::Explicit; }
	// Triggered while actuated.
	virtual ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime);
};

// Triggered every update the key is actuated (the rule of a mapping without triggers).
class UInputTriggerDown : public UInputTrigger
{
	DECLARE_CLASS_BODY(UInputTriggerDown, UInputTrigger)
public:
	UInputTriggerDown() = default;
};

// Triggered once, on the update the key becomes actuated.
class UInputTriggerPressed : public UInputTrigger
{
	DECLARE_CLASS_BODY(UInputTriggerPressed, UInputTrigger)
public:
	UInputTriggerPressed() = default;
	ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
};

// Ongoing while actuated, triggered once on release.
class UInputTriggerReleased : public UInputTrigger
{
	DECLARE_CLASS_BODY(UInputTriggerReleased, UInputTrigger)
public:
	UInputTriggerReleased() = default;
	ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override;
};
