/*
 * Registers the Json module and defines the log category it uses.
 */
#include "JsonGlobals.h"

DEFINE_LOG_CATEGORY(LogJson)

#include "Modules/ModuleManager.h"
IMPLEMENT_MODULE(FDefaultModuleImpl, Json)
