/*
 * Holds a sphere shape's radius unscaled, so a change of component scale never alters the stored
 * value.
 */
#pragma once

#include "Components/ShapeComponent.h"

class USphereComponent : public UShapeComponent
{
	DECLARE_CLASS_BODY(USphereComponent, UShapeComponent)
public:
	USphereComponent() = default;

	void InitSphereRadius(float InSphereRadius) { SphereRadius = InSphereRadius; }
	// bUpdateOverlaps is accepted but ignored, so this has the same effect as InitSphereRadius.
	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true)
	{
		(void)bUpdateOverlaps;
		SphereRadius = InSphereRadius;
	}
	float GetUnscaledSphereRadius() const { return SphereRadius; }
	// Scaled by the smallest scale component.
	float GetScaledSphereRadius() const;

protected:
	float SphereRadius = 32.f;
};
