/*
 * Implements 4x4 matrix arithmetic, builds rotation, scale and view matrices, and transforms
 * planes. Vectors are rows multiplied from the left, so in an ordinary transform rows 0 to 2 hold
 * the axes, row 3 holds the translation, and A * B applies A first. Inversion and the full
 * determinant share one set of 2x2 minors. The MakeFrom functions build frames from one or two
 * directions by cross products, and plane transforms combine the determinant with the cofactor
 * matrix.
 */
#include "Math/UnrealMath.h"

FMatrix FMatrix::operator*(const FMatrix& Other) const
{
	FMatrix Result;
	for (int32 i = 0; i < 4; ++i)
	{
		for (int32 j = 0; j < 4; ++j)
		{
			Result.M[i][j] = M[i][0] * Other.M[0][j] + M[i][1] * Other.M[1][j] + M[i][2] * Other.M[2][j] + M[i][3] * Other.M[3][j];
		}
	}
	return Result;
}

FMatrix FMatrix::operator+(const FMatrix& Other) const
{
	FMatrix Result;
	for (int32 i = 0; i < 4; ++i)
	{
		for (int32 j = 0; j < 4; ++j)
		{
			Result.M[i][j] = M[i][j] + Other.M[i][j];
		}
	}
	return Result;
}

FMatrix FMatrix::operator*(float Other) const
{
	FMatrix Result;
	for (int32 i = 0; i < 4; ++i)
	{
		for (int32 j = 0; j < 4; ++j)
		{
			Result.M[i][j] = M[i][j] * Other;
		}
	}
	return Result;
}

bool FMatrix::operator==(const FMatrix& Other) const
{
	for (int32 i = 0; i < 4; ++i)
	{
		for (int32 j = 0; j < 4; ++j)
		{
			if (M[i][j] != Other.M[i][j])
			{
				return false;
			}
		}
	}
	return true;
}

bool FMatrix::Equals(const FMatrix& Other, float Tolerance) const
{
	for (int32 i = 0; i < 4; ++i)
	{
		for (int32 j = 0; j < 4; ++j)
		{
			if (FMath::Abs(M[i][j] - Other.M[i][j]) > Tolerance)
			{
				return false;
			}
		}
	}
	return true;
}

// P.W scales the translation row, so W = 1 moves a point and W = 0 leaves a direction
// untranslated.
FVector4 FMatrix::TransformFVector4(const FVector4& P) const
{
	return FVector4(
		P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
		P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1],
		P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
		P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
}

FVector FMatrix::InverseTransformPosition(const FVector& V) const
{
	// InverseFast has no singularity check, so the matrix must be invertible. The inverse is
	// rebuilt on each call; invert once when converting many points.
	return InverseFast().TransformPosition(V);
}

FVector FMatrix::InverseTransformVector(const FVector& V) const
{
	return InverseFast().TransformVector(V);
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result;
	for (int32 i = 0; i < 4; ++i)
	{
		for (int32 j = 0; j < 4; ++j)
		{
			Result.M[i][j] = M[j][i];
		}
	}
	return Result;
}

namespace
{
	// 2x2 minors of the top two and bottom two rows.
	struct FMinors
	{
		// Column pairs run 01, 02, 03, 12, 13, 23 in both arrays, so S[i] and C[5 - i] cover
		// complementary columns.
		float S[6];
		float C[6];
	};

	FMinors ComputeMinors(const float (&M)[4][4])
	{
		FMinors R;
		R.S[0] = M[0][0] * M[1][1] - M[1][0] * M[0][1];
		R.S[1] = M[0][0] * M[1][2] - M[1][0] * M[0][2];
		R.S[2] = M[0][0] * M[1][3] - M[1][0] * M[0][3];
		R.S[3] = M[0][1] * M[1][2] - M[1][1] * M[0][2];
		R.S[4] = M[0][1] * M[1][3] - M[1][1] * M[0][3];
		R.S[5] = M[0][2] * M[1][3] - M[1][2] * M[0][3];

		R.C[5] = M[2][2] * M[3][3] - M[3][2] * M[2][3];
		R.C[4] = M[2][1] * M[3][3] - M[3][1] * M[2][3];
		R.C[3] = M[2][1] * M[3][2] - M[3][1] * M[2][2];
		R.C[2] = M[2][0] * M[3][3] - M[3][0] * M[2][3];
		R.C[1] = M[2][0] * M[3][2] - M[3][0] * M[2][2];
		R.C[0] = M[2][0] * M[3][1] - M[3][0] * M[2][1];
		return R;
	}

	float DeterminantFromMinors(const FMinors& N)
	{
		// Laplace expansion over the top two rows. For a diagonal of 2, 3, 4, 1 only S[0] = 6 and
		// C[5] = 4 are non-zero, giving 24.
		return N.S[0] * N.C[5] - N.S[1] * N.C[4] + N.S[2] * N.C[3] + N.S[3] * N.C[2] - N.S[4] * N.C[1] + N.S[5] * N.C[0];
	}
}

float FMatrix::Determinant() const
{
	return DeterminantFromMinors(ComputeMinors(M));
}

// Determinant of the upper 3x3 only, so translation plays no part. A negative value means the axes
// are mirrored.
float FMatrix::RotDeterminant() const
{
	return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1]) +
		M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
}

// Divides the adjugate by the determinant, building its 3x3 cofactors from the shared minors. The
// determinant must not be zero, or the division yields infinities and NaNs.
FMatrix FMatrix::InverseFast() const
{
	const FMinors N = ComputeMinors(M);
	const float Det = DeterminantFromMinors(N);
	const float InvDet = 1.0f / Det;
	const float* S = N.S;
	const float* C = N.C;

	FMatrix R;
	R.M[0][0] = (M[1][1] * C[5] - M[1][2] * C[4] + M[1][3] * C[3]) * InvDet;
	R.M[0][1] = (-M[0][1] * C[5] + M[0][2] * C[4] - M[0][3] * C[3]) * InvDet;
	R.M[0][2] = (M[3][1] * S[5] - M[3][2] * S[4] + M[3][3] * S[3]) * InvDet;
	R.M[0][3] = (-M[2][1] * S[5] + M[2][2] * S[4] - M[2][3] * S[3]) * InvDet;

	R.M[1][0] = (-M[1][0] * C[5] + M[1][2] * C[2] - M[1][3] * C[1]) * InvDet;
	R.M[1][1] = (M[0][0] * C[5] - M[0][2] * C[2] + M[0][3] * C[1]) * InvDet;
	R.M[1][2] = (-M[3][0] * S[5] + M[3][2] * S[2] - M[3][3] * S[1]) * InvDet;
	R.M[1][3] = (M[2][0] * S[5] - M[2][2] * S[2] + M[2][3] * S[1]) * InvDet;

	R.M[2][0] = (M[1][0] * C[4] - M[1][1] * C[2] + M[1][3] * C[0]) * InvDet;
	R.M[2][1] = (-M[0][0] * C[4] + M[0][1] * C[2] - M[0][3] * C[0]) * InvDet;
	R.M[2][2] = (M[3][0] * S[4] - M[3][1] * S[2] + M[3][3] * S[0]) * InvDet;
	R.M[2][3] = (-M[2][0] * S[4] + M[2][1] * S[2] - M[2][3] * S[0]) * InvDet;

	R.M[3][0] = (-M[1][0] * C[3] + M[1][1] * C[1] - M[1][2] * C[0]) * InvDet;
	R.M[3][1] = (M[0][0] * C[3] - M[0][1] * C[1] + M[0][2] * C[0]) * InvDet;
	R.M[3][2] = (-M[3][0] * S[3] + M[3][1] * S[1] - M[3][2] * S[0]) * InvDet;
	R.M[3][3] = (M[2][0] * S[3] - M[2][1] * S[1] + M[2][2] * S[0]) * InvDet;
	return R;
}

// Returns identity when the axes are all tiny or the determinant is zero, so the result itself
// does not reveal failure.
FMatrix FMatrix::Inverse() const
{
	if (GetScaledAxis(EAxis::X).IsNearlyZero(SMALL_NUMBER) && GetScaledAxis(EAxis::Y).IsNearlyZero(SMALL_NUMBER) &&
		GetScaledAxis(EAxis::Z).IsNearlyZero(SMALL_NUMBER))
	{
		return FMatrix::Identity;
	}
	// Compared with exact zero, so a nearly singular matrix still goes through and can give very
	// large values.
	if (Determinant() == 0.0f)
	{
		return FMatrix::Identity;
	}
	return InverseFast();
}

// Holds the 3x3 cofactors, which equal the determinant times the inverse transpose when an inverse
// exists. Normals transformed by it stay perpendicular to their surface under uneven scale: scale
// (2, 3, 4) gives the diagonal 12, 8, 6, in proportion to 1/2, 1/3, 1/4.
FMatrix FMatrix::TransposeAdjoint() const
{
	FMatrix TA;

	TA.M[0][0] = M[1][1] * M[2][2] - M[1][2] * M[2][1];
	TA.M[0][1] = M[1][2] * M[2][0] - M[1][0] * M[2][2];
	TA.M[0][2] = M[1][0] * M[2][1] - M[1][1] * M[2][0];
	TA.M[0][3] = 0.f;

	TA.M[1][0] = M[2][1] * M[0][2] - M[2][2] * M[0][1];
	TA.M[1][1] = M[2][2] * M[0][0] - M[2][0] * M[0][2];
	TA.M[1][2] = M[2][0] * M[0][1] - M[2][1] * M[0][0];
	TA.M[1][3] = 0.f;

	TA.M[2][0] = M[0][1] * M[1][2] - M[0][2] * M[1][1];
	TA.M[2][1] = M[0][2] * M[1][0] - M[0][0] * M[1][2];
	TA.M[2][2] = M[0][0] * M[1][1] - M[0][1] * M[1][0];
	TA.M[2][3] = 0.f;

	TA.M[3][0] = 0.f;
	TA.M[3][1] = 0.f;
	TA.M[3][2] = 0.f;
	TA.M[3][3] = 1.f;
	return TA;
}

void FMatrix::RemoveScaling(float Tolerance)
{
	for (int32 i = 0; i < 3; ++i)
	{
		const float SquareSum = (M[i][0] * M[i][0]) + (M[i][1] * M[i][1]) + (M[i][2] * M[i][2]);
		// Tolerance is compared with the squared length. A row of (0, 3, 4) has 25, so it is
		// multiplied by 0.2; a row below Tolerance keeps its values.
		const float Scale = FMath::FloatSelect(SquareSum - Tolerance, FMath::InvSqrt(SquareSum), 1.0f);
		M[i][0] *= Scale;
		M[i][1] *= Scale;
		M[i][2] *= Scale;
	}
}

FMatrix FMatrix::GetMatrixWithoutScale(float Tolerance) const
{
	FMatrix Result = *this;
	Result.RemoveScaling(Tolerance);
	return Result;
}

// Normalises the axes in place and returns their former lengths. Lengths are never negative, so a
// mirrored axis stays mirrored in the matrix and does not show in the scale.
FVector FMatrix::ExtractScaling(float Tolerance)
{
	FVector Scale3D(0, 0, 0);
	for (int32 i = 0; i < 3; ++i)
	{
		const float SquareSum = (M[i][0] * M[i][0]) + (M[i][1] * M[i][1]) + (M[i][2] * M[i][2]);
		// A row too short to normalise reports scale 0 and is left as it is.
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::Sqrt(SquareSum);
			Scale3D[i] = Scale;
			const float InvScale = 1.f / Scale;
			M[i][0] *= InvScale;
			M[i][1] *= InvScale;
			M[i][2] *= InvScale;
		}
	}
	return Scale3D;
}

FVector FMatrix::GetScaleVector(float Tolerance) const
{
	FVector Scale3D(1, 1, 1);
	for (int32 i = 0; i < 3; ++i)
	{
		const float SquareSum = (M[i][0] * M[i][0]) + (M[i][1] * M[i][1]) + (M[i][2] * M[i][2]);
		Scale3D[i] = SquareSum > Tolerance ? FMath::Sqrt(SquareSum) : 0.f;
	}
	return Scale3D;
}

FMatrix FMatrix::RemoveTranslation() const
{
	FMatrix Result = *this;
	Result.M[3][0] = 0.0f;
	Result.M[3][1] = 0.0f;
	Result.M[3][2] = 0.0f;
	return Result;
}

FMatrix FMatrix::ConcatTranslation(const FVector& Translation) const
{
	FMatrix Result = *this;
	Result.M[3][0] += Translation.X;
	Result.M[3][1] += Translation.Y;
	Result.M[3][2] += Translation.Z;
	return Result;
}

bool FMatrix::ContainsNaN() const
{
	for (int32 i = 0; i < 4; ++i)
	{
		for (int32 j = 0; j < 4; ++j)
		{
			// Infinities count too, despite the name.
			if (!FMath::IsFinite(M[i][j]))
			{
				return true;
			}
		}
	}
	return false;
}

void FMatrix::ScaleTranslation(const FVector& Scale3D)
{
	M[3][0] *= Scale3D.X;
	M[3][1] *= Scale3D.Y;
	M[3][2] *= Scale3D.Z;
}

float FMatrix::GetMaximumAxisScale() const
{
	const float MaxRowScaleSquared = FMath::Max3(GetScaledAxis(EAxis::X).SizeSquared(), GetScaledAxis(EAxis::Y).SizeSquared(),
		GetScaledAxis(EAxis::Z).SizeSquared());
	return FMath::Sqrt(MaxRowScaleSquared);
}

FMatrix FMatrix::ApplyScale(float Scale) const
{
	// With the scale on the left it acts before this matrix, so the axes grow while the
	// translation stays put.
	return FScaleMatrix(Scale) * (*this);
}

FVector FMatrix::GetScaledAxis(EAxis::Type InAxis) const
{
	switch (InAxis)
	{
	case EAxis::X: return FVector(M[0][0], M[0][1], M[0][2]);
	case EAxis::Y: return FVector(M[1][0], M[1][1], M[1][2]);
	case EAxis::Z: return FVector(M[2][0], M[2][1], M[2][2]);
	default: return FVector::ZeroVector;
	}
}

void FMatrix::GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const
{
	X = GetScaledAxis(EAxis::X);
	Y = GetScaledAxis(EAxis::Y);
	Z = GetScaledAxis(EAxis::Z);
}

void FMatrix::GetUnitAxes(FVector& X, FVector& Y, FVector& Z) const
{
	X = GetUnitAxis(EAxis::X);
	Y = GetUnitAxis(EAxis::Y);
	Z = GetUnitAxis(EAxis::Z);
}

void FMatrix::SetAxis(int32 i, const FVector& Axis)
{
	// Row 3 is refused because it holds the origin, which SetOrigin writes.
	check(i >= 0 && i <= 2);
	M[i][0] = Axis.X;
	M[i][1] = Axis.Y;
	M[i][2] = Axis.Z;
}

void FMatrix::SetOrigin(const FVector& NewOrigin)
{
	M[3][0] = NewOrigin.X;
	M[3][1] = NewOrigin.Y;
	M[3][2] = NewOrigin.Z;
}

void FMatrix::SetAxes(const FVector* Axis0, const FVector* Axis1, const FVector* Axis2, const FVector* Origin)
{
	// A null pointer leaves that row as it was.
	if (Axis0)
	{
		SetAxis(0, *Axis0);
	}
	if (Axis1)
	{
		SetAxis(1, *Axis1);
	}
	if (Axis2)
	{
		SetAxis(2, *Axis2);
	}
	if (Origin)
	{
		SetOrigin(*Origin);
	}
}

FVector FMatrix::GetColumn(int32 i) const
{
	check(i >= 0 && i <= 3);
	return FVector(M[0][i], M[1][i], M[2][i]);
}

// MirrorAxis negates one output coordinate, translation included, while FlipAxis negates one of
// the matrix's own axes. Either alone reverses handedness and both together restore it: with X for
// both, the M[0][0] of an identity matrix is negated twice and ends at 1.
void FMatrix::Mirror(EAxis::Type MirrorAxis, EAxis::Type FlipAxis)
{
	if (MirrorAxis != EAxis::None)
	{
		const int32 Col = int32(MirrorAxis) - 1;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			M[Row][Col] *= -1.f;
		}
	}
	if (FlipAxis != EAxis::None)
	{
		const int32 Row = int32(FlipAxis) - 1;
		for (int32 Col = 0; Col < 3; ++Col)
		{
			M[Row][Col] *= -1.f;
		}
	}
}

// Pitch and yaw come from where the X axis points; the square root is never negative, so pitch
// stays within -90 to 90. Roll compares the Y and Z axes, so those two need equal scale for a true
// angle.
FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);

	FRotator Rotator(
		FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y)))),
		FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X)),
		0.f);

	// Roll from where the Y axis ended up against the roll-free frame.
	const FVector SYAxis = FRotationMatrix(Rotator).GetScaledAxis(EAxis::Y);
	// For a pure roll r the roll-free Y axis is (0, 1, 0) and the two dot products are sin r and
	// cos r, so Atan2 returns r.
	Rotator.Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis));
	return Rotator;
}

FQuat FMatrix::ToQuat() const
{
	return FQuat(*this);
}

// The view axes go into columns, which transposes and so inverts the rotation. UpVector must not
// be parallel to LookDirection, since their cross product would vanish. With the eye at (10, 0, 0)
// looking along +X and Z up, M[3][2] is -10, so the point (15, 0, 0) gets depth 5.
FLookFromMatrix::FLookFromMatrix(const FVector& EyePosition, const FVector& LookDirection, const FVector& UpVector)
{
	const FVector ZAxis = LookDirection.GetSafeNormal();
	const FVector XAxis = (UpVector ^ ZAxis).GetSafeNormal();
	const FVector YAxis = ZAxis ^ XAxis;

	for (int32 RowIndex = 0; RowIndex < 3; RowIndex++)
	{
		M[RowIndex][0] = XAxis[RowIndex];
		M[RowIndex][1] = YAxis[RowIndex];
		M[RowIndex][2] = ZAxis[RowIndex];
		M[RowIndex][3] = 0.0f;
	}
	M[3][0] = -EyePosition | XAxis;
	M[3][1] = -EyePosition | YAxis;
	M[3][2] = -EyePosition | ZAxis;
	M[3][3] = 1.0f;
}

// ---- Rotation matrices ----

FRotationTranslationMatrix::FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
{
	float SP, SY, SR;
	float CP, CY, CR;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

	// Rows are the rotated axes. Yaw 90 alone turns X into (0, 1, 0) and Y into (-1, 0, 0); pitch
	// 90 alone turns X into (0, 0, 1).
	M[0][0] = CP * CY;
	M[0][1] = CP * SY;
	M[0][2] = SP;
	M[0][3] = 0.f;

	M[1][0] = SR * SP * CY - CR * SY;
	M[1][1] = SR * SP * SY + CR * CY;
	M[1][2] = -SR * CP;
	M[1][3] = 0.f;

	M[2][0] = -(CR * SP * CY + SR * SY);
	M[2][1] = CY * SR - CR * SP * SY;
	M[2][2] = CR * CP;
	M[2][3] = 0.f;

	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
	M[3][3] = 1.f;
}

FScaleRotationTranslationMatrix::FScaleRotationTranslationMatrix(const FVector& Scale, const FRotator& Rot, const FVector& Origin)
{
	const FRotationTranslationMatrix R(Rot, Origin);
	*static_cast<FMatrix*>(this) = R;
	for (int32 i = 0; i < 3; ++i)
	{
		for (int32 j = 0; j < 3; ++j)
		{
			// Scaling whole rows applies the scale along the local axes, before rotation. Row 3 is
			// outside the loop, so Origin is not scaled.
			M[i][j] *= Scale[i];
		}
	}
}

FInverseRotationMatrix::FInverseRotationMatrix(const FRotator& Rot)
{
	*static_cast<FMatrix*>(this) = FRotationMatrix(Rot).GetTransposed();
}

// Q must have unit length for the result to be a pure rotation. A quarter turn about Z has Z = W =
// 0.7071, so ZZ and WZ are 1 and the first row is (0, 1, 0), as for yaw 90.
FQuatRotationTranslationMatrix::FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin)
{
	const float X2 = Q.X + Q.X;
	const float Y2 = Q.Y + Q.Y;
	const float Z2 = Q.Z + Q.Z;
	const float XX = Q.X * X2;
	const float XY = Q.X * Y2;
	const float XZ = Q.X * Z2;
	const float YY = Q.Y * Y2;
	const float YZ = Q.Y * Z2;
	const float ZZ = Q.Z * Z2;
	const float WX = Q.W * X2;
	const float WY = Q.W * Y2;
	const float WZ = Q.W * Z2;

	M[0][0] = 1.0f - (YY + ZZ);
	M[1][0] = XY - WZ;
	M[2][0] = XZ + WY;
	M[3][0] = Origin.X;
	M[0][1] = XY + WZ;
	M[1][1] = 1.0f - (XX + ZZ);
	M[2][1] = YZ - WX;
	M[3][1] = Origin.Y;
	M[0][2] = XZ - WY;
	M[1][2] = YZ + WX;
	M[2][2] = 1.0f - (XX + YY);
	M[3][2] = Origin.Z;
	M[0][3] = 0.0f;
	M[1][3] = 0.0f;
	M[2][3] = 0.0f;
	M[3][3] = 1.0f;
}

FMatrix FRotationMatrix::Make(const FQuat& Rot)
{
	return FQuatRotationMatrix(Rot);
}

namespace
{
	// A direction to fall back on when the two given axes are parallel.
	FVector FallbackAxis(const FVector& Primary)
	{
		// Primary must have unit length for this test to work. Z serves unless Primary is almost
		// vertical, when X is far enough away for a stable cross product.
		return (FMath::Abs(Primary.Z) < (1.f - KINDA_SMALL_NUMBER)) ? FVector(0, 0, 1.f) : FVector(1.f, 0, 0);
	}

	FVector SecondaryOrFallback(const FVector& Primary, const FVector& Secondary)
	{
		const FVector Norm = Secondary.GetSafeNormal();
		return FMath::IsNearlyEqual(FMath::Abs(Primary | Norm), 1.f) ? FallbackAxis(Primary) : Norm;
	}
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector UpVector = FallbackAxis(NewX);
	const FVector NewY = (UpVector ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector UpVector = FallbackAxis(NewY);
	const FVector NewX = (NewY ^ UpVector).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// A vertical input does not give identity: for (0, 0, 1) the fallback is X, so the new X is (0,
// -1, 0) and the new Y is (1, 0, 0).
FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector UpVector = FallbackAxis(NewZ);
	const FVector NewX = (UpVector ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// In the two-axis builders the first axis keeps its direction and the second only fixes the plane.
// X (1, 0, 0) with Y (1, 1, 0) gives Z (0, 0, 1), and Y is then rebuilt as (0, 1, 0).
FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector Norm = SecondaryOrFallback(NewX, YAxis);
	const FVector NewZ = (NewX ^ Norm).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector Norm = SecondaryOrFallback(NewX, ZAxis);
	// Operand order matters: swapping the two would turn both Y and Z around.
	const FVector NewY = (Norm ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYX(const FVector& YAxis, const FVector& XAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector Norm = SecondaryOrFallback(NewY, XAxis);
	const FVector NewZ = (Norm ^ NewY).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYZ(const FVector& YAxis, const FVector& ZAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	const FVector Norm = SecondaryOrFallback(NewY, ZAxis);
	const FVector NewX = (NewY ^ Norm).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Norm = SecondaryOrFallback(NewZ, XAxis);
	const FVector NewY = (NewZ ^ Norm).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZY(const FVector& ZAxis, const FVector& YAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Norm = SecondaryOrFallback(NewZ, YAxis);
	const FVector NewX = (Norm ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

// ---- Plane ----

FPlane FPlane::TransformBy(const FMatrix& M) const
{
	const FMatrix TmpTA = M.TransposeAdjoint();
	const float DetM = M.Determinant();
	return TransformByUsingAdjointT(M, DetM, TmpTA);
}

// DetM and TA must come from the same M, and a caller can compute them once for many planes. TA
// carries the determinant as a factor, so a mirroring matrix would reverse the normal; the
// negative DetM case undoes that.
FPlane FPlane::TransformByUsingAdjointT(const FMatrix& M, float DetM, const FMatrix& TA) const
{
	FVector NewNorm = FVector(TA.TransformVector(*this)).GetSafeNormal();
	if (DetM < 0.f)
	{
		NewNorm *= -1.0f;
	}
	// The normal times W is a point on the plane, so moving it fixes the new distance. Mirroring z
	// for the plane z = 2 gives normal (0, 0, -1) through (0, 0, -2).
	return FPlane(FVector(M.TransformPosition(GetNormal() * W)), NewNorm);
}
