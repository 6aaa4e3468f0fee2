/*
 * Checks the two stages a message passes: first the threshold of its category, or the default one,
 * unless it is forced; then separate thresholds for the output log and the screen. The filter
 * reads the class default object of the settings, so the cases edit that shared object directly,
 * and the fixture saves its config properties before each case and restores them after. Results
 * are read from captured log lines and from the engine's on-screen messages.
 */
#include "LoggingBlueprintFunctionLibrary.h"
#include "TempProjectDir.h"
#include "TestWorld.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

namespace
{
	// Each case starts from the class defaults of the settings and ends restoring them.
	class LogFilter : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Comes first because GEngine is used below.
			FTestWorld::EnsureEngine();
			Settings = GetMutableDefault<ULoggingSettings>();
			Saved = NewObject<ULoggingSettings>();
			// The snapshot must precede the reset, or TearDown() would restore the reset values
			// instead of the original ones.
			CopyConfig(Saved, Settings);
			ResetToCodeDefaults();
			GEngine->ClearOnScreenDebugMessages();
		}
		void TearDown() override
		{
			CopyConfig(Settings, Saved);
			GEngine->ClearOnScreenDebugMessages();
		}

		static void CopyConfig(ULoggingSettings* To, const ULoggingSettings* From)
		{
			// Walks the reflected properties, so a config property added to the class later is
			// saved and restored without a change here.
			for (FProperty* P : ULoggingSettings::StaticClass()->GetProperties())
				if (P->HasAnyPropertyFlags(CPF_Config)) P->CopyCompleteValue_InContainer(To, From);
		}
		void ResetToCodeDefaults() const
		{
			// Values are written out by hand because the class default object is itself the one
			// being edited. A new setting that affects filtering needs its own line here, unlike
			// in CopyConfig().
			Settings->LogLevels.Empty();
			Settings->LogLevelColors.Empty();
			Settings->DefaultLogLevel = EQlxLogLevel::Warn;
			Settings->DefaultLogColor = FLinearColor(0.f, 0.66f, 1.f, 1.f);
			Settings->Duration = 2.f;
			Settings->OutputLogLoggingLevel = EQlxLogLevel::Debug;
			Settings->ScreenLoggingLevel = EQlxLogLevel::Debug;
		}

		ULoggingSettings* Settings = nullptr;
		ULoggingSettings* Saved = nullptr;
	};

	bool LoggedAtLog(const FOutputDeviceCapture& Capture, const FString& Text)
	{
		// The verbosity checked is Log whatever the message's own level: a Fatal message is
		// expected at Log too.
		for (const FCapturedLogLine& Line : Capture.Lines())
			if (Line.Category == FName(TEXT("LogBlueprintUserMessages")) && Line.Verbosity == ELogVerbosity::Log && Line.Message.Contains(Text)) return true;
		return false;
	}

	const FScreenMessageString* OnScreen(const FString& Text)
	{
		// One static slot serves all calls, so a returned pointer shows the latest match only;
		// read it before searching for another text.
		static FScreenMessageString Found;
		for (const FScreenMessageString& M : GEngine->GetOnScreenDebugMessages())
		{
			if (M.ScreenMessage.Equals(Text, ESearchCase::CaseSensitive))
			{
				Found = M;
				return &Found;
			}
		}
		return nullptr;
	}
}

TEST_F(LogFilter, DefaultsAndReflection)
{
	// Saved holds the values from before the reset, so these checks do not merely read back what
	// SetUp() wrote.
	const ULoggingSettings* Defaults = Saved;
	EXPECT_EQ(ULoggingSettings::StaticClass()->ClassConfigName, FName(TEXT("EditorLogging")));
	// Index 5 is the generated end entry after the five levels 0 to 4; adding a level moves it and
	// fails here.
	EXPECT_EQ(StaticEnum<EQlxLogLevel>()->GetNameStringByIndex(5), TEXT("EQlxLogLevel_MAX"));
	EXPECT_EQ(StaticEnum<EQlxLogLevel>()->GetValueByIndex(5), 5);
	EXPECT_EQ(StaticEnum<EQlxLogCategory>()->GetValueByIndex(6), 6);
	EXPECT_EQ(Defaults->DefaultLogLevel, EQlxLogLevel::Warn);
	EXPECT_FLOAT_EQ(Defaults->Duration, 2.f);
	EXPECT_NE(ULoggingBlueprintFunctionLibrary::StaticClass()->FindFunctionByName(FName(TEXT("LogMessage"))), nullptr);
}

TEST_F(LogFilter, CanLogUsesTheCategoryThresholdOrTheDefault)
{
	const struct
	{
		EQlxLogLevel Level;
		EQlxLogCategory Category;
		bool bExpected;
	} Defaults[] = {
		{EQlxLogLevel::Debug, EQlxLogCategory::Global, false},
		{EQlxLogLevel::Info, EQlxLogCategory::Clashing, false},
		{EQlxLogLevel::Warn, EQlxLogCategory::Global, true},
		{EQlxLogLevel::Fatal, EQlxLogCategory::Matchmaking, true},
	};
	// With no category entries the threshold is Warn, and it is inclusive: Info fails, Warn
	// passes.
	for (const auto& Row : Defaults) EXPECT_EQ(ULoggingBlueprintFunctionLibrary::CanLog(Row.Level, Row.Category), Row.bExpected);

	Settings->LogLevels.Add(EQlxLogCategory::Character, EQlxLogLevel::Debug);
	Settings->LogLevels.Add(EQlxLogCategory::Clashing, EQlxLogLevel::Info);
	// A category entry replaces the default rather than adding to it: Error would pass Warn but
	// fails against Fatal.
	Settings->LogLevels.Add(EQlxLogCategory::UserInterface, EQlxLogLevel::Fatal);
	EXPECT_TRUE(ULoggingBlueprintFunctionLibrary::CanLog(EQlxLogLevel::Debug, EQlxLogCategory::Character));
	EXPECT_FALSE(ULoggingBlueprintFunctionLibrary::CanLog(EQlxLogLevel::Debug, EQlxLogCategory::Global));
	EXPECT_TRUE(ULoggingBlueprintFunctionLibrary::CanLog(EQlxLogLevel::Info, EQlxLogCategory::Clashing));
	EXPECT_FALSE(ULoggingBlueprintFunctionLibrary::CanLog(EQlxLogLevel::Error, EQlxLogCategory::UserInterface)) << "above the default";
}

TEST_F(LogFilter, LogMessageReachesLogAndScreenByTheirThresholds)
{
	const FLinearColor Red(1.f, 0.f, 0.f, 1.f);
	// The expected colour goes through the same sRGB conversion as the displayed one, or the bytes
	// would differ.
	const FColor DefaultColor = FLinearColor(0.f, 0.66f, 1.f, 1.f).ToFColor(true);
	const struct
	{
		const char* Name;
		EQlxLogLevel Level;
		bool bForce;
		EQlxLogLevel OutputThreshold;
		EQlxLogLevel ScreenThreshold;
		bool bLog;
		bool bScreen;
	} Rows[] = {
		{"debug dropped", EQlxLogLevel::Debug, false, EQlxLogLevel::Debug, EQlxLogLevel::Debug, false, false},
		{"info dropped", EQlxLogLevel::Info, false, EQlxLogLevel::Debug, EQlxLogLevel::Debug, false, false},
		{"warn to both", EQlxLogLevel::Warn, false, EQlxLogLevel::Debug, EQlxLogLevel::Debug, true, true},
		{"fatal to both", EQlxLogLevel::Fatal, false, EQlxLogLevel::Debug, EQlxLogLevel::Debug, true, true},
		{"forced debug", EQlxLogLevel::Debug, true, EQlxLogLevel::Debug, EQlxLogLevel::Debug, true, true},
		{"forced, below both outputs", EQlxLogLevel::Info, true, EQlxLogLevel::Warn, EQlxLogLevel::Warn, false, false},
		{"log threshold gates the log", EQlxLogLevel::Warn, false, EQlxLogLevel::Error, EQlxLogLevel::Debug, false, true},
		{"screen threshold gates the screen", EQlxLogLevel::Warn, false, EQlxLogLevel::Debug, EQlxLogLevel::Error, true, false},
	};
	// Numbering gives each row its own text. Screen messages are not cleared between rows, so a
	// dropped message could otherwise be mistaken for an earlier one that was shown.
	int32 Index = 0;
	for (const auto& Row : Rows)
	{
		Settings->OutputLogLoggingLevel = Row.OutputThreshold;
		Settings->ScreenLoggingLevel = Row.ScreenThreshold;
		const FString Message = FString::Printf(TEXT("message %d"), Index++);
		FOutputDeviceCapture Capture;
		// Forcing skips only the category check. In the sixth row a forced Info still meets Warn
		// at both outputs and reaches neither.
		ULoggingBlueprintFunctionLibrary::LogMessage(nullptr, Message, Row.Level, EQlxLogCategory::Global, Row.bForce);
		EXPECT_EQ(LoggedAtLog(Capture, Message), Row.bLog) << Row.Name;
		const FScreenMessageString* Shown = OnScreen(Message);
		EXPECT_EQ(Shown != nullptr, Row.bScreen) << Row.Name;
		if (Shown)
		{
			EXPECT_EQ(Shown->DisplayColor, DefaultColor) << Row.Name;
			EXPECT_FLOAT_EQ(Shown->TimeToDisplay, 2.f) << Row.Name;
		}
	}

	// A level listed in the colours takes its own; others the default colour.
	ResetToCodeDefaults();
	// The reset above is needed because the last row left the screen threshold at Error, which
	// would keep the Warn message "plain" off the screen.
	Settings->LogLevelColors.Add(EQlxLogLevel::Error, Red);
	Settings->Duration = 5.f;
	ULoggingBlueprintFunctionLibrary::LogMessage(nullptr, TEXT("red"), EQlxLogLevel::Error, EQlxLogCategory::Global, false);
	ULoggingBlueprintFunctionLibrary::LogMessage(nullptr, TEXT("plain"), EQlxLogLevel::Warn, EQlxLogCategory::Global, false);
	ASSERT_NE(OnScreen(TEXT("red")), nullptr);
	EXPECT_EQ(OnScreen(TEXT("red"))->DisplayColor, Red.ToFColor(true));
	EXPECT_FLOAT_EQ(OnScreen(TEXT("red"))->TimeToDisplay, 5.f);
	ASSERT_NE(OnScreen(TEXT("plain")), nullptr);
	EXPECT_EQ(OnScreen(TEXT("plain"))->DisplayColor, DefaultColor);
}

TEST_F(LogFilter, SettingsLoadFromAndSaveToTheEditorLoggingConfig)
{
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultEditorLogging.ini"),
		"[/Script/QLX.LoggingSettings]\n"
		"LogLevels=((Clashing, Info),(Character, Debug))\n"
		"LogLevelColors=((Error, (R=1,G=0,B=0,A=1)))\n"
		"DefaultLogLevel=Error\n"
		"Duration=4.5\n"
		"ScreenLoggingLevel=Fatal\n");
	// Loads into the class default object, so CanLog() sees the file's values at once.
	Settings->LoadConfig();
	EXPECT_EQ(Settings->LogLevels.Num(), 2);
	EXPECT_EQ(Settings->LogLevels.FindRef(EQlxLogCategory::Clashing), EQlxLogLevel::Info);
	EXPECT_EQ(Settings->DefaultLogLevel, EQlxLogLevel::Error);
	EXPECT_FLOAT_EQ(Settings->Duration, 4.5f);
	EXPECT_EQ(Settings->ScreenLoggingLevel, EQlxLogLevel::Fatal);
	EXPECT_EQ(Settings->OutputLogLoggingLevel, EQlxLogLevel::Debug) << "absent keys keep their value";
	// Info passes although the loaded default is Error, because the loaded Clashing entry takes
	// precedence.
	EXPECT_TRUE(ULoggingBlueprintFunctionLibrary::CanLog(EQlxLogLevel::Info, EQlxLogCategory::Clashing));

	// Save from an instance: the default file and the class defaults take the values.
	ULoggingSettings* Edited = NewObject<ULoggingSettings>();
	Edited->DefaultLogLevel = EQlxLogLevel::Info;
	Edited->LogLevels.Add(EQlxLogCategory::Matchmaking, EQlxLogLevel::Fatal);
	Edited->Save();
	// Settings was not touched directly: its change from Error to Info comes from Save() on the
	// other instance.
	EXPECT_EQ(Settings->DefaultLogLevel, EQlxLogLevel::Info);
	const std::string File = Project.ReadFile(TEXT("Config/DefaultEditorLogging.ini"));
	EXPECT_NE(File.find("DefaultLogLevel=Info"), std::string::npos) << File;
	EXPECT_NE(File.find("Matchmaking"), std::string::npos) << File;

	// Puts the default back to Warn and empties the maps, so Info and the Matchmaking entry can
	// only come from the reload.
	ResetToCodeDefaults();
	Settings->LoadConfig();
	EXPECT_EQ(Settings->DefaultLogLevel, EQlxLogLevel::Info) << "what was saved is read back";
	EXPECT_EQ(Settings->LogLevels.FindRef(EQlxLogCategory::Matchmaking), EQlxLogLevel::Fatal);
}
