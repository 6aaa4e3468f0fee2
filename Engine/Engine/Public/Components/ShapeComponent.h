#pragma once

#include "Components/PrimitiveComponent.h"

// A primitive with a simple shape (capsule, sphere), as data.
class UShapeComponent : public UPrimitiveComponent
{
	DECLARE_CLASS_BODY(UShapeComponent, UPrimitiveComponent)
public:
	UShapeComponent();
	FColor ShapeColor = FColor(223, 149, 157, 255);
};
