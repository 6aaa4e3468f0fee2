#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Axis.h"
#include "Math/Plane.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

// 4x4 matrix acting on row vectors: v' = v * M. Rows 0-2 are the transformed X, Y, Z axes,
// row 3 the translation. A * B applies A first, then B.
struct alignas(16) FMatrix
{
	float M[4][4] = {};

	static const FMatrix Identity;

	constexpr FMatrix() = default;
	explicit constexpr FMatrix(EForceInit) {}
	constexpr FMatrix(const FPlane& InX, const FPlane& InY, const FPlane& InZ, const FPlane& InW)
		: M{{InX.X, InX.Y, InX.Z, InX.W}, {InY.X, InY.Y, InY.Z, InY.W}, {InZ.X, InZ.Y, InZ.Z, InZ.W}, {InW.X, InW.Y, InW.Z, InW.W}}
	{
	}
	constexpr FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
		: M{{InX.X, InX.Y, InX.Z, 0.0f}, {InY.X, InY.Y, InY.Z, 0.0f}, {InZ.X, InZ.Y, InZ.Z, 0.0f}, {InW.X, InW.Y, InW.Z, 1.0f}}
	{
	}

	void SetIdentity() { *this = Identity; }

	FMatrix operator*(const FMatrix& Other) const;
	FMatrix& operator*=(const FMatrix& Other)
	{
		*this = *this * Other;
		return *this;
	}
	FMatrix operator+(const FMatrix& Other) const;
	FMatrix& operator+=(const FMatrix& Other)
	{
		*this = *this + Other;
		return *this;
	}
	FMatrix operator*(float Other) const;
	FMatrix& operator*=(float Other)
	{
		*this = *this * Other;
		return *this;
	}

	bool operator==(const FMatrix& Other) const;
	bool operator!=(const FMatrix& Other) const { return !(*this == Other); }
	bool Equals(const FMatrix& Other, float Tolerance = KINDA_SMALL_NUMBER) const;

	FVector4 TransformFVector4(const FVector4& V) const;
	// (V, 1) * M.
	FVector4 TransformPosition(const FVector& V) const { return TransformFVector4(FVector4(V.X, V.Y, V.Z, 1.0f)); }
	FVector InverseTransformPosition(const FVector& V) const;
	// (V, 0) * M: no translation.
	FVector4 TransformVector(const FVector& V) const { return TransformFVector4(FVector4(V.X, V.Y, V.Z, 0.0f)); }
	FVector InverseTransformVector(const FVector& V) const;

	FMatrix GetTransposed() const;
	float Determinant() const;
	// Determinant of the 3x3 part.
	float RotDeterminant() const;
	// General inverse; no check for a singular matrix.
	FMatrix InverseFast() const;
	// General inverse; Identity for a singular matrix.
	FMatrix Inverse() const;
	FMatrix TransposeAdjoint() const;

	// Makes the axes unit length (axes shorter than sqrt(Tolerance) are left alone).
	void RemoveScaling(float Tolerance = SMALL_NUMBER);
	FMatrix GetMatrixWithoutScale(float Tolerance = SMALL_NUMBER) const;
	// Removes and returns the axis lengths.
	FVector ExtractScaling(float Tolerance = SMALL_NUMBER);
	FVector GetScaleVector(float Tolerance = SMALL_NUMBER) const;
	FMatrix RemoveTranslation() const;
	FMatrix ConcatTranslation(const FVector& Translation) const;
	bool ContainsNaN() const;
	void ScaleTranslation(const FVector& Scale3D);
	float GetMaximumAxisScale() const;
	FMatrix ApplyScale(float Scale) const;

	FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
	FVector GetScaledAxis(EAxis::Type Axis) const;
	void GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const;
	FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	void GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const;
	void SetAxis(int32 i, const FVector& Axis);
	void SetOrigin(const FVector& NewOrigin);
	void SetAxes(const FVector* Axis0 = nullptr, const FVector* Axis1 = nullptr, const FVector* Axis2 = nullptr,
		const FVector* Origin = nullptr);
	FVector GetColumn(int32 i) const;
	// Negates the MirrorAxis column (translation included), then the FlipAxis row.
	void Mirror(EAxis::Type MirrorAxis, EAxis::Type FlipAxis);

	FRotator Rotator() const;
	FQuat ToQuat() const;

	// "[%f %f %f %f] " per row.
	FString ToString() const;
};

inline constexpr FMatrix FMatrix::Identity(
	FPlane(1, 0, 0, 0), FPlane(0, 1, 0, 0), FPlane(0, 0, 1, 0), FPlane(0, 0, 0, 1));

// View matrix looking from EyePosition at LookAtPosition (left-handed, +Z into the view).
struct FLookFromMatrix : FMatrix
{
	FLookFromMatrix(const FVector& EyePosition, const FVector& LookDirection, const FVector& UpVector);
};

struct FLookAtMatrix : FLookFromMatrix
{
	FLookAtMatrix(const FVector& EyePosition, const FVector& LookAtPosition, const FVector& UpVector)
		: FLookFromMatrix(EyePosition, LookAtPosition - EyePosition, UpVector)
	{
	}
};
