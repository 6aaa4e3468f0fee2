#include "InputCoreTypes.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, InputCore)

// Every built-in key once: name, display name, flags.
#define QLX_KEYS(KEY_ENTRY)                                                                                   \
	KEY_ENTRY(MouseX, "Mouse X", FKeyDetails::Axis1D)                                                         \
	KEY_ENTRY(MouseY, "Mouse Y", FKeyDetails::Axis1D)                                                         \
	KEY_ENTRY(MouseWheelAxis, "Mouse Wheel Axis", FKeyDetails::Axis1D)                                        \
	KEY_ENTRY(MouseScrollUp, "Mouse Wheel Up", FKeyDetails::MouseButton)                                      \
	KEY_ENTRY(MouseScrollDown, "Mouse Wheel Down", FKeyDetails::MouseButton)                                  \
	KEY_ENTRY(LeftMouseButton, "Left Mouse Button", FKeyDetails::MouseButton)                                 \
	KEY_ENTRY(RightMouseButton, "Right Mouse Button", FKeyDetails::MouseButton)                               \
	KEY_ENTRY(MiddleMouseButton, "Middle Mouse Button", FKeyDetails::MouseButton)                             \
	KEY_ENTRY(ThumbMouseButton, "Thumb Mouse Button", FKeyDetails::MouseButton)                               \
	KEY_ENTRY(ThumbMouseButton2, "Thumb Mouse Button 2", FKeyDetails::MouseButton)                            \
	KEY_ENTRY(BackSpace, "Backspace", 0)                                                                      \
	KEY_ENTRY(Tab, "Tab", 0)                                                                                  \
	KEY_ENTRY(Enter, "Enter", 0)                                                                              \
	KEY_ENTRY(Pause, "Pause", 0)                                                                              \
	KEY_ENTRY(CapsLock, "Caps Lock", 0)                                                                       \
	KEY_ENTRY(Escape, "Escape", 0)                                                                            \
	KEY_ENTRY(SpaceBar, "Space Bar", 0)                                                                       \
	KEY_ENTRY(PageUp, "Page Up", 0)                                                                           \
	KEY_ENTRY(PageDown, "Page Down", 0)                                                                       \
	KEY_ENTRY(End, "End", 0)                                                                                  \
	KEY_ENTRY(Home, "Home", 0)                                                                                \
	KEY_ENTRY(Left, "Left", 0)                                                                                \
	KEY_ENTRY(Up, "Up", 0)                                                                                    \
	KEY_ENTRY(Right, "Right", 0)                                                                              \
	KEY_ENTRY(Down, "Down", 0)                                                                                \
	KEY_ENTRY(Insert, "Insert", 0)                                                                            \
	KEY_ENTRY(Delete, "Delete", 0)                                                                            \
	KEY_ENTRY(Zero, "0", 0) KEY_ENTRY(One, "1", 0) KEY_ENTRY(Two, "2", 0) KEY_ENTRY(Three, "3", 0) KEY_ENTRY(Four, "4", 0)                    \
	KEY_ENTRY(Five, "5", 0) KEY_ENTRY(Six, "6", 0) KEY_ENTRY(Seven, "7", 0) KEY_ENTRY(Eight, "8", 0) KEY_ENTRY(Nine, "9", 0)                  \
	KEY_ENTRY(A, "A", 0) KEY_ENTRY(B, "B", 0) KEY_ENTRY(C, "C", 0) KEY_ENTRY(D, "D", 0) KEY_ENTRY(E, "E", 0) KEY_ENTRY(F, "F", 0) KEY_ENTRY(G, "G", 0)        \
	KEY_ENTRY(H, "H", 0) KEY_ENTRY(I, "I", 0) KEY_ENTRY(J, "J", 0) KEY_ENTRY(K, "K", 0) KEY_ENTRY(L, "L", 0) KEY_ENTRY(M, "M", 0) KEY_ENTRY(N, "N", 0)        \
	KEY_ENTRY(O, "O", 0) KEY_ENTRY(P, "P", 0) KEY_ENTRY(Q, "Q", 0) KEY_ENTRY(R, "R", 0) KEY_ENTRY(S, "S", 0) KEY_ENTRY(T, "T", 0) KEY_ENTRY(U, "U", 0)        \
	KEY_ENTRY(V, "V", 0) KEY_ENTRY(W, "W", 0) KEY_ENTRY(X, "X", 0) KEY_ENTRY(Y, "Y", 0) KEY_ENTRY(Z, "Z", 0)                                  \
	KEY_ENTRY(NumPadZero, "Num 0", 0) KEY_ENTRY(NumPadOne, "Num 1", 0) KEY_ENTRY(NumPadTwo, "Num 2", 0)                       \
	KEY_ENTRY(NumPadThree, "Num 3", 0) KEY_ENTRY(NumPadFour, "Num 4", 0) KEY_ENTRY(NumPadFive, "Num 5", 0)                    \
	KEY_ENTRY(NumPadSix, "Num 6", 0) KEY_ENTRY(NumPadSeven, "Num 7", 0) KEY_ENTRY(NumPadEight, "Num 8", 0)                    \
	KEY_ENTRY(NumPadNine, "Num 9", 0)                                                                         \
	KEY_ENTRY(Multiply, "Num *", 0) KEY_ENTRY(Add, "Num +", 0) KEY_ENTRY(Subtract, "Num -", 0) KEY_ENTRY(Decimal, "Num .", 0)         \
	KEY_ENTRY(Divide, "Num /", 0)                                                                             \
	KEY_ENTRY(F1, "F1", 0) KEY_ENTRY(F2, "F2", 0) KEY_ENTRY(F3, "F3", 0) KEY_ENTRY(F4, "F4", 0) KEY_ENTRY(F5, "F5", 0) KEY_ENTRY(F6, "F6", 0)         \
	KEY_ENTRY(F7, "F7", 0) KEY_ENTRY(F8, "F8", 0) KEY_ENTRY(F9, "F9", 0) KEY_ENTRY(F10, "F10", 0) KEY_ENTRY(F11, "F11", 0) KEY_ENTRY(F12, "F12", 0)   \
	KEY_ENTRY(NumLock, "Num Lock", 0)                                                                         \
	KEY_ENTRY(ScrollLock, "Scroll Lock", 0)                                                                   \
	KEY_ENTRY(LeftShift, "Left Shift", FKeyDetails::ModifierKey)                                              \
	KEY_ENTRY(RightShift, "Right Shift", FKeyDetails::ModifierKey)                                            \
	KEY_ENTRY(LeftControl, "Left Ctrl", FKeyDetails::ModifierKey)                                             \
	KEY_ENTRY(RightControl, "Right Ctrl", FKeyDetails::ModifierKey)                                           \
	KEY_ENTRY(LeftAlt, "Left Alt", FKeyDetails::ModifierKey)                                                  \
	KEY_ENTRY(RightAlt, "Right Alt", FKeyDetails::ModifierKey)                                                \
	KEY_ENTRY(LeftCommand, "Left Cmd", FKeyDetails::ModifierKey)                                              \
	KEY_ENTRY(RightCommand, "Right Cmd", FKeyDetails::ModifierKey)                                            \
	KEY_ENTRY(Semicolon, ";", 0) KEY_ENTRY(Equals, "=", 0) KEY_ENTRY(Comma, ",", 0) KEY_ENTRY(Underscore, "_", 0)                     \
	KEY_ENTRY(Hyphen, "-", 0) KEY_ENTRY(Period, ".", 0) KEY_ENTRY(Slash, "/", 0) KEY_ENTRY(Tilde, "`", 0) KEY_ENTRY(LeftBracket, "[", 0)      \
	KEY_ENTRY(Backslash, "\\", 0) KEY_ENTRY(RightBracket, "]", 0) KEY_ENTRY(Apostrophe, "'", 0)                               \
	KEY_ENTRY(Gamepad_LeftX, "Gamepad Left Thumbstick X-Axis", FKeyDetails::GamepadKey | FKeyDetails::Axis1D) \
	KEY_ENTRY(Gamepad_LeftY, "Gamepad Left Thumbstick Y-Axis", FKeyDetails::GamepadKey | FKeyDetails::Axis1D) \
	KEY_ENTRY(Gamepad_RightX, "Gamepad Right Thumbstick X-Axis", FKeyDetails::GamepadKey | FKeyDetails::Axis1D) \
	KEY_ENTRY(Gamepad_RightY, "Gamepad Right Thumbstick Y-Axis", FKeyDetails::GamepadKey | FKeyDetails::Axis1D) \
	KEY_ENTRY(Gamepad_LeftTriggerAxis, "Gamepad Left Trigger Axis", FKeyDetails::GamepadKey | FKeyDetails::Axis1D) \
	KEY_ENTRY(Gamepad_RightTriggerAxis, "Gamepad Right Trigger Axis", FKeyDetails::GamepadKey | FKeyDetails::Axis1D) \
	KEY_ENTRY(Gamepad_LeftThumbstick, "Gamepad Left Thumbstick Button", FKeyDetails::GamepadKey)             \
	KEY_ENTRY(Gamepad_RightThumbstick, "Gamepad Right Thumbstick Button", FKeyDetails::GamepadKey)           \
	KEY_ENTRY(Gamepad_Special_Left, "Gamepad Special Left", FKeyDetails::GamepadKey)                         \
	KEY_ENTRY(Gamepad_Special_Right, "Gamepad Special Right", FKeyDetails::GamepadKey)                       \
	KEY_ENTRY(Gamepad_FaceButton_Bottom, "Gamepad Face Button Bottom", FKeyDetails::GamepadKey)              \
	KEY_ENTRY(Gamepad_FaceButton_Right, "Gamepad Face Button Right", FKeyDetails::GamepadKey)                \
	KEY_ENTRY(Gamepad_FaceButton_Left, "Gamepad Face Button Left", FKeyDetails::GamepadKey)                  \
	KEY_ENTRY(Gamepad_FaceButton_Top, "Gamepad Face Button Top", FKeyDetails::GamepadKey)                    \
	KEY_ENTRY(Gamepad_LeftShoulder, "Gamepad Left Shoulder", FKeyDetails::GamepadKey)                        \
	KEY_ENTRY(Gamepad_RightShoulder, "Gamepad Right Shoulder", FKeyDetails::GamepadKey)                      \
	KEY_ENTRY(Gamepad_LeftTrigger, "Gamepad Left Trigger", FKeyDetails::GamepadKey)                          \
	KEY_ENTRY(Gamepad_RightTrigger, "Gamepad Right Trigger", FKeyDetails::GamepadKey)                        \
	KEY_ENTRY(Gamepad_DPad_Up, "Gamepad D-pad Up", FKeyDetails::GamepadKey)                                  \
	KEY_ENTRY(Gamepad_DPad_Down, "Gamepad D-pad Down", FKeyDetails::GamepadKey)                              \
	KEY_ENTRY(Gamepad_DPad_Right, "Gamepad D-pad Right", FKeyDetails::GamepadKey)                            \
	KEY_ENTRY(Gamepad_DPad_Left, "Gamepad D-pad Left", FKeyDetails::GamepadKey)

const FKey EKeys::AnyKey(TEXT("AnyKey"));
const FKey EKeys::Invalid;
#define QLX_DEFINE_KEY(Name, Display, Flags) const FKey EKeys::Name(TEXT(#Name));
QLX_KEYS(QLX_DEFINE_KEY)
#undef QLX_DEFINE_KEY

namespace
{
	struct FKeyRegistry
	{
		TMap<FName, FKeyDetails> Details;
		TArray<FKey> Order;

		void Add(const FKeyDetails& Key)
		{
			if (Key.Key.GetFName().IsNone() || Details.Contains(Key.Key.GetFName())) return;
			Details.Add(Key.Key.GetFName(), Key);
			Order.Add(Key.Key);
		}
	};

	FKeyRegistry& Registry()
	{
		static FKeyRegistry Keys = [] {
			FKeyRegistry Made;
			Made.Add(FKeyDetails(EKeys::AnyKey, TEXT("Any Key")));
#define QLX_REGISTER_KEY(Name, Display, Flags) Made.Add(FKeyDetails(EKeys::Name, TEXT(Display), static_cast<uint8>(Flags)));
			QLX_KEYS(QLX_REGISTER_KEY)
#undef QLX_REGISTER_KEY
			return Made;
		}();
		return Keys;
	}

	bool HasFlag(const FKey& Key, uint8 Flag)
	{
		const FKeyDetails* Details = EKeys::GetKeyDetails(Key);
		return Details && (Details->Flags & Flag) != 0;
	}

	const TCHAR* SkipBlanks(const TCHAR* Buffer)
	{
		while (*Buffer == u' ' || *Buffer == u'\t' || *Buffer == u'\r' || *Buffer == u'\n') ++Buffer;
		return Buffer;
	}
}

const FKeyDetails* EKeys::GetKeyDetails(const FKey& Key)
{
	if (Key.GetFName().IsNone()) return nullptr;
	return Registry().Details.Find(Key.GetFName());
}

void EKeys::AddKey(const FKeyDetails& Details) { Registry().Add(Details); }

void EKeys::GetAllKeys(TArray<FKey>& OutKeys) { OutKeys = Registry().Order; }

IMPLEMENT_QLX_STRUCT(FKey, INPUTCORE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(KeyName));
}

bool FKey::IsValid() const { return EKeys::GetKeyDetails(*this) != nullptr; }
bool FKey::IsGamepadKey() const { return HasFlag(*this, FKeyDetails::GamepadKey); }
bool FKey::IsMouseButton() const { return HasFlag(*this, FKeyDetails::MouseButton); }
bool FKey::IsModifierKey() const { return HasFlag(*this, FKeyDetails::ModifierKey); }
bool FKey::IsAxis1D() const { return HasFlag(*this, FKeyDetails::Axis1D); }

bool FKey::ExportTextItem(FString& ValueStr, const FKey&, UObject*, int32, UObject*) const
{
	// Registered names are plain words; a name given by a user is quoted when
	// it would not read back bare.
	const FString Name = KeyName.ToString();
	bool bPlain = true;
	for (int32 Index = 0; Index < Name.Len() && bPlain; ++Index)
	{
		const TCHAR C = (*Name)[Index];
		bPlain = C > u' ' && C != u',' && C != u'(' && C != u')' && C != u'"' && C != u'\\';
	}
	if (bPlain)
	{
		ValueStr += Name;
		return true;
	}
	ValueStr += TEXT("\"");
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const TCHAR C = (*Name)[Index];
		if (C == u'"' || C == u'\\') ValueStr.AppendChar(u'\\');
		ValueStr.AppendChar(C);
	}
	ValueStr += TEXT("\"");
	return true;
}

bool FKey::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	const TCHAR* Cursor = SkipBlanks(Buffer);
	if (*Cursor == u'(')
	{
		FKey Parsed;
		Cursor = StaticStruct()->ImportText(Cursor, &Parsed, Parent, PortFlags, ErrorText);
		if (!Cursor) return false;
		KeyName = Parsed.KeyName;
		Buffer = Cursor;
		return true;
	}
	FString Text;
	if (*Cursor == u'"')
	{
		++Cursor;
		while (*Cursor && *Cursor != u'"')
		{
			if (*Cursor == u'\\' && Cursor[1]) ++Cursor;
			Text.AppendChar(*Cursor++);
		}
		if (*Cursor != u'"') return false;
		++Cursor;
	}
	else
	{
		while (*Cursor && *Cursor != u',' && *Cursor != u')' && *Cursor != u' ' && *Cursor != u'\t' && *Cursor != u'\r' && *Cursor != u'\n')
			Text.AppendChar(*Cursor++);
	}
	Text.TrimStartAndEndInline();
	KeyName = Text.IsEmpty() || Text == TEXT("None") ? FName() : FName(*Text);
	Buffer = Cursor;
	return true;
}
