/*
 * Registers the ability enums and the small structs that travel with an activation, and works out
 * who owns and controls an ability. InitFromActor fills the actor info from an owner and an
 * avatar, finding the player controller along the owner chain and the components on the avatar.
 * The locality questions are answered from that cached controller first, so the info must be
 * initialised again when control changes. Prediction keys come from a counter that the caller
 * keeps.
 */
#include "Abilities/GameplayAbilityTypes.h"

#include "AbilitySystemComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/MovementComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameplayAbilitiesPackage.h"
#include "GameplayPrediction.h"

// The enum is a Type inside a namespace, so its full registered name is given separately.
IMPLEMENT_QLX_ENUM_NAMED(EGameplayAbilityInstancingPolicy::Type, EGameplayAbilityInstancingPolicy, GAMEPLAYABILITIES_PACKAGE,
						 TEXT("EGameplayAbilityInstancingPolicy::Type"))
{
	QLX_ENUM_VALUE(NonInstanced);
	QLX_ENUM_VALUE(InstancedPerActor);
	QLX_ENUM_VALUE(InstancedPerExecution);
}

IMPLEMENT_QLX_ENUM_NAMED(EGameplayAbilityNetExecutionPolicy::Type, EGameplayAbilityNetExecutionPolicy, GAMEPLAYABILITIES_PACKAGE,
						 TEXT("EGameplayAbilityNetExecutionPolicy::Type"))
{
	QLX_ENUM_VALUE(LocalPredicted);
	QLX_ENUM_VALUE(LocalOnly);
	QLX_ENUM_VALUE(ServerInitiated);
	QLX_ENUM_VALUE(ServerOnly);
}

IMPLEMENT_QLX_ENUM_NAMED(EGameplayAbilityActivationMode::Type, EGameplayAbilityActivationMode, GAMEPLAYABILITIES_PACKAGE,
						 TEXT("EGameplayAbilityActivationMode::Type"))
{
	QLX_ENUM_VALUE(Authority);
	QLX_ENUM_VALUE(NonAuthority);
	QLX_ENUM_VALUE(Predicting);
	QLX_ENUM_VALUE(Confirmed);
	QLX_ENUM_VALUE(Rejected);
}

IMPLEMENT_QLX_STRUCT(FPredictionKey, GAMEPLAYABILITIES_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Current));
}

// Advances the caller's counter and returns its new value. 0 gives 1, 7 gives 8, and 32767 goes
// back to 1, so a new key is in the range 1 to 32767 and the int16 does not overflow.
FPredictionKey FPredictionKey::CreateNewPredictionKey(int16& InOutLastKey)
{
	InOutLastKey = InOutLastKey >= 32767 || InOutLastKey < 0 ? int16(1) : int16(InOutLastKey + 1);
	FPredictionKey Key;
	Key.Current = InOutLastKey;
	return Key;
}

IMPLEMENT_QLX_STRUCT(FGameplayAbilityActivationInfo, GAMEPLAYABILITIES_PACKAGE)
{
	Builder.Property(QLX_MEMBER(ActivationMode));
	Builder.Property(QLX_MEMBER(bCanBeEndedByOtherInstance));
	Builder.Property(QLX_MEMBER(PredictionKeyWhenActivated));
}

// A null actor counts as NonAuthority.
FGameplayAbilityActivationInfo::FGameplayAbilityActivationInfo(AActor* InActor)
{
	ActivationMode = InActor && InActor->GetLocalRole() == ROLE_Authority ? EGameplayAbilityActivationMode::Authority
																		  : EGameplayAbilityActivationMode::NonAuthority;
}

// Sets the mode as well as the key, so a caller that wants just the key stored must set its own
// mode afterwards.
void FGameplayAbilityActivationInfo::SetPredicting(FPredictionKey PredictionKey)
{
	ActivationMode = EGameplayAbilityActivationMode::Predicting;
	PredictionKeyWhenActivated = PredictionKey;
}

void FGameplayAbilityActorInfo::InitFromActor(AActor* InOwnerActor, AActor* InAvatarActor, UAbilitySystemComponent* InAbilitySystemComponent)
{
	OwnerActor = InOwnerActor;
	AvatarActor = InAvatarActor;
	AbilitySystemComponent = InAbilitySystemComponent;
	PlayerController = nullptr;
	// The first controller, or pawn with a controller, up the owner chain.
	for (AActor* Test = InOwnerActor; Test; Test = Test->GetOwner())
	{
		if (AController* Controller = Cast<AController>(Test))
		{
			// The cast gives null for a controller that is not a player's, and the walk still
			// stops: such an owner has no player controller.
			PlayerController = Cast<APlayerController>(Controller);
			break;
		}
		if (APawn* Pawn = Cast<APawn>(Test))
		{
			PlayerController = Cast<APlayerController>(Pawn->GetController());
			break;
		}
	}
	SetAvatarActor(InAvatarActor);
}

// Looks up the mesh and movement component once and caches them. Both become null along with the
// avatar.
void FGameplayAbilityActorInfo::SetAvatarActor(AActor* InAvatarActor)
{
	AvatarActor = InAvatarActor;
	SkeletalMeshComponent = InAvatarActor ? InAvatarActor->FindComponentByClass<USkeletalMeshComponent>() : nullptr;
	MovementComponent = InAvatarActor ? InAvatarActor->FindComponentByClass<UMovementComponent>() : nullptr;
}

// Leaves AbilitySystemComponent set, as the info still belongs to that component.
void FGameplayAbilityActorInfo::ClearActorInfo()
{
	OwnerActor = nullptr;
	AvatarActor = nullptr;
	PlayerController = nullptr;
	SkeletalMeshComponent = nullptr;
	MovementComponent = nullptr;
}

// The player controller decides when there is one. Otherwise an owner pawn does: a controller that
// is not local means no. With neither, the machine with authority counts as in control, so an
// uncontrolled actor's abilities run on the server.
bool FGameplayAbilityActorInfo::IsLocallyControlled() const
{
	if (const APlayerController* PC = PlayerController.Get()) return PC->IsLocalController();
	if (const APawn* OwnerPawn = Cast<APawn>(OwnerActor.Get()))
	{
		if (OwnerPawn->IsLocallyControlled()) return true;
		if (OwnerPawn->GetController()) return false;
	}
	return IsNetAuthority();
}

// Unlike IsLocallyControlled, this has no fallback: without a player controller the answer is no.
bool FGameplayAbilityActorInfo::IsLocallyControlledPlayer() const
{
	const APlayerController* PC = PlayerController.Get();
	return PC && PC->IsLocalController();
}

bool FGameplayAbilityActorInfo::IsNetAuthority() const
{
	const AActor* Owner = OwnerActor.Get();
	return Owner && Owner->GetLocalRole() == ROLE_Authority;
}

// Null for an empty name or when no loaded enum has that name, so callers must check.
UEnum* FGameplayAbilityInputBinds::GetBindEnum() const
{
	return EnumName.IsEmpty() ? nullptr : FindObject<UEnum>(ANY_PACKAGE, *EnumName);
}
