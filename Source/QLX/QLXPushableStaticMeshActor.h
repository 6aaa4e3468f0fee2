#pragma once

#include "AbilitySystemInterface.h"
#include "CoreMinimal.h"
#include "Engine/StaticMeshActor.h"
#include "UObject/Registration.h"

class UAbilitySystemComponent;

// A static-mesh prop with its own replicated ability system, so that
// abilities and effects can act on it. Its actor info is set in BeginPlay,
// with the prop as owner and avatar.
UCLASS(Config = Engine)
class AQLXPushableStaticMeshActor : public AStaticMeshActor, public IAbilitySystemInterface
{
	DECLARE_CLASS_BODY(AQLXPushableStaticMeshActor, AStaticMeshActor)
public:
	AQLXPushableStaticMeshActor();

	void BeginPlay() override;
	UAbilitySystemComponent* GetAbilitySystemComponent() const override { return m_abilitySystem; }

	// The sub-object "AbilitySystem".
	UPROPERTY(VisibleDefaultsOnly, BlueprintReadOnly, Instanced)
	UAbilitySystemComponent* m_abilitySystem = nullptr;
};
