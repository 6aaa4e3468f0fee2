/*
 * Registers the FileSDK module and defines its log category.
 */
#include "FileSDK.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FFileSDKModule, FileSDK)

DEFINE_LOG_CATEGORY(LogFileSDK)
