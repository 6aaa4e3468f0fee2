/*
 * Registers the module with the engine and defines its log category.
 */
#include "WendlowSerialization.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, WendlowSerialization)

DEFINE_LOG_CATEGORY(Serializer)
