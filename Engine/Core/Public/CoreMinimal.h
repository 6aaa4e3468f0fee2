#pragma once

// The vocabulary every module uses.
#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"
#include "Templates/TypeHash.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Containers/Map.h"
#include "Containers/EnumAsByte.h"
#include "Containers/UnrealString.h"
#include "Misc/CString.h"
#include "Misc/Optional.h"
#include "Misc/OutputDevice.h"
#include "HAL/PlatformMisc.h"
#include "CoreGlobals.h"
#include "UObject/NameTypes.h"
#include "Internationalization/Text.h"
#if __has_include("Math/UnrealMath.h")
#include "Math/UnrealMath.h"
#endif
#if __has_include("Delegates/Delegate.h")
#include "Delegates/Delegate.h"
#endif
#if __has_include("Logging/LogMacros.h")
#include "Logging/LogMacros.h"
#endif
