/*
 * Keeps a tree of components and each one's place in the world. A component stores its location,
 * rotation and scale relative to its parent or to one of the parent's sockets, and caches the
 * resulting world transform in ComponentToWorld. Relative setters funnel into
 * SetRelativeTransformInternal, which refreshes that cache for the component and everything below
 * it; world setters first convert to relative values. Parent and child point at each other through
 * AttachParent and AttachChildren, and both sides change together on attach and detach.
 * SetupAttachment only records a parent before registration, and OnRegister then makes the link.
 */
#include "Components/SceneComponent.h"

#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"

IMPLEMENT_QLX_CLASS(USceneComponent, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(RelativeLocation), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(RelativeRotation), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(RelativeScale3D), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bAbsoluteLocation), CPF_Edit);
	Builder.Property(QLX_MEMBER(bAbsoluteRotation), CPF_Edit);
	Builder.Property(QLX_MEMBER(bAbsoluteScale), CPF_Edit);
	Builder.Property(QLX_MEMBER(bVisible), CPF_Edit);
	Builder.Property(QLX_MEMBER(bHiddenInGame), CPF_Edit);
	Builder.Property(QLX_MEMBER(Mobility), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(AttachParent), CPF_Transient);
	Builder.Property(QLX_MEMBER(AttachSocketName), CPF_Transient);
	Builder.Property(QLX_MEMBER(AttachChildren), CPF_Transient);
	Builder.Function<&ThisClass::GetComponentLocation>(TEXT("K2_GetComponentLocation"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function<&ThisClass::GetComponentRotation>(TEXT("K2_GetComponentRotation"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetForwardVector, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetRightVector, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetUpVector, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetAttachParent, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetAttachSocketName, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(DoesSocketExist, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("InSocketName")});
	QLX_FUNCTION(GetSocketLocation, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("InSocketName")});
	QLX_FUNCTION(GetSocketRotation, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("InSocketName")});
	QLX_FUNCTION(GetSocketTransform, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("InSocketName"), TEXT("TransformSpace")});
	QLX_FUNCTION(IsVisible, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

USceneComponent::USceneComponent() = default;

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D);
}

FTransform USceneComponent::GetParentToWorld() const
{
	// A child attached to a socket follows that socket; if the parent has no socket of that name,
	// it follows the parent itself.
	return AttachParent ? AttachParent->GetSocketTransform(AttachSocketName) : FTransform::Identity;
}

FTransform USceneComponent::CalcNewComponentToWorld(const FTransform& NewRelativeTransform) const
{
	if (!AttachParent) return NewRelativeTransform;
	// Relative times parent applies the child's own transform first. Parts flagged absolute then
	// take the relative value as a world value: location (10, 0, 0) under an unrotated, unscaled
	// parent at (100, 0, 0) gives (110, 0, 0), or (10, 0, 0) with bAbsoluteLocation.
	FTransform World = NewRelativeTransform * GetParentToWorld();
	if (bAbsoluteLocation) World.SetTranslation(NewRelativeTransform.GetTranslation());
	if (bAbsoluteRotation) World.SetRotation(NewRelativeTransform.GetRotation());
	if (bAbsoluteScale) World.SetScale3D(NewRelativeTransform.GetScale3D());
	return World;
}

void USceneComponent::UpdateComponentToWorld()
{
	// The component's own cache comes first, because each child reads it through GetParentToWorld.
	// The recursion relies on attaching to refuse cycles.
	ComponentToWorld = CalcNewComponentToWorld(GetRelativeTransform());
	for (USceneComponent* Child : AttachChildren)
		if (Child) Child->UpdateComponentToWorld();
}

// Writes all three parts before the single refresh, so a combined change walks the subtree once.
// Code that changes these fields directly has to call UpdateComponentToWorld itself, or the cache
// goes stale.
void USceneComponent::SetRelativeTransformInternal(const FVector& NewLocation, const FRotator& NewRotation, const FVector& NewScale)
{
	RelativeLocation = NewLocation;
	RelativeRotation = NewRotation;
	RelativeScale3D = NewScale;
	UpdateComponentToWorld();
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(NewLocation, RelativeRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(RelativeLocation, NewRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(RelativeLocation, NewRotation.Rotator(), RelativeScale3D);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(NewLocation, NewRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(NewLocation, NewRotation.Rotator(), RelativeScale3D);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	SetRelativeTransformInternal(RelativeLocation, RelativeRotation, NewScale3D);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(NewTransform.GetTranslation(), NewTransform.Rotator(), NewTransform.GetScale3D());
}

void USceneComponent::ResetRelativeTransform()
{
	SetRelativeTransformInternal(FVector::ZeroVector, FRotator::ZeroRotator, FVector(1.f, 1.f, 1.f));
}

void USceneComponent::AddRelativeLocation(FVector DeltaLocation, bool, FHitResult*, ETeleportType)
{
	SetRelativeLocation(RelativeLocation + DeltaLocation);
}

void USceneComponent::AddRelativeRotation(FRotator DeltaRotation, bool, FHitResult*, ETeleportType)
{
	// With the delta on the left it turns about the parent's axes; AddLocalRotation puts it on the
	// right to turn about the component's own axes.
	SetRelativeRotation(DeltaRotation.Quaternion() * RelativeRotation.Quaternion());
}

void USceneComponent::AddLocalOffset(FVector DeltaLocation, bool, FHitResult*, ETeleportType)
{
	// The offset is turned from the component's axes into the parent's. If the component's X
	// points along the parent's Y, an offset of (10, 0, 0) adds (0, 10, 0). The component's scale
	// does not stretch it.
	SetRelativeLocation(RelativeLocation + RelativeRotation.Quaternion().RotateVector(DeltaLocation));
}

void USceneComponent::AddLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	AddLocalRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalRotation(const FQuat& DeltaRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeRotation(RelativeRotation.Quaternion() * DeltaRotation);
}

FVector USceneComponent::GetForwardVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::X);
}

FVector USceneComponent::GetRightVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::Y);
}

FVector USceneComponent::GetUpVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::Z);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool, FHitResult*, ETeleportType)
{
	FVector NewRelativeLocation = NewLocation;
	// Undoes the parent's transform: for an unrotated parent at (100, 0, 0) with scale 2, world
	// (140, 0, 0) becomes relative (20, 0, 0). An absolute location is stored as a world value
	// already.
	if (AttachParent && !bAbsoluteLocation) NewRelativeLocation = GetParentToWorld().InverseTransformPosition(NewLocation);
	SetRelativeLocation(NewRelativeLocation);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Without a parent rotation to undo, the rotator is stored exactly as given; a trip through a
	// quaternion could return different angles for the same orientation.
	if (!AttachParent || bAbsoluteRotation)
		SetRelativeRotation(NewRotation);
	else
		SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool, FHitResult*, ETeleportType)
{
	FQuat NewRelativeRotation = NewRotation;
	if (AttachParent && !bAbsoluteRotation) NewRelativeRotation = GetParentToWorld().GetRotation().Inverse() * NewRotation;
	SetRelativeRotation(NewRelativeRotation);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
												  ETeleportType Teleport)
{
	SetWorldRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
	SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
												  ETeleportType Teleport)
{
	SetWorldRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
	SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	FVector NewRelativeScale = NewScale;
	if (AttachParent && !bAbsoluteScale)
	{
		const FTransform ParentToWorld = GetParentToWorld();
		// A parent scale of 2 and a wanted scale of 3 give 1.5. The safe reciprocal avoids
		// dividing by a zero scale on the parent.
		NewRelativeScale = NewScale * FTransform::GetSafeScaleReciprocal(ParentToWorld.GetScale3D());
	}
	SetRelativeScale3D(NewRelativeScale);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!AttachParent)
	{
		SetRelativeTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
		return;
	}
	FTransform Relative = NewTransform.GetRelativeTransform(GetParentToWorld());
	// CalcNewComponentToWorld copies absolute parts to the world unchanged, so they must be stored
	// as world values, not as the parent-relative ones just computed.
	if (bAbsoluteLocation) Relative.SetTranslation(NewTransform.GetTranslation());
	if (bAbsoluteRotation) Relative.SetRotation(NewTransform.GetRotation());
	if (bAbsoluteScale) Relative.SetScale3D(NewTransform.GetScale3D());
	SetRelativeTransform(Relative, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldLocation(ComponentToWorld.GetTranslation() + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	AddWorldRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldRotation(DeltaRotation * ComponentToWorld.GetRotation(), bSweep, OutSweepHitResult, Teleport);
}

// The stored location is not converted, only read differently from now on, so an attached
// component can jump. To hold it in place, a caller has to set the world location again.
void USceneComponent::SetUsingAbsoluteLocation(bool bInAbsolute)
{
	bAbsoluteLocation = bInAbsolute;
	UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsolute)
{
	bAbsoluteRotation = bInAbsolute;
	UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteScale(bool bInAbsolute)
{
	bAbsoluteScale = bInAbsolute;
	UpdateComponentToWorld();
}

void USceneComponent::SetAbsolute(bool bNewAbsoluteLocation, bool bNewAbsoluteRotation, bool bNewAbsoluteScale)
{
	bAbsoluteLocation = bNewAbsoluteLocation;
	bAbsoluteRotation = bNewAbsoluteRotation;
	bAbsoluteScale = bNewAbsoluteScale;
	UpdateComponentToWorld();
}

// For use before registration: it notes the parent and socket but touches neither the parent's
// AttachChildren nor ComponentToWorld. OnRegister completes the link. A null parent clears an
// earlier choice.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (IsRegistered())
	{
		UE_LOG(LogSceneComponent, Warning, TEXT("SetupAttachment: %s is registered already; use AttachToComponent"), *GetPathName());
		return;
	}
	// The loops that climb AttachParent would never end on a cycle, so the component itself and
	// its descendants are refused as parents.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		UE_LOG(LogSceneComponent, Warning, TEXT("SetupAttachment: %s cannot be attached to %s (a cycle)"), *GetPathName(), *InParent->GetPathName());
		return;
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
}

// Links to Parent at once and works out the relative fields by a separate rule for location,
// rotation and scale. It returns false and changes nothing if Parent is null, this component or
// one of its descendants; an identical existing link counts as success.
bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (!Parent)
	{
		UE_LOG(LogSceneComponent, Warning, TEXT("AttachToComponent: no parent given for %s"), *GetPathName());
		return false;
	}
	if (Parent == this)
	{
		UE_LOG(LogSceneComponent, Warning, TEXT("AttachToComponent: %s cannot be attached to itself"), *GetPathName());
		return false;
	}
	if (Parent->IsAttachedTo(this))
	{
		UE_LOG(LogSceneComponent, Warning, TEXT("AttachToComponent: %s is attached to %s already, it would form a cycle"), *Parent->GetPathName(),
			   *GetPathName());
		return false;
	}
	// Membership in AttachChildren is part of the test because a parent recorded by
	// SetupAttachment is not yet linked.
	if (Parent == AttachParent && SocketName == AttachSocketName && Parent->AttachChildren.Contains(this)) return true;
	// Keeping the world transform here leaves ComponentToWorld in place, which the KeepWorld rules
	// below measure from. It also takes this component off the old parent's list, so that it is
	// not listed under two parents.
	if (AttachParent) DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);

	// Where the component stands now, seen from the new attachment point. At world (150, 0, 0)
	// with an unrotated, unscaled socket at (100, 0, 0), KeepWorld stores (50, 0, 0), SnapToTarget
	// stores zero and KeepRelative leaves the field alone.
	const FTransform RelativeTM = ComponentToWorld.GetRelativeTransform(Parent->GetSocketTransform(SocketName));
	switch (AttachmentRules.LocationRule)
	{
		case EAttachmentRule::KeepRelative: break;
		case EAttachmentRule::KeepWorld:
			// An absolute location holds a world value already; writing the parent-relative one
			// would move the component.
			if (!bAbsoluteLocation) RelativeLocation = RelativeTM.GetTranslation();
			break;
		case EAttachmentRule::SnapToTarget: RelativeLocation = FVector::ZeroVector; break;
	}
	switch (AttachmentRules.RotationRule)
	{
		case EAttachmentRule::KeepRelative: break;
		case EAttachmentRule::KeepWorld:
			if (!bAbsoluteRotation) RelativeRotation = RelativeTM.Rotator();
			break;
		case EAttachmentRule::SnapToTarget: RelativeRotation = FRotator::ZeroRotator; break;
	}
	switch (AttachmentRules.ScaleRule)
	{
		case EAttachmentRule::KeepRelative: break;
		case EAttachmentRule::KeepWorld:
			if (!bAbsoluteScale) RelativeScale3D = RelativeTM.GetScale3D();
			break;
		case EAttachmentRule::SnapToTarget: RelativeScale3D = FVector(1.f, 1.f, 1.f); break;
	}
	AttachParent = Parent;
	AttachSocketName = SocketName;
	Parent->AttachChildren.Add(this);
	UpdateComponentToWorld();
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent) return;
	AttachParent->AttachChildren.RemoveSingle(this);
	// ComponentToWorld still holds the attached pose here, so copying it before the refresh below
	// keeps the component where it is. Parts under KeepRelative keep their numbers, which are then
	// read as world values.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld) RelativeLocation = ComponentToWorld.GetTranslation();
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld) RelativeRotation = ComponentToWorld.Rotator();
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld) RelativeScale3D = ComponentToWorld.GetScale3D();
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	UpdateComponentToWorld();
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
	return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	for (USceneComponent* Child : AttachChildren)
	{
		if (!Child) continue;
		Children.Add(Child);
		if (bIncludeAllDescendants)
		{
			// The recursive call resets the array it gets, so it needs one of its own; passing
			// Children would discard what has been gathered.
			TArray<USceneComponent*> Descendants;
			Child->GetChildrenComponents(true, Descendants);
			Children.Append(Descendants);
		}
	}
}

void USceneComponent::GetParentComponents(TArray<USceneComponent*>& Parents) const
{
	Parents.Reset();
	for (USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent) Parents.Add(Parent);
}

bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	if (!TestComp) return false;
	// Starts at the parent, so a component does not count as attached to itself, and
	// AttachToComponent has to test that case separately.
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
		if (Parent == TestComp) return true;
	return false;
}

USceneComponent* USceneComponent::GetAttachmentRoot() const
{
	const USceneComponent* Top = this;
	while (Top->AttachParent) Top = Top->AttachParent;
	return const_cast<USceneComponent*>(Top);
}

AActor* USceneComponent::GetAttachmentRootActor() const
{
	return GetAttachmentRoot()->GetOwner();
}

void USceneComponent::SetSocket(FName SocketName, const FTransform& RelativeTransform)
{
	if (SocketName.IsNone()) return;
	Sockets.FindOrAdd(SocketName) = RelativeTransform;
	for (USceneComponent* Child : AttachChildren)
		if (Child && Child->AttachSocketName == SocketName) Child->UpdateComponentToWorld();
}

void USceneComponent::RemoveSocket(FName SocketName)
{
	Sockets.Remove(SocketName);
}

bool USceneComponent::DoesSocketExist(FName InSocketName) const
{
	return !InSocketName.IsNone() && Sockets.Contains(InSocketName);
}

TArray<FName> USceneComponent::GetAllSocketNames() const
{
	TArray<FName> Names;
	Sockets.GetKeys(Names);
	return Names;
}

FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	// An unknown or None name leaves Local null, and each space then answers for the component
	// itself instead of failing.
	const FTransform* Local = InSocketName.IsNone() ? nullptr : Sockets.Find(InSocketName);
	switch (TransformSpace)
	{
		case RTS_Actor:
		{
			const FTransform World = Local ? *Local * ComponentToWorld : ComponentToWorld;
			const AActor* Owner = GetOwner();
			return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
		}
		case RTS_Component:
		case RTS_ParentBoneSpace: return Local ? *Local : FTransform::Identity;
		case RTS_World:
		default: return Local ? *Local * ComponentToWorld : ComponentToWorld;
	}
}

// Children keep their own flag unless propagation is asked for, which then overwrites it in the
// whole subtree.
void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	if (!bPropagateToChildren) return;
	for (USceneComponent* Child : AttachChildren)
		if (Child) Child->SetVisibility(bNewVisibility, true);
}

void USceneComponent::SetHiddenInGame(bool NewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = NewHidden;
	if (!bPropagateToChildren) return;
	for (USceneComponent* Child : AttachChildren)
		if (Child) Child->SetHiddenInGame(NewHidden, true);
}

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	if (AttachParent && !AttachParent->AttachChildren.Contains(this))
	{
		// The attachment SetupAttachment recorded takes effect now.
		USceneComponent* Parent = AttachParent;
		const FName SocketName = AttachSocketName;
		// Cleared first, or AttachToComponent would detach from this parent and overwrite the
		// relative fields from a ComponentToWorld that SetupAttachment did not refresh. The
		// KeepRelative rule then preserves the values set before registration.
		AttachParent = nullptr;
		AttachSocketName = NAME_None;
		AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform, SocketName);
	}
	else
	{
		UpdateComponentToWorld();
	}
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	if (IsBeingDestroyed() || IsPendingKill()) return;
	// A copy, because attaching or detaching a child removes it from AttachChildren during the
	// loop.
	const TArray<USceneComponent*> Children = AttachChildren;
	USceneComponent* NewParent = AttachParent;
	for (USceneComponent* Child : Children)
	{
		if (!Child) continue;
		// Children move up to this component's parent and socket if asked to and if there is a
		// parent; otherwise they become roots. Either way they keep their world transform.
		if (bPromoteChildren && NewParent)
			Child->AttachToComponent(NewParent, FAttachmentTransformRules::KeepWorldTransform, AttachSocketName);
		else
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	Super::OnComponentDestroyed(bDestroyingHierarchy);
	// When the hierarchy goes as a whole the links are left alone; otherwise the parent must drop
	// this component from AttachChildren, or it would keep a pointer to a destroyed component.
	if (bDestroyingHierarchy) return;
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
}
