/*
 * Checks the ability module's classes, structs, functions and properties purely through
 * reflection, with no session or running component. Expected names, flags and replication settings
 * sit in small tables, and loops look them up and compare. A renamed member or a changed specifier
 * therefore fails here by name, before content or network peers trip over it.
 */
#include "Abilities/GameplayAbility.h"
#include "Abilities/Tasks/AbilityTask.h"
#include "AbilitySystemComponent.h"
#include "AbilitySystemInterface.h"
#include "AttributeSet.h"

#include <gtest/gtest.h>

// The reflected names content and the wire rely on.
TEST(AbilityReflection, TypesLiveInTheModulesPackage)
{
	// The lookup finds objects already registered, by full path and without the U prefix, and
	// loads nothing.
	for (const TCHAR* Path : {TEXT("/Script/GameplayAbilities.AbilitySystemComponent"), TEXT("/Script/GameplayAbilities.GameplayAbility"),
							  TEXT("/Script/GameplayAbilities.AttributeSet"), TEXT("/Script/GameplayAbilities.AbilityTask"),
							  TEXT("/Script/GameplayAbilities.AbilitySystemInterface")})
		EXPECT_NE(FindObject<UClass>(nullptr, Path), nullptr) << FString(Path).ToUtf8();
	EXPECT_TRUE(UAbilitySystemInterface::StaticClass()->HasAnyClassFlags(CLASS_Interface));
	// Structs are reached through their C++ types and their path is checked instead. The dot
	// ending the prefix keeps a package whose name merely starts the same from matching.
	for (UScriptStruct* Struct : {FGameplayAbilitySpec::StaticStruct(), FGameplayAbilitySpecHandle::StaticStruct(), FGameplayAttributeData::StaticStruct(),
								  FAttributeMetaData::StaticStruct(), FPredictionKey::StaticStruct(), FGameplayAbilityActivationInfo::StaticStruct()})
		EXPECT_TRUE(Struct->GetPathName().StartsWith(TEXT("/Script/GameplayAbilities."))) << Struct->GetPathName().ToUtf8();
}

namespace
{
	// A remote call and the flag for the side it must run on.
	struct FCallRow
	{
		const TCHAR* Name;
		EFunctionFlags Side;
	};
}

TEST(AbilityReflection, RemoteCallsAreReliableAndGoTheirWay)
{
	const FCallRow Rows[] = {
		{TEXT("ServerTryActivateAbility"), FUNC_NetServer}, {TEXT("ClientTryActivateAbility"), FUNC_NetClient},
		{TEXT("ClientActivateAbilityFailed"), FUNC_NetClient}, {TEXT("ClientActivateAbilitySucceed"), FUNC_NetClient},
		{TEXT("ServerEndAbility"), FUNC_NetServer}, {TEXT("ClientEndAbility"), FUNC_NetClient},
		{TEXT("ServerCancelAbility"), FUNC_NetServer}, {TEXT("ClientCancelAbility"), FUNC_NetClient},
	};
	for (const FCallRow& Row : Rows)
	{
		UFunction* Function = UAbilitySystemComponent::StaticClass()->FindFunctionByName(FName(Row.Name));
		ASSERT_NE(Function, nullptr) << FString(Row.Name).ToUtf8();
		// Asks for the three flags together; testing for any one of them would let an unreliable
		// call, or one going the wrong way, pass.
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Net | FUNC_NetReliable | Row.Side)) << FString(Row.Name).ToUtf8();
	}
	EXPECT_TRUE(UAbilitySystemComponent::StaticClass()->FindFunctionByName(FName(TEXT("ServerTryActivateAbility")))->HasAnyFunctionFlags(FUNC_NetValidate));
	// What content calls.
	for (const TCHAR* Name : {TEXT("LocalInputConfirm"), TEXT("LocalInputCancel"), TEXT("TryActivateAbilityByClass")})
	{
		UFunction* Function = UAbilitySystemComponent::StaticClass()->FindFunctionByName(FName(Name));
		ASSERT_NE(Function, nullptr) << FString(Name).ToUtf8();
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable));
		// These run on the machine that calls them, so turning one into a remote call would be a
		// mistake.
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_Net));
	}
}

TEST(AbilityReflection, ReplicatedPropertiesAndTheirConditions)
{
	// One replicated property with its expected condition and notify function. A null Notify means
	// there must be none, which is compared as the empty FName.
	struct FRow
	{
		UClass* Class;
		const TCHAR* Name;
		ELifetimeCondition Condition;
		const TCHAR* Notify;
	};
	const FRow Rows[] = {
		{UAbilitySystemComponent::StaticClass(), TEXT("ReplicatedActivatableAbilities"), COND_ReplayOrOwner, TEXT("OnRep_ActivateAbilities")},
		{UAbilitySystemComponent::StaticClass(), TEXT("SpawnedAttributes"), COND_None, nullptr},
		{UAbilitySystemComponent::StaticClass(), TEXT("BlockedAbilityBindings"), COND_OwnerOnly, nullptr},
	};
	for (const FRow& Row : Rows)
	{
		FProperty* Property = Row.Class->FindPropertyByName(FName(Row.Name));
		ASSERT_NE(Property, nullptr) << FString(Row.Name).ToUtf8();
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_Net)) << FString(Row.Name).ToUtf8();
		// A looser condition would pass the flag check above and still send the owner's specs to
		// other clients, so the condition is compared exactly.
		EXPECT_EQ(Property->RepCondition, Row.Condition) << FString(Row.Name).ToUtf8();
		EXPECT_EQ(Property->RepNotifyFunc, Row.Notify ? FName(Row.Notify) : FName()) << FString(Row.Name).ToUtf8();
	}
	// The machine's own list and the spec's own state never travel.
	EXPECT_FALSE(UAbilitySystemComponent::StaticClass()->FindPropertyByName(FName(TEXT("ActivatableAbilities")))->HasAnyPropertyFlags(CPF_Net));
	TArray<FString> SpecFields;
	for (FProperty* Property : FGameplayAbilitySpec::StaticStruct()->GetProperties()) SpecFields.Add(Property->GetName());
	// Exact names in exact order, so adding a reflected field to the spec fails here. Run state
	// such as ActiveCount and InputPressed is absent, which leaves it to each machine.
	EXPECT_EQ(SpecFields, (TArray<FString>{TEXT("Handle"), TEXT("Ability"), TEXT("Level"), TEXT("InputID"), TEXT("SourceObject")}));
	// These three check that the names exist, not their types or values.
	EXPECT_NE(UGameplayAbility::StaticClass()->FindPropertyByName(FName(TEXT("ActivationBlockedTags"))), nullptr);
	EXPECT_NE(UGameplayAbility::StaticClass()->FindPropertyByName(FName(TEXT("InstancingPolicy"))), nullptr);
	EXPECT_NE(UGameplayAbility::StaticClass()->FindPropertyByName(FName(TEXT("NetExecutionPolicy"))), nullptr);
}
