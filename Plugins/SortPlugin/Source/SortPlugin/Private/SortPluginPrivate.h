#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

#define SORTPLUGIN_PACKAGE TEXT("/Script/SortPlugin")

namespace SortPlugin::Private
{
	inline constexpr EFunctionFlags InterfaceEventFlags = FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public;

	// A Blueprint-implementable event has no native body: a call by name on a class
	// that does not implement it runs nothing and leaves the result at its default.
	inline void MakeEvent(QLX::FFunctionBuilder Function)
	{
		UFunction* F = Function.Get();
		F->FunctionFlags &= ~FUNC_Native;
		F->Func = nullptr;
	}
}
