/*
 * Takes an ability's task from set-up through activation to its end. InitTask ties it to the
 * ability, ReadyForActivation starts it, and it finishes either by itself or with its owner.
 */
#include "Abilities/Tasks/AbilityTask.h"

#include "Abilities/GameplayAbility.h"
#include "AbilitySystemComponent.h"
#include "GameplayAbilitiesPackage.h"

IMPLEMENT_QLX_CLASS(UAbilityTask, GAMEPLAYABILITIES_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Ability), CPF_Transient);
	Builder.Property(QLX_MEMBER(AbilitySystemComponent), CPF_Transient);
	Builder.Property(QLX_MEMBER(InstanceName));
}

uint8 QLX::Private::DefaultTaskPriorityOf(const UGameplayAbility* Ability)
{
	return Ability ? Ability->GetGameplayTaskDefaultPriority() : UGameplayAbility::DefaultTaskPriority;
}

void UAbilityTask::InitTask(UGameplayAbility& InTaskOwner, uint8 InPriority)
{
	Priority = InPriority;
	TaskState = EGameplayTaskState::AwaitingActivation;
	Ability = &InTaskOwner;
	InTaskOwner.OnGameplayTaskInitialized(*this);
}

void UAbilityTask::ReadyForActivation()
{
	if (TaskState != EGameplayTaskState::AwaitingActivation || !Ability) return;
	// Set before Activate, so a second call returns early. The ability lists the task before
	// Activate too, since the task may end inside it and must then be found for removal.
	TaskState = EGameplayTaskState::Active;
	Ability->OnGameplayTaskActivated(*this);
	Activate();
}

void UAbilityTask::EndTask()
{
	if (TaskState == EGameplayTaskState::Finished) return;
	OnDestroy(false);
}

void UAbilityTask::TaskOwnerEnded()
{
	if (TaskState == EGameplayTaskState::Finished) return;
	OnDestroy(true);
}

void UAbilityTask::OnDestroy(bool bInOwnerFinished)
{
	// Marked first, so an EndTask made during the clean-up does nothing.
	TaskState = EGameplayTaskState::Finished;
	// When the owner finished, it drops its whole task list itself.
	if (!bInOwnerFinished && Ability) Ability->OnGameplayTaskDeactivated(*this);
	MarkPendingKill();
}
