#pragma once

// Options of the compression functions; the format itself is named (NAME_Zlib, NAME_Gzip).
enum ECompressionFlags
{
	COMPRESS_None = 0x00,
	COMPRESS_NoFlags = 0x00,
	// Format bits of older callers; ignored.
	COMPRESS_DeprecatedFormatFlagsMask = 0x0F,
	COMPRESS_BiasMemory = 0x10,
	COMPRESS_BiasSize = 0x10,
	COMPRESS_BiasSpeed = 0x20,
	COMPRESS_SourceIsPadded = 0x80,
	COMPRESS_OptionsFlagsMask = 0xF0,
};
