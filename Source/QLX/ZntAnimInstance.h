#pragma once

#include "Animation/AnimInstance.h"
#include "CoreMinimal.h"
#include "UObject/Registration.h"

// Base of the game's animation Blueprints: keeps the attribute curves of the
// last update so that Blueprint code can read a curve by name.
UCLASS(Transient)
class UZntAnimInstance : public UAnimInstance
{
	DECLARE_CLASS_BODY(UZntAnimInstance, UAnimInstance)
public:
	UZntAnimInstance() = default;

	// The curve's value at the last update; 0 before the first update and for a curve not evaluated then.
	UFUNCTION(BlueprintCallable, BlueprintPure)
	float GetCachedCurveValue(FName CurveName) const;

	void NativeUpdateAnimation(float DeltaSeconds) override;

	// The attribute curves of the last update, by name.
	TMap<FName, float> CachedCurveValues;
};
