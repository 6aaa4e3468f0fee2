#pragma once

#include "Misc/Compression.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

// The engine's compressed-archive stream, written as blocks appended to an array.
// Bytes fed in are staged in a buffer of LoadingCompressionChunkSize bytes;
// each time it is full and more bytes come, and on Flush (or destruction),
// the staged bytes become one block:
//   int64 PACKAGE_FILE_TAG, int64 chunk size, int64 C, int64 U (the block),
//   int64 C, int64 U (its one chunk), then C bytes: the U bytes as one stream.
class FArchiveSaveCompressedProxy : public FArchive
{
public:
	static constexpr int64 PackageFileTag = 0x9E2A83C1;
	static constexpr int32 LoadingCompressionChunkSize = 131072;

	FArchiveSaveCompressedProxy(TArray<uint8>& InCompressedData, FName InCompressionFormat, ECompressionFlags InCompressionFlags = COMPRESS_None);
	~FArchiveSaveCompressedProxy() override;
	FArchiveSaveCompressedProxy(const FArchiveSaveCompressedProxy&) = delete;
	FArchiveSaveCompressedProxy& operator=(const FArchiveSaveCompressedProxy&) = delete;

	void Serialize(void* Data, int64 Num) override;
	// Compresses what is staged into a block.
	void Flush() override;
	bool Close() override;
	// Bytes fed in so far.
	int64 Tell() override { return TotalFed; }
	// Only the current position can be sought; anything else is an error.
	void Seek(int64 Pos) override;
	FString GetArchiveName() const override { return FString(TEXT("FArchiveSaveCompressedProxy")); }

private:
	void CompressStaged();
	void CompressPiece(const uint8* Piece, int32 PieceNum);

	struct FDeflater;
	TArray<uint8>& CompressedData;
	FName CompressionFormat;
	[[maybe_unused]] ECompressionFlags CompressionFlags;
	TArray<uint8> Staged;
	int32 StagedNum = 0;
	int64 TotalFed = 0;
	TUniquePtr<FDeflater> Deflater;
};
