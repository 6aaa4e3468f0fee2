#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"
#include "UObject/Registration.h"

// Vectors that travel quantized on network archives (elsewhere they serialize
// as a plain FVector, every component a float).
//
// FVector_NetQuantize, ...10, ...100: each component times 1, 10 or 100,
// rounded to the nearest integer (halves away from zero), as an int32:
// 12 bytes, X then Y then Z. A scaled value beyond the int32 range is
// clamped to it (infinities too), so only magnitudes up to about
// 2.1e9, 2.1e8 and 2.1e7 keep their value; NaN is written as 0.
// Reading gives the integer divided by the scale.
//
// FVector_NetQuantizeNormal: each component clamped to [-1, 1], times 32767,
// rounded the same way, as an int16: 6 bytes. NaN is written as 0. Reading
// gives the integer divided by 32767 (-32768, never written, reads as -1).
//
// Scaling is exact in double for floats, so the bytes depend only on the
// value, and a read value is within half a step (1/scale) of the written one,
// up to the float's own precision.

namespace QLX::NetQuantize
{
	// The rounded, clamped integer for V times Scale (0 for NaN); exact for Scale below 2^29.
	int32 ToInt32(float V, int32 Scale);
	// The rounded int16 for V clamped to [-1, 1] (0 for NaN).
	int16 ToNormalInt16(float V);
	// The three components as ToInt32 writes them; false when the archive ran out.
	bool SerializeScaled(FArchive& Ar, FVector& Value, int32 Scale);
	bool SerializeNormal(FArchive& Ar, FVector& Value);
}

struct FVector_NetQuantize : public FVector
{
	DECLARE_STRUCT_BODY_DERIVED(FVector_NetQuantize, FVector)

	FVector_NetQuantize() = default;
	FVector_NetQuantize(const FVector& V) : FVector(V) {}
	FVector_NetQuantize(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}

	// Whole numbers.
	bool NetSerialize(FArchive& Ar, bool& bOutSuccess);
};

struct FVector_NetQuantize10 : public FVector
{
	DECLARE_STRUCT_BODY_DERIVED(FVector_NetQuantize10, FVector)

	FVector_NetQuantize10() = default;
	FVector_NetQuantize10(const FVector& V) : FVector(V) {}
	FVector_NetQuantize10(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}

	// One decimal.
	bool NetSerialize(FArchive& Ar, bool& bOutSuccess);
};

struct FVector_NetQuantize100 : public FVector
{
	DECLARE_STRUCT_BODY_DERIVED(FVector_NetQuantize100, FVector)

	FVector_NetQuantize100() = default;
	FVector_NetQuantize100(const FVector& V) : FVector(V) {}
	FVector_NetQuantize100(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}

	// Two decimals.
	bool NetSerialize(FArchive& Ar, bool& bOutSuccess);
};

struct FVector_NetQuantizeNormal : public FVector
{
	DECLARE_STRUCT_BODY_DERIVED(FVector_NetQuantizeNormal, FVector)

	FVector_NetQuantizeNormal() = default;
	FVector_NetQuantizeNormal(const FVector& V) : FVector(V) {}
	FVector_NetQuantizeNormal(float InX, float InY, float InZ) : FVector(InX, InY, InZ) {}

	// Components in [-1, 1], 16 bits each.
	bool NetSerialize(FArchive& Ar, bool& bOutSuccess);
};
