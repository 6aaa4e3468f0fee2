#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Registration.h"
#include "UObject/Stack.h"

class FJsonObject;

// A small struct for content to keep with the library below.
USTRUCT(BlueprintType)
struct FTestStructSerialization
{
	DECLARE_STRUCT_BODY(FTestStructSerialization)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString PrimaryId;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString Path;
};

// Keeps reflected structs, one or an array of them, in JSON files: UTF-16
// little-endian without a byte-order mark, pretty-printed, the value under
// the member "Properties".
UCLASS()
class UFileBlueprintFunctionLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_BODY(UFileBlueprintFunctionLibrary, UBlueprintFunctionLibrary)
public:
	// The full project Saved folder followed by "/Customization/".
	UFUNCTION(BlueprintCallable)
	static FString GetCustomizationDirectory();

	// The customization folder, FileName and ".ini"; an empty name is returned as it is.
	UFUNCTION(BlueprintCallable)
	static FString MakeCustomizationFileNameAbsolute(FString FileName);

	// The struct forms are reached only through their Blueprint thunks.
	UFUNCTION(BlueprintCallable, CustomThunk, meta = (CustomStructureParam = "Struct"))
	static bool WriteStructToFile(FString File, const UStruct& Struct);
	UFUNCTION(BlueprintCallable, CustomThunk, meta = (ArrayParm = "StructArray"))
	static bool WriteStructsToFile(FString File, const TArray<UStruct*>& StructArray);
	UFUNCTION(BlueprintCallable, CustomThunk, meta = (CustomStructureParam = "OutStruct"))
	static bool ReadStructFromFile(const FString File, UStruct& OutStruct);
	UFUNCTION(BlueprintCallable, CustomThunk, meta = (ArrayParm = "OutStructArray"))
	static bool ReadStructsFromFile(const FString File, TArray<UStruct*>& OutStructArray);

	DECLARE_FUNCTION(execWriteStructToFile);
	DECLARE_FUNCTION(execWriteStructsToFile);
	DECLARE_FUNCTION(execReadStructFromFile);
	DECLARE_FUNCTION(execReadStructsFromFile);

	// The forms the thunks call: the argument as its property and the address of its value.
	static bool WriteStructToFile_Internal(const FString& File, FProperty* StructProperty, const void* StructPtr);
	static bool WriteStructsToFile_Internal(const FString& File, const FArrayProperty* ArrayProperty, const void* ArrayPtr);
	static bool ReadStructFromFile_Internal(const FString& File, FProperty* StructProperty, void* StructPtr);
	// Appends the file's elements to the array.
	static bool ReadStructsFromFile_Internal(const FString& File, const FArrayProperty* ArrayProperty, void* ArrayPtr);

private:
	static TSharedPtr<FJsonObject> MakeJsonObjectFromStruct(FProperty* StructProperty, const void* StructPtr);
	static bool WriteJsonToFile(const FString& File, const TSharedRef<FJsonObject>& Root);
	static bool ReadJsonFromFile(const FString& File, TSharedPtr<FJsonObject>& OutRoot);
};
