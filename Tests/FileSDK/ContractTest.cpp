/*
 * Looks up the module's classes, structs, enums, delegates and functions through reflection and
 * compares their names, order, flags and enum values with literal tables, so that a rename or
 * reordering fails here before it breaks stored content. Two helpers turn a function's parameters
 * or a struct's properties into string lists, and the tests compare these as whole vectors. The
 * last test goes further and calls a library function by name, to show that values pass in and out
 * of the reflected parameter block.
 */
#include "FileSDK.h"
#include "FileSDKBPLibrary.h"
#include "FileSDKCopyFileAsync.h"
#include "FileSDKFileReader.h"
#include "FileSDKLineReader.h"
#include "Logging/LogCategory.h"
#include "Modules/ModuleManager.h"
#include "UObject/Registration.h"

#include <gtest/gtest.h>

// Names content stores and calls: they must not drift.

namespace
{
	// Keeps the order in which the function lists its parameters, because callers compare whole
	// vectors. Output pins get an "out " prefix, so a pin that changes direction fails even if its
	// name stays. The CopyFile row expects ProgressCallback without the prefix, so a const
	// reference must not carry the out flag.
	std::vector<std::string> ParamNames(const UFunction* Function, bool bWithReturn = false)
	{
		std::vector<std::string> Names;
		for (FProperty* P : Function->GetOwnProperties())
		{
			if (!P->HasAnyPropertyFlags(CPF_Parm)) continue;
			if (P->HasAnyPropertyFlags(CPF_ReturnParm) && !bWithReturn) continue;
			// The return value can carry the out flag as well, so it is excluded here and listed
			// under its plain name.
			Names.push_back((P->HasAnyPropertyFlags(CPF_OutParm) && !P->HasAnyPropertyFlags(CPF_ReturnParm) ? "out " : "") + P->GetFName().ToString().ToUtf8());
		}
		return Names;
	}

	std::vector<std::string> PropertyNames(const UStruct* Struct)
	{
		std::vector<std::string> Names;
		for (FProperty* P : Struct->GetProperties()) Names.push_back(P->GetFName().ToString().ToUtf8());
		return Names;
	}
}

TEST(FileSDKContract, ModuleAndLogCategory)
{
	EXPECT_TRUE(FModuleManager::Get().GetModuleNames().Contains(FName(TEXT("FileSDK"))));
	// Being listed is not enough: the module must also load under the same name.
	EXPECT_NE(FModuleManager::Get().LoadModule(FName(TEXT("FileSDK"))), nullptr);
	FLogCategoryBase* Category = QLX::Log::FindCategory(FName(TEXT("LogFileSDK")));
	// ASSERT stops the test here, because the next line dereferences the pointer.
	ASSERT_NE(Category, nullptr);
	EXPECT_EQ(Category->GetDefaultVerbosity(), ELogVerbosity::Log);
}

TEST(FileSDKContract, ReflectedTypesLiveInThePackage)
{
	const struct
	{
		const TCHAR* Path;
		const TCHAR* Base;
	} Classes[] = {
		{TEXT("/Script/FileSDK.FileSDKBPLibrary"), TEXT("BlueprintFunctionLibrary")},
		{TEXT("/Script/FileSDK.FileSDKCopyFileAsync"), TEXT("BlueprintAsyncActionBase")},
		{TEXT("/Script/FileSDK.FileSDKLineReader"), TEXT("Object")},
		{TEXT("/Script/FileSDK.FileSDKFileReader"), TEXT("Object")},
	};
	for (const auto& Row : Classes)
	{
		UClass* Class = FindClassByName(Row.Path);
		ASSERT_NE(Class, nullptr) << FString(Row.Path).ToUtf8();
		// GetSuperClass gives the direct parent, so putting another class in between fails too,
		// even though the inheritance still holds.
		EXPECT_EQ(Class->GetSuperClass()->GetName(), FString(Row.Base));
	}
	EXPECT_NE(FindStructByName(TEXT("/Script/FileSDK.FileSDKFileInfo")), nullptr);
	EXPECT_NE(FindStructByName(TEXT("/Script/FileSDK.FileSDKDelegatePreInfo")), nullptr);

	// Names and numbers are pinned together. Swapping ForceAnsi and ForceUnicode would keep the
	// same names but yield {"ForceUnicode", 1}, which no longer matches.
	const struct
	{
		const TCHAR* Path;
		std::vector<std::pair<std::string, int64>> Values;
	} Enums[] = {
		{TEXT("/Script/FileSDK.EFileSDKFileType"), {{"File", 0}, {"Directory", 1}}},
		{TEXT("/Script/FileSDK.EFileSDKEncodingOptions"),
		 {{"AutoDetect", 0}, {"ForceAnsi", 1}, {"ForceUnicode", 2}, {"ForceUTF8", 3}, {"ForceUTF8WithoutBOM", 4}}},
		{TEXT("/Script/FileSDK.EFileSDKFileAnchor"), {{"Beginning", 0}, {"Current", 1}, {"End", 2}}},
	};
	for (const auto& Row : Enums)
	{
		UEnum* Enum = FindEnumByName(Row.Path);
		ASSERT_NE(Enum, nullptr) << FString(Row.Path).ToUtf8();
		std::vector<std::pair<std::string, int64>> Values;
		for (int32 i = 0; i < Enum->NumEnums(); ++i)
		{
			const FString Name = Enum->GetNameStringByIndex(i);
			// Reflection can add a closing _MAX entry to an enum. It is not one of the values in
			// the table, so it is left out of the comparison.
			if (Name.EndsWith(TEXT("_MAX"))) continue;
			Values.emplace_back(Name.ToUtf8(), Enum->GetValueByIndex(i));
		}
		// Comparing the whole list also catches an added, missing or moved entry, not just a
		// changed number.
		EXPECT_EQ(Values, Row.Values) << FString(Row.Path).ToUtf8();
	}
}

TEST(FileSDKContract, RecordsAndDelegates)
{
	EXPECT_EQ(PropertyNames(FFileSDKDelegatePreInfo::StaticStruct()), (std::vector<std::string>{"KilobytesWrittenBefore", "TotalKilobytesOverride"}));
	// Names are FNames: "Filename" and the reader's "FileName" are one name.
	std::vector<FName> Info;
	// Collected as FName and not through PropertyNames: FName comparison ignores case, while the
	// string could show whichever spelling was registered first.
	for (FProperty* P : FFileSDKFileInfo::StaticStruct()->GetProperties()) Info.push_back(P->GetFName());
	const std::vector<FName> Expected = {FName(TEXT("AbsolutePath")), FName(TEXT("Filename")),		   FName(TEXT("CreationTime")),
										 FName(TEXT("AccessTime")),	  FName(TEXT("ModificationTime")), FName(TEXT("FileSize")),
										 FName(TEXT("bIsDirectory")), FName(TEXT("bIsReadOnly")),	   FName(TEXT("bIsValid"))};
	EXPECT_EQ(Info, Expected);
	for (FProperty* P : FFileSDKFileInfo::StaticStruct()->GetProperties())
	{
		// Both flags are required: content may read the fields of the record but not set them.
		EXPECT_TRUE(P->HasAnyPropertyFlags(CPF_BlueprintVisible) && P->HasAnyPropertyFlags(CPF_BlueprintReadOnly)) << P->GetFName().ToString().ToUtf8();
	}

	UFunction* Copy = FFileSDKCopyDelegate::GetSignature();
	EXPECT_EQ(Copy->GetName(), TEXT("FileSDKCopyDelegate__DelegateSignature"));
	EXPECT_EQ(ParamNames(Copy), (std::vector<std::string>{"KilobytesWritten", "TotalKilobytes"}));
	// The progress delegate has a single binding and is handed over as a pin, while the completion
	// delegate below is multicast and can have several listeners. Changing either kind would
	// change how it is bound.
	EXPECT_FALSE(Copy->HasAnyFunctionFlags(FUNC_MulticastDelegate));
	UFunction* Done = FFileSDKOnCopyCompleted::GetSignature();
	EXPECT_EQ(Done->GetName(), TEXT("FileSDKOnCopyCompleted__DelegateSignature"));
	EXPECT_EQ(ParamNames(Done), (std::vector<std::string>{"Successful"}));
	EXPECT_TRUE(Done->HasAnyFunctionFlags(FUNC_MulticastDelegate));
}

TEST(FileSDKContract, LibraryFunctionsAndPins)
{
	// Return values are not listed, since ParamNames runs with its default here. An empty list
	// means the function takes no parameters. The order differs between functions: CopyDirectory
	// has the overwrite flag before the chunk size, CopyFile after it. Mixing them up in C++
	// compiles, because bool and int32 convert into each other. Lookups start from this table, so
	// a new library function needs its own row to be covered.
	const struct
	{
		const TCHAR* Name;
		bool bPure;
		std::vector<std::string> Params;
	} Rows[] = {
		{TEXT("CopyDirectory"), false, {"Source", "Destination", "ProgressCallback", "OverwriteDestination", "ChunkSizeInKilobytes"}},
		{TEXT("CopyDirectoryAsync"), false, {"Source", "Destination", "ProgressCallback", "OverwriteDestination", "ChunkSizeInKilobytes"}},
		{TEXT("CopyFile"), false, {"Source", "Destination", "ProgressCallback", "PreInfo", "ChunkSizeInKilobytes", "OverwriteDestination"}},
		{TEXT("CopyFileAsync"), false, {"Source", "Destination", "ProgressCallback", "PreInfo", "ChunkSizeInKilobytes"}},
		{TEXT("CreateDirectory"), false, {"DirectoryName", "CreateDirectoryTree"}},
		{TEXT("CreateFile"), false, {"FileName", "ClearContentsIfExists", "CreateDirectoryTree"}},
		{TEXT("DeleteDirectory"), false, {"DirectoryName", "Recursive"}},
		{TEXT("DeleteFile"), false, {"FileName"}},
		{TEXT("GetCurrentUserHomeDirectory"), true, {}},
		{TEXT("GetCurrentUsername"), true, {}},
		{TEXT("GetDirectoryContentsWithFileInfo"), false, {"Directory", "SearchSubfolders"}},
		{TEXT("GetEnvironmentVariable"), true, {"VariableName"}},
		{TEXT("GetFileOrDirectoryInfo"), true, {"Path", "out Info"}},
		{TEXT("GetFilesFromDirectory"), false, {"DirectoryToSearch", "FilterFilesWithExtension", "SearchSubfolders", "FileType"}},
		{TEXT("OpenFileReader"), false, {"FileName", "OpenInBinaryMode"}},
		{TEXT("ReadBytesFromFile"), true, {"FileName", "out Content"}},
		{TEXT("ReadLinesFromFile"), true, {"FileName", "LineReader", "out Lines"}},
		{TEXT("ReadStringFromFile"), true, {"FileName", "out Content"}},
		{TEXT("RenameFileOrDirectory"), false, {"Source", "Destination"}},
		{TEXT("WriteBytesToFile"), false, {"FileName", "Content"}},
		{TEXT("WriteStringToFile"), false, {"FileName", "Content", "Append", "Encoding"}},
	};
	UClass* Library = UFileSDKBPLibrary::StaticClass();
	for (const auto& Row : Rows)
	{
		UFunction* Function = Library->FindFunctionByName(FName(Row.Name));
		ASSERT_NE(Function, nullptr) << FString(Row.Name).ToUtf8();
		EXPECT_EQ(ParamNames(Function), Row.Params) << FString(Row.Name).ToUtf8();
		// HasAllFunctionFlags requires both flags at once; the Any variant would accept a function
		// that has just one of them.
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable)) << FString(Row.Name).ToUtf8();
		// Compared in both directions, because turning a function pure removes its execution pins
		// and making it impure adds them, and either one changes existing graphs.
		EXPECT_EQ(Function->HasAnyFunctionFlags(FUNC_BlueprintPure), Row.bPure) << FString(Row.Name).ToUtf8();
	}
	// The progress pin is taken by const reference.
	for (FProperty* P : Library->FindFunctionByName(FName(TEXT("CopyFile")))->GetOwnProperties())
	{
		// The CopyFile row above already expects this pin, so a missing pin is reported there even
		// though this loop would find nothing to check.
		if (P->GetFName() == FName(TEXT("ProgressCallback")))
		{
			EXPECT_TRUE(P->HasAnyPropertyFlags(CPF_ConstParm) && P->HasAnyPropertyFlags(CPF_ReferenceParm));
		}
	}
}

TEST(FileSDKContract, ReaderFunctionsAndPins)
{
	const struct
	{
		const TCHAR* Name;
		std::vector<std::string> Params;
	} Rows[] = {
		{TEXT("Close"), {}},
		{TEXT("IsGood"), {}},
		{TEXT("ReadBytes"), {"Num", "out Content"}},
		{TEXT("ReadBytesToEnd"), {"out Content"}},
		{TEXT("ReadString"), {"Num", "out Content"}},
		{TEXT("ReadStringToEnd"), {"out Content"}},
		{TEXT("SeekFilePosition"), {"Anchor", "Offset"}},
	};
	for (const auto& Row : Rows)
	{
		UFunction* Function = UFileSDKFileReader::StaticClass()->FindFunctionByName(FName(Row.Name));
		ASSERT_NE(Function, nullptr) << FString(Row.Name).ToUtf8();
		EXPECT_EQ(ParamNames(Function), Row.Params) << FString(Row.Name).ToUtf8();
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable));
		// Reads that depend on a file position need a fixed order, and a pure node has no
		// execution pin to give them one.
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure));
	}
	EXPECT_EQ(PropertyNames(UFileSDKFileReader::StaticClass()), (std::vector<std::string>{"FileName", "BinaryMode"}));
	// The return value is included here, because FilterLine answers through it.
	EXPECT_EQ(ParamNames(UFileSDKLineReader::StaticClass()->FindFunctionByName(FName(TEXT("FilterLine"))), true),
			  (std::vector<std::string>{"Line", "ReturnValue"}));
}

TEST(FileSDKContract, AsyncActionFactoryAndEvent)
{
	UFunction* Factory = UFileSDKCopyFileAsync::StaticClass()->FindFunctionByName(FName(TEXT("CopyFileAsync")));
	ASSERT_NE(Factory, nullptr);
	EXPECT_TRUE(Factory->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable));
	// This factory shares its name with the library's CopyFileAsync but has other pins: a world
	// context in front, an overwrite flag, and no PreInfo.
	EXPECT_EQ(ParamNames(Factory),
			  (std::vector<std::string>{"WorldContextObject", "Source", "Destination", "ProgressCallback", "OverwriteDestination", "ChunkSizeInKilobytes"}));
	// Only the event is reflected; the factory's values are not.
	EXPECT_EQ(PropertyNames(UFileSDKCopyFileAsync::StaticClass()), (std::vector<std::string>{"Completed"}));
	// Completed is the single property expected above, so it is found at index 0.
	FProperty* Completed = UFileSDKCopyFileAsync::StaticClass()->GetProperties()[0];
	// Without this flag a graph could not bind to the event.
	EXPECT_TRUE(Completed->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	EXPECT_NE(UFileSDKCopyFileAsync::StaticClass()->FindFunctionByName(FName(TEXT("Activate"))), nullptr);
}

TEST(FileSDKContract, CallsByNameReachTheLibrary)
{
	// A Blueprint call goes through the reflected parameter block.
	UFunction* Function = UFileSDKBPLibrary::StaticClass()->FindFunctionByName(FName(TEXT("GetEnvironmentVariable")));
	ASSERT_NE(Function, nullptr);
	FPlatformMisc::SetEnvironmentVar(TEXT("FILESDK_CONTRACT"), TEXT("through reflection"));
	FString Result;
	// The function is static but the call still needs a target object, and the class default
	// object serves without creating an instance.
	UObject* Default = UFileSDKBPLibrary::StaticClass()->GetDefaultObject();
	// The template argument is the return type, written to Result; the arguments follow in pin
	// order.
	ASSERT_TRUE(QLX::CallFunction<FString>(Default, Function, &Result, FString(TEXT("FILESDK_CONTRACT"))));
	EXPECT_EQ(Result, TEXT("through reflection"));
	// The environment belongs to the whole process, so the value set above would otherwise reach
	// later tests.
	FPlatformMisc::SetEnvironmentVar(TEXT("FILESDK_CONTRACT"), nullptr);
}
