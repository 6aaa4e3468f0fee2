#pragma once

#include "Kismet/BlueprintFunctionLibrary.h"

// The engine's system functions for content.
class UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_BODY(UKismetSystemLibrary, UBlueprintFunctionLibrary)
public:
	UKismetSystemLibrary() = default;

	// Writes InString to the log (LogBlueprintUserMessages, Log; Verbose when
	// bPrintToLog is false) and, when bPrintToScreen, adds it to the engine's
	// on-screen messages for Duration seconds in TextColor (a negative
	// Duration takes [Kismet] PrintStringDuration of the engine config). With
	// [Kismet] bLogPrintStringSource set the log line starts with "[Object] ".
	static void PrintString(const UObject* WorldContextObject, const FString& InString = FString(TEXT("Hello")), bool bPrintToScreen = true,
							bool bPrintToLog = true, FLinearColor TextColor = FLinearColor(0.f, 0.66f, 1.f), float Duration = 2.f);
	static void PrintText(const UObject* WorldContextObject, const FText InText, bool bPrintToScreen = true, bool bPrintToLog = true,
						  FLinearColor TextColor = FLinearColor(0.f, 0.66f, 1.f), float Duration = 2.f);
	static FString GetObjectName(const UObject* Object);
	static FString GetPathName(const UObject* Object);
	static FString GetDisplayName(const UObject* Object);
	static bool IsValid(const UObject* Object) { return ::IsValid(Object); }
	static bool IsValidClass(UClass* Class) { return Class != nullptr; }
	static bool IsServer(const UObject* WorldContextObject);
	static bool IsDedicatedServer(const UObject* WorldContextObject);
	static bool IsStandalone(const UObject* WorldContextObject);
	static FString GetPlatformUserName();
	static float GetGameTimeInSeconds(const UObject* WorldContextObject);
};
