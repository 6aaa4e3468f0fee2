/*
 * Drives a pawn's ability system component as it exists on a server and two clients, one owning
 * the pawn and one merely seeing it. Tests grant abilities on the server, run network frames so
 * that specs and calls cross, then start, end or remove abilities on a chosen side. Results are
 * read from the component copies and from a shared text log of activations, ends and cancels
 * written by the test abilities. Nothing done on one side may be expected on another until frames
 * have run, and the log must be reset where earlier lines would spoil a count.
 */
#include "AbilityTestSession.h"

#include "Engine/NetDriver.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(AbilityNet, SpecsAreGrantedOnTheServerAndReachOnlyTheOwner)
{
	FAbilitySession S;
	ASSERT_NE(S.OwnerCopy(), nullptr);
	ASSERT_NE(S.OtherCopy(), nullptr);
	// Give takes the input id before the level, so 3, 2 reads back below as InputID 3 and Level 2.
	// The FGameplayAbilitySpec constructor takes them the other way round.
	const FGameplayAbilitySpecHandle A = S.Give(ULocalPredictedAbility::StaticClass(), 3, 2);
	const FGameplayAbilitySpecHandle B = S.Give(UServerOnlyAbility::StaticClass(), int32(ETestAbilityInputID::None), 5, S.OtherPawn);
	ASSERT_TRUE(A.IsValid());
	ASSERT_TRUE(B.IsValid());
	EXPECT_NE(A, B);
	S.Frames();

	// The indexed checks below also pin the order: specs must arrive in the order they were
	// granted.
	const TArray<FGameplayAbilitySpec>& Owned = S.Owner()->GetActivatableAbilities();
	ASSERT_EQ(Owned.Num(), 2);
	EXPECT_EQ(Owned[0].Handle, A);
	// A spec refers to the class default object; the running instance is reached through
	// GetPrimaryInstance.
	EXPECT_EQ(Owned[0].Ability, ULocalPredictedAbility::StaticClass()->GetDefaultObject());
	EXPECT_EQ(Owned[0].Level, 2);
	EXPECT_EQ(Owned[0].InputID, 3);
	EXPECT_EQ(Owned[0].SourceObject, S.OwnerCopy()) << "the source object arrives as the client's copy";
	EXPECT_EQ(Owned[1].Handle, B);
	// 13 is the number behind ETestAbilityInputID::None, which B was granted with, so renumbering
	// that enum breaks this line.
	EXPECT_EQ(Owned[1].InputID, 13);
	EXPECT_EQ(Owned[1].SourceObject, S.Session.FindClientCopy(0, S.OtherPawn));
	// Each machine makes its own instance of an instanced-per-actor ability.
	ASSERT_NE(Owned[0].GetPrimaryInstance(), nullptr);
	EXPECT_EQ(Owned[0].GetPrimaryInstance()->GetOuter(), S.OwnerCopy());
	EXPECT_NE(S.Server()->FindAbilitySpecFromHandle(A)->GetPrimaryInstance(), nullptr);
	EXPECT_EQ(S.Other()->GetActivatableAbilities().Num(), 0) << "specs go to the owner only";

	// A client cannot grant; its list stays the server's.
	FOutputDeviceCapture Log;
	// A refused grant shows up as an invalid handle. Both clients try, so owning the pawn makes no
	// difference.
	EXPECT_FALSE(S.Owner()->GiveAbility(FGameplayAbilitySpec(UServerOnlyAbility::StaticClass())).IsValid());
	EXPECT_FALSE(S.Other()->GiveAbility(FGameplayAbilitySpec(UServerOnlyAbility::StaticClass())).IsValid());
	EXPECT_TRUE(Log.Contains(TEXT("on the client, not allowed")));
	EXPECT_EQ(S.Owner()->GetActivatableAbilities().Num(), 2);
	EXPECT_EQ(S.Other()->GetActivatableAbilities().Num(), 0);
	// A spec without ability, or one given twice, is refused too.
	EXPECT_FALSE(S.Server()->GiveAbility(FGameplayAbilitySpec(TSubclassOf<UGameplayAbility>())).IsValid());
	// The spec passed back already carries handle A and is in the list, which is what makes it a
	// duplicate. The count of 2 below shows that the refusal left the list alone.
	EXPECT_FALSE(S.Server()->GiveAbility(*S.Server()->FindAbilitySpecFromHandle(A)).IsValid());
	EXPECT_EQ(S.Server()->GetActivatableAbilities().Num(), 2);
}

TEST(AbilityNet, RemovalByHandleAndBySourceEndsWhatRunsOnBothSides)
{
	FAbilitySession S;
	const FGameplayAbilitySpecHandle Mine1 = S.Give(ULocalPredictedAbility::StaticClass(), 3);
	// Same class and same input as Mine1, with a different source object. Removal by source
	// therefore cannot pass by matching on class or input.
	const FGameplayAbilitySpecHandle Theirs = S.Give(ULocalPredictedAbility::StaticClass(), 3, 1, S.OtherPawn);
	const FGameplayAbilitySpecHandle Mine2 = S.Give(UServerOnlyAbility::StaticClass(), 4);
	S.Frames();
	ASSERT_EQ(S.Owner()->GetActivatableAbilities().Num(), 3);

	// A running predicted activation on both machines.
	S.Owner()->AbilityLocalInputPressed(3);
	S.Frames();
	ASSERT_TRUE(S.Server()->FindAbilitySpecFromHandle(Mine1)->IsActive());
	ASSERT_TRUE(S.Owner()->FindAbilitySpecFromHandle(Mine1)->IsActive());
	// Kept now because the spec lookup can no longer lead to the instance once the ability has
	// been removed.
	UGameplayAbility* ClientInstance = S.Owner()->FindAbilitySpecFromHandle(Mine1)->GetPrimaryInstance();

	// Clients cannot remove.
	FOutputDeviceCapture Log;
	S.Owner()->ClearAbility(Mine1);
	EXPECT_TRUE(Log.Contains(TEXT("ClearAbility() on the client")));
	EXPECT_NE(S.Owner()->FindAbilitySpecFromHandle(Mine1), nullptr);

	// By source, as a character removes its own: collect first, then clear.
	TArray<FGameplayAbilitySpecHandle> Handles;
	// ClearAbility takes entries out of the list being walked here, so the handles are copied out
	// before the first clear.
	for (const FGameplayAbilitySpec& Spec : S.Server()->GetActivatableAbilities())
		if (Spec.SourceObject == S.Pawn) Handles.Add(Spec.Handle);
	// Theirs was granted between the two, so this also shows that the filter skips a middle entry
	// and keeps the grant order.
	EXPECT_EQ(Handles, (TArray<FGameplayAbilitySpecHandle>{Mine1, Mine2}));
	for (const FGameplayAbilitySpecHandle& Handle : Handles) S.Server()->ClearAbility(Handle);
	S.Frames();

	for (UAbilitySystemComponent* Component : {S.Server(), S.Owner()})
	{
		ASSERT_EQ(Component->GetActivatableAbilities().Num(), 1);
		EXPECT_EQ(Component->GetActivatableAbilities()[0].Handle, Theirs) << "another source's grant stays";
	}
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Server End ULocalPredictedAbility")), 0) << "log names the class without prefix";
	// Exactly one End per side belongs to Mine1. If Theirs ended as well, the count would be 2.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Server End LocalPredictedAbility")), 1);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Client End LocalPredictedAbility")), 1);
	// Removal also destroys the client's own instance, beyond ending its run.
	EXPECT_TRUE(ClientInstance->IsPendingKill());

	// A removed handle cannot activate; clearing it again is harmless.
	EXPECT_FALSE(S.Server()->TryActivateAbility(Mine2));
	// Mine2 left the list above, so this clear meets an unknown handle. Theirs is still granted
	// and goes with ClearAllAbilities.
	S.Server()->ClearAbility(Mine2);
	S.Server()->ClearAllAbilities();
	S.Frames();
	EXPECT_EQ(S.Owner()->GetActivatableAbilities().Num(), 0);
}

namespace
{
	// One policy and the number of Activate log lines expected on each machine after a single
	// start. ServerOnly, for example, is 0 and 1 whether the input or the server starts it.
	struct FPolicyRow
	{
		const char* Name;
		// A function pointer, called in the test body, so that filling the table during static
		// initialization does not ask for the classes yet.
		UClass* (*Class)();
		// Activated by input on the owning client.
		int32 ClientRunsFromClient;
		int32 ServerRunsFromClient;
		// Activated by the server.
		int32 ClientRunsFromServer;
		int32 ServerRunsFromServer;
	};

	// LocalOnly expects 1, 0 for a server start too: the server passes the start on to the owning
	// client and runs nothing itself.
	const FPolicyRow PolicyRows[] = {
		{"LocalOnly", &ULocalOnlyAbility::StaticClass, 1, 0, 1, 0},
		{"LocalPredicted", &ULocalPredictedAbility::StaticClass, 1, 1, 1, 1},
		{"ServerInitiated", &UServerInitiatedAbility::StaticClass, 1, 1, 1, 1},
		{"ServerOnly", &UServerOnlyAbility::StaticClass, 0, 1, 0, 1},
	};

	class AbilityNetPolicy : public testing::TestWithParam<FPolicyRow>
	{
	};

	// Builds the text that the log is searched for, such as "Client Activate LocalOnlyAbility".
	// GetName yields the class name without its U prefix.
	FString Line(const TCHAR* Side, const TCHAR* Event, UClass* Class)
	{
		return FString::Printf(TEXT("%s %s %s"), Side, Event, *Class->GetName());
	}
}

// Runs one ability per policy twice, first from the owner's input and then from the server, with
// an end in between so that the second start finds both sides idle.
TEST_P(AbilityNetPolicy, RunsWhereThePolicySays)
{
	const FPolicyRow& Row = GetParam();
	UClass* Class = Row.Class();
	FAbilitySession S;
	const FGameplayAbilitySpecHandle Handle = S.Give(Class, int32(ETestAbilityInputID::Fire));
	S.Frames();
	// Drops whatever was logged while granting, so the counts below belong to the input alone.
	FAbilityTestLog::Reset();

	S.Owner()->AbilityLocalInputPressed(int32(ETestAbilityInputID::Fire));
	// The request has to reach the server and the answer has to come back, hence several frames.
	S.Frames(4);
	EXPECT_EQ(FAbilityTestLog::Count(Line(TEXT("Client"), TEXT("Activate"), Class)), Row.ClientRunsFromClient);
	EXPECT_EQ(FAbilityTestLog::Count(Line(TEXT("Server"), TEXT("Activate"), Class)), Row.ServerRunsFromClient);
	// Only a run on both sides has a prediction to confirm, which here means the LocalPredicted
	// and ServerInitiated rows.
	if (Row.ClientRunsFromClient && Row.ServerRunsFromClient)
	{
		const FGameplayAbilitySpec* Spec = S.Owner()->FindAbilitySpecFromHandle(Handle);
		EXPECT_EQ(Spec->GetPrimaryInstance()->GetCurrentActivationInfo().ActivationMode, EGameplayAbilityActivationMode::Confirmed)
			<< "the server's answer confirms the client's run";
	}

	// Ending where it started ends the other side as well.
	UGameplayAbility* Started = (Row.ClientRunsFromClient ? S.Owner() : S.Server())->FindAbilitySpecFromHandle(Handle)->GetPrimaryInstance();
	// For the first three rows this is the client's instance and the end travels to the server.
	// For ServerOnly it is the server's own instance.
	Started->K2_EndAbility();
	S.Frames(4);
	EXPECT_FALSE(S.Server()->FindAbilitySpecFromHandle(Handle)->IsActive());
	EXPECT_FALSE(S.Owner()->FindAbilitySpecFromHandle(Handle)->IsActive());

	FAbilityTestLog::Reset();
	// True is expected for LocalOnly as well, where the server does not run the ability: handing
	// the start to the client counts as success.
	EXPECT_TRUE(S.Server()->TryActivateAbility(Handle));
	S.Frames(4);
	EXPECT_EQ(FAbilityTestLog::Count(Line(TEXT("Client"), TEXT("Activate"), Class)), Row.ClientRunsFromServer);
	EXPECT_EQ(FAbilityTestLog::Count(Line(TEXT("Server"), TEXT("Activate"), Class)), Row.ServerRunsFromServer);
	// Without remote activation a server cannot start what runs on the client.
	if (Row.ServerRunsFromServer == 0)
	{
		// The client's run is ended first, so the refusal below comes from the false argument,
		// which forbids remote activation, and not from a run still in progress.
		S.Owner()->FindAbilitySpecFromHandle(Handle)->GetPrimaryInstance()->K2_EndAbility();
		S.Frames(2);
		EXPECT_FALSE(S.Server()->TryActivateAbility(Handle, false));
	}
}

// The row name becomes the test's suffix, as in
// Policies/AbilityNetPolicy.RunsWhereThePolicySays/LocalOnly. googletest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Policies, AbilityNetPolicy, testing::ValuesIn(PolicyRows),
						 [](const testing::TestParamInfo<FPolicyRow>& Info) { return std::string(Info.param.Name); });

namespace
{
	// Sends ServerTryActivateAbility of Component from the client, skipping the client's own checks.
	void SendRawActivation(FNetTestSession& Session, int32 Client, UAbilitySystemComponent* Component, FGameplayAbilitySpecHandle Handle, int16 Key)
	{
		UFunction* Function = Component->FindFunction(FName(TEXT("ServerTryActivateAbility")));
		// A failed ASSERT leaves this helper only; the calling test carries on.
		ASSERT_NE(Function, nullptr);
		TArray<uint8> Parms;
		Parms.SetNumZeroed(Function->ParmsSize + 16);
		// The buffer is raw bytes, so the parameters are constructed before they are written and
		// destroyed after the driver has read them. A parameter not set below keeps its initial
		// value.
		Function->InitializeParms(Parms.GetData());
		*Function->FindPropertyByName(FName(TEXT("AbilityToActivate")))->ContainerPtrToValuePtr<FGameplayAbilitySpecHandle>(Parms.GetData()) = Handle;
		Function->FindPropertyByName(FName(TEXT("PredictionKey")))->ContainerPtrToValuePtr<FPredictionKey>(Parms.GetData())->Current = Key;
		// Handing the call straight to the client's driver bypasses the component's activation
		// code, which would have refused it locally.
		Session.ClientDriver(Client)->ProcessRemoteFunction(Component, Function, Parms.GetData());
		Function->DestroyParms(Parms.GetData());
	}
}

TEST(AbilityNet, TheServerCallIsAcceptedOnlyFromTheOwnerAndNeverRunsLocalOnlyAbilities)
{
	FAbilitySession S;
	const FGameplayAbilitySpecHandle Server = S.Give(UServerOnlyAbility::StaticClass(), 3);
	const FGameplayAbilitySpecHandle Local = S.Give(ULocalOnlyAbility::StaticClass(), 4);
	S.Frames();
	FAbilityTestLog::Reset();
	FOutputDeviceCapture Log;

	// The owner's client-side refusal is skipped: the server still does not run a local-only ability.
	SendRawActivation(S.Session, 0, S.Owner(), Local, 7);
	S.Frames(3);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Server Activate LocalOnlyAbility")), 0);
	EXPECT_TRUE(Log.Contains(TEXT("runs on the client only")));
	// A refused ability does not cost the owner its connection, unlike the call from a non-owner
	// further down.
	EXPECT_EQ(S.Session.ServerConnection(0)->GetConnectionState(), USOCK_Open);

	// A handle the server does not know is answered with a failure, not run.
	SendRawActivation(S.Session, 0, S.Owner(), FGameplayAbilitySpecHandle{987654}, 8);
	S.Frames(3);
	// The log must be empty on both sides, so the failure answer starts nothing on the client
	// either.
	EXPECT_EQ(FAbilityTestLog::Lines().Num(), 0);

	// The other client names the owner's ability system: the driver closes it.
	UNetConnection* OtherConnection = S.Session.ServerConnection(1);
	ASSERT_NE(OtherConnection, nullptr);
	// S.Other() is this client's copy of the owner's component, and the handle is a valid one.
	// Ownership is thus the only thing wrong with the request.
	SendRawActivation(S.Session, 1, S.Other(), Server, 9);
	S.Frames(3);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Server Activate ServerOnlyAbility")), 0);
	EXPECT_EQ(OtherConnection->GetConnectionState(), USOCK_Closed);
	EXPECT_TRUE(OtherConnection->CloseReason.Contains(TEXT("does not own")));

	// The owner's request goes through.
	S.Owner()->AbilityLocalInputPressed(3);
	S.Frames(3);
	// The same handle now runs once, which shows that the earlier refusal was about the sender and
	// not the ability.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Server Activate ServerOnlyAbility")), 1);
	EXPECT_TRUE(S.Server()->FindAbilitySpecFromHandle(Server)->InputPressed) << "the press travels with the request";
}

// What the owner may ask of the server's own runs: no end or cancel of an activation that does
// not let it, and no more executions at once than a spec counts.
TEST(AbilityNet, TheOwnerCanNeitherEndTheServersRunsNorStartExecutionsPastTheCount)
{
	FAbilitySession S;
	const FGameplayAbilitySpecHandle NonInstanced = S.Give(UNonInstancedServerOnlyAbility::StaticClass(), 5);
	const FGameplayAbilitySpecHandle Instanced = S.Give(UServerOnlyAbility::StaticClass(), 6);
	const FGameplayAbilitySpecHandle PerExecution = S.Give(UPerExecutionAbility::StaticClass(), 7);
	S.Frames();

	for (const FGameplayAbilitySpecHandle Handle : {NonInstanced, Instanced})
	{
		ASSERT_TRUE(S.Server()->TryActivateAbility(Handle));
		// A copy of the server's real activation info. The owner sends its cancel once with
		// default info and once with this, so the refusal cannot rest on mismatched info alone.
		const FGameplayAbilityActivationInfo Info = S.Server()->FindAbilitySpecFromHandle(Handle)->ActivationInfo;
		S.Owner()->ServerCancelAbility(Handle, FGameplayAbilityActivationInfo());
		S.Owner()->ServerCancelAbility(Handle, Info);
		S.Owner()->ServerEndAbility(Handle, Info, Info.GetActivationPredictionKey());
		S.Frames(3);
		EXPECT_TRUE(S.Server()->FindAbilitySpecFromHandle(Handle)->IsActive()) << "the owner ended a run of the server's";
	}

	// 300 requests go past the 255 that an eight-bit count can hold.
	for (int32 i = 0; i < 300; ++i) S.Owner()->ServerTryActivateAbility(PerExecution, false, FPredictionKey());
	S.Frames(5);
	const FGameplayAbilitySpec* Spec = S.Server()->FindAbilitySpecFromHandle(PerExecution);
	ASSERT_NE(Spec, nullptr);
	// A count that wrapped would read 300 - 256 = 44 beside 300 live instances, and this
	// comparison would fail.
	EXPECT_EQ(int32(Spec->ActiveCount), Spec->NonReplicatedInstances.Num());
	// An upper bound rather than an exact number: the test does not fix how many requests are
	// accepted below the limit.
	EXPECT_LE(Spec->NonReplicatedInstances.Num(), int32(MAX_uint8));
}

TEST(AbilityNet, AttributeSetsReplicateAsSubobjectsAndNotifyWithThePreviousValue)
{
	FAbilitySession S;
	// The owner's own set made before the server's arrives becomes the same object.
	const UAttributeSet* OwnerEarly = S.Owner()->GetOrCreateAttributeSubobject(UTestAttributeSet::StaticClass());
	ASSERT_NE(OwnerEarly, nullptr);
	UTestAttributeSet* Set = const_cast<UTestAttributeSet*>(Cast<UTestAttributeSet>(S.Server()->GetOrCreateAttributeSubobject(UTestAttributeSet::StaticClass())));
	ASSERT_NE(Set, nullptr);
	EXPECT_EQ(S.Server()->GetOrCreateAttributeSubobject(UTestAttributeSet::StaticClass()), Set) << "one set per class";
	// The set's outer is the pawn, not the component that lists it.
	EXPECT_EQ(Set->GetOuter(), S.Pawn);
	S.Frames();

	const UTestAttributeSet* OwnerSet = S.Owner()->GetSet<UTestAttributeSet>();
	const UTestAttributeSet* OtherSet = S.Other()->GetSet<UTestAttributeSet>();
	ASSERT_NE(OwnerSet, nullptr);
	ASSERT_NE(OtherSet, nullptr) << "attribute sets replicate to every client";
	EXPECT_EQ(OwnerSet, OwnerEarly);
	EXPECT_EQ(S.Session.FindClientCopy(0, static_cast<UObject*>(Set)), OwnerSet);
	EXPECT_EQ(S.Session.FindClientCopy(1, static_cast<UObject*>(Set)), OtherSet);

	TArray<FString> Heard;
	// Bound on the client that does not own the pawn, since attribute sets, unlike specs, reach it
	// too.
	S.Other()->GetGameplayAttributeValueChangeDelegate(UTestAttributeSet::GetHealthAttribute()).AddLambda([&](const FOnAttributeChangeData& Data) {
		Heard.Add(FString::Printf(TEXT("%s %g->%g"), *Data.Attribute.GetName(), Data.OldValue, Data.NewValue));
	});

	// A change on the server: clamped there, then the notify on the client with the old value.
	S.Server()->SetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute(), 40.f);
	EXPECT_EQ(Set->Health.GetCurrentValue(), 40.f);
	S.Server()->SetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute(), 250.f);
	EXPECT_EQ(Set->Health.GetCurrentValue(), 100.f) << "PreAttributeChange clamps the current value";
	S.Server()->SetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute(), 30.f);
	S.Frames();
	EXPECT_EQ(OtherSet->Health.GetBaseValue(), 30.f);
	EXPECT_EQ(OtherSet->Health.GetCurrentValue(), 30.f);
	// Comparing whole arrays proves one notify and no more, with the client's previous value as
	// the old one.
	EXPECT_EQ(OtherSet->Notifies, (TArray<FString>{TEXT("Health 100->30")}));
	EXPECT_EQ(Heard, (TArray<FString>{TEXT("Health 100->30")}));
	EXPECT_EQ(S.Other()->GetNumericAttribute(UTestAttributeSet::GetHealthAttribute()), 30.f);

	// Nothing changes: nothing arrives, nothing is heard.
	S.Frames();
	EXPECT_EQ(Heard.Num(), 1);
}

TEST(AbilityNet, TheServerRefusesAPredictionItsTagsBlockAndTheClientsRunEnds)
{
	FAbilitySession S;
	const FGameplayAbilitySpecHandle Handle = S.Give(UBlockedAbility::StaticClass(), int32(ETestAbilityInputID::Fire));
	S.Frames();
	FAbilityTestLog::Reset();

	// Stunned on the server only: the client runs ahead, the server refuses, the client's run ends.
	S.Server()->AddLooseGameplayTag(TestTag(TEXT("Test.State.Stunned")));
	S.Owner()->AbilityLocalInputPressed(int32(ETestAbilityInputID::Fire));
	// Checked before any frame runs: the predicted run starts inside the input call, without
	// waiting for the server.
	EXPECT_TRUE(S.Owner()->FindAbilitySpecFromHandle(Handle)->IsActive());
	S.Frames(4);
	// The exact lines matter: no Server line appears, and the client's run is logged as a cancel
	// instead of an end.
	EXPECT_EQ(FAbilityTestLog::Lines(), (TArray<FString>{TEXT("Client Activate BlockedAbility"), TEXT("Client Cancel BlockedAbility")}));
	EXPECT_FALSE(S.Owner()->FindAbilitySpecFromHandle(Handle)->IsActive());
	EXPECT_EQ(S.Owner()->FindAbilitySpecFromHandle(Handle)->ActivationInfo.ActivationMode, EGameplayAbilityActivationMode::Rejected);
	EXPECT_FALSE(S.Server()->FindAbilitySpecFromHandle(Handle)->IsActive());

	// Dead on the client: it refuses itself and asks nothing.
	S.Server()->RemoveLooseGameplayTag(TestTag(TEXT("Test.State.Stunned")));
	S.Owner()->AddLooseGameplayTag(TestTag(TEXT("Test.State.Dead")));
	FAbilityTestLog::Reset();
	S.Owner()->AbilityLocalInputPressed(int32(ETestAbilityInputID::Fire));
	S.Frames(4);
	EXPECT_EQ(FAbilityTestLog::Lines().Num(), 0);

	// Neither: both run.
	S.Owner()->RemoveLooseGameplayTag(TestTag(TEXT("Test.State.Dead")));
	S.Owner()->AbilityLocalInputPressed(int32(ETestAbilityInputID::Fire));
	S.Frames(4);
	// The client's line comes first because it runs ahead of the server's answer.
	EXPECT_EQ(FAbilityTestLog::Lines(), (TArray<FString>{TEXT("Client Activate BlockedAbility"), TEXT("Server Activate BlockedAbility")}));
}

TEST(AbilityNet, ALaterGrantKeepsWhatTheOwnerRunsAndRemovalInTheMiddleKeepsTheRest)
{
	FAbilitySession S;
	const FGameplayAbilitySpecHandle A = S.Give(ULocalPredictedAbility::StaticClass(), 3);
	const FGameplayAbilitySpecHandle B = S.Give(ULocalOnlyAbility::StaticClass(), 4);
	S.Frames();
	S.Owner()->AbilityLocalInputPressed(3);
	S.Owner()->AbilityLocalInputPressed(4);
	S.Frames();
	UGameplayAbility* InstanceA = S.Owner()->FindAbilitySpecFromHandle(A)->GetPrimaryInstance();
	UGameplayAbility* InstanceB = S.Owner()->FindAbilitySpecFromHandle(B)->GetPrimaryInstance();
	ASSERT_TRUE(InstanceA->IsActive());
	ASSERT_TRUE(InstanceB->IsActive());

	// The owner's list is rebuilt from what arrives: its own state stays.
	const FGameplayAbilitySpecHandle C = S.Give(UServerOnlyAbility::StaticClass(), 5, 2);
	// Granting C and removing A before the next frame moves B from index 1 to index 0 on the
	// owner. State carried over by position instead of by handle would give B the instance of A.
	S.Server()->ClearAbility(A);
	S.Frames();
	const TArray<FGameplayAbilitySpec>& Owned = S.Owner()->GetActivatableAbilities();
	ASSERT_EQ(Owned.Num(), 2);
	EXPECT_EQ(Owned[0].Handle, B);
	EXPECT_EQ(Owned[1].Handle, C);
	EXPECT_EQ(Owned[0].GetPrimaryInstance(), InstanceB);
	EXPECT_TRUE(InstanceB->IsActive());
	EXPECT_EQ(Owned[0].ActiveCount, 1);
	// InputPressed is not among the spec's reflected fields, so the value true can only be the
	// owner's own, kept through the rebuild.
	EXPECT_TRUE(Owned[0].InputPressed);
	EXPECT_FALSE(InstanceA->IsActive());
	// Rules out that B was ended and started again while the list was rebuilt.
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Client End LocalOnlyAbility")), 0);

	// A changed level reaches the owner when the server marks the spec dirty.
	FGameplayAbilitySpec* ServerC = S.Server()->FindAbilitySpecFromHandle(C);
	ServerC->Level = 7;
	// Writing Level through the pointer changes the server's spec only; this call is what gets the
	// change sent.
	S.Server()->MarkAbilitySpecDirty(*ServerC);
	S.Frames();
	EXPECT_EQ(S.Owner()->FindAbilitySpecFromHandle(C)->Level, 7);
}

TEST(AbilityNet, AnAbilityGrantedAndStartedInOneServerFrameRunsOnTheClientWhenItsSpecArrives)
{
	FAbilitySession S;
	FAbilityTestLog::Reset();
	// The calls leave before the frame's values: the client hears of the run before the spec.
	const FGameplayAbilitySpecHandle Initiated = S.Server()->GiveAbility(FGameplayAbilitySpec(UServerInitiatedAbility::StaticClass(), 1, 3, S.Pawn));
	const FGameplayAbilitySpecHandle Local = S.Server()->GiveAbility(FGameplayAbilitySpec(ULocalOnlyAbility::StaticClass(), 1, 4, S.Pawn));
	// No frame has run since the grant, so the client cannot have the spec when this start is
	// sent. It has to hold the request until the spec arrives.
	EXPECT_TRUE(S.Server()->TryActivateAbility(Initiated));
	EXPECT_TRUE(S.Server()->TryActivateAbility(Local));
	S.Frames(4);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Server Activate ServerInitiatedAbility")), 1);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Client Activate ServerInitiatedAbility")), 1);
	EXPECT_EQ(FAbilityTestLog::Count(TEXT("Client Activate LocalOnlyAbility")), 1);
	EXPECT_TRUE(S.Owner()->FindAbilitySpecFromHandle(Initiated)->IsActive());
	EXPECT_TRUE(S.Owner()->FindAbilitySpecFromHandle(Local)->IsActive());

	// A request for a spec that never comes is kept only a while and runs nothing.
	for (int32 i = 0; i < 40; ++i) S.Server()->ClientTryActivateAbility(FGameplayAbilitySpecHandle{900000 + i});
	// A real grant changes the owner's list once more, which gives any request still held a chance
	// to run.
	S.Give(UServerOnlyAbility::StaticClass(), 5);
	S.Frames(2);
	// The log was not reset, so 3 is the sum from above: ServerInitiated on the server and on the
	// client, and LocalOnly on the client. The spaces around the word match the event alone, not
	// part of a class name.
	EXPECT_EQ(FAbilityTestLog::Lines().FilterByPredicate([](const FString& L) { return L.Contains(TEXT(" Activate ")); }).Num(), 3);
}
