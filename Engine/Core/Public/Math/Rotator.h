#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/Axis.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat;

// Orientation in degrees. Pitch turns +X toward +Z (about Y), Yaw turns +X toward +Y
// (about Z), Roll turns about +X, positive toward the right (+Y toward -Z).
// Applied as Roll, then Pitch, then Yaw.
struct FRotator
{
	float Pitch = 0.f;
	float Yaw = 0.f;
	float Roll = 0.f;

	static const FRotator ZeroRotator;

	constexpr FRotator() = default;
	explicit constexpr FRotator(float InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	explicit constexpr FRotator(EForceInit) : Pitch(0.f), Yaw(0.f), Roll(0.f) {}
	explicit FRotator(const FQuat& Quat);

	constexpr FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	constexpr FRotator operator*(float Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	FRotator& operator*=(float Scale) { Pitch *= Scale; Yaw *= Scale; Roll *= Scale; return *this; }
	FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
	FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
	constexpr FRotator operator-() const { return FRotator(-Pitch, -Yaw, -Roll); }

	// Exact comparison (no winding).
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

	// Every axis is a multiple of 360.
	bool IsZero() const { return ClampAxis(Pitch) == 0.f && ClampAxis(Yaw) == 0.f && ClampAxis(Roll) == 0.f; }
	bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
			FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
	}
	// Same orientation per axis, ignoring winding.
	bool Equals(const FRotator& R, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
			FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
	}

	FRotator Add(float DeltaPitch, float DeltaYaw, float DeltaRoll)
	{
		Yaw += DeltaYaw;
		Pitch += DeltaPitch;
		Roll += DeltaRoll;
		return *this;
	}

	FRotator GetInverse() const;
	FRotator GridSnap(const FRotator& RotGrid) const
	{
		return FRotator(FMath::GridSnap(Pitch, RotGrid.Pitch), FMath::GridSnap(Yaw, RotGrid.Yaw), FMath::GridSnap(Roll, RotGrid.Roll));
	}

	// Unit forward (+X) direction.
	FVector Vector() const;
	FQuat Quaternion() const;
	// (Roll, Pitch, Yaw) as X, Y, Z.
	FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;

	// Every axis in [0, 360).
	FRotator Clamp() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
	// Every axis in (-180, 180].
	FRotator GetNormalized() const
	{
		FRotator Rot = *this;
		Rot.Normalize();
		return Rot;
	}
	// Every axis in [0, 360).
	FRotator GetDenormalized() const
	{
		FRotator Rot = *this;
		Rot.Pitch = ClampAxis(Rot.Pitch);
		Rot.Yaw = ClampAxis(Rot.Yaw);
		Rot.Roll = ClampAxis(Rot.Roll);
		return Rot;
	}
	void Normalize()
	{
		Pitch = NormalizeAxis(Pitch);
		Yaw = NormalizeAxis(Yaw);
		Roll = NormalizeAxis(Roll);
	}

	float GetComponentForAxis(EAxis::Type Axis) const;
	void SetComponentForAxis(EAxis::Type Axis, float Component);

	// Split into whole turns (Winding) and the rest (Remainder, each axis in (-180, 180]).
	void GetWindingAndRemainder(FRotator& Winding, FRotator& Remainder) const;
	float GetManhattanDistance(const FRotator& Rotator) const
	{
		return FMath::Abs(Yaw - Rotator.Yaw) + FMath::Abs(Pitch - Rotator.Pitch) + FMath::Abs(Roll - Rotator.Roll);
	}
	// Same orientation with a different set of angles.
	FRotator GetEquivalentRotator() const { return FRotator(180.0f - Pitch, Yaw + 180.0f, Roll + 180.0f); }
	// Replaces MakeClosest by its equivalent rotator when that is closer to this one.
	void SetClosestToMe(FRotator& MakeClosest) const;

	bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

	// "P=%f Y=%f R=%f".
	FString ToString() const;
	// Reads the ToString form; false (and zero) when an axis is missing.
	bool InitFromString(const FString& InSourceString);

	// Into [0, 360).
	static float ClampAxis(float Angle)
	{
		Angle = FMath::Fmod(Angle, 360.f);
		if (Angle < 0.f)
		{
			Angle += 360.f;
		}
		return Angle;
	}
	// Into (-180, 180].
	static float NormalizeAxis(float Angle)
	{
		Angle = ClampAxis(Angle);
		if (Angle > 180.f)
		{
			Angle -= 360.f;
		}
		return Angle;
	}
	static uint8 CompressAxisToByte(float Angle) { return (uint8)(FMath::RoundToInt(Angle * 256.f / 360.f) & 0xFF); }
	static float DecompressAxisFromByte(uint8 Angle) { return (Angle * 360.f / 256.f); }
	static uint16 CompressAxisToShort(float Angle) { return (uint16)(FMath::RoundToInt(Angle * 65536.f / 360.f) & 0xFFFF); }
	static float DecompressAxisFromShort(uint16 Angle) { return (Angle * 360.f / 65536.f); }

	// From (Roll, Pitch, Yaw) in X, Y, Z.
	static FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
};

inline constexpr FRotator FRotator::ZeroRotator(0.f, 0.f, 0.f);

inline constexpr FRotator operator*(float Scale, const FRotator& R)
{
	return R.operator*(Scale);
}

class FArchive;
// Components in order, as float32.
FArchive& operator<<(FArchive& Ar, FRotator& Value);
