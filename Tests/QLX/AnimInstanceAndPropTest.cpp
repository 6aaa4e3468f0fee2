/*
 * Checks that an animation instance caches the curve values of its latest update, and that a
 * pushable prop sets up its ability system's actor info when play begins. The curve tests share a
 * fixture with one character in a dedicated-server world: a montage with hand-made curves is
 * played, the world is ticked by a fixed step, and the cache is read back. Playing alone changes
 * nothing in the cache; the tick fills it. The prop test builds its own worlds, one per net mode,
 * and a last one that grants an ability before spawning is finished.
 */
#include "CharacterTestTypes.h"
#include "QLXPushableStaticMeshActor.h"
#include "ZntAnimInstance.h"

#include "AbilitySystemComponent.h"
#include "Animation/AnimMontage.h"
#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/Character.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace
{
	// A quarter second is exact in binary, so sampled values can be compared with EXPECT_EQ
	// without a tolerance.
	constexpr float Frame = 0.25f;

	// A character whose mesh runs the game's animation instance.
	class CurveCache : public ::testing::Test
	{
	protected:
		CurveCache() : World(NM_DedicatedServer) {}
		void SetUp() override
		{
			Character = World.SpawnActor<ACharacter>();
			ASSERT_NE(Character, nullptr);
			// The class is assigned before the mesh, and the instance is fetched only after both,
			// since it is created from the two together.
			Character->GetMesh()->AnimClass = UZntAnimInstance::StaticClass();
			Character->GetMesh()->SetSkeletalMesh(MakeTestMesh());
			Anim = Cast<UZntAnimInstance>(Character->GetMesh()->GetAnimInstance());
			ASSERT_NE(Anim, nullptr);
		}
		FTestWorld World;
		ACharacter* Character = nullptr;
		UZntAnimInstance* Anim = nullptr;
	};
}

TEST_F(CurveCache, ReadsZeroBeforeTheFirstUpdateAndFollowsTheCurvesOfEachUpdate)
{
	UAnimMontage* Montage = MakeTestMontage(1.f);
	// Ramp refers to an element inside the AttributeCurves array. Its keys are added before the
	// next Emplace_GetRef, which may reallocate the array and leave the reference dangling.
	FFloatCurve& Ramp = Montage->AttributeCurves.Emplace_GetRef(FName(TEXT("Ramp")));
	Ramp.AddKey(0.f, 0.f);
	Ramp.AddKey(1.f, 8.f);
	// A single key makes the curve constant, so Hold reads 3 at whatever time it is sampled.
	Montage->AttributeCurves.Emplace_GetRef(FName(TEXT("Hold"))).AddKey(0.f, 3.f);

	EXPECT_TRUE(Anim->CachedCurveValues.IsEmpty());
	// Unknown names, None and the empty name read as zero instead of failing.
	for (const TCHAR* Name : {TEXT("Ramp"), TEXT("Hold"), TEXT("None"), TEXT("")}) EXPECT_EQ(Anim->GetCachedCurveValue(FName(Name)), 0.f);

	// Playing is not an update: the cache still holds nothing.
	ASSERT_EQ(Character->PlayAnimMontage(Montage), 1.f);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Hold"))), 0.f);

	World.Tick(Frame);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Hold"))), 3.f);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("hold"))), 3.f) << "names ignore case";
	// Ramp climbs from 0 to 8 in one second, so 0.25 s gives 2 and the next tick, at 0.5 s, gives
	// 4.
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Ramp"))), 2.f);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Missing"))), 0.f);
	EXPECT_EQ(Anim->CachedCurveValues, Anim->GetAnimationCurveList(EAnimCurveType::AttributeCurve));

	World.Tick(Frame);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Ramp"))), 4.f);

	// The montage ends: at the next update its curves leave the cache.
	World.TickFrames(3, Frame);
	// Five ticks of 0.25 s make 1.25 s, past the montage's length of 1 s.
	EXPECT_FALSE(Anim->Montage_IsPlaying(Montage));
	// The getter answers zero both for a missing entry and for a stored zero, so only Contains
	// shows that the entry itself is gone.
	EXPECT_FALSE(Anim->CachedCurveValues.Contains(FName(TEXT("Ramp"))));
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Ramp"))), 0.f);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Hold"))), 0.f);
}

TEST_F(CurveCache, ACurveThatStopsBeingEvaluatedLeavesWhileOthersStay)
{
	UAnimMontage* First = MakeTestMontage(2.f);
	First->AttributeCurves.Emplace_GetRef(FName(TEXT("Old"))).AddKey(0.f, 1.f);
	UAnimMontage* Second = MakeTestMontage(2.f);
	Second->AttributeCurves.Emplace_GetRef(FName(TEXT("New"))).AddKey(0.f, 5.f);

	Character->PlayAnimMontage(First);
	World.Tick(Frame);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Old"))), 1.f);
	// Starting the second stops the first at once (no blend times).
	Character->PlayAnimMontage(Second);
	World.TickFrames(2, Frame);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("Old"))), 0.f);
	EXPECT_EQ(Anim->GetCachedCurveValue(FName(TEXT("New"))), 5.f);
	// One entry left means the old curve was dropped, not kept with a value of zero.
	EXPECT_EQ(Anim->CachedCurveValues.Num(), 1);
}

TEST(ZntAnimInstance, ReflectionAndTheCachedCurveFunction)
{
	UClass* Class = UZntAnimInstance::StaticClass();
	EXPECT_EQ(Class->GetSuperClass(), UAnimInstance::StaticClass());
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Transient));
	UFunction* Get = Class->FindFunctionByName(FName(TEXT("GetCachedCurveValue")));
	ASSERT_NE(Get, nullptr);
	EXPECT_TRUE(Get->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure));
	EXPECT_EQ(Get->GetOwnProperties()[0]->GetName(), TEXT("CurveName"));
}

// BeginPlay gives the prop's ability system actor info with the prop as owner and avatar, on each side.
TEST(PushableProp, BeginPlaySetsTheActorInfoOfItsAbilitySystem)
{
	for (ENetMode Mode : {NM_Standalone, NM_DedicatedServer})
	{
		SCOPED_TRACE(static_cast<int32>(Mode));
		FTestWorld World(Mode);
		AQLXPushableStaticMeshActor* Prop = World.SpawnActor<AQLXPushableStaticMeshActor>();
		ASSERT_NE(Prop, nullptr);
		UAbilitySystemComponent* AbilitySystem = Prop->m_abilitySystem;
		ASSERT_NE(AbilitySystem, nullptr);
		EXPECT_EQ(Prop->GetAbilitySystemComponent(), AbilitySystem);
		EXPECT_EQ(AbilitySystem->GetFName(), FName(TEXT("AbilitySystem")));
		EXPECT_EQ(AbilitySystem->GetOwner(), Prop);
		EXPECT_TRUE(AbilitySystem->GetIsReplicated());
		EXPECT_TRUE(Prop->PrimaryActorTick.bCanEverTick);
		// Passing false turns off the search through the actor's components, which leaves the
		// ability system interface as the way to find it.
		EXPECT_EQ(GetAbilitySystemComponentFromActor(Prop, false), AbilitySystem) << "found through the interface";

		ASSERT_TRUE(AbilitySystem->AbilityActorInfo.IsValid());
		const FGameplayAbilityActorInfo& Info = *AbilitySystem->AbilityActorInfo;
		EXPECT_EQ(Info.OwnerActor.Get(), Prop);
		EXPECT_EQ(Info.AvatarActor.Get(), Prop);
		EXPECT_EQ(Info.AbilitySystemComponent.Get(), AbilitySystem);
		EXPECT_EQ(AbilitySystem->GetOwnerActor(), Prop);
		EXPECT_EQ(AbilitySystem->GetAvatarActor(), Prop);

		// Abilities act on it: one granted with the prop as avatar activates.
		UQLXTestAbility::ResetCounts();
		const FGameplayAbilitySpecHandle Handle = AbilitySystem->GiveAbility(FGameplayAbilitySpec(UQLXTestAbility::StaticClass(), 1, INDEX_NONE, Prop));
		EXPECT_TRUE(AbilitySystem->TryActivateAbility(Handle));
		// The counters are static and outlive each world; without the reset above, the second net
		// mode would read 2.
		EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1);
	}

	// An ability granted before BeginPlay replaced the actor info follows the new one.
	FTestWorld World(NM_DedicatedServer);
	// Deferred spawning holds BeginPlay back until FinishSpawning, which leaves a gap in which to
	// grant the ability.
	AQLXPushableStaticMeshActor* Prop =
		World.GetWorld()->SpawnActorDeferred<AQLXPushableStaticMeshActor>(AQLXPushableStaticMeshActor::StaticClass(), FTransform::Identity);
	ASSERT_NE(Prop, nullptr);
	const FGameplayAbilitySpecHandle Early =
		Prop->m_abilitySystem->GiveAbility(FGameplayAbilitySpec(UQLXTestAbility::StaticClass(), 1, INDEX_NONE, Prop));
	Prop->FinishSpawning(FTransform::Identity);
	// Looked up by handle after spawning has finished, because the handle stays valid while a
	// spec's place in the array may change.
	const FGameplayAbilitySpec* Spec = Prop->m_abilitySystem->FindAbilitySpecFromHandle(Early);
	ASSERT_NE(Spec, nullptr);
	ASSERT_NE(Spec->GetPrimaryInstance(), nullptr);
	// Compares pointers: the ability instance must refer to the very info object the component now
	// holds, not to one left from before BeginPlay.
	EXPECT_EQ(Spec->GetPrimaryInstance()->GetCurrentActorInfo(), Prop->m_abilitySystem->AbilityActorInfo.Get());
	EXPECT_EQ(Spec->GetPrimaryInstance()->GetAvatarActorFromActorInfo(), Prop);
	UClass* Class = AQLXPushableStaticMeshActor::StaticClass();
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("Engine")));
	const FProperty* Property = Class->FindPropertyByName(FName(TEXT("m_abilitySystem")));
	ASSERT_NE(Property, nullptr);
	EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_InstancedReference));
}
