/*
 * Compresses a byte stream with zlib into a row of self-contained blocks, and reads such a row
 * back as one seekable stream. The saver cuts its input into pieces of at most
 * LoadingCompressionChunkSize and writes each as a header, one chunk entry and the deflated bytes.
 * The loader first walks the headers to list where each chunk lies in both forms, then inflates a
 * chunk only when a read reaches it. A chunk read in part stays in Staged, so small reads in a row
 * do not inflate it again.
 */
#include "Serialization/ArchiveLoadCompressedProxy.h"
#include "Serialization/ArchiveSaveCompressedProxy.h"

#include <cstring>
#include <zlib.h>

namespace
{
	constexpr int32 HeaderBytes = 32; // tag and chunk size, then the block's sizes
	// One entry per chunk: the compressed size, then the expanded size, 8 bytes each. With a
	// single chunk the data starts 32 + 16 = 48 bytes into the block.
	constexpr int32 ChunkHeaderBytes = 16;
	// deflate cannot expand one byte to more than 1032 bytes; a stated size
	// beyond that (plus room for the stream's framing) cannot be honest.
	constexpr int64 MaxExpansionPerByte = 1032;
	// A chunk of 10 compressed bytes may thus state at most 10 * 1032 + 4096 = 14416 expanded
	// bytes.
	constexpr int64 ExpansionSlack = 4096;

	// Adding 16 makes zlib use the gzip header and trailer in place of its own. Zero means the
	// format is not supported, and both proxies then go into error.
	int WindowBitsFor(FName FormatName)
	{
		if (FormatName == NAME_Zlib) return MAX_WBITS;
		if (FormatName == NAME_Gzip) return MAX_WBITS + 16;
		return 0;
	}

	// Copied rather than assigned, since a block can start at any byte offset and the address may
	// not be aligned.
	void PutInt64(uint8* At, int64 Value) { std::memcpy(At, &Value, sizeof(Value)); }

	int64 GetInt64(const uint8* At)
	{
		int64 Value = 0;
		std::memcpy(&Value, At, sizeof(Value));
		return Value;
	}
}

// --- Saving ----------------------------------------------------------------------

struct FArchiveSaveCompressedProxy::FDeflater
{
	z_stream Stream{};
	// Set only once deflateInit2 has succeeded, so the destructor ends no stream that was never
	// set up.
	bool bReady = false;
	~FDeflater()
	{
		if (bReady) deflateEnd(&Stream);
	}
};

FArchiveSaveCompressedProxy::FArchiveSaveCompressedProxy(TArray<uint8>& InCompressedData, FName InCompressionFormat, ECompressionFlags InCompressionFlags)
	: CompressedData(InCompressedData), CompressionFormat(InCompressionFormat), CompressionFlags(InCompressionFlags), Deflater(MakeUnique<FDeflater>())
{
	ArIsSaving = true;
	ArIsPersistent = true;
	const int WindowBits = WindowBitsFor(CompressionFormat);
	if (!WindowBits || deflateInit2(&Deflater->Stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
	{
		SetError();
		return;
	}
	Deflater->bReady = true;
	Staged.SetNumUninitialized(LoadingCompressionChunkSize);
}

// A failure in this last flush cannot be reported; callers who need to know must call Close first.
FArchiveSaveCompressedProxy::~FArchiveSaveCompressedProxy() { Flush(); }

void FArchiveSaveCompressedProxy::Serialize(void* Data, int64 Num)
{
	if (Num <= 0 || IsError()) return;
	const uint8* Src = static_cast<const uint8*>(Data);
	while (Num > 0)
	{
		// With a chunk size of S, a write of 2S + 5 bytes to an empty stage compresses two pieces
		// directly and stages 5 bytes. A write of exactly S is staged and waits for the next write
		// or a flush.
		if (StagedNum == 0 && Num > LoadingCompressionChunkSize)
		{
			// A full piece with more to come is a block as it stands; no need to stage it.
			CompressPiece(Src, LoadingCompressionChunkSize);
			if (IsError()) return;
			Src += LoadingCompressionChunkSize;
			Num -= LoadingCompressionChunkSize;
			TotalFed += LoadingCompressionChunkSize;
			continue;
		}
		if (StagedNum == LoadingCompressionChunkSize)
		{
			CompressStaged();
			if (IsError()) return;
		}
		const int64 Room = LoadingCompressionChunkSize - StagedNum;
		const int32 Step = static_cast<int32>(Num < Room ? Num : Room);
		std::memcpy(Staged.GetData() + StagedNum, Src, static_cast<size_t>(Step));
		StagedNum += Step;
		Src += Step;
		Num -= Step;
		TotalFed += Step;
	}
}

// Ends the current piece early, so flushing often gives many small blocks. The loader copes, as
// each chunk entry states its own size.
void FArchiveSaveCompressedProxy::Flush()
{
	if (StagedNum > 0 && !IsError()) CompressStaged();
}

bool FArchiveSaveCompressedProxy::Close()
{
	Flush();
	return !IsError();
}

void FArchiveSaveCompressedProxy::Seek(int64 Pos)
{
	// Only the present position is accepted, because bytes already compressed cannot be rewritten.
	if (Pos != TotalFed) SetError();
}

void FArchiveSaveCompressedProxy::CompressStaged()
{
	CompressPiece(Staged.GetData(), StagedNum);
	if (!IsError()) StagedNum = 0;
}

void FArchiveSaveCompressedProxy::CompressPiece(const uint8* Piece, int32 PieceNum)
{
	z_stream& Stream = Deflater->Stream;
	// The reset makes each piece a complete stream of its own, which lets the loader inflate any
	// chunk without those before it.
	if (!Deflater->bReady || deflateReset(&Stream) != Z_OK)
	{
		SetError();
		return;
	}
	// The worst-case size, so one deflate call with Z_FINISH has room to end the stream and any
	// other result is a failure.
	const uLong Bound = deflateBound(&Stream, static_cast<uLong>(PieceNum));
	const int64 Start = CompressedData.Num();
	if (Start + HeaderBytes + ChunkHeaderBytes + static_cast<int64>(Bound) > MAX_int32)
	{
		SetError();
		return;
	}
	CompressedData.SetNumUninitialized(static_cast<int32>(Start + HeaderBytes + ChunkHeaderBytes + Bound), false);
	// Taken after the array has grown, since growing may move its storage.
	uint8* Block = CompressedData.GetData() + Start;
	Stream.next_in = const_cast<Bytef*>(Piece);
	Stream.avail_in = static_cast<uInt>(PieceNum);
	Stream.next_out = Block + HeaderBytes + ChunkHeaderBytes;
	Stream.avail_out = static_cast<uInt>(Bound);
	if (deflate(&Stream, Z_FINISH) != Z_STREAM_END)
	{
		// Drops the half-written block, so the output still ends with the last whole one.
		CompressedData.SetNum(static_cast<int32>(Start), false);
		SetError();
		return;
	}
	const int64 Compressed = static_cast<int64>(Stream.total_out);
	PutInt64(Block + 0, PackageFileTag);
	PutInt64(Block + 8, LoadingCompressionChunkSize);
	PutInt64(Block + 16, Compressed);
	PutInt64(Block + 24, PieceNum);
	// The block holds one chunk, so its entry repeats the header's two sizes. A piece of 1000
	// bytes that deflates to 300 adds 48 + 300 = 348 bytes.
	PutInt64(Block + 32, Compressed);
	PutInt64(Block + 40, PieceNum);
	CompressedData.SetNum(static_cast<int32>(Start + HeaderBytes + ChunkHeaderBytes + Compressed), false);
}

// --- Loading ----------------------------------------------------------------------

struct FArchiveLoadCompressedProxy::FInflater
{
	z_stream Stream{};
	bool bReady = false;
	~FInflater()
	{
		if (bReady) inflateEnd(&Stream);
	}
};

FArchiveLoadCompressedProxy::FArchiveLoadCompressedProxy(const TArray<uint8>& InCompressedData, FName CompressionFormat, ECompressionFlags)
	: Compressed(InCompressedData), Inflater(MakeUnique<FInflater>())
{
	ArIsLoading = true;
	ArIsPersistent = true;
	if (!ReadStructure(CompressionFormat))
	{
		// With no chunks and a Total of 0, nothing from a rejected structure can be reached. Empty
		// input is not an error: it passes and gives an empty stream.
		Chunks.Empty();
		Total = 0;
		bStreamDamaged = true;
		SetError();
	}
}

FArchiveLoadCompressedProxy::~FArchiveLoadCompressedProxy() = default;

// The block structure alone, so nothing is allocated from a size that does not hold.
bool FArchiveLoadCompressedProxy::ReadStructure(FName Format)
{
	const int WindowBits = WindowBitsFor(Format);
	if (!WindowBits || inflateInit2(&Inflater->Stream, WindowBits) != Z_OK) return false;
	Inflater->bReady = true;
	const uint8* const Data = Compressed.GetData();
	const int64 Size = Compressed.Num();
	for (int64 Pos = 0; Pos < Size;)
	{
		if (Size - Pos < HeaderBytes) return false;
		const int64 Tag = GetInt64(Data + Pos);
		const int64 ChunkSize = GetInt64(Data + Pos + 8);
		const int64 BlockC = GetInt64(Data + Pos + 16);
		const int64 BlockU = GetInt64(Data + Pos + 24);
		Pos += HeaderBytes;
		if (Tag != FArchiveSaveCompressedProxy::PackageFileTag || ChunkSize <= 0 || ChunkSize > MAX_int32 || BlockC < 0 || BlockU < 0) return false;
		// Compared by subtraction, since adding a huge stated size to Total could overflow.
		if (BlockU > MaxExpandedSize - Total) return false;
		// Rounds up: 250 bytes in chunks of 100 give (250 + 99) / 100 = 3.
		const int64 NumChunks = BlockU == 0 ? 0 : (BlockU + ChunkSize - 1) / ChunkSize;
		// Makes sure the whole entry table lies inside the input before the loop reads it.
		if (NumChunks > (Size - Pos) / ChunkHeaderBytes) return false;
		int64 DataPos = Pos + NumChunks * ChunkHeaderBytes;
		int64 SumC = 0;
		int64 SumU = 0;
		for (int64 i = 0; i < NumChunks; ++i)
		{
			const int64 C = GetInt64(Data + Pos + i * ChunkHeaderBytes);
			const int64 U = GetInt64(Data + Pos + i * ChunkHeaderBytes + 8);
			// C is held to Size before it is multiplied, so the product cannot overflow.
			if (C <= 0 || C > Size || U < 0 || U > ChunkSize || U > C * MaxExpansionPerByte + ExpansionSlack) return false;
			SumC += C;
			SumU += U;
			if (SumC > Size || SumU > BlockU) return false;
			// Total still covers only the earlier blocks here. With Total at 1000 and chunks of
			// 100 and 50 bytes, the offsets are 1000 and 1100. A chunk that expands to nothing is
			// not listed, but its bytes are still skipped.
			if (U > 0) Chunks.Add({DataPos, C, Total + SumU - U, U, false});
			DataPos += C;
		}
		Pos += NumChunks * ChunkHeaderBytes;
		// Only this check proves that the listed chunks' data lies inside the input; if it fails,
		// the constructor throws the list away.
		if (SumC != BlockC || SumU != BlockU || BlockC > Size - Pos) return false;
		Pos += BlockC;
		Total += BlockU;
	}
	return true;
}

// Finds the chunk that holds Pos, or INDEX_NONE at the end. With chunks covering 0 to 99 and 100
// to 149, Pos 100 skips the first, since 0 + 100 <= 100, and gives index 1.
int32 FArchiveLoadCompressedProxy::ChunkAt(int64 Pos)
{
	// Reads go forward; a seek back starts the walk over.
	if (Cursor >= Chunks.Num() || Chunks[Cursor].ExpandedOffset > Pos) Cursor = 0;
	while (Cursor < Chunks.Num() && Chunks[Cursor].ExpandedOffset + Chunks[Cursor].ExpandedSize <= Pos) ++Cursor;
	return Cursor < Chunks.Num() ? Cursor : INDEX_NONE;
}

// Out must have room for ExpandedSize bytes. Succeeds only if the stream ends, gives exactly that
// many bytes and uses up all its input.
bool FArchiveLoadCompressedProxy::Expand(FChunk& Chunk, uint8* Out)
{
	z_stream& Stream = Inflater->Stream;
	if (inflateReset(&Stream) != Z_OK) return false;
	Bytef Spare = 0;
	Stream.next_in = const_cast<Bytef*>(Compressed.GetData() + Chunk.CompressedOffset);
	Stream.avail_in = static_cast<uInt>(Chunk.CompressedSize);
	Stream.next_out = Out;
	Stream.avail_out = static_cast<uInt>(Chunk.ExpandedSize);
	int Result = inflate(&Stream, Z_FINISH);
	// The output can be full before inflate has read the stream's trailer, so it gets one spare
	// byte to finish with. If it fills that byte, total_out is one too many and the chunk is
	// refused.
	if ((Result == Z_OK || Result == Z_BUF_ERROR) && Stream.avail_out == 0)
	{
		// Full: a stream that has more to give is longer than stated.
		Stream.next_out = &Spare;
		Stream.avail_out = 1;
		Result = inflate(&Stream, Z_FINISH);
	}
	const bool bExact = Result == Z_STREAM_END && Stream.total_out == static_cast<uLong>(Chunk.ExpandedSize) && Stream.avail_in == 0;
	Chunk.bExpanded = bExact;
	return bExact;
}

// Clears the whole request, including parts already copied. bDamaged tells bad data from a read
// past the end.
void FArchiveLoadCompressedProxy::Fail(void* Data, int64 Num, bool bDamaged)
{
	bStreamDamaged |= bDamaged;
	SetError();
	std::memset(Data, 0, static_cast<size_t>(Num));
	Offset = Total;
}

void FArchiveLoadCompressedProxy::Serialize(void* Data, int64 Num)
{
	if (Num <= 0) return;
	if (IsError() || Offset > Total || Num > Total - Offset)
	{
		Fail(Data, Num, false);
		return;
	}
	uint8* Out = static_cast<uint8*>(Data);
	int64 Left = Num;
	while (Left > 0)
	{
		const int32 Index = ChunkAt(Offset);
		if (Index == INDEX_NONE)
		{
			Fail(Data, Num, true);
			return;
		}
		FChunk& Chunk = Chunks[Index];
		const int64 Within = Offset - Chunk.ExpandedOffset;
		int64 Step = 0;
		// A chunk that is already staged is copied from there instead of being inflated again.
		if (Within == 0 && Left >= Chunk.ExpandedSize && StagedChunk != Index)
		{
			// The whole chunk goes straight where it is wanted.
			if (!Expand(Chunk, Out))
			{
				Fail(Data, Num, true);
				return;
			}
			Step = Chunk.ExpandedSize;
		}
		else
		{
			if (StagedChunk != Index)
			{
				// Cleared first, so a failed inflate does not leave StagedChunk naming bytes that
				// were overwritten.
				StagedChunk = INDEX_NONE;
				Staged.SetNumUninitialized(static_cast<int32>(Chunk.ExpandedSize), false);
				if (!Expand(Chunk, Staged.GetData()))
				{
					Fail(Data, Num, true);
					return;
				}
				StagedChunk = Index;
			}
			// At 80 in a chunk of 100 with 50 bytes wanted, this step copies 20 and the next chunk
			// supplies 30.
			Step = Left < Chunk.ExpandedSize - Within ? Left : Chunk.ExpandedSize - Within;
			std::memcpy(Out, Staged.GetData() + Within, static_cast<size_t>(Step));
		}
		Out += Step;
		Left -= Step;
		Offset += Step;
	}
}

void FArchiveLoadCompressedProxy::Seek(int64 Pos)
{
	if (Pos < 0 || Pos > Total)
	{
		SetError();
		Offset = Total;
		return;
	}
	Offset = Pos;
}

// Inflates each chunk that no read has expanded yet, so damage in skipped parts is found too. The
// read position does not move.
bool FArchiveLoadCompressedProxy::VerifyUnread()
{
	if (bStreamDamaged) return false;
	for (int32 i = 0; i < Chunks.Num(); ++i)
	{
		if (Chunks[i].bExpanded) continue;
		StagedChunk = INDEX_NONE;
		Staged.SetNumUninitialized(static_cast<int32>(Chunks[i].ExpandedSize), false);
		if (!Expand(Chunks[i], Staged.GetData()))
		{
			bStreamDamaged = true;
			SetError();
			return false;
		}
		StagedChunk = i;
	}
	return true;
}
