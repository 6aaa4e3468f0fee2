/*
 * Lets Blueprints store a mapping context's config properties on disk and carries the same values
 * over to the class defaults in memory.
 */
#include "InputBlueprintFunctionLibrary.h"

#include "InputMappingContext.h"
#include "ZantorActions.h"

IMPLEMENT_QLX_CLASS(UInputBlueprintFunctionLibrary, ZANTORACTIONS_PACKAGE, CLASS_None, nullptr)
{
	QLX_FUNCTION(SaveMappingContext, FUNC_Final | FUNC_BlueprintCallable | FUNC_Private, {TEXT("InputMappingContext")});
}

void UInputBlueprintFunctionLibrary::SaveMappingContext(UInputMappingContext* InputMappingContext)
{
	if (!InputMappingContext) return;
	InputMappingContext->SaveConfig(CPF_Config);
	// The class default object takes the saved values, so objects made later start from them.
	UObject* Defaults = InputMappingContext->GetClass()->GetDefaultObject();
	// The default object may itself be the context passed in; it then already holds the values.
	if (!Defaults || Defaults == InputMappingContext) return;
	// Properties without the config flag are left alone on the default object.
	for (FProperty* P : InputMappingContext->GetClass()->GetProperties())
		if (P->HasAnyPropertyFlags(CPF_Config)) P->CopyCompleteValue_InContainer(Defaults, InputMappingContext);
}
