/*
 * Registers the log levels, the categories and the settings class with reflection, and implements
 * saving. A save goes from the object to the config file, then to the config cache, and last to
 * the class default object, which is the one the log filter reads.
 */
#include "LoggingSettings.h"

#include "QLX.h"

#include "Misc/ConfigCacheIni.h"

IMPLEMENT_QLX_ENUM(EQlxLogLevel, QLX_PACKAGE)
{
	QLX_ENUM_VALUE(Debug);
	QLX_ENUM_VALUE(Info);
	QLX_ENUM_VALUE(Warn);
	QLX_ENUM_VALUE(Error);
	QLX_ENUM_VALUE(Fatal);
}

IMPLEMENT_QLX_ENUM(EQlxLogCategory, QLX_PACKAGE)
{
	QLX_ENUM_VALUE(Global);
	QLX_ENUM_VALUE(Character);
	QLX_ENUM_VALUE(Clashing);
	QLX_ENUM_VALUE(UserInterface);
	QLX_ENUM_VALUE(AssetManagement);
	QLX_ENUM_VALUE(Matchmaking);
}

IMPLEMENT_QLX_CLASS(ULoggingSettings, QLX_PACKAGE, CLASS_None, TEXT("EditorLogging"))
{
	// CPF_Config matters to Save: both SaveConfig and the copy loop select properties by this
	// flag, so a property registered without it is neither written nor copied.
	constexpr EPropertyFlags Flags = CPF_Config | CPF_BlueprintVisible;
	Builder.Property(QLX_MEMBER(LogLevels), Flags);
	Builder.Property(QLX_MEMBER(LogLevelColors), Flags);
	Builder.Property(QLX_MEMBER(DefaultLogLevel), Flags);
	Builder.Property(QLX_MEMBER(DefaultLogColor), Flags);
	Builder.Property(QLX_MEMBER(Duration), Flags);
	Builder.Property(QLX_MEMBER(OutputLogLoggingLevel), Flags);
	Builder.Property(QLX_MEMBER(ScreenLoggingLevel), Flags);
	QLX_FUNCTION(Save, FUNC_BlueprintCallable | FUNC_Public);
}

void ULoggingSettings::Save()
{
	// The file has to be written before the reload below, or the cache would take the old values
	// back in.
	SaveConfig(CPF_Config, *GetDefaultConfigFilename());
	// The branch reads the default file again, and the class default object takes the values.
	GConfig->Reload(GConfig->GetConfigFilename(*GetClass()->ClassConfigName.ToString()));
	UObject* Defaults = GetClass()->GetDefaultObject();
	// When Save runs on the class default object itself, the values are already in place.
	if (!Defaults || Defaults == this) return;
	for (FProperty* P : GetClass()->GetProperties())
		if (P->HasAnyPropertyFlags(CPF_Config)) P->CopyCompleteValue_InContainer(Defaults, this);
}
