/*
 * Gives the JSON tests exact text to compare and a way to watch the log. The serializing helpers
 * write a tree into a local FString and return it as UTF-8; a failed write returns a marker text,
 * so it shows up as a mismatch in an equality check. Parse goes the other way, from text to a
 * tree. FLogCapture registers itself with GLog and stores formatted lines until it is destroyed.
 */
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Misc/OutputDevice.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <initializer_list>
#include <string>

namespace JsonTest
{
	using FCondensedFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

	// Lines joined with CR LF, no line end after the last.
	inline std::string Lines(std::initializer_list<const char*> Parts)
	{
		std::string Out;
		bool bFirst = true;
		for (const char* Part : Parts)
		{
			// The separator goes before each part but the first, so {"a", "b"} gives a, CR LF, b,
			// and an empty list gives an empty string.
			if (!bFirst) Out += "\r\n";
			Out += Part;
			bFirst = false;
		}
		return Out;
	}

	inline std::string Pretty(const TSharedRef<FJsonObject>& Object)
	{
		FString Out;
		const bool bOk = FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Out));
		return bOk ? Out.ToUtf8() : std::string("<serialize failed>");
	}

	inline std::string Condensed(const TSharedRef<FJsonObject>& Object)
	{
		FString Out;
		const bool bOk = FJsonSerializer::Serialize(Object, FCondensedFactory::Create(&Out));
		return bOk ? Out.ToUtf8() : std::string("<serialize failed>");
	}

	// Parses any root value; an invalid pointer on failure, with the reason in OutError.
	inline TSharedPtr<FJsonValue> Parse(const FString& Text, FString* OutError = nullptr)
	{
		TSharedPtr<FJsonValue> Value;
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
		const bool bOk = FJsonSerializer::Deserialize(Reader, Value);
		// Runs on success too, so the caller's string is overwritten either way; judge by the
		// returned pointer.
		if (OutError) *OutError = Reader->GetErrorMessage();
		return bOk ? Value : TSharedPtr<FJsonValue>();
	}

	inline std::string CondensedValue(const TSharedPtr<FJsonValue>& Value)
	{
		FString Out;
		const bool bOk = FJsonSerializer::Serialize(Value, FString(), FCondensedFactory::Create(&Out));
		return bOk ? Out.ToUtf8() : std::string("<serialize failed>");
	}

	// Keeps the lines logged while it lives.
	class FLogCapture final : public FOutputDevice
	{
	public:
		// GLog holds the address of this object, so the destructor has to take it out again before
		// the memory goes away.
		FLogCapture() { GLog->AddOutputDevice(this); }
		~FLogCapture() override { GLog->RemoveOutputDevice(this); }
		void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			Lines.Add(FOutputDevice::FormatLogLine(Verbosity, Category, Message));
		}
		bool Contains(const TCHAR* Text) const
		{
			for (const FString& Line : Lines)
				if (Line.Contains(Text, ESearchCase::CaseSensitive)) return true;
			return false;
		}

		TArray<FString> Lines;
	};
}
