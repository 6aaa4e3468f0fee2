#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Registration.h"

class UInputMappingContext;

// Input functions for content.
UCLASS()
class UInputBlueprintFunctionLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_BODY(UInputBlueprintFunctionLibrary, UBlueprintFunctionLibrary)
public:
	UInputBlueprintFunctionLibrary() = default;

private:
	// Writes the context's config properties (its current Mappings) to its
	// class's section of its config file; no context, nothing happens.
	UFUNCTION(BlueprintCallable)
	static void SaveMappingContext(UInputMappingContext* InputMappingContext);

};
