#pragma once

#include "Abilities/GameplayAbilityTypes.h"
#include "AttributeSet.h"
#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "GameplayAbilitySpec.h"
#include "GameplayEffect.h"
#include "GameplayTagContainer.h"
#include "Templates/SharedPointer.h"
#include "UObject/Registration.h"

class UDataTable;
class UGameplayAbility;

DECLARE_MULTICAST_DELEGATE(FAbilityConfirmOrCancel);
DECLARE_MULTICAST_DELEGATE_OneParam(FGenericAbilityDelegate, UGameplayAbility*);

// The ability system of an actor: the abilities granted to it (specs), the
// attribute sets it owns, and the actor info its abilities act through.
//
// Networking:
// - Specs are granted and removed only where the owner has authority. The
//   owning connection receives them (ReplicatedActivatableAbilities, owner
//   only) and rebuilds its ActivatableAbilities from them by handle, so each
//   machine keeps its own instances, active counts and input state.
// - Attribute sets are sub-objects of the owner actor and replicate with it
//   (GetSubobjectsToReplicate); SpawnedAttributes names them.
// - An activation on the owning client that needs the server goes through
//   ServerTryActivateAbility, a server call the driver accepts only from the
//   connection that owns the actor; the ability's net execution policy
//   decides where it runs.
class UAbilitySystemComponent : public UActorComponent
{
	DECLARE_CLASS_BODY(UAbilitySystemComponent, UActorComponent)
public:
	UAbilitySystemComponent();

	void InitializeComponent() override;
	void OnComponentDestroyed(bool bDestroyingHierarchy) override;
	void GetSubobjectsToReplicate(TArray<UObject*>& OutObjects) const override;
	void AddReferencedObjects(FReferenceCollector& Collector) override;

	// --- Actor info ---
	// Sets the owner and avatar (the character for both, usually). When the
	// avatar changes, every granted ability hears OnAvatarSet.
	virtual void InitAbilityActorInfo(AActor* InOwnerActor, AActor* InAvatarActor);
	// Finds the controller and the avatar's components again (after possession).
	void RefreshAbilityActorInfo();
	virtual void ClearActorInfo();
	void SetAvatarActor(AActor* InAvatarActor);
	AActor* GetOwnerActor() const;
	AActor* GetAvatarActor() const;
	// The owner has authority here: only then are abilities granted or removed.
	bool IsOwnerActorAuthoritative() const;
	// The actor info the component's abilities share; valid from construction on.
	TSharedPtr<FGameplayAbilityActorInfo> AbilityActorInfo;

	// --- Attributes ---
	// Finds or makes the attribute set of that class (a sub-object of the
	// owner actor named after the class, so a client's own and the server's
	// are one object there).
	const UAttributeSet* GetOrCreateAttributeSubobject(TSubclassOf<UAttributeSet> AttributeClass);
	const UAttributeSet* GetAttributeSubobject(const TSubclassOf<UAttributeSet> AttributeClass) const;
	template <class T>
	const T* GetSet() const
	{
		return static_cast<const T*>(GetAttributeSubobject(T::StaticClass()));
	}
	// Finds or makes the set and, with a table, sets its attributes from the
	// table's FAttributeMetaData rows named "<Set>.<Attribute>" ("AttSet_Player.forcePower").
	const UAttributeSet* InitStats(TSubclassOf<UAttributeSet> Attributes, const UDataTable* DataTable);
	const TArray<UAttributeSet*>& GetSpawnedAttributes() const { return SpawnedAttributes; }
	bool HasAttributeSetForAttribute(const FGameplayAttribute& Attribute) const;
	float GetNumericAttribute(const FGameplayAttribute& Attribute) const;
	float GetNumericAttributeBase(const FGameplayAttribute& Attribute) const;
	// Sets the base (and, without modifiers, the current) value; the set's PreAttributeChange may change it.
	void SetNumericAttributeBase(const FGameplayAttribute& Attribute, float NewBaseValue);
	void SetNumericAttribute_Internal(const FGameplayAttribute& Attribute, float& NewFloatValue);
	// An attribute's rep-notify on a client: the new and the previous value.
	void SetBaseAttributeValueFromReplication(const FGameplayAttribute& Attribute, float NewValue, float OldValue);
	void SetBaseAttributeValueFromReplication(const FGameplayAttribute& Attribute, const FGameplayAttributeData& NewValue,
											  const FGameplayAttributeData& OldValue);
	FOnGameplayAttributeValueChange& GetGameplayAttributeValueChangeDelegate(const FGameplayAttribute& Attribute);

	FActiveGameplayEffectsContainer ActiveGameplayEffects;

	// --- Owned tags ---
	// Tags the owner carries on this machine (not replicated), counted: a
	// tag added twice needs two removals. Queries match parents too: owning
	// "A.B.C" matches "A.B".
	void AddLooseGameplayTag(const FGameplayTag& GameplayTag, int32 Count = 1);
	void AddLooseGameplayTags(const FGameplayTagContainer& GameplayTags, int32 Count = 1);
	void RemoveLooseGameplayTag(const FGameplayTag& GameplayTag, int32 Count = 1);
	void RemoveLooseGameplayTags(const FGameplayTagContainer& GameplayTags, int32 Count = 1);
	void SetLooseGameplayTagCount(const FGameplayTag& GameplayTag, int32 NewCount);
	int32 GetTagCount(const FGameplayTag& GameplayTag) const;
	bool HasMatchingGameplayTag(const FGameplayTag& TagToCheck) const { return OwnedTags.HasTag(TagToCheck); }
	bool HasAnyMatchingGameplayTags(const FGameplayTagContainer& TagContainer) const { return OwnedTags.HasAny(TagContainer); }
	bool HasAllMatchingGameplayTags(const FGameplayTagContainer& TagContainer) const { return OwnedTags.HasAll(TagContainer); }
	void GetOwnedGameplayTags(FGameplayTagContainer& TagContainer) const { TagContainer.AppendTags(OwnedTags); }
	const FGameplayTagContainer& GetOwnedGameplayTags() const { return OwnedTags; }

	// --- Granting ---
	// Grants the spec (authority only; a client's call logs an error and
	// returns an invalid handle). Returns the spec's handle.
	FGameplayAbilitySpecHandle GiveAbility(const FGameplayAbilitySpec& AbilitySpec);
	// Removes the spec of that handle, ending its activations (authority only).
	void ClearAbility(const FGameplayAbilitySpecHandle& Handle);
	void ClearAllAbilities();
	FGameplayAbilitySpec* FindAbilitySpecFromHandle(FGameplayAbilitySpecHandle Handle);
	const FGameplayAbilitySpec* FindAbilitySpecFromHandle(FGameplayAbilitySpecHandle Handle) const;
	FGameplayAbilitySpec* FindAbilitySpecFromClass(TSubclassOf<UGameplayAbility> InAbilityClass);
	FGameplayAbilitySpec* FindAbilitySpecFromInputID(int32 InputID);
	// This machine's specs, in grant order.
	TArray<FGameplayAbilitySpec>& GetActivatableAbilities() { return ActivatableAbilities.Items; }
	const TArray<FGameplayAbilitySpec>& GetActivatableAbilities() const { return ActivatableAbilities.Items; }
	// The spec's replicated fields changed here (level, input id): the owner gets them again.
	void MarkAbilitySpecDirty(FGameplayAbilitySpec& Spec);

	// --- Activation ---
	// Activates the spec where its net execution policy says: here, through
	// the server (ServerTryActivateAbility) or, on a server, through the
	// owning client; remote routes only when bAllowRemoteActivation.
	// True when it ran here or the request was sent.
	bool TryActivateAbility(FGameplayAbilitySpecHandle AbilityToActivate, bool bAllowRemoteActivation = true);
	bool TryActivateAbilityByClass(TSubclassOf<UGameplayAbility> InAbilityToActivate, bool bAllowRemoteActivation = true);
	// Runs the activation on this machine (a predicted one also asks the server).
	bool InternalTryActivateAbility(FGameplayAbilitySpecHandle AbilityToActivate, FPredictionKey InPredictionKey = FPredictionKey(),
									UGameplayAbility** OutInstancedAbility = nullptr);
	void CancelAbilityHandle(const FGameplayAbilitySpecHandle& AbilityHandle);
	void NotifyAbilityActivated(const FGameplayAbilitySpecHandle Handle, UGameplayAbility* Ability);
	void NotifyAbilityEnded(FGameplayAbilitySpecHandle Handle, UGameplayAbility* Ability, bool bWasCancelled);
	void NotifyAbilityFailed(const FGameplayAbilitySpecHandle Handle, UGameplayAbility* Ability);
	// Tells the other side of a predicted or server-initiated activation that it ended.
	void ReplicateEndOrCancelAbility(FGameplayAbilitySpecHandle Handle, FGameplayAbilityActivationInfo ActivationInfo, UGameplayAbility* Ability,
									 bool bWasCanceled);

	FGenericAbilityDelegate AbilityActivatedCallbacks;
	FGenericAbilityDelegate AbilityEndedCallbacks;
	FGenericAbilityDelegate AbilityFailedCallbacks;

	// --- Input ---
	// Sizes the blocked-binding flags to the input enum named by BindInfo (one per value).
	void SetBlockAbilityBindingsArray(FGameplayAbilityInputBinds BindInfo);
	bool IsAbilityInputBlocked(int32 InputID) const;
	void BlockAbilityByInputID(int32 InputID);
	void UnBlockAbilityByInputID(int32 InputID);
	// Input of an ability slot: the generic confirm or cancel id with a
	// listener confirms or cancels; otherwise every spec of that id is
	// pressed: an active one hears InputPressed, the others try to activate.
	void AbilityLocalInputPressed(int32 InputID);
	void AbilityLocalInputReleased(int32 InputID);
	// Runs (and clears) the listeners of generic confirm or cancel.
	void LocalInputConfirm();
	void LocalInputCancel();
	bool IsGenericConfirmInputBound(int32 InputID) const;
	bool IsGenericCancelInputBound(int32 InputID) const;
	virtual void AbilitySpecInputPressed(FGameplayAbilitySpec& Spec);
	virtual void AbilitySpecInputReleased(FGameplayAbilitySpec& Spec);

	// The input ids of generic confirm and cancel; INDEX_NONE for none.
	int32 GenericConfirmInputID = INDEX_NONE;
	int32 GenericCancelInputID = INDEX_NONE;
	FAbilityConfirmOrCancel GenericLocalConfirmCallbacks;
	FAbilityConfirmOrCancel GenericLocalCancelCallbacks;

	// --- Remote calls ---
	void ServerTryActivateAbility(FGameplayAbilitySpecHandle AbilityToActivate, bool InputPressed, FPredictionKey PredictionKey);
	void ServerTryActivateAbility_Implementation(FGameplayAbilitySpecHandle AbilityToActivate, bool InputPressed, FPredictionKey PredictionKey);
	bool ServerTryActivateAbility_Validate(FGameplayAbilitySpecHandle AbilityToActivate, bool InputPressed, FPredictionKey PredictionKey);
	void ClientTryActivateAbility(FGameplayAbilitySpecHandle AbilityToActivate);
	void ClientTryActivateAbility_Implementation(FGameplayAbilitySpecHandle AbilityToActivate);
	void ClientActivateAbilityFailed(FGameplayAbilitySpecHandle AbilityToActivate, int16 PredictionKey);
	void ClientActivateAbilityFailed_Implementation(FGameplayAbilitySpecHandle AbilityToActivate, int16 PredictionKey);
	void ClientActivateAbilitySucceed(FGameplayAbilitySpecHandle AbilityToActivate, FPredictionKey PredictionKey);
	void ClientActivateAbilitySucceed_Implementation(FGameplayAbilitySpecHandle AbilityToActivate, FPredictionKey PredictionKey);
	void ServerEndAbility(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo, FPredictionKey PredictionKey);
	void ServerEndAbility_Implementation(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo,
										 FPredictionKey PredictionKey);
	void ClientEndAbility(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo);
	void ClientEndAbility_Implementation(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo);
	void ServerCancelAbility(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo);
	void ServerCancelAbility_Implementation(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo);
	void ClientCancelAbility(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo);
	void ClientCancelAbility_Implementation(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo);

	// The owner's specs arrived: rebuild ActivatableAbilities by handle.
	void OnRep_ActivateAbilities();

protected:
	virtual void OnGiveAbility(FGameplayAbilitySpec& AbilitySpec);
	virtual void OnRemoveAbility(FGameplayAbilitySpec& AbilitySpec);
	UGameplayAbility* CreateNewInstanceOfAbility(FGameplayAbilitySpec& Spec, const UGameplayAbility* Ability);
	// Ends the activation the other side ended, matching its prediction key.
	void RemoteEndOrCancelAbility(FGameplayAbilitySpecHandle AbilityToEndOrCancel, FGameplayAbilityActivationInfo ActivationInfo, bool bWasCanceled);
	// While locked (input and activation walk the list), grants and removals wait.
	void IncrementAbilityListLock() { ++AbilityScopeLockCount; }
	void DecrementAbilityListLock();
	// Writes the replicated fields of the specs into the owner's copy.
	void UpdateReplicatedSpecs();

	// This machine's specs. Invariant: every handle once; on a server the same
	// order as ReplicatedActivatableAbilities.
	FGameplayAbilitySpecContainer ActivatableAbilities;
	// The server's specs as the owner receives them (the reflected fields only).
	TArray<FGameplayAbilitySpec> ReplicatedActivatableAbilities;
	// The attribute sets; each is a sub-object of the owner actor, named after its class.
	TArray<UAttributeSet*> SpawnedAttributes;
	// The tags held, each once, and beside them their counts (OwnedTagCounts[i]
	// belongs to OwnedTags' i-th tag, always above zero).
	FGameplayTagContainer OwnedTags;
	TArray<int32> OwnedTagCounts;
	// One flag per input id of the bound enum; non-zero blocks that id.
	TArray<uint8> BlockedAbilityBindings;

	// Server requests to run a spec that had not arrived yet (a call goes out
	// before the frame's values): run once the spec arrives. At most
	// MaxPendingServerActivations, oldest dropped first.
	struct FPendingAbilityInfo
	{
		FGameplayAbilitySpecHandle Handle;
		FPredictionKey PredictionKey;
		// ClientActivateAbilitySucceed (else ClientTryActivateAbility).
		bool bSucceeded = false;
	};
	static constexpr int32 MaxPendingServerActivations = 32;
	TArray<FPendingAbilityInfo> PendingServerActivatedAbilities;
	void AddPendingServerActivation(FGameplayAbilitySpecHandle Handle, FPredictionKey PredictionKey, bool bSucceeded);

	int32 AbilityScopeLockCount = 0;
	TArray<FGameplayAbilitySpec> AbilityPendingAdds;
	TArray<FGameplayAbilitySpecHandle> AbilityPendingRemoves;
	// The last prediction key this component made.
	int16 LastPredictionKey = 0;

	friend class UGameplayAbility;
};
