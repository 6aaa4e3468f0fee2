/*
 * Checks the conversion between reflected structs and JSON text in both directions. Most tests
 * fill an FJsonTestAll or FJsonTestInner, write it through FJsonObjectConverter and compare the
 * text, or read a short JSON text and inspect the members. Tables of rows list which inputs are
 * accepted and which must fail, and further tests cover property flags, the export callback and
 * arrays of structs. FString's == ignores case, so checks where letter case matters use Equals or
 * Contains with an explicit case mode or convert to UTF-8.
 */
#include "JsonObjectConverter.h"
#include "JsonTestTypes.h"

#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	// The expectation sits inside the helper, so a failed conversion fails the calling test even
	// if the caller only looks for a substring. The last three arguments mean no extra indent, no
	// export callback and condensed output.
	FString Condensed(const FJsonTestAll& Value, int64 CheckFlags = 0, int64 SkipFlags = 0)
	{
		FString Out;
		EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Value, Out, CheckFlags, SkipFlags, 0, nullptr, false));
		return Out;
	}

	// Reads on top of whatever Out already holds; nothing is reset first, and several tests depend
	// on that.
	bool Read(const TCHAR* Json, FJsonTestAll& Out) { return FJsonObjectConverter::JsonObjectStringToUStruct(FString(Json), &Out); }

	std::string Utf8(const FString& S) { return S.ToUtf8(); }

	// Every member of a default FJsonTestAll, condensed, in property order.
	const TCHAR* const DefaultJson = TEXT("{\"bEnabled\":false,\"i8\":0,\"i16\":0,\"i32\":0,\"i64\":0,\"u8\":0,\"u16\":0,\"u32\":0,\"u64\":0,"
										  "\"f\":0,\"d\":0,\"str\":\"\",\"name\":\"None\",\"text\":\"\",\"color\":\"Red\",\"legacy\":\"First\","
										  "\"inner\":{\"count\":0,\"label\":\"\"},\"numbers\":[],\"inners\":[],\"tags\":[],\"scores\":{},\"byId\":{},"
										  "\"byColor\":{},\"ref\":\"None\",\"kind\":\"None\",\"soft\":\"None\",\"weak\":\"None\",\"playerId\":\"\",\"scratch\":0}");
}

// Two steps in a fixed order: a leading ASCII capital is lowered, then each remaining "ID" becomes
// "Id". "IDID" first turns into "iDID", where the only match left is the one at index 2, giving
// "iDId".
TEST(JsonObjectConverter, StandardizeCaseLowersTheFirstCapitalAndEveryID)
{
	const struct
	{
		const TCHAR* In;
		const TCHAR* Out;
	} Rows[] = {
		{TEXT("PrimaryId"), TEXT("primaryId")},
		{TEXT("PrimaryID"), TEXT("primaryId")},
		{TEXT("IDCard"), TEXT("iDCard")},   // lowered first, so no "ID" is left at the start
		{TEXT("ID"), TEXT("iD")},
		{TEXT("PlayerIDAndTeamID"), TEXT("playerIdAndTeamId")},
		{TEXT("IDID"), TEXT("iDId")},
		{TEXT("bFlag"), TEXT("bFlag")},    // not a capital: unchanged
		{TEXT("Id"), TEXT("id")},
		{TEXT("pId"), TEXT("pId")},
		{TEXT("Xid"), TEXT("xid")},        // "id" is not "ID"
		{TEXT("\u00C4rger"), TEXT("\u00C4rger")}, // capitals beyond ASCII stay
		{TEXT("X"), TEXT("x")},
		{TEXT(""), TEXT("")},
	};
	for (const auto& Row : Rows)
	{
		// Input and expected output differ in case alone, so a comparison that ignores case would
		// pass even if nothing had been converted.
		EXPECT_TRUE(FJsonObjectConverter::StandardizeCase(FString(Row.In)).Equals(FString(Row.Out), ESearchCase::CaseSensitive))
			<< Utf8(FString(Row.In)) << " -> " << Utf8(FJsonObjectConverter::StandardizeCase(FString(Row.In)));
	}
}

TEST(JsonObjectConverter, WritesEveryPropertyInOrderWithTheDocumentedForms)
{
	FJsonTestAll Value;
	EXPECT_TRUE(Condensed(Value).Equals(FString(DefaultJson), ESearchCase::CaseSensitive)) << Utf8(Condensed(Value));

	// A live object is needed so that the ref, soft and weak members have a path to write and
	// something to resolve to when read back.
	UObject* Target = NewObject<UObject>(GetTransientPackage(), FName(TEXT("JsonTarget")));
	Value.bEnabled = true;
	Value.I8 = -128;
	Value.I16 = 32767;
	Value.I32 = -7;
	Value.I64 = (int64(1) << 53) + 1;  // beyond exact doubles: a string
	Value.U8 = 255;
	Value.U16 = 65535;
	// Above the signed 32-bit maximum but exact as a double, so it is still written as a plain
	// number.
	Value.U32 = 4000000000u;
	// 2^64 - 1 has no exact double, so it is written in quotes like the large signed value above.
	Value.U64 = MAX_uint64;
	// The float is widened before it is written, which gives 0.10000000149011612; narrowing that
	// on the way back yields 0.1f again.
	Value.F = 0.1f;
	Value.D = 2.5;
	Value.Str = TEXT("a \"quoted\" line\n");
	Value.Name = FName(TEXT("Alpha"));
	Value.Text = FText::FromString(TEXT("Shown"));
	Value.Color = EJsonTestColor::Blue;
	Value.Legacy = EJsonTestLegacy::Second;
	Value.Inner = {3, TEXT("in")};
	Value.Numbers = {1, 2};
	Value.Inners = {{1, TEXT("x")}};
	Value.Tags = {TEXT("t1"), TEXT("t2")};
	Value.Scores.Add(TEXT("alice"), 10);
	// JSON names are strings, so map keys are turned into text: -4 becomes "-4", and the enum key
	// below becomes "Green".
	Value.ById.Add(-4, TEXT("minus four"));
	Value.ByColor.Add(EJsonTestColor::Green, 0.5f);
	Value.Ref = Target;
	Value.Kind = UObject::StaticClass();
	Value.Soft = TSoftObjectPtr<UObject>(Target);
	Value.Weak = Target;
	Value.PlayerID = TEXT("p1");
	// The path is asked for at run time and spliced into the expected text in three places, for
	// ref, soft and weak.
	const FString Path = Target->GetPathName();
	const FString Expected = FString(TEXT("{\"bEnabled\":true,\"i8\":-128,\"i16\":32767,\"i32\":-7,\"i64\":\"9007199254740993\",\"u8\":255,\"u16\":65535,"
										  "\"u32\":4000000000,\"u64\":\"18446744073709551615\",\"f\":0.10000000149011612,\"d\":2.5,"
										  "\"str\":\"a \\\"quoted\\\" line\\n\",\"name\":\"Alpha\",\"text\":\"Shown\",\"color\":\"Blue\",\"legacy\":\"Second\","
										  "\"inner\":{\"count\":3,\"label\":\"in\"},\"numbers\":[1,2],\"inners\":[{\"count\":1,\"label\":\"x\"}],"
										  "\"tags\":[\"t1\",\"t2\"],\"scores\":{\"alice\":10},\"byId\":{\"-4\":\"minus four\"},\"byColor\":{\"Green\":0.5},\"ref\":\"")) +
							Path + TEXT("\",\"kind\":\"/Script/CoreUObject.Object\",\"soft\":\"") + Path + TEXT("\",\"weak\":\"") + Path +
							TEXT("\",\"playerId\":\"p1\",\"scratch\":0}");
	EXPECT_TRUE(Condensed(Value).Equals(Expected, ESearchCase::CaseSensitive)) << Utf8(Condensed(Value));

	// And everything comes back.
	FJsonTestAll Back;
	// Reads into a fresh struct, so a member that fails to come back shows its default. An ASSERT,
	// since the checks below mean nothing after a failed read.
	ASSERT_TRUE(Read(*Condensed(Value), Back));
	EXPECT_EQ(Back.bEnabled, true);
	EXPECT_EQ(Back.I8, -128);
	EXPECT_EQ(Back.I16, 32767);
	EXPECT_EQ(Back.I32, -7);
	EXPECT_EQ(Back.I64, (int64(1) << 53) + 1);
	EXPECT_EQ(Back.U8, 255);
	EXPECT_EQ(Back.U16, 65535);
	EXPECT_EQ(Back.U32, 4000000000u);
	EXPECT_EQ(Back.U64, MAX_uint64);
	EXPECT_EQ(Back.F, 0.1f);
	EXPECT_EQ(Back.D, 2.5);
	EXPECT_TRUE(Back.Str.Equals(Value.Str, ESearchCase::CaseSensitive));
	EXPECT_EQ(Back.Name, FName(TEXT("Alpha")));
	EXPECT_EQ(Back.Text.ToString(), TEXT("Shown"));
	EXPECT_EQ(Back.Color, EJsonTestColor::Blue);
	EXPECT_EQ(Back.Legacy, EJsonTestLegacy::Second);
	EXPECT_EQ(Back.Inner, Value.Inner);
	EXPECT_EQ(Back.Numbers, Value.Numbers);
	EXPECT_EQ(Back.Inners, Value.Inners);
	EXPECT_EQ(Back.Tags.Num(), 2);
	EXPECT_TRUE(Back.Tags.Contains(TEXT("t2")));
	// Find returns null for a missing key, so each lookup is asserted before it is dereferenced.
	ASSERT_NE(Back.Scores.Find(TEXT("alice")), nullptr);
	EXPECT_EQ(*Back.Scores.Find(TEXT("alice")), 10);
	ASSERT_NE(Back.ById.Find(-4), nullptr);
	EXPECT_EQ(*Back.ById.Find(-4), TEXT("minus four"));
	ASSERT_NE(Back.ByColor.Find(EJsonTestColor::Green), nullptr);
	EXPECT_EQ(*Back.ByColor.Find(EJsonTestColor::Green), 0.5f);
	EXPECT_EQ(Back.Ref, Target);
	EXPECT_EQ(Back.Kind.Get(), UObject::StaticClass());
	EXPECT_EQ(Back.Soft.Get(), Target);
	EXPECT_EQ(Back.Weak.Get(), Target);
	EXPECT_EQ(Back.PlayerID, TEXT("p1"));
}

TEST(JsonObjectConverter, PrettyByDefaultCondensedOnRequest)
{
	FJsonTestInner Inner{7, TEXT("seven")};
	FString Pretty;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Pretty));
	EXPECT_TRUE(Pretty.Equals(FString(TEXT("{\r\n\t\"count\": 7,\r\n\t\"label\": \"seven\"\r\n}")), ESearchCase::CaseSensitive)) << Utf8(Pretty);

	FString Indented;
	// The fifth argument adds tabs to each line but the first, so the opening brace stays at the
	// start and the closing one gets a tab. The result can then be placed after a name that is
	// already indented.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Indented, 0, 0, 1));
	EXPECT_TRUE(Indented.Equals(FString(TEXT("{\r\n\t\t\"count\": 7,\r\n\t\t\"label\": \"seven\"\r\n\t}")), ESearchCase::CaseSensitive))
		<< Utf8(Indented);

	FString Flat;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Flat, 0, 0, 0, nullptr, false));
	EXPECT_TRUE(Flat.Equals(FString(TEXT("{\"count\":7,\"label\":\"seven\"}")), ESearchCase::CaseSensitive)) << Utf8(Flat);

	// Base properties first.
	FJsonTestDerived Derived;
	// Count belongs to the base struct and comes out ahead of bExtra, which the derived struct
	// adds.
	Derived.Count = 1;
	Derived.bExtra = true;
	FString DerivedText;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Derived, DerivedText, 0, 0, 0, nullptr, false));
	EXPECT_EQ(DerivedText, TEXT("{\"count\":1,\"label\":\"\",\"bExtra\":true}"));
}

TEST(JsonObjectConverter, AttributesAndTemplateFormsAgree)
{
	FJsonTestInner Inner{2, TEXT("two")};
	TMap<FString, TSharedPtr<FJsonValue>> Attributes;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonAttributes(FJsonTestInner::StaticStruct(), &Inner, Attributes));
	// The iterator is advanced once without an end check below, so the count must be exactly two.
	// Walking the map also shows that it keeps property order.
	ASSERT_EQ(Attributes.Num(), 2);
	auto It = Attributes.begin();
	EXPECT_TRUE(It->Key.Equals(TEXT("count"), ESearchCase::CaseSensitive));
	EXPECT_EQ(It->Value->AsNumber(), 2.0);
	++It;
	EXPECT_TRUE(It->Key.Equals(TEXT("label"), ESearchCase::CaseSensitive));
	EXPECT_EQ(It->Value->AsString(), TEXT("two"));

	TSharedPtr<FJsonObject> Object = FJsonObjectConverter::UStructToJsonObject(Inner);
	// ToSharedRef needs a valid pointer, so a failed conversion must stop the test here.
	ASSERT_TRUE(Object.IsValid());
	FJsonTestInner Back;
	EXPECT_TRUE(FJsonObjectConverter::JsonObjectToUStruct(Object.ToSharedRef(), &Back));
	EXPECT_EQ(Back, Inner);
	FJsonTestInner FromAttributes;
	EXPECT_TRUE(FJsonObjectConverter::JsonAttributesToUStruct(Attributes, FJsonTestInner::StaticStruct(), &FromAttributes));
	EXPECT_EQ(FromAttributes, Inner);
}

TEST(JsonObjectConverter, ReadingMatchesNamesWithoutCaseAndLeavesAbsentNullAndUnknownAlone)
{
	FJsonTestAll Value;
	// These members start with values other than their defaults, so "left alone" can be told apart
	// from "reset to default".
	Value.I16 = 16;
	Value.Str = TEXT("kept");
	Value.Numbers = {9};
	// The unknown name "nothing" is skipped together with its nested content, and the inner object
	// is matched without case as well.
	ASSERT_TRUE(Read(TEXT("{\"BENABLED\":true,\"I32\":5,\"playerid\":\"p\",\"PlayerID\":\"q\",\"str\":null,\"nothing\":[1,{}],\"inner\":{\"COUNT\":2}}"), Value));
	EXPECT_TRUE(Value.bEnabled);
	EXPECT_EQ(Value.I32, 5);
	EXPECT_EQ(Value.PlayerID, TEXT("q")) << "the later of two spellings wins";
	EXPECT_EQ(Value.I16, 16) << "absent";
	EXPECT_EQ(Value.Str, TEXT("kept")) << "null";
	EXPECT_EQ(Value.Numbers, TArray<int32>{9});
	EXPECT_EQ(Value.Inner.Count, 2);

	// Containers are replaced; null elements are default elements.
	ASSERT_TRUE(Read(TEXT("{\"numbers\":[1,null,3],\"inners\":[null,{\"label\":\"b\"}],\"scores\":{\"a\":null}}"), Value));
	EXPECT_EQ(Value.Numbers, (TArray<int32>{1, 0, 3}));
	ASSERT_EQ(Value.Inners.Num(), 2);
	EXPECT_EQ(Value.Inners[0], FJsonTestInner());
	EXPECT_EQ(Value.Inners[1].Label, TEXT("b"));
	// The key was written as "a"; looking it up as "A" works because FString map keys compare
	// without case.
	ASSERT_NE(Value.Scores.Find(TEXT("A")), nullptr);
	EXPECT_EQ(*Value.Scores.Find(TEXT("A")), 0);
}

// Numbers may come as strings, and strings may come from numbers or booleans. Enums accept a name
// in any case, a name qualified by its type, or a number, even one such as 3 that names no
// enumerator. The map key "0" is read as the number of Red. In the set, "a" and "A" are the same
// element, so three inputs leave two. The text under "signal" is ignored and causes no mismatch.
TEST(JsonObjectConverter, AcceptedConversions)
{
	const struct
	{
		const TCHAR* Json;
		// A plain function pointer is enough, because the lambdas in the rows capture nothing.
		bool (*Check)(const FJsonTestAll&);
	} Rows[] = {
		{TEXT("{\"i32\":\"42\"}"), [](const FJsonTestAll& V) { return V.I32 == 42; }},
		{TEXT("{\"i32\":\"-2147483648\"}"), [](const FJsonTestAll& V) { return V.I32 == MIN_int32; }},
		{TEXT("{\"i32\":3.0}"), [](const FJsonTestAll& V) { return V.I32 == 3; }},
		{TEXT("{\"i64\":\"-9223372036854775808\"}"), [](const FJsonTestAll& V) { return V.I64 == MIN_int64; }},
		{TEXT("{\"u64\":\"18446744073709551615\"}"), [](const FJsonTestAll& V) { return V.U64 == MAX_uint64; }},
		{TEXT("{\"u8\":255,\"i8\":-128}"), [](const FJsonTestAll& V) { return V.U8 == 255 && V.I8 == -128; }},
		{TEXT("{\"d\":\"2.5e3\"}"), [](const FJsonTestAll& V) { return V.D == 2500.0; }},
		{TEXT("{\"f\":3.4028234663852886e38}"), [](const FJsonTestAll& V) { return V.F == std::numeric_limits<float>::max(); }},
		{TEXT("{\"str\":42}"), [](const FJsonTestAll& V) { return V.Str == TEXT("42"); }},
		{TEXT("{\"str\":true}"), [](const FJsonTestAll& V) { return V.Str == TEXT("true"); }},
		{TEXT("{\"name\":\"Beta\"}"), [](const FJsonTestAll& V) { return V.Name == FName(TEXT("Beta")); }},
		{TEXT("{\"color\":\"blue\"}"), [](const FJsonTestAll& V) { return V.Color == EJsonTestColor::Blue; }},
		{TEXT("{\"color\":\"EJsonTestColor::Green\"}"), [](const FJsonTestAll& V) { return V.Color == EJsonTestColor::Green; }},
		{TEXT("{\"color\":5}"), [](const FJsonTestAll& V) { return V.Color == EJsonTestColor::Blue; }},
		{TEXT("{\"color\":3}"), [](const FJsonTestAll& V) { return static_cast<int32>(V.Color) == 3; }},
		{TEXT("{\"legacy\":\"EJsonTestLegacy::Second\"}"), [](const FJsonTestAll& V) { return V.Legacy == EJsonTestLegacy::Second; }},
		{TEXT("{\"ref\":\"\",\"kind\":\"None\"}"), [](const FJsonTestAll& V) { return V.Ref == nullptr && V.Kind.Get() == nullptr; }},
		{TEXT("{\"byColor\":{\"Blue\":1,\"0\":2}}"),
		 [](const FJsonTestAll& V) { return V.ByColor.Num() == 2 && *V.ByColor.Find(EJsonTestColor::Blue) == 1.f && *V.ByColor.Find(EJsonTestColor::Red) == 2.f; }},
		{TEXT("{\"tags\":[\"a\",\"A\",\"b\"]}"), [](const FJsonTestAll& V) { return V.Tags.Num() == 2; }},
		{TEXT("{\"signal\":\"not read\"}"), [](const FJsonTestAll&) { return true; }},
	};
	for (const auto& Row : Rows)
	{
		FJsonTestAll Value;
		// Both references start out set, so the row with "" and "None" proves that such texts
		// clear them and do not merely leave them alone.
		Value.Ref = GetTransientPackage();
		Value.Kind = UObject::StaticClass();
		EXPECT_TRUE(Read(Row.Json, Value)) << Utf8(FString(Row.Json));
		EXPECT_TRUE(Row.Check(Value)) << Utf8(FString(Row.Json));
	}
}

// Many rows sit one step past a limit: 2147483648 for i32, 256 and -1 for u8, 128 for i8,
// 9223372036854775808 for i64. 1e39 is a valid double but too large for a float. A leading space
// makes a numeric string invalid, a fraction does not fit an integer, and booleans and numbers do
// not stand in for each other. An error in a nested struct, an array element, or a map key or
// value fails the whole read.
TEST(JsonObjectConverter, MismatchesAndOutOfRangeValuesFailTheConversion)
{
	const TCHAR* const Rows[] = {
		TEXT("{\"i32\":\"abc\"}"),
		TEXT("{\"i32\":\" 42\"}"),
		TEXT("{\"i32\":1.5}"),
		TEXT("{\"i32\":2147483648}"),
		TEXT("{\"i32\":true}"),
		TEXT("{\"u8\":256}"),
		TEXT("{\"u8\":-1}"),
		TEXT("{\"u32\":-1}"),
		TEXT("{\"i8\":128}"),
		TEXT("{\"i64\":\"9223372036854775808\"}"),
		TEXT("{\"u64\":\"18446744073709551616\"}"),
		TEXT("{\"u64\":1e20}"),
		TEXT("{\"f\":1e39}"),
		TEXT("{\"d\":\"fast\"}"),
		TEXT("{\"d\":[]}"),
		TEXT("{\"bEnabled\":1}"),
		TEXT("{\"bEnabled\":\"true\"}"),
		TEXT("{\"str\":{}}"),
		TEXT("{\"name\":[]}"),
		TEXT("{\"color\":\"Purple\"}"),
		TEXT("{\"color\":256}"),
		TEXT("{\"legacy\":{}}"),
		TEXT("{\"inner\":5}"),
		TEXT("{\"inner\":{\"count\":\"many\"}}"),
		TEXT("{\"numbers\":{}}"),
		TEXT("{\"numbers\":[1,\"x\"]}"),
		TEXT("{\"inners\":[1]}"),
		TEXT("{\"tags\":\"t\"}"),
		TEXT("{\"scores\":[]}"),
		TEXT("{\"scores\":{\"a\":\"ten\"}}"),
		TEXT("{\"byId\":{\"abc\":\"x\"}}"),
		TEXT("{\"byColor\":{\"Purple\":1}}"),
		TEXT("{\"ref\":\"/Script/Nowhere.Nothing\"}"),
		TEXT("{\"ref\":5}"),
		TEXT("{\"kind\":\"/Script/JsonUtilitiesTests.JsonTestInner\"}"),
		TEXT("{\"soft\":7}"),
	};
	for (const TCHAR* Json : Rows)
	{
		// Created anew for each row, so a message from an earlier row cannot satisfy the check
		// below.
		FOutputDeviceCapture Log;
		FJsonTestAll Value;
		EXPECT_FALSE(Read(Json, Value)) << Utf8(FString(Json));
		EXPECT_TRUE(Log.Contains(TEXT("Unable to parse JsonTestAll."))) << Utf8(FString(Json));
	}

	// What came before the failing member is filled, what comes after is not.
	FJsonTestAll Value;
	// Differs from both the default and the 3 in the text, so finding 99 afterwards shows the
	// member was not touched. A failed read is not rolled back: callers can be left with a partly
	// filled struct.
	Value.I32 = 99;
	EXPECT_FALSE(Read(TEXT("{\"i8\":1,\"i16\":\"bad\",\"i32\":3}"), Value));
	EXPECT_EQ(Value.I8, 1);
	EXPECT_EQ(Value.I32, 99);

	// Text that is not a JSON object.
	for (const TCHAR* Json : {TEXT(""), TEXT("[]"), TEXT("{\"i8\":"), TEXT("7")})
	{
		// Covers empty text, a root array, text that ends too early and a root number.
		FJsonTestAll Other;
		EXPECT_FALSE(Read(Json, Other)) << Utf8(FString(Json));
	}
}

TEST(JsonObjectConverter, ValuesWithoutJsonFormFailTheWrite)
{
	// JSON has no notation for infinity or NaN, so the write has to fail and not produce text that
	// a parser would reject.
	for (const float Bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
	{
		FJsonTestAll Value;
		Value.F = Bad;
		// The text is built aside and handed over on success, so a failed call leaves the caller's
		// string as it was.
		FString Out = TEXT("untouched");
		FOutputDeviceCapture Log;
		EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(Value, Out));
		EXPECT_EQ(Out, TEXT("untouched"));
		EXPECT_TRUE(Log.Contains(TEXT("Unable to convert JsonTestAll.F")));
		// The form that returns an object signals the same failure with an invalid pointer.
		EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObject(Value).IsValid());
	}
	FJsonTestAll NonFiniteKey;
	// The infinity is the value stored under the valid key Red, so this shows that a failure
	// inside a map element fails the whole struct.
	NonFiniteKey.ByColor.Add(EJsonTestColor::Red, std::numeric_limits<float>::infinity());
	FString Out;
	EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(NonFiniteKey, Out));

	// A value that names no enumerator is written as its number and read back.
	FJsonTestAll Odd;
	Odd.Color = static_cast<EJsonTestColor>(3);
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Odd, Out, 0, 0, 0, nullptr, false));
	// The trailing comma closes the match, so a longer number that starts with 3 would not pass.
	EXPECT_TRUE(Out.Contains(TEXT("\"color\":3,")));
	FJsonTestAll Back;
	ASSERT_TRUE(Read(*Out, Back));
	EXPECT_EQ(static_cast<int32>(Back.Color), 3);
}

TEST(JsonObjectConverter, CheckAndSkipFlagsChooseTheProperties)
{
	FJsonTestAll Value;
	Value.I32 = 4;
	Value.Str = TEXT("s");
	Value.Scratch = 8;
	// Check flags let through only the properties that carry the flag, which here are these three.
	EXPECT_EQ(Condensed(Value, CPF_Edit), TEXT("{\"bEnabled\":false,\"i32\":4,\"str\":\"s\"}"));
	// One matching skip flag is enough to leave a property out: i32 carries CPF_Edit and scratch
	// carries CPF_Transient, and both disappear, while i64 has neither and stays.
	const FString Skipped = Condensed(Value, 0, CPF_Transient | CPF_Edit);
	EXPECT_FALSE(Skipped.Contains(TEXT("scratch")));
	EXPECT_FALSE(Skipped.Contains(TEXT("\"i32\"")));
	EXPECT_TRUE(Skipped.Contains(TEXT("\"i64\"")));
	EXPECT_FALSE(Condensed(Value).Contains(TEXT("signal"))) << "delegates are never written";

	FJsonTestAll Target;
	// The flags filter reading too. i64 and scratch appear in the text but lack CPF_Edit, so they
	// are passed over without failing the read.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(TEXT("{\"i32\":1,\"i64\":2,\"scratch\":3}")), &Target, CPF_Edit));
	EXPECT_EQ(Target.I32, 1);
	EXPECT_EQ(Target.I64, 0);
	// Runs on the same Target: i64 moves from 0 to 6 now that nothing restricts it, while scratch
	// is skipped again and keeps its default.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(TEXT("{\"i32\":5,\"i64\":6,\"scratch\":7}")), &Target, 0, CPF_Transient));
	EXPECT_EQ(Target.I64, 6);
	EXPECT_EQ(Target.Scratch, 0);
}

TEST(JsonObjectConverter, ExportCallbackReplacesTheValuesItAnswers)
{
	FJsonObjectConverter::CustomExportCallback Callback = FJsonObjectConverter::CustomExportCallback::CreateLambda(
		[](FProperty* Property, const void*) -> TSharedPtr<FJsonValue> {
			// An int32 property gets the text "int" in place of its number. The invalid pointer
			// returned for other properties means no answer, and the converter then writes the
			// value in its usual form, as it does for label.
			if (CastField<FIntProperty>(Property)) return MakeShared<FJsonValueString>(FString(TEXT("int")));
			return TSharedPtr<FJsonValue>();
		});
	FJsonTestInner Inner{5, TEXT("l")};
	FString Out;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Inner, Out, 0, 0, 0, &Callback, false));
	EXPECT_EQ(Out, TEXT("{\"count\":\"int\",\"label\":\"l\"}"));
}

TEST(JsonObjectConverter, ArraysOfStructs)
{
	// Starts with one element, so appending would leave three. Its label "old" also must not leak
	// into the first new element, whose text has no label.
	TArray<FJsonTestInner> Out = {{9, TEXT("old")}};
	ASSERT_TRUE(FJsonObjectConverter::JsonArrayStringToUStruct(FString(TEXT("[{\"count\":1},{\"label\":\"b\"}]")), &Out));
	ASSERT_EQ(Out.Num(), 2) << "replaced, not appended";
	EXPECT_EQ(Out[0], (FJsonTestInner{1, TEXT("")}));
	EXPECT_EQ(Out[1], (FJsonTestInner{0, TEXT("b")}));

	// One unfit element fails the whole call. A null element is an error here, unlike null inside
	// an array member of a struct, which becomes a default element. A root object is not taken as
	// an array of one.
	for (const TCHAR* Json : {TEXT("[{\"count\":1},2]"), TEXT("[null]"), TEXT("{\"count\":1}"), TEXT("[{\"count\":\"x\"}]"), TEXT("[")})
	{
		TArray<FJsonTestInner> Bad;
		EXPECT_FALSE(FJsonObjectConverter::JsonArrayStringToUStruct(FString(Json), &Bad)) << Utf8(FString(Json));
	}
}
