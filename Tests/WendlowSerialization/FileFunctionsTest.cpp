/*
 * Checks the library's save and load functions for raw bytes, object data, actor data and actor
 * proxies against bytes assembled by hand. FBytes builds the expected plain forms, and records
 * under test are mostly filled by loading such a file, so one pass covers reading and writing. For
 * compressed files, InflateBlocks expands the output with zlib directly, independent of the
 * engine's own reader. The last part runs one template over the three record types, feeding cut,
 * garbled and mismatched files and checking the result, the kept output and the log. Files live in
 * the fixture's temporary directory, and its log capture must be cleared before a message check
 * that earlier output could satisfy.
 */
#include "WendlowSerializationBPLibrary.h"

#include "Misc/OutputDeviceCapture.h"
#include "Serialization/ArchiveSaveCompressedProxy.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <zlib.h>

namespace
{
	using Lib = UWendlowSerializationBPLibrary;

	// Expected in the log when the blocks or the outer length prefix are bad. CheckLoaders also
	// checks that it is absent when the damage lies only in the record inside a sound compressed
	// stream.
	const TCHAR* const NotCompressed = TEXT("FArchiveLoadCompressedProxy>> ERROR : File Was Not Compressed");

	// Expected bytes, built by hand.
	struct FBytes
	{
		// A std::string serves as a byte buffer here; zero bytes inside it are ordinary content,
		// so compare whole strings and never go through c_str().
		std::string Data;
		FBytes& Int32(int32 V)
		{
			// The bytes are copied in the machine's own order. Literals elsewhere, such as 00 00
			// C0 3F for 1.5f, therefore presume a little-endian host.
			Data.append(reinterpret_cast<const char*>(&V), 4);
			return *this;
		}
		FBytes& Float(float V)
		{
			Data.append(reinterpret_cast<const char*>(&V), 4);
			return *this;
		}
		FBytes& Raw(std::string_view V)
		{
			Data.append(V);
			return *this;
		}
		FBytes& Ascii(std::string_view V)
		{
			// The count includes the terminating zero: "None" is written as 5 followed by five
			// bytes.
			Int32(static_cast<int32>(V.size()) + 1);
			Data.append(V);
			Data.push_back('\0');
			return *this;
		}
		FBytes& Utf16(std::u16string_view V)
		{
			// A negative count marks UTF-16 and counts code units including the terminator: the
			// four-unit name in the proxy rows gives -5 and then 10 bytes.
			Int32(-static_cast<int32>(V.size()) - 1);
			for (char16_t C : V) Data.append(reinterpret_cast<const char*>(&C), 2);
			Data.append(2, '\0');
			return *this;
		}
		// Ten floats, 40 bytes in all, with the rotation first, then translation, then scale. The
		// order is part of the file format being pinned.
		FBytes& Transform(const FTransform& T)
		{
			return Float(T.Rotation.X).Float(T.Rotation.Y).Float(T.Rotation.Z).Float(T.Rotation.W).Float(T.Translation.X).Float(T.Translation.Y)
				.Float(T.Translation.Z).Float(T.Scale3D.X).Float(T.Scale3D.Y).Float(T.Scale3D.Z);
		}
	};

	TArray<uint8> ToArray(const std::string& S) { return TArray<uint8>(reinterpret_cast<const uint8*>(S.data()), static_cast<int32>(S.size())); }
	std::string ToString(const TArray<uint8>& A) { return std::string(reinterpret_cast<const char*>(A.GetData()), static_cast<size_t>(A.Num())); }

	// Copies instead of casting the pointer, because At need not be aligned for an int64. The
	// caller must make sure that eight bytes exist from At on.
	int64 Int64At(const std::string& S, size_t At)
	{
		int64 V = 0;
		std::memcpy(&V, S.data() + At, 8);
		return V;
	}

	// Expands compressed blocks with zlib itself, checking each header.
	bool InflateBlocks(const std::string& File, std::string& Out, TArray<int64>* Sizes = nullptr)
	{
		// Walks block after block until the file is used up exactly. An empty file has no blocks
		// and gives true with Out unchanged.
		for (size_t Pos = 0; Pos < File.size();)
		{
			// Each block has a header of six int64 values, 48 bytes, so a shorter remainder cannot
			// be a block.
			if (File.size() - Pos < 48) return false;
			if (Int64At(File, Pos) != 0x9E2A83C1 || Int64At(File, Pos + 8) != 131072) return false;
			// C is the compressed size and U the expanded size. The header holds this pair twice,
			// and both copies must agree, since each header here covers a single block.
			const int64 C = Int64At(File, Pos + 16), U = Int64At(File, Pos + 24);
			if (Int64At(File, Pos + 32) != C || Int64At(File, Pos + 40) != U) return false;
			std::string Piece(static_cast<size_t>(U), '\0');
			// Len goes in as the room available and comes back as the size produced, so it has to
			// be compared with U as well as checking the return code.
			uLongf Len = static_cast<uLongf>(U);
			if (uncompress(reinterpret_cast<Bytef*>(Piece.data()), &Len, reinterpret_cast<const Bytef*>(File.data() + Pos + 48), static_cast<uLong>(C)) != Z_OK ||
				Len != static_cast<uLongf>(U))
				return false;
			// Output is appended, never cleared, so a caller that reuses its string must empty it
			// first.
			Out += Piece;
			if (Sizes) Sizes->Add(U);
			Pos += 48 + static_cast<size_t>(C);
		}
		return true;
	}

	// Puts a second count in front of a plain form that already starts with its own. Three data
	// bytes become 3 + 4 = 7 bytes of plain form and an 11-byte stream.
	std::string LengthPrefixed(const std::string& Plain)
	{
		return FBytes().Int32(static_cast<int32>(Plain.size())).Raw(Plain).Data;
	}

	class WendlowFiles : public ::testing::Test
	{
	protected:
		FString File(const TCHAR* Name) const { return Dir.Path(Name); }

		// Needs category, verbosity and the whole text to match, including case, so a message
		// logged at another level does not count.
		bool Logged(ELogVerbosity::Type Verbosity, const FString& Message) const
		{
			for (const FCapturedLogLine& Line : Log.Lines())
				if (Line.Category == FName(TEXT("Serializer")) && Line.Verbosity == Verbosity && Line.Message.Equals(Message, ESearchCase::CaseSensitive))
					return true;
			return false;
		}

		FTempProjectDir Dir;
		FOutputDeviceCapture Log;
	};

	// A 45 degree turn about Z. The translation and scale components all differ, so two of them
	// swapped in a file would change the bytes. Comparisons use a tolerance of zero because the
	// floats are stored unchanged.
	const FTransform SampleTransform(FQuat(0.f, 0.f, 0.38268343f, 0.9238795f), FVector(1.5f, -2.f, 0.25f), FVector(1.f, 2.f, 3.f));
}

TEST_F(WendlowFiles, BytesRoundTripAndMessages)
{
	// Includes 0 and 255, which would expose code that stops at a zero byte or treats bytes as
	// signed.
	const TArray<uint8> Bytes = {0, 1, 2, 255};
	const FString Name = File(TEXT("raw.bin"));
	ASSERT_TRUE(Lib::SaveBytesToDisk(Name, Bytes));
	EXPECT_TRUE(Logged(ELogVerbosity::Log, FString::Printf(TEXT("Save Data To {%s} Successful"), *Name)));
	EXPECT_EQ(Dir.ReadFile(TEXT("raw.bin")), ToString(Bytes));
	// Starts with a stray 9, so the equality below also shows that loading replaces old contents
	// instead of appending.
	TArray<uint8> Back = {9};
	ASSERT_TRUE(Lib::LoadBytesFromDisk(Name, Back));
	EXPECT_TRUE(Logged(ELogVerbosity::Log, FString::Printf(TEXT("Load Data From {%s} Successful"), *Name)));
	EXPECT_EQ(Back, Bytes);

	// Replaced whole.
	ASSERT_TRUE(Lib::SaveBytesToDisk(Name, {7}));
	// Four bytes were there before; writing over them without truncating would leave a file of
	// four.
	EXPECT_EQ(Dir.ReadFile(TEXT("raw.bin")), std::string("\x07"));

	Log.Clear();
	// An empty array is refused before a file is created, unlike an empty object record, which is
	// saved as a zero count.
	EXPECT_FALSE(Lib::SaveBytesToDisk(File(TEXT("none.bin")), {}));
	EXPECT_TRUE(Logged(ELogVerbosity::Warning, TEXT("No bytes to save to disk")));
	EXPECT_FALSE(Dir.Exists(TEXT("none.bin")));

	// A write that fails says nothing of its own.
	Log.Clear();
	// raw.bin is a file, so it cannot serve as the parent directory of child.bin and the write has
	// to fail.
	EXPECT_FALSE(Lib::SaveBytesToDisk(File(TEXT("raw.bin/child.bin")), Bytes));
	EXPECT_FALSE(Log.Contains(FName(TEXT("Serializer")), TEXT("Save Data")));

	Dir.WriteFile(TEXT("empty.bin"), "");
	// Preset so that a failed load which cleared or resized its output would be noticed.
	TArray<uint8> Kept = {4, 4};
	EXPECT_FALSE(Lib::LoadBytesFromDisk(File(TEXT("empty.bin")), Kept));
	EXPECT_TRUE(Logged(ELogVerbosity::Log, FString::Printf(TEXT("Load Data From {%s} Failed. No bytes found"), *File(TEXT("empty.bin")))));
	EXPECT_EQ(Kept, (TArray<uint8>{4, 4}));
}

// The plain forms, byte for byte.
TEST_F(WendlowFiles, GoldenPlainForms)
{
	FObjectData Object;
	ASSERT_TRUE(Lib::SaveObjectDataToDisk(File(TEXT("empty.obj")), Object));
	// Four zero bytes: the count is written even when there is nothing to count.
	EXPECT_EQ(Dir.ReadFile(TEXT("empty.obj")), FBytes().Int32(0).Data);
	FObjectData Read;
	ASSERT_TRUE(Lib::LoadObjectDataFromDisk(File(TEXT("empty.obj")), Read));
	EXPECT_TRUE(Read.Data.IsEmpty());

	Dir.WriteFile(TEXT("three.bin"), "\x01\x02\x03");
	ASSERT_TRUE(Lib::LoadBytesFromDisk(File(TEXT("three.bin")), Object.Data));
	ASSERT_TRUE(Lib::SaveObjectDataToDisk(File(TEXT("three.obj")), Object));
	EXPECT_EQ(Dir.ReadFile(TEXT("three.obj")), FBytes().Int32(3).Raw("\x01\x02\x03").Data);
	// Read back as raw bytes: the count, then the data.
	TArray<uint8> Raw;
	ASSERT_TRUE(Lib::LoadBytesFromDisk(File(TEXT("three.obj")), Raw));
	EXPECT_EQ(ToString(Raw), FBytes().Int32(3).Raw("\x01\x02\x03").Data);

	// Actor data: 44 bytes more than its data, with exact float bytes.
	const std::string ActorForm = FBytes().Int32(3).Raw("\x01\x02\x03").Transform(SampleTransform).Data;
	// A 4-byte count, 3 data bytes and 40 bytes of transform.
	ASSERT_EQ(ActorForm.size(), 47u);
	// The length is given explicitly because the literal starts with zero bytes and would
	// otherwise end up empty.
	EXPECT_EQ(FBytes().Float(1.5f).Data, std::string("\x00\x00\xC0\x3F", 4));
	Dir.WriteFile(TEXT("actor.in"), ActorForm);
	FActorData Actor;
	ASSERT_TRUE(Lib::LoadActorDataFromDisk(File(TEXT("actor.in")), Actor));
	EXPECT_EQ(Actor.Data, (TArray<uint8>{1, 2, 3}));
	EXPECT_TRUE(Actor.Transform.Equals(SampleTransform, 0.f));
	ASSERT_TRUE(Lib::SaveActorDataToDisk(File(TEXT("actor.out")), Actor));
	EXPECT_EQ(Dir.ReadFile(TEXT("actor.out")), ActorForm);
	// A record's default transform is the identity.
	EXPECT_TRUE(FActorData().Transform.Equals(FTransform::Identity, 0.f));
	EXPECT_TRUE(FActorProxy().ActorTransform.Equals(FTransform::Identity, 0.f));
	EXPECT_TRUE(FActorProxy().ActorName.IsNone());

	// Actor proxies: ASCII strings as bytes, other text as UTF-16, names with their number suffix.
	struct FRow
	{
		const char* Name;
		std::string Form;
		FString Class;
		FName ActorName;
	};
	const FRow Rows[] = {
		{"ascii", FBytes().Ascii("/Game/Crate.Crate_C").Ascii("Crate_12").Transform(SampleTransform).Int32(2).Raw("\x05\x06").Data,
		 TEXT("/Game/Crate.Crate_C"), FName(TEXT("Crate_12"))},
		{"utf-16 name", FBytes().Ascii("/Game/Kiste.Kiste_C").Utf16(u"Gr\u00FCn").Transform(FTransform::Identity).Int32(0).Data,
		 TEXT("/Game/Kiste.Kiste_C"), FName(TEXT("Gr\u00FCn"))},
		{"none", FBytes().Utf16(u"/Game/\u65E5.\u65E5_C").Ascii("None").Transform(FTransform::Identity).Int32(0).Data,
		 TEXT("/Game/\u65E5.\u65E5_C"), NAME_None},
	};
	for (const FRow& Row : Rows)
	{
		Dir.WriteFile(TEXT("proxy.in"), Row.Form);
		FActorProxy Proxy;
		ASSERT_TRUE(Lib::LoadActorProxyFromDisk(File(TEXT("proxy.in")), Proxy)) << Row.Name;
		EXPECT_TRUE(Proxy.ActorClass.Equals(Row.Class, ESearchCase::CaseSensitive)) << Row.Name;
		EXPECT_EQ(Proxy.ActorName, Row.ActorName) << Row.Name;
		ASSERT_TRUE(Lib::SaveActorProxyToDisk(File(TEXT("proxy.out")), Proxy)) << Row.Name;
		// Saving what was just loaded must give the input back, which also pins the choice between
		// ASCII and UTF-16 for each string.
		EXPECT_EQ(Dir.ReadFile(TEXT("proxy.out")), Row.Form) << Row.Name;
	}

	// Bytes after the last field are ignored.
	Dir.WriteFile(TEXT("longer.obj"), FBytes().Int32(1).Raw("\x09").Raw("trailing").Data);
	// Read still holds the earlier empty result, and afterwards exactly one byte: the count
	// decides where the data ends, not the file size.
	ASSERT_TRUE(Lib::LoadObjectDataFromDisk(File(TEXT("longer.obj")), Read));
	EXPECT_EQ(Read.Data, TArray<uint8>{9});
}

// Compressed files: blocks of the length-prefixed plain form, read back by zlib itself.
TEST_F(WendlowFiles, CompressedFormsAndBlockBoundaries)
{
	struct FRow
	{
		int32 DataNum;
		TArray<int64> Blocks;
	};
	// The stream is 8 bytes longer than the data (two counts).
	const FRow Rows[] = {{3, {11}}, {131064, {131072}}, {131065, {131072, 1}}, {300000, {131072, 131072, 37864}}};
	// With the 8 extra bytes, 131064 data bytes fill one block of 131072 exactly, 131065 spill a
	// single byte into a second, and 300000 make 300008, which is two full blocks and 37864 bytes.
	for (const FRow& Row : Rows)
	{
		std::string Payload(static_cast<size_t>(Row.DataNum), '\0');
		// A repeatable pattern starting 0, 221, 187, so that misplaced or dropped bytes show up in
		// the comparison.
		for (size_t i = 0; i < Payload.size(); ++i) Payload[i] = static_cast<char>((i * 7919) >> 3);
		const std::string Plain = FBytes().Int32(Row.DataNum).Raw(Payload).Data;
		Dir.WriteFile(TEXT("in.obj"), Plain);
		FObjectData Object;
		ASSERT_TRUE(Lib::LoadObjectDataFromDisk(File(TEXT("in.obj")), Object));
		ASSERT_TRUE(Lib::SaveObjectDataToDiskCompressed(File(TEXT("out.objz")), Object));

		std::string Expanded;
		TArray<int64> Sizes;
		ASSERT_TRUE(InflateBlocks(Dir.ReadFile(TEXT("out.objz")), Expanded, &Sizes)) << Row.DataNum;
		EXPECT_EQ(Sizes, Row.Blocks) << Row.DataNum;
		EXPECT_EQ(Expanded, LengthPrefixed(Plain)) << Row.DataNum;

		FObjectData Back;
		ASSERT_TRUE(Lib::LoadObjectDataFromDiskCompressed(File(TEXT("out.objz")), Back)) << Row.DataNum;
		EXPECT_EQ(Back.Data, Object.Data) << Row.DataNum;
	}

	// Actor data and proxies hold their plain forms the same way.
	const std::string ActorForm = FBytes().Int32(1).Raw("A").Transform(SampleTransform).Data;
	Dir.WriteFile(TEXT("actor.in"), ActorForm);
	FActorData Actor;
	ASSERT_TRUE(Lib::LoadActorDataFromDisk(File(TEXT("actor.in")), Actor));
	ASSERT_TRUE(Lib::SaveActorDataToDiskCompressed(File(TEXT("actor.z")), Actor));
	std::string Expanded;
	TArray<int64> Sizes;
	ASSERT_TRUE(InflateBlocks(Dir.ReadFile(TEXT("actor.z")), Expanded, &Sizes));
	// The plain form is 4 + 1 + 40 = 45 bytes and the outer count adds 4, so one block of 49 is
	// expected.
	EXPECT_EQ(Sizes, TArray<int64>{static_cast<int64>(ActorForm.size()) + 4});
	EXPECT_EQ(Expanded, LengthPrefixed(ActorForm));
	FActorData ActorBack;
	ASSERT_TRUE(Lib::LoadActorDataFromDiskCompressed(File(TEXT("actor.z")), ActorBack));
	EXPECT_TRUE(ActorBack.Transform.Equals(SampleTransform, 0.f));

	const std::string ProxyForm = FBytes().Ascii("/Game/A.A_C").Utf16(u"\u00C4").Transform(SampleTransform).Int32(1).Raw("\x01").Data;
	Dir.WriteFile(TEXT("proxy.in"), ProxyForm);
	FActorProxy Proxy;
	ASSERT_TRUE(Lib::LoadActorProxyFromDisk(File(TEXT("proxy.in")), Proxy));
	ASSERT_TRUE(Lib::SaveActorProxyToDiskCompressed(File(TEXT("proxy.z")), Proxy));
	// Still holds the expanded actor stream, and InflateBlocks would append to it.
	Expanded.clear();
	ASSERT_TRUE(InflateBlocks(Dir.ReadFile(TEXT("proxy.z")), Expanded));
	EXPECT_EQ(Expanded, LengthPrefixed(ProxyForm));
	FActorProxy ProxyBack;
	ASSERT_TRUE(Lib::LoadActorProxyFromDiskCompressed(File(TEXT("proxy.z")), ProxyBack));
	EXPECT_EQ(ProxyBack.ActorName, FName(TEXT("\u00C4")));
	EXPECT_EQ(ProxyBack.ActorData, TArray<uint8>{1});
}

namespace
{
	// The loaders of one record type, with a way to tell records apart.
	template <typename TRecord>
	struct TLoaders
	{
		// Loaders fill a reference, while savers take the record by value. The pointers must match
		// these signatures exactly.
		bool (*Plain)(FString, TRecord&);
		bool (*Compressed)(FString, TRecord&);
		bool (*SavePlain)(FString, TRecord);
		bool (*SaveCompressed)(FString, TRecord);
		// Pointer to the record's byte array, which is called Data in two of the types and
		// ActorData in the third, so CheckLoaders can reach it in the same way.
		TArray<uint8> TRecord::*Bytes;
	};
	const TLoaders<FObjectData> ObjectLoaders = {&Lib::LoadObjectDataFromDisk, &Lib::LoadObjectDataFromDiskCompressed, &Lib::SaveObjectDataToDisk,
												 &Lib::SaveObjectDataToDiskCompressed, &FObjectData::Data};
	const TLoaders<FActorData> ActorLoaders = {&Lib::LoadActorDataFromDisk, &Lib::LoadActorDataFromDiskCompressed, &Lib::SaveActorDataToDisk,
											   &Lib::SaveActorDataToDiskCompressed, &FActorData::Data};
	const TLoaders<FActorProxy> ProxyLoaders = {&Lib::LoadActorProxyFromDisk, &Lib::LoadActorProxyFromDiskCompressed, &Lib::SaveActorProxyToDisk,
												&Lib::SaveActorProxyToDiskCompressed, &FActorProxy::ActorData};

	// Plain forms of each record type: a good one and damaged ones.
	std::string GoodPlain(const FObjectData*) { return FBytes().Int32(4).Raw("abcd").Data; }
	// The pointer parameter only selects the overload for a record type; callers pass null and it
	// is never read.
	std::string GoodPlain(const FActorData*) { return FBytes().Int32(4).Raw("abcd").Transform(SampleTransform).Data; }
	std::string GoodPlain(const FActorProxy*) { return FBytes().Ascii("/Game/X.X_C").Ascii("X_1").Transform(SampleTransform).Int32(4).Raw("abcd").Data; }

	TArray<std::string> DamagedPlain(const FObjectData*)
	{
		// In turn: a negative count, a count one larger than the data, the largest count with no
		// data, and a file that ends inside the count itself.
		return {FBytes().Int32(-1).Raw("abcd").Data, FBytes().Int32(5).Raw("abcd").Data, FBytes().Int32(MAX_int32).Data, std::string("\x04\x00", 2)};
	}
	TArray<std::string> DamagedPlain(const FActorData*)
	{
		// The last form claims 44 bytes, which is the 4 of "abcd" plus all 40 of the transform.
		// The data can be read in full, and the failure comes when nothing is left for the
		// transform.
		return {FBytes().Int32(4).Raw("abcd").Float(1.f).Data, FBytes().Int32(-4).Raw("abcd").Transform(SampleTransform).Data,
				FBytes().Int32(44).Raw("abcd").Transform(SampleTransform).Data};
	}
	TArray<std::string> DamagedPlain(const FActorProxy*)
	{
		// The first forms attack the string length: UTF-16 text that is absent, a minimum int32
		// that has no positive counterpart, and text without terminator. The later ones break the
		// name, the data count and the transform.
		return {FBytes().Int32(-100).Data,
				FBytes().Int32(MIN_int32).Data,
				FBytes().Int32(3).Raw("abc").Data,
				FBytes().Ascii("/Game/X.X_C").Int32(900).Raw("X").Data,
				FBytes().Ascii("/Game/X.X_C").Ascii("X").Transform(SampleTransform).Int32(-1).Data,
				FBytes().Ascii("/Game/X.X_C").Ascii("X").Transform(SampleTransform).Int32(5).Raw("abcd").Data,
				FBytes().Ascii("/Game/X.X_C").Ascii("X").Float(0.f).Data};
	}

	std::string Compress(const std::string& Plain)
	{
		TArray<uint8> Out;
		{
			// The archive writes what it still buffers when it is destroyed, so the inner scope
			// must close before Out is read.
			FArchiveSaveCompressedProxy Compressor(Out, NAME_Zlib);
			TArray<uint8> Bytes = ToArray(Plain);
			// Serializing the array writes its count first, which supplies the outer length
			// prefix. It needs a named, non-const array.
			Compressor << Bytes;
		}
		return ToString(Out);
	}

	// A length prefix that promises more than the stream holds.
	std::string CompressRaw(const std::string& Stream)
	{
		TArray<uint8> Out;
		{
			FArchiveSaveCompressedProxy Compressor(Out, NAME_Zlib);
			TArray<uint8> Bytes = ToArray(Stream);
			// Writes the bytes without a count, so the first four bytes of Stream are taken as the
			// length prefix by the loader.
			Compressor.Serialize(Bytes.GetData(), Bytes.Num());
		}
		return ToString(Out);
	}

	// Runs the damaged-file checks for one record type. A failed ASSERT leaves only this function,
	// so the test still goes on to the other types.
	template <typename TRecord>
	void CheckLoaders(const FTempProjectDir& Dir, const FOutputDeviceCapture& Log, const TLoaders<TRecord>& L, const char* Kind)
	{
		// A record to hold on failure: whatever a good file gave.
		const std::string Good = GoodPlain(static_cast<const TRecord*>(nullptr));
		Dir.WriteFile(TEXT("good.plain"), Good);
		TRecord Sentinel;
		ASSERT_TRUE(L.Plain(Dir.Path(TEXT("good.plain")), Sentinel)) << Kind;
		ASSERT_TRUE(L.SaveCompressed(Dir.Path(TEXT("good.z")), Sentinel)) << Kind;
		ASSERT_EQ(ToString(Sentinel.*L.Bytes), std::string("abcd")) << Kind;
		const std::string GoodCompressed = Dir.ReadFile(TEXT("good.z"));
		// The library's output equals that of the helper, so files made with Compress below differ
		// from real ones only in the damage put into them.
		ASSERT_EQ(GoodCompressed, Compress(Good)) << Kind;

		auto Expect = [&](const std::string& Bytes, bool bCompressed, bool bNotCompressedMessage, const std::string& What) {
			// A message left by an earlier case would satisfy or spoil the check at the end. The
			// cast is valid because the fixture's capture is not itself const.
			const_cast<FOutputDeviceCapture&>(Log).Clear();
			Dir.WriteFile(TEXT("bad.bin"), Bytes);
			// The extra '!' makes the held bytes "abcd!", so a loader that wrote the good "abcd"
			// before failing would be caught too.
			TRecord Out = Sentinel;
			(Out.*L.Bytes).Add('!');
			const TArray<uint8> Before = Out.*L.Bytes;
			const bool bLoaded = bCompressed ? L.Compressed(Dir.Path(TEXT("bad.bin")), Out) : L.Plain(Dir.Path(TEXT("bad.bin")), Out);
			EXPECT_FALSE(bLoaded) << Kind << ": " << What;
			EXPECT_EQ(Out.*L.Bytes, Before) << Kind << ": " << What;
			EXPECT_EQ(Log.Contains(FName(TEXT("Serializer")), NotCompressed), bNotCompressedMessage) << Kind << ": " << What;
		};

		// Plain loader: every cut of a good file, damaged forms, and a compressed file.
		for (size_t Cut = 1; Cut < Good.size(); ++Cut) Expect(Good.substr(0, Cut), false, false, "plain cut at " + std::to_string(Cut));
		int32 Index = 0;
		for (const std::string& Damaged : DamagedPlain(static_cast<const TRecord*>(nullptr)))
			Expect(Damaged, false, false, "damaged plain " + std::to_string(Index++));
		// Read as a signed count, the block tag is negative, so the object and actor loaders
		// refuse it. For a proxy it claims about 1.6 billion UTF-16 units, far more than the file
		// holds.
		Expect(GoodCompressed, false, false, "compressed file to the plain loader");

		// Compressed loader: damaged blocks say the file was not compressed; a good
		// stream holding a damaged plain form fails quietly.
		for (size_t Cut = 1; Cut < GoodCompressed.size(); Cut += 7) Expect(GoodCompressed.substr(0, Cut), true, true, "compressed cut at " + std::to_string(Cut));
		std::string Flipped = GoodCompressed;
		Flipped[0] ^= 1;
		Expect(Flipped, true, true, "wrong tag");
		Flipped = GoodCompressed;
		// The second to last byte belongs to the checksum that ends a zlib stream, so the block
		// header stays valid and the error only appears on expansion.
		Flipped[Flipped.size() - 2] ^= 0x40;
		Expect(Flipped, true, true, "zlib data garbled");
		Expect(GoodCompressed + std::string(3, 'x'), true, true, "bytes after the blocks");
		Expect(Good, true, true, "plain file to the compressed loader");
		Expect(CompressRaw(FBytes().Int32(1000).Raw("abcd").Data), true, true, "length beyond the expanded stream");
		Expect(CompressRaw(FBytes().Int32(-3).Data), true, true, "negative length");
		// From here the blocks and the outer length are sound, and only the record inside is
		// damaged, hence no message is expected.
		Index = 0;
		for (const std::string& Damaged : DamagedPlain(static_cast<const TRecord*>(nullptr)))
			Expect(Compress(Damaged), true, false, "compressed damaged plain " + std::to_string(Index++));

		// A file that does not exist, for both loaders.
		for (bool bCompressed : {false, true})
		{
			const_cast<FOutputDeviceCapture&>(Log).Clear();
			TRecord Out = Sentinel;
			// Nothing in this function may create a file of this name, as the directory is shared
			// by the runs for all three types.
			const FString Missing = Dir.Path(TEXT("missing.bin"));
			EXPECT_FALSE(bCompressed ? L.Compressed(Missing, Out) : L.Plain(Missing, Out)) << Kind;
			EXPECT_EQ(Out.*L.Bytes, Sentinel.*L.Bytes) << Kind;
			EXPECT_TRUE(Log.Contains(FName(TEXT("Serializer")), *FString::Printf(TEXT("Load Failed. Couldn't read from file {%s}"), *Missing))) << Kind;
		}
	}
}

TEST_F(WendlowFiles, EveryLoaderRefusesDamagedFilesAndKeepsItsOutput)
{
	CheckLoaders(Dir, Log, ObjectLoaders, "object data");
	CheckLoaders(Dir, Log, ActorLoaders, "actor data");
	CheckLoaders(Dir, Log, ProxyLoaders, "actor proxy");
}
