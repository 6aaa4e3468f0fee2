/*
 * Registers the enums, the delegate and the structs of the JSON tests with the reflection system,
 * all under one package name. Each struct block hands its members to Builder with their flags, so
 * a member added in the header needs a line here before reflection can see it.
 */
#include "JsonTestTypes.h"

#define JSON_TEST_PACKAGE TEXT("/Script/JsonUtilitiesTests")

IMPLEMENT_QLX_ENUM(EJsonTestColor, JSON_TEST_PACKAGE)
{
	QLX_ENUM_VALUE(Red);
	QLX_ENUM_VALUE(Green);
	QLX_ENUM_VALUE(Blue);
}

// The named form is for an enum inside a namespace: its C++ type contains "::", so a plain
// identifier is passed beside it.
IMPLEMENT_QLX_ENUM_NAMED(EJsonTestLegacy::Type, EJsonTestLegacy, JSON_TEST_PACKAGE, TEXT("EJsonTestLegacy::Type"))
{
	QLX_ENUM_VALUE(First);
	QLX_ENUM_VALUE(Second);
}

IMPLEMENT_QLX_DELEGATE(FJsonTestSignal, JSON_TEST_PACKAGE)

IMPLEMENT_QLX_STRUCT(FJsonTestInner, JSON_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Count), CPF_Edit);
	Builder.Property(QLX_MEMBER(Label));
}

IMPLEMENT_QLX_STRUCT(FJsonTestAll, JSON_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(bEnabled), CPF_Edit);
	Builder.Property(QLX_MEMBER(I8));
	Builder.Property(QLX_MEMBER(I16));
	Builder.Property(QLX_MEMBER(I32), CPF_Edit);
	Builder.Property(QLX_MEMBER(I64));
	Builder.Property(QLX_MEMBER(U8));
	Builder.Property(QLX_MEMBER(U16));
	Builder.Property(QLX_MEMBER(U32));
	Builder.Property(QLX_MEMBER(U64));
	Builder.Property(QLX_MEMBER(F));
	Builder.Property(QLX_MEMBER(D));
	Builder.Property(QLX_MEMBER(Str), CPF_Edit);
	Builder.Property(QLX_MEMBER(Name));
	Builder.Property(QLX_MEMBER(Text));
	Builder.Property(QLX_MEMBER(Color));
	Builder.Property(QLX_MEMBER(Legacy));
	Builder.Property(QLX_MEMBER(Inner));
	Builder.Property(QLX_MEMBER(Numbers));
	Builder.Property(QLX_MEMBER(Inners));
	Builder.Property(QLX_MEMBER(Tags));
	Builder.Property(QLX_MEMBER(Scores));
	Builder.Property(QLX_MEMBER(ById));
	Builder.Property(QLX_MEMBER(ByColor));
	Builder.Property(QLX_MEMBER(Ref));
	Builder.Property(QLX_MEMBER(Kind));
	Builder.Property(QLX_MEMBER(Soft));
	Builder.Property(QLX_MEMBER(Weak));
	Builder.Property(QLX_MEMBER(PlayerID));
	// The only member here with CPF_Transient, which marks values that are not meant to be saved.
	Builder.Property(QLX_MEMBER(Scratch), CPF_Transient);
	Builder.Property(QLX_MEMBER(Signal));
}

IMPLEMENT_QLX_STRUCT(FJsonTestDerived, JSON_TEST_PACKAGE)
{
	// Only the struct's own member is listed; Count and Label are registered with FJsonTestInner.
	Builder.Property(QLX_MEMBER(bExtra));
}
