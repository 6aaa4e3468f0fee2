/*
 * Compresses and expands whole memory blocks with zlib, in either the zlib or the gzip wrapping.
 * The format name is turned into window bits, which select the wrapping and whose 0 value rejects
 * unknown formats in each entry point. Each block is handled in one call, so the caller supplies
 * an output buffer of sufficient size, for which CompressMemoryBound gives the figure.
 */
#include "Misc/Compression.h"

#include <zlib.h>

const FName NAME_Zlib(TEXT("Zlib"));
const FName NAME_Gzip(TEXT("Gzip"));

namespace
{
	// zlib's window bits for the format, 0 when unknown.
	int WindowBitsFor(FName FormatName)
	{
		if (FormatName == NAME_Zlib) return MAX_WBITS;
		// Adding 16 to the window bits is zlib's way of asking for a gzip header and trailer.
		if (FormatName == NAME_Gzip) return MAX_WBITS + 16;
		return 0;
	}
}

bool FCompression::IsFormatValid(FName FormatName) { return WindowBitsFor(FormatName) != 0; }

int32 FCompression::CompressMemoryBound(FName FormatName, int32 UncompressedSize, ECompressionFlags, int32)
{
	if (!IsFormatValid(FormatName) || UncompressedSize < 0) return 0;
	// deflateBound for the default settings, plus the gzip header and trailer.
	const uint64 Bound = compressBound(static_cast<uLong>(UncompressedSize)) + 18;
	return Bound > static_cast<uint64>(MAX_int32) ? MAX_int32 : static_cast<int32>(Bound);
}

// CompressedSize is the buffer's capacity on entry and the bytes written on success. On failure it
// keeps its old value.
bool FCompression::CompressMemory(FName FormatName, void* CompressedBuffer, int32& CompressedSize, const void* UncompressedBuffer, int32 UncompressedSize,
								  ECompressionFlags, int32)
{
	const int WindowBits = WindowBitsFor(FormatName);
	if (!WindowBits || CompressedSize < 0 || UncompressedSize < 0 || !CompressedBuffer || (!UncompressedBuffer && UncompressedSize > 0)) return false;
	z_stream Stream{};
	if (deflateInit2(&Stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
	static Bytef Empty = 0;
	Stream.next_in = UncompressedSize > 0 ? static_cast<Bytef*>(const_cast<void*>(UncompressedBuffer)) : &Empty;
	Stream.avail_in = static_cast<uInt>(UncompressedSize);
	Stream.next_out = static_cast<Bytef*>(CompressedBuffer);
	Stream.avail_out = static_cast<uInt>(CompressedSize);
	const int Result = deflate(&Stream, Z_FINISH);
	const uLong Written = Stream.total_out;
	deflateEnd(&Stream);
	// With Z_FINISH anything but Z_STREAM_END means the output did not all fit, so a partial
	// stream is reported as failure.
	if (Result != Z_STREAM_END) return false;
	CompressedSize = static_cast<int32>(Written);
	return true;
}

// UncompressedSize must be the exact original size, not just an upper limit. A false return can
// leave part of the output in the buffer.
bool FCompression::UncompressMemory(FName FormatName, void* UncompressedBuffer, int32 UncompressedSize, const void* CompressedBuffer, int32 CompressedSize,
									ECompressionFlags, int32)
{
	const int WindowBits = WindowBitsFor(FormatName);
	if (!WindowBits || CompressedSize <= 0 || UncompressedSize < 0 || !CompressedBuffer || (!UncompressedBuffer && UncompressedSize > 0)) return false;
	z_stream Stream{};
	if (inflateInit2(&Stream, WindowBits) != Z_OK) return false;
	// One spare byte shows a stream that expands to more than was asked for.
	Bytef Spare = 0;
	Stream.next_in = static_cast<Bytef*>(const_cast<void*>(CompressedBuffer));
	Stream.avail_in = static_cast<uInt>(CompressedSize);
	Stream.next_out = UncompressedSize > 0 ? static_cast<Bytef*>(UncompressedBuffer) : &Spare;
	Stream.avail_out = UncompressedSize > 0 ? static_cast<uInt>(UncompressedSize) : 1;
	int Result = inflate(&Stream, Z_FINISH);
	// The output may be full before the end of the stream has been seen. With one more byte of
	// room, a stream of the right size ends without using it, while a longer one writes it and
	// makes total_out too large.
	if ((Result == Z_OK || Result == Z_BUF_ERROR) && UncompressedSize > 0 && Stream.avail_out == 0)
	{
		Stream.next_out = &Spare;
		Stream.avail_out = 1;
		Result = inflate(&Stream, Z_FINISH);
	}
	// The avail_in test also refuses input with extra bytes behind the end of the stream.
	const bool bExact = Result == Z_STREAM_END && Stream.total_out == static_cast<uLong>(UncompressedSize) && Stream.avail_in == 0;
	inflateEnd(&Stream);
	return bExact;
}
