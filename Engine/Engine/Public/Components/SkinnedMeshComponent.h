#pragma once

#include "Components/MeshComponent.h"

class FSkeletalMeshRenderData;
class USkeletalMesh;

// When a skinned mesh's animation is updated.
enum class EVisibilityBasedAnimTickOption : uint8
{
	AlwaysTickPoseAndRefreshBones,
	AlwaysTickPose,
	OnlyTickMontagesWhenNotRendered,
	OnlyTickPoseWhenRendered,
};
QLX_DECLARE_ENUM(EVisibilityBasedAnimTickOption)

// A mesh deformed by a skeleton: the skeletal mesh asset it shows and the
// pose of its bones in component space. Bones and the mesh's sockets are
// sockets of the component too (GetSocketTransform, DoesSocketExist), so
// components attach to them like to any socket.
class USkinnedMeshComponent : public UMeshComponent
{
	DECLARE_CLASS_BODY(USkinnedMeshComponent, UMeshComponent)
public:
	USkinnedMeshComponent() = default;

	// Shows NewMesh; with bReinitPose (or a mesh of another skeleton) the pose
	// becomes the mesh's reference pose.
	virtual void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
	USkeletalMesh* GetSkeletalMesh() const { return SkeletalMesh; }
	// The mesh's render data; null without a mesh.
	const FSkeletalMeshRenderData* GetSkeletalMeshRenderData() const;
	int32 GetNumLODs() const;

	// Bones of the mesh's reference skeleton; INDEX_NONE, NAME_None or 0 without a mesh.
	int32 GetNumBones() const;
	int32 GetBoneIndex(FName BoneName) const;
	FName GetBoneName(int32 BoneIndex) const;
	FName GetParentBone(FName BoneName) const;
	// The bone's transform in world space (component space times the
	// component's world transform); the component's own for an index outside the skeleton.
	FTransform GetBoneTransform(int32 BoneIndex) const;
	// The bone's component-space transform times LocalToWorld; LocalToWorld outside the skeleton.
	FTransform GetBoneTransform(int32 BoneIndex, const FTransform& LocalToWorld) const;
	FVector GetBoneLocation(FName BoneName) const { return GetBoneTransform(GetBoneIndex(BoneName)).GetLocation(); }
	// One per bone of the mesh, in component space; empty without a mesh.
	const TArray<FTransform>& GetComponentSpaceTransforms() const { return ComponentSpaceTransforms; }

	// The bone a mesh socket is on, the bone itself for a bone name, NAME_None otherwise.
	FName GetSocketBoneName(FName InSocketName) const;
	bool DoesSocketExist(FName InSocketName) const override;
	bool HasAnySockets() const override;
	// A mesh socket first, then a bone, then the component's own sockets. In
	// RTS_ParentBoneSpace a bone is relative to its parent bone and a mesh
	// socket to its bone.
	FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const override;

	// A mesh that arrived without SetSkeletalMesh (copied from a template,
	// set through reflection) gets its reference pose here.
	void OnRegister() override;

	// Reflected for content; set it with SetSkeletalMesh.
	USkeletalMesh* SkeletalMesh = nullptr;
	EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose;

protected:
	// The pose changed: components attached at sockets move with it.
	void UpdateChildrenAtSockets();

	// Invariant: one entry per bone of SkeletalMesh's reference skeleton (none
	// without a mesh); bone i's entry is its local transform times its parent's entry.
	TArray<FTransform> ComponentSpaceTransforms;
};
