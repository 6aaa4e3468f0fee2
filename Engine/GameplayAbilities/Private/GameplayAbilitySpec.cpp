/*
 * Builds the specs that represent granted abilities and lists their reflected fields. Both
 * constructors store the ability's class default object and take a new handle, so two grants of
 * the same ability can be told apart.
 */
#include "GameplayAbilitySpec.h"

#include "Abilities/GameplayAbility.h"
#include "GameplayAbilitiesPackage.h"

IMPLEMENT_QLX_STRUCT(FGameplayAbilitySpecHandle, GAMEPLAYABILITIES_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Handle));
}

void FGameplayAbilitySpecHandle::GenerateNewHandle()
{
	// Game thread only, like every grant.
	static int32 GHandle = 0;
	// Handles run from 1 to 2147483647 and then start at 1 again, which avoids signed overflow and
	// never yields 0 or a negative number.
	GHandle = GHandle >= MAX_int32 ? 1 : GHandle + 1;
	Handle = GHandle;
}

// Only the granted fields are reflected: they are what the owner receives.
IMPLEMENT_QLX_STRUCT(FGameplayAbilitySpec, GAMEPLAYABILITIES_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Handle));
	Builder.Property(QLX_MEMBER(Ability));
	Builder.Property(QLX_MEMBER(Level));
	Builder.Property(QLX_MEMBER(InputID));
	Builder.Property(QLX_MEMBER(SourceObject));
}

// An instance passed in is replaced by its class default object. A null ability is kept as null
// and still uses up a handle.
FGameplayAbilitySpec::FGameplayAbilitySpec(UGameplayAbility* InAbility, int32 InLevel, int32 InInputID, UObject* InSourceObject)
	: Ability(InAbility ? InAbility->GetClass()->GetDefaultObject<UGameplayAbility>() : nullptr), Level(InLevel), InputID(InInputID),
	  SourceObject(InSourceObject)
{
	Handle.GenerateNewHandle();
}

FGameplayAbilitySpec::FGameplayAbilitySpec(TSubclassOf<UGameplayAbility> InAbilityClass, int32 InLevel, int32 InInputID, UObject* InSourceObject)
	: Ability(InAbilityClass ? InAbilityClass->GetDefaultObject<UGameplayAbility>() : nullptr), Level(InLevel), InputID(InInputID),
	  SourceObject(InSourceObject)
{
	Handle.GenerateNewHandle();
}

// Only the per-actor policy has one lasting instance; under the other policies, or before that
// instance exists, the result is null.
UGameplayAbility* FGameplayAbilitySpec::GetPrimaryInstance() const
{
	if (Ability && Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::InstancedPerActor && NonReplicatedInstances.Num() > 0)
		return NonReplicatedInstances[0];
	return nullptr;
}

FString FGameplayAbilitySpec::GetDebugString() const
{
	return FString::Printf(TEXT("(%s) handle %s level %d input %d"), Ability ? *Ability->GetClass()->GetName() : TEXT("None"), *Handle.ToString(),
						   Level, InputID);
}

IMPLEMENT_QLX_STRUCT(FGameplayAbilitySpecContainer, GAMEPLAYABILITIES_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Items), CPF_Transient);
}
