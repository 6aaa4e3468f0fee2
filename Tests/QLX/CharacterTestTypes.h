#pragma once

#include "AbilityTask_WaitForNoFP.h"
#include "QLXGameplayAbility.h"
#include "UObject/Registration.h"

class UAnimMontage;
class USkeletalMesh;

// Types the character and ability tests drive, in "/Script/QLXTests".

// Stays active until ended; counts its activations and ends per machine.
class UQLXTestAbility : public UQLXGameplayAbility
{
	DECLARE_CLASS_BODY(UQLXTestAbility, UQLXGameplayAbility)
public:
	UQLXTestAbility() = default;
	void ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
						 const FGameplayAbilityActivationInfo ActivationInfo) override;
	void SetNetPolicy(EGameplayAbilityNetExecutionPolicy::Type Policy) { NetExecutionPolicy = Policy; }

	// Activations on servers and standalone worlds, and on clients.
	static int32& ServerActivations();
	static int32& ClientActivations();
	static void ResetCounts() { ServerActivations() = ClientActivations() = 0; }
};

// Activated as soon as it has an avatar.
class UQLXTestOnGrantedAbility : public UQLXTestAbility
{
	DECLARE_CLASS_BODY(UQLXTestOnGrantedAbility, UQLXTestAbility)
public:
	UQLXTestOnGrantedAbility() { ActivateAbilityOnGranted = true; }
};

// Slotted abilities: PUSH and PULL, server only, each with its own input action.
class UQLXTestPushAbility : public UQLXTestAbility
{
	DECLARE_CLASS_BODY(UQLXTestPushAbility, UQLXTestAbility)
public:
	UQLXTestPushAbility();
};
class UQLXTestPullAbility : public UQLXTestAbility
{
	DECLARE_CLASS_BODY(UQLXTestPullAbility, UQLXTestAbility)
public:
	UQLXTestPullAbility();
};
// A second ability without a slot.
class UQLXTestOtherAbility : public UQLXTestAbility
{
	DECLARE_CLASS_BODY(UQLXTestOtherAbility, UQLXTestAbility)
public:
	UQLXTestOtherAbility() = default;
};

// Counts OnEmptyFP.
class UQLXTestTaskListener : public UObject
{
	DECLARE_CLASS_BODY(UQLXTestTaskListener, UObject)
public:
	void HandleEmpty() { ++Calls; }
	int32 Calls = 0;
};

// A montage of that length (seconds) and blend-out time, with optional attribute curves.
UAnimMontage* MakeTestMontage(float Length, float BlendOut = 0.f);
// Three bones (root, spine, hand); LOD 0 has two sections whose bone maps share
// spine: {root, spine} and {hand, spine, root}; LOD 1 one section {spine}.
USkeletalMesh* MakeTestMesh();

#include "Characters/QLXCharacterBase.h"
#include "GameFramework/GameModeBase.h"

class UInputBindingComponent;

// The character base with its protected state reachable by the tests.
class AQLXTestCharacter : public AQLXCharacterBase
{
	DECLARE_CLASS_BODY(AQLXTestCharacter, AQLXCharacterBase)
public:
	AQLXTestCharacter() = default;
	TArray<FCharacterAbilityInfo>& Abilities() { return CharacterAbilities; }
	bool AbilitiesGiven() const { return CharacterAbilitiesGiven; }
	// The private sub-object, through reflection as content reads it.
	UInputBindingComponent* BindingComponent() const;
};

// Spawns an AQLXTestCharacter for each player.
class AQLXTestCharacterGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(AQLXTestCharacterGameMode, AGameModeBase)
public:
	AQLXTestCharacterGameMode();
};
