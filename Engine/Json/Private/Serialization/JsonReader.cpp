#include "Serialization/JsonReader.h"

#include "Dom/JsonObject.h"

namespace QLX::Json::Private
{
	// Set when RapidJSON meets one of its internal conditions; hostile text
	// must not stop the process there, so the parse is refused instead.
	thread_local bool bParserConditionFailed = false;
	inline void NoteParserConditionFailed() { bParserConditionFailed = true; }
}

#define RAPIDJSON_ASSERT(x) ((x) ? static_cast<void>(0) : ::QLX::Json::Private::NoteParserConditionFailed())
#include <rapidjson/encodings.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{
	// RapidJSON reads the text as UTF-8 in which a unit of an unpaired
	// surrogate is written as its own three-byte sequence, so every UTF-16
	// unit survives the trip there and back.
	size_t EncodedUnit(const TCHAR* Text, int32 Length, int32 Index, char* Out)
	{
		const uint32 Unit = Text[Index];
		if (Unit < 0x80)
		{
			Out[0] = static_cast<char>(Unit);
			return 1;
		}
		if (Unit < 0x800)
		{
			Out[0] = static_cast<char>(0xC0 | (Unit >> 6));
			Out[1] = static_cast<char>(0x80 | (Unit & 0x3F));
			return 2;
		}
		if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 1 < Length && Text[Index + 1] >= 0xDC00 && Text[Index + 1] <= 0xDFFF)
		{
			const uint32 CodePoint = 0x10000 + ((Unit - 0xD800) << 10) + (static_cast<uint32>(Text[Index + 1]) - 0xDC00);
			Out[0] = static_cast<char>(0xF0 | (CodePoint >> 18));
			Out[1] = static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
			Out[2] = static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
			Out[3] = static_cast<char>(0x80 | (CodePoint & 0x3F));
			return 4;
		}
		Out[0] = static_cast<char>(0xE0 | (Unit >> 12));
		Out[1] = static_cast<char>(0x80 | ((Unit >> 6) & 0x3F));
		Out[2] = static_cast<char>(0x80 | (Unit & 0x3F));
		return 3;
	}

	std::string EncodeText(const TCHAR* Text, int32 Length)
	{
		std::string Out;
		Out.reserve(static_cast<size_t>(Length) + 16);
		char Buffer[4];
		for (int32 Index = 0; Index < Length;)
		{
			const size_t Bytes = EncodedUnit(Text, Length, Index, Buffer);
			Out.append(Buffer, Bytes);
			Index += Bytes == 4 ? 2 : 1;
		}
		return Out;
	}

	// The unit index at which byte Offset of the encoded text starts.
	int32 UnitIndexOfByte(const TCHAR* Text, int32 Length, size_t Offset)
	{
		size_t Byte = 0;
		char Buffer[4];
		int32 Index = 0;
		while (Index < Length && Byte < Offset)
		{
			const size_t Bytes = EncodedUnit(Text, Length, Index, Buffer);
			Byte += Bytes;
			Index += Bytes == 4 ? 2 : 1;
		}
		return Index;
	}

	// The inverse of EncodeText, for the strings RapidJSON hands back (its
	// own output for escapes is plain UTF-8). Bytes that cannot occur become
	// U+FFFD rather than being trusted.
	FString DecodeText(const char* Bytes, size_t Length)
	{
		std::u16string Out;
		Out.reserve(Length);
		const auto Cont = [&](size_t At) { return At < Length && (static_cast<uint8>(Bytes[At]) & 0xC0) == 0x80; };
		for (size_t At = 0; At < Length;)
		{
			const uint32 Lead = static_cast<uint8>(Bytes[At]);
			if (Lead < 0x80)
			{
				Out.push_back(static_cast<char16_t>(Lead));
				At += 1;
			}
			else if (Lead >= 0xC2 && Lead < 0xE0 && Cont(At + 1))
			{
				Out.push_back(static_cast<char16_t>(((Lead & 0x1F) << 6) | (static_cast<uint8>(Bytes[At + 1]) & 0x3F)));
				At += 2;
			}
			else if (Lead >= 0xE0 && Lead < 0xF0 && Cont(At + 1) && Cont(At + 2))
			{
				const uint32 Unit = ((Lead & 0x0F) << 12) | ((static_cast<uint8>(Bytes[At + 1]) & 0x3F) << 6) |
									(static_cast<uint8>(Bytes[At + 2]) & 0x3F);
				Out.push_back(Unit >= 0x800 ? static_cast<char16_t>(Unit) : u'\xFFFD');
				At += 3;
			}
			else if (Lead >= 0xF0 && Lead < 0xF5 && Cont(At + 1) && Cont(At + 2) && Cont(At + 3))
			{
				const uint32 CodePoint = ((Lead & 0x07) << 18) | ((static_cast<uint8>(Bytes[At + 1]) & 0x3F) << 12) |
										 ((static_cast<uint8>(Bytes[At + 2]) & 0x3F) << 6) | (static_cast<uint8>(Bytes[At + 3]) & 0x3F);
				if (CodePoint >= 0x10000 && CodePoint <= 0x10FFFF)
				{
					Out.push_back(static_cast<char16_t>(0xD800 + ((CodePoint - 0x10000) >> 10)));
					Out.push_back(static_cast<char16_t>(0xDC00 + ((CodePoint - 0x10000) & 0x3FF)));
				}
				else
				{
					Out.push_back(u'\xFFFD');
				}
				At += 4;
			}
			else
			{
				Out.push_back(u'\xFFFD');
				At += 1;
			}
		}
		return FString(MoveTemp(Out));
	}

	// Bytes as a RapidJSON stream. It knows its length, so a NUL byte is not
	// mistaken for the end unless it is.
	struct FBoundedStream
	{
		using Ch = char;

		FBoundedStream(const Ch* InBegin, size_t Length) : Begin(InBegin), Cur(InBegin), End(InBegin + Length) {}

		Ch Peek() const { return Cur < End ? *Cur : Ch(0); }
		Ch Take() { return Cur < End ? *Cur++ : Ch(0); }
		size_t Tell() const { return static_cast<size_t>(Cur - Begin); }

		// Only in-situ parsing writes to the source.
		Ch* PutBegin() { return nullptr; }
		void Put(Ch) {}
		void Flush() {}
		size_t PutEnd(Ch*) { return 0; }

		const Ch* Begin;
		const Ch* Cur;
		const Ch* End;
	};

	// Builds the value tree from parse events with its own stack, so depth
	// costs heap, not call frames.
	struct FTreeBuilder : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FTreeBuilder>
	{
		struct FFrame
		{
			TSharedPtr<FJsonObject> Object; // set for objects
			TArray<TSharedPtr<FJsonValue>> Elements; // for arrays
			FString Key;
		};

		TArray<FFrame> Stack;
		TSharedPtr<FJsonValue> Root;
		bool bTooDeep = false;
		bool bNumberTooBig = false;

		bool Add(TSharedPtr<FJsonValue>&& Value)
		{
			if (Stack.Num() == 0)
			{
				Root = MoveTemp(Value);
				return true;
			}
			FFrame& Top = Stack.Last();
			if (Top.Object.IsValid())
			{
				// A repeated name replaces the earlier value in its place.
				Top.Object->Values.Add(MoveTemp(Top.Key), MoveTemp(Value));
				Top.Key = FString();
			}
			else
			{
				Top.Elements.Add(MoveTemp(Value));
			}
			return true;
		}

		bool Push(bool bObject)
		{
			if (Stack.Num() >= JSON_MAX_NESTING_DEPTH)
			{
				bTooDeep = true;
				return false;
			}
			Stack.AddDefaulted();
			if (bObject) Stack.Last().Object = MakeShared<FJsonObject>();
			return true;
		}

		bool Null() { return Add(MakeShared<FJsonValueNull>()); }
		bool Bool(bool Value) { return Add(MakeShared<FJsonValueBoolean>(Value)); }
		// Numbers arrive as their text (NUL-terminated), already checked
		// against the JSON grammar. The conversion is correctly rounded in
		// any process locale; underflow gives a subnormal or a signed zero.
		bool RawNumber(const Ch* Text, rapidjson::SizeType Length, bool)
		{
			static const locale_t CLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
			const std::string Number(Text, Length);
			char* End = nullptr;
			const double Value = CLocale ? strtod_l(Number.c_str(), &End, CLocale) : std::strtod(Number.c_str(), &End);
			if (End != Number.c_str() + Number.size() || std::isinf(Value))
			{
				bNumberTooBig = true;
				return false;
			}
			return Add(MakeShared<FJsonValueNumber>(Value));
		}
		bool String(const Ch* Text, rapidjson::SizeType Length, bool) { return Add(MakeShared<FJsonValueString>(DecodeText(Text, Length))); }
		bool Key(const Ch* Text, rapidjson::SizeType Length, bool)
		{
			Stack.Last().Key = DecodeText(Text, Length);
			return true;
		}
		bool StartObject() { return Push(true); }
		bool StartArray() { return Push(false); }
		bool EndObject(rapidjson::SizeType)
		{
			TSharedPtr<FJsonObject> Object = MoveTemp(Stack.Last().Object);
			Stack.Pop();
			return Add(MakeShared<FJsonValueObject>(MoveTemp(Object)));
		}
		bool EndArray(rapidjson::SizeType)
		{
			TArray<TSharedPtr<FJsonValue>> Elements = MoveTemp(Stack.Last().Elements);
			Stack.Pop();
			return Add(MakeShared<FJsonValueArray>(MoveTemp(Elements)));
		}
	};

	FString Located(const FString& Message, const TCHAR* Text, int32 Length, size_t ByteOffset)
	{
		const int32 End = UnitIndexOfByte(Text, Length, ByteOffset);
		int32 Line = 1;
		int32 LineStart = 0;
		for (int32 Index = 0; Index < End; ++Index)
		{
			if (Text[Index] == u'\n')
			{
				++Line;
				LineStart = Index + 1;
			}
		}
		return FString::Printf(TEXT("%s Line: %d Ch: %d"), *Message, Line, End - LineStart + 1);
	}
}

bool QLX::Json::ParseText(const TCHAR* Text, int32 Length, TSharedPtr<FJsonValue>& OutValue, FString& OutError)
{
	if (Text == nullptr || Length < 0) Length = 0;
	static const TCHAR EmptyText[] = {0};
	if (Text == nullptr) Text = EmptyText;

	const std::string Encoded = EncodeText(Text, Length);
	FBoundedStream Stream(Encoded.data(), Encoded.size());
	FTreeBuilder Builder;
	rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>> Reader;

	// No recursion, so depth cannot exhaust the stack. Numbers come as text:
	// RapidJSON 1.1's own conversion misbehaves on zero mantissas with large
	// exponents.
	constexpr unsigned Flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
	Private::bParserConditionFailed = false;
	const rapidjson::ParseResult Result = Reader.Parse<Flags>(Stream, Builder);
	const bool bConditionFailed = Private::bParserConditionFailed;
	Private::bParserConditionFailed = false;

	if (Result.IsError())
	{
		FString Message;
		if (Builder.bTooDeep) Message = FString::Printf(TEXT("Nesting deeper than %d levels."), JSON_MAX_NESTING_DEPTH);
		else if (Builder.bNumberTooBig) Message = FString(rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig));
		else Message = FString(rapidjson::GetParseError_En(Result.Code()));
		OutError = Located(Message, Text, Length, Result.Offset());
		return false;
	}
	if (bConditionFailed)
	{
		OutError = FString(TEXT("The parser met an inconsistent state."));
		return false;
	}
	if (Stream.Tell() != Encoded.size())
	{
		// A NUL unit stopped the parser before the end of the text.
		OutError = Located(FString(TEXT("The document root must not be followed by other values.")), Text, Length, Stream.Tell());
		return false;
	}
	if (!Builder.Root.IsValid())
	{
		OutError = FString(TEXT("The document is empty."));
		return false;
	}
	OutValue = MoveTemp(Builder.Root);
	OutError.Empty();
	return true;
}

bool QLX::Json::ReadArchiveText(FArchive& Ar, FString& OutText, FString& OutError)
{
	const int64 Remaining = Ar.Remaining();
	if (Remaining < 0)
	{
		OutError = FString(TEXT("The stream's size is unknown."));
		return false;
	}
	if (Remaining % 2 != 0)
	{
		OutError = FString(TEXT("The stream does not hold whole two-byte characters."));
		return false;
	}
	if (Remaining > static_cast<int64>(MAX_int32))
	{
		OutError = FString(TEXT("The stream is too large for JSON text."));
		return false;
	}
	const int32 Units = static_cast<int32>(Remaining / 2);
	TArray<uint8> Bytes;
	Bytes.SetNumUninitialized(Units * 2);
	if (Units > 0) Ar.Serialize(Bytes.GetData(), static_cast<int64>(Units) * 2);
	if (Ar.IsError())
	{
		OutError = FString(TEXT("The stream could not be read."));
		return false;
	}
	std::u16string Text(static_cast<size_t>(Units), u'\0');
	for (int32 Index = 0; Index < Units; ++Index)
	{
		Text[static_cast<size_t>(Index)] = static_cast<char16_t>(Bytes[Index * 2] | (Bytes[Index * 2 + 1] << 8));
	}
	OutText = FString(MoveTemp(Text));
	return true;
}
