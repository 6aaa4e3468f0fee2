#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

// Reflection package of the input-action plug-in.
#define ZANTORACTIONS_PACKAGE TEXT("/Script/ZantorActions")

// The input-action plug-in's module: nothing to do at start-up or shut-down.
class FZantorActionsModule : public IModuleInterface
{
public:
	void StartupModule() override {}
	void ShutdownModule() override {}
};
