#include "InputTestFixture.h"
#include "QLXDoubleTapInputTrigger.h"

#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"

#include <limits>

// The double-tap trigger on the world's real time, driven by frames of chosen deltas.

namespace
{
	const FModifyContextOptions Immediately = [] {
		FModifyContextOptions Options;
		Options.bForceImmediately = true;
		Options.bIgnoreAllPressedKeysUntilRelease = false;
		return Options;
	}();

	// Frames are multiples of 1/64 s, so real times add up exactly.
	constexpr float Step = 1.f / 64.f;

	class DoubleTapInputTrigger : public FQLXLocalPlayerInputTest
	{
	protected:
		// A fresh action on Key with a double tap of the given delay on its mapping.
		UZantorInputAction* MapDoubleTap(FKey Key, float Delay)
		{
			UQLXDoubleTapInputTrigger* Trigger = NewObject<UQLXDoubleTapInputTrigger>(GetTransientPackage());
			Trigger->TriggerDelay = Delay;
			UZantorInputAction* Action = MakeAction();
			UZantorInputMappingContext* Context = MakeContext();
			Context->MapKey(Action, Key).Triggers.Add(Trigger);
			Subsystem->ClearAllMappings(Immediately);
			Subsystem->AddMappingContext(Context, 0, Immediately);
			return Action;
		}
		float RealTime() const { return World->GetWorld()->GetRealTimeSeconds(); }
		// Whether the action triggered in the frame that took the clock to At.
		bool Triggered(const UInputAction* Action) const
		{
			const FInputActionInstance* Instance = Input->FindActionInstanceData(Action);
			return Instance && EnumHasAnyFlags(Instance->GetTriggerEvent(), ETriggerEvent::Triggered);
		}
		// Presses Key in the frame that brings real time to At; true when the action triggered then.
		bool PressAt(const UInputAction* Action, FKey Key, float At)
		{
			EXPECT_GT(At, RealTime());
			Player->InputKey(FInputKeyParams(Key, IE_Pressed));
			World->Tick(At - RealTime());
			return Triggered(Action);
		}
		// Releases in the next frame, one step later; true when the action triggered then.
		bool Release(const UInputAction* Action, FKey Key)
		{
			Player->InputKey(FInputKeyParams(Key, IE_Released));
			World->Tick(Step);
			return Triggered(Action);
		}
		// The press state the player's own copy of the trigger keeps.
		const UQLXDoubleTapInputTrigger* PlayerCopy(const UInputAction* Action) const
		{
			for (const FEnhancedActionKeyMapping& Mapping : Input->GetEnhancedActionMappings())
				if (Mapping.Action == Action && Mapping.Triggers.Num() == 1) return Cast<UQLXDoubleTapInputTrigger>(Mapping.Triggers[0]);
			return nullptr;
		}
	};
}

TEST_F(DoubleTapInputTrigger, Defaults)
{
	const UQLXDoubleTapInputTrigger* Defaults = GetDefault<UQLXDoubleTapInputTrigger>();
	EXPECT_FLOAT_EQ(Defaults->TriggerDelay, 0.3f);
	EXPECT_TRUE(Defaults->TapActionName.IsNone());
	EXPECT_FLOAT_EQ(Defaults->ActuationThreshold, 0.5f);
	EXPECT_EQ(Defaults->GetTriggerType(), ETriggerType::Implicit);
	EXPECT_FALSE(Defaults->HasPendingTap());
}

// The clock starts at 0: a first press soon after is a first press, not the second of a pair.
TEST_F(DoubleTapInputTrigger, AFirstPressSoonAfterTheStartIsNoDoubleTap)
{
	Start();
	const UZantorInputAction* Action = MapDoubleTap(EKeys::SpaceBar, 0.3f);
	ASSERT_FLOAT_EQ(RealTime(), 0.f);
	EXPECT_FALSE(PressAt(Action, EKeys::SpaceBar, 0.125f));
	ASSERT_NE(PlayerCopy(Action), nullptr);
	EXPECT_TRUE(PlayerCopy(Action)->HasPendingTap());
	EXPECT_FLOAT_EQ(PlayerCopy(Action)->GetLastTapTime(), 0.125f);
	EXPECT_FALSE(Release(Action, EKeys::SpaceBar));
	EXPECT_TRUE(PressAt(Action, EKeys::SpaceBar, 0.25f)) << "the second press, 0.125 s later";
	EXPECT_FALSE(PlayerCopy(Action)->HasPendingTap());
}

// Presses at chosen real times (seconds after the case starts), each released
// one step later, and whether each press triggered.
TEST_F(DoubleTapInputTrigger, TimingTable)
{
	struct FRow
	{
		const char* Name;
		float Delay;
		std::vector<float> Presses;
		std::vector<bool> Triggers;
	};
	const FRow Rows[] = {
		{"0.2 s apart", 0.3f, {0.5f, 0.7f}, {false, true}},
		{"0.4 s apart", 0.3f, {0.5f, 0.9f}, {false, false}},
		{"exactly the delay apart", 0.25f, {0.5f, 0.75f}, {false, false}},
		{"just under the delay", 0.25f, {0.5f, 0.734375f}, {false, true}},
		{"a late second press starts a new pair", 0.25f, {0.5f, 1.f, 1.125f}, {false, false, true}},
		{"three quick presses", 0.3f, {0.5f, 0.625f, 0.75f, 0.875f}, {false, true, false, true}},
		{"a longer delay", 1.f, {0.5f, 1.375f}, {false, true}},
		{"a delay that is not a number", std::numeric_limits<float>::quiet_NaN(), {0.5f, 0.5625f}, {false, false}},
	};
	Start();
	const FKey Keys[] = {EKeys::A, EKeys::B, EKeys::C, EKeys::D, EKeys::E, EKeys::F, EKeys::G, EKeys::H};
	static_assert(std::size(Keys) == std::size(Rows));
	for (size_t Index = 0; Index < std::size(Rows); ++Index)
	{
		const FRow& Row = Rows[Index];
		const UZantorInputAction* Action = MapDoubleTap(Keys[Index], Row.Delay);
		World->Tick(Step);  // the rebuilt mappings settle
		const float Start = std::ceil(RealTime());
		std::vector<bool> Seen;
		for (const float Press : Row.Presses)
		{
			Seen.push_back(PressAt(Action, Keys[Index], Start + Press));
			EXPECT_FALSE(Release(Action, Keys[Index])) << Row.Name << ": only the update of the press";
		}
		EXPECT_EQ(Seen, Row.Triggers) << Row.Name;
	}
}

// Holding the key gives no second press; the Triggered state lasts one update.
TEST_F(DoubleTapInputTrigger, HoldingIsNoSecondPress)
{
	Start();
	const UZantorInputAction* Action = MapDoubleTap(EKeys::SpaceBar, 0.3f);
	EXPECT_FALSE(PressAt(Action, EKeys::SpaceBar, 1.f));
	for (int32 Frame = 0; Frame < 8; ++Frame)
	{
		World->Tick(Step);
		EXPECT_FALSE(Triggered(Action)) << "held";
	}
	EXPECT_FALSE(Release(Action, EKeys::SpaceBar));
	EXPECT_TRUE(PressAt(Action, EKeys::SpaceBar, 1.25f));
	World->Tick(Step);
	EXPECT_FALSE(Triggered(Action)) << "held after the double tap";
	const FInputActionInstance* Instance = Input->FindActionInstanceData(Action);
	ASSERT_NE(Instance, nullptr);
	EXPECT_TRUE(EnumHasAnyFlags(Instance->GetTriggerEvent(), ETriggerEvent::Completed));
}

// Pause stops game time, not real time: a paused second counts towards the delay.
TEST_F(DoubleTapInputTrigger, PauseCountsTowardsTheDelay)
{
	Start();
	const UZantorInputAction* Action = MapDoubleTap(EKeys::SpaceBar, 0.3f);
	UWorld* W = World->GetWorld();
	EXPECT_FALSE(PressAt(Action, EKeys::SpaceBar, 1.f));
	EXPECT_FALSE(Release(Action, EKeys::SpaceBar));
	W->GetWorldSettings()->SetPauserPlayerState(PC->PlayerState);
	ASSERT_TRUE(W->IsPaused());
	const float GameTime = W->GetTimeSeconds();
	World->Tick(0.5f);
	W->GetWorldSettings()->SetPauserPlayerState(nullptr);
	EXPECT_FALSE(PressAt(Action, EKeys::SpaceBar, RealTime() + Step)) << "0.53 s of real time, 0.03 s of game time";
	EXPECT_LT(W->GetTimeSeconds() - GameTime, 0.3f);
	EXPECT_FALSE(Release(Action, EKeys::SpaceBar));
	EXPECT_TRUE(PressAt(Action, EKeys::SpaceBar, RealTime() + 0.125f)) << "the press after the pause was the new first press";
}
