/*
 * Finds an actor's ability system by asking the actor's interface first and then, if the caller
 * allows it, searching its components.
 */
#include "AbilitySystemInterface.h"

#include "AbilitySystemComponent.h"
#include "GameFramework/Actor.h"
#include "GameplayAbilitiesPackage.h"

IMPLEMENT_QLX_CLASS(UAbilitySystemInterface, GAMEPLAYABILITIES_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr) {}

UAbilitySystemComponent* GetAbilitySystemComponentFromActor(const AActor* Actor, bool bLookForComponent)
{
	if (!Actor) return nullptr;
	// The interface's answer is final, so a null from it skips the component search.
	if (const IAbilitySystemInterface* Interface = Cast<IAbilitySystemInterface>(Actor)) return Interface->GetAbilitySystemComponent();
	return bLookForComponent ? Actor->FindComponentByClass<UAbilitySystemComponent>() : nullptr;
}
