#pragma once

#include "AbilitySystemComponent.h"
#include "AttributeSet.h"
#include "CoreMinimal.h"
#include "UObject/Registration.h"

// The player's attributes, each replicated with a notify that hands the new
// and the previous value to the owning ability system. forcePower is held
// within 0..maxForce and AbilityPool within 0..MaxAbilityPool.
UCLASS(DefaultToInstanced)
class UAttSet_Player : public UAttributeSet
{
	DECLARE_CLASS_BODY(UAttSet_Player, UAttributeSet)
public:
	UAttSet_Player() = default;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, ReplicatedUsing = OnRep_ForcePower)
	FGameplayAttributeData forcePower;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, ReplicatedUsing = OnRep_MaxForce)
	FGameplayAttributeData maxForce;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, ReplicatedUsing = OnRep_MaxAbilityPool)
	FGameplayAttributeData MaxAbilityPool;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, ReplicatedUsing = OnRep_AbilityPool)
	FGameplayAttributeData AbilityPool;
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, ReplicatedUsing = OnRep_PlayerHealth)
	FGameplayAttributeData PlayerHealth;

	GAMEPLAYATTRIBUTE_PROPERTY_GETTER(UAttSet_Player, forcePower)
	GAMEPLAYATTRIBUTE_PROPERTY_GETTER(UAttSet_Player, maxForce)
	GAMEPLAYATTRIBUTE_PROPERTY_GETTER(UAttSet_Player, MaxAbilityPool)
	GAMEPLAYATTRIBUTE_PROPERTY_GETTER(UAttSet_Player, AbilityPool)
	GAMEPLAYATTRIBUTE_PROPERTY_GETTER(UAttSet_Player, PlayerHealth)

	// forcePower and AbilityPool: below 0 or not a number gives 0, above their maximum gives the maximum.
	void PreAttributeChange(const FGameplayAttribute& Attribute, float& NewValue) override;

	UFUNCTION()
	virtual void OnRep_ForcePower(const FGameplayAttributeData& Previous);
	UFUNCTION()
	virtual void OnRep_MaxForce(const FGameplayAttributeData& Previous);
	UFUNCTION()
	virtual void OnRep_MaxAbilityPool(const FGameplayAttributeData& Previous);
	UFUNCTION()
	virtual void OnRep_AbilityPool(const FGameplayAttributeData& Previous);
	UFUNCTION()
	virtual void OnRep_PlayerHealth(const FGameplayAttributeData& Previous);
};
