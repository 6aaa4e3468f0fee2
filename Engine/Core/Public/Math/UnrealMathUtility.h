/*
 * Supplies the shared float constants, tolerances and static scalar helpers that vector code
 * builds on. Scalar work is defined inline, mostly as thin wrappers over the C math library with
 * guards for zero divisors and out-of-range input. Operations on vectors, rotators, boxes and
 * colours are only declared, because those types are incomplete here. The random helpers draw on
 * one shared generator, so each draw affects later ones, while SRand belongs to a separately
 * seeded one. Interpolators keep no state: the caller passes the current value in and stores the
 * result for the next step.
 */
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"

#include <cmath>
#include <cstring>
#include <type_traits>

// Forward declarations are enough for parameters and return types in declarations. Including
// Math/Vector.h instead would form a cycle, since that header includes this one and calls FMath in
// its inline bodies.
struct FVector;
struct FVector2D;
struct FRotator;
struct FQuat;
struct FBox;
struct FPlane;
struct FLinearColor;

// Angles and magic numbers.
inline constexpr float UE_PI = 3.1415926535897932f;
// Often compared with a squared length, where it stands for a length of 0.0001, as in FInterpTo.
inline constexpr float UE_SMALL_NUMBER = 1.e-8f;
inline constexpr float UE_KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float UE_BIG_NUMBER = 3.4e+38f;
inline constexpr float UE_EULERS_NUMBER = 2.71828182845904523536f;
inline constexpr float UE_INV_PI = 0.31830988618f;
inline constexpr float UE_HALF_PI = 1.57079632679f;
inline constexpr float UE_TWO_PI = 6.28318530717f;
inline constexpr float UE_PI_SQUARED = 9.86960440108f;
inline constexpr float UE_DELTA = 0.00001f;
inline constexpr float UE_MAX_FLT = 3.402823466e+38f;
inline constexpr float UE_SQRT_2 = 1.4142135623730950488016887242097f;
inline constexpr float UE_SQRT_3 = 1.7320508075688772935274463415059f;
inline constexpr float UE_INV_SQRT_2 = 0.70710678118654752440084436210485f;
inline constexpr float UE_INV_SQRT_3 = 0.57735026918962576450914878050196f;
inline constexpr float UE_HALF_SQRT_2 = 0.70710678118654752440084436210485f;
inline constexpr float UE_HALF_SQRT_3 = 0.86602540378443864676372317075294f;

// Unprefixed names for the same values. They are defined from the UE_ constants, so a value needs
// changing in one place only.
inline constexpr float PI = UE_PI;
inline constexpr float SMALL_NUMBER = UE_SMALL_NUMBER;
inline constexpr float KINDA_SMALL_NUMBER = UE_KINDA_SMALL_NUMBER;
inline constexpr float BIG_NUMBER = UE_BIG_NUMBER;
inline constexpr float EULERS_NUMBER = UE_EULERS_NUMBER;
inline constexpr float INV_PI = UE_INV_PI;
inline constexpr float HALF_PI = UE_HALF_PI;
inline constexpr float TWO_PI = UE_TWO_PI;
inline constexpr float PI_SQUARED = UE_PI_SQUARED;
inline constexpr float DELTA = UE_DELTA;
inline constexpr float MAX_FLT = UE_MAX_FLT;
inline constexpr float FLOAT_NORMAL_THRESH = 0.0001f;
// This is 2^23. A float of this magnitude or more has no bits left for a fraction.
inline constexpr float FLOAT_NON_FRACTIONAL = 8388608.f;

// Geometry tolerances.
inline constexpr float THRESH_POINT_ON_PLANE = 0.10f;
inline constexpr float THRESH_POINT_ON_SIDE = 0.20f;
inline constexpr float THRESH_POINTS_ARE_SAME = 0.00002f;
inline constexpr float THRESH_POINTS_ARE_NEAR = 0.015f;
inline constexpr float THRESH_NORMALS_ARE_SAME = 0.00002f;
// Exactly 1/1024, so the float holds it without rounding.
inline constexpr float THRESH_UVS_ARE_SAME = 0.0009765625f;
inline constexpr float THRESH_VECTORS_ARE_NEAR = 0.0004f;
inline constexpr float THRESH_SPLIT_POLY_WITH_PLANE = 0.25f;
inline constexpr float THRESH_SPLIT_POLY_PRECISELY = 0.01f;
inline constexpr float THRESH_ZERO_NORM_SQUARED = 0.0001f;
// A cosine, not a distance: it corresponds to an angle of about one degree between unit normals.
inline constexpr float THRESH_NORMALS_ARE_PARALLEL = 0.999845f;
// Also a cosine: unit normals within about one degree of perpendicular have a dot product no
// larger than this.
inline constexpr float THRESH_NORMALS_ARE_ORTHOGONAL = 0.017455f;
// Measured on the squared length, so lengths from roughly 0.995 to 1.005 pass.
inline constexpr float THRESH_VECTOR_NORMALIZED = 0.01f;
inline constexpr float THRESH_QUAT_NORMALIZED = 0.01f;

struct FMath
{
	// ---- Random numbers: one process-wide generator, the classic C runtime LCG ----

	static constexpr int32 RandMax = 32767;

	// Seeds the shared generator.
	static void RandInit(int32 Seed);
	// 0..RandMax.
	static int32 Rand();
	// [0, 1], inclusive of both ends.
	static float FRand();
	// [0, A) for A > 0, otherwise 0.
	static int32 RandHelper(int32 A);
	// [Min, Max] inclusive; Min when Max < Min.
	static int32 RandRange(int32 Min, int32 Max);
	// Chosen when both arguments are floats. RandRange(0, 1) takes the integer overload and yields
	// only 0 or 1, and mixing an int32 with a float is ambiguous and does not compile.
	static float RandRange(float InMin, float InMax) { return FRandRange(InMin, InMax); }
	// Can return InMax itself because FRand includes 1. With the bounds swapped the result still
	// lies between them.
	static float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
	static bool RandBool() { return RandRange(0, 1) == 1; }
	// Uniformly distributed unit vector.
	static FVector VRand();
	// Unit vector within a cone of the given half angle (radians) around Dir.
	static FVector VRandCone(const FVector& Dir, float ConeHalfAngleRad);
	static FVector VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad);
	static FVector RandPointInBox(const FBox& Box);
	static FVector2D RandPointInCircle(float CircleRadius);

	// Separate seeded float generator, [0, 1).
	static void SRandInit(int32 Seed);
	static int32 GetRandSeed();
	static float SRand();

	// ---- Basic arithmetic ----

	template <class T>
	static constexpr T Abs(const T A) { return (A >= (T)0) ? A : -A; }

	// NaN fails both comparisons and gives 0.
	template <class T>
	static constexpr T Sign(const T A) { return (A > (T)0) ? (T)1 : ((A < (T)0) ? (T)-1 : (T)0); }

	// If either argument is NaN the comparison fails and B is returned, so the argument order
	// matters for such input.
	template <class T>
	static constexpr T Max(const T A, const T B) { return (A >= B) ? A : B; }

	template <class T>
	static constexpr T Min(const T A, const T B) { return (A <= B) ? A : B; }

	template <class T>
	static constexpr T Max3(const T A, const T B, const T C) { return Max(Max(A, B), C); }

	template <class T>
	static constexpr T Min3(const T A, const T B, const T C) { return Min(Min(A, B), C); }

	// Expects MinValue <= MaxValue.
	template <class T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		// NaN fails both tests and comes out as MaxValue.
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}

	template <class T>
	static constexpr T Square(const T A) { return A * A; }

	template <class T>
	static constexpr T Cube(const T A) { return A * A * A; }

	// Wraps X into [Min, Max].
	template <class T>
	static T Wrap(const T X, const T MinValue, const T MaxValue)
	{
		// The width of one period. Wrap(370, 0, 360) subtracts it once and gives 10, while 0 and
		// 360 are both inside the range and stay as they are.
		const T Size = MaxValue - MinValue;
		// With a zero width the loops below would never move the value and would not end.
		if (Size == (T)0)
		{
			return MaxValue;
		}
		T EndVal = X;
		if constexpr (std::is_floating_point_v<T>)
		{
			// Infinity plus or minus Size is still infinity, so the loops would run forever.
			// Integer types skip this test at compile time.
			if (!std::isfinite(EndVal))
			{
				return EndVal;
			}
		}
		// Takes one period per pass, so the cost grows with the distance from the range. MinValue
		// must be below MaxValue, and X close enough to the range that adding Size changes it.
		while (EndVal < MinValue)
		{
			EndVal += Size;
		}
		while (EndVal > MaxValue)
		{
			EndVal -= Size;
		}
		return EndVal;
	}

	// Value - 1 flips the lowest set bit and those under it, so the AND clears that bit: 8 & 7 is
	// 0, but 6 & 5 is 4. Zero also returns true, so exclude it first where that matters.
	template <class T>
	static constexpr bool IsPowerOfTwo(T Value) { return (Value & (Value - 1)) == (T)0; }

	// For integers with a non-negative Dividend and a positive Divisor: 7 by 4 is 10 / 4 = 2, and
	// 8 by 4 is 11 / 4 = 2. The sum before the division must fit in T.
	template <class T>
	static constexpr T DivideAndRoundUp(T Dividend, T Divisor) { return (Dividend + Divisor - 1) / Divisor; }

	template <class T>
	static constexpr T DivideAndRoundDown(T Dividend, T Divisor) { return Dividend / Divisor; }

	static float FloatSelect(float Comparand, float ValueGEZero, float ValueLTZero)
	{
		// Negative zero counts as >= 0, and NaN selects ValueLTZero.
		return Comparand >= 0.f ? ValueGEZero : ValueLTZero;
	}

	// ---- Floating point ----

	static float Sqrt(float Value) { return std::sqrt(Value); }
	// Zero gives infinity and a negative input gives NaN, so callers test the squared length first
	// when it may be zero.
	static float InvSqrt(float F) { return 1.0f / std::sqrt(F); }
	// Has the full precision and cost of InvSqrt.
	static float InvSqrtEst(float F) { return InvSqrt(F); }
	static float Sin(float Value) { return std::sin(Value); }
	static float Cos(float Value) { return std::cos(Value); }
	static float Tan(float Value) { return std::tan(Value); }
	// The clamp absorbs rounding: a sine computed as 1.0000001 would otherwise make std::asin
	// return NaN.
	static float Asin(float Value) { return std::asin((Value < -1.f) ? -1.f : ((Value < 1.f) ? Value : 1.f)); }
	// Clamped for the same reason as Asin. The dot product of two unit vectors can land just
	// outside [-1, 1].
	static float Acos(float Value) { return std::acos((Value < -1.f) ? -1.f : ((Value < 1.f) ? Value : 1.f)); }
	static float Atan(float Value) { return std::atan(Value); }
	// Y comes first. The signs of both arguments pick the quadrant, and X may be zero.
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static float FastAsin(float Value) { return Asin(Value); }
	// Writes through both pointers unconditionally, so neither may be null.
	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
	static float Exp(float Value) { return std::exp(Value); }
	static float Exp2(float Value) { return std::exp2(Value); }
	static float Loge(float Value) { return std::log(Value); }
	// Change of base, as in ln 8 / ln 2 = 3 up to rounding. Base must be positive and not 1, whose
	// logarithm is zero.
	static float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
	static float Log2(float Value) { return std::log2(Value); }
	static float Pow(float A, float B) { return std::pow(A, B); }

	// Remainder of X / Y with the sign of X; 0 when Y is (nearly) zero.
	static float Fmod(float X, float Y)
	{
		// std::fmod returns NaN for a zero divisor, and this guard turns that case into 0.
		if (std::fabs(Y) <= SMALL_NUMBER)
		{
			return 0.f;
		}
		// The quotient is truncated, so Fmod(-7, 3) is -1 and not 2.
		return std::fmod(X, Y);
	}

	static bool IsNaN(float A) { return std::isnan(A); }
	static bool IsFinite(float A) { return std::isfinite(A); }
	// Reads the sign bit, so -0.f counts as negative although -0.f < 0.f is false.
	static bool IsNegativeFloat(float A) { return std::signbit(A); }

	// Truncation toward zero. Values outside the int32 range (and NaN) give MIN_int32,
	// as the x86 conversion does, instead of undefined behaviour.
	static constexpr int32 TruncToInt(float F)
	{
		// The upper test is a strict comparison with 2^31 because the largest int32, 2^31 - 1, has
		// no exact float form. NaN fails both comparisons and takes the MIN_int32 branch.
		return (F >= -2147483648.f && F < 2147483648.f) ? (int32)F : MIN_int32;
	}
	static float TruncToFloat(float F) { return std::trunc(F); }
	// Floors before converting, so -2.5 gives -3 where TruncToInt gives -2. The range rule of
	// TruncToInt still applies.
	static int32 FloorToInt(float F) { return TruncToInt(std::floor(F)); }
	static float FloorToFloat(float F) { return std::floor(F); }
	static int32 CeilToInt(float F) { return TruncToInt(std::ceil(F)); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	// Halves go toward positive infinity: 2.5 becomes 3, and -2.5 becomes floor(-2.0) = -2.
	static int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	static float RoundHalfToZero(float F) { return (F < 0.f) ? -FloorToFloat(-F + 0.5f) : CeilToFloat(F - 0.5f); }
	// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
	static float RoundHalfFromZero(float F) { return (F < 0.f) ? CeilToFloat(F - 0.5f) : FloorToFloat(F + 0.5f); }
	// Any fraction moves the value outward: 2.1 becomes 3 and -2.1 becomes -3.
	static float RoundFromZero(float F) { return (F < 0.f) ? FloorToFloat(F) : CeilToFloat(F); }
	static float RoundToZero(float F) { return (F < 0.f) ? CeilToFloat(F) : FloorToFloat(F); }
	// Value - floor(Value): always in [0, 1).
	static float Frac(float Value) { return Value - FloorToFloat(Value); }
	// Value - trunc(Value): has the sign of Value.
	static float Fractional(float Value) { return Value - TruncToFloat(Value); }
	// Both parts take the sign of InValue: -3.25 returns -0.25 and stores -3. OutIntPart must not
	// be null.
	static float Modf(float InValue, float* OutIntPart) { return std::modf(InValue, OutIntPart); }

	// The tolerance is absolute. Next to 1.0 the spacing of floats already exceeds the default, so
	// there it amounts to exact equality; pass a larger one for bigger values.
	static bool IsNearlyEqual(float A, float B, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs<float>(A - B) <= ErrorTolerance;
	}
	static bool IsNearlyZero(float Value, float ErrorTolerance = SMALL_NUMBER)
	{
		return Abs<float>(Value) <= ErrorTolerance;
	}

	// Snaps Location to the nearest multiple of Grid.
	static float GridSnap(float Location, float Grid)
	{
		// Zero means no grid, and it would otherwise be a divisor below.
		if (Grid == 0.f)
		{
			return Location;
		}
		// Adding half a cell turns the floor into rounding to nearest. With a Grid of 5, 17 gives
		// floor(3.9) * 5 = 15 and 18 gives floor(4.1) * 5 = 20.
		return FloorToFloat((Location + 0.5f * Grid) / Grid) * Grid;
	}

	// __builtin_clz is undefined for zero, hence the separate case. For 10 there are 28 leading
	// zeros, so the result is 31 - 28 = 3.
	static uint32 FloorLog2(uint32 Value) { return Value == 0 ? 0 : 31u - (uint32)__builtin_clz(Value); }
	static uint32 CountLeadingZeros(uint32 Value) { return Value == 0 ? 32u : (uint32)__builtin_clz(Value); }
	// Subtracting 1 first keeps exact powers in place: 8 gives FloorLog2(7) + 1 = 3, while 9 gives
	// FloorLog2(8) + 1 = 4.
	static uint32 CeilLogTwo(uint32 Arg) { return Arg <= 1 ? 0 : FloorLog2(Arg - 1) + 1; }
	// 0 and 1 both give 1. Arg must not exceed 2^31, because a larger one would need a shift by
	// 32, which is undefined for a 32-bit type.
	static uint32 RoundUpToPowerOfTwo(uint32 Arg) { return 1u << CeilLogTwo(Arg); }

	// ---- Angles ----

	template <class T>
	static constexpr auto RadiansToDegrees(T const& RadVal) -> decltype(RadVal * (180.f / PI))
	{
		// The return type is that of the product with a float, so an integer argument yields a
		// float instead of being truncated.
		return RadVal * (180.f / PI);
	}

	template <class T>
	static constexpr auto DegreesToRadians(T const& DegVal) -> decltype(DegVal * (PI / 180.f))
	{
		return DegVal * (PI / 180.f);
	}

	// Into [-180, 180].
	static float UnwindDegrees(float A)
	{
		// Removes whole turns first, which leaves at most one pass for the loops: 725 becomes 5,
		// and 190 becomes -170. Exactly 180 and -180 are both left alone. Infinity becomes NaN
		// here, which fails both loop tests and is returned.
		A = std::fmod(A, 360.f);
		while (A > 180.f)
		{
			A -= 360.f;
		}
		while (A < -180.f)
		{
			A += 360.f;
		}
		return A;
	}

	// Into [-PI, PI].
	static float UnwindRadians(float A)
	{
		// Same scheme as UnwindDegrees: fmod bounds the work of the loops however large A is.
		A = std::fmod(A, TWO_PI);
		while (A > PI)
		{
			A -= TWO_PI;
		}
		while (A < -PI)
		{
			A += TWO_PI;
		}
		return A;
	}

	// Clamps an angle to the arc from Min to Max (degrees, going positive); result in (-180, 180].
	static float ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees);

	// Signed shortest turn from A1 to A2, in [-180, 180].
	static float FindDeltaAngleDegrees(float A1, float A2)
	{
		// From 170 to -170 the raw difference is -340, which becomes a turn of +20. Only one full
		// turn is corrected, so the inputs should differ by no more than 540 degrees; angles
		// already unwound always meet that.
		float Delta = A2 - A1;
		if (Delta > 180.0f)
		{
			Delta = Delta - 360.0f;
		}
		else if (Delta < -180.0f)
		{
			Delta = Delta + 360.0f;
		}
		return Delta;
	}

	static float FindDeltaAngleRadians(float A1, float A2)
	{
		// The radian form of the same single correction. Unwind the inputs first if they may be
		// several turns apart.
		float Delta = A2 - A1;
		if (Delta > PI)
		{
			Delta = Delta - TWO_PI;
		}
		else if (Delta < -PI)
		{
			Delta = Delta + TWO_PI;
		}
		return Delta;
	}

	// Turns InCurrent toward InDesired by at most InDeltaRate degrees; result in [0, 360).
	static float FixedTurn(float InCurrent, float InDesired, float InDeltaRate);

	// ---- Interpolation ----

	template <class T, class U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		// Alpha is not clamped, so values outside 0..1 extrapolate. It stands on the left of the
		// product, so T needs a scalar-first operator*. The cast truncates for integers: Lerp(0,
		// 10, 0.25f) gives 2.
		return (T)(A + Alpha * (B - A));
	}

	template <class T>
	static constexpr T LerpStable(const T& A, const T& B, float Alpha)
	{
		// Weights both ends, so an Alpha of 1 returns B even when the magnitudes differ widely.
		// From 1e8 to 1, Lerp loses the 1 in B - A and ends at 0, whereas this ends at 1.
		return (T)((A * (1.0f - Alpha)) + (B * Alpha));
	}

	template <class T, class U>
	static T BiLerp(const T& P00, const T& P10, const T& P01, const T& P11, const U& FracX, const U& FracY)
	{
		// Blends along X on both rows first, then between the rows by FracY.
		return Lerp(Lerp(P00, P10, FracX), Lerp(P01, P11, FracX), FracY);
	}

	// Hermite curve through P0 (tangent T0) and P1 (tangent T1).
	template <class T, class U>
	static T CubicInterp(const T& P0, const T& T0, const T& P1, const T& T1, const U& A)
	{
		const float A2 = A * A;
		const float A3 = A2 * A;
		// At A = 0 only P0 has weight and at A = 1 only P1, so the curve meets both points. At A =
		// 0.5 the weights are 0.5 for each point, 0.125 for T0 and -0.125 for T1.
		return (T)(((2 * A3) - (3 * A2) + 1) * P0) + ((A3 - (2 * A2) + A) * T0) + ((A3 - A2) * T1) +
			(((-2 * A3) + (3 * A2)) * P1);
	}

	template <class T, class U>
	static T CubicInterpDerivative(const T& P0, const T& T0, const T& P1, const T& T1, const U& A)
	{
		// Coefficients of the derivative of the CubicInterp polynomial, so the two must change
		// together. The result is T0 at A = 0, and at A = 1 the terms cancel down to T1.
		T a = 6.f * P0 + 3.f * T0 + 3.f * T1 - 6.f * P1;
		T b = -6.f * P0 - 4.f * T0 - 2.f * T1 + 6.f * P1;
		T c = T0;
		const float A2 = A * A;
		return (a * A2) + (b * A) + c;
	}

	template <class T>
	static T InterpEaseIn(const T& A, const T& B, float Alpha, float Exp)
	{
		// An Exp above 1 starts slowly: Alpha 0.5 with Exp 2 becomes 0.25. A negative Alpha with a
		// fractional Exp gives NaN.
		const float ModifiedAlpha = Pow(Alpha, Exp);
		return Lerp<T>(A, B, ModifiedAlpha);
	}

	template <class T>
	static T InterpEaseOut(const T& A, const T& B, float Alpha, float Exp)
	{
		// The ease-in curve mirrored at both ends, so it slows toward B: Alpha 0.5 with Exp 2
		// becomes 0.75.
		const float ModifiedAlpha = 1.f - Pow(1.f - Alpha, Exp);
		return Lerp<T>(A, B, ModifiedAlpha);
	}

	template <class T>
	static T InterpEaseInOut(const T& A, const T& B, float Alpha, float Exp)
	{
		// Each half of Alpha is stretched to 0..1, eased, and squeezed into its half of the
		// output. With Exp 2, Alpha 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
		return Lerp<T>(A, B, (Alpha < 0.5f) ? InterpEaseIn(0.f, 1.f, Alpha * 2.f, Exp) * 0.5f
		                                    : InterpEaseOut(0.f, 1.f, Alpha * 2.f - 1.f, Exp) * 0.5f + 0.5f);
	}

	template <class T>
	static T InterpStep(const T& A, const T& B, float Alpha, int32 Steps)
	{
		// A single step would make NumIntervals zero below.
		if (Steps <= 1 || Alpha <= 0)
		{
			return A;
		}
		else if (Alpha >= 1)
		{
			return B;
		}
		const float StepsAsFloat = static_cast<float>(Steps);
		const float NumIntervals = StepsAsFloat - 1.f;
		// Steps counts the distinct output values, both ends included. With 4 steps, Alpha 0.6
		// gives floor(2.4) / 3 = 2/3. An Alpha of 1 would give 4/3, which is why it returns B
		// earlier.
		const float ModifiedAlpha = FloorToFloat(Alpha * StepsAsFloat) / NumIntervals;
		return Lerp<T>(A, B, ModifiedAlpha);
	}

	static float SmoothStep(float A, float B, float X)
	{
		// The two early returns also cover A == B, which becomes a hard step and never reaches the
		// division.
		if (X < A)
		{
			return 0.0f;
		}
		else if (X >= B)
		{
			return 1.0f;
		}
		const float InterpFraction = (X - A) / (B - A);
		// The cubic 3t^2 - 2t^3 has zero slope at both ends. For t = 0.25 it is 0.0625 * 2.5 =
		// 0.15625.
		return InterpFraction * InterpFraction * (3.0f - 2.0f * InterpFraction);
	}

	// Moves Current toward Target, faster when far; Target when speed <= 0.
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		if (InterpSpeed <= 0.f)
		{
			return Target;
		}
		const float Dist = Target - Current;
		// Each step covers only a fraction of the remaining distance, so within 0.0001 of the
		// target it snaps to finish the approach.
		if (Square(Dist) < SMALL_NUMBER)
		{
			return Target;
		}
		// Clamping the fraction to 1 prevents overshoot on a long frame. At speed 10, a step of
		// 0.05 s covers half the distance and one of 0.2 s lands on the target.
		const float DeltaMove = Dist * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
		return Current + DeltaMove;
	}

	// Moves Current toward Target at InterpSpeed units per second.
	static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		const float Dist = Target - Current;
		if (Square(Dist) < SMALL_NUMBER)
		{
			return Target;
		}
		// The most that may be moved this call. It should not be negative, since it forms both
		// clamp bounds. Unlike in FInterpTo, a speed of zero holds Current in place rather than
		// jumping to Target.
		const float Step = InterpSpeed * DeltaTime;
		return Current + Clamp<float>(Dist, -Step, Step);
	}

	static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static FVector VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);
	static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed);
	static FVector2D Vector2DInterpConstantTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed);
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
	static FRotator RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed);
	static FQuat QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed);
	static FQuat QInterpConstantTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed);
	static FLinearColor CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float InterpSpeed);

	// ---- Ranges ----

	// Where Value sits between MinValue and MaxValue: 0 at Min, 1 at Max (unclamped).
	static float GetRangePct(float MinValue, float MaxValue, float Value)
	{
		const float Divisor = MaxValue - MinValue;
		// A range of almost no width becomes a step at MaxValue instead of a division by zero.
		// Reversed ranges work: from 20 to 10, the value 15 gives -5 / -10 = 0.5.
		if (IsNearlyZero(Divisor))
		{
			return (Value >= MaxValue) ? 1.f : 0.f;
		}
		return (Value - MinValue) / Divisor;
	}
	static float GetRangePct(const FVector2D& Range, float Value);
	static float GetRangeValue(const FVector2D& Range, float Pct);
	static float GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);
	static float GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value);

	// ---- Geometry ----

	static FVector ClosestPointOnLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point);
	static FVector ClosestPointOnInfiniteLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point);
	static FVector ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static float PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static float PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
	static float PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin);
	static FVector LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin, const FVector& PlaneNormal);
	static FVector LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane);
	// Whether the segment Start..End (StartToEnd = End - Start) touches the box.
	static bool LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& StartToEnd);
	static bool LineSphereIntersection(const FVector& Start, const FVector& Dir, float Length, const FVector& Origin, float Radius);
	static float ComputeSquaredDistanceFromBoxToPoint(const FVector& Mins, const FVector& Maxs, const FVector& Point);
	static bool SphereAABBIntersection(const FVector& SphereCenter, float RadiusSquared, const FBox& AABB);
	static FVector GetReflectionVector(const FVector& Direction, const FVector& SurfaceNormal);
};
