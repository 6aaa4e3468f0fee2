/*
 * Lets several source files share one log category.
 */
#pragma once

#include "CoreMinimal.h"

/* Verbose messages compile in but are hidden by default. */
DECLARE_LOG_CATEGORY_EXTERN(LogAbilitySystem, Log, All)
