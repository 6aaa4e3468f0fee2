#pragma once

// Reflection package of the ability system.
#define GAMEPLAYABILITIES_PACKAGE TEXT("/Script/GameplayAbilities")
