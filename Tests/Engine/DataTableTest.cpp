/*
 * Checks how a data table is filled from JSON and how its rows are read back by name and type. The
 * row structs are registered with reflection, through which JSON fields find their members. A load
 * returns a list of problems, empty on success, and a refused load leaves the earlier rows in
 * place. The last test covers a struct that is written as a plain JSON string.
 */
#include "Engine/DataTable.h"
#include "InputCoreTypes.h"
#include "JsonObjectConverter.h"
#include "TempProjectDir.h"

#include "Misc/OutputDeviceCapture.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
	struct FTestStatRow
	{
		DECLARE_STRUCT_BODY(FTestStatRow)
		float BaseValue = 0.f;
		// This default and the one for Level are not zero, so a field absent from the JSON can be
		// told apart from one that was zeroed.
		float MaxValue = 100.f;
		int32 Level = 1;
		FString Label;
		TArray<int32> Steps;
	};

	struct FTestKeyRow
	{
		DECLARE_STRUCT_BODY(FTestKeyRow)
		FKey Key;
	};

	struct FTestOtherRow
	{
		DECLARE_STRUCT_BODY(FTestOtherRow)
		int32 Count = 0;
	};

	// The row struct has to be set before a load; a table without one refuses the JSON, as a later
	// test shows.
	UDataTable* MakeTable()
	{
		UDataTable* Table = NewObject<UDataTable>();
		Table->SetRowStruct(FTestStatRow::StaticStruct());
		return Table;
	}

	// The rows differ in form: the second leaves out MaxValue, and the third writes its fields
	// with lower-case first letters. The tests below rely on both.
	const char* const GoodRows = R"([
		{ "Name": "AttSet.forcePower", "BaseValue": 50, "MaxValue": 150, "Label": "force", "Steps": [1, 2, 3] },
		{ "Name": "AttSet.maxForce", "BaseValue": 100 },
		{ "Name": "AttSet.PlayerHealth", "baseValue": 80.5, "level": 3 }
	])";
}

IMPLEMENT_QLX_STRUCT(FTestStatRow, TEXT("/Script/EngineTests"))
{
	Builder.Property(QLX_MEMBER(BaseValue));
	Builder.Property(QLX_MEMBER(MaxValue));
	Builder.Property(QLX_MEMBER(Level));
	Builder.Property(QLX_MEMBER(Label));
	Builder.Property(QLX_MEMBER(Steps));
}

IMPLEMENT_QLX_STRUCT(FTestKeyRow, TEXT("/Script/EngineTests"))
{
	Builder.Property(QLX_MEMBER(Key));
}

IMPLEMENT_QLX_STRUCT(FTestOtherRow, TEXT("/Script/EngineTests"))
{
	Builder.Property(QLX_MEMBER(Count));
}

TEST(DataTable, ReadsRowsFromJson)
{
	UDataTable* Table = MakeTable();
	EXPECT_EQ(Table->CreateTableFromJSONString(FString(GoodRows)), TArray<FString>());

	// Row names come back in the order of the JSON array.
	EXPECT_EQ(Table->GetRowNames(),
			  (TArray<FName>{FName(TEXT("AttSet.forcePower")), FName(TEXT("AttSet.maxForce")), FName(TEXT("AttSet.PlayerHealth"))}));
	const FTestStatRow* Force = Table->FindRow<FTestStatRow>(FName(TEXT("AttSet.forcePower")), TEXT("test"));
	ASSERT_NE(Force, nullptr);
	EXPECT_EQ(Force->BaseValue, 50.f);
	EXPECT_EQ(Force->MaxValue, 150.f);
	EXPECT_EQ(Force->Label, TEXT("force"));
	EXPECT_EQ(Force->Steps, (TArray<int32>{1, 2, 3}));
	const FTestStatRow* MaxForce = Table->FindRow<FTestStatRow>(FName(TEXT("attset.maxforce")), TEXT("test"));
	ASSERT_NE(MaxForce, nullptr) << "row names ignore ASCII case";
	EXPECT_EQ(MaxForce->MaxValue, 100.f) << "absent fields keep the struct's defaults";
	const FTestStatRow* Health = Table->FindRow<FTestStatRow>(FName(TEXT("AttSet.PlayerHealth")), TEXT("test"));
	ASSERT_NE(Health, nullptr);
	EXPECT_EQ(Health->BaseValue, 80.5f) << "fields match without regard to case";
	EXPECT_EQ(Health->Level, 3);

	TArray<FTestStatRow*> All;
	Table->GetAllRows(TEXT("test"), All);
	ASSERT_EQ(All.Num(), 3);
	// The pointers are the same ones FindRow gave, so both calls hand out the table's own rows and
	// not copies.
	EXPECT_EQ(All[0], Force);
	EXPECT_EQ(All[2], Health);

	// A missing row is null, with a warning unless asked not to.
	FOutputDeviceCapture Capture;
	EXPECT_EQ(Table->FindRow<FTestStatRow>(FName(TEXT("AttSet.Nope")), TEXT("ctx")), nullptr);
	EXPECT_TRUE(Capture.Contains(TEXT("ctx: ")) && Capture.Contains(TEXT("no row 'AttSet.Nope'")));
	// Without this the warning from the lookup above would still be counted in the check for
	// silence below.
	Capture.Clear();
	EXPECT_EQ(Table->FindRow<FTestStatRow>(FName(TEXT("AttSet.Nope")), TEXT("ctx"), false), nullptr);
	EXPECT_EQ(Capture.Num(), 0);
	// Asking for rows of another struct is refused.
	EXPECT_EQ(Table->FindRow<FTestOtherRow>(FName(TEXT("AttSet.maxForce")), TEXT("ctx")), nullptr);
	EXPECT_TRUE(Capture.Contains(TEXT("not TestOtherRow")));
	TArray<FTestOtherRow*> Other;
	// A list of the wrong row type stays empty; the rows are not reinterpreted as that type.
	Table->GetAllRows(TEXT("ctx"), Other);
	EXPECT_EQ(Other.Num(), 0);
}

// Bad input: every problem is reported and logged, and the table keeps the
// rows it had.
TEST(DataTable, BadJsonIsRefusedWholeWithClearProblems)
{
	struct FCase
	{
		const char* Json;
		const TCHAR* Problem;
	};
	// Problems name a row by its index until its name is known, and by the name after that. A name
	// of blanks counts as empty, and "A" and "a" count as the same name.
	const FCase Cases[] = {
		{"[ { \"Name\": \"A\" ", TEXT("the text is no JSON")},
		{"{ \"Name\": \"A\" }", TEXT("the JSON is no array of rows")},
		{"[ 5 ]", TEXT("row 0 is no object")},
		{"[ { \"BaseValue\": 1 } ]", TEXT("row 0 has no \"Name\" string")},
		{"[ { \"Name\": 7 } ]", TEXT("row 0 has no \"Name\" string")},
		{"[ { \"Name\": \"  \" } ]", TEXT("row 0 has an empty name")},
		{"[ { \"Name\": \"A\" }, { \"Name\": \"a\" } ]", TEXT("row 1: the name 'a' is used twice")},
		{"[ { \"Name\": \"A\", \"BaseValu\": 1 } ]", TEXT("row 'A': TestStatRow has no member 'BaseValu'")},
		{"[ { \"Name\": \"A\", \"Level\": \"high\" } ]", TEXT("row 'A': a field does not fit TestStatRow")},
		{"[ { \"Name\": \"A\", \"Steps\": [1, \"x\"] } ]", TEXT("row 'A': a field does not fit TestStatRow")},
	};
	UDataTable* Table = MakeTable();
	ASSERT_EQ(Table->CreateTableFromJSONString(FString(GoodRows)).Num(), 0);
	for (const FCase& Case : Cases)
	{
		// Made anew for each case, so the log check below cannot be met by an earlier message.
		FOutputDeviceCapture Capture;
		const TArray<FString> Problems = Table->CreateTableFromJSONString(FString(Case.Json));
		ASSERT_FALSE(Problems.IsEmpty()) << Case.Json;
		// Looks for a fragment of the first problem only; the next line wants the same fragment in
		// the log under LogDataTable.
		EXPECT_TRUE(Problems[0].Contains(Case.Problem, ESearchCase::CaseSensitive)) << Case.Json << " gave " << Problems[0].ToUtf8();
		EXPECT_TRUE(Capture.Contains(FName(TEXT("LogDataTable")), Case.Problem)) << Case.Json;
		// The three rows are those of GoodRows, loaded before the loop.
		EXPECT_EQ(Table->GetNumRows(), 3) << Case.Json;
		EXPECT_NE(Table->FindRow<FTestStatRow>(FName(TEXT("AttSet.forcePower")), TEXT("test")), nullptr);
	}

	// Every bad row is named, not only the first.
	const TArray<FString> Several = Table->CreateTableFromJSONString(TEXT("[ 1, { \"Name\": \"B\", \"Nope\": 2 }, { \"Name\": \"B\" } ]"));
	// One problem per row: the first is no object, the second has an unknown member, and the third
	// reuses "B". A row that is refused therefore still claims its name.
	EXPECT_EQ(Several.Num(), 3);

	// An empty array is a table without rows.
	EXPECT_EQ(Table->CreateTableFromJSONString(TEXT("[]")).Num(), 0);
	EXPECT_EQ(Table->GetNumRows(), 0);

	UDataTable* NoStruct = NewObject<UDataTable>();
	const TArray<FString> Problems = NoStruct->CreateTableFromJSONString(FString(GoodRows));
	// The missing struct is reported once for the table and not once for each row.
	ASSERT_EQ(Problems.Num(), 1);
	EXPECT_EQ(Problems[0], TEXT("the table has no row struct"));
}

TEST(DataTable, ReadsAFileAndEmptiesOnANewRowStruct)
{
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Stats.json"), GoodRows);
	UDataTable* Table = MakeTable();
	EXPECT_EQ(Table->CreateTableFromJSONFile(Project.Path(TEXT("Stats.json"))).Num(), 0);
	EXPECT_EQ(Table->GetNumRows(), 3);
	const TArray<FString> Missing = Table->CreateTableFromJSONFile(Project.Path(TEXT("Missing.json")));
	// A file that cannot be read is reported like bad JSON, through the returned list, and the
	// rows stay.
	ASSERT_EQ(Missing.Num(), 1);
	EXPECT_TRUE(Missing[0].StartsWith(TEXT("cannot read")));
	EXPECT_EQ(Table->GetNumRows(), 3);

	Table->SetRowStruct(FTestStatRow::StaticStruct());
	EXPECT_EQ(Table->GetNumRows(), 3) << "the same struct keeps the rows";
	// The old rows have the layout of the old struct, so changing to another struct empties the
	// table.
	Table->SetRowStruct(FTestOtherRow::StaticStruct());
	EXPECT_EQ(Table->GetNumRows(), 0);
	// The emptied table is usable at once: the next load reads its fields by the new struct.
	EXPECT_EQ(Table->CreateTableFromJSONString(TEXT("[ { \"Name\": \"X\", \"Count\": 4 } ]")).Num(), 0);
	EXPECT_EQ(Table->FindRow<FTestOtherRow>(FName(TEXT("X")), TEXT("test"))->Count, 4);
}

// A struct with a text form of its own (a key) is a JSON string; the object form still reads.
TEST(DataTable, KeysAreJsonStrings)
{
	UDataTable* Table = NewObject<UDataTable>();
	Table->SetRowStruct(FTestKeyRow::StaticStruct());
	// Jump uses the string form and Use the object form, in which the key's name is a field.
	ASSERT_EQ(Table->CreateTableFromJSONString(TEXT("[ { \"Name\": \"Jump\", \"Key\": \"SpaceBar\" }, { \"Name\": \"Use\", \"Key\": { \"keyName\": \"E\" } } ]")).Num(), 0);
	EXPECT_EQ(Table->FindRow<FTestKeyRow>(FName(TEXT("Jump")), TEXT("test"))->Key, EKeys::SpaceBar);
	EXPECT_EQ(Table->FindRow<FTestKeyRow>(FName(TEXT("Use")), TEXT("test"))->Key, EKeys::E);
	// Text left after a key name makes the row a problem; the part that was read is not accepted
	// alone.
	EXPECT_EQ(Table->CreateTableFromJSONString(TEXT("[ { \"Name\": \"Jump\", \"Key\": \"Space Bar\" } ]")).Num(), 1) << "text left over";

	FTestKeyRow Row;
	Row.Key = EKeys::Gamepad_FaceButton_Bottom;
	FString Json;
	// Writing uses the string form too, and the member Key is written as "key", with a lower-case
	// first letter.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Row, Json, 0, 0, 0, nullptr, false));
	EXPECT_EQ(Json, TEXT("{\"key\":\"Gamepad_FaceButton_Bottom\"}"));
}
