#include "EnhancedInputComponent.h"
#include "InputBlueprintFunctionLibrary.h"
#include "InputMappingContext.h"
#include "TempProjectDir.h"
#include "ZantorInputAction.h"
#include "ZantorInputMappingContext.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/ScriptDelegates.h"

#include <gtest/gtest.h>

// A content subclass of each asset class, as a Blueprint would make it.
class UTestContentMappingContext : public UZantorInputMappingContext
{
	DECLARE_CLASS_BODY(UTestContentMappingContext, UZantorInputMappingContext)
public:
	UTestContentMappingContext() = default;
};
class UTestContentInputAction : public UZantorInputAction
{
	DECLARE_CLASS_BODY(UTestContentInputAction, UZantorInputAction)
public:
	UTestContentInputAction() = default;
};
IMPLEMENT_QLX_CLASS(UTestContentMappingContext, TEXT("/Script/ZantorActionsTests"), CLASS_None, nullptr) {}
IMPLEMENT_QLX_CLASS(UTestContentInputAction, TEXT("/Script/ZantorActionsTests"), CLASS_None, nullptr) {}

// The asset ids are the fixed type plus the object's name: the folder is not part of
// the id, and a subclass reports its base's type.
TEST(ZantorInputAssets, PrimaryAssetIdsHaveAFixedTypeAndTheObjectName)
{
	UPackage* FolderA = CreatePackage(TEXT("/Game/Input/A/Jump"));
	UPackage* FolderB = CreatePackage(TEXT("/Game/Input/B/Jump"));
	const UZantorInputAction* InA = NewObject<UZantorInputAction>(FolderA, FName(TEXT("IA_Jump")));
	const UZantorInputAction* InB = NewObject<UTestContentInputAction>(FolderB, FName(TEXT("IA_Jump")));
	EXPECT_EQ(InA->GetPrimaryAssetId(), InB->GetPrimaryAssetId());
	EXPECT_EQ(InA->GetPrimaryAssetId().ToString(), TEXT("ZantorInputAction:IA_Jump"));

	const UZantorInputMappingContext* Context = NewObject<UTestContentMappingContext>(FolderA, FName(TEXT("IMC_Default")));
	EXPECT_EQ(Context->GetPrimaryAssetId().ToString(), TEXT("ZantorInputMappingContext:IMC_Default"));
	EXPECT_FALSE(NewObject<UInputMappingContext>(FolderA)->GetPrimaryAssetId().IsValid()) << "the engine base names no asset type";
}

TEST(ZantorInputAssets, ANewActionAllowsAnAlternativeBindAndKeepsTheEngineDefaults)
{
	const UZantorInputAction* Action = NewObject<UZantorInputAction>(GetTransientPackage());
	const UInputAction* Plain = GetDefault<UInputAction>();
	EXPECT_TRUE(Action->bAllowAlternativeBind);
	EXPECT_EQ(Action->bConsumeInput, Plain->bConsumeInput);
	EXPECT_EQ(Action->bTriggerWhenPaused, Plain->bTriggerWhenPaused);
	EXPECT_EQ(Action->ValueType, Plain->ValueType);
	EXPECT_TRUE(Action->Triggers.IsEmpty());
}

namespace
{
	void SaveMappingContext(UInputMappingContext* Context)
	{
		// Private to C++: content reaches it through reflection, as here.
		ASSERT_TRUE(QLX::CallFunctionByName<void>(GetMutableDefault<UInputBlueprintFunctionLibrary>(), FName(TEXT("SaveMappingContext")), nullptr, Context));
	}
}

// Mappings changed at run time are written to the section of the context's
// own class in the "Input" config; no context, nothing written and no message.
TEST(ZantorInputAssets, SaveMappingContextWritesTheCurrentMappings)
{
	{
		FTempProjectDir Project;
		GConfig->Reload(GInputIni);
		const TCHAR* const SavedInput = TEXT("Saved/Config/LinuxServer/Input.ini");

		FOutputDeviceCapture Log;
		SaveMappingContext(nullptr);
		EXPECT_FALSE(Project.Exists(SavedInput));
		EXPECT_EQ(Log.Num(), 0);

		UZantorInputAction* Jump = NewObject<UZantorInputAction>(GetTransientPackage(), FName(TEXT("SaveTestJump")));
		UZantorInputMappingContext* Context = NewObject<UZantorInputMappingContext>(GetTransientPackage());
		Context->MapKey(Jump, EKeys::SpaceBar);
		Context->GetMapping(0).Key = EKeys::K;
		SaveMappingContext(Context);
		std::string Written = Project.ReadFile(SavedInput);
		EXPECT_NE(Written.find("[/Script/ZantorActions.ZantorInputMappingContext]"), std::string::npos) << Written;
		EXPECT_NE(Written.find("Key=K"), std::string::npos) << Written;
		EXPECT_EQ(Written.find("SpaceBar"), std::string::npos) << Written;

		UInputMappingContext* Plain = NewObject<UInputMappingContext>(GetTransientPackage());
		Plain->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		SaveMappingContext(Plain);
		Written = Project.ReadFile(SavedInput);
		EXPECT_NE(Written.find("[/Script/EnhancedInput.InputMappingContext]"), std::string::npos) << Written;
		EXPECT_NE(Written.find("Key=Gamepad_FaceButton_Bottom"), std::string::npos) << Written;

		// Read back by a context of the same class.
		UZantorInputMappingContext* Loaded = NewObject<UZantorInputMappingContext>(GetTransientPackage());
		Loaded->LoadConfig();
		ASSERT_EQ(Loaded->GetMappings().Num(), 1);
		EXPECT_EQ(Loaded->GetMappings()[0].Action, Jump);
		EXPECT_EQ(Loaded->GetMappings()[0].Key, EKeys::K);
		GetMutableDefault<UZantorInputMappingContext>()->UnmapAll();
		GetMutableDefault<UInputMappingContext>()->UnmapAll();
	}
	GConfig->Reload(GInputIni);
}
