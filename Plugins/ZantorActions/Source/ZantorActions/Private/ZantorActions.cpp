/*
 * Registers the module with FZantorActionsModule as its class.
 */
#include "ZantorActions.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FZantorActionsModule, ZantorActions)
