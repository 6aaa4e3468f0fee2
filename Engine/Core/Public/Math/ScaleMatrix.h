/*
 * Builds diagonal matrices that scale by one factor or by one per axis; the last row and column
 * stay those of the identity, so no translation is added.
 */
#pragma once

#include "Math/Matrix.h"

struct FScaleMatrix : FMatrix
{
	explicit FScaleMatrix(float Scale)
		: FMatrix(FPlane(Scale, 0.0f, 0.0f, 0.0f), FPlane(0.0f, Scale, 0.0f, 0.0f), FPlane(0.0f, 0.0f, Scale, 0.0f),
			  FPlane(0.0f, 0.0f, 0.0f, 1.0f))
	{
	}
	explicit FScaleMatrix(const FVector& Scale)
		: FMatrix(FPlane(Scale.X, 0.0f, 0.0f, 0.0f), FPlane(0.0f, Scale.Y, 0.0f, 0.0f), FPlane(0.0f, 0.0f, Scale.Z, 0.0f),
			  FPlane(0.0f, 0.0f, 0.0f, 1.0f))
	{
	}

	static FMatrix Make(float Scale) { return FScaleMatrix(Scale); }
	static FMatrix Make(const FVector& Scale) { return FScaleMatrix(Scale); }
};
