/*
 * Keeps an axis-aligned 2D box as two corners and a validity flag, with the same growing and
 * testing scheme as a 3D box but without Z. operator+= is the way an empty box becomes valid, and
 * the point-array constructor relies on it. Overlap depends on Intersect to tell a real common
 * area from none. The other queries read the corners without looking at the flag.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

// Axis-aligned 2D box; invalid (empty) until a point is added.
struct FBox2D
{
	FVector2D Min = FVector2D(0.f, 0.f);
	FVector2D Max = FVector2D(0.f, 0.f);
	bool bIsValid = false;

	constexpr FBox2D() = default;
	explicit constexpr FBox2D(EForceInit) {}
	// InMin must not exceed InMax on either axis; nothing here reorders them.
	constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
	FBox2D(const FVector2D* Points, int32 Count)
	{
		// The member defaults make the box empty before the loop, so the first point sets both
		// corners and a Count of 0 leaves it invalid.
		for (int32 i = 0; i < Count; ++i)
		{
			*this += Points[i];
		}
	}

	bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max; }
	bool operator!=(const FBox2D& Other) const { return !(*this == Other); }
	bool Equals(const FBox2D& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
	}

	FBox2D& operator+=(const FVector2D& Other)
	{
		// An empty box takes the point as both corners, since merging with its zero corners would
		// wrongly include the origin.
		if (bIsValid)
		{
			Min = FVector2D::Min(Min, Other);
			Max = FVector2D::Max(Max, Other);
		}
		else
		{
			Min = Max = Other;
			bIsValid = true;
		}
		return *this;
	}
	FBox2D operator+(const FVector2D& Other) const { return FBox2D(*this) += Other; }
	FBox2D& operator+=(const FBox2D& Other)
	{
		// Only two valid boxes are merged; if just one is valid, the result is that one.
		if (bIsValid && Other.bIsValid)
		{
			Min = FVector2D::Min(Min, Other.Min);
			Max = FVector2D::Max(Max, Other.Max);
		}
		else if (Other.bIsValid)
		{
			*this = Other;
		}
		return *this;
	}
	FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }

	FVector2D& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? Min : Max;
	}

	float ComputeSquaredDistanceToPoint(const FVector2D& Point) const
	{
		// Sums the squared gap on each axis, and an axis where the point lies within the box adds
		// nothing. For a box from 0 to 10 on both axes, the point (13, -4) gives 9 + 16 = 25.
		float DistSquared = 0.f;
		if (Point.X < Min.X)
		{
			DistSquared += FMath::Square(Point.X - Min.X);
		}
		else if (Point.X > Max.X)
		{
			DistSquared += FMath::Square(Point.X - Max.X);
		}
		if (Point.Y < Min.Y)
		{
			DistSquared += FMath::Square(Point.Y - Min.Y);
		}
		else if (Point.Y > Max.Y)
		{
			DistSquared += FMath::Square(Point.Y - Max.Y);
		}
		return DistSquared;
	}
	// The result is marked valid even when this box is empty.
	FBox2D ExpandBy(float W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
	FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }
	float GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
	FVector2D GetCenter() const { return (Min + Max) * 0.5f; }
	void GetCenterAndExtents(FVector2D& Center, FVector2D& Extents) const
	{
		// Extents is half the size and must be ready before the centre is computed from it.
		Extents = GetExtent();
		Center = Min + Extents;
	}
	FVector2D GetClosestPointTo(const FVector2D& Point) const { return FVector2D::Clamp(Point, Min, Max); }
	FVector2D GetExtent() const { return (Max - Min) * 0.5f; }
	FVector2D GetSize() const { return Max - Min; }
	void Init()
	{
		Min = Max = FVector2D::ZeroVector;
		bIsValid = false;
	}

	bool Intersect(const FBox2D& Other) const
	{
		// Strict comparisons make boxes that share only an edge or a corner intersect.
		if (Min.X > Other.Max.X || Other.Min.X > Max.X)
		{
			return false;
		}
		if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
		{
			return false;
		}
		return true;
	}
	FBox2D Overlap(const FBox2D& Other) const
	{
		// This test has to come first: for separate boxes the corners computed below would be
		// crossed, yet the constructor would mark them valid.
		if (!Intersect(Other))
		{
			return FBox2D(ForceInit);
		}
		// The larger Min and the smaller Max bound the common part: 0 to 4 and 2 to 6 give 2 to 4.
		// Boxes that merely touch give a valid box of zero area.
		return FBox2D(FVector2D::Max(Min, Other.Min), FVector2D::Min(Max, Other.Max));
	}
	// Strictly inside.
	bool IsInside(const FVector2D& TestPoint) const
	{
		return TestPoint.X > Min.X && TestPoint.X < Max.X && TestPoint.Y > Min.Y && TestPoint.Y < Max.Y;
	}
	// Strict on both corners, so a box sharing an edge with this one is not inside it.
	bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }

	// "bIsValid=true, Min=(X=... Y=...), Max=(...)".
	FString ToString() const;
};
