/*
 * Registers the input slots and the ability base class, sets the defaults that derived abilities
 * inherit, and lets an ability start itself once it has an avatar.
 */
#include "QLXGameplayAbility.h"

#include "QLX.h"

#include "AbilitySystemComponent.h"
#include "GameplayTagContainer.h"
#include "ZantorInputAction.h"

IMPLEMENT_QLX_ENUM(EQLXAbilityInputID, QLX_PACKAGE)
{
	QLX_ENUM_VALUE(Jump);
	QLX_ENUM_VALUE(Confirm);
	QLX_ENUM_VALUE(Cancel);
	QLX_ENUM_VALUE(PUSH);
	QLX_ENUM_VALUE(PULL);
	QLX_ENUM_VALUE(Ability3);
	QLX_ENUM_VALUE(Ability4);
	QLX_ENUM_VALUE(Ability5);
	QLX_ENUM_VALUE(Ability6);
	QLX_ENUM_VALUE(Ability7);
	QLX_ENUM_VALUE(Ability8);
	QLX_ENUM_VALUE(Ability9);
	QLX_ENUM_VALUE(Ability10);
	QLX_ENUM_VALUE(None);
}

IMPLEMENT_QLX_CLASS(UQLXGameplayAbility, QLX_PACKAGE, CLASS_None, nullptr)
{
	constexpr EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property(QLX_MEMBER(AbilityInputID), Flags);
	Builder.Property(QLX_MEMBER(AbilityID), Flags);
	Builder.Property(QLX_MEMBER(InputAction), Flags);
	Builder.Property(QLX_MEMBER(ActivateAbilityOnGranted), Flags);
}

UQLXGameplayAbility::UQLXGameplayAbility()
{
	// One instance per actor serves repeated activations, so member values set in one activation
	// are still there in the next.
	InstancingPolicy = EGameplayAbilityInstancingPolicy::InstancedPerActor;
	// Either tag on the owner is enough to refuse activation. The tags are tested when an ability
	// is activated, so gaining one does not by itself end an ability already running.
	ActivationBlockedTags.AddTag(FGameplayTag::RequestGameplayTag(FName(TEXT("Player.State.Dead"))));
	ActivationBlockedTags.AddTag(FGameplayTag::RequestGameplayTag(FName(TEXT("Player.State.Stunned"))));
}

void UQLXGameplayAbility::OnAvatarSet(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec)
{
	Super::OnAvatarSet(ActorInfo, Spec);
	if (!ActivateAbilityOnGranted || !ActorInfo) return;
	// The component is held weakly, so Get can return null and nothing is activated then. The
	// false argument disallows remote activation: a side that may not run the ability locally does
	// not ask the other side to.
	if (UAbilitySystemComponent* AbilitySystem = ActorInfo->AbilitySystemComponent.Get())
		AbilitySystem->TryActivateAbility(Spec.Handle, false);
}
