#pragma once

#include "Abilities/GameplayAbilityTypes.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "GameplayAbilitySpec.h"
#include "GameplayTagContainer.h"
#include "UObject/Registration.h"

class UAbilitySystemComponent;
class UAbilityTask;

// An action an ability system can grant and activate. Granting stores the
// class default object in the spec; InstancingPolicy says whether each
// activation runs on that default object, on one instance per spec, or on a
// new instance; NetExecutionPolicy says on which machines it runs.
//
// Activation: CallActivateAbility (PreActivate, then ActivateAbility). The
// ability stays active until EndAbility (or CancelAbility) runs for it.
class UGameplayAbility : public UObject
{
	DECLARE_CLASS_BODY(UGameplayAbility, UObject)
public:
	UGameplayAbility();

	EGameplayAbilityInstancingPolicy::Type GetInstancingPolicy() const { return InstancingPolicy; }
	EGameplayAbilityNetExecutionPolicy::Type GetNetExecutionPolicy() const { return NetExecutionPolicy; }
	bool IsInstantiated() const { return !HasAnyFlags(RF_ClassDefaultObject); }
	// Running on this machine (for the default object of a non-instanced ability: never).
	bool IsActive() const;

	// --- Granting ---
	// The spec was given to an ability system (on the instance when there is one).
	virtual void OnGiveAbility(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec);
	virtual void OnRemoveAbility(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec);
	// The ability system has an avatar: when given with one, and again when the avatar changes.
	virtual void OnAvatarSet(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec);

	// --- Activation ---
	// Whether it may activate now: an avatar that is no simulated proxy, the
	// spec present, its input not blocked, and no activation-blocked tag on
	// the owner.
	virtual bool CanActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo) const;
	// False while the ability system carries any of ActivationBlockedTags (or a child of one).
	virtual bool DoesAbilitySatisfyTagRequirements(const UAbilitySystemComponent& AbilitySystemComponent) const;
	virtual bool ShouldActivateAbility(ENetRole Role) const { return Role != ROLE_SimulatedProxy; }
	// PreActivate then ActivateAbility.
	void CallActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
							 const FGameplayAbilityActivationInfo ActivationInfo);
	virtual void PreActivate(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
							 const FGameplayAbilityActivationInfo ActivationInfo);
	// What the ability does; subclasses override it and call EndAbility when done.
	virtual void ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
								 const FGameplayAbilityActivationInfo ActivationInfo);
	// The server accepted this machine's predicted activation.
	virtual void ConfirmActivateSucceed();

	// --- Input while active ---
	virtual void InputPressed(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
							  const FGameplayAbilityActivationInfo ActivationInfo)
	{
		(void)Handle, (void)ActorInfo, (void)ActivationInfo;
	}
	virtual void InputReleased(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
							   const FGameplayAbilityActivationInfo ActivationInfo)
	{
		(void)Handle, (void)ActorInfo, (void)ActivationInfo;
	}

	// --- Ending ---
	virtual bool IsEndAbilityValid(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo) const;
	// Ends the activation: tasks end, the ability system is told (it counts
	// the spec down and lets an instanced-per-execution instance go), and with
	// bReplicateEndAbility the other side of a predicted or server-initiated
	// activation ends too.
	virtual void EndAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
							const FGameplayAbilityActivationInfo ActivationInfo, bool bReplicateEndAbility, bool bWasCancelled);
	virtual void CancelAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
							   const FGameplayAbilityActivationInfo ActivationInfo, bool bReplicateCancelAbility);
	// Ends the current activation, replicated (content's "EndAbility").
	void K2_EndAbility();
	void K2_CancelAbility();

	// --- Current activation ---
	FGameplayAbilitySpecHandle GetCurrentAbilitySpecHandle() const { return CurrentSpecHandle; }
	const FGameplayAbilityActorInfo* GetCurrentActorInfo() const { return CurrentActorInfo; }
	FGameplayAbilityActivationInfo GetCurrentActivationInfo() const { return CurrentActivationInfo; }
	FGameplayAbilityActivationInfo& GetCurrentActivationInfoRef() { return CurrentActivationInfo; }
	FGameplayAbilitySpec* GetCurrentAbilitySpec() const;
	UAbilitySystemComponent* GetAbilitySystemComponentFromActorInfo() const;
	AActor* GetOwningActorFromActorInfo() const;
	AActor* GetAvatarActorFromActorInfo() const;
	UObject* GetCurrentSourceObject() const;
	int32 GetAbilityLevel() const;
	void SetCurrentActorInfo(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo) const;
	void SetCurrentActivationInfo(const FGameplayAbilityActivationInfo ActivationInfo) { CurrentActivationInfo = ActivationInfo; }
	void SetRemoteInstanceHasEnded() { bRemoteInstanceEnded = true; }
	bool HasRemoteInstanceEnded() const { return bRemoteInstanceEnded; }

	// --- Tasks ---
	// The priority tasks of this ability start with.
	virtual uint8 GetGameplayTaskDefaultPriority() const { return DefaultTaskPriority; }
	static constexpr uint8 DefaultTaskPriority = 127;
	void OnGameplayTaskInitialized(UAbilityTask& Task);
	void OnGameplayTaskActivated(UAbilityTask& Task);
	void OnGameplayTaskDeactivated(UAbilityTask& Task);

	// The tasks started by the current activation, ended with it.
	TArray<UAbilityTask*> ActiveTasks;

	// Broadcast when an activation ends (after its tasks ended), and when it is cancelled.
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnGameplayAbilityEnded, UGameplayAbility*);
	FOnGameplayAbilityEnded OnGameplayAbilityEnded;
	DECLARE_MULTICAST_DELEGATE(FOnGameplayAbilityCancelled);
	FOnGameplayAbilityCancelled OnGameplayAbilityCancelled;

	// The ability does not activate while its ability system carries one of these.
	FGameplayTagContainer ActivationBlockedTags;

protected:
	TEnumAsByte<EGameplayAbilityInstancingPolicy::Type> InstancingPolicy = EGameplayAbilityInstancingPolicy::InstancedPerExecution;
	TEnumAsByte<EGameplayAbilityNetExecutionPolicy::Type> NetExecutionPolicy = EGameplayAbilityNetExecutionPolicy::LocalPredicted;
	// The server ends its activation when the owning client ends its own.
	bool bServerRespectsRemoteAbilityCancellation = true;
	// An instanced-per-actor ability activated while active ends and starts again (else the second activation fails).
	bool bRetriggerInstancedAbility = false;

	mutable const FGameplayAbilityActorInfo* CurrentActorInfo = nullptr;
	mutable FGameplayAbilitySpecHandle CurrentSpecHandle;
	FGameplayAbilityActivationInfo CurrentActivationInfo;
	bool bIsActive = false;
	bool bIsAbilityEnding = false;
	bool bRemoteInstanceEnded = false;

	friend class UAbilitySystemComponent;
};
