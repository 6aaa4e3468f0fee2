#pragma once

#include "Serialization/Archive.h"

// A memory writer that owns the array it writes: the archive is the bytes.
class FBufferArchive : public TArray<uint8>, public FMemoryWriter
{
public:
	explicit FBufferArchive(bool bIsPersistent = false, FName InArchiveName = NAME_None)
		: TArray<uint8>(), FMemoryWriter(static_cast<TArray<uint8>&>(*this), bIsPersistent, false, InArchiveName)
	{
	}
	FBufferArchive(const FBufferArchive&) = delete;
	FBufferArchive& operator=(const FBufferArchive&) = delete;

	using FMemoryWriter::operator<<;
	FString GetArchiveName() const override { return FString(TEXT("FBufferArchive")); }
};
