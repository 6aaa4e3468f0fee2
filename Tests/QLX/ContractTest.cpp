/*
 * Compares the names registered for modules, log categories, stats and reflected types with tables
 * written out here, so a rename fails a test before it breaks a lookup by name. Type tables are
 * checked both ways: a class, struct or enum found in the package needs a row, and a row needs a
 * registered type. Member tables then cover selected properties and function signatures. Adding a
 * reflected type to either package therefore means adding a row as well.
 */
#include "QLX.h"

#include "Misc/App.h"
#include "Modules/ModuleManager.h"
#include "UObject/Registration.h"

#include <gtest/gtest.h>

// What content and the engine rely on: the names the game module registers.

TEST(QLXContract, ModuleProjectAndPackage)
{
	// The project name differs from the module and package name, which are both plain QLX.
	EXPECT_EQ(FString(FApp::GetProjectName()), TEXT("QLXServer"));
	EXPECT_TRUE(FModuleManager::Get().GetModuleNames().Contains(FName(TEXT("QLX"))));
	IModuleInterface* Module = FModuleManager::Get().LoadModule(FName(TEXT("QLX")));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());

	UPackage* Package = GetQLXScriptPackage();
	ASSERT_NE(Package, nullptr);
	EXPECT_EQ(Package->GetName(), TEXT("/Script/QLX"));
	// The getter must hand back the same package each time, or types could be spread over two
	// objects of one name.
	EXPECT_EQ(GetQLXScriptPackage(), Package) << "created once";
	// FindPackage only looks up and never creates, so a match proves the package is registered
	// under its path.
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Script/QLX")), Package);
}

TEST(QLXContract, LogCategories)
{
	const TCHAR* const Names[] = {TEXT("QLX_LogGeneral"), TEXT("QLX_LogGuns"), TEXT("QLX_LogInit")};
	for (const TCHAR* Name : Names)
	{
		FLogCategoryBase* Category = QLX::Log::FindCategory(FName(Name));
		ASSERT_NE(Category, nullptr) << TCHAR_TO_UTF8(Name);
		// The two levels do different jobs. A default of Log hides Verbose messages until someone
		// raises the level at run time, and a compile-time level of All keeps those messages in
		// the build so that raising it has an effect.
		EXPECT_EQ(Category->GetDefaultVerbosity(), ELogVerbosity::Log);
		EXPECT_EQ(Category->GetCompileTimeVerbosity(), ELogVerbosity::All);
	}
}

TEST(QLXContract, StatGroupAndCycleStats)
{
	const TOptional<QLX::Stats::FStatGroupInfo> Group = QLX::Stats::FindGroup(FName(TEXT("STATGROUP_FileWriteThread")));
	// An unset optional must not be dereferenced, so the lookup is asserted before the fields are
	// read.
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
		// Ties the stat to the group checked above; a stat registered under another group would
		// fail here.
		EXPECT_EQ(Stat->Group, FName(TEXT("STATGROUP_FileWriteThread")));
	}
}

namespace
{
	// Every reflected type of "/Script/QLX": kind, reflection name, base and config name.
	struct FContractRow
	{
		const TCHAR* Kind;  // "Class", "Struct" or "Enum"
		// Reflection drops the U, A or F prefix of the C++ type, while enums keep their E.
		const TCHAR* Name;
		// Compared for classes only, so it stays null for structs and enums.
		const TCHAR* Base;
		// Null means the class has no config name and is compared as the empty FName.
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
		{TEXT("Class"), TEXT("QLXCharacterBase"), TEXT("Character"), TEXT("Game")},
		{TEXT("Struct"), TEXT("CharacterAbilityInfo"), nullptr, nullptr},
		{TEXT("Class"), TEXT("CollisionProviderInterface"), TEXT("Interface"), nullptr},
		{TEXT("Struct"), TEXT("WeaponCollisionDefinition"), nullptr, nullptr},
		{TEXT("Class"), TEXT("QLXDoubleTapInputTrigger"), TEXT("InputTrigger"), TEXT("Input")},
		{TEXT("Class"), TEXT("QLXGameUserSettings"), TEXT("LocalPlayerSubsystem"), TEXT("QLXInput")},
		{TEXT("Struct"), TEXT("ZntBind"), nullptr, nullptr},
		{TEXT("Class"), TEXT("InputBindingComponent"), TEXT("ActorComponent"), TEXT("Engine")},
	};

	// Every reflected type of the plug-in "/Script/ZantorActions".
	const FContractRow GZantorActionsContract[] = {
		{TEXT("Class"), TEXT("ZantorInputAction"), TEXT("InputAction"), nullptr},
		{TEXT("Class"), TEXT("ZantorInputMappingContext"), TEXT("InputMappingContext"), TEXT("Input")},
		{TEXT("Class"), TEXT("InputBlueprintFunctionLibrary"), TEXT("BlueprintFunctionLibrary"), nullptr},
	};

	// N is deduced from the array, so a table can grow without a separate count to keep in step.
	template <size_t N>
	const FContractRow* FindRow(const FContractRow (&Contract)[N], const TCHAR* Kind, const FString& Name)
	{
		// The kind is part of the key, so a struct can't satisfy a class row of the same name.
		// Names are matched by case because FName comparison ignores it, and a change of case
		// alone would otherwise pass.
		for (const FContractRow& Row : Contract)
			if (FCString::Strcmp(Row.Kind, Kind) == 0 && Name.Equals(Row.Name, ESearchCase::CaseSensitive)) return &Row;
		return nullptr;
	}

	// The package holds exactly the contract's types, with their bases and config names.
	template <size_t N>
	void ExpectPackageMatches(UPackage* Package, const FContractRow (&Contract)[N])
	{
		// ASSERT returns from this helper only; the test that called it carries on. It also
		// requires the helper to return void.
		ASSERT_NE(Package, nullptr);
		TArray<UObject*> Types;
		// False leaves out nested objects, so the functions inside a class aren't mistaken for
		// types of the package.
		GetObjectsWithOuter(Package, Types, false);
		for (UObject* Type : Types)
		{
			// Class default objects sit in the package beside their classes but aren't types.
			if (Type->HasAnyFlags(RF_ClassDefaultObject)) continue;
			if (UClass* Class = Cast<UClass>(Type))
			{
				const FContractRow* Row = FindRow(Contract, TEXT("Class"), Class->GetName());
				// Row is dereferenced next, so an unlisted class ends the whole comparison. An
				// unlisted struct or enum is only reported and the loop goes on.
				ASSERT_NE(Row, nullptr) << "class not in the contract: " << Class->GetName();
				EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(Row->Base)) << Class->GetName();
				EXPECT_EQ(Class->ClassConfigName, Row->ConfigName ? FName(Row->ConfigName) : FName()) << Class->GetName();
			}
			else if (UScriptStruct* Struct = Cast<UScriptStruct>(Type))
			{
				EXPECT_NE(FindRow(Contract, TEXT("Struct"), Struct->GetName()), nullptr) << "struct not in the contract: " << Struct->GetName();
			}
			else if (UEnum* Enum = Cast<UEnum>(Type))
			{
				EXPECT_NE(FindRow(Contract, TEXT("Enum"), Enum->GetName()), nullptr) << "enum not in the contract: " << Enum->GetName();
			}
		}
		// Full paths have the form "/Script/QLX.QLXCharacterBase", so a type of the same name in
		// another package doesn't count.
		const FString Prefix = Package->GetName() + TEXT(".");
		// The second direction: the loop above finds types without a row, this one finds rows
		// without a type.
		for (const FContractRow& Row : Contract)
		{
			const FString Kind(Row.Kind);
			if (Kind == TEXT("Class"))
			{
				EXPECT_NE(FindClassByName(Prefix + Row.Name), nullptr) << FString(Row.Name);
			}
			if (Kind == TEXT("Struct"))
			{
				EXPECT_NE(FindStructByName(Prefix + Row.Name), nullptr) << FString(Row.Name);
			}
			if (Kind == TEXT("Enum"))
			{
				EXPECT_NE(FindEnumByName(Prefix + Row.Name), nullptr) << FString(Row.Name);
			}
		}
	}

	// Reflected members content uses by name: (class path, member, function flags or 0 for a property).
	struct FMemberRow
	{
		const TCHAR* Class;
		const TCHAR* Member;
		// The value also picks the branch in ExpectMembers, and a property row's Params are never
		// read.
		EFunctionFlags FunctionFlags;  // FUNC_None: a property
		std::initializer_list<const TCHAR*> Params;
	};

	void ExpectMembers(std::initializer_list<FMemberRow> Rows)
	{
		for (const FMemberRow& Row : Rows)
		{
			UClass* Class = FindClassByName(Row.Class);
			// A missing class ends the call, so the rows after it aren't checked in that run.
			ASSERT_NE(Class, nullptr) << FString(Row.Class);
			if (Row.FunctionFlags == FUNC_None)
			{
				EXPECT_NE(Class->FindPropertyByName(FName(Row.Member)), nullptr) << FString(Row.Member);
				continue;
			}
			UFunction* Function = Class->FindFunctionByName(FName(Row.Member));
			ASSERT_NE(Function, nullptr) << FString(Row.Member);
			// The listed flags are a minimum; a function may carry others.
			EXPECT_TRUE(Function->HasAllFunctionFlags(Row.FunctionFlags)) << FString(Row.Member);
			TArray<FString> Names;
			// Only the return value is left out. Out parameters stay, so FindInputOverrideByName
			// is expected to list FoundKey after InputToFind.
			for (FProperty* P : Function->GetOwnProperties())
				if (!P->HasAnyPropertyFlags(CPF_ReturnParm)) Names.Add(P->GetName());
			TArray<FString> Expected;
			for (const TCHAR* Name : Row.Params) Expected.Add(Name);
			EXPECT_EQ(Names, Expected) << FString(Row.Member);
		}
	}
}

TEST(QLXContract, ReflectedTypesMatchTheContract)
{
	ExpectPackageMatches(GetQLXScriptPackage(), GContract);
}

TEST(QLXContract, InputMembers)
{
	// Shared by the function rows below; those with an out parameter add FUNC_HasOutParms.
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Native;
	ExpectMembers({
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("AddOrUpdateCustomKeyboardBindings"), Callable, {TEXT("MappingName"), TEXT("NewKey")}},
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("FindInputOverrideByName"), Callable | FUNC_HasOutParms, {TEXT("InputToFind"), TEXT("FoundKey")}},
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("GetBoundKeyForInputAction"), Callable | FUNC_HasOutParms, {TEXT("InputAction"), TEXT("FoundKey")}},
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("RegisterInputContext"), Callable, {TEXT("ContextToAdd")}},
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("UnregisterInputContext"), Callable, {TEXT("ContextToRemove")}},
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("CustomKeyboardBindConfig"), FUNC_None, {}},
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("InputConfigName"), FUNC_None, {}},
		{TEXT("/Script/QLX.QLXGameUserSettings"), TEXT("RegisteredInputContexts"), FUNC_None, {}},
		{TEXT("/Script/QLX.QLXDoubleTapInputTrigger"), TEXT("TriggerDelay"), FUNC_None, {}},
		{TEXT("/Script/QLX.QLXDoubleTapInputTrigger"), TEXT("TapActionName"), FUNC_None, {}},
	});
	// ZntBind is a struct, which ExpectMembers can't look up, so its members are checked by hand.
	const UScriptStruct* Bind = FindStructByName(TEXT("/Script/QLX.ZntBind"));
	ASSERT_NE(Bind, nullptr);
	EXPECT_NE(Bind->FindPropertyByName(FName(TEXT("Key"))), nullptr);
	EXPECT_NE(Bind->FindPropertyByName(FName(TEXT("KeyAsString"))), nullptr);
	const UClass* Settings = FindClassByName(TEXT("/Script/QLX.QLXGameUserSettings"));
	// Config properties are the ones Unreal loads from and saves to the ini file, so losing the
	// flag would lose the player's key bindings between sessions.
	for (const TCHAR* Name : {TEXT("CustomKeyboardBindConfig"), TEXT("InputConfigName")})
		EXPECT_TRUE(Settings->FindPropertyByName(FName(Name))->HasAnyPropertyFlags(CPF_Config)) << FString(Name);
	// Registered contexts belong to the running session and must stay out of the ini file.
	EXPECT_FALSE(Settings->FindPropertyByName(FName(TEXT("RegisteredInputContexts")))->HasAnyPropertyFlags(CPF_Config));
}

TEST(ZantorActionsContract, ModulePackageTypesAndMembers)
{
	EXPECT_TRUE(FModuleManager::Get().GetModuleNames().Contains(FName(TEXT("ZantorActions"))));
	EXPECT_NE(FModuleManager::Get().LoadModule(FName(TEXT("ZantorActions"))), nullptr);
	// The module is loaded before its package is looked up. If the package is still null, the
	// helper's own assertion reports it and the member checks below run all the same.
	ExpectPackageMatches(FindPackage(nullptr, TEXT("/Script/ZantorActions")), GZantorActionsContract);
	// SaveMappingContext is expected to be private and blueprint callable at once, so its access
	// level is part of what is pinned.
	ExpectMembers({
		{TEXT("/Script/ZantorActions.ZantorInputAction"), TEXT("bAllowAlternativeBind"), FUNC_None, {}},
		{TEXT("/Script/ZantorActions.InputBlueprintFunctionLibrary"), TEXT("SaveMappingContext"),
		 FUNC_Static | FUNC_Final | FUNC_Native | FUNC_BlueprintCallable | FUNC_Private, {TEXT("InputMappingContext")}},
	});
}
