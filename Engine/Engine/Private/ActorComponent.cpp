/*
 * Carries a component from its creation inside an actor to its destruction, along with its tick,
 * activation and network queries. PostInitProperties finds the owner and joins it; registration
 * then brings the component up to the state its owner has already reached, through activation,
 * initialisation and BeginPlay, which is what registers the tick. DestroyComponent walks back
 * through play, initialisation and registration. The flags bRegistered, bHasBeenInitialized and
 * bHasBegunPlay record the stages passed, so registration does not repeat a stage and destruction
 * does not undo one that never happened. Role, net mode and call space come from the owner, with a
 * fallback for components that have none.
 */
#include "Components/ActorComponent.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"

IMPLEMENT_QLX_CLASS(UActorComponent, ENGINE_PACKAGE, CLASS_Abstract, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(PrimaryComponentTick), CPF_Edit | CPF_DisableEditOnInstance);
	Builder.Property(QLX_MEMBER(ComponentTags), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bAutoActivate), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bReplicates), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	// The notify is bound by name, so this string has to match the OnRep_IsActive function
	// registered further down.
	Builder.Property(QLX_MEMBER(bIsActive), CPF_Transient).RepNotify(TEXT("OnRep_IsActive"));
	Builder.Function<&ThisClass::Activate>(TEXT("Activate"), FUNC_BlueprintCallable, {TEXT("bReset")});
	Builder.Function<&ThisClass::Deactivate>(TEXT("Deactivate"), FUNC_BlueprintCallable);
	Builder.Function<&ThisClass::SetActive>(TEXT("SetActive"), FUNC_BlueprintCallable, {TEXT("bNewActive"), TEXT("bReset")});
	Builder.Function<&ThisClass::IsActive>(TEXT("IsActive"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::ComponentHasTag>(TEXT("ComponentHasTag"), FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Tag")});
	Builder.Function<&ThisClass::SetComponentTickEnabled>(TEXT("SetComponentTickEnabled"), FUNC_BlueprintCallable, {TEXT("bEnabled")});
	Builder.Function<&ThisClass::IsComponentTickEnabled>(TEXT("IsComponentTickEnabled"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::SetIsReplicated>(TEXT("SetIsReplicated"), FUNC_BlueprintCallable, {TEXT("ShouldReplicate")});
	Builder.Function<&ThisClass::OnRep_IsActive>(TEXT("OnRep_IsActive"));
	Builder.Function<&ThisClass::K2_DestroyComponent>(TEXT("K2_DestroyComponent"), FUNC_BlueprintCallable, {TEXT("Object")});
}

UActorComponent::UActorComponent()
{
	// Ticking is opt-in: while bCanEverTick is false, SetupActorComponentTickFunction refuses to
	// register the tick. Once it is turned on, the tick starts enabled at BeginPlay because
	// bStartWithTickEnabled is already true.
	PrimaryComponentTick.TickGroup = TG_DuringPhysics;
	PrimaryComponentTick.bStartWithTickEnabled = true;
	PrimaryComponentTick.bCanEverTick = false;
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	// The owner is the nearest actor up the outer chain, not necessarily the direct outer. It is
	// null for a component created outside any actor, which the methods below allow for.
	OwnerPrivate = GetTypedOuter<AActor>();
	if (OwnerPrivate)
	{
		// Parts of a class default object are templates, never registered.
		if (OwnerPrivate->IsTemplate()) SetFlags(RF_ArchetypeObject);
		OwnerPrivate->AddOwnedComponent(this);
	}
}

UWorld* UActorComponent::GetWorld() const
{
	// Templates report no world even when their outer chain would lead to one, so
	// CallRemoteFunction, for one, finds no driver for them and returns false.
	if (HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject)) return nullptr;
	if (OwnerPrivate) return OwnerPrivate->GetWorld();
	return GetTypedOuter<UWorld>();
}

ULevel* UActorComponent::GetComponentLevel() const
{
	if (OwnerPrivate) return OwnerPrivate->GetLevel();
	UWorld* World = GetWorld();
	return World ? World->PersistentLevel : nullptr;
}

bool UActorComponent::ComponentHasTag(FName Tag) const
{
	return Tag != NAME_None && ComponentTags.Contains(Tag);
}

void UActorComponent::RegisterComponent()
{
	AActor* Owner = GetOwner();
	// An owner without a level falls through to the component's own GetWorld, and the warning
	// appears only when that yields nothing either.
	if (Owner && Owner->GetLevel()) RegisterComponentWithWorld(Owner->GetWorld());
	else if (UWorld* World = GetWorld()) RegisterComponentWithWorld(World);
	else UE_LOG(LogActorComponent, Warning, TEXT("RegisterComponent: %s has no world to register with"), *GetPathName());
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	// A repeated call, a template, a null world, or a component or owner already on its way out
	// leaves everything unchanged.
	if (bRegistered || IsPendingKill() || IsTemplate() || !InWorld) return;
	AActor* Owner = GetOwner();
	if (Owner && Owner->IsPendingKillPending()) return;
	// Set before OnRegister, so a registration call made from inside that hook returns at the
	// guard above.
	bRegistered = true;
	OnRegister();
	// A component added after its owner initialised catches up with it.
	if (!Owner || Owner->IsActorInitialized())
	{
		// Activate(true) skips ShouldActivate, and activation comes before InitializeComponent.
		// Without an owner both steps run at once; with an owner that is not yet initialised,
		// neither runs here.
		if (bAutoActivate && !bIsActive) Activate(true);
		if (bWantsInitializeComponent && !bHasBeenInitialized) InitializeComponent();
	}
	// Play needs an owner that has begun or is beginning it, so an ownerless component gets no
	// BeginPlay here and therefore no registered tick.
	if (Owner && (Owner->HasActorBegunPlay() || Owner->IsActorBeginningPlay()) && !bHasBegunPlay) BeginPlay();
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered) return;
	// The tick goes first, so OnUnregister runs on a component that has stopped ticking.
	// bRegistered is still true during that hook.
	RegisterAllComponentTickFunctions(false);
	OnUnregister();
	bRegistered = false;
}

void UActorComponent::OnRegister() {}

void UActorComponent::OnUnregister() {}

void UActorComponent::InitializeComponent()
{
	bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
	bHasBeenInitialized = false;
}

void UActorComponent::BeginPlay()
{
	RegisterAllComponentTickFunctions(true);
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	(void)EndPlayReason;
	RegisterAllComponentTickFunctions(false);
	bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	(void)DeltaTime;
	(void)TickType;
	(void)ThisTickFunction;
}

// Returns true only once the tick has been registered with a level. TickFunction must not be null.
bool UActorComponent::SetupActorComponentTickFunction(FTickFunction* TickFunction)
{
	if (!TickFunction->bCanEverTick || IsTemplate()) return false;
	ULevel* Level = GetComponentLevel();
	if (!Level) return false;
	// The tick is enabled if it is set to start that way or was switched on earlier. For example,
	// with bStartWithTickEnabled false, an Activate during registration has already enabled it,
	// and false || true keeps it on when BeginPlay gets here.
	TickFunction->SetTickFunctionEnable(TickFunction->bStartWithTickEnabled || TickFunction->IsTickFunctionEnabled());
	TickFunction->RegisterTickFunction(Level);
	return true;
}

void UActorComponent::RegisterComponentTickFunctions(bool bRegister)
{
	if (bRegister)
	{
		// Target is set only when setup succeeds, so a component that cannot tick leaves it alone.
		if (SetupActorComponentTickFunction(&PrimaryComponentTick)) PrimaryComponentTick.Target = this;
	}
	else if (PrimaryComponentTick.IsTickFunctionRegistered())
	{
		PrimaryComponentTick.UnRegisterTickFunction();
	}
}

void UActorComponent::RegisterAllComponentTickFunctions(bool bRegister)
{
	RegisterComponentTickFunctions(bRegister);
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	// This switches the enabled state only. Registration with the level is separate and follows
	// BeginPlay, EndPlay and UnregisterComponent.
	if (!PrimaryComponentTick.bCanEverTick || IsTemplate()) return;
	PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
}

void UActorComponent::SetComponentTickInterval(float TickInterval)
{
	PrimaryComponentTick.UpdateTickIntervalAndCoolDown(TickInterval);
}

void UActorComponent::SetTickGroup(ETickingGroup NewTickGroup)
{
	PrimaryComponentTick.TickGroup = NewTickGroup;
}

void UActorComponent::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	// Both sides must be able to tick, since there is no point in waiting for a function that
	// never runs. Removal asks only for a non-null argument.
	if (PrimaryComponentTick.bCanEverTick && PrerequisiteActor && PrerequisiteActor->PrimaryActorTick.bCanEverTick)
		PrimaryComponentTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
}

void UActorComponent::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrimaryComponentTick.bCanEverTick && PrerequisiteComponent && PrerequisiteComponent->PrimaryComponentTick.bCanEverTick)
		PrimaryComponentTick.AddPrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
}

void UActorComponent::RemoveTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	if (PrerequisiteActor) PrimaryComponentTick.RemovePrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
}

void UActorComponent::RemoveTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrerequisiteComponent) PrimaryComponentTick.RemovePrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
}

void UActorComponent::Activate(bool bReset)
{
	// bReset forces activation past ShouldActivate. A component that cannot tick still becomes
	// active: SetComponentTickEnabled returns without effect and the flag is set regardless.
	if (!bReset && !ShouldActivate()) return;
	SetComponentTickEnabled(true);
	bIsActive = true;
}

void UActorComponent::Deactivate()
{
	if (!bIsActive) return;
	SetComponentTickEnabled(false);
	bIsActive = false;
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	if (bNewActive)
		Activate(bReset);
	else
		Deactivate();
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	(void)bPromoteChildren;
	if (bIsBeingDestroyed || IsPendingKill()) return;
	// Raised before any hook runs, so a hook that calls DestroyComponent again returns at once.
	bIsBeingDestroyed = true;
	// Play ends first, then initialisation, then registration, each only if it was reached. A
	// component destroyed before its owner began play skips EndPlay but is still unregistered.
	if (bHasBegunPlay) EndPlay(EEndPlayReason::Destroyed);
	if (bHasBeenInitialized) UninitializeComponent();
	UnregisterComponent();
	if (AActor* Owner = GetOwner())
	{
		// Timers set for this component would otherwise stay in the world's timer manager after it
		// is gone.
		if (UWorld* World = Owner->GetWorld()) World->GetTimerManager().ClearAllTimersForObject(this);
		Owner->RemoveOwnedComponent(this);
		if (Owner->GetRootComponent() == this) Owner->SetRootComponent(nullptr);
	}
	OnComponentDestroyed(false);
	// Marking comes last, so OnComponentDestroyed and the earlier hooks still see a component that
	// this call has not yet marked.
	MarkPendingKill();
}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	(void)bDestroyingHierarchy;
}

ENetRole UActorComponent::GetOwnerRole() const
{
	// An ownerless component counts as the authority, so IsNetSimulating is false for it even when
	// it replicates.
	return OwnerPrivate ? OwnerPrivate->GetLocalRole() : ROLE_Authority;
}

ENetMode UActorComponent::GetNetMode() const
{
	if (OwnerPrivate) return OwnerPrivate->GetNetMode();
	UWorld* World = GetWorld();
	return World ? World->GetNetMode() : NM_Standalone;
}

bool UActorComponent::IsNetSimulating() const
{
	return GetIsReplicated() && GetOwnerRole() != ROLE_Authority;
}

int32 UActorComponent::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	AActor* Owner = GetOwner();
	return Owner ? Owner->GetFunctionCallspace(Function, Stack) : FunctionCallspace::Local;
}

bool UActorComponent::CallRemoteFunction(UFunction* Function, void* Parms, FFrame* Stack)
{
	(void)Stack;
	UWorld* InWorld = GetWorld();
	IWorldNetDriver* Driver = InWorld ? InWorld->GetNetDrivers().GetGameDriver() : nullptr;
	// False covers a missing world, a missing game driver and a driver that did not send the call.
	return Driver && Driver->SendRemoteCall(this, Function, Parms);
}

bool UActorComponent::IsSupportedForNetworking() const
{
	return GetIsReplicated() || IsNameStableForNetworking();
}

void UActorComponent::BeginDestroy()
{
	// Before anything is freed: nothing may tick a component being collected.
	PrimaryComponentTick.UnRegisterTickFunction();
	Super::BeginDestroy();
}
