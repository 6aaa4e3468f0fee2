/*
 * Holds the pose of a skeletal mesh as bone transforms and answers bone and socket queries from
 * it. The base component stores the component-space pose; the derived one adds the parent-relative
 * pose and the animation instance. New local transforms pass through ComposeComponentSpace and
 * then UpdateChildrenAtSockets, so whatever is attached to a socket follows the pose. The pose
 * arrays should match the bone count of the current mesh, and registration builds a pose that does
 * not.
 */
#include "Components/SkinnedMeshComponent.h"

#include "Animation/AnimInstance.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"

IMPLEMENT_QLX_ENUM(EVisibilityBasedAnimTickOption, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(AlwaysTickPoseAndRefreshBones);
	QLX_ENUM_VALUE(AlwaysTickPose);
	QLX_ENUM_VALUE(OnlyTickMontagesWhenNotRendered);
	QLX_ENUM_VALUE(OnlyTickPoseWhenRendered);
}

// --- Skinned mesh ----------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(USkinnedMeshComponent, ENGINE_PACKAGE, CLASS_Abstract, nullptr)
{
	Builder.Property(QLX_MEMBER(SkeletalMesh), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(VisibilityBasedAnimTickOption), CPF_Edit);
	QLX_FUNCTION(SetSkeletalMesh, FUNC_BlueprintCallable, {TEXT("NewMesh"), TEXT("bReinitPose")});
	QLX_FUNCTION(GetNumBones, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetBoneIndex, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("BoneName")});
	QLX_FUNCTION(GetBoneName, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("BoneIndex")});
	QLX_FUNCTION(GetParentBone, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("BoneName")});
	QLX_FUNCTION(GetSocketBoneName, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("InSocketName")});
	QLX_FUNCTION(GetNumLODs, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

namespace
{
	const FReferenceSkeleton* SkeletonOf(const USkeletalMesh* Mesh) { return Mesh ? &Mesh->GetRefSkeleton() : nullptr; }
}

// Keeps the current pose when the new mesh has as many bones and no reset is asked for; otherwise
// composes the reference pose. Going from 60 bones to another 60 keeps the transforms, going to 45
// rebuilds them. A null mesh empties the array.
void USkinnedMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose)
{
	if (NewMesh == SkeletalMesh && !bReinitPose) return;
	SkeletalMesh = NewMesh;
	if (!SkeletalMesh)
	{
		ComponentSpaceTransforms.Reset();
	}
	else if (bReinitPose || ComponentSpaceTransforms.Num() != SkeletalMesh->GetRefSkeleton().GetNum())
	{
		const FReferenceSkeleton& Skeleton = SkeletalMesh->GetRefSkeleton();
		Skeleton.ComposeComponentSpace(Skeleton.GetRefBonePose(), ComponentSpaceTransforms);
	}
	UpdateChildrenAtSockets();
}

const FSkeletalMeshRenderData* USkinnedMeshComponent::GetSkeletalMeshRenderData() const
{
	return SkeletalMesh ? SkeletalMesh->GetResourceForRendering() : nullptr;
}

int32 USkinnedMeshComponent::GetNumLODs() const
{
	return SkeletalMesh ? SkeletalMesh->GetLODNum() : 0;
}

int32 USkinnedMeshComponent::GetNumBones() const
{
	const FReferenceSkeleton* Skeleton = SkeletonOf(SkeletalMesh);
	return Skeleton ? Skeleton->GetNum() : 0;
}

int32 USkinnedMeshComponent::GetBoneIndex(FName BoneName) const
{
	const FReferenceSkeleton* Skeleton = SkeletonOf(SkeletalMesh);
	return Skeleton ? Skeleton->FindBoneIndex(BoneName) : INDEX_NONE;
}

FName USkinnedMeshComponent::GetBoneName(int32 BoneIndex) const
{
	const FReferenceSkeleton* Skeleton = SkeletonOf(SkeletalMesh);
	return Skeleton ? Skeleton->GetBoneName(BoneIndex) : NAME_None;
}

FName USkinnedMeshComponent::GetParentBone(FName BoneName) const
{
	const FReferenceSkeleton* Skeleton = SkeletonOf(SkeletalMesh);
	return Skeleton ? Skeleton->GetBoneName(Skeleton->GetParentIndex(Skeleton->FindBoneIndex(BoneName))) : NAME_None;
}

FTransform USkinnedMeshComponent::GetBoneTransform(int32 BoneIndex) const
{
	return GetBoneTransform(BoneIndex, GetComponentTransform());
}

// The bone transform stands on the left because the product applies it first: a bone at X 10,
// under an unrotated, unscaled LocalToWorld at X 100, ends at X 110. A bad index yields
// LocalToWorld, not identity.
FTransform USkinnedMeshComponent::GetBoneTransform(int32 BoneIndex, const FTransform& LocalToWorld) const
{
	// The pose array is checked too: SkeletalMesh is a reflected property that
	// could have been written around SetSkeletalMesh.
	if (BoneIndex < 0 || BoneIndex >= GetNumBones() || BoneIndex >= ComponentSpaceTransforms.Num()) return LocalToWorld;
	return ComponentSpaceTransforms[BoneIndex] * LocalToWorld;
}

// Sockets are searched before bones, so a socket wins over a bone of the same name. A bone name
// also counts as a socket on that bone; DoesSocketExist relies on NAME_None for unknown names.
FName USkinnedMeshComponent::GetSocketBoneName(FName InSocketName) const
{
	const FReferenceSkeleton* Skeleton = SkeletonOf(SkeletalMesh);
	if (!Skeleton) return NAME_None;
	const int32 Socket = Skeleton->FindSocketIndex(InSocketName);
	if (Socket != INDEX_NONE) return Skeleton->GetBoneName(Skeleton->GetSocketBoneIndex(Socket));
	return Skeleton->FindBoneIndex(InSocketName) != INDEX_NONE ? InSocketName : NAME_None;
}

bool USkinnedMeshComponent::DoesSocketExist(FName InSocketName) const
{
	return GetSocketBoneName(InSocketName) != NAME_None || Super::DoesSocketExist(InSocketName);
}

bool USkinnedMeshComponent::HasAnySockets() const
{
	return GetNumBones() > 0 || Super::HasAnySockets();
}

FTransform USkinnedMeshComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	const FReferenceSkeleton* Skeleton = SkeletonOf(SkeletalMesh);
	// The lower count limits the indexing below: with 60 bones but 45 posed transforms, bones 45
	// to 59 count as not found.
	const int32 NumPosed = FMath::Min(Skeleton ? Skeleton->GetNum() : 0, ComponentSpaceTransforms.Num());
	FTransform InComponent;
	FTransform InParentBone;
	bool bFound = false;
	if (Skeleton && !InSocketName.IsNone())
	{
		const int32 Socket = Skeleton->FindSocketIndex(InSocketName);
		const int32 SocketBone = Skeleton->GetSocketBoneIndex(Socket);
		const int32 Bone = Skeleton->FindBoneIndex(InSocketName);
		if (Socket != INDEX_NONE && SocketBone < NumPosed)
		{
			// The parent bone of a socket is the bone it sits on, so its stored local transform is
			// already the answer for that space.
			InParentBone = Skeleton->GetSocketLocalTransform(Socket);
			InComponent = InParentBone * ComponentSpaceTransforms[SocketBone];
			bFound = true;
		}
		else if (Bone != INDEX_NONE && Bone < NumPosed)
		{
			const int32 Parent = Skeleton->GetParentIndex(Bone);
			InComponent = ComponentSpaceTransforms[Bone];
			// Takes the parent out again: a bone at Z 50 under a parent at Z 30, both unrotated
			// and unscaled, gives Z 20. The root keeps its component-space value.
			InParentBone = Parent == INDEX_NONE ? InComponent : InComponent.GetRelativeTransform(ComponentSpaceTransforms[Parent]);
			bFound = true;
		}
	}
	if (!bFound) return Super::GetSocketTransform(InSocketName, TransformSpace);
	switch (TransformSpace)
	{
		case RTS_Component: return InComponent;
		case RTS_ParentBoneSpace: return InParentBone;
		case RTS_Actor:
		{
			const FTransform World = InComponent * GetComponentTransform();
			const AActor* Owner = GetOwner();
			return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
		}
		case RTS_World:
		default: return InComponent * GetComponentTransform();
	}
}

void USkinnedMeshComponent::OnRegister()
{
	Super::OnRegister();
	// The flag is needed because SetSkeletalMesh ignores an unchanged mesh without it. The call is
	// virtual, so a derived component rebuilds its own pose array too.
	if (SkeletalMesh && ComponentSpaceTransforms.Num() != SkeletalMesh->GetRefSkeleton().GetNum()) SetSkeletalMesh(SkeletalMesh, true);
}

void USkinnedMeshComponent::UpdateChildrenAtSockets()
{
	// Children without a socket name hang on the component itself, which a pose change does not
	// move.
	for (USceneComponent* Child : GetAttachChildren())
		if (Child && !Child->GetAttachSocketName().IsNone()) Child->UpdateComponentToWorld();
}

// --- Skeletal mesh ---------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(USkeletalMeshComponent, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(AnimClass), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(AnimScriptInstance), CPF_Transient);
	QLX_FUNCTION(GetAnimInstance, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetAnimInstanceClass, FUNC_BlueprintCallable, {TEXT("NewClass")});
}

USkeletalMeshComponent::USkeletalMeshComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

// After the base class has settled the component-space pose, the local pose is brought in line. If
// the bone count matches and no reset is wanted, the local transforms stay and are composed again,
// because the new skeleton may link its bones differently. A pose reset alone keeps the running
// animation instance.
void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose)
{
	const bool bChanged = NewMesh != SkeletalMesh;
	if (!bChanged && !bReinitPose) return;
	Super::SetSkeletalMesh(NewMesh, bReinitPose);
	if (!SkeletalMesh)
		BoneSpaceTransforms.Reset();
	else if (bReinitPose || BoneSpaceTransforms.Num() != ComponentSpaceTransforms.Num())
		ResetPoseToReference();
	else
		SkeletalMesh->GetRefSkeleton().ComposeComponentSpace(BoneSpaceTransforms, ComponentSpaceTransforms);
	if (bChanged) InitAnim(true);
	// The base call updated the children too, but before the pose was composed again above.
	UpdateChildrenAtSockets();
}

// The caller must have a mesh set. Writing both arrays here keeps their bone counts equal.
void USkeletalMeshComponent::ResetPoseToReference()
{
	const FReferenceSkeleton& Skeleton = SkeletalMesh->GetRefSkeleton();
	BoneSpaceTransforms = Skeleton.GetRefBonePose();
	Skeleton.ComposeComponentSpace(BoneSpaceTransforms, ComponentSpaceTransforms);
}

// Expects one parent-relative transform per bone, in skeleton order. Count and NaN are checked
// before the first write, so a rejected pose leaves the old one whole; a NaN in a parent would
// otherwise spread to the bones below it.
bool USkeletalMeshComponent::SetBoneSpaceTransforms(const TArray<FTransform>& Locals)
{
	if (!SkeletalMesh || Locals.Num() != SkeletalMesh->GetRefSkeleton().GetNum()) return false;
	for (const FTransform& Local : Locals)
		if (Local.ContainsNaN()) return false;
	BoneSpaceTransforms.SetNum(Locals.Num(), false);
	for (int32 Bone = 0; Bone < Locals.Num(); ++Bone) BoneSpaceTransforms[Bone] = Locals[Bone];
	SkeletalMesh->GetRefSkeleton().ComposeComponentSpace(BoneSpaceTransforms, ComponentSpaceTransforms);
	UpdateChildrenAtSockets();
	return true;
}

void USkeletalMeshComponent::SetAnimInstanceClass(UClass* NewClass)
{
	AnimClass = NewClass;
	InitAnim(true);
}

// Without bForceReinit an existing instance is kept. With it the old instance goes first, even
// when no new one can be made. A component that is not registered yet gets its instance from
// OnRegister.
void USkeletalMeshComponent::InitAnim(bool bForceReinit)
{
	if (AnimScriptInstance && !bForceReinit) return;
	if (AnimScriptInstance)
	{
		AnimScriptInstance->MarkPendingKill();
		AnimScriptInstance = nullptr;
	}
	UClass* Class = AnimClass.Get();
	if (!IsRegistered() || !SkeletalMesh || !Class) return;
	AnimScriptInstance = NewObject<UAnimInstance>(this, Class);
	// The member is already assigned here, so code run by the initialization can find the instance
	// through the component.
	if (AnimScriptInstance) AnimScriptInstance->InitializeAnimation();
}

void USkeletalMeshComponent::OnRegister()
{
	Super::OnRegister();
	InitAnim(false);
}

void USkeletalMeshComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Whatever VisibilityBasedAnimTickOption says: nothing is rendered here,
	// and montage timing and curves must still run.
	if (AnimScriptInstance) AnimScriptInstance->UpdateAnimation(DeltaTime);
}
