#pragma once

#include "Components/SkinnedMeshComponent.h"
#include "UObject/SubclassOf.h"

class UAnimInstance;

// A skinned mesh with an animation instance (made from AnimClass when the
// component is registered with a mesh) and a parent-relative pose from which
// the component-space pose is made.
class USkeletalMeshComponent : public USkinnedMeshComponent
{
	DECLARE_CLASS_BODY(USkeletalMeshComponent, USkinnedMeshComponent)
public:
	USkeletalMeshComponent();

	UAnimInstance* GetAnimInstance() const { return AnimScriptInstance; }
	// Replaces the animation instance with one of the new class (none for null).
	void SetAnimInstanceClass(UClass* NewClass);
	// Makes the animation instance when there is none (or always with
	// bForceReinit), once the component is registered and has a mesh and a class.
	void InitAnim(bool bForceReinit);

	void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true) override;

	// One per bone, relative to the parent bone. False, and nothing changes,
	// when the count is not the mesh's bone count or a transform is not finite.
	bool SetBoneSpaceTransforms(const TArray<FTransform>& Locals);
	const TArray<FTransform>& GetBoneSpaceTransforms() const { return BoneSpaceTransforms; }

	void OnRegister() override;
	void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	TSubclassOf<UAnimInstance> AnimClass;
	// Reflected for the garbage collector; use GetAnimInstance.
	UAnimInstance* AnimScriptInstance = nullptr;

private:
	void ResetPoseToReference();

	// Invariant: as many entries as ComponentSpaceTransforms.
	TArray<FTransform> BoneSpaceTransforms;
};
