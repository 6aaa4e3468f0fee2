/*
 * Holds the built-in collision profiles and the components that use them: the primitive base,
 * capsule and sphere shapes, and static meshes. A component's collision state is an enabled mode,
 * an object type and a response per channel, plus the name of the profile they came from.
 * SetCollisionProfileName looks the name up through UCollisionProfile::Get and copies the row into
 * the component, while the individual setters change one part and mark the name as Custom. Shape
 * and static mesh constructors pick a starting profile this way. Changing a static mesh also swaps
 * its sockets into the component.
 */
#include "Components/PrimitiveComponent.h"

#include "Components/CapsuleComponent.h"
#include "Components/MeshComponent.h"
#include "Components/ShapeComponent.h"
#include "Components/SphereComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "Engine/StaticMesh.h"
#include "EngineLogs.h"
#include "EnginePackage.h"

// --- Collision profiles --------------------------------------------------------

const FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));
const FName UCollisionProfile::NoCollision_ProfileName(TEXT("NoCollision"));
const FName UCollisionProfile::BlockAll_ProfileName(TEXT("BlockAll"));
const FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
const FName UCollisionProfile::OverlapAll_ProfileName(TEXT("OverlapAll"));
const FName UCollisionProfile::OverlapAllDynamic_ProfileName(TEXT("OverlapAllDynamic"));
const FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
const FName UCollisionProfile::DefaultProjectile_ProfileName(TEXT("DefaultProjectile"));
const FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));
const FName UCollisionProfile::Vehicle_ProfileName(TEXT("Vehicle"));

IMPLEMENT_QLX_CLASS(UCollisionProfile, ENGINE_PACKAGE, CLASS_None, nullptr) {}

namespace
{
	// One profile as constant data: a default response for every channel plus a short list of
	// exceptions, so that a row need not spell out all channels.
	struct FProfileRow
	{
		const TCHAR* Name;
		ECollisionEnabled::Type Enabled;
		ECollisionChannel ObjectType;
		ECollisionResponse Default;
		// The channels that differ from Default.
		int32 NumOverrides;
		// Only the first NumOverrides entries are read, so the count must match the list; a row
		// needing a fourth exception needs a larger array.
		std::pair<ECollisionChannel, ECollisionResponse> Overrides[3];
	};

	// The engine's default profiles.
	const FProfileRow GProfiles[] = {
		{TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, 0, {}},
		{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, 0, {}},
		{TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap, 0, {}},
		{TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, 0, {}},
		{TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, 0, {}},
		{TEXT("IgnoreOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Block, 2, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}}},
		{TEXT("OverlapOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Ignore, 3,
		 {{ECC_Pawn, ECR_Overlap}, {ECC_Vehicle, ECR_Overlap}, {ECC_Camera, ECR_Ignore}}},
		{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, 1, {{ECC_Visibility, ECR_Ignore}}},
		{TEXT("Spectator"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Ignore, 1, {{ECC_WorldStatic, ECR_Block}}},
		{TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Block, 3,
		 {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}, {ECC_Visibility, ECR_Ignore}}},
		{TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, 0, {}},
		{TEXT("Destructible"), ECollisionEnabled::QueryAndPhysics, ECC_Destructible, ECR_Block, 0, {}},
		{TEXT("InvisibleWall"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, 1, {{ECC_Visibility, ECR_Ignore}}},
		{TEXT("InvisibleWallDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, 1, {{ECC_Visibility, ECR_Ignore}}},
		{TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, 2, {{ECC_Visibility, ECR_Ignore}, {ECC_Camera, ECR_Ignore}}},
		{TEXT("Ragdoll"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, 2, {{ECC_Pawn, ECR_Ignore}, {ECC_Visibility, ECR_Ignore}}},
		{TEXT("Vehicle"), ECollisionEnabled::QueryAndPhysics, ECC_Vehicle, ECR_Block, 0, {}},
		{TEXT("UI"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, 1, {{ECC_Visibility, ECR_Block}}},
	};
}

UCollisionProfile* UCollisionProfile::Get()
{
	return GetMutableDefault<UCollisionProfile>();
}

// Searches the table in order and fills OutTemplate from the first row with that name. When no row
// matches, it returns false and leaves OutTemplate as the caller passed it.
bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const
{
	for (const FProfileRow& Row : GProfiles)
	{
		if (FName(Row.Name) != ProfileName) continue;
		OutTemplate.Name = ProfileName;
		OutTemplate.CollisionEnabled = Row.Enabled;
		OutTemplate.ObjectType = Row.ObjectType;
		// The default is laid down on all channels first and the overrides go on top; in the other
		// order the default would wipe them out. For Pawn this gives Block everywhere except
		// Visibility, which ends as Ignore.
		OutTemplate.ResponseToChannels = FCollisionResponseContainer(Row.Default);
		for (int32 i = 0; i < Row.NumOverrides; ++i) OutTemplate.ResponseToChannels.SetResponse(Row.Overrides[i].first, Row.Overrides[i].second);
		return true;
	}
	return false;
}

// --- Primitive --------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UPrimitiveComponent, ENGINE_PACKAGE, CLASS_Abstract, nullptr)
{
	Builder.Property(QLX_MEMBER(CollisionProfileName), CPF_Edit);
	Builder.Property(QLX_MEMBER(CollisionEnabled), CPF_Edit);
	Builder.Property(QLX_MEMBER(ObjectType), CPF_Edit);
	Builder.Property(QLX_MEMBER(bGenerateOverlapEvents), CPF_Edit);
	Builder.Property(QLX_MEMBER(bSimulatePhysics), CPF_Edit);
	Builder.Property(QLX_MEMBER(CastShadow), CPF_Edit);
	Builder.Property(QLX_MEMBER(bCastDynamicShadow), CPF_Edit);
	Builder.Property(QLX_MEMBER(bReceivesDecals), CPF_Edit);
	Builder.Property(QLX_MEMBER(bOnlyOwnerSee), CPF_Edit);
	Builder.Property(QLX_MEMBER(bOwnerNoSee), CPF_Edit);
	QLX_FUNCTION(SetCollisionEnabled, FUNC_BlueprintCallable, {TEXT("NewType")});
	QLX_FUNCTION(GetCollisionEnabled, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetCollisionObjectType, FUNC_BlueprintCallable, {TEXT("Channel")});
	QLX_FUNCTION(GetCollisionObjectType, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetCollisionResponseToChannel, FUNC_BlueprintCallable, {TEXT("Channel"), TEXT("NewResponse")});
	QLX_FUNCTION(SetCollisionResponseToAllChannels, FUNC_BlueprintCallable, {TEXT("NewResponse")});
	QLX_FUNCTION(GetCollisionResponseToChannel, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Channel")});
	QLX_FUNCTION(SetCollisionProfileName, FUNC_BlueprintCallable, {TEXT("InCollisionProfileName"), TEXT("bUpdateOverlaps")});
	QLX_FUNCTION(GetCollisionProfileName, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetGenerateOverlapEvents, FUNC_BlueprintCallable, {TEXT("bInGenerateOverlapEvents")});
	QLX_FUNCTION(SetSimulatePhysics, FUNC_BlueprintCallable, {TEXT("bSimulate")});
}

UPrimitiveComponent::UPrimitiveComponent()
{
	// No table row is applied here, so the name says Custom until a derived constructor or a
	// caller applies a profile.
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

bool UPrimitiveComponent::IsQueryCollisionEnabled() const
{
	// PhysicsOnly does not count here, while QueryAndPhysics satisfies both this test and the
	// physics one.
	return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

bool UPrimitiveComponent::IsPhysicsCollisionEnabled() const
{
	return CollisionEnabled == ECollisionEnabled::PhysicsOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
}

// Like the other single-part setters, drops the profile name, because the component may no longer
// match the row it was filled from. This happens even when NewType equals the current value.
void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	ObjectType = Channel;
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	CollisionResponses.SetResponse(Channel, NewResponse);
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	// Overwrites every channel, so exceptions for single channels have to be set after this call:
	// Ignore for all, then Block for Pawn, leaves only Pawn blocking.
	CollisionResponses.SetAllChannels(NewResponse);
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	CollisionResponses = NewResponses;
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

// Applies a profile as a unit: mode, object type and responses are all replaced, or, for an
// unknown name, none of them are.
void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	// Custom has no row in the table. Choosing it keeps the current settings and only changes the
	// label, without the warning below.
	if (InCollisionProfileName == UCollisionProfile::CustomCollisionProfileName)
	{
		CollisionProfileName = InCollisionProfileName;
		return;
	}
	FCollisionResponseTemplate Template;
	if (!UCollisionProfile::Get()->GetProfileTemplate(InCollisionProfileName, Template))
	{
		UE_LOG(LogActorComponent, Warning, TEXT("SetCollisionProfileName: no collision profile %s for %s"), *InCollisionProfileName.ToString(),
			   *GetPathName());
		return;
	}
	// The fields are written directly, since each of the setters would reset the name to Custom.
	// Responses set earlier on single channels are lost here.
	CollisionProfileName = InCollisionProfileName;
	CollisionEnabled = Template.CollisionEnabled;
	ObjectType = Template.ObjectType;
	CollisionResponses = Template.ResponseToChannels;
}

// --- Shapes -----------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UShapeComponent, ENGINE_PACKAGE, CLASS_Abstract, nullptr)
{
	Builder.Property(QLX_MEMBER(ShapeColor), CPF_Edit);
}

UShapeComponent::UShapeComponent()
{
	// From the OverlapAllDynamic row: query only, object type WorldDynamic, Overlap on all
	// channels. Derived shapes start with this and can apply another profile over it.
	SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName);
}

IMPLEMENT_QLX_CLASS(UCapsuleComponent, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(CapsuleHalfHeight), CPF_Edit);
	Builder.Property(QLX_MEMBER(CapsuleRadius), CPF_Edit);
	QLX_FUNCTION(SetCapsuleSize, FUNC_BlueprintCallable, {TEXT("InRadius"), TEXT("InHalfHeight"), TEXT("bUpdateOverlaps")});
	QLX_FUNCTION(GetScaledCapsuleRadius, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetScaledCapsuleHalfHeight, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetUnscaledCapsuleRadius, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetUnscaledCapsuleHalfHeight, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.f, InRadius);
	// A half height below the radius is raised to it, and negatives become zero. A radius of 50
	// with a half height of 30 is stored as 50 and 50, which is a sphere; 30 and 90 are kept as
	// given.
	CapsuleHalfHeight = FMath::Max3(0.f, InHalfHeight, InRadius);
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	InitCapsuleSize(InRadius, InHalfHeight);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
	const FVector Scale = GetComponentScale();
	// The cross-section stays round, so under uneven scale the smaller of X and Y counts. The sign
	// is dropped because mirroring must not yield a negative size: radius 40 with scale (2, -3, 1)
	// gives 80.
	return CapsuleRadius * FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
	// The half height runs along local Z, so X and Y scale have no effect on it.
	return CapsuleHalfHeight * FMath::Abs(GetComponentScale().Z);
}

IMPLEMENT_QLX_CLASS(USphereComponent, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(SphereRadius), CPF_Edit);
	QLX_FUNCTION(SetSphereRadius, FUNC_BlueprintCallable, {TEXT("InSphereRadius"), TEXT("bUpdateOverlaps")});
	QLX_FUNCTION(GetScaledSphereRadius, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetUnscaledSphereRadius, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

float USphereComponent::GetScaledSphereRadius() const
{
	const FVector Scale = GetComponentScale();
	// A sphere has one radius for all axes, so the smallest scale wins: radius 10 at scale (2, 1,
	// 4) stays 10.
	return SphereRadius * FMath::Min3(FMath::Abs(Scale.X), FMath::Abs(Scale.Y), FMath::Abs(Scale.Z));
}

// --- Meshes --------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UMeshComponent, ENGINE_PACKAGE, CLASS_Abstract, nullptr) {}

IMPLEMENT_QLX_CLASS(UStaticMesh, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Sockets));
}

IMPLEMENT_QLX_CLASS(UStaticMeshComponent, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(StaticMesh), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	QLX_FUNCTION(SetStaticMesh, FUNC_BlueprintCallable, {TEXT("NewMesh")});
	QLX_FUNCTION(GetStaticMesh, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

UStaticMeshComponent::UStaticMeshComponent()
{
	SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
}

// Assigns the mesh and copies its sockets into the component, so that children can attach to them
// by name. Null is accepted and leaves the component without the old mesh's sockets. The result
// tells whether the mesh changed.
bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh) return false;
	// The old names go first. In the other order, a name used by both meshes would be removed
	// right after the new mesh set it.
	if (StaticMesh)
		for (const auto& Pair : StaticMesh->Sockets) RemoveSocket(Pair.Key);
	StaticMesh = NewMesh;
	// SetSocket also refreshes children attached under that name, moving them to the new mesh's
	// socket position.
	if (StaticMesh)
		for (const auto& Pair : StaticMesh->Sockets) SetSocket(Pair.Key, Pair.Value);
	return true;
}
