#pragma once

#include "CoreMinimal.h"

// A bone index as render sections store it in their bone maps.
using FBoneIndexType = uint16;

// The bones and sockets of a skeletal mesh, as flat arrays: bone i is
// BoneNames[i], ParentIndices[i] and RefBonePose[i]; socket s is
// SocketNames[s], SocketBones[s] and SocketTransforms[s].
//
// Only FSkeletalMeshBuilder fills one, and only when all of these hold:
// - there is at least one bone; bone 0 is the root and the only bone whose
//   parent is INDEX_NONE;
// - every other bone's parent has a lower index than the bone, so one pass in
//   index order meets every parent before its children;
// - names (bones and sockets together) are unique and none is NAME_None;
// - every reference-pose local (relative to the parent bone) and every socket
//   transform (relative to its bone) is finite with a unit rotation;
// - every socket's bone is a bone of this skeleton.
class FReferenceSkeleton
{
public:
	int32 GetNum() const { return BoneNames.Num(); }
	bool IsValidIndex(int32 BoneIndex) const { return BoneIndex >= 0 && BoneIndex < BoneNames.Num(); }
	// INDEX_NONE when the name is no bone.
	int32 FindBoneIndex(FName BoneName) const;
	// NAME_None outside the skeleton.
	FName GetBoneName(int32 BoneIndex) const { return IsValidIndex(BoneIndex) ? BoneNames[BoneIndex] : NAME_None; }
	// INDEX_NONE for the root and outside the skeleton.
	int32 GetParentIndex(int32 BoneIndex) const { return IsValidIndex(BoneIndex) ? ParentIndices[BoneIndex] : INDEX_NONE; }
	const TArray<FName>& GetBoneNames() const { return BoneNames; }
	const TArray<int32>& GetParentIndices() const { return ParentIndices; }
	const TArray<FTransform>& GetRefBonePose() const { return RefBonePose; }

	int32 GetNumSockets() const { return SocketNames.Num(); }
	// INDEX_NONE when the name is no socket.
	int32 FindSocketIndex(FName SocketName) const;
	FName GetSocketName(int32 SocketIndex) const { return SocketNames.IsValidIndex(SocketIndex) ? SocketNames[SocketIndex] : NAME_None; }
	int32 GetSocketBoneIndex(int32 SocketIndex) const { return SocketBones.IsValidIndex(SocketIndex) ? SocketBones[SocketIndex] : INDEX_NONE; }
	// Relative to the socket's bone; the identity outside the list.
	FTransform GetSocketLocalTransform(int32 SocketIndex) const
	{
		return SocketTransforms.IsValidIndex(SocketIndex) ? SocketTransforms[SocketIndex] : FTransform::Identity;
	}

	// Component-space transforms from parent-relative ones, one per bone, in
	// one pass in index order (the parent order makes that enough). Out is
	// resized to the bone count; it allocates only when it grows. Locals with
	// another count than the bone count leave Out unchanged and return false.
	bool ComposeComponentSpace(const TArray<FTransform>& Locals, TArray<FTransform>& Out) const;

private:
	friend class FSkeletalMeshBuilder;

	TArray<FName> BoneNames;
	TArray<int32> ParentIndices;
	TArray<FTransform> RefBonePose;
	TMap<FName, int32> BoneIndexByName;

	TArray<FName> SocketNames;
	TArray<int32> SocketBones;
	TArray<FTransform> SocketTransforms;
	TMap<FName, int32> SocketIndexByName;
};
