/*
 * Checks how objects are saved as streams of named tags and read back, from plain round trips to
 * filters, object references, mismatched tags and damaged input. Most tests change a few members
 * of a UTaggedSample, pass it to Save, list the written tags with TagNames and Load the bytes into
 * a fresh object. Saving compares with the class defaults, so a tag is expected only where a value
 * differs, and loading must leave untagged properties as they were. Malformed streams are cut from
 * saved bytes or put together by hand, with FTagWriter or a memory writer.
 */
#include "TaggedTestTypes.h"

#include "Serialization/ObjectAndNameAsStringProxyArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
	// Setup runs on the proxy before anything is serialized, so a test can switch on filters such
	// as no-delta. A failed save is reported but the bytes are still returned, because a gtest
	// ASSERT cannot be used in a function that returns a value.
	TArray<uint8> Save(UObject* Object, TFunction<void(FArchive&)> Setup = nullptr)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes, true);
		FObjectAndNameAsStringProxyArchive Ar(Writer, true);
		if (Setup) Setup(Ar);
		Object->Serialize(Ar);
		EXPECT_FALSE(Ar.IsError());
		return Bytes;
	}

	// True when the whole stream was read without an error.
	bool Load(const TArray<uint8>& Bytes, UObject* Object, bool bLoadIfFindFails = true)
	{
		FMemoryReader Reader(Bytes, true);
		FObjectAndNameAsStringProxyArchive Ar(Reader, bLoadIfFindFails);
		Object->Serialize(Ar);
		return !Ar.IsError();
	}

	// Reads the documented layout independently of the code under test: the
	// top-level tag names of one stream, or false when the layout does not hold.
	bool TagNames(const TArray<uint8>& Bytes, TArray<FString>& OutNames, int32* OutEnd = nullptr)
	{
		int64 Pos = 0;
		auto Need = [&](int64 N) { return Pos + N <= Bytes.Num(); };
		auto ReadInt = [&](int32& V) {
			if (!Need(4)) return false;
			std::memcpy(&V, Bytes.GetData() + Pos, 4);
			Pos += 4;
			return true;
		};
		// The stored length counts the closing zero, so "I32" has length 4 and Len - 1 characters
		// are kept. Zero and negative lengths are refused, which limits this parser to names
		// stored one byte per character.
		auto ReadName = [&](FString& Out) {
			int32 Len = 0;
			if (!ReadInt(Len) || Len <= 0 || !Need(Len)) return false;
			Out = FString(std::string(reinterpret_cast<const char*>(Bytes.GetData() + Pos), static_cast<size_t>(Len - 1)));
			Pos += Len;
			return true;
		};
		for (;;)
		{
			FString Name;
			if (!ReadName(Name)) return false;
			// Ends at the first terminator without asking for the end of the array, so further
			// streams may follow.
			if (Name == TEXT("None")) break;
			if (!Need(1)) return false;
			const uint8 Kind = Bytes[static_cast<int32>(Pos++)];
			int32 Size = 0, Index = 0;
			if (!ReadInt(Size) || !ReadInt(Index)) return false;
			FString TypeName;
			// These two kinds carry a type name between the index and the value. It is not counted
			// in Size.
			if ((Kind == 12 || Kind == 22) && !ReadName(TypeName)) return false;
			// Kinds 23 and 24 have one more byte here and kind 25 has two, also outside Size. The
			// step has no bounds check of its own: the Need(Size) below starts from the advanced
			// position and covers these bytes too.
			if (Kind >= 23 && Kind <= 25) Pos += Kind == 25 ? 2 : 1;
			if (Size < 0 || !Need(Size)) return false;
			Pos += Size;
			OutNames.Add(Name);
		}
		if (OutEnd) *OutEnd = static_cast<int32>(Pos);
		return true;
	}

	// For streams expected to be well formed: a broken layout fails the test here, and the names
	// read up to that point are still returned.
	TArray<FString> TagNames(const TArray<uint8>& Bytes)
	{
		TArray<FString> Names;
		EXPECT_TRUE(TagNames(Bytes, Names));
		return Names;
	}

	// The name "None" as a length-prefixed string: 5 counts four letters and the closing zero,
	// giving 9 bytes in all. It is the entire stream of an object without differences.
	const TArray<uint8> Terminator = {5, 0, 0, 0, 'N', 'o', 'n', 'e', 0};

	// Every property of A and B alike, except those named.
	void ExpectSameExcept(const UObject* A, const UObject* B, std::initializer_list<const TCHAR*> Except, const char* Context)
	{
		for (FProperty* P : A->GetClass()->GetProperties())
		{
			bool bSkip = false;
			for (const TCHAR* Name : Except) bSkip |= P->GetName() == Name;
			if (bSkip) continue;
			EXPECT_TRUE(P->Identical_InContainer(A, B)) << Context << ": " << TCHAR_TO_UTF8(*P->GetName());
		}
	}

	// A name is given when a test needs a known path, such as /Engine/Transient.TaggedFound;
	// otherwise the object is named automatically.
	UTaggedSample* NewSample(const TCHAR* Name = nullptr)
	{
		return Name ? NewObject<UTaggedSample>(GetTransientPackage(), FName(Name)) : NewObject<UTaggedSample>();
	}
}

// Each kind alone differs from the defaults: only its tag is written, and it comes back whole.
TEST(TaggedProperties, RoundTripOfEveryKind)
{
	struct FRow
	{
		const TCHAR* Property;
		void (*Change)(UTaggedSample*);
	};
	// Static because the lambdas in the table become plain function pointers and so cannot capture
	// a local variable.
	static UObject* const Target = NewObject<UTaggedSample>(GetTransientPackage(), FName(TEXT("TaggedRefTarget")));
	// One row for each persistent property of UTaggedSample, 33 in all. The table is kept by hand,
	// so a property added to the class needs a row here to be covered.
	const FRow Rows[] = {
		{TEXT("bFlag"), [](UTaggedSample* O) { O->bFlag = false; }},
		{TEXT("I8"), [](UTaggedSample* O) { O->I8 = -128; }},
		{TEXT("I16"), [](UTaggedSample* O) { O->I16 = -32768; }},
		{TEXT("I32"), [](UTaggedSample* O) { O->I32 = MIN_int32; }},
		{TEXT("I64"), [](UTaggedSample* O) { O->I64 = MAX_int64; }},
		{TEXT("U8"), [](UTaggedSample* O) { O->U8 = 255; }},
		{TEXT("U16"), [](UTaggedSample* O) { O->U16 = 65535; }},
		{TEXT("U32"), [](UTaggedSample* O) { O->U32 = MAX_uint32; }},
		{TEXT("U64"), [](UTaggedSample* O) { O->U64 = MAX_uint64; }},
		{TEXT("F"), [](UTaggedSample* O) { O->F = -1.0e-30f; }},
		{TEXT("D"), [](UTaggedSample* O) { O->D = 1.0 / 3.0; }},
		{TEXT("Str"), [](UTaggedSample* O) { O->Str = TEXT("Gr\u00FC\u00DFe \u2603"); }},
		{TEXT("Name"), [](UTaggedSample* O) { O->Name = FName(TEXT("Weapon_7")); }},
		{TEXT("Text"), [](UTaggedSample* O) { O->Text = FText::FromString(TEXT("shown")); }},
		{TEXT("Mood"), [](UTaggedSample* O) { O->Mood = ETaggedMood::Sleepy; }},
		{TEXT("Wide"), [](UTaggedSample* O) { O->Wide = ETaggedWide::High; }},
		{TEXT("Old"), [](UTaggedSample* O) { O->Old = ETaggedOld::Second; }},
		{TEXT("Inner"), [](UTaggedSample* O) { O->Inner = {9, TEXT("changed"), {4, 5}}; }},
		{TEXT("Vec"), [](UTaggedSample* O) { O->Vec = FVector(-1.f, 0.f, 1.e9f); }},
		{TEXT("Xform"), [](UTaggedSample* O) { O->Xform = FTransform(FQuat(0.f, 0.f, 0.7071068f, 0.7071068f), FVector(5.f, 6.f, 7.f), FVector(2.f)); }},
		{TEXT("Ints"), [](UTaggedSample* O) { O->Ints = {}; }},
		{TEXT("Strs"), [](UTaggedSample* O) { O->Strs = {TEXT("a"), TEXT(""), TEXT("\u00E9")}; }},
		{TEXT("Inners"), [](UTaggedSample* O) { O->Inners = {FTaggedInner(), {2, TEXT("x"), {1}}}; }},
		{TEXT("Tags"), [](UTaggedSample* O) { O->Tags = {FName(TEXT("Red")), FName(TEXT("Blue_2"))}; }},
		{TEXT("Table"), [](UTaggedSample* O) { O->Table.Add(TEXT("k"), {3, TEXT("v"), {}}); O->Table.Add(TEXT("j"), FTaggedInner()); }},
		{TEXT("Ref"), [](UTaggedSample* O) { O->Ref = Target; }},
		{TEXT("Refs"), [](UTaggedSample* O) { O->Refs = {Target, nullptr, Target}; }},
		{TEXT("Peer"), [](UTaggedSample* O) { O->Peer = static_cast<UTaggedSample*>(Target); }},
		{TEXT("Kind"), [](UTaggedSample* O) { O->Kind = UTaggedSampleChild::StaticClass(); }},
		{TEXT("Weak"), [](UTaggedSample* O) { O->Weak = Target; }},
		{TEXT("Soft"), [](UTaggedSample* O) { O->Soft = FSoftObjectPath(FString(TEXT("/Game/Maps/Arena.Arena"))); }},
		{TEXT("Tree"), [](UTaggedSample* O) { O->Tree.Children = {{1, {}}, {2, {{3, {}}}}}; }},
		{TEXT("Progress"), [](UTaggedSample* O) { O->Progress = 42; }},
	};
	const UTaggedSample* Defaults = GetDefault<UTaggedSample>();
	for (const FRow& Row : Rows)
	{
		const std::string Context = TCHAR_TO_UTF8(Row.Property);
		UTaggedSample* Source = NewSample();
		Row.Change(Source);
		const FProperty* P = UTaggedSample::StaticClass()->FindPropertyByName(FName(Row.Property));
		ASSERT_NE(P, nullptr) << Context;
		// Guards the row itself: a change that happened to equal the default would write no tag
		// and test nothing.
		ASSERT_FALSE(P->Identical_InContainer(Source, Defaults)) << Context;

		const TArray<uint8> Bytes = Save(Source);
		// Exactly one name, so the other properties were recognised as equal to their defaults.
		EXPECT_EQ(TagNames(Bytes), TArray<FString>{FString(Row.Property)}) << Context;

		UTaggedSample* Copy = NewSample();
		ASSERT_TRUE(Load(Bytes, Copy)) << Context;
		// Compares every property, not just the changed one, so a value landing in the wrong
		// member is caught as well.
		ExpectSameExcept(Copy, Source, {}, Context.c_str());
	}
}

TEST(TaggedProperties, DefaultsTransientAndFilters)
{
	// All defaults: nothing but the terminator, and applying it changes nothing.
	UTaggedSample* Plain = NewSample();
	EXPECT_EQ(Save(Plain), Terminator);
	UTaggedSample* Target = NewSample();
	Target->I32 = 99;
	EXPECT_TRUE(Load(Terminator, Target));
	// 99 is not the default 3: a missing tag means "leave alone", not "reset to default".
	EXPECT_EQ(Target->I32, 99);

	// A transient property is never written, and a target keeps its own.
	UTaggedSample* Source = NewSample();
	Source->Scratch = 500;
	EXPECT_EQ(Save(Source), Terminator);

	// Against the class defaults of the object's own class.
	UTaggedSampleChild* Child = NewObject<UTaggedSampleChild>();
	// The child's constructor sets I32 to 30. That differs from the parent's default of 3, yet
	// nothing is written, because the child's own defaults are the ones compared with.
	EXPECT_EQ(Save(Child), Terminator);
	// The reverse case: 3 is the parent's default but differs from the child's 30, so it has to be
	// written.
	Child->I32 = 3;
	EXPECT_EQ(TagNames(Save(Child)), TArray<FString>{FString(TEXT("I32"))});

	// No-delta writes every persistent property; the save-game filter only the flagged ones.
	Source->Progress = 1;
	// I32 now differs from its default too, so the save-game check below shows that a difference
	// alone does not get a property past that filter.
	Source->I32 = 8;
	const TArray<FString> All = TagNames(Save(Source, [](FArchive& Ar) { Ar.SetNoDelta(true); }));
	int32 Persistent = 0;
	// Counted from the reflected properties rather than written as a number, so the check follows
	// the class as it grows.
	for (FProperty* P : UTaggedSample::StaticClass()->GetProperties()) Persistent += P->HasAnyPropertyFlags(CPF_Transient) ? 0 : 1;
	EXPECT_EQ(All.Num(), Persistent);
	EXPECT_FALSE(All.Contains(FString(TEXT("Scratch"))));
	EXPECT_EQ(TagNames(Save(Source, [](FArchive& Ar) { Ar.SetIsSaveGame(true); })), TArray<FString>{FString(TEXT("Progress"))});

	// Not persistent: transient properties travel too.
	TArray<uint8> Bytes;
	// The second argument makes the writer non-persistent. Scratch still holds 500 against a
	// default of 11, so it differs and gets a tag.
	FMemoryWriter Writer(Bytes, false);
	FObjectAndNameAsStringProxyArchive Ar(Writer, true);
	Source->Serialize(Ar);
	EXPECT_TRUE(TagNames(Bytes).Contains(FString(TEXT("Scratch"))));
}

TEST(TaggedProperties, ObjectReferencesFoundLoadedOrNull)
{
	UTaggedSample* Found = NewSample(TEXT("TaggedFound"));
	UTaggedSample* Source = NewSample();
	Source->Ref = Found;
	Source->Peer = Found;
	const TArray<uint8> Bytes = Save(Source);

	UTaggedSample* Copy = NewSample();
	ASSERT_TRUE(Load(Bytes, Copy));
	EXPECT_EQ(Copy->Ref, Found);
	EXPECT_EQ(Copy->Peer, Found);

	// Not in memory: loaded from its path when allowed, else null.
	static int32 LoaderCalls = 0;
	RegisterObjectLoader([](UClass*, const FString& Path) -> UObject* {
		// Any other path yields null, which the case of the missing object further down depends
		// on.
		if (!Path.Equals(TEXT("/Game/Tagged/Loadable.Loadable"), ESearchCase::CaseSensitive)) return nullptr;
		++LoaderCalls;
		UPackage* Package = CreatePackage(TEXT("/Game/Tagged/Loadable"));
		UObject* Existing = StaticFindObjectFast(nullptr, Package, FName(TEXT("Loadable")));
		return Existing ? Existing : NewObject<UTaggedSample>(Package, FName(TEXT("Loadable")));
	});
	UPackage* Package = CreatePackage(TEXT("/Game/Tagged/Loadable"));
	UTaggedSample* Loadable = NewObject<UTaggedSample>(Package, FName(TEXT("Loadable")));
	Source->Ref = Loadable;
	const TArray<uint8> Saved = Save(Source);
	// Renaming takes the object off the saved path while keeping it alive. A lookup by path now
	// fails, and the old pointer can still be compared with whatever gets loaded.
	ASSERT_TRUE(Loadable->Rename(TEXT("LoadableGone")));

	UTaggedSample* NoLoad = NewSample();
	// Ref starts out non-null, so a null afterwards must come from the read and not from the
	// default.
	NoLoad->Ref = Found;
	ASSERT_TRUE(Load(Saved, NoLoad, false));
	EXPECT_EQ(NoLoad->Ref, nullptr);
	EXPECT_EQ(LoaderCalls, 0);

	UTaggedSample* WithLoad = NewSample();
	ASSERT_TRUE(Load(Saved, WithLoad, true));
	ASSERT_NE(WithLoad->Ref, nullptr);
	EXPECT_EQ(LoaderCalls, 1);
	EXPECT_EQ(WithLoad->Ref->GetPathName(), FString(TEXT("/Game/Tagged/Loadable.Loadable")));
	// The loader made a new object at the old path; getting the renamed one back would mean the
	// path was not what identified it.
	EXPECT_NE(WithLoad->Ref, Loadable);

	// A path that resolves to nothing, or to an object of the wrong class, is null; the read goes on.
	UObject* Plain = NewObject<UObject>(GetTransientPackage(), FName(TEXT("TaggedPlainObject")));
	Source->Ref = Plain;
	Source->Peer = nullptr;
	TArray<uint8> Mixed = Save(Source);
	// After the rename neither the lookup nor the loader knows the saved path, even though loading
	// is allowed.
	ASSERT_TRUE(Plain->Rename(TEXT("TaggedPlainGone")));
	UTaggedSample* Missing = NewSample();
	Missing->Ref = Found;
	ASSERT_TRUE(Load(Mixed, Missing));
	EXPECT_EQ(Missing->Ref, nullptr);

	Source->Ref = nullptr;
	Source->Peer = Found;
	Source->Kind = UTaggedSampleChild::StaticClass();
	TArray<uint8> Typed = Save(Source);
	// Point Peer at a plain object and Kind at an unrelated class, keeping the lengths.
	// A shorter path is padded with zeros, where the string reader stops.
	auto Replace = [&](std::string From, std::string To) {
		ASSERT_LE(To.size(), From.size());
		To.resize(From.size(), '\0');
		int32 Hits = 0;
		for (int32 i = 0; i + static_cast<int32>(From.size()) <= Typed.Num(); ++i)
			if (std::memcmp(Typed.GetData() + i, From.data(), From.size()) == 0) std::memcpy(Typed.GetData() + i, To.data(), To.size()), ++Hits;
		// Exactly one hit shows that the path was in the stream and that nothing else was changed.
		// A failed ASSERT only leaves this lambda, not the test.
		ASSERT_EQ(Hits, 1) << From;
	};
	// The object must exist under this path, so that Peer is refused for its class and not because
	// nothing was found.
	NewObject<UObject>(GetTransientPackage(), FName(TEXT("TaggedOther")));
	Replace("/Engine/Transient.TaggedFound", "/Engine/Transient.TaggedOther");
	Replace("/Script/QLXTaggedTests.TaggedSampleChild", "/Script/QLXTaggedTests.TaggedVariant");
	UTaggedSample* Retyped = NewSample();
	// Both members start non-null, so the nulls expected below are results of the read.
	Retyped->Peer = Found;
	Retyped->Kind = UTaggedSample::StaticClass();
	Load(Typed, Retyped);
	EXPECT_EQ(Retyped->Peer, nullptr);
	// The stored class itself, not only what TSubclassOf lets through.
	EXPECT_EQ(CastField<FClassProperty>(UTaggedSample::StaticClass()->FindPropertyByName(FName(TEXT("Kind"))))->GetObjectPropertyValue_InContainer(Retyped), nullptr);
}

// A reference to the object's own default subobject is no difference; the target keeps its own.
TEST(TaggedProperties, OwnSubobjectsStayOwn)
{
	UTaggedOwner* Source = NewObject<UTaggedOwner>();
	ASSERT_NE(Source->Part, nullptr);
	ASSERT_EQ(Source->Part->GetOuter(), Source);
	// Part points to a different object than the Part of the class default object, so comparing
	// bare pointers would have written a tag here.
	EXPECT_EQ(Save(Source), Terminator);

	UTaggedOwner* Target = NewObject<UTaggedOwner>();
	UTaggedSample* TargetPart = Target->Part;
	// With no Part tag in the stream, Target is not pointed at a subobject that belongs to Source.
	ASSERT_TRUE(Load(Save(Source), Target));
	EXPECT_EQ(Target->Part, TargetPart);

	// Anything else it refers to is written as usual.
	UTaggedSample* Elsewhere = NewSample(TEXT("TaggedElsewhere"));
	Source->Part = Elsewhere;
	EXPECT_EQ(TagNames(Save(Source)), TArray<FString>{FString(TEXT("Part"))});
	ASSERT_TRUE(Load(Save(Source), Target));
	EXPECT_EQ(Target->Part, Elsewhere);
}

// Streams of several objects follow each other and are read back one after the other.
TEST(TaggedProperties, SeveralObjectsInOneStream)
{
	UTaggedSample* A = NewSample();
	A->I32 = 1;
	A->Str = TEXT("first");
	// B stays at its defaults and adds only a 9-byte terminator between the two other streams.
	UTaggedSample* B = NewSample();
	UTaggedSample* C = NewSample();
	C->Ints = {7, 8, 9};
	TArray<uint8> Bytes;
	{
		FMemoryWriter Writer(Bytes, true);
		FObjectAndNameAsStringProxyArchive Ar(Writer, true);
		A->Serialize(Ar);
		B->Serialize(Ar);
		C->Serialize(Ar);
	}
	TArray<FString> First;
	int32 End = 0;
	ASSERT_TRUE(TagNames(Bytes, First, &End));
	// Tags come in the order the properties were registered. The extra parentheses keep the macro
	// from splitting its arguments at the commas inside the braces.
	EXPECT_EQ(First, (TArray<FString>{FString(TEXT("I32")), FString(TEXT("Str"))}));

	UTaggedSample* A2 = NewSample();
	UTaggedSample* B2 = NewSample();
	// A value other than the default, to show that B's empty stream leaves its target untouched.
	B2->I32 = 77;
	UTaggedSample* C2 = NewSample();
	FMemoryReader Reader(Bytes, true);
	FObjectAndNameAsStringProxyArchive Ar(Reader, true);
	A2->Serialize(Ar);
	// The first read must stop right behind its own terminator, at the place TagNames found
	// independently; otherwise the next object would start in the wrong spot.
	EXPECT_EQ(Reader.Tell(), End);
	B2->Serialize(Ar);
	C2->Serialize(Ar);
	EXPECT_FALSE(Ar.IsError());
	EXPECT_TRUE(Reader.AtEnd());
	EXPECT_EQ(A2->I32, 1);
	EXPECT_EQ(B2->I32, 77);
	EXPECT_EQ(C2->Ints, (TArray<int32>{7, 8, 9}));
	// The next read finds nothing: an error, and the object is left alone.
	UTaggedSample* D = NewSample();
	D->I32 = 5;
	D->Serialize(Ar);
	EXPECT_TRUE(Ar.IsError());
	EXPECT_EQ(D->I32, 5);
}

// Unknown names and other kinds under a known name are skipped by their size.
TEST(TaggedProperties, UnknownAndMismatchedTagsAreSkipped)
{
	UTaggedVariant* Variant = NewObject<UTaggedVariant>();
	Variant->I32 = 2.5f;
	Variant->Extra = 9;
	Variant->Str = TEXT("kept");
	Variant->Ints = {1.5f};
	Variant->Inner.A = 77;
	Variant->Mood = ETaggedOld::Second;
	Variant->U16 = -3;
	Variant->Scratch = 4;
	const TArray<uint8> Bytes = Save(Variant);
	// All eight properties were moved off their defaults, so each one really appears in the
	// stream.
	EXPECT_EQ(TagNames(Bytes).Num(), 8);

	UTaggedSample* Sample = NewSample();
	ASSERT_TRUE(Load(Bytes, Sample));
	EXPECT_TRUE(Sample->Str.Equals(TEXT("kept"), ESearchCase::CaseSensitive));
	// Only Str matches in name and type. Scratch is an int32 on both sides, but it is transient in
	// UTaggedSample, so the incoming 4 is dropped and 11 remains.
	ExpectSameExcept(Sample, GetDefault<UTaggedSample>(), {TEXT("Str")}, "variant");
}

namespace
{
	// Builds streams by hand in the documented layout.
	struct FTagWriter
	{
		TArray<uint8> Bytes;
		// Writes into Bytes of the same object, so Bytes has to be declared, and thereby
		// constructed, first.
		FMemoryWriter Writer{Bytes};

		FTagWriter& Name(const TCHAR* Text)
		{
			FString S(Text);
			Writer << S;
			return *this;
		}
		// Size and Index are written as given and not checked against what follows, which lets a
		// row state false ones. A type name or element kind has to be added by the caller.
		FTagWriter& Tag(const TCHAR* PropertyName, uint8 Kind, int32 Size, int32 Index = 0)
		{
			Name(PropertyName);
			Writer << Kind << Size << Index;
			return *this;
		}
		template <typename T>
		FTagWriter& Put(T Value)
		{
			Writer << Value;
			return *this;
		}
		// Returns the writer itself, so a row can copy Bytes out of the temporary before the full
		// expression ends and destroys it.
		FTagWriter& End() { return Name(TEXT("None")); }
	};
	constexpr uint8 KindInt = 4;
	constexpr uint8 KindStr = 13;
	constexpr uint8 KindStruct = 22;
	constexpr uint8 KindArray = 23;
}

TEST(TaggedProperties, CraftedStreams)
{
	struct FRow
	{
		const char* Name;
		TArray<uint8> Bytes;
		bool bError;
		int32 I32;				 // expected afterwards (from 3)
		TArray<int32> Ints;		 // expected afterwards (from {1, 2})
	};
	const TArray<int32> Kept = {1, 2};
	TArray<FRow> Rows;
	Rows.Add({"plain values", FTagWriter().Tag(TEXT("I32"), KindInt, 4).Put(int32(10)).End().Bytes, false, 10, Kept});
	// I32 needs 4 of its 8 bytes, so its value is dropped and it stays 3. Ints then reads
	// correctly, which shows that the skip went by the size: 4 bytes of count and 4 for the single
	// 6, with the element kind byte not counted.
	Rows.Add({"value shorter than its size is skipped",
			  FTagWriter().Tag(TEXT("I32"), KindInt, 8).Put(int32(10)).Put(int32(11)).Tag(TEXT("Ints"), KindArray, 8).Put(uint8(KindInt)).Put(int32(1)).Put(int32(6)).End().Bytes,
			  false, 3, {6}});
	// After the 2 stated bytes only 2 remain, too few for the next name's length, hence the error.
	// I32 must not keep the 10 that reached past its size.
	Rows.Add({"value longer than its size is skipped", FTagWriter().Tag(TEXT("I32"), KindInt, 2).Put(int32(10)).Bytes, true, 3, Kept});
	Rows.Add({"size beyond the end", FTagWriter().Tag(TEXT("I32"), KindInt, 400).Put(int32(10)).End().Bytes, true, 3, Kept});
	Rows.Add({"negative size", FTagWriter().Tag(TEXT("I32"), KindInt, -4).Put(int32(10)).End().Bytes, true, 3, Kept});
	// I32 holds a single value, so only index 0 fits. The tag is skipped by its size and is not an
	// error.
	Rows.Add({"index beyond the property", FTagWriter().Tag(TEXT("I32"), KindInt, 4, 1).Put(int32(10)).End().Bytes, false, 3, Kept});
	Rows.Add({"unknown kind", FTagWriter().Tag(TEXT("I32"), 200, 4).Put(int32(10)).End().Bytes, false, 3, Kept});
	Rows.Add({"transient target", FTagWriter().Tag(TEXT("Scratch"), KindInt, 4).Put(int32(10)).End().Bytes, false, 3, Kept});
	Rows.Add({"negative count", FTagWriter().Tag(TEXT("Ints"), KindArray, 4).Put(uint8(KindInt)).Put(int32(-1)).End().Bytes, true, 3, Kept});
	// The count has to be refused against the bytes available; reserving room for MAX_int32
	// elements first would be ruinous.
	Rows.Add({"count beyond the end",
			  FTagWriter().Tag(TEXT("Ints"), KindArray, 8).Put(uint8(KindInt)).Put(int32(MAX_int32)).Put(int32(5)).End().Bytes, true, 3, Kept});
	// Three elements need 4 + 12 = 16 bytes, but the size is 12 and only two follow. I32 came
	// earlier in the stream and keeps its 10, while Ints keeps its old content instead of {5, 6}.
	Rows.Add({"elements cut short",
			  FTagWriter().Tag(TEXT("I32"), KindInt, 4).Put(int32(10)).Tag(TEXT("Ints"), KindArray, 12).Put(uint8(KindInt)).Put(int32(3)).Put(int32(5)).Put(int32(6)).Bytes,
			  true, 10, Kept});
	// Length 2 should cover one letter and a closing zero, but the last byte is 'b'.
	Rows.Add({"bad string in a value", FTagWriter().Tag(TEXT("Str"), KindStr, 6).Put(int32(2)).Put(uint8('a')).Put(uint8('b')).End().Bytes, true, 3, Kept});
	// The size of 9 covers only the inner "None"; the struct name stands before the value and is
	// not part of it.
	Rows.Add({"wrong struct name", FTagWriter().Tag(TEXT("Inner"), KindStruct, 9).Name(TEXT("TaggedLookalike")).Name(TEXT("None")).End().Bytes, false, 3, Kept});
	// The value is complete and stays applied, although the stream as a whole is reported as bad.
	Rows.Add({"no terminator", FTagWriter().Tag(TEXT("I32"), KindInt, 4).Put(int32(10)).Bytes, true, 10, Kept});
	Rows.Add({"terminator only", FTagWriter().End().Bytes, false, 3, Kept});
	Rows.Add({"a name cut short", FTagWriter().Put(int32(50)).Put(uint8('I')).Bytes, true, 3, Kept});

	for (const FRow& Row : Rows)
	{
		UTaggedSample* Target = NewSample();
		EXPECT_EQ(Load(Row.Bytes, Target), !Row.bError) << Row.Name;
		EXPECT_EQ(Target->I32, Row.I32) << Row.Name;
		EXPECT_EQ(Target->Ints, Row.Ints) << Row.Name;
		// 11 is the default of Scratch, so this also settles the "transient target" row, whose
		// stream carries a 10.
		EXPECT_EQ(Target->Scratch, 11) << Row.Name;
		EXPECT_TRUE(Target->Str.Equals(TEXT("default"), ESearchCase::CaseSensitive)) << Row.Name;
	}
}

// Wherever a stream is cut, each property holds either its old value or the whole new one.
TEST(TaggedProperties, TruncatedStreamsNeverLeaveHalfValues)
{
	UTaggedSample* Source = NewSample();
	Source->I32 = 100;
	Source->Str = TEXT("a longer string value");
	Source->Inner = {5, TEXT("deep"), {1, 2, 3}};
	// Nested structs and containers make many of the cuts fall inside an element, where a
	// half-filled value would be most likely.
	Source->Inners = {{1, TEXT("a"), {9}}, {2, TEXT("b"), {}}};
	Source->Table.Add(TEXT("k"), {4, TEXT("v"), {7}});
	Source->Tags = {FName(TEXT("T_1"))};
	Source->Tree.Children = {{1, {{2, {}}}}};
	const TArray<uint8> Bytes = Save(Source);
	const UTaggedSample* Defaults = GetDefault<UTaggedSample>();
	// Stops one byte short of the full stream, so even the longest cut lacks the end of the
	// terminator and has to fail.
	for (int32 Cut = 0; Cut < Bytes.Num(); ++Cut)
	{
		TArray<uint8> Short(Bytes.GetData(), Cut);
		UTaggedSample* Target = NewSample();
		EXPECT_FALSE(Load(Short, Target)) << Cut;
		for (FProperty* P : UTaggedSample::StaticClass()->GetProperties())
		{
			const bool bOld = P->Identical_InContainer(Target, Defaults);
			const bool bNew = P->Identical_InContainer(Target, Source);
			// Properties that Source left at their defaults satisfy both sides; the test bites on
			// those that differ.
			EXPECT_TRUE(bOld || bNew) << Cut << ": " << TCHAR_TO_UTF8(*P->GetName());
		}
	}
}

// Nesting is bounded: a stream nested deeper than any real value is refused, not followed.
TEST(TaggedProperties, DeepNestingIsRefused)
{
	UTaggedSample* Source = NewSample();
	// Points into the Children array of the level above. It stays valid because each array grows
	// just once, before the pointer moves down into it.
	FTaggedNode* Node = &Source->Tree;
	for (int32 Depth = 0; Depth < 10; ++Depth)
	{
		Node->Children.AddDefaulted(1);
		Node = &Node->Children[0];
		Node->Value = Depth;
	}
	UTaggedSample* Copy = NewSample();
	// Ten levels lie within the bound and must come back whole, so the limit does not get in the
	// way of ordinary trees.
	ASSERT_TRUE(Load(Save(Source), Copy));
	EXPECT_TRUE(UTaggedSample::StaticClass()->FindPropertyByName(FName(TEXT("Tree")))->Identical_InContainer(Copy, Source));

	// Each level: Children tag, one element, a node stream; 5000 levels deep.
	TArray<uint8> Deep;
	{
		FMemoryWriter Writer(Deep);
		auto Str = [&](const TCHAR* Text) {
			FString S(Text);
			Writer << S;
		};
		Str(TEXT("Tree"));
		uint8 Kind = KindStruct;
		int32 Size = 0, Index = 0;
		Writer << Kind << Size << Index;
		// The struct name that a tag of this kind carries after its index, written without the F
		// of the C++ type.
		Str(TEXT("TaggedNode"));
		for (int32 Level = 0; Level < 5000; ++Level)
		{
			Str(TEXT("Children"));
			uint8 ArrayKind = KindArray, Inner = KindStruct;
			int32 Count = 1;
			Writer << ArrayKind << Size << Index << Inner << Count;
		}
	}
	UTaggedSample* Target = NewSample();
	EXPECT_FALSE(Load(Deep, Target));
	// Nothing of the refused value may have reached the target, not even the outermost element.
	EXPECT_TRUE(Target->Tree.Children.IsEmpty());

	// The garbage collector walks a struct that holds itself without end of its own.
	Source->AddToRoot();
	CollectGarbage();
	Source->RemoveFromRoot();
}

TEST(TaggedProperties, ProxyWritesPathsAndNamesAsText)
{
	UObject* Named = NewObject<UObject>(GetTransientPackage(), FName(TEXT("ProxyNamed_4")));
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	FObjectAndNameAsStringProxyArchive Ar(Writer, false);
	UObject* Ref = Named;
	UObject* Null = nullptr;
	FName Name(TEXT("Bolt_9"));
	Ar << Ref << Null << Name;
	// Read with a bare memory reader, as plain strings, to show that the proxy stored text and not
	// pointers or name indices.
	FMemoryReader Reader(Bytes);
	FString Path, NullText, NameText;
	Reader << Path << NullText << NameText;
	EXPECT_EQ(Path, FString(TEXT("/Engine/Transient.ProxyNamed_4")));
	EXPECT_TRUE(NullText.Equals(TEXT("None"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(NameText.Equals(TEXT("Bolt_9"), ESearchCase::CaseSensitive));

	FMemoryReader Again(Bytes);
	FObjectAndNameAsStringProxyArchive ReadAr(Again, false);
	UObject* ReadRef = nullptr;
	// Starts non-null, so that reading "None" has to clear it.
	UObject* ReadNull = Named;
	FName ReadName;
	ReadAr << ReadRef << ReadNull << ReadName;
	EXPECT_EQ(ReadRef, Named);
	EXPECT_EQ(ReadNull, nullptr);
	EXPECT_EQ(ReadName, Name);
}

namespace
{
	// Writes names as strings too, but does not say so: the writer must build each tag as it goes.
	class FUnpreparedNamesArchive final : public FObjectAndNameAsStringProxyArchive
	{
	public:
		using FObjectAndNameAsStringProxyArchive::FObjectAndNameAsStringProxyArchive;
		bool WritesNamesAsStrings(bool&) const override { return false; }
	};
}

// Tags prepared once per property are the bytes the writer otherwise builds tag by tag,
// in both name encodings, for every kind (each written, against no defaults).
TEST(TaggedProperties, PreparedTagsAreTheTagsBuiltOneByOne)
{
	UTaggedSample* Sample = NewSample(TEXT("PreparedTags"));
	Sample->Str = TEXT("Gr\u00FC\u00DFe");
	Sample->Mood = ETaggedMood::Angry;
	Sample->Strs = {TEXT("a"), TEXT("b")};
	for (const bool bUnicode : {false, true})
	{
		const TArray<uint8> Prepared = Save(Sample, [bUnicode](FArchive& Ar) {
			// Without the comparison with defaults each persistent property gets a tag, whatever
			// its value.
			Ar.SetNoDelta(true);
			Ar.SetForceUnicode(bUnicode);
		});
		TArray<uint8> Built;
		FMemoryWriter Writer(Built, true);
		// Set on the inner writer here but on the proxy inside Save, so equal bytes also require
		// both ways to lead to the same string encoding.
		Writer.SetForceUnicode(bUnicode);
		FUnpreparedNamesArchive Ar(Writer, true);
		Ar.SetNoDelta(true);
		Sample->Serialize(Ar);
		ASSERT_FALSE(Ar.IsError());
		EXPECT_EQ(Prepared, Built) << (bUnicode ? "UTF-16 names" : "one-byte names");
		// Left out for UTF-16, since TagNames only understands names of one byte per character.
		// The class has 33 persistent properties, well above the 20 asked for.
		if (!bUnicode) EXPECT_GT(TagNames(Prepared).Num(), 20) << "every kind was written";
	}
}
