#pragma once

#include "AbilitySystemInterface.h"
#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "GameplayAbilitySpec.h"
#include "QLXGameplayAbility.h"
#include "SubSystems/Collision/CollisionProviderInterface.h"
#include "UObject/Registration.h"

class UAbilitySystemComponent;
class UDataTable;
class UInputBindingComponent;
class UInputComponent;
class UPhysicsAsset;
struct FGameplayAbilityInputBinds;

// One grantable ability of a character. The display name and description are data for content.
USTRUCT(BlueprintType)
struct FCharacterAbilityInfo
{
	DECLARE_STRUCT_BODY(FCharacterAbilityInfo)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TSubclassOf<UQLXGameplayAbility> AbilityClassRef;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 AbilityLevel = 1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString AbilityDisplayName = TEXT("DISPLAY_NAME");
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString AbilityDescription = TEXT("DESCRIPTION");
};

// Base of the game's player characters: the ability system ("AbilitySystem")
// with the abilities of CharacterAbilities granted on the server, their
// activation bound to input on the owning client, the input binding
// component ("InputBindingComponent"), montages and bone maps.
UCLASS(Config = Game)
class AQLXCharacterBase : public ACharacter, public IAbilitySystemInterface, public ICollisionProviderInterface
{
	DECLARE_CLASS_BODY(AQLXCharacterBase, ACharacter)
public:
	AQLXCharacterBase();

	void BeginPlay() override;
	void PossessedBy(AController* NewController) override;
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	// Plays from the start whatever StartSectionName says; the montage's length at the rate, 0 when nothing plays.
	float PlayAnimMontage(UAnimMontage* AnimMontage, float InPlayRate = 1.f, FName StartSectionName = NAME_None) override;
	// Stops that montage, if it plays, with its own blend-out time; no montage stops nothing.
	void StopAnimMontage(UAnimMontage* AnimMontage = nullptr) override;

	UAbilitySystemComponent* GetAbilitySystemComponent() const override { return AbilitySystem; }

	// Once: the attributes from attributeDataTable, the abilities (with
	// authority), then the actor info with this character as owner and avatar.
	UFUNCTION(BlueprintCallable)
	void InitCharacterAbilities();
	// The bone indices that the render sections of that level of detail use, each once, in order of first use.
	UFUNCTION(BlueprintCallable)
	TArray<int32> GetBoneMapAllSections(const int32 LODIndex);
	// The mesh asset's shadow physics asset becomes its physics asset, or pAsset (every user of the asset sees it).
	UFUNCTION(BlueprintCallable)
	void InitShadowPhysicsAsset();
	UFUNCTION(BlueprintCallable)
	void SetShadowPhysicsAsset(UPhysicsAsset* pAsset);

	// Removes (with authority) the abilities this character granted from its list.
	virtual void RemoveCharacterAbilities();
	// Grants (with authority) every entry of CharacterAbilities that names a class.
	virtual void AddCharacterAbilities();

	UPROPERTY(VisibleDefaultsOnly, BlueprintReadOnly, Instanced)
	UAbilitySystemComponent* AbilitySystem = nullptr;
	UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
	UDataTable* attributeDataTable = nullptr;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FCharacterAbilityInfo> CharacterAbilities;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool CharacterAbilitiesGiven = false;

private:
	void BindAbilityActivationToInput(UInputComponent* PlayerInputComponent, const FGameplayAbilityInputBinds& BindInfo);
	// Input of one ability granted without a slot: it alone is pressed or released.
	void AbilitySpecLocalInputPressed(FGameplayAbilitySpecHandle Handle);
	void AbilitySpecLocalInputReleased(FGameplayAbilitySpecHandle Handle);

	UPROPERTY(VisibleDefaultsOnly, BlueprintReadOnly, Instanced)
	UInputBindingComponent* InputBindingComponent = nullptr;
};
