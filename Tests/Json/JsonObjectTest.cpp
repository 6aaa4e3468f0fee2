/*
 * Checks how JSON values convert between types and how objects look up, replace and copy their
 * members. TryGet calls report failure through their result, whereas As and Get calls log and
 * answer with an empty value. Member names ignore case throughout, and so does the comparison of
 * string values. Tests that expect messages create the log capture before the calls that produce
 * them.
 */
#include "JsonTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace JsonTest;

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and a result outside the target
// type is refused.
TEST(JsonValue, NumberConversionsRoundAndCheckRange)
{
	struct FRow
	{
		double Number;
		bool bInt32;
		int32 Int32;
		bool bUInt32;
		uint32 UInt32;
	};
	// Some rows sit right at a limit. 0.49999999999999994 must give 0, though adding 0.5 and
	// rounding down would give 1. 2147483647.6 rounds to 2147483648, too large for int32 but fine
	// for uint32. -0.4 reads as 0 for int32, yet is refused for uint32 because it is negative.
	const FRow Rows[] = {
		{2.5, true, 3, true, 3},
		{-2.5, true, -3, false, 0},
		{2.4999, true, 2, true, 2},
		{0.49999999999999994, true, 0, true, 0},
		{2147483647.0, true, MAX_int32, true, 2147483647u},
		{2147483647.6, false, 0, true, 2147483648u},
		{-2147483648.0, true, MIN_int32, false, 0},
		{4294967295.0, false, 0, true, MAX_uint32},
		{4294967295.5, false, 0, false, 0},
		{-0.4, true, 0, false, 0},
	};
	for (const FRow& Row : Rows)
	{
		const FJsonValueNumber Value(Row.Number);
		int32 I = 0;
		uint32 U = 0;
		EXPECT_EQ(Value.TryGetNumber(I), Row.bInt32) << Row.Number;
		// The output is compared only after a successful read; its content after a refusal is not
		// part of the contract tested here.
		if (Row.bInt32)
		{
			EXPECT_EQ(I, Row.Int32) << Row.Number;
		}
		EXPECT_EQ(Value.TryGetNumber(U), Row.bUInt32) << Row.Number;
		if (Row.bUInt32)
		{
			EXPECT_EQ(U, Row.UInt32) << Row.Number;
		}
	}

	int64 I64 = 0;
	EXPECT_TRUE(FJsonValueNumber(-9007199254740992.0).TryGetNumber(I64));
	EXPECT_EQ(I64, -9007199254740992);
	// The largest int64 is 2^63 - 1, which a double cannot hold; converted, it becomes 2^63. A
	// range check written as "not greater than the maximum" would therefore let this value
	// through.
	EXPECT_FALSE(FJsonValueNumber(9223372036854775808.0).TryGetNumber(I64)); // 2^63
	uint64 U64 = 0;
	// 2^64 - 2048, the largest double below 2^64.
	EXPECT_TRUE(FJsonValueNumber(18446744073709549568.0).TryGetNumber(U64));
	EXPECT_EQ(U64, 18446744073709549568ull);
	EXPECT_FALSE(FJsonValueNumber(18446744073709551616.0).TryGetNumber(U64)); // 2^64
	float F = 0;
	// Unlike the integer reads, a float read does not refuse values beyond its range: it succeeds
	// and yields infinity.
	EXPECT_TRUE(FJsonValueNumber(1e300).TryGetNumber(F));
	EXPECT_TRUE(std::isinf(F));
	EXPECT_FALSE(FJsonValueNull().TryGetNumber(F));
}

// Numbers, strings and booleans convert into one another where the content allows it, but arrays
// and objects never come from another type, and null converts to nothing.
TEST(JsonValue, CrossTypeReadsFollowTheEngine)
{
	FString S;
	EXPECT_TRUE(FJsonValueNumber(7777).TryGetString(S));
	EXPECT_EQ(S, TEXT("7777"));
	EXPECT_TRUE(FJsonValueNumber(0.5).TryGetString(S));
	EXPECT_EQ(S, TEXT("0.5"));
	EXPECT_TRUE(FJsonValueBoolean(true).TryGetString(S));
	EXPECT_EQ(S, TEXT("true"));
	EXPECT_FALSE(FJsonValueNull().TryGetString(S));

	double D = 0;
	EXPECT_TRUE(FJsonValueString(TEXT("12.5")).TryGetNumber(D));
	EXPECT_EQ(D, 12.5);
	// The whole string has to be a number; a numeric start is not enough.
	EXPECT_FALSE(FJsonValueString(TEXT("12abc")).TryGetNumber(D));
	EXPECT_TRUE(FJsonValueBoolean(true).TryGetNumber(D));
	EXPECT_EQ(D, 1.0);

	bool B = false;
	EXPECT_TRUE(FJsonValueString(TEXT("True")).TryGetBool(B));
	EXPECT_TRUE(B);
	// B is true from the read above, so the false below proves that it was written.
	EXPECT_TRUE(FJsonValueNumber(0).TryGetBool(B));
	EXPECT_FALSE(B);

	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	// Text that looks like an array stays a string; no parsing takes place.
	EXPECT_FALSE(FJsonValueString(TEXT("[]")).TryGetArray(Array));
	const TSharedPtr<FJsonObject>* Object = nullptr;
	EXPECT_FALSE(FJsonValueArray(TArray<TSharedPtr<FJsonValue>>()).TryGetObject(Object));
	EXPECT_TRUE(FJsonValueNull().IsNull());
}

TEST(JsonValue, MistypedReadsLogAndAnswerEmpty)
{
	FLogCapture Log;
	const FJsonValueString Value(TEXT("text"));
	EXPECT_EQ(Value.AsArray().Num(), 0);
	// Even for a mistyped value AsObject returns a valid, empty object, so callers may dereference
	// it without a check.
	ASSERT_TRUE(Value.AsObject().IsValid());
	EXPECT_EQ(Value.AsObject()->Values.Num(), 0);
	EXPECT_EQ(FJsonValueNull().AsNumber(), 0.0);
	EXPECT_TRUE(Log.Contains(TEXT("LogJson: Error: Json Value of type 'String' used as a 'Array'.")));
	EXPECT_TRUE(Log.Contains(TEXT("Json Value of type 'Null' used as a 'Number'.")));
}

// A and B differ in member order, in the case of a name and in the case of a string, and still
// count as equal. C has one element more, and D holds a number where A holds a string.
TEST(JsonValue, CompareEqualIsDeepAndIgnoresMemberOrder)
{
	const TSharedPtr<FJsonValue> A = Parse(FString(TEXT("{\"a\":[1,{\"b\":\"X\"}],\"c\":null}")));
	const TSharedPtr<FJsonValue> B = Parse(FString(TEXT("{\"C\":null,\"a\":[1,{\"b\":\"x\"}]}")));
	const TSharedPtr<FJsonValue> C = Parse(FString(TEXT("{\"a\":[1,{\"b\":\"x\"},2],\"c\":null}")));
	const TSharedPtr<FJsonValue> D = Parse(FString(TEXT("{\"a\":[1,{\"b\":1}],\"c\":null}")));
	ASSERT_TRUE(A && B && C && D);
	EXPECT_TRUE(*A == *B);
	EXPECT_FALSE(*A == *C);
	EXPECT_FALSE(*A == *D);
	// Equality does not convert, although a true boolean read as a number gives 1.
	EXPECT_FALSE(FJsonValueNumber(1) == FJsonValueBoolean(true));
}

TEST(JsonObject, FieldAccessors)
{
	FLogCapture Log;
	TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("Token"), TEXT("abc"));
	// The fraction tells two reads apart: GetIntegerField cuts 7777.9 down to 7777, while
	// TryGetNumberField into an int32 rounds it to 7778.
	Object->SetNumberField(TEXT("Port"), 7777.9);
	Object->SetBoolField(TEXT("On"), true);
	Object->SetArrayField(TEXT("Tags"), {MakeShared<FJsonValueString>(FString(TEXT("a"))), MakeShared<FJsonValueNumber>(2)});
	Object->SetObjectField(TEXT("Child"), MakeShared<FJsonObject>());
	// A null object pointer is stored as a JSON null, so the field exists but cannot be read as an
	// object.
	Object->SetObjectField(TEXT("Gone"), TSharedPtr<FJsonObject>());

	EXPECT_TRUE(Object->HasField(TEXT("token")));
	EXPECT_TRUE(Object->HasTypedField<EJson::String>(TEXT("TOKEN")));
	EXPECT_FALSE(Object->HasTypedField<EJson::Number>(TEXT("Token")));
	EXPECT_TRUE(Object->HasTypedField<EJson::Null>(TEXT("Gone")));
	EXPECT_EQ(Object->GetStringField(TEXT("token")), TEXT("abc"));
	EXPECT_EQ(Object->GetStringField(TEXT("port")), TEXT("7777.9"));
	EXPECT_EQ(Object->GetIntegerField(TEXT("Port")), 7777);
	EXPECT_TRUE(Object->GetBoolField(TEXT("on")));

	int32 Port = 0;
	EXPECT_TRUE(Object->TryGetNumberField(TEXT("port"), Port));
	EXPECT_EQ(Port, 7778);
	FString Text;
	EXPECT_FALSE(Object->TryGetStringField(TEXT("Missing"), Text));

	TArray<FString> Strings = {TEXT("kept")};
	EXPECT_TRUE(Object->TryGetStringArrayField(TEXT("tags"), Strings));
	// The strings are appended, not assigned: "kept" stays first, followed by "a" and the number 2
	// as text.
	ASSERT_EQ(Strings.Num(), 3);
	EXPECT_EQ(Strings[2], TEXT("2"));

	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	EXPECT_TRUE(Object->TryGetArrayField(TEXT("TAGS"), Array));
	EXPECT_EQ(Array->Num(), 2);
	EXPECT_FALSE(Object->TryGetArrayField(TEXT("Token"), Array));
	TSharedPtr<FJsonObject> Child;
	EXPECT_TRUE(Object->TryGetObjectField(TEXT("child"), Child));
	EXPECT_FALSE(Object->TryGetObjectField(TEXT("Gone"), Child));

	// Missing and mistyped members answer with empty values and a warning.
	Log.Lines.Reset();
	EXPECT_EQ(Object->GetStringField(TEXT("Missing")), TEXT(""));
	EXPECT_EQ(Object->GetArrayField(TEXT("Token")).Num(), 0);
	// GetObjectField answers a missing name with an empty object and not with null, so the chained
	// access is valid.
	EXPECT_EQ(Object->GetObjectField(TEXT("Missing"))->Values.Num(), 0);
	EXPECT_TRUE(Log.Contains(TEXT("LogJson: Warning: Field Missing was not found.")));
	EXPECT_TRUE(Log.Contains(TEXT("LogJson: Warning: Field Token is of the wrong type.")));
	EXPECT_FALSE(Object->TryGetField(TEXT("Missing")).IsValid());

	// Setting an existing name replaces the member in its place; removal ignores case too.
	Object->SetNumberField(TEXT("TOKEN"), 1);
	TArray<FString> Keys;
	Object->Values.GetKeys(Keys);
	// Equals compares case, which == on FString does not, so this proves that the new spelling
	// replaced "Token" in the first position.
	EXPECT_TRUE(Keys[0].Equals(TEXT("TOKEN")));
	Object->RemoveField(TEXT("token"));
	EXPECT_FALSE(Object->HasField(TEXT("Token")));
	// Six members were set, one was replaced in place and one removed, which leaves five.
	EXPECT_EQ(Object->Values.Num(), 5);

	TSharedPtr<FJsonObject> Copy = MakeShared<FJsonObject>();
	FJsonObject::Duplicate(TSharedPtr<FJsonObject>(Object), Copy);
	EXPECT_EQ(Copy->Values.Num(), 5);
	EXPECT_TRUE(FJsonValueObject(Copy) == FJsonValueObject(Object));
}
