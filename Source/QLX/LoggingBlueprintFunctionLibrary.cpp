/*
 * Filters each message in two stages before passing it to UKismetSystemLibrary::PrintString: the
 * category's threshold decides whether it goes on at all, then separate thresholds decide between
 * log and screen. The settings come from the class default object of ULoggingSettings on each
 * call, so a change to that object applies from the next message.
 */
#include "LoggingBlueprintFunctionLibrary.h"

#include "Kismet/KismetSystemLibrary.h"
#include "QLX.h"

IMPLEMENT_QLX_CLASS(ULoggingBlueprintFunctionLibrary, QLX_PACKAGE, CLASS_None, nullptr)
{
	QLX_FUNCTION(LogMessage, FUNC_BlueprintCallable | FUNC_Public,
				 {TEXT("WorldContextObject"), TEXT("Message"), TEXT("QlxLogLevel"), TEXT("QlxLogCategory"), TEXT("ForceLog")});
}

namespace
{
	const ULoggingSettings& Settings() { return *GetDefault<ULoggingSettings>(); }

	// Relies on the declared order of EQlxLogLevel; a level equal to its threshold passes.
	bool AtOrAbove(EQlxLogLevel Level, EQlxLogLevel Threshold) { return static_cast<uint8>(Level) >= static_cast<uint8>(Threshold); }
}

bool ULoggingBlueprintFunctionLibrary::CanLog(EQlxLogLevel Level, EQlxLogCategory Category)
{
	const ULoggingSettings& S = Settings();
	// A category without an entry uses DefaultLogLevel. With Warn (2) there, Info (1) is dropped
	// and Error (3) passes.
	const EQlxLogLevel* Threshold = S.LogLevels.Find(Category);
	return AtOrAbove(Level, Threshold ? *Threshold : S.DefaultLogLevel);
}

void ULoggingBlueprintFunctionLibrary::LogMessage(const UObject* WorldContextObject, const FString& Message, EQlxLogLevel QlxLogLevel,
												  EQlxLogCategory QlxLogCategory, bool ForceLog)
{
	// ForceLog overrides only this category filter. The log and screen thresholds below still
	// apply, so a forced message can end up in neither.
	if (!CanLog(QlxLogLevel, QlxLogCategory) && !ForceLog) return;
	const ULoggingSettings& S = Settings();
	const FLinearColor* Color = S.LogLevelColors.Find(QlxLogLevel);
	// The output-log threshold gates the log, the screen threshold the screen.
	const bool bPrintToScreen = AtOrAbove(QlxLogLevel, S.ScreenLoggingLevel);
	const bool bPrintToLog = AtOrAbove(QlxLogLevel, S.OutputLogLoggingLevel);
	UKismetSystemLibrary::PrintString(WorldContextObject, Message, bPrintToScreen, bPrintToLog, Color ? *Color : S.DefaultLogColor, S.Duration);
}
