#pragma once

#include "Animation/AlphaBlend.h"
#include "Animation/AnimCurveTypes.h"
#include "CoreMinimal.h"
#include "UObject/Registration.h"

// An animation played on demand over a character's pose. Here it is data
// and timing: its length, how it blends in and out, and the attribute curves
// it carries; nothing is posed.
class UAnimMontage : public UObject
{
	DECLARE_CLASS_BODY(UAnimMontage, UObject)
public:
	UAnimMontage() = default;

	// Seconds at play rate 1. A montage whose length is not above 0 (or not a number) does not play.
	float GetPlayLength() const { return SequenceLength; }
	float GetDefaultBlendInTime() const { return BlendIn.GetBlendTime(); }
	float GetDefaultBlendOutTime() const { return BlendOut.GetBlendTime(); }

	float SequenceLength = 0.f;
	FAlphaBlend BlendIn;
	FAlphaBlend BlendOut;
	// Evaluated at the montage's position while it is active, weighted by its blend.
	TArray<FFloatCurve> AttributeCurves;
};

// One montage playing (or blending out) on an animation instance, timed by
// the world's game time: from StartTime it runs for Duration seconds
// (its length over the magnitude of the play rate; backwards for a negative
// rate). Stopping it at StopTime starts a blend out of StopBlendOutTime seconds;
// it is active until that ends or, when never stopped, until its end.
struct FAnimMontageInstance
{
	UAnimMontage* Montage = nullptr;
	float PlayRate = 1.f;
	float Length = 0.f;
	float StartTime = 0.f;
	float Duration = 0.f;
	float BlendInTime = 0.f;
	// The blend out that ends at the montage's end.
	float BlendOutTime = 0.f;
	// Below 0 while not stopped; then the blend out that a stop began.
	float StopTime = -1.f;
	float StopBlendOutTime = 0.f;

	bool IsStopped() const { return StopTime >= 0.f; }
	float GetEndTime() const { return StartTime + Duration; }
	// Playing: not stopped and before its end.
	bool IsPlaying(float Now) const { return !IsStopped() && Now < GetEndTime(); }
	// Playing or blending out after a stop.
	bool IsActive(float Now) const;
	// Seconds into the montage, 0 to Length (from Length down for a negative rate).
	float GetPosition(float Now) const;
	// 0 to 1: the blend in from the start, the blend out before the end or after a stop.
	float GetWeight(float Now) const;
};
