#include "WendlowSaveFileForms.h"

#include "Serialization/ArchiveLoadCompressedProxy.h"
#include "Serialization/ArchiveSaveCompressedProxy.h"
#include "Serialization/BufferArchive.h"

TArray<uint8> FWendlowSaveFileForms::ToPlainBytes(const FObjectData& Record)
{
	FBufferArchive Buffer;
	Buffer.Reserve(Record.Data.Num() + 4);
	Buffer << const_cast<TArray<uint8>&>(Record.Data);
	return MoveTemp(static_cast<TArray<uint8>&>(Buffer));
}

TArray<uint8> FWendlowSaveFileForms::ToPlainBytes(const FActorData& Record)
{
	FBufferArchive Buffer;
	Buffer.Reserve(Record.Data.Num() + 44);
	Buffer << const_cast<TArray<uint8>&>(Record.Data);
	Buffer << const_cast<FTransform&>(Record.Transform);
	return MoveTemp(static_cast<TArray<uint8>&>(Buffer));
}

TArray<uint8> FWendlowSaveFileForms::ToPlainBytes(const FActorProxy& Record)
{
	FBufferArchive Buffer;
	FString ClassPath = Record.ActorClass;
	FString NameText = Record.ActorName.ToString();
	Buffer.Reserve(Record.ActorData.Num() + 2 * (ClassPath.Len() + NameText.Len()) + 56);
	Buffer << ClassPath;
	Buffer << NameText;
	Buffer << const_cast<FTransform&>(Record.ActorTransform);
	Buffer << const_cast<TArray<uint8>&>(Record.ActorData);
	return MoveTemp(static_cast<TArray<uint8>&>(Buffer));
}

namespace
{
	// The fields of a plain form in order; false when the archive ran out or a field is malformed.
	bool ReadFields(FArchive& Ar, FObjectData& Record)
	{
		Ar << Record.Data;
		return !Ar.IsError();
	}

	bool ReadFields(FArchive& Ar, FActorData& Record)
	{
		Ar << Record.Data;
		Ar << Record.Transform;
		return !Ar.IsError();
	}

	bool ReadFields(FArchive& Ar, FActorProxy& Record)
	{
		FString NameText;
		Ar << Record.ActorClass;
		Ar << NameText;
		Ar << Record.ActorTransform;
		Ar << Record.ActorData;
		if (Ar.IsError()) return false;
		Record.ActorName = FName(NameText);
		return true;
	}

	template <typename TRecord>
	bool FromPlain(const TArray<uint8>& Bytes, TRecord& OutRecord)
	{
		FMemoryReader Reader(Bytes, true);
		TRecord Record;
		if (!ReadFields(Reader, Record)) return false;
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
		if (Decompressor.IsError() || PlainNum < 0 || PlainNum > Decompressor.TotalSize() - Decompressor.Tell()) return EResult::NotCompressed;
		const int64 PlainEnd = Decompressor.Tell() + PlainNum;
		TRecord Record;
		const bool bRead = ReadFields(Decompressor, Record) && Decompressor.Tell() <= PlainEnd;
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
	if (Decompressor.IsError() || !Decompressor.VerifyUnread()) return false;
	OutPlainBytes = MoveTemp(Plain);
	return true;
}
