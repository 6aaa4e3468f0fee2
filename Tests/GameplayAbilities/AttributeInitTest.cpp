/*
 * Checks how an ability system creates an attribute set, fills it from a data table and changes
 * its values. Each test spawns a pawn in a standalone world, so no replication is involved. The
 * expectations keep base and current value apart, because the set's clamp shapes the current value
 * while the base can stay outside the range.
 */
#include "AbilityTestTypes.h"
#include "TestWorld.h"

#include "Engine/DataTable.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <limits>

TEST(AbilityAttributes, InitStatsMakesTheSetOnceAndReadsItsRowsFromTheTable)
{
	FTestWorld World(NM_Standalone);
	AAbilityTestPawn* Pawn = World.SpawnActor<AAbilityTestPawn>();
	UAbilitySystemComponent* ASC = Pawn->AbilitySystem;
	UDataTable* Table = NewObject<UDataTable>();
	Table->SetRowStruct(FAttributeMetaData::StaticStruct());
	// The call returns a list of problems, so zero means that the rows were read. The OtherSet row
	// shares the attribute name Health and must not affect this set.
	ASSERT_EQ(Table->CreateTableFromJSONString(TEXT(R"([
		{ "Name": "TestAttributeSet.Health", "BaseValue": 50, "MaxValue": 150 },
		{ "Name": "TestAttributeSet.MaxHealth", "BaseValue": 80 },
		{ "Name": "OtherSet.Health", "BaseValue": 7 }
	])")).Num(), 0);

	// Without a table: the set with its defaults.
	const UTestAttributeSet* Set = Cast<UTestAttributeSet>(ASC->InitStats(UTestAttributeSet::StaticClass(), nullptr));
	ASSERT_NE(Set, nullptr);
	EXPECT_EQ(Set->Health.GetBaseValue(), 100.f);
	EXPECT_EQ(Set->GetName(), FString(TEXT("TestAttributeSet")));
	EXPECT_EQ(Set->GetOuter(), Pawn);

	// With one: the same set, its rows applied to base and current value.
	EXPECT_EQ(ASC->InitStats(UTestAttributeSet::StaticClass(), Table), Set);
	// Two InitStats calls for one class still leave a single set, so pointers taken after the
	// first call remain good.
	EXPECT_EQ(ASC->GetSpawnedAttributes().Num(), 1);
	EXPECT_EQ(Set->Health.GetBaseValue(), 50.f);
	EXPECT_EQ(Set->Health.GetCurrentValue(), 50.f);
	EXPECT_EQ(Set->MaxHealth.GetBaseValue(), 80.f);
	EXPECT_EQ(ASC->GetNumericAttribute(UTestAttributeSet::GetHealthAttribute()), 50.f);

	// Base changes go through the set's clamp.
	ASC->SetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute(), -5.f);
	EXPECT_EQ(Set->Health.GetCurrentValue(), 0.f);
	ASC->SetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute(), 95.f);
	// MaxHealth is 80 from the table, so a base of 95 gives a current value of 80, while the base
	// keeps 95.
	EXPECT_EQ(Set->Health.GetCurrentValue(), 80.f);
	EXPECT_EQ(ASC->GetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute()), 95.f);

	// The accessors: through the ability system (clamped), or both values directly.
	UTestAttributeSet* Writable = const_cast<UTestAttributeSet*>(Set);
	Writable->SetHealth(500.f);
	EXPECT_EQ(Writable->GetHealth(), 80.f);
	EXPECT_EQ(Set->Health.GetBaseValue(), 500.f);
	// Unlike SetHealth, the initter writes base and current value without the ability system, so
	// the earlier base of 500 is gone from both.
	Writable->InitHealth(12.f);
	EXPECT_EQ(Set->Health.GetBaseValue(), 12.f);
	EXPECT_EQ(Writable->GetHealth(), 12.f);
	EXPECT_EQ(UTestAttributeSet::GetHealthAttribute().GetAttributeSetClass(), UTestAttributeSet::StaticClass());
	EXPECT_EQ(UTestAttributeSet::GetHealthAttribute().GetName(), FString(TEXT("Health")));

	// No class, no set.
	EXPECT_EQ(ASC->InitStats(TSubclassOf<UAttributeSet>(), Table), nullptr);
}

TEST(AbilityAttributes, ANaNNeverReachesAStoredAttribute)
{
	FTestWorld World(NM_Standalone);
	AAbilityTestPawn* Pawn = World.SpawnActor<AAbilityTestPawn>();
	UAbilitySystemComponent* ASC = Pawn->AbilitySystem;
	const UTestAttributeSet* Set = Cast<UTestAttributeSet>(ASC->InitStats(UTestAttributeSet::StaticClass(), nullptr));
	ASSERT_NE(Set, nullptr);
	// 40 differs from the default of 100, so a rejected write can be told apart from a reset.
	ASC->SetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute(), 40.f);

	// Capturing starts after the valid write, so the message found below comes from the NaN.
	FOutputDeviceCapture Log;
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	ASC->SetNumericAttributeBase(UTestAttributeSet::GetHealthAttribute(), NaN);
	EXPECT_EQ(Set->Health.GetBaseValue(), 40.f);
	EXPECT_EQ(Set->Health.GetCurrentValue(), 40.f);
	EXPECT_TRUE(Log.Contains(TEXT("not a number")));

	// MaxHealth has no clamp: the set's adjustment would let a NaN through; the store does not.
	const FGameplayAttribute MaxHealth = UTestAttributeSet::GetMaxHealthAttribute();
	float Value = NaN;
	// The value is passed by reference and rewritten to what is stored: NaN goes in and 100 comes
	// back.
	MaxHealth.SetNumericValueChecked(Value, const_cast<UTestAttributeSet*>(Set));
	EXPECT_EQ(Set->MaxHealth.GetCurrentValue(), 100.f);
	EXPECT_EQ(Value, 100.f) << "the caller sees the value kept";
}
