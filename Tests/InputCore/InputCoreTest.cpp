/*
 * Checks the key registry and the text form of keys. An FKey is just a name until the registry
 * knows it, so the first test looks up flags by name and adds a key of its own, while the second
 * exports and imports keys through a struct property, for registered and unregistered names alike.
 * The added key is not removed again, so it stays registered for the rest of the process.
 */
#include "InputCoreTypes.h"

#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
	// A struct property of type FKey, as config and struct text meet it.
	const FStructProperty& KeyProperty()
	{
		// Built on the first call and shared from then on, so the returned reference stays valid.
		static const FStructProperty Property(FName(TEXT("Key")), 0, CPF_None, FKey::StaticStruct(), sizeof(FKey), alignof(FKey));
		return Property;
	}
}

TEST(InputCoreKeys, RegistryKnowsTheKeysByTheirNames)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bGamepad, bMouse, bModifier, bAxis;
	};
	// The flags are independent: the trigger axis is both a gamepad key and an axis, while MouseX
	// is an axis but not a mouse button.
	const FCase Cases[] = {
		{TEXT("SpaceBar"), false, false, false, false},
		{TEXT("E"), false, false, false, false},
		{TEXT("LeftShift"), false, false, true, false},
		{TEXT("LeftMouseButton"), false, true, false, false},
		{TEXT("MouseX"), false, false, false, true},
		{TEXT("Gamepad_FaceButton_Bottom"), true, false, false, false},
		{TEXT("Gamepad_LeftTriggerAxis"), true, false, false, true},
	};
	for (const FCase& Case : Cases)
	{
		const FKey Key(Case.Name);
		const std::string Label = FString(Case.Name).ToUtf8();
		ASSERT_TRUE(Key.IsValid()) << Label;
		EXPECT_EQ(EKeys::GetKeyDetails(Key)->Key, Key) << Label;
		EXPECT_EQ(Key.IsGamepadKey(), Case.bGamepad) << Label;
		EXPECT_EQ(Key.IsMouseButton(), Case.bMouse) << Label;
		EXPECT_EQ(Key.IsModifierKey(), Case.bModifier) << Label;
		EXPECT_EQ(Key.IsAxis1D(), Case.bAxis) << Label;
	}
	EXPECT_EQ(FKey(TEXT("spacebar")), EKeys::SpaceBar) << "names ignore ASCII case";
	EXPECT_FALSE(FKey(TEXT("SpaceBarr")).IsValid()) << "an unknown name is held but not valid";
	EXPECT_EQ(FKey(TEXT("SpaceBarr")).ToString(), TEXT("SpaceBarr"));
	EXPECT_FALSE(FKey().IsValid());
	EXPECT_EQ(EKeys::GetKeyDetails(FKey()), nullptr);

	TArray<FKey> All;
	EKeys::GetAllKeys(All);
	EXPECT_TRUE(All.Contains(EKeys::Gamepad_DPad_Left));
	EXPECT_EQ(All.IndexOfByKey(EKeys::AnyKey), 0);

	// Added keys become valid; a second registration of a name is ignored.
	EKeys::AddKey(FKeyDetails(FKey(TEXT("Test_Pedal")), TEXT("Pedal"), FKeyDetails::Axis1D));
	// Differs from the first registration in having no flags. If it replaced the first, IsAxis1D
	// below would turn false.
	EKeys::AddKey(FKeyDetails(FKey(TEXT("Test_Pedal")), TEXT("Other"), FKeyDetails::NoFlags));
	EXPECT_TRUE(FKey(TEXT("Test_Pedal")).IsAxis1D());
}

TEST(InputCoreKeys, TextRoundTrip)
{
	struct FCase
	{
		FKey Key;
		const TCHAR* Text;
	};
	// The last key contains a comma, quotes and a bracket, which would end or break delimited
	// text, so it is quoted and its inner quotes are escaped.
	const FCase Cases[] = {
		{EKeys::SpaceBar, TEXT("SpaceBar")},
		{EKeys::Gamepad_FaceButton_Bottom, TEXT("Gamepad_FaceButton_Bottom")},
		{FKey(), TEXT("None")},
		{FKey(TEXT("User Key")), TEXT("\"User Key\"")},    // not registered: quoted to survive delimited text
		{FKey(TEXT("A,\"B\")")), TEXT("\"A,\\\"B\\\")\"")},
	};
	for (const FCase& Case : Cases)
	{
		FString Text;
		KeyProperty().ExportTextItem(Text, &Case.Key, nullptr, nullptr, PPF_Delimited);
		EXPECT_EQ(Text, Case.Text);
		// Starts as a different valid key, so that importing "None" has to overwrite it and cannot
		// pass by leaving it alone.
		FKey Read(TEXT("Escape"));
		const TCHAR* End = KeyProperty().ImportText(*Text, &Read, PPF_Delimited, nullptr);
		ASSERT_NE(End, nullptr) << Text.ToUtf8();
		// The whole text must be consumed, including the closing quote.
		EXPECT_EQ(*End, 0) << Text.ToUtf8();
		EXPECT_EQ(Read, Case.Key) << Text.ToUtf8();
	}

	// Other forms import too, and stop at a delimiter.
	const TCHAR* const Forms[] = {TEXT("  E"), TEXT("\"E\""), TEXT("(KeyName=\"E\")"), TEXT("E,Next")};
	for (const TCHAR* Form : Forms)
	{
		FKey Read;
		const TCHAR* End = KeyProperty().ImportText(Form, &Read, PPF_Delimited, nullptr);
		ASSERT_NE(End, nullptr) << FString(Form).ToUtf8();
		EXPECT_EQ(Read, EKeys::E) << FString(Form).ToUtf8();
		// For "E,Next" the import stops on the comma and leaves it for the caller; the other forms
		// are read to their end.
		EXPECT_TRUE(*End == 0 || *End == u',') << FString(Form).ToUtf8();
	}
	// A failed import returns null and leaves the old value in place.
	FKey Kept = EKeys::E;
	EXPECT_EQ(KeyProperty().ImportText(TEXT("\"E"), &Kept, PPF_Delimited, nullptr), nullptr) << "unterminated quote";
	EXPECT_EQ(Kept, EKeys::E);
}
