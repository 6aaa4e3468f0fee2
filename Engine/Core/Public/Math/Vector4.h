/*
 * Holds four floats and serves both as a plain 4D vector and as an XYZ vector with an extra W.
 * Arithmetic operators, Equals and Size take in all four components, while lengths and dot
 * products in the functions ending in 3 look at XYZ alone. The choice matters because most
 * constructors put 1 in W by default. The normals and the cross product return W = 0, and
 * conversion from FVector adds a W that conversion back drops.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

struct FLinearColor;

// Four-component float vector; W defaults to 1.
struct alignas(16) FVector4
{
	float X;
	float Y;
	float Z;
	float W;

	constexpr FVector4(const FVector& InVector, float InW = 1.0f) : X(InVector.X), Y(InVector.Y), Z(InVector.Z), W(InW) {}
	FVector4(const FLinearColor& InColor);
	// Also the default constructor: FVector4() is (0, 0, 0, 1), while the EForceInit form below
	// zeroes W too. It is not explicit, so a lone float F converts to (F, 0, 0, 1).
	constexpr FVector4(float InX = 0.0f, float InY = 0.0f, float InZ = 0.0f, float InW = 1.0f) : X(InX), Y(InY), Z(InZ), W(InW) {}
	constexpr FVector4(FVector2D InXY, FVector2D InZW) : X(InXY.X), Y(InXY.Y), Z(InZW.X), W(InZW.Y) {}
	explicit constexpr FVector4(EForceInit) : X(0.f), Y(0.f), Z(0.f), W(0.f) {}

	float& operator[](int32 ComponentIndex)
	{
		check(ComponentIndex >= 0 && ComponentIndex < 4);
		switch (ComponentIndex)
		{
		case 0: return X;
		case 1: return Y;
		case 2: return Z;
		default: return W;
		}
	}
	float operator[](int32 ComponentIndex) const
	{
		check(ComponentIndex >= 0 && ComponentIndex < 4);
		switch (ComponentIndex)
		{
		case 0: return X;
		case 1: return Y;
		case 2: return Z;
		default: return W;
		}
	}
	float& Component(int32 Index) { return (*this)[Index]; }
	float Component(int32 Index) const { return (*this)[Index]; }

	constexpr FVector4 operator-() const { return FVector4(-X, -Y, -Z, -W); }
	constexpr FVector4 operator+(const FVector4& V) const { return FVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	FVector4& operator+=(const FVector4& V) { X += V.X; Y += V.Y; Z += V.Z; W += V.W; return *this; }
	// W takes part: subtracting two points with W = 1 gives W = 0, a direction, while adding them
	// gives W = 2.
	constexpr FVector4 operator-(const FVector4& V) const { return FVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	FVector4& operator-=(const FVector4& V) { X -= V.X; Y -= V.Y; Z -= V.Z; W -= V.W; return *this; }
	constexpr FVector4 operator*(float Scale) const { return FVector4(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	FVector4 operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FVector4(X * RScale, Y * RScale, Z * RScale, W * RScale);
	}
	constexpr FVector4 operator/(const FVector4& V) const { return FVector4(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
	constexpr FVector4 operator*(const FVector4& V) const { return FVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	FVector4& operator*=(const FVector4& V) { X *= V.X; Y *= V.Y; Z *= V.Z; W *= V.W; return *this; }
	FVector4& operator/=(const FVector4& V) { X /= V.X; Y /= V.Y; Z /= V.Z; W /= V.W; return *this; }
	FVector4& operator*=(float S) { X *= S; Y *= S; Z *= S; W *= S; return *this; }
	// Cross product of the XYZ parts; W = 0.
	constexpr FVector4 operator^(const FVector4& V) const
	{
		return FVector4(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X, 0.0f);
	}

	constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }
	bool Equals(const FVector4& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance &&
			FMath::Abs(W - V.W) <= Tolerance;
	}

	bool IsUnit3(float LengthSquaredTolerance = KINDA_SMALL_NUMBER) const
	{
		// The squared length moves about twice as far from 1 as the length does: length 1.01 gives
		// a difference of 0.0201. The comparison is strict, so a tolerance of 0 rejects even an
		// exact unit vector.
		return FMath::Abs(1.0f - SizeSquared3()) < LengthSquaredTolerance;
	}
	// Unit XYZ part (W = 0), or zero when too short.
	FVector4 GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector4(X * Scale, Y * Scale, Z * Scale, 0.0f);
		}
		return FVector4(0.f, 0.f, 0.f, 0.f);
	}
	FVector4 GetUnsafeNormal3() const
	{
		// Makes no length test, so the caller must already know that XYZ is not zero;
		// GetSafeNormal handles that case.
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector4(X * Scale, Y * Scale, Z * Scale, 0.0f);
	}
	void Set(float InX, float InY, float InZ, float InW) { X = InX; Y = InY; Z = InZ; W = InW; }
	float Size3() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	constexpr float SizeSquared3() const { return X * X + Y * Y + Z * Z; }
	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	bool ContainsNaN() const
	{
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
	}
	bool IsNearlyZero3(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	// Reflection of the XYZ part about the unit Normal.
	FVector4 Reflect3(const FVector4& Normal) const
	{
		// The result keeps the part along Normal and flips the rest: (1, 0, 1) about (0, 0, 1) has
		// Dot = 1 and gives (-1, 0, 1). W goes through the same arithmetic, so only XYZ is the
		// reflection.
		const float Dot = X * Normal.X + Y * Normal.Y + Z * Normal.Z;
		return Normal * (2.0f * Dot) - *this;
	}
	// "X=%3.3f Y=%3.3f Z=%3.3f W=%3.3f".
	FString ToString() const;
	FRotator ToOrientationRotator() const;
	FQuat ToOrientationQuat() const;
	FRotator Rotation() const;
};

inline constexpr FVector4 operator*(float Scale, const FVector4& V)
{
	return V.operator*(Scale);
}

inline constexpr float Dot3(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z;
}

// With a plane stored as (N, -D) and a point whose W is 1, this is the signed distance: (0, 0, 1,
// -5) and (0, 0, 8, 1) give 8 - 5 = 3.
inline constexpr float Dot4(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z + V1.W * V2.W;
}

// Defined here because it needs the complete FVector4. W is dropped without dividing by it: (2, 4,
// 6, 2) becomes (2, 4, 6).
inline FVector::FVector(const FVector4& V) : X(V.X), Y(V.Y), Z(V.Z) {}
