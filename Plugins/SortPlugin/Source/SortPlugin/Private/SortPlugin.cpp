/*
 * Registers FSortPluginModule with the engine under the module name SortPlugin.
 */
#include "SortPlugin.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FSortPluginModule, SortPlugin)
