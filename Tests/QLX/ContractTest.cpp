#include "QLX.h"

#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "UObject/Registration.h"

#include <gtest/gtest.h>

// What content and the engine rely on: the names the game module registers.

TEST(QLXContract, ModuleProjectAndPackage)
{
	EXPECT_EQ(FString(FApp::GetProjectName()), TEXT("QLXServer"));
	EXPECT_TRUE(FModuleManager::Get().GetModuleNames().Contains(FName(TEXT("QLX"))));
	IModuleInterface* Module = FModuleManager::Get().LoadModule(FName(TEXT("QLX")));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());

	UPackage* Package = GetQLXScriptPackage();
	ASSERT_NE(Package, nullptr);
	EXPECT_EQ(Package->GetName(), TEXT("/Script/QLX"));
	EXPECT_EQ(GetQLXScriptPackage(), Package) << "created once";
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Script/QLX")), Package);
}

TEST(QLXContract, LogCategories)
{
	const TCHAR* const Names[] = {TEXT("QLX_LogGeneral"), TEXT("QLX_LogGuns"), TEXT("QLX_LogInit")};
	for (const TCHAR* Name : Names)
	{
		FLogCategoryBase* Category = QLX::Log::FindCategory(FName(Name));
		ASSERT_NE(Category, nullptr) << TCHAR_TO_UTF8(Name);
		EXPECT_EQ(Category->GetDefaultVerbosity(), ELogVerbosity::Log);
		EXPECT_EQ(Category->GetCompileTimeVerbosity(), ELogVerbosity::All);
	}
}

TEST(QLXContract, StatGroupAndCycleStats)
{
	const TOptional<QLX::Stats::FStatGroupInfo> Group = QLX::Stats::FindGroup(FName(TEXT("STATGROUP_FileWriteThread")));
	ASSERT_TRUE(Group.IsSet());
	EXPECT_EQ(Group->Description, TEXT("FileWriteThread"));
	EXPECT_EQ(Group->Category, TEXT("STATCAT_Advanced"));
	const struct
	{
		const TCHAR* Id;
		const TCHAR* Description;
	} Stats[] = {
		{TEXT("STAT_FileWriteThreadProcessResult"), TEXT("FileWriteThread - ProcessResult")},
		{TEXT("STAT_FileWriteThreadProcessResultDelay"), TEXT("FileWriteThread - ProcessResultDelay")},
	};
	for (const auto& Row : Stats)
	{
		const TOptional<QLX::Stats::FStatInfo> Stat = QLX::Stats::FindStat(FName(Row.Id));
		ASSERT_TRUE(Stat.IsSet()) << TCHAR_TO_UTF8(Row.Id);
		EXPECT_EQ(Stat->Description, Row.Description);
		EXPECT_EQ(Stat->Group, FName(TEXT("STATGROUP_FileWriteThread")));
	}
}

namespace
{
	// Every reflected type of "/Script/QLX": kind, reflection name, base and config name.
	struct FContractRow
	{
		const TCHAR* Kind;  // "Class", "Struct" or "Enum"
		const TCHAR* Name;
		const TCHAR* Base;
		const TCHAR* ConfigName;
	};

	// Grows with each reflected type of the game module.
	const FContractRow GContract[] = {
		{TEXT("Class"), TEXT("FileWriteThreadWrapper"), TEXT("Object"), nullptr},
		{TEXT("Class"), TEXT("FileBlueprintFunctionLibrary"), TEXT("BlueprintFunctionLibrary"), nullptr},
		{TEXT("Class"), TEXT("LoggingBlueprintFunctionLibrary"), TEXT("BlueprintFunctionLibrary"), nullptr},
		{TEXT("Class"), TEXT("LoggingSettings"), TEXT("Object"), TEXT("EditorLogging")},
		{TEXT("Class"), TEXT("QLXGameModeBaseEx"), TEXT("GameModeBase"), TEXT("Game")},
		{TEXT("Enum"), TEXT("EQlxLogLevel"), nullptr, nullptr},
		{TEXT("Enum"), TEXT("EQlxLogCategory"), nullptr, nullptr},
		{TEXT("Struct"), TEXT("TestStructSerialization"), nullptr, nullptr},
		{TEXT("Class"), TEXT("MatchmakingEngineSubSystem"), TEXT("EngineSubsystem"), nullptr},
		{TEXT("Enum"), TEXT("EMatchmakingStatus"), nullptr, nullptr},
		{TEXT("Struct"), TEXT("MatchmakingLoginRequest"), nullptr, nullptr},
		{TEXT("Struct"), TEXT("GetMatchmakingStatusRequest"), nullptr, nullptr},
		{TEXT("Struct"), TEXT("AcceptMatchRequest"), nullptr, nullptr},
		{TEXT("Struct"), TEXT("RejectMatchRequest"), nullptr, nullptr},
		{TEXT("Struct"), TEXT("CancelMatchmakingRequest"), nullptr, nullptr},
		{TEXT("Struct"), TEXT("GetMatchmakingStatusResponse"), nullptr, nullptr},
		{TEXT("Enum"), TEXT("EQLXAbilityInputID"), nullptr, nullptr},
		{TEXT("Class"), TEXT("QLXGameplayAbility"), TEXT("GameplayAbility"), nullptr},
		{TEXT("Class"), TEXT("AttSet_Player"), TEXT("AttributeSet"), nullptr},
		{TEXT("Class"), TEXT("AbilityTask_WaitForNoFP"), TEXT("AbilityTask"), TEXT("Game")},
		{TEXT("Class"), TEXT("ZntAnimInstance"), TEXT("AnimInstance"), nullptr},
		{TEXT("Class"), TEXT("QLXPushableStaticMeshActor"), TEXT("StaticMeshActor"), TEXT("Engine")},
	};

	const FContractRow* FindRow(const TCHAR* Kind, const FString& Name)
	{
		for (const FContractRow& Row : GContract)
			if (FCString::Strcmp(Row.Kind, Kind) == 0 && Name.Equals(Row.Name, ESearchCase::CaseSensitive)) return &Row;
		return nullptr;
	}
}

TEST(QLXContract, ReflectedTypesMatchTheContract)
{
	UPackage* Package = GetQLXScriptPackage();
	TArray<UObject*> Types;
	GetObjectsWithOuter(Package, Types, false);
	for (UObject* Type : Types)
	{
		if (Type->HasAnyFlags(RF_ClassDefaultObject)) continue;
		if (UClass* Class = Cast<UClass>(Type))
		{
			const FContractRow* Row = FindRow(TEXT("Class"), Class->GetName());
			ASSERT_NE(Row, nullptr) << "class not in the contract: " << Class->GetName();
			EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(Row->Base)) << Class->GetName();
			EXPECT_EQ(Class->ClassConfigName, Row->ConfigName ? FName(Row->ConfigName) : FName()) << Class->GetName();
		}
		else if (UScriptStruct* Struct = Cast<UScriptStruct>(Type))
		{
			EXPECT_NE(FindRow(TEXT("Struct"), Struct->GetName()), nullptr) << "struct not in the contract: " << Struct->GetName();
		}
		else if (UEnum* Enum = Cast<UEnum>(Type))
		{
			EXPECT_NE(FindRow(TEXT("Enum"), Enum->GetName()), nullptr) << "enum not in the contract: " << Enum->GetName();
		}
	}
	for (const FContractRow& Row : GContract)
	{
		const FString Kind(Row.Kind);
		if (Kind == TEXT("Class"))
		{
			EXPECT_NE(FindClassByName(FString(TEXT("/Script/QLX.")) + Row.Name), nullptr) << FString(Row.Name);
		}
		if (Kind == TEXT("Struct"))
		{
			EXPECT_NE(FindStructByName(FString(TEXT("/Script/QLX.")) + Row.Name), nullptr) << FString(Row.Name);
		}
		if (Kind == TEXT("Enum"))
		{
			EXPECT_NE(FindEnumByName(FString(TEXT("/Script/QLX.")) + Row.Name), nullptr) << FString(Row.Name);
		}
	}
}
