#pragma once

#include "CoreTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

// Seeded, deterministic random number stream, independent of FMath::Rand.
// seed' = seed * 196314165 + 907633515 on every draw.
struct FRandomStream
{
	constexpr FRandomStream() : InitialSeed(0), Seed(0) {}
	constexpr FRandomStream(int32 InSeed) : InitialSeed(InSeed), Seed(uint32(InSeed)) {}

	void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = uint32(InSeed);
	}
	// Back to the initial seed.
	void Reset() const { Seed = uint32(InitialSeed); }
	int32 GetInitialSeed() const { return InitialSeed; }
	// Re-seeds from the shared generator.
	void GenerateNewSeed();

	// [0, 1).
	float GetFraction() const
	{
		MutateSeed();
		const uint32 Bits = 0x3F800000U | (Seed >> 9);
		float Result;
		std::memcpy(&Result, &Bits, sizeof(Result));
		return Result - 1.0f;
	}
	float FRand() const { return GetFraction(); }
	uint32 GetUnsignedInt() const
	{
		MutateSeed();
		return Seed;
	}
	FVector GetUnitVector() const;
	FVector VRand() const { return GetUnitVector(); }
	// Unit vector within ConeHalfAngleRad radians of Dir.
	FVector VRandCone(const FVector& Dir, float ConeHalfAngleRad) const;
	FVector VRandCone(const FVector& Dir, float HorizontalConeHalfAngleRad, float VerticalConeHalfAngleRad) const;
	int32 GetCurrentSeed() const { return int32(Seed); }

	// [0, A) for A > 0, otherwise 0.
	int32 RandHelper(int32 A) const
	{
		if (A <= 0)
		{
			return 0;
		}
		return FMath::Min(FMath::TruncToInt(GetFraction() * float(A)), A - 1);
	}
	// [Min, Max] inclusive, for any span of int32; Min when Max < Min.
	int32 RandRange(int32 Min, int32 Max) const
	{
		const int64 Range = int64(Max) - int64(Min) + 1;
		if (Range <= 0)
		{
			return Min;
		}
		const int64 Offset = FMath::Min(int64(GetFraction() * float(Range)), Range - 1);
		return int32(int64(Min) + Offset);
	}
	float FRandRange(float InMin, float InMax) const { return InMin + (InMax - InMin) * GetFraction(); }

private:
	void MutateSeed() const { Seed = (Seed * 196314165U) + 907633515U; }

	int32 InitialSeed;
	mutable uint32 Seed;
};
