/*
 * Holds an actor's abilities and attribute sets and runs abilities across server and client. The
 * server grants specs into ActivatableAbilities and mirrors their granted fields into a replicated
 * list, from which a client rebuilds its own specs and instances. TryActivateAbility picks the
 * machine, and InternalTryActivateAbility checks, assigns a prediction key and runs the ability;
 * later ends and cancels are matched by that key. Ability code may grant or clear abilities while
 * it runs, so such changes wait while the list is locked, and specs are looked up again by handle.
 */
#include "AbilitySystemComponent.h"

#include "Abilities/GameplayAbility.h"
#include "AbilitySystemLog.h"
#include "Engine/DataTable.h"
#include "GameFramework/Actor.h"
#include "GameplayAbilitiesPackage.h"

IMPLEMENT_QLX_CLASS(UAbilitySystemComponent, GAMEPLAYABILITIES_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(ActivatableAbilities), CPF_Transient);
	// The copy that travels. OnRep_ActivateAbilities merges it into ActivatableAbilities, which
	// also holds each machine's own run-time state and is not replicated itself.
	Builder.Property(QLX_MEMBER(ReplicatedActivatableAbilities), CPF_Transient)
		.Replicated(COND_ReplayOrOwner)
		.RepNotify(TEXT("OnRep_ActivateAbilities"));
	Builder.Property(QLX_MEMBER(SpawnedAttributes), CPF_Transient).Replicated();
	Builder.Property(QLX_MEMBER(BlockedAbilityBindings), CPF_Transient).Replicated(COND_OwnerOnly);
	Builder.Property(QLX_MEMBER(AbilityPendingAdds), CPF_Transient);
	// Must stay registered under the name that the RepNotify above gives.
	QLX_FUNCTION(OnRep_ActivateAbilities);
	QLX_FUNCTION(LocalInputConfirm, FUNC_BlueprintCallable);
	QLX_FUNCTION(LocalInputCancel, FUNC_BlueprintCallable);
	QLX_FUNCTION(TryActivateAbilityByClass, FUNC_BlueprintCallable, {TEXT("InAbilityToActivate"), TEXT("bAllowRemoteActivation")});
	QLX_FUNCTION_IMPL(ServerTryActivateAbility, FUNC_None, {TEXT("AbilityToActivate"), TEXT("InputPressed"), TEXT("PredictionKey")})
		.Server()
		.Validate<&ThisClass::ServerTryActivateAbility_Validate>();
	QLX_FUNCTION_IMPL(ClientTryActivateAbility, FUNC_None, {TEXT("AbilityToActivate")}).Client();
	QLX_FUNCTION_IMPL(ClientActivateAbilityFailed, FUNC_None, {TEXT("AbilityToActivate"), TEXT("PredictionKey")}).Client();
	QLX_FUNCTION_IMPL(ClientActivateAbilitySucceed, FUNC_None, {TEXT("AbilityToActivate"), TEXT("PredictionKey")}).Client();
	QLX_FUNCTION_IMPL(ServerEndAbility, FUNC_None, {TEXT("AbilityToEnd"), TEXT("ActivationInfo"), TEXT("PredictionKey")}).Server();
	QLX_FUNCTION_IMPL(ClientEndAbility, FUNC_None, {TEXT("AbilityToEnd"), TEXT("ActivationInfo")}).Client();
	QLX_FUNCTION_IMPL(ServerCancelAbility, FUNC_None, {TEXT("AbilityToCancel"), TEXT("ActivationInfo")}).Server();
	QLX_FUNCTION_IMPL(ClientCancelAbility, FUNC_None, {TEXT("AbilityToCancel"), TEXT("ActivationInfo")}).Client();
}

// Calls the reflected function of the given name, which is registered above as a Server or Client
// call; the body that runs in the end is the matching _Implementation. At least one argument is
// needed after the name, or the expansion ends in a stray comma.
#define QLX_CALL(Name, ...) QLX::CallFunctionByName<void>(this, FName(TEXT(#Name)), nullptr, __VA_ARGS__)

UAbilitySystemComponent::UAbilitySystemComponent()
{
	SetIsReplicatedByDefault(true);
	// Without this flag InitializeComponent is not called, and the actor info would stay empty
	// until someone filled it by hand.
	bWantsInitializeComponent = true;
	PrimaryComponentTick.bCanEverTick = false;
	ActivatableAbilities.RegisterWithOwner(this);
	ActiveGameplayEffects.RegisterWithOwner(this);
	// Made here because the methods below use it without a null check. Instances keep a plain
	// pointer to it.
	AbilityActorInfo = MakeShared<FGameplayAbilityActorInfo>();
}

void UAbilitySystemComponent::InitializeComponent()
{
	Super::InitializeComponent();
	AActor* Owner = GetOwner();
	// The owner is its own avatar until told otherwise. A pawn whose abilities live on another
	// actor needs a later InitAbilityActorInfo.
	InitAbilityActorInfo(Owner, Owner);
}

void UAbilitySystemComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	// Ends what runs and lets the instances go, on every machine.
	for (FGameplayAbilitySpec& Spec : ActivatableAbilities.Items) OnRemoveAbility(Spec);
	ActivatableAbilities.Items.Reset();
	Super::OnComponentDestroyed(bDestroyingHierarchy);
}

void UAbilitySystemComponent::GetSubobjectsToReplicate(TArray<UObject*>& OutObjects) const
{
	// Adds the attribute sets for replication, leaving out those already marked for destruction.
	for (UAttributeSet* Set : SpawnedAttributes)
		if (Set && !Set->IsPendingKill()) OutObjects.Add(Set);
}

void UAbilitySystemComponent::AddReferencedObjects(FReferenceCollector& Collector)
{
	// Without the loop below, garbage collection would not see the ability instances and could
	// free them while a spec still points to them.
	Super::AddReferencedObjects(Collector);
	// Instances are unreflected state of the specs.
	for (FGameplayAbilitySpec& Spec : ActivatableAbilities.Items)
		for (UGameplayAbility*& Instance : Spec.NonReplicatedInstances) Collector.AddReferencedObject(Instance);
}

// --- Actor info -----------------------------------------------------------------------------

void UAbilitySystemComponent::InitAbilityActorInfo(AActor* InOwnerActor, AActor* InAvatarActor)
{
	// Compared before InitFromActor, which overwrites the stored avatar; afterwards the two would
	// be equal and no ability would hear of the change.
	const bool bAvatarChanged = InAvatarActor != AbilityActorInfo->AvatarActor.Get();
	AbilityActorInfo->InitFromActor(InOwnerActor, InAvatarActor, this);
	// Content may have replaced the shared actor info; instances keep a pointer to it.
	for (const FGameplayAbilitySpec& Spec : ActivatableAbilities.Items)
		for (UGameplayAbility* Instance : Spec.NonReplicatedInstances)
			if (Instance) Instance->SetCurrentActorInfo(Spec.Handle, AbilityActorInfo.Get());
	if (!bAvatarChanged) return;
	// OnAvatarSet is ability code and may grant or clear abilities. Under the lock those changes
	// wait, so the index and the Spec reference stay good.
	IncrementAbilityListLock();
	for (int32 i = 0; i < ActivatableAbilities.Items.Num(); ++i)
	{
		FGameplayAbilitySpec& Spec = ActivatableAbilities.Items[i];
		if (!Spec.Ability) continue;
		if (Spec.Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::InstancedPerActor)
		{
			// Without an instance the ability hears it when the instance is made.
			if (UGameplayAbility* Instance = Spec.GetPrimaryInstance()) Instance->OnAvatarSet(AbilityActorInfo.Get(), Spec);
		}
		else
		{
			// NonInstanced and InstancedPerExecution abilities hear it on the default object, as
			// neither has a lasting instance.
			Spec.Ability->OnAvatarSet(AbilityActorInfo.Get(), Spec);
		}
	}
	DecrementAbilityListLock();
}

// Finds the controller and the avatar's components again for the same owner and avatar, for
// example after another controller took the pawn. Unlike InitAbilityActorInfo, it does not call
// OnAvatarSet.
void UAbilitySystemComponent::RefreshAbilityActorInfo()
{
	AbilityActorInfo->InitFromActor(AbilityActorInfo->OwnerActor.Get(), AbilityActorInfo->AvatarActor.Get(), this);
}

void UAbilitySystemComponent::ClearActorInfo()
{
	AbilityActorInfo->ClearActorInfo();
}

void UAbilitySystemComponent::SetAvatarActor(AActor* InAvatarActor)
{
	// Keeps the owner and goes through the full initialisation, so that the abilities hear of a
	// new avatar.
	InitAbilityActorInfo(GetOwnerActor(), InAvatarActor);
}

AActor* UAbilitySystemComponent::GetOwnerActor() const
{
	return AbilityActorInfo->OwnerActor.Get();
}

AActor* UAbilitySystemComponent::GetAvatarActor() const
{
	return AbilityActorInfo->AvatarActor.Get();
}

// Asks the actor that has this component, which can differ from the OwnerActor given to
// InitAbilityActorInfo.
bool UAbilitySystemComponent::IsOwnerActorAuthoritative() const
{
	const AActor* Owner = GetOwner();
	return Owner && Owner->GetLocalRole() == ROLE_Authority;
}

// --- Attributes -----------------------------------------------------------------------------

const UAttributeSet* UAbilitySystemComponent::GetAttributeSubobject(const TSubclassOf<UAttributeSet> AttributeClass) const
{
	UClass* Class = AttributeClass.Get();
	// A set of a derived class matches as well, and the first match in SpawnedAttributes is
	// returned.
	if (!Class) return nullptr;
	for (UAttributeSet* Set : SpawnedAttributes)
		if (Set && Set->IsA(Class)) return Set;
	return nullptr;
}

// Returns the set already listed, else one of that name found under the owner, else a new one.
// Null without a class or an owner.
const UAttributeSet* UAbilitySystemComponent::GetOrCreateAttributeSubobject(TSubclassOf<UAttributeSet> AttributeClass)
{
	UClass* Class = AttributeClass.Get();
	AActor* Owner = GetOwner();
	if (!Class || !Owner) return nullptr;
	if (const UAttributeSet* Found = GetAttributeSubobject(AttributeClass)) return Found;
	// Named after its class, so the server's set and a client's own are one object on the client.
	const FName Name(*Class->GetName());
	// The set may exist under the owner without being listed here yet. It is then adopted, as a
	// second object must not take its name.
	UAttributeSet* Set = FindObject<UAttributeSet>(Owner, *Name.ToString(), true);
	if (!Set) Set = NewObject<UAttributeSet>(Owner, Class, Name);
	if (!Set)
	{
		UE_LOG(LogAbilitySystem, Error, TEXT("Could not make the attribute set %s of %s"), *Class->GetName(), *Owner->GetName());
		return nullptr;
	}
	SpawnedAttributes.AddUnique(Set);
	return Set;
}

// Without a table the set is still made and keeps its own starting values.
const UAttributeSet* UAbilitySystemComponent::InitStats(TSubclassOf<UAttributeSet> Attributes, const UDataTable* DataTable)
{
	const UAttributeSet* Set = GetOrCreateAttributeSubobject(Attributes);
	if (Set && DataTable) const_cast<UAttributeSet*>(Set)->InitFromMetaDataTable(DataTable);
	return Set;
}

bool UAbilitySystemComponent::HasAttributeSetForAttribute(const FGameplayAttribute& Attribute) const
{
	return Attribute.IsValid() && GetAttributeSubobject(Attribute.GetAttributeSetClass()) != nullptr;
}

// Also 0 when the owner lacks the attribute's set. HasAttributeSetForAttribute tells that apart
// from a real 0.
float UAbilitySystemComponent::GetNumericAttribute(const FGameplayAttribute& Attribute) const
{
	const UAttributeSet* Set = GetAttributeSubobject(Attribute.GetAttributeSetClass());
	return Set ? Attribute.GetNumericValue(Set) : 0.f;
}

// Base values are kept by ActiveGameplayEffects, so this can differ from GetNumericAttribute,
// which reads the value in the set.
float UAbilitySystemComponent::GetNumericAttributeBase(const FGameplayAttribute& Attribute) const
{
	return ActiveGameplayEffects.GetAttributeBaseValue(Attribute);
}

void UAbilitySystemComponent::SetNumericAttributeBase(const FGameplayAttribute& Attribute, float NewBaseValue)
{
	ActiveGameplayEffects.SetAttributeBaseValue(Attribute, NewBaseValue);
}

// Writes straight into the attribute set and leaves the base value alone. Does nothing when the
// set is missing.
void UAbilitySystemComponent::SetNumericAttribute_Internal(const FGameplayAttribute& Attribute, float& NewFloatValue)
{
	if (UAttributeSet* Set = const_cast<UAttributeSet*>(GetAttributeSubobject(Attribute.GetAttributeSetClass())))
		Attribute.SetNumericValueChecked(NewFloatValue, Set);
}

void UAbilitySystemComponent::SetBaseAttributeValueFromReplication(const FGameplayAttribute& Attribute, float NewValue, float OldValue)
{
	ActiveGameplayEffects.SetBaseAttributeValueFromReplication(Attribute, NewValue, OldValue);
}

void UAbilitySystemComponent::SetBaseAttributeValueFromReplication(const FGameplayAttribute& Attribute, const FGameplayAttributeData& NewValue,
																   const FGameplayAttributeData& OldValue)
{
	// Only the base parts are passed on; the current values inside the two structs are not used.
	ActiveGameplayEffects.SetBaseAttributeValueFromReplication(Attribute, NewValue.GetBaseValue(), OldValue.GetBaseValue());
}

FOnGameplayAttributeValueChange& UAbilitySystemComponent::GetGameplayAttributeValueChangeDelegate(const FGameplayAttribute& Attribute)
{
	return ActiveGameplayEffects.GetGameplayAttributeValueChangeDelegate(Attribute);
}

// --- Owned tags ---------------------------------------------------------------------------

int32 UAbilitySystemComponent::GetTagCount(const FGameplayTag& GameplayTag) const
{
	// OwnedTagCounts runs parallel to this array: count i belongs to tag i. The comparison is
	// exact, so a count held under A.B is not reported for A.
	const TArray<FGameplayTag>& Tags = OwnedTags.GetGameplayTagArray();
	for (int32 i = 0; i < Tags.Num(); ++i)
		if (Tags[i] == GameplayTag) return OwnedTagCounts[i];
	return 0;
}

// Sets the count outright and keeps the tags and their counts in step. With A at 2 and B at 1,
// setting A to 0 removes index 0 from both arrays and leaves B at 1. A tag is in OwnedTags exactly
// while its count is above 0.
void UAbilitySystemComponent::SetLooseGameplayTagCount(const FGameplayTag& GameplayTag, int32 NewCount)
{
	if (!GameplayTag.IsValid()) return;
	const TArray<FGameplayTag>& Tags = OwnedTags.GetGameplayTagArray();
	int32 Index = INDEX_NONE;
	for (int32 i = 0; i < Tags.Num(); ++i)
		if (Tags[i] == GameplayTag) Index = i;
	if (NewCount <= 0)
	{
		if (Index == INDEX_NONE) return;
		// The container keeps the order of the rest; the counts follow it.
		OwnedTags.RemoveTag(GameplayTag);
		OwnedTagCounts.RemoveAt(Index);
		return;
	}
	if (Index == INDEX_NONE)
	{
		OwnedTags.AddTag(GameplayTag);
		OwnedTagCounts.Add(NewCount);
		return;
	}
	OwnedTagCounts[Index] = NewCount;
}

// Counts add up: a tag added twice with a count of 1 stays until 2 have been removed. A count of 0
// or less is ignored and does not turn into a removal.
void UAbilitySystemComponent::AddLooseGameplayTag(const FGameplayTag& GameplayTag, int32 Count)
{
	if (Count > 0) SetLooseGameplayTagCount(GameplayTag, GetTagCount(GameplayTag) + Count);
}

void UAbilitySystemComponent::AddLooseGameplayTags(const FGameplayTagContainer& GameplayTags, int32 Count)
{
	for (const FGameplayTag& Tag : GameplayTags) AddLooseGameplayTag(Tag, Count);
}

void UAbilitySystemComponent::RemoveLooseGameplayTag(const FGameplayTag& GameplayTag, int32 Count)
{
	// Removing more than is held simply clears the tag: 2 minus 5 gives -3, which
	// SetLooseGameplayTagCount treats like 0.
	if (Count > 0) SetLooseGameplayTagCount(GameplayTag, GetTagCount(GameplayTag) - Count);
}

void UAbilitySystemComponent::RemoveLooseGameplayTags(const FGameplayTagContainer& GameplayTags, int32 Count)
{
	for (const FGameplayTag& Tag : GameplayTags) RemoveLooseGameplayTag(Tag, Count);
}

// --- Granting -------------------------------------------------------------------------------

FGameplayAbilitySpecHandle UAbilitySystemComponent::GiveAbility(const FGameplayAbilitySpec& Spec)
{
	// This and the next two refusals add nothing and return a default handle.
	if (!Spec.Ability)
	{
		UE_LOG(LogAbilitySystem, Error, TEXT("GiveAbility called with an invalid Ability Class."));
		return FGameplayAbilitySpecHandle();
	}
	if (!IsOwnerActorAuthoritative())
	{
		UE_LOG(LogAbilitySystem, Error, TEXT("GiveAbility called on ability %s on the client, not allowed!"), *Spec.Ability->GetName());
		return FGameplayAbilitySpecHandle();
	}
	// Both machines name a spec by its handle, and a lookup stops at the first match, so a second
	// spec under the same handle could not be reached.
	if (!Spec.Handle.IsValid() || FindAbilitySpecFromHandle(Spec.Handle))
	{
		UE_LOG(LogAbilitySystem, Error, TEXT("GiveAbility called with a spec whose handle %s is not new"), *Spec.Handle.ToString());
		return FGameplayAbilitySpecHandle();
	}
	if (AbilityScopeLockCount > 0)
	{
		// The caller gets the real handle at once, but FindAbilitySpecFromHandle will not find the
		// spec until the lock is released. ClearAbility can still take it out of the queue.
		AbilityPendingAdds.Add(Spec);
		return Spec.Handle;
	}
	FGameplayAbilitySpec& Added = ActivatableAbilities.Items.Add_GetRef(Spec);
	// The given spec may be a copy of one in use. A new grant starts idle, without the source's
	// running count, pressed state or instances.
	Added.ActiveCount = 0;
	Added.InputPressed = false;
	Added.NonReplicatedInstances.Reset();
	// Copied out because OnGiveAbility can release the list lock and apply waiting grants, which
	// may move the array and leave Added pointing at freed memory.
	const FGameplayAbilitySpecHandle Handle = Added.Handle;
	UpdateReplicatedSpecs();
	OnGiveAbility(Added);
	return Handle;
}

// Removes a spec wherever it is: a waiting grant leaves the queue, and a granted one is ended
// first and then erased. An unknown handle does nothing.
void UAbilitySystemComponent::ClearAbility(const FGameplayAbilitySpecHandle& Handle)
{
	if (!IsOwnerActorAuthoritative())
	{
		UE_LOG(LogAbilitySystem, Error, TEXT("Attempted to call ClearAbility() on the client. This is not allowed!"));
		return;
	}
	// A waiting grant has no instance and was never announced to its ability, so dropping the
	// entry is enough.
	for (int32 i = 0; i < AbilityPendingAdds.Num(); ++i)
	{
		if (AbilityPendingAdds[i].Handle == Handle)
		{
			AbilityPendingAdds.RemoveAt(i);
			return;
		}
	}
	for (int32 i = 0; i < ActivatableAbilities.Items.Num(); ++i)
	{
		if (ActivatableAbilities.Items[i].Handle != Handle) continue;
		if (AbilityScopeLockCount > 0)
		{
			// Somebody up the call chain is walking the list. The handle is noted once, and
			// DecrementAbilityListLock calls back here when the walk is over.
			AbilityPendingRemoves.AddUnique(Handle);
			return;
		}
		// Ending may run code that changes the list: remove by handle afterwards.
		OnRemoveAbility(ActivatableAbilities.Items[i]);
		for (int32 j = 0; j < ActivatableAbilities.Items.Num(); ++j)
		{
			if (ActivatableAbilities.Items[j].Handle == Handle)
			{
				ActivatableAbilities.Items.RemoveAt(j);
				break;
			}
		}
		UpdateReplicatedSpecs();
		return;
	}
}

void UAbilitySystemComponent::ClearAllAbilities()
{
	// Handles are gathered first because ClearAbility erases from both arrays. Under the lock the
	// granted abilities are merely queued for removal.
	TArray<FGameplayAbilitySpecHandle> Handles;
	for (const FGameplayAbilitySpec& Spec : ActivatableAbilities.Items) Handles.Add(Spec.Handle);
	for (const FGameplayAbilitySpec& Spec : AbilityPendingAdds) Handles.Add(Spec.Handle);
	for (const FGameplayAbilitySpecHandle& Handle : Handles) ClearAbility(Handle);
}

// Finishes a grant on either machine: GiveAbility calls it on the server and
// OnRep_ActivateAbilities on a client. An InstancedPerActor ability gets its instance here, and
// InternalTryActivateAbility refuses to run without it.
void UAbilitySystemComponent::OnGiveAbility(FGameplayAbilitySpec& Spec)
{
	const UGameplayAbility* Ability = Spec.Ability;
	if (!Ability) return;
	if (Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::InstancedPerActor && Spec.NonReplicatedInstances.Num() == 0)
		CreateNewInstanceOfAbility(Spec, Ability);
	// With no instance the default object is told, and it stores nothing about this owner.
	UGameplayAbility* Receiver = Spec.GetPrimaryInstance() ? Spec.GetPrimaryInstance() : Spec.Ability;
	// A copy: what the ability does here (activate, grant) may move the list.
	const FGameplayAbilitySpec Given = Spec;
	// Holds back grants and removals made inside the callback. They are applied when the outermost
	// lock is released.
	IncrementAbilityListLock();
	Receiver->OnGiveAbility(AbilityActorInfo.Get(), Given);
	DecrementAbilityListLock();
}

// Ends what runs under the spec and lets its instances go; erasing the spec is left to the caller.
// The ends are not replicated, since the other machine removes its own copy when the list reaches
// it.
void UAbilitySystemComponent::OnRemoveAbility(FGameplayAbilitySpec& Spec)
{
	if (!Spec.Ability) return;
	const FGameplayAbilitySpecHandle Handle = Spec.Handle;
	// A copy, because ending an InstancedPerExecution ability makes NotifyAbilityEnded remove it
	// from the spec's array in the middle of this loop.
	TArray<UGameplayAbility*> Instances = Spec.NonReplicatedInstances;
	for (UGameplayAbility* Instance : Instances)
	{
		if (!Instance) continue;
		if (Instance->IsActive()) Instance->EndAbility(Handle, AbilityActorInfo.Get(), Instance->GetCurrentActivationInfo(), false, false);
		Instance->OnRemoveAbility(AbilityActorInfo.Get(), Spec);
	}
	// The ends above ran listeners and ability code, so the spec is looked up again before it is
	// used further.
	if (FGameplayAbilitySpec* Still = FindAbilitySpecFromHandle(Handle))
	{
		// A non-instanced ability still running ends on the default object.
		while (Still && Still->Ability && Still->IsActive() && Still->Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::NonInstanced)
		{
			// One EndAbility takes one off the count, so three running activations need three
			// rounds. If a round does not lower the count, the loop stops instead of turning for
			// ever.
			const uint8 Before = Still->ActiveCount;
			Still->Ability->EndAbility(Handle, AbilityActorInfo.Get(), Still->ActivationInfo, false, false);
			Still = FindAbilitySpecFromHandle(Handle);
			if (Still && Still->ActiveCount >= Before) break;
		}
		if (Still)
		{
			for (UGameplayAbility* Instance : Still->NonReplicatedInstances)
				if (Instance) Instance->MarkPendingKill();
			Still->NonReplicatedInstances.Reset();
			// The instances are gone, so whatever count is left has nothing behind it.
			Still->ActiveCount = 0;
		}
	}
}

// The owner actor becomes the outer, or the component if there is no owner. Adding the instance to
// the spec is what keeps it alive, through AddReferencedObjects.
UGameplayAbility* UAbilitySystemComponent::CreateNewInstanceOfAbility(FGameplayAbilitySpec& Spec, const UGameplayAbility* Ability)
{
	AActor* Owner = GetOwner();
	UGameplayAbility* Instance = NewObject<UGameplayAbility>(Owner ? static_cast<UObject*>(Owner) : static_cast<UObject*>(this), Ability->GetClass());
	if (Instance) Spec.NonReplicatedInstances.Add(Instance);
	return Instance;
}

// The result points into the array and goes stale once a spec is added or removed, so callers look
// it up again after running ability code. Grants still waiting for the lock are not found.
FGameplayAbilitySpec* UAbilitySystemComponent::FindAbilitySpecFromHandle(FGameplayAbilitySpecHandle Handle)
{
	for (FGameplayAbilitySpec& Spec : ActivatableAbilities.Items)
		if (Spec.Handle == Handle) return &Spec;
	return nullptr;
}

const FGameplayAbilitySpec* UAbilitySystemComponent::FindAbilitySpecFromHandle(FGameplayAbilitySpecHandle Handle) const
{
	return const_cast<UAbilitySystemComponent*>(this)->FindAbilitySpecFromHandle(Handle);
}

// Compares the exact class: a spec granted with a derived ability is not found under its parent.
// With several specs of one class the first is returned.
FGameplayAbilitySpec* UAbilitySystemComponent::FindAbilitySpecFromClass(TSubclassOf<UGameplayAbility> InAbilityClass)
{
	UClass* Class = InAbilityClass.Get();
	for (FGameplayAbilitySpec& Spec : ActivatableAbilities.Items)
		if (Spec.Ability && Spec.Ability->GetClass() == Class) return &Spec;
	return nullptr;
}

FGameplayAbilitySpec* UAbilitySystemComponent::FindAbilitySpecFromInputID(int32 InputID)
{
	// INDEX_NONE stands for no input and may be shared by many specs, so it identifies none of
	// them.
	if (InputID == INDEX_NONE) return nullptr;
	for (FGameplayAbilitySpec& Spec : ActivatableAbilities.Items)
		if (Spec.InputID == InputID) return &Spec;
	return nullptr;
}

// To be called after changing Level, InputID or SourceObject of a granted spec, as clients see
// just the replicated copy. The whole list is copied again, so it does not matter which spec is
// passed.
void UAbilitySystemComponent::MarkAbilitySpecDirty(FGameplayAbilitySpec& Spec)
{
	(void)Spec;
	if (IsOwnerActorAuthoritative()) UpdateReplicatedSpecs();
}

// Copies the granted fields one by one. Running count, pressed state, activation info and
// instances are left out, as each machine keeps its own.
void UAbilitySystemComponent::UpdateReplicatedSpecs()
{
	// Rewritten only on grant, removal or a change of granted fields: never in a quiet frame.
	ReplicatedActivatableAbilities.SetNum(ActivatableAbilities.Items.Num());
	for (int32 i = 0; i < ActivatableAbilities.Items.Num(); ++i)
	{
		const FGameplayAbilitySpec& From = ActivatableAbilities.Items[i];
		FGameplayAbilitySpec& To = ReplicatedActivatableAbilities[i];
		To.Handle = From.Handle;
		To.Ability = From.Ability;
		To.Level = From.Level;
		To.InputID = From.InputID;
		To.SourceObject = From.SourceObject;
	}
}

// Merges the server's list into the client's in three passes: drop what is gone, update or append
// the rest, then announce the new ones. A spec present on both sides is updated in place, so its
// instance and running activations survive.
void UAbilitySystemComponent::OnRep_ActivateAbilities()
{
	if (IsOwnerActorAuthoritative()) return;
	// Removing and announcing specs runs ability code; with the lock held, that code cannot change
	// the list under these loops.
	IncrementAbilityListLock();
	// Specs the server no longer has go first.
	for (int32 i = ActivatableAbilities.Items.Num() - 1; i >= 0; --i)
	{
		const FGameplayAbilitySpecHandle Handle = ActivatableAbilities.Items[i].Handle;
		bool bKept = false;
		// An entry that arrived without its ability counts as gone, so a local spec under that
		// handle is removed.
		for (const FGameplayAbilitySpec& Remote : ReplicatedActivatableAbilities) bKept |= Remote.Handle == Handle && Remote.Ability != nullptr;
		if (bKept) continue;
		OnRemoveAbility(ActivatableAbilities.Items[i]);
		for (int32 j = 0; j < ActivatableAbilities.Items.Num(); ++j)
			if (ActivatableAbilities.Items[j].Handle == Handle)
			{
				ActivatableAbilities.Items.RemoveAt(j);
				break;
			}
		// Pulls the index back if the list shrank by more than one entry: with i at 5 and 3 specs
		// left, i becomes 3 and the loop goes on at 2, the last one.
		if (i > ActivatableAbilities.Items.Num()) i = ActivatableAbilities.Items.Num();
	}
	// Then the granted fields of the rest, and the new ones in the server's order.
	TArray<FGameplayAbilitySpecHandle> Added;
	for (const FGameplayAbilitySpec& Remote : ReplicatedActivatableAbilities)
	{
		// An ability class this client does not know arrives as none: nothing to run.
		if (!Remote.Ability || !Remote.Handle.IsValid()) continue;
		if (FGameplayAbilitySpec* Local = FindAbilitySpecFromHandle(Remote.Handle))
		{
			Local->Level = Remote.Level;
			Local->InputID = Remote.InputID;
			Local->SourceObject = Remote.SourceObject;
			continue;
		}
		FGameplayAbilitySpec& Spec = ActivatableAbilities.Items.AddDefaulted_GetRef();
		Spec.Handle = Remote.Handle;
		Spec.Ability = Remote.Ability;
		Spec.Level = Remote.Level;
		Spec.InputID = Remote.InputID;
		Spec.SourceObject = Remote.SourceObject;
		// Kept as a handle, since the next append may move the array and invalidate Spec.
		Added.Add(Remote.Handle);
	}
	// Announced after the whole list is merged, so an ability that looks for another one granted
	// in the same update finds it.
	for (const FGameplayAbilitySpecHandle& Handle : Added)
		if (FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(Handle)) OnGiveAbility(*Spec);
	DecrementAbilityListLock();
	// Waiting server calls can be served only by specs that just arrived, so without new ones
	// there is nothing to try.
	if (Added.Num() == 0 || PendingServerActivatedAbilities.Num() == 0) return;
	// What the server asked to run before these specs arrived runs now, in the order asked.
	TArray<FPendingAbilityInfo> Pending = MoveTemp(PendingServerActivatedAbilities);
	// Emptied before the replay, because the loop puts back entries whose spec is still missing.
	PendingServerActivatedAbilities.Reset();
	for (const FPendingAbilityInfo& Info : Pending)
	{
		if (!FindAbilitySpecFromHandle(Info.Handle))
		{
			PendingServerActivatedAbilities.Add(Info);
			continue;
		}
		if (Info.bSucceeded)
			ClientActivateAbilitySucceed_Implementation(Info.Handle, Info.PredictionKey);
		else
			InternalTryActivateAbility(Info.Handle);
	}
}

// Remembers a server call that overtook the spec it names. bSucceeded records which call it was:
// true is replayed as ClientActivateAbilitySucceed with its key, false as a plain request to
// activate.
void UAbilitySystemComponent::AddPendingServerActivation(FGameplayAbilitySpecHandle Handle, FPredictionKey PredictionKey, bool bSucceeded)
{
	// When full, the oldest entry gives way, so calls for specs that never arrive cannot pile up.
	if (PendingServerActivatedAbilities.Num() >= MaxPendingServerActivations) PendingServerActivatedAbilities.RemoveAt(0);
	FPendingAbilityInfo& Info = PendingServerActivatedAbilities.AddDefaulted_GetRef();
	Info.Handle = Handle;
	Info.PredictionKey = PredictionKey;
	Info.bSucceeded = bSucceeded;
}

// Releasing the outermost lock applies the changes that waited. With two nested locks the first
// release goes from 2 to 1 and returns; the second reaches 0 and does the work.
void UAbilitySystemComponent::DecrementAbilityListLock()
{
	if (--AbilityScopeLockCount > 0) return;
	// Puts an unmatched release, which would leave -1, back to 0.
	AbilityScopeLockCount = 0;
	if (AbilityPendingAdds.Num() == 0 && AbilityPendingRemoves.Num() == 0) return;
	// Moved into locals because GiveAbility takes and releases this same lock. The nested release
	// would otherwise work on the arrays being walked here.
	TArray<FGameplayAbilitySpec> Adds = MoveTemp(AbilityPendingAdds);
	TArray<FGameplayAbilitySpecHandle> Removes = MoveTemp(AbilityPendingRemoves);
	AbilityPendingAdds.Reset();
	AbilityPendingRemoves.Reset();
	for (const FGameplayAbilitySpec& Spec : Adds) GiveAbility(Spec);
	for (const FGameplayAbilitySpecHandle& Handle : Removes) ClearAbility(Handle);
}

// --- Activation -----------------------------------------------------------------------------

bool UAbilitySystemComponent::TryActivateAbilityByClass(TSubclassOf<UGameplayAbility> InAbilityToActivate, bool bAllowRemoteActivation)
{
	// Picks the first spec of exactly this class. When the class is granted more than once, call
	// TryActivateAbility with a handle instead.
	const FGameplayAbilitySpec* Spec = FindAbilitySpecFromClass(InAbilityToActivate);
	return Spec && TryActivateAbility(Spec->Handle, bAllowRemoteActivation);
}

// Decides where the ability runs: here, on the controlling client, or on the server. True means it
// was started or a request was sent; the other machine may still refuse a request.
bool UAbilitySystemComponent::TryActivateAbility(FGameplayAbilitySpecHandle AbilityToActivate, bool bAllowRemoteActivation)
{
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(AbilityToActivate);
	if (!Spec)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("TryActivateAbility called with invalid Handle %s"), *AbilityToActivate.ToString());
		return false;
	}
	UGameplayAbility* Ability = Spec->Ability;
	const FGameplayAbilityActorInfo* ActorInfo = AbilityActorInfo.Get();
	// Both actors are needed: the owner decides authority, and the avatar's role decides which
	// machine this is.
	if (!Ability || !ActorInfo->OwnerActor.IsValid() || !ActorInfo->AvatarActor.IsValid()) return false;
	// Activation comes from this machine's input or code: never on a simulated copy.
	const ENetRole NetMode = ActorInfo->AvatarActor->GetLocalRole();
	if (NetMode == ROLE_SimulatedProxy) return false;
	const bool bIsLocal = ActorInfo->IsLocallyControlled();
	const EGameplayAbilityNetExecutionPolicy::Type Policy = Ability->GetNetExecutionPolicy();

	// A local ability of a remote player runs on that player's machine.
	if (!bIsLocal && (Policy == EGameplayAbilityNetExecutionPolicy::LocalOnly || Policy == EGameplayAbilityNetExecutionPolicy::LocalPredicted))
	{
		// Callers that need the ability to run on this machine pass false and get a refusal
		// instead of a remote request.
		if (!bAllowRemoteActivation) return false;
		ClientTryActivateAbility(AbilityToActivate);
		return true;
	}
	// A server ability asked for on a client runs on the server.
	if (NetMode != ROLE_Authority && (Policy == EGameplayAbilityNetExecutionPolicy::ServerOnly || Policy == EGameplayAbilityNetExecutionPolicy::ServerInitiated))
	{
		if (!bAllowRemoteActivation) return false;
		// The instance is preferred, because CanActivateAbility may depend on state that the
		// default object does not have.
		UGameplayAbility* Source = Spec->GetPrimaryInstance() ? Spec->GetPrimaryInstance() : Ability;
		if (!Source->CanActivateAbility(AbilityToActivate, ActorInfo))
		{
			// Checked here first so that a blocked ability fails at once and costs no request. The
			// server repeats the check when a request arrives.
			NotifyAbilityFailed(AbilityToActivate, Ability);
			return false;
		}
		// The client does not run ahead here, so it sends an empty key, and
		// InternalTryActivateAbility makes one on the server.
		ServerTryActivateAbility(AbilityToActivate, Spec->InputPressed, FPredictionKey());
		return true;
	}
	return InternalTryActivateAbility(AbilityToActivate);
}

// Runs the ability on this machine, whether asked by TryActivateAbility or by a call from the
// other machine. Since the second way skips TryActivateAbility, the policy is checked again here.
// Then come the ability's own check, the limits of its instancing policy, the prediction key and
// finally the activation itself.
bool UAbilitySystemComponent::InternalTryActivateAbility(FGameplayAbilitySpecHandle Handle, FPredictionKey InPredictionKey,
														 UGameplayAbility** OutInstancedAbility)
{
	// Cleared first, so the caller reads null after a failure.
	if (OutInstancedAbility) *OutInstancedAbility = nullptr;
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(Handle);
	if (!Spec || !Spec->Ability)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("InternalTryActivateAbility called with invalid Handle %s"), *Handle.ToString());
		return false;
	}
	const FGameplayAbilityActorInfo* ActorInfo = AbilityActorInfo.Get();
	if (!ActorInfo->OwnerActor.IsValid() || !ActorInfo->AvatarActor.IsValid()) return false;
	UGameplayAbility* Ability = Spec->Ability;
	const ENetRole NetMode = ActorInfo->AvatarActor->GetLocalRole();
	const EGameplayAbilityNetExecutionPolicy::Type Policy = Ability->GetNetExecutionPolicy();
	const EGameplayAbilityInstancingPolicy::Type Instancing = Ability->GetInstancingPolicy();
	const bool bIsLocal = ActorInfo->IsLocallyControlled();

	if (NetMode != ROLE_Authority && (Policy == EGameplayAbilityNetExecutionPolicy::ServerOnly || Policy == EGameplayAbilityNetExecutionPolicy::ServerInitiated))
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("Can't activate %s: it runs on the server only"), *Ability->GetName());
		return false;
	}
	// Local only never runs for a remote player (a server asks the client instead).
	if (!bIsLocal && Policy == EGameplayAbilityNetExecutionPolicy::LocalOnly)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("Can't activate %s: it runs on the controlling machine only"), *Ability->GetName());
		return false;
	}

	UGameplayAbility* InstancedAbility = Spec->GetPrimaryInstance();
	UGameplayAbility* Source = InstancedAbility ? InstancedAbility : Ability;
	if (!Source->CanActivateAbility(Handle, ActorInfo))
	{
		NotifyAbilityFailed(Handle, Ability);
		return false;
	}
	if (Instancing == EGameplayAbilityInstancingPolicy::InstancedPerActor)
	{
		if (!InstancedAbility)
		{
			UE_LOG(LogAbilitySystem, Warning, TEXT("InternalTryActivateAbility called but instanced ability is missing! Ability: %s"), *Ability->GetName());
			return false;
		}
		// One instance can carry one activation. A second request is refused unless the ability
		// allows retriggering, which ends the running activation first.
		if (Spec->IsActive())
		{
			if (!Ability->bRetriggerInstancedAbility) return false;
			InstancedAbility->EndAbility(Handle, ActorInfo, Spec->ActivationInfo, true, false);
			Spec = FindAbilitySpecFromHandle(Handle);
			// The end ran outside code: the spec may be gone, or a listener may have started the
			// ability again.
			if (!Spec || Spec->IsActive()) return false;
		}
	}
	// Each execution is an instance counted in a byte: no more run at once than it counts.
	if (Instancing == EGameplayAbilityInstancingPolicy::InstancedPerExecution && Spec->ActiveCount >= MAX_uint8)
	{
		// The count cannot go past 255. One more instance would run uncounted, and the count would
		// reach 0 while it was still active.
		NotifyAbilityFailed(Handle, Ability);
		return false;
	}

	// Starts from fresh info, so the key and flags of the previous activation do not carry over.
	Spec->ActivationInfo = FGameplayAbilityActivationInfo(ActorInfo->OwnerActor.Get());
	FGameplayAbilityActivationInfo ActivationInfo = Spec->ActivationInfo;
	if (Policy == EGameplayAbilityNetExecutionPolicy::LocalOnly || NetMode == ROLE_Authority)
	{
		// The server keeps the client's key for a predicted activation, else makes its own.
		FPredictionKey Key = InPredictionKey;
		// A LocalPredicted request that comes with key 7 keeps 7, so the client recognises its own
		// activation in the answer. An empty key, or a policy under which the server starts the
		// ability, gets a new key from the server's counter.
		if (NetMode == ROLE_Authority && (!Key.IsValidKey() || Policy == EGameplayAbilityNetExecutionPolicy::ServerInitiated ||
										  Policy == EGameplayAbilityNetExecutionPolicy::ServerOnly))
			Key = FPredictionKey::CreateNewPredictionKey(LastPredictionKey);
		// Used here to store the key; the Predicting mode it also sets is replaced on the next
		// line.
		ActivationInfo.SetPredicting(Key);
		ActivationInfo.ActivationMode = NetMode == ROLE_Authority ? EGameplayAbilityActivationMode::Authority : EGameplayAbilityActivationMode::NonAuthority;
		if (!bIsLocal && Policy != EGameplayAbilityNetExecutionPolicy::ServerOnly)
		{
			// Copied from the ability into the activation, where RemoteEndOrCancelAbility later
			// reads whether the client may end it.
			ActivationInfo.bCanBeEndedByOtherInstance = Ability->bServerRespectsRemoteAbilityCancellation;
			// Sent before the ability runs here. If the ability ends inside its own activation,
			// that end is sent after the call that started it on the client.
			ClientActivateAbilitySucceed(Handle, Key);
		}
		// The pointer is fetched again rather than trusted across the remote call; a spec that is
		// gone stops the activation.
		Spec = FindAbilitySpecFromHandle(Handle);
		if (!Spec) return false;
		Spec->ActivationInfo = ActivationInfo;
		if (Instancing == EGameplayAbilityInstancingPolicy::InstancedPerExecution)
		{
			// A new instance for this run alone. NotifyAbilityEnded removes it when the run ends.
			InstancedAbility = CreateNewInstanceOfAbility(*Spec, Ability);
			if (!InstancedAbility) return false;
			InstancedAbility->CallActivateAbility(Handle, ActorInfo, ActivationInfo);
		}
		else
		{
			Source->CallActivateAbility(Handle, ActorInfo, ActivationInfo);
		}
	}
	else
	{
		// Predicted on the owning client: run now and ask the server to run it too.
		const FPredictionKey Key = FPredictionKey::CreateNewPredictionKey(LastPredictionKey);
		// The server answers under this key: ClientActivateAbilitySucceed confirms the run and
		// ClientActivateAbilityFailed ends it.
		ActivationInfo.SetPredicting(Key);
		// Stored before the request goes out, so that an answer finds the key on the spec.
		Spec->ActivationInfo = ActivationInfo;
		ServerTryActivateAbility(Handle, Spec->InputPressed, Key);
		Spec = FindAbilitySpecFromHandle(Handle);
		if (!Spec) return false;
		if (Instancing == EGameplayAbilityInstancingPolicy::InstancedPerExecution)
		{
			InstancedAbility = CreateNewInstanceOfAbility(*Spec, Ability);
			if (!InstancedAbility) return false;
			InstancedAbility->CallActivateAbility(Handle, ActorInfo, ActivationInfo);
		}
		else
		{
			Source->CallActivateAbility(Handle, ActorInfo, ActivationInfo);
		}
	}
	// Null for a NonInstanced ability, which ran on the default object; the caller then gets no
	// instance even though the result is true.
	if (InstancedAbility)
	{
		if (OutInstancedAbility) *OutInstancedAbility = InstancedAbility;
		if (InstancedAbility->IsActive()) InstancedAbility->SetCurrentActivationInfo(ActivationInfo);
	}
	return true;
}

// Cancels what runs under the handle and tells the other machine. An unknown handle or an idle
// ability is ignored.
void UAbilitySystemComponent::CancelAbilityHandle(const FGameplayAbilitySpecHandle& AbilityHandle)
{
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(AbilityHandle);
	if (!Spec || !Spec->Ability || !Spec->IsActive()) return;
	if (Spec->Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::NonInstanced)
	{
		Spec->Ability->CancelAbility(AbilityHandle, AbilityActorInfo.Get(), Spec->ActivationInfo, true);
		return;
	}
	// Copied because a cancelled InstancedPerExecution instance leaves the spec's array at once.
	TArray<UGameplayAbility*> Instances = Spec->NonReplicatedInstances;
	for (UGameplayAbility* Instance : Instances)
		if (Instance && Instance->IsActive()) Instance->CancelAbility(AbilityHandle, AbilityActorInfo.Get(), Instance->GetCurrentActivationInfo(), true);
}

// Called from PreActivate, before ActivateAbility runs, so listeners hear of the activation before
// its effects.
void UAbilitySystemComponent::NotifyAbilityActivated(const FGameplayAbilitySpecHandle Handle, UGameplayAbility* Ability)
{
	(void)Handle;
	AbilityActivatedCallbacks.Broadcast(Ability);
}

void UAbilitySystemComponent::NotifyAbilityFailed(const FGameplayAbilitySpecHandle Handle, UGameplayAbility* Ability)
{
	(void)Handle;
	AbilityFailedCallbacks.Broadcast(Ability);
}

// The last step of EndAbility: lowers the spec's count, tells the listeners and disposes of an
// instance made for one execution.
void UAbilitySystemComponent::NotifyAbilityEnded(FGameplayAbilitySpecHandle Handle, UGameplayAbility* Ability, bool bWasCancelled)
{
	(void)bWasCancelled;
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(Handle);
	// The spec may have gone while the ability ended.
	if (!Spec) return;
	if (Spec->ActiveCount > 0)
		--Spec->ActiveCount;
	else
		UE_LOG(LogAbilitySystem, Warning, TEXT("NotifyAbilityEnded called when the Spec->ActiveCount <= 0 for ability %s"), *Ability->GetName());
	// The count is already lowered, so a listener may activate the ability again from here.
	AbilityEndedCallbacks.Broadcast(Ability);
	// The listeners may have changed the list.
	Spec = FindAbilitySpecFromHandle(Handle);
	if (Spec && Ability && Ability->IsInstantiated() && Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::InstancedPerExecution)
	{
		// Done after the broadcast, so listeners still received a live instance. An
		// InstancedPerActor instance stays for its next activation.
		Spec->NonReplicatedInstances.Remove(Ability);
		Ability->MarkPendingKill();
	}
}

// Tells the machine on the other side that an activation ended or was cancelled here. The receiver
// finds its own copy by the prediction key in ActivationInfo.
void UAbilitySystemComponent::ReplicateEndOrCancelAbility(FGameplayAbilitySpecHandle Handle, FGameplayAbilityActivationInfo ActivationInfo,
														  UGameplayAbility* Ability, bool bWasCanceled)
{
	if (!Ability) return;
	const EGameplayAbilityNetExecutionPolicy::Type Policy = Ability->GetNetExecutionPolicy();
	// Only activations that run on both sides have another side to tell.
	if (Policy != EGameplayAbilityNetExecutionPolicy::LocalPredicted && Policy != EGameplayAbilityNetExecutionPolicy::ServerInitiated) return;
	if (IsOwnerActorAuthoritative())
	{
		// When the controlling player is on this very machine, no client runs a second copy.
		if (AbilityActorInfo->IsLocallyControlled()) return;
		if (bWasCanceled)
			ClientCancelAbility(Handle, ActivationInfo);
		else
			ClientEndAbility(Handle, ActivationInfo);
	}
	else
	{
		if (bWasCanceled)
			ServerCancelAbility(Handle, ActivationInfo);
		else
			ServerEndAbility(Handle, ActivationInfo, ActivationInfo.GetActivationPredictionKey());
	}
}

// Applies an end or cancel that came from the other machine. The calls below pass false for
// replication, otherwise the two machines would send the same end back and forth.
void UAbilitySystemComponent::RemoteEndOrCancelAbility(FGameplayAbilitySpecHandle Handle, FGameplayAbilityActivationInfo ActivationInfo, bool bWasCanceled)
{
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(Handle);
	// An ability that already ended here is a normal case, as both machines may end it on their
	// own.
	if (!Spec || !Spec->Ability || !Spec->IsActive()) return;
	if (Spec->Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::NonInstanced)
	{
		// As for instances: the server ends its own activation only when it lets the client, for that activation.
		if (Spec->ActivationInfo.GetActivationPredictionKey() != ActivationInfo.GetActivationPredictionKey()) return;
		// Without that permission the client's message changes nothing on the server, and the
		// ability runs until the server ends it.
		if (IsOwnerActorAuthoritative() && !Spec->ActivationInfo.bCanBeEndedByOtherInstance) return;
		if (bWasCanceled)
			Spec->Ability->CancelAbility(Handle, AbilityActorInfo.Get(), ActivationInfo, false);
		else
			Spec->Ability->EndAbility(Handle, AbilityActorInfo.Get(), ActivationInfo, false, false);
		return;
	}
	TArray<UGameplayAbility*> Instances = Spec->NonReplicatedInstances;
	for (UGameplayAbility* Instance : Instances)
	{
		if (!Instance || !Instance->IsActive()) continue;
		// Keys keep activations apart: a late end for key 5 must not stop the run under key 6.
		if (Instance->GetCurrentActivationInfoRef().GetActivationPredictionKey() != ActivationInfo.GetActivationPredictionKey()) continue;
		// Noted even if the server goes on running its own copy, so the ability can find out that
		// its other side has finished.
		Instance->SetRemoteInstanceHasEnded();
		// The server ends its own only when the ability lets the client end it.
		if (IsOwnerActorAuthoritative() && !Instance->GetCurrentActivationInfoRef().bCanBeEndedByOtherInstance) continue;
		if (bWasCanceled)
			Instance->CancelAbility(Handle, AbilityActorInfo.Get(), Instance->GetCurrentActivationInfo(), false);
		else
			Instance->EndAbility(Handle, AbilityActorInfo.Get(), Instance->GetCurrentActivationInfo(), false, false);
	}
}

// --- Input ----------------------------------------------------------------------------------

void UAbilitySystemComponent::SetBlockAbilityBindingsArray(FGameplayAbilityInputBinds BindInfo)
{
	// The enum is searched by name, so a wrong name shows up here and not at compile time.
	UEnum* Enum = BindInfo.GetBindEnum();
	if (!Enum)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("SetBlockAbilityBindingsArray: no enum named %s; no binding can be blocked"), *BindInfo.EnumName);
		// With an empty array no input counts as blocked, and blocking has no effect.
		BlockedAbilityBindings.Reset();
		return;
	}
	// One flag per value, up to the highest value the enum has.
	int32 Count = Enum->NumEnums();
	// Input ids index the array directly, so it must reach the highest value even when the enum
	// has gaps: with the values 0, 1 and 10 the count is 11, not 3. Negative values and values of
	// 4096 or more do not enlarge it.
	for (int32 i = 0; i < Enum->NumEnums(); ++i)
	{
		const int64 Value = Enum->GetValueByIndex(i);
		if (Value >= 0 && Value < 4096 && Value + 1 > Count) Count = int32(Value + 1);
	}
	BlockedAbilityBindings.SetNumZeroed(Count);
}

// An id outside the array, including INDEX_NONE, is not blocked.
bool UAbilitySystemComponent::IsAbilityInputBlocked(int32 InputID) const
{
	return BlockedAbilityBindings.IsValidIndex(InputID) && BlockedAbilityBindings[InputID] != 0;
}

// Blocks are counted, so two callers can block the same input and it opens again only after both
// have unblocked it. The count stops at 255, as wrapping to 0 would unblock the input.
void UAbilitySystemComponent::BlockAbilityByInputID(int32 InputID)
{
	if (BlockedAbilityBindings.IsValidIndex(InputID) && BlockedAbilityBindings[InputID] < MAX_uint8) ++BlockedAbilityBindings[InputID];
}

void UAbilitySystemComponent::UnBlockAbilityByInputID(int32 InputID)
{
	// Stops at 0: an unblock without a block must not wrap round to 255 and lock the input.
	if (BlockedAbilityBindings.IsValidIndex(InputID) && BlockedAbilityBindings[InputID] > 0) --BlockedAbilityBindings[InputID];
}

// Without a listener the answer is no, so the same input id can go on driving an ability.
bool UAbilitySystemComponent::IsGenericConfirmInputBound(int32 InputID) const
{
	return InputID == GenericConfirmInputID && GenericLocalConfirmCallbacks.IsBound();
}

bool UAbilitySystemComponent::IsGenericCancelInputBound(int32 InputID) const
{
	return InputID == GenericCancelInputID && GenericLocalCancelCallbacks.IsBound();
}

// Entry point for a pressed input slot. Each spec on the slot is either told of the press, when it
// is already running, or activated.
void UAbilitySystemComponent::AbilityLocalInputPressed(int32 InputID)
{
	// No slot is no input: it would press every spec granted without one.
	if (InputID == INDEX_NONE || IsAbilityInputBlocked(InputID)) return;
	// Confirm or cancel wins over abilities on the same id while someone listens.
	if (IsGenericConfirmInputBound(InputID))
	{
		LocalInputConfirm();
		return;
	}
	if (IsGenericCancelInputBound(InputID))
	{
		LocalInputCancel();
		return;
	}
	// Activating runs ability code, and a removal made there would shift the specs this loop still
	// has to visit.
	IncrementAbilityListLock();
	// By index: activation may add specs (they wait for the lock) but never moves them.
	for (int32 i = 0; i < ActivatableAbilities.Items.Num(); ++i)
	{
		FGameplayAbilitySpec& Spec = ActivatableAbilities.Items[i];
		if (Spec.InputID != InputID || !Spec.Ability) continue;
		// Set before the activation, because TryActivateAbility sends this flag to the server
		// along with its request.
		Spec.InputPressed = true;
		if (Spec.IsActive())
			AbilitySpecInputPressed(Spec);
		else
			TryActivateAbility(Spec.Handle);
	}
	DecrementAbilityListLock();
}

// Does not ask whether the input is blocked: a slot blocked while held down must still have its
// pressed state cleared on release.
void UAbilitySystemComponent::AbilityLocalInputReleased(int32 InputID)
{
	if (InputID == INDEX_NONE) return;
	IncrementAbilityListLock();
	for (int32 i = 0; i < ActivatableAbilities.Items.Num(); ++i)
	{
		FGameplayAbilitySpec& Spec = ActivatableAbilities.Items[i];
		if (Spec.InputID != InputID) continue;
		Spec.InputPressed = false;
		if (Spec.Ability && Spec.IsActive()) AbilitySpecInputReleased(Spec);
	}
	DecrementAbilityListLock();
}

// Passes a press on to what is running and starts nothing. Instances that are not active are
// skipped.
void UAbilitySystemComponent::AbilitySpecInputPressed(FGameplayAbilitySpec& Spec)
{
	Spec.InputPressed = true;
	if (!Spec.IsActive()) return;
	if (Spec.Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::NonInstanced)
	{
		Spec.Ability->InputPressed(Spec.Handle, AbilityActorInfo.Get(), Spec.ActivationInfo);
		return;
	}
	// Copied because the handler may end its ability, which can remove the instance from the
	// spec's array.
	TArray<UGameplayAbility*> Instances = Spec.NonReplicatedInstances;
	for (UGameplayAbility* Instance : Instances)
		if (Instance && Instance->IsActive()) Instance->InputPressed(Spec.Handle, AbilityActorInfo.Get(), Spec.ActivationInfo);
}

void UAbilitySystemComponent::AbilitySpecInputReleased(FGameplayAbilitySpec& Spec)
{
	// Cleared even when nothing runs, so a later activation does not start as though the input
	// were still held.
	Spec.InputPressed = false;
	if (!Spec.IsActive()) return;
	if (Spec.Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::NonInstanced)
	{
		Spec.Ability->InputReleased(Spec.Handle, AbilityActorInfo.Get(), Spec.ActivationInfo);
		return;
	}
	TArray<UGameplayAbility*> Instances = Spec.NonReplicatedInstances;
	for (UGameplayAbility* Instance : Instances)
		if (Instance && Instance->IsActive()) Instance->InputReleased(Spec.Handle, AbilityActorInfo.Get(), Spec.ActivationInfo);
}

void UAbilitySystemComponent::LocalInputConfirm()
{
	// Listeners bound while these run wait for the next confirm.
	FAbilityConfirmOrCancel Listeners = GenericLocalConfirmCallbacks;
	// Cleared before the broadcast: each listener hears one confirm, and a listener that binds
	// again inside its handler is not wiped out afterwards.
	GenericLocalConfirmCallbacks.Clear();
	Listeners.Broadcast();
}

// Works as LocalInputConfirm does, for the cancel listeners: each is called once and must bind
// again to hear the next cancel.
void UAbilitySystemComponent::LocalInputCancel()
{
	FAbilityConfirmOrCancel Listeners = GenericLocalCancelCallbacks;
	GenericLocalCancelCallbacks.Clear();
	Listeners.Broadcast();
}

// --- Remote calls ---------------------------------------------------------------------------

void UAbilitySystemComponent::ServerTryActivateAbility(FGameplayAbilitySpecHandle AbilityToActivate, bool InputPressed, FPredictionKey PredictionKey)
{
	QLX_CALL(ServerTryActivateAbility, AbilityToActivate, InputPressed, PredictionKey);
}

bool UAbilitySystemComponent::ServerTryActivateAbility_Validate(FGameplayAbilitySpecHandle, bool, FPredictionKey)
{
	// The handle and the policy are examined in the implementation, which answers a request it
	// cannot serve with ClientActivateAbilityFailed.
	return true;
}

// Runs a client's request on the server. Success is reported from inside
// InternalTryActivateAbility; each failure here is answered with the client's key, so that the
// client can end the run it predicted.
void UAbilitySystemComponent::ServerTryActivateAbility_Implementation(FGameplayAbilitySpecHandle Handle, bool InputPressed, FPredictionKey PredictionKey)
{
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(Handle);
	// The server may have removed it while the request travelled.
	if (!Spec || !Spec->Ability)
	{
		ClientActivateAbilityFailed(Handle, PredictionKey.Current);
		return;
	}
	// A local-only ability never runs on the server at a client's request.
	if (Spec->Ability->GetNetExecutionPolicy() == EGameplayAbilityNetExecutionPolicy::LocalOnly)
	{
		UE_LOG(LogAbilitySystem, Warning, TEXT("ServerTryActivateAbility: %s runs on the client only; refused"), *Spec->Ability->GetName());
		ClientActivateAbilityFailed(Handle, PredictionKey.Current);
		return;
	}
	// Taken over before activating, so the ability finds the pressed state when it starts. A
	// request without a press does not clear one already recorded.
	if (InputPressed) Spec->InputPressed = true;
	if (!InternalTryActivateAbility(Handle, PredictionKey))
	{
		ClientActivateAbilityFailed(Handle, PredictionKey.Current);
		// The ability did not start, so the press that came with the request is taken back. The
		// spec is looked up again because the attempt may have run outside code.
		if (FGameplayAbilitySpec* Still = FindAbilitySpecFromHandle(Handle)) Still->InputPressed = false;
	}
}

void UAbilitySystemComponent::ClientTryActivateAbility(FGameplayAbilitySpecHandle AbilityToActivate)
{
	QLX_CALL(ClientTryActivateAbility, AbilityToActivate);
}

// The server asks the controlling client to run a LocalOnly or LocalPredicted ability, which is
// where TryActivateAbility sends these two.
void UAbilitySystemComponent::ClientTryActivateAbility_Implementation(FGameplayAbilitySpecHandle AbilityToActivate)
{
	if (!FindAbilitySpecFromHandle(AbilityToActivate))
	{
		// Granted and activated in the same server frame: the spec follows this call.
		AddPendingServerActivation(AbilityToActivate, FPredictionKey(), false);
		return;
	}
	// Skips TryActivateAbility, since the machine is already chosen. A LocalPredicted ability
	// makes its own key here and sends the server a request, as if the client had started it.
	InternalTryActivateAbility(AbilityToActivate);
}

void UAbilitySystemComponent::ClientActivateAbilityFailed(FGameplayAbilitySpecHandle AbilityToActivate, int16 PredictionKey)
{
	QLX_CALL(ClientActivateAbilityFailed, AbilityToActivate, PredictionKey);
}

// Undoes a prediction the server refused. The key decides which run is meant, so a newer
// activation of the same ability is left alone.
void UAbilitySystemComponent::ClientActivateAbilityFailed_Implementation(FGameplayAbilitySpecHandle Handle, int16 PredictionKey)
{
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(Handle);
	if (!Spec) return;
	if (Spec->ActivationInfo.GetActivationPredictionKey().Current == PredictionKey) Spec->ActivationInfo.SetActivationRejected();
	// The predicted activation under that key ends here; nothing goes back to the server.
	if (Spec->Ability && Spec->Ability->GetInstancingPolicy() == EGameplayAbilityInstancingPolicy::NonInstanced)
	{
		if (Spec->IsActive() && Spec->ActivationInfo.GetActivationPredictionKey().Current == PredictionKey)
			Spec->Ability->EndAbility(Handle, AbilityActorInfo.Get(), Spec->ActivationInfo, false, true);
		// A NonInstanced ability has no instances to go through.
		return;
	}
	TArray<UGameplayAbility*> Instances = Spec->NonReplicatedInstances;
	for (UGameplayAbility* Instance : Instances)
	{
		if (!Instance || !Instance->IsActive() || Instance->GetCurrentActivationInfoRef().GetActivationPredictionKey().Current != PredictionKey) continue;
		// Marked rejected before the end, so that code reacting to the end can see why it came.
		Instance->GetCurrentActivationInfoRef().SetActivationRejected();
		// Counts as a cancel (the last argument) without going through CancelAbility, so
		// OnGameplayAbilityCancelled is not raised.
		Instance->EndAbility(Handle, AbilityActorInfo.Get(), Instance->GetCurrentActivationInfo(), false, true);
	}
}

void UAbilitySystemComponent::ClientActivateAbilitySucceed(FGameplayAbilitySpecHandle AbilityToActivate, FPredictionKey PredictionKey)
{
	QLX_CALL(ClientActivateAbilitySucceed, AbilityToActivate, PredictionKey);
}

// Has two meanings, told apart by policy: for a LocalPredicted ability it confirms a run that
// already started here, and otherwise it starts the client's copy of a run the server began.
void UAbilitySystemComponent::ClientActivateAbilitySucceed_Implementation(FGameplayAbilitySpecHandle Handle, FPredictionKey PredictionKey)
{
	FGameplayAbilitySpec* Spec = FindAbilitySpecFromHandle(Handle);
	if (!Spec || !Spec->Ability)
	{
		// The call came before the replicated spec. OnRep_ActivateAbilities replays it with the
		// same key once the spec is there.
		AddPendingServerActivation(Handle, PredictionKey, true);
		return;
	}
	UGameplayAbility* Ability = Spec->Ability;
	const EGameplayAbilityInstancingPolicy::Type Instancing = Ability->GetInstancingPolicy();
	if (Ability->GetNetExecutionPolicy() == EGameplayAbilityNetExecutionPolicy::LocalPredicted)
	{
		// Confirms the activation this client predicted under that key.
		if (Spec->ActivationInfo.GetActivationPredictionKey() == PredictionKey) Spec->ActivationInfo.SetActivationConfirmed();
		for (UGameplayAbility* Instance : Spec->NonReplicatedInstances)
			if (Instance && Instance->GetCurrentActivationInfoRef().GetActivationPredictionKey() == PredictionKey) Instance->ConfirmActivateSucceed();
		return;
	}
	// Server initiated: the client runs it now, confirmed.
	FGameplayAbilityActivationInfo ActivationInfo(GetOwner());
	// Takes the server's key, so that an end or cancel from either side finds this run.
	ActivationInfo.SetPredicting(PredictionKey);
	ActivationInfo.SetActivationConfirmed();
	Spec->ActivationInfo = ActivationInfo;
	const FGameplayAbilityActorInfo* ActorInfo = AbilityActorInfo.Get();
	if (Instancing == EGameplayAbilityInstancingPolicy::InstancedPerExecution)
	{
		// Each server-started execution gets an instance of its own on the client too, and
		// NotifyAbilityEnded removes it at the end.
		if (UGameplayAbility* Instance = CreateNewInstanceOfAbility(*Spec, Ability)) Instance->CallActivateAbility(Handle, ActorInfo, ActivationInfo);
	}
	else if (Instancing == EGameplayAbilityInstancingPolicy::InstancedPerActor)
	{
		UGameplayAbility* Instance = Spec->GetPrimaryInstance();
		if (!Instance)
		{
			UE_LOG(LogAbilitySystem, Warning, TEXT("Ability %s cannot be activated on the client because it's missing a primary instance!"), *Ability->GetName());
			return;
		}
		if (Instance->IsActive()) return;
		Instance->CallActivateAbility(Handle, ActorInfo, ActivationInfo);
	}
	else
	{
		Ability->CallActivateAbility(Handle, ActorInfo, ActivationInfo);
	}
}

void UAbilitySystemComponent::ServerEndAbility(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo, FPredictionKey PredictionKey)
{
	QLX_CALL(ServerEndAbility, AbilityToEnd, ActivationInfo, PredictionKey);
}

// The match is made by the key inside ActivationInfo; the separate key parameter is not read.
void UAbilitySystemComponent::ServerEndAbility_Implementation(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo, FPredictionKey)
{
	RemoteEndOrCancelAbility(AbilityToEnd, ActivationInfo, false);
}

void UAbilitySystemComponent::ClientEndAbility(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo)
{
	QLX_CALL(ClientEndAbility, AbilityToEnd, ActivationInfo);
}

// On a client the bCanBeEndedByOtherInstance test does not apply, so the server's end takes effect
// on the run with the same key.
void UAbilitySystemComponent::ClientEndAbility_Implementation(FGameplayAbilitySpecHandle AbilityToEnd, FGameplayAbilityActivationInfo ActivationInfo)
{
	RemoteEndOrCancelAbility(AbilityToEnd, ActivationInfo, false);
}

void UAbilitySystemComponent::ServerCancelAbility(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo)
{
	QLX_CALL(ServerCancelAbility, AbilityToCancel, ActivationInfo);
}

void UAbilitySystemComponent::ServerCancelAbility_Implementation(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo)
{
	// True makes the receiver call CancelAbility rather than EndAbility, so its cancel listeners
	// are told as well.
	RemoteEndOrCancelAbility(AbilityToCancel, ActivationInfo, true);
}

void UAbilitySystemComponent::ClientCancelAbility(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo)
{
	QLX_CALL(ClientCancelAbility, AbilityToCancel, ActivationInfo);
}

// Reached when the server cancels an ability that also runs on a remote player's machine. If that
// copy has already ended, nothing happens.
void UAbilitySystemComponent::ClientCancelAbility_Implementation(FGameplayAbilitySpecHandle AbilityToCancel, FGameplayAbilityActivationInfo ActivationInfo)
{
	RemoteEndOrCancelAbility(AbilityToCancel, ActivationInfo, true);
}
