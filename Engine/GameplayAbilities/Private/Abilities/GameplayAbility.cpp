/*
 * Runs one ability through its life: a check, an activation, and an end that reports back to the
 * ability system component. The component calls CanActivateAbility and then CallActivateAbility,
 * which records the activation and hands over to the overridable ActivateAbility. A cancel goes
 * through EndAbility as well, after telling its listeners. An instance keeps its own running flag,
 * handle and actor info, while a non-instanced ability runs on the shared default object and is
 * counted on its spec. Tasks register with the ability so that they finish with it.
 */
#include "Abilities/GameplayAbility.h"

#include "Abilities/Tasks/AbilityTask.h"
#include "AbilitySystemComponent.h"
#include "AbilitySystemLog.h"
#include "GameFramework/Actor.h"
#include "GameplayAbilitiesPackage.h"

IMPLEMENT_QLX_CLASS(UGameplayAbility, GAMEPLAYABILITIES_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(InstancingPolicy), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(NetExecutionPolicy), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bServerRespectsRemoteAbilityCancellation), CPF_Edit);
	Builder.Property(QLX_MEMBER(bRetriggerInstancedAbility), CPF_Edit);
	Builder.Property(QLX_MEMBER(ActivationBlockedTags), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(ActiveTasks), CPF_Transient);
	Builder.Function<&ThisClass::K2_EndAbility>(TEXT("K2_EndAbility"), FUNC_BlueprintCallable);
	Builder.Function<&ThisClass::K2_CancelAbility>(TEXT("K2_CancelAbility"), FUNC_BlueprintCallable);
	QLX_FUNCTION(GetAbilitySystemComponentFromActorInfo, FUNC_BlueprintCallable);
	QLX_FUNCTION(GetOwningActorFromActorInfo, FUNC_BlueprintCallable);
	QLX_FUNCTION(GetAvatarActorFromActorInfo, FUNC_BlueprintCallable);
	QLX_FUNCTION(GetAbilityLevel, FUNC_BlueprintCallable);
}

UGameplayAbility::UGameplayAbility() = default;

bool UGameplayAbility::IsActive() const
{
	// A non-instanced ability keeps no state on its default object: the spec counts its activations.
	if (GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::NonInstanced)
	{
		const FGameplayAbilitySpec* Spec = GetCurrentAbilitySpec();
		return Spec && Spec->IsActive();
	}
	return bIsActive;
}

// The avatar is announced here only when it is already known. One that comes later is announced by
// the component's InitAbilityActorInfo.
void UGameplayAbility::OnGiveAbility(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec)
{
	SetCurrentActorInfo(Spec.Handle, ActorInfo);
	if (ActorInfo && ActorInfo->AvatarActor.IsValid()) OnAvatarSet(ActorInfo, Spec);
}

void UGameplayAbility::OnRemoveAbility(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec)
{
	(void)ActorInfo, (void)Spec;
}

void UGameplayAbility::OnAvatarSet(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec)
{
	(void)ActorInfo, (void)Spec;
}

// Changes nothing, so a client can ask before it sends a request and the server can ask again. A
// missing avatar, component or spec counts as a refusal.
bool UGameplayAbility::CanActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo) const
{
	AActor* const Avatar = ActorInfo ? ActorInfo->AvatarActor.Get() : nullptr;
	if (!Avatar || !ShouldActivateAbility(Avatar->GetLocalRole())) return false;
	UAbilitySystemComponent* const Component = ActorInfo->AbilitySystemComponent.Get();
	if (!Component) return false;
	const FGameplayAbilitySpec* Spec = Component->FindAbilitySpecFromHandle(Handle);
	if (!Spec)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("CanActivateAbility %s failed, called with invalid Handle"), *GetName());
		return false;
	}
	if (Component->IsAbilityInputBlocked(Spec->InputID)) return false;
	return DoesAbilitySatisfyTagRequirements(*Component);
}

bool UGameplayAbility::DoesAbilitySatisfyTagRequirements(const UAbilitySystemComponent& AbilitySystemComponent) const
{
	return ActivationBlockedTags.IsEmpty() || !AbilitySystemComponent.HasAnyMatchingGameplayTags(ActivationBlockedTags);
}

void UGameplayAbility::CallActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
										   const FGameplayAbilityActivationInfo ActivationInfo)
{
	PreActivate(Handle, ActorInfo, ActivationInfo);
	ActivateAbility(Handle, ActorInfo, ActivationInfo);
}

// Books the activation before ActivateAbility runs, because ability code may end itself at once
// and EndAbility refuses an instance whose bIsActive is not set.
void UGameplayAbility::PreActivate(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
								   const FGameplayAbilityActivationInfo ActivationInfo)
{
	// The default object is shared, so a flag on it would mix up the owners that run it.
	if (GetInstancingPolicy() != EGameplayAbilityInstancingPolicy::NonInstanced)
	{
		bIsActive = true;
		bRemoteInstanceEnded = false;
	}
	SetCurrentActorInfo(Handle, ActorInfo);
	CurrentActivationInfo = ActivationInfo;
	UAbilitySystemComponent* Component = ActorInfo ? ActorInfo->AbilitySystemComponent.Get() : nullptr;
	if (!Component) return;
	Component->NotifyAbilityActivated(Handle, this);
	// Looked up after the broadcast, since a listener may have changed the ability list. Listeners
	// therefore run before this activation is counted.
	FGameplayAbilitySpec* Spec = Component->FindAbilitySpecFromHandle(Handle);
	if (!Spec)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("PreActivate called with a valid handle but no matching ability spec."));
		return;
	}
	// Stops at 255 instead of wrapping round to 0. NotifyAbilityEnded takes the count down again.
	if (Spec->ActiveCount < MAX_uint8) ++Spec->ActiveCount;
}

void UGameplayAbility::ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
									   const FGameplayAbilityActivationInfo ActivationInfo)
{
	(void)Handle, (void)ActorInfo, (void)ActivationInfo;
}

void UGameplayAbility::ConfirmActivateSucceed()
{
	// The default object holds no activation of its own to confirm.
	if (IsInstantiated()) CurrentActivationInfo.SetActivationConfirmed();
}

// Guards both EndAbility and CancelAbility. True also promises a non-null ActorInfo with a live
// component, which the callers then use without a check.
bool UGameplayAbility::IsEndAbilityValid(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo) const
{
	// While an instance is ending, a second end from a listener or a task is turned away here, so
	// the clean-up does not run twice.
	if ((!bIsActive || bIsAbilityEnding) && GetInstancingPolicy() != EGameplayAbilityInstancingPolicy::NonInstanced) return false;
	UAbilitySystemComponent* Component = ActorInfo ? ActorInfo->AbilitySystemComponent.Get() : nullptr;
	if (!Component) return false;
	const FGameplayAbilitySpec* Spec = Component->FindAbilitySpecFromHandle(Handle);
	// A non-instanced ability can only end a running activation.
	return Spec && (GetInstancingPolicy() != EGameplayAbilityInstancingPolicy::NonInstanced || Spec->IsActive());
}

void UGameplayAbility::EndAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
								  const FGameplayAbilityActivationInfo ActivationInfo, bool bReplicateEndAbility, bool bWasCancelled)
{
	if (!IsEndAbilityValid(Handle, ActorInfo)) return;
	bIsAbilityEnding = true;
	OnGameplayAbilityEnded.Broadcast(this);
	// Listeners belong to one activation: an instance used again must not call those of its last
	// run.
	OnGameplayAbilityEnded.Clear();
	// The tasks end with the activation; the list is dropped whole.
	for (int32 i = ActiveTasks.Num() - 1; i >= 0 && i < ActiveTasks.Num(); --i)
		if (UAbilityTask* Task = ActiveTasks[i]) Task->TaskOwnerEnded();
	// Finished tasks do not take themselves out when their owner ends, so the list is emptied
	// here.
	ActiveTasks.Reset();
	// Both flags are down before the component hears of the end, so a listener there can activate
	// this same instance again.
	if (GetInstancingPolicy() != EGameplayAbilityInstancingPolicy::NonInstanced) bIsActive = false;
	bIsAbilityEnding = false;
	if (UAbilitySystemComponent* Component = ActorInfo->AbilitySystemComponent.Get())
	{
		if (bReplicateEndAbility) Component->ReplicateEndOrCancelAbility(Handle, ActivationInfo, this, false);
		// Comes last: for an InstancedPerExecution ability this call marks the instance for
		// destruction.
		Component->NotifyAbilityEnded(Handle, this, bWasCancelled);
	}
}

// The cancel goes to the other machine first, then to the local listeners, then the ability ends.
void UGameplayAbility::CancelAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
									 const FGameplayAbilityActivationInfo ActivationInfo, bool bReplicateCancelAbility)
{
	if (!IsEndAbilityValid(Handle, ActorInfo)) return;
	if (bReplicateCancelAbility)
		if (UAbilitySystemComponent* Component = ActorInfo->AbilitySystemComponent.Get())
			Component->ReplicateEndOrCancelAbility(Handle, ActivationInfo, this, true);
	OnGameplayAbilityCancelled.Broadcast();
	// The first flag is false because the other machine was already sent the cancel; a replicated
	// end would be a second message for the same activation.
	EndAbility(Handle, ActorInfo, ActivationInfo, false, true);
}

// Uses the handle, actor info and activation info stored on the instance. Without stored actor
// info there is nothing to end. The end is replicated and does not count as a cancel.
void UGameplayAbility::K2_EndAbility()
{
	if (!CurrentActorInfo) return;
	EndAbility(CurrentSpecHandle, CurrentActorInfo, CurrentActivationInfo, true, false);
}

void UGameplayAbility::K2_CancelAbility()
{
	if (!CurrentActorInfo) return;
	CancelAbility(CurrentSpecHandle, CurrentActorInfo, CurrentActivationInfo, true);
}

// The result points into the component's list, so it should not be kept across code that grants or
// removes abilities.
FGameplayAbilitySpec* UGameplayAbility::GetCurrentAbilitySpec() const
{
	UAbilitySystemComponent* Component = GetAbilitySystemComponentFromActorInfo();
	return Component ? Component->FindAbilitySpecFromHandle(CurrentSpecHandle) : nullptr;
}

UAbilitySystemComponent* UGameplayAbility::GetAbilitySystemComponentFromActorInfo() const
{
	return CurrentActorInfo ? CurrentActorInfo->AbilitySystemComponent.Get() : nullptr;
}

AActor* UGameplayAbility::GetOwningActorFromActorInfo() const
{
	return CurrentActorInfo ? CurrentActorInfo->OwnerActor.Get() : nullptr;
}

AActor* UGameplayAbility::GetAvatarActorFromActorInfo() const
{
	return CurrentActorInfo ? CurrentActorInfo->AvatarActor.Get() : nullptr;
}

UObject* UGameplayAbility::GetCurrentSourceObject() const
{
	const FGameplayAbilitySpec* Spec = GetCurrentAbilitySpec();
	return Spec ? Spec->SourceObject : nullptr;
}

// Falls back to level 1 when no spec is found, as on the default object, which stores no actor
// info.
int32 UGameplayAbility::GetAbilityLevel() const
{
	const FGameplayAbilitySpec* Spec = GetCurrentAbilitySpec();
	return Spec ? Spec->Level : 1;
}

// Keeps a plain pointer to the component's shared actor info, not a copy. The component passes the
// pointer again when that info is initialised anew.
void UGameplayAbility::SetCurrentActorInfo(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo) const
{
	// The default object is shared by every ability system: it keeps no actor info.
	if (!IsInstantiated()) return;
	CurrentActorInfo = ActorInfo;
	CurrentSpecHandle = Handle;
}

// Called from InitTask, before the task is activated. The task joins ActiveTasks later, in
// OnGameplayTaskActivated.
void UGameplayAbility::OnGameplayTaskInitialized(UAbilityTask& Task)
{
	Task.Ability = this;
	if (CurrentActorInfo) Task.SetAbilitySystemComponent(CurrentActorInfo->AbilitySystemComponent.Get());
}

void UGameplayAbility::OnGameplayTaskActivated(UAbilityTask& Task)
{
	ActiveTasks.AddUnique(&Task);
}

void UGameplayAbility::OnGameplayTaskDeactivated(UAbilityTask& Task)
{
	// Reached when a task ends by itself. When the ability ends, EndAbility walks the list and
	// this call is skipped, so the walk is not disturbed.
	ActiveTasks.Remove(&Task);
}
