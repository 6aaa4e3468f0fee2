#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class UAbilitySystemComponent;
class UGameplayAbility;

// A latent step of an ability: made by NewAbilityTask for an owning ability,
// started with ReadyForActivation (which calls Activate and adds it to the
// ability's active tasks), and ended by EndTask or when the ability ends.
class UAbilityTask : public UObject
{
	DECLARE_CLASS_BODY(UAbilityTask, UObject)
public:
	UAbilityTask() = default;

	enum class EGameplayTaskState : uint8
	{
		Uninitialized,
		AwaitingActivation,
		Paused,
		Active,
		Finished,
	};

	// Ties the task to its ability (and the ability's ability system) at that priority.
	void InitTask(UGameplayAbility& InTaskOwner, uint8 InPriority);
	// Starts the task: Activate, then it runs until it ends.
	void ReadyForActivation();
	// What the task does when it starts; the base does nothing.
	virtual void Activate() {}
	// Ends the task: OnDestroy, the ability forgets it.
	void EndTask();
	// The owning ability ended.
	void TaskOwnerEnded();

	FName GetInstanceName() const { return InstanceName; }
	uint8 GetPriority() const { return Priority; }
	EGameplayTaskState GetState() const { return TaskState; }
	bool IsActive() const { return TaskState == EGameplayTaskState::Active; }
	bool IsFinished() const { return TaskState == EGameplayTaskState::Finished; }
	UGameplayAbility* GetOwningAbility() const { return Ability; }
	UAbilitySystemComponent* GetAbilitySystemComponent() const { return AbilitySystemComponent; }
	void SetAbilitySystemComponent(UAbilitySystemComponent* InComponent) { AbilitySystemComponent = InComponent; }

	// The ability that owns the task.
	UGameplayAbility* Ability = nullptr;
	UAbilitySystemComponent* AbilitySystemComponent = nullptr;
	FName InstanceName;

	// A new task of class T (in the transient package) for the ability, at the ability's default priority.
	template <class T>
	static T* NewAbilityTask(UGameplayAbility* ThisAbility, FName InstanceName = FName());

protected:
	virtual void OnDestroy(bool bInOwnerFinished);

	uint8 Priority = 127;
	EGameplayTaskState TaskState = EGameplayTaskState::Uninitialized;
};

namespace QLX::Private
{
	uint8 DefaultTaskPriorityOf(const UGameplayAbility* Ability);
}

template <class T>
T* UAbilityTask::NewAbilityTask(UGameplayAbility* ThisAbility, FName InInstanceName)
{
	if (!ThisAbility) return nullptr;
	T* Task = NewObject<T>(GetTransientPackage(), T::StaticClass());
	Task->InitTask(*ThisAbility, QLX::Private::DefaultTaskPriorityOf(ThisAbility));
	Task->InstanceName = InInstanceName;
	return Task;
}
