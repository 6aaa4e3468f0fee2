/*
 * Provides three 32-bit integers with component-wise arithmetic, indexing, rounding division and
 * hashing, suited to 3D cell positions and counts. Operators return new vectors, except for the
 * compound assignments, which modify in place. Overflow is not checked, and only Size widens its
 * arithmetic to 64 bits.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

// A forward declaration is enough because the converting constructor below takes FVector by
// reference and is only declared here.
struct FVector;

// Three-component integer vector.
struct FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	static const FIntVector ZeroValue;
	// A marker distinct from the zero vector, with INDEX_NONE in all three components.
	static const FIntVector NoneValue;

	constexpr FIntVector() = default;
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
	explicit constexpr FIntVector(int32 InValue) : X(InValue), Y(InValue), Z(InValue) {}
	explicit constexpr FIntVector(EForceInit) : X(0), Y(0), Z(0) {}
	// Truncates each component.
	explicit FIntVector(const FVector& InVector);

	int32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 3);
		// After the check, any index other than 0 or 1 must be 2.
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
	const int32& operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
	const int32& operator()(int32 ComponentIndex) const { return (*this)[ComponentIndex]; }
	int32& operator()(int32 ComponentIndex) { return (*this)[ComponentIndex]; }

	constexpr bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	constexpr bool operator!=(const FIntVector& Other) const { return !(*this == Other); }

	FIntVector& operator*=(int32 Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }
	// Fractions are dropped toward zero and the divisor must not be 0.
	FIntVector& operator/=(int32 Divisor) { X /= Divisor; Y /= Divisor; Z /= Divisor; return *this; }
	FIntVector& operator+=(const FIntVector& Other) { X += Other.X; Y += Other.Y; Z += Other.Z; return *this; }
	FIntVector& operator-=(const FIntVector& Other) { X -= Other.X; Y -= Other.Y; Z -= Other.Z; return *this; }

	constexpr FIntVector operator*(int32 Scale) const { return FIntVector(X * Scale, Y * Scale, Z * Scale); }
	constexpr FIntVector operator/(int32 Divisor) const { return FIntVector(X / Divisor, Y / Divisor, Z / Divisor); }
	constexpr FIntVector operator+(const FIntVector& Other) const { return FIntVector(X + Other.X, Y + Other.Y, Z + Other.Z); }
	constexpr FIntVector operator-(const FIntVector& Other) const { return FIntVector(X - Other.X, Y - Other.Y, Z - Other.Z); }
	// The lowest int32 value has no positive counterpart, so no component may hold it.
	constexpr FIntVector operator-() const { return FIntVector(-X, -Y, -Z); }

	constexpr bool IsZero() const { return *this == ZeroValue; }
	// "X=%d Y=%d Z=%d".
	FString ToString() const;
	// Compares signed values, not magnitudes: (-9, 2, 3) gives 3.
	constexpr int32 GetMax() const { return FMath::Max3(X, Y, Z); }
	constexpr int32 GetMin() const { return FMath::Min3(X, Y, Z); }
	int32 Size() const
	{
		// The 64-bit copies keep the squares from overflowing int32; the root loses its fraction
		// on the way back, so (1, 1, 1) gives 1.
		const int64 X64 = X, Y64 = Y, Z64 = Z;
		return int32(std::sqrt(double(X64 * X64 + Y64 * Y64 + Z64 * Z64)));
	}

	static constexpr FIntVector DivideAndRoundUp(FIntVector Lhs, int32 Divisor)
	{
		// Any remainder adds one more block on that axis: (10, 8, 1) with divisor 4 gives (3, 2,
		// 1).
		return FIntVector(FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor),
			FMath::DivideAndRoundUp(Lhs.Z, Divisor));
	}
};

inline constexpr FIntVector FIntVector::ZeroValue(0, 0, 0);
inline constexpr FIntVector FIntVector::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);

inline uint32 GetTypeHash(const FIntVector& Vector)
{
	// Z is folded into the combined hash of X and Y, so all fields compared by operator== take
	// part and equal vectors hash alike.
	return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
}
