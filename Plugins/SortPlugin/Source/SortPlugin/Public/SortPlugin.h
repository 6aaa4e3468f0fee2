#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

// The array library's module: no state, nothing to do at start-up or shut-down.
class FSortPluginModule : public IModuleInterface
{
public:
	void StartupModule() override {}
	void ShutdownModule() override {}
};
