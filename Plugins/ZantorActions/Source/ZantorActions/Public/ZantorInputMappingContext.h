#pragma once

#include "CoreMinimal.h"
#include "InputMappingContext.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/Registration.h"

// The game's mapping context asset (config "Input", as its base): primary
// asset type "ZantorInputMappingContext", whatever the subclass.
UCLASS(BlueprintType, Config = Input)
class UZantorInputMappingContext : public UInputMappingContext
{
	DECLARE_CLASS_BODY(UZantorInputMappingContext, UInputMappingContext)
public:
	UZantorInputMappingContext() = default;

	FPrimaryAssetId GetPrimaryAssetId() const override;
};
