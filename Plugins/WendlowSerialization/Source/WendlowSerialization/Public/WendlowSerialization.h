#pragma once

#include "CoreMinimal.h"

// Reflection package of the module: the outer of every reflected type it declares.
#define WENDLOW_SERIALIZATION_PACKAGE TEXT("/Script/WendlowSerialization")

DECLARE_LOG_CATEGORY_EXTERN(Serializer, Log, All)
