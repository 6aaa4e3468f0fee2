#pragma once

#include "AttributeSet.h"
#include "CoreMinimal.h"

class UAbilitySystemComponent;

// What an attribute change listener hears.
struct FOnAttributeChangeData
{
	FGameplayAttribute Attribute;
	float NewValue = 0.f;
	float OldValue = 0.f;
};

DECLARE_MULTICAST_DELEGATE_OneParam(FOnGameplayAttributeValueChange, const FOnAttributeChangeData&);

// The active effects of an ability system. No effect is applied here yet:
// what it does is set base values (locally and from replication) and tell
// each attribute's listeners. Listeners are a flat array of (attribute,
// delegate); an attribute appears once.
struct FActiveGameplayEffectsContainer
{
	UAbilitySystemComponent* Owner = nullptr;

	void RegisterWithOwner(UAbilitySystemComponent* InOwner) { Owner = InOwner; }
	// Sets base and current value of the attribute and tells its listeners.
	void SetAttributeBaseValue(const FGameplayAttribute& Attribute, float NewBaseValue);
	float GetAttributeBaseValue(const FGameplayAttribute& Attribute) const;
	// A client received the attribute: its listeners hear the new and previous base value.
	void SetBaseAttributeValueFromReplication(const FGameplayAttribute& Attribute, float NewBaseValue, float OldBaseValue);
	FOnGameplayAttributeValueChange& GetGameplayAttributeValueChangeDelegate(const FGameplayAttribute& Attribute);

private:
	void InternalUpdateNumericalAttribute(const FGameplayAttribute& Attribute, float NewValue);
	FOnGameplayAttributeValueChange* FindDelegate(const FGameplayAttribute& Attribute);

	struct FAttributeListener
	{
		FGameplayAttribute Attribute;
		FOnGameplayAttributeValueChange Delegate;
	};
	TArray<FAttributeListener> AttributeValueChangeDelegates;
};
