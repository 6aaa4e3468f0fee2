#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class AActor;
class UAbilitySystemComponent;

// Implemented by actors that have an ability system, so code finds it without a search.
class UAbilitySystemInterface : public UInterface
{
	DECLARE_CLASS_BODY(UAbilitySystemInterface, UInterface)
};

class IAbilitySystemInterface
{
	DECLARE_INTERFACE_BODY(UAbilitySystemInterface)
public:
	virtual ~IAbilitySystemInterface() = default;
	virtual UAbilitySystemComponent* GetAbilitySystemComponent() const = 0;
};

// The ability system of an actor: through the interface when it implements it, else its first component of that class.
UAbilitySystemComponent* GetAbilitySystemComponentFromActor(const AActor* Actor, bool bLookForComponent = true);
