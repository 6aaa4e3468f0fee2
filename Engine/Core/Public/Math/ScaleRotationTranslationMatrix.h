#pragma once

#include "Math/Matrix.h"

// Scale, then rotation by a rotator, then translation.
struct FScaleRotationTranslationMatrix : FMatrix
{
	FScaleRotationTranslationMatrix(const FVector& Scale, const FRotator& Rot, const FVector& Origin);
};
