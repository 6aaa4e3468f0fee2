/*
 * Holds two floats by value and gives the arithmetic, comparison, length and rounding operations
 * on them. Binary operators return new vectors, while compound assignments, Set and Normalize
 * write X and Y in place. Named helpers such as DotProduct, Distance and Component forward to an
 * operator or to DistSquared, so a change there reaches them too. GetSafeNormal, Normalize and
 * ToDirectionAndLength test the length before dividing by it and fall back to zero; plain division
 * makes no such test.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/IntPoint.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

struct FVector;

// Two-component float vector.
struct FVector2D
{
	float X = 0.f;
	float Y = 0.f;

	// The class is still incomplete here and cannot hold constexpr members of its own type, so the
	// constants are declared const and get their constexpr values after the class body.
	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;
	static const FVector2D Unit45Deg;

	constexpr FVector2D() = default;
	constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	explicit constexpr FVector2D(float InF) : X(InF), Y(InF) {}
	// Implicit, so integer points can be passed where a float vector is expected. Float holds
	// whole numbers exactly up to 16777216; larger coordinates may be rounded.
	constexpr FVector2D(FIntPoint InPos) : X((float)InPos.X), Y((float)InPos.Y) {}
	explicit constexpr FVector2D(EForceInit) : X(0.f), Y(0.f) {}
	// Drops Z.
	explicit FVector2D(const FVector& V);

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	constexpr FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	// One division and two multiplications, so the result can differ in the last bit from dividing
	// each component. Scale must not be zero: (4, 0) / 0 gives an infinite X and, from 0 times
	// infinity, a NaN Y.
	FVector2D operator/(float Scale) const
	{
		const float RScale = 1.f / Scale;
		return FVector2D(X * RScale, Y * RScale);
	}
	constexpr FVector2D operator+(float A) const { return FVector2D(X + A, Y + A); }
	constexpr FVector2D operator-(float A) const { return FVector2D(X - A, Y - A); }
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	// Dot product.
	constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// 2D cross product (Z of the 3D cross).
	constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }
	// Component-wise: true when both components compare so.
	constexpr bool operator<(const FVector2D& Other) const { return X < Other.X && Y < Other.Y; }
	// These comparisons give no total order: for (1, 5) and (2, 3) all four are false, so !(A < B)
	// does not mean A >= B, and they cannot serve to sort vectors.
	constexpr bool operator>(const FVector2D& Other) const { return X > Other.X && Y > Other.Y; }
	constexpr bool operator<=(const FVector2D& Other) const { return X <= Other.X && Y <= Other.Y; }
	constexpr bool operator>=(const FVector2D& Other) const { return X >= Other.X && Y >= Other.Y; }
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }

	FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
	FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
	FVector2D& operator*=(float Scale) { X *= Scale; Y *= Scale; return *this; }
	FVector2D& operator/=(float V)
	{
		const float RV = 1.f / V;
		X *= RV;
		Y *= RV;
		return *this;
	}
	FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
	FVector2D& operator/=(const FVector2D& V) { X /= V.X; Y /= V.Y; return *this; }

	float& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}
	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}
	float& Component(int32 Index) { return (*this)[Index]; }
	float Component(int32 Index) const { return (*this)[Index]; }

	static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	static constexpr float DistSquared(const FVector2D& V1, const FVector2D& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
	}
	static float Distance(const FVector2D& V1, const FVector2D& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	static constexpr FVector2D Max(const FVector2D& A, const FVector2D& B)
	{
		return FVector2D(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y));
	}
	static constexpr FVector2D Min(const FVector2D& A, const FVector2D& B)
	{
		return FVector2D(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y));
	}
	static constexpr FVector2D Clamp(const FVector2D& V, const FVector2D& MinValue, const FVector2D& MaxValue)
	{
		return FVector2D(FMath::Clamp(V.X, MinValue.X, MaxValue.X), FMath::Clamp(V.Y, MinValue.Y, MaxValue.Y));
	}

	// Tests each axis by itself, so the accepted region is a square: with Tolerance 1, (0, 0)
	// equals (1, 1) though they lie 1.41 apart. A NaN component makes the result false.
	bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	void Set(float InX, float InY) { X = InX; Y = InY; }
	constexpr float GetMax() const { return FMath::Max(X, Y); }
	constexpr float GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
	constexpr float GetMin() const { return FMath::Min(X, Y); }
	float Size() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared() const { return X * X + Y * Y; }

	// Rotated counter-clockwise (X toward Y) by AngleDeg degrees.
	FVector2D GetRotated(float AngleDeg) const
	{
		float S, C;
		// SinCos takes radians. For (1, 0) and 90 degrees, S is 1 and C is 0, which gives (0, 1)
		// up to rounding.
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		return FVector2D(C * X - S * Y, S * X + C * Y);
	}

	// Unit vector, or zero when the length squared is at most Tolerance.
	FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		// Tolerance is held against the squared length, so 0.01 rejects lengths up to 0.1. The
		// test also keeps zero away from InvSqrt, and a NaN sum fails it and yields zero.
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector2D(X * Scale, Y * Scale);
		}
		return FVector2D(0.f, 0.f);
	}

	// Normalizes in place; zeroes the vector when too short.
	void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			return;
		}
		X = 0.0f;
		Y = 0.0f;
	}

	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.f && Y == 0.f; }

	void ToDirectionAndLength(FVector2D& OutDir, float& OutLength) const
	{
		OutLength = Size();
		// The length itself is compared here, not its square, so the cut-off differs from
		// GetSafeNormal's. OutLength keeps the small measured length even when OutDir becomes
		// zero.
		if (OutLength > SMALL_NUMBER)
		{
			const float OneOverLength = 1.0f / OutLength;
			OutDir = FVector2D(X * OneOverLength, Y * OneOverLength);
		}
		else
		{
			OutDir = ZeroVector;
		}
	}

	FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }
	FVector2D RoundToVector() const { return FVector2D((float)FMath::RoundToInt(X), (float)FMath::RoundToInt(Y)); }
	FVector2D ClampAxes(float MinAxisVal, float MaxAxisVal) const
	{
		return FVector2D(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
	}
	FVector2D GetSignVector() const
	{
		// FloatSelect takes the first value for a comparand of zero or more, so a zero component
		// counts as positive: (-3, 0) gives (-1, 1).
		return FVector2D(FMath::FloatSelect(X, 1.f, -1.f), FMath::FloatSelect(Y, 1.f, -1.f));
	}
	constexpr FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
	// Infinity counts too, since the test is for finite values.
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

	// "X=%3.3f Y=%3.3f".
	FString ToString() const;
	// Reads the ToString form; false (and zero) when a component is missing.
	bool InitFromString(const FString& InSourceString);
};

inline constexpr FVector2D FVector2D::ZeroVector(0.f, 0.f);
// Its length is 1.41, not 1; Unit45Deg is the constant of unit length.
inline constexpr FVector2D FVector2D::UnitVector(1.f, 1.f);
inline constexpr FVector2D FVector2D::Unit45Deg(UE_INV_SQRT_2, UE_INV_SQRT_2);

inline constexpr FVector2D operator*(float Scale, const FVector2D& V)
{
	return V.operator*(Scale);
}

inline uint32 GetTypeHash(const FVector2D& Vector)
{
	return HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y));
}

class FArchive;
// Components in order, as float32.
FArchive& operator<<(FArchive& Ar, FVector2D& Value);
