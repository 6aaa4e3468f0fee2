#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "LoggingSettings.h"

// Content's logging function, filtered by game log level and category.
UCLASS()
class ULoggingBlueprintFunctionLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_BODY(ULoggingBlueprintFunctionLibrary, UBlueprintFunctionLibrary)
public:
	UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "ForceLog"))
	static void LogMessage(const UObject* WorldContextObject, const FString& Message, EQlxLogLevel QlxLogLevel, EQlxLogCategory QlxLogCategory,
						   bool ForceLog);

	// Whether a message of Level in Category passes the filter.
	static bool CanLog(EQlxLogLevel Level, EQlxLogCategory Category);
};
