#pragma once

#include "Components/MeshComponent.h"

// When a skinned mesh's animation is updated.
enum class EVisibilityBasedAnimTickOption : uint8
{
	AlwaysTickPoseAndRefreshBones,
	AlwaysTickPose,
	OnlyTickMontagesWhenNotRendered,
	OnlyTickPoseWhenRendered,
};
QLX_DECLARE_ENUM(EVisibilityBasedAnimTickOption)

// A mesh deformed by a skeleton. The skeletal mesh asset and animation
// belong to the animation code that builds on this class.
class USkinnedMeshComponent : public UMeshComponent
{
	DECLARE_CLASS_BODY(USkinnedMeshComponent, UMeshComponent)
public:
	USkinnedMeshComponent() = default;

	EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose;
};
