/*
 * Builds matrices from a quaternion and an origin; the rotation-only type reuses the same
 * constructor with a zero origin, and both Make functions return a plain FMatrix.
 */
#pragma once

#include "Math/Matrix.h"

// Rotation by a quaternion followed by a translation.
struct FQuatRotationTranslationMatrix : FMatrix
{
	FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin);

	static FMatrix Make(const FQuat& Q, const FVector& Origin) { return FQuatRotationTranslationMatrix(Q, Origin); }
};

struct FQuatRotationMatrix : FQuatRotationTranslationMatrix
{
	explicit FQuatRotationMatrix(const FQuat& Q) : FQuatRotationTranslationMatrix(Q, FVector::ZeroVector) {}

	static FMatrix Make(const FQuat& Q) { return FQuatRotationMatrix(Q); }
};
