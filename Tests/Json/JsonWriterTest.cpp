/*
 * Pins down the exact text that the JSON writers produce. A table of layout cases feeds one
 * parameterized test, which serializes a tree in both print policies and parses the expected texts
 * back. The remaining tests cover escaping, root values, direct token calls on a writer, the
 * moment a target string is filled, and the bytes sent to an archive. Expected pretty text uses CR
 * LF and tabs, so a change of a single space or line end in the writer fails here.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace JsonTest;

namespace
{
	// Sets primaryId before path; the expected texts rely on members being written in the order
	// they were added.
	TSharedRef<FJsonObject> MakeRecord(const TCHAR* PrimaryId, const TCHAR* Path)
	{
		TSharedRef<FJsonObject> Record = MakeShared<FJsonObject>();
		Record->SetStringField(TEXT("primaryId"), PrimaryId);
		Record->SetStringField(TEXT("path"), Path);
		return Record;
	}

	TSharedPtr<FJsonValue> Num(double Value) { return MakeShared<FJsonValueNumber>(Value); }
	TSharedPtr<FJsonValue> Str(const TCHAR* Value) { return MakeShared<FJsonValueString>(FString(Value)); }

	// One tree with its two expected texts. Build is a function, so no tree exists until a test
	// asks for it, and two calls give two independent trees.
	struct FLayoutCase
	{
		const char* Name;
		std::function<TSharedRef<FJsonObject>()> Build;
		std::string Pretty;
		std::string Condensed;
	};

	// The names become part of the gtest test names, so they must be unique and made of letters,
	// digits or underscores.
	const FLayoutCase LayoutCases[] = {
		{"SingleStructFile",
		 [] {
			 TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
			 // A member object opens its brace on the line below the name, while a member array
			 // opens its bracket on the same line as the name.
			 Root->SetObjectField(TEXT("Properties"), MakeRecord(TEXT("Skin_01"), TEXT("/Game/Skins/A")));
			 return Root;
		 },
		 Lines({"{", "\t\"Properties\":", "\t{", "\t\t\"primaryId\": \"Skin_01\",", "\t\t\"path\": \"/Game/Skins/A\"", "\t}", "}"}),
		 R"({"Properties":{"primaryId":"Skin_01","path":"/Game/Skins/A"}})"},
		{"StructArrayFile",
		 [] {
			 TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
			 Root->SetArrayField(TEXT("Properties"), {MakeShared<FJsonValueObject>(MakeRecord(TEXT("A"), TEXT("a"))),
													  MakeShared<FJsonValueObject>(MakeRecord(TEXT("B"), TEXT("b")))});
			 return Root;
		 },
		 Lines({"{", "\t\"Properties\": [", "\t\t{", "\t\t\t\"primaryId\": \"A\",", "\t\t\t\"path\": \"a\"", "\t\t},", "\t\t{",
				"\t\t\t\"primaryId\": \"B\",", "\t\t\t\"path\": \"b\"", "\t\t}", "\t]", "}"}),
		 R"({"Properties":[{"primaryId":"A","path":"a"},{"primaryId":"B","path":"b"}]})"},
		{"EmptyArrayFile",
		 [] {
			 TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
			 // An empty array closes at once as [], but an empty object still takes two lines in
			 // pretty form, as the next case shows.
			 Root->SetArrayField(TEXT("Properties"), {});
			 return Root;
		 },
		 Lines({"{", "\t\"Properties\": []", "}"}), R"({"Properties":[]})"},
		{"EmptyObject", [] { return MakeShared<FJsonObject>(); }, Lines({"{", "}"}), "{}"},
		{"Numbers",
		 [] {
			 TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
			 Root->SetNumberField(TEXT("Int"), 1);
			 Root->SetNumberField(TEXT("Neg"), -3);
			 Root->SetNumberField(TEXT("Half"), 0.5);
			 // Numbers carry up to 17 significant digits, enough to read back the same double: 0.1
			 // becomes 0.10000000000000001, while 0.5 is exact in binary and stays short.
			 Root->SetNumberField(TEXT("Tenth"), 0.1);
			 // 1e21 comes out with an exponent as 1e+21, while the twelve digits of 123456789012
			 // are written in full.
			 Root->SetNumberField(TEXT("Big"), 1e21);
			 Root->SetNumberField(TEXT("Large"), 123456789012.0);
			 // Widening happens before the writer sees the value, so the float's own rounding
			 // shows: 1.1f is written as 1.1000000238418579.
			 Root->SetNumberField(TEXT("Float"), static_cast<double>(1.1f));
			 Root->SetBoolField(TEXT("On"), true);
			 Root->SetField(TEXT("Nothing"), MakeShared<FJsonValueNull>());
			 return Root;
		 },
		 Lines({"{", "\t\"Int\": 1,", "\t\"Neg\": -3,", "\t\"Half\": 0.5,", "\t\"Tenth\": 0.10000000000000001,", "\t\"Big\": 1e+21,",
				"\t\"Large\": 123456789012,", "\t\"Float\": 1.1000000238418579,", "\t\"On\": true,", "\t\"Nothing\": null", "}"}),
		 R"({"Int":1,"Neg":-3,"Half":0.5,"Tenth":0.10000000000000001,"Big":1e+21,"Large":123456789012,)"
		 R"("Float":1.1000000238418579,"On":true,"Nothing":null})"},
		{"ShortValuesStayOnOneLine",
		 [] {
			 TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
			 // With no string, object or array among the elements, the array stays on one line,
			 // with a space inside each bracket.
			 Root->SetArrayField(TEXT("Values"), {Num(1), Num(2.5), MakeShared<FJsonValueBoolean>(true), MakeShared<FJsonValueNull>()});
			 return Root;
		 },
		 Lines({"{", "\t\"Values\": [ 1, 2.5, true, null ]", "}"}), R"({"Values":[1,2.5,true,null]})"},
		{"StringElementsTakeOwnLines",
		 [] {
			 TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
			 Root->SetArrayField(TEXT("Tags"), {Str(TEXT("a")), Str(TEXT("b"))});
			 // A string always starts a new line here, and what follows it does too. The closing
			 // bracket depends on the last element: after the string "b" it takes its own line,
			 // after the number 2 it stays on that line as "2 ]".
			 Root->SetArrayField(TEXT("Mixed"), {Num(1), Str(TEXT("x")), Num(2)});
			 return Root;
		 },
		 Lines({"{", "\t\"Tags\": [", "\t\t\"a\",", "\t\t\"b\"", "\t],", "\t\"Mixed\": [ 1,", "\t\t\"x\",", "\t\t2 ]", "}"}),
		 R"({"Tags":["a","b"],"Mixed":[1,"x",2]})"},
		{"NestedArraysAndEmptyMemberObject",
		 [] {
			 TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
			 // An inner array starts on its own line even when it is empty, and the outer bracket
			 // then closes on its own line.
			 Root->SetArrayField(TEXT("Grid"), {MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Num(1), Num(2)}),
												MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{})});
			 Root->SetObjectField(TEXT("Empty"), MakeShared<FJsonObject>());
			 return Root;
		 },
		 Lines({"{", "\t\"Grid\": [", "\t\t[ 1, 2 ],", "\t\t[]", "\t],", "\t\"Empty\":", "\t{", "\t}", "}"}),
		 R"({"Grid":[[1,2],[]],"Empty":{}})"},
	};

	// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
	// FLayoutCase. Failure output then shows the case name instead of raw bytes.
	void PrintTo(const FLayoutCase& Case, std::ostream* Os) { *Os << Case.Name; }

	class JsonLayout : public ::testing::TestWithParam<FLayoutCase>
	{
	};
}

TEST_P(JsonLayout, PrettyAndCondensedBytes)
{
	const FLayoutCase& Case = GetParam();
	EXPECT_EQ(Pretty(Case.Build()), Case.Pretty);
	EXPECT_EQ(Condensed(Case.Build()), Case.Condensed);
	// Both forms read back to the same tree.
	for (const std::string& Text : {Case.Pretty, Case.Condensed})
	{
		// The expected text is parsed, not the writer's output, so this check still says something
		// about the reader when the comparisons above fail.
		const TSharedPtr<FJsonValue> Parsed = Parse(FString(Text));
		// Must be an ASSERT, because the next line dereferences Parsed.
		ASSERT_TRUE(Parsed.IsValid()) << Text;
		EXPECT_TRUE(FJsonValue::CompareEqual(*Parsed, FJsonValueObject(Case.Build())));
	}
}

INSTANTIATE_TEST_SUITE_P(Writer, JsonLayout, ::testing::ValuesIn(LayoutCases),
						 [](const ::testing::TestParamInfo<FLayoutCase>& Info) { return std::string(Info.param.Name); });

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharactersOnly)
{
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetStringField(FString(u"k\"\n"), FString(u"q\"b\\s/\n\r\t\b\f\x01\x1f\x7f \u00e9\U0001F600"));
	EXPECT_EQ(Condensed(Root), "{\"k\\\"\\n\":\"q\\\"b\\\\s/\\n\\r\\t\\b\\f\\u0001\\u001f\x7f \xC3\xA9\xF0\x9F\x98\x80\"}");
	// An embedded NUL is escaped, not cut.
	TSharedRef<FJsonObject> WithNul = MakeShared<FJsonObject>();
	// The length is passed explicitly, since a scan for the terminator would stop after "a".
	WithNul->SetStringField(TEXT("n"), FString(u"a\0b", 3));
	EXPECT_EQ(Condensed(WithNul), R"({"n":"a\u0000b"})");
}

TEST(JsonWriter, RootArrayAndRootValue)
{
	FString Out;
	const TArray<TSharedPtr<FJsonValue>> Array = {MakeShared<FJsonValueObject>(MakeRecord(TEXT("A"), TEXT("a"))),
												  MakeShared<FJsonValueObject>(MakeShared<FJsonObject>())};
	ASSERT_TRUE(FJsonSerializer::Serialize(Array, TJsonWriterFactory<>::Create(&Out)));
	EXPECT_EQ(Out.ToUtf8(), Lines({"[", "\t{", "\t\t\"primaryId\": \"A\",", "\t\t\"path\": \"a\"", "\t},", "\t{", "\t}", "]"}));

	// Out still holds the array text from above; the expected "42" shows that a new write replaces
	// the content and does not append.
	ASSERT_TRUE(FJsonSerializer::Serialize(Num(42), FString(), TJsonWriterFactory<>::Create(&Out)));
	EXPECT_EQ(Out.ToUtf8(), "42");
	ASSERT_TRUE(FJsonSerializer::Serialize(Str(TEXT("x")), FString(), TJsonWriterFactory<>::Create(&Out)));
	EXPECT_EQ(Out.ToUtf8(), "\"x\"");

	// A null object pointer is reported as a failed write.
	EXPECT_FALSE(FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(), TJsonWriterFactory<>::Create(&Out)));
}

TEST(JsonWriter, TokenCallsMatchTheSerializerLayout)
{
	FString Manual;
	{
		const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Manual);
		Writer->WriteObjectStart();
		// A bare literal must reach a string overload. A pointer also converts to bool, so a
		// change to the overload set could turn "Bob" into true.
		Writer->WriteValue(TEXT("Name"), TEXT("Bob"));
		Writer->WriteValue(TEXT("Id"), FString(TEXT("7")));
		Writer->WriteValue(TEXT("Count"), 3);
		// The magnitude is 2^53 + 1, which a double cannot hold, so the digits survive only if the
		// integer is formatted without passing through one.
		Writer->WriteValue(TEXT("Huge"), static_cast<int64>(-9007199254740993));
		// 4294967295 would appear as -1 if it were narrowed to a signed 32-bit integer.
		Writer->WriteValue(TEXT("Max"), MAX_uint32);
		Writer->WriteValue(TEXT("Ratio"), 0.25f);
		Writer->WriteValue(TEXT("Third"), 1.0 / 3.0);
		Writer->WriteValue(TEXT("Ok"), false);
		Writer->WriteNull(TEXT("None"));
		Writer->WriteValue(TEXT("Tags"), TArray<FString>{TEXT("a"), TEXT("b")});
		Writer->WriteArrayStart(TEXT("Numbers"));
		// Inside an array the calls take no name; directly inside an object a value needs one,
		// given in the call or written ahead.
		Writer->WriteValue(1);
		Writer->WriteNull();
		Writer->WriteArrayEnd();
		// Raw text is copied as it stands, so {"x":1} stays condensed in the middle of pretty
		// output.
		Writer->WriteRawJSONValue(TEXT("Raw"), TEXT("{\"x\":1}"));
		Writer->WriteObjectStart(TEXT("Child"));
		Writer->WriteObjectEnd();
		Writer->WriteObjectEnd();
		EXPECT_TRUE(Writer->Close());
	}
	EXPECT_EQ(Manual.ToUtf8(), Lines({"{", "\t\"Name\": \"Bob\",", "\t\"Id\": \"7\",", "\t\"Count\": 3,", "\t\"Huge\": -9007199254740993,",
									  "\t\"Max\": 4294967295,", "\t\"Ratio\": 0.25,", "\t\"Third\": 0.33333333333333331,", "\t\"Ok\": false,",
									  "\t\"None\": null,", "\t\"Tags\": [", "\t\t\"a\",", "\t\t\"b\"", "\t],", "\t\"Numbers\": [ 1, null ],",
									  "\t\"Raw\": {\"x\":1},", "\t\"Child\":", "\t{", "\t}", "}"}));

	// A name written ahead of its value lays out exactly as the named forms.
	FString Prefixed;
	FString Named;
	for (FString* Out : {&Prefixed, &Named})
	{
		const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(Out);
		// The same token sequence runs twice, and the target's address picks the form: first with
		// separate name calls, then with the names passed along.
		const bool bPrefix = Out == &Prefixed;
		Writer->WriteObjectStart();
		if (bPrefix)
		{
			Writer->WriteIdentifierPrefix(TEXT("A"));
			Writer->WriteObjectStart();
		}
		else
		{
			Writer->WriteObjectStart(TEXT("A"));
		}
		Writer->WriteObjectEnd();
		if (bPrefix)
		{
			Writer->WriteIdentifierPrefix(TEXT("B"));
			Writer->WriteArrayStart();
		}
		else
		{
			Writer->WriteArrayStart(TEXT("B"));
		}
		Writer->WriteArrayEnd();
		if (bPrefix)
		{
			Writer->WriteIdentifierPrefix(TEXT("C"));
			Writer->WriteValue(2);
		}
		else
		{
			Writer->WriteValue(TEXT("C"), 2);
		}
		Writer->WriteObjectEnd();
		EXPECT_TRUE(Writer->Close());
	}
	EXPECT_EQ(Prefixed.ToUtf8(), Named.ToUtf8());
	EXPECT_EQ(Named.ToUtf8(), Lines({"{", "\t\"A\":", "\t{", "\t},", "\t\"B\": [],", "\t\"C\": 2", "}"}));
}

TEST(JsonWriter, StringReceivesTextOnCloseAndCloseReportsOpenScopes)
{
	FString Out(TEXT("previous content"));
	const TSharedRef<TJsonWriter<>> Writer = TJsonWriterFactory<>::Create(&Out);
	Writer->WriteObjectStart();
	Writer->WriteArrayStart(TEXT("A"));
	// Nothing reaches the target while tokens are being written, so a caller must not read the
	// string before Close succeeds.
	EXPECT_EQ(Out, TEXT("previous content"));
	// Two scopes are still open, so Close returns false. The writer stays usable: the missing ends
	// can be written and Close called again.
	EXPECT_FALSE(Writer->Close());
	Writer->WriteArrayEnd();
	Writer->WriteObjectEnd();
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(Out.ToUtf8(), Lines({"{", "\t\"A\": []", "}"}));
}

TEST(JsonWriter, ArchiveWritersPutUtf16WithoutSignatureOrUtf8)
{
	TSharedRef<FJsonObject> Root = MakeShared<FJsonObject>();
	Root->SetStringField(FString(u"\u00e9"), TEXT("v"));

	TArray<uint8> Wide;
	{
		FMemoryWriter Ar(Wide);
		ASSERT_TRUE(FJsonSerializer::Serialize(Root, TJsonWriterFactory<TCHAR>::Create(&Ar)));
	}
	const FString Text = FString(u"{\r\n\t\"\u00e9\": \"v\"\r\n}");
	// The text has 15 code units, so exactly 30 bytes are expected; a leading byte order mark
	// would make it 32. It must be an ASSERT, because the loop indexes Wide by the length of Text.
	ASSERT_EQ(Wide.Num(), Text.Len() * 2);
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		// Low byte first: U+00E9 is at index 5, so byte 10 is E9 and byte 11 is 00.
		EXPECT_EQ(Wide[Index * 2], Text[Index] & 0xFF) << Index;
		EXPECT_EQ(Wide[Index * 2 + 1], Text[Index] >> 8) << Index;
	}

	TArray<uint8> Narrow;
	{
		FMemoryWriter Ar(Narrow);
		// With ANSICHAR as the character type the archive receives UTF-8, so the same key takes
		// the two bytes C3 A9.
		ASSERT_TRUE(FJsonSerializer::Serialize(Root, TJsonWriterFactory<ANSICHAR, TCondensedJsonPrintPolicy<ANSICHAR>>::Create(&Ar)));
	}
	// The array has no terminating zero, so the string is built from pointer and length.
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Narrow.GetData()), static_cast<size_t>(Narrow.Num())), "{\"\xC3\xA9\":\"v\"}");
}
