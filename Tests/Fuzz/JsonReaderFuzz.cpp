// Feeds arbitrary bytes to the JSON reader, once as UTF-8 text and once as
// UTF-16 little-endian units through an archive. Whatever parses must write
// out (pretty and condensed) and read back to an equal value.

#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <cstddef>
#include <cstdint>

namespace
{
	using FCondensedFactory = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>;

	void Require(bool bCondition)
	{
		if (!bCondition) __builtin_trap();
	}

	TSharedPtr<FJsonValue> ParseText(const FString& Text)
	{
		TSharedPtr<FJsonValue> Value;
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Text);
		const bool bParsed = FJsonSerializer::Deserialize(Reader, Value);
		Require(bParsed == Value.IsValid());
		Require(bParsed == Reader->GetErrorMessage().IsEmpty());
		return Value;
	}

	void CheckRoundTrip(const TSharedPtr<FJsonValue>& Value)
	{
		if (!Value.IsValid()) return;

		FString Condensed;
		Require(FJsonSerializer::Serialize(Value, FString(), FCondensedFactory::Create(&Condensed)));
		FString Pretty;
		Require(FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<TCHAR>::Create(&Pretty)));

		const TSharedPtr<FJsonValue> FromCondensed = ParseText(Condensed);
		const TSharedPtr<FJsonValue> FromPretty = ParseText(Pretty);
		Require(FromCondensed.IsValid() && FromPretty.IsValid());
		Require(FJsonValue::CompareEqual(*Value, *FromCondensed));
		Require(FJsonValue::CompareEqual(*Value, *FromPretty));

		// Writing is stable: the text read back writes the same bytes.
		FString Again;
		Require(FJsonSerializer::Serialize(FromCondensed, FString(), FCondensedFactory::Create(&Again)));
		Require(Again.Equals(Condensed, ESearchCase::CaseSensitive));
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size > (1u << 20)) return 0;

	CheckRoundTrip(ParseText(FString::FromUtf8(reinterpret_cast<const char*>(Data), static_cast<int32>(Size))));

	const TArray<uint8> Bytes(Data, static_cast<int32>(Size));
	FMemoryReader Ar(Bytes);
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(&Ar);
	TSharedPtr<FJsonObject> Object;
	if (FJsonSerializer::Deserialize(Reader, Object))
	{
		Require(Object.IsValid());
		CheckRoundTrip(MakeShared<FJsonValueObject>(Object));
	}
	else
	{
		Require(!Reader->GetErrorMessage().IsEmpty());
	}
	return 0;
}
