/*
 * Carries one input reading from a key or an action to the triggers that judge it: up to three
 * axes in one vector plus a type tag, a button being X at 0 or 1.
 */
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "UObject/Registration.h"

#define ENHANCEDINPUT_PACKAGE TEXT("/Script/EnhancedInput")

enum class EInputActionValueType : uint8
{
	Boolean,
	Axis1D,
	Axis2D,
	Axis3D,
};
QLX_DECLARE_ENUM(EInputActionValueType)

// The value of an action or a mapped key: a button's 0 or 1, or up to three axes.
struct FInputActionValue
{
	DECLARE_STRUCT_BODY(FInputActionValue)

	FInputActionValue() = default;
	FInputActionValue(EInputActionValueType InType, float X) : Value(X, 0.f, 0.f), ValueType(InType) {}
	explicit FInputActionValue(bool bPressed) : Value(bPressed ? 1.f : 0.f, 0.f, 0.f), ValueType(EInputActionValueType::Boolean) {}

	EInputActionValueType GetValueType() const { return ValueType; }
	// Squared, so callers compare it with a squared threshold: an X of 0.6 gives 0.36, which
	// passes a threshold of 0.5 (0.25).
	float GetMagnitudeSq() const { return Value.SizeSquared(); }
	bool IsNonZero() const { return GetMagnitudeSq() > 0.f; }
	bool GetBool() const { return IsNonZero(); }
	float GetAxis1D() const { return static_cast<float>(Value.X); }
	FVector Get() const { return Value; }
	// The type counts too: a Boolean 1 and an Axis1D 1 are not equal.
	bool operator==(const FInputActionValue& Other) const { return Value == Other.Value && ValueType == Other.ValueType; }

private:
	FVector Value = FVector::ZeroVector;
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
};
