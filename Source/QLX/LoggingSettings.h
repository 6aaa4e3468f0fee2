#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Registration.h"

// Game log levels, ordered: a higher value is more severe.
UENUM(BlueprintType)
enum class EQlxLogLevel : uint8
{
	Debug,
	Info,
	Warn,
	Error,
	Fatal,
};
QLX_DECLARE_ENUM(EQlxLogLevel)

UENUM(BlueprintType)
enum class EQlxLogCategory : uint8
{
	Global,
	Character,
	Clashing,
	UserInterface,
	AssetManagement,
	Matchmaking,
};
QLX_DECLARE_ENUM(EQlxLogCategory)

// Thresholds and colours of the game's log filter, from the "EditorLogging" config.
UCLASS(Config = EditorLogging, BlueprintType)
class ULoggingSettings : public UObject
{
	DECLARE_CLASS_BODY(ULoggingSettings, UObject)
public:
	UPROPERTY(Config, BlueprintReadWrite)
	TMap<EQlxLogCategory, EQlxLogLevel> LogLevels;
	UPROPERTY(Config, BlueprintReadWrite)
	TMap<EQlxLogLevel, FLinearColor> LogLevelColors;
	UPROPERTY(Config, BlueprintReadWrite)
	EQlxLogLevel DefaultLogLevel = EQlxLogLevel::Warn;
	UPROPERTY(Config, BlueprintReadWrite)
	FLinearColor DefaultLogColor = FLinearColor(0.f, 0.66f, 1.f, 1.f);
	UPROPERTY(Config, BlueprintReadWrite)
	float Duration = 2.f;
	UPROPERTY(Config, BlueprintReadWrite)
	EQlxLogLevel OutputLogLoggingLevel = EQlxLogLevel::Debug;
	UPROPERTY(Config, BlueprintReadWrite)
	EQlxLogLevel ScreenLoggingLevel = EQlxLogLevel::Debug;

	// Writes the config properties to the class's default config file.
	UFUNCTION(BlueprintCallable)
	void Save();
};
