#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// The collision bodies of a skeletal mesh. Nothing is simulated on this
// server: the asset is a reference that meshes hold (as their physics asset
// and as their shadow physics asset) for content to read and swap.
class UPhysicsAsset : public UObject
{
	DECLARE_CLASS_BODY(UPhysicsAsset, UObject)
public:
	UPhysicsAsset() = default;
};
