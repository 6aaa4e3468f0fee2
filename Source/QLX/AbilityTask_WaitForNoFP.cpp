/*
 * Registers the task class and its delegate with reflection and supplies the factory that content
 * calls; activation is left empty.
 */
#include "AbilityTask_WaitForNoFP.h"

#include "QLX.h"

#include "Abilities/GameplayAbility.h"

IMPLEMENT_QLX_DELEGATE(MyDelegate, QLX_PACKAGE)

IMPLEMENT_QLX_CLASS(UAbilityTask_WaitForNoFP, QLX_PACKAGE, CLASS_None, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(OnEmptyFP), CPF_BlueprintAssignable);
	QLX_FUNCTION(CreateTask, FUNC_BlueprintCallable | FUNC_Public | FUNC_Static, {TEXT("OwningAbility"), TEXT("TaskInstanceName")});
}

UAbilityTask_WaitForNoFP* UAbilityTask_WaitForNoFP::CreateTask(UGameplayAbility* OwningAbility, FName TaskInstanceName)
{
	// The ability is passed first because NewAbilityTask takes the new task's ability system from
	// it.
	return NewAbilityTask<UAbilityTask_WaitForNoFP>(OwningAbility, TaskInstanceName);
}

void UAbilityTask_WaitForNoFP::Activate() {}
