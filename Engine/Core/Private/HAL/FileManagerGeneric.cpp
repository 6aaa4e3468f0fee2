/*
 * Provides the engine-wide file manager as a layer of policy over whichever platform file is
 * topmost at the time of a call. Opening a file yields an archive that owns the low-level handle:
 * the reader checks requests against the size taken at opening, while the writer gathers small
 * writes in memory. Both archives keep failures in their error flag rather than returning them
 * from Serialize, so a caller learns of trouble from IsError or from the result of Close. The
 * manager itself holds no state, and its searches append to arrays supplied by the caller.
 */
#include "HAL/FileManager.h"

#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

#include <cerrno>
#include <cstring>
#include <vector>

DEFINE_LOG_CATEGORY(LogFileManager)

namespace
{
	// Size is taken once at opening, so later growth of the file is not seen. Pos mirrors the
	// handle's offset and moves after a successful read or seek.
	class FArchiveFileReaderGeneric final : public FArchive
	{
	public:
		FArchiveFileReaderGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InSize)
			: Handle(InHandle), Filename(InFilename), Size(InSize)
		{
			ArIsLoading = true;
			ArIsPersistent = true;
		}

		void Serialize(void* Data, int64 Num) override
		{
			if (Num <= 0) return;
			// Comparing with Size - Pos avoids the overflow that Pos + Num could cause for a huge
			// Num. With Size 10 and Pos 8, a request for 4 bytes fails because 4 > 2, and the 2
			// remaining bytes are not delivered.
			if (IsError() || Num > Size - Pos || !Handle || !Handle->Read(static_cast<uint8*>(Data), Num))
			{
				// Logs the first failure alone; once the error flag is set, further reads fail
				// quietly and do not flood the log.
				if (!IsError())
				{
					UE_LOG(LogFileManager, Error, TEXT("ReadFile failed: %lld bytes at %lld of %lld in '%s'"), Num, Pos, Size, *Filename);
				}
				SetError();
				// Loading code often checks for errors only after several reads, so the whole
				// destination is zeroed to give it defined values, even if Read had filled part of
				// it.
				std::memset(Data, 0, static_cast<size_t>(Num));
				return;
			}
			Pos += Num;
		}
		int64 Tell() override { return Pos; }
		int64 TotalSize() override { return Size; }
		void Seek(int64 InPos) override
		{
			// InPos equal to Size is accepted: the end of the file is a valid position, though a
			// read from there fails.
			if (InPos < 0 || InPos > Size || !Handle || !Handle->Seek(InPos))
			{
				SetError();
				return;
			}
			Pos = InPos;
		}
		bool Close() override
		{
			// From here on Serialize and Seek find no handle and set the error flag, while Tell
			// and TotalSize still answer from the stored numbers.
			Handle.reset();
			return !IsError();
		}
		FString GetArchiveName() const override { return Filename; }

	private:
		TUniquePtr<IFileHandle> Handle;
		FString Filename;
		int64 Size = 0;
		int64 Pos = 0;
	};

	// Buffers writes; the buffer goes out on Flush, Seek, Close and destruction.
	class FArchiveFileWriterGeneric final : public FArchive
	{
	public:
		// Takes ownership of the handle. InPos is the handle's offset after opening, so when
		// appending to a 100-byte file Tell starts at 100.
		FArchiveFileWriterGeneric(IFileHandle* InHandle, const TCHAR* InFilename, int64 InPos) : Handle(InHandle), Filename(InFilename), Pos(InPos)
		{
			ArIsSaving = true;
			ArIsPersistent = true;
		}
		// Closing by hand beforehand is harmless, since a second Close finds an empty buffer and a
		// null handle. A write error first met here cannot reach the caller, so code that needs
		// the result must call Close itself.
		~FArchiveFileWriterGeneric() override { Close(); }

		void Serialize(void* Data, int64 Num) override
		{
			if (Num <= 0 || IsError()) return;
			if (!Handle)
			{
				SetError();
				return;
			}
			const uint8* Bytes = static_cast<const uint8*>(Data);
			// With 65000 bytes waiting, 1000 more would make 66000, above the 65536 limit, so the
			// old bytes go out first and the new ones start a fresh buffer.
			if (Buffer.size() + static_cast<size_t>(Num) > BufferCapacity)
			{
				FlushBuffer();
				// A block at least as large as the buffer gains nothing from being copied, so it
				// goes straight to the handle. The flush above must come first to keep the bytes
				// in order.
				if (static_cast<size_t>(Num) >= BufferCapacity)
				{
					if (!Handle->Write(Bytes, Num)) Fail();
					else Pos += Num;
					return;
				}
			}
			Buffer.insert(Buffer.end(), Bytes, Bytes + Num);
			Pos += Num;
		}
		int64 Tell() override { return Pos; }
		int64 TotalSize() override
		{
			// The handle knows nothing of buffered bytes, so they must be written before its size
			// is asked for.
			FlushBuffer();
			return Handle ? Handle->Size() : static_cast<int64>(INDEX_NONE);
		}
		void Seek(int64 InPos) override
		{
			// Buffered bytes belong at the old offset; moving the handle first would write them at
			// the new one.
			FlushBuffer();
			if (!Handle || !Handle->Seek(InPos))
			{
				SetError();
				return;
			}
			Pos = InPos;
		}
		void Flush() override
		{
			FlushBuffer();
			if (Handle) Handle->Flush();
		}
		bool Close() override
		{
			FlushBuffer();
			Handle.reset();
			return !IsError();
		}
		FString GetArchiveName() const override { return Filename; }

	private:
		static constexpr size_t BufferCapacity = 64 * 1024;

		void FlushBuffer()
		{
			if (Buffer.empty()) return;
			if (!Handle || !Handle->Write(Buffer.data(), static_cast<int64>(Buffer.size()))) Fail();
			// The buffer is emptied even after a failed write, so Close and the destructor do not
			// try the same bytes again; the error flag keeps the failure.
			Buffer.clear();
		}
		void Fail()
		{
			if (!IsError()) UE_LOG(LogFileManager, Error, TEXT("WriteFile failed for '%s'"), *Filename);
			SetError();
		}

		TUniquePtr<IFileHandle> Handle;
		FString Filename;
		// Logical position, counting bytes still in the buffer, so it can be ahead of the handle's
		// own offset.
		int64 Pos = 0;
		std::vector<uint8> Buffer;
	};

	// The engine's file manager over the topmost platform file layer.
	class FFileManagerGeneric final : public IFileManager
	{
	public:
		using IFileManager::FindFiles;

		// Looked up afresh on each call and not cached, so a layer installed or removed later
		// takes effect at once. Archives already open keep the handle they were given.
		IPlatformFile& Low() { return FPlatformFileManager::Get().GetPlatformFile(); }

		FArchive* CreateFileReader(const TCHAR* Filename, uint32 ReadFlags) override
		{
			IFileHandle* Handle = Low().OpenRead(Filename, (ReadFlags & FILEREAD_AllowWrite) != 0);
			if (!Handle)
			{
				if (ReadFlags & FILEREAD_NoFail) UE_LOG(LogFileManager, Fatal, TEXT("Failed to read file: %s"), Filename);
				return nullptr;
			}
			const int64 Size = Handle->Size();
			// An unknown size is treated as 0, which makes the first read of one or more bytes
			// fail instead of working with a negative limit.
			return new FArchiveFileReaderGeneric(Handle, Filename, Size < 0 ? 0 : Size);
		}

		FArchive* CreateFileWriter(const TCHAR* Filename, uint32 WriteFlags) override
		{
			// This test comes before the read-only flag is cleared and before opening, because
			// opening without append truncates the file.
			if ((WriteFlags & FILEWRITE_NoReplaceExisting) && Low().FileExists(Filename)) return nullptr;
			if (WriteFlags & FILEWRITE_EvenIfReadOnly) Low().SetReadOnly(Filename, false);
			const bool bAppend = (WriteFlags & FILEWRITE_Append) != 0;
			const bool bAllowRead = (WriteFlags & FILEWRITE_AllowRead) != 0;
			IFileHandle* Handle = Low().OpenWrite(Filename, bAppend, bAllowRead);
			if (!Handle)
			{
				// The folder may be missing: make it and try once more.
				MakeDirectory(*FPaths::GetPath(FString(Filename)), true);
				Handle = Low().OpenWrite(Filename, bAppend, bAllowRead);
			}
			if (!Handle)
			{
				// NoFail takes precedence over Silent: with both set, the failure is still logged
				// as Fatal.
				if (WriteFlags & FILEWRITE_NoFail) UE_LOG(LogFileManager, Fatal, TEXT("Failed to create file: %s"), Filename);
				else if (!(WriteFlags & FILEWRITE_Silent)) UE_LOG(LogFileManager, Warning, TEXT("Failed to create file: %s"), Filename);
				return nullptr;
			}
			return new FArchiveFileWriterGeneric(Handle, Filename, Handle->Tell());
		}

		bool Delete(const TCHAR* Filename, bool RequireExists, bool EvenReadOnly, bool Quiet) override
		{
			if (RequireExists && !Low().FileExists(Filename)) return false;
			if (Low().IsReadOnly(Filename))
			{
				if (!EvenReadOnly)
				{
					if (!Quiet) UE_LOG(LogFileManager, Warning, TEXT("Error deleting file '%s' (read only)"), Filename);
					return false;
				}
				// Reached just when the caller passed EvenReadOnly; the flag is cleared so that a
				// layer which refuses to delete read-only files can go ahead.
				Low().SetReadOnly(Filename, false);
			}
			if (!Low().DeleteFile(Filename))
			{
				if (!Quiet) UE_LOG(LogFileManager, Warning, TEXT("Error deleting file: %s (%s)"), Filename, std::strerror(errno));
				return false;
			}
			return true;
		}

		bool IsReadOnly(const TCHAR* Filename) override { return Low().IsReadOnly(Filename); }

		uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool /*Attributes*/) override
		{
			// Refusing first leaves an existing destination untouched, including its read-only
			// flag.
			if (!Replace && Low().FileExists(Dest)) return COPY_Fail;
			if (EvenIfReadOnly) Low().SetReadOnly(Dest, false);
			MakeDirectory(*FPaths::GetPath(FString(Dest)), true);
			return Low().CopyFile(Dest, Src) ? COPY_OK : COPY_Fail;
		}

		bool Move(const TCHAR* Dest, const TCHAR* Src, bool Replace, bool EvenIfReadOnly, bool /*Attributes*/, bool bDoNotRetryOrError) override
		{
			MakeDirectory(*FPaths::GetPath(FString(Dest)), true);
			// Replace and EvenIfReadOnly matter only if a file already stands at Dest; a refused
			// move still leaves the destination folder created.
			if (Low().FileExists(Dest))
			{
				if (!Replace) return false;
				if (EvenIfReadOnly) Low().SetReadOnly(Dest, false);
			}
			if (!Low().MoveFile(Dest, Src))
			{
				if (!bDoNotRetryOrError) UE_LOG(LogFileManager, Warning, TEXT("Error moving file '%s' to '%s'."), Src, Dest);
				return false;
			}
			return true;
		}

		bool FileExists(const TCHAR* Filename) override { return Low().FileExists(Filename); }
		bool DirectoryExists(const TCHAR* InDirectory) override { return Low().DirectoryExists(InDirectory); }

		bool MakeDirectory(const TCHAR* Path, bool Tree) override { return Tree ? Low().CreateDirectoryTree(Path) : Low().CreateDirectory(Path); }

		bool DeleteDirectory(const TCHAR* Path, bool RequireExists, bool Tree) override
		{
			const bool bDeleted = Tree ? Low().DeleteDirectoryRecursively(Path) : Low().DeleteDirectory(Path);
			// A folder that is already absent counts as deleted unless RequireExists is set.
			// Checking after the attempt separates that case from a folder that could not be
			// removed.
			return bDeleted || (!RequireExists && !Low().DirectoryExists(Path));
		}

		FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override { return Low().GetStatData(FilenameOrDirectory); }

		void FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool Files, bool Directories) override
		{
			FString Pattern(Filename);
			FPaths::NormalizeFilename(Pattern);
			const FString CleanFilename = FPaths::GetCleanFilename(Pattern);
			// "*.*" is widened to "*" so that names without a dot, such as "Makefile", match as
			// well.
			const FString Wildcard = (CleanFilename == TEXT("*") || CleanFilename == TEXT("*.*")) ? FString(TEXT("*")) : CleanFilename;
			const FString Directory = FPaths::GetPath(Pattern);
			Low().IterateDirectory(*Directory,
								   [&](const TCHAR* Path, bool bIsDirectory)
								   {
									   if ((bIsDirectory && Directories) || (!bIsDirectory && Files))
									   {
										   FString Name = FPaths::GetCleanFilename(FString(Path));
										   if (Name.MatchesWildcard(Wildcard, ESearchCase::IgnoreCase)) FileNames.Add(MoveTemp(Name));
									   }
									   return true;
								   });
		}

		void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool Files, bool Directories,
								bool bClearFileNames) override
		{
			if (bClearFileNames) FileNames.Empty();
			FindFilesRecursiveInternal(FileNames, FString(StartDirectory), FString(Filename), Files, Directories);
		}

		double GetFileAgeSeconds(const TCHAR* Filename) override
		{
			const FDateTime Stamp = Low().GetTimeStamp(Filename);
			// The minimum date is how a missing file is reported, so it becomes -1 here rather
			// than an age of many centuries.
			if (Stamp == FDateTime::MinValue()) return -1.0;
			// The cast comes before the division so that fractions survive: one and a half
			// seconds' worth of ticks gives 1.5, not 1.
			return static_cast<double>((FDateTime::UtcNow() - Stamp).GetTicks()) / ETimespan::TicksPerSecond;
		}
		FDateTime GetTimeStamp(const TCHAR* Filename) override { return Low().GetTimeStamp(Filename); }
		bool SetTimeStamp(const TCHAR* Filename, FDateTime TimeStamp) override
		{
			if (!Low().FileExists(Filename) && !Low().DirectoryExists(Filename)) return false;
			Low().SetTimeStamp(Filename, TimeStamp);
			return true;
		}
		FDateTime GetAccessTimeStamp(const TCHAR* Filename) override { return Low().GetAccessTimeStamp(Filename); }
		int64 FileSize(const TCHAR* Filename) override { return Low().FileSize(Filename); }

		bool IterateDirectory(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override
		{
			return Low().IterateDirectory(Directory, Visitor);
		}
		bool IterateDirectoryRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryVisitor& Visitor) override
		{
			return Low().IterateDirectoryRecursively(Directory, Visitor);
		}
		bool IterateDirectoryStat(const TCHAR* Directory, IPlatformFile::FDirectoryStatVisitor& Visitor) override
		{
			return Low().IterateDirectoryStat(Directory, Visitor);
		}
		bool IterateDirectoryStatRecursively(const TCHAR* Directory, IPlatformFile::FDirectoryStatVisitor& Visitor) override
		{
			return Low().IterateDirectoryStatRecursively(Directory, Visitor);
		}

		FString ConvertToRelativePath(const TCHAR* Filename) override
		{
			// Expanding to a full path first lets relative and absolute spellings of one file lead
			// to the same result.
			FString Path = FPaths::ConvertRelativePathToFull(FString(Filename));
			FPaths::MakePathRelativeTo(Path, FPlatformProcess::BaseDir());
			return Path;
		}
		FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename) override
		{
			return Low().ConvertToAbsolutePathForExternalAppForRead(Filename);
		}
		FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename) override
		{
			return Low().ConvertToAbsolutePathForExternalAppForWrite(Filename);
		}

	private:
		// Lists a folder's own matches before going deeper: for "A" and "*.txt" the result can be
		// "A/x.txt", then "A/B/y.txt". FindFiles returns bare names, so they are collected
		// separately and joined to the folder here.
		void FindFilesRecursiveInternal(TArray<FString>& FileNames, const FString& StartDirectory, const FString& Filename, bool Files, bool Directories)
		{
			TArray<FString> Found;
			FindFiles(Found, *(StartDirectory / Filename), Files, Directories);
			for (const FString& Name : Found) FileNames.Add(StartDirectory / Name);

			// Subfolders are sought with "*" because the caller's pattern applies to the results,
			// not to the folders walked through; "B" must be entered even though it does not match
			// "*.txt".
			TArray<FString> SubDirs;
			FindFiles(SubDirs, *(StartDirectory / FString(TEXT("*"))), false, true);
			for (const FString& SubDir : SubDirs) FindFilesRecursiveInternal(FileNames, StartDirectory / SubDir, Filename, Files, Directories);
		}
	};
}

IFileManager& IFileManager::Get()
{
	static FFileManagerGeneric* Instance = new FFileManagerGeneric; // lives until exit, after every static
	return *Instance;
}

void IFileManager::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	if (!Directory) return;
	FString Root(Directory);
	FString Extension(FileExtension);
	FPaths::NormalizeDirectoryName(Root);
	// Accepts an extension with or without its dot: "txt" and ".txt" both become "*.txt", and an
	// empty one becomes "*.*". Text that already has a star is used unchanged as the pattern.
	if (!Extension.Contains(TEXT("*")))
	{
		if (Extension.IsEmpty()) Extension = TEXT("*.*");
		else Extension = (Extension[0] == u'.' ? FString(TEXT("*")) : FString(TEXT("*."))) + Extension;
	}
	FindFiles(FoundFiles, *(Root / Extension), true, false);
}
