#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "Engine/TimerHandle.h"
#include "UObject/Registration.h"

class AController;
class APawn;
class APlayerController;
class UGameInstance;
class UInputComponent;
class ULevel;
class UNetConnection;
class UPlayer;
class UWorld;
class FTimerManager;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*, DestroyedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorEndPlaySignature, AActor*, Actor, EEndPlayReason::Type, EndPlayReason);

// An object placed in a world. Spawned by UWorld::SpawnActor and destroyed
// by UWorld::DestroyActor (Destroy). Life cycle:
//   constructor (default sub-objects) -> components registered ->
//   PreInitializeComponents -> components initialised -> PostInitializeComponents ->
//   BeginPlay (once the world has begun play) -> Tick ... ->
//   Destroy: Destroyed (which first routes EndPlay(Destroyed)) -> components
//   destroyed -> pending kill, out of the level -> freed by the garbage collector.
class AActor : public UObject
{
	DECLARE_CLASS_BODY(AActor, UObject)
public:
	AActor();

	// --- Ticking ---
	FActorTickFunction PrimaryActorTick;
	float CustomTimeDilation = 1.f;

	virtual void Tick(float DeltaSeconds);
	virtual void TickActor(float DeltaTime, enum ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
	void SetActorTickInterval(float TickInterval);
	float GetActorTickInterval() const { return PrimaryActorTick.TickInterval; }
	void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
	void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);
	void RemoveTickPrerequisiteActor(AActor* PrerequisiteActor);
	void RemoveTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);
	virtual void RegisterActorTickFunctions(bool bRegister);
	void RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents);

	// --- Life cycle ---
	virtual void PreInitializeComponents();
	virtual void PostInitializeComponents();
	virtual void PostActorCreated() {}
	virtual void OnConstruction(const FTransform& Transform) { (void)Transform; }
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	// Called by DestroyActor; routes EndPlay(Destroyed) first, then broadcasts OnDestroyed.
	virtual void Destroyed();
	// Asks the world to destroy the actor; false when it may not (no authority, already destroyed).
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	void K2_DestroyActor() { Destroy(); }
	// The second half of a deferred spawn (FActorSpawnParameters::bDeferConstruction).
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
	void DispatchBeginPlay(bool bFromLevelStreaming = false);
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
	void InitializeComponents();
	void UninitializeComponents();
	void RegisterAllComponents();
	void UnregisterAllComponents();
	bool IsActorInitialized() const { return bActorInitialized; }
	bool HasActorBegunPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return ActorHasBegunPlay == EActorBeginPlayState::BeginningPlay; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	bool IsPendingKillPending() const { return bActorIsBeingDestroyed || IsPendingKill(); }
	// Destroys the actor after InLifespan seconds; 0 cancels.
	void SetLifeSpan(float InLifespan);
	float GetLifeSpan() const;
	float GetGameTimeSinceCreation() const;

	FActorDestroyedSignature OnDestroyed;
	FActorEndPlaySignature OnEndPlay;
	float InitialLifeSpan = 0.f;

	// --- World ---
	UWorld* GetWorld() const override;
	ULevel* GetLevel() const;
	FTimerManager& GetWorldTimerManager() const;
	UGameInstance* GetGameInstance() const;
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(GetGameInstance());
	}

	// --- Network (roles and settings; replication is the network layer's) ---
	ENetRole GetLocalRole() const { return Role; }
	ENetRole GetRemoteRole() const { return RemoteRole; }
	bool HasAuthority() const { return Role == ROLE_Authority; }
	void SetRole(ENetRole InRole) { Role = InRole; }
	// The remote role as a constructor sets it.
	void SetRemoteRoleForBackwardsCompat(ENetRole InRemoteRole) { RemoteRole = InRemoteRole; }
	void SetReplicates(bool bInReplicates);
	bool GetIsReplicated() const { return bReplicates; }
	void SetReplicateMovement(bool bInReplicateMovement) { bReplicateMovement = bInReplicateMovement; }
	bool IsReplicatingMovement() const { return bReplicateMovement; }
	// With authority: the remote side becomes an autonomous (or simulated) proxy.
	void SetAutonomousProxy(bool bInAutonomousProxy, bool bAllowForcePropertyCompare = true);
	// Swaps the roles once when the actor is a copy of a remote authority.
	void ExchangeNetRoles(bool bRemoteOwner);
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
	// The player (local player or connection) at the top of the owner chain.
	virtual UPlayer* GetNetOwningPlayer();
	virtual UNetConnection* GetNetConnection() const;
	virtual const AActor* GetNetOwner() const;
	bool HasLocalNetOwner() const;
	void ForceNetUpdate() {}
	virtual void TearOff() { bTearOff = true; }
	// On a client: the server tore the actor off; this copy has authority now.
	virtual void TornOff() {}
	// What replicates with the actor: its replicated components and what they add.
	virtual void GetSubobjectsToReplicate(TArray<UObject*>& OutObjects) const;
	bool IsNetStartupActor() const { return bNetStartup; }
	bool IsSupportedForNetworking() const override { return true; }
	// Where a remote call on this actor runs, from net mode, roles and owner.
	int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	// Sends the call through the world's net driver.
	bool CallRemoteFunction(UFunction* Function, void* Parms, FFrame* Stack) override;

	bool bReplicates = false;
	bool bAlwaysRelevant = false;
	bool bOnlyRelevantToOwner = false;
	bool bNetUseOwnerRelevancy = false;
	bool bNetLoadOnClient = true;
	bool bNetTemporary = false;
	bool bNetStartup = false;
	bool bTearOff = false;
	bool bHidden = false;
	bool bCanBeDamaged = true;
	float NetUpdateFrequency = 100.f;
	float MinNetUpdateFrequency = 2.f;
	float NetPriority = 1.f;
	float NetCullDistanceSquared = 225000000.f;

	virtual void OnRep_Owner() {}
	virtual void OnRep_Instigator() {}

	// --- Ownership ---
	// Refuses an owner that this actor already owns (a loop).
	virtual void SetOwner(AActor* NewOwner);
	AActor* GetOwner() const { return Owner; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(Owner);
	}
	bool IsOwnedBy(const AActor* TestOwner) const;
	APawn* GetInstigator() const { return Instigator; }
	template <class T>
	T* GetInstigator() const
	{
		return Cast<T>(Instigator);
	}
	void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }
	AController* GetInstigatorController() const;
	template <class T>
	T* GetInstigatorController() const
	{
		return Cast<T>(GetInstigatorController());
	}
	const TArray<AActor*>& GetChildren() const { return Children; }

	// --- Components ---
	USceneComponent* GetRootComponent() const { return RootComponent; }
	USceneComponent* K2_GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const { return FindComponentByClass(ComponentClass); }
	TArray<UActorComponent*> GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	TArray<UActorComponent*> GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const;
	template <class T>
	void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		(void)bIncludeFromChildActors;
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
			if (T* Typed = Cast<T>(Component)) OutComponents.Add(Typed);
	}
	// Every component the actor owns, in creation order.
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	bool ActorHasTag(FName Tag) const { return Tags.Contains(Tag); }

	TArray<FName> Tags;
	UInputComponent* InputComponent = nullptr;

	// --- Transform (of the root component; zero without one) ---
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	FVector K2_GetActorLocation() const { return GetActorLocation(); }
	FRotator K2_GetActorRotation() const { return GetActorRotation(); }
	bool K2_SetActorLocation(FVector NewLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport);
	bool K2_SetActorRotation(FRotator NewRotation, bool bTeleportPhysics);
	void K2_AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult& SweepHitResult, bool bTeleport);
	// False without a root component.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
									 ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	void SetActorRelativeLocation(FVector NewRelativeLocation);
	void SetActorRelativeRotation(FRotator NewRelativeRotation);
	void AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddActorLocalOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddActorLocalRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false, bool bNoCheck = false);
	// Where the actor looks from; pawns override it with their eyes.
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	// --- Attachment (of the root component) ---
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	FName GetAttachParentSocketName() const;
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;

	// --- Object system ---
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	void BeginDestroy() override;

	// Internal: the world's spawn and destroy steps.
	void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bRemoteOwned, bool bNoFail, bool bDeferConstruction);
	void PostActorConstruction();
	void SetActorIsBeingDestroyed() { bActorIsBeingDestroyed = true; }
	void MarkComponentsAsPendingKill();

protected:
	USceneComponent* RootComponent = nullptr;

private:
	enum class EActorBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};
	void LifeSpanExpired();
	void RegisterComponentTree(UActorComponent* Component);

	TEnumAsByte<ENetRole> Role = ROLE_Authority;
	TEnumAsByte<ENetRole> RemoteRole = ROLE_None;
	bool bReplicateMovement = false;
	bool bExchangedRoles = false;

	AActor* Owner = nullptr;
	TArray<AActor*> Children;
	APawn* Instigator = nullptr;
	TArray<UActorComponent*> OwnedComponents;

	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bHasFinishedSpawning = false;
	EActorBeginPlayState ActorHasBegunPlay = EActorBeginPlayState::HasNotBegunPlay;
	float CreationTime = 0.f;
	FTimerHandle TimerHandle_LifeSpanExpired;
};
