/*
 * Evaluates keyed float curves and works out where a playing montage is and how strongly it
 * blends, besides registering the montage and blend types for reflection. FFloatCurve keeps times
 * and values in two parallel arrays sorted by time, which AddKey maintains and Evaluate relies on.
 * FAnimMontageInstance keeps no running position: its queries derive the answer from the time
 * passed in, the start and stop times and the play rate.
 */
#include "Animation/AnimMontage.h"

#include "Animation/AlphaBlend.h"
#include "Animation/AnimCurveTypes.h"
#include "EnginePackage.h"

IMPLEMENT_QLX_STRUCT(FAlphaBlend, ENGINE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(BlendTime), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_CLASS(UAnimMontage, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(SequenceLength), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(BlendIn), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(BlendOut), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	QLX_FUNCTION(GetPlayLength, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetDefaultBlendInTime, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetDefaultBlendOutTime, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

// --- Curves ----------------------------------------------------------------------------------------

bool FFloatCurve::AddKey(float Time, float Value)
{
	if (!FMath::IsFinite(Time) || !FMath::IsFinite(Value)) return false;
	// Scanning from the back makes in-order keys cheap to append. A key at an existing time
	// replaces its value, so times stay strictly increasing.
	int32 At = KeyTimes.Num();
	while (At > 0 && KeyTimes[At - 1] >= Time) --At;
	if (At < KeyTimes.Num() && KeyTimes[At] == Time)
	{
		KeyValues[At] = Value;
		return true;
	}
	KeyTimes.Insert(Time, At);
	KeyValues.Insert(Value, At);
	return true;
}

float FFloatCurve::Evaluate(float Time) const
{
	const int32 Num = KeyTimes.Num();
	if (Num == 0) return 0.f;
	// Written as a negated test so that a NaN time returns the first value too.
	if (!(Time > KeyTimes[0])) return KeyValues[0];
	if (Time >= KeyTimes[Num - 1]) return KeyValues[Num - 1];
	int32 Next = 1;
	while (KeyTimes[Next] < Time) ++Next;
	const float T0 = KeyTimes[Next - 1];
	const float Alpha = (Time - T0) / (KeyTimes[Next] - T0);
	return KeyValues[Next - 1] + (KeyValues[Next] - KeyValues[Next - 1]) * Alpha;
}

// --- A playing montage -----------------------------------------------------------------------------

namespace
{
	float Clamp01(float X) { return X < 0.f ? 0.f : (X > 1.f ? 1.f : X); }
}

bool FAnimMontageInstance::IsActive(float Now) const
{
	if (!Montage) return false;
	return IsStopped() ? Now < StopTime + StopBlendOutTime : Now < GetEndTime();
}

float FAnimMontageInstance::GetPosition(float Now) const
{
	const float Elapsed = FMath::Max(0.f, Now - StartTime);
	const float Covered = FMath::Min(Length, Elapsed * FMath::Abs(PlayRate));
	// With Length 3 and PlayRate -2, one second in gives Covered 2 and position 1.
	return PlayRate < 0.f ? Length - Covered : Covered;
}

float FAnimMontageInstance::GetWeight(float Now) const
{
	auto Unstopped = [this](float T) {
		const float In = BlendInTime > 0.f ? Clamp01((T - StartTime) / BlendInTime) : 1.f;
		const float Out = BlendOutTime > 0.f ? Clamp01((GetEndTime() - T) / BlendOutTime) : (T < GetEndTime() ? 1.f : 0.f);
		return FMath::Min(In, Out);
	};
	if (!IsStopped()) return Unstopped(Now);
	if (!(StopBlendOutTime > 0.f)) return 0.f;
	// The fade scales the weight held at StopTime: 0.5 stopped with a 0.4 blend is 0.375 after
	// 0.1.
	return Unstopped(StopTime) * Clamp01(1.f - (Now - StopTime) / StopBlendOutTime);
}
