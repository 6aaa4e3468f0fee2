/*
 * Registers the player attributes with their replication notifies, and limits two of them before a
 * new current value is stored. A change made through the ability system passes PreAttributeChange,
 * which reads the matching maximum from this same set. A value arriving by replication reaches an
 * OnRep method instead, which passes it on to the ability system.
 */
#include "AttSet_Player.h"

#include "QLX.h"

#include <cmath>

// Replication is declared here: the five attributes replicate without a
// condition, and each notify runs when the value changed.
IMPLEMENT_QLX_CLASS(UAttSet_Player, QLX_PACKAGE, CLASS_DefaultToInstanced, nullptr)
{
	constexpr EPropertyFlags Flags = CPF_VisibleAnywhere | CPF_BlueprintReadOnlyVisible;
	// The notify is given as text, so it has to match a function registered further down; a rename
	// must change both.
	Builder.Property(QLX_MEMBER(forcePower), Flags).RepNotify(TEXT("OnRep_ForcePower"));
	Builder.Property(QLX_MEMBER(maxForce), Flags).RepNotify(TEXT("OnRep_MaxForce"));
	Builder.Property(QLX_MEMBER(MaxAbilityPool), Flags).RepNotify(TEXT("OnRep_MaxAbilityPool"));
	Builder.Property(QLX_MEMBER(AbilityPool), Flags).RepNotify(TEXT("OnRep_AbilityPool"));
	Builder.Property(QLX_MEMBER(PlayerHealth), Flags).RepNotify(TEXT("OnRep_PlayerHealth"));
	constexpr EFunctionFlags Notify = FUNC_Native | FUNC_Public;
	QLX_FUNCTION(OnRep_ForcePower, Notify, {TEXT("Previous")});
	QLX_FUNCTION(OnRep_MaxForce, Notify, {TEXT("Previous")});
	QLX_FUNCTION(OnRep_MaxAbilityPool, Notify, {TEXT("Previous")});
	QLX_FUNCTION(OnRep_AbilityPool, Notify, {TEXT("Previous")});
	QLX_FUNCTION(OnRep_PlayerHealth, Notify, {TEXT("Previous")});
}

namespace
{
	// Written so that a NaN gives 0: every comparison with it is false.
	float ClampToMaximum(float NewValue, float Maximum)
	{
		// Testing for "not at least 0" catches negatives and NaN in one branch; "NewValue < 0"
		// would let NaN through.
		if (!(NewValue >= 0.f)) return 0.f;
		// With a maximum of 100, 120 becomes 100 and 40 stays 40. While the maximum is still 0,
		// every value becomes 0.
		return FMath::Min(NewValue, Maximum);
	}
}

void UAttSet_Player::PreAttributeChange(const FGameplayAttribute& Attribute, float& NewValue)
{
	Super::PreAttributeChange(Attribute, NewValue);
	// The maxima and PlayerHealth match neither branch and keep the value they came with.
	if (Attribute == GetforcePowerAttribute())
		NewValue = ClampToMaximum(NewValue, maxForce.GetCurrentValue());
	else if (Attribute == GetAbilityPoolAttribute())
		NewValue = ClampToMaximum(NewValue, MaxAbilityPool.GetCurrentValue());
}

// The macro updates the base value in the ability system, so locally predicted modifiers stay
// applied on top.
void UAttSet_Player::OnRep_ForcePower(const FGameplayAttributeData& Previous) { GAMEPLAYATTRIBUTE_REPNOTIFY(UAttSet_Player, forcePower, Previous); }
void UAttSet_Player::OnRep_MaxForce(const FGameplayAttributeData& Previous) { GAMEPLAYATTRIBUTE_REPNOTIFY(UAttSet_Player, maxForce, Previous); }
void UAttSet_Player::OnRep_MaxAbilityPool(const FGameplayAttributeData& Previous) { GAMEPLAYATTRIBUTE_REPNOTIFY(UAttSet_Player, MaxAbilityPool, Previous); }
void UAttSet_Player::OnRep_AbilityPool(const FGameplayAttributeData& Previous) { GAMEPLAYATTRIBUTE_REPNOTIFY(UAttSet_Player, AbilityPool, Previous); }
void UAttSet_Player::OnRep_PlayerHealth(const FGameplayAttributeData& Previous) { GAMEPLAYATTRIBUTE_REPNOTIFY(UAttSet_Player, PlayerHealth, Previous); }
