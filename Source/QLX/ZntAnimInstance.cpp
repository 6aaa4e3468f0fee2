/*
 * Takes a fresh copy of the attribute curves on every native update and answers name lookups from
 * it.
 */
#include "ZntAnimInstance.h"

#include "QLX.h"

IMPLEMENT_QLX_CLASS(UZntAnimInstance, QLX_PACKAGE, CLASS_Transient, nullptr)
{
	QLX_FUNCTION(GetCachedCurveValue, FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Public | FUNC_Const, {TEXT("CurveName")});
}

float UZntAnimInstance::GetCachedCurveValue(FName CurveName) const
{
	const float* Value = CachedCurveValues.Find(CurveName);
	return Value ? *Value : 0.f;
}

void UZntAnimInstance::NativeUpdateAnimation(float DeltaSeconds)
{
	Super::NativeUpdateAnimation(DeltaSeconds);
	// Replaces the whole map, so a curve absent from this update drops out.
	CachedCurveValues = GetAnimationCurveList(EAnimCurveType::AttributeCurve);
}
