/*
 * Moves Blueprint structs, or arrays of them, between script variables and JSON files. Each thunk
 * takes its argument off the script stack as a property and an address, then passes both to an
 * _Internal form that converts by reflection. Writers build the document in memory and swap it in
 * through a temporary file; readers fill a scratch value before touching the caller's. A failure
 * on either path therefore leaves the old file or the old value in place.
 */
#include "Utilities/FileBlueprintFunctionLibrary.h"

#include "QLX.h"

#include "HAL/FileManager.h"
#include "JsonObjectConverter.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "Templates/UniquePtr.h"

#include <new>

IMPLEMENT_QLX_STRUCT(FTestStructSerialization, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(PrimaryId), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(Path), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_CLASS(UFileBlueprintFunctionLibrary, QLX_PACKAGE, CLASS_None, nullptr)
{
	const EFunctionFlags Flags = FUNC_BlueprintCallable | FUNC_Public | FUNC_Final;
	QLX_FUNCTION(GetCustomizationDirectory, Flags);
	QLX_FUNCTION(MakeCustomizationFileNameAbsolute, Flags, {TEXT("FileName")});
	// These four are registered by hand, since their struct or array type is known only at the
	// call. The parameters must stay in the order in which the thunk steps through them.
	Builder.NativeFunction(TEXT("WriteStructToFile"), &ThisClass::execWriteStructToFile, Flags | FUNC_Static)
		.Param<FString>(TEXT("File"))
		.Param<UStruct*>(TEXT("Struct"), CPF_ConstParm | CPF_ReferenceParm)
		.Param<bool>(TEXT("ReturnValue"), CPF_OutParm | CPF_ReturnParm);
	Builder.NativeFunction(TEXT("WriteStructsToFile"), &ThisClass::execWriteStructsToFile, Flags | FUNC_Static)
		.Param<FString>(TEXT("File"))
		.Param<TArray<UStruct*>>(TEXT("StructArray"), CPF_ConstParm | CPF_ReferenceParm)
		.Param<bool>(TEXT("ReturnValue"), CPF_OutParm | CPF_ReturnParm);
	Builder.NativeFunction(TEXT("ReadStructFromFile"), &ThisClass::execReadStructFromFile, Flags | FUNC_Static | FUNC_HasOutParms)
		.Param<FString>(TEXT("File"), CPF_ConstParm)
		.Param<UStruct*>(TEXT("OutStruct"), CPF_OutParm | CPF_ReferenceParm)
		.Param<bool>(TEXT("ReturnValue"), CPF_OutParm | CPF_ReturnParm);
	Builder.NativeFunction(TEXT("ReadStructsFromFile"), &ThisClass::execReadStructsFromFile, Flags | FUNC_Static | FUNC_HasOutParms)
		.Param<FString>(TEXT("File"), CPF_ConstParm)
		.Param<TArray<UStruct*>>(TEXT("OutStructArray"), CPF_OutParm | CPF_ReferenceParm)
		.Param<bool>(TEXT("ReturnValue"), CPF_OutParm | CPF_ReturnParm);
}

namespace
{
	// One value of a property in memory of its own.
	class FScopedValue
	{
	public:
		// Allocates by the property's own size and alignment, then constructs the value in place.
		// The property is borrowed and must outlive this object.
		explicit FScopedValue(const FProperty* InProperty) : Property(InProperty)
		{
			Memory = ::operator new(static_cast<size_t>(Property->GetSize()), std::align_val_t(static_cast<size_t>(Alignment())));
			Property->InitializeValue(Memory);
		}
		~FScopedValue()
		{
			// The value is destroyed before its memory is freed, which also releases strings and
			// arrays inside it. The delete must name the same alignment as the allocation.
			Property->DestroyValue(Memory);
			::operator delete(Memory, std::align_val_t(static_cast<size_t>(Alignment())));
		}
		// A copy would destroy and free the same memory twice.
		FScopedValue(const FScopedValue&) = delete;
		FScopedValue& operator=(const FScopedValue&) = delete;

		void* Get() const { return Memory; }

	private:
		// A property that reports no alignment gets 1, as an alignment of zero is not valid for
		// the aligned new.
		int32 Alignment() const { return Property->GetMinAlignment() > 0 ? Property->GetMinAlignment() : 1; }

		const FProperty* Property;
		void* Memory = nullptr;
	};

	void SetResult(RESULT_DECL, bool bResult)
	{
		// A null result address means there is nowhere to store the outcome, so it is dropped.
		if (RESULT_PARAM) *static_cast<bool*>(RESULT_PARAM) = bResult;
	}
}

FString UFileBlueprintFunctionLibrary::GetCustomizationDirectory()
{
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) + TEXT("/Customization/");
}

FString UFileBlueprintFunctionLibrary::MakeCustomizationFileNameAbsolute(FString FileName)
{
	// Without this check an empty name would yield a file called just ".ini" in the folder. Names
	// are given without extension: "Hero" becomes Hero.ini, but "Hero.ini" becomes Hero.ini.ini.
	if (FileName.IsEmpty())
	{
		UE_LOG(LogTemp, Error, TEXT("Customization FileName cannot be blank"));
		return FileName;
	}
	return FString::Printf(TEXT("%s%s.ini"), *GetCustomizationDirectory(), *FileName);
}

// This body and the three after it exist just to satisfy the declarations. Calling one from C++
// stops at checkNoEntry; native callers use the _Internal forms.
bool UFileBlueprintFunctionLibrary::WriteStructToFile(FString /*File*/, const UStruct& /*Struct*/)
{
	checkNoEntry();
}

bool UFileBlueprintFunctionLibrary::WriteStructsToFile(FString /*File*/, const TArray<UStruct*>& /*StructArray*/)
{
	checkNoEntry();
}

bool UFileBlueprintFunctionLibrary::ReadStructFromFile(const FString /*File*/, UStruct& /*OutStruct*/)
{
	checkNoEntry();
}

bool UFileBlueprintFunctionLibrary::ReadStructsFromFile(const FString /*File*/, TArray<UStruct*>& /*OutStructArray*/)
{
	checkNoEntry();
}

DEFINE_FUNCTION(UFileBlueprintFunctionLibrary::execWriteStructToFile)
{
	P_GET_PROPERTY(FStrProperty, File);
	// Stepping with a null destination copies nothing, but records which property was met and
	// where its value lives. That is how a struct of any type gets through.
	Stack.StepCompiledIn<FStructProperty>(nullptr);
	// Both must be read before the stack steps again, as another step may replace them.
	FProperty* StructProperty = Stack.MostRecentProperty;
	const void* StructPtr = Stack.MostRecentPropertyAddress;
	P_FINISH;
	(void)P_THIS_OBJECT;
	P_NATIVE_BEGIN
	SetResult(RESULT_PARAM, WriteStructToFile_Internal(File, StructProperty, StructPtr));
	P_NATIVE_END
}

DEFINE_FUNCTION(UFileBlueprintFunctionLibrary::execWriteStructsToFile)
{
	P_GET_PROPERTY(FStrProperty, File);
	Stack.StepCompiledIn<FArrayProperty>(nullptr);
	const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Stack.MostRecentProperty);
	const void* ArrayPtr = Stack.MostRecentPropertyAddress;
	P_FINISH;
	(void)P_THIS_OBJECT;
	// Without an array there is nothing to convert: the script stack is told that the array
	// context failed, and the return value is not set.
	if (ArrayProperty == nullptr || ArrayPtr == nullptr)
	{
		Stack.bArrayContextFailed = true;
		return;
	}
	P_NATIVE_BEGIN
	SetResult(RESULT_PARAM, WriteStructsToFile_Internal(File, ArrayProperty, ArrayPtr));
	P_NATIVE_END
}

DEFINE_FUNCTION(UFileBlueprintFunctionLibrary::execReadStructFromFile)
{
	P_GET_PROPERTY(FStrProperty, File);
	Stack.StepCompiledIn<FStructProperty>(nullptr);
	FProperty* StructProperty = Stack.MostRecentProperty;
	// This is the address of the caller's own variable, so what the internal form writes there is
	// what the script sees.
	void* StructPtr = Stack.MostRecentPropertyAddress;
	P_FINISH;
	(void)P_THIS_OBJECT;
	P_NATIVE_BEGIN
	SetResult(RESULT_PARAM, ReadStructFromFile_Internal(File, StructProperty, StructPtr));
	P_NATIVE_END
}

DEFINE_FUNCTION(UFileBlueprintFunctionLibrary::execReadStructsFromFile)
{
	P_GET_PROPERTY(FStrProperty, File);
	Stack.StepCompiledIn<FArrayProperty>(nullptr);
	const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Stack.MostRecentProperty);
	void* ArrayPtr = Stack.MostRecentPropertyAddress;
	P_FINISH;
	(void)P_THIS_OBJECT;
	if (ArrayProperty == nullptr || ArrayPtr == nullptr)
	{
		Stack.bArrayContextFailed = true;
		return;
	}
	P_NATIVE_BEGIN
	SetResult(RESULT_PARAM, ReadStructsFromFile_Internal(File, ArrayProperty, ArrayPtr));
	P_NATIVE_END
}

// Returns a null pointer when the property is not a struct, the address is null or the conversion
// fails. Both writers treat that as a reason to stop before any file is touched.
TSharedPtr<FJsonObject> UFileBlueprintFunctionLibrary::MakeJsonObjectFromStruct(FProperty* StructProperty, const void* StructPtr)
{
	const FStructProperty* Property = CastField<FStructProperty>(StructProperty);
	if (Property == nullptr || StructPtr == nullptr) return TSharedPtr<FJsonObject>();
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	if (!FJsonObjectConverter::UStructToJsonObject(Property->Struct, StructPtr, Object, 0, 0)) return TSharedPtr<FJsonObject>();
	return Object.ToSharedPtr();
}

bool UFileBlueprintFunctionLibrary::WriteStructToFile_Internal(const FString& File, FProperty* StructProperty, const void* StructPtr)
{
	TSharedPtr<FJsonObject> StructObject = MakeJsonObjectFromStruct(StructProperty, StructPtr);
	if (!StructObject.IsValid()) return false;
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	// "Properties" holds an object here but an array in WriteStructsToFile_Internal, so each
	// reader refuses a file written by the other form.
	Root->SetObjectField(TEXT("Properties"), StructObject);
	return WriteJsonToFile(File, Root);
}

bool UFileBlueprintFunctionLibrary::WriteStructsToFile_Internal(const FString& File, const FArrayProperty* ArrayProperty, const void* ArrayPtr)
{
	TArray<TSharedPtr<FJsonValue>> Elements;
	FScriptArrayHelper Helper(ArrayProperty, ArrayPtr);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		TSharedPtr<FJsonObject> Element = MakeJsonObjectFromStruct(ArrayProperty->Inner, Helper.GetRawPtr(Index));
		// One element that does not convert abandons the whole write. An empty array skips the
		// loop and is written as an empty list, which reads back successfully and appends nothing.
		if (!Element.IsValid()) return false;
		Elements.Add(MakeShared<FJsonValueObject>(Element));
	}
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetArrayField(TEXT("Properties"), Elements);
	return WriteJsonToFile(File, Root);
}

bool UFileBlueprintFunctionLibrary::WriteJsonToFile(const FString& File, const TSharedRef<FJsonObject>& Root)
{
	IFileManager& FileManager = IFileManager::Get();

	// The document is made in memory first; the file on disk is replaced only
	// once the whole new document is written beside it.
	TArray<uint8> Bytes;
	{
		// The inner scope ends the memory writer before Bytes is used.
		FMemoryWriter Memory(Bytes);
		FJsonSerializer::Serialize(Root, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Memory));
	}

	if (FileManager.DirectoryExists(*File))
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to get archive"));
		return false;
	}
	// A read-only file refuses to be deleted and cannot be opened for writing: it is kept.
	if (FileManager.FileExists(*File) && FileManager.IsReadOnly(*File))
	{
		UE_LOG(LogTemp, Error, TEXT("File did not delete"));
		UE_LOG(LogTemp, Error, TEXT("Failed to get archive"));
		return false;
	}

	// The temporary name sits beside the target, so the move stays within one folder. The fresh
	// GUID keeps two writes to the same file from sharing it: Hero.ini is first written as
	// Hero.ini.<guid>.tmp.
	const FString TempFile = FString::Printf(TEXT("%s.%s.tmp"), *File, *FGuid::NewGuid().ToString());
	TUniquePtr<FArchive> Archive(FileManager.CreateFileWriter(*TempFile));
	if (!Archive)
	{
		UE_LOG(LogTemp, Error, TEXT("Failed to get archive"));
		return false;
	}
	Archive->Serialize(Bytes.GetData(), Bytes.Num());
	// Serialize returns nothing, so a failed write, such as on a full disk, shows up in the result
	// of Close.
	const bool bWritten = Archive->Close();
	// The handle must be gone before the move, since Windows can refuse to rename an open file.
	Archive.reset();

	// Move takes the destination first, then the source. The flags let it replace an existing
	// file.
	if (!bWritten || !FileManager.Move(*File, *TempFile, true, true))
	{
		// Cleans up the partial file quietly, and does not mind if it is already gone.
		FileManager.Delete(*TempFile, false, true, true);
		return false;
	}
	return true;
}

bool UFileBlueprintFunctionLibrary::ReadJsonFromFile(const FString& File, TSharedPtr<FJsonObject>& OutRoot)
{
	TUniquePtr<FArchive> Archive(IFileManager::Get().CreateFileReader(*File));
	if (!Archive) return false;
	// The reader takes raw TCHARs from the archive, matching what WriteJsonToFile puts there. It
	// borrows the archive, which therefore stays open until parsing ends.
	const bool bParsed = FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Archive.get()), OutRoot);
	Archive->Close();
	return bParsed && OutRoot.IsValid();
}

bool UFileBlueprintFunctionLibrary::ReadStructFromFile_Internal(const FString& File, FProperty* StructProperty, void* StructPtr)
{
	TSharedPtr<FJsonObject> Root;
	if (!ReadJsonFromFile(File, Root)) return false;
	const TSharedPtr<FJsonObject>* Properties = nullptr;
	if (!Root->TryGetObjectField(TEXT("Properties"), Properties) || !Properties->IsValid()) return false;

	const FStructProperty* Property = CastField<FStructProperty>(StructProperty);
	// The file is judged before the destination: with a usable file but no struct to fill, the
	// result is true and nothing is written.
	if (Property == nullptr || StructPtr == nullptr) return true;

	// Filled on a copy, so a value that does not convert leaves the struct as it was.
	FScopedValue Copy(Property);
	// Starting from the current value lets members absent from the file keep theirs. With
	// PrimaryId "a" and Path "b", a file holding just Path "c" gives "a" and "c".
	Property->CopyCompleteValue(Copy.Get(), StructPtr);
	if (!FJsonObjectConverter::JsonObjectToUStruct(Properties->ToSharedRef(), Property->Struct, Copy.Get(), 0, 0)) return false;
	Property->CopyCompleteValue(StructPtr, Copy.Get());
	return true;
}

bool UFileBlueprintFunctionLibrary::ReadStructsFromFile_Internal(const FString& File, const FArrayProperty* ArrayProperty, void* ArrayPtr)
{
	TSharedPtr<FJsonObject> Root;
	if (!ReadJsonFromFile(File, Root)) return false;
	const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
	if (!Root->TryGetArrayField(TEXT("Properties"), Elements))
	{
		UE_LOG(LogTemp, Error, TEXT("failed to read JSON array"));
		return false;
	}

	// The elements are made in an array of their own first: a file that does
	// not convert appends nothing.
	FScopedValue Read(ArrayProperty);
	FScriptArrayHelper ReadHelper(ArrayProperty, Read.Get());
	const FStructProperty* Inner = CastField<FStructProperty>(ArrayProperty->Inner);
	for (const TSharedPtr<FJsonValue>& Element : *Elements)
	{
		const int32 Index = ReadHelper.AddValue();
		// For an array whose elements are not structs, the JSON content is not read: each entry
		// just adds a default value, so the count still matches the file.
		if (Inner == nullptr) continue;
		const TSharedPtr<FJsonObject>* Object = nullptr;
		// An entry that is not an object, such as a bare number, rejects the whole file. The
		// scratch array frees itself on return.
		if (!Element.IsValid() || !Element->TryGetObject(Object) || !Object->IsValid()) return false;
		if (!FJsonObjectConverter::JsonObjectToUStruct(Object->ToSharedRef(), Inner->Struct, ReadHelper.GetRawPtr(Index), 0, 0)) return false;
	}

	FScriptArrayHelper OutHelper(ArrayProperty, ArrayPtr);
	for (int32 Index = 0; Index < ReadHelper.Num(); ++Index)
	{
		// Adding may move the array's storage, so the element's address is fetched after each add.
		// An array of 2 reading a file of 3 fills indexes 2 to 4 and ends with 5.
		const int32 OutIndex = OutHelper.AddValue();
		ArrayProperty->Inner->CopyCompleteValue(OutHelper.GetRawPtr(OutIndex), ReadHelper.GetRawPtr(Index));
	}
	return true;
}
