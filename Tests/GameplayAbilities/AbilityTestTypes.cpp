/*
 * Implements the abilities, attribute set, pawn and game mode that the ability tests run, and
 * registers them with reflection. The abilities do no work of their own: their overrides write a
 * line to one shared static log, which tests then count by exact text. Subclasses differ mostly in
 * the instancing and net execution policies their constructors set. The pawn carries the ability
 * system, and the game mode makes it the default pawn so that joining players get one.
 */
#include "AbilityTestTypes.h"

#include "Engine/World.h"
#include "GameplayTagsManager.h"
#include "GameFramework/PlayerController.h"

#define TEST_PACKAGE TEXT("/Script/GameplayAbilitiesTests")

TArray<FString>& FAbilityTestLog::Lines()
{
	// A function-local static is built on first use, so logging works even from code that runs
	// during static initialisation. Worlds in one process share it, which puts server and client
	// lines in a single sequence.
	static TArray<FString> Log;
	return Log;
}

int32 FAbilityTestLog::Count(const FString& Line)
{
	int32 N = 0;
	// Whole lines are compared, so "Server End X" does not count "Server Cancel X".
	for (const FString& L : Lines()) N += L == Line ? 1 : 0;
	return N;
}

void FAbilityTestLog::Add(const UObject* Context, const TCHAR* Event, const UObject* Ability)
{
	const UWorld* World = Context ? Context->GetWorld() : nullptr;
	// Without a context or a world the line reads Standalone. Listen and dedicated servers both
	// read Server, since only the other two modes are told apart below.
	const ENetMode Mode = World ? World->GetNetMode() : NM_Standalone;
	const TCHAR* Side = Mode == NM_Client ? TEXT("Client") : Mode == NM_Standalone ? TEXT("Standalone") : TEXT("Server");
	Lines().Add(FString::Printf(TEXT("%s %s %s"), Side, Event, *Ability->GetClass()->GetName()));
}

IMPLEMENT_QLX_ENUM(ETestAbilityInputID, TEST_PACKAGE)
{
	// None is 13 in the declaration, so the values are not contiguous and must not be used as a
	// count of slots.
	QLX_ENUM_VALUE(Jump);
	QLX_ENUM_VALUE(Confirm);
	QLX_ENUM_VALUE(Cancel);
	QLX_ENUM_VALUE(Fire);
	QLX_ENUM_VALUE(Dash);
	QLX_ENUM_VALUE(None);
}

IMPLEMENT_QLX_CLASS(UTestAbility, TEST_PACKAGE, CLASS_None, nullptr) {}

UTestAbility::UTestAbility()
{
	// Subclass constructors run after this one and overwrite both policies; a subclass that sets
	// none stays instanced per actor and locally predicted, as UBlockedAbility does.
	SetPolicies(EGameplayAbilityInstancingPolicy::InstancedPerActor, EGameplayAbilityNetExecutionPolicy::LocalPredicted);
}

namespace
{
	const UObject* ContextOf(const FGameplayAbilityActorInfo* ActorInfo, const UObject* Fallback)
	{
		// The owner actor comes first because a non-instanced ability runs on its class default
		// object, which lives in no world and would be logged as Standalone on server and client
		// alike.
		if (ActorInfo && ActorInfo->OwnerActor.Get()) return ActorInfo->OwnerActor.Get();
		return Fallback;
	}
}

void UTestAbility::ActivateAbility(const FGameplayAbilitySpecHandle, const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilityActivationInfo)
{
	// Nothing ends the ability here, so it stays active and tests can observe input, cancelling
	// and replication before they end it.
	FAbilityTestLog::Add(ContextOf(ActorInfo, this), TEXT("Activate"), this);
}

void UTestAbility::EndAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
							  const FGameplayAbilityActivationInfo ActivationInfo, bool bReplicateEndAbility, bool bWasCancelled)
{
	// The check has to come before the base call, which does the actual ending. A call that is not
	// a valid end adds no line but is still passed on, so a repeated end does not inflate the
	// counts.
	if (IsEndAbilityValid(Handle, ActorInfo)) FAbilityTestLog::Add(ContextOf(ActorInfo, this), bWasCancelled ? TEXT("Cancel") : TEXT("End"), this);
	Super::EndAbility(Handle, ActorInfo, ActivationInfo, bReplicateEndAbility, bWasCancelled);
}

void UTestAbility::OnAvatarSet(const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilitySpec& Spec)
{
	Super::OnAvatarSet(ActorInfo, Spec);
	FAbilityTestLog::Add(ContextOf(ActorInfo, this), TEXT("AvatarSet"), this);
}

void UTestAbility::InputPressed(const FGameplayAbilitySpecHandle, const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilityActivationInfo)
{
	FAbilityTestLog::Add(ContextOf(ActorInfo, this), TEXT("InputPressed"), this);
}

void UTestAbility::InputReleased(const FGameplayAbilitySpecHandle, const FGameplayAbilityActorInfo* ActorInfo, const FGameplayAbilityActivationInfo)
{
	FAbilityTestLog::Add(ContextOf(ActorInfo, this), TEXT("InputReleased"), this);
}

IMPLEMENT_QLX_CLASS(ULocalOnlyAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
ULocalOnlyAbility::ULocalOnlyAbility() { SetPolicies(EGameplayAbilityInstancingPolicy::InstancedPerActor, EGameplayAbilityNetExecutionPolicy::LocalOnly); }
IMPLEMENT_QLX_CLASS(ULocalPredictedAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
ULocalPredictedAbility::ULocalPredictedAbility()
{
	SetPolicies(EGameplayAbilityInstancingPolicy::InstancedPerActor, EGameplayAbilityNetExecutionPolicy::LocalPredicted);
}
IMPLEMENT_QLX_CLASS(UServerInitiatedAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
UServerInitiatedAbility::UServerInitiatedAbility()
{
	SetPolicies(EGameplayAbilityInstancingPolicy::InstancedPerActor, EGameplayAbilityNetExecutionPolicy::ServerInitiated);
}
IMPLEMENT_QLX_CLASS(UServerOnlyAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
UServerOnlyAbility::UServerOnlyAbility() { SetPolicies(EGameplayAbilityInstancingPolicy::InstancedPerActor, EGameplayAbilityNetExecutionPolicy::ServerOnly); }
IMPLEMENT_QLX_CLASS(UNonInstancedAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
UNonInstancedAbility::UNonInstancedAbility()
{
	// Uses the class default object, so no per-activation state may be kept in members.
	SetPolicies(EGameplayAbilityInstancingPolicy::NonInstanced, EGameplayAbilityNetExecutionPolicy::LocalPredicted);
}
IMPLEMENT_QLX_CLASS(UNonInstancedServerOnlyAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
UNonInstancedServerOnlyAbility::UNonInstancedServerOnlyAbility()
{
	SetPolicies(EGameplayAbilityInstancingPolicy::NonInstanced, EGameplayAbilityNetExecutionPolicy::ServerOnly);
}

IMPLEMENT_QLX_CLASS(UPerExecutionAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
UPerExecutionAbility::UPerExecutionAbility()
{
	// Each activation gets its own instance, unlike the per-actor classes, which reuse one.
	SetPolicies(EGameplayAbilityInstancingPolicy::InstancedPerExecution, EGameplayAbilityNetExecutionPolicy::LocalPredicted);
}
IMPLEMENT_QLX_CLASS(UInstantAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
UInstantAbility::UInstantAbility() { SetPolicies(EGameplayAbilityInstancingPolicy::InstancedPerActor, EGameplayAbilityNetExecutionPolicy::ServerOnly); }
void UInstantAbility::ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
									  const FGameplayAbilityActivationInfo ActivationInfo)
{
	// The parent's activation is not called, so this class logs "End" but no "Activate". The end
	// is replicated and not marked as cancelled.
	EndAbility(Handle, ActorInfo, ActivationInfo, true, false);
}

FGameplayTag TestTag(const TCHAR* Name)
{
	return UGameplayTagsManager::Get().AddNativeGameplayTag(FName(Name));
}

IMPLEMENT_QLX_CLASS(UBlockedAbility, TEST_PACKAGE, CLASS_None, nullptr) {}
UBlockedAbility::UBlockedAbility()
{
	// The tags are added rather than requested, so constructing the class default object does not
	// depend on a tag table listing them.
	ActivationBlockedTags.AddTag(TestTag(TEXT("Test.State.Dead")));
	ActivationBlockedTags.AddTag(TestTag(TEXT("Test.State.Stunned")));
}

IMPLEMENT_QLX_CLASS(UTestAbilityTask, TEST_PACKAGE, CLASS_None, nullptr) {}

IMPLEMENT_QLX_CLASS(UTestAttributeSet, TEST_PACKAGE, CLASS_None, nullptr)
{
	// The notify names must match the functions registered below, which are found by name;
	// "Previous" names their one parameter, the value before replication.
	Builder.Property(QLX_MEMBER(Health)).RepNotify(TEXT("OnRep_Health"));
	Builder.Property(QLX_MEMBER(MaxHealth)).RepNotify(TEXT("OnRep_MaxHealth"));
	QLX_FUNCTION(OnRep_Health, FUNC_None, {TEXT("Previous")});
	QLX_FUNCTION(OnRep_MaxHealth, FUNC_None, {TEXT("Previous")});
}

void UTestAttributeSet::PreAttributeChange(const FGameplayAttribute& Attribute, float& NewValue)
{
	// Only Health is clamped, against the current MaxHealth: with MaxHealth at 80, 95 becomes 80
	// and -5 becomes 0. A NaN fails both comparisons and leaves here unchanged.
	if (Attribute == GetHealthAttribute()) NewValue = NewValue < 0.f ? 0.f : NewValue > MaxHealth.GetCurrentValue() ? MaxHealth.GetCurrentValue() : NewValue;
}

void UTestAttributeSet::OnRep_Health(const FGameplayAttributeData& Previous)
{
	// Health already holds the new value when the notify runs, so a change of base from 100 to 40
	// is recorded as "Health 100->40". MaxHealth changes are not recorded.
	Notifies.Add(FString::Printf(TEXT("Health %g->%g"), Previous.GetBaseValue(), Health.GetBaseValue()));
	GAMEPLAYATTRIBUTE_REPNOTIFY(UTestAttributeSet, Health, Previous);
}

void UTestAttributeSet::OnRep_MaxHealth(const FGameplayAttributeData& Previous)
{
	GAMEPLAYATTRIBUTE_REPNOTIFY(UTestAttributeSet, MaxHealth, Previous);
}

IMPLEMENT_QLX_CLASS(AAbilityTestPawn, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Interface<IAbilitySystemInterface>();
	Builder.Property(QLX_MEMBER(AbilitySystem), CPF_ExportObject);
}

AAbilityTestPawn::AAbilityTestPawn()
{
	AbilitySystem = CreateDefaultSubobject<UAbilitySystemComponent>(TEXT("AbilitySystem"));
	// Without replication of the component, abilities given on the server would not reach the
	// clients' copies.
	AbilitySystem->SetIsReplicated(true);
}

void AAbilityTestPawn::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
	// Runs after the base call so that the refreshed actor info sees the new controller.
	// Possession happens on the server, which is why FAbilitySession sets the actor info of the
	// owner's copy itself.
	AbilitySystem->RefreshAbilityActorInfo();
}

IMPLEMENT_QLX_CLASS(AAbilityTestGameMode, TEST_PACKAGE, CLASS_None, nullptr) {}

AAbilityTestGameMode::AAbilityTestGameMode()
{
	DefaultPawnClass = AAbilityTestPawn::StaticClass();
}
