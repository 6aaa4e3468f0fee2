#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "InputCoreTypes.h"
#include "UObject/Registration.h"

class APlayerController;
class UInputComponent;

// One key event for a player (ULocalPlayer::InputKey).
struct FInputKeyParams
{
	FInputKeyParams() = default;
	FInputKeyParams(FKey InKey, EInputEvent InEvent, float InAmount = 1.f) : Key(InKey), Event(InEvent), Amount(InAmount) {}

	FKey Key;
	// IE_Pressed and IE_Released for buttons, IE_Axis for a value (Amount).
	EInputEvent Event = IE_Pressed;
	// Pressed: how far (1 for a button); Axis: the new value.
	float Amount = 1.f;
};

// A classic key mapping: the action named ActionName is raised by Key
// ([/Script/Engine.InputSettings] +ActionMappings=(ActionName="Jump",Key=SpaceBar)).
struct FInputActionKeyMapping
{
	DECLARE_STRUCT_BODY(FInputActionKeyMapping)

	FInputActionKeyMapping() = default;
	FInputActionKeyMapping(FName InActionName, FKey InKey) : ActionName(InActionName), Key(InKey) {}

	FName ActionName;
	FKey Key;
};

// The key state of a player and the pass that turns it into bound handlers,
// once per frame in the controller's player tick. Game thread only.
class UPlayerInput : public UObject
{
	DECLARE_CLASS_BODY(UPlayerInput, UObject)
public:
	UPlayerInput() = default;

	// Records a key event; handlers run in the next ProcessInputStack.
	virtual bool InputKey(const FInputKeyParams& Params);
	// Runs the handlers of this frame's input, the top of InputStack (its last
	// component) first, then ends the frame's key events.
	virtual void ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, bool bGamePaused);
	// Forgets every key state (all keys up).
	virtual void FlushPressedKeys();

	// Held now, or pressed at some time during this frame.
	bool IsKeyActuated(const FKey& Key) const;
	bool IsPressed(const FKey& Key) const;
	float GetKeyValue(const FKey& Key) const;
	bool WasJustPressed(const FKey& Key) const;
	bool WasJustReleased(const FKey& Key) const;

	APlayerController* GetOuterAPlayerController() const;

protected:
	struct FKeyState
	{
		FKey Key;
		float Value = 0.f;
		bool bDown = false;
		// Ignored until its next release (set when mappings change with the key held).
		bool bIgnoreUntilReleased = false;
		// Events of the frame not yet processed.
		uint16 Presses = 0;
		uint16 Releases = 0;
	};

	const FKeyState* FindKeyState(const FKey& Key) const;
	// Raises the classic action bindings for this frame's presses and releases.
	void ProcessActionMappings(const TArray<UInputComponent*>& InputStack, bool bGamePaused);
	void EndFrame();

	// One entry per key seen since the last flush; a frame walks it and adds
	// nothing once every key in use has an entry.
	TArray<FKeyState> KeyStates;
};
