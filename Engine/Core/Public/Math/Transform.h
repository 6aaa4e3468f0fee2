/*
 * Keeps rotation, translation and per-axis scale as separate parts and uses them to carry points,
 * directions and rotations between a local space and its parent. Forward functions scale, rotate,
 * then translate; the inverse ones undo those steps in reverse order. The multiplication operators
 * all go through the static Multiply, while the matrix and axis constructors go through
 * SetFromMatrix. The setters store what they are given, so the caller keeps the rotation at unit
 * length, with NormalizeRotation to restore it.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Axis.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

// Scale, then rotation, then translation: P' = Rotation * (Scale3D * P) + Translation.
// A * B applies A first, then B (B is the parent space of A).
struct alignas(16) FTransform
{
	// Must be unit length: UnrotateVector and Inverse rely on the conjugate, which is the true
	// inverse only for a unit quaternion.
	FQuat Rotation = FQuat(0.f, 0.f, 0.f, 1.f);
	FVector Translation = FVector(0.f, 0.f, 0.f);
	// Applied along the local axes, before the rotation. A negative component mirrors its axis; a
	// zero one flattens it, and that coordinate cannot be recovered.
	FVector Scale3D = FVector(1.f, 1.f, 1.f);

	static const FTransform Identity;

	constexpr FTransform() = default;
	explicit constexpr FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
	explicit constexpr FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
	constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.f, 1.f, 1.f))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	explicit FTransform(const FMatrix& InMatrix) { SetFromMatrix(InMatrix); }
	// From basis axes (rows of a matrix) and a translation.
	FTransform(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InTranslation)
	{
		SetFromMatrix(FMatrix(InX, InY, InZ, InTranslation));
	}
	// The member initializers above still run, so the result is the identity and not indeterminate
	// memory.
	explicit constexpr FTransform(ENoInit) {}

	FMatrix ToMatrixWithScale() const;
	FMatrix ToInverseMatrixWithScale() const;
	FMatrix ToMatrixNoScale() const;
	void SetFromMatrix(const FMatrix& InMatrix);

	// Inverse for uniform scale; exact up to the scale/rotation order otherwise.
	FTransform Inverse() const;

	// Linear blend of translation and scale, normalized blend of rotation.
	void Blend(const FTransform& Atom1, const FTransform& Atom2, float Alpha);
	void BlendWith(const FTransform& OtherAtom, float Alpha);

	FTransform operator*(const FTransform& Other) const
	{
		FTransform Output;
		Multiply(&Output, this, &Other);
		return Output;
	}
	FTransform& operator*=(const FTransform& Other)
	{
		// The output is also the first input, and for T *= T the second one too, so Multiply has
		// to read what it needs before it writes through OutTransform.
		Multiply(this, this, &Other);
		return *this;
	}
	FTransform operator*(const FQuat& Other) const
	{
		FTransform Output;
		// Wraps the quaternion with zero translation and unit scale. As the right-hand operand it
		// applies last, so it turns the existing translation as well, unlike ConcatenateRotation,
		// which leaves Translation alone.
		const FTransform OtherTransform(Other, FVector::ZeroVector, FVector::OneVector);
		Multiply(&Output, this, &OtherTransform);
		return Output;
	}
	FTransform& operator*=(const FQuat& Other)
	{
		const FTransform OtherTransform(Other, FVector::ZeroVector, FVector::OneVector);
		Multiply(this, this, &OtherTransform);
		return *this;
	}
	// OutTransform = A * B.
	static void Multiply(FTransform* OutTransform, const FTransform* A, const FTransform* B);

	// This transform expressed in Other's space: this == Result * Other.
	FTransform GetRelativeTransform(const FTransform& Other) const;
	// Inverse() * Other, without building the inverse.
	FTransform GetRelativeTransformReverse(const FTransform& Other) const;
	// The result is complete before it is assigned, so ParentTransform may be this same object.
	void SetToRelativeTransform(const FTransform& ParentTransform) { *this = GetRelativeTransform(ParentTransform); }

	FVector4 TransformFVector4(const FVector4& V) const;
	FVector4 TransformFVector4NoScale(const FVector4& V) const;
	// With scale 2, a 90 degree yaw and translation (10,0,0), the point (1,0,0) becomes (2,0,0),
	// then (0,2,0), then (10,2,0).
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	FVector InverseTransformPosition(const FVector& V) const
	{
		// Undoes TransformPosition from the last step back: (10,2,0) becomes (0,2,0), then
		// (2,0,0), then (1,0,0) for the same example. The scale must come off after the rotation
		// because it belongs to the local axes. An axis with zero scale yields 0 instead of a
		// division by zero.
		return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
	}
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	// For directions and offsets: translation is left out, but scale still changes the length, so
	// a unit vector may not stay unit.
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	FVector InverseTransformVector(const FVector& V) const
	{
		return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
	}
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	// Q applies first, then this rotation. Scale is ignored, so mirroring by a negative scale does
	// not show in the result.
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	FTransform GetScaled(float Scale) const
	{
		FTransform A(*this);
		// Only the copy's scale changes; its translation keeps its length.
		A.Scale3D *= Scale;
		return A;
	}
	FTransform GetScaled(const FVector& Scale) const
	{
		FTransform A(*this);
		A.Scale3D *= Scale;
		return A;
	}
	FVector GetScaledAxis(EAxis::Type InAxis) const;
	FVector GetUnitAxis(EAxis::Type InAxis) const;
	void Mirror(EAxis::Type MirrorAxis, EAxis::Type FlipAxis);

	// 1 / component, 0 for components within Tolerance of zero.
	static FVector GetSafeScaleReciprocal(const FVector& InScale, float Tolerance = SMALL_NUMBER);

	FVector GetLocation() const { return Translation; }
	void SetLocation(const FVector& Origin) { Translation = Origin; }
	FVector GetTranslation() const { return Translation; }
	void SetTranslation(const FVector& NewTranslation) { Translation = NewTranslation; }
	void AddToTranslation(const FVector& DeltaTranslation) { Translation += DeltaTranslation; }
	FQuat GetRotation() const { return Rotation; }
	void SetRotation(const FQuat& NewRotation) { Rotation = NewRotation; }
	// Rotation = Rotation * DeltaRotation.
	void ConcatenateRotation(const FQuat& DeltaRotation) { Rotation = Rotation * DeltaRotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	FVector GetScale3D() const { return Scale3D; }
	void SetScale3D(const FVector& NewScale3D) { Scale3D = NewScale3D; }
	void MultiplyScale3D(const FVector& Scale3DMultiplier) { Scale3D *= Scale3DMultiplier; }
	void SetTranslationAndScale3D(const FVector& NewTranslation, const FVector& NewScale3D)
	{
		Translation = NewTranslation;
		Scale3D = NewScale3D;
	}
	void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
	{
		Rotation = InRotation;
		Translation = InTranslation;
		Scale3D = InScale3D;
	}
	void SetIdentity()
	{
		Rotation = FQuat::Identity;
		Translation = FVector::ZeroVector;
		Scale3D = FVector::OneVector;
	}
	void RemoveScaling(float Tolerance = SMALL_NUMBER)
	{
		Scale3D = FVector(1.f, 1.f, 1.f);
		// Tolerance is compared with the squared size of the quaternion; below it the rotation
		// becomes the identity.
		Rotation.Normalize(Tolerance);
	}
	// Works on magnitudes, so for scale (1,-3,2) the maximum is 3 and the minimum is 1.
	float GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
	float GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }
	// A unit rotation contributes a factor of 1, so the product of the scales is enough. A
	// negative value means handedness is flipped: (1,-2,3) gives -6.
	float GetDeterminant() const { return Scale3D.X * Scale3D.Y * Scale3D.Z; }
	void NormalizeRotation() { Rotation.Normalize(); }
	bool IsRotationNormalized() const { return Rotation.IsNormalized(); }

	bool Equals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// Compares part by part. Q and -Q match, but scale (-1,-1,1) without rotation differs from
		// a 180 degree yaw with unit scale, although both move points alike.
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
			Scale3D.Equals(Other.Scale3D, Tolerance);
	}
	bool EqualsNoScale(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance);
	}
	bool RotationEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance);
	}
	bool TranslationEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Translation.Equals(Other.Translation, Tolerance);
	}
	bool Scale3DEquals(const FTransform& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Scale3D.Equals(Other.Scale3D, Tolerance);
	}
	static bool AreRotationsEqual(const FTransform& A, const FTransform& B, float Tolerance = KINDA_SMALL_NUMBER)
	{
		return A.Rotation.Equals(B.Rotation, Tolerance);
	}
	static bool AreTranslationsEqual(const FTransform& A, const FTransform& B, float Tolerance = KINDA_SMALL_NUMBER)
	{
		return A.Translation.Equals(B.Translation, Tolerance);
	}
	static bool AreScale3DsEqual(const FTransform& A, const FTransform& B, float Tolerance = KINDA_SMALL_NUMBER)
	{
		return A.Scale3D.Equals(B.Scale3D, Tolerance);
	}

	// "Tx,Ty,Tz|Pitch,Yaw,Roll|Sx,Sy,Sz" with %f.
	FString ToString() const;
	// Reads the ToString form; false and unchanged when malformed.
	bool InitFromString(const FString& InSourceString);

	bool ContainsNaN() const { return Translation.ContainsNaN() || Rotation.ContainsNaN() || Scale3D.ContainsNaN(); }
	// No NaN and a unit rotation.
	bool IsValid() const
	{
		if (Translation.ContainsNaN() || Scale3D.ContainsNaN())
		{
			return false;
		}
		// The rotation's ContainsNaN rejects infinities too. Scale is not checked for zero, so a
		// flattened transform can still be valid.
		return !Rotation.ContainsNaN() && Rotation.IsNormalized();
	}

	static bool AnyHasNegativeScale(const FVector& InScale3D, const FVector& InOtherScale3D)
	{
		// Strict comparison, so a zero scale does not count as negative. One mirrored axis in
		// either scale is enough.
		return InScale3D.X < 0.f || InScale3D.Y < 0.f || InScale3D.Z < 0.f || InOtherScale3D.X < 0.f ||
			InOtherScale3D.Y < 0.f || InOtherScale3D.Z < 0.f;
	}
};

// Defined after the struct because a constexpr object needs its complete type; inline lets each
// including source file share one definition.
inline constexpr FTransform FTransform::Identity(FQuat(0.f, 0.f, 0.f, 1.f), FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f));

class FArchive;
// Rotation, translation and scale, as float32 (40 bytes).
FArchive& operator<<(FArchive& Ar, FTransform& Value);
