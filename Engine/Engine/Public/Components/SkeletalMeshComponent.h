#pragma once

#include "Components/SkinnedMeshComponent.h"

class USkeletalMeshComponent : public USkinnedMeshComponent
{
	DECLARE_CLASS_BODY(USkeletalMeshComponent, USkinnedMeshComponent)
public:
	USkeletalMeshComponent();
};
