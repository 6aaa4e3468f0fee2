#pragma once

#include "Misc/Compression.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

// Reads what FArchiveSaveCompressedProxy wrote, as one expanded stream. The
// block structure is checked whole when the proxy is made: a wrong tag, a
// block or chunk header cut short, sizes that do not add up or cannot be
// honest, or bytes after the last block set the error state and leave nothing
// to read. Chunks are expanded as reads reach them, straight into the
// reader's memory where a read spans a whole chunk; a chunk that does not
// expand to exactly its stated size sets the error state. Reads past the end
// set the error state and yield zeros. The compressed array must outlive the proxy.
class FArchiveLoadCompressedProxy : public FArchive
{
public:
	// Expanded streams larger than this are refused (the arrays' own limit).
	static constexpr int64 MaxExpandedSize = MAX_int32;

	FArchiveLoadCompressedProxy(const TArray<uint8>& InCompressedData, FName CompressionFormat, ECompressionFlags InCompressionFlags = COMPRESS_None);
	~FArchiveLoadCompressedProxy() override;
	FArchiveLoadCompressedProxy(const FArchiveLoadCompressedProxy&) = delete;
	FArchiveLoadCompressedProxy& operator=(const FArchiveLoadCompressedProxy&) = delete;

	void Serialize(void* Data, int64 Num) override;
	int64 Tell() override { return Offset; }
	int64 TotalSize() override { return Total; }
	void Seek(int64 Pos) override;
	FString GetArchiveName() const override { return FString(TEXT("FArchiveLoadCompressedProxy")); }

	// Whether the blocks themselves are damaged (not merely read past their end).
	bool IsStreamDamaged() const { return bStreamDamaged; }
	// Expands every chunk no read has reached, so damage anywhere shows; false when the stream is damaged.
	bool VerifyUnread();

private:
	struct FChunk
	{
		int64 CompressedOffset;
		int64 CompressedSize;
		int64 ExpandedOffset;
		int64 ExpandedSize;
		bool bExpanded;
	};
	struct FInflater;

	bool ReadStructure(FName Format);
	int32 ChunkAt(int64 Pos);
	bool Expand(FChunk& Chunk, uint8* Out);
	void Fail(void* Data, int64 Num, bool bDamaged);

	const TArray<uint8>& Compressed;
	TArray<FChunk> Chunks;
	TArray<uint8> Staged;
	int32 StagedChunk = INDEX_NONE;
	int32 Cursor = 0;
	int64 Offset = 0;
	int64 Total = 0;
	bool bStreamDamaged = false;
	TUniquePtr<FInflater> Inflater;
};
