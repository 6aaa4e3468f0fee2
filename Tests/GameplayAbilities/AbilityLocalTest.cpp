/*
 * Drives the ability system of one pawn in a standalone world, where grants, input and activation
 * all happen locally, and checks the result through spec state and a text log. Each test builds
 * its own FLocalAbilities, grants abilities through Give, activates them by handle or input id,
 * then looks the spec up again through Spec. FAbilityTestLog is shared between tests, so its exact
 * counts rely on the reset in the fixture's constructor. Specs, instances and tasks belong to the
 * engine objects; the tests only borrow pointers and say when a collection may free them.
 */
#include "AbilityTestTypes.h"
#include "TestWorld.h"

#include "GameFramework/PlayerController.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

namespace
{
	// A standalone world with one pawn whose ability system acts for it.
	struct FLocalAbilities
	{
		// Declared first, so the world is built before the constructor body spawns into it. The
		// two pointers below are borrowed from that world and must not be used after it is gone.
		FTestWorld World{NM_Standalone};
		AAbilityTestPawn* Pawn = nullptr;
		UAbilitySystemComponent* ASC = nullptr;

		FLocalAbilities()
		{
			// Emptied before anything is spawned or granted, because the tests compare exact
			// counts and entries from an earlier test would be added to them.
			FAbilityTestLog::Reset();
			Pawn = World.SpawnActor<AAbilityTestPawn>();
			ASC = Pawn->AbilitySystem;
		}
		// Grants at level 1 with the pawn as source object. With the default INDEX_NONE the spec
		// has no input id and can be started only by its handle.
		FGameplayAbilitySpecHandle Give(TSubclassOf<UGameplayAbility> Class, int32 InputID = INDEX_NONE)
		{
			return ASC->GiveAbility(FGameplayAbilitySpec(Class, 1, InputID, Pawn));
		}
		// Dereferences the lookup, so the handle must still have a spec; tests that expect a
		// removed spec call FindAbilitySpecFromHandle themselves. It looks up afresh on each call,
		// so no spec reference is held across a grant or a removal.
		FGameplayAbilitySpec& Spec(FGameplayAbilitySpecHandle Handle) { return *ASC->FindAbilitySpecFromHandle(Handle); }
	};
}

TEST(AbilityLocal, ActorInfoIsSharedAndFindsTheControllerAfterPossession)
{
	FLocalAbilities L;
	const FGameplayAbilityActorInfo* Info = L.ASC->AbilityActorInfo.Get();
	EXPECT_EQ(Info->OwnerActor.Get(), L.Pawn) << "the component starts with its owner as owner and avatar";
	EXPECT_EQ(Info->AvatarActor.Get(), L.Pawn);
	EXPECT_EQ(Info->AbilitySystemComponent.Get(), L.ASC);
	EXPECT_EQ(GetAbilitySystemComponentFromActor(L.Pawn), L.ASC);

	const FGameplayAbilitySpecHandle Handle = L.Give(UTestAbility::StaticClass());
	UGameplayAbility* Instance = L.Spec(Handle).GetPrimaryInstance();
	ASSERT_NE(Instance, nullptr);
	// The pointers themselves are compared: because the instance shares this object, later changes
	// of avatar or controller reach it without being passed on.
	EXPECT_EQ(Instance->GetCurrentActorInfo(), Info) << "abilities share the component's actor info";
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone AvatarSet TestAbility")), 1) << "granted with an avatar: OnAvatarSet";

	// Same avatar again: nothing; a new avatar: every ability hears it.
	L.ASC->InitAbilityActorInfo(L.Pawn, L.Pawn);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone AvatarSet TestAbility")), 1);
	AAbilityTestPawn* Body = L.World.SpawnActor<AAbilityTestPawn>();
	L.ASC->InitAbilityActorInfo(L.Pawn, Body);
	// One entry from the grant and one from the new avatar; the repeated call with the same pair
	// added none.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone AvatarSet TestAbility")), 2);
	EXPECT_EQ(Instance->GetAvatarActorFromActorInfo(), Body);

	// Possession: the refresh finds the player controller through the pawn.
	EXPECT_EQ(Info->PlayerController.Get(), nullptr);
	APlayerController* PC = L.World.SpawnActor<APlayerController>();
	// The possessed pawn is the owner, while the avatar is now Body. The controller must therefore
	// be found through the owner, and the refresh must not put the avatar back to the pawn.
	PC->Possess(L.Pawn);
	EXPECT_EQ(Info->PlayerController.Get(), PC);
	EXPECT_EQ(Info->OwnerActor.Get(), L.Pawn);
	EXPECT_EQ(Info->AvatarActor.Get(), Body);

	// A destroyed avatar reads as none, and nothing activates without one.
	Body->Destroy();
	L.World.TickFrames(1, 0.1f);
	EXPECT_FALSE(L.ASC->TryActivateAbility(Handle));
}

TEST(AbilityLocal, InstancingPolicyDecidesWhatRunsAndWhatIsKept)
{
	FLocalAbilities L;
	// Instanced per actor: one instance, reused; no second activation while active.
	const FGameplayAbilitySpecHandle PerActor = L.Give(UTestAbility::StaticClass());
	UGameplayAbility* Instance = L.Spec(PerActor).GetPrimaryInstance();
	ASSERT_TRUE(L.ASC->TryActivateAbility(PerActor));
	EXPECT_TRUE(Instance->IsActive());
	EXPECT_FALSE(L.ASC->TryActivateAbility(PerActor));
	EXPECT_EQ(L.Spec(PerActor).ActiveCount, 1);
	Instance->K2_EndAbility();
	EXPECT_FALSE(L.Spec(PerActor).IsActive());
	ASSERT_TRUE(L.ASC->TryActivateAbility(PerActor));
	EXPECT_EQ(L.Spec(PerActor).GetPrimaryInstance(), Instance);
	// Three attempts but two entries: the attempt refused while the ability was active never
	// reached Activate.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone Activate TestAbility")), 2);

	// Instanced per execution: a new instance per run, let go when it ends.
	const FGameplayAbilitySpecHandle PerRun = L.Give(UPerExecutionAbility::StaticClass());
	// Nothing is instanced at grant time, unlike the per-actor spec, which has its primary
	// instance before the first activation.
	EXPECT_EQ(L.Spec(PerRun).NonReplicatedInstances.Num(), 0);
	ASSERT_TRUE(L.ASC->TryActivateAbility(PerRun));
	ASSERT_TRUE(L.ASC->TryActivateAbility(PerRun));
	ASSERT_EQ(L.Spec(PerRun).NonReplicatedInstances.Num(), 2);
	EXPECT_EQ(L.Spec(PerRun).ActiveCount, 2);
	// The pointer is taken before the run ends, since ending removes the entry from the array. The
	// object can still be read afterwards as pending kill because no collection has run yet.
	UGameplayAbility* First = L.Spec(PerRun).NonReplicatedInstances[0];
	First->K2_EndAbility();
	EXPECT_TRUE(First->IsPendingKill());
	EXPECT_EQ(L.Spec(PerRun).NonReplicatedInstances.Num(), 1);
	EXPECT_EQ(L.Spec(PerRun).ActiveCount, 1);

	// Not instanced: runs on the default object; the spec counts the runs.
	const FGameplayAbilitySpecHandle Shared = L.Give(UNonInstancedAbility::StaticClass());
	UGameplayAbility* Default = UNonInstancedAbility::StaticClass()->GetDefaultObject<UGameplayAbility>();
	ASSERT_TRUE(L.ASC->TryActivateAbility(Shared));
	EXPECT_EQ(L.Spec(Shared).NonReplicatedInstances.Num(), 0);
	EXPECT_TRUE(L.Spec(Shared).IsActive());
	EXPECT_EQ(Default->GetCurrentActorInfo(), nullptr) << "the shared default object keeps no actor info";
	// The default object keeps no actor info, so the handle, actor info and activation info are
	// passed in to say whose run ends.
	Default->EndAbility(Shared, L.ASC->AbilityActorInfo.Get(), L.Spec(Shared).ActivationInfo, false, false);
	EXPECT_FALSE(L.Spec(Shared).IsActive());
	Default->EndAbility(Shared, L.ASC->AbilityActorInfo.Get(), L.Spec(Shared).ActivationInfo, false, false);
	EXPECT_EQ(L.Spec(Shared).ActiveCount, 0) << "ending what does not run counts nothing down";

	// Removing a spec ends its run and lets its instances go.
	L.ASC->ClearAbility(PerRun);
	EXPECT_EQ(L.ASC->FindAbilitySpecFromHandle(PerRun), nullptr);
	// The first run was ended by hand and the second by ClearAbility, which makes two entries.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone End PerExecutionAbility")), 2);
}

TEST(AbilityLocal, InputPressesActivateEverySpecOfTheIdAndReachTheActiveOnes)
{
	FLocalAbilities L;
	const FGameplayAbilitySpecHandle FireA = L.Give(UTestAbility::StaticClass(), int32(ETestAbilityInputID::Fire));
	const FGameplayAbilitySpecHandle FireB = L.Give(UPerExecutionAbility::StaticClass(), int32(ETestAbilityInputID::Fire));
	// Holds a different id, so it shows that a press of Fire does not spill over to other specs.
	const FGameplayAbilitySpecHandle Dash = L.Give(ULocalOnlyAbility::StaticClass(), int32(ETestAbilityInputID::Dash));

	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Fire));
	EXPECT_TRUE(L.Spec(FireA).IsActive());
	EXPECT_TRUE(L.Spec(FireB).IsActive()) << "one press activates every spec of its id";
	EXPECT_FALSE(L.Spec(Dash).IsActive());
	EXPECT_TRUE(L.Spec(FireA).InputPressed);

	// While active the press and release reach the ability instead.
	L.ASC->AbilityLocalInputReleased(int32(ETestAbilityInputID::Fire));
	EXPECT_FALSE(L.Spec(FireA).InputPressed);
	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Fire));
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone InputReleased TestAbility")), 1);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone InputPressed TestAbility")), 1);
	// Press, release, press: the first press only activates, the release and the second press are
	// forwarded once each, and the second press does not activate again.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone Activate TestAbility")), 1);

	// An id nobody holds does nothing; no id presses nothing, not the specs granted without one.
	const FGameplayAbilitySpecHandle NoInput = L.Give(UServerOnlyAbility::StaticClass());
	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Jump));
	L.ASC->AbilityLocalInputPressed(INDEX_NONE);
	EXPECT_FALSE(L.Spec(Dash).IsActive());
	EXPECT_FALSE(L.Spec(NoInput).IsActive());
	// Activating by handle works, so the spec stayed idle above because of the input id and not
	// because the ability could not run here.
	EXPECT_TRUE(L.ASC->TryActivateAbility(NoInput));
}

TEST(AbilityLocal, BlockedBindingsAndGenericConfirmAndCancel)
{
	FLocalAbilities L;
	const FGameplayAbilitySpecHandle Dash = L.Give(UTestAbility::StaticClass(), int32(ETestAbilityInputID::Dash));
	const FGameplayAbilitySpecHandle OnConfirm = L.Give(UPerExecutionAbility::StaticClass(), int32(ETestAbilityInputID::Confirm));

	// Without the array nothing can be blocked; an unknown enum says so.
	FOutputDeviceCapture Log;
	L.ASC->SetBlockAbilityBindingsArray(FGameplayAbilityInputBinds(TEXT("ConfirmInput"), TEXT("CancelInput"), TEXT("ENoSuchInputID"), 1, 2));
	EXPECT_TRUE(Log.Contains(TEXT("no enum named ENoSuchInputID")));
	L.ASC->BlockAbilityByInputID(int32(ETestAbilityInputID::Dash));
	// The block request had no array to write to, so it is dropped and the input stays open.
	EXPECT_FALSE(L.ASC->IsAbilityInputBlocked(int32(ETestAbilityInputID::Dash)));

	// One flag per value of the named enum, up to None (13).
	L.ASC->SetBlockAbilityBindingsArray(FGameplayAbilityInputBinds(TEXT("ConfirmInput"), TEXT("CancelInput"), TEXT("ETestAbilityInputID"), 1, 2));
	// The highest value is the edge case: index 13 fits only if the array has at least fourteen
	// flags, counted from 0.
	L.ASC->BlockAbilityByInputID(13);
	EXPECT_TRUE(L.ASC->IsAbilityInputBlocked(13));
	L.ASC->UnBlockAbilityByInputID(13);
	L.ASC->BlockAbilityByInputID(int32(ETestAbilityInputID::Dash));
	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Dash));
	EXPECT_FALSE(L.Spec(Dash).IsActive());
	EXPECT_FALSE(L.ASC->TryActivateAbility(Dash)) << "a blocked binding blocks activation by handle too";
	L.ASC->UnBlockAbilityByInputID(int32(ETestAbilityInputID::Dash));
	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Dash));
	EXPECT_TRUE(L.Spec(Dash).IsActive());

	// The generic confirm id: a listener takes the press; without one the abilities of that id get it.
	L.ASC->GenericConfirmInputID = int32(ETestAbilityInputID::Confirm);
	L.ASC->GenericCancelInputID = int32(ETestAbilityInputID::Cancel);
	int32 Confirms = 0;
	int32 Cancels = 0;
	// The lambdas capture the local counters by reference, so the counters must outlive every
	// input call below.
	L.ASC->GenericLocalConfirmCallbacks.AddLambda([&] { ++Confirms; });
	L.ASC->GenericLocalCancelCallbacks.AddLambda([&] { ++Cancels; });
	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Confirm));
	EXPECT_EQ(Confirms, 1);
	// The press was used up by the listener, so the ability with the same id does not see it.
	EXPECT_FALSE(L.Spec(OnConfirm).IsActive());
	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Confirm));
	EXPECT_EQ(Confirms, 1) << "listeners are cleared once they ran";
	EXPECT_TRUE(L.Spec(OnConfirm).IsActive());

	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Cancel));
	L.ASC->LocalInputCancel();
	// The press of the cancel id already ran and cleared the listener, so the direct call finds
	// none and the count stays at 1.
	EXPECT_EQ(Cancels, 1);

	// Listeners that bind while confirm runs wait for the next one.
	L.ASC->GenericLocalConfirmCallbacks.AddLambda([&] {
		++Confirms;
		L.ASC->GenericLocalConfirmCallbacks.AddLambda([&] { Confirms += 10; });
	});
	L.ASC->LocalInputConfirm();
	EXPECT_EQ(Confirms, 2);
	L.ASC->LocalInputConfirm();
	EXPECT_EQ(Confirms, 12);
}

TEST(AbilityLocal, GrantsAndRemovalsDuringAnInputPassWaitForItsEnd)
{
	FLocalAbilities L;
	// Both specs share input id 3, and the test relies on the first one granted being activated
	// first in the pass.
	const FGameplayAbilitySpecHandle First = L.Give(UTestAbility::StaticClass(), 3);
	const FGameplayAbilitySpecHandle Second = L.Give(UPerExecutionAbility::StaticClass(), 3);
	FGameplayAbilitySpecHandle Granted;
	// The first activation removes the second spec and grants a new one of the same id.
	L.ASC->AbilityActivatedCallbacks.AddLambda([&](UGameplayAbility* Ability) {
		// This runs for every activation, so it filters. IsA also accepts derived classes, hence
		// the explicit exclusion of UPerExecutionAbility, and the check on Granted lets the body
		// run only once.
		if (!Ability->IsA<UTestAbility>() || Ability->IsA<UPerExecutionAbility>() || Granted.IsValid()) return;
		L.ASC->ClearAbility(Second);
		Granted = L.ASC->GiveAbility(FGameplayAbilitySpec(ULocalOnlyAbility::StaticClass(), 1, 3, L.Pawn));
	});
	L.ASC->AbilityLocalInputPressed(3);
	EXPECT_TRUE(Granted.IsValid());
	EXPECT_TRUE(L.Spec(First).IsActive());
	EXPECT_EQ(L.ASC->FindAbilitySpecFromHandle(Second), nullptr) << "removed once the pass ended";
	ASSERT_NE(L.ASC->FindAbilitySpecFromHandle(Granted), nullptr);
	EXPECT_FALSE(L.Spec(Granted).IsActive()) << "a spec granted during the pass is not pressed by it";
	// One End entry also shows that the second spec still ran in this pass although it had already
	// been cleared; its removal then ended that run.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Standalone End PerExecutionAbility")), 1) << "the removed spec's run was ended";
}

TEST(AbilityLocal, TasksStartWithTheirAbilityAndEndWithIt)
{
	FLocalAbilities L;
	const FGameplayAbilitySpecHandle Handle = L.Give(UTestAbility::StaticClass());
	UGameplayAbility* Ability = L.Spec(Handle).GetPrimaryInstance();
	ASSERT_TRUE(L.ASC->TryActivateAbility(Handle));

	// A task needs an owning ability; with null no task is made and the caller gets null back.
	EXPECT_EQ(UAbilityTask::NewAbilityTask<UTestAbilityTask>(nullptr, FName(TEXT("None"))), nullptr);
	UTestAbilityTask* Kept = UAbilityTask::NewAbilityTask<UTestAbilityTask>(Ability, FName(TEXT("Wait")));
	UTestAbilityTask* Ended = UAbilityTask::NewAbilityTask<UTestAbilityTask>(Ability, FName(TEXT("Short")));
	ASSERT_NE(Kept, nullptr);
	EXPECT_EQ(Kept->GetInstanceName(), FName(TEXT("Wait")));
	EXPECT_EQ(Kept->GetPriority(), UGameplayAbility::DefaultTaskPriority);
	EXPECT_EQ(Kept->GetOwningAbility(), Ability);
	EXPECT_EQ(Kept->GetAbilitySystemComponent(), L.ASC);
	EXPECT_EQ(Kept->Activations, 0) << "made, not started";
	EXPECT_EQ(Kept->GetOuter(), GetTransientPackage());

	Kept->ReadyForActivation();
	Ended->ReadyForActivation();
	// A repeated start is ignored: Activations stays at 1 and the task is listed once in
	// ActiveTasks.
	Kept->ReadyForActivation();
	EXPECT_EQ(Kept->Activations, 1);
	EXPECT_EQ(Ability->ActiveTasks, (TArray<UAbilityTask*>{Kept, Ended}));
	Ended->EndTask();
	EXPECT_TRUE(Ended->IsFinished());
	// bOwnerFinished tells the two endings apart: false when the task ends itself, true when its
	// ability ends first, as for Kept below.
	EXPECT_FALSE(Ended->bOwnerFinished);
	EXPECT_EQ(Ability->ActiveTasks, (TArray<UAbilityTask*>{Kept}));

	Ability->K2_EndAbility();
	EXPECT_TRUE(Kept->IsFinished());
	EXPECT_TRUE(Kept->bOwnerFinished);
	EXPECT_EQ(Ability->ActiveTasks.Num(), 0);
}

namespace
{
	// One case of the tag test: a tag the owner holds and whether it must stop UBlockedAbility.
	// Name becomes part of the test name, so it must be unique and use only letters, digits or
	// underscores.
	struct FBlockRow
	{
		const char* Name;
		const TCHAR* OwnerTag;
		bool bBlocked;
	};

	// Matching goes from child to parent: holding Test.State.Stunned.Hard counts as holding
	// Test.State.Stunned and blocks, while holding only Test.State does not count as holding
	// either state below it.
	const FBlockRow BlockRows[] = {
		{"Dead", TEXT("Test.State.Dead"), true},
		{"Stunned", TEXT("Test.State.Stunned"), true},
		{"ChildOfABlockingTag", TEXT("Test.State.Stunned.Hard"), true},
		{"ParentOfTheBlockingTags", TEXT("Test.State"), false},
		{"Unrelated", TEXT("Test.Other"), false},
	};

	// Carries only the row type; the world is built inside the test body, so every row starts with
	// a fresh pawn.
	class AbilityLocalBlocked : public testing::TestWithParam<FBlockRow>
	{
	};
}

TEST_P(AbilityLocalBlocked, OwnedTagsBlockActivation)
{
	const FBlockRow& Row = GetParam();
	FLocalAbilities L;
	const FGameplayAbilitySpecHandle Handle = L.Give(UBlockedAbility::StaticClass(), int32(ETestAbilityInputID::Fire));
	int32 Failures = 0;
	L.ASC->AbilityFailedCallbacks.AddLambda([&](UGameplayAbility*) { ++Failures; });
	const FGameplayTag Tag = TestTag(Row.OwnerTag);

	// Counted: two adds need two removals.
	L.ASC->AddLooseGameplayTag(Tag);
	L.ASC->AddLooseGameplayTag(Tag);
	EXPECT_EQ(L.ASC->GetTagCount(Tag), 2);
	// One removal leaves a count of 1, so the tag is still owned when the input is pressed and a
	// blocking row must still refuse.
	L.ASC->RemoveLooseGameplayTag(Tag);
	L.ASC->AbilityLocalInputPressed(int32(ETestAbilityInputID::Fire));
	EXPECT_EQ(L.Spec(Handle).IsActive(), !Row.bBlocked);
	EXPECT_EQ(Failures, Row.bBlocked ? 1 : 0);
	// In the other rows the ability is already active, so a second activation would be refused for
	// that reason and prove nothing about tags.
	if (!Row.bBlocked) return;

	EXPECT_FALSE(L.ASC->TryActivateAbility(Handle));
	L.ASC->RemoveLooseGameplayTag(Tag);
	EXPECT_EQ(L.ASC->GetTagCount(Tag), 0);
	EXPECT_FALSE(L.ASC->HasMatchingGameplayTag(Tag));
	// The same spec activates once the count is 0, so blocking is judged at each attempt and
	// leaves no mark on the spec.
	EXPECT_TRUE(L.ASC->TryActivateAbility(Handle));
}

INSTANTIATE_TEST_SUITE_P(Tags, AbilityLocalBlocked, testing::ValuesIn(BlockRows),
						 [](const testing::TestParamInfo<FBlockRow>& Info) { return std::string(Info.param.Name); });

TEST(AbilityLocal, InstancesAndAttributeSetsLiveAsLongAsTheirSpecAndComponent)
{
	FLocalAbilities L;
	const FGameplayAbilitySpecHandle PerActor = L.Give(UTestAbility::StaticClass());
	const FGameplayAbilitySpecHandle PerRun = L.Give(UPerExecutionAbility::StaticClass());
	ASSERT_TRUE(L.ASC->TryActivateAbility(PerRun));
	// Weak pointers keep nothing alive, so whatever survives a collection is held by the component
	// and not by this test.
	TWeakObjectPtr<UGameplayAbility> Instance(L.Spec(PerActor).GetPrimaryInstance());
	TWeakObjectPtr<UGameplayAbility> Running(L.Spec(PerRun).NonReplicatedInstances[0]);
	TWeakObjectPtr<const UAttributeSet> Set(L.ASC->InitStats(UTestAttributeSet::StaticClass(), nullptr));

	CollectGarbage();
	ASSERT_TRUE(Instance.IsValid()) << "the component keeps its specs' instances";
	ASSERT_TRUE(Running.IsValid());
	ASSERT_TRUE(Set.IsValid());
	// Shows that the instance is still usable after the collection, and leaves it active so that
	// the removal below has a run to end.
	EXPECT_TRUE(L.ASC->TryActivateAbility(PerActor));

	L.ASC->ClearAbility(PerActor);
	Running->K2_EndAbility();
	CollectGarbage();
	EXPECT_FALSE(Instance.IsValid()) << "a removed spec's instance goes";
	EXPECT_FALSE(Running.IsValid()) << "an ended run's instance goes";
	// The attribute set belongs to the component, which still lives, so removing specs does not
	// release it.
	EXPECT_TRUE(Set.IsValid());
}
