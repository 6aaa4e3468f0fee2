#pragma once

#include "CoreMinimal.h"
#include "InputAction.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/Registration.h"

// The game's input action asset: primary asset type "ZantorInputAction",
// whatever the subclass, named after the object.
UCLASS(BlueprintType)
class UZantorInputAction : public UInputAction
{
	DECLARE_CLASS_BODY(UZantorInputAction, UInputAction)
public:
	UZantorInputAction() = default;

	// Whether the action may take an alternative key; read by content only.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bAllowAlternativeBind = true;

	FPrimaryAssetId GetPrimaryAssetId() const override;
};
