/*
 * Tests that structs with their own NetSerialize use it on network archives, while other archives
 * write each reflected property. A holder mixes such structs, alone, derived and in an array, with
 * a plain struct, and goes through a struct property into a byte array and back. Integers at both
 * ends of the holder show whether the members between them took exactly the expected space.
 * Failures travel from the struct's success flag to the archive's error state, which the Read and
 * Write helpers report.
 */
#include "TestTypes.h"

#include <gtest/gtest.h>

#include <cstring>

// One byte on network archives; values outside [0, 255] cannot be written.
struct FNetTestByte
{
	DECLARE_STRUCT_BODY(FNetTestByte)
	int32 Value = 0;

	bool NetSerialize(FArchive& Ar, bool& bOutSuccess)
	{
		bOutSuccess = true;
		uint8 Small = static_cast<uint8>(Value);
		// Only saving can meet a value that is too large. The byte is still written, cut to its
		// low 8 bits (300 becomes 44), so failure is told by bOutSuccess and not by the length or
		// the return value.
		if (Ar.IsSaving() && (Value < 0 || Value > 255)) bOutSuccess = false;
		Ar << Small;
		// Done only on load, so that saving does not replace the caller's value with the truncated
		// one.
		if (Ar.IsLoading()) Value = Small;
		bOutSuccess = bOutSuccess && !Ar.IsError();
		return true;
	}
	bool operator==(const FNetTestByte&) const = default;
};

// Derived with its own form: a marker byte, then both values as bytes.
struct FNetTestBytePair : public FNetTestByte
{
	DECLARE_STRUCT_BODY_DERIVED(FNetTestBytePair, FNetTestByte)
	int32 Extra = 0;

	static constexpr uint8 Marker = 0xD7;
	// Hides the base version and writes the base's Value itself, so the pair takes 3 bytes. When
	// loading, Bytes[0] is overwritten from the archive, which is what gives the marker comparison
	// its meaning; when saving it holds trivially.
	bool NetSerialize(FArchive& Ar, bool& bOutSuccess)
	{
		uint8 Bytes[3] = {Marker, static_cast<uint8>(Value), static_cast<uint8>(Extra)};
		Ar << Bytes[0] << Bytes[1] << Bytes[2];
		if (Ar.IsLoading())
		{
			Value = Bytes[1];
			Extra = Bytes[2];
		}
		bOutSuccess = !Ar.IsError() && Bytes[0] == Marker;
		return true;
	}
	bool operator==(const FNetTestBytePair&) const = default;
};

struct FNetTestHolder
{
	DECLARE_STRUCT_BODY(FNetTestHolder)
	int32 Before = 0;
	FNetTestByte Single;
	FNetTestBytePair Pair;
	TArray<FNetTestByte> List;
	FTestInner Plain;
	int32 After = 0;
	bool operator==(const FNetTestHolder&) const = default;
};

#define NET_TEST_PACKAGE TEXT("/Script/QLXTests")

IMPLEMENT_QLX_STRUCT(FNetTestByte, NET_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Value));
}
// Registers only Extra: Value is reached through the parent struct, and the test below looks it up
// by name on the derived struct.
IMPLEMENT_QLX_STRUCT(FNetTestBytePair, NET_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Extra));
}
IMPLEMENT_QLX_STRUCT(FNetTestHolder, NET_TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Before));
	Builder.Property(QLX_MEMBER(Single));
	Builder.Property(QLX_MEMBER(Pair));
	Builder.Property(QLX_MEMBER(List));
	Builder.Property(QLX_MEMBER(Plain));
	Builder.Property(QLX_MEMBER(After));
}

namespace
{
	FNetTestHolder Sample()
	{
		FNetTestHolder H;
		H.Before = -1;
		H.Single.Value = 200;
		H.Pair.Value = 3;
		H.Pair.Extra = 4;
		H.List.Add(FNetTestByte{7});
		H.List.Add(FNetTestByte{255});
		H.Plain = {9, 0.25f, TEXT("ab")};
		H.After = 42;
		return H;
	}

	// The holder through a struct property, as a containing type would write it.
	TArray<uint8> Write(FNetTestHolder& Value, bool bNet, bool* bOutError = nullptr)
	{
		FStructProperty Prop(FName(TEXT("Holder")), 0, CPF_None, FNetTestHolder::StaticStruct(), sizeof(FNetTestHolder), alignof(FNetTestHolder));
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		Writer.SetIsNetArchive(bNet);
		Prop.SerializeItem(Writer, &Value);
		if (bOutError) *bOutError = Writer.IsError();
		return Bytes;
	}

	// Success also requires that the bytes are used up, so a layout that reads too little fails
	// even without an archive error.
	bool Read(const TArray<uint8>& Bytes, FNetTestHolder& Out, bool bNet)
	{
		FStructProperty Prop(FName(TEXT("Holder")), 0, CPF_None, FNetTestHolder::StaticStruct(), sizeof(FNetTestHolder), alignof(FNetTestHolder));
		FMemoryReader Reader(Bytes);
		Reader.SetIsNetArchive(bNet);
		Prop.SerializeItem(Reader, &Out);
		return !Reader.IsError() && Reader.AtEnd();
	}

	// Copies the bytes instead of casting the pointer, because an offset such as 29 is not aligned
	// for an int32.
	int32 Int32At(const TArray<uint8>& Bytes, int32 Pos)
	{
		int32 V = 0;
		std::memcpy(&V, Bytes.GetData() + Pos, 4);
		return V;
	}
}

// A struct counts as native only for a serializer of its own: the holder reports false although
// its members have one.
TEST(NetSerializeHook, OpsTellWhichStructsHaveANetSerializer)
{
	const struct
	{
		const char* Name;
		UScriptStruct* Struct;
		bool bNative;
	} Rows[] = {
		{"own serializer", FNetTestByte::StaticStruct(), true},
		{"derived with its own", FNetTestBytePair::StaticStruct(), true},
		{"plain struct", FTestInner::StaticStruct(), false},
		{"holder of net structs", FNetTestHolder::StaticStruct(), false},
		{"core struct", TBaseStructure<FVector>::Get(), false},
	};
	for (const auto& Row : Rows)
	{
		ASSERT_NE(Row.Struct->GetCppStructOps(), nullptr) << Row.Name;
		EXPECT_EQ(Row.Struct->GetCppStructOps()->HasNetSerializer(), Row.bNative) << Row.Name;
		EXPECT_EQ(Row.Struct->HasNetSerializer(), Row.bNative) << Row.Name;
	}
	UScriptStruct* Pair = FNetTestBytePair::StaticStruct();
	EXPECT_EQ(Pair->GetSuperStruct(), FNetTestByte::StaticStruct());
	ASSERT_NE(Pair->FindPropertyByName(FName(TEXT("Value"))), nullptr) << "inherited property";
	EXPECT_EQ(Pair->GetStructureSize(), static_cast<int32>(sizeof(FNetTestBytePair)));
}

TEST(NetSerializeHook, NetArchivesUseTheNativeFormOthersEveryProperty)
{
	// Plain: every property in order. Net: the native form of each struct that has one.
	const int32 PlainLabel = 4 + 3; // "ab" with its terminator
	// An int, a float and the label: 4 + 4 + 7 = 15 bytes, the same in both forms because this
	// struct has no net serializer.
	const int32 PlainInner = 4 + 4 + PlainLabel;
	const struct
	{
		const char* Name;
		bool bNet;
		int32 Size;
		int32 AfterOffset;
	} Rows[] = {
		{"plain", false, 4 + 4 + 8 + (4 + 2 * 4) + PlainInner + 4, 4 + 4 + 8 + (4 + 2 * 4) + PlainInner},
		{"net", true, 4 + 1 + 3 + (4 + 2 * 1) + PlainInner + 4, 4 + 1 + 3 + (4 + 2 * 1) + PlainInner},
	};
	for (const auto& Row : Rows)
	{
		FNetTestHolder Source = Sample();
		// Starts true so that a Write that never reports its state would fail the check below.
		bool bError = true;
		const TArray<uint8> Bytes = Write(Source, Row.bNet, &bError);
		ASSERT_FALSE(bError) << Row.Name;
		ASSERT_EQ(Bytes.Num(), Row.Size) << Row.Name;
		EXPECT_EQ(Int32At(Bytes, 0), -1) << Row.Name;
		EXPECT_EQ(Int32At(Bytes, Row.AfterOffset), 42) << Row.Name;
		if (Row.bNet)
		{
			EXPECT_EQ(Bytes[4], 200);
			EXPECT_EQ(Bytes[5], FNetTestBytePair::Marker) << "the derived type's own serializer";
			EXPECT_EQ(Bytes[6], 3);
			EXPECT_EQ(Bytes[7], 4);
		}

		FNetTestHolder Copy;
		EXPECT_TRUE(Read(Bytes, Copy, Row.bNet)) << Row.Name;
		EXPECT_EQ(Copy, Source) << Row.Name;

		FNetTestHolder Mismatched;
		// Each form must be refused by the other reader. For example, on a little-endian machine
		// the net reader finds 0, the second byte of the int 200, where it expects the pair's
		// marker.
		EXPECT_FALSE(Read(Bytes, Mismatched, !Row.bNet)) << Row.Name << ": read with the other form";
	}
}

TEST(NetSerializeHook, AFailedNetSerializerSetsTheArchiveError)
{
	// 300 does not fit the one-byte form; the plain form does not ask it.
	for (const bool bNet : {false, true})
	{
		FNetTestHolder Source = Sample();
		Source.Single.Value = 300;
		bool bError = false;
		Write(Source, bNet, &bError);
		EXPECT_EQ(bError, bNet) << bNet;
	}

	FNetTestHolder Source = Sample();
	const TArray<uint8> Bytes = Write(Source, true);
	// The cuts fall after Before, after Single, inside the pair (its last byte is missing) and one
	// byte short of the end of After.
	for (const int32 Cut : {4, 5, 7, Bytes.Num() - 1})
	{
		TArray<uint8> Short(Bytes.GetData(), Cut);
		FNetTestHolder Partial;
		EXPECT_FALSE(Read(Short, Partial, true)) << Cut;
	}

	// A bad marker is a failure even with every byte there.
	TArray<uint8> BadMarker = Bytes;
	// Byte 5 follows Before (4 bytes) and Single (1 byte), so it is the pair's marker.
	BadMarker[5] = 0;
	FNetTestHolder Copy;
	EXPECT_FALSE(Read(BadMarker, Copy, true));

	FNetTestByte Small{5};
	TArray<uint8> One;
	FMemoryWriter Writer(One);
	EXPECT_TRUE(FNetTestByte::StaticStruct()->NetSerializeItem(Writer, &Small));
	EXPECT_EQ(One.Num(), 1) << "NetSerializeItem uses the native form whatever the archive's flag";
	FTestInner Inner{1, 2.f, TEXT("")};
	EXPECT_TRUE(FTestInner::StaticStruct()->NetSerializeItem(Writer, &Inner));
	// The writer keeps appending to One, so the total still includes the byte written for Small.
	EXPECT_EQ(One.Num(), 1 + 4 + 4 + 4) << "without one, every property";
	// The failing item comes last: NetSerialize also looks at the archive's error state, so
	// anything written afterwards with this writer would fail as well.
	Small.Value = -1;
	EXPECT_FALSE(FNetTestByte::StaticStruct()->NetSerializeItem(Writer, &Small));
	EXPECT_TRUE(Writer.IsError());
}
