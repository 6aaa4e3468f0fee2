/*
 * Provides random numbers, angle clamping, frame-by-frame interpolation, range mapping and
 * geometric tests. Two separate generators back the random part, one behind Rand and the other
 * behind SRand, so seeding one does not disturb the other. Each is a single atomic state shared by
 * its callers, so a repeatable sequence needs the same seed and the same order of draws. The
 * direction samplers take their number source as a callable, which lets the shared generator and
 * FRandomStream run the same code.
 */
#include "Math/UnrealMath.h"

#include <atomic>

namespace
{
	// Shared generator state; 1 until seeded, as the C runtime starts.
	std::atomic<uint32> GRandState{1u};
	std::atomic<uint32> GSRandSeed{0u};

	// Linear congruential step, with unsigned 32-bit wraparound as the modulus. When another
	// thread gets in first, the failed exchange reloads Old and New is worked out again, so no two
	// callers take the same step. Relaxed order is enough, since no other data is published
	// through the state.
	uint32 AdvanceRand()
	{
		uint32 Old = GRandState.load(std::memory_order_relaxed);
		uint32 New;
		do
		{
			New = Old * 214013u + 2531011u;
		} while (!GRandState.compare_exchange_weak(Old, New, std::memory_order_relaxed));
		return New;
	}

	uint32 AdvanceSRand()
	{
		uint32 Old = GSRandSeed.load(std::memory_order_relaxed);
		uint32 New;
		do
		{
			New = Old * 196314165u + 907633515u;
		} while (!GSRandSeed.compare_exchange_weak(Old, New, std::memory_order_relaxed));
		return New;
	}

	template <class TRandFloat>
	FVector RandUnitVector(TRandFloat&& RandFloat)
	{
		FVector Result;
		float L;
		// Redrawing points outside the unit ball keeps directions uniform; normalising raw cube
		// points would favour the corners. Very short vectors are redrawn too, because dividing by
		// their length would magnify rounding. The number of draws therefore varies.
		do
		{
			Result.X = RandFloat() * 2.f - 1.f;
			Result.Y = RandFloat() * 2.f - 1.f;
			Result.Z = RandFloat() * 2.f - 1.f;
			L = Result.SizeSquared();
		} while (L > 1.0f || L < KINDA_SMALL_NUMBER);
		return Result * (1.0f / FMath::Sqrt(L));
	}

	template <class TRandFloat>
	FVector RandCone(TRandFloat&& RandFloat, const FVector& Dir, float ConeHalfAngleRad)
	{
		// A non-positive angle returns before drawing, so the number source does not advance.
		if (ConeHalfAngleRad > 0.f)
		{
			const float RandU = RandFloat();
			const float RandV = RandFloat();

			// Uniform over the spherical cap: theta around the axis, phi away from it.
			const float Theta = 2.f * PI * RandU;
			const float Phi = FMath::Acos((2.f * RandV) - 1.f);
			// This factor makes cos(ScaledPhi) uniform between cos(ConeHalfAngleRad) and 1, which
			// is uniform by area. For a 90 degree half angle it is 0.5: RandV = 0 gives Phi = PI
			// and ScaledPhi = acos(0) = 90 degrees, while RandV = 1 gives 0, straight along Dir.
			const float ConeHalfAngle = FMath::Square(FMath::Sin(ConeHalfAngleRad / 2.f));
			const float ScaledPhi = FMath::Acos(1.f - 2.f * ConeHalfAngle * FMath::Square(FMath::Sin(Phi / 2.f)));

			// The sample is built around +X and spun about it, so this matrix, whose X axis points
			// along Dir, carries it into place.
			FMatrix const DirMat = FRotationMatrix(Dir.Rotation());
			FVector Result = FVector(FMath::Cos(ScaledPhi), 0.f, FMath::Sin(ScaledPhi));
			Result = Result.RotateAngleAxis(FMath::RadiansToDegrees(Theta), FVector(1.f, 0.f, 0.f));
			Result = DirMat.TransformVector(Result);
			return Result.GetSafeNormal();
		}
		return Dir.GetSafeNormal();
	}

	template <class TRandFloat>
	FVector RandCone(TRandFloat&& RandFloat, const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad)
	{
		// Both angles are divisors below, so both have to be positive.
		if (VerticalConeHalfAngleRad > 0.f && HorizontalConeHalfAngleRad > 0.f)
		{
			const float RandU = RandFloat();
			const float RandV = RandFloat();

			float Theta = 2.f * PI * RandU;
			const float Phi = FMath::Acos((2.f * RandV) - 1.f);

			// Elliptical cone: the half angle depends on the direction around the axis.
			float ConeHalfAngle = FMath::Square(FMath::Cos(Theta) / VerticalConeHalfAngleRad) +
				FMath::Square(FMath::Sin(Theta) / HorizontalConeHalfAngleRad);
			// Polar radius of an ellipse: at Theta = 0 the sample tilts toward Z and the limit is
			// the vertical angle; a quarter turn later it is the horizontal one.
			ConeHalfAngle = FMath::Sqrt(1.f / ConeHalfAngle);

			const float ScaledPhi = Phi * ConeHalfAngle / PI;

			FMatrix const DirMat = FRotationMatrix(Dir.Rotation());
			FVector Result = FVector(FMath::Cos(ScaledPhi), 0.f, FMath::Sin(ScaledPhi));
			Result = Result.RotateAngleAxis(FMath::RadiansToDegrees(Theta), FVector(1.f, 0.f, 0.f));
			Result = DirMat.TransformVector(Result);
			return Result.GetSafeNormal();
		}
		return Dir.GetSafeNormal();
	}
}

// ---- Random numbers ----

void FMath::RandInit(int32 Seed)
{
	GRandState.store(uint32(Seed), std::memory_order_relaxed);
}

// Uses bits 16 to 30, giving 0 to 32767, because the low bits of such a generator repeat in short
// cycles. From state 1 the first step gives 2745024, which shifted right by 16 is 41.
int32 FMath::Rand()
{
	return int32((AdvanceRand() >> 16) & 0x7FFFu);
}

float FMath::FRand()
{
	return Rand() / (float)RandMax;
}

// The Min covers FRand returning 1, which would otherwise give A. A non-positive A gives 0 without
// drawing.
int32 FMath::RandHelper(int32 A)
{
	return A > 0 ? Min(TruncToInt(FRand() * (float)A), A - 1) : 0;
}

int32 FMath::RandRange(int32 InMin, int32 InMax)
{
	// The span of the full int32 range does not fit an int32.
	const int64 Range = int64(InMax) - int64(InMin) + 1;
	// Reversed bounds end up here and give InMin.
	if (Range <= 0)
	{
		return InMin;
	}
	// A float cannot hold every large Range exactly, so the product may round up; the cap keeps
	// the result at or below InMax.
	const int64 Offset = Min<int64>(int64(FRand() * (float)Range), Range - 1);
	return int32(int64(InMin) + Offset);
}

FVector FMath::VRand()
{
	return RandUnitVector([] { return FRand(); });
}

FVector FMath::VRandCone(const FVector& Dir, float ConeHalfAngleRad)
{
	return RandCone([] { return FRand(); }, Dir, ConeHalfAngleRad);
}

FVector FMath::VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad)
{
	return RandCone([] { return FRand(); }, Dir, HorizontalConeHalfAngleRad, VerticalConeHalfAngleRad);
}

FVector FMath::RandPointInBox(const FBox& Box)
{
	// Separate locals fix the draw order as X, Y, Z. Constructor arguments have no set evaluation
	// order, so drawing inside the call could change a seeded sequence.
	const float X = FRandRange(Box.Min.X, Box.Max.X);
	const float Y = FRandRange(Box.Min.Y, Box.Max.Y);
	const float Z = FRandRange(Box.Min.Z, Box.Max.Z);
	return FVector(X, Y, Z);
}

FVector2D FMath::RandPointInCircle(float CircleRadius)
{
	FVector2D Point;
	float L;
	// Unlike RandUnitVector there is no lower bound: nothing is normalised, so the centre is a
	// valid sample.
	do
	{
		Point.X = FRand() * 2.f - 1.f;
		Point.Y = FRand() * 2.f - 1.f;
		L = Point.SizeSquared();
	} while (L > 1.0f);
	return Point * CircleRadius;
}

void FMath::SRandInit(int32 Seed)
{
	GSRandSeed.store(uint32(Seed), std::memory_order_relaxed);
}

// Returns the current state, not the value first seeded; passing it to SRandInit resumes the
// sequence from here.
int32 FMath::GetRandSeed()
{
	return int32(GSRandSeed.load(std::memory_order_relaxed));
}

// Fills the mantissa of a float in [1, 2) with 23 random bits, then subtracts 1 to give [0, 1).
// Mantissa bits 0x400000 make 1.5 and so return 0.5.
float FMath::SRand()
{
	const uint32 Bits = 0x3F800000u | (AdvanceSRand() & 0x007FFFFFu);
	float Result;
	std::memcpy(&Result, &Bits, sizeof(Result));
	return Result - 1.0f;
}

// Seeding from the shared generator makes the new seed repeatable after RandInit.
void FRandomStream::GenerateNewSeed()
{
	Initialize(FMath::Rand());
}

FVector FRandomStream::GetUnitVector() const
{
	return RandUnitVector([this] { return GetFraction(); });
}

FVector FRandomStream::VRandCone(const FVector& Dir, float ConeHalfAngleRad) const
{
	return RandCone([this] { return GetFraction(); }, Dir, ConeHalfAngleRad);
}

FVector FRandomStream::VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad) const
{
	return RandCone([this] { return GetFraction(); }, Dir, HorizontalConeHalfAngleRad, VerticalConeHalfAngleRad);
}

// ---- Angles ----

float FMath::ClampAngle(float AngleDegrees, float MinAngleDegrees, float MaxAngleDegrees)
{
	// Working from the centre of the allowed arc lets the range cross zero. Min 350 and max 10
	// give a half width of 10 around 0, so an angle of 30 returns 10 and 340 returns -10.
	const float MaxDelta = FRotator::ClampAxis(MaxAngleDegrees - MinAngleDegrees) * 0.5f;
	const float RangeCenter = FRotator::ClampAxis(MinAngleDegrees + MaxDelta);
	const float DeltaFromCenter = FRotator::NormalizeAxis(AngleDegrees - RangeCenter);

	if (DeltaFromCenter > MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter + MaxDelta);
	}
	else if (DeltaFromCenter < -MaxDelta)
	{
		return FRotator::NormalizeAxis(RangeCenter - MaxDelta);
	}
	return FRotator::NormalizeAxis(AngleDegrees);
}

// Turns the short way by at most the absolute rate, without overshoot. From 350 to 10 at rate 5
// the raw gap is 340, so it turns upward by Min(20, 5) to 355. A gap of exactly 180 turns through
// 0.
float FMath::FixedTurn(float InCurrent, float InDesired, float InDeltaRate)
{
	if (InDeltaRate == 0.f)
	{
		return FRotator::ClampAxis(InCurrent);
	}
	if (InDeltaRate >= 360.f)
	{
		return FRotator::ClampAxis(InDesired);
	}

	float Result = FRotator::ClampAxis(InCurrent);
	InCurrent = Result;
	InDesired = FRotator::ClampAxis(InDesired);

	if (InCurrent > InDesired)
	{
		if (InCurrent - InDesired < 180.f)
		{
			Result -= Min(InCurrent - InDesired, Abs(InDeltaRate));
		}
		else
		{
			Result += Min(InDesired + 360.f - InCurrent, Abs(InDeltaRate));
		}
	}
	else
	{
		if (InDesired - InCurrent < 180.f)
		{
			Result += Min(InDesired - InCurrent, Abs(InDeltaRate));
		}
		else
		{
			Result -= Min(InCurrent + 360.f - InDesired, Abs(InDeltaRate));
		}
	}
	return FRotator::ClampAxis(Result);
}

// ---- Interpolation ----

namespace
{
	// Moves a fraction DeltaTime * InterpSpeed of the way (all of it when the speed is not positive).
	template <typename TVector>
	TVector InterpToImpl(const TVector& Current, const TVector& Target, float DeltaTime, float InterpSpeed)
	{
		if (InterpSpeed <= 0.f)
		{
			return Target;
		}
		const TVector Dist = Target - Current;
		if (Dist.SizeSquared() < KINDA_SMALL_NUMBER)
		{
			return Target;
		}
		// The cap at 1 makes a long frame land on Target instead of passing it. From 0 to 10 with
		// DeltaTime 0.1 and speed 5 the first step is 5, the next 2.5.
		return Current + Dist * FMath::Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
	}

	// Moves at most InterpSpeed * DeltaTime toward Target.
	template <typename TVector>
	TVector InterpConstantToImpl(const TVector& Current, const TVector& Target, float DeltaTime, float InterpSpeed)
	{
		const TVector Delta = Target - Current;
		const float DeltaM = Delta.Size();
		const float MaxStep = InterpSpeed * DeltaTime;
		if (DeltaM > MaxStep)
		{
			// DeltaM exceeds a positive MaxStep when it is used as divisor, so it cannot be zero.
			// A zero or negative speed holds Current here, whereas InterpToImpl jumps to Target.
			return MaxStep > 0.f ? Current + (Delta / DeltaM) * MaxStep : Current;
		}
		return Target;
	}
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	return InterpToImpl(Current, Target, DeltaTime, InterpSpeed);
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed)
{
	return InterpConstantToImpl(Current, Target, DeltaTime, InterpSpeed);
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed)
{
	return InterpToImpl(Current, Target, DeltaTime, InterpSpeed);
}

FVector2D FMath::Vector2DInterpConstantTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float InterpSpeed)
{
	return InterpConstantToImpl(Current, Target, DeltaTime, InterpSpeed);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	// Tested before the speed, so a zero DeltaTime holds Current even when a non-positive speed
	// would snap to Target.
	if (DeltaTime == 0.f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}

	const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
	// Normalising picks the short way per axis: yaw 170 to -170 is -340 raw but 20 normalised, so
	// a fraction of 0.5 turns by 10.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	const FRotator DeltaMove = Delta * Clamp<float>(DeltaInterpSpeed, 0.f, 1.f);
	return (Current + DeltaMove).GetNormalized();
}

FRotator FMath::RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float InterpSpeed)
{
	if (DeltaTime == 0.f || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}

	const float DeltaInterpSpeed = InterpSpeed * DeltaTime;
	const FRotator DeltaMove = (Target - Current).GetNormalized();
	FRotator Result = Current;
	// The limit applies to each axis separately, so an axis with less to turn arrives sooner.
	Result.Pitch += Clamp(DeltaMove.Pitch, -DeltaInterpSpeed, DeltaInterpSpeed);
	Result.Yaw += Clamp(DeltaMove.Yaw, -DeltaInterpSpeed, DeltaInterpSpeed);
	Result.Roll += Clamp(DeltaMove.Roll, -DeltaInterpSpeed, DeltaInterpSpeed);
	return Result.GetNormalized();
}

FQuat FMath::QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	if (Current.Equals(Target))
	{
		return Target;
	}
	return FQuat::Slerp(Current, Target, Clamp<float>(InterpSpeed * DeltaTime, 0.f, 1.f));
}

FQuat FMath::QInterpConstantTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	if (Current.Equals(Target))
	{
		return Target;
	}
	// An angle in radians, at most 1 per call. Dividing it by the angle left gives the Slerp
	// fraction: 0.1 with 0.5 left is 0.2. The SMALL_NUMBER floor prevents division by zero.
	const float DeltaInterpSpeed = Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
	const float AngularDistance = Max<float>(SMALL_NUMBER, Target.AngularDistance(Current));
	const float Alpha = Clamp<float>(DeltaInterpSpeed / AngularDistance, 0.f, 1.f);
	return FQuat::Slerp(Current, Target, Alpha);
}

FLinearColor FMath::CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float InterpSpeed)
{
	if (InterpSpeed <= 0.f)
	{
		return Target;
	}
	const FLinearColor Delta = Target - Current;
	const float DeltaM = Delta.R * Delta.R + Delta.G * Delta.G + Delta.B * Delta.B + Delta.A * Delta.A;
	if (DeltaM < KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Delta * Clamp<float>(DeltaTime * InterpSpeed, 0.f, 1.f);
}

// ---- Ranges ----

float FMath::GetRangePct(const FVector2D& Range, float Value)
{
	return GetRangePct(Range.X, Range.Y, Value);
}

float FMath::GetRangeValue(const FVector2D& Range, float Pct)
{
	return Lerp<float>(Range.X, Range.Y, Pct);
}

float FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	// Clamping the fraction and not the result also suits a descending output range. Mapping 0 to
	// 10 onto 100 to 200, a value of 15 gives 1.5, clamped to 1, so 200; the unclamped version
	// gives 250.
	const float ClampedPct = Clamp<float>(GetRangePct(InputRange, Value), 0.f, 1.f);
	return GetRangeValue(OutputRange, ClampedPct);
}

float FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, float Value)
{
	return GetRangeValue(OutputRange, GetRangePct(InputRange, Value));
}

// ---- Geometry ----

FVector FMath::ClosestPointOnLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point)
{
	// The line is bounded here: results stop at its end points, unlike in
	// ClosestPointOnInfiniteLine. Note the argument order, with Point last here but first in the
	// segment function.
	return ClosestPointOnSegment(Point, LineStart, LineEnd);
}

FVector FMath::ClosestPointOnInfiniteLine(const FVector& LineStart, const FVector& LineEnd, const FVector& Point)
{
	const float A = (LineStart - Point) | (LineEnd - LineStart);
	const float B = (LineEnd - LineStart).SizeSquared();
	if (B < SMALL_NUMBER)
	{
		return LineStart;
	}
	// T is unbounded: for a line from (0, 0, 0) to (10, 0, 0) and Point (15, 3, 0), A = -150 and B
	// = 100, so T = 1.5 and the result is (15, 0, 0).
	const float T = -A / B;
	return LineStart + T * (LineEnd - LineStart);
}

FVector FMath::ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	const FVector Segment = EndPoint - StartPoint;
	const FVector VectToPoint = Point - StartPoint;

	const float Dot1 = VectToPoint | Segment;
	if (Dot1 <= 0)
	{
		return StartPoint;
	}
	const float Dot2 = Segment | Segment;
	if (Dot2 <= Dot1)
	{
		return EndPoint;
	}
	// A zero-length segment has Dot1 = 0 and has already returned StartPoint, so Dot2 is positive
	// and the ratio lies between 0 and 1.
	return StartPoint + Segment * (Dot1 / Dot2);
}

float FMath::PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	return FVector::Dist(ClosestPointOnSegment(Point, StartPoint, EndPoint), Point);
}

float FMath::PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint)
{
	return FVector::DistSquared(ClosestPointOnSegment(Point, StartPoint, EndPoint), Point);
}

float FMath::PointDistToLine(const FVector& Point, const FVector& Direction, const FVector& Origin)
{
	const FVector SafeDir = Direction.GetSafeNormal();
	const FVector OutClosestPoint = Origin + (SafeDir * ((Point - Origin) | SafeDir));
	return (OutClosestPoint - Point).Size();
}

// The length of PlaneNormal cancels out, so it need not be 1. The line must not be parallel to the
// plane, which would make the divisor zero, and the hit may lie beyond either point.
FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FVector& PlaneOrigin, const FVector& PlaneNormal)
{
	return Point1 + (Point2 - Point1) * (((PlaneOrigin - Point1) | PlaneNormal) / ((Point2 - Point1) | PlaneNormal));
}

FVector FMath::LinePlaneIntersection(const FVector& Point1, const FVector& Point2, const FPlane& Plane)
{
	return Point1 + (Point2 - Point1) * ((Plane.W - (Point1 | Plane.GetNormal())) / ((Point2 - Point1) | Plane.GetNormal()));
}

bool FMath::LineBoxIntersection(const FBox& Box, const FVector& Start, const FVector& End, const FVector& Direction)
{
	// Slab test; Direction is End - Start.
	const FVector OneOverDirection = Direction.Reciprocal();

	FVector Time;
	bool bStartIsOutside = false;

	// Per axis: the entry time of the segment, or false when it misses the slab.
	const auto EnterSlab = [&bStartIsOutside](float S, float E, float Min, float Max, float OneOver, float& T) {
		if (S < Min)
		{
			bStartIsOutside = true;
			if (E < Min) return false;
			// Start below Min with End not below it means a positive direction, so the reciprocal
			// is finite. For a slab of 0 to 10, Start -5 and End 15, T = 5 / 20 = 0.25.
			T = (Min - S) * OneOver;
			return true;
		}
		if (S > Max)
		{
			bStartIsOutside = true;
			if (E > Max) return false;
			T = (Max - S) * OneOver;
			return true;
		}
		T = 0.0f;
		return true;
	};
	if (!EnterSlab(Start.X, End.X, Box.Min.X, Box.Max.X, OneOverDirection.X, Time.X) ||
		!EnterSlab(Start.Y, End.Y, Box.Min.Y, Box.Max.Y, OneOverDirection.Y, Time.Y) ||
		!EnterSlab(Start.Z, End.Z, Box.Min.Z, Box.Max.Z, OneOverDirection.Z, Time.Z))
	{
		return false;
	}

	if (!bStartIsOutside)
	{
		return true;
	}

	// The latest slab entry must lie inside the other two slabs.
	const float MaxTime = Max3(Time.X, Time.Y, Time.Z);
	if (MaxTime >= 0.0f && MaxTime <= 1.0f)
	{
		const FVector Hit = Start + Direction * MaxTime;
		// Absorbs rounding in Hit, so a segment passing just outside a side, within this margin,
		// can count as a hit.
		const float BOX_SIDE_THRESHOLD = 0.1f;
		if (Hit.X > Box.Min.X - BOX_SIDE_THRESHOLD && Hit.X < Box.Max.X + BOX_SIDE_THRESHOLD &&
			Hit.Y > Box.Min.Y - BOX_SIDE_THRESHOLD && Hit.Y < Box.Max.Y + BOX_SIDE_THRESHOLD &&
			Hit.Z > Box.Min.Z - BOX_SIDE_THRESHOLD && Hit.Z < Box.Max.Z + BOX_SIDE_THRESHOLD)
		{
			return true;
		}
	}
	return false;
}

// Dir must have unit length, so that V is the distance along it to the point nearest Origin. With
// the centre 10 ahead, Radius 2 and Length 20, Disc is 4 and Time = (10 - 2) / 20 = 0.4. Just the
// near crossing is tested, so a Start inside the sphere returns false.
bool FMath::LineSphereIntersection(const FVector& Start, const FVector& Dir, float Length, const FVector& Origin, float Radius)
{
	const FVector EO = Start - Origin;
	const float V = (Dir | (Origin - Start));
	const float Disc = Radius * Radius - ((EO | EO) - V * V);

	if (Disc >= 0)
	{
		const float Time = (V - Sqrt(Disc)) / Length;
		return Time >= 0 && Time <= 1;
	}
	return false;
}

// Adds the squared excess of each axis outside the box: (4, 0.5, 5) against a box from 0 to 1
// gives 9 + 0 + 16 = 25. A point inside gives 0.
float FMath::ComputeSquaredDistanceFromBoxToPoint(const FVector& Mins, const FVector& Maxs, const FVector& Point)
{
	float DistSquared = 0.f;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		if (Point[Axis] < Mins[Axis])
		{
			DistSquared += Square(Point[Axis] - Mins[Axis]);
		}
		else if (Point[Axis] > Maxs[Axis])
		{
			DistSquared += Square(Point[Axis] - Maxs[Axis]);
		}
	}
	return DistSquared;
}

bool FMath::SphereAABBIntersection(const FVector& SphereCenter, float RadiusSquared, const FBox& AABB)
{
	return ComputeSquaredDistanceFromBoxToPoint(AABB.Min, AABB.Max, SphereCenter) <= RadiusSquared;
}

// Reverses the part of Direction along the normal: (1, -1, 0) on normal (0, 1, 0) gives (1, 1, 0).
// The length of Direction is kept.
FVector FMath::GetReflectionVector(const FVector& Direction, const FVector& SurfaceNormal)
{
	const FVector SafeNormal = SurfaceNormal.GetSafeNormal();
	return Direction - SafeNormal * (2.f * (Direction | SafeNormal));
}
