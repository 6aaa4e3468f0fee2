#pragma once

#include "Abilities/GameplayAbility.h"
#include "CoreMinimal.h"
#include "UObject/Registration.h"

class UZantorInputAction;

// Ability input slots. The character binds the enum by its reflected name and
// uses Confirm and Cancel as the generic confirm and cancel ids.
UENUM(BlueprintType)
enum class EQLXAbilityInputID : uint8
{
	Jump,
	Confirm,
	Cancel,
	PUSH,
	PULL,
	Ability3,
	Ability4,
	Ability5,
	Ability6,
	Ability7,
	Ability8,
	Ability9,
	Ability10,
	None,
};
QLX_DECLARE_ENUM(EQLXAbilityInputID)

// Base of the game's abilities: instanced per actor, blocked while the owner
// is dead or stunned, with the input slot and input action that activate it.
UCLASS()
class UQLXGameplayAbility : public UGameplayAbility
{
	DECLARE_CLASS_BODY(UQLXGameplayAbility, UGameplayAbility)
public:
	UQLXGameplayAbility();

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EQLXAbilityInputID AbilityInputID = EQLXAbilityInputID::None;
	// Data for content; no code reads it.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EQLXAbilityInputID AbilityID = EQLXAbilityInputID::None;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	UZantorInputAction* InputAction = nullptr;
	// Activate as soon as the ability has an avatar (when granted, and again when the avatar changes).
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool ActivateAbilityOnGranted = false;

	void OnAvatarSet(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec) override;
};
