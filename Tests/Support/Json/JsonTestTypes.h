/*
 * Declares plain data for the JSON tests. FJsonTestInner is used in three ways: as a member of
 * FJsonTestAll, as an array element there and as the base of FJsonTestDerived.
 */
#pragma once

#include "UObject/Registration.h"

// Reflected types with one property of every kind the converter handles.

enum class EJsonTestColor : uint8
{
	Red,
	Green,
	// Leaves a gap after Green, so Blue has index 2 but value 5 and code that mixes up the two
	// shows.
	Blue = 5,
};
QLX_DECLARE_ENUM(EJsonTestColor)

namespace EJsonTestLegacy
{
	// An unscoped enum with no fixed underlying type, so FJsonTestAll holds it in a TEnumAsByte to
	// store one byte.
	enum Type
	{
		First,
		Second,
	};
}
QLX_DECLARE_ENUM(EJsonTestLegacy::Type)

DECLARE_DYNAMIC_DELEGATE_OneParam(FJsonTestSignal, int32, Value);

struct FJsonTestInner
{
	DECLARE_STRUCT_BODY(FJsonTestInner)
	int32 Count = 0;
	FString Label;
	// Compares Count and Label member by member.
	bool operator==(const FJsonTestInner&) const = default;
};

struct FJsonTestAll
{
	DECLARE_STRUCT_BODY(FJsonTestAll)
	bool bEnabled = false;
	int8 I8 = 0;
	int16 I16 = 0;
	int32 I32 = 0;
	int64 I64 = 0;
	uint8 U8 = 0;
	uint16 U16 = 0;
	uint32 U32 = 0;
	uint64 U64 = 0;
	float F = 0.f;
	double D = 0.0;
	FString Str;
	FName Name;
	FText Text;
	EJsonTestColor Color = EJsonTestColor::Red;
	TEnumAsByte<EJsonTestLegacy::Type> Legacy;
	FJsonTestInner Inner;
	TArray<int32> Numbers;
	TArray<FJsonTestInner> Inners;
	TSet<FString> Tags;
	TMap<FString, int32> Scores;
	TMap<int32, FString> ById;
	TMap<EJsonTestColor, float> ByColor;
	UObject* Ref = nullptr;
	TSubclassOf<UObject> Kind;
	TSoftObjectPtr<UObject> Soft;
	TWeakObjectPtr<UObject> Weak;
	FString PlayerID;
	int32 Scratch = 0; // transient
	FJsonTestSignal Signal;
};

// Derived structs read and write the properties of their base first.
struct FJsonTestDerived : public FJsonTestInner
{
	DECLARE_STRUCT_BODY_DERIVED(FJsonTestDerived, FJsonTestInner)
	bool bExtra = false;
};
