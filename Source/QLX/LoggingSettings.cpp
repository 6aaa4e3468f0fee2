#include "LoggingSettings.h"

#include "QLX.h"

#include "Misc/ConfigCacheIni.h"

IMPLEMENT_QLX_ENUM(EQlxLogLevel, QLX_PACKAGE)
{
	Builder.Value(TEXT("Debug"), EQlxLogLevel::Debug);
	Builder.Value(TEXT("Info"), EQlxLogLevel::Info);
	Builder.Value(TEXT("Warn"), EQlxLogLevel::Warn);
	Builder.Value(TEXT("Error"), EQlxLogLevel::Error);
	Builder.Value(TEXT("Fatal"), EQlxLogLevel::Fatal);
}

IMPLEMENT_QLX_ENUM(EQlxLogCategory, QLX_PACKAGE)
{
	Builder.Value(TEXT("Global"), EQlxLogCategory::Global);
	Builder.Value(TEXT("Character"), EQlxLogCategory::Character);
	Builder.Value(TEXT("Clashing"), EQlxLogCategory::Clashing);
	Builder.Value(TEXT("UserInterface"), EQlxLogCategory::UserInterface);
	Builder.Value(TEXT("AssetManagement"), EQlxLogCategory::AssetManagement);
	Builder.Value(TEXT("Matchmaking"), EQlxLogCategory::Matchmaking);
}

IMPLEMENT_QLX_CLASS(ULoggingSettings, QLX_PACKAGE, CLASS_None, TEXT("EditorLogging"))
{
	constexpr EPropertyFlags Flags = CPF_Config | CPF_BlueprintVisible;
	Builder.Property(QLX_MEMBER(LogLevels), Flags);
	Builder.Property(QLX_MEMBER(LogLevelColors), Flags);
	Builder.Property(QLX_MEMBER(DefaultLogLevel), Flags);
	Builder.Property(QLX_MEMBER(DefaultLogColor), Flags);
	Builder.Property(QLX_MEMBER(Duration), Flags);
	Builder.Property(QLX_MEMBER(OutputLogLoggingLevel), Flags);
	Builder.Property(QLX_MEMBER(ScreenLoggingLevel), Flags);
	Builder.Function<&ThisClass::Save>(TEXT("Save"), FUNC_BlueprintCallable | FUNC_Public);
}

void ULoggingSettings::Save()
{
	SaveConfig(CPF_Config, *GetDefaultConfigFilename());
	// The branch reads the default file again, and the class default object takes the values.
	GConfig->Reload(GConfig->GetConfigFilename(*GetClass()->ClassConfigName.ToString()));
	UObject* Defaults = GetClass()->GetDefaultObject();
	if (!Defaults || Defaults == this) return;
	for (FProperty* P : GetClass()->GetProperties())
		if (P->HasAnyPropertyFlags(CPF_Config)) P->CopyCompleteValue_InContainer(Defaults, this);
}
