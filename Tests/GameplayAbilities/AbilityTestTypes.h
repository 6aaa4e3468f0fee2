#pragma once

#include "Abilities/GameplayAbility.h"
#include "Abilities/Tasks/AbilityTask.h"
#include "AbilitySystemComponent.h"
#include "AbilitySystemInterface.h"
#include "AttributeSet.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "UObject/Registration.h"

// Types the ability tests drive, in "/Script/GameplayAbilitiesTests".

// What the test abilities did, in order, as "<Side> <Event> <Class>" with
// Side Server, Client or Standalone (the world of the ability system).
struct FAbilityTestLog
{
	static TArray<FString>& Lines();
	static void Reset() { Lines().Reset(); }
	static int32 Count(const FString& Line);
	static void Add(const UObject* Context, const TCHAR* Event, const UObject* Ability);
};

// Input slots of the tests, as a character would name them.
enum class ETestAbilityInputID : uint8
{
	Jump,
	Confirm,
	Cancel,
	Fire,
	Dash,
	None = 13,
};
QLX_DECLARE_ENUM(ETestAbilityInputID)

// Stays active until ended; logs activation, end, input and avatar changes.
class UTestAbility : public UGameplayAbility
{
	DECLARE_CLASS_BODY(UTestAbility, UGameplayAbility)
public:
	UTestAbility();
	void ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
						 const FGameplayAbilityActivationInfo ActivationInfo) override;
	void EndAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
					const FGameplayAbilityActivationInfo ActivationInfo, bool bReplicateEndAbility, bool bWasCancelled) override;
	void OnAvatarSet(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec) override;
	void InputPressed(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
					  const FGameplayAbilityActivationInfo ActivationInfo) override;
	void InputReleased(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
					   const FGameplayAbilityActivationInfo ActivationInfo) override;
	void SetPolicies(EGameplayAbilityInstancingPolicy::Type Instancing, EGameplayAbilityNetExecutionPolicy::Type Net)
	{
		InstancingPolicy = Instancing;
		NetExecutionPolicy = Net;
	}
};

// One class per net execution policy (instanced per actor).
class ULocalOnlyAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(ULocalOnlyAbility, UTestAbility)
public:
	ULocalOnlyAbility();
};
class ULocalPredictedAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(ULocalPredictedAbility, UTestAbility)
public:
	ULocalPredictedAbility();
};
class UServerInitiatedAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(UServerInitiatedAbility, UTestAbility)
public:
	UServerInitiatedAbility();
};
class UServerOnlyAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(UServerOnlyAbility, UTestAbility)
public:
	UServerOnlyAbility();
};
// Server only and not instanced: the server's own activation runs on the class default.
class UNonInstancedServerOnlyAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(UNonInstancedServerOnlyAbility, UTestAbility)
public:
	UNonInstancedServerOnlyAbility();
};
// Instancing variants (local predicted).
class UNonInstancedAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(UNonInstancedAbility, UTestAbility)
public:
	UNonInstancedAbility();
};
class UPerExecutionAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(UPerExecutionAbility, UTestAbility)
public:
	UPerExecutionAbility();
};
// Ends in its own activation (server only, instanced per actor): the benchmark's kind.
class UInstantAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(UInstantAbility, UTestAbility)
public:
	UInstantAbility();
	void ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
						 const FGameplayAbilityActivationInfo ActivationInfo) override;
};

// Blocked by the tags "Test.State.Dead" and "Test.State.Stunned" (local predicted, instanced per actor).
class UBlockedAbility : public UTestAbility
{
	DECLARE_CLASS_BODY(UBlockedAbility, UTestAbility)
public:
	UBlockedAbility();
};

// A tag of the tests, added to the tag manager on first use.
FGameplayTag TestTag(const TCHAR* Name);

// A task that logs its activation and end.
class UTestAbilityTask : public UAbilityTask
{
	DECLARE_CLASS_BODY(UTestAbilityTask, UAbilityTask)
public:
	UTestAbilityTask() = default;
	void Activate() override { ++Activations; }
	int32 Activations = 0;
	bool bOwnerFinished = false;

protected:
	void OnDestroy(bool bInOwnerFinished) override
	{
		bOwnerFinished = bInOwnerFinished;
		Super::OnDestroy(bInOwnerFinished);
	}
};

// Health (clamped to 0..MaxHealth) and MaxHealth, replicated with notifies that take the previous value.
class UTestAttributeSet : public UAttributeSet
{
	DECLARE_CLASS_BODY(UTestAttributeSet, UAttributeSet)
public:
	UTestAttributeSet() = default;
	FGameplayAttributeData Health = 100.f;
	FGameplayAttributeData MaxHealth = 100.f;

	void PreAttributeChange(const FGameplayAttribute& Attribute, float& NewValue) override;
	void OnRep_Health(const FGameplayAttributeData& Previous);
	void OnRep_MaxHealth(const FGameplayAttributeData& Previous);
	GAMEPLAYATTRIBUTE_PROPERTY_GETTER(UTestAttributeSet, Health)
	GAMEPLAYATTRIBUTE_VALUE_GETTER(Health)
	GAMEPLAYATTRIBUTE_VALUE_SETTER(Health)
	GAMEPLAYATTRIBUTE_VALUE_INITTER(Health)
	GAMEPLAYATTRIBUTE_PROPERTY_GETTER(UTestAttributeSet, MaxHealth)
	TArray<FString> Notifies;
};

// A pawn with an ability system, found through the interface.
class AAbilityTestPawn : public APawn, public IAbilitySystemInterface
{
	DECLARE_CLASS_BODY(AAbilityTestPawn, APawn)
public:
	AAbilityTestPawn();
	UAbilitySystemComponent* GetAbilitySystemComponent() const override { return AbilitySystem; }
	void PossessedBy(AController* NewController) override;
	UAbilitySystemComponent* AbilitySystem = nullptr;
};

// Spawns an AAbilityTestPawn for each player.
class AAbilityTestGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(AAbilityTestGameMode, AGameModeBase)
public:
	AAbilityTestGameMode();
};
