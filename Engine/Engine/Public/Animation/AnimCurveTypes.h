#pragma once

#include "CoreMinimal.h"

// Which list of an animation instance a curve value belongs to.
enum class EAnimCurveType : uint8
{
	AttributeCurve,
	MaterialCurve,
	MorphTargetCurve,
	MaxAnimCurveType
};

// A named float curve over an animation's time. KeyTimes and KeyValues hold
// one entry per key; KeyTimes ascend strictly and every time and value is
// finite (AddKey keeps this). Between keys the value is linear; before the
// first and after the last it holds the end key's value; no key gives 0.
class FFloatCurve
{
public:
	FFloatCurve() = default;
	explicit FFloatCurve(FName InName) : Name(InName) {}

	FName Name;

	// False for a time or value that is not finite. A key at an existing time replaces its value.
	bool AddKey(float Time, float Value);
	float Evaluate(float Time) const;
	int32 GetNumKeys() const { return KeyTimes.Num(); }

private:
	TArray<float> KeyTimes;
	TArray<float> KeyValues;
};
