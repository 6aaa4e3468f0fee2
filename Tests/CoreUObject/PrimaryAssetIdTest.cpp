/*
 * Tests the two-part asset id, written as type and name with a colon between them, in text
 * parsing, as a map key, through reflection and over a net archive. The parse and net tests run a
 * table of rows through one loop. Parsing gives either a whole id or the empty one, and a
 * truncated read is reported by the archive's error flag.
 */
#include "UObject/PrimaryAssetId.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PrimaryAssetId, ParsesAtTheFirstColonAndPrintsBack)
{
	// The first colon splits the text, so "A:B:C" is type A with name B:C. Spaces are kept as part
	// of the names. An empty part, or the word None on either side, makes the whole id invalid.
	const struct
	{
		const TCHAR* Text;
		bool bValid;
		// Null in the invalid rows, so the loop may read Type and Name only when bValid is set.
		const TCHAR* Type;
		const TCHAR* Name;
	} Rows[] = {
		{TEXT("A:B"), true, TEXT("A"), TEXT("B")},
		{TEXT("A:B:C"), true, TEXT("A"), TEXT("B:C")},
		{TEXT("Map:Level_3"), true, TEXT("Map"), TEXT("Level_3")},
		{TEXT(" A : B "), true, TEXT(" A "), TEXT(" B ")},
		{TEXT("NoColon"), false, nullptr, nullptr},
		{TEXT(":B"), false, nullptr, nullptr},
		{TEXT("A:"), false, nullptr, nullptr},
		{TEXT(":"), false, nullptr, nullptr},
		{TEXT(""), false, nullptr, nullptr},
		{TEXT("None:B"), false, nullptr, nullptr},
		{TEXT("A:None"), false, nullptr, nullptr},
	};
	for (const auto& Row : Rows)
	{
		const FString Text(Row.Text);
		const FPrimaryAssetId Id = FPrimaryAssetId::FromString(Text);
		// The string constructor and FromString must agree on refused text as well.
		EXPECT_EQ(FPrimaryAssetId(Text), Id) << Text;
		EXPECT_EQ(Id.IsValid(), Row.bValid) << Text;
		if (Row.bValid)
		{
			EXPECT_EQ(Id.PrimaryAssetType, FPrimaryAssetType(FName(Row.Type))) << Text;
			EXPECT_EQ(Id.PrimaryAssetName, FName(Row.Name)) << Text;
			EXPECT_EQ(Id.ToString(), Text) << Text;
		}
		else
		{
			EXPECT_EQ(Id, FPrimaryAssetId()) << Text << ": no half-parsed id";
			EXPECT_TRUE(Id.ToString().IsEmpty()) << Text;
		}
	}

	// Half-set ids built by hand are invalid and print as nothing.
	EXPECT_FALSE(FPrimaryAssetId(FName(TEXT("A")), NAME_None).IsValid());
	// The type is missing here and the name is set, yet nothing at all is printed, not even the
	// half that exists.
	EXPECT_TRUE(FPrimaryAssetId(FPrimaryAssetType(), FName(TEXT("B"))).ToString().IsEmpty());
	EXPECT_FALSE(FPrimaryAssetType().IsValid());
	EXPECT_TRUE(FPrimaryAssetType(FName(TEXT("Weapon"))).IsValid());
	EXPECT_EQ(FPrimaryAssetType(FName(TEXT("Weapon"))).GetName(), FName(TEXT("Weapon")));
}

TEST(PrimaryAssetId, KeysAMapByTypeAndName)
{
	const FPrimaryAssetId Sword(FName(TEXT("Weapon")), FName(TEXT("Sword")));
	const FPrimaryAssetId SwordSkin(FName(TEXT("Skin")), FName(TEXT("Sword")));
	const FPrimaryAssetId Axe(FName(TEXT("Weapon")), FName(TEXT("Axe")));
	// Sword and SwordSkin share the name, Sword and Axe share the type, so equality has to compare
	// both parts.
	EXPECT_NE(Sword, SwordSkin);
	EXPECT_NE(Sword, Axe);
	EXPECT_EQ(Sword, FPrimaryAssetId(FString(TEXT("Weapon:Sword"))));

	TMap<FPrimaryAssetId, int32> Costs;
	Costs.Add(Sword, 1);
	Costs.Add(SwordSkin, 2);
	Costs.Add(Axe, 3);
	// This id is parsed separately but must hash and compare like Sword: it replaces the value 1
	// with 4, and the map stays at three entries.
	Costs.Add(FPrimaryAssetId::FromString(TEXT("Weapon:Sword")), 4);
	EXPECT_EQ(Costs.Num(), 3);
	EXPECT_EQ(Costs.FindRef(Sword), 4);
	EXPECT_EQ(Costs.FindRef(SwordSkin), 2);
	EXPECT_EQ(Costs.FindRef(Axe), 3);
	// Find shows a missing key as null, where FindRef would return a default value of 0 that looks
	// like a cost.
	EXPECT_EQ(Costs.Find(FPrimaryAssetId::FromString(TEXT("Weapon:Bow"))), nullptr);

	TMap<FPrimaryAssetType, int32> Kinds;
	Kinds.Add(FName(TEXT("Weapon")), 1);
	Kinds.Add(FName(TEXT("Skin")), 2);
	EXPECT_EQ(Kinds.FindRef(Sword.PrimaryAssetType), 1);
}

TEST(PrimaryAssetId, ReflectedInTheCorePackage)
{
	UScriptStruct* Id = FindStructByName(TEXT("/Script/CoreUObject.PrimaryAssetId"));
	UScriptStruct* Type = FindStructByName(TEXT("/Script/CoreUObject.PrimaryAssetType"));
	// Lookup by path must return the very object that StaticStruct gives, not a second description
	// of the type.
	ASSERT_EQ(Id, FPrimaryAssetId::StaticStruct());
	ASSERT_EQ(Type, FPrimaryAssetType::StaticStruct());

	// The type part is a struct of its own with one Name field, while the asset name is a plain
	// name property. The export text below shows the same nesting.
	const FStructProperty* TypeProp = CastField<FStructProperty>(Id->FindPropertyByName(FName(TEXT("PrimaryAssetType"))));
	ASSERT_NE(TypeProp, nullptr);
	EXPECT_EQ(TypeProp->Struct, Type);
	ASSERT_NE(Id->FindPropertyByName(FName(TEXT("PrimaryAssetName"))), nullptr);
	EXPECT_EQ(Id->FindPropertyByName(FName(TEXT("PrimaryAssetName")))->GetID(), FName(TEXT("NameProperty")));
	ASSERT_NE(Type->FindPropertyByName(FName(TEXT("Name"))), nullptr);
	EXPECT_EQ(Type->FindPropertyByName(FName(TEXT("Name")))->GetID(), FName(TEXT("NameProperty")));

	FString Text;
	const FPrimaryAssetId Sword = FPrimaryAssetId::FromString(TEXT("Weapon:Sword"));
	Id->ExportText(Text, &Sword, nullptr, nullptr, PPF_None);
	EXPECT_EQ(Text, TEXT("(PrimaryAssetType=(Name=\"Weapon\"),PrimaryAssetName=\"Sword\")"));
}

TEST(PrimaryAssetId, NetRoundTripCarriesBothNamesAsText)
{
	const FPrimaryAssetId Rows[] = {
		FPrimaryAssetId::FromString(TEXT("Weapon:Sword")),
		FPrimaryAssetId::FromString(TEXT("Map:Level_3")),
		FPrimaryAssetId(),
	};
	for (const FPrimaryAssetId& Row : Rows)
	{
		// The operator and the reflected properties write the same bytes.
		FPrimaryAssetId Source = Row;
		TArray<uint8> ByOperator, ByProperties;
		FMemoryWriter OpWriter(ByOperator);
		// The net flag is set on each writer and reader in this test, since the form of a name
		// depends on it and both sides must agree.
		OpWriter.SetIsNetArchive(true);
		OpWriter << Source;
		FMemoryWriter PropWriter(ByProperties);
		PropWriter.SetIsNetArchive(true);
		FPrimaryAssetId::StaticStruct()->NetSerializeItem(PropWriter, &Source);
		ASSERT_FALSE(OpWriter.IsError());
		EXPECT_EQ(ByOperator, ByProperties) << Row.ToString();

		// Each name is a string field (length with the zero, then the text), not a table index.
		const auto FieldSize = [](FName N) { return 4 + N.ToString().Len() + 1; };
		// Weapon:Sword takes 4 + 6 + 1 and 4 + 5 + 1 bytes, 21 in all. The empty id is not empty
		// on the wire: both its names travel as the text None, 9 bytes each.
		EXPECT_EQ(ByOperator.Num(), FieldSize(Row.PrimaryAssetType.GetName()) + FieldSize(Row.PrimaryAssetName)) << Row.ToString();
		const FString Type = Row.PrimaryAssetType.GetName().ToString();
		// Starts after the 4-byte length and leaves out the closing zero.
		EXPECT_EQ(0, std::memcmp(ByOperator.GetData() + 4, TCHAR_TO_UTF8(*Type), static_cast<size_t>(Type.Len())));

		// Starts from a different value, so the row with the empty id passes only if reading
		// overwrites both names.
		FPrimaryAssetId Copy = FPrimaryAssetId::FromString(TEXT("Other:Value"));
		FMemoryReader Reader(ByOperator);
		Reader.SetIsNetArchive(true);
		Reader << Copy;
		EXPECT_FALSE(Reader.IsError());
		EXPECT_EQ(Copy, Row) << Row.ToString();

		// One byte less cuts into the second name, whose stated length then exceeds what is left.
		TArray<uint8> Short(ByOperator.GetData(), ByOperator.Num() - 1);
		FMemoryReader ShortReader(Short);
		ShortReader.SetIsNetArchive(true);
		FPrimaryAssetId Partial;
		ShortReader << Partial;
		EXPECT_TRUE(ShortReader.IsError()) << Row.ToString();
	}
}
