/*
 * Defines the three-float vector used for positions, directions and scales, with its arithmetic,
 * normalization, clamping, projection and plane helpers. Most operations return a new vector; the
 * compound operators, Set, Normalize, AddBounded and the mutable component accessors change the
 * object in place. The helpers rest on the | and ^ operators and on FMath, and many take a unit
 * normal or axis that they do not check, so callers normalize first. Methods that need a complete
 * rotator, quaternion, plane or colour type are only declared. Conversions to FVector2D and
 * FIntVector follow the struct because they need it complete.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Templates/TypeHash.h"

// Named only in declarations below, so their headers are not needed here.
struct FRotator;
struct FQuat;
struct FVector4;
struct FPlane;
struct FLinearColor;

// Three-component float vector. X forward, Y right, Z up.
struct FVector
{
	// These initializers make a default-constructed vector zero, not uninitialized.
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;

	// FVector is incomplete inside its own body, so these constants can only be declared here and
	// are defined after the struct.
	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector DownVector;
	static const FVector ForwardVector;
	static const FVector BackwardVector;
	static const FVector RightVector;
	static const FVector LeftVector;
	static const FVector XAxisVector;
	static const FVector YAxisVector;
	static const FVector ZAxisVector;

	constexpr FVector() = default;
	// Explicit, so a plain number cannot silently turn into a vector with three equal components.
	explicit constexpr FVector(float InF) : X(InF), Y(InF), Z(InF) {}
	constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr FVector(const FVector2D V, float InZ) : X(V.X), Y(V.Y), Z(InZ) {}
	// The tag's value is ignored; the result equals that of default construction.
	explicit constexpr FVector(EForceInit) : X(0.f), Y(0.f), Z(0.f) {}
	// Explicit because it can lose precision: a float holds 24 significant bits, so integers
	// beyond 2^24 may round.
	explicit constexpr FVector(FIntVector InVector) : X((float)InVector.X), Y((float)InVector.Y), Z((float)InVector.Z) {}
	explicit constexpr FVector(FIntPoint A) : X((float)A.X), Y((float)A.Y), Z(0.f) {}
	// Drops W.
	FVector(const FVector4& V);
	// R, G, B as X, Y, Z.
	explicit FVector(const FLinearColor& InColor);

	// Cross product.
	constexpr FVector operator^(const FVector& V) const
	{
		// (1, 0, 0) ^ (0, 1, 0) gives (0, 0, 1), and swapping the operands negates the result.
		return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
	}
	// Dot product.
	constexpr float operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }

	// Named forms of ^ and |. The operators bind more loosely than comparisons and arithmetic, so
	// A | B > 0 parses as A | (B > 0); use parentheses or these functions.
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	static constexpr float DotProduct(const FVector& A, const FVector& B) { return A | B; }

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	// Shifts each component by Bias; it does not shorten the vector by that length.
	constexpr FVector operator-(float Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
	constexpr FVector operator+(float Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
	constexpr FVector operator*(float Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	FVector operator/(float Scale) const
	{
		// One division and three multiplications. The result may differ in the last bit from
		// dividing each component, and a zero Scale gives infinities or NaN.
		const float RScale = 1.f / Scale;
		return FVector(X * RScale, Y * RScale, Z * RScale);
	}
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }

	// Exact comparison, and a vector holding NaN is not equal even to itself. Use Equals for
	// computed values.
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return X != V.X || Y != V.Y || Z != V.Z; }
	// The tolerance applies to each axis, so two equal vectors may lie up to about 1.73 times
	// Tolerance apart.
	bool Equals(const FVector& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	bool AllComponentsEqual(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		// All three pairs are needed: Y and Z can each be within Tolerance of X, on opposite
		// sides, and still be almost twice that apart.
		return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
	}

	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
	FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
	FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
	// Scale is taken by value, so V *= V.X is well behaved; through a reference it would change
	// after the first assignment.
	FVector& operator*=(float Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }
	FVector& operator/=(float V)
	{
		const float RV = 1.f / V;
		X *= RV;
		Y *= RV;
		Z *= RV;
		return *this;
	}
	// Each assignment reads only the component it writes, so V may be this same vector.
	FVector& operator*=(const FVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
	FVector& operator/=(const FVector& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }

	float& operator[](int32 Index)
	{
		// Valid indices are 0 to 2. The selection below sends anything other than 0 and 1 to Z, so
		// this check is what catches a bad index.
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
	float operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
	float& Component(int32 Index) { return (*this)[Index]; }
	float Component(int32 Index) const { return (*this)[Index]; }

	void Set(float InX, float InY, float InZ) { X = InX; Y = InY; Z = InZ; }

	constexpr float GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
	// The largest magnitude, with its sign dropped: (-5, 3, 2) gives 5.
	constexpr float GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	constexpr float GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
	constexpr float GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
	constexpr FVector ComponentMin(const FVector& Other) const
	{
		return FVector(FMath::Min(X, Other.X), FMath::Min(Y, Other.Y), FMath::Min(Z, Other.Z));
	}
	constexpr FVector ComponentMax(const FVector& Other) const
	{
		return FVector(FMath::Max(X, Other.X), FMath::Max(Y, Other.Y), FMath::Max(Z, Other.Z));
	}
	constexpr FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	// Enough for comparing lengths, as GetClampedToMaxSize does, without the cost of a square
	// root.
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z; }
	float Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared2D() const { return X * X + Y * Y; }

	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.f && Y == 0.f && Z == 0.f; }
	bool IsUnit(float LengthSquaredTolerance = KINDA_SMALL_NUMBER) const
	{
		// The tolerance is on the squared length, which deviates about twice as much as the
		// length, so the default allows an error of roughly 0.00005 in length.
		return FMath::Abs(1.0f - SizeSquared()) < LengthSquaredTolerance;
	}
	// Much looser than IsUnit: it accepts a length error of about half a percent.
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_VECTOR_NORMALIZED; }
	bool IsUniform(float Tolerance = KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }

	// Normalizes in place when longer than sqrt(Tolerance); returns whether it did.
	bool Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		// A vector that is too short is left unchanged, not zeroed as in GetSafeNormal, so check
		// the return value before relying on unit length. For (3, 4, 0) the sum is 25, the scale
		// 0.2 and the result (0.6, 0.8, 0).
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return true;
		}
		return false;
	}

	// No check for zero length.
	FVector GetUnsafeNormal() const
	{
		// For a zero vector the scale is infinite and zero times infinity makes the components
		// NaN. Use it only where the length is known to be non-zero.
		const float Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	FVector GetUnsafeNormal2D() const
	{
		// Requires a non-zero XY part; a vertical vector fails even though its full length is not
		// zero.
		const float Scale = FMath::InvSqrt(X * X + Y * Y);
		return FVector(X * Scale, Y * Scale, 0.f);
	}

	// Unit vector, or zero when the length squared is below Tolerance.
	FVector GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y + Z * Z;
		// An already unit vector is returned bit for bit, which saves the square root and avoids
		// adding rounding error.
		if (SquareSum == 1.f)
		{
			return *this;
		}
		else if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}

	// Unit vector in the XY plane (Z = 0), or zero when too short.
	FVector GetSafeNormal2D(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum == 1.f)
		{
			// The XY part is already unit length, but Z still has to be dropped.
			return Z == 0.f ? *this : FVector(X, Y, 0.f);
		}
		else if (SquareSum < Tolerance)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float Scale = FMath::InvSqrt(SquareSum);
		return FVector(X * Scale, Y * Scale, 0.f);
	}

	void ToDirectionAndLength(FVector& OutDir, float& OutLength) const
	{
		OutLength = Size();
		// The threshold is on the length, not its square, so this accepts much shorter vectors
		// than GetSafeNormal does by default. When it fails, OutLength still holds the measured
		// length while OutDir is zero.
		if (OutLength > SMALL_NUMBER)
		{
			const float OneOverLength = 1.0f / OutLength;
			OutDir = FVector(X * OneOverLength, Y * OneOverLength, Z * OneOverLength);
		}
		else
		{
			OutDir = FVector(0.f, 0.f, 0.f);
		}
	}

	// +1 or -1 per component (+1 for zero).
	FVector GetSignVector() const
	{
		return FVector(FMath::FloatSelect(X, 1.f, -1.f), FMath::FloatSelect(Y, 1.f, -1.f), FMath::FloatSelect(Z, 1.f, -1.f));
	}
	FVector Projection() const
	{
		// Divides by depth, so (4, 2, 2) becomes (2, 1, 1). Z must not be zero.
		const float RZ = 1.f / Z;
		return FVector(X * RZ, Y * RZ, 1);
	}
	FVector GridSnap(const float& GridSz) const
	{
		// A GridSz of 0 returns the vector unchanged, as FMath::GridSnap does for each component.
		return FVector(FMath::GridSnap(X, GridSz), FMath::GridSnap(Y, GridSz), FMath::GridSnap(Z, GridSz));
	}
	// Each component clamped to [-Radius, Radius].
	FVector BoundToCube(float Radius) const
	{
		return FVector(FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius));
	}
	FVector BoundToBox(const FVector& Min, const FVector& Max) const
	{
		// Min must not exceed Max on any axis.
		return FVector(FMath::Clamp(X, Min.X, Max.X), FMath::Clamp(Y, Min.Y, Max.Y), FMath::Clamp(Z, Min.Z, Max.Z));
	}
	// Length clamped to [Min, Max], direction kept.
	FVector GetClampedToSize(float Min, float Max) const
	{
		float VecSize = Size();
		// A vector with no usable direction stays zero, so the result can be shorter than Min in
		// that case.
		const FVector VecDir = (VecSize > SMALL_NUMBER) ? (*this / VecSize) : FVector(0.f, 0.f, 0.f);
		VecSize = FMath::Clamp(VecSize, Min, Max);
		return VecDir * VecSize;
	}
	// XY length clamped to [Min, Max], Z kept.
	FVector GetClampedToSize2D(float Min, float Max) const
	{
		float VecSize2D = Size2D();
		// Divides the whole vector by its XY length. The resulting Z has no meaning and is not
		// used; the return below takes the original Z.
		const FVector VecDir = (VecSize2D > SMALL_NUMBER) ? (*this / VecSize2D) : FVector(0.f, 0.f, 0.f);
		VecSize2D = FMath::Clamp(VecSize2D, Min, Max);
		return FVector(VecSize2D * VecDir.X, VecSize2D * VecDir.Y, Z);
	}
	// Scaled down to MaxSize when longer; zero when MaxSize is (nearly) zero.
	FVector GetClampedToMaxSize(float MaxSize) const
	{
		// Also catches a negative MaxSize, whose square below would act like a positive limit.
		if (MaxSize < KINDA_SMALL_NUMBER)
		{
			return FVector(0.f, 0.f, 0.f);
		}
		const float VSq = SizeSquared();
		if (VSq > FMath::Square(MaxSize))
		{
			// MaxSize over the current length: (3, 4, 0) limited to 2.5 is scaled by 0.5 to (1.5,
			// 2, 0).
			const float Scale = MaxSize * FMath::InvSqrt(VSq);
			return FVector(X * Scale, Y * Scale, Z * Scale);
		}
		return *this;
	}
	// XY part scaled down to MaxSize when longer, Z kept.
	FVector GetClampedToMaxSize2D(float MaxSize) const
	{
		if (MaxSize < KINDA_SMALL_NUMBER)
		{
			// Only the XY part is limited, so Z survives even when the limit is zero.
			return FVector(0.f, 0.f, Z);
		}
		const float VSq2D = SizeSquared2D();
		if (VSq2D > FMath::Square(MaxSize))
		{
			const float Scale = MaxSize * FMath::InvSqrt(VSq2D);
			return FVector(X * Scale, Y * Scale, Z);
		}
		return *this;
	}
	// Limits each component of the sum, not its length. The default keeps every component within
	// the positive int16 limit on either side of zero.
	void AddBounded(const FVector& V, float Radius = MAX_int16) { *this = (*this + V).BoundToCube(Radius); }
	// 1 / component, BIG_NUMBER for zero components.
	FVector Reciprocal() const
	{
		return FVector(X != 0.f ? 1.f / X : BIG_NUMBER, Y != 0.f ? 1.f / Y : BIG_NUMBER, Z != 0.f ? 1.f / Z : BIG_NUMBER);
	}

	// Reflection across the plane with the given unit normal.
	FVector MirrorByVector(const FVector& MirrorNormal) const { return *this - MirrorNormal * (2.f * (*this | MirrorNormal)); }
	FVector MirrorByPlane(const FPlane& Plane) const;

	// Rotated by AngleDeg degrees about the unit Axis.
	FVector RotateAngleAxis(const float AngleDeg, const FVector& Axis) const
	{
		float S, C;
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));

		// Products for the axis-angle rotation matrix. Axis must be unit length, otherwise the
		// result is scaled and skewed as well as rotated.
		const float XX = Axis.X * Axis.X;
		const float YY = Axis.Y * Axis.Y;
		const float ZZ = Axis.Z * Axis.Z;
		const float XY = Axis.X * Axis.Y;
		const float YZ = Axis.Y * Axis.Z;
		const float ZX = Axis.Z * Axis.X;
		const float XS = Axis.X * S;
		const float YS = Axis.Y * S;
		const float ZS = Axis.Z * S;
		const float OMC = 1.f - C;

		// The rows of the matrix applied to this vector. For 90 degrees about (0, 0, 1), S is 1
		// and C is 0, so (1, 0, 0) goes to (0, 1, 0).
		return FVector(
			(OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
			(OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
			(OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
	}

	// Cosine of the angle between the XY projections of this and B.
	float CosineAngle2D(FVector B) const
	{
		// A is a copy and B is passed by value, so flattening them leaves the caller's vectors
		// alone.
		FVector A(*this);
		A.Z = 0.0f;
		B.Z = 0.0f;
		// Normalize leaves a zero vector as it is, so if either input is purely vertical the
		// result is 0.
		A.Normalize();
		B.Normalize();
		return A | B;
	}

	// Dividing by A | A allows an A of any non-zero length: (3, 4, 0) onto (2, 0, 0) is A * (6 /
	// 4) = (3, 0, 0).
	FVector ProjectOnTo(const FVector& A) const { return A * ((*this | A) / (A | A)); }
	// Skips that division, so Normal must be unit length.
	FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }

	// Rotator with pitch and yaw that points +X along this vector (roll 0).
	FRotator ToOrientationRotator() const;
	FQuat ToOrientationQuat() const;
	FRotator Rotation() const;

	// Two axes that with this unit vector form an orthonormal basis.
	void FindBestAxisVectors(FVector& Axis1, FVector& Axis2) const;
	// Each component, read as degrees, unwound to [-180, 180].
	void UnwindEuler();
	// Yaw angle (radians) of the XY projection.
	float HeadingAngle() const;

	// Infinite components are reported too, not just NaN.
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

	// "X=%3.3f Y=%3.3f Z=%3.3f".
	FString ToString() const;
	// Reads the ToString form; false (and zero) when a component is missing.
	bool InitFromString(const FString& InSourceString);

	static float Dist(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
	static float Distance(const FVector& V1, const FVector& V2) { return Dist(V1, V2); }
	static float DistXY(const FVector& V1, const FVector& V2) { return FMath::Sqrt(DistSquaredXY(V1, V2)); }
	static float Dist2D(const FVector& V1, const FVector& V2) { return DistXY(V1, V2); }
	static constexpr float DistSquared(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
	}
	static constexpr float DistSquaredXY(const FVector& V1, const FVector& V2)
	{
		return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
	}
	static constexpr float DistSquared2D(const FVector& V1, const FVector& V2) { return DistSquaredXY(V1, V2); }

	// Sums the absolute projections of the three sides onto Normal. If Size holds half extents,
	// this is how far the box reaches from its centre along a unit Normal: (0.6, 0.8, 0) with (10,
	// 5, 1) gives 6 + 4 = 10.
	static float BoxPushOut(const FVector& Normal, const FVector& Size)
	{
		return FMath::Abs(Normal.X * Size.X) + FMath::Abs(Normal.Y * Size.Y) + FMath::Abs(Normal.Z * Size.Z);
	}
	static bool PointsAreSame(const FVector& P, const FVector& Q)
	{
		return FMath::Abs(P.X - Q.X) < THRESH_POINTS_ARE_SAME && FMath::Abs(P.Y - Q.Y) < THRESH_POINTS_ARE_SAME &&
			FMath::Abs(P.Z - Q.Z) < THRESH_POINTS_ARE_SAME;
	}
	// Tests each axis on its own, so the accepted region is a cube around the point, not a sphere.
	// The parameter hides the static Dist function within this body.
	static bool PointsAreNear(const FVector& Point1, const FVector& Point2, float Dist)
	{
		return FMath::Abs(Point1.X - Point2.X) < Dist && FMath::Abs(Point1.Y - Point2.Y) < Dist &&
			FMath::Abs(Point1.Z - Point2.Z) < Dist;
	}
	// Signed distance of Point from the plane through PlaneBase with unit PlaneNormal.
	static constexpr float PointPlaneDist(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		// Positive on the side PlaneNormal points to. If the normal is not unit length, the result
		// is scaled by its length.
		return (Point - PlaneBase) | PlaneNormal;
	}
	static FVector PointPlaneProject(const FVector& Point, const FVector& PlaneBase, const FVector& PlaneNormal)
	{
		// Steps back along the normal by the signed distance, which works from either side of the
		// plane. PlaneNormal must be unit length.
		return Point - PlaneNormal * PointPlaneDist(Point, PlaneBase, PlaneNormal);
	}
	static FVector PointPlaneProject(const FVector& Point, const FPlane& Plane);
	// V with its component along the unit PlaneNormal removed.
	static FVector VectorPlaneProject(const FVector& V, const FVector& PlaneNormal)
	{
		return V - V.ProjectOnToNormal(PlaneNormal);
	}
	static bool Parallel(const FVector& Normal1, const FVector& Normal2, float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		// The absolute value lets opposite normals count as parallel. Both must be unit length for
		// the dot product to be a cosine.
		return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
	}
	static bool Coincident(const FVector& Normal1, const FVector& Normal2, float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		// Without the absolute value, normals must also point the same way; opposite ones fail
		// here but pass Parallel.
		return (Normal1 | Normal2) >= ParallelCosineThreshold;
	}
	static bool Orthogonal(const FVector& Normal1, const FVector& Normal2, float OrthogonalCosineThreshold = THRESH_NORMALS_ARE_ORTHOGONAL)
	{
		return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
	}
	static bool Coplanar(const FVector& Base1, const FVector& Normal1, const FVector& Base2, const FVector& Normal2,
		float ParallelCosineThreshold = THRESH_NORMALS_ARE_PARALLEL)
	{
		// Parallel normals alone would also accept two separate parallel planes, so the offset
		// between them is tested next. Planes facing opposite ways can still be coplanar.
		if (!Parallel(Normal1, Normal2, ParallelCosineThreshold))
		{
			return false;
		}
		return FMath::Abs(PointPlaneDist(Base2, Base1, Normal1)) <= THRESH_POINT_ON_PLANE;
	}
	// X | (Y ^ Z).
	static constexpr float Triple(const FVector& X, const FVector& Y, const FVector& Z)
	{
		// The signed volume spanned by the three vectors: 1 for the X, Y and Z axes in that order.
		// Swapping any two arguments flips the sign.
		return (X.X * (Y.Y * Z.Z - Y.Z * Z.Y)) + (X.Y * (Y.Z * Z.X - Y.X * Z.Z)) + (X.Z * (Y.X * Z.Y - Y.Y * Z.X));
	}
	static FVector RadiansToDegrees(const FVector& RadVector) { return RadVector * (180.f / PI); }
	static FVector DegreesToRadians(const FVector& DegVector) { return DegVector * (PI / 180.f); }
};

// Inline lets every including source file share one definition, and constexpr makes the values
// usable in constant expressions.
inline constexpr FVector FVector::ZeroVector(0.f, 0.f, 0.f);
inline constexpr FVector FVector::OneVector(1.f, 1.f, 1.f);
inline constexpr FVector FVector::UpVector(0.f, 0.f, 1.f);
inline constexpr FVector FVector::DownVector(0.f, 0.f, -1.f);
inline constexpr FVector FVector::ForwardVector(1.f, 0.f, 0.f);
inline constexpr FVector FVector::BackwardVector(-1.f, 0.f, 0.f);
inline constexpr FVector FVector::RightVector(0.f, 1.f, 0.f);
inline constexpr FVector FVector::LeftVector(0.f, -1.f, 0.f);
inline constexpr FVector FVector::XAxisVector(1.f, 0.f, 0.f);
inline constexpr FVector FVector::YAxisVector(0.f, 1.f, 0.f);
inline constexpr FVector FVector::ZAxisVector(0.f, 0.f, 1.f);

// Allows the scalar on the left, which FMath::Lerp and FMath::CubicInterp need when used with
// vectors.
inline constexpr FVector operator*(float Scale, const FVector& V)
{
	return V.operator*(Scale);
}

// Defined here because it reads members of FVector, which must be complete. Z is dropped.
inline FVector2D::FVector2D(const FVector& V) : X(V.X), Y(V.Y) {}

// Truncates toward zero, so (-1.7, 2.9, 0) becomes (-1, 2, 0). NaN and values outside the int32
// range become MIN_int32.
inline FIntVector::FIntVector(const FVector& InVector)
	: X(FMath::TruncToInt(InVector.X)), Y(FMath::TruncToInt(InVector.Y)), Z(FMath::TruncToInt(InVector.Z))
{
}

inline uint32 GetTypeHash(const FVector& Vector)
{
	return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
}

// The operator below takes the archive by reference, so a declaration of the class is enough.
class FArchive;
// Components in order, as float32.
FArchive& operator<<(FArchive& Ar, FVector& Value);
