/*
 * Builds actions and mapping contexts in memory, changes keys through the settings, and reads the
 * result back from the stored overrides, from the player's Enhanced Input subsystem and from the
 * config file on disk. Settings is null until Start() runs, so tests that use a player call it
 * first, and a config file that should be loaded is written before it. Registering a context with
 * the settings and adding it to the subsystem are separate steps: the first lets the settings find
 * its mappings, the second makes its keys live.
 */
#include "InputTestFixture.h"
#include "QLXDoubleTapInputTrigger.h"

// The key-binding settings: overrides stored by mapping name, applied to the
// local player's Enhanced Input at once and saved to the "QLXInput" config.

namespace
{
	class KeyBindingSettings : public FQLXLocalPlayerInputTest
	{
	protected:
		// Context A: Jump (Space), Fire (left mouse), Crouch (C, not player-mappable),
		// an unnamed player-mappable mapping (X). Context B: Jump again (J).
		void Author()
		{
			// Requires Start(), as Settings and Subsystem are used below. Each action gets one
			// mapping, so KeysOf(action) shows exactly which mapping was re-keyed; Jump and
			// JumpAlt share a mapping name but stay distinguishable.
			Jump = MakeAction();
			Fire = MakeAction();
			Crouch = MakeAction();
			Unnamed = MakeAction();
			JumpAlt = MakeAction();
			ContextA = MakeContext();
			ContextB = MakeContext();
			Map(ContextA, Jump, EKeys::SpaceBar, TEXT("Jump"));
			Map(ContextA, Fire, EKeys::LeftMouseButton, TEXT("Fire"));
			Map(ContextA, Crouch, EKeys::C, TEXT("Crouch"), false);
			Map(ContextA, Unnamed, EKeys::X, nullptr);
			Map(ContextB, JumpAlt, EKeys::J, TEXT("Jump"));
			// The registration order matters: B comes after A, so its J replaces A's SpaceBar when
			// authored keys are copied under the name Jump.
			Settings->RegisterInputContext(ContextA);
			Settings->RegisterInputContext(ContextB);
			Subsystem->AddMappingContext(ContextA, 0);
			Subsystem->AddMappingContext(ContextB, 0);
		}
		FZntBind Stored(const TCHAR* Name) const
		{
			const FZntBind* Found = Settings->GetCustomKeyboardBindConfig().Find(FName(Name));
			// A missing entry yields a bind that matches no expected one, so the comparison fails
			// instead of dereferencing null.
			return Found ? *Found : FZntBind{FKey(TEXT("NotStored")), TEXT("NotStored")};
		}

		UZantorInputAction* Jump = nullptr;
		UZantorInputAction* Fire = nullptr;
		UZantorInputAction* Crouch = nullptr;
		UZantorInputAction* Unnamed = nullptr;
		UZantorInputAction* JumpAlt = nullptr;
		UZantorInputMappingContext* ContextA = nullptr;
		UZantorInputMappingContext* ContextB = nullptr;
	};

	// The string is compared case-sensitively on purpose, because FString's own == ignores case
	// and would hide a changed key name.
	bool SameBind(const FZntBind& A, const FZntBind& B) { return A.Key == B.Key && A.KeyAsString.Equals(B.KeyAsString, ESearchCase::CaseSensitive); }
}

TEST_F(KeyBindingSettings, FirstOverrideCopiesAuthoredKeysThenStoresAppliesAndSaves)
{
	Start();
	Author();
	EXPECT_EQ(Settings->GetInputConfigName(), N(TEXT("Default")));
	EXPECT_EQ(Settings->GetCustomKeyboardBindConfig().Num(), 0);

	// As the first override, this takes the map from 0 entries to 2: Jump and Fire are copied from
	// the contexts, then Fire's left mouse button is replaced by F.
	Settings->AddOrUpdateCustomKeyboardBindings(N(TEXT("Fire")), EKeys::F);

	EXPECT_EQ(Settings->GetInputConfigName(), N(TEXT("Custom")));
	const TMap<FName, FZntBind>& Binds = Settings->GetCustomKeyboardBindConfig();
	EXPECT_EQ(Binds.Num(), 2) << "named player-mappable mappings only: no Crouch, no unnamed one";
	EXPECT_TRUE(SameBind(Stored(TEXT("Jump")), FZntBind{EKeys::J, FString()})) << "a later mapping of the same name wins";
	EXPECT_TRUE(SameBind(Stored(TEXT("Fire")), FZntBind{EKeys::F, FString()}));

	// Applied now: the next update sees the new key.
	EXPECT_EQ(Subsystem->GetPlayerMappedKey(N(TEXT("Fire"))), EKeys::F);
	EXPECT_EQ(KeysOf(Fire), TArray<FKey>{EKeys::F});
	EXPECT_EQ(KeysOf(Jump), TArray<FKey>{EKeys::SpaceBar}) << "copied authored keys are stored, not applied";

	// Saved under the class's section, and read back by a settings object made afterwards.
	const std::string Written = Project.ReadFile(SavedSettingsFile);
	EXPECT_NE(Written.find("[/Script/QLX.QLXGameUserSettings]"), std::string::npos) << Written;
	EXPECT_NE(Written.find("InputConfigName=Custom"), std::string::npos) << Written;
	EXPECT_NE(Written.find("CustomKeyboardBindConfig="), std::string::npos) << Written;
	const UQLXGameUserSettings* Reloaded = NewObject<UQLXGameUserSettings>(GetTransientPackage());
	EXPECT_EQ(Reloaded->GetInputConfigName(), N(TEXT("Custom")));
	// Must be an ASSERT: Find() gives null for an absent name, and the lines below dereference its
	// result.
	ASSERT_EQ(Reloaded->GetCustomKeyboardBindConfig().Num(), 2) << Written;
	EXPECT_EQ(Reloaded->GetCustomKeyboardBindConfig().Find(N(TEXT("Fire")))->Key, EKeys::F);
	EXPECT_EQ(Reloaded->GetCustomKeyboardBindConfig().Find(N(TEXT("Jump")))->Key, EKeys::J);

	// A second override copies nothing again and keeps the earlier ones.
	ContextA->GetMapping(1).Key = EKeys::RightMouseButton;
	// Mapping 1 of ContextA is Fire, whose authored key was just changed to the right mouse
	// button. A second copy would store that button, so Fire still being F proves the copy ran
	// only once.
	Settings->AddOrUpdateCustomKeyboardBindings(N(TEXT("Jump")), EKeys::K);
	EXPECT_EQ(Binds.Num(), 2);
	EXPECT_TRUE(SameBind(Stored(TEXT("Fire")), FZntBind{EKeys::F, FString()}));
	EXPECT_TRUE(SameBind(Stored(TEXT("Jump")), FZntBind{EKeys::K, FString()}));
	EXPECT_EQ(KeysOf(Jump), TArray<FKey>{EKeys::K});
	EXPECT_EQ(Subsystem->GetPlayerMappedKey(N(TEXT("Jump"))), EKeys::K);
	EXPECT_EQ(NewObject<UQLXGameUserSettings>(GetTransientPackage())->GetCustomKeyboardBindConfig().Find(N(TEXT("Jump")))->Key, EKeys::K);
}

// Keys the engine does not know are stored by name; lookups by name ignore case.
TEST_F(KeyBindingSettings, OverridesAreFoundByNameWithTheirKeys)
{
	// An entry holding no key, as a hand-edited file may have it.
	Project.WriteFile(DefaultSettingsFile,
					  "[/Script/QLX.QLXGameUserSettings]\n"
					  "InputConfigName=Custom\n"
					  "CustomKeyboardBindConfig=((Blank, (Key=None,KeyAsString=\"\")))\n");
	Start();
	ASSERT_EQ(Settings->GetCustomKeyboardBindConfig().Num(), 1) << "loaded when the settings were made";
	// The two adds cover both storage forms: an unknown key leaves Key empty and puts its name in
	// KeyAsString, while E fills Key and leaves the string empty.
	Settings->AddOrUpdateCustomKeyboardBindings(N(TEXT("Macro")), FKey(TEXT("MyMacroKey")));
	Settings->AddOrUpdateCustomKeyboardBindings(N(TEXT("Use")), EKeys::E);
	EXPECT_TRUE(SameBind(Stored(TEXT("Macro")), FZntBind{FKey(), TEXT("MyMacroKey")}));
	EXPECT_TRUE(SameBind(Stored(TEXT("Use")), FZntBind{EKeys::E, FString()}));

	// Blank and Missing both yield an empty key, but only Blank is found: the return value tells
	// whether an entry exists, not whether it holds a key.
	const struct
	{
		const TCHAR* Name;
		bool bFound;
		FKey Key;
	} Rows[] = {
		{TEXT("use"), true, EKeys::E},
		{TEXT("Macro"), true, FKey(TEXT("MyMacroKey"))},
		{TEXT("Blank"), true, FKey()},
		{TEXT("Missing"), false, FKey()},
		{TEXT("None"), false, FKey()},
	};
	for (const auto& Row : Rows)
	{
		// Starts from a real key so that the reset is visible: for Missing, Z must become an empty
		// key.
		FKey Found = EKeys::Z;
		EXPECT_EQ(Settings->FindInputOverrideByName(N(Row.Name), Found), Row.bFound) << FString(Row.Name).ToUtf8();
		EXPECT_EQ(Found, Row.Key) << FString(Row.Name).ToUtf8() << ": the found key is reset first";
	}
}

TEST_F(KeyBindingSettings, ANamelessOverrideIsRefusedWithAWarning)
{
	Start();
	Author();
	FOutputDeviceCapture Log;
	// Author() registered named mappings, so if the refusal came after the first-override copy,
	// the map would hold 2 entries and the name would be Custom.
	Settings->AddOrUpdateCustomKeyboardBindings(NAME_None, EKeys::F);
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("can't map keys without a name")));
	EXPECT_EQ(Settings->GetCustomKeyboardBindConfig().Num(), 0);
	EXPECT_EQ(Settings->GetInputConfigName(), N(TEXT("Default")));
	EXPECT_FALSE(Project.Exists(SavedSettingsFile)) << "nothing saved";
}

// Settings that belong to no local player still store and save; input picks them up at the next set-up.
TEST_F(KeyBindingSettings, WithoutALocalPlayerOverridesAreStoredAndSaved)
{
	// Start() is not called; the transient package is the outer, so this object has no player to
	// apply keys to.
	UQLXGameUserSettings* Loose = NewObject<UQLXGameUserSettings>(GetTransientPackage());
	Loose->AddOrUpdateCustomKeyboardBindings(N(TEXT("Fire")), EKeys::F);
	FKey Found;
	EXPECT_TRUE(Loose->FindInputOverrideByName(N(TEXT("Fire")), Found));
	EXPECT_EQ(Found, EKeys::F);
	EXPECT_NE(Project.ReadFile(SavedSettingsFile).find("Fire"), std::string::npos);
	// The bound key is looked up in a player's applied mappings, so it is not found here even
	// though an override is stored.
	EXPECT_FALSE(Loose->GetBoundKeyForInputAction(MakeAction(), Found));
}

// A double tap of the changed mapping takes its new key at once.
TEST_F(KeyBindingSettings, DoubleTapOfTheChangedMappingFollowsItsKey)
{
	Start();
	UZantorInputAction* Move = MakeAction();
	UZantorInputAction* Dash = MakeAction();
	UZantorInputAction* Other = MakeAction();
	UZantorInputMappingContext* Context = MakeContext();
	Map(Context, Move, EKeys::W, TEXT("MoveForward"));
	UQLXDoubleTapInputTrigger* Tap = NewObject<UQLXDoubleTapInputTrigger>(GetTransientPackage());
	Tap->TapActionName = N(TEXT("MoveForward"));
	Map(Context, Dash, EKeys::W, TEXT("DashForward")).Triggers.Add(Tap);
	// MoveBack has no mapping in this context. An override re-keys only the double taps of the
	// name being changed, so this one is left on S rather than cleared.
	UQLXDoubleTapInputTrigger* OtherTap = NewObject<UQLXDoubleTapInputTrigger>(GetTransientPackage());
	OtherTap->TapActionName = N(TEXT("MoveBack"));
	Map(Context, Other, EKeys::S, TEXT("DashBack")).Triggers.Add(OtherTap);
	Settings->RegisterInputContext(Context);
	Subsystem->AddMappingContext(Context, 0);

	// One call has to move two mappings from W to Up: MoveForward itself and DashForward, whose
	// trigger taps it.
	Settings->AddOrUpdateCustomKeyboardBindings(N(TEXT("MoveForward")), EKeys::Up);
	EXPECT_EQ(KeysOf(Move), TArray<FKey>{EKeys::Up});
	EXPECT_EQ(KeysOf(Dash), TArray<FKey>{EKeys::Up});
	EXPECT_EQ(KeysOf(Other), TArray<FKey>{EKeys::S}) << "a double tap of another mapping keeps its key";
}

TEST_F(KeyBindingSettings, ContextsAreListedOnceInOrder)
{
	Start();
	UZantorInputMappingContext* A = MakeContext();
	UZantorInputMappingContext* B = MakeContext();
	// A plain engine context, to show that the list is not limited to the derived context type.
	UInputMappingContext* C = NewObject<UInputMappingContext>(GetTransientPackage());
	Settings->RegisterInputContext(A);
	Settings->RegisterInputContext(B);
	// A repeat keeps its first position and null is ignored, so five calls leave A, B, C.
	Settings->RegisterInputContext(A);
	Settings->RegisterInputContext(nullptr);
	Settings->RegisterInputContext(C);
	EXPECT_EQ(Settings->RegisteredInputContexts, (TArray<UInputMappingContext*>{A, B, C}));
	Settings->UnregisterInputContext(A);
	EXPECT_EQ(Settings->RegisteredInputContexts, (TArray<UInputMappingContext*>{B, C}));
	// Removing a context that is no longer listed, or null, changes nothing.
	Settings->UnregisterInputContext(A);
	Settings->UnregisterInputContext(nullptr);
	EXPECT_EQ(Settings->RegisteredInputContexts.Num(), 2);
	EXPECT_FALSE(Project.Exists(SavedSettingsFile)) << "registering saves nothing";
}

TEST_F(KeyBindingSettings, BoundKeyOfAnActionComesFromTheAppliedMappings)
{
	Start();
	Author();
	FKey Found = EKeys::Z;
	EXPECT_TRUE(Settings->GetBoundKeyForInputAction(Jump, Found));
	EXPECT_EQ(Found, EKeys::SpaceBar);
	// Goes straight to the subsystem and stores no override, so reading K back shows that the
	// lookup follows the player's mappings and not the stored binds.
	Subsystem->AddPlayerMappedKey(N(TEXT("Jump")), EKeys::K);
	EXPECT_TRUE(Settings->GetBoundKeyForInputAction(Jump, Found));
	EXPECT_EQ(Found, EKeys::K) << "as mapped now, before any rebuild";

	// Set again so that an untouched value can be told apart. Unlike FindInputOverrideByName,
	// which resets its key on a miss, this lookup leaves it alone.
	Found = EKeys::Z;
	EXPECT_FALSE(Settings->GetBoundKeyForInputAction(MakeAction(), Found)) << "mapped by no applied context";
	EXPECT_FALSE(Settings->GetBoundKeyForInputAction(nullptr, Found));
	EXPECT_EQ(Found, EKeys::Z) << "left unchanged";
}
