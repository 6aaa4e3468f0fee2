#pragma once

#include "CoreMinimal.h"
#include "GameplayPrediction.h"
#include "UObject/Registration.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class APlayerController;
class UAbilitySystemComponent;
class UMovementComponent;
class USkeletalMeshComponent;

// How an ability is instanced when it is granted or activated.
namespace EGameplayAbilityInstancingPolicy
{
	enum Type : uint8
	{
		// Runs on the class default object; holds no state of its own.
		NonInstanced,
		// One instance per granted spec, made when the spec is given, reused by each activation.
		InstancedPerActor,
		// A new instance for each activation, gone when it ends.
		InstancedPerExecution,
	};
}
QLX_DECLARE_ENUM(EGameplayAbilityInstancingPolicy::Type)

// Where an activation runs.
namespace EGameplayAbilityNetExecutionPolicy
{
	enum Type : uint8
	{
		// Only on the owning client (or a server that controls the avatar itself).
		LocalPredicted,
		LocalOnly,
		// On the server first; it tells the owning client to run it too.
		ServerInitiated,
		// Only on the server.
		ServerOnly,
	};
}
QLX_DECLARE_ENUM(EGameplayAbilityNetExecutionPolicy::Type)

namespace EGameplayAbilityActivationMode
{
	enum Type : uint8
	{
		// The server's activation.
		Authority,
		// A client's activation the server started (confirmed by its call).
		NonAuthority,
		// A client's activation ahead of the server's answer.
		Predicting,
		// The server accepted the prediction.
		Confirmed,
		// The server refused the prediction.
		Rejected,
	};
}
QLX_DECLARE_ENUM(EGameplayAbilityActivationMode::Type)

// How an activation came about on this machine, and under which prediction key.
struct FGameplayAbilityActivationInfo
{
	DECLARE_STRUCT_BODY(FGameplayAbilityActivationInfo)

	FGameplayAbilityActivationInfo() = default;
	// Authority when the actor has it here, else non-authority.
	explicit FGameplayAbilityActivationInfo(AActor* InActor);

	void SetPredicting(FPredictionKey PredictionKey);
	void SetActivationConfirmed() { ActivationMode = EGameplayAbilityActivationMode::Confirmed; }
	void SetActivationRejected() { ActivationMode = EGameplayAbilityActivationMode::Rejected; }
	const FPredictionKey& GetActivationPredictionKey() const { return PredictionKeyWhenActivated; }

	TEnumAsByte<EGameplayAbilityActivationMode::Type> ActivationMode = EGameplayAbilityActivationMode::Authority;
	// The server ends its activation when the owning client ends or cancels its own.
	bool bCanBeEndedByOtherInstance = false;

private:
	FPredictionKey PredictionKeyWhenActivated;
};

// The actors an ability system acts for, shared by every ability it runs:
// the owner (the actor that holds the component logically), the avatar (the
// actor in the world that abilities move and animate), and what is found
// from them. Pointers are weak: a destroyed actor reads as null.
struct FGameplayAbilityActorInfo
{
	virtual ~FGameplayAbilityActorInfo() = default;

	TWeakObjectPtr<AActor> OwnerActor;
	TWeakObjectPtr<AActor> AvatarActor;
	// The owner chain's player controller: the owner itself, or the controller of a pawn in it.
	TWeakObjectPtr<APlayerController> PlayerController;
	TWeakObjectPtr<UAbilitySystemComponent> AbilitySystemComponent;
	TWeakObjectPtr<USkeletalMeshComponent> SkeletalMeshComponent;
	TWeakObjectPtr<UMovementComponent> MovementComponent;

	// Sets owner and avatar and finds the controller and the avatar's components again.
	virtual void InitFromActor(AActor* InOwnerActor, AActor* InAvatarActor, UAbilitySystemComponent* InAbilitySystemComponent);
	virtual void SetAvatarActor(AActor* InAvatarActor);
	virtual void ClearActorInfo();

	// Controlled by this machine: the player controller is local, or the owner
	// is a pawn controlled here; with neither, whether the owner has authority.
	bool IsLocallyControlled() const;
	bool IsLocallyControlledPlayer() const;
	// The owner has authority here.
	bool IsNetAuthority() const;
};

// What a character's input binding hands the ability system: the action
// commands and input ids of generic confirm and cancel, and the name of the
// enum whose values are the ability input ids.
struct FGameplayAbilityInputBinds
{
	FGameplayAbilityInputBinds(FString InConfirmTargetCommand, FString InCancelTargetCommand, FString InEnumName,
							   int32 InConfirmTargetInputID = INDEX_NONE, int32 InCancelTargetInputID = INDEX_NONE)
		: ConfirmTargetCommand(MoveTemp(InConfirmTargetCommand)), CancelTargetCommand(MoveTemp(InCancelTargetCommand)), EnumName(MoveTemp(InEnumName)),
		  ConfirmTargetInputID(InConfirmTargetInputID), CancelTargetInputID(InCancelTargetInputID)
	{
	}

	FString ConfirmTargetCommand;
	FString CancelTargetCommand;
	FString EnumName;
	int32 ConfirmTargetInputID = INDEX_NONE;
	int32 CancelTargetInputID = INDEX_NONE;

	// The reflected enum named by EnumName, in any package; null when there is none.
	UEnum* GetBindEnum() const;
};
