/*
 * Checks how an animation instance plays, stops, blends and ends montages and how it lists their
 * curves, and then tests FFloatCurve on its own. MakeMontage builds montages in memory, and the
 * Montages fixture spawns a character with the arm mesh in a test world, whose tick moves the
 * animation on. Two further fixtures repeat tests over network modes and play rates. Time moves in
 * quarter seconds, which lets the tests compare floats for exact equality.
 */
#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "AnimationTestTypes.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	// Frames of a quarter second add up exactly in float.
	constexpr float Frame = 0.25f;

	// Blend times default to zero, so such a montage has full weight at once and stops without a
	// tail. No reference to it is kept here; whoever plays or holds it must keep it alive.
	UAnimMontage* MakeMontage(float Length, float BlendIn = 0.f, float BlendOut = 0.f)
	{
		UAnimMontage* Montage = NewObject<UAnimMontage>(GetTransientPackage());
		Montage->SequenceLength = Length;
		Montage->BlendIn.SetBlendTime(BlendIn);
		Montage->BlendOut.SetBlendTime(BlendOut);
		return Montage;
	}

	// A character whose mesh has the arm and a curve-copying animation instance.
	class Montages : public ::testing::Test
	{
	protected:
		explicit Montages(ENetMode NetMode = NM_DedicatedServer) : World(NetMode) {}

		void SetUp() override
		{
			Character = World.SpawnActor<ACharacter>();
			// A failed ASSERT in SetUp makes gtest skip the test body, so the tests use Character
			// and Anim without checking them again.
			ASSERT_NE(Character, nullptr);
			USkeletalMeshComponent* Mesh = Character->GetMesh();
			// A newly spawned character has no animation instance, as the Bare character below
			// shows. Naming the class and then setting the mesh gives it the one the tests work
			// with.
			Mesh->AnimClass = UCurveCopyAnimInstance::StaticClass();
			Mesh->SetSkeletalMesh(MakeArmMesh());
			Anim = Cast<UCurveCopyAnimInstance>(Mesh->GetAnimInstance());
			ASSERT_NE(Anim, nullptr);
		}

		float Now() const { return World.GetWorld()->GetTimeSeconds(); }

		FTestWorld World;
		ACharacter* Character = nullptr;
		UCurveCopyAnimInstance* Anim = nullptr;
	};

	class MontagesOnEachSide : public Montages, public ::testing::WithParamInterface<ENetMode>
	{
	protected:
		// GetParam is static in gtest, so it can be called here although the Montages base is
		// constructed before the parameter interface.
		MontagesOnEachSide() : Montages(GetParam()) {}
	};

	struct FRateCase
	{
		float Rate;
		// 0: nothing plays.
		float Duration;
		// Position right after the start: 0 when playing forwards, the montage's length when
		// playing backwards.
		float StartPosition;
	};

	// gtest prints a parameter through this operator, so a failure names the rate.
	std::ostream& operator<<(std::ostream& Os, const FRateCase& Case) { return Os << "rate " << Case.Rate; }

	class MontageRates : public Montages, public ::testing::WithParamInterface<FRateCase>
	{
	};
}

TEST_P(MontageRates, PlayReturnsTheLengthAtTheRateAndEndsThen)
{
	const FRateCase& Case = GetParam();
	UAnimMontage* Montage = MakeMontage(1.f);
	// Moves world time on before the start, so the end must be measured from Start and not from
	// the beginning of the world.
	World.Tick(Frame);
	const float Start = Now();
	// The result is the length divided by the size of the rate: 1 / 2 = 0.5 for rates 2 and -2. A
	// refused rate gives 0.
	EXPECT_EQ(Character->PlayAnimMontage(Montage, Case.Rate), Case.Duration);
	if (Case.Duration == 0.f)
	{
		EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
		EXPECT_EQ(Anim->GetMontageInstances().Num(), 0);
		return;
	}
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage));
	EXPECT_EQ(Anim->Montage_GetPosition(Montage), Case.StartPosition);
	// Runs up to the last frame but one. At rate 0.5 the duration is 2, so seven frames reach 1.75
	// with the montage still playing, and the tick after the loop ends it. At rate 4 the loop does
	// not run at all.
	while (Now() + Frame < Start + Case.Duration)
	{
		World.Tick(Frame);
		ASSERT_TRUE(Anim->Montage_IsPlaying(Montage)) << "at " << Now() - Start;
	}
	World.Tick(Frame);
	EXPECT_EQ(Now() - Start, Case.Duration);
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
}

// The smallest denormal counts as never ending because 1 divided by it overflows to infinity,
// while an infinite rate would give a duration of 0.
INSTANTIATE_TEST_SUITE_P(AnimInstance, MontageRates,
						 ::testing::Values(FRateCase{1.f, 1.f, 0.f}, FRateCase{2.f, 0.5f, 0.f}, FRateCase{0.5f, 2.f, 0.f}, FRateCase{4.f, 0.25f, 0.f},
										   // Backwards from the end, as long as forwards.
										   FRateCase{-1.f, 1.f, 1.f}, FRateCase{-2.f, 0.5f, 1.f},
										   // Would never end, or would end at once: refused.
										   FRateCase{0.f, 0.f, 0.f}, FRateCase{-0.f, 0.f, 0.f}, FRateCase{NAN, 0.f, 0.f},
										   FRateCase{std::numeric_limits<float>::infinity(), 0.f, 0.f},
										   FRateCase{std::numeric_limits<float>::denorm_min(), 0.f, 0.f}));

TEST_F(Montages, AMontageWithoutLengthOrWithoutAnAnimationInstancePlaysNothing)
{
	EXPECT_EQ(Anim->Montage_Play(MakeMontage(0.f)), 0.f);
	EXPECT_EQ(Anim->Montage_Play(MakeMontage(-1.f)), 0.f);
	EXPECT_EQ(Anim->Montage_Play(MakeMontage(NAN)), 0.f);
	EXPECT_EQ(Anim->Montage_Play(nullptr), 0.f);
	EXPECT_FALSE(Anim->Montage_IsPlaying(nullptr));

	ACharacter* Bare = World.SpawnActor<ACharacter>();
	ASSERT_EQ(Bare->GetMesh()->GetAnimInstance(), nullptr);
	EXPECT_EQ(Bare->PlayAnimMontage(MakeMontage(1.f)), 0.f);
	// No expectation follows: the point is that a stop without an animation instance simply
	// returns.
	Bare->StopAnimMontage(nullptr);
}

TEST_P(MontagesOnEachSide, EndByWorldTimeThroughTheWorldsTickAndHoldWhilePaused)
{
	UAnimMontage* Montage = MakeMontage(1.f);
	ASSERT_EQ(Anim->Montage_Play(Montage), 1.f);
	World.TickFrames(2, Frame);
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage));
	EXPECT_EQ(Anim->Montage_GetPosition(Montage), 0.5f);
	EXPECT_EQ(Anim->GetCurrentActiveMontage(), Montage);

	// Paused, game time holds and so does the montage.
	APlayerState* Pauser = World.SpawnActor<APlayerState>();
	World.GetWorld()->GetWorldSettings()->SetPauserPlayerState(Pauser);
	// Eight frames are two seconds, twice the montage's length, so a montage that ignored the
	// pause would have ended here.
	World.TickFrames(8, Frame);
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage));
	EXPECT_EQ(Anim->Montage_GetPosition(Montage), 0.5f);
	World.GetWorld()->GetWorldSettings()->SetPauserPlayerState(nullptr);

	// Half a second is left after the pause: this frame reaches 0.75 and the next one 1.
	World.Tick(Frame);
	EXPECT_TRUE(Anim->Montage_IsPlaying(Montage));
	World.Tick(Frame);
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
	EXPECT_FALSE(Anim->Montage_IsActive(Montage));
	EXPECT_EQ(Anim->GetCurrentActiveMontage(), nullptr);
	// The frame's update dropped it.
	EXPECT_EQ(Anim->GetMontageInstances().Num(), 0);
}

INSTANTIATE_TEST_SUITE_P(AnimInstance, MontagesOnEachSide, ::testing::Values(NM_DedicatedServer, NM_Client, NM_Standalone));

TEST_F(Montages, StopBlendsOutOverTheMontagesOwnTimeAndOthersKeepTheirs)
{
	UAnimMontage* Montage = MakeMontage(2.f, 0.f, 0.5f);
	Character->PlayAnimMontage(Montage);
	World.Tick(Frame);

	Character->StopAnimMontage(Montage);
	// While it blends out a montage is stopped and no longer playing, but still active. It stays
	// in the instance list until its half second is over, two frames from here.
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
	EXPECT_TRUE(Anim->Montage_GetIsStopped(Montage));
	EXPECT_TRUE(Anim->Montage_IsActive(Montage));
	World.Tick(Frame);
	EXPECT_TRUE(Anim->Montage_IsActive(Montage));
	EXPECT_EQ(Anim->GetMontageInstances().Num(), 1);
	World.Tick(Frame);
	EXPECT_FALSE(Anim->Montage_IsActive(Montage));
	EXPECT_EQ(Anim->GetMontageInstances().Num(), 0);

	// A blend-out time that is negative or not a number stops at once.
	for (float BlendOut : {-1.f, static_cast<float>(NAN), 0.f})
	{
		Anim->Montage_Play(Montage);
		// The time passed here is used in place of the montage's own 0.5, and the check follows
		// without a tick in between.
		Anim->Montage_Stop(BlendOut, Montage);
		EXPECT_FALSE(Anim->Montage_IsActive(Montage)) << BlendOut;
	}

	// Without a montage the character stops the current one.
	Character->PlayAnimMontage(Montage);
	Character->StopAnimMontage(nullptr);
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
}

TEST_F(Montages, ANewMontageStopsTheOldOneWithItsBlendIn)
{
	UAnimMontage* First = MakeMontage(2.f);
	UAnimMontage* Second = MakeMontage(2.f, 0.5f);
	Anim->Montage_Play(First);
	World.Tick(Frame);
	Anim->Montage_Play(Second);
	// First has no blend-out time of its own, yet it stays active for half a second, the blend-in
	// time of Second. Two frames later it is gone.
	EXPECT_FALSE(Anim->Montage_IsPlaying(First));
	EXPECT_TRUE(Anim->Montage_IsActive(First));
	EXPECT_TRUE(Anim->Montage_IsPlaying(Second));
	EXPECT_EQ(Anim->GetCurrentActiveMontage(), Second);
	World.TickFrames(2, Frame);
	EXPECT_FALSE(Anim->Montage_IsActive(First));
	EXPECT_TRUE(Anim->Montage_IsPlaying(Second));

	// Stopping one montage leaves the other.
	Anim->Montage_Play(First);
	Anim->Montage_Stop(0.f, Second);
	EXPECT_TRUE(Anim->Montage_IsPlaying(First));
}

TEST_F(Montages, APlayingMontageSurvivesGarbageCollection)
{
	// The test keeps no pointer to this montage, so only the playing instance can hold it; that is
	// why it is read back from the instance list below.
	Anim->Montage_Play(MakeMontage(5.f));
	CollectGarbage();
	ASSERT_TRUE(IsValid(Character->GetMesh()->GetAnimInstance()));
	ASSERT_EQ(Anim->GetMontageInstances().Num(), 1);
	UAnimMontage* Kept = Anim->GetMontageInstances()[0].Montage;
	ASSERT_TRUE(IsValid(Kept));
	EXPECT_EQ(Kept->GetPlayLength(), 5.f);
	EXPECT_TRUE(Anim->Montage_IsPlaying(Kept));
}

TEST_F(Montages, TheCurveListHoldsTheActiveMontagesCurvesWeightedAndDropsThoseThatStop)
{
	UAnimMontage* Montage = MakeMontage(1.f, 0.5f);
	FFloatCurve& Ramp = Montage->AttributeCurves.Emplace_GetRef(FName(TEXT("Ramp")));
	// The keys go in out of time order on purpose of the check: the curve has to sort them for the
	// ramp to rise from 0 to 10.
	Ramp.AddKey(1.f, 10.f);
	Ramp.AddKey(0.f, 0.f);
	// Adding an element may move the array's storage and leave Ramp dangling, so both of its keys
	// are added before this line.
	Montage->AttributeCurves.Emplace_GetRef(FName(TEXT("Hold"))).AddKey(0.f, 4.f);

	// Before the first update nothing is listed.
	EXPECT_EQ(Anim->GetAnimationCurveList(EAnimCurveType::AttributeCurve).Num(), 0);
	EXPECT_EQ(Anim->GetCurveValue(TEXT("Hold")), 0.f);

	Anim->Montage_Play(Montage);
	World.Tick(Frame);
	// A quarter second in: half blended in.
	EXPECT_EQ(Anim->GetCurveValue(TEXT("Ramp")), 2.5f * 0.5f);
	EXPECT_EQ(Anim->GetCurveValue(TEXT("Hold")), 4.f * 0.5f);
	// The copy was made inside the update, so equality shows that the list was already filled at
	// that point.
	EXPECT_EQ(Anim->Copied, Anim->GetAnimationCurveList(EAnimCurveType::AttributeCurve));
	World.Tick(Frame);
	EXPECT_EQ(Anim->GetCurveValue(TEXT("Ramp")), 5.f);
	EXPECT_EQ(Anim->GetCurveValue(TEXT("Hold")), 4.f);

	// A montage that ends takes its curves along at the next update.
	World.TickFrames(2, Frame);
	EXPECT_EQ(Anim->GetAnimationCurveList(EAnimCurveType::AttributeCurve).Num(), 0);
	EXPECT_EQ(Anim->GetCurveValue(TEXT("Ramp")), 0.f);
	EXPECT_EQ(Anim->Copied.Num(), 0);
	// Four ticks gave four updates; reading curves in between does not cause another.
	EXPECT_EQ(Anim->Updates, 4);
}

TEST(FloatCurves, KeysStaySortedAndEvaluationHoldsTheEnds)
{
	FFloatCurve Curve(TEXT("C"));
	EXPECT_EQ(Curve.Evaluate(3.f), 0.f);
	EXPECT_TRUE(Curve.AddKey(2.f, 20.f));
	EXPECT_TRUE(Curve.AddKey(0.f, 0.f));
	EXPECT_TRUE(Curve.AddKey(1.f, 30.f));
	// A second key at the same time replaces the first one, so 30 becomes 10 and the count stays
	// at three.
	EXPECT_TRUE(Curve.AddKey(1.f, 10.f));
	EXPECT_FALSE(Curve.AddKey(NAN, 1.f));
	EXPECT_FALSE(Curve.AddKey(1.5f, std::numeric_limits<float>::infinity()));
	EXPECT_EQ(Curve.GetNumKeys(), 3);
	// Outside the keys the nearest end holds, so 9 gives 20. Between keys the value is linear, so
	// 1.5 gives 15. A time that is not a number gives 0.
	struct
	{
		float Time;
		float Value;
	} const Cases[] = {{-1.f, 0.f}, {0.f, 0.f}, {0.5f, 5.f}, {1.f, 10.f}, {1.5f, 15.f}, {2.f, 20.f}, {9.f, 20.f}, {NAN, 0.f}};
	for (const auto& Case : Cases) EXPECT_EQ(Curve.Evaluate(Case.Time), Case.Value) << Case.Time;
}
