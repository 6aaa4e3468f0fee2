#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// A blend in or out over time: how long it takes, in seconds of world time.
// A time that is negative or not a number counts as 0 (immediate).
struct FAlphaBlend
{
	DECLARE_STRUCT_BODY(FAlphaBlend)

	FAlphaBlend() = default;
	explicit FAlphaBlend(float InBlendTime) : BlendTime(InBlendTime) {}

	float GetBlendTime() const { return BlendTime > 0.f ? BlendTime : 0.f; }
	void SetBlendTime(float InBlendTime) { BlendTime = InBlendTime; }

	float BlendTime = 0.25f;
};
