#pragma once

#include "CoreMinimal.h"
#include "ReferenceSkeleton.h"
#include "Rendering/SkeletalMeshRenderData.h"
#include "UObject/Registration.h"

class UPhysicsAsset;

// A skeletal mesh asset: its reference skeleton (bones, reference pose,
// sockets), its render data (levels of detail, sections, bone maps, skin
// weights) and its physics assets. The skeleton and render data are made
// once, by FSkeletalMeshBuilder, and never change afterwards, so components
// that use the mesh can size their poses by it once.
class USkeletalMesh : public UObject
{
	DECLARE_CLASS_BODY(USkeletalMesh, UObject)
public:
	USkeletalMesh() = default;

	const FReferenceSkeleton& GetRefSkeleton() const { return RefSkeleton; }
	// Never null; a mesh built without levels of detail has none.
	const FSkeletalMeshRenderData* GetResourceForRendering() const { return &RenderData; }
	int32 GetLODNum() const { return RenderData.LODRenderData.Num(); }

	UPhysicsAsset* GetPhysicsAsset() const { return PhysicsAsset; }
	void SetPhysicsAsset(UPhysicsAsset* InPhysicsAsset) { PhysicsAsset = InPhysicsAsset; }
	UPhysicsAsset* GetShadowPhysicsAsset() const { return ShadowPhysicsAsset; }
	void SetShadowPhysicsAsset(UPhysicsAsset* InShadowPhysicsAsset) { ShadowPhysicsAsset = InShadowPhysicsAsset; }

	// Reflected for content; the accessors above are the same values.
	UPhysicsAsset* PhysicsAsset = nullptr;
	UPhysicsAsset* ShadowPhysicsAsset = nullptr;

private:
	friend class FSkeletalMeshBuilder;

	FReferenceSkeleton RefSkeleton;
	FSkeletalMeshRenderData RenderData;
};
