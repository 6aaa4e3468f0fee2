#pragma once

#include "CoreMinimal.h"
#include "Stats/Stats.h"

class UPackage;

// Reflection package of the game module: the outer of every reflected type it declares.
#define QLX_PACKAGE TEXT("/Script/QLX")

DECLARE_LOG_CATEGORY_EXTERN(QLX_LogGeneral, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(QLX_LogGuns, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(QLX_LogInit, Log, All)

DECLARE_STATS_GROUP(TEXT("FileWriteThread"), STATGROUP_FileWriteThread, STATCAT_Advanced);
DECLARE_CYCLE_STAT_EXTERN(TEXT("FileWriteThread - ProcessResult"), STAT_FileWriteThreadProcessResult, STATGROUP_FileWriteThread, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("FileWriteThread - ProcessResultDelay"), STAT_FileWriteThreadProcessResultDelay, STATGROUP_FileWriteThread, );

// The package "/Script/QLX", created on the first request; the same object afterwards.
UPackage* GetQLXScriptPackage();
