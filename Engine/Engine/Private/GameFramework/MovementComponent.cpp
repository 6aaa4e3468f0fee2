/*
 * Provides the common base for components that move another component, plus a pawn layer and
 * default values for spectator movement. OnRegister picks the component to move, and
 * SetUpdatedComponent caches what depends on that choice. The pawn layer stores no input itself:
 * it forwards to the owning pawn, which holds the accumulated vector. Every pawn call copes with a
 * missing owner by doing nothing or returning a neutral value.
 */
#include "GameFramework/MovementComponent.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"
#include "GameFramework/FloatingPawnMovement.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/SpectatorPawnMovement.h"
#include "GameFramework/WorldSettings.h"

IMPLEMENT_QLX_CLASS(UMovementComponent, ENGINE_PACKAGE, CLASS_Abstract, nullptr)
{
	Builder.Property(QLX_MEMBER(UpdatedComponent), CPF_Transient | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(UpdatedPrimitive), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(Velocity), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(bAutoRegisterUpdatedComponent), CPF_Edit);
	Builder.Property(QLX_MEMBER(bConstrainToPlane), CPF_Edit);
	QLX_FUNCTION(SetUpdatedComponent, FUNC_BlueprintCallable, {TEXT("NewUpdatedComponent")});
	QLX_FUNCTION(GetMaxSpeed, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetGravityZ, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(StopMovementImmediately, FUNC_BlueprintCallable);
	QLX_FUNCTION(IsFalling, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(IsMovingOnGround, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

UMovementComponent::UMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	// Ticking before physics lets this frame's movement take effect before the simulation runs.
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
	bAutoActivate = true;
	// InitializeComponent is called only on components that ask for it with this flag.
	bWantsInitializeComponent = true;
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	UpdatedComponent = NewUpdatedComponent;
	// The cast gives null for a scene component without collision geometry, so UpdatedPrimitive
	// can be null while UpdatedComponent is set. Check it separately before use.
	UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

float UMovementComponent::GetGravityZ() const
{
	const UWorld* World = GetWorld();
	const AWorldSettings* Settings = World ? World->GetWorldSettings(false, false) : nullptr;
	// Without a world or its settings, for example on a default object, the built-in default
	// gravity is used.
	return Settings ? Settings->GetGravityZ() : AWorldSettings::DefaultGravityZ;
}

void UMovementComponent::UpdateComponentVelocity()
{
	// Publishes the velocity on the moved component, where other code can read it without knowing
	// this class. It has to be called again after Velocity changes.
	if (UpdatedComponent) UpdatedComponent->ComponentVelocity = Velocity;
}

void UMovementComponent::OnRegister()
{
	Super::OnRegister();
	// A component chosen earlier is kept, so registering again does not replace it. The fallback
	// is the owner's root, which may itself be null.
	if (!UpdatedComponent && bAutoRegisterUpdatedComponent)
	{
		if (AActor* Owner = GetOwner()) SetUpdatedComponent(Owner->GetRootComponent());
	}
}

IMPLEMENT_QLX_CLASS(UPawnMovementComponent, ENGINE_PACKAGE, CLASS_Abstract, nullptr)
{
	Builder.Property(QLX_MEMBER(PawnOwner), CPF_Transient);
	QLX_FUNCTION(GetPawnOwner, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(AddInputVector, FUNC_BlueprintCallable, {TEXT("WorldVector"), TEXT("bForce")});
	QLX_FUNCTION(GetPendingInputVector, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetLastInputVector, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(ConsumeInputVector, FUNC_BlueprintCallable);
}

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	// Derived from the component's owner, not from this component's own. It becomes null when the
	// component is cleared or belongs to an actor that is not a pawn.
	PawnOwner = NewUpdatedComponent ? Cast<APawn>(NewUpdatedComponent->GetOwner()) : nullptr;
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
	// Calls the internal method on purpose. APawn::AddMovementInput forwards to this component, so
	// calling that one here would recurse without end.
	if (PawnOwner) PawnOwner->Internal_AddMovementInput(WorldVector, bForce);
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
	return PawnOwner ? PawnOwner->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
	return PawnOwner ? PawnOwner->GetLastMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
	// Uses the internal variant for the same reason as AddInputVector. The pawn clears its pending
	// vector, so a second call in the same frame returns zero unless input was added in between.
	return PawnOwner ? PawnOwner->Internal_ConsumeMovementInputVector() : FVector::ZeroVector;
}

bool UPawnMovementComponent::IsMoveInputIgnored() const
{
	// With no pawn there is nothing to take input, so it is reported as ignored.
	return PawnOwner ? PawnOwner->IsMoveInputIgnored() : true;
}

IMPLEMENT_QLX_CLASS(UFloatingPawnMovement, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(MaxSpeed), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(Acceleration), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(Deceleration), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(TurningBoost), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_CLASS(USpectatorPawnMovement, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(bIgnoreTimeDilation), CPF_Edit | CPF_BlueprintVisible);
}

USpectatorPawnMovement::USpectatorPawnMovement()
{
	MaxSpeed = 1200.f;
	// At a steady 4000 units per second squared, full speed of 1200 takes 0.3 seconds; the
	// deceleration of 12000 would cancel it in 0.1.
	Acceleration = 4000.f;
	Deceleration = 12000.f;
}
