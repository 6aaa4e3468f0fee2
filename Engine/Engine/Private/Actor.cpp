/*
 * Implements the base actor: reflection setup, ticking, spawning and teardown, network roles and
 * call routing, ownership, components, transform and attachment. A spawn runs from
 * PostSpawnInitialize through FinishSpawning and PostActorConstruction to DispatchBeginPlay;
 * teardown goes through RouteEndPlay, which ends play, clears timers and uninitializes components.
 * OwnedComponents is the list that the life cycle steps walk, while the actor's place in the world
 * is entirely that of RootComponent. Progress is kept in bHasFinishedSpawning, bActorInitialized
 * and ActorHasBegunPlay, and later steps test these, so overrides of the initialization and
 * BeginPlay hooks have to call the base version.
 */
#include "GameFramework/Actor.h"

#include "Components/InputComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "TimerManager.h"
#include "UObject/GCObject.h"

IMPLEMENT_QLX_DELEGATE(FActorDestroyedSignature, ENGINE_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FActorEndPlaySignature, ENGINE_PACKAGE)

IMPLEMENT_QLX_CLASS(AActor, ENGINE_PACKAGE, CLASS_None, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(PrimaryActorTick), CPF_Edit | CPF_DisableEditOnInstance);
	Builder.Property(QLX_MEMBER(CustomTimeDilation), CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(InitialLifeSpan), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bReplicates), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bAlwaysRelevant), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bOnlyRelevantToOwner), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bNetUseOwnerRelevancy), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bNetLoadOnClient), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bHidden), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly).Replicated();
	Builder.Property(QLX_MEMBER(bTearOff), CPF_BlueprintVisible | CPF_BlueprintReadOnly).Replicated();
	Builder.Property(QLX_MEMBER(bCanBeDamaged), CPF_Edit | CPF_BlueprintVisible).Replicated();
	Builder.Property(QLX_MEMBER(bReplicateMovement), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly).Replicated();
	Builder.Property(QLX_MEMBER(NetUpdateFrequency), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(MinNetUpdateFrequency), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(NetPriority), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(NetCullDistanceSquared), CPF_Edit | CPF_BlueprintVisible);
	// The roles travel as every actor payload's role, swapped for the receiver, not as properties.
	Builder.Property(QLX_MEMBER(Role), CPF_Edit | CPF_DisableEditOnInstance | CPF_RepSkip).Replicated();
	Builder.Property(QLX_MEMBER(RemoteRole), CPF_Edit | CPF_DisableEditOnInstance | CPF_RepSkip).Replicated();
	// The notify is given as a string and has to match the name under which the function is
	// registered at the end of this block.
	Builder.Property(QLX_MEMBER(Owner), CPF_Transient | CPF_RepOwner).RepNotify(TEXT("OnRep_Owner"));
	Builder.Property(QLX_MEMBER(Instigator), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly).RepNotify(TEXT("OnRep_Instigator"));
	Builder.Property(QLX_MEMBER(Children), CPF_Transient);
	Builder.Property(QLX_MEMBER(RootComponent), CPF_ExportObject);
	Builder.Property(QLX_MEMBER(InputComponent), CPF_Transient);
	Builder.Property(QLX_MEMBER(Tags), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(OnDestroyed), CPF_BlueprintAssignable);
	Builder.Property(QLX_MEMBER(OnEndPlay), CPF_BlueprintAssignable);

	Builder.Function<&ThisClass::K2_DestroyActor>(TEXT("K2_DestroyActor"), FUNC_BlueprintCallable);
	Builder.Function<&ThisClass::HasAuthority>(TEXT("HasAuthority"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	// The cast spells out one exact signature, which selects the const overload for the template
	// argument.
	Builder.Function<static_cast<AActor* (AActor::*)() const>(&ThisClass::GetOwner)>(TEXT("GetOwner"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::SetOwner>(TEXT("SetOwner"), FUNC_BlueprintCallable, {TEXT("NewOwner")});
	Builder.Function<static_cast<APawn* (AActor::*)() const>(&ThisClass::GetInstigator)>(TEXT("GetInstigator"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<static_cast<AController* (AActor::*)() const>(&ThisClass::GetInstigatorController)>(TEXT("GetInstigatorController"),
																										  FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::ActorHasTag>(TEXT("ActorHasTag"), FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Tag")});
	Builder.Function<&ThisClass::GetGameTimeSinceCreation>(TEXT("GetGameTimeSinceCreation"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::SetLifeSpan>(TEXT("SetLifeSpan"), FUNC_BlueprintCallable, {TEXT("InLifespan")});
	Builder.Function<&ThisClass::GetLifeSpan>(TEXT("GetLifeSpan"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::SetActorTickEnabled>(TEXT("SetActorTickEnabled"), FUNC_BlueprintCallable, {TEXT("bEnabled")});
	Builder.Function<&ThisClass::IsActorTickEnabled>(TEXT("IsActorTickEnabled"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::SetActorTickInterval>(TEXT("SetActorTickInterval"), FUNC_BlueprintCallable, {TEXT("TickInterval")});
	Builder.Function<&ThisClass::GetActorTickInterval>(TEXT("GetActorTickInterval"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::GetLocalRole>(TEXT("GetLocalRole"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::GetRemoteRole>(TEXT("GetRemoteRole"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::SetReplicates>(TEXT("SetReplicates"), FUNC_BlueprintCallable | FUNC_BlueprintAuthorityOnly, {TEXT("bInReplicates")});
	Builder.Function<&ThisClass::K2_GetRootComponent>(TEXT("K2_GetRootComponent"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::GetComponentByClass>(TEXT("GetComponentByClass"), FUNC_BlueprintCallable, {TEXT("ComponentClass")});
	Builder.Function<&ThisClass::GetComponentsByTag>(TEXT("GetComponentsByTag"), FUNC_BlueprintCallable, {TEXT("ComponentClass"), TEXT("Tag")});
	Builder.Function<&ThisClass::K2_GetActorLocation>(TEXT("K2_GetActorLocation"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::K2_GetActorRotation>(TEXT("K2_GetActorRotation"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::K2_SetActorLocation>(TEXT("K2_SetActorLocation"), FUNC_BlueprintCallable,
													  {TEXT("NewLocation"), TEXT("bSweep"), TEXT("SweepHitResult"), TEXT("bTeleport")});
	Builder.Function<&ThisClass::K2_SetActorRotation>(TEXT("K2_SetActorRotation"), FUNC_BlueprintCallable, {TEXT("NewRotation"), TEXT("bTeleportPhysics")});
	Builder.Function<&ThisClass::K2_AddActorWorldOffset>(TEXT("K2_AddActorWorldOffset"), FUNC_BlueprintCallable,
														 {TEXT("DeltaLocation"), TEXT("bSweep"), TEXT("SweepHitResult"), TEXT("bTeleport")});
	Builder.Function<&ThisClass::GetActorForwardVector>(TEXT("GetActorForwardVector"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::GetActorRightVector>(TEXT("GetActorRightVector"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::GetActorUpVector>(TEXT("GetActorUpVector"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::GetActorScale3D>(TEXT("GetActorScale3D"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::SetActorScale3D>(TEXT("SetActorScale3D"), FUNC_BlueprintCallable, {TEXT("NewScale3D")});
	Builder.Function<&ThisClass::GetAttachParentActor>(TEXT("GetAttachParentActor"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::OnRep_Owner>(TEXT("OnRep_Owner"));
	Builder.Function<&ThisClass::OnRep_Instigator>(TEXT("OnRep_Instigator"));
}

AActor::AActor()
{
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	// Ticking is opt-in: a subclass that wants Tick has to set this to true before BeginPlay
	// registers the tick function. The enabled flag below then lets it start ticking without
	// further calls.
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.bStartWithTickEnabled = true;
}

// --- World --------------------------------------------------------------------------

UWorld* AActor::GetWorld() const
{
	// Class defaults and archetypes report no world even if they have a level as an outer, so code
	// that asks for the world first leaves templates alone.
	if (HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject)) return nullptr;
	ULevel* Level = GetLevel();
	return Level ? Level->OwningWorld : nullptr;
}

ULevel* AActor::GetLevel() const
{
	return GetTypedOuter<ULevel>();
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	// The return type is a reference, so there is no null to hand back. Callers that may run
	// outside a world should test GetWorld first.
	checkf(World, "GetWorldTimerManager: the actor is not in a world");
	return World->GetTimerManager();
}

UGameInstance* AActor::GetGameInstance() const
{
	UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

// --- Ticking ------------------------------------------------------------------------

void AActor::Tick(float DeltaSeconds)
{
	(void)DeltaSeconds;
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	(void)TickType;
	(void)ThisTickFunction;
	// A tick can still arrive while the actor is being destroyed; it is dropped here, so Tick
	// overrides can rely on having a world.
	if (IsPendingKillPending() || !GetWorld()) return;
	Tick(DeltaTime);
}

void AActor::RegisterActorTickFunctions(bool bRegister)
{
	if (bRegister)
	{
		// Actors that cannot tick, templates and actors outside a level are not registered, which
		// lets BeginPlay call this unconditionally.
		if (!PrimaryActorTick.bCanEverTick || IsTemplate() || !GetLevel()) return;
		PrimaryActorTick.Target = this;
		// Either source is enough: with bStartWithTickEnabled false, a tick function that was
		// already enabled through SetActorTickEnabled(true) stays enabled on registration.
		PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled || PrimaryActorTick.IsTickFunctionEnabled());
		PrimaryActorTick.RegisterTickFunction(GetLevel());
	}
	else if (PrimaryActorTick.IsTickFunctionRegistered())
	{
		PrimaryActorTick.UnRegisterTickFunction();
	}
}

void AActor::RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents)
{
	RegisterActorTickFunctions(bRegister);
	if (!bDoComponents) return;
	// Loops over a copy, because the calls made on a component may add or remove owned components
	// and so change the array during the walk. A component added meanwhile is not visited by this
	// pass. The other life cycle loops copy the list for the same reason.
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
		if (Component) Component->RegisterAllComponentTickFunctions(bRegister);
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	// Ignored for templates and for actors whose bCanEverTick is false, so this cannot turn on
	// ticking for a class that did not opt in.
	if (!IsTemplate() && PrimaryActorTick.bCanEverTick) PrimaryActorTick.SetTickFunctionEnable(bEnabled);
}

void AActor::SetActorTickInterval(float TickInterval)
{
	PrimaryActorTick.UpdateTickIntervalAndCoolDown(TickInterval);
}

void AActor::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	// Both sides must be able to tick, or there is nothing to order. An actor is refused as its
	// own prerequisite because it would then wait for itself.
	if (PrimaryActorTick.bCanEverTick && PrerequisiteActor && PrerequisiteActor != this && PrerequisiteActor->PrimaryActorTick.bCanEverTick)
		PrimaryActorTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
}

void AActor::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrimaryActorTick.bCanEverTick && PrerequisiteComponent && PrerequisiteComponent->PrimaryComponentTick.bCanEverTick)
		PrimaryActorTick.AddPrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
}

void AActor::RemoveTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	// Does not test bCanEverTick, so a link added earlier can be removed even if that flag has
	// changed since.
	if (PrerequisiteActor) PrimaryActorTick.RemovePrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
}

void AActor::RemoveTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrerequisiteComponent) PrimaryActorTick.RemovePrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
}

// --- Life cycle -------------------------------------------------------------------------

void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bRemoteOwned, bool bNoFail,
								 bool bDeferConstruction)
{
	(void)bNoFail;
	UWorld* World = GetWorld();
	// Reference point for GetGameTimeSinceCreation; stays 0 when there is no world.
	CreationTime = World ? World->GetTimeSeconds() : 0.f;
	// Roles are settled before the owner is set and components register, so code run by those
	// later steps already sees the final Role.
	ExchangeNetRoles(bRemoteOwned);
	// The root is placed before registration, so components register at the spawn position and not
	// at their default one.
	if (RootComponent) RootComponent->SetWorldTransform(SpawnTransform);
	SetOwner(InOwner);
	SetInstigator(InInstigator);
	RegisterAllComponents();
	PostActorCreated();
	// With deferred construction the actor stops here, registered but not constructed, and the
	// caller has to call FinishSpawning itself. Until then OnConstruction and BeginPlay are not
	// reached by this path.
	if (!bDeferConstruction) FinishSpawning(SpawnTransform, true);
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	if (bHasFinishedSpawning) return;
	// Set before the construction hooks run, so a nested or repeated call returns at once and
	// construction happens a single time.
	bHasFinishedSpawning = true;
	// PostSpawnInitialize has already applied the spawn transform and passes true here. A deferred
	// caller passes false to move the root to a final transform before OnConstruction sees it.
	if (!bIsDefaultTransform && RootComponent) RootComponent->SetWorldTransform(Transform);
	OnConstruction(GetActorTransform());
	PostActorConstruction();
}

void AActor::PostActorConstruction()
{
	UWorld* World = GetWorld();
	// While the world has not initialized its actors, this leaves component initialization and
	// BeginPlay undone. An actor spawned afterwards goes through all the steps below immediately.
	if (!World || !World->AreActorsInitialized()) return;
	PreInitializeComponents();
	// The hook just called may have destroyed the actor, in which case its components must not be
	// initialized.
	if (IsPendingKillPending()) return;
	InitializeComponents();
	PostInitializeComponents();
	// The base PostInitializeComponents sets bActorInitialized, so a flag still false shows that
	// an override did not call it. After logging, the flag is forced on, because RouteEndPlay
	// returns early without it and would skip EndPlay and the timer cleanup.
	if (!bActorInitialized && !IsPendingKillPending())
	{
		UE_LOG(LogActor, Error, TEXT("%s failed to route PostInitializeComponents: call Super::PostInitializeComponents()"), *GetFullName());
		bActorInitialized = true;
	}
	// In a world already in play the actor begins play within the spawn call itself, so the
	// spawner gets it back after BeginPlay has run.
	if (World->HasBegunPlay() && !IsPendingKillPending()) DispatchBeginPlay();
}

void AActor::PreInitializeComponents() {}

void AActor::PostInitializeComponents()
{
	if (!IsPendingKill()) bActorInitialized = true;
}

void AActor::InitializeComponents()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (!Component || !Component->IsRegistered()) continue;
		// Activation comes before InitializeComponent, so a component may be active before it is
		// initialized. Both guards test the current state, so a second pass repeats neither step
		// for a component that has already been through it.
		if (Component->bAutoActivate && !Component->IsActive()) Component->Activate(true);
		if (Component->bWantsInitializeComponent && !Component->HasBeenInitialized()) Component->InitializeComponent();
	}
}

void AActor::UninitializeComponents()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
		if (Component && Component->HasBeenInitialized()) Component->UninitializeComponent();
}

void AActor::RegisterComponentTree(UActorComponent* Component)
{
	// Already registered components return here, which ends the parent recursion and makes
	// repeated calls harmless. Components with bAutoRegister false are left for someone else to
	// register, and those of another actor are not touched.
	if (!Component || Component->IsRegistered() || !Component->bAutoRegister || Component->IsPendingKill() || Component->GetOwner() != this) return;
	if (USceneComponent* Scene = Cast<USceneComponent>(Component))
	{
		// Parents first, so children attach to a placed parent.
		if (USceneComponent* Parent = Scene->GetAttachParent(); Parent && Parent->GetOwner() == this) RegisterComponentTree(Parent);
	}
	Component->RegisterComponentWithWorld(GetWorld());
}

void AActor::RegisterAllComponents()
{
	if (!GetWorld()) return;
	// The root goes first, then the whole list. The loop meets the root and any parents registered
	// by recursion again, and those calls return at once.
	if (RootComponent) RegisterComponentTree(RootComponent);
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents)) RegisterComponentTree(Component);
}

void AActor::UnregisterAllComponents()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
		if (Component && Component->IsRegistered()) Component->UnregisterComponent();
}

void AActor::DispatchBeginPlay(bool bFromLevelStreaming)
{
	(void)bFromLevelStreaming;
	UWorld* World = GetWorld();
	// Play begins only from HasNotBegunPlay, so a second dispatch, or one made from inside
	// BeginPlay, does nothing.
	if (!World || ActorHasBegunPlay != EActorBeginPlayState::HasNotBegunPlay || IsPendingKillPending()) return;
	ActorHasBegunPlay = EActorBeginPlayState::BeginningPlay;
	BeginPlay();
	// AActor::BeginPlay moves the state on to HasBegunPlay, so a state still at BeginningPlay
	// means an override did not call it. The state is then forced, since EndPlay acts only on
	// HasBegunPlay.
	if (ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay && !IsPendingKillPending())
	{
		UE_LOG(LogActor, Error, TEXT("%s failed to route BeginPlay: call Super::BeginPlay()"), *GetFullName());
		ActorHasBegunPlay = EActorBeginPlayState::HasBegunPlay;
	}
}

void AActor::BeginPlay()
{
	// Turns the stored life span into a running timer. A default of 0 clears the timer, so the
	// actor lives until it is destroyed some other way.
	SetLifeSpan(InitialLifeSpan);
	// Registers only the actor's own tick function; EndPlay, in contrast, unregisters those of the
	// components too.
	RegisterAllActorTickFunctions(true, false);
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (Component && Component->IsRegistered() && !Component->HasBegunPlay()) Component->BeginPlay();
	}
	// Set last, so outside observers see HasBegunPlay only after the components have had their
	// BeginPlay.
	ActorHasBegunPlay = EActorBeginPlayState::HasBegunPlay;
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (ActorHasBegunPlay != EActorBeginPlayState::HasBegunPlay) return;
	// Reset before the broadcast, so a listener that leads back into EndPlay finds it already
	// handled and OnEndPlay does not fire twice. Listeners run while the components are still in
	// play.
	ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	OnEndPlay.Broadcast(this, EndPlayReason);
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
		if (Component && Component->HasBegunPlay()) Component->EndPlay(EndPlayReason);
	RegisterAllActorTickFunctions(false, true);
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// An actor that was not initialized has neither begun play nor initialized its components
	// through the normal path, so there is nothing to undo.
	if (!bActorInitialized) return;
	if (ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay) EndPlay(EndPlayReason);
	if (UWorld* World = GetWorld())
	{
		FTimerManager& Timers = World->GetTimerManager();
		Timers.ClearTimer(TimerHandle_LifeSpanExpired);
		// Timers go after EndPlay, so those that an EndPlay override starts on this actor are
		// cleared too. The loop does the same for each component, as timers are bound per object.
		Timers.ClearAllTimersForObject(this);
		for (UActorComponent* Component : OwnedComponents) Timers.ClearAllTimersForObject(Component);
	}
	// Reverses InitializeComponents, and runs after EndPlay so that components are still
	// initialized while they end play.
	UninitializeComponents();
}

void AActor::Destroyed()
{
	// Play ends before OnDestroyed fires, so its listeners see an actor whose timers are cleared
	// and whose components are uninitialized.
	RouteEndPlay(EEndPlayReason::Destroyed);
	OnDestroyed.Broadcast(this);
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	// Destruction already under way counts as success, so repeated calls are allowed. The world
	// does the actual work; an actor without one is left as it is and the result is false.
	if (IsPendingKillPending()) return true;
	if (UWorld* World = GetWorld()) return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
	UE_LOG(LogActor, Warning, TEXT("Destroying %s, which is in no world"), *GetFullName());
	return false;
}

void AActor::MarkComponentsAsPendingKill()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (!Component) continue;
		// Unregisters first, so OnComponentDestroyed runs on a component that has left the world
		// but is not yet marked pending kill.
		if (Component->IsRegistered()) Component->UnregisterComponent();
		Component->OnComponentDestroyed(true);
		Component->MarkPendingKill();
	}
}

void AActor::SetLifeSpan(float InLifespan)
{
	// Stored even when no timer can start below, so a value set too early still counts: BeginPlay
	// passes it in again.
	InitialLifeSpan = InLifespan;
	UWorld* World = GetWorld();
	// Only the authority may expire an actor, or a machine on which it has been torn off. On an
	// ordinary client copy the timer stays untouched.
	if (!World || (GetLocalRole() != ROLE_Authority && !bTearOff)) return;
	// Zero or a negative value cancels a pending expiry: SetLifeSpan(5) followed by SetLifeSpan(0)
	// leaves the actor alive.
	if (InLifespan > 0.f)
		World->GetTimerManager().SetTimer(TimerHandle_LifeSpanExpired, this, &AActor::LifeSpanExpired, InLifespan);
	else
		World->GetTimerManager().ClearTimer(TimerHandle_LifeSpanExpired);
}

float AActor::GetLifeSpan() const
{
	UWorld* World = GetWorld();
	const float Remaining = World ? World->GetTimerManager().GetTimerRemaining(TimerHandle_LifeSpanExpired) : -1.f;
	// Any negative remainder, such as the -1 used when there is no world, is reported as 0. A
	// result of 0 therefore cannot be read as "about to expire".
	return Remaining >= 0.f ? Remaining : 0.f;
}

void AActor::LifeSpanExpired()
{
	Destroy();
}

float AActor::GetGameTimeSinceCreation() const
{
	UWorld* World = GetWorld();
	// World time minus the time stored at spawn: created at 12.5 and asked at 20, this gives 7.5.
	return World ? World->GetTimeSeconds() - CreationTime : 0.f;
}

// --- Network ---------------------------------------------------------------------------

void AActor::SetReplicates(bool bInReplicates)
{
	if (GetLocalRole() != ROLE_Authority)
	{
		UE_LOG(LogActor, Warning, TEXT("SetReplicates called on %s, which does not have authority"), *GetName());
		return;
	}
	// Sets the role to simulated again on each call with true, so SetAutonomousProxy has to come
	// after SetReplicates or its choice is lost.
	RemoteRole = bInReplicates ? ROLE_SimulatedProxy : ROLE_None;
	bReplicates = bInReplicates;
}

void AActor::SetAutonomousProxy(bool bInAutonomousProxy, bool bAllowForcePropertyCompare)
{
	(void)bAllowForcePropertyCompare;
	// Without replication RemoteRole is meant to stay ROLE_None, so the request is refused with a
	// warning.
	if (!bReplicates)
	{
		UE_LOG(LogActor, Warning, TEXT("SetAutonomousProxy called on %s, which does not replicate"), *GetName());
		return;
	}
	RemoteRole = bInAutonomousProxy ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
}

void AActor::ExchangeNetRoles(bool bRemoteOwner)
{
	if (bExchangedRoles) return;
	// For a remotely owned actor the two roles trade places: Role Authority with RemoteRole
	// SimulatedProxy becomes Role SimulatedProxy with RemoteRole Authority.
	if (bRemoteOwner)
	{
		const TEnumAsByte<ENetRole> Saved = Role;
		Role = RemoteRole;
		RemoteRole = Saved;
	}
	// Set even when nothing was swapped. A second exchange would undo the first, so only the first
	// call decides.
	bExchangedRoles = true;
}

ENetMode AActor::GetNetMode() const
{
	UWorld* World = GetWorld();
	return World ? World->GetNetMode() : NM_Standalone;
}

UPlayer* AActor::GetNetOwningPlayer()
{
	// Passes the question up the owner chain; this base version has no player of its own, so a
	// chain made only of it ends in null. Without authority the answer is null straight away.
	if (GetLocalRole() == ROLE_Authority && Owner) return Owner->GetNetOwningPlayer();
	return nullptr;
}

UNetConnection* AActor::GetNetConnection() const
{
	return Owner ? Owner->GetNetConnection() : nullptr;
}

const AActor* AActor::GetNetOwner() const
{
	return Owner;
}

bool AActor::HasLocalNetOwner() const
{
	// Climbs to the topmost owner, which decides. The loop ends only because SetOwner refuses
	// owner loops.
	const AActor* TopOwner = this;
	while (TopOwner->Owner) TopOwner = TopOwner->Owner;
	// If the top is a pawn, its answer is final; otherwise a controller is tried, and any other
	// kind of top owner counts as not local.
	if (const APawn* Pawn = Cast<APawn>(TopOwner)) return Pawn->IsLocallyControlled();
	const AController* Controller = Cast<AController>(TopOwner);
	return Controller && Controller->IsLocalController();
}

// Decides where a call runs: here, on the other side, both, or nowhere (Absorbed). Static and
// non-network functions, actors without a world and standalone games run locally.
int32 AActor::GetFunctionCallspace(UFunction* Function, FFrame* Stack)
{
	(void)Stack;
	if (!Function || Function->HasAnyFunctionFlags(FUNC_Static) || !Function->HasAnyFunctionFlags(FUNC_Net)) return FunctionCallspace::Local;
	UWorld* World = GetWorld();
	if (!World) return FunctionCallspace::Local;
	const ENetMode NetMode = World->GetNetMode();
	if (NetMode == NM_Standalone) return FunctionCallspace::Local;
	const bool bIsServer = NetMode == NM_DedicatedServer || NetMode == NM_ListenServer;
	// The server runs a multicast itself and also sends it out; on a client it stays local and is
	// not forwarded.
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast)) return bIsServer ? (FunctionCallspace::Local | FunctionCallspace::Remote) : FunctionCallspace::Local;
	if (Function->HasAnyFunctionFlags(FUNC_NetClient))
	{
		if (!bIsServer) return FunctionCallspace::Local;
		// On the server: local when the owning player plays here, else sent to its connection.
		UPlayer* OwningPlayer = GetNetOwningPlayer();
		if (OwningPlayer && OwningPlayer->IsA<ULocalPlayer>()) return FunctionCallspace::Local;
		// Without a connection there is nobody to receive the call, so it is dropped rather than
		// run on the server, where a client function does not belong.
		return GetNetConnection() ? FunctionCallspace::Remote : FunctionCallspace::Absorbed;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetServer))
	{
		if (bIsServer) return FunctionCallspace::Local;
		// A client can reach the server only through the connection of its owner chain, so calling
		// a server function on an actor that no connection owns has no effect.
		return GetNetConnection() ? FunctionCallspace::Remote : FunctionCallspace::Absorbed;
	}
	return FunctionCallspace::Local;
}

bool AActor::CallRemoteFunction(UFunction* Function, void* Parms, FFrame* Stack)
{
	(void)Stack;
	UWorld* InWorld = GetWorld();
	IWorldNetDriver* Driver = InWorld ? InWorld->GetNetDrivers().GetGameDriver() : nullptr;
	// False if there is no world or no game net driver, or if the driver does not send the call.
	return Driver && Driver->SendRemoteCall(this, Function, Parms);
}

void AActor::GetSubobjectsToReplicate(TArray<UObject*>& OutObjects) const
{
	for (UActorComponent* Component : OwnedComponents)
	{
		if (!Component || !Component->GetIsReplicated() || Component->IsBeingDestroyed()) continue;
		// Each component is listed ahead of its own subobjects. Those of a skipped component are
		// skipped with it.
		OutObjects.Add(Component);
		Component->GetSubobjectsToReplicate(OutObjects);
	}
}

// --- Ownership ------------------------------------------------------------------------------

void AActor::SetOwner(AActor* NewOwner)
{
	if (Owner == NewOwner || IsPendingKill()) return;
	// IsOwnedBy also counts the actor itself, so this refuses self-ownership as well as longer
	// loops. If A owns B, A->SetOwner(B) is rejected, which keeps every walk up the Owner chain
	// finite.
	if (NewOwner && NewOwner->IsOwnedBy(this))
	{
		UE_LOG(LogActor, Error, TEXT("SetOwner: %s cannot own %s, it would form an owner loop"), *NewOwner->GetName(), *GetName());
		return;
	}
	// Owner and the owner's Children list mirror each other, so the entry with the old owner has
	// to go before Owner is overwritten.
	if (Owner) Owner->Children.RemoveSingle(this);
	Owner = NewOwner;
	if (Owner) Owner->Children.Add(this);
}

bool AActor::IsOwnedBy(const AActor* TestOwner) const
{
	// Starts at this actor, so an actor is owned by itself. A null TestOwner gives false, since
	// the loop stops before comparing null.
	for (const AActor* Arg = this; Arg; Arg = Arg->Owner)
		if (Arg == TestOwner) return true;
	return false;
}

AController* AActor::GetInstigatorController() const
{
	return Instigator ? Instigator->GetController() : nullptr;
}

// --- Components ----------------------------------------------------------------------------------

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// The root must belong to this actor, while null is accepted and clears it. The former root is
	// neither detached nor removed from OwnedComponents.
	if (NewRootComponent && NewRootComponent->GetOwner() != this) return false;
	RootComponent = NewRootComponent;
	return true;
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	if (!Class) return nullptr;
	for (UActorComponent* Component : OwnedComponents)
		if (Component && Component->IsA(Class)) return Component;
	return nullptr;
}

TArray<UActorComponent*> AActor::GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	TArray<UActorComponent*> Result;
	UClass* Class = ComponentClass.Get();
	if (!Class) return Result;
	for (UActorComponent* Component : OwnedComponents)
		if (Component && Component->IsA(Class)) Result.Add(Component);
	return Result;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const
{
	TArray<UActorComponent*> Result;
	// Needs no null test, because GetComponentsByClass has already filtered out null entries. An
	// unset class gives an empty result, not all components.
	for (UActorComponent* Component : GetComponentsByClass(ComponentClass))
		if (Component->ComponentHasTag(Tag)) Result.Add(Component);
	return Result;
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	// Adding the same component twice keeps one entry, which is why RemoveSingle is enough on
	// removal.
	if (Component) OwnedComponents.AddUnique(Component);
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.RemoveSingle(Component);
}

// --- Transform ----------------------------------------------------------------------------------

FVector AActor::GetActorLocation() const
{
	// Without a root the actor reads as standing at the origin. The getters below fall back to
	// neutral values in the same way, with a scale of 1 rather than 0.
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector(1.f, 1.f, 1.f);
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector;
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The result says only that there was a root to move. A sweep that is stopped early still
	// returns true, so the hit result has to be read to learn of it.
	if (!RootComponent) return false;
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (!RootComponent) return false;
	// Rotation alone is passed on with sweeping off and no hit result; use AddActorWorldRotation
	// or SetActorTransform where a sweep is wanted.
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent) return false;
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	// The scale, relative and offset setters return nothing, so without a root they do nothing and
	// the caller is not told.
	if (RootComponent) RootComponent->SetWorldScale3D(NewScale3D);
}

void AActor::SetActorRelativeLocation(FVector NewRelativeLocation)
{
	if (RootComponent) RootComponent->SetRelativeLocation(NewRelativeLocation);
}

void AActor::SetActorRelativeRotation(FRotator NewRelativeRotation)
{
	if (RootComponent) RootComponent->SetRelativeRotation(NewRelativeRotation);
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent) RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent) RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Local offsets follow the root's own axes, unlike AddActorWorldOffset: with a yaw of 90, an
	// offset of (100, 0, 0) moves the actor along world Y instead of world X.
	if (RootComponent) RootComponent->AddLocalOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void AActor::AddActorLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent) RootComponent->AddLocalRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
}

bool AActor::K2_SetActorLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
{
	// Replaces whatever the caller passed in, so an old hit is not mistaken for a new one when
	// there is no root or no sweep.
	SweepHitResult = FHitResult(1.f);
	return SetActorLocation(NewLocation, bSweep, &SweepHitResult, bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

bool AActor::K2_SetActorRotation(FRotator NewRotation, bool bTeleportPhysics)
{
	return SetActorRotation(NewRotation, bTeleportPhysics ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

void AActor::K2_AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
{
	SweepHitResult = FHitResult(1.f);
	AddActorWorldOffset(DeltaLocation, bSweep, &SweepHitResult, bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None);
}

bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool bNoCheck)
{
	(void)bNoCheck;
	if (bIsATest) return RootComponent != nullptr;
	// Moves without a sweep and flags the move as a teleport, so nothing on the way can stop it.
	return SetActorLocationAndRotation(DestLocation, DestRotation, false, nullptr, ETeleportType::TeleportPhysics);
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	// The base view point is simply the root's position and rotation.
	OutLocation = GetActorLocation();
	OutRotation = GetActorRotation();
}

// --- Attachment -------------------------------------------------------------------------------------

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// Attachment joins the two root components, so both actors need one.
	if (!RootComponent || !ParentActor || !ParentActor->GetRootComponent()) return false;
	return RootComponent->AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// False covers a missing root, a missing parent and a refusal by the component itself.
	return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent) RootComponent->DetachFromComponent(DetachmentRules);
}

AActor* AActor::GetAttachParentActor() const
{
	return RootComponent && RootComponent->GetAttachParent() ? RootComponent->GetAttachParent()->GetOwner() : nullptr;
}

FName AActor::GetAttachParentSocketName() const
{
	return RootComponent ? RootComponent->GetAttachSocketName() : NAME_None;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray) const
{
	// With bResetArray false, results are appended to what the caller already has, and AddUnique
	// also skips actors that were in the array before.
	if (bResetArray) OutActors.Reset();
	if (!RootComponent) return;
	TArray<USceneComponent*> Stack;
	Stack.Add(RootComponent);
	while (Stack.Num() > 0)
	{
		USceneComponent* Component = Stack.Pop();
		for (USceneComponent* Child : Component->GetAttachChildren())
		{
			if (!Child) continue;
			AActor* ChildOwner = Child->GetOwner();
			// Another actor's component is recorded but not searched further, so only directly
			// attached actors are found: if B hangs on this actor and C on B, only B is returned.
			// Components of this actor, or without an owner, are searched instead. AddUnique
			// covers an actor attached through several components.
			if (ChildOwner && ChildOwner != this)
				OutActors.AddUnique(ChildOwner);
			else
				Stack.Add(Child);
		}
	}
}

// --- Object system ----------------------------------------------------------------------------------------

void AActor::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// OwnedComponents is not among the properties registered above, so it is reported to the
	// collector here; otherwise components referenced only by this list could be collected.
	Collector.AddReferencedObjects(OwnedComponents, this);
}

void AActor::BeginDestroy()
{
	// The tick function holds this actor as its target, so it has to leave the tick list before
	// the object goes away, including when EndPlay did not run.
	PrimaryActorTick.UnRegisterTickFunction();
	Super::BeginDestroy();
}
