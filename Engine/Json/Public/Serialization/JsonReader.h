#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonTypes.h"

#include <memory>
#include <type_traits>

namespace QLX::Json
{
	// Parses Text as exactly one JSON value (RFC 8259, nesting at most
	// JSON_MAX_NESTING_DEPTH). On failure OutValue is untouched and OutError
	// says what and where ("... Line: L Ch: C").
	bool ParseText(const TCHAR* Text, int32 Length, TSharedPtr<FJsonValue>& OutValue, FString& OutError);
	// The rest of Ar as UTF-16 little-endian units.
	bool ReadArchiveText(FArchive& Ar, FString& OutText, FString& OutError);
}

// JSON text to be parsed by FJsonSerializer::Deserialize: an FString, or the
// rest of an archive read as two-byte characters.
template <class CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON text is read as TCHAR");

public:
	static TSharedRef<TJsonReader<CharType>> Create(FArchive* const Stream)
	{
		return TSharedRef<TJsonReader<CharType>>(std::shared_ptr<TJsonReader<CharType>>(new TJsonReader<CharType>(Stream)));
	}

	virtual ~TJsonReader() = default;
	TJsonReader(const TJsonReader&) = delete;
	TJsonReader& operator=(const TJsonReader&) = delete;

	// Why the last parse failed; empty after success.
	const FString& GetErrorMessage() const { return ErrorMessage; }
	void SetErrorMessage(const FString& Message) { ErrorMessage = Message; }

	// Parses the whole input as one value. The archive, if any, is read once.
	bool ReadRootValue(TSharedPtr<FJsonValue>& OutValue)
	{
		ErrorMessage.Empty();
		if (!bTextLoaded)
		{
			bTextLoaded = true;
			bTextValid = Stream != nullptr && QLX::Json::ReadArchiveText(*Stream, Text, LoadError);
			if (Stream == nullptr && LoadError.IsEmpty()) LoadError = FString(TEXT("No stream to read JSON from."));
		}
		if (!bTextValid)
		{
			ErrorMessage = LoadError;
			return false;
		}
		return QLX::Json::ParseText(*Text, Text.Len(), OutValue, ErrorMessage);
	}

protected:
	explicit TJsonReader(FArchive* const InStream) : Stream(InStream) {}
	explicit TJsonReader(FString InText) : Text(MoveTemp(InText)), bTextLoaded(true), bTextValid(true) {}

private:
	FArchive* Stream = nullptr;
	FString Text;
	bool bTextLoaded = false;
	bool bTextValid = false;
	FString LoadError;
	FString ErrorMessage;
};

template <class CharType = TCHAR>
class TJsonStringReader : public TJsonReader<CharType>
{
public:
	static TSharedRef<TJsonStringReader> Create(const FString& JsonString)
	{
		return TSharedRef<TJsonStringReader>(std::shared_ptr<TJsonStringReader>(new TJsonStringReader(JsonString)));
	}
	static TSharedRef<TJsonStringReader> Create(FString&& JsonString)
	{
		return TSharedRef<TJsonStringReader>(std::shared_ptr<TJsonStringReader>(new TJsonStringReader(MoveTemp(JsonString))));
	}

protected:
	explicit TJsonStringReader(FString InText) : TJsonReader<CharType>(MoveTemp(InText)) {}
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
	{
		return TSharedRef<TJsonReader<CharType>>(TJsonStringReader<CharType>::Create(JsonString));
	}
	static TSharedRef<TJsonReader<CharType>> Create(FString&& JsonString)
	{
		return TSharedRef<TJsonReader<CharType>>(TJsonStringReader<CharType>::Create(MoveTemp(JsonString)));
	}
	static TSharedRef<TJsonReader<CharType>> Create(FArchive* const Stream) { return TJsonReader<CharType>::Create(Stream); }
};
