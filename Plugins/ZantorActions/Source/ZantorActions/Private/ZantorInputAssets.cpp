/*
 * Registers the input action and mapping context asset classes and gives each a primary asset id
 * made of a fixed type and the object's own name.
 */
#include "ZantorActions.h"
#include "ZantorInputAction.h"
#include "ZantorInputMappingContext.h"

IMPLEMENT_QLX_CLASS(UZantorInputAction, ZANTORACTIONS_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(bAllowAlternativeBind), CPF_Edit | CPF_BlueprintVisible);
}

// The type is fixed: a subclass reports its base's type.
FPrimaryAssetId UZantorInputAction::GetPrimaryAssetId() const
{
	return FPrimaryAssetId(FPrimaryAssetType(TEXT("ZantorInputAction")), GetFName());
}

// CLASS_Config with the name Input places this class's config properties in the Input config file.
IMPLEMENT_QLX_CLASS(UZantorInputMappingContext, ZANTORACTIONS_PACKAGE, CLASS_Config, TEXT("Input")) {}

FPrimaryAssetId UZantorInputMappingContext::GetPrimaryAssetId() const
{
	return FPrimaryAssetId(FPrimaryAssetType(TEXT("ZantorInputMappingContext")), GetFName());
}
