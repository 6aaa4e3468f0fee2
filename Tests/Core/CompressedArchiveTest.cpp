/*
 * Compresses patterned payloads with the one-shot functions and with the saving proxy, then reads
 * them back through the loading proxy and through zlib called directly, so a mistake shared by
 * writer and reader still shows. The stream is a row of blocks, each a 48-byte header of six int64
 * fields followed by one zlib stream. Blocks walks those headers and yields the offsets and sizes
 * that Inflate and the damage tests build on. The helpers hold no shared state, and a saving proxy
 * has to be flushed or destroyed before its output is examined.
 */
#include "Misc/Compression.h"
#include "Serialization/ArchiveLoadCompressedProxy.h"
#include "Serialization/ArchiveSaveCompressedProxy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <zlib.h>

namespace
{
	// Uncompressed bytes in a full block, 128 KiB. The header checks and the expected block sizes
	// below depend on the writer using this same number.
	constexpr int32 ChunkSize = 131072;

	// Copies eight bytes in host byte order, which works at unaligned offsets. There is no bounds
	// check: At + 8 must not exceed Data.Num().
	int64 ReadInt64(const TArray<uint8>& Data, int64 At)
	{
		int64 Value = 0;
		std::memcpy(&Value, Data.GetData() + At, sizeof(Value));
		return Value;
	}

	void WriteInt64(TArray<uint8>& Data, int64 At, int64 Value) { std::memcpy(Data.GetData() + At, &Value, sizeof(Value)); }

	// Hard to compress, so block sizes differ from run to run of the bytes.
	TArray<uint8> Pattern(int32 Num)
	{
		TArray<uint8> Out;
		Out.SetNumUninitialized(Num);
		// A fixed seed gives the same bytes on each call, so tests can rebuild a payload, and a
		// shorter pattern is a prefix of a longer one.
		uint32 State = 12345;
		for (int32 i = 0; i < Num; ++i)
		{
			State = State * 1103515245u + 12345u;
			// Takes the bits from 16 up, since the low bits of such a generator repeat after short
			// periods. The result is one of the seven letters a to g.
			Out[i] = static_cast<uint8>((State >> 16) % 7 + 'a');
		}
		return Out;
	}

	// Feeds the payload in a single Serialize call, the reference that piecewise feeding is
	// compared with. The const_cast is there because Serialize takes a mutable pointer for saving
	// and loading alike.
	TArray<uint8> CompressFed(const TArray<uint8>& Payload)
	{
		TArray<uint8> Compressed;
		FArchiveSaveCompressedProxy Compressor(Compressed, NAME_Zlib);
		Compressor.Serialize(const_cast<uint8*>(Payload.GetData()), Payload.Num());
		// Has to come before the error check and the return: the proxy is destroyed only after the
		// return value is made, too late for its last bytes to count.
		Compressor.Flush();
		EXPECT_FALSE(Compressor.IsError());
		return Compressed;
	}

	// Offset is where the block's header starts, not its data; the data lies 48 bytes further on.
	struct FBlock
	{
		int64 Offset;
		int64 Compressed;
		int64 Uncompressed;
	};

	// Walks the blocks as an outside reader would, checking each header.
	TArray<FBlock> Blocks(const TArray<uint8>& Data)
	{
		TArray<FBlock> Out;
		for (int64 Pos = 0; Pos < Data.Num();)
		{
			EXPECT_GE(Data.Num() - Pos, 48);
			// EXPECT_GE records a failure but carries on, so this break keeps the header reads
			// below inside the array.
			if (Data.Num() - Pos < 48) break;
			EXPECT_EQ(ReadInt64(Data, Pos), 0x9E2A83C1);
			EXPECT_EQ(ReadInt64(Data, Pos + 8), ChunkSize);
			const int64 C = ReadInt64(Data, Pos + 16);
			const int64 U = ReadInt64(Data, Pos + 24);
			// The sizes appear twice, for the block and for its single chunk, so both pairs must
			// agree.
			EXPECT_EQ(ReadInt64(Data, Pos + 32), C);
			EXPECT_EQ(ReadInt64(Data, Pos + 40), U);
			Out.Add({Pos, C, U});
			// With C = 1000 a block at 0 puts the next header at 1048. The loop ends when Pos
			// reaches the end of the data.
			Pos += 48 + C;
		}
		return Out;
	}

	// zlib itself, not the code under test.
	TArray<uint8> Inflate(const TArray<uint8>& Data, const FBlock& Block)
	{
		TArray<uint8> Out;
		Out.SetNumUninitialized(static_cast<int32>(Block.Uncompressed));
		// In: the room in Out. On return: the bytes actually produced. uncompress also reports
		// Z_OK for a stream shorter than the buffer, hence the separate length check.
		uLongf OutLen = static_cast<uLongf>(Block.Uncompressed);
		const int Result = uncompress(Out.GetData(), &OutLen, Data.GetData() + Block.Offset + 48, static_cast<uLong>(Block.Compressed));
		EXPECT_EQ(Result, Z_OK);
		EXPECT_EQ(OutLen, static_cast<uLongf>(Block.Uncompressed));
		return Out;
	}
}

TEST(CompressionTest, OneShotRoundTripAndStrictSizes)
{
	const TArray<uint8> Payload = Pattern(5000);
	for (FName Format : {NAME_Zlib, NAME_Gzip})
	{
		TArray<uint8> Compressed;
		// Size goes in as the capacity of the buffer and comes back as the compressed length, to
		// which the array is then trimmed.
		int32 Size = FCompression::CompressMemoryBound(Format, Payload.Num());
		Compressed.SetNumUninitialized(Size);
		ASSERT_TRUE(FCompression::CompressMemory(Format, Compressed.GetData(), Size, Payload.GetData(), Payload.Num()));
		Compressed.SetNum(Size);
		TArray<uint8> Back;
		Back.SetNumUninitialized(Payload.Num());
		EXPECT_TRUE(FCompression::UncompressMemory(Format, Back.GetData(), Back.Num(), Compressed.GetData(), Compressed.Num()));
		EXPECT_EQ(Back, Payload);
		// A size that differs from what the stream holds is a failure, either way.
		EXPECT_FALSE(FCompression::UncompressMemory(Format, Back.GetData(), Back.Num() - 1, Compressed.GetData(), Compressed.Num()));
		// The buffer really grows to 5001 bytes, so asking for one byte too many stays within
		// memory.
		Back.SetNumUninitialized(Payload.Num() + 1);
		EXPECT_FALSE(FCompression::UncompressMemory(Format, Back.GetData(), Back.Num(), Compressed.GetData(), Compressed.Num()));
		EXPECT_FALSE(FCompression::UncompressMemory(Format, Back.GetData(), Payload.Num(), Compressed.GetData(), Compressed.Num() - 1));
	}
	EXPECT_FALSE(FCompression::IsFormatValid(FName(TEXT("Oodle"))));
	int32 Size = 64;
	uint8 Out[64];
	EXPECT_FALSE(FCompression::CompressMemory(FName(TEXT("Oodle")), Out, Size, Out, 1));
}

// Blocks start where the staging buffer is full and more bytes come.
TEST(CompressionTest, BlockBoundariesAndIndependentInflate)
{
	struct FRow
	{
		int32 Num;
		TArray<int64> Sizes;
	};
	// An exact multiple of the chunk size leaves no empty block behind, and one byte more opens a
	// second. The last row is 262161 bytes: two full blocks and 17 left over.
	const FRow Rows[] = {
		{1, {1}},
		{ChunkSize, {ChunkSize}},
		{ChunkSize + 1, {ChunkSize, 1}},
		{2 * ChunkSize + 17, {ChunkSize, ChunkSize, 17}},
	};
	for (const FRow& Row : Rows)
	{
		const TArray<uint8> Payload = Pattern(Row.Num);
		const TArray<uint8> Compressed = CompressFed(Payload);
		const TArray<FBlock> Found = Blocks(Compressed);
		// Stops the test on a mismatch, because the loop indexes Row.Sizes by the number of blocks
		// found.
		ASSERT_EQ(Found.Num(), Row.Sizes.Num()) << Row.Num;
		TArray<uint8> Joined;
		for (int32 i = 0; i < Found.Num(); ++i)
		{
			EXPECT_EQ(Found[i].Uncompressed, Row.Sizes[i]) << Row.Num;
			Joined.Append(Inflate(Compressed, Found[i]));
		}
		EXPECT_EQ(Joined, Payload) << Row.Num;

		FArchiveLoadCompressedProxy Decompressor(Compressed, NAME_Zlib);
		ASSERT_FALSE(Decompressor.IsError()) << Row.Num;
		EXPECT_EQ(Decompressor.TotalSize(), Row.Num);
		TArray<uint8> Back;
		Back.SetNumUninitialized(Row.Num);
		Decompressor.Serialize(Back.GetData(), Row.Num);
		EXPECT_FALSE(Decompressor.IsError());
		EXPECT_EQ(Back, Payload) << Row.Num;
		// Starts at 1 so that the zero expected after reading past the end must have been written
		// by the failed read.
		uint8 Extra = 1;
		Decompressor << Extra;
		EXPECT_TRUE(Decompressor.IsError());
		EXPECT_EQ(Extra, 0);
	}
}

TEST(CompressionTest, PiecewiseFeedingMakesTheSameBlocks)
{
	const TArray<uint8> Payload = Pattern(ChunkSize + 5000);
	TArray<uint8> Compressed;
	{
		FArchiveSaveCompressedProxy Compressor(Compressed, NAME_Zlib);
		// Pieces of 999 do not line up with the chunk: the one starting at 130869 puts 203 bytes
		// in the first block and 796 in the second.
		for (int32 At = 0; At < Payload.Num(); At += 999)
		{
			const int32 Step = Payload.Num() - At < 999 ? Payload.Num() - At : 999;
			Compressor.Serialize(const_cast<uint8*>(Payload.GetData()) + At, Step);
		}
		// Tell counts the uncompressed bytes taken in, including those still waiting to be written
		// as a block.
		EXPECT_EQ(Compressor.Tell(), Payload.Num());
		// Destruction flushes.
	}
	EXPECT_EQ(Compressed, CompressFed(Payload));
	// Default level, as zlib's compress2 gives.
	const TArray<FBlock> Found = Blocks(Compressed);
	ASSERT_EQ(Found.Num(), 2);
	TArray<uint8> Reference;
	uLongf RefLen = compressBound(ChunkSize);
	Reference.SetNumUninitialized(static_cast<int32>(RefLen));
	ASSERT_EQ(compress2(Reference.GetData(), &RefLen, Payload.GetData(), ChunkSize, Z_DEFAULT_COMPRESSION), Z_OK);
	ASSERT_EQ(static_cast<int64>(RefLen), Found[0].Compressed);
	EXPECT_EQ(std::memcmp(Reference.GetData(), Compressed.GetData() + 48, RefLen), 0);
}

// Reads of any size and seeks, across chunk boundaries, give the stream's bytes.
TEST(CompressionTest, PartialReadsAndSeeks)
{
	const TArray<uint8> Payload = Pattern(3 * ChunkSize + 77);
	const TArray<uint8> Compressed = CompressFed(Payload);
	FArchiveLoadCompressedProxy Decompressor(Compressed, NAME_Zlib);
	ASSERT_FALSE(Decompressor.IsError());
	TArray<uint8> Back;
	Back.SetNumUninitialized(Payload.Num());
	// The first three reads end exactly at the first chunk boundary, the fourth covers two whole
	// chunks, and 70 + 7 split the tail of 77.
	const int64 Steps[] = {1, 4, ChunkSize - 5, 2 * ChunkSize, 70, 7};
	int64 At = 0;
	for (int64 Step : Steps)
	{
		Decompressor.Serialize(Back.GetData() + At, Step);
		At += Step;
	}
	ASSERT_EQ(At, Payload.Num());
	EXPECT_FALSE(Decompressor.IsError());
	EXPECT_EQ(Back, Payload);
	EXPECT_TRUE(Decompressor.VerifyUnread());

	// Goes back from the end into the second chunk, then to the first, so chunks already passed
	// must be decompressed again.
	Decompressor.Seek(ChunkSize + 3);
	uint8 Byte = 0;
	Decompressor << Byte;
	EXPECT_EQ(Byte, Payload[ChunkSize + 3]);
	Decompressor.Seek(2);
	Decompressor << Byte;
	EXPECT_EQ(Byte, Payload[2]);
	EXPECT_FALSE(Decompressor.IsError());
	// One past the end position is an error of the caller: the archive fails, but the stream is
	// not reported as damaged.
	Decompressor.Seek(Payload.Num() + 1);
	EXPECT_TRUE(Decompressor.IsError());
	EXPECT_FALSE(Decompressor.IsStreamDamaged());
}

// Every way a stream can be damaged leaves nothing to read.
TEST(CompressionTest, DamagedStreamsAreRefused)
{
	const TArray<uint8> Good = CompressFed(Pattern(ChunkSize + 300));
	const TArray<FBlock> Found = Blocks(Good);
	ASSERT_EQ(Found.Num(), 2);
	const int64 Second = Found[1].Offset;

	struct FRow
	{
		const char* Name;
		// The lambdas capture nothing, so they convert to plain function pointers. Second is the
		// offset of the second block's header.
		void (*Damage)(TArray<uint8>& Data, int64 Second);
	};
	const FRow Rows[] = {
		{"wrong tag", [](TArray<uint8>& D, int64) { D[0] ^= 1; }},
		{"byte-swapped tag", [](TArray<uint8>& D, int64) { WriteInt64(D, 0, 0xC1832A9E); }},
		{"tag of the second block", [](TArray<uint8>& D, int64 S) { D[S] ^= 0x80; }},
		{"header cut short", [](TArray<uint8>& D, int64) { D.SetNum(20); }},
		{"chunk header cut short", [](TArray<uint8>& D, int64) { D.SetNum(40); }},
		{"data cut short", [](TArray<uint8>& D, int64) { D.SetNum(D.Num() - 1); }},
		{"second block cut to its header", [](TArray<uint8>& D, int64 S) { D.SetNum(static_cast<int32>(S + 48)); }},
		{"bytes after the last block", [](TArray<uint8>& D, int64) { D.Add(0); }},
		{"zero chunk size", [](TArray<uint8>& D, int64) { WriteInt64(D, 8, 0); }},
		{"negative chunk size", [](TArray<uint8>& D, int64) { WriteInt64(D, 8, -131072); }},
		{"block sizes disagree with the chunk", [](TArray<uint8>& D, int64) { WriteInt64(D, 24, ReadInt64(D, 24) - 1); }},
		{"stated size too small", [](TArray<uint8>& D, int64) {
			 // Both copies change together, so the header stays consistent and only inflating the
			 // data can reveal the lie.
			 WriteInt64(D, 24, ReadInt64(D, 24) - 1);
			 WriteInt64(D, 40, ReadInt64(D, 40) - 1);
		 }},
		{"stated size too large", [](TArray<uint8>& D, int64 S) {
			 WriteInt64(D, S + 24, ReadInt64(D, S + 24) + 1);
			 WriteInt64(D, S + 40, ReadInt64(D, S + 40) + 1);
		 }},
		{"compressed size beyond the data", [](TArray<uint8>& D, int64) {
			 WriteInt64(D, 16, 1 << 30);
			 WriteInt64(D, 32, 1 << 30);
		 }},
		{"negative compressed size", [](TArray<uint8>& D, int64) {
			 WriteInt64(D, 16, -5);
			 WriteInt64(D, 32, -5);
		 }},
		{"claimed expansion beyond zlib's limit", [](TArray<uint8>& D, int64 S) {
			 // The chunk size is raised too, so the huge stated size still fits in the chunk and
			 // has to be refused for its ratio to the few compressed bytes.
			 WriteInt64(D, S + 8, MAX_int32);
			 WriteInt64(D, S + 24, MAX_int32 - 1);
			 WriteInt64(D, S + 40, MAX_int32 - 1);
		 }},
		{"zlib data garbled", [](TArray<uint8>& D, int64) {
			 // Offset 60 is 12 bytes into the first block's data, past the block header and zlib's
			 // own two-byte header.
			 for (int32 i = 60; i < 90; ++i) D[i] ^= 0x5A;
		 }},
		{"zlib checksum wrong", [](TArray<uint8>& D, int64 S) { D[S - 1] ^= 1; }},
	};
	for (const FRow& Row : Rows)
	{
		TArray<uint8> Damaged = Good;
		Row.Damage(Damaged, Second);
		{
			// Reading the whole stream meets the damage.
			FArchiveLoadCompressedProxy Decompressor(Damaged, NAME_Zlib);
			TArray<uint8> Out;
			// The extra byte keeps the buffer non-empty when a refused stream reports a total size
			// of 0.
			Out.SetNumUninitialized(static_cast<int32>(Decompressor.TotalSize()) + 1);
			Decompressor.Serialize(Out.GetData(), Decompressor.TotalSize());
			EXPECT_TRUE(Decompressor.IsError()) << Row.Name;
			EXPECT_TRUE(Decompressor.IsStreamDamaged()) << Row.Name;
			int32 Value = 5;
			Decompressor << Value;
			EXPECT_EQ(Value, 0) << Row.Name;
		}
		{
			// So does checking what was not read, and a broken structure shows at once.
			FArchiveLoadCompressedProxy Decompressor(Damaged, NAME_Zlib);
			EXPECT_FALSE(Decompressor.VerifyUnread()) << Row.Name;
			EXPECT_TRUE(Decompressor.IsError()) << Row.Name;
			// A total of 0 means the headers were refused, so construction alone must already give
			// the error. Damage inside the zlib data shows up only on inflating.
			if (Decompressor.TotalSize() == 0)
			{
				EXPECT_TRUE(FArchiveLoadCompressedProxy(Damaged, NAME_Zlib).IsError()) << Row.Name;
			}
		}
	}

	// A gzip stream is not what a zlib reader takes, and an unknown format reads nothing.
	TArray<uint8> Gzipped;
	{
		// The scope ends before Gzipped is read, so that the proxy's destructor has written the
		// block.
		FArchiveSaveCompressedProxy Compressor(Gzipped, NAME_Gzip);
		int32 Value = 3;
		Compressor << Value;
	}
	EXPECT_TRUE(FArchiveLoadCompressedProxy(Gzipped, NAME_Gzip).VerifyUnread());
	EXPECT_FALSE(FArchiveLoadCompressedProxy(Gzipped, NAME_Zlib).VerifyUnread());
	EXPECT_TRUE(FArchiveLoadCompressedProxy(Good, FName(TEXT("Oodle"))).IsError());
}
