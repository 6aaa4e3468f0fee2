#pragma once

#include "Abilities/GameplayAbilityTypes.h"
#include "CoreMinimal.h"
#include "UObject/SubclassOf.h"
#include "UObject/Registration.h"

class UAbilitySystemComponent;
class UGameplayAbility;

// Names one granted ability on the server and on its owner alike. Handles
// are made only by the server's grant (a process-wide counter from 1) and
// reach the owner with the spec; INDEX_NONE is no handle.
struct FGameplayAbilitySpecHandle
{
	DECLARE_STRUCT_BODY(FGameplayAbilitySpecHandle)

	bool IsValid() const { return Handle != INDEX_NONE; }
	void GenerateNewHandle();
	bool operator==(const FGameplayAbilitySpecHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FGameplayAbilitySpecHandle& Other) const { return Handle != Other.Handle; }
	friend uint32 GetTypeHash(const FGameplayAbilitySpecHandle& SpecHandle) { return ::GetTypeHash(SpecHandle.Handle); }
	FString ToString() const { return IsValid() ? FString::FromInt(Handle) : FString(TEXT("Invalid")); }

	int32 Handle = INDEX_NONE;
};

// One granted ability. The reflected members (handle, ability, level, input
// id, source object) are what the server grants and the owner receives; the
// rest is this machine's own state of the spec and never travels.
struct FGameplayAbilitySpec
{
	DECLARE_STRUCT_BODY(FGameplayAbilitySpec)

	FGameplayAbilitySpec() = default;
	// A new spec with a fresh handle; Ability is the class default object of its class.
	FGameplayAbilitySpec(UGameplayAbility* InAbility, int32 InLevel = 1, int32 InInputID = INDEX_NONE, UObject* InSourceObject = nullptr);
	FGameplayAbilitySpec(TSubclassOf<UGameplayAbility> InAbilityClass, int32 InLevel = 1, int32 InInputID = INDEX_NONE,
						 UObject* InSourceObject = nullptr);

	FGameplayAbilitySpecHandle Handle;
	// The class default object of the ability's class.
	UGameplayAbility* Ability = nullptr;
	int32 Level = 1;
	// The input slot that activates it (an enum value as an integer); INDEX_NONE for none.
	int32 InputID = INDEX_NONE;
	// What granted it (a character, an item).
	UObject* SourceObject = nullptr;

	// --- This machine's state ---
	// Activations running now (instanced per execution may run several).
	uint8 ActiveCount = 0;
	// The input of InputID is held down.
	bool InputPressed = false;
	// The activation of the last (or running) activation.
	FGameplayAbilityActivationInfo ActivationInfo;
	// Instances of the ability made on this machine: at most one for
	// instanced-per-actor (made when the spec is given, kept until it is
	// removed), one per running activation for instanced-per-execution, none
	// for non-instanced. Kept alive by the owning component.
	TArray<UGameplayAbility*> NonReplicatedInstances;

	bool IsActive() const { return ActiveCount > 0; }
	// The instance of an instanced-per-actor ability; null otherwise.
	UGameplayAbility* GetPrimaryInstance() const;
	TArray<UGameplayAbility*> GetAbilityInstances() const { return NonReplicatedInstances; }
	FString GetDebugString() const;
};

// The specs an ability system holds, in grant order; every handle appears once.
struct FGameplayAbilitySpecContainer
{
	DECLARE_STRUCT_BODY(FGameplayAbilitySpecContainer)

	TArray<FGameplayAbilitySpec> Items;
	UAbilitySystemComponent* Owner = nullptr;

	void RegisterWithOwner(UAbilitySystemComponent* InOwner) { Owner = InOwner; }
};
