/*
 * Registers the enums, structs and classes of the tagged property tests with reflection, which is
 * how saving and loading find their members. A member takes part only if it is listed here, and
 * the order of the list is the order of the tags in a stream.
 */
#include "TaggedTestTypes.h"

// Becomes part of stored class paths such as /Script/QLXTaggedTests.TaggedSampleChild. The
// reference test searches saved bytes for that text, so both must change together.
#define TAGGED_TEST_PACKAGE TEXT("/Script/QLXTaggedTests")

// The declared values have gaps: 0, 3 and 7. Sleepy is third in the list but has the value 7, so
// position and value cannot be swapped unnoticed.
IMPLEMENT_QLX_ENUM(ETaggedMood, TAGGED_TEST_PACKAGE)
{
	QLX_ENUM_VALUE(Calm);
	QLX_ENUM_VALUE(Angry);
	QLX_ENUM_VALUE(Sleepy);
}

// -5 and 100000 need a sign and more than 16 bits, unlike the byte-sized enums.
IMPLEMENT_QLX_ENUM(ETaggedWide, TAGGED_TEST_PACKAGE)
{
	QLX_ENUM_VALUE(Low);
	QLX_ENUM_VALUE(High);
}

IMPLEMENT_QLX_ENUM_NAMED(ETaggedOld::Type, ETaggedOld, TAGGED_TEST_PACKAGE, TEXT("ETaggedOld::Type"))
{
	QLX_ENUM_VALUE(First);
	QLX_ENUM_VALUE(Second);
}

IMPLEMENT_QLX_STRUCT(FTaggedInner, TAGGED_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(A));
	Builder.Property(QLX_MEMBER(S));
	Builder.Property(QLX_MEMBER(L));
}

// Lists the same members as FTaggedInner, so that only the struct name can tell the two apart in a
// stream.
IMPLEMENT_QLX_STRUCT(FTaggedLookalike, TAGGED_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(A));
	Builder.Property(QLX_MEMBER(S));
	Builder.Property(QLX_MEMBER(L));
}

IMPLEMENT_QLX_STRUCT(FTaggedNode, TAGGED_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Value));
	// An array of the very struct being registered, which is what lets a tree nest.
	Builder.Property(QLX_MEMBER(Children));
}

IMPLEMENT_QLX_CLASS(UTaggedSample, TAGGED_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(bFlag));
	Builder.Property(QLX_MEMBER(I8));
	Builder.Property(QLX_MEMBER(I16));
	Builder.Property(QLX_MEMBER(I32));
	Builder.Property(QLX_MEMBER(I64));
	Builder.Property(QLX_MEMBER(U8));
	Builder.Property(QLX_MEMBER(U16));
	Builder.Property(QLX_MEMBER(U32));
	Builder.Property(QLX_MEMBER(U64));
	Builder.Property(QLX_MEMBER(F));
	Builder.Property(QLX_MEMBER(D));
	Builder.Property(QLX_MEMBER(Str));
	Builder.Property(QLX_MEMBER(Name));
	Builder.Property(QLX_MEMBER(Text));
	Builder.Property(QLX_MEMBER(Mood));
	Builder.Property(QLX_MEMBER(Wide));
	Builder.Property(QLX_MEMBER(Old));
	Builder.Property(QLX_MEMBER(Inner));
	Builder.Property(QLX_MEMBER(Vec));
	Builder.Property(QLX_MEMBER(Xform));
	Builder.Property(QLX_MEMBER(Ints));
	Builder.Property(QLX_MEMBER(Strs));
	Builder.Property(QLX_MEMBER(Inners));
	Builder.Property(QLX_MEMBER(Tags));
	Builder.Property(QLX_MEMBER(Table));
	Builder.Property(QLX_MEMBER(Ref));
	Builder.Property(QLX_MEMBER(Refs));
	Builder.Property(QLX_MEMBER(Peer));
	Builder.Property(QLX_MEMBER(Kind));
	Builder.Property(QLX_MEMBER(Weak));
	Builder.Property(QLX_MEMBER(Soft));
	Builder.Property(QLX_MEMBER(Tree));
	// Left out of persistent streams, and also skipped on load when a stream names it.
	Builder.Property(QLX_MEMBER(Scratch), CPF_Transient);
	Builder.Property(QLX_MEMBER(Progress), CPF_SaveGame);
}

// Adds no properties; the class differs from its parent only in the default of I32.
IMPLEMENT_QLX_CLASS(UTaggedSampleChild, TAGGED_TEST_PACKAGE, CLASS_None, nullptr) {}

IMPLEMENT_QLX_CLASS(UTaggedVariant, TAGGED_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(I32));
	Builder.Property(QLX_MEMBER(Extra));
	Builder.Property(QLX_MEMBER(Str));
	Builder.Property(QLX_MEMBER(Ints));
	Builder.Property(QLX_MEMBER(Inner));
	Builder.Property(QLX_MEMBER(Mood));
	Builder.Property(QLX_MEMBER(U16));
	// Not transient here, so it is written and meets the transient property of that name in
	// UTaggedSample.
	Builder.Property(QLX_MEMBER(Scratch));
}

// Runs for the class default object as well, so each owner, the default one included, has a Part
// of its own.
UTaggedOwner::UTaggedOwner() { Part = CreateDefaultSubobject<UTaggedSample>(FName(TEXT("Part"))); }

IMPLEMENT_QLX_CLASS(UTaggedOwner, TAGGED_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Part));
}
