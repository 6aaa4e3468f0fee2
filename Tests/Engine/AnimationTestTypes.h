#pragma once

#include "Animation/AnimInstance.h"
#include "Engine/SkeletalMeshBuilder.h"
#include "UObject/Registration.h"

class USkeletalMesh;

// The arm the skeletal mesh tests check by hand:
//   root   at (0,0,10)
//   spine  (0,0,20) from root, turned 90 degrees of yaw -> component (0,0,30)
//   hand   (10,0,0) from spine                          -> component (0,10,30)
//   socket grip (5,0,0) from hand                        -> component (0,15,30)
// One level of detail: section 0 (root and spine, two triangles) and
// section 1 (spine and hand, one triangle, up to three influences per vertex).
void AddArm(FSkeletalMeshBuilder& Builder);
USkeletalMesh* MakeArmMesh(UObject* Outer = nullptr);

// Copies the attribute-curve list at each update, as an animation Blueprint
// base would for its graph.
class UCurveCopyAnimInstance : public UAnimInstance
{
	DECLARE_CLASS_BODY(UCurveCopyAnimInstance, UAnimInstance)
public:
	UCurveCopyAnimInstance() = default;

	void NativeUpdateAnimation(float DeltaSeconds) override;

	TMap<FName, float> Copied;
	int32 Updates = 0;
};
