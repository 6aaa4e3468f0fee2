/*
 * Creates the ability component in the constructor, so that it is a default sub-object of the
 * actor, and connects it to the actor once play begins.
 */
#include "QLXPushableStaticMeshActor.h"

#include "QLX.h"

#include "AbilitySystemComponent.h"
#include "Abilities/GameplayAbilityTypes.h"

IMPLEMENT_QLX_CLASS(AQLXPushableStaticMeshActor, QLX_PACKAGE, CLASS_None, TEXT("Engine"))
{
	// Registers the interface with reflection, so that casts can find it on this class.
	Builder.Interface<IAbilitySystemInterface>();
	Builder.Property(QLX_MEMBER(m_abilitySystem),
					 CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance | CPF_BlueprintReadOnlyVisible | CPF_ExportObject | CPF_InstancedReference |
						 CPF_NativeAccessSpecifierPublic);
}

AQLXPushableStaticMeshActor::AQLXPushableStaticMeshActor()
{
	PrimaryActorTick.bCanEverTick = true;
	m_abilitySystem = CreateDefaultSubobject<UAbilitySystemComponent>(TEXT("AbilitySystem"));
	m_abilitySystem->SetIsReplicated(true);
}

void AQLXPushableStaticMeshActor::BeginPlay()
{
	Super::BeginPlay();
	if (!m_abilitySystem) return;
	TSharedPtr<FGameplayAbilityActorInfo> ActorInfo = MakeShared<FGameplayAbilityActorInfo>();
	// The info is filled before it is assigned, and InitAbilityActorInfo comes last because it
	// works on the component's assigned info.
	ActorInfo->InitFromActor(this, this, m_abilitySystem);
	m_abilitySystem->AbilityActorInfo = ActorInfo;
	m_abilitySystem->InitAbilityActorInfo(this, this);
}
