/*
 * Provides a pair of 32-bit integers with component-wise arithmetic, indexing, rounding division
 * and hashing, suited to grid positions and sizes. Most operations work on X and Y separately and
 * return a new point, while the compound assignments change the point in place. Apart from Size,
 * the arithmetic is done in 32 bits with no overflow check, so callers must keep values in range.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

// Two-component integer point.
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static const FIntPoint ZeroValue;
	// INDEX_NONE in both components, so it can mark "no point" where (0, 0) is a real position.
	static const FIntPoint NoneValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	// Explicit, so a plain integer does not silently turn into a point with equal components.
	explicit constexpr FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}
	explicit constexpr FIntPoint(EForceInit) : X(0), Y(0) {}

	// Forwards to operator[], so the same bounds check applies.
	const int32& operator()(int32 PointIndex) const { return (*this)[PointIndex]; }
	int32& operator()(int32 PointIndex) { return (*this)[PointIndex]; }

	int32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}
	const int32& operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}

	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

	FIntPoint& operator*=(int32 Scale) { X *= Scale; Y *= Scale; return *this; }
	// Integer division drops the fraction toward zero, so -7 / 2 gives -3. A zero divisor is
	// undefined behaviour.
	FIntPoint& operator/=(int32 Divisor) { X /= Divisor; Y /= Divisor; return *this; }
	FIntPoint& operator+=(const FIntPoint& Other) { X += Other.X; Y += Other.Y; return *this; }
	FIntPoint& operator-=(const FIntPoint& Other) { X -= Other.X; Y -= Other.Y; return *this; }
	FIntPoint& operator*=(const FIntPoint& Other) { X *= Other.X; Y *= Other.Y; return *this; }
	FIntPoint& operator/=(const FIntPoint& Other) { X /= Other.X; Y /= Other.Y; return *this; }

	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	constexpr FIntPoint operator/(int32 Divisor) const { return FIntPoint(X / Divisor, Y / Divisor); }
	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
	constexpr FIntPoint operator*(const FIntPoint& Other) const { return FIntPoint(X * Other.X, Y * Other.Y); }
	constexpr FIntPoint operator/(const FIntPoint& Other) const { return FIntPoint(X / Other.X, Y / Other.Y); }
	constexpr FIntPoint operator-() const { return FIntPoint(-X, -Y); }

	// Each axis is chosen on its own, so the result may equal neither input: (1, 9) and (4, 2)
	// give (1, 2).
	constexpr FIntPoint ComponentMin(const FIntPoint& Other) const
	{
		return FIntPoint(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y));
	}
	constexpr FIntPoint ComponentMax(const FIntPoint& Other) const
	{
		return FIntPoint(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y));
	}
	constexpr int32 GetMax() const { return FMath::Max(X, Y); }
	constexpr int32 GetMin() const { return FMath::Min(X, Y); }
	int32 Size() const
	{
		// Widened before squaring because 50000 * 50000 already exceeds the int32 range. The root
		// is then truncated, so (2, 2) gives 2 rather than 2.83.
		const int64 X64 = X;
		const int64 Y64 = Y;
		return int32(std::sqrt(double(X64 * X64 + Y64 * Y64)));
	}
	// Computed in 32 bits: the sum fits while both components stay within 32767 in magnitude.
	constexpr int32 SizeSquared() const { return X * X + Y * Y; }
	// The number of cells in an X by Y grid.
	constexpr int32 Num() const { return X * Y; }
	constexpr bool IsZero() const { return X == 0 && Y == 0; }
	// "X=%d Y=%d".
	FString ToString() const;

	// Counts the blocks needed to cover a size: (10, 7) with divisor 4 gives (3, 2).
	static constexpr FIntPoint DivideAndRoundUp(FIntPoint Lhs, int32 Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor));
	}
	static constexpr FIntPoint DivideAndRoundUp(FIntPoint Lhs, FIntPoint Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundUp(Lhs.X, Divisor.X), FMath::DivideAndRoundUp(Lhs.Y, Divisor.Y));
	}
	static constexpr FIntPoint DivideAndRoundDown(FIntPoint Lhs, int32 Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundDown(Lhs.X, Divisor), FMath::DivideAndRoundDown(Lhs.Y, Divisor));
	}
};

// Defined after the struct because a constexpr object needs a complete type, which FIntPoint is
// not inside its own body. Being inline, the definition may appear in many source files.
inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
inline constexpr FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);

// Uses the same two fields as operator==, so equal points hash alike, as hashed containers
// require.
inline uint32 GetTypeHash(const FIntPoint& Point)
{
	return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y));
}
