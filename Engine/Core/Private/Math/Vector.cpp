/*
 * Turns direction vectors into rotations, perpendicular axes and heading angles; the FVector4
 * versions drop W and reuse the FVector ones.
 */
#include "Math/UnrealMath.h"

FRotator FVector::ToOrientationRotator() const
{
	FRotator R;
	R.Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
	// The horizontal length is not negative, so pitch stays within -90 to 90.
	R.Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
	R.Roll = 0.f;
	return R;
}

FRotator FVector::Rotation() const
{
	return ToOrientationRotator();
}

FQuat FVector::ToOrientationQuat() const
{
	const float YawRad = FMath::Atan2(Y, X);
	const float PitchRad = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));

	float SP, SY, CP, CY;
	FMath::SinCos(&SP, &CP, PitchRad * 0.5f);
	FMath::SinCos(&SY, &CY, YawRad * 0.5f);

	// Same product as FRotator::Quaternion with roll zero, where the terms holding the sine of
	// roll vanish.
	return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
}

void FVector::FindBestAxisVectors(FVector& Axis1, FVector& Axis2) const
{
	const float NX = FMath::Abs(X);
	const float NY = FMath::Abs(Y);
	const float NZ = FMath::Abs(Z);

	// Start from the world axis least aligned with this vector.
	if (NZ > NX && NZ > NY)
	{
		Axis1 = FVector(1, 0, 0);
	}
	else
	{
		Axis1 = FVector(0, 0, 1);
	}

	// Subtracting the part along this vector leaves a perpendicular one, provided this vector has
	// unit length.
	Axis1 = (Axis1 - *this * (Axis1 | *this)).GetSafeNormal();
	Axis2 = Axis1 ^ *this;
}

void FVector::UnwindEuler()
{
	X = FMath::UnwindDegrees(X);
	Y = FMath::UnwindDegrees(Y);
	Z = FMath::UnwindDegrees(Z);
}

float FVector::HeadingAngle() const
{
	FVector PlaneDir = *this;
	PlaneDir.Z = 0.f;
	PlaneDir = PlaneDir.GetSafeNormal();

	// Acos gives 0 to PI, so the sign of Y picks the side: (0, -5, 3) gives -PI / 2.
	float Angle = FMath::Acos(PlaneDir.X);
	if (PlaneDir.Y < 0.0f)
	{
		Angle *= -1.0f;
	}
	return Angle;
}

FRotator FVector4::ToOrientationRotator() const
{
	return FVector(X, Y, Z).ToOrientationRotator();
}

FRotator FVector4::Rotation() const
{
	return ToOrientationRotator();
}

FQuat FVector4::ToOrientationQuat() const
{
	return FVector(X, Y, Z).ToOrientationQuat();
}
