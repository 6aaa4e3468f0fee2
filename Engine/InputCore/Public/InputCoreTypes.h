#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class FOutputDevice;
struct FKeyDetails;

#define INPUTCORE_PACKAGE TEXT("/Script/InputCore")

// A key of a keyboard, mouse or gamepad, by name ("SpaceBar",
// "LeftMouseButton", "Gamepad_FaceButton_Bottom"). Any name can be held; a
// key is valid when the key registry (EKeys) knows the name.
struct FKey
{
	DECLARE_STRUCT_BODY(FKey)

	FKey() = default;
	FKey(FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	bool IsValid() const;
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	bool IsGamepadKey() const;
	bool IsMouseButton() const;
	bool IsModifierKey() const;
	// A key with a value range (a stick, a trigger, the mouse axes), not a button.
	bool IsAxis1D() const;
	bool IsDigital() const { return !IsAxis1D(); }

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }

	// Text is the bare name ("SpaceBar"); import also takes a quoted name and
	// "(KeyName="SpaceBar")". An unknown name is kept (the key is then not valid).
	bool ExportTextItem(FString& ValueStr, const FKey& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

private:
	FName KeyName;
};

inline uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.GetFName()); }

// What the registry knows of one key.
struct FKeyDetails
{
	enum EKeyFlags : uint8
	{
		NoFlags = 0,
		GamepadKey = 1 << 0,
		MouseButton = 1 << 1,
		ModifierKey = 1 << 2,
		Axis1D = 1 << 3,
	};

	FKeyDetails() = default;
	FKeyDetails(const FKey& InKey, const TCHAR* InDisplayName, uint8 InFlags = NoFlags) : Key(InKey), DisplayName(InDisplayName), Flags(InFlags) {}

	FKey Key;
	FString DisplayName;
	uint8 Flags = NoFlags;
};

// The key registry: the keyboard, mouse and gamepad keys, by the engine's
// names. Filled on first use; AddKey registers more. Game thread only.
struct EKeys
{
	static const FKey AnyKey;
	static const FKey Invalid;

	static const FKey MouseX, MouseY, MouseWheelAxis, MouseScrollUp, MouseScrollDown;
	static const FKey LeftMouseButton, RightMouseButton, MiddleMouseButton, ThumbMouseButton, ThumbMouseButton2;

	static const FKey BackSpace, Tab, Enter, Pause, CapsLock, Escape, SpaceBar, PageUp, PageDown, End, Home;
	static const FKey Left, Up, Right, Down, Insert, Delete;
	static const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;
	static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
	static const FKey NumPadZero, NumPadOne, NumPadTwo, NumPadThree, NumPadFour, NumPadFive, NumPadSix, NumPadSeven, NumPadEight, NumPadNine;
	static const FKey Multiply, Add, Subtract, Decimal, Divide;
	static const FKey F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;
	static const FKey NumLock, ScrollLock;
	static const FKey LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand;
	static const FKey Semicolon, Equals, Comma, Underscore, Hyphen, Period, Slash, Tilde, LeftBracket, Backslash, RightBracket, Apostrophe;

	static const FKey Gamepad_LeftX, Gamepad_LeftY, Gamepad_RightX, Gamepad_RightY, Gamepad_LeftTriggerAxis, Gamepad_RightTriggerAxis;
	static const FKey Gamepad_LeftThumbstick, Gamepad_RightThumbstick, Gamepad_Special_Left, Gamepad_Special_Right;
	static const FKey Gamepad_FaceButton_Bottom, Gamepad_FaceButton_Right, Gamepad_FaceButton_Left, Gamepad_FaceButton_Top;
	static const FKey Gamepad_LeftShoulder, Gamepad_RightShoulder, Gamepad_LeftTrigger, Gamepad_RightTrigger;
	static const FKey Gamepad_DPad_Up, Gamepad_DPad_Down, Gamepad_DPad_Right, Gamepad_DPad_Left;

	// Details of a registered key, or null (also for the empty key).
	static const FKeyDetails* GetKeyDetails(const FKey& Key);
	// Registers a key; a name already known keeps its first details.
	static void AddKey(const FKeyDetails& Details);
	// Every registered key, in registration order.
	static void GetAllKeys(TArray<FKey>& OutKeys);
};
