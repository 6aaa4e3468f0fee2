/*
 * Converts rotations held as degrees of pitch, yaw and roll into quaternions and direction
 * vectors, and rewrites their angles without changing the orientation. Inversion goes through a
 * quaternion, since negating the three angles does not in general undo the combined turn. Vectors
 * are rotated through a matrix.
 */
#include "Math/UnrealMath.h"

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

FRotator FRotator::GetInverse() const
{
	return Quaternion().Inverse().Rotator();
}

FVector FRotator::Vector() const
{
	float CP, SP, CY, SY;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Yaw));
	return FVector(CP * CY, CP * SY, SP);
}

// A quaternion stores sines and cosines of half the turn, hence the half angles. Yaw 90 alone
// gives Z = W = 0.707 and X = Y = 0.
FQuat FRotator::Quaternion() const
{
	const float DegToRadHalf = PI / 180.f / 2.f;
	float SP, SY, SR;
	float CP, CY, CR;

	// Whole turns removed first to keep the half angles precise.
	const float PitchNoWinding = FMath::Fmod(Pitch, 360.0f);
	const float YawNoWinding = FMath::Fmod(Yaw, 360.0f);
	const float RollNoWinding = FMath::Fmod(Roll, 360.0f);

	FMath::SinCos(&SP, &CP, PitchNoWinding * DegToRadHalf);
	FMath::SinCos(&SY, &CY, YawNoWinding * DegToRadHalf);
	FMath::SinCos(&SR, &CR, RollNoWinding * DegToRadHalf);

	FQuat RotationQuat;
	RotationQuat.X = CR * SP * SY - SR * CP * CY;
	RotationQuat.Y = -CR * SP * CY - SR * CP * SY;
	RotationQuat.Z = CR * CP * SY - SR * SP * CY;
	RotationQuat.W = CR * CP * CY + SR * SP * SY;
	return RotationQuat;
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	// The transpose of a pure rotation matrix is its inverse, so no general inversion is needed.
	return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

float FRotator::GetComponentForAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X: return Roll;
	case EAxis::Y: return Pitch;
	case EAxis::Z: return Yaw;
	default: return 0.f;
	}
}

void FRotator::SetComponentForAxis(EAxis::Type Axis, float Component)
{
	switch (Axis)
	{
	case EAxis::X: Roll = Component; break;
	case EAxis::Y: Pitch = Component; break;
	case EAxis::Z: Yaw = Component; break;
	default: break;
	}
}

// Winding + Remainder gives back the original angle: a yaw of 450 leaves 90 with a winding of 360.
void FRotator::GetWindingAndRemainder(FRotator& Winding, FRotator& Remainder) const
{
	Remainder.Yaw = NormalizeAxis(Yaw);
	Winding.Yaw = Yaw - Remainder.Yaw;

	Remainder.Pitch = NormalizeAxis(Pitch);
	Winding.Pitch = Pitch - Remainder.Pitch;

	Remainder.Roll = NormalizeAxis(Roll);
	Winding.Roll = Roll - Remainder.Roll;
}

// GetEquivalentRotator writes the same orientation with other angles; on a tie MakeClosest is left
// alone.
void FRotator::SetClosestToMe(FRotator& MakeClosest) const
{
	const FRotator OtherChoice = MakeClosest.GetEquivalentRotator();
	const float FirstDiff = GetManhattanDistance(MakeClosest);
	const float SecondDiff = GetManhattanDistance(OtherChoice);
	if (SecondDiff < FirstDiff)
	{
		MakeClosest = OtherChoice;
	}
}
