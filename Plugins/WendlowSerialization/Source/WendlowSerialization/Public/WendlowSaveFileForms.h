#pragma once

#include "CoreMinimal.h"
#include "WendlowSerializationTypes.h"

// The byte forms of the save files: the plain form of each record, and the
// compressed form, which holds the plain form prefixed with its int32 length
// in the engine's compressed-archive blocks (zlib). Readers leave the record
// untouched when the bytes do not hold one.
struct FWendlowSaveFileForms
{
	static TArray<uint8> ToPlainBytes(const FObjectData& Record);
	static TArray<uint8> ToPlainBytes(const FActorData& Record);
	static TArray<uint8> ToPlainBytes(const FActorProxy& Record);

	// Bytes after the last field are ignored.
	static bool FromPlainBytes(const TArray<uint8>& Bytes, FObjectData& OutRecord);
	static bool FromPlainBytes(const TArray<uint8>& Bytes, FActorData& OutRecord);
	static bool FromPlainBytes(const TArray<uint8>& Bytes, FActorProxy& OutRecord);

	// The compressed form of a record, made without building its plain form
	// first; false when compression failed, and OutCompressed is then untouched.
	static bool ToCompressedBytes(const FObjectData& Record, TArray<uint8>& OutCompressed);
	static bool ToCompressedBytes(const FActorData& Record, TArray<uint8>& OutCompressed);
	static bool ToCompressedBytes(const FActorProxy& Record, TArray<uint8>& OutCompressed);

	// False when compression failed; OutCompressed is then untouched.
	static bool Compress(const TArray<uint8>& PlainBytes, TArray<uint8>& OutCompressed);
	// False when the bytes are not a complete stream of blocks holding a length-prefixed byte array.
	static bool Decompress(const TArray<uint8>& CompressedBytes, TArray<uint8>& OutPlainBytes);

	// What reading a compressed record found.
	enum class ECompressedResult
	{
		Read,
		// Not a complete stream of blocks holding a length-prefixed byte array.
		NotCompressed,
		// The blocks hold a byte array that is not the plain form of the record.
		BadPlainForm,
	};
	// Reads the record's plain form straight out of the expanding stream.
	static ECompressedResult FromCompressedBytes(const TArray<uint8>& CompressedBytes, FObjectData& OutRecord);
	static ECompressedResult FromCompressedBytes(const TArray<uint8>& CompressedBytes, FActorData& OutRecord);
	static ECompressedResult FromCompressedBytes(const TArray<uint8>& CompressedBytes, FActorProxy& OutRecord);
};
