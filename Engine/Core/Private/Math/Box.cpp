/*
 * Builds, intersects and transforms axis-aligned boxes; invalid or non-overlapping input gives an
 * empty box from ForceInit.
 */
#include "Math/UnrealMath.h"

FBox::FBox(const FVector* Points, int32 Count)
{
	for (int32 i = 0; i < Count; ++i)
	{
		*this += Points[i];
	}
}

FBox FBox::Overlap(const FBox& Other) const
{
	if (!Intersect(Other))
	{
		return FBox(ForceInit);
	}
	// The larger minimum and the smaller maximum: 0 to 4 and 2 to 6 overlap in 2 to 4 on that
	// axis.
	return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
}

FBox FBox::TransformBy(const FMatrix& M) const
{
	if (!IsValid)
	{
		return FBox(ForceInit);
	}

	// Centre moves with the matrix; the extent grows by the absolute axis projections.
	const FVector Origin = GetCenter();
	const FVector Extent = GetExtent();
	const FVector NewOrigin = M.TransformPosition(Origin);

	FVector NewExtent;
	for (int32 Col = 0; Col < 3; ++Col)
	{
		// Absolute values keep negative matrix entries from shrinking the box. A quarter turn
		// about Z takes extent (1, 2, 3) to (2, 1, 3).
		NewExtent[Col] = FMath::Abs(M.M[0][Col]) * Extent.X + FMath::Abs(M.M[1][Col]) * Extent.Y + FMath::Abs(M.M[2][Col]) * Extent.Z;
	}
	return FBox(NewOrigin - NewExtent, NewOrigin + NewExtent);
}

FBox FBox::TransformBy(const FTransform& M) const
{
	return TransformBy(M.ToMatrixWithScale());
}

FBox FBox::InverseTransformBy(const FTransform& M) const
{
	if (!IsValid)
	{
		return FBox(ForceInit);
	}

	// After rotation or scaling a different corner can be the extreme on each axis, so all eight
	// are transformed.
	const FVector Vertices[8] = {
		FVector(Min),
		FVector(Min.X, Min.Y, Max.Z),
		FVector(Min.X, Max.Y, Min.Z),
		FVector(Max.X, Min.Y, Min.Z),
		FVector(Max.X, Max.Y, Min.Z),
		FVector(Max.X, Min.Y, Max.Z),
		FVector(Min.X, Max.Y, Max.Z),
		FVector(Max),
	};

	FBox NewBox(ForceInit);
	for (const FVector& Vertex : Vertices)
	{
		NewBox += M.InverseTransformPosition(Vertex);
	}
	return NewBox;
}
