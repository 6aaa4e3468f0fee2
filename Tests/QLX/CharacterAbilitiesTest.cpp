/*
 * Runs a server with two joined clients and checks how a character's listed abilities are granted,
 * bound to input, activated and removed, and how attributes and montages behave on each machine.
 * The fixture follows one character, owned by client 0, through three copies: the server's, the
 * owner's and the other client's. Most tests put the same ability list on the server and owner
 * copies, initialise them, build an input component and run its bindings directly, then tick the
 * session so that calls and replicated state can cross. Results that depend on the network hold
 * only after those ticks.
 */
#include "AttSet_Player.h"
#include "CharacterTestTypes.h"
#include "Characters/QLXCharacterBase.h"
#include "Components/InputBindingComponent.h"
#include "NetTestSession.h"
#include "QLX.h"
#include "ZantorInputAction.h"
#include "ZntAnimInstance.h"

#include "AbilitySystemComponent.h"
#include "Animation/AnimMontage.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/DataTable.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "EnhancedInputComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameplayTagContainer.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

namespace
{
	// RequestGameplayTag reports an error for an unregistered name by default, so the names passed
	// here must be registered tags.
	FGameplayTag Tag(const TCHAR* Name) { return FGameplayTag::RequestGameplayTag(FName(Name)); }

	FNetTestSession::FOptions SessionOptions()
	{
		FNetTestSession::FOptions O;
		O.GameModeClass = AQLXTestCharacterGameMode::StaticClass();
		return O;
	}

	// A server and two joined clients, each with its character; client 0 owns
	// Pawn. Each test ability class has its own input action for the test.
	class CharacterNet : public ::testing::Test
	{
	protected:
		CharacterNet() : Session(SessionOptions()) {}

		// The order matters: actions are in place before a character exists, and the pawn is read
		// from the server before its client copies are looked up. The wait ends when both clients
		// have a copy and the owner's controller possesses its own, which the later helpers rely
		// on.
		void SetUp() override
		{
			UQLXTestAbility::ResetCounts();
			for (UClass* Class : AbilityClasses())
			{
				UZantorInputAction* Action = NewObject<UZantorInputAction>(GetTransientPackage(), FName(*(Class->GetName() + TEXT("_Action"))));
				// The action is stored on the class default object, which lives as long as the
				// process and is also what a granted spec points to. A test that changes it
				// affects the tests after it unless TearDown resets it.
				Cast<UQLXGameplayAbility>(Class->GetDefaultObject())->InputAction = Action;
			}
			Session.JoinClient(TEXT("?Name=Owner"));
			Session.JoinClient(TEXT("?Name=Other"));
			Pawn = PawnOf(0);
			ASSERT_NE(Pawn, nullptr);
			ASSERT_TRUE(Session.TickUntil([this] {
				return OwnerCopy() && OtherCopy() && Session.ClientController(0) && Session.ClientController(0)->GetPawn() == OwnerCopy();
			}));
		}
		void TearDown() override
		{
			// Clears the same classes that SetUp filled, so no action carries over into another
			// test through the default objects.
			for (UClass* Class : AbilityClasses()) Cast<UQLXGameplayAbility>(Class->GetDefaultObject())->InputAction = nullptr;
		}

		static TArray<UClass*> AbilityClasses()
		{
			return {UQLXTestAbility::StaticClass(), UQLXTestOtherAbility::StaticClass(), UQLXTestPushAbility::StaticClass(),
					UQLXTestPullAbility::StaticClass()};
		}
		static UZantorInputAction* ActionOf(UClass* Class) { return Cast<UQLXGameplayAbility>(Class->GetDefaultObject())->InputAction; }

		AQLXTestCharacter* PawnOf(int32 Client) const
		{
			// Starts from the server's connection, so the result is the server's pawn; it is null
			// while the client has no connection, controller or character of this type.
			UNetConnection* Connection = Session.ServerConnection(Client);
			return Connection && Connection->PlayerController ? Cast<AQLXTestCharacter>(Connection->PlayerController->GetPawn()) : nullptr;
		}
		// Searched anew at each call and null until the character has replicated to that client.
		AQLXTestCharacter* OwnerCopy() const { return Pawn ? Session.FindClientCopy(0, Pawn) : nullptr; }
		AQLXTestCharacter* OtherCopy() const { return Pawn ? Session.FindClientCopy(1, Pawn) : nullptr; }
		UAbilitySystemComponent* Server() const { return Pawn->AbilitySystem; }
		// These three shortcuts dereference without a check, so they may be used only once SetUp
		// has found the pawn and both copies.
		UAbilitySystemComponent* Owner() const { return OwnerCopy()->AbilitySystem; }
		UAbilitySystemComponent* Other() const { return OtherCopy()->AbilitySystem; }

		// Class may be null, which makes an entry that granting has to skip.
		static FCharacterAbilityInfo Entry(UClass* Class, int32 Level = 1)
		{
			FCharacterAbilityInfo Info;
			Info.AbilityClassRef = Class;
			Info.AbilityLevel = Level;
			return Info;
		}
		// The list on both copies (it is class data, not replicated), then the set-up on the owner, then on the server.
		void GrantList(const TArray<FCharacterAbilityInfo>& List)
		{
			Pawn->Abilities() = List;
			OwnerCopy()->Abilities() = List;
			OwnerCopy()->InitCharacterAbilities();
			Pawn->InitCharacterAbilities();
			// Waits for equal counts rather than for the length of the list, because entries
			// without a class yield no spec. With an empty list both sides are at zero and the
			// wait ends at once.
			Session.TickUntil([this] { return Owner()->GetActivatableAbilities().Num() == Server()->GetActivatableAbilities().Num(); }, 30);
			Session.TickFrames(2);
		}
		// Builds the owner's input component as the engine would, through the character.
		UEnhancedInputComponent* BuildOwnerInput()
		{
			UEnhancedInputComponent* Input = NewObject<UEnhancedInputComponent>(OwnerCopy(), FName(TEXT("TestInputComponent")));
			// Takes up the log output of the set-up, which includes the message that this client
			// world has no local player.
			FOutputDeviceCapture Quiet;
			OwnerCopy()->SetupPlayerInputComponent(Input);
			return Input;
		}
		// Executes matching bindings directly, with an empty action instance, so no key state or
		// trigger evaluation is involved. The returned count lets a caller check that exactly one
		// binding existed; zero means the action was never bound.
		static int32 Run(UEnhancedInputComponent* Input, const UInputAction* Action, ETriggerEvent Event)
		{
			int32 Ran = 0;
			for (const FEnhancedInputActionEventBinding& Binding : Input->GetActionEventBindings())
				if (Binding.GetAction() == Action && Binding.GetTriggerEvent() == Event)
				{
					Binding.Execute(FInputActionInstance());
					++Ran;
				}
			return Ran;
		}
		void Frames(int32 N = 4) { Session.TickFrames(N); }

		FNetTestSession Session;
		AQLXTestCharacter* Pawn = nullptr;
	};
}

TEST_F(CharacterNet, GrantsOnTheServerOnlyOnceAndTheOwnerReceivesTheSpecs)
{
	// The two levels differ and the empty entry sits between them, so a skipped entry that shifted
	// the others would show up in the levels checked below.
	TArray<FCharacterAbilityInfo> List = {Entry(UQLXTestPushAbility::StaticClass(), 2), Entry(nullptr), Entry(UQLXTestAbility::StaticClass(), 5)};
	Pawn->Abilities() = List;
	OwnerCopy()->Abilities() = List;

	// On the client: actor info set, nothing granted, not marked given.
	FOutputDeviceCapture Log;
	OwnerCopy()->InitCharacterAbilities();
	EXPECT_FALSE(OwnerCopy()->AbilitiesGiven());
	EXPECT_EQ(Owner()->GetActivatableAbilities().Num(), 0);
	EXPECT_EQ(Owner()->GetOwnerActor(), OwnerCopy());
	EXPECT_EQ(Owner()->GetAvatarActor(), OwnerCopy());
	EXPECT_FALSE(Log.Contains(TEXT("not allowed"))) << "the client does not even try";

	Pawn->InitCharacterAbilities();
	EXPECT_TRUE(Pawn->AbilitiesGiven());
	const TArray<FGameplayAbilitySpec>& Specs = Server()->GetActivatableAbilities();
	ASSERT_EQ(Specs.Num(), 2) << "the entry without a class is skipped";
	// A spec refers to the class default object of its ability, not to an instance.
	EXPECT_EQ(Specs[0].Ability, UQLXTestPushAbility::StaticClass()->GetDefaultObject());
	EXPECT_EQ(Specs[0].Level, 2);
	EXPECT_EQ(Specs[0].InputID, static_cast<int32>(EQLXAbilityInputID::PUSH));
	EXPECT_EQ(Specs[0].SourceObject, Pawn);
	EXPECT_EQ(Specs[1].Level, 5);
	// An ability without a slot still gets a number, 13, and several abilities can share it, so
	// the input id alone does not identify an ability.
	EXPECT_EQ(Specs[1].InputID, 13) << "no slot is input id None";
	EXPECT_EQ(Server()->GetAvatarActor(), Pawn);

	// A second call does nothing.
	Pawn->InitCharacterAbilities();
	// Two rather than four: the given flag set by the first call stops the second from granting
	// the list again.
	EXPECT_EQ(Server()->GetActivatableAbilities().Num(), 2);

	ASSERT_TRUE(Session.TickUntil([this] { return Owner()->GetActivatableAbilities().Num() == 2; }, 30));
	EXPECT_EQ(Owner()->GetActivatableAbilities()[1].InputID, 13);
	// The source object is replicated as an object reference, so on the client it resolves to that
	// client's own copy of the character.
	EXPECT_EQ(Owner()->GetActivatableAbilities()[0].SourceObject, OwnerCopy());
	Frames();
	EXPECT_EQ(Other()->GetActivatableAbilities().Num(), 0) << "specs go to the owner only";
	// Repeated now that the specs have arrived: the client must neither add to them nor mark them
	// as its own grant.
	OwnerCopy()->InitCharacterAbilities();
	EXPECT_FALSE(OwnerCopy()->AbilitiesGiven()) << "a client never marks them given";
	EXPECT_EQ(Owner()->GetActivatableAbilities().Num(), 2);
}

TEST_F(CharacterNet, RemovalTakesOnlyWhatThisCharacterGrantedOfItsListedClasses)
{
	GrantList({Entry(UQLXTestPushAbility::StaticClass()), Entry(UQLXTestAbility::StaticClass())});
	// Same class from another source, and an unlisted class from this character.
	const FGameplayAbilitySpecHandle Foreign = Server()->GiveAbility(FGameplayAbilitySpec(UQLXTestPushAbility::StaticClass(), 1, 3, PawnOf(1)));
	// Each extra spec meets one of the two conditions for removal and fails the other: the first
	// has a listed class but another source, this one has the right source but an unlisted class.
	// With the two from the list that makes four.
	const FGameplayAbilitySpecHandle Unlisted = Server()->GiveAbility(FGameplayAbilitySpec(UQLXTestPullAbility::StaticClass(), 1, 4, Pawn));
	Frames();
	ASSERT_EQ(Owner()->GetActivatableAbilities().Num(), 4);

	// On a client it does nothing.
	OwnerCopy()->RemoveCharacterAbilities();
	EXPECT_EQ(Owner()->GetActivatableAbilities().Num(), 4);

	Pawn->RemoveCharacterAbilities();
	EXPECT_FALSE(Pawn->AbilitiesGiven());
	const TArray<FGameplayAbilitySpec>& Left = Server()->GetActivatableAbilities();
	ASSERT_EQ(Left.Num(), 2);
	// The survivors keep the order in which they were granted.
	EXPECT_EQ(Left[0].Handle, Foreign);
	EXPECT_EQ(Left[1].Handle, Unlisted);
	ASSERT_TRUE(Session.TickUntil([this] { return Owner()->GetActivatableAbilities().Num() == 2; }, 30));

	// Not given any more: a second removal does nothing, and granting works again.
	Pawn->RemoveCharacterAbilities();
	EXPECT_EQ(Server()->GetActivatableAbilities().Num(), 2);
	Pawn->InitCharacterAbilities();
	EXPECT_TRUE(Pawn->AbilitiesGiven());
	// The two survivors plus the two granted again from the list.
	EXPECT_EQ(Server()->GetActivatableAbilities().Num(), 4);
}

TEST_F(CharacterNet, InputBindsEachAbilityWithAnActionAndTheClassicConfirmAndCancel)
{
	GrantList({Entry(UQLXTestPushAbility::StaticClass()), Entry(UQLXTestAbility::StaticClass()), Entry(UQLXTestOtherAbility::StaticClass())});
	// Cleared after granting and before the input is built. The ability stays granted but has no
	// action when the bindings are made, so three abilities yield two bindings for each of the
	// other two.
	Cast<UQLXGameplayAbility>(UQLXTestOtherAbility::StaticClass()->GetDefaultObject())->InputAction = nullptr;

	UEnhancedInputComponent* Input = BuildOwnerInput();
	const TArray<FEnhancedInputActionEventBinding>& Bindings = Input->GetActionEventBindings();
	ASSERT_EQ(Bindings.Num(), 4) << "two per ability with an input action";
	// Bindings follow the order of the specs, with Started before Completed: 0 and 1 belong to the
	// push ability, 2 and 3 to the next one.
	EXPECT_EQ(Bindings[0].GetAction(), ActionOf(UQLXTestPushAbility::StaticClass()));
	EXPECT_EQ(Bindings[0].GetTriggerEvent(), ETriggerEvent::Started);
	EXPECT_EQ(Bindings[1].GetAction(), ActionOf(UQLXTestPushAbility::StaticClass()));
	EXPECT_EQ(Bindings[1].GetTriggerEvent(), ETriggerEvent::Completed);
	EXPECT_EQ(Bindings[2].GetAction(), ActionOf(UQLXTestAbility::StaticClass()));
	EXPECT_EQ(Bindings[3].GetTriggerEvent(), ETriggerEvent::Completed);

	EXPECT_EQ(Input->GetNumActionBindings(), 2);
	EXPECT_EQ(Input->GetActionBinding(0).GetActionName(), FName(TEXT("ConfirmInput")));
	EXPECT_EQ(Input->GetActionBinding(0).KeyEvent, IE_Pressed);
	EXPECT_TRUE(Input->GetActionBinding(0).bConsumeInput);
	EXPECT_EQ(Input->GetActionBinding(1).GetActionName(), FName(TEXT("CancelInput")));
	// The ids for confirm and cancel are set on the ability system during the same input set-up.
	EXPECT_EQ(Owner()->GenericConfirmInputID, 1);
	EXPECT_EQ(Owner()->GenericCancelInputID, 2);

	// The classic bindings reach the ability system's confirm and cancel.
	int32 Confirms = 0, Cancels = 0;
	Owner()->GenericLocalConfirmCallbacks.AddLambda([&] { ++Confirms; });
	Owner()->GenericLocalCancelCallbacks.AddLambda([&] { ++Cancels; });
	Input->RaiseAction(FName(TEXT("ConfirmInput")), IE_Pressed);
	Input->RaiseAction(FName(TEXT("CancelInput")), IE_Pressed);
	EXPECT_EQ(Confirms, 1);
	EXPECT_EQ(Cancels, 1);
	// No listener was added again after the first press, so a second press finds none and the
	// count stays at 1.
	Input->RaiseAction(FName(TEXT("ConfirmInput")), IE_Pressed);
	EXPECT_EQ(Confirms, 1) << "listeners are cleared before they run";

	// A non-enhanced input component gets the classic bindings and no action
	// bindings; the input binding component runs last (this client world has
	// no local player, which it says).
	UInputComponent* Classic = NewObject<UInputComponent>(OwnerCopy(), FName(TEXT("ClassicInput")));
	FOutputDeviceCapture Log;
	OwnerCopy()->SetupPlayerInputComponent(Classic);
	// Confirm and cancel are bound on the plain input component as well, since they do not need
	// the enhanced one.
	EXPECT_EQ(Classic->GetNumActionBindings(), 2);
	EXPECT_TRUE(Log.Contains(TEXT("Can't bind input for owner. Expected player to have a controller")));
}

TEST_F(CharacterNet, AbilitiesGrantedAfterTheInputWasBuiltGetNoBindingUntilItIsBuiltAgain)
{
	GrantList({Entry(UQLXTestPushAbility::StaticClass())});
	UEnhancedInputComponent* First = BuildOwnerInput();
	EXPECT_EQ(First->GetActionEventBindings().Num(), 2);
	Server()->GiveAbility(FGameplayAbilitySpec(UQLXTestPullAbility::StaticClass(), 1, 4, Pawn));
	// Bindings are made from the specs the owner holds, so the new one must have reached the
	// client before the input is rebuilt.
	ASSERT_TRUE(Session.TickUntil([this] { return Owner()->GetActivatableAbilities().Num() == 2; }, 30));
	// The existing component is not updated when a spec arrives; the new ability has no key until
	// the set-up runs again.
	EXPECT_EQ(First->GetActionEventBindings().Num(), 2);
	UEnhancedInputComponent* Second = NewObject<UEnhancedInputComponent>(OwnerCopy(), FName(TEXT("SecondInput")));
	FOutputDeviceCapture Quiet;
	OwnerCopy()->SetupPlayerInputComponent(Second);
	// Two abilities with two bindings each, on a component that started empty.
	EXPECT_EQ(Second->GetActionEventBindings().Num(), 4);
}

TEST_F(CharacterNet, APressOnTheOwningClientActivatesOnTheServer)
{
	GrantList({Entry(UQLXTestPushAbility::StaticClass()), Entry(UQLXTestPullAbility::StaticClass())});
	UEnhancedInputComponent* Input = BuildOwnerInput();
	ASSERT_EQ(Run(Input, ActionOf(UQLXTestPushAbility::StaticClass()), ETriggerEvent::Started), 1);
	Frames();
	// The test abilities share the counters read through UQLXTestAbility, so a push activation
	// shows up here too.
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1) << "server only: runs on the server alone";
	EXPECT_EQ(UQLXTestAbility::ClientActivations(), 0);
	const FGameplayAbilitySpec* Push = Server()->FindAbilitySpecFromClass(UQLXTestPushAbility::StaticClass());
	const FGameplayAbilitySpec* Pull = Server()->FindAbilitySpecFromClass(UQLXTestPullAbility::StaticClass());
	ASSERT_NE(Push, nullptr);
	ASSERT_NE(Pull, nullptr);
	EXPECT_TRUE(Push->IsActive());
	EXPECT_FALSE(Pull->IsActive()) << "each action presses its own slot";
	Run(Input, ActionOf(UQLXTestPushAbility::StaticClass()), ETriggerEvent::Completed);
	Frames();
	// The release is checked on the owner's spec, where the Completed binding clears the pressed
	// state.
	EXPECT_FALSE(Owner()->FindAbilitySpecFromClass(UQLXTestPushAbility::StaticClass())->InputPressed);
}

namespace
{
	// Sends ServerTryActivateAbility of Component from the client, skipping the client's own checks.
	void SendRawActivation(FNetTestSession& Session, int32 Client, UAbilitySystemComponent* Component, FGameplayAbilitySpecHandle Handle)
	{
		// Returning early from an ASSERT leaves only this helper, not the test that called it.
		UFunction* Function = Component->FindFunction(FName(TEXT("ServerTryActivateAbility")));
		ASSERT_NE(Function, nullptr);
		TArray<uint8> Parms;
		Parms.SetNumZeroed(Function->ParmsSize + 16);
		// Parameters must be constructed in the buffer before the handle is written, and destroyed
		// after the send. The other parameters keep their initial values.
		Function->InitializeParms(Parms.GetData());
		*Function->FindPropertyByName(FName(TEXT("AbilityToActivate")))->ContainerPtrToValuePtr<FGameplayAbilitySpecHandle>(Parms.GetData()) = Handle;
		// Goes straight to the client's net driver, so the ability system on that client has no
		// say and the server's answer alone is tested.
		Session.ClientDriver(Client)->ProcessRemoteFunction(Component, Function, Parms.GetData());
		Function->DestroyParms(Parms.GetData());
	}
}

TEST_F(CharacterNet, TheServerRefusesAnActivationFromAClientThatDoesNotOwnTheCharacter)
{
	GrantList({Entry(UQLXTestPushAbility::StaticClass())});
	// Taken from the server, because specs replicate to the owner only and client 1 has no handle
	// of its own to send.
	const FGameplayAbilitySpecHandle Handle = Server()->GetActivatableAbilities()[0].Handle;
	FOutputDeviceCapture Log;
	// Client 1 sends this on its copy of a character that belongs to client 0, so its connection
	// does not own the component.
	SendRawActivation(Session, 1, Other(), Handle);
	Frames();
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 0);
	EXPECT_FALSE(Server()->GetActivatableAbilities()[0].IsActive());

	// The owner's own request runs.
	SendRawActivation(Session, 0, Owner(), Handle);
	Frames();
	// The same handle sent the same way works for the owner, which shows that the earlier refusal
	// was about ownership and not about a malformed call.
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1);
}

// Abilities without a slot all carry input id None: each action activates its own ability only.
TEST_F(CharacterNet, EachAbilityWithoutASlotIsActivatedByItsOwnActionAlone)
{
	GrantList({Entry(UQLXTestAbility::StaticClass()), Entry(UQLXTestOtherAbility::StaticClass())});
	// Both specs must carry the same id, or the test would not show that a press picks its ability
	// by something other than the input id.
	ASSERT_EQ(Owner()->GetActivatableAbilities()[0].InputID, 13);
	ASSERT_EQ(Owner()->GetActivatableAbilities()[1].InputID, 13);
	UEnhancedInputComponent* Input = BuildOwnerInput();

	Run(Input, ActionOf(UQLXTestAbility::StaticClass()), ETriggerEvent::Started);
	Frames();
	// Holds on the owner through prediction and on the server through the request; the checks on
	// the other ability rule out a press that spread over the shared id.
	EXPECT_TRUE(Owner()->FindAbilitySpecFromClass(UQLXTestAbility::StaticClass())->IsActive());
	EXPECT_FALSE(Owner()->FindAbilitySpecFromClass(UQLXTestOtherAbility::StaticClass())->IsActive());
	EXPECT_EQ(UQLXTestAbility::ClientActivations(), 1) << "local predicted: once on the owner";
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1) << "and once on the server";
	EXPECT_FALSE(Server()->FindAbilitySpecFromClass(UQLXTestOtherAbility::StaticClass())->IsActive());

	Run(Input, ActionOf(UQLXTestAbility::StaticClass()), ETriggerEvent::Completed);
	EXPECT_FALSE(Owner()->FindAbilitySpecFromClass(UQLXTestAbility::StaticClass())->InputPressed);
	Run(Input, ActionOf(UQLXTestOtherAbility::StaticClass()), ETriggerEvent::Started);
	Frames();
	EXPECT_TRUE(Owner()->FindAbilitySpecFromClass(UQLXTestOtherAbility::StaticClass())->IsActive());
	// The counter was not reset between the presses and is shared by both abilities, so it now
	// holds one activation of each.
	EXPECT_EQ(UQLXTestAbility::ClientActivations(), 2);
}

// Each blocking tag refuses a press: on the server for a server-only ability, on the owner for a predicted one.
TEST_F(CharacterNet, APressIsRefusedWhileTheOwnerIsDeadOrStunned)
{
	// One ability runs on the server alone and the other is predicted on the owner, so the tags
	// are tested against both ways of activating.
	GrantList({Entry(UQLXTestPushAbility::StaticClass()), Entry(UQLXTestAbility::StaticClass())});
	UEnhancedInputComponent* Input = BuildOwnerInput();
	for (const TCHAR* Name : {TEXT("Player.State.Dead"), TEXT("Player.State.Stunned")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Name));
		UQLXTestAbility::ResetCounts();
		// Loose tags are not replicated by default, so each side gets its own; with one side
		// missing, only one of the two abilities would meet the tag where it is checked.
		Server()->AddLooseGameplayTag(Tag(Name));
		Owner()->AddLooseGameplayTag(Tag(Name));
		Run(Input, ActionOf(UQLXTestPushAbility::StaticClass()), ETriggerEvent::Started);
		Run(Input, ActionOf(UQLXTestAbility::StaticClass()), ETriggerEvent::Started);
		Frames();
		EXPECT_EQ(UQLXTestAbility::ServerActivations(), 0);
		EXPECT_EQ(UQLXTestAbility::ClientActivations(), 0);
		// Released even though nothing started, so the next pass begins with neither input held.
		Run(Input, ActionOf(UQLXTestPushAbility::StaticClass()), ETriggerEvent::Completed);
		Run(Input, ActionOf(UQLXTestAbility::StaticClass()), ETriggerEvent::Completed);
		// Loose tags are counted, so each add needs its own remove; one left over would also block
		// the final press.
		Server()->RemoveLooseGameplayTag(Tag(Name));
		Owner()->RemoveLooseGameplayTag(Tag(Name));
	}
	Run(Input, ActionOf(UQLXTestPushAbility::StaticClass()), ETriggerEvent::Started);
	Frames();
	// The last pass reset the counters and was refused, so this single activation comes from the
	// press after the loop.
	EXPECT_EQ(UQLXTestAbility::ServerActivations(), 1) << "without the tags the press runs";
}

TEST_F(CharacterNet, AttributesFromTheTableAndTheirNotifiesCarryThePreviousValue)
{
	UDataTable* Table = NewObject<UDataTable>(GetTransientPackage(), FName(TEXT("PlayerAttributes")));
	Table->SetRowStruct(FAttributeMetaData::StaticStruct());
	// The call returns a list of problems, so zero entries means that all rows were read. Rows are
	// named after the attribute set and the attribute, which is how a value finds its field.
	ASSERT_EQ(Table->CreateTableFromJSONString(TEXT(R"([
		{ "Name": "AttSet_Player.forcePower", "BaseValue": 50 },
		{ "Name": "AttSet_Player.maxForce", "BaseValue": 100 },
		{ "Name": "AttSet_Player.MaxAbilityPool", "BaseValue": 30 },
		{ "Name": "AttSet_Player.AbilityPool", "BaseValue": 10 },
		{ "Name": "AttSet_Player.PlayerHealth", "BaseValue": 75 }
	])")).Num(), 0);
	// The table is assigned to both copies by hand, so the client can initialise without waiting
	// for the server.
	Pawn->attributeDataTable = Table;
	OwnerCopy()->attributeDataTable = Table;

	// The client initialises its own attributes before anything arrives from the server.
	OwnerCopy()->InitCharacterAbilities();
	const UAttSet_Player* OwnerSet = Owner()->GetSet<UAttSet_Player>();
	ASSERT_NE(OwnerSet, nullptr);
	// The server has not been initialised yet, so the values on the owner can only come from the
	// client's own reading of the table.
	EXPECT_EQ(Server()->GetSet<UAttSet_Player>(), nullptr);
	EXPECT_EQ(OwnerSet->forcePower.GetCurrentValue(), 50.f);
	EXPECT_EQ(OwnerSet->PlayerHealth.GetBaseValue(), 75.f);
	EXPECT_FALSE(OwnerCopy()->AbilitiesGiven());

	// No abilities are listed; the call serves to initialise the server's attributes and let them
	// replicate. The owner is initialised a second time along the way and must keep its set.
	GrantList({});
	const UAttSet_Player* ServerSet = Server()->GetSet<UAttSet_Player>();
	ASSERT_NE(ServerSet, nullptr);
	// Compares pointers: the replicated set has to land in the object the client already made, or
	// pointers and listeners taken earlier would watch a stale one.
	EXPECT_EQ(Owner()->GetSet<UAttSet_Player>(), OwnerSet) << "the server's set is the client's own";
	EXPECT_EQ(ServerSet->forcePower.GetCurrentValue(), 50.f);
	EXPECT_EQ(ServerSet->MaxAbilityPool.GetCurrentValue(), 30.f);
	ASSERT_TRUE(Session.TickUntil([this] { return Other()->GetSet<UAttSet_Player>() != nullptr; }, 30)) << "sets replicate to every client";

	struct FHeard
	{
		FString Attribute;
		float Old, New;
	};
	TArray<FHeard> Heard;
	// Attribute is captured by value because the loop variable is gone when the delegate fires,
	// while Heard is captured by reference to collect from all five listeners.
	for (const FGameplayAttribute& Attribute : {UAttSet_Player::GetforcePowerAttribute(), UAttSet_Player::GetmaxForceAttribute(),
												UAttSet_Player::GetMaxAbilityPoolAttribute(), UAttSet_Player::GetAbilityPoolAttribute(),
												UAttSet_Player::GetPlayerHealthAttribute()})
		Owner()->GetGameplayAttributeValueChangeDelegate(Attribute).AddLambda(
			[&Heard, Attribute](const FOnAttributeChangeData& Data) { Heard.Add({Attribute.GetName(), Data.OldValue, Data.NewValue}); });

	Server()->SetNumericAttributeBase(UAttSet_Player::GetforcePowerAttribute(), 80.f);
	Server()->SetNumericAttributeBase(UAttSet_Player::GetPlayerHealthAttribute(), 20.f);
	ASSERT_TRUE(Session.TickUntil([&] { return Heard.Num() >= 2; }, 30));
	// Extra frames after the second notify give an unwanted third one time to arrive before the
	// count is checked.
	Frames();
	ASSERT_EQ(Heard.Num(), 2) << "only the changed attributes notify";
	EXPECT_EQ(Heard[0].Attribute, TEXT("forcePower"));
	// The old value must be the one held before replication overwrote the attribute: 50 to 80
	// here, and 75 to 20 for the health.
	EXPECT_EQ(Heard[0].Old, 50.f);
	EXPECT_EQ(Heard[0].New, 80.f);
	EXPECT_EQ(Heard[1].Attribute, TEXT("PlayerHealth"));
	EXPECT_EQ(Heard[1].Old, 75.f);
	EXPECT_EQ(Heard[1].New, 20.f);
	EXPECT_EQ(OwnerSet->forcePower.GetCurrentValue(), 80.f);
	EXPECT_EQ(Other()->GetSet<UAttSet_Player>()->PlayerHealth.GetBaseValue(), 20.f);

	// The server clamps; the owner receives the stored value.
	Server()->SetNumericAttributeBase(UAttSet_Player::GetAbilityPoolAttribute(), -4.f);
	ASSERT_TRUE(Session.TickUntil([&] { return Heard.Num() >= 3; }, 30));
	// The request for -4 is stored as 0, and that stored value is what replicates. The pool
	// started at 10, so the owner hears a change from 10.
	EXPECT_EQ(ServerSet->AbilityPool.GetCurrentValue(), 0.f);
	EXPECT_EQ(Heard[2].Attribute, TEXT("AbilityPool"));
	EXPECT_EQ(Heard[2].Old, 10.f);
}

// Each machine times the montage by its own world's game time.
TEST_F(CharacterNet, MontagesPlayedThroughTheCharacterEndByWorldTimeOnServerAndOwner)
{
	for (AQLXTestCharacter* Character : {static_cast<AQLXTestCharacter*>(Pawn), OwnerCopy()})
	{
		// Set on both copies by hand, so the server and the owner each get their own animation
		// instance.
		Character->GetMesh()->AnimClass = UZntAnimInstance::StaticClass();
		Character->GetMesh()->SetSkeletalMesh(MakeTestMesh());
		ASSERT_NE(Character->GetMesh()->GetAnimInstance(), nullptr);
	}
	UAnimMontage* Montage = MakeTestMontage(1.5f);
	// The returned duration already includes the play rate: 1.5 s at double speed lasts 0.75 s.
	EXPECT_EQ(Pawn->PlayAnimMontage(Montage, 2.f), 0.75f);
	EXPECT_EQ(OwnerCopy()->PlayAnimMontage(Montage, 2.f), 0.75f);
	UAnimInstance* ServerAnim = Pawn->GetMesh()->GetAnimInstance();
	UAnimInstance* OwnerAnim = OwnerCopy()->GetMesh()->GetAnimInstance();
	Session.TickFrames(2, 0.25f);
	// Two ticks make 0.5 s, which is still short of 0.75 s on both machines.
	EXPECT_TRUE(ServerAnim->Montage_IsPlaying(Montage));
	EXPECT_TRUE(OwnerAnim->Montage_IsPlaying(Montage));
	Session.Tick(0.25f);
	// The third tick brings the time to exactly 0.75 s, so a montage ends on reaching its length
	// and not only on passing it.
	EXPECT_FALSE(ServerAnim->Montage_IsPlaying(Montage));
	EXPECT_FALSE(OwnerAnim->Montage_IsPlaying(Montage));
}
