#include "Components/InputBindingComponent.h"
#include "InputTestFixture.h"
#include "QLXDoubleTapInputTrigger.h"

// The input binding component: contexts, stored overrides and double-tap keys
// applied to the local player's Enhanced Input at pawn set-up.

namespace
{
	class InputBindingComponent : public FQLXLocalPlayerInputTest
	{
	protected:
		UQLXDoubleTapInputTrigger* DoubleTap(const TCHAR* TapActionName)
		{
			UQLXDoubleTapInputTrigger* Trigger = NewObject<UQLXDoubleTapInputTrigger>(GetTransientPackage());
			if (TapActionName) Trigger->TapActionName = FName(TapActionName);
			return Trigger;
		}
		void ApplyInput()
		{
			UInputBindingComponent* Component = NewObject<UInputBindingComponent>(Pawn);
			Component->SetupPlayerInputComponent(Pawn);
		}
	};
}

TEST_F(InputBindingComponent, DoesNotTick)
{
	EXPECT_FALSE(GetDefault<UInputBindingComponent>()->PrimaryComponentTick.bCanEverTick);
}

TEST_F(InputBindingComponent, WithoutALocalPlayerControllerOnlyWarns)
{
	FTestWorld Server(NM_DedicatedServer);
	APawn* Lonely = Server.SpawnActor<APawn>();
	UInputBindingComponent* Component = NewObject<UInputBindingComponent>(Lonely);
	for (APawn* Owner : {Lonely, static_cast<APawn*>(nullptr)})
	{
		FOutputDeviceCapture Log;
		Component->SetupPlayerInputComponent(Owner);
		EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("Can't bind input for owner. Expected player to have a controller")));
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	}
}

// Every call clears the applied contexts and adds the registered ones at priority 0, in list order.
TEST_F(InputBindingComponent, AppliesTheRegisteredContextsInOrder)
{
	Start();
	UInputMappingContext* Earlier = MakeContext();
	Subsystem->AddMappingContext(Earlier, 5);
	UZantorInputAction* First = MakeAction();
	UZantorInputAction* Second = MakeAction();
	UZantorInputMappingContext* A = MakeContext();
	UZantorInputMappingContext* B = MakeContext();
	// Both map F: of two equal priorities the first added wins a consumed key.
	Map(A, First, EKeys::F, TEXT("First"));
	Map(B, Second, EKeys::F, TEXT("Second"));
	Settings->RegisterInputContext(A);
	Settings->RegisterInputContext(B);

	FOutputDeviceCapture Log;
	ApplyInput();
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	EXPECT_FALSE(Subsystem->HasMappingContext(Earlier));
	int32 Priority = -1;
	EXPECT_TRUE(Subsystem->HasMappingContext(A, Priority));
	EXPECT_EQ(Priority, 0);
	EXPECT_TRUE(Subsystem->HasMappingContext(B, Priority));
	EXPECT_EQ(Priority, 0);
	EXPECT_EQ(KeysOf(First), TArray<FKey>{EKeys::F});
	EXPECT_TRUE(KeysOf(Second).IsEmpty());

	// Called again after the settings changed, it applies the new list.
	Settings->UnregisterInputContext(A);
	ApplyInput();
	EXPECT_FALSE(Subsystem->HasMappingContext(A));
	EXPECT_EQ(KeysOf(Second), TArray<FKey>{EKeys::F});
}

// Stored overrides: a name and some key are needed; a key name alone is the key of that name.
TEST_F(InputBindingComponent, AppliesStoredOverridesThatNameAKey)
{
	Project.WriteFile(DefaultSettingsFile,
					  "[/Script/QLX.QLXGameUserSettings]\n"
					  "InputConfigName=Custom\n"
					  "CustomKeyboardBindConfig=((Jump, (Key=K,KeyAsString=\"\")),"
					  "(Fire, (Key=None,KeyAsString=\"G\")),"
					  "(Use, (Key=None,KeyAsString=\"\")),"
					  "(None, (Key=H,KeyAsString=\"\")))\n");
	Start();
	ASSERT_EQ(Settings->GetCustomKeyboardBindConfig().Num(), 4);
	UZantorInputAction* Jump = MakeAction();
	UZantorInputAction* Fire = MakeAction();
	UZantorInputAction* Use = MakeAction();
	UZantorInputAction* Unnamed = MakeAction();
	UZantorInputMappingContext* Context = MakeContext();
	Map(Context, Jump, EKeys::SpaceBar, TEXT("Jump"));
	Map(Context, Fire, EKeys::LeftMouseButton, TEXT("Fire"));
	Map(Context, Use, EKeys::E, TEXT("Use"));
	Map(Context, Unnamed, EKeys::X, nullptr);
	Settings->RegisterInputContext(Context);

	ApplyInput();
	EXPECT_EQ(KeysOf(Jump), TArray<FKey>{EKeys::K});
	EXPECT_EQ(KeysOf(Fire), TArray<FKey>{EKeys::G});
	EXPECT_EQ(KeysOf(Use), TArray<FKey>{EKeys::E}) << "an override without any key is skipped: the authored key stays";
	EXPECT_EQ(KeysOf(Unnamed), TArray<FKey>{EKeys::X});
	EXPECT_EQ(Subsystem->GetPlayerMappedKey(NAME_None), FKey());
}

// A double-tap mapping takes the key of the mapping it taps: the stored
// override, else the first mapping of that name, else none.
TEST_F(InputBindingComponent, DoubleTapMappingsTakeTheKeyOfTheTappedMapping)
{
	Project.WriteFile(DefaultSettingsFile,
					  "[/Script/QLX.QLXGameUserSettings]\n"
					  "CustomKeyboardBindConfig=((MoveLeft, (Key=J,KeyAsString=\"\")))\n");
	Start();
	UZantorInputAction* MoveForward = MakeAction();
	UZantorInputAction* MoveLeft = MakeAction();
	UZantorInputAction* DashForward = MakeAction();
	UZantorInputAction* DashLeft = MakeAction();
	UZantorInputAction* DashBack = MakeAction();
	UZantorInputAction* Idle = MakeAction();
	UZantorInputAction* MoveForwardAlt = MakeAction();
	UZantorInputMappingContext* A = MakeContext();
	UZantorInputMappingContext* B = MakeContext();
	Map(A, MoveForward, EKeys::W, TEXT("MoveForward"));
	Map(A, MoveLeft, EKeys::A, TEXT("MoveLeft"));
	Map(A, DashForward, EKeys::F1, TEXT("DashForward")).Triggers.Add(DoubleTap(TEXT("movefORWARD")));
	Map(A, DashLeft, EKeys::F2, TEXT("DashLeft")).Triggers.Add(DoubleTap(TEXT("MoveLeft")));
	Map(A, DashBack, EKeys::F3, TEXT("DashBack")).Triggers.Add(DoubleTap(TEXT("MoveBack")));
	Map(A, Idle, EKeys::F4, TEXT("Idle")).Triggers.Add(DoubleTap(nullptr));
	Map(B, MoveForwardAlt, EKeys::Up, TEXT("MoveForward"));
	Settings->RegisterInputContext(A);
	Settings->RegisterInputContext(B);

	ApplyInput();
	EXPECT_EQ(KeysOf(DashForward), TArray<FKey>{EKeys::W}) << "the first mapping of the name, compared without case";
	EXPECT_EQ(KeysOf(DashLeft), TArray<FKey>{EKeys::J}) << "the stored override";
	EXPECT_TRUE(KeysOf(DashBack).IsEmpty()) << "no mapping of the tapped name: left without a key";
	EXPECT_EQ(KeysOf(Idle), TArray<FKey>{EKeys::F4}) << "a trigger tapping nothing re-keys nothing";
}

// A double tap on the action re-keys every mapping of the action; a mapping
// that is not player-mappable is inspected too, and the key goes to the
// player-mappable mappings of its name.
TEST_F(InputBindingComponent, DoubleTapOnTheActionAndOnMappingsThatAreNotPlayerMappable)
{
	Start();
	UZantorInputAction* MoveRight = MakeAction();
	UZantorInputAction* Dodge = MakeAction(DoubleTap(TEXT("MoveRight")));
	UZantorInputAction* Roll = MakeAction();
	UZantorInputAction* RollPad = MakeAction();
	UZantorInputMappingContext* Context = MakeContext();
	Map(Context, MoveRight, EKeys::D, TEXT("MoveRight"));
	Map(Context, Dodge, EKeys::F1, TEXT("DodgeKeyboard"));
	Map(Context, Dodge, EKeys::Gamepad_FaceButton_Right, TEXT("DodgePad"));
	Map(Context, Roll, EKeys::R, TEXT("Roll"), false).Triggers.Add(DoubleTap(TEXT("MoveRight")));
	Map(Context, RollPad, EKeys::Gamepad_FaceButton_Top, TEXT("Roll"));
	Settings->RegisterInputContext(Context);

	ApplyInput();
	EXPECT_EQ(KeysOf(Dodge), TArray<FKey>{EKeys::D}) << "both mappings of the action";
	EXPECT_EQ(Subsystem->GetPlayerMappedKey(N(TEXT("DodgeKeyboard"))), EKeys::D);
	EXPECT_EQ(Subsystem->GetPlayerMappedKey(N(TEXT("DodgePad"))), EKeys::D);
	EXPECT_EQ(Subsystem->GetPlayerMappedKey(N(TEXT("Roll"))), EKeys::D);
	EXPECT_EQ(KeysOf(RollPad), TArray<FKey>{EKeys::D}) << "the player-mappable mapping of that name";
	EXPECT_EQ(KeysOf(Roll), TArray<FKey>{EKeys::R}) << "a mapping that is not player-mappable keeps its authored key";
}
