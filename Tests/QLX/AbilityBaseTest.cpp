/*
 * Checks the gameplay ability base class, the player attribute set and an ability task on a
 * pushable prop in a dedicated-server world. The fixture spawns the prop and takes its ability
 * system, through which Give grants abilities. Activations are read from static counters that
 * outlive a single test, so SetUp resets them. Attribute values are checked by calling the change
 * hook directly and again by setting the base value through the ability system, because the two
 * treat NaN differently. Several tests read reflection data, so renaming a property, enum entry or
 * notify breaks them.
 */
#include "AbilityTask_WaitForNoFP.h"
#include "AttSet_Player.h"
#include "CharacterTestTypes.h"
#include "QLX.h"
#include "QLXGameplayAbility.h"
#include "QLXPushableStaticMeshActor.h"

#include "AbilitySystemComponent.h"
#include "GameplayTagContainer.h"
#include "Misc/OutputDeviceCapture.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	FGameplayTag Tag(const TCHAR* Name) { return FGameplayTag::RequestGameplayTag(FName(Name)); }

	// A pushable prop on a dedicated server: an ability system with its actor info set in BeginPlay.
	class AbilityBase : public ::testing::Test
	{
	protected:
		AbilityBase() : World(NM_DedicatedServer) {}
		void SetUp() override
		{
			UQLXTestAbility::ResetCounts();
			Prop = World.SpawnActor<AQLXPushableStaticMeshActor>();
			ASSERT_NE(Prop, nullptr);
			AbilitySystem = Prop->GetAbilitySystemComponent();
			ASSERT_NE(AbilitySystem, nullptr);
		}
		FGameplayAbilitySpecHandle Give(TSubclassOf<UGameplayAbility> Class)
		{
			// Level 1, no input binding, and the prop as source object. The returned handle is
			// what tests use to activate, find or clear this grant.
			return AbilitySystem->GiveAbility(FGameplayAbilitySpec(Class, 1, INDEX_NONE, Prop));
		}

		FTestWorld World;
		AQLXPushableStaticMeshActor* Prop = nullptr;
		UAbilitySystemComponent* AbilitySystem = nullptr;
	};
}

TEST_F(AbilityBase, DefaultsAreInstancedPerActorAndBlockedByDeadThenStunned)
{
	const UQLXGameplayAbility* Defaults = GetDefault<UQLXGameplayAbility>();
	EXPECT_EQ(Defaults->GetInstancingPolicy(), EGameplayAbilityInstancingPolicy::InstancedPerActor);
	// Comparing arrays includes their order, so Dead has to come before Stunned.
	EXPECT_EQ(Defaults->ActivationBlockedTags.GetGameplayTagArray(), (TArray<FGameplayTag>{Tag(TEXT("Player.State.Dead")), Tag(TEXT("Player.State.Stunned"))}));
	EXPECT_TRUE(Tag(TEXT("Player.State.Dead")).IsValid()) << "the project's tag table has it";
	EXPECT_EQ(Defaults->AbilityInputID, EQLXAbilityInputID::None);
	EXPECT_EQ(Defaults->AbilityID, EQLXAbilityInputID::None);
	EXPECT_EQ(Defaults->InputAction, nullptr);
	EXPECT_FALSE(Defaults->ActivateAbilityOnGranted);
	EXPECT_EQ(static_cast<int32>(EQLXAbilityInputID::None), 13);

	UEnum* Enum = StaticEnum<EQLXAbilityInputID>();
	ASSERT_NE(Enum, nullptr);
	EXPECT_EQ(Enum->GetName(), TEXT("EQLXAbilityInputID"));
	const TCHAR* const Names[] = {TEXT("Jump"), TEXT("Confirm"), TEXT("Cancel"), TEXT("PUSH"), TEXT("PULL"), TEXT("Ability3"), TEXT("Ability4"),
								  TEXT("Ability5"), TEXT("Ability6"), TEXT("Ability7"), TEXT("Ability8"), TEXT("Ability9"), TEXT("Ability10"), TEXT("None")};
	// A name's position in the array is its expected value: PUSH at index 3 must be 3, None at
	// index 13 must be 13. An entry inserted in the middle of the enum shifts the later ones and
	// fails here.
	for (int32 Value = 0; Value < 14; ++Value) EXPECT_EQ(Enum->GetValueByName(FName(Names[Value])), Value) << TCHAR_TO_UTF8(Names[Value]);

	UClass* Class = UQLXGameplayAbility::StaticClass();
	for (const TCHAR* Name : {TEXT("AbilityInputID"), TEXT("AbilityID"), TEXT("InputAction"), TEXT("ActivateAbilityOnGranted")})
	{
		const FProperty* Property = Class->FindPropertyByName(FName(Name));
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Name);
		// Edit and BlueprintVisible without BlueprintReadOnly means that Blueprints can both read
		// and write the property.
		EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)) << TCHAR_TO_UTF8(Name);
		EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly)) << TCHAR_TO_UTF8(Name);
	}
}

// Each blocking tag on its own refuses activation; removing it lets the ability run.
TEST_F(AbilityBase, ActivationIsBlockedByEachStateTag)
{
	for (const TCHAR* Name : {TEXT("Player.State.Dead"), TEXT("Player.State.Stunned")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Name));
		UQLXTestAbility::ResetCounts();
		const FGameplayAbilitySpecHandle Handle = Give(UQLXTestAbility::StaticClass());
		// The tag is added after the grant, so it is activation that gets refused. The same handle
		// is then tried without the tag, which leaves the tag as the only difference.
		AbilitySystem->AddLooseGameplayTag(Tag(Name));
		EXPECT_FALSE(AbilitySystem->TryActivateAbility(Handle));
		EXPECT_EQ(UQLXTestAbility::ServerActivations(), 0);
		AbilitySystem->RemoveLooseGameplayTag(Tag(Name));
		EXPECT_TRUE(AbilitySystem->TryActivateAbility(Handle));
		EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1);
		// Removes the grant that has just been activated, so the next tag is tested with a new
		// one.
		AbilitySystem->ClearAbility(Handle);
	}
}

TEST_F(AbilityBase, ActivateOnGrantedRunsWhenGrantedWithAnAvatarAndRespectsBlockingTags)
{
	Give(UQLXTestAbility::StaticClass());
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 0) << "ActivateAbilityOnGranted false: granted, not activated";

	const FGameplayAbilitySpecHandle Handle = Give(UQLXTestOnGrantedAbility::StaticClass());
	// Both test classes report to the same counter, which stood at 0 after the first grant, so the
	// 1 comes from this grant alone.
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1);
	const FGameplayAbilitySpec* Spec = AbilitySystem->FindAbilitySpecFromHandle(Handle);
	ASSERT_NE(Spec, nullptr);
	EXPECT_TRUE(Spec->IsActive());

	AbilitySystem->AddLooseGameplayTag(Tag(TEXT("Player.State.Stunned")));
	Give(UQLXTestOnGrantedAbility::StaticClass());
	// The counter keeps its 1 from the earlier grant; another activation would make it 2.
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1) << "a stunned owner does not activate it";
}

namespace
{
	// Expected is the hook's result. forcePower is held between 0 and maxForce and AbilityPool
	// between 0 and MaxAbilityPool, so 150 becomes 100 and 60 becomes 50. The maxima and
	// PlayerHealth pass through unchanged, even when negative.
	struct FClampCase
	{
		const TCHAR* Attribute;
		float NewValue;
		float Expected;
	};

	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float Inf = std::numeric_limits<float>::infinity();

	// maxForce 100, MaxAbilityPool 50.
	const FClampCase GClampCases[] = {
		{TEXT("forcePower"), -5.f, 0.f},
		{TEXT("forcePower"), 150.f, 100.f},
		{TEXT("forcePower"), 50.f, 50.f},
		{TEXT("forcePower"), 100.f, 100.f},
		{TEXT("forcePower"), 0.f, 0.f},
		{TEXT("forcePower"), NaN, 0.f},
		{TEXT("forcePower"), -Inf, 0.f},
		{TEXT("forcePower"), Inf, 100.f},
		{TEXT("AbilityPool"), -1.f, 0.f},
		{TEXT("AbilityPool"), 60.f, 50.f},
		{TEXT("AbilityPool"), 20.f, 20.f},
		{TEXT("AbilityPool"), NaN, 0.f},
		{TEXT("maxForce"), 1000.f, 1000.f},
		{TEXT("maxForce"), -3.f, -3.f},
		{TEXT("MaxAbilityPool"), 70.f, 70.f},
		{TEXT("PlayerHealth"), -20.f, -20.f},
		{TEXT("PlayerHealth"), 500.f, 500.f},
	};

	FGameplayAttribute AttributeNamed(const TCHAR* Name)
	{
		// A misspelled name finds no property and leaves the attribute invalid, which the test
		// catches with IsValid before using it.
		return FGameplayAttribute(UAttSet_Player::StaticClass()->FindPropertyByName(FName(Name)));
	}
}

TEST_F(AbilityBase, ClampingTableThroughPreAttributeChangeAndTheAbilitySystem)
{
	const UAttSet_Player* Set = Cast<UAttSet_Player>(AbilitySystem->InitStats(UAttSet_Player::StaticClass(), nullptr));
	ASSERT_NE(Set, nullptr);
	// InitStats hands back a const set, but PreAttributeChange is not const, so calling the hook
	// directly needs the cast.
	UAttSet_Player* Mutable = const_cast<UAttSet_Player*>(Set);
	for (const FClampCase& Case : GClampCases)
	{
		SCOPED_TRACE(::testing::Message() << TCHAR_TO_UTF8(Case.Attribute) << " <- " << Case.NewValue);
		// Both maxima are restored for each case because some cases overwrite them. Otherwise a
		// row added after those would be clamped against a maxForce of -3 or a MaxAbilityPool of
		// 70.
		AbilitySystem->SetNumericAttributeBase(UAttSet_Player::GetmaxForceAttribute(), 100.f);
		AbilitySystem->SetNumericAttributeBase(UAttSet_Player::GetMaxAbilityPoolAttribute(), 50.f);
		const FGameplayAttribute Attribute = AttributeNamed(Case.Attribute);
		ASSERT_TRUE(Attribute.IsValid());

		float Value = Case.NewValue;
		// The hook edits Value in place: for forcePower, 150 goes in and 100 comes out.
		Mutable->PreAttributeChange(Attribute, Value);
		if (std::isnan(Case.Expected)) EXPECT_TRUE(std::isnan(Value));
		else EXPECT_EQ(Value, Case.Expected);

		// Through the ability system: the current value is clamped, and nothing stored is ever NaN.
		AbilitySystem->SetNumericAttributeBase(Attribute, 7.f);
		// The 7 just stored lies inside both clamped ranges, 0 to 100 and 0 to 50, so it gives a
		// known value to compare with after a refused write.
		const float Before = AbilitySystem->GetNumericAttribute(Attribute);
		FOutputDeviceCapture Capture;
		AbilitySystem->SetNumericAttributeBase(Attribute, Case.NewValue);
		const float Stored = AbilitySystem->GetNumericAttribute(Attribute);
		EXPECT_FALSE(std::isnan(Stored));
		// The two paths part here: for forcePower and NaN the hook alone gives 0, while the
		// ability system drops the write and the 7 stays.
		if (std::isnan(Case.NewValue)) EXPECT_EQ(Stored, Before) << "a NaN base value is refused";
		else EXPECT_EQ(Stored, Case.Expected);
	}
}

TEST_F(AbilityBase, AttributesReplicateWithTheirNotifies)
{
	UClass* Class = UAttSet_Player::StaticClass();
	EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_DefaultToInstanced));
	const struct
	{
		const TCHAR* Property;
		const TCHAR* Notify;
	} Rows[] = {
		{TEXT("forcePower"), TEXT("OnRep_ForcePower")},		  {TEXT("maxForce"), TEXT("OnRep_MaxForce")},
		{TEXT("MaxAbilityPool"), TEXT("OnRep_MaxAbilityPool")}, {TEXT("AbilityPool"), TEXT("OnRep_AbilityPool")},
		{TEXT("PlayerHealth"), TEXT("OnRep_PlayerHealth")},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Property));
		const FProperty* Property = Class->FindPropertyByName(FName(Row.Property));
		ASSERT_NE(Property, nullptr);
		EXPECT_TRUE(Property->HasAllPropertyFlags(CPF_Net | CPF_RepNotify | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_EditConst));
		EXPECT_EQ(Property->RepCondition, COND_None);
		// With REPNOTIFY_OnChanged the notify runs only when the received value differs from the
		// local one.
		EXPECT_EQ(Property->RepNotifyCondition, REPNOTIFY_OnChanged);
		EXPECT_EQ(Property->RepNotifyFunc, FName(Row.Notify));
		UFunction* Notify = Class->FindFunctionByName(FName(Row.Notify));
		ASSERT_NE(Notify, nullptr);
		EXPECT_FALSE(Notify->HasAnyFunctionFlags(FUNC_BlueprintCallable));
		// A notify with one parameter is passed the value from before the update, so the signature
		// has to keep exactly this one.
		ASSERT_EQ(Notify->NumParms, 1);
		EXPECT_EQ(Notify->GetOwnProperties()[0]->GetName(), TEXT("Previous"));
	}
}

TEST_F(AbilityBase, CreateTaskMakesATaskOfTheAbilityThatNeverFiresByItself)
{
	FOutputDeviceCapture Capture;
	EXPECT_EQ(UAbilityTask_WaitForNoFP::CreateTask(nullptr, FName(TEXT("Wait"))), nullptr);

	const FGameplayAbilitySpecHandle Handle = Give(UQLXTestAbility::StaticClass());
	ASSERT_TRUE(AbilitySystem->TryActivateAbility(Handle));
	// The ability is instanced per actor, so activation leaves a live instance on the spec. The
	// task is created for that instance, not for the class default object.
	UGameplayAbility* Ability = AbilitySystem->FindAbilitySpecFromHandle(Handle)->GetPrimaryInstance();
	ASSERT_NE(Ability, nullptr);

	UAbilityTask_WaitForNoFP* Task = UAbilityTask_WaitForNoFP::CreateTask(Ability, FName(TEXT("Wait")));
	ASSERT_NE(Task, nullptr);
	EXPECT_EQ(Task->GetOuter(), GetTransientPackage());
	EXPECT_EQ(Task->GetInstanceName(), FName(TEXT("Wait")));
	EXPECT_EQ(Task->GetPriority(), Ability->GetGameplayTaskDefaultPriority());
	EXPECT_EQ(Task->GetOwningAbility(), Ability);
	EXPECT_EQ(Task->GetAbilitySystemComponent(), AbilitySystem);
	EXPECT_FALSE(Task->OnEmptyFP.IsBound());

	UQLXTestTaskListener* Listener = NewObject<UQLXTestTaskListener>();
	// Bound before ReadyForActivation, so a broadcast during activation would be counted too.
	Task->OnEmptyFP.AddDynamic(Listener, &UQLXTestTaskListener::HandleEmpty);
	Task->ReadyForActivation();
	EXPECT_TRUE(Task->IsActive());
	// Three frames of 0.1 s give an active task time to fire by itself; the count must still be 0
	// until the explicit Broadcast.
	World.TickFrames(3, 0.1f);
	EXPECT_EQ(Listener->Calls, 0);
	Task->OnEmptyFP.Broadcast();
	EXPECT_EQ(Listener->Calls, 1) << "content decides when it fires";

	UFunction* Signature = MyDelegate::GetSignature();
	ASSERT_NE(Signature, nullptr);
	EXPECT_EQ(Signature->GetName(), TEXT("MyDelegate__DelegateSignature"));
	EXPECT_EQ(Signature->NumParms, 0);
	const FMulticastDelegateProperty* Event =
		CastField<FMulticastDelegateProperty>(UAbilityTask_WaitForNoFP::StaticClass()->FindPropertyByName(FName(TEXT("OnEmptyFP"))));
	ASSERT_NE(Event, nullptr);
	// The event property must point to the very function object the delegate type returns, not to
	// another one with the same name and no parameters.
	EXPECT_EQ(Event->SignatureFunction, Signature);
	EXPECT_TRUE(Event->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	UFunction* Create = UAbilityTask_WaitForNoFP::StaticClass()->FindFunctionByName(FName(TEXT("CreateTask")));
	ASSERT_NE(Create, nullptr);
	EXPECT_TRUE(Create->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable));
}
