#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/Registration.h"

class AActor;
class ULevel;
class UWorld;

// A part of an actor. Components made with CreateDefaultSubobject in the
// actor's constructor (or NewObject with the actor as outer) belong to it;
// the actor registers them when it is spawned: OnRegister, then
// InitializeComponent (when bWantsInitializeComponent), then BeginPlay with
// the actor's. A component ticks with its own PrimaryComponentTick once it
// has begun play.
class UActorComponent : public UObject
{
	DECLARE_CLASS_BODY(UActorComponent, UObject)
public:
	UActorComponent();

	FActorComponentTickFunction PrimaryComponentTick;
	TArray<FName> ComponentTags;
	// Activates when the owner initialises its components.
	bool bAutoActivate = false;
	// Registered by the owner when it is spawned.
	bool bAutoRegister = true;
	// InitializeComponent is called for this component.
	bool bWantsInitializeComponent = false;
	bool bTickInEditor = false;

	AActor* GetOwner() const { return OwnerPrivate; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(GetOwner());
	}
	UWorld* GetWorld() const override;
	ULevel* GetComponentLevel() const;
	bool ComponentHasTag(FName Tag) const;

	// Registration with the owner's world.
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }
	virtual void OnRegister();
	virtual void OnUnregister();

	virtual void InitializeComponent();
	virtual void UninitializeComponent();
	bool HasBeenInitialized() const { return bHasBeenInitialized; }
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	virtual void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	void SetComponentTickEnabled(bool bEnabled);
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
	void SetComponentTickInterval(float TickInterval);
	float GetComponentTickInterval() const { return PrimaryComponentTick.TickInterval; }
	void SetTickGroup(ETickingGroup NewTickGroup);
	void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
	void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);
	void RemoveTickPrerequisiteActor(AActor* PrerequisiteActor);
	void RemoveTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);
	void RegisterAllComponentTickFunctions(bool bRegister);

	// Activation enables ticking; deactivation disables it.
	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	void SetActive(bool bNewActive, bool bReset = false);
	void ToggleActive() { SetActive(!IsActive()); }
	bool IsActive() const { return bIsActive; }
	bool ShouldActivate() const { return !bIsActive; }
	void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }

	// Ends play, unregisters, leaves the owner and marks the component pending kill.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	void K2_DestroyComponent(UObject* Object)
	{
		(void)Object;
		DestroyComponent();
	}
	virtual void OnComponentCreated() {}
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	// Replication settings; replication itself is the network layer's.
	void SetIsReplicated(bool bShouldReplicate) { bReplicates = bShouldReplicate; }
	bool GetIsReplicated() const { return bReplicates; }
	ENetRole GetOwnerRole() const;
	ENetMode GetNetMode() const;
	bool IsNetMode(ENetMode Mode) const { return GetNetMode() == Mode; }
	bool IsNetSimulating() const;
	bool IsSupportedForNetworking() const override;
	virtual void OnRep_IsActive() {}
	// Objects that replicate with this component (an ability system's attribute sets).
	virtual void GetSubobjectsToReplicate(TArray<UObject*>& OutObjects) const { (void)OutObjects; }
	// Remote calls of a component go where its owner's would.
	int32 GetFunctionCallspace(UFunction* Function, FFrame* Stack) override;
	bool CallRemoteFunction(UFunction* Function, void* Parms, FFrame* Stack) override;

	void PostInitProperties() override;
	void BeginDestroy() override;

protected:
	virtual void RegisterComponentTickFunctions(bool bRegister);
	bool SetupActorComponentTickFunction(FTickFunction* TickFunction);
	void SetIsReplicatedByDefault(bool bNewReplicates) { bReplicates = bNewReplicates; }

	bool bReplicates = false;
	bool bIsActive = false;

private:
	friend class AActor;
	AActor* OwnerPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBeenInitialized = false;
	bool bHasBegunPlay = false;
	bool bIsBeingDestroyed = false;
};
