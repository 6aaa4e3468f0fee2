/*
 * Converts quaternions to and from matrices, rotators and Euler angles, finds the rotation between
 * two directions, and interpolates between rotations. Euler conversions pass through FRotator, so
 * they share its handling of vertical pitch. The two interpolation functions return unnormalised
 * results, which the caller must normalise where unit length matters.
 */
#include "Math/UnrealMath.h"

FQuat::FQuat(const FRotator& R)
{
	*this = R.Quaternion();
}

FQuat::FQuat(const FMatrix& M)
{
	// A matrix with a collapsed axis has no rotation to recover.
	if (M.GetScaledAxis(EAxis::X).IsNearlyZero() || M.GetScaledAxis(EAxis::Y).IsNearlyZero() ||
		M.GetScaledAxis(EAxis::Z).IsNearlyZero())
	{
		*this = FQuat::Identity;
		return;
	}

	float S;
	const float Tr = M.M[0][0] + M.M[1][1] + M.M[2][2];

	if (Tr > 0.0f)
	{
		// Here W is half the square root of the trace plus 1: identity has trace 3, so InvS is
		// 0.5, W is 1 and S is 0.25.
		const float InvS = FMath::InvSqrt(Tr + 1.f);
		W = 0.5f * (1.f / InvS);
		S = 0.5f * InvS;

		X = (M.M[1][2] - M.M[2][1]) * S;
		Y = (M.M[2][0] - M.M[0][2]) * S;
		Z = (M.M[0][1] - M.M[1][0]) * S;
	}
	else
	{
		// Start from the largest diagonal element for precision.
		int32 i = 0;
		if (M.M[1][1] > M.M[0][0])
		{
			i = 1;
		}
		if (M.M[2][2] > M.M[i][i])
		{
			i = 2;
		}

		static constexpr int32 Next[3] = {1, 2, 0};
		const int32 j = Next[i];
		const int32 k = Next[j];

		// For a pure rotation this is at least 1, so the root is well conditioned. Half a turn
		// about X has diagonal 1, -1, -1, giving S = 4 and Qt[0] = 1.
		S = M.M[i][i] - M.M[j][j] - M.M[k][k] + 1.0f;
		const float InvS = FMath::InvSqrt(S);

		float Qt[4];
		Qt[i] = 0.5f * (1.f / InvS);
		S = 0.5f * InvS;
		Qt[3] = (M.M[j][k] - M.M[k][j]) * S;
		Qt[j] = (M.M[i][j] + M.M[j][i]) * S;
		Qt[k] = (M.M[i][k] + M.M[k][i]) * S;

		X = Qt[0];
		Y = Qt[1];
		Z = Qt[2];
		W = Qt[3];
	}
}

FRotator FQuat::Rotator() const
{
	// This is half the sine of the pitch, so its limits are -0.5 and 0.5, and the threshold below
	// takes over at roughly 89.9 degrees.
	const float SingularityTest = Z * X - W * Y;
	const float YawY = 2.f * (W * Z + X * Y);
	const float YawX = (1.f - 2.f * (FMath::Square(Y) + FMath::Square(Z)));

	// Close to straight up or down, pitch is +-90 and yaw and roll share one degree of freedom.
	const float SINGULARITY_THRESHOLD = 0.4999995f;
	const float RAD_TO_DEG = (180.f) / PI;
	FRotator RotatorFromQuat;

	if (SingularityTest < -SINGULARITY_THRESHOLD)
	{
		RotatorFromQuat.Pitch = -90.f;
		RotatorFromQuat.Yaw = FMath::Atan2(YawY, YawX) * RAD_TO_DEG;
		RotatorFromQuat.Roll = FRotator::NormalizeAxis(-RotatorFromQuat.Yaw - (2.f * FMath::Atan2(X, W) * RAD_TO_DEG));
	}
	else if (SingularityTest > SINGULARITY_THRESHOLD)
	{
		RotatorFromQuat.Pitch = 90.f;
		RotatorFromQuat.Yaw = FMath::Atan2(YawY, YawX) * RAD_TO_DEG;
		RotatorFromQuat.Roll = FRotator::NormalizeAxis(RotatorFromQuat.Yaw - (2.f * FMath::Atan2(X, W) * RAD_TO_DEG));
	}
	else
	{
		RotatorFromQuat.Pitch = FMath::FastAsin(2.f * (SingularityTest)) * RAD_TO_DEG;
		RotatorFromQuat.Yaw = FMath::Atan2(YawY, YawX) * RAD_TO_DEG;
		RotatorFromQuat.Roll =
			FMath::Atan2(-2.f * (W * X + Y * Z), (1.f - 2.f * (FMath::Square(X) + FMath::Square(Y)))) * RAD_TO_DEG;
	}
	return RotatorFromQuat;
}

FVector FQuat::Euler() const
{
	return Rotator().Euler();
}

FQuat FQuat::MakeFromEuler(const FVector& Euler)
{
	return FRotator::MakeFromEuler(Euler).Quaternion();
}

namespace
{
	FQuat FindBetweenHelper(const FVector& A, const FVector& B, float NormAB)
	{
		// W is NormAB times 1 + cos and the cross product is NormAB times sin, so normalising
		// yields the half-angle quaternion without trigonometry. From X to Y gives (0, 0, 1, 1),
		// which becomes a quarter turn about Z.
		float W = NormAB + FVector::DotProduct(A, B);
		FQuat Result;

		if (W >= 1e-6f * NormAB)
		{
			Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
		}
		else
		{
			// Opposite directions: half a turn about any axis orthogonal to A.
			W = 0.f;
			// Using the larger of X and Y keeps the chosen axis from being near zero length.
			Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.f, A.X, W) : FQuat(0.f, -A.Z, A.Y, W);
		}

		Result.Normalize();
		return Result;
	}
}

FQuat FQuat::FindBetweenNormals(const FVector& Normal1, const FVector& Normal2)
{
	// Both inputs must have unit length, because their length product is passed as 1.
	return FindBetweenHelper(Normal1, Normal2, 1.f);
}

FQuat FQuat::FindBetweenVectors(const FVector& Vector1, const FVector& Vector2)
{
	const float NormAB = FMath::Sqrt(Vector1.SizeSquared() * Vector2.SizeSquared());
	return FindBetweenHelper(Vector1, Vector2, NormAB);
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp)
{
	const float RawCosom = Quat1.X * Quat2.X + Quat1.Y * Quat2.Y + Quat1.Z * Quat2.Z + Quat1.W * Quat2.W;
	// Go the short way round.
	const float Cosom = FMath::FloatSelect(RawCosom, RawCosom, -RawCosom);

	float Scale0, Scale1;
	// Near 1 the sine of Omega approaches zero, and dividing by it would lose precision or fail.
	if (Cosom < 0.9999f)
	{
		const float Omega = FMath::Acos(Cosom);
		const float InvSin = 1.f / FMath::Sin(Omega);
		Scale0 = FMath::Sin((1.f - Slerp) * Omega) * InvSin;
		Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
	}
	else
	{
		// Nearly the same rotation: linear is exact enough.
		Scale0 = 1.0f - Slerp;
		Scale1 = Slerp;
	}

	// Negating a quaternion keeps its rotation, so flipping this weight matches the absolute
	// cosine used above.
	Scale1 = FMath::FloatSelect(RawCosom, Scale1, -Scale1);

	return FQuat(
		Scale0 * Quat1.X + Scale1 * Quat2.X,
		Scale0 * Quat1.Y + Scale1 * Quat2.Y,
		Scale0 * Quat1.Z + Scale1 * Quat2.Z,
		Scale0 * Quat1.W + Scale1 * Quat2.W);
}

// Keeps the sign of the dot product, so unlike Slerp_NotNormalized it may travel the long way
// round.
FQuat FQuat::SlerpFullPath_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Alpha)
{
	// Rounding can push the dot product just past 1, where Acos has no real result.
	const float CosAngle = FMath::Clamp(Quat1 | Quat2, -1.f, 1.f);
	const float Angle = FMath::Acos(CosAngle);

	if (FMath::Abs(Angle) < KINDA_SMALL_NUMBER)
	{
		return Quat1;
	}

	const float InvSinAngle = 1.f / FMath::Sin(Angle);
	const float Scale0 = FMath::Sin((1.0f - Alpha) * Angle) * InvSinAngle;
	const float Scale1 = FMath::Sin(Alpha * Angle) * InvSinAngle;
	return Quat1 * Scale0 + Quat2 * Scale1;
}
