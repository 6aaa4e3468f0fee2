#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

// Reflection of the enumerations of the core module, in "/Script/CoreUObject".

// "ESearchCase": CaseSensitive, IgnoreCase.
QLX_DECLARE_ENUM(ESearchCase::Type)
