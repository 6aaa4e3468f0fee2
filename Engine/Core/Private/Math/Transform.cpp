/*
 * Composes, inverts, blends and converts transforms made of a scale, a rotation and a translation,
 * applied to a point in that order. Multiply and GetRelativeTransform work on the three parts
 * directly, but switch to matrices when a scale component is negative, because a quaternion cannot
 * hold a reflection. Matrices use row vectors: the translation sits in row 3, and A * B applies A
 * first. Divisions by scale go through one helper that yields zero for near-zero components
 * instead of infinity.
 */
#include "Math/UnrealMath.h"

namespace
{
	// Blend weights this close to 0 or 1 count as the end itself, so that pose is copied without
	// interpolation.
	constexpr float ZERO_ANIMWEIGHT_THRESH = 0.00001f;

	// Rotation and translation from the product of two matrices, with a given (signed) scale.
	// Used when negative scale makes the quaternion path wrong.
	void ConstructTransformFromMatrixWithDesiredScale(const FMatrix& AMatrix, const FMatrix& BMatrix, const FVector& DesiredScale,
		FTransform& OutTransform)
	{
		FMatrix M = AMatrix * BMatrix;
		// The quaternion conversion further down expects unit-length axes, so the scale has to go
		// first. Any mirrored axis direction is still in M after this.
		M.RemoveScaling();

		// Put the sign of the scale back on the axes.
		const FVector SignedScale = DesiredScale.GetSignVector();
		// Multiplying by the sign cancels the mirroring: with DesiredScale (-2, 1, 1) the X axis
		// is negated, which leaves a proper rotation, while the -2 is kept in Scale3D.
		M.SetAxis(0, M.GetScaledAxis(EAxis::X) * SignedScale.X);
		M.SetAxis(1, M.GetScaledAxis(EAxis::Y) * SignedScale.Y);
		M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * SignedScale.Z);

		FQuat Rotation = FQuat(M);
		Rotation.Normalize();

		OutTransform.Scale3D = DesiredScale;
		OutTransform.Rotation = Rotation;
		OutTransform.Translation = M.GetOrigin();
	}
}

// Expands the quaternion into three axis rows and multiplies row i by scale component i. Rotation
// must be normalised, because the 1 - (...) terms assume unit length.
FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix OutMatrix;

	OutMatrix.M[3][0] = Translation.X;
	OutMatrix.M[3][1] = Translation.Y;
	OutMatrix.M[3][2] = Translation.Z;

	const float X2 = Rotation.X + Rotation.X;
	const float Y2 = Rotation.Y + Rotation.Y;
	const float Z2 = Rotation.Z + Rotation.Z;
	{
		const float XX2 = Rotation.X * X2;
		const float YY2 = Rotation.Y * Y2;
		const float ZZ2 = Rotation.Z * Z2;

		OutMatrix.M[0][0] = (1.0f - (YY2 + ZZ2)) * Scale3D.X;
		OutMatrix.M[1][1] = (1.0f - (XX2 + ZZ2)) * Scale3D.Y;
		OutMatrix.M[2][2] = (1.0f - (XX2 + YY2)) * Scale3D.Z;
	}
	{
		const float YZ2 = Rotation.Y * Z2;
		const float WX2 = Rotation.W * X2;

		OutMatrix.M[2][1] = (YZ2 - WX2) * Scale3D.Z;
		OutMatrix.M[1][2] = (YZ2 + WX2) * Scale3D.Y;
	}
	{
		const float XY2 = Rotation.X * Y2;
		const float WZ2 = Rotation.W * Z2;

		OutMatrix.M[1][0] = (XY2 - WZ2) * Scale3D.Y;
		OutMatrix.M[0][1] = (XY2 + WZ2) * Scale3D.X;
	}
	{
		const float XZ2 = Rotation.X * Z2;
		const float WY2 = Rotation.W * Y2;

		OutMatrix.M[2][0] = (XZ2 + WY2) * Scale3D.Z;
		OutMatrix.M[0][2] = (XZ2 - WY2) * Scale3D.X;
	}

	OutMatrix.M[0][3] = 0.0f;
	OutMatrix.M[1][3] = 0.0f;
	OutMatrix.M[2][3] = 0.0f;
	OutMatrix.M[3][3] = 1.0f;
	return OutMatrix;
}

FMatrix FTransform::ToInverseMatrixWithScale() const
{
	return ToMatrixWithScale().Inverse();
}

FMatrix FTransform::ToMatrixNoScale() const
{
	return FQuatRotationTranslationMatrix(Rotation, Translation);
}

void FTransform::SetFromMatrix(const FMatrix& InMatrix)
{
	FMatrix M = InMatrix;

	// ExtractScaling also changes M, leaving unit axes for the quaternion; InMatrix stays intact
	// for the determinant and the origin.
	Scale3D = M.ExtractScaling();

	// A mirrored matrix: put the reflection in X scale.
	if (InMatrix.Determinant() < 0.f)
	{
		// Negating both the X scale and the X axis keeps their product the same but makes M a
		// proper rotation. The axis that was mirrored at first is not recorded, so a Y flip comes
		// back as an X flip with another rotation.
		Scale3D.X *= -1.f;
		M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
	}

	Rotation = FQuat(M);
	Translation = InMatrix.GetOrigin();
	Rotation.Normalize();
}

FTransform FTransform::Inverse() const
{
	const FQuat InvRotation = Rotation.Inverse();
	const FVector InvScale3D = GetSafeScaleReciprocal(Scale3D);
	// Negated, unscaled, then rotated back, so that the inverse maps Translation to the origin.
	const FVector InvTranslation = InvRotation.RotateVector(InvScale3D * -Translation);
	return FTransform(InvRotation, InvTranslation, InvScale3D);
}

void FTransform::Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha)
{
	if (Alpha <= ZERO_ANIMWEIGHT_THRESH)
	{
		*this = Atom1;
	}
	else if (Alpha >= 1.f - ZERO_ANIMWEIGHT_THRESH)
	{
		*this = Atom2;
	}
	else
	{
		Translation = FMath::Lerp(Atom1.Translation, Atom2.Translation, Alpha);
		Scale3D = FMath::Lerp(Atom1.Scale3D, Atom2.Scale3D, Alpha);
		// FastLerp does not keep unit length, so the result has to be normalised afterwards.
		Rotation = FQuat::FastLerp(Atom1.Rotation, Atom2.Rotation, Alpha);
		Rotation.Normalize();
	}
}

void FTransform::BlendWith(const FTransform& OtherAtom, float Alpha)
{
	if (Alpha > ZERO_ANIMWEIGHT_THRESH)
	{
		if (Alpha >= 1.f - ZERO_ANIMWEIGHT_THRESH)
		{
			*this = OtherAtom;
		}
		else
		{
			Translation = FMath::Lerp(Translation, OtherAtom.Translation, Alpha);
			Scale3D = FMath::Lerp(Scale3D, OtherAtom.Scale3D, Alpha);
			Rotation = FQuat::FastLerp(Rotation, OtherAtom.Rotation, Alpha);
			Rotation.Normalize();
		}
	}
}

// Applies A first, then B. OutTransform may point to A or B, because it is written after the
// inputs have been read. A translated by (1, 0, 0) and B with just a scale of 2 give a translation
// of (2, 0, 0).
void FTransform::Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B)
{
	// Rotation = B.Rotation * A.Rotation
	// Translation = B.Rotation * (B.Scale * A.Translation) + B.Translation
	// Scale = A.Scale * B.Scale
	if (AnyHasNegativeScale(A->Scale3D, B->Scale3D))
	{
		const FVector DesiredScale = A->Scale3D * B->Scale3D;
		ConstructTransformFromMatrixWithDesiredScale(A->ToMatrixWithScale(), B->ToMatrixWithScale(), DesiredScale, *OutTransform);
		return;
	}

	const FQuat NewRotation = B->Rotation * A->Rotation;
	const FVector NewScale = A->Scale3D * B->Scale3D;
	const FVector NewTranslation = B->Rotation.RotateVector(B->Scale3D * A->Translation) + B->Translation;

	OutTransform->Rotation = NewRotation;
	OutTransform->Scale3D = NewScale;
	OutTransform->Translation = NewTranslation;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	// this = Result * Other
	// Scale = S(this) / S(Other)
	// Rotation = Q(Other)^-1 * Q(this)
	// Translation = 1/S(Other) * [Q(Other)^-1 * (T(this) - T(Other))]
	FTransform Result;

	if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
	{
		const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, SMALL_NUMBER);
		const FVector DesiredScale3D = Scale3D * SafeRecipScale3D;
		ConstructTransformFromMatrixWithDesiredScale(ToMatrixWithScale(), Other.ToMatrixWithScale().Inverse(), DesiredScale3D, Result);
		return Result;
	}

	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, SMALL_NUMBER);
	Result.Scale3D = Scale3D * SafeRecipScale3D;

	// The inverse below relies on unit length, so an unnormalised Other gives Identity as the
	// whole result. The matrix branch returns before this check.
	if (!Other.Rotation.IsNormalized())
	{
		return FTransform::Identity;
	}

	const FQuat Inverse = Other.Rotation.Inverse();
	Result.Rotation = Inverse * Rotation;
	Result.Translation = Inverse.RotateVector(Translation - Other.Translation) * SafeRecipScale3D;
	return Result;
}

FTransform FTransform::GetRelativeTransformReverse(const FTransform& Other) const
{
	// Scale = S(Other) / S(this)
	// Rotation = Q(Other) * Q(this)^-1
	// Translation = T(Other) - Scale * [Rotation * T(this)]
	FTransform Result;

	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Scale3D);
	Result.Scale3D = Other.Scale3D * SafeRecipScale3D;
	Result.Rotation = Other.Rotation * Rotation.Inverse();
	Result.Translation = Other.Translation - Result.Scale3D * Result.Rotation.RotateVector(Translation);
	return Result;
}

// W weights the translation: 1 treats V as a point, 0 as a direction that is rotated and scaled
// but not moved.
FVector4 FTransform::TransformFVector4(const FVector4& V) const
{
	const FVector Transform = Rotation.RotateVector(Scale3D * FVector(V.X, V.Y, V.Z)) + Translation * V.W;
	return FVector4(Transform, V.W);
}

FVector4 FTransform::TransformFVector4NoScale(const FVector4& V) const
{
	const FVector Transform = Rotation.RotateVector(FVector(V.X, V.Y, V.Z)) + Translation * V.W;
	return FVector4(Transform, V.W);
}

FVector FTransform::GetScaledAxis(EAxis::Type InAxis) const
{
	switch (InAxis)
	{
	case EAxis::X: return TransformVector(FVector(1.f, 0.f, 0.f));
	case EAxis::Y: return TransformVector(FVector(0.f, 1.f, 0.f));
	case EAxis::Z: return TransformVector(FVector(0.f, 0.f, 1.f));
	default: return FVector::ZeroVector;
	}
}

FVector FTransform::GetUnitAxis(EAxis::Type InAxis) const
{
	switch (InAxis)
	{
	case EAxis::X: return TransformVectorNoScale(FVector(1.f, 0.f, 0.f));
	case EAxis::Y: return TransformVectorNoScale(FVector(0.f, 1.f, 0.f));
	case EAxis::Z: return TransformVectorNoScale(FVector(0.f, 0.f, 1.f));
	default: return FVector::ZeroVector;
	}
}

// Mirroring needs a matrix, as a quaternion cannot express it; SetFromMatrix then stores a
// resulting reflection as negative X scale.
void FTransform::Mirror(EAxis::Type MirrorAxis, EAxis::Type FlipAxis)
{
	FMatrix M = ToMatrixWithScale();
	M.Mirror(MirrorAxis, FlipAxis);
	SetFromMatrix(M);
}

// Works per component: (2, 0, -4) becomes (0.5, 0, -0.25). A flattened axis therefore stays zero
// in results instead of spreading infinities.
FVector FTransform::GetSafeScaleReciprocal(const FVector& InScale, float Tolerance)
{
	FVector SafeReciprocalScale;
	SafeReciprocalScale.X = FMath::Abs(InScale.X) <= Tolerance ? 0.f : 1.f / InScale.X;
	SafeReciprocalScale.Y = FMath::Abs(InScale.Y) <= Tolerance ? 0.f : 1.f / InScale.Y;
	SafeReciprocalScale.Z = FMath::Abs(InScale.Z) <= Tolerance ? 0.f : 1.f / InScale.Z;
	return SafeReciprocalScale;
}
