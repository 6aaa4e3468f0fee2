/*
 * Changes attribute base values and tells listeners about it. A local change stores the base, then
 * updates the current value through the owner and broadcasts old and new. A replicated change only
 * broadcasts. Listeners are kept in one list, searched by attribute.
 */
#include "GameplayEffect.h"

#include "AbilitySystemComponent.h"
#include "AbilitySystemLog.h"

#include <cmath>

void FActiveGameplayEffectsContainer::SetAttributeBaseValue(const FGameplayAttribute& Attribute, float NewBaseValue)
{
	// A NaN would pass every clamp (each comparison with it is false) and stay.
	if (std::isnan(NewBaseValue))
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("SetAttributeBaseValue: %s refused a value that is not a number"), *Attribute.GetName());
		return;
	}
	UAttributeSet* Set = Owner ? const_cast<UAttributeSet*>(Owner->GetAttributeSubobject(Attribute.GetAttributeSetClass())) : nullptr;
	if (!Set)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("SetAttributeBaseValue: no attribute set holds %s"), *Attribute.GetName());
		return;
	}
	// The base is stored before the update below broadcasts, so a listener that reads it sees the
	// new one. A plain float attribute has no separate base and is written only by that update.
	if (FGameplayAttributeData* Data = Attribute.GetGameplayAttributeData(Set)) Data->SetBaseValue(NewBaseValue);
	// Without modifiers the current value is the base value.
	InternalUpdateNumericalAttribute(Attribute, NewBaseValue);
}

float FActiveGameplayEffectsContainer::GetAttributeBaseValue(const FGameplayAttribute& Attribute) const
{
	const UAttributeSet* Set = Owner ? Owner->GetAttributeSubobject(Attribute.GetAttributeSetClass()) : nullptr;
	if (!Set) return 0.f;
	if (const FGameplayAttributeData* Data = Attribute.GetGameplayAttributeData(const_cast<UAttributeSet*>(Set))) return Data->GetBaseValue();
	// A plain float attribute serves as its own base value.
	return Attribute.GetNumericValue(Set);
}

void FActiveGameplayEffectsContainer::InternalUpdateNumericalAttribute(const FGameplayAttribute& Attribute, float NewValue)
{
	// Owner must not be null here, which SetAttributeBaseValue has already ensured. The old value
	// has to be read before the next line overwrites it.
	const float OldValue = Owner->GetNumericAttribute(Attribute);
	Owner->SetNumericAttribute_Internal(Attribute, NewValue);
	if (FOnGameplayAttributeValueChange* Delegate = FindDelegate(Attribute); Delegate && Delegate->IsBound())
	{
		FOnAttributeChangeData Data;
		Data.Attribute = Attribute;
		Data.NewValue = NewValue;
		Data.OldValue = OldValue;
		Delegate->Broadcast(Data);
	}
}

// Stores nothing itself; it passes the two given base values to the attribute's listeners.
void FActiveGameplayEffectsContainer::SetBaseAttributeValueFromReplication(const FGameplayAttribute& Attribute, float NewBaseValue, float OldBaseValue)
{
	if (FOnGameplayAttributeValueChange* Delegate = FindDelegate(Attribute); Delegate && Delegate->IsBound())
	{
		FOnAttributeChangeData Data;
		Data.Attribute = Attribute;
		Data.NewValue = NewBaseValue;
		Data.OldValue = OldBaseValue;
		Delegate->Broadcast(Data);
	}
}

FOnGameplayAttributeValueChange* FActiveGameplayEffectsContainer::FindDelegate(const FGameplayAttribute& Attribute)
{
	// Null means nobody has asked for this attribute's delegate yet, and broadcasts are then
	// skipped.
	for (FAttributeListener& Listener : AttributeValueChangeDelegates)
		if (Listener.Attribute == Attribute) return &Listener.Delegate;
	return nullptr;
}

FOnGameplayAttributeValueChange& FActiveGameplayEffectsContainer::GetGameplayAttributeValueChangeDelegate(const FGameplayAttribute& Attribute)
{
	// The entry is created on the first request and found again later, so listeners of one
	// attribute share one delegate.
	if (FOnGameplayAttributeValueChange* Found = FindDelegate(Attribute)) return *Found;
	FAttributeListener& Listener = AttributeValueChangeDelegates.AddDefaulted_GetRef();
	Listener.Attribute = Attribute;
	return Listener.Delegate;
}
