#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// A holder of static functions content can call.
class UBlueprintFunctionLibrary : public UObject
{
	DECLARE_CLASS_BODY(UBlueprintFunctionLibrary, UObject)
public:
	UBlueprintFunctionLibrary() = default;
};
