#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

// Turns JSON text into values and values into text through the readers and
// writers.
class FJsonSerializer
{
public:
	// The root must be an object. On failure Out is untouched and the reader
	// holds the reason.
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonObject>& OutObject)
	{
		TSharedPtr<FJsonValue> Root;
		if (!Reader->ReadRootValue(Root)) return false;
		if (Root->Type != EJson::Object)
		{
			Reader->SetErrorMessage(FString(TEXT("The document root is not an object.")));
			return false;
		}
		OutObject = Root->AsObject();
		return true;
	}

	// The root must be an array; its elements replace the content of OutArray.
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray)
	{
		TSharedPtr<FJsonValue> Root;
		if (!Reader->ReadRootValue(Root)) return false;
		if (Root->Type != EJson::Array)
		{
			Reader->SetErrorMessage(FString(TEXT("The document root is not an array.")));
			return false;
		}
		OutArray = Root->AsArray();
		return true;
	}

	// Any value at the root.
	template <class CharType>
	static bool Deserialize(const TSharedRef<TJsonReader<CharType>>& Reader, TSharedPtr<FJsonValue>& OutValue)
	{
		TSharedPtr<FJsonValue> Root;
		if (!Reader->ReadRootValue(Root)) return false;
		OutValue = MoveTemp(Root);
		return true;
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer,
						  bool bCloseWriter = true)
	{
		WriteObjectMembers(*Object, nullptr, Writer.Get());
		return !bCloseWriter || Writer->Close();
	}

	// An invalid object writes nothing and fails.
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonObject>& Object, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer,
						  bool bCloseWriter = true)
	{
		if (!Object.IsValid()) return false;
		return Serialize(Object.ToSharedRef(), Writer, bCloseWriter);
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array, const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer,
						  bool bCloseWriter = true)
	{
		WriteArrayElements(Array, nullptr, Writer.Get());
		return !bCloseWriter || Writer->Close();
	}

	// An empty Identifier writes the value without a name (in an array or at
	// the root); otherwise as a member of the object being written.
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier,
						  const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteElement(Value, Identifier.IsEmpty() ? nullptr : &Identifier, Writer.Get());
		return !bCloseWriter || Writer->Close();
	}

private:
	template <class WriterType>
	static void WriteObjectMembers(const FJsonObject& Object, const FString* Identifier, WriterType& Writer)
	{
		if (Identifier) Writer.WriteObjectStart(*Identifier);
		else Writer.WriteObjectStart();
		for (const auto& Pair : Object.Values) WriteElement(Pair.Value, &Pair.Key, Writer);
		Writer.WriteObjectEnd();
	}

	template <class WriterType>
	static void WriteArrayElements(const TArray<TSharedPtr<FJsonValue>>& Array, const FString* Identifier, WriterType& Writer)
	{
		if (Identifier) Writer.WriteArrayStart(*Identifier);
		else Writer.WriteArrayStart();
		for (const TSharedPtr<FJsonValue>& Element : Array) WriteElement(Element, nullptr, Writer);
		Writer.WriteArrayEnd();
	}

	// A missing value is written as null; a value of type None is left out.
	template <class WriterType>
	static void WriteElement(const TSharedPtr<FJsonValue>& Value, const FString* Identifier, WriterType& Writer)
	{
		const EJson Type = Value.IsValid() ? Value->Type : EJson::Null;
		switch (Type)
		{
		case EJson::None:
			break;
		case EJson::Null:
			if (Identifier) Writer.WriteNull(*Identifier);
			else Writer.WriteNull();
			break;
		case EJson::String:
			if (Identifier) Writer.WriteValue(*Identifier, Value->AsString());
			else Writer.WriteValue(Value->AsString());
			break;
		case EJson::Number:
			if (Identifier) Writer.WriteValue(*Identifier, Value->AsNumber());
			else Writer.WriteValue(Value->AsNumber());
			break;
		case EJson::Boolean:
			if (Identifier) Writer.WriteValue(*Identifier, Value->AsBool());
			else Writer.WriteValue(Value->AsBool());
			break;
		case EJson::Array:
			WriteArrayElements(Value->AsArray(), Identifier, Writer);
			break;
		case EJson::Object:
		{
			const TSharedPtr<FJsonObject>& Object = Value->AsObject();
			if (Object.IsValid())
			{
				WriteObjectMembers(*Object, Identifier, Writer);
			}
			else if (Identifier)
			{
				Writer.WriteNull(*Identifier);
			}
			else
			{
				Writer.WriteNull();
			}
			break;
		}
		}
	}
};
