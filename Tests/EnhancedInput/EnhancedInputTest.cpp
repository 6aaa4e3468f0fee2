/*
 * Feeds keys to a local player and checks, frame by frame, which input actions fire, with which
 * events and values. Keys go in through Press and Release and take effect when Frame ticks the
 * world; the results are read from the test pawn's Log, from EventsOf or from the action's
 * instance data in the player input. Mapping contexts reach that player input through the
 * subsystem, which combines them by priority and applies player-mapped keys. The last test needs
 * no world and takes a context's mappings through a config file and back.
 */
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputTriggers.h"
#include "LocalPlayerInputTest.h"
#include "TempProjectDir.h"
#include "TestWorld.h"

#include "Misc/ConfigCacheIni.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "GameFramework/PlayerState.h"

#include <gtest/gtest.h>

// A pawn whose input component is an Enhanced one; its handlers write what ran.
class AEnhancedTestPawn : public APawn
{
	DECLARE_CLASS_BODY(AEnhancedTestPawn, APawn)
public:
	// PawnInput() casts the pawn's component to this class, so the choice is made in the
	// constructor, before the component is created.
	AEnhancedTestPawn() { OverrideInputComponentClass = UEnhancedInputComponent::StaticClass(); }

	void Pressed(int32 InputId) { Log.Add(FString::Printf(TEXT("pressed %d"), InputId)); }
	void Released(int32 InputId) { Log.Add(FString::Printf(TEXT("released %d"), InputId)); }
	void Value(const FInputActionValue& InValue) { Log.Add(FString::Printf(TEXT("value %.1f"), InValue.GetAxis1D())); }
	void Confirm() { Log.Add(TEXT("confirm")); }
	TArray<FString> Log;
};

// A trigger that reads the real-time clock through the player input, as timed triggers do.
class UClockReadingTrigger : public UInputTrigger
{
	DECLARE_CLASS_BODY(UClockReadingTrigger, UInputTrigger)
public:
	UClockReadingTrigger() = default;
	ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue ModifiedValue, float DeltaTime) override
	{
		(void)DeltaTime;
		// Records a press only on the frame where the value becomes actuated; LastValue holds the
		// value of the update before, so a held key adds nothing more.
		if (IsActuated(ModifiedValue) && !IsActuated(LastValue))
			PressTimes.Add(PlayerInput->GetOuterAPlayerController()->GetWorld()->GetRealTimeSeconds());
		return IsActuated(ModifiedValue) ? ETriggerState::Triggered : ETriggerState::None;
	}
	// Not registered as a property, unlike the fields of UScriptedTrigger; each copy gathers its
	// own times.
	TArray<float> PressTimes;
};

// A trigger of a given kind that answers a given state (its copies keep both: they are reflected).
class UScriptedTrigger : public UInputTrigger
{
	DECLARE_CLASS_BODY(UScriptedTrigger, UInputTrigger)
public:
	UScriptedTrigger() = default;
	ETriggerType GetTriggerType_Implementation() const override { return Type; }
	ETriggerState UpdateState_Implementation(const UEnhancedPlayerInput*, FInputActionValue, float) override { return State; }
	ETriggerType Type = ETriggerType::Explicit;
	ETriggerState State = ETriggerState::None;
};

// The player input judges copies of the authored triggers, so both fields must be registered for a
// test's settings to reach the copy.
IMPLEMENT_QLX_CLASS(UScriptedTrigger, TEXT("/Script/EnhancedInputTests"), CLASS_EditInlineNew, nullptr)
{
	Builder.Property(QLX_MEMBER(Type));
	Builder.Property(QLX_MEMBER(State));
}
IMPLEMENT_QLX_CLASS(AEnhancedTestPawn, TEXT("/Script/EnhancedInputTests"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UClockReadingTrigger, TEXT("/Script/EnhancedInputTests"), CLASS_EditInlineNew, nullptr) {}

namespace
{
	// Options for changes that must take hold within the call, here with keys already held
	// counting straight away. The default instead ignores held keys until they are released.
	const FModifyContextOptions Now = [] {
		FModifyContextOptions Options;
		Options.bForceImmediately = true;
		Options.bIgnoreAllPressedKeysUntilRelease = false;
		return Options;
	}();

	// A local player on Enhanced input, possessing an AEnhancedTestPawn.
	class EnhancedInput : public FLocalPlayerInputTest
	{
	protected:
		void SetUp() override { StartWorld(AEnhancedTestPawn::StaticClass()); }

		AEnhancedTestPawn* TestPawn() const { return static_cast<AEnhancedTestPawn*>(Pawn); }
		UEnhancedInputComponent* PawnInput() const { return Cast<UEnhancedInputComponent>(Pawn->InputComponent); }
		UInputAction* MakeAction(UInputTrigger* Trigger = nullptr)
		{
			UInputAction* Action = NewObject<UInputAction>(GetTransientPackage());
			if (Trigger) Action->Triggers.Add(Trigger);
			return Action;
		}
		template <class T>
		T* MakeTrigger()
		{
			return NewObject<T>(GetTransientPackage());
		}
		UInputMappingContext* MakeContext() { return NewObject<UInputMappingContext>(GetTransientPackage()); }
		// True means the key was accepted, not that something is mapped to it: an unmapped F12
		// also gives true, an empty key false.
		void Press(FKey Key) { EXPECT_TRUE(Player->InputKey(FInputKeyParams(Key, IE_Pressed))); }
		void Release(FKey Key) { EXPECT_TRUE(Player->InputKey(FInputKeyParams(Key, IE_Released))); }
		void Frame(float Delta = 1.f / 30.f) { World->Tick(Delta); }
		ETriggerEvent EventsOf(const UInputAction* Action) const
		{
			// An action without instance data in the player input reads as None, the same as a
			// known action that raised no event.
			const FInputActionInstance* Instance = Input->FindActionInstanceData(Action);
			return Instance ? Instance->GetTriggerEvent() : ETriggerEvent::None;
		}
	};
}

// The key-feed entry point: a key given to the local player reaches the
// bound handlers in the controller's next player tick, with their payload.
TEST_F(EnhancedInput, KeyFedToTheLocalPlayerFiresBoundActions)
{
	UInputAction* Jump = MakeAction();
	UInputMappingContext* Context = MakeContext();
	Context->MapKey(Jump, EKeys::SpaceBar);
	Subsystem->AddMappingContext(Context, 0);
	// The trailing 13 is kept with the binding and passed to the handler as InputId. Value is
	// bound without a payload and gets the action's value instead.
	PawnInput()->BindAction(Jump, ETriggerEvent::Started, TestPawn(), &AEnhancedTestPawn::Pressed, 13);
	PawnInput()->BindAction(Jump, ETriggerEvent::Completed, TestPawn(), &AEnhancedTestPawn::Released, 13);
	PawnInput()->BindAction(Jump, ETriggerEvent::Triggered, TestPawn(), &AEnhancedTestPawn::Value);

	Press(EKeys::SpaceBar);
	EXPECT_TRUE(TestPawn()->Log.IsEmpty()) << "nothing runs before the frame";
	Frame();
	// Started and Triggered are raised in the same frame, and the handler for Started runs first.
	EXPECT_EQ(TestPawn()->Log, (TArray<FString>{TEXT("pressed 13"), TEXT("value 1.0")}));
	Frame();
	EXPECT_EQ(TestPawn()->Log.Num(), 3) << "held: Triggered again";
	Release(EKeys::SpaceBar);
	Frame();
	EXPECT_EQ(TestPawn()->Log.Last(), TEXT("released 13"));
	TestPawn()->Log.Empty();
	Frame();
	EXPECT_TRUE(TestPawn()->Log.IsEmpty());

	// A tap inside one frame still starts and completes the action.
	Press(EKeys::SpaceBar);
	Release(EKeys::SpaceBar);
	// Both events of the tap arrive before any frame. The two frames together must give one start,
	// one value and one completion.
	Frame();
	Frame();
	EXPECT_EQ(TestPawn()->Log, (TArray<FString>{TEXT("pressed 13"), TEXT("value 1.0"), TEXT("released 13")}));

	// Keys nothing maps, and a player without a controller, are harmless.
	EXPECT_TRUE(Player->InputKey(FInputKeyParams(EKeys::F12, IE_Pressed)));
	EXPECT_FALSE(Player->InputKey(FInputKeyParams(FKey(), IE_Pressed)));
}

// The classic binding by action name, from the Input config's action mappings.
TEST_F(EnhancedInput, ClassicActionBindingRunsFromItsKeyAndConsumes)
{
	UInputSettings* Settings = GetMutableDefault<UInputSettings>();
	// The settings are class defaults shared by the process, so the old mappings are put back at
	// the end.
	const TArray<FInputActionKeyMapping> Saved = Settings->ActionMappings;
	Settings->ActionMappings = {FInputActionKeyMapping(FName(TEXT("ConfirmInput")), EKeys::Enter)};

	FInputActionBinding Binding(FName(TEXT("ConfirmInput")), IE_Pressed);
	Binding.bConsumeInput = true;
	Binding.ActionDelegate.GetDelegateForManualSet().BindUObject(TestPawn(), &AEnhancedTestPawn::Confirm);
	PawnInput()->AddActionBinding(Binding);
	// The controller's component sits above the pawn's: when it consumes, the pawn's does not run.
	int32 ControllerConfirms = 0;
	FInputActionBinding Above(FName(TEXT("ConfirmInput")), IE_Pressed);
	Above.ActionDelegate.GetDelegateForManualSet().BindLambda([&ControllerConfirms] { ++ControllerConfirms; });
	Above.bConsumeInput = false;
	PC->InputComponent->AddActionBinding(Above);

	Press(EKeys::Enter);
	Frame();
	EXPECT_EQ(ControllerConfirms, 1);
	EXPECT_EQ(TestPawn()->Log, (TArray<FString>{TEXT("confirm")})) << "a binding that does not consume lets the press through";
	Release(EKeys::Enter);
	Frame();

	// Relies on Above being the controller component's first binding. Changing it in place is
	// enough for the next press.
	PC->InputComponent->GetActionBinding(0).bConsumeInput = true;
	Press(EKeys::Enter);
	Frame();
	EXPECT_EQ(ControllerConfirms, 2);
	EXPECT_EQ(TestPawn()->Log.Num(), 1) << "consumed above";
	Settings->ActionMappings = Saved;
}

// Trigger states over a sequence of frames, and the events they raise.
TEST_F(EnhancedInput, TriggerStatesOverFrames)
{
	using E = ETriggerEvent;
	struct FCase
	{
		const TCHAR* Name;
		UInputTrigger* Trigger;
		TArray<E> Expected;  // per frame: held, held, released, released
	};
	// The rows show where the triggers part ways. Pressed triggers on the first frame and
	// completes on the second although the key is still down. Released starts at the press, stays
	// Ongoing, triggers on the release frame and completes one frame later. No trigger behaves as
	// Down does.
	const FCase Cases[] = {
		{TEXT("no trigger"), nullptr, {E::Started | E::Triggered, E::Triggered, E::Completed, E::None}},
		{TEXT("down"), MakeTrigger<UInputTriggerDown>(), {E::Started | E::Triggered, E::Triggered, E::Completed, E::None}},
		{TEXT("pressed"), MakeTrigger<UInputTriggerPressed>(), {E::Started | E::Triggered, E::Completed, E::None, E::None}},
		{TEXT("released"), MakeTrigger<UInputTriggerReleased>(), {E::Started, E::Ongoing, E::Triggered, E::Completed}},
	};
	const FKey Keys[] = {EKeys::A, EKeys::B, EKeys::C, EKeys::D};
	UInputMappingContext* Context = MakeContext();
	TArray<UInputAction*> Actions;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Actions.Add(MakeAction(Cases[Index].Trigger));
		Context->MapKey(Actions[Index], Keys[Index]);
	}
	Subsystem->AddMappingContext(Context, 0);

	TArray<TArray<E>> Seen;
	Seen.SetNum(4);
	for (const FKey& Key : Keys) Press(Key);
	for (int32 FrameIndex = 0; FrameIndex < 4; ++FrameIndex)
	{
		// Released before the third frame, so frames 0 and 1 see the keys held and frames 2 and 3
		// see them up.
		if (FrameIndex == 2)
			for (const FKey& Key : Keys) Release(Key);
		Frame();
		for (int32 Index = 0; Index < 4; ++Index) Seen[Index].Add(EventsOf(Actions[Index]));
	}
	for (int32 Index = 0; Index < 4; ++Index)
		EXPECT_EQ(Seen[Index], Cases[Index].Expected) << FString(Cases[Index].Name).ToUtf8();
}

// How one update's trigger states combine: at least one explicit and every
// implicit trigger must trigger; a triggered blocker stops the action; a
// condition partly met is Ongoing.
TEST_F(EnhancedInput, TriggerKindsCombine)
{
	using S = ETriggerState;
	using T = ETriggerType;
	struct FCase
	{
		std::initializer_list<std::pair<T, S>> Triggers;
		S Expected;
	};
	// One triggered explicit trigger is enough, so Triggered with None gives Triggered; with two
	// implicit ones the same pair gives Ongoing. An implicit and an explicit trigger must both
	// trigger. A blocker that is merely Ongoing does not block, and a lone implicit None gives
	// None, since no condition is even partly met.
	const FCase Cases[] = {
		{{{T::Explicit, S::Triggered}, {T::Explicit, S::None}}, S::Triggered},
		{{{T::Explicit, S::None}, {T::Explicit, S::Ongoing}}, S::Ongoing},
		{{{T::Implicit, S::Triggered}, {T::Implicit, S::Triggered}}, S::Triggered},
		{{{T::Implicit, S::Triggered}, {T::Implicit, S::None}}, S::Ongoing},
		{{{T::Implicit, S::Triggered}, {T::Explicit, S::None}}, S::Ongoing},
		{{{T::Implicit, S::Triggered}, {T::Explicit, S::Triggered}}, S::Triggered},
		{{{T::Explicit, S::Triggered}, {T::Blocker, S::Triggered}}, S::None},
		{{{T::Explicit, S::Triggered}, {T::Blocker, S::Ongoing}}, S::Triggered},
		{{{T::Implicit, S::None}}, S::None},
	};
	const FKey Keys[] = {EKeys::One, EKeys::Two, EKeys::Three, EKeys::Four, EKeys::Five, EKeys::Six, EKeys::Seven, EKeys::Eight, EKeys::Nine};
	// The loops use one index for both arrays, so a case added without a key fails to compile.
	static_assert(std::size(Keys) == std::size(Cases));
	UInputMappingContext* Context = MakeContext();
	TArray<UInputAction*> Actions;
	for (int32 Index = 0; Index < int32(std::size(Cases)); ++Index)
	{
		Actions.Add(MakeAction());
		// MapKey returns a reference to the mapping it added. The triggers go in before the next
		// MapKey call, which may move the stored mappings.
		FEnhancedActionKeyMapping& Mapping = Context->MapKey(Actions.Last(), Keys[Index]);
		for (const auto& [Type, State] : Cases[Index].Triggers)
		{
			UScriptedTrigger* Trigger = MakeTrigger<UScriptedTrigger>();
			Trigger->Type = Type;
			Trigger->State = State;
			Mapping.Triggers.Add(Trigger);
		}
		// The scripted triggers ignore the key's value and answer their given state; the key is
		// pressed so that its mapping has input to evaluate.
		Press(Keys[Index]);
	}
	Subsystem->AddMappingContext(Context, 0);
	Frame();
	for (int32 Index = 0; Index < int32(std::size(Cases)); ++Index)
		EXPECT_EQ(Input->FindActionInstanceData(Actions[Index])->GetTriggerState(), Cases[Index].Expected) << "case " << Index;
}

TEST_F(EnhancedInput, ContextsByPriorityAndPlayerMappedKeys)
{
	UInputAction* Fire = MakeAction();
	UInputAction* Use = MakeAction();
	UInputAction* Jump = MakeAction();
	UInputMappingContext* Low = MakeContext();
	UInputMappingContext* High = MakeContext();
	Low->MapKey(Fire, EKeys::LeftMouseButton);
	Low->MapKey(Use, EKeys::E);
	FEnhancedActionKeyMapping& JumpMapping = Low->MapKey(Jump, EKeys::SpaceBar);
	JumpMapping.bIsPlayerMappable = true;
	JumpMapping.PlayerMappableOptions.Name = FName(TEXT("Jump"));
	FEnhancedActionKeyMapping& Authored = Low->MapKey(Use, EKeys::F);
	Authored.PlayerMappableOptions.Name = FName(TEXT("UseAlt"));  // named, not player-mappable
	// E is mapped in both contexts, to Use in Low and to Fire in High, so their priorities decide
	// which action gets it.
	High->MapKey(Fire, EKeys::E);

	Subsystem->AddMappingContext(Low, 0);
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Use), (TArray<FKey>{EKeys::E, EKeys::F}));
	Subsystem->AddMappingContext(High, 1);
	int32 Priority = -1;
	EXPECT_TRUE(Subsystem->HasMappingContext(High, Priority));
	EXPECT_EQ(Priority, 1);
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Fire), (TArray<FKey>{EKeys::E, EKeys::LeftMouseButton}));
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Use), (TArray<FKey>{EKeys::F})) << "E is taken by the higher context's consuming action";

	// Re-adding changes the priority; equal priorities keep their order.
	Subsystem->AddMappingContext(High, -1);
	// At -1 High falls below Low, so Low's Use takes E and Fire keeps only the mouse button.
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Use), (TArray<FKey>{EKeys::E, EKeys::F}));
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Fire), (TArray<FKey>{EKeys::LeftMouseButton}));
	Subsystem->RemoveMappingContext(High);
	EXPECT_FALSE(Subsystem->HasMappingContext(High));

	// Player-mapped keys replace the key of player-mappable mappings of that name only.
	EXPECT_EQ(Subsystem->AddPlayerMappedKey(FName(TEXT("Jump")), EKeys::J, Now), 1);
	// The result is 1 even though the mapping named UseAlt is not player-mappable; Use's keys
	// below stay as authored. The name None is refused with 0.
	EXPECT_EQ(Subsystem->AddPlayerMappedKey(FName(TEXT("UseAlt")), EKeys::U, Now), 1);
	EXPECT_EQ(Subsystem->AddPlayerMappedKey(NAME_None, EKeys::U, Now), 0);
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Jump), (TArray<FKey>{EKeys::J}));
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Use), (TArray<FKey>{EKeys::E, EKeys::F}));
	EXPECT_EQ(Subsystem->GetPlayerMappedKey(FName(TEXT("jump"))), EKeys::J) << "names ignore ASCII case";
	// An empty player-mapped key leaves the mapping without a key.
	Subsystem->AddPlayerMappedKey(FName(TEXT("Jump")), FKey(), Now);
	// An empty key is a stored choice and hides SpaceBar. Removing the entry, as done next, brings
	// the authored key back.
	EXPECT_TRUE(Subsystem->QueryKeysMappedToAction(Jump).IsEmpty());
	Subsystem->RemovePlayerMappedKey(FName(TEXT("Jump")), Now);
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Jump), (TArray<FKey>{EKeys::SpaceBar}));

	// The player input evaluates what the subsystem built; a remapped key fires, the old one not.
	Subsystem->AddPlayerMappedKey(FName(TEXT("Jump")), EKeys::J, Now);
	PawnInput()->BindAction(Jump, ETriggerEvent::Started, TestPawn(), &AEnhancedTestPawn::Pressed, 1);
	Press(EKeys::SpaceBar);
	Frame();
	EXPECT_TRUE(TestPawn()->Log.IsEmpty());
	Press(EKeys::J);
	Frame();
	EXPECT_EQ(TestPawn()->Log, (TArray<FString>{TEXT("pressed 1")}));

	// Clearing removes every context; the player-mapped keys stay for the next ones.
	Subsystem->ClearAllMappings(Now);
	EXPECT_TRUE(Subsystem->QueryKeysMappedToAction(Jump).IsEmpty());
	EXPECT_TRUE(Input->GetEnhancedActionMappings().IsEmpty());
	Subsystem->AddMappingContext(Low, 0, Now);
	EXPECT_EQ(Subsystem->QueryKeysMappedToAction(Jump), (TArray<FKey>{EKeys::J}));
}

// Keys held when the mappings change wait for their release (the default).
TEST_F(EnhancedInput, HeldKeysAreIgnoredUntilReleasedAfterAChange)
{
	UInputAction* Jump = MakeAction();
	UInputMappingContext* Context = MakeContext();
	Context->MapKey(Jump, EKeys::SpaceBar);
	PawnInput()->BindAction(Jump, ETriggerEvent::Started, TestPawn(), &AEnhancedTestPawn::Pressed, 0);
	Press(EKeys::SpaceBar);
	// The frame lets the player input see the key as down before the mapping exists.
	Frame();
	Subsystem->AddMappingContext(Context, 0);
	Frame();
	Frame();
	EXPECT_TRUE(TestPawn()->Log.IsEmpty()) << "the held key is ignored";
	Release(EKeys::SpaceBar);
	Frame();
	Press(EKeys::SpaceBar);
	Frame();
	EXPECT_EQ(TestPawn()->Log, (TArray<FString>{TEXT("pressed 0")}));

	// Without the option a held key counts at once.
	Subsystem->RemoveMappingContext(Context, Now);
	// SpaceBar is still down from the press above. With Now, removing and adding the context again
	// starts the action on the next frame without a release.
	Subsystem->AddMappingContext(Context, 0, Now);
	Frame();
	EXPECT_EQ(EventsOf(Jump), ETriggerEvent::Started | ETriggerEvent::Triggered);
}

// Timed triggers read the world's real time through the player input; pause does not stop it.
TEST_F(EnhancedInput, TriggersReachTheRealTimeClockWhichRunsWhilePaused)
{
	UClockReadingTrigger* Clock = MakeTrigger<UClockReadingTrigger>();
	UInputAction* Dash = MakeAction(Clock);
	UInputMappingContext* Context = MakeContext();
	Context->MapKey(Dash, EKeys::LeftShift);
	Subsystem->AddMappingContext(Context, 0, Now);
	// Real time after each frame: 0.25, 0.5 with the first press, 0.75, 1.75 after the paused
	// second, and 2.0 with the second press.
	Frame(0.25f);
	Press(EKeys::LeftShift);
	Frame(0.25f);
	// Without this release the second press would not be a change from unactuated to actuated, and
	// the trigger would record one time only.
	Release(EKeys::LeftShift);
	Frame(0.25f);
	UWorld* W = World->GetWorld();
	W->GetWorldSettings()->SetPauserPlayerState(PC->PlayerState);
	ASSERT_TRUE(W->IsPaused());
	Frame(1.f);
	W->GetWorldSettings()->SetPauserPlayerState(nullptr);
	Press(EKeys::LeftShift);
	Frame(0.25f);

	const FInputActionInstance* Instance = Input->FindActionInstanceData(Dash);
	ASSERT_NE(Instance, nullptr);
	ASSERT_EQ(Instance->GetTriggers().Num(), 1);
	// The copy lives in the action's instance data, which is where the recorded times have to be
	// read; the authored Clock stays empty.
	const UClockReadingTrigger* Copy = Cast<UClockReadingTrigger>(Instance->GetTriggers()[0]);
	ASSERT_NE(Copy, nullptr);
	EXPECT_NE(Copy, Clock) << "each player evaluates its own copy of an authored trigger";
	EXPECT_TRUE(Clock->PressTimes.IsEmpty());
	// Real time at the two presses: 0.5 s, then 2 s, the paused second counted.
	EXPECT_EQ(Copy->PressTimes, (TArray<float>{0.5f, 2.f}));
	// Real time ends at 2.0 and game time at 1.0.
	EXPECT_FLOAT_EQ(W->GetRealTimeSeconds() - W->GetTimeSeconds(), 1.f) << "game time stopped while paused, real time did not";
}

// A context's mappings are config: saved to the Input config and read back,
// keys as their names.
TEST(EnhancedInputConfig, MappingsSaveAndLoadThroughConfig)
{
	{
		FTempProjectDir Project;
		// Makes GConfig read the input config anew for the temporary project rather than keep what
		// was loaded before.
		GConfig->Reload(GInputIni);
		// Loading must find this same object again, since the test compares pointers; the fixed
		// name gives the saved text something to refer to.
		UInputAction* Jump = NewObject<UInputAction>(GetTransientPackage(), FName(TEXT("ConfigTestJump")));
		UInputMappingContext* Saved = NewObject<UInputMappingContext>(GetTransientPackage());
		FEnhancedActionKeyMapping& Mapping = Saved->MapKey(Jump, EKeys::SpaceBar);
		Mapping.bIsPlayerMappable = true;
		Mapping.PlayerMappableOptions.Name = FName(TEXT("Jump"));
		Saved->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		Saved->SaveConfig();

		const std::string Written = Project.ReadFile(TEXT("Saved/Config/LinuxServer/Input.ini"));
		// The section is named after the class, not the instance, which is why the second context
		// can load what the first one saved.
		EXPECT_NE(Written.find("[/Script/EnhancedInput.InputMappingContext]"), std::string::npos) << Written;
		EXPECT_NE(Written.find("Key=SpaceBar"), std::string::npos) << Written;
		EXPECT_NE(Written.find("Key=Gamepad_FaceButton_Bottom"), std::string::npos) << Written;

		UInputMappingContext* Loaded = NewObject<UInputMappingContext>(GetTransientPackage());
		Loaded->LoadConfig();
		ASSERT_EQ(Loaded->GetMappings().Num(), 2);
		EXPECT_EQ(Loaded->GetMappings()[0].Action, Jump);
		EXPECT_EQ(Loaded->GetMappings()[0].Key, EKeys::SpaceBar);
		EXPECT_TRUE(Loaded->GetMappings()[0].bIsPlayerMappable);
		EXPECT_EQ(Loaded->GetMappings()[0].PlayerMappableOptions.Name, FName(TEXT("Jump")));
		EXPECT_EQ(Loaded->GetMappings()[1].Key, EKeys::Gamepad_FaceButton_Bottom);
	}
	// Runs after Project has gone out of scope, so the mappings saved there do not stay in GConfig
	// for later tests.
	GConfig->Reload(GInputIni);
}
