#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "JsonGlobals.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Registration.h"
#include "UObject/UnrealType.h"

// Converts reflected structs to JSON and back by walking their properties.
// Member names are StandardizeCase of the property names; reading matches
// members to properties without regard to case, ignores members that match
// no property and leaves a property untouched when its member is absent or
// null. A value of the wrong JSON type, or out of range for its property,
// fails the whole conversion (what was filled before stays filled). The
// forms of each property kind are described in docs/json-struct-conversion.md.
//
// CheckFlags: when not 0, only properties with any of these flags take part.
// SkipFlags: properties with any of these flags are left out.
class FJsonObjectConverter
{
public:
	// The first character lowered when it is an ASCII capital, then every
	// "ID" (case-sensitive) replaced by "Id": "PrimaryID" -> "primaryId".
	static FString StandardizeCase(const FString& StringIn);

	// Gives the JSON form of one value instead of the converter's, when it
	// returns a valid value.
	DECLARE_DELEGATE_RetVal_TwoParams(TSharedPtr<FJsonValue>, CustomExportCallback, FProperty* /*Property*/, const void* /*Value*/);

	// Struct -> JSON

	// Adds one member per property to OutJsonObject; false when a property
	// value has no JSON form (the object then holds the members before it).
	static bool UStructToJsonObject(const UStruct* StructDefinition, const void* Struct, TSharedRef<FJsonObject> OutJsonObject, int64 CheckFlags = 0,
									int64 SkipFlags = 0, const CustomExportCallback* ExportCb = nullptr);

	// A new object, or an invalid pointer on failure.
	template <typename InStructType>
	static TSharedPtr<FJsonObject> UStructToJsonObject(const InStructType& InStruct, int64 CheckFlags = 0, int64 SkipFlags = 0,
													   const CustomExportCallback* ExportCb = nullptr)
	{
		TSharedRef<FJsonObject> JsonObject = MakeShared<FJsonObject>();
		if (UStructToJsonObject(QLX::Private::StructOf<InStructType>(), &InStruct, JsonObject, CheckFlags, SkipFlags, ExportCb))
		{
			return JsonObject.ToSharedPtr();
		}
		return TSharedPtr<FJsonObject>();
	}

	// Member name to value, in property order, added to OutJsonAttributes.
	static bool UStructToJsonAttributes(const UStruct* StructDefinition, const void* Struct, TMap<FString, TSharedPtr<FJsonValue>>& OutJsonAttributes,
										int64 CheckFlags = 0, int64 SkipFlags = 0, const CustomExportCallback* ExportCb = nullptr);

	// JSON text of the struct: tabs and CR LF when bPrettyPrint, no whitespace
	// otherwise. Indent is the writer's starting indentation. OutJsonString
	// is replaced on success and untouched on failure.
	static bool UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString, int64 CheckFlags = 0,
										  int64 SkipFlags = 0, int32 Indent = 0, const CustomExportCallback* ExportCb = nullptr, bool bPrettyPrint = true);

	template <typename InStructType>
	static bool UStructToJsonObjectString(const InStructType& InStruct, FString& OutJsonString, int64 CheckFlags = 0, int64 SkipFlags = 0,
										  int32 Indent = 0, const CustomExportCallback* ExportCb = nullptr, bool bPrettyPrint = true)
	{
		return UStructToJsonObjectString(QLX::Private::StructOf<InStructType>(), &InStruct, OutJsonString, CheckFlags, SkipFlags, Indent, ExportCb,
										 bPrettyPrint);
	}

	// The JSON form of one value (Value points at the value, not its
	// container); an invalid pointer when it has none.
	static TSharedPtr<FJsonValue> UPropertyToJsonValue(FProperty* Property, const void* Value, int64 CheckFlags = 0, int64 SkipFlags = 0,
													   const CustomExportCallback* ExportCb = nullptr, FProperty* OuterProperty = nullptr);

	// JSON -> struct

	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags = 0,
									int64 SkipFlags = 0);

	template <typename OutStructType>
	static bool JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, OutStructType* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return JsonObjectToUStruct(JsonObject, QLX::Private::StructOf<OutStructType>(), OutStruct, CheckFlags, SkipFlags);
	}

	static bool JsonAttributesToUStruct(const TMap<FString, TSharedPtr<FJsonValue>>& JsonAttributes, const UStruct* StructDefinition, void* OutStruct,
										int64 CheckFlags = 0, int64 SkipFlags = 0);

	// Fills the value OutValue points at; a null JSON value leaves it as it is.
	static bool JsonValueToUProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue, int64 CheckFlags = 0,
									 int64 SkipFlags = 0);

	// Parses JsonString, whose root must be an object, and fills the struct.
	static bool JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags = 0,
										  int64 SkipFlags = 0);

	template <typename OutStructType>
	static bool JsonObjectStringToUStruct(const FString& JsonString, OutStructType* OutStruct, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		return JsonObjectStringToUStruct(JsonString, QLX::Private::StructOf<OutStructType>(), OutStruct, CheckFlags, SkipFlags);
	}

	// Arrays of structs: the array's content is replaced, one element per
	// JSON element, each of which must be an object.
	template <typename OutStructType>
	static bool JsonArrayToUStruct(const TArray<TSharedPtr<FJsonValue>>& JsonArray, TArray<OutStructType>* OutStructArray, int64 CheckFlags = 0,
								   int64 SkipFlags = 0)
	{
		OutStructArray->Empty();
		OutStructArray->SetNum(JsonArray.Num());
		for (int32 Index = 0; Index < JsonArray.Num(); ++Index)
		{
			const TSharedPtr<FJsonValue>& Element = JsonArray[Index];
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (!Element.IsValid() || !Element->TryGetObject(Object) || !Object->IsValid())
			{
				UE_LOG(LogJson, Error, TEXT("JsonArrayToUStruct - array element [%d] was not an object."), Index);
				return false;
			}
			if (!JsonObjectToUStruct(Object->ToSharedRef(), &(*OutStructArray)[Index], CheckFlags, SkipFlags))
			{
				UE_LOG(LogJson, Error, TEXT("JsonArrayToUStruct - unable to convert array element [%d]."), Index);
				return false;
			}
		}
		return true;
	}

	template <typename OutStructType>
	static bool JsonArrayStringToUStruct(const FString& JsonString, TArray<OutStructType>* OutStructArray, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		TArray<TSharedPtr<FJsonValue>> JsonArray;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(JsonString), JsonArray))
		{
			UE_LOG(LogJson, Warning, TEXT("JsonArrayStringToUStruct - Unable to parse the JSON text as an array."));
			return false;
		}
		return JsonArrayToUStruct(JsonArray, OutStructArray, CheckFlags, SkipFlags);
	}
};
