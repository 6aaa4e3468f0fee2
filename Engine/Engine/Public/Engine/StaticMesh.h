#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// A static mesh asset. Stands in for the engine's: a recorded reference
// with the sockets content gives it; it holds no geometry.
class UStaticMesh : public UObject
{
	DECLARE_CLASS_BODY(UStaticMesh, UObject)
public:
	UStaticMesh() = default;

	// Named transforms relative to the mesh, copied to the components that use it.
	TMap<FName, FTransform> Sockets;
};
