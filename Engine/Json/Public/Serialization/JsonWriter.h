#pragma once

#include "CoreMinimal.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonTypes.h"

#include <cstddef>
#include <memory>

// Escapes quotes, backslashes and control characters for a JSON string body.
FString EscapeJsonString(const FString& String);

// Writes JSON token by token onto an archive. The print policy decides the
// whitespace; the layout rules (where commas, line breaks and blanks go) are
// fixed here. Misuse (a member name inside an array, an unbalanced end) is a
// failed check.
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
public:
	// Writes onto Stream as the tokens come; the archive is not owned.
	static TSharedRef<TJsonWriter> Create(FArchive* const Stream, int32 InitialIndentLevel = 0)
	{
		return TSharedRef<TJsonWriter>(std::shared_ptr<TJsonWriter>(new TJsonWriter(Stream, InitialIndentLevel)));
	}

	virtual ~TJsonWriter() = default;
	TJsonWriter(const TJsonWriter&) = delete;
	TJsonWriter& operator=(const TJsonWriter&) = delete;

	int32 GetIndentLevel() const { return IndentLevel; }
	bool CanWriteValueWithoutIdentifier() const
	{
		return Stack.Num() == 0 || Stack.Last() == EJson::Array || PreviousTokenWritten == EJsonToken::Identifier;
	}
	bool CanWriteObjectWithoutIdentifier() const { return CanWriteValueWithoutIdentifier(); }

	void WriteObjectStart()
	{
		check(CanWriteValueWithoutIdentifier());
		if (PreviousTokenWritten == EJsonToken::Identifier)
		{
			NewLine();
		}
		else if (PreviousTokenWritten != EJsonToken::None)
		{
			WriteCommaIfNeeded();
			NewLine();
		}
		OpenScope(EJson::Object, CharType('{'), EJsonToken::CurlyOpen);
	}

	void WriteObjectStart(const FString& Identifier)
	{
		WriteIdentifier(Identifier);
		NewLine();
		OpenScope(EJson::Object, CharType('{'), EJsonToken::CurlyOpen);
	}

	void WriteObjectEnd()
	{
		check(Stack.Num() > 0 && Stack.Last() == EJson::Object && PreviousTokenWritten != EJsonToken::Identifier);
		PrintPolicy::WriteLineTerminator(Stream);
		--IndentLevel;
		PrintPolicy::WriteTabs(Stream, IndentLevel);
		PrintPolicy::WriteChar(Stream, CharType('}'));
		Stack.Pop();
		PreviousTokenWritten = EJsonToken::CurlyClose;
	}

	void WriteArrayStart()
	{
		check(CanWriteValueWithoutIdentifier());
		if (PreviousTokenWritten == EJsonToken::Identifier)
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else if (PreviousTokenWritten != EJsonToken::None)
		{
			WriteCommaIfNeeded();
			NewLine();
		}
		OpenScope(EJson::Array, CharType('['), EJsonToken::SquareOpen);
	}

	void WriteArrayStart(const FString& Identifier)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		OpenScope(EJson::Array, CharType('['), EJsonToken::SquareOpen);
	}

	void WriteArrayEnd()
	{
		check(Stack.Num() > 0 && Stack.Last() == EJson::Array);
		--IndentLevel;
		if (PreviousTokenWritten == EJsonToken::SquareClose || PreviousTokenWritten == EJsonToken::CurlyClose ||
			PreviousTokenWritten == EJsonToken::String)
		{
			NewLine();
		}
		else if (PreviousTokenWritten != EJsonToken::SquareOpen)
		{
			PrintPolicy::WriteSpace(Stream);
		}
		PrintPolicy::WriteChar(Stream, CharType(']'));
		Stack.Pop();
		PreviousTokenWritten = EJsonToken::SquareClose;
	}

	// Writes the member name only; the next value written without a name
	// belongs to it and is laid out as if written with the name.
	void WriteIdentifierPrefix(const FString& Identifier)
	{
		WriteIdentifier(Identifier);
		PreviousTokenWritten = EJsonToken::Identifier;
	}

	// Values in an array or at the root.
	void WriteValue(bool Value) { WriteUnnamed(false, [&] { return WriteBool(Value); }); }
	void WriteValue(float Value) { WriteUnnamed(false, [&] { return WriteFloatToken(Value); }); }
	void WriteValue(double Value) { WriteUnnamed(false, [&] { return WriteDoubleToken(Value); }); }
	void WriteValue(int32 Value) { WriteValue(static_cast<int64>(Value)); }
	void WriteValue(uint32 Value) { WriteValue(static_cast<uint64>(Value)); }
	void WriteValue(int64 Value) { WriteUnnamed(false, [&] { return WriteInteger(LexToString(Value)); }); }
	void WriteValue(uint64 Value) { WriteUnnamed(false, [&] { return WriteInteger(LexToString(Value)); }); }
	void WriteValue(const FString& Value) { WriteUnnamed(true, [&] { return WriteStringToken(Value); }); }
	void WriteValue(const TCHAR* Value) { WriteValue(FString(Value)); }
	void WriteValue(const FText& Value) { WriteValue(Value.ToString()); }
	void WriteValue(std::nullptr_t) { WriteNull(); }
	void WriteNull() { WriteUnnamed(false, [&] { return WriteNullToken(); }); }
	// Text put out as it is, in the place of one value.
	void WriteRawJSONValue(const FString& Value)
	{
		WriteUnnamed(true, [&] {
			PrintPolicy::WriteString(Stream, Value);
			return EJsonToken::String;
		});
	}

	// Members of an object.
	void WriteValue(const FString& Identifier, bool Value) { WriteNamed(Identifier, [&] { return WriteBool(Value); }); }
	void WriteValue(const FString& Identifier, float Value) { WriteNamed(Identifier, [&] { return WriteFloatToken(Value); }); }
	void WriteValue(const FString& Identifier, double Value) { WriteNamed(Identifier, [&] { return WriteDoubleToken(Value); }); }
	void WriteValue(const FString& Identifier, int32 Value) { WriteValue(Identifier, static_cast<int64>(Value)); }
	void WriteValue(const FString& Identifier, uint32 Value) { WriteValue(Identifier, static_cast<uint64>(Value)); }
	void WriteValue(const FString& Identifier, int64 Value)
	{
		WriteNamed(Identifier, [&] { return WriteInteger(LexToString(Value)); });
	}
	void WriteValue(const FString& Identifier, uint64 Value)
	{
		WriteNamed(Identifier, [&] { return WriteInteger(LexToString(Value)); });
	}
	void WriteValue(const FString& Identifier, const FString& Value) { WriteNamed(Identifier, [&] { return WriteStringToken(Value); }); }
	void WriteValue(const FString& Identifier, const TCHAR* Value) { WriteValue(Identifier, FString(Value)); }
	void WriteValue(const FString& Identifier, const FText& Value) { WriteValue(Identifier, Value.ToString()); }
	void WriteValue(const FString& Identifier, std::nullptr_t) { WriteNull(Identifier); }
	void WriteValue(const FString& Identifier, const TArray<FString>& Array)
	{
		WriteArrayStart(Identifier);
		for (const FString& Item : Array) WriteValue(Item);
		WriteArrayEnd();
	}
	void WriteNull(const FString& Identifier) { WriteNamed(Identifier, [&] { return WriteNullToken(); }); }
	void WriteRawJSONValue(const FString& Identifier, const FString& Value)
	{
		WriteNamed(Identifier, [&] {
			PrintPolicy::WriteString(Stream, Value);
			return EJsonToken::String;
		});
	}

	// True when every object and array is closed.
	virtual bool Close() { return Stack.Num() == 0 && !Stream->IsError(); }

protected:
	TJsonWriter(FArchive* const InStream, int32 InitialIndentLevel) : Stream(InStream), IndentLevel(InitialIndentLevel)
	{
		check(Stream != nullptr);
	}

	void NewLine()
	{
		PrintPolicy::WriteLineTerminator(Stream);
		PrintPolicy::WriteTabs(Stream, IndentLevel);
	}

	void WriteCommaIfNeeded()
	{
		if (PreviousTokenWritten != EJsonToken::CurlyOpen && PreviousTokenWritten != EJsonToken::SquareOpen &&
			PreviousTokenWritten != EJsonToken::Identifier)
		{
			PrintPolicy::WriteChar(Stream, CharType(','));
		}
	}

	void OpenScope(EJson Kind, CharType Bracket, EJsonToken Token)
	{
		PrintPolicy::WriteChar(Stream, Bracket);
		++IndentLevel;
		Stack.Push(Kind);
		PreviousTokenWritten = Token;
	}

	// Comma, line break and indentation, then "Name":
	void WriteIdentifier(const FString& Identifier)
	{
		check(Stack.Num() > 0 && Stack.Last() == EJson::Object && PreviousTokenWritten != EJsonToken::Identifier);
		WriteCommaIfNeeded();
		NewLine();
		WriteQuoted(Identifier);
		PrintPolicy::WriteChar(Stream, CharType(':'));
	}

	template <typename WriteFn>
	void WriteNamed(const FString& Identifier, WriteFn&& Write)
	{
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Stream);
		PreviousTokenWritten = Write();
	}

	// Strings (and raw text) in arrays go on their own line; numbers, booleans
	// and null follow the bracket or the previous short value after a blank.
	template <typename WriteFn>
	void WriteUnnamed(bool bLongValue, WriteFn&& Write)
	{
		check(CanWriteValueWithoutIdentifier());
		if (PreviousTokenWritten == EJsonToken::Identifier)
		{
			PrintPolicy::WriteSpace(Stream);
		}
		else if (Stack.Num() > 0 || PreviousTokenWritten != EJsonToken::None)
		{
			WriteCommaIfNeeded();
			if (!bLongValue && (PreviousTokenWritten == EJsonToken::SquareOpen || EJsonToken_IsShortValue(PreviousTokenWritten)))
			{
				PrintPolicy::WriteSpace(Stream);
			}
			else
			{
				NewLine();
			}
		}
		PreviousTokenWritten = Write();
	}

	void WriteQuoted(const FString& String)
	{
		PrintPolicy::WriteChar(Stream, CharType('"'));
		PrintPolicy::WriteString(Stream, EscapeJsonString(String));
		PrintPolicy::WriteChar(Stream, CharType('"'));
	}

	EJsonToken WriteStringToken(const FString& Value)
	{
		WriteQuoted(Value);
		return EJsonToken::String;
	}
	EJsonToken WriteBool(bool Value)
	{
		PrintPolicy::WriteString(Stream, FString(Value ? TEXT("true") : TEXT("false")));
		return Value ? EJsonToken::True : EJsonToken::False;
	}
	EJsonToken WriteNullToken()
	{
		PrintPolicy::WriteString(Stream, FString(TEXT("null")));
		return EJsonToken::Null;
	}
	EJsonToken WriteFloatToken(float Value)
	{
		PrintPolicy::WriteFloat(Stream, Value);
		return EJsonToken::Number;
	}
	EJsonToken WriteDoubleToken(double Value)
	{
		PrintPolicy::WriteDouble(Stream, Value);
		return EJsonToken::Number;
	}
	EJsonToken WriteInteger(const FString& Text)
	{
		PrintPolicy::WriteString(Stream, Text);
		return EJsonToken::Number;
	}

	FArchive* const Stream;
	TArray<EJson> Stack;
	EJsonToken PreviousTokenWritten = EJsonToken::None;
	int32 IndentLevel = 0;
};

namespace QLX::Json
{
	// Collects what a string writer puts out, as UTF-16 units.
	class FStringOutputArchive final : public FArchive
	{
	public:
		FStringOutputArchive() { ArIsSaving = true; }
		void Serialize(void* Data, int64 Num) override;
		int64 Tell() override { return static_cast<int64>(Units.size()) * 2; }
		int64 TotalSize() override { return Tell(); }

		std::u16string Units;
	};
}

// Writes into an FString, which receives the whole text (replacing what it
// held) when the writer is closed.
template <class PrintPolicy = TPrettyJsonPrintPolicy<TCHAR>>
class TJsonStringWriter : public TJsonWriter<TCHAR, PrintPolicy>
{
public:
	static TSharedRef<TJsonStringWriter> Create(FString* const InStream, int32 InitialIndent = 0)
	{
		return TSharedRef<TJsonStringWriter>(std::shared_ptr<TJsonStringWriter>(new TJsonStringWriter(InStream, InitialIndent)));
	}

	bool Close() override
	{
		*OutString = FString(Output->Units);
		return TJsonWriter<TCHAR, PrintPolicy>::Close();
	}

protected:
	TJsonStringWriter(FString* const InOutString, int32 InitialIndent)
		: TJsonStringWriter(std::make_unique<QLX::Json::FStringOutputArchive>(), InOutString, InitialIndent)
	{
	}

private:
	TJsonStringWriter(std::unique_ptr<QLX::Json::FStringOutputArchive> InOutput, FString* const InOutString, int32 InitialIndent)
		: TJsonWriter<TCHAR, PrintPolicy>(InOutput.get(), InitialIndent), Output(MoveTemp(InOutput)), OutString(InOutString)
	{
		check(OutString != nullptr);
	}

	std::unique_ptr<QLX::Json::FStringOutputArchive> Output;
	FString* const OutString;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FArchive* const Stream, int32 InitialIndentLevel = 0)
	{
		return TJsonWriter<CharType, PrintPolicy>::Create(Stream, InitialIndentLevel);
	}

	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream, int32 InitialIndentLevel = 0)
	{
		static_assert(std::is_same_v<CharType, TCHAR>, "String writers write TCHAR");
		return TSharedRef<TJsonWriter<CharType, PrintPolicy>>(TJsonStringWriter<PrintPolicy>::Create(Stream, InitialIndentLevel));
	}
};
