/*
 * Converts three kinds of save record to and from bytes, either plain or as a zlib stream. One
 * SerializeFields overload per record fixes the field order, and sizing, writing and reading all
 * go through it. A compressed record is an int32 plain length followed by the plain fields; saving
 * measures that length with a counting archive first, and loading checks it against the stream.
 * Outputs are assigned only on success, so a failure leaves the caller's value alone.
 */
#include "WendlowSaveFileForms.h"

#include "Serialization/ArchiveLoadCompressedProxy.h"
#include "Serialization/ArchiveSaveCompressedProxy.h"
#include "Serialization/BufferArchive.h"

namespace
{
	// The fields of a record's plain form in order, written or read; a read
	// returns false when the archive ran out or a field is malformed.
	bool SerializeFields(FArchive& Ar, FObjectData& Record)
	{
		Ar << Record.Data;
		return !Ar.IsError();
	}

	bool SerializeFields(FArchive& Ar, FActorData& Record)
	{
		Ar << Record.Data;
		Ar << Record.Transform;
		return !Ar.IsError();
	}

	bool SerializeFields(FArchive& Ar, FActorProxy& Record)
	{
		// The name is kept as its text.
		FString NameText = Ar.IsLoading() ? FString() : Record.ActorName.ToString();
		Ar << Record.ActorClass;
		Ar << NameText;
		Ar << Record.ActorTransform;
		Ar << Record.ActorData;
		if (Ar.IsError()) return false;
		// Set only after the error check, so text cut short by the end of the archive does not
		// become a name.
		if (Ar.IsLoading()) Record.ActorName = FName(NameText);
		return true;
	}

	// Counts the bytes a save would write, without keeping them.
	class FByteCounter final : public FArchive
	{
	public:
		FByteCounter() { SetIsSaving(true); }
		void Serialize(void*, int64 Num) override { Count += Num; }
		int64 Tell() override { return Count; }
		int64 TotalSize() override { return Count; }
		// Being 64-bit, the count can exceed what an int32 length holds, which lets ToCompressed
		// detect and refuse such a record.
		int64 Count = 0;
	};

	template <typename TRecord>
	int64 PlainSize(const TRecord& Record)
	{
		FByteCounter Counter;
		SerializeFields(Counter, const_cast<TRecord&>(Record));
		return Counter.Count;
	}

	template <typename TRecord>
	TArray<uint8> ToPlain(const TRecord& Record)
	{
		FBufferArchive Buffer;
		Buffer.Reserve(static_cast<int32>(PlainSize(Record)));
		// Saving only reads the record.
		SerializeFields(Buffer, const_cast<TRecord&>(Record));
		// FBufferArchive is itself a byte array, so the cast to that base lets the storage be
		// moved out instead of copied.
		return MoveTemp(static_cast<TArray<uint8>&>(Buffer));
	}

	template <typename TRecord>
	bool ToCompressed(const TRecord& Record, TArray<uint8>& OutCompressed)
	{
		const int64 Size = PlainSize(Record);
		// The length is stored as an int32, so a larger record is refused before any compression
		// work.
		if (Size > MAX_int32) return false;
		TArray<uint8> Compressed;
		{
			// The plain form's length, then its fields straight into the blocks: no plain copy.
			FArchiveSaveCompressedProxy Compressor(Compressed, NAME_Zlib, COMPRESS_None);
			int32 PlainNum = static_cast<int32>(Size);
			Compressor << PlainNum;
			SerializeFields(Compressor, const_cast<TRecord&>(Record));
			// Pushes out the last, partly filled block. The error check has to follow it, or a
			// failure in that block would go unnoticed.
			Compressor.Flush();
			if (Compressor.IsError()) return false;
		}
		OutCompressed = MoveTemp(Compressed);
		return true;
	}
}

TArray<uint8> FWendlowSaveFileForms::ToPlainBytes(const FObjectData& Record) { return ToPlain(Record); }
TArray<uint8> FWendlowSaveFileForms::ToPlainBytes(const FActorData& Record) { return ToPlain(Record); }
TArray<uint8> FWendlowSaveFileForms::ToPlainBytes(const FActorProxy& Record) { return ToPlain(Record); }

bool FWendlowSaveFileForms::ToCompressedBytes(const FObjectData& Record, TArray<uint8>& OutCompressed) { return ToCompressed(Record, OutCompressed); }
bool FWendlowSaveFileForms::ToCompressedBytes(const FActorData& Record, TArray<uint8>& OutCompressed) { return ToCompressed(Record, OutCompressed); }
bool FWendlowSaveFileForms::ToCompressedBytes(const FActorProxy& Record, TArray<uint8>& OutCompressed) { return ToCompressed(Record, OutCompressed); }

namespace
{
	template <typename TRecord>
	bool FromPlain(const TArray<uint8>& Bytes, TRecord& OutRecord)
	{
		FMemoryReader Reader(Bytes, true);
		TRecord Record;
		if (!SerializeFields(Reader, Record)) return false;
		OutRecord = MoveTemp(Record);
		return true;
	}

	template <typename TRecord>
	FWendlowSaveFileForms::ECompressedResult FromCompressed(const TArray<uint8>& CompressedBytes, TRecord& OutRecord)
	{
		using EResult = FWendlowSaveFileForms::ECompressedResult;
		FArchiveLoadCompressedProxy Decompressor(CompressedBytes, NAME_Zlib, COMPRESS_None);
		// The stream is the plain form's length, then the plain form.
		int32 PlainNum = 0;
		Decompressor << PlainNum;
		// The length must fit in what is left: with a total of 100 and 4 bytes read, 96 passes and
		// 97 is refused before any field is read.
		if (Decompressor.IsError() || PlainNum < 0 || PlainNum > Decompressor.TotalSize() - Decompressor.Tell()) return EResult::NotCompressed;
		const int64 PlainEnd = Decompressor.Tell() + PlainNum;
		TRecord Record;
		// The fields may end before PlainEnd but must not run past it.
		const bool bRead = SerializeFields(Decompressor, Record) && Decompressor.Tell() <= PlainEnd;
		// Tested before bRead because a damaged stream can also make the field read fail; that
		// case must be reported as NotCompressed, leaving BadPlainForm for an intact stream with
		// malformed fields.
		if (Decompressor.IsStreamDamaged() || !Decompressor.VerifyUnread()) return EResult::NotCompressed;
		if (!bRead) return EResult::BadPlainForm;
		OutRecord = MoveTemp(Record);
		return EResult::Read;
	}
}

bool FWendlowSaveFileForms::FromPlainBytes(const TArray<uint8>& Bytes, FObjectData& OutRecord) { return FromPlain(Bytes, OutRecord); }
bool FWendlowSaveFileForms::FromPlainBytes(const TArray<uint8>& Bytes, FActorData& OutRecord) { return FromPlain(Bytes, OutRecord); }
bool FWendlowSaveFileForms::FromPlainBytes(const TArray<uint8>& Bytes, FActorProxy& OutRecord) { return FromPlain(Bytes, OutRecord); }

FWendlowSaveFileForms::ECompressedResult FWendlowSaveFileForms::FromCompressedBytes(const TArray<uint8>& CompressedBytes, FObjectData& OutRecord)
{
	return FromCompressed(CompressedBytes, OutRecord);
}
FWendlowSaveFileForms::ECompressedResult FWendlowSaveFileForms::FromCompressedBytes(const TArray<uint8>& CompressedBytes, FActorData& OutRecord)
{
	return FromCompressed(CompressedBytes, OutRecord);
}
FWendlowSaveFileForms::ECompressedResult FWendlowSaveFileForms::FromCompressedBytes(const TArray<uint8>& CompressedBytes, FActorProxy& OutRecord)
{
	return FromCompressed(CompressedBytes, OutRecord);
}

bool FWendlowSaveFileForms::Compress(const TArray<uint8>& PlainBytes, TArray<uint8>& OutCompressed)
{
	TArray<uint8> Compressed;
	{
		FArchiveSaveCompressedProxy Compressor(Compressed, NAME_Zlib, COMPRESS_None);
		// An array is written as its int32 count and then its bytes, which is the same layout
		// ToCompressed produces, so Decompress can also unpack a compressed record into its plain
		// form.
		Compressor << const_cast<TArray<uint8>&>(PlainBytes);
		Compressor.Flush();
		if (Compressor.IsError()) return false;
	}
	OutCompressed = MoveTemp(Compressed);
	return true;
}

bool FWendlowSaveFileForms::Decompress(const TArray<uint8>& CompressedBytes, TArray<uint8>& OutPlainBytes)
{
	FArchiveLoadCompressedProxy Decompressor(CompressedBytes, NAME_Zlib, COMPRESS_None);
	TArray<uint8> Plain;
	Decompressor << Plain;
	// Even when the array was read without error, the unread rest of the stream must verify before
	// the bytes are handed over.
	if (Decompressor.IsError() || !Decompressor.VerifyUnread()) return false;
	OutPlainBytes = MoveTemp(Plain);
	return true;
}
