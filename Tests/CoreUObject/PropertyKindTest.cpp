/*
 * Tests that a property's kind agrees with the C++ type it was made from and with the class of the
 * property object. The first test creates a property for each listed type and compares kinds; the
 * second walks the reflected properties of UTestObject and compares the kind predicates with the
 * matching casts.
 */
#include "TaggedTestTypes.h"
#include "TestTypes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	template <typename T>
	EPropertyKind KindOf()
	{
		// The property is attached to no class, so the name and the offset 0 do not matter, and
		// the unique_ptr deletes it once the kind has been read.
		std::unique_ptr<FProperty> P(QLX::CreateProperty<T>(FName(TEXT("P")), 0, CPF_None));
		return P->GetKind();
	}

	struct FKindCase
	{
		EPropertyKind Expected;
		EPropertyKind Made;
		const char* Type;
	};

// Variadic because the comma in TMap<FString, int32> would otherwise split the type into two macro
// arguments.
#define KIND_CASE(Kind, ...) FKindCase{EPropertyKind::Kind, KindOf<__VA_ARGS__>(), #__VA_ARGS__}
}

// Every C++ type the layer reflects makes a property of one kind, whose class the kind names.
TEST(PropertyKind, EachReflectedTypeMakesItsKind)
{
	const FKindCase Cases[] = {
		KIND_CASE(Bool, bool),
		KIND_CASE(Int8, int8),
		KIND_CASE(Int16, int16),
		KIND_CASE(Int, int32),
		KIND_CASE(Int64, int64),
		KIND_CASE(Byte, uint8),
		KIND_CASE(Byte, TEnumAsByte<ETaggedOld::Type>),
		KIND_CASE(UInt16, uint16),
		KIND_CASE(UInt32, uint32),
		KIND_CASE(UInt64, uint64),
		KIND_CASE(Float, float),
		KIND_CASE(Double, double),
		KIND_CASE(Enum, ETestColor),
		KIND_CASE(Str, FString),
		KIND_CASE(Name, FName),
		KIND_CASE(Text, FText),
		KIND_CASE(Object, UObject*),
		KIND_CASE(Class, UClass*),
		KIND_CASE(Class, TSubclassOf<UObject>),
		KIND_CASE(WeakObject, TWeakObjectPtr<UObject>),
		KIND_CASE(SoftObject, TSoftObjectPtr<UObject>),
		KIND_CASE(SoftClass, TSoftClassPtr<UObject>),
		KIND_CASE(Interface, TScriptInterface<ITestGreeter>),
		KIND_CASE(Struct, FTestInner),
		KIND_CASE(Struct, FVector),
		KIND_CASE(Array, TArray<int32>),
		KIND_CASE(Set, TSet<FName>),
		KIND_CASE(Map, TMap<FString, int32>),
		KIND_CASE(Delegate, FTestSignal),
		KIND_CASE(MulticastDelegate, FTestBroadcast),
	};
	for (const FKindCase& Case : Cases) EXPECT_EQ(Case.Made, Case.Expected) << Case.Type << " made " << FString(LexToString(Case.Made)).ToUtf8();
}

// The kind groups agree with the class hierarchy that the property objects have.
TEST(PropertyKind, GroupsMatchTheClasses)
{
	for (const FProperty* P : UTestObject::StaticClass()->GetProperties())
	{
		const EPropertyKind Kind = P->GetKind();
		const std::string Name = P->GetName().ToUtf8();
		// Comparing two booleans checks both directions: a kind in the group without the class
		// fails, and so does the class with a kind outside the group.
		EXPECT_EQ(IsNumericKind(Kind), CastField<FNumericProperty>(P) != nullptr) << Name;
		EXPECT_EQ(IsObjectKind(Kind), CastField<FObjectPropertyBase>(P) != nullptr) << Name;
		EXPECT_EQ(Kind == EPropertyKind::Struct, CastField<FStructProperty>(P) != nullptr) << Name;
		EXPECT_EQ(Kind == EPropertyKind::Array, CastField<FArrayProperty>(P) != nullptr) << Name;
		EXPECT_EQ(Kind == EPropertyKind::Map, CastField<FMapProperty>(P) != nullptr) << Name;
	}
	EXPECT_TRUE(IsUnsignedKind(EPropertyKind::Byte));
	EXPECT_FALSE(IsUnsignedKind(EPropertyKind::Int8));
	EXPECT_FALSE(IsIntegerKind(EPropertyKind::Double));
	EXPECT_TRUE(IsIntegerKind(EPropertyKind::UInt64));
}
