/*
 * Adds only a constructor to FMatrix, so copying into a plain FMatrix loses nothing.
 */
#pragma once

#include "Math/Matrix.h"

// Inverse of FRotationMatrix(Rot).
struct FInverseRotationMatrix : FMatrix
{
	explicit FInverseRotationMatrix(const FRotator& Rot);
};
