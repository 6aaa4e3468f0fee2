#pragma once

#include "Components/ShapeComponent.h"

class UCapsuleComponent : public UShapeComponent
{
	DECLARE_CLASS_BODY(UCapsuleComponent, UShapeComponent)
public:
	UCapsuleComponent() = default;

	void InitCapsuleSize(float InRadius, float InHalfHeight);
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true) { SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps); }
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true) { SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps); }
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	// Scaled by the smaller of the X and Y scale (radius) and by the Z scale (half height).
	float GetScaledCapsuleRadius() const;
	float GetScaledCapsuleHalfHeight() const;

protected:
	float CapsuleHalfHeight = 44.f;
	float CapsuleRadius = 22.f;
};
