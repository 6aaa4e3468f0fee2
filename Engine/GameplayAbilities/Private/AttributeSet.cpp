/*
 * Connects a reflected property with the float or FGameplayAttributeData it names inside an
 * attribute set. Reads, writes and data lookups go through Locate, which checks the set's class
 * before it computes an address. A write calls PreAttributeChange, stores the value, then calls
 * PostAttributeChange. Replicated values find their ability system through the set's outer and are
 * handed on to it.
 */
#include "AttributeSet.h"

#include "AbilitySystemComponent.h"
#include "AbilitySystemInterface.h"
#include "AbilitySystemLog.h"
#include "Engine/DataTable.h"
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"
#include "GameplayAbilitiesPackage.h"

#include <cmath>

IMPLEMENT_QLX_STRUCT(FGameplayAttributeData, GAMEPLAYABILITIES_PACKAGE)
{
	Builder.Property(QLX_MEMBER(BaseValue), CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(CurrentValue), CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

IMPLEMENT_QLX_STRUCT(FAttributeMetaData, GAMEPLAYABILITIES_PACKAGE)
{
	Builder.Property(QLX_MEMBER(BaseValue), CPF_Edit);
	Builder.Property(QLX_MEMBER(MinValue), CPF_Edit);
	Builder.Property(QLX_MEMBER(MaxValue), CPF_Edit);
	Builder.Property(QLX_MEMBER(DerivedAttributeInfo), CPF_Edit);
	Builder.Property(QLX_MEMBER(bCanStack), CPF_Edit);
}

IMPLEMENT_QLX_CLASS(UAttributeSet, GAMEPLAYABILITIES_PACKAGE, CLASS_DefaultToInstanced, nullptr) {}

FGameplayAttribute::FGameplayAttribute(FProperty* NewProperty)
{
	SetUProperty(NewProperty);
}

void FGameplayAttribute::SetUProperty(FProperty* NewProperty)
{
	// Owner and name are derived from the property, so the three change together, and a null
	// property clears them all.
	Attribute = NewProperty;
	AttributeOwner = NewProperty ? NewProperty->GetOwnerStruct() : nullptr;
	AttributeName = NewProperty ? NewProperty->GetName() : FString();
}

UClass* FGameplayAttribute::GetAttributeSetClass() const
{
	// Null when the property is declared outside a UAttributeSet class; Locate then fails and a
	// read gives 0.
	UClass* Class = Cast<UClass>(AttributeOwner);
	return Class && Class->IsChildOf(UAttributeSet::StaticClass()) ? Class : nullptr;
}

bool FGameplayAttribute::IsGameplayAttributeDataProperty(const FProperty* Property)
{
	const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
	return StructProperty && StructProperty->Struct && StructProperty->Struct->IsChildOf(FGameplayAttributeData::StaticStruct());
}

namespace
{
	// The attribute's storage in Set: a float property or the data struct; both null when Set is not of its class.
	bool Locate(const FProperty* Attribute, UClass* SetClass, const UAttributeSet* Set, float*& OutFloat, FGameplayAttributeData*& OutData)
	{
		OutFloat = nullptr;
		OutData = nullptr;
		// The property's offset only makes sense in an object of the declaring class. IsA also
		// accepts subclasses, so an inherited attribute is found in a derived set.
		if (!Attribute || !Set || !SetClass || !Set->IsA(SetClass)) return false;
		void* Value = const_cast<void*>(Attribute->ContainerPtrToValuePtr<void>(Set));
		if (FGameplayAttribute::IsGameplayAttributeDataProperty(Attribute))
			OutData = static_cast<FGameplayAttributeData*>(Value);
		else if (Attribute->GetKind() == EPropertyKind::Float)
			OutFloat = static_cast<float*>(Value);
		return OutFloat || OutData;
	}
}

float FGameplayAttribute::GetNumericValue(const UAttributeSet* Src) const
{
	float* Float = nullptr;
	FGameplayAttributeData* Data = nullptr;
	// A failed lookup reads as 0, which the caller cannot tell from a stored 0.
	if (!Locate(Attribute, GetAttributeSetClass(), Src, Float, Data)) return 0.f;
	return Data ? Data->GetCurrentValue() : *Float;
}

// NewValue goes in as the request and comes out as the value kept. If a set's PreAttributeChange
// lowers 150 to 100, 100 is stored and the caller's variable reads 100 as well.
void FGameplayAttribute::SetNumericValueChecked(float& NewValue, UAttributeSet* Dest) const
{
	float* Float = nullptr;
	FGameplayAttributeData* Data = nullptr;
	if (!Locate(Attribute, GetAttributeSetClass(), Dest, Float, Data))
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("Attribute %s is not an attribute of %s"), *GetName(), Dest ? *Dest->GetName() : TEXT("None"));
		return;
	}
	// Read before anything is stored, because it is both the fallback for a NaN and the old value
	// PostAttributeChange receives.
	const float OldValue = Data ? Data->GetCurrentValue() : *Float;
	Dest->PreAttributeChange(*this, NewValue);
	// Never stored: a NaN the set's adjustment let through keeps the old value.
	if (std::isnan(NewValue))
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("Attribute %s of %s refused a value that is not a number"), *GetName(), *Dest->GetName());
		NewValue = OldValue;
		return;
	}
	// Only the current value is written here; the base value of a data attribute stays as it was.
	if (Data)
		Data->SetCurrentValue(NewValue);
	else
		*Float = NewValue;
	Dest->PostAttributeChange(*this, OldValue, NewValue);
}

FGameplayAttributeData* FGameplayAttribute::GetGameplayAttributeData(UAttributeSet* Src) const
{
	float* Float = nullptr;
	FGameplayAttributeData* Data = nullptr;
	// Data stays null for a failed lookup and also for a plain float attribute, so callers have to
	// test the result.
	Locate(Attribute, GetAttributeSetClass(), Src, Float, Data);
	return Data;
}

void UAttributeSet::InitFromMetaDataTable(const UDataTable* DataTable)
{
	if (!DataTable) return;
	static const TCHAR* Context = TEXT("UAttribute::BindToMetaDataTable");
	for (FProperty* Property : GetClass()->GetProperties())
	{
		const bool bData = FGameplayAttribute::IsGameplayAttributeDataProperty(Property);
		if (!bData && Property->GetKind() != EPropertyKind::Float) continue;
		UStruct* Declaring = Property->GetOwnerStruct();
		// The row is keyed by the class that declares the property, not by the class of this set:
		// Health declared in a class named BaseSet is looked up as BaseSet.Health.
		const FString RowName = FString::Printf(TEXT("%s.%s"), Declaring ? *Declaring->GetName() : TEXT(""), *Property->GetName());
		const FAttributeMetaData* Row = DataTable->FindRow<FAttributeMetaData>(FName(*RowName), Context, false);
		// An attribute without a row keeps the value it already has.
		if (!Row) continue;
		if (bData)
		{
			FGameplayAttributeData* Data = Property->ContainerPtrToValuePtr<FGameplayAttributeData>(this);
			// Base and current start out equal, and they are written directly, so the change hooks
			// do not run during initialization.
			Data->SetBaseValue(Row->BaseValue);
			Data->SetCurrentValue(Row->BaseValue);
		}
		else
		{
			*Property->ContainerPtrToValuePtr<float>(this) = Row->BaseValue;
		}
	}
}

AActor* UAttributeSet::GetOwningActor() const
{
	// The outer may be a component, whose owner is then used, or the actor itself; anything else
	// gives null.
	if (UActorComponent* Component = Cast<UActorComponent>(GetOuter())) return Component->GetOwner();
	return Cast<AActor>(GetOuter());
}

UAbilitySystemComponent* UAttributeSet::GetOwningAbilitySystemComponent() const
{
	return GetAbilitySystemComponentFromActor(GetOwningActor());
}

FProperty* QLX::Private::FindAttributeProperty(UClass* Class, const TCHAR* Name)
{
	// A null class or an unknown name is logged and returned as null, from which
	// FGameplayAttribute builds an empty attribute.
	FProperty* Property = Class ? Class->FindPropertyByName(FName(Name)) : nullptr;
	if (!Property) UE_LOG(LogAbilitySystem, Error, TEXT("%s has no attribute %s"), Class ? *Class->GetName() : TEXT("None"), Name);
	return Property;
}

void QLX::Private::SetAttributeBase(UAbilitySystemComponent* Component, const FGameplayAttribute& Attribute, float NewValue)
{
	if (Component) Component->SetNumericAttributeBase(Attribute, NewValue);
}

void QLX::Private::AttributeRepNotify(UAttributeSet* Set, FProperty* Property, const FGameplayAttributeData& NewValue, const FGameplayAttributeData& OldValue)
{
	UAbilitySystemComponent* Component = Set ? Set->GetOwningAbilitySystemComponent() : nullptr;
	if (!Component || !Property)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("Attribute %s of %s arrived without an owning ability system"), Property ? *Property->GetName() : TEXT("None"),
			   Set ? *Set->GetName() : TEXT("None"));
		return;
	}
	Component->SetBaseAttributeValueFromReplication(FGameplayAttribute(Property), NewValue, OldValue);
}
