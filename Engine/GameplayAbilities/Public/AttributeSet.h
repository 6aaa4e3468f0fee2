#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class AActor;
class UAbilitySystemComponent;

// One attribute's value: the base (permanent) and the current (base with
// temporary modifiers) value.
struct FGameplayAttributeData
{
	DECLARE_STRUCT_BODY(FGameplayAttributeData)

	FGameplayAttributeData() = default;
	FGameplayAttributeData(float DefaultValue) : BaseValue(DefaultValue), CurrentValue(DefaultValue) {}

	float GetCurrentValue() const { return CurrentValue; }
	void SetCurrentValue(float NewValue) { CurrentValue = NewValue; }
	float GetBaseValue() const { return BaseValue; }
	void SetBaseValue(float NewValue) { BaseValue = NewValue; }

	float BaseValue = 0.f;
	float CurrentValue = 0.f;
};

class UAttributeSet;
class UDataTable;

// A data table row that initialises one attribute: its base value. The other
// fields are data for content.
struct FAttributeMetaData
{
	DECLARE_STRUCT_BODY(FAttributeMetaData)

	float BaseValue = 0.f;
	float MinValue = 0.f;
	float MaxValue = 1.f;
	FString DerivedAttributeInfo;
	bool bCanStack = false;
};

// Names one attribute: a float or FGameplayAttributeData property of an
// attribute set class. Compares by property.
struct FGameplayAttribute
{
	FGameplayAttribute() = default;
	explicit FGameplayAttribute(FProperty* NewProperty);

	bool IsValid() const { return Attribute != nullptr; }
	FProperty* GetUProperty() const { return Attribute; }
	void SetUProperty(FProperty* NewProperty);
	// The attribute set class that declares it.
	UClass* GetAttributeSetClass() const;
	FString GetName() const { return AttributeName; }
	static bool IsGameplayAttributeDataProperty(const FProperty* Property);

	// The current value in that set (0 when the attribute is not of it).
	float GetNumericValue(const UAttributeSet* Src) const;
	// Sets the current value: the set's PreAttributeChange may change NewValue
	// first; a NaN after it is refused with a warning (NewValue becomes the old value).
	void SetNumericValueChecked(float& NewValue, UAttributeSet* Dest) const;
	FGameplayAttributeData* GetGameplayAttributeData(UAttributeSet* Src) const;

	bool operator==(const FGameplayAttribute& Other) const { return Attribute == Other.Attribute; }
	bool operator!=(const FGameplayAttribute& Other) const { return Attribute != Other.Attribute; }
	friend uint32 GetTypeHash(const FGameplayAttribute& InAttribute) { return ::GetTypeHash(static_cast<const void*>(InAttribute.Attribute)); }

	FString AttributeName;

private:
	FProperty* Attribute = nullptr;
	UStruct* AttributeOwner = nullptr;
};

// A group of attributes an ability system owns. Subclasses declare
// FGameplayAttributeData properties, replicate them with a rep-notify that
// uses GAMEPLAYATTRIBUTE_REPNOTIFY, and may adjust values in PreAttributeChange.
// The set's outer is the owner actor of its ability system.
class UAttributeSet : public UObject
{
	DECLARE_CLASS_BODY(UAttributeSet, UObject)
public:
	UAttributeSet() = default;

	bool IsSupportedForNetworking() const override { return true; }
	// A current value is about to change to NewValue, which may be adjusted here.
	virtual void PreAttributeChange(const FGameplayAttribute& Attribute, float& NewValue)
	{
		(void)Attribute, (void)NewValue;
	}
	virtual void PostAttributeChange(const FGameplayAttribute& Attribute, float OldValue, float NewValue)
	{
		(void)Attribute, (void)OldValue, (void)NewValue;
	}

	// Sets base and current value of each attribute that has a row
	// "<DeclaringClass>.<Attribute>" in the table of FAttributeMetaData rows.
	virtual void InitFromMetaDataTable(const UDataTable* DataTable);

	// The outer actor (or the owner of an outer component).
	AActor* GetOwningActor() const;
	// The ability system of the owning actor; null when it has none.
	UAbilitySystemComponent* GetOwningAbilitySystemComponent() const;
};

// The body of an attribute's rep-notify: hands the new and previous value to
// the owning ability system (a set without one logs a warning).
#define GAMEPLAYATTRIBUTE_REPNOTIFY(ClassName, PropertyName, OldValue)                                                                   \
	{                                                                                                                                      \
		static FProperty* ThisProperty = ::QLX::Private::FindAttributeProperty(ClassName::StaticClass(), TEXT(#PropertyName));            \
		::QLX::Private::AttributeRepNotify(this, ThisProperty, PropertyName, OldValue);                                                   \
	}

// Accessors of an attribute PropertyName of ClassName, for the set's body:
// the FGameplayAttribute, the current value, setting the base value through
// the owning ability system, and setting both values directly.
#define GAMEPLAYATTRIBUTE_PROPERTY_GETTER(ClassName, PropertyName)                                                              \
	static FGameplayAttribute Get##PropertyName##Attribute()                                                                   \
	{                                                                                                                          \
		static FProperty* Prop = ::QLX::Private::FindAttributeProperty(ClassName::StaticClass(), TEXT(#PropertyName));         \
		return FGameplayAttribute(Prop);                                                                                       \
	}
#define GAMEPLAYATTRIBUTE_VALUE_GETTER(PropertyName) \
	float Get##PropertyName() const { return PropertyName.GetCurrentValue(); }
#define GAMEPLAYATTRIBUTE_VALUE_SETTER(PropertyName)                                                           \
	void Set##PropertyName(float NewVal)                                                                       \
	{                                                                                                          \
		if (UAbilitySystemComponent* AbilityComp = GetOwningAbilitySystemComponent())                          \
			::QLX::Private::SetAttributeBase(AbilityComp, Get##PropertyName##Attribute(), NewVal);            \
	}
#define GAMEPLAYATTRIBUTE_VALUE_INITTER(PropertyName) \
	void Init##PropertyName(float NewVal)             \
	{                                                 \
		PropertyName.SetBaseValue(NewVal);            \
		PropertyName.SetCurrentValue(NewVal);         \
	}

namespace QLX::Private
{
	void SetAttributeBase(UAbilitySystemComponent* Component, const FGameplayAttribute& Attribute, float NewValue);
	FProperty* FindAttributeProperty(UClass* Class, const TCHAR* Name);
	void AttributeRepNotify(UAttributeSet* Set, FProperty* Property, const FGameplayAttributeData& NewValue, const FGameplayAttributeData& OldValue);
}
