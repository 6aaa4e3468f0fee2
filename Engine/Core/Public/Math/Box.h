/*
 * Keeps an axis-aligned 3D box as two corners and a validity flag, and offers growing, moving,
 * measuring and overlap tests on it. A box usually starts empty and grows through operator+=,
 * which is where the flag is read to decide between starting afresh and extending. The inline
 * measuring and test methods work on the corners alone, so callers should check IsValid first when
 * a box may be empty.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FMatrix;
struct FTransform;

// Axis-aligned box. An invalid box (IsValid == 0) is empty: adding a point makes it that point.
struct FBox
{
	// The zero corners of an empty box are placeholders, not a real point at the origin.
	FVector Min = FVector(0.f, 0.f, 0.f);
	FVector Max = FVector(0.f, 0.f, 0.f);
	uint8 IsValid = 0;

	constexpr FBox() = default;
	explicit constexpr FBox(EForceInit) {}
	// The corners are not sorted or checked: InMin must not exceed InMax on any axis, and the box
	// is marked valid either way.
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
	// Smallest box holding the points (invalid when Count is 0).
	FBox(const FVector* Points, int32 Count);

	// Extent is half the size: origin 10 and extent 2 on an axis give 8 to 12.
	static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	// Exact comparison of the corners.
	bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	bool operator!=(const FBox& Other) const { return !(*this == Other); }
	bool Equals(const FBox& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// IsValid takes no part, so only the corner values decide equality.
		return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
	}

	// Grows to hold the point.
	FBox& operator+=(const FVector& Other)
	{
		// The placeholder corners must not be merged with a real point. Adding (5, 5, 5) to an
		// empty box gives a box at that point, not one stretching from 0 to 5.
		if (IsValid)
		{
			Min = Min.ComponentMin(Other);
			Max = Max.ComponentMax(Other);
		}
		else
		{
			Min = Max = Other;
			IsValid = 1;
		}
		return *this;
	}
	FBox operator+(const FVector& Other) const { return FBox(*this) += Other; }
	// Grows to hold the other box.
	FBox& operator+=(const FBox& Other)
	{
		// An empty Other leaves this box unchanged, and an empty left side simply takes over
		// Other, so empty boxes never pull the union toward the origin.
		if (IsValid && Other.IsValid)
		{
			Min = Min.ComponentMin(Other.Min);
			Max = Max.ComponentMax(Other.Max);
		}
		else if (Other.IsValid)
		{
			*this = Other;
		}
		return *this;
	}
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }

	FVector& operator[](int32 Index)
	{
		// Index 0 is Min and 1 is Max. Writing through the reference does not set IsValid.
		check(Index >= 0 && Index < 2);
		return Index == 0 ? Min : Max;
	}
	const FVector& operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? Min : Max;
	}

	float ComputeSquaredDistanceToPoint(const FVector& Point) const
	{
		return FMath::ComputeSquaredDistanceFromBoxToPoint(Min, Max, Point);
	}
	// Goes through the corner constructor, so the result is marked valid whatever the state of
	// this box. A negative W shrinks the box, and shrinking by more than half the size crosses the
	// corners.
	FBox ExpandBy(float W) const { return FBox(Min - FVector(W, W, W), Max + FVector(W, W, W)); }
	FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }
	FBox ExpandBy(const FVector& Neg, const FVector& Pos) const { return FBox(Min - Neg, Max + Pos); }
	FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
	FBox MoveTo(const FVector& Destination) const
	{
		// The same offset on both corners keeps the size: 0 to 4 moved to 10 has centre 2, offset
		// 8, and becomes 8 to 12.
		const FVector Offset = Destination - GetCenter();
		return FBox(Min + Offset, Max + Offset);
	}

	FVector GetCenter() const { return (Min + Max) * 0.5f; }
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		// Extents must be set first because the centre is derived from it: 2 to 6 gives extent 2
		// and centre 4.
		Extents = GetExtent();
		Center = Min + Extents;
	}
	FVector GetClosestPointTo(const FVector& Point) const { return Point.BoundToBox(Min, Max); }
	// Half the size.
	FVector GetExtent() const { return (Max - Min) * 0.5f; }
	FVector GetSize() const { return Max - Min; }
	float GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }
	void Init()
	{
		Min = Max = FVector::ZeroVector;
		IsValid = 0;
	}

	// Touching boxes intersect.
	bool Intersect(const FBox& Other) const
	{
		// Two boxes are apart as soon as one starts past the end of the other on a single axis.
		// The strict comparison lets 0 to 2 and 2 to 5 count as touching.
		if (Min.X > Other.Max.X || Other.Min.X > Max.X)
		{
			return false;
		}
		if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
		{
			return false;
		}
		if (Min.Z > Other.Max.Z || Other.Min.Z > Max.Z)
		{
			return false;
		}
		return true;
	}
	// Ignores Z, so boxes stacked at different heights still intersect here.
	bool IntersectXY(const FBox& Other) const
	{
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
	// The common part; an invalid box when they do not intersect.
	FBox Overlap(const FBox& Other) const;

	// Strictly inside (points on a face are outside).
	bool IsInside(const FVector& In) const
	{
		return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
	}
	bool IsInsideOrOn(const FVector& In) const
	{
		return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
	}
	// Testing two corners is enough because the rest of Other lies between them. The test is
	// strict, so a box is not inside itself.
	bool IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	bool IsInsideXY(const FVector& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }
	bool IsInsideXY(const FBox& Other) const { return IsInsideXY(Other.Min) && IsInsideXY(Other.Max); }

	// Bounding box of this box after the transform.
	FBox TransformBy(const FMatrix& M) const;
	FBox TransformBy(const FTransform& M) const;
	FBox InverseTransformBy(const FTransform& M) const;

	// "IsValid=true, Min=(X=... Y=... Z=...), Max=(...)".
	FString ToString() const;
};
