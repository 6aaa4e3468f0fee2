#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

// Reflection package of the plug-in's types.
#define FILESDK_PACKAGE TEXT("/Script/FileSDK")

DECLARE_LOG_CATEGORY_EXTERN(LogFileSDK, Log, All)

// The file-system plug-in module; it has no start-up or shut-down work.
class FFileSDKModule : public IModuleInterface
{
public:
	void StartupModule() override {}
	void ShutdownModule() override {}
};
