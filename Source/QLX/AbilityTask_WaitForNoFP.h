#pragma once

#include "Abilities/Tasks/AbilityTask.h"
#include "CoreMinimal.h"
#include "UObject/Registration.h"
#include "UObject/ScriptDelegates.h"

class UGameplayAbility;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(MyDelegate);

// A task for content: it binds OnEmptyFP and decides when it fires; the task
// itself does nothing when activated and never broadcasts.
UCLASS(Config = Game)
class UAbilityTask_WaitForNoFP : public UAbilityTask
{
	DECLARE_CLASS_BODY(UAbilityTask_WaitForNoFP, UAbilityTask)
public:
	UAbilityTask_WaitForNoFP() = default;

	UPROPERTY(BlueprintAssignable)
	MyDelegate OnEmptyFP;

	// A new task of OwningAbility (in the transient package, at the ability's
	// default task priority) named TaskInstanceName; none without an ability.
	UFUNCTION(BlueprintCallable)
	static UAbilityTask_WaitForNoFP* CreateTask(UGameplayAbility* OwningAbility, FName TaskInstanceName);

	void Activate() override;
};
