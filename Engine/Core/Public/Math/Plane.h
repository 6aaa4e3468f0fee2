/*
 * Represents a plane as four floats: the normal in the inherited X, Y, Z and the offset along it
 * in W. PlaneDot gives the distance that the mirror and projection functions at the end use to
 * move a point along the normal. The arithmetic operators work on all four floats and do not
 * renormalize, so call Normalize before relying on distances.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct FMatrix;

// Plane X*x + Y*y + Z*z = W; (X, Y, Z) is the unit normal.
struct alignas(16) FPlane : public FVector
{
	float W = 0.f;

	constexpr FPlane() = default;
	constexpr FPlane(const FPlane& P) = default;
	constexpr FPlane& operator=(const FPlane& P) = default;
	constexpr FPlane(const FVector4& V) : FVector(V.X, V.Y, V.Z), W(V.W) {}
	constexpr FPlane(float InX, float InY, float InZ, float InW) : FVector(InX, InY, InZ), W(InW) {}
	constexpr FPlane(FVector InNormal, float InW) : FVector(InNormal), W(InW) {}
	// Through InBase with normal InNormal.
	constexpr FPlane(FVector InBase, const FVector& InNormal) : FVector(InNormal), W(InBase | InNormal) {}
	// Through three points; the normal follows (B - A) ^ (C - A).
	FPlane(FVector A, FVector B, FVector C) : FVector(((B - A) ^ (C - A)).GetSafeNormal()), W(0.f)
	{
		// Set in the body because it needs the finished normal. A lies on the plane, so its dot
		// product with the normal is the offset: (0,0,5), (1,0,5), (0,1,5) give normal (0,0,1) and
		// W = 5.
		W = A | static_cast<const FVector&>(*this);
	}
	explicit constexpr FPlane(EForceInit) : FVector(0.f, 0.f, 0.f), W(0.f) {}

	// Tests the normal only; W plays no part, and a normal that is not unit length still passes.
	bool IsValid() const { return !IsNearlyZero(); }
	// The point of the plane nearest to (0,0,0); it lies on the plane only while the normal is
	// unit length.
	FVector GetOrigin() const { return GetNormal() * W; }
	const FVector& GetNormal() const { return *this; }

	// Signed distance of P from the plane.
	constexpr float PlaneDot(const FVector& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }
	FPlane& Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			// W shrinks with the normal so the plane itself stays put: (2,0,0,6) becomes
			// (1,0,0,3), still x = 3. A squared length at or below Tolerance leaves all four
			// values unchanged.
			W *= Scale;
		}
		return *this;
	}
	// Keeps the same set of points but swaps the sides, so PlaneDot changes sign.
	constexpr FPlane Flip() const { return FPlane(-X, -Y, -Z, -W); }

	FPlane TransformBy(const FMatrix& M) const;
	FPlane TransformByUsingAdjointT(const FMatrix& M, float DetM, const FMatrix& TA) const;

	constexpr bool operator==(const FPlane& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const FPlane& V) const { return !(*this == V); }
	bool Equals(const FPlane& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) < Tolerance && FMath::Abs(Y - V.Y) < Tolerance && FMath::Abs(Z - V.Z) < Tolerance &&
			FMath::Abs(W - V.W) < Tolerance;
	}
	// 4D dot product.
	constexpr float operator|(const FPlane& V) const { return X * V.X + Y * V.Y + Z * V.Z + W * V.W; }
	constexpr FPlane operator+(const FPlane& V) const { return FPlane(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	constexpr FPlane operator-(const FPlane& V) const { return FPlane(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	FPlane operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FPlane(X * RScale, Y * RScale, Z * RScale, W * RScale);
	}
	constexpr FPlane operator*(float Scale) const { return FPlane(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FPlane operator*(const FPlane& V) const { return FPlane(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	FPlane& operator+=(const FPlane& V) { X += V.X; Y += V.Y; Z += V.Z; W += V.W; return *this; }
	FPlane& operator-=(const FPlane& V) { X -= V.X; Y -= V.Y; Z -= V.Z; W -= V.W; return *this; }
	FPlane& operator*=(float Scale) { X *= Scale; Y *= Scale; Z *= Scale; W *= Scale; return *this; }
	FPlane& operator*=(const FPlane& V) { X *= V.X; Y *= V.Y; Z *= V.Z; W *= V.W; return *this; }
	FPlane& operator/=(float V)
	{
		const float RV = 1.f / V;
		X *= RV;
		Y *= RV;
		Z *= RV;
		W *= RV;
		return *this;
	}
};

inline FVector FVector::MirrorByPlane(const FPlane& Plane) const
{
	// Steps back twice the signed distance: with plane (0,0,1,5), a point at z = 7 is 2 away and
	// lands at z = 3. Needs a unit normal.
	return *this - Plane.GetNormal() * (2.f * Plane.PlaneDot(*this));
}

inline FVector FVector::PointPlaneProject(const FVector& Point, const FPlane& Plane)
{
	return Point - Plane.GetNormal() * Plane.PlaneDot(Point);
}
