#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Axis.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FMatrix;

// Rotation quaternion. Q1 * Q2 rotates by Q2 first, then by Q1.
struct alignas(16) FQuat
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
	float W = 1.f;

	static const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// Zeroes XYZ; W is 1 for ForceInit and 0 for ForceInitToZero.
	explicit constexpr FQuat(EForceInit ZeroOrNot) : X(0), Y(0), Z(0), W(ZeroOrNot == ForceInitToZero ? 0.0f : 1.0f) {}
	explicit FQuat(const FRotator& R);
	explicit FQuat(const FMatrix& M);
	// Rotation of AngleRad radians about the unit Axis.
	FQuat(FVector Axis, float AngleRad)
	{
		const float HalfA = 0.5f * AngleRad;
		float S, C;
		FMath::SinCos(&S, &C, HalfA);
		X = S * Axis.X;
		Y = S * Axis.Y;
		Z = S * Axis.Z;
		W = C;
	}

	constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	FQuat& operator+=(const FQuat& Q) { X += Q.X; Y += Q.Y; Z += Q.Z; W += Q.W; return *this; }
	constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	FQuat& operator-=(const FQuat& Q) { X -= Q.X; Y -= Q.Y; Z -= Q.Z; W -= Q.W; return *this; }
	constexpr FQuat operator-() const { return FQuat(-X, -Y, -Z, -W); }

	// Hamilton product: the result rotates by Q first, then by this.
	constexpr FQuat operator*(const FQuat& Q) const
	{
		return FQuat(
			W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
			W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	FQuat& operator*=(const FQuat& Q)
	{
		*this = *this * Q;
		return *this;
	}
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	constexpr FQuat operator*(float Scale) const { return FQuat(Scale * X, Scale * Y, Scale * Z, Scale * W); }
	FQuat& operator*=(float Scale) { X *= Scale; Y *= Scale; Z *= Scale; W *= Scale; return *this; }
	FQuat operator/(float Scale) const
	{
		const float Recip = 1.0f / Scale;
		return FQuat(X * Recip, Y * Recip, Z * Recip, W * Recip);
	}
	FQuat& operator/=(float Scale)
	{
		const float Recip = 1.0f / Scale;
		X *= Recip;
		Y *= Recip;
		Z *= Recip;
		W *= Recip;
		return *this;
	}
	// Dot product.
	constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	// Same rotation within Tolerance per component; Q and -Q count as equal.
	bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance &&
				   FMath::Abs(W - Q.W) <= Tolerance) ||
			(FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance &&
				FMath::Abs(W + Q.W) <= Tolerance);
	}
	bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	// Normalizes in place; becomes Identity when the size squared is below Tolerance.
	void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z + W * W;
		if (SquareSum >= Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			W *= Scale;
		}
		else
		{
			*this = FQuat(0.f, 0.f, 0.f, 1.f);
		}
	}
	FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const
	{
		FQuat Result(*this);
		Result.Normalize(Tolerance);
		return Result;
	}
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }
	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }

	// Angle of rotation in radians, [0, 2 PI].
	float GetAngle() const { return 2.f * FMath::Acos(W); }
	// Unit rotation axis; +X for (nearly) no rotation.
	FVector GetRotationAxis() const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum < SMALL_NUMBER)
		{
			return FVector(1.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	void ToAxisAndAngle(FVector& Axis, float& Angle) const
	{
		Angle = GetAngle();
		Axis = GetRotationAxis();
	}
	// Angle in radians between the two rotations.
	float AngularDistance(const FQuat& Q) const
	{
		const float InnerProd = X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W;
		return FMath::Acos((2 * InnerProd * InnerProd) - 1.f);
	}

	FVector RotateVector(FVector V) const
	{
		const FVector Q(X, Y, Z);
		const FVector T = FVector::CrossProduct(Q, V) * 2.f;
		return V + (T * W) + FVector::CrossProduct(Q, T);
	}
	FVector UnrotateVector(FVector V) const
	{
		const FVector Q(-X, -Y, -Z);
		const FVector T = FVector::CrossProduct(Q, V) * 2.f;
		return V + (T * W) + FVector::CrossProduct(Q, T);
	}

	// Inverse of a unit quaternion (the conjugate).
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
	// Flips this to the hemisphere of Other so blends take the short way.
	void EnforceShortestArcWith(const FQuat& Other)
	{
		const float Bias = FMath::FloatSelect(Other | *this, 1.0f, -1.0f);
		X *= Bias;
		Y *= Bias;
		Z *= Bias;
		W *= Bias;
	}

	FVector GetAxisX() const { return RotateVector(FVector(1.f, 0.f, 0.f)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.f, 1.f, 0.f)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.f, 0.f, 1.f)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }
	FVector Vector() const { return GetAxisX(); }

	FRotator Rotator() const;
	// (Roll, Pitch, Yaw) in degrees.
	FVector Euler() const;
	static FQuat MakeFromEuler(const FVector& Euler);

	// "X=%.9f Y=%.9f Z=%.9f W=%.9f".
	FString ToString() const;
	bool InitFromString(const FString& InSourceString);

	bool ContainsNaN() const
	{
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
	}

	// Shortest rotation taking unit vector A onto unit vector B.
	static FQuat FindBetweenNormals(const FVector& Normal1, const FVector& Normal2);
	// Shortest rotation taking the direction of A onto the direction of B.
	static FQuat FindBetweenVectors(const FVector& Vector1, const FVector& Vector2);
	static FQuat FindBetween(const FVector& Vector1, const FVector& Vector2) { return FindBetweenVectors(Vector1, Vector2); }

	static float Error(const FQuat& Q1, const FQuat& Q2)
	{
		const float Cosom = FMath::Abs(Q1.X * Q2.X + Q1.Y * Q2.Y + Q1.Z * Q2.Z + Q1.W * Q2.W);
		return (FMath::Abs(Cosom) < 0.9999999f) ? FMath::Acos(Cosom) * (1.f / PI) : 0.0f;
	}
	static float ErrorAutoNormalize(const FQuat& A, const FQuat& B) { return Error(A.GetNormalized(), B.GetNormalized()); }

	// Normalized linear blend along the short way.
	static FQuat FastLerp(const FQuat& A, const FQuat& B, float Alpha)
	{
		const float DotResult = (A | B);
		const float Bias = FMath::FloatSelect(DotResult, 1.0f, -1.0f);
		return (B * Alpha) + (A * (Bias * (1.f - Alpha)));
	}
	static FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp);
	static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, float Slerp)
	{
		return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized();
	}
	static FQuat SlerpFullPath_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Alpha);
	static FQuat SlerpFullPath(const FQuat& Quat1, const FQuat& Quat2, float Alpha)
	{
		return SlerpFullPath_NotNormalized(Quat1, Quat2, Alpha).GetNormalized();
	}
};

inline constexpr FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);

inline constexpr FQuat operator*(float Scale, const FQuat& Q)
{
	return Q * Scale;
}

class FArchive;
// Components in order, as float32.
FArchive& operator<<(FArchive& Ar, FQuat& Value);
