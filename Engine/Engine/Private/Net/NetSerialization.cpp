/*
 * Packs vectors into integers for the network and unpacks them when the archive loads. Each
 * NetSerialize picks a scale, or the unit-range form, and hands itself to a shared helper that
 * quantizes, passes three integers through the archive and converts back only on loading.
 */
#include "Engine/NetSerialization.h"

#include "EnginePackage.h"

#include <cmath>

IMPLEMENT_QLX_STRUCT(FVector_NetQuantize, ENGINE_PACKAGE) {}
IMPLEMENT_QLX_STRUCT(FVector_NetQuantize10, ENGINE_PACKAGE) {}
IMPLEMENT_QLX_STRUCT(FVector_NetQuantize100, ENGINE_PACKAGE) {}
IMPLEMENT_QLX_STRUCT(FVector_NetQuantizeNormal, ENGINE_PACKAGE) {}

namespace QLX::NetQuantize
{
	// Rounds to the nearest step of 1/Scale: 1.26 at scale 10 becomes 13, which reads back as 1.3.
	// Not-a-number becomes 0.
	int32 ToInt32(float V, int32 Scale)
	{
		if (std::isnan(V)) return 0;
		// A float's 24 significant bits times a scale below 2^29 fit a double's 53: exact.
		const double Rounded = std::round(static_cast<double>(V) * Scale);
		// Infinities and values beyond the range must be clamped before the cast, since converting
		// an out-of-range double to int32 is undefined.
		if (Rounded >= static_cast<double>(MAX_int32)) return MAX_int32;
		if (Rounded <= static_cast<double>(MIN_int32)) return MIN_int32;
		return static_cast<int32>(Rounded);
	}

	// Maps -1..1 onto -32767..32767, clamping anything outside; 0.5 gives 16383.5, which rounds to
	// 16384.
	int16 ToNormalInt16(float V)
	{
		if (std::isnan(V)) return 0;
		const double Clamped = V < -1.f ? -1.0 : V > 1.f ? 1.0 : static_cast<double>(V);
		return static_cast<int16>(std::round(Clamped * 32767.0));
	}

	bool SerializeScaled(FArchive& Ar, FVector& Value, int32 Scale)
	{
		int32 Q[3] = {ToInt32(Value.X, Scale), ToInt32(Value.Y, Scale), ToInt32(Value.Z, Scale)};
		Ar << Q[0] << Q[1] << Q[2];
		// A failed load returns before the assignments, leaving the vector as it was.
		if (Ar.IsError()) return false;
		if (Ar.IsLoading())
		{
			Value.X = static_cast<float>(static_cast<double>(Q[0]) / Scale);
			Value.Y = static_cast<float>(static_cast<double>(Q[1]) / Scale);
			Value.Z = static_cast<float>(static_cast<double>(Q[2]) / Scale);
		}
		return true;
	}

	bool SerializeNormal(FArchive& Ar, FVector& Value)
	{
		int16 Q[3] = {ToNormalInt16(Value.X), ToNormalInt16(Value.Y), ToNormalInt16(Value.Z)};
		Ar << Q[0] << Q[1] << Q[2];
		if (Ar.IsError()) return false;
		if (Ar.IsLoading())
		{
			// -32768 is never written; it reads as -1.
			const auto Read = [](int16 V) { return static_cast<float>((V < -32767 ? -32767 : V) / 32767.0); };
			Value.X = Read(Q[0]);
			Value.Y = Read(Q[1]);
			Value.Z = Read(Q[2]);
		}
		return true;
	}
}

// The return value is true even on an archive error; callers learn of failure through bOutSuccess.
bool FVector_NetQuantize::NetSerialize(FArchive& Ar, bool& bOutSuccess)
{
	bOutSuccess = QLX::NetQuantize::SerializeScaled(Ar, *this, 1);
	return true;
}

bool FVector_NetQuantize10::NetSerialize(FArchive& Ar, bool& bOutSuccess)
{
	bOutSuccess = QLX::NetQuantize::SerializeScaled(Ar, *this, 10);
	return true;
}

bool FVector_NetQuantize100::NetSerialize(FArchive& Ar, bool& bOutSuccess)
{
	bOutSuccess = QLX::NetQuantize::SerializeScaled(Ar, *this, 100);
	return true;
}

bool FVector_NetQuantizeNormal::NetSerialize(FArchive& Ar, bool& bOutSuccess)
{
	bOutSuccess = QLX::NetQuantize::SerializeNormal(Ar, *this);
	return true;
}
