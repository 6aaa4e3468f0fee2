#pragma once

#include "HAL/PlatformFileManager.h"

#include <atomic>

// A platform file layer that makes handles fail on purpose: writes past a
// byte budget fail as on a full disk, and read handles can claim more bytes
// than the file holds, so the last read comes up short. It also counts the
// stat walks made through it. Sits on top of the chain for its lifetime.
class FFaultyPlatformFile final : public FForwardingPlatformFile
{
public:
	FFaultyPlatformFile()
	{
		Initialize(&FPlatformFileManager::Get().GetPlatformFile(), TEXT(""));
		FPlatformFileManager::Get().SetPlatformFile(*this);
	}
	~FFaultyPlatformFile() override { FPlatformFileManager::Get().RemovePlatformFile(this); }

	const TCHAR* GetName() const override { return TEXT("FaultyFile"); }

	IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite) override
	{
		IFileHandle* Inner = LowerLevel->OpenRead(Filename, bAllowWrite);
		return Inner ? new FHandle(Inner, *this) : nullptr;
	}
	IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend, bool bAllowRead) override
	{
		IFileHandle* Inner = LowerLevel->OpenWrite(Filename, bAppend, bAllowRead);
		return Inner ? new FHandle(Inner, *this) : nullptr;
	}
	bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitor& Visitor) override
	{
		++StatWalks;
		return LowerLevel->IterateDirectoryStat(Directory, Visitor);
	}
	using IPlatformFile::IterateDirectoryStat;

	// Bytes all write handles together accept; negative: no limit.
	std::atomic<int64> WriteBudget{-1};
	// Added to the size a read handle reports.
	std::atomic<int64> ExtraReadSize{0};
	std::atomic<int32> StatWalks{0};

private:
	class FHandle final : public IFileHandle
	{
	public:
		FHandle(IFileHandle* InInner, FFaultyPlatformFile& InOwner) : Inner(InInner), Owner(InOwner) {}
		~FHandle() override { delete Inner; }
		int64 Tell() override { return Inner->Tell(); }
		bool Seek(int64 NewPosition) override { return Inner->Seek(NewPosition); }
		bool SeekFromEnd(int64 NewPositionRelativeToEnd) override { return Inner->SeekFromEnd(NewPositionRelativeToEnd); }
		bool Read(uint8* Destination, int64 BytesToRead) override { return Inner->Read(Destination, BytesToRead); }
		bool Write(const uint8* Source, int64 BytesToWrite) override
		{
			const int64 Budget = Owner.WriteBudget.load();
			if (Budget >= 0)
			{
				if (BytesToWrite > Budget) return false;
				Owner.WriteBudget -= BytesToWrite;
			}
			return Inner->Write(Source, BytesToWrite);
		}
		bool Flush(const bool bFullFlush) override { return Inner->Flush(bFullFlush); }
		bool Truncate(int64 NewSize) override { return Inner->Truncate(NewSize); }
		int64 Size() override { return Inner->Size() + Owner.ExtraReadSize.load(); }

	private:
		IFileHandle* Inner;
		FFaultyPlatformFile& Owner;
	};
};
