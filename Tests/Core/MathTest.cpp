/*
 * Pins down the conventions and edge cases of the math library: rotations, scalar helpers, random
 * generators, vectors, matrices, transforms, boxes, planes, colours and their text forms. Most
 * tests compare a result with a hand-worked value, or reach the same result by two routes, such as
 * a quaternion against a matrix. The near-comparison helpers at the top absorb float rounding and
 * print both sides on failure, while plain equality is kept for results that should be exact. The
 * FMath generator is state shared by the whole process, so the tests that draw from it seed it
 * first and put seed 1 back afterwards.
 */
#include "Math/UnrealMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

// gtest calls a PrintTo overload to show the operands of a failed comparison, so a mismatch prints
// components in a readable form.
void PrintTo(const FVector& V, std::ostream* Os)
{
	*Os << "(" << V.X << ", " << V.Y << ", " << V.Z << ")";
}

void PrintTo(const FRotator& R, std::ostream* Os)
{
	*Os << "(P=" << R.Pitch << " Y=" << R.Yaw << " R=" << R.Roll << ")";
}

// The channels are bytes and would stream as characters, hence the casts to int.
void PrintTo(const FColor& C, std::ostream* Os)
{
	*Os << "(R=" << int(C.R) << " G=" << int(C.G) << " B=" << int(C.B) << " A=" << int(C.A) << ")";
}

namespace
{
	::testing::AssertionResult VecNear(const FVector& Actual, const FVector& Expected, float Tolerance = 1e-4f)
	{
		// Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both vectors,
		// where a bool would report no more than "false".
		if (Actual.Equals(Expected, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") != (" << Expected.X
											 << ", " << Expected.Y << ", " << Expected.Z << ")";
	}

	::testing::AssertionResult RotNear(const FRotator& Actual, const FRotator& Expected, float Tolerance = 1e-3f)
	{
		// The comparison works on angles modulo a full turn, so 350 and -10 count as equal. The
		// tolerance is in degrees.
		if (Actual.Equals(Expected, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "P=" << Actual.Pitch << " Y=" << Actual.Yaw << " R=" << Actual.Roll
											 << " != P=" << Expected.Pitch << " Y=" << Expected.Yaw << " R=" << Expected.Roll;
	}

	::testing::AssertionResult MatNear(const FMatrix& Actual, const FMatrix& Expected, float Tolerance = 1e-4f)
	{
		if (Actual.Equals(Expected, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		// Builds the message row by row, each cell as actual / expected, so that a transposed or
		// shifted matrix can be recognised in the output.
		auto Failure = ::testing::AssertionFailure();
		for (int32 i = 0; i < 4; ++i)
		{
			Failure << "\n";
			for (int32 j = 0; j < 4; ++j)
			{
				Failure << Actual.M[i][j] << " / " << Expected.M[i][j] << "   ";
			}
		}
		return Failure;
	}
}

// ---------------------------------------------------------------------------
// Rotation conventions

struct FRotationCase
{
	// Becomes the suffix of the generated test name, so it must be unique in the table and made of
	// letters and digits.
	const char* Name;
	FRotator Rotation;
	FVector In;
	// In after Rotation. The test also runs it backwards, from Out to In, to check the unrotate
	// functions.
	FVector Out;
};

void PrintTo(const FRotationCase& C, std::ostream* Os)
{
	*Os << C.Name;
}

class MathRotationConvention : public ::testing::TestWithParam<FRotationCase>
{
};

// Sends one vector through four representations of the same rotation and then back through two
// inverses, so a sign or order that differs in one of them is caught. For RollThenPitchThenYaw,
// roll takes +Z to +Y, pitch about Y leaves it there, and yaw takes +Y to -X, which gives (-1, 0,
// 0).
TEST_P(MathRotationConvention, RotatorQuatAndMatrixAgree)
{
	const FRotationCase& C = GetParam();
	EXPECT_TRUE(VecNear(C.Rotation.RotateVector(C.In), C.Out)) << "rotator";
	EXPECT_TRUE(VecNear(C.Rotation.Quaternion().RotateVector(C.In), C.Out)) << "quaternion";
	EXPECT_TRUE(VecNear(FRotationMatrix(C.Rotation).TransformVector(C.In), C.Out)) << "matrix";
	EXPECT_TRUE(VecNear(FTransform(C.Rotation).TransformVector(C.In), C.Out)) << "transform";
	EXPECT_TRUE(VecNear(C.Rotation.UnrotateVector(C.Out), C.In)) << "unrotate";
	EXPECT_TRUE(VecNear(C.Rotation.Quaternion().UnrotateVector(C.Out), C.In)) << "quat unrotate";
}

// Roll follows the engine: positive roll banks right, so +Y (right) goes down to -Z.
INSTANTIATE_TEST_SUITE_P(Axes, MathRotationConvention,
	::testing::Values(
		FRotationCase{"Yaw90TurnsXToY", FRotator(0, 90, 0), FVector(1, 0, 0), FVector(0, 1, 0)},
		FRotationCase{"YawMinus90TurnsXToMinusY", FRotator(0, -90, 0), FVector(1, 0, 0), FVector(0, -1, 0)},
		FRotationCase{"Pitch90TurnsXToZ", FRotator(90, 0, 0), FVector(1, 0, 0), FVector(0, 0, 1)},
		FRotationCase{"Pitch90TurnsZToMinusX", FRotator(90, 0, 0), FVector(0, 0, 1), FVector(-1, 0, 0)},
		FRotationCase{"Roll90TurnsYToMinusZ", FRotator(0, 0, 90), FVector(0, 1, 0), FVector(0, 0, -1)},
		FRotationCase{"Roll90TurnsZToY", FRotator(0, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0)},
		FRotationCase{"RollThenPitchThenYaw", FRotator(90, 90, 90), FVector(0, 0, 1), FVector(-1, 0, 0)},
		FRotationCase{"ForwardOfPitchYaw", FRotator(45, 90, 0), FVector(1, 0, 0), FVector(0, UE_INV_SQRT_2, UE_INV_SQRT_2)}),
	[](const ::testing::TestParamInfo<FRotationCase>& Info) { return std::string(Info.param.Name); });

TEST(MathRotator, VectorIsForwardAndRotationInvertsIt)
{
	EXPECT_TRUE(VecNear(FRotator(0, 90, 0).Vector(), FVector(0, 1, 0)));
	EXPECT_TRUE(VecNear(FRotator(90, 0, 0).Vector(), FVector(0, 0, 1)));
	// Roll turns about the forward axis itself, so it cannot move the forward vector.
	EXPECT_TRUE(VecNear(FRotator(0, 0, 70).Vector(), FVector(1, 0, 0)));

	// A direction fixes yaw and pitch but says nothing about roll, so the checks compare the
	// forward vector and then the two ways of building the rotation.
	const FVector Dir = FVector(1, -2, 1.5f).GetSafeNormal();
	EXPECT_TRUE(VecNear(Dir.Rotation().Vector(), Dir));
	EXPECT_TRUE(VecNear(Dir.ToOrientationQuat().GetForwardVector(), Dir));
	EXPECT_TRUE(Dir.ToOrientationQuat().Equals(Dir.Rotation().Quaternion(), 1e-5f));
	// The heading is the angle of (X, Y) from +X. With X = 0 and Y = -3 that is a quarter turn to
	// the negative side.
	EXPECT_NEAR(FVector(0, -3, 0).HeadingAngle(), -HALF_PI, 1e-6f);
}

TEST(MathRotator, QuatRoundTrips)
{
	// Pitch stays short of 90 degrees and yaw and roll within half a turn, so each rotation has
	// one set of angles to come back to. The row with pitch 89 goes close to the pole, where that
	// stops being true.
	const FRotator Cases[] = {
		FRotator(0, 0, 0),
		FRotator(10, 20, 30),
		FRotator(-45, 170, -120),
		FRotator(89, -179, 179),
		FRotator(-30, 135, 60),
		FRotator(0, 180, 0),
		FRotator(60, -90, 90),
	};
	for (const FRotator& R : Cases)
	{
		SCOPED_TRACE(testing::Message() << "P=" << R.Pitch << " Y=" << R.Yaw << " R=" << R.Roll);
		const FQuat Q = R.Quaternion();
		EXPECT_TRUE(Q.IsNormalized());
		EXPECT_TRUE(RotNear(Q.Rotator(), R));
		EXPECT_TRUE(RotNear(FRotator(Q), R));
		EXPECT_TRUE(RotNear(FRotationMatrix(R).Rotator(), R));
		// FQuat::Equals accepts a quaternion and its negation as the same rotation, so the sign
		// that the matrix conversion picks does not matter.
		EXPECT_TRUE(FRotationMatrix(R).ToQuat().Equals(Q, 1e-5f));
		EXPECT_TRUE(MatNear(FQuatRotationMatrix(Q), FRotationMatrix(R)));
		EXPECT_TRUE(RotNear(FRotator::MakeFromEuler(R.Euler()), R));
		EXPECT_TRUE(FQuat::MakeFromEuler(Q.Euler()).Equals(Q, 1e-4f));
		EXPECT_TRUE((Q * R.GetInverse().Quaternion()).Equals(FQuat::Identity, 1e-5f));
	}
}

TEST(MathRotator, WoundAnglesGiveTheSameQuat)
{
	// Whole turns drop out: 370 - 360 = 10, -350 + 360 = 10 and 725 - 720 = 5.
	EXPECT_TRUE(FRotator(370, -350, 725).Quaternion().Equals(FRotator(10, 10, 5).Quaternion(), 1e-5f));
	// Straight up: yaw and roll are folded together but the rotation is kept.
	const FRotator Up(90, 30, 0);
	// At the pole the recovered angles may differ from (90, 30, 0), so compare what the rotation
	// does to a vector.
	EXPECT_TRUE(VecNear(Up.Quaternion().Rotator().RotateVector(FVector(1, 2, 3)), Up.RotateVector(FVector(1, 2, 3)), 1e-3f));
}

struct FAxisCase
{
	float In;
	// In the range above -180 up to and including 180, so -180 itself becomes 180.
	float Normalized;
	// In the range from 0 up to but not including 360.
	float Clamped;
};

TEST(MathRotator, AxisNormalizationEdges)
{
	// The rows sit on and around the seams of both ranges. For example -725 + 720 = -5 is already
	// normalized, and one more turn gives the clamped 355.
	const FAxisCase Cases[] = {
		{0.f, 0.f, 0.f},
		{180.f, 180.f, 180.f},
		{-180.f, 180.f, 180.f},
		{360.f, 0.f, 0.f},
		{-360.f, 0.f, 0.f},
		{540.f, 180.f, 180.f},
		{-540.f, 180.f, 180.f},
		{190.f, -170.f, 190.f},
		{-190.f, 170.f, 170.f},
		{-1.f, -1.f, 359.f},
		{720.5f, 0.5f, 0.5f},
		{-725.f, -5.f, 355.f},
	};
	for (const FAxisCase& C : Cases)
	{
		SCOPED_TRACE(C.In);
		EXPECT_FLOAT_EQ(FRotator::NormalizeAxis(C.In), C.Normalized);
		EXPECT_FLOAT_EQ(FRotator::ClampAxis(C.In), C.Clamped);
	}

	const FRotator R(-180.f, 540.f, -190.f);
	EXPECT_EQ(R.GetNormalized(), FRotator(180.f, 180.f, 170.f));
	// This form has the range 0 to 360, yet it matches the normalized one here because -180, 540
	// and -190 land on 180, 180 and 170 either way.
	EXPECT_EQ(R.GetDenormalized(), FRotator(180.f, 180.f, 170.f));
	EXPECT_EQ(FRotator(-90.f, 370.f, -1.f).Clamp(), FRotator(270.f, 10.f, 359.f));
	EXPECT_TRUE(FRotator(360.f, -720.f, 0.f).IsNearlyZero());
	// Even the exact test wraps the axes first, so whole turns count as zero.
	EXPECT_TRUE(FRotator(360.f, -720.f, 0.f).IsZero());
	EXPECT_TRUE(FRotator(10.f, 350.f, 0.f).Equals(FRotator(370.f, -10.f, 360.f)));
	EXPECT_FALSE(FRotator(10.f, 0.f, 0.f).Equals(FRotator(11.f, 0.f, 0.f)));

	FRotator Winding, Remainder;
	// The remainder is the normalized angle and the winding is what was taken off, so the two add
	// up to the input: 725 = 720 + 5 and -190 = -360 + 170.
	FRotator(725.f, -190.f, 10.f).GetWindingAndRemainder(Winding, Remainder);
	EXPECT_EQ(Remainder, FRotator(5.f, 170.f, 10.f));
	EXPECT_EQ(Winding, FRotator(720.f, -360.f, 0.f));
}

TEST(MathRotator, CompressedAxesRoundTrip)
{
	// A full turn is 256 steps in a byte and 65536 in a short. So 90 degrees is 64, -90 wraps to
	// 256 - 64 = 192, and 360 wraps to 0.
	EXPECT_EQ(FRotator::CompressAxisToByte(90.f), 64);
	EXPECT_EQ(FRotator::CompressAxisToByte(-90.f), 192);
	EXPECT_EQ(FRotator::CompressAxisToShort(180.f), 32768);
	EXPECT_EQ(FRotator::CompressAxisToShort(360.f), 0);
	// The step is odd, so the sampled codes vary in their low bits as well as their high ones.
	// Decompressing and compressing again must give the same code.
	for (int32 i = 0; i < 65536; i += 97)
	{
		const uint16 Short = (uint16)i;
		EXPECT_EQ(FRotator::CompressAxisToShort(FRotator::DecompressAxisFromShort(Short)), Short);
	}
}

// ---------------------------------------------------------------------------
// Angles and scalar helpers

TEST(MathAngles, UnwindAndClampEdges)
{
	// Unlike NormalizeAxis, unwinding keeps both ends of the range: -180 stays -180, and -540 +
	// 360 stops at -180 as well.
	const float Unwind[][2] = {
		{180.f, 180.f}, {-180.f, -180.f}, {540.f, 180.f}, {-540.f, -180.f}, {190.f, -170.f},
		{-190.f, 170.f}, {360.f, 0.f}, {3600.5f, 0.5f}, {-721.f, -1.f},
	};
	for (const auto& C : Unwind)
	{
		EXPECT_FLOAT_EQ(FMath::UnwindDegrees(C[0]), C[1]) << C[0];
	}
	// One full turn is removed or added: 3 pi - 2 pi = pi, and -2.5 pi + 2 pi = -0.5 pi.
	EXPECT_NEAR(FMath::UnwindRadians(3.f * PI), PI, 1e-5f);
	EXPECT_NEAR(FMath::UnwindRadians(-2.5f * PI), -0.5f * PI, 1e-5f);

	// Huge and non-finite angles finish (no endless loop).
	const float Huge = FMath::UnwindDegrees(1e30f);
	// At 1e30 neighbouring floats lie far more than a turn apart, so the exact angle means nothing
	// and the range is all that is checked.
	EXPECT_TRUE(Huge >= -180.f && Huge <= 180.f);
	EXPECT_TRUE(FMath::IsNaN(FMath::UnwindDegrees(std::numeric_limits<float>::infinity())));

	struct FClampCase
	{
		float Angle, Min, Max, Expected;
	};
	// Angles outside the window go to the nearer end, measured around the circle, and results come
	// back within +-180. For the window 90..270, the angle 10 is 80 degrees from 90 and 100 from
	// 270, so it becomes 90. The angle -10 is 80 from 270, which is written as -90.
	const FClampCase Clamps[] = {
		{0.f, -45.f, 45.f, 0.f},
		{90.f, -45.f, 45.f, 45.f},
		{-90.f, -45.f, 45.f, -45.f},
		{350.f, -45.f, 45.f, -10.f},
		{400.f, -45.f, 45.f, 40.f},
		{180.f, 90.f, 270.f, 180.f},
		{10.f, 90.f, 270.f, 90.f},
		{-10.f, 90.f, 270.f, -90.f},
		{-170.f, 90.f, 270.f, -170.f},
	};
	for (const FClampCase& C : Clamps)
	{
		EXPECT_NEAR(FMath::ClampAngle(C.Angle, C.Min, C.Max), C.Expected, 1e-4f) << C.Angle << " in " << C.Min << ".." << C.Max;
	}

	// The plain difference is -340, and adding a turn gives the short way, +20.
	EXPECT_FLOAT_EQ(FMath::FindDeltaAngleDegrees(170.f, -170.f), 20.f);
	EXPECT_FLOAT_EQ(FMath::FindDeltaAngleDegrees(-170.f, 170.f), -20.f);
	// From 350 to 10 the short way is +20 through zero. A step of 5 gives 355, and a step of 50
	// exceeds the distance, so it stops at the target.
	EXPECT_FLOAT_EQ(FMath::FixedTurn(350.f, 10.f, 5.f), 355.f);
	EXPECT_FLOAT_EQ(FMath::FixedTurn(350.f, 10.f, 50.f), 10.f);
}

TEST(MathScalar, RoundingAndRemainders)
{
	struct FRoundCase
	{
		float In;
		int32 Floor, Ceil, Round, Trunc;
	};
	// Halves round up, toward positive infinity: 2.5 gives 3 but -1.5 gives -1. The negative rows
	// also separate Floor from Trunc, as -1.7 gives -2 and -1.
	const FRoundCase Cases[] = {
		{1.5f, 1, 2, 2, 1},
		{-1.5f, -2, -1, -1, -1},
		{2.5f, 2, 3, 3, 2},
		{-0.2f, -1, 0, 0, 0},
		{-1.7f, -2, -1, -2, -1},
		{7.f, 7, 7, 7, 7},
	};
	for (const FRoundCase& C : Cases)
	{
		SCOPED_TRACE(C.In);
		EXPECT_EQ(FMath::FloorToInt(C.In), C.Floor);
		EXPECT_EQ(FMath::CeilToInt(C.In), C.Ceil);
		EXPECT_EQ(FMath::RoundToInt(C.In), C.Round);
		EXPECT_EQ(FMath::TruncToInt(C.In), C.Trunc);
		EXPECT_EQ(FMath::RoundToFloat(C.In), (float)C.Round);
	}
	// Out of range and NaN convert like the hardware does, without undefined behaviour.
	EXPECT_EQ(FMath::TruncToInt(3e9f), MIN_int32);
	EXPECT_EQ(FMath::FloorToInt(std::numeric_limits<float>::quiet_NaN()), MIN_int32);
	// This value is exactly the lowest int32, so here MIN_int32 is the true result and not the
	// out-of-range answer.
	EXPECT_EQ(FMath::TruncToInt(-2147483648.f), MIN_int32);

	// Frac subtracts the floor, -0.25 - (-1) = 0.75, and so is not negative. Fractional subtracts
	// the truncated value, -1.25 - (-1) = -0.25, and keeps the sign.
	EXPECT_FLOAT_EQ(FMath::Frac(-0.25f), 0.75f);
	EXPECT_FLOAT_EQ(FMath::Fractional(-1.25f), -0.25f);
	// The remainder takes the sign of the dividend: -5.5 + 2 * 2 = -1.5. A zero divisor gives 0,
	// where std::fmod would give NaN.
	EXPECT_FLOAT_EQ(FMath::Fmod(-5.5f, 2.f), -1.5f);
	EXPECT_EQ(FMath::Fmod(5.f, 0.f), 0.f);
	// Input outside -1..1 is clamped first, so a cosine that rounding pushed slightly past 1 does
	// not turn into NaN.
	EXPECT_FLOAT_EQ(FMath::Acos(1.5f), 0.f);
	EXPECT_FLOAT_EQ(FMath::Asin(-2.f), -HALF_PI);
	// Snaps to the nearest multiple: 1.4 cells round to 1, and -1.6 cells round to -2.
	EXPECT_FLOAT_EQ(FMath::GridSnap(14.f, 10.f), 10.f);
	EXPECT_FLOAT_EQ(FMath::GridSnap(-16.f, 10.f), -20.f);
	EXPECT_EQ(FMath::DivideAndRoundUp(10, 3), 4);
	EXPECT_TRUE(FMath::IsPowerOfTwo(64u));
	// 96 is 64 + 32, so two bits are set.
	EXPECT_FALSE(FMath::IsPowerOfTwo(96u));
	EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
	EXPECT_EQ(FMath::Sign(-3.f), -1.f);
	EXPECT_EQ(FMath::Wrap(370.f, 0.f, 360.f), 10.f);
	EXPECT_TRUE(FMath::IsNearlyEqual(1.f, 1.f + 1e-9f));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.f, 1.001f));
}

TEST(MathInterp, MovesTowardTarget)
{
	// A speed of zero means jump straight to the target, not stand still.
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 0.f), 10.f);
	// The step is the distance times delta time times speed, with that factor capped at 1: 10 *
	// 0.5 = 5. With a delta of 1 the factor 5 is capped, so the value lands on 10 without
	// overshooting.
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 0.1f, 5.f), 5.f);
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.f, 10.f, 1.f, 5.f), 10.f);
	// Here the step is a fixed 0.1 * 20 = 2 units in either direction. From 9 it would pass the
	// target, so it stops at 10.
	EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(0.f, 10.f, 0.1f, 20.f), 2.f);
	EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(9.f, 10.f, 0.1f, 20.f), 10.f);
	EXPECT_FLOAT_EQ(FMath::FInterpConstantTo(10.f, 0.f, 0.1f, 20.f), 8.f);

	EXPECT_TRUE(VecNear(FMath::VInterpTo(FVector(0, 0, 0), FVector(10, 0, 0), 0.1f, 5.f), FVector(5, 0, 0)));
	// The target is 50 away and the step is 5, a tenth of the way along the line, not 5 on each
	// axis.
	EXPECT_TRUE(VecNear(FMath::VInterpConstantTo(FVector(0, 0, 0), FVector(0, 30, 40), 1.f, 5.f), FVector(0, 3, 4)));

	// Rotators take the short way across +-180.
	const FRotator Stepped = FMath::RInterpTo(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.1f, 5.f);
	// The short way from 170 to -170 is +20, and half of that leads to 180.
	EXPECT_TRUE(RotNear(Stepped, FRotator(0, 180, 0)));
	const FRotator Constant = FMath::RInterpConstantTo(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.1f, 50.f);
	// The constant form allows 0.1 * 50 = 5 degrees, which ends at 175.
	EXPECT_TRUE(RotNear(Constant, FRotator(0, 175, 0)));

	const FQuat Half = FMath::QInterpTo(FQuat::Identity, FRotator(0, 90, 0).Quaternion(), 0.1f, 5.f);
	EXPECT_TRUE(RotNear(Half.Rotator(), FRotator(0, 45, 0)));

	EXPECT_FLOAT_EQ(FMath::Lerp(2.f, 4.f, 0.25f), 2.5f);
	EXPECT_TRUE(VecNear(FMath::Lerp(FVector(0, 0, 0), FVector(2, 4, 6), 0.5f), FVector(1, 2, 3)));
	// The arguments are start, start tangent, end, end tangent and alpha. With flat tangents the
	// curve is 3t^2 - 2t^3, so t = 0.5 gives 0.75 - 0.25 = 0.5.
	EXPECT_FLOAT_EQ(FMath::CubicInterp(0.f, 0.f, 1.f, 0.f, 0.5f), 0.5f);
	EXPECT_FLOAT_EQ(FMath::CubicInterp(0.f, 0.f, 1.f, 0.f, 1.f), 1.f);
}

TEST(MathRange, MappedRangeValues)
{
	struct FCase
	{
		// A range is held in a 2D vector, with X as its start and Y as its end. X may be the
		// larger one, which reverses the range.
		FVector2D In, Out;
		float Value, Clamped, Unclamped;
	};
	// A reversed range works through signed arithmetic: 2.5 in 10..0 is (2.5 - 10) / (0 - 10) =
	// 0.75. In the second row 15 is 1.5 of the way along, giving 150, or 100 once clamped.
	const FCase Cases[] = {
		{FVector2D(0, 10), FVector2D(0, 100), 5.f, 50.f, 50.f},
		{FVector2D(0, 10), FVector2D(0, 100), 15.f, 100.f, 150.f},
		{FVector2D(0, 10), FVector2D(0, 100), -5.f, 0.f, -50.f},
		{FVector2D(10, 0), FVector2D(0, 1), 2.5f, 0.75f, 0.75f},
		{FVector2D(0, 10), FVector2D(100, 0), 2.f, 80.f, 80.f},
		// Empty input range: 1 at or past the end, 0 before it.
		{FVector2D(5, 5), FVector2D(0, 1), 5.f, 1.f, 1.f},
		{FVector2D(5, 5), FVector2D(0, 1), 4.f, 0.f, 0.f},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.Value);
		EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueClamped(C.In, C.Out, C.Value), C.Clamped);
		EXPECT_FLOAT_EQ(FMath::GetMappedRangeValueUnclamped(C.In, C.Out, C.Value), C.Unclamped);
	}
	EXPECT_FLOAT_EQ(FMath::GetRangePct(2.f, 4.f, 3.f), 0.5f);
}

// ---------------------------------------------------------------------------
// Shared random generator

class MathRandTest : public ::testing::Test
{
protected:
	// The generator belongs to the process, not to the fixture. Reseeding keeps one test's draws
	// from changing the start of the next.
	void TearDown() override { FMath::RandInit(1); }
};

TEST_F(MathRandTest, MatchesClassicRuntimeSequence)
{
	FMath::RandInit(1);
	// Each draw multiplies the state by 214013, adds 2531011 and returns bits 16 to 30. From seed
	// 1 the state becomes 2745024, and 2745024 / 65536 is 41 whole.
	const int32 Expected[] = {41, 18467, 6334, 26500, 19169};
	for (int32 Value : Expected)
	{
		EXPECT_EQ(FMath::Rand(), Value);
	}

	// Reseeding restarts the sequence, and another seed gives another one.
	FMath::RandInit(1);
	EXPECT_EQ(FMath::Rand(), 41);
	FMath::RandInit(12345);
	const int32 First = FMath::Rand();
	FMath::RandInit(12345);
	EXPECT_EQ(FMath::Rand(), First);
	EXPECT_NE(First, 41);

	// Negative seeds are taken as their bit pattern.
	FMath::RandInit(-1);
	// As a 32-bit pattern -1 is 0xFFFFFFFF, so the wrapped product is minus 214013. Adding 2531011
	// gives 2316998, and the shift leaves 35.
	EXPECT_EQ(FMath::Rand(), int32((((0xFFFFFFFFu * 214013u) + 2531011u) >> 16) & 0x7FFF));
}

TEST_F(MathRandTest, StaysInRange)
{
	// The fixed seed makes the run repeatable. There are 32768 possible values, so 200000 draws
	// are enough to reach both ends.
	FMath::RandInit(7);
	int32 Lowest = MAX_int32, Highest = MIN_int32;
	for (int32 i = 0; i < 200000; ++i)
	{
		const int32 V = FMath::Rand();
		Lowest = FMath::Min(Lowest, V);
		Highest = FMath::Max(Highest, V);
		const float F = FMath::FRand();
		ASSERT_GE(F, 0.f);
		// The upper bound is inclusive here, unlike SRand and FRandomStream below, which stay
		// under 1.
		ASSERT_LE(F, 1.f);
	}
	EXPECT_EQ(Lowest, 0);
	EXPECT_EQ(Highest, FMath::RandMax);
}

TEST_F(MathRandTest, RandRangeIsInclusiveAndSafeOnFullSpan)
{
	FMath::RandInit(3);
	bool Seen[4] = {};
	for (int32 i = 0; i < 1000; ++i)
	{
		const int32 V = FMath::RandRange(0, 3);
		ASSERT_GE(V, 0);
		ASSERT_LE(V, 3);
		// The assertions above also keep this index inside the array.
		Seen[V] = true;
	}
	EXPECT_TRUE(Seen[0] && Seen[1] && Seen[2] && Seen[3]);

	bool bNegative = false, bPositive = false;
	for (int32 i = 0; i < 5000; ++i)
	{
		// The full span holds 2^32 values, a count that wraps to 0 in 32 bits. Seeing both signs
		// shows that the span did not collapse.
		const int32 V = FMath::RandRange(MIN_int32, MAX_int32);
		bNegative |= V < 0;
		bPositive |= V > 0;
	}
	EXPECT_TRUE(bNegative && bPositive);
	for (int32 i = 0; i < 100; ++i)
	{
		// At the top of the range the offset added to the minimum must stay at 0 or 1, or the sum
		// would overflow.
		const int32 V = FMath::RandRange(MAX_int32 - 1, MAX_int32);
		EXPECT_TRUE(V == MAX_int32 - 1 || V == MAX_int32);
	}

	EXPECT_EQ(FMath::RandRange(5, 5), 5);
	// A reversed range gives its first argument instead of a value in between, and a helper limit
	// of 0 gives 0.
	EXPECT_EQ(FMath::RandRange(7, 3), 7);
	EXPECT_EQ(FMath::RandHelper(0), 0);
	const float F = FMath::FRandRange(-2.f, -1.f);
	EXPECT_TRUE(F >= -2.f && F <= -1.f);
}

TEST_F(MathRandTest, ConcurrentDrawsConsumeEachStateOnce)
{
	constexpr int32 NumThreads = 8;
	constexpr int32 PerThread = 5000;

	FMath::RandInit(99);
	// One thread draws the reference first: 8 * 5000 = 40000 values from the same seed.
	std::vector<int32> Expected(NumThreads * PerThread);
	for (int32& V : Expected)
	{
		V = FMath::Rand();
	}

	FMath::RandInit(99);
	std::vector<std::vector<int32>> Drawn(NumThreads);
	std::vector<std::thread> Threads;
	for (int32 t = 0; t < NumThreads; ++t)
	{
		// Drawn already has its final size and each thread fills its own inner vector, so the
		// generator is the one thing the threads contend for. The index t is copied because the
		// loop keeps changing it.
		Threads.emplace_back([&Drawn, t] {
			Drawn[t].reserve(PerThread);
			for (int32 i = 0; i < PerThread; ++i)
			{
				Drawn[t].push_back(FMath::Rand());
			}
		});
	}
	for (std::thread& T : Threads)
	{
		T.join();
	}

	std::vector<int32> All;
	for (const std::vector<int32>& D : Drawn)
	{
		All.insert(All.end(), D.begin(), D.end());
	}
	// How the threads interleave is not fixed, so compare the sorted values. A state handed out
	// twice or skipped would change the collection.
	std::sort(All.begin(), All.end());
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(All, Expected);
}

TEST_F(MathRandTest, UnitVectorsAndSeparateFloatGenerator)
{
	FMath::RandInit(5);
	for (int32 i = 0; i < 1000; ++i)
	{
		ASSERT_NEAR(FMath::VRand().Size(), 1.f, 1e-5f);
	}
	const FVector Dir(0, 0, 1);
	for (int32 i = 0; i < 200; ++i)
	{
		const FVector V = FMath::VRandCone(Dir, FMath::DegreesToRadians(10.f));
		ASSERT_NEAR(V.Size(), 1.f, 1e-4f);
		// For unit vectors the dot product is the cosine of the angle between them, so staying
		// within 10 degrees means at least cos(10), about 0.985. The small margin is for rounding.
		ASSERT_GE(V | Dir, FMath::Cos(FMath::DegreesToRadians(10.f)) - 1e-4f);
	}

	// SRand is its own stream: drawing from Rand does not move it.
	FMath::SRandInit(42);
	const float A = FMath::SRand();
	FMath::SRandInit(42);
	FMath::Rand();
	EXPECT_EQ(FMath::SRand(), A);
	for (int32 i = 0; i < 1000; ++i)
	{
		const float S = FMath::SRand();
		ASSERT_GE(S, 0.f);
		ASSERT_LT(S, 1.f);
	}
}

// ---------------------------------------------------------------------------
// Random stream

TEST(MathRandomStream, DeterministicPerSeed)
{
	FRandomStream Zero(0);
	EXPECT_EQ(Zero.GetUnsignedInt(), 907633515u);
	EXPECT_EQ(Zero.GetUnsignedInt(), 2641306770u);
	EXPECT_EQ(Zero.GetUnsignedInt(), 4111285669u);
	// The state after a draw is the number just returned, read as signed: 4111285669 - 2^32 =
	// -183681627. Starting a stream from it would continue the sequence.
	EXPECT_EQ(Zero.GetCurrentSeed(), int32(4111285669u));

	// One stream is seeded by its constructor and the other by Initialize. They stay in step only
	// while both make the same calls in the same order.
	FRandomStream A(1234), B;
	B.Initialize(1234);
	for (int32 i = 0; i < 100; ++i)
	{
		ASSERT_EQ(A.FRand(), B.FRand());
		ASSERT_EQ(A.RandRange(-50, 50), B.RandRange(-50, 50));
	}
	// Reset goes back to the initial seed, not to the current state, so A again matches a newly
	// initialized stream.
	A.Reset();
	B.Initialize(1234);
	EXPECT_EQ(A.GetUnsignedInt(), B.GetUnsignedInt());
	EXPECT_EQ(A.GetInitialSeed(), 1234);

	// Neighbouring seeds must already differ in their first draw.
	FRandomStream C(1235);
	B.Reset();
	EXPECT_NE(C.GetUnsignedInt(), B.GetUnsignedInt());
}

TEST(MathRandomStream, FractionIsHalfOpen)
{
	// This seed's next state is all ones: the largest fraction the stream can give.
	FRandomStream Top(1933857988);
	const float Largest = Top.FRand();
	EXPECT_LT(Largest, 1.f);
	// 8388608 is 2^23, so the fraction moves in steps of 2^-23 and the largest lies one step below
	// 1.
	EXPECT_EQ(Largest, 1.f - 1.f / 8388608.f);

	FRandomStream S(77);
	for (int32 i = 0; i < 100000; ++i)
	{
		const float F = S.FRand();
		ASSERT_GE(F, 0.f);
		ASSERT_LT(F, 1.f);
	}
}

TEST(MathRandomStream, RangesAndVectors)
{
	FRandomStream S(2024);
	bool Seen[3] = {};
	for (int32 i = 0; i < 500; ++i)
	{
		const int32 V = S.RandRange(-1, 1);
		ASSERT_TRUE(V >= -1 && V <= 1);
		// Shifts -1..1 to the indices 0..2; the assertion above guards the bounds.
		Seen[V + 1] = true;
	}
	EXPECT_TRUE(Seen[0] && Seen[1] && Seen[2]);

	bool bNegative = false, bPositive = false;
	for (int32 i = 0; i < 2000; ++i)
	{
		const int32 V = S.RandRange(MIN_int32, MAX_int32);
		bNegative |= V < 0;
		bPositive |= V > 0;
	}
	EXPECT_TRUE(bNegative && bPositive);
	EXPECT_EQ(S.RandRange(9, 2), 9);

	for (int32 i = 0; i < 500; ++i)
	{
		ASSERT_NEAR(S.GetUnitVector().Size(), 1.f, 1e-5f);
		const float F = S.FRandRange(3.f, 4.f);
		// The half-open fraction carries over to the range, so 4 itself is excluded.
		ASSERT_TRUE(F >= 3.f && F < 4.f);
	}
}

// ---------------------------------------------------------------------------
// Vectors

TEST(MathVector, NormalsOfShortVectorsAreZero)
{
	EXPECT_EQ(FVector::ZeroVector.GetSafeNormal(), FVector::ZeroVector);
	// The squared length is 1e-10, small enough to be treated as zero. Dividing by such a length
	// would magnify rounding noise into a direction.
	EXPECT_EQ(FVector(1e-5f, 0, 0).GetSafeNormal(), FVector::ZeroVector);
	// The 2D form drops Z before measuring, so a vertical vector has nothing left to normalize.
	// For (3, 4, 9) the length is 5 and the result is (0.6, 0.8, 0).
	EXPECT_EQ(FVector(0, 0, 5).GetSafeNormal2D(), FVector::ZeroVector);
	EXPECT_EQ(FVector2D(0, 0).GetSafeNormal(), FVector2D(0, 0));
	EXPECT_TRUE(VecNear(FVector(3, 0, 4).GetSafeNormal(), FVector(0.6f, 0, 0.8f), 1e-6f));
	EXPECT_TRUE(VecNear(FVector(3, 4, 9).GetSafeNormal2D(), FVector(0.6f, 0.8f, 0), 1e-6f));

	FVector Zero(0, 0, 0);
	// Normalize reports failure through its return value and leaves the vector as it was, while
	// GetSafeNormal gives the zero vector.
	EXPECT_FALSE(Zero.Normalize());
	EXPECT_EQ(Zero, FVector::ZeroVector);
	FVector V(0, -2, 0);
	EXPECT_TRUE(V.Normalize());
	EXPECT_EQ(V, FVector(0, -1, 0));
	EXPECT_TRUE(V.IsNormalized());
	EXPECT_FALSE(FVector(0, 0, 0).ContainsNaN());
	EXPECT_TRUE(FVector(0, std::numeric_limits<float>::quiet_NaN(), 0).ContainsNaN());
}

TEST(MathVector, ProductsAndProjections)
{
	const FVector X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
	// The operator ^ is the cross product and | the dot product. Both bind more loosely than + and
	// == in C++, so larger expressions need parentheses.
	EXPECT_EQ(X ^ Y, Z);
	EXPECT_EQ(Y ^ Z, X);
	EXPECT_EQ(FVector::CrossProduct(Z, X), Y);
	// 1 * 4 - 2 * 5 + 3 * 6 = 12.
	EXPECT_EQ(FVector(1, 2, 3) | FVector(4, -5, 6), 12.f);
	EXPECT_EQ(2.f * FVector(1, 2, 3), FVector(2, 4, 6));
	EXPECT_EQ(FVector(2, 4, 6) / 2.f, FVector(1, 2, 3));
	EXPECT_EQ(-FVector(1, -2, 3), FVector(-1, 2, -3));
	EXPECT_EQ(FVector(1, 2, 3) * FVector(2, 2, 2), FVector(2, 4, 6));

	EXPECT_FLOAT_EQ(FVector::Dist(FVector(1, 1, 1), FVector(4, 5, 1)), 5.f);
	EXPECT_FLOAT_EQ(FVector::DistSquared(FVector(0, 0, 0), FVector(1, 2, 2)), 9.f);
	// The 2D distance ignores the 200 units between the heights.
	EXPECT_FLOAT_EQ(FVector::Dist2D(FVector(0, 0, 100), FVector(3, 4, -100)), 5.f);
	EXPECT_FLOAT_EQ(FVector(3, 4, 12).Size2D(), 5.f);

	// ProjectOnTo divides by the squared length of the target, so a target of length 10 works.
	// ProjectOnToNormal leaves that out and needs a unit vector.
	EXPECT_TRUE(VecNear(FVector(2, 3, 4).ProjectOnTo(FVector(0, 0, 10)), FVector(0, 0, 4)));
	EXPECT_TRUE(VecNear(FVector(2, 3, 4).ProjectOnToNormal(FVector(0, 1, 0)), FVector(0, 3, 0)));
	EXPECT_TRUE(VecNear(FVector::VectorPlaneProject(FVector(2, 3, 4), FVector(0, 0, 1)), FVector(2, 3, 0)));
	// The argument is the normal of the mirror plane: twice the component along it is subtracted,
	// so Y goes from -1 to -1 + 2 = 1.
	EXPECT_TRUE(VecNear(FVector(1, -1, 0).MirrorByVector(FVector(0, 1, 0)), FVector(1, 1, 0)));
	EXPECT_TRUE(VecNear(FVector(1, 0, 0).RotateAngleAxis(90.f, FVector(0, 0, 1)), FVector(0, 1, 0)));
	EXPECT_NEAR(FVector(1, 1, 5).CosineAngle2D(FVector(1, 0, -3)), UE_INV_SQRT_2, 1e-6f);

	// The length is 50, so every component is scaled by 0.2. A vector within the limit is returned
	// unchanged, as the next check shows.
	EXPECT_TRUE(VecNear(FVector(30, 40, 0).GetClampedToMaxSize(10.f), FVector(6, 8, 0)));
	EXPECT_EQ(FVector(1, 1, 0).GetClampedToMaxSize(10.f), FVector(1, 1, 0));
	// The 2D form measures and scales X and Y alone; Z stays at 99.
	EXPECT_TRUE(VecNear(FVector(30, 40, 99).GetClampedToMaxSize2D(5.f), FVector(3, 4, 99)));
	EXPECT_TRUE(VecNear(FVector(0, 0, 1).GetClampedToSize(2.f, 3.f), FVector(0, 0, 2)));
	EXPECT_EQ(FVector(5, -7, 1).BoundToCube(2.f), FVector(2, -2, 1));
	EXPECT_EQ(FVector(-3, 2, -1).GetAbs(), FVector(3, 2, 1));
	// GetMax and GetMin keep signs, so -3 is the minimum here, while GetAbsMax goes by magnitude
	// and gives 3.
	EXPECT_EQ(FVector(-3, 2, -1).GetMax(), 2.f);
	EXPECT_EQ(FVector(-3, 2, -1).GetMin(), -3.f);
	EXPECT_EQ(FVector(-3, 2, -1).GetAbsMax(), 3.f);
	FVector C(1, 2, 3);
	C[2] = 9.f;
	EXPECT_EQ(C.Component(2), 9.f);
	EXPECT_EQ(FVector::UpVector ^ FVector::ForwardVector, FVector::RightVector);
}

TEST(MathVector, TwoDimensional)
{
	// In two dimensions the cross product is the single number X1 * Y2 - Y1 * X2, positive when
	// the second vector lies on the +Y side of +X.
	EXPECT_EQ(FVector2D(1, 0) ^ FVector2D(0, 1), 1.f);
	EXPECT_EQ(FVector2D(2, 3) | FVector2D(4, 5), 23.f);
	EXPECT_TRUE(FVector2D(1, 0).GetRotated(90.f).Equals(FVector2D(0, 1)));
	EXPECT_EQ(FVector2D(FVector(7, 8, 9)), FVector2D(7, 8));
	// IntPoint rounds to the nearest integer, whereas building an FIntVector from a vector
	// truncates, as a later test checks.
	EXPECT_EQ(FVector2D(2.6f, -2.6f).IntPoint(), FIntPoint(3, -3));
	EXPECT_FLOAT_EQ(FVector2D::Distance(FVector2D(0, 0), FVector2D(3, 4)), 5.f);
}

TEST(MathVector, HashesFollowEquality)
{
	EXPECT_EQ(GetTypeHash(FVector(1, 2, 3)), GetTypeHash(FVector(1, 2, 3)));
	// Negative and positive zero compare equal but have different bits. Their hashes must agree,
	// or a hashed container could miss an equal key.
	EXPECT_EQ(GetTypeHash(FVector(0.f, -0.f, 0.f)), GetTypeHash(FVector(0.f, 0.f, 0.f)));
	EXPECT_NE(GetTypeHash(FVector(1, 2, 3)), GetTypeHash(FVector(3, 2, 1)));
	EXPECT_NE(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(2, 1)));
	EXPECT_NE(GetTypeHash(FIntVector(1, 2, 3)), GetTypeHash(FIntVector(1, 3, 2)));
	EXPECT_EQ(GetTypeHash(FColor(1, 2, 3, 4)), FColor(1, 2, 3, 4).DWColor());
}

TEST(MathVector, IntegerVectors)
{
	EXPECT_EQ(FIntPoint(1, 2) + FIntPoint(3, 4), FIntPoint(4, 6));
	EXPECT_EQ(FIntPoint(3, 4).Size(), 5);
	EXPECT_EQ(FIntPoint::DivideAndRoundUp(FIntPoint(10, 9), 3), FIntPoint(4, 3));
	EXPECT_EQ(FIntPoint::NoneValue, FIntPoint(INDEX_NONE, INDEX_NONE));
	// Truncation goes toward zero on both sides: 1.9 gives 1 and -1.9 gives -1.
	EXPECT_EQ(FIntVector(FVector(1.9f, -1.9f, 0.5f)), FIntVector(1, -1, 0));
	EXPECT_EQ(FVector(FIntVector(1, 2, 3)), FVector(1, 2, 3));
	EXPECT_EQ(FIntVector(1, 5, 3).GetMax(), 5);
}

// ---------------------------------------------------------------------------
// Quaternions

TEST(MathQuat, ProductAppliesRightOperandFirst)
{
	const FQuat Yaw = FRotator(0, 90, 0).Quaternion();
	const FQuat Pitch = FRotator(90, 0, 0).Quaternion();
	const FVector V(1, 0, 0);

	// Pitch first (X -> Z), then yaw leaves Z alone.
	EXPECT_TRUE(VecNear((Yaw * Pitch).RotateVector(V), FVector(0, 0, 1)));
	// Yaw first (X -> Y), then pitch leaves Y alone.
	EXPECT_TRUE(VecNear((Pitch * Yaw).RotateVector(V), FVector(0, 1, 0)));
	// An oblique vector shows the same order where no axis happens to stay in place.
	EXPECT_TRUE(VecNear((Yaw * Pitch).RotateVector(FVector(3, -2, 7)), Yaw.RotateVector(Pitch.RotateVector(FVector(3, -2, 7)))));
	EXPECT_TRUE(VecNear((Yaw * Pitch) * V, FVector(0, 0, 1)));

	// A rotator's quaternion is yaw * pitch * roll.
	const FRotator R(30, 60, 45);
	const FQuat Composed = FRotator(0, 60, 0).Quaternion() * FRotator(30, 0, 0).Quaternion() * FRotator(0, 0, 45).Quaternion();
	// With the right operand acting first, yaw * pitch * roll means that roll is applied before
	// pitch, and pitch before yaw.
	EXPECT_TRUE(Composed.Equals(R.Quaternion(), 1e-5f));
}

TEST(MathQuat, AxisAngleAndInverse)
{
	const FVector Axis = FVector(1, 2, -2).GetSafeNormal();
	// The angle is in radians. At 1.2, below pi, the same axis and angle come back instead of the
	// opposite axis with the rest of the turn.
	const FQuat Q(Axis, 1.2f);
	EXPECT_TRUE(Q.IsNormalized());
	FVector OutAxis;
	float OutAngle;
	Q.ToAxisAndAngle(OutAxis, OutAngle);
	EXPECT_TRUE(VecNear(OutAxis, Axis, 1e-5f));
	EXPECT_NEAR(OutAngle, 1.2f, 1e-5f);
	EXPECT_NEAR(Q.GetAngle(), 1.2f, 1e-5f);

	// Positive angle about +Z turns X to Y, as yaw does.
	EXPECT_TRUE(FQuat(FVector(0, 0, 1), HALF_PI).Equals(FRotator(0, 90, 0).Quaternion(), 1e-6f));

	const FVector P(4, -1, 2);
	EXPECT_TRUE(VecNear(Q.Inverse().RotateVector(Q.RotateVector(P)), P));
	EXPECT_TRUE(VecNear(Q.UnrotateVector(Q.RotateVector(P)), P));
	EXPECT_TRUE((Q * Q.Inverse()).Equals(FQuat::Identity, 1e-6f));
	// Negating all four components describes the same rotation, and Equals accepts either sign.
	EXPECT_TRUE(Q.Equals(-Q));
	EXPECT_NEAR(FQuat::Identity.AngularDistance(Q), 1.2f, 1e-4f);

	FQuat Unnormalized(0, 0, 2, 2);
	EXPECT_FALSE(Unnormalized.IsNormalized());
	Unnormalized.Normalize();
	EXPECT_TRUE(Unnormalized.IsNormalized());
	FQuat Tiny(0, 0, 0, 0);
	Tiny.Normalize();
	// A zero quaternion has no direction to scale, so normalizing it falls back to the identity.
	EXPECT_EQ(Tiny, FQuat::Identity);

	EXPECT_TRUE(VecNear(Q.GetAxisX(), Q.RotateVector(FVector::ForwardVector)));
	EXPECT_TRUE(VecNear(Q.GetRightVector(), Q.RotateVector(FVector::RightVector)));
	EXPECT_TRUE(VecNear(Q.GetUpVector(), Q.RotateVector(FVector::UpVector)));
}

TEST(MathQuat, FindBetween)
{
	struct FCase
	{
		FVector A, B;
	};
	// The opposite pairs are the hard ones: their cross product is zero, so it cannot supply the
	// axis of the half turn. The other rows cover unequal lengths and vectors that already point
	// the same way.
	const FCase Cases[] = {
		{FVector(1, 0, 0), FVector(0, 1, 0)},
		{FVector(0, 0, 1), FVector(1, 1, 0)},
		{FVector(1, 2, 3), FVector(-3, 1, 0.5f)},
		{FVector(1, 0, 0), FVector(-1, 0, 0)},
		{FVector(0, 0, 2), FVector(0, 0, -5)},
		{FVector(0, 1, 0), FVector(0, 3, 0)},
	};
	for (const FCase& C : Cases)
	{
		const FQuat Q = FQuat::FindBetweenVectors(C.A, C.B);
		EXPECT_TRUE(Q.IsNormalized());
		// A rotation cannot change length, so both sides are normalized before they are compared.
		EXPECT_TRUE(VecNear(Q.RotateVector(C.A.GetSafeNormal()), C.B.GetSafeNormal()));
		const FQuat N = FQuat::FindBetweenNormals(C.A.GetSafeNormal(), C.B.GetSafeNormal());
		EXPECT_TRUE(VecNear(N.RotateVector(C.A.GetSafeNormal()), C.B.GetSafeNormal()));
	}
}

TEST(MathQuat, SlerpTakesShortestPath)
{
	const FQuat A = FQuat::Identity;
	const FQuat B = FRotator(0, 90, 0).Quaternion();
	EXPECT_TRUE(RotNear(FQuat::Slerp(A, B, 0.5f).Rotator(), FRotator(0, 45, 0)));
	EXPECT_TRUE(FQuat::Slerp(A, B, 0.f).Equals(A));
	EXPECT_TRUE(FQuat::Slerp(A, B, 1.f).Equals(B));
	// The same rotation written as -B: still the short way.
	EXPECT_TRUE(RotNear(FQuat::Slerp(A, -B, 0.5f).Rotator(), FRotator(0, 45, 0)));
	// FastLerp blends the components in a straight line and the result is shorter than 1, so it is
	// normalized before its angles are read.
	EXPECT_TRUE(RotNear(FQuat::FastLerp(A, B, 0.5f).GetNormalized().Rotator(), FRotator(0, 45, 0)));
}

// ---------------------------------------------------------------------------
// Matrices and transforms

TEST(MathMatrix, ProductAppliesLeftOperandFirst)
{
	const FMatrix Rot = FRotationMatrix(FRotator(0, 90, 0));
	const FMatrix Move = FTranslationMatrix(FVector(100, 0, 0));
	const FVector P(1, 0, 0);

	// Matrix products run left to right, the reverse of quaternions. Turning first takes (1, 0, 0)
	// to (0, 1, 0) and then to (100, 1, 0); moving first gives (101, 0, 0), which turns into (0,
	// 101, 0).
	EXPECT_TRUE(VecNear((Rot * Move).TransformPosition(P), FVector(100, 1, 0)));
	EXPECT_TRUE(VecNear((Move * Rot).TransformPosition(P), FVector(0, 101, 0)));
	// Vectors are directions, so the translation does not apply to them.
	EXPECT_TRUE(VecNear((Rot * Move).TransformVector(P), FVector(0, 1, 0)));
	EXPECT_TRUE(VecNear((Rot * Move).GetOrigin(), FVector(100, 0, 0)));
	EXPECT_TRUE(VecNear(FScaleMatrix(FVector(2, 3, 4)).TransformPosition(FVector(1, 1, 1)), FVector(2, 3, 4)));
	EXPECT_EQ(FMatrix::Identity * Rot, Rot);
	// W = 0 marks a direction and cancels the translation row in the full four-component product
	// as well.
	const FVector4 H = Move.TransformFVector4(FVector4(1, 2, 3, 0));
	EXPECT_EQ(FVector(H), FVector(1, 2, 3));
}

TEST(MathMatrix, InverseDeterminantAndAxes)
{
	const FMatrix M = FScaleMatrix(FVector(2, -3, 0.5f)) * FRotationTranslationMatrix(FRotator(20, -40, 75), FVector(5, -6, 7));
	// Rotation and translation leave the determinant alone, so it is the product of the scales: 2
	// * -3 * 0.5 = -3. The negative sign means that the matrix mirrors.
	EXPECT_NEAR(M.Determinant(), -3.f, 1e-4f);
	EXPECT_TRUE(MatNear(M * M.Inverse(), FMatrix::Identity));
	EXPECT_TRUE(MatNear(M.Inverse() * M, FMatrix::Identity));
	EXPECT_TRUE(VecNear(M.InverseTransformPosition(M.TransformPosition(FVector(1, 2, 3))), FVector(1, 2, 3)));
	// Transposing only moves elements, so no tolerance is needed.
	EXPECT_TRUE(MatNear(M.GetTransposed().GetTransposed(), M, 0.f));

	const FMatrix Singular = FScaleMatrix(FVector(1, 0, 1));
	EXPECT_EQ(Singular.Determinant(), 0.f);
	// Scaling Y by zero flattens space and cannot be undone. Inverse answers with the identity, so
	// a caller who must tell the cases apart has to check the determinant.
	EXPECT_EQ(Singular.Inverse(), FMatrix::Identity);

	const FMatrix Scaled = FScaleRotationTranslationMatrix(FVector(2, 3, 4), FRotator(10, 20, 30), FVector(1, 1, 1));
	EXPECT_TRUE(VecNear(Scaled.GetScaleVector(), FVector(2, 3, 4)));
	EXPECT_TRUE(RotNear(Scaled.GetMatrixWithoutScale().Rotator(), FRotator(10, 20, 30)));
	// Removing the scale keeps the translation, so the result equals a matrix built without scale
	// from the start.
	EXPECT_TRUE(MatNear(Scaled.GetMatrixWithoutScale(), FRotationTranslationMatrix(FRotator(10, 20, 30), FVector(1, 1, 1))));
	EXPECT_TRUE(MatNear(FInverseRotationMatrix(FRotator(10, 20, 30)), FRotationMatrix(FRotator(10, 20, 30)).Inverse()));
	EXPECT_TRUE(VecNear(Scaled.GetUnitAxis(EAxis::Y), FRotator(10, 20, 30).RotateVector(FVector(0, 1, 0))));
}

TEST(MathMatrix, MakeFromAxes)
{
	const FVector Dir = FVector(2, -1, 3).GetSafeNormal();
	const FMatrix FromX = FRotationMatrix::MakeFromX(Dir);
	EXPECT_TRUE(VecNear(FromX.GetScaledAxis(EAxis::X), Dir));
	EXPECT_TRUE(RotNear(FromX.Rotator(), Dir.Rotation()));
	EXPECT_NEAR(FromX.Determinant(), 1.f, 1e-5f);

	// Neither of unit length nor perpendicular to Dir, so the makers have to straighten it
	// themselves.
	const FVector Up = FVector(0.3f, 0.2f, 1.f);
	const FMatrix Makers[] = {
		FRotationMatrix::MakeFromXZ(Dir, Up), FRotationMatrix::MakeFromXY(Dir, Up), FRotationMatrix::MakeFromYX(Dir, Up),
		FRotationMatrix::MakeFromYZ(Dir, Up), FRotationMatrix::MakeFromZX(Dir, Up), FRotationMatrix::MakeFromZY(Dir, Up),
		FRotationMatrix::MakeFromY(Dir), FRotationMatrix::MakeFromZ(Dir), FRotationMatrix::MakeFromX(FVector(0, 0, 1)),
		FRotationMatrix::MakeFromXZ(FVector(0, 0, 1), FVector(0, 0, 1)),
	};
	for (const FMatrix& M : Makers)
	{
		// Orthonormal and right-handed: a pure rotation.
		EXPECT_TRUE(MatNear(M * M.GetTransposed(), FMatrix::Identity));
		// The transpose check above would also pass for a mirrored basis; a determinant of +1
		// rules that out.
		EXPECT_NEAR(M.Determinant(), 1.f, 1e-5f);
	}
	const FMatrix XZ = FRotationMatrix::MakeFromXZ(Dir, Up);
	// The first named axis is matched exactly and the second just as closely as a right angle
	// allows, so Z merely leans toward Up.
	EXPECT_GT(XZ.GetScaledAxis(EAxis::Z) | Up, 0.f);
	EXPECT_TRUE(VecNear(FRotationMatrix::MakeFromZX(Dir, Up).GetScaledAxis(EAxis::Z), Dir));
}

TEST(MathTransform, ProductAppliesLeftOperandFirst)
{
	const FTransform Rot(FRotator(0, 90, 0));
	const FTransform Move(FVector(100, 0, 0));
	const FVector P(1, 0, 0);

	EXPECT_TRUE(VecNear((Rot * Move).TransformPosition(P), FVector(100, 1, 0)));
	EXPECT_TRUE(VecNear((Move * Rot).TransformPosition(P), FVector(0, 101, 0)));

	// Scale, rotation and translation together; the product agrees with the matrix product.
	const FTransform A(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2, 2, 2));
	// The scales of A and B are uniform. A turned non-uniform scale would produce shear, which
	// separate rotation, translation and scale parts cannot hold.
	const FTransform B(FRotator(-40, 50, 5), FVector(-7, 8, 9), FVector(0.5f, 0.5f, 0.5f));
	const FVector Q(3, -4, 5);
	EXPECT_TRUE(VecNear((A * B).TransformPosition(Q), B.TransformPosition(A.TransformPosition(Q))));
	EXPECT_TRUE(MatNear((A * B).ToMatrixWithScale(), A.ToMatrixWithScale() * B.ToMatrixWithScale()));
	EXPECT_TRUE(VecNear(A.ToMatrixWithScale().TransformPosition(Q), A.TransformPosition(Q)));
	// The NoScale pair leaves out the factor 2 but still rotates and translates.
	EXPECT_TRUE(VecNear(A.ToMatrixNoScale().TransformPosition(Q), A.TransformPositionNoScale(Q)));

	// Negative scale goes through the matrix path and still composes correctly.
	const FTransform Mirrored(FRotator(0, 30, 0), FVector(5, 0, 0), FVector(-1, 1, 1));
	EXPECT_TRUE(VecNear((Mirrored * B).TransformPosition(Q), B.TransformPosition(Mirrored.TransformPosition(Q))));
	EXPECT_TRUE(VecNear((B * Mirrored).TransformPosition(Q), Mirrored.TransformPosition(B.TransformPosition(Q))));

	FTransform C = A;
	C *= B;
	EXPECT_TRUE(C.Equals(A * B));
	EXPECT_TRUE((A * FTransform::Identity).Equals(A));
}

TEST(MathTransform, InverseRoundTrips)
{
	// Again uniform scales, so that the inverse can itself be written as a transform.
	const FTransform Cases[] = {
		FTransform(FRotator(10, 20, 30), FVector(1, 2, 3)),
		FTransform(FRotator(-80, 170, -45), FVector(-100, 50, 25), FVector(3, 3, 3)),
		FTransform(FQuat(FVector(0, 1, 0), 2.f), FVector(0, 0, -10), FVector(0.25f, 0.25f, 0.25f)),
	};
	const FVector P(7, -3, 11);
	for (const FTransform& T : Cases)
	{
		EXPECT_TRUE(T.IsValid());
		// The tolerance is wider than the default because the coordinates reach the hundreds after
		// scaling and moving, which costs float precision.
		EXPECT_TRUE(VecNear(T.Inverse().TransformPosition(T.TransformPosition(P)), P, 1e-3f));
		EXPECT_TRUE(VecNear(T.InverseTransformPosition(T.TransformPosition(P)), P, 1e-3f));
		EXPECT_TRUE(VecNear(T.InverseTransformVector(T.TransformVector(P)), P, 1e-3f));
		EXPECT_TRUE(VecNear(T.InverseTransformPositionNoScale(T.TransformPositionNoScale(P)), P, 1e-3f));
		EXPECT_TRUE((T * T.Inverse()).Equals(FTransform::Identity, 1e-4f));
		EXPECT_TRUE(MatNear(T.Inverse().ToMatrixWithScale(), T.ToMatrixWithScale().Inverse(), 1e-4f));
		EXPECT_TRUE(FTransform(T.ToMatrixWithScale()).Equals(T, 1e-4f));
	}

	// Non-uniform scale: the inverse-transform functions are still exact.
	const FTransform NonUniform(FRotator(15, -60, 20), FVector(4, 5, 6), FVector(1, 2, 4));
	EXPECT_TRUE(VecNear(NonUniform.InverseTransformPosition(NonUniform.TransformPosition(P)), P, 1e-3f));

	const FTransform Parent(FRotator(0, 45, 0), FVector(10, 0, 0), FVector(2, 2, 2));
	const FTransform Child(FRotator(5, 10, 15), FVector(1, 2, 3), FVector(1, 1, 1));
	const FTransform Relative = Child.GetRelativeTransform(Parent);
	// The relative transform is Child followed by the inverse of Parent, so applying Parent after
	// it gives Child back.
	EXPECT_TRUE((Relative * Parent).Equals(Child, 1e-4f));
	EXPECT_TRUE(Parent.GetRelativeTransformReverse(Child).Equals(Parent.Inverse() * Child, 1e-4f));

	// Zero scale does not divide by zero.
	const FTransform Flat(FQuat::Identity, FVector(1, 1, 1), FVector(0, 1, 1));
	// Subtracting the translation leaves (4, 4, 4). The zero scale on X is given a reciprocal of
	// 0, so that component becomes 0 instead of infinity.
	EXPECT_EQ(Flat.InverseTransformPosition(FVector(5, 5, 5)), FVector(0, 4, 4));
}

TEST(MathTransform, AccessorsBlendAndValidity)
{
	FTransform T(FRotator(0, 90, 0), FVector(1, 2, 3), FVector(2, 2, 2));
	EXPECT_TRUE(RotNear(T.Rotator(), FRotator(0, 90, 0)));
	EXPECT_EQ(T.GetLocation(), FVector(1, 2, 3));
	T.AddToTranslation(FVector(1, 0, 0));
	EXPECT_EQ(T.GetTranslation(), FVector(2, 2, 3));
	EXPECT_TRUE(VecNear(T.GetUnitAxis(EAxis::X), FVector(0, 1, 0)));
	// GetScaledAxis keeps the scale of 2 that GetUnitAxis leaves out.
	EXPECT_TRUE(VecNear(T.GetScaledAxis(EAxis::X), FVector(0, 2, 0)));
	EXPECT_TRUE(VecNear(T.TransformVectorNoScale(FVector(1, 0, 0)), FVector(0, 1, 0)));

	FTransform Blended;
	// The first operand has unit scale, so halfway to 3 is 2. The rotation is blended as well,
	// from 0 to 45 degrees of yaw.
	Blended.Blend(FTransform(FVector(0, 0, 0)), FTransform(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(3, 3, 3)), 0.5f);
	EXPECT_TRUE(VecNear(Blended.GetLocation(), FVector(5, 0, 0)));
	EXPECT_TRUE(VecNear(Blended.GetScale3D(), FVector(2, 2, 2)));
	EXPECT_TRUE(RotNear(Blended.Rotator(), FRotator(0, 45, 0)));

	EXPECT_TRUE(FTransform::Identity.IsValid());
	FTransform Bad;
	Bad.SetLocation(FVector(std::numeric_limits<float>::quiet_NaN(), 0, 0));
	EXPECT_FALSE(Bad.IsValid());
	// Repair the location first, so that the quaternion of length 2 is the sole reason for the
	// next failure.
	Bad.SetLocation(FVector(0, 0, 0));
	Bad.SetRotation(FQuat(0, 0, 0, 2));
	EXPECT_FALSE(Bad.IsValid());
}

// ---------------------------------------------------------------------------
// Boxes and planes

TEST(MathBox, GrowsFromInvalid)
{
	FBox Box(ForceInit);
	EXPECT_FALSE(Box.IsValid);
	// Adding an empty box must not make this one valid, or its placeholder corners would count as
	// real points.
	Box += FBox(ForceInit);
	EXPECT_FALSE(Box.IsValid);

	// The first point becomes the whole box: the origin of the empty box is not kept.
	Box += FVector(1, 2, 3);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector(1, 2, 3));
	EXPECT_EQ(Box.Max, FVector(1, 2, 3));
	// Each axis grows on its own: X reaches down to -1, Y up to 5 and Z down to 2.
	Box += FVector(-1, 5, 2);
	EXPECT_EQ(Box.Min, FVector(-1, 2, 2));
	EXPECT_EQ(Box.Max, FVector(1, 5, 3));

	FBox Other(ForceInit);
	Other += Box;
	EXPECT_EQ(Other, Box);
	Other += FBox(FVector(0, 0, 0), FVector(10, 1, 1));
	EXPECT_EQ(Other, FBox(FVector(-1, 0, 0), FVector(10, 5, 3)));

	const FVector Points[] = {FVector(3, 3, 3), FVector(-3, 0, 1), FVector(0, 9, -2)};
	EXPECT_EQ(FBox(Points, 3), FBox(FVector(-3, 0, -2), FVector(3, 9, 3)));
	// With a count of zero no point is read and the box stays invalid.
	EXPECT_FALSE(FBox(Points, 0).IsValid);
}

TEST(MathBox, Queries)
{
	const FBox Box(FVector(0, 0, 0), FVector(10, 20, 30));
	EXPECT_EQ(Box.GetCenter(), FVector(5, 10, 15));
	EXPECT_EQ(Box.GetExtent(), FVector(5, 10, 15));
	EXPECT_EQ(Box.GetSize(), FVector(10, 20, 30));
	EXPECT_TRUE(Box.IsInside(FVector(1, 1, 1)));
	// IsInside excludes the faces, so a point at X = 0 fails here and passes IsInsideOrOn.
	EXPECT_FALSE(Box.IsInside(FVector(0, 1, 1)));
	EXPECT_TRUE(Box.IsInsideOrOn(FVector(0, 1, 1)));
	// Touching counts as intersecting, even when the boxes share a single corner.
	EXPECT_TRUE(Box.Intersect(FBox(FVector(10, 20, 30), FVector(11, 21, 31))));
	EXPECT_FALSE(Box.Intersect(FBox(FVector(10.5f, 0, 0), FVector(11, 1, 1))));
	EXPECT_EQ(Box.Overlap(FBox(FVector(5, 5, 5), FVector(50, 50, 50))), FBox(FVector(5, 5, 5), FVector(10, 20, 30)));
	// Boxes that lie apart have no common region, which is reported as an invalid box, so check
	// IsValid before using the corners.
	EXPECT_FALSE(Box.Overlap(FBox(FVector(50, 50, 50), FVector(60, 60, 60))).IsValid);
	EXPECT_EQ(Box.ExpandBy(1.f), FBox(FVector(-1, -1, -1), FVector(11, 21, 31)));
	// The point is 3 beyond the box in X, 4 beyond in Y and within it in Z: 9 + 16 = 25.
	EXPECT_FLOAT_EQ(Box.ComputeSquaredDistanceToPoint(FVector(13, 24, 15)), 25.f);
	EXPECT_EQ(Box.GetClosestPointTo(FVector(-5, 5, 40)), FVector(0, 5, 30));

	const FBox Turned = Box.TransformBy(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0)));
	// Yaw 90 maps (x, y) to (-y, x). The Y span 0..20 becomes X -20..0, and moving by 100 makes it
	// 80..100, while the X span 0..10 becomes Y.
	EXPECT_TRUE(Turned.Equals(FBox(FVector(80, 0, 0), FVector(100, 10, 30)), 1e-3f));
	// The original box comes back because a quarter turn keeps the sides on the axes. At other
	// angles the enclosing box would be larger.
	EXPECT_TRUE(Turned.InverseTransformBy(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0))).Equals(Box, 1e-3f));
	EXPECT_FALSE(FBox(ForceInit).TransformBy(FMatrix::Identity).IsValid);

	FBox2D Flat(ForceInit);
	Flat += FVector2D(3, 4);
	Flat += FVector2D(-1, 0);
	EXPECT_EQ(Flat, FBox2D(FVector2D(-1, 0), FVector2D(3, 4)));
	// The sides are 3 - (-1) = 4 and 4 - 0 = 4.
	EXPECT_FLOAT_EQ(Flat.GetArea(), 16.f);
	EXPECT_TRUE(Flat.IsInside(FVector2D(0, 1)));
}

TEST(MathPlane, DistanceAndTransform)
{
	const FPlane Ground(FVector(0, 0, 5), FVector(0, 0, 1));
	// PlaneDot is the signed distance along the normal: 8 - 5 = 3 above the plane, and 0 - 5 = -5
	// below it.
	EXPECT_FLOAT_EQ(Ground.PlaneDot(FVector(3, 3, 8)), 3.f);
	EXPECT_FLOAT_EQ(Ground.PlaneDot(FVector(3, 3, 0)), -5.f);
	const FPlane FromPoints(FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0));
	// The order of the three points decides which way the normal faces; here it is +X cross +Y,
	// which is +Z.
	EXPECT_TRUE(VecNear(FromPoints.GetNormal(), FVector(0, 0, 1)));
	// The point lies 4 above the plane at height 5, so its mirror image lies 4 below, at 1, and
	// its projection lies at 5.
	EXPECT_TRUE(VecNear(FVector(1, 2, 9).MirrorByPlane(Ground), FVector(1, 2, 1)));
	EXPECT_TRUE(VecNear(FVector::PointPlaneProject(FVector(1, 2, 9), Ground), FVector(1, 2, 5)));
	EXPECT_TRUE(VecNear(FMath::LinePlaneIntersection(FVector(0, 0, 10), FVector(0, 0, 0), Ground), FVector(0, 0, 5)));

	const FMatrix M = FRotationTranslationMatrix(FRotator(0, 0, 90), FVector(0, 0, 10));
	const FPlane Moved = Ground.TransformBy(M);
	// A point of the original plane, since its Z is 5. Once moved, it must lie on the moved plane.
	const FVector OnPlane = M.TransformPosition(FVector(4, -2, 5));
	EXPECT_NEAR(Moved.PlaneDot(OnPlane), 0.f, 1e-4f);
	EXPECT_TRUE(VecNear(Moved.GetNormal(), M.TransformVector(FVector(0, 0, 1))));
}

// ---------------------------------------------------------------------------
// Colours

TEST(MathColor, SRGBRoundTripsEveryChannelValue)
{
	for (int32 i = 0; i < 256; ++i)
	{
		// Red rises while green falls, so swapped channels show up, and alpha takes every value
		// too.
		const FColor C((uint8)i, (uint8)(255 - i), (uint8)i, (uint8)i);
		const FLinearColor Linear(C);
		ASSERT_EQ(Linear.ToFColor(true), C) << i;
		ASSERT_EQ(FLinearColor::FromSRGBColor(C).ToFColor(true), C) << i;
		// Reinterpreting applies no curve, so the way back must switch the curve off as well.
		ASSERT_EQ(C.ReinterpretAsLinear().ToFColor(false), C) << i;
	}
	// Reference values of the exact curve, and alpha without it.
	EXPECT_NEAR(FLinearColor(FColor(128, 10, 255, 128)).R, 0.2158605f, 1e-6f);
	// 10 / 255 is about 0.039, below the 0.04045 limit of the sRGB curve, so the straight part
	// applies and divides by 12.92.
	EXPECT_NEAR(FLinearColor(FColor(128, 10, 255, 128)).G, 10.f / 255.f / 12.92f, 1e-7f);
	EXPECT_EQ(FLinearColor(FColor(128, 10, 255, 128)).B, 1.f);
	EXPECT_FLOAT_EQ(FLinearColor(FColor(128, 10, 255, 128)).A, 128.f / 255.f);

	// Engine rounding: floor(x * 255.999) of the clamped value.
	EXPECT_EQ(FLinearColor(0.5f, 1.5f, -1.f, 0.999f).ToFColor(false), FColor(127, 255, 0, 255));
	// The curve lifts a linear 0.5 to about 0.735, and 0.735 * 255.999 rounds down to 188.
	EXPECT_EQ(FLinearColor(0.5f, 0.f, 1.f, 1.f).ToFColor(true), FColor(188, 0, 255, 255));
}

TEST(MathColor, LayoutAndPacking)
{
	const FColor C(0x11, 0x22, 0x33, 0x44);
	uint8 Bytes[4];
	static_assert(sizeof(FColor) == 4);
	std::memcpy(Bytes, &C, 4);
	// In memory the order is blue, green, red, alpha. Read as a little-endian word this is
	// 0xAARRGGBB, the value that DWColor gives.
	EXPECT_EQ(Bytes[0], 0x33);
	EXPECT_EQ(Bytes[1], 0x22);
	EXPECT_EQ(Bytes[2], 0x11);
	EXPECT_EQ(Bytes[3], 0x44);
	EXPECT_EQ(C.DWColor(), 0x44112233u);
	EXPECT_EQ(C.ToPackedARGB(), 0x44112233u);
	EXPECT_EQ(C.ToPackedRGBA(), 0x11223344u);
	EXPECT_EQ(FColor(0x44112233u), C);

	FColor D = C;
	// DWColor also yields a writable reference, so one assignment sets all four channels.
	D.DWColor() = 0xFF0000FFu;
	EXPECT_EQ(D, FColor(0, 0, 255, 255));
	// Addition saturates per channel: blue and alpha stay at 255 instead of wrapping to 9.
	D += FColor(10, 0, 10, 10);
	EXPECT_EQ(D, FColor(10, 0, 255, 255));
	EXPECT_EQ(FColor::Yellow, FColor(255, 255, 0, 255));
	EXPECT_EQ(FLinearColor::White.ToFColor(true), FColor::White);
	EXPECT_EQ(FLinearColor::Transparent.ToFColor(true), FColor::Transparent);
}

TEST(MathColor, HSVAndHelpers)
{
	struct FCase
	{
		FLinearColor RGB;
		// Reuses the colour type: R holds the hue in degrees, G the saturation and B the value,
		// while alpha passes through.
		FLinearColor HSV;
	};
	// In the last row the largest channel is 0.5 and the smallest 0, so saturation is 1 and hue is
	// 60 * 0.25 / 0.5 = 30. Grey has no hue, which is written as 0.
	const FCase Cases[] = {
		{FLinearColor(1, 0, 0), FLinearColor(0, 1, 1)},
		{FLinearColor(0, 1, 0), FLinearColor(120, 1, 1)},
		{FLinearColor(0, 0, 1), FLinearColor(240, 1, 1)},
		{FLinearColor(1, 0, 1), FLinearColor(300, 1, 1)},
		{FLinearColor(0.5f, 0.5f, 0.5f), FLinearColor(0, 0, 0.5f)},
		{FLinearColor(0.5f, 0.25f, 0.f, 0.3f), FLinearColor(30, 1, 0.5f, 0.3f)},
	};
	for (const FCase& C : Cases)
	{
		EXPECT_TRUE(C.RGB.LinearRGBToHSV().Equals(C.HSV, 1e-4f)) << C.HSV.R;
		EXPECT_TRUE(C.HSV.HSVToLinearRGB().Equals(C.RGB, 1e-5f)) << C.HSV.R;
	}
	// Hues outside one turn wrap around: -60 becomes 300, which is magenta.
	EXPECT_TRUE(FLinearColor(-60, 1, 1).HSVToLinearRGB().Equals(FLinearColor(1, 0, 1), 1e-5f));
	EXPECT_TRUE(FLinearColor::MakeFromHSV8(0, 255, 255).Equals(FLinearColor::Red));

	FMath::RandInit(11);
	for (int32 i = 0; i < 50; ++i)
	{
		const FLinearColor Random = FLinearColor::MakeRandomColor();
		ASSERT_FLOAT_EQ(FMath::Max3(Random.R, Random.G, Random.B), 1.f);
		// The random colours have full value and full saturation and differ in hue alone.
		ASSERT_FLOAT_EQ(Random.LinearRGBToHSV().G, 1.f);
	}
	// This test does not use the fixture that reseeds the shared generator, so it puts seed 1 back
	// itself.
	FMath::RandInit(1);

	EXPECT_FLOAT_EQ(FLinearColor(1, 1, 1).GetLuminance(), 1.f);
	EXPECT_FLOAT_EQ(FLinearColor(0, 1, 0).GetLuminance(), 0.59f);
	// The target grey is the luminance of red, 0.3, with an alpha of 0, so full desaturation
	// clears alpha as well.
	EXPECT_TRUE(FLinearColor(1, 0, 0, 1).Desaturate(1.f).Equals(FLinearColor(0.3f, 0.3f, 0.3f, 0.f)));
	EXPECT_TRUE(FLinearColor(1, 0, 0, 1).Desaturate(0.f).Equals(FLinearColor(1, 0, 0, 1)));
}

// ---------------------------------------------------------------------------
// Text forms

TEST(MathText, ToStringFormats)
{
	// The number of decimals depends on the type: three for vectors, six for rotators and nine for
	// quaternions. A transform prints translation, rotation and scale between bars, and the roll
	// of the identity is a negative zero, which keeps its sign in the text.
	const std::pair<FString, const TCHAR*> Cases[] = {
		{FVector(1.f, -2.5f, 1234.5678f).ToString(), TEXT("X=1.000 Y=-2.500 Z=1234.568")},
		{FVector2D(0.f, 3.14159f).ToString(), TEXT("X=0.000 Y=3.142")},
		{FVector4(1, 2, 3, 4).ToString(), TEXT("X=1.000 Y=2.000 Z=3.000 W=4.000")},
		{FRotator(10.f, -90.f, 0.5f).ToString(), TEXT("P=10.000000 Y=-90.000000 R=0.500000")},
		{FQuat::Identity.ToString(), TEXT("X=0.000000000 Y=0.000000000 Z=0.000000000 W=1.000000000")},
		{FTransform(FQuat::Identity, FVector(1, 2, 3), FVector(2.f, 1.f, 0.5f)).ToString(),
			TEXT("1.000000,2.000000,3.000000|0.000000,0.000000,-0.000000|2.000000,1.000000,0.500000")},
		{FColor(255, 0, 16, 128).ToString(), TEXT("(R=255,G=0,B=16,A=128)")},
		{FLinearColor(1.f, 0.5f, 0.f, 0.25f).ToString(), TEXT("(R=1.000000,G=0.500000,B=0.000000,A=0.250000)")},
		{FIntPoint(3, -4).ToString(), TEXT("X=3 Y=-4")},
		{FIntVector(1, 2, 3).ToString(), TEXT("X=1 Y=2 Z=3")},
		{FBox(FVector(0, 0, 0), FVector(1, 1, 1)).ToString(),
			TEXT("IsValid=true, Min=(X=0.000 Y=0.000 Z=0.000), Max=(X=1.000 Y=1.000 Z=1.000)")},
		{FColor(0x12, 0xAB, 0x00, 0xFF).ToHex(), TEXT("12AB00FF")},
	};
	for (const auto& [Actual, Expected] : Cases)
	{
		EXPECT_TRUE(Actual.Equals(FString(Expected), ESearchCase::CaseSensitive))
			<< TCHAR_TO_UTF8(*Actual) << " vs " << TCHAR_TO_UTF8(Expected);
	}
}

TEST(MathText, ParsesTheTextForms)
{
	FVector V;
	EXPECT_TRUE(V.InitFromString(FVector(1.5f, -2.f, 300.25f).ToString()));
	// These numbers fit in three decimals and are exact in binary, so the round trip can be
	// compared without a tolerance.
	EXPECT_EQ(V, FVector(1.5f, -2.f, 300.25f));
	EXPECT_FALSE(V.InitFromString(TEXT("X=1 Y=2")));
	// A failed parse leaves the zero vector, not the earlier value, so the result flag has to be
	// checked.
	EXPECT_EQ(V, FVector::ZeroVector);

	FRotator R;
	EXPECT_TRUE(R.InitFromString(TEXT("P=10 Y=-20.5 R=30")));
	EXPECT_EQ(R, FRotator(10.f, -20.5f, 30.f));

	FVector2D V2;
	EXPECT_TRUE(V2.InitFromString(TEXT("(X=4,Y=5)")));
	EXPECT_EQ(V2, FVector2D(4, 5));

	FLinearColor L;
	EXPECT_TRUE(L.InitFromString(TEXT("(R=0.5,G=0.25,B=1)")));
	// Alpha is missing from the text and becomes 1, opaque.
	EXPECT_EQ(L, FLinearColor(0.5f, 0.25f, 1.f, 1.f));

	FColor C;
	EXPECT_TRUE(C.InitFromString(FColor(1, 2, 3, 4).ToString()));
	EXPECT_EQ(C, FColor(1, 2, 3, 4));

	FTransform T;
	EXPECT_TRUE(T.InitFromString(TEXT("1,2,3|0,90,0|2,2,2")));
	EXPECT_TRUE(T.Equals(FTransform(FRotator(0, 90, 0), FVector(1, 2, 3), FVector(2, 2, 2))));
	// All three sections are required; leaving out the scale is an error, not a default of 1.
	EXPECT_FALSE(T.InitFromString(TEXT("1,2,3|0,90,0")));

	// The leading # is optional, and six digits leave alpha at FF.
	EXPECT_EQ(FColor::FromHex(TEXT("#12AB00")), FColor(0x12, 0xAB, 0x00, 0xFF));
	EXPECT_EQ(FColor::FromHex(TEXT("12ab00cc")), FColor(0x12, 0xAB, 0x00, 0xCC));
	// In the short form each digit is doubled: F, 0 and A become FF, 00 and AA.
	EXPECT_EQ(FColor::FromHex(TEXT("F0A")), FColor(0xFF, 0x00, 0xAA, 0xFF));
	// Five digits fit no accepted form, and G is not a hex digit. Both give a colour of all zeros,
	// alpha included.
	EXPECT_EQ(FColor::FromHex(TEXT("12AB0")), FColor(0, 0, 0, 0));
	EXPECT_EQ(FColor::FromHex(TEXT("GG0000")), FColor(0, 0, 0, 0));
}

TEST(MathIntersection, LineBoxIntersectionBySlabs)
{
	const FBox Box(FVector(0, 0, 0), FVector(10, 10, 10));
	const struct
	{
		FVector Start;
		FVector End;
		bool bHits;
	} Rows[] = {
		{FVector(-5, 5, 5), FVector(15, 5, 5), true},    // straight through
		{FVector(5, 5, 5), FVector(20, 20, 20), true},   // starts inside
		{FVector(-5, 5, 5), FVector(-1, 5, 5), false},   // ends before the box
		{FVector(-5, 20, 5), FVector(15, 20, 5), false}, // passes beside it
		{FVector(-5, -5, -5), FVector(15, 15, 15), true}, // through a corner
		{FVector(20, 5, 5), FVector(12, 5, 5), false},   // from the far side, short
		{FVector(-5, 15, 5), FVector(15, -5, 5), true},  // diagonal across a face
		{FVector(-5, 16, 5), FVector(5, 26, 5), false},  // diagonal that misses the corner
	};
	for (const auto& Row : Rows)
	{
		// The direction is passed separately and has to be End - Start. For the diagonal from (-5,
		// 15) to (15, -5), X is inside the box between 0.25 and 0.75 of the way and so is Y, so
		// the spans overlap and the line hits.
		EXPECT_EQ(FMath::LineBoxIntersection(Box, Row.Start, Row.End, Row.End - Row.Start), Row.bHits)
			<< Row.Start.ToString().ToUtf8() << " -> " << Row.End.ToString().ToUtf8();
	}
}
