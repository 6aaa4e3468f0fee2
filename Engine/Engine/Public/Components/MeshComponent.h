#pragma once

#include "Components/PrimitiveComponent.h"

// A primitive that draws a mesh asset. Nothing is drawn on the server.
class UMeshComponent : public UPrimitiveComponent
{
	DECLARE_CLASS_BODY(UMeshComponent, UPrimitiveComponent)
public:
	UMeshComponent() = default;
};
