/*
 * Checks the JSON reader on valid, malformed and cut-off text, and the deserializer that builds
 * values from it. Most tests go through the Parse helper, which yields an invalid pointer and an
 * error text on refusal; others create a reader themselves to choose the overload, read from an
 * archive or inspect the message. Results are compared as condensed output or as raw UTF-16 units,
 * because ordinary string comparison would hide differences in case.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace JsonTest;

namespace
{
	struct FParseCase
	{
		const char* Name;
		// UTF-16 with an explicit length, so that a case can hold a zero character or an unpaired
		// surrogate.
		std::u16string Text;
		// Condensed re-serialization of the parsed value; nullptr when the text must be refused.
		const char* Expected;
	};

	// Accepted numbers are written back with up to 17 significant digits, so 1.5E-2 appears as
	// 0.014999999999999999. Too small and too large are treated differently: 1e-400 becomes 0 and
	// keeps its sign, while 1e400 is refused. The cases with an embedded zero pass their length,
	// since without it "{}\0{" would end after the valid "{}".
	const FParseCase ParseCases[] = {
		// Accepted
		{"EmptyObject", u"{}", "{}"},
		{"EmptyArray", u"[]", "[]"},
		{"Nested", u"{\"a\":[1,2,{\"b\":null}],\"c\":{\"d\":false}}", "{\"a\":[1,2,{\"b\":null}],\"c\":{\"d\":false}}"},
		{"Whitespace", u" \r\n\t{ \"a\" :\ttrue\r\n} \n", "{\"a\":true}"},
		{"Numbers", u"[-0,0,-0.0,1e3,1.5E-2,-12.25,12345678901234567890,0.1,-1e-400]", "[-0,0,-0,1000,0.014999999999999999,-12.25,1.2345678901234567e+19,0.10000000000000001,-0]"},
		{"NumberEdges", u"[-0.0e72,1.7976931348623157e308,4.9e-324,1e-400,0.1000000000000000055511151231257827,2.2250738585072011e-308]",
		 "[-0,1.7976931348623157e+308,4.9406564584124654e-324,0,0.10000000000000001,2.2250738585072009e-308]"},
		{"ScalarRoot", u"42", "42"},
		{"StringRoot", u"\"x\"", "\"x\""},
		{"Escapes", u"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]", "[\"\\\"\\\\/\\b\\f\\n\\r\\t\"]"},
		{"DuplicateMembers", u"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
		// Refused: malformed
		{"MissingValue", u"{\"a\":}", nullptr},
		{"SingleQuotes", u"{'a':1}", nullptr},
		{"UnquotedName", u"{a:1}", nullptr},
		{"TrailingCommaArray", u"[1,]", nullptr},
		{"TrailingCommaObject", u"{\"a\":1,}", nullptr},
		{"MissingColon", u"{\"a\" 1}", nullptr},
		{"MissingComma", u"[1 2]", nullptr},
		{"LeadingZero", u"[01]", nullptr},
		{"BareDot", u"[1.]", nullptr},
		{"LeadingDot", u"[.5]", nullptr},
		{"PlusSign", u"[+1]", nullptr},
		{"Hex", u"[0x10]", nullptr},
		{"NaN", u"[NaN]", nullptr},
		{"Infinity", u"[Infinity]", nullptr},
		{"TooLargeForDouble", u"[1e400]", nullptr},
		{"JustTooLargeForDouble", u"[1.8e308]", nullptr},
		{"LongMantissaTooLarge", std::u16string(400, u'9'), nullptr},
		{"BadLiteral", u"[tru]", nullptr},
		{"Comment", u"// note\n{}", nullptr},
		{"BadEscape", u"[\"\\x\"]", nullptr},
		{"BadUnicodeEscape", u"[\"\\u12G4\"]", nullptr},
		{"RawControlCharacter", u"[\"a\tb\"]", nullptr},
		{"TwoRoots", u"{} {}", nullptr},
		{"TrailingGarbage", u"{}x", nullptr},
		{"NulAfterRoot", std::u16string(u"{}\0{", 4), nullptr},
		{"NulInString", std::u16string(u"[\"a\0b\"]", 7), nullptr},
		{"Empty", u"", nullptr},
		{"OnlyWhitespace", u" \r\n ", nullptr},
		{"CloseWithoutOpen", u"]", nullptr},
		{"MismatchedBrackets", u"[}", nullptr},
		{"LoneHighSurrogateEscape", u"[\"\\uD800\"]", nullptr},
		{"HighSurrogateThenLetter", u"[\"\\uD800\\u0041\"]", nullptr},
		// Refused: truncated
		{"TruncatedObject", u"{\"a\":1", nullptr},
		{"TruncatedName", u"{\"a", nullptr},
		{"TruncatedString", u"[\"abc", nullptr},
		{"TruncatedEscape", u"[\"\\u00", nullptr},
		{"TruncatedNumber", u"[1e", nullptr},
		{"TruncatedLiteral", u"[nul", nullptr},
	};

	// GoogleTest finds this by argument type and prints the case's name instead of the bytes of
	// the struct.
	void PrintTo(const FParseCase& Case, std::ostream* Os) { *Os << Case.Name; }

	class JsonParse : public ::testing::TestWithParam<FParseCase>
	{
	};
}

// A case passes only if value and error agree: a parsed value comes with an empty error, and a
// refusal always comes with a message.
TEST_P(JsonParse, AcceptsValidAndRefusesInvalidText)
{
	const FParseCase& Case = GetParam();
	FString Error;
	const TSharedPtr<FJsonValue> Value = Parse(FString(Case.Text), &Error);
	if (Case.Expected)
	{
		ASSERT_TRUE(Value.IsValid()) << Error.ToUtf8();
		EXPECT_TRUE(Error.IsEmpty());
		EXPECT_EQ(CondensedValue(Value), Case.Expected);
	}
	else
	{
		EXPECT_FALSE(Value.IsValid()) << CondensedValue(Value);
		EXPECT_FALSE(Error.IsEmpty());
	}
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Reader, JsonParse, ::testing::ValuesIn(ParseCases),
						 [](const ::testing::TestParamInfo<FParseCase>& Info) { return std::string(Info.param.Name); });

// Works because the root is an object, which is incomplete until its last bracket. A bare number
// would not do: "4" is a valid document and also a prefix of "42". The loop starts with the empty
// text and stops one character short of the whole.
TEST(JsonReader, EveryProperPrefixOfADocumentIsRefused)
{
	const FString Text(TEXT("{\"a\":[1,-2.5e3,true,null,\"s\\u00e9\"],\"b\":{\"c\":{}}}"));
	ASSERT_TRUE(Parse(Text).IsValid());
	for (int32 Length = 0; Length < Text.Len(); ++Length)
	{
		FString Error;
		EXPECT_FALSE(Parse(Text.Left(Length), &Error).IsValid()) << Text.Left(Length).ToUtf8();
		EXPECT_FALSE(Error.IsEmpty());
	}
}

TEST(JsonReader, ErrorMessageSaysWhatAndWhere)
{
	FString Error;
	ASSERT_FALSE(Parse(FString(TEXT("{\n  \"a\": 1,\n  \"b\" 2\n}")), &Error).IsValid());
	// The column counts from 1 and points at the unexpected character: two spaces, three
	// characters for the name and one more space put the 2 at column 7.
	EXPECT_EQ(Error.ToUtf8(), "Missing a colon after a name of object member. Line: 3 Ch: 7");
	// Columns count UTF-16 units.
	ASSERT_FALSE(Parse(FString(u"{\"\u00e9\U0001F600\": x}"), &Error).IsValid());
	// The emoji takes two UTF-16 units, columns 4 and 5, which puts the x at column 9; counted by
	// character it would be 8.
	EXPECT_EQ(Error.ToUtf8(), "Invalid value. Line: 1 Ch: 9");

	TSharedPtr<FJsonObject> Object;
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(FString(TEXT("[1]")));
	// The text is valid JSON, but this overload wants an object. The refusal is recorded on the
	// reader, so callers find it in the same place as a syntax error.
	EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object));
	EXPECT_FALSE(Object.IsValid());
	EXPECT_EQ(Reader->GetErrorMessage().ToUtf8(), "The document root is not an object.");
}

TEST(JsonReader, NestingIsBoundedWithoutRecursion)
{
	// Builds Depth openings, a 0 in the middle and as many closings, so the text is well formed
	// and only its depth can cause a refusal.
	const auto Nested = [](int32 Depth, const TCHAR* Open, const TCHAR* Close) {
		FString Text;
		for (int32 Index = 0; Index < Depth; ++Index) Text += Open;
		Text += TEXT("0");
		for (int32 Index = 0; Index < Depth; ++Index) Text += Close;
		return Text;
	};

	EXPECT_TRUE(Parse(Nested(JSON_MAX_NESTING_DEPTH, TEXT("["), TEXT("]"))).IsValid());
	// Each repetition opens an object and an array, so half the limit reaches it exactly: 256
	// pairs make 512 levels. Objects and arrays share one count.
	EXPECT_TRUE(Parse(Nested(JSON_MAX_NESTING_DEPTH / 2, TEXT("{\"a\":["), TEXT("]}"))).IsValid());

	FString Error;
	EXPECT_FALSE(Parse(Nested(JSON_MAX_NESTING_DEPTH + 1, TEXT("["), TEXT("]")), &Error).IsValid());
	EXPECT_TRUE(Error.StartsWith(TEXT("Nesting deeper than 512 levels.")));
	EXPECT_FALSE(Parse(Nested(JSON_MAX_NESTING_DEPTH + 1, TEXT("{\"a\":"), TEXT("}"))).IsValid());
	// 257 pairs make 514 levels, two over the limit.
	EXPECT_FALSE(Parse(Nested(JSON_MAX_NESTING_DEPTH / 2 + 1, TEXT("{\"a\":["), TEXT("]}"))).IsValid());

	// Opening brackets only, far past any stack depth.
	FString Deep;
	Deep.Reserve(100000);
	for (int32 Index = 0; Index < 100000; ++Index) Deep.AppendChar(u'[');
	EXPECT_FALSE(Parse(Deep, &Error).IsValid());
	// The text is also unterminated, so the message matters: it shows that reading stopped at the
	// depth limit and did not run through all 100000 brackets.
	EXPECT_TRUE(Error.StartsWith(TEXT("Nesting deeper than")));
}

// Escaped and raw surrogates may be mixed, and an unpaired one is kept, except for an escaped high
// one, which is refused among the parse cases above.
TEST(JsonReader, StringsKeepEveryUnitExactly)
{
	struct FRow
	{
		std::u16string Text;
		std::u16string Expected;
	};
	const FRow Rows[] = {
		{u"[\"\\u00e9\\u00C9\"]", u"\u00e9\u00c9"},
		{u"[\"\\uD83D\\uDE00\"]", u"\U0001F600"},            // escaped pair
		{u"[\"\U0001F600\"]", u"\U0001F600"},                // raw pair
		{std::u16string(u"[\"\xD800x\"]", 6), std::u16string(u"\xD800x", 2)}, // raw lone unit passes through
		{std::u16string(u"[\"\xDE00\"]", 5), std::u16string(u"\xDE00", 1)},
		{u"[\"\\uDC00\"]", std::u16string(u"\xDC00", 1)},                     // escaped lone low unit, as the engine keeps it
		{std::u16string(u"[\"\xD83D\\uDE00\"]", 11), u"\U0001F600"},         // raw high, escaped low
		{u"[\"a\\u0000b\"]", std::u16string(u"a\0b", 3)},    // escaped NUL kept
		{u"[\"\\u001f\\\\\\\"\"]", u"\x1f\\\""},
	};
	for (const FRow& Row : Rows)
	{
		const TSharedPtr<FJsonValue> Value = Parse(FString(Row.Text));
		ASSERT_TRUE(Value.IsValid()) << FString(Row.Text).ToUtf8();
		ASSERT_EQ(Value->AsArray().Num(), 1);
		const FString String = Value->AsArray()[0]->AsString();
		// GetStorage gives the raw units; comparing the FStrings would treat the two accented
		// letters in the first row as equal.
		EXPECT_TRUE(String.GetStorage() == Row.Expected) << FString(Row.Text).ToUtf8();

		// Written and read again, the units survive.
		FString Written;
		// Sends the value through the writer and back, so a unit that the writer drops or alters
		// is noticed as well.
		ASSERT_TRUE(FJsonSerializer::Serialize(Value, FString(), FCondensedFactory::Create(&Written)));
		const TSharedPtr<FJsonValue> Again = Parse(Written);
		ASSERT_TRUE(Again.IsValid());
		EXPECT_TRUE(Again->AsArray()[0]->AsString().GetStorage() == Row.Expected);
	}
}

TEST(JsonReader, DuplicatesReplaceInPlaceAndNamesIgnoreCase)
{
	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(FString(TEXT("{\"Token\":\"x\",\"n\":1,\"TOKEN\":\"y\"}"))),
											 Object));
	// "Token" and "TOKEN" are one member, so three pairs in the text leave two entries.
	ASSERT_EQ(Object->Values.Num(), 2);
	TArray<FString> Keys;
	Object->Values.GetKeys(Keys);
	EXPECT_TRUE(Keys[0].Equals(TEXT("TOKEN"))); // first place, later spelling
	EXPECT_TRUE(Keys[1].Equals(TEXT("n")));
	EXPECT_EQ(Object->GetStringField(TEXT("token")), TEXT("y"));
	EXPECT_TRUE(Object->HasTypedField<EJson::Number>(TEXT("N")));
}

TEST(JsonReader, DeserializeOverloadsCheckTheRoot)
{
	// Starts with one element. Ending at 2 and not 3 shows that a successful read replaces the
	// content, and the refused object after it must leave those two in place.
	TArray<TSharedPtr<FJsonValue>> Array = {MakeShared<FJsonValueNull>()};
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(TEXT("[1,\"a\"]"))), Array));
	ASSERT_EQ(Array.Num(), 2);
	EXPECT_EQ(Array[1]->AsString(), TEXT("a"));
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(TEXT("{}"))), Array));
	EXPECT_EQ(Array.Num(), 2);

	TSharedPtr<FJsonValue> Value;
	// A single literal is a valid root when the target is a value, and blanks around it are
	// allowed.
	ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(TEXT(" true "))), Value));
	EXPECT_TRUE(Value->AsBool());
	EXPECT_FALSE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(TEXT("true false"))), Value));
	EXPECT_TRUE(Value->AsBool()); // untouched on failure
}

// An archive is read as raw two-byte units, low byte first. The three blocks try matching text,
// one-byte text and an odd number of bytes, each with its own reader over the buffer.
TEST(JsonReader, ArchiveTextIsReadAsUtf16LittleEndian)
{
	// Splits each unit into its low and then its high byte, so U+00E9 becomes E9 00 whatever the
	// byte order of the machine.
	const auto Bytes = [](const std::u16string& Units) {
		TArray<uint8> Out;
		for (char16_t Unit : Units)
		{
			Out.Add(static_cast<uint8>(Unit & 0xFF));
			Out.Add(static_cast<uint8>(Unit >> 8));
		}
		return Out;
	};
	const std::u16string Doc = u"{\r\n\t\"Properties\":\r\n\t{\r\n\t\t\"path\": \"\u00e9\"\r\n\t}\r\n}";

	TArray<uint8> Wide = Bytes(Doc);
	{
		FMemoryReader Ar(Wide);
		TSharedPtr<FJsonObject> Object;
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(&Ar), Object));
		TSharedPtr<FJsonObject> Properties;
		ASSERT_TRUE(Object->TryGetObjectField(TEXT("Properties"), Properties));
		EXPECT_TRUE(Properties->GetStringField(TEXT("path")).GetStorage() == u"\u00e9");
	}

	// The same document in UTF-8 is not two-byte text.
	const std::string Utf8 = FString(Doc).ToUtf8();
	TArray<uint8> Narrow(reinterpret_cast<const uint8*>(Utf8.data()), static_cast<int32>(Utf8.size()));
	// Padding to an even size makes sure that the refusal comes from the content and not from the
	// odd-length check tested below.
	if (Narrow.Num() % 2 != 0) Narrow.Add(' ');
	{
		FMemoryReader Ar(Narrow);
		TSharedPtr<FJsonObject> Object;
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(&Ar);
		EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object));
		EXPECT_FALSE(Reader->GetErrorMessage().IsEmpty());
	}

	// A dangling half character is refused.
	Wide.Add('}');
	{
		// Wide held two bytes per unit, so the one byte just added makes its size odd. The exact
		// message is checked to tell this apart from a syntax error.
		FMemoryReader Ar(Wide);
		TSharedPtr<FJsonObject> Object;
		const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(&Ar);
		EXPECT_FALSE(FJsonSerializer::Deserialize(Reader, Object));
		EXPECT_EQ(Reader->GetErrorMessage().ToUtf8(), "The stream does not hold whole two-byte characters.");
	}
}
