/*
 * Lets templated code reach the UScriptStruct of a core type through one spelling, the static Get
 * of TBaseStructure for that type. The primary template in Class.h is declared without a body, so
 * asking for a type that has no specialization stops the build. A new core struct therefore needs
 * its specialization visible before first use, plus one definition of Get.
 */
#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "Misc/Guid.h"
#include "UObject/Class.h"

// Reflection of the math and identity structs of the core module, in "/Script/CoreUObject".
template <>
struct TBaseStructure<FVector>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FVector2D>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FVector4>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FRotator>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FQuat>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FTransform>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FColor>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FLinearColor>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FIntPoint>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FIntVector>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FBox>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FGuid>
{
	static UScriptStruct* Get();
};
template <>
struct TBaseStructure<FDateTime>
{
	static UScriptStruct* Get();
};
