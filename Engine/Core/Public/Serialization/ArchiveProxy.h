/*
 * Forms the base for archives that wrap another one and change part of its behaviour. Calls are
 * forwarded first, then SyncError brings any inner failure back to the wrapper. Inherited number
 * operators reach the inner archive through Serialize.
 */
#pragma once

#include "Serialization/Archive.h"

// Passes everything to another archive. Starts with that archive's flags and
// error state; an error on either side shows on both.
class FArchiveProxy : public FArchive
{
public:
	// The base copy takes the flags once; later flag changes on either archive do not reach the
	// other. The inner archive is held by reference and must outlive the proxy.
	explicit FArchiveProxy(FArchive& InInnerArchive) : FArchive(InInnerArchive), InnerArchive(InInnerArchive) {}

	using FArchive::operator<<;
	FArchive& operator<<(FName& Value) override
	{
		InnerArchive << Value;
		SyncError();
		return *this;
	}
	FArchive& operator<<(UObject*& Value) override
	{
		InnerArchive << Value;
		SyncError();
		return *this;
	}
	FArchive& operator<<(FText& Value) override
	{
		InnerArchive << Value;
		SyncError();
		return *this;
	}

	bool WritesNamesAsStrings(bool& bOutForceUnicode) const override { return InnerArchive.WritesNamesAsStrings(bOutForceUnicode); }

	void Serialize(void* Data, int64 Num) override
	{
		InnerArchive.Serialize(Data, Num);
		SyncError();
	}
	int64 Tell() override { return InnerArchive.Tell(); }
	int64 TotalSize() override { return InnerArchive.TotalSize(); }
	void Seek(int64 Pos) override
	{
		InnerArchive.Seek(Pos);
		SyncError();
	}
	bool AtEnd() override { return InnerArchive.AtEnd(); }
	void Flush() override { InnerArchive.Flush(); }
	bool Close() override
	{
		const bool bClosed = InnerArchive.Close();
		SyncError();
		return bClosed && !ArIsError;
	}
	FString GetArchiveName() const override { return InnerArchive.GetArchiveName(); }

	void SetError() override
	{
		FArchive::SetError();
		InnerArchive.SetError();
	}
	void ClearError() override
	{
		FArchive::ClearError();
		InnerArchive.ClearError();
	}

protected:
	void SyncError()
	{
		// Only ever raises the flag, so an error already on the proxy is not erased by a clean
		// inner archive.
		if (InnerArchive.IsError()) ArIsError = true;
	}

	FArchive& InnerArchive;
};
