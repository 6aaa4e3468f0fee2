#pragma once

#include "CoreTypes.h"
#include "Misc/CompressionFlags.h"
#include "UObject/NameTypes.h"

// Names of the compression formats: RFC 1950 streams and RFC 1952 streams.
extern const FName NAME_Zlib;
extern const FName NAME_Gzip;

// One-shot compression over zlib, at zlib's default level.
struct FCompression
{
	static bool IsFormatValid(FName FormatName);
	// Largest compressed size of UncompressedSize bytes, or 0 for an unknown format.
	static int32 CompressMemoryBound(FName FormatName, int32 UncompressedSize, ECompressionFlags Flags = COMPRESS_NoFlags, int32 CompressionData = 0);
	// CompressedSize gives the room in CompressedBuffer and receives the size written.
	static bool CompressMemory(FName FormatName, void* CompressedBuffer, int32& CompressedSize, const void* UncompressedBuffer, int32 UncompressedSize,
							   ECompressionFlags Flags = COMPRESS_NoFlags, int32 CompressionData = 0);
	// True only when the CompressedSize bytes are exactly one stream that expands to exactly UncompressedSize bytes.
	static bool UncompressMemory(FName FormatName, void* UncompressedBuffer, int32 UncompressedSize, const void* CompressedBuffer, int32 CompressedSize,
								 ECompressionFlags Flags = COMPRESS_NoFlags, int32 CompressionData = 0);
};
