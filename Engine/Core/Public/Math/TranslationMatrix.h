/*
 * Builds an identity matrix whose fourth row holds Delta, either as its own type or as a plain
 * FMatrix.
 */
#pragma once

#include "Math/Matrix.h"

struct FTranslationMatrix : FMatrix
{
	explicit FTranslationMatrix(const FVector& Delta)
		: FMatrix(FPlane(1.0f, 0.0f, 0.0f, 0.0f), FPlane(0.0f, 1.0f, 0.0f, 0.0f), FPlane(0.0f, 0.0f, 1.0f, 0.0f),
			  FPlane(Delta.X, Delta.Y, Delta.Z, 1.0f))
	{
	}

	static FMatrix Make(const FVector& Delta) { return FTranslationMatrix(Delta); }
};
