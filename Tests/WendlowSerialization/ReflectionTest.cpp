#include "NewGameListener.h"
#include "PostLoadListener.h"
#include "Serializable.h"
#include "WendlowSerialization.h"
#include "WendlowSerializationBPLibrary.h"

#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

namespace
{
	struct FFunctionRow
	{
		const TCHAR* Name;
		std::initializer_list<const TCHAR*> Params;
	};

	const FFunctionRow GLibraryFunctions[] = {
		{TEXT("Serialize"), {TEXT("OutSerializedData"), TEXT("InObject")}},
		{TEXT("ApplySerialization"), {TEXT("SerializedData"), TEXT("InObject")}},
		{TEXT("SaveObject"), {TEXT("InObject"), TEXT("OutObjectData")}},
		{TEXT("LoadObject"), {TEXT("InObject"), TEXT("InObjectData")}},
		{TEXT("SaveObjects"), {TEXT("InObjects"), TEXT("OutObjectData")}},
		{TEXT("LoadObjects"), {TEXT("InObjects"), TEXT("InObjectData")}},
		{TEXT("SaveBytesToDisk"), {TEXT("InFileName"), TEXT("InBytes")}},
		{TEXT("LoadBytesFromDisk"), {TEXT("InFileName"), TEXT("OutBytes")}},
		{TEXT("SaveObjectDataToDisk"), {TEXT("InFileName"), TEXT("InObjectData")}},
		{TEXT("LoadObjectDataFromDisk"), {TEXT("InFileName"), TEXT("OutObjectData")}},
		{TEXT("SaveObjectDataToDiskCompressed"), {TEXT("InFileName"), TEXT("InObjectData")}},
		{TEXT("LoadObjectDataFromDiskCompressed"), {TEXT("InFileName"), TEXT("OutObjectData")}},
		{TEXT("SaveActorDataToDisk"), {TEXT("InFileName"), TEXT("InActorData")}},
		{TEXT("LoadActorDataFromDisk"), {TEXT("InFileName"), TEXT("OutActorData")}},
		{TEXT("SaveActorDataToDiskCompressed"), {TEXT("InFileName"), TEXT("InActorData")}},
		{TEXT("LoadActorDataFromDiskCompressed"), {TEXT("InFileName"), TEXT("OutActorData")}},
		{TEXT("SaveActorProxyToDisk"), {TEXT("InFileName"), TEXT("InActorProxy")}},
		{TEXT("LoadActorProxyFromDisk"), {TEXT("InFileName"), TEXT("OutActorProxy")}},
		{TEXT("SaveActorProxyToDiskCompressed"), {TEXT("InFileName"), TEXT("InActorProxy")}},
		{TEXT("LoadActorProxyFromDiskCompressed"), {TEXT("InFileName"), TEXT("OutActorProxy")}},
		{TEXT("SaveActor"), {TEXT("InActorToSave"), TEXT("OutActorProxy")}},
		{TEXT("LoadActor"), {TEXT("WorldContextObject"), TEXT("InActorProxy"), TEXT("OutLoadedActor")}},
		{TEXT("SaveActorData"), {TEXT("InActorToSave"), TEXT("OutActorData")}},
		{TEXT("LoadActorData"), {TEXT("InActorToLoad"), TEXT("InActorData")}},
	};

	TArray<FProperty*> ParamsOf(const UFunction* Function)
	{
		TArray<FProperty*> Result;
		for (FProperty* P : Function->GetOwnProperties())
			if (P->HasAnyPropertyFlags(CPF_Parm) && !P->HasAnyPropertyFlags(CPF_ReturnParm)) Result.Add(P);
		return Result;
	}
}

TEST(WendlowReflection, ModuleAndLogCategory)
{
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("WendlowSerialization")));
	EXPECT_NE(FModuleManager::Get().LoadModule(FName(TEXT("WendlowSerialization"))), nullptr);
	EXPECT_EQ(Serializer.GetCategoryName(), FName(TEXT("Serializer")));
	EXPECT_EQ(Serializer.GetVerbosity(), ELogVerbosity::Log);
}

TEST(WendlowReflection, LibraryFunctionsWithTheirParameters)
{
	UClass* Class = UWendlowSerializationBPLibrary::StaticClass();
	EXPECT_EQ(Class->GetPathName(), FString(TEXT("/Script/WendlowSerialization.WendlowSerializationBPLibrary")));
	EXPECT_TRUE(Class->GetOwnProperties().IsEmpty());
	EXPECT_EQ(Class->GetFunctionMap().Num(), static_cast<int32>(std::size(GLibraryFunctions)));
	for (const FFunctionRow& Row : GLibraryFunctions)
	{
		const std::string Name = FString(Row.Name).ToUtf8();
		const UFunction* Function = Class->FindFunctionByName(FName(Row.Name), false);
		ASSERT_NE(Function, nullptr) << Name;
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Static | FUNC_Native | FUNC_BlueprintCallable)) << Name;
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure)) << Name;
		const TArray<FProperty*> Params = ParamsOf(Function);
		ASSERT_EQ(Params.Num(), static_cast<int32>(Row.Params.size())) << Name;
		int32 I = 0;
		for (const TCHAR* Param : Row.Params)
		{
			const FProperty* P = Params[I++];
			EXPECT_EQ(P->GetName(), Param) << Name;
			// Out parameters are references that are written; records and names go by value.
			const bool bOut = FString(Param).StartsWith(TEXT("Out"));
			EXPECT_EQ(P->HasAnyPropertyFlags(CPF_OutParm), bOut) << Name << " " << FString(Param).ToUtf8();
		}
		const FProperty* Return = Function->GetReturnProperty();
		ASSERT_NE(Return, nullptr) << Name;
		EXPECT_NE(CastField<FBoolProperty>(Return), nullptr) << Name;
	}
	const auto Param = [Class](const TCHAR* Function, int32 Index) { return ParamsOf(Class->FindFunctionByName(FName(Function)))[Index]; };
	EXPECT_TRUE(Param(TEXT("ApplySerialization"), 0)->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_TRUE(Param(TEXT("SaveObjects"), 0)->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_TRUE(Param(TEXT("SaveBytesToDisk"), 1)->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_FALSE(Param(TEXT("LoadObject"), 1)->HasAnyPropertyFlags(CPF_ReferenceParm));
	EXPECT_FALSE(Param(TEXT("SaveActorProxyToDisk"), 0)->HasAnyPropertyFlags(CPF_ReferenceParm));
	EXPECT_TRUE(Param(TEXT("LoadActor"), 1)->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_TRUE(Param(TEXT("LoadActorData"), 1)->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
	EXPECT_TRUE(Class->IsChildOf(UBlueprintFunctionLibrary::StaticClass()));
}

TEST(WendlowReflection, RecordsAreReadOnlyToBlueprints)
{
	struct FRow
	{
		UScriptStruct* Struct;
		const TCHAR* Path;
		std::initializer_list<const TCHAR*> Fields;
	};
	const FRow Rows[] = {
		{FObjectData::StaticStruct(), TEXT("/Script/WendlowSerialization.ObjectData"), {TEXT("Data")}},
		{FActorData::StaticStruct(), TEXT("/Script/WendlowSerialization.ActorData"), {TEXT("Data"), TEXT("Transform")}},
		{FActorProxy::StaticStruct(), TEXT("/Script/WendlowSerialization.ActorProxy"),
		 {TEXT("ActorClass"), TEXT("ActorName"), TEXT("ActorTransform"), TEXT("ActorData")}},
	};
	for (const FRow& Row : Rows)
	{
		EXPECT_EQ(Row.Struct->GetPathName(), FString(Row.Path));
		const TArray<FProperty*>& Props = Row.Struct->GetProperties();
		ASSERT_EQ(Props.Num(), static_cast<int32>(Row.Fields.size())) << FString(Row.Path).ToUtf8();
		int32 I = 0;
		for (const TCHAR* Field : Row.Fields)
		{
			const FProperty* P = Props[I++];
			EXPECT_EQ(P->GetName(), Field);
			EXPECT_TRUE(P->HasAllPropertyFlags(CPF_BlueprintVisible | CPF_BlueprintReadOnly)) << FString(Field).ToUtf8();
		}
	}
	EXPECT_NE(CastField<FArrayProperty>(FObjectData::StaticStruct()->FindPropertyByName(FName(TEXT("Data")))), nullptr);
	EXPECT_NE(CastField<FStructProperty>(FActorData::StaticStruct()->FindPropertyByName(FName(TEXT("Transform")))), nullptr);
	EXPECT_NE(CastField<FStrProperty>(FActorProxy::StaticStruct()->FindPropertyByName(FName(TEXT("ActorClass")))), nullptr);
	EXPECT_NE(CastField<FNameProperty>(FActorProxy::StaticStruct()->FindPropertyByName(FName(TEXT("ActorName")))), nullptr);
}

TEST(WendlowReflection, ListenerInterfaces)
{
	// Each event has no parameter or the one string GameName.
	struct FEvent
	{
		const TCHAR* Name;
		bool bGameName;
	};
	struct FRow
	{
		UClass* Interface;
		const TCHAR* Path;
		TArray<FEvent> Events;
	};
	const FRow Rows[] = {
		{USerializable::StaticClass(), TEXT("/Script/WendlowSerialization.Serializable"),
		 {{TEXT("OnSave"), true}, {TEXT("OnSaved"), false}, {TEXT("OnLoad"), true}, {TEXT("OnLoaded"), false}}},
		{UNewGameListener::StaticClass(), TEXT("/Script/WendlowSerialization.NewGameListener"), {{TEXT("OnNewGame"), false}}},
		{UPostLoadListener::StaticClass(), TEXT("/Script/WendlowSerialization.PostLoadListener"), {{TEXT("PostLoad"), false}}},
	};
	for (const FRow& Row : Rows)
	{
		EXPECT_EQ(Row.Interface->GetPathName(), FString(Row.Path));
		EXPECT_TRUE(Row.Interface->HasAllClassFlags(CLASS_Interface | CLASS_Abstract));
		EXPECT_TRUE(Row.Interface->IsChildOf(UInterface::StaticClass()));
		EXPECT_EQ(Row.Interface->GetFunctionMap().Num(), Row.Events.Num());
		for (const FEvent& Event : Row.Events)
		{
			const std::string Name = FString(Event.Name).ToUtf8();
			const UFunction* Function = Row.Interface->FindFunctionByName(FName(Event.Name));
			ASSERT_NE(Function, nullptr) << Name;
			EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_BlueprintEvent | FUNC_BlueprintCallable)) << Name;
			EXPECT_EQ(Function->GetReturnProperty(), nullptr) << Name;
			const TArray<FProperty*> Params = ParamsOf(Function);
			ASSERT_EQ(Params.Num(), Event.bGameName ? 1 : 0) << Name;
			if (Event.bGameName)
			{
				EXPECT_EQ(Params[0]->GetName(), TEXT("GameName"));
				EXPECT_NE(CastField<FStrProperty>(Params[0]), nullptr);
			}
		}
	}
}
