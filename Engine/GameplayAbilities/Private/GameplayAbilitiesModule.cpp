/*
 * Defines the ability system's log category and registers its module.
 */
#include "AbilitySystemLog.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogAbilitySystem)

IMPLEMENT_MODULE(FDefaultModuleImpl, GameplayAbilities)
