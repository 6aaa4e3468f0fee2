#pragma once

#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

// An open file. Every read or write that cannot move all the bytes asked for
// answers false.
class IFileHandle
{
public:
	virtual ~IFileHandle() = default;

	virtual int64 Tell() = 0;
	virtual bool Seek(int64 NewPosition) = 0;
	// Offset from the end, zero or negative.
	virtual bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) = 0;
	virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	// With bFullFlush the data also reaches the disk.
	virtual bool Flush(const bool bFullFlush = false) = 0;
	virtual bool Truncate(int64 NewSize) = 0;
	virtual int64 Size() = 0;
};

// What stat says about a path. The invalid record has size -1 and zero-tick times.
struct FFileStatData
{
	FFileStatData() = default;
	FFileStatData(FDateTime InCreationTime, FDateTime InAccessTime, FDateTime InModificationTime, int64 InFileSize, bool bInIsDirectory,
				  bool bInIsReadOnly)
		: CreationTime(InCreationTime)
		, AccessTime(InAccessTime)
		, ModificationTime(InModificationTime)
		, FileSize(InFileSize)
		, bIsDirectory(bInIsDirectory)
		, bIsReadOnly(bInIsReadOnly)
		, bIsValid(true)
	{
	}

	FDateTime CreationTime = FDateTime::MinValue();
	FDateTime AccessTime = FDateTime::MinValue();
	FDateTime ModificationTime = FDateTime::MinValue();
	// -1 for a folder or a missing path.
	int64 FileSize = -1;
	bool bIsDirectory = false;
	bool bIsReadOnly = false;
	bool bIsValid = false;
};

// One layer of the platform file chain. The bottom layer talks to the
// operating system; layers above it (pak files, logging, ...) pass what they
// do not handle to their lower level. Paths are used as given.
class IPlatformFile
{
public:
	virtual ~IPlatformFile() = default;

	static const TCHAR* GetPhysicalTypeName();

	// Whether this layer wants to sit on Inner for this command line.
	virtual bool ShouldBeUsed(IPlatformFile* /*Inner*/, const TCHAR* /*CmdLine*/) const { return false; }
	virtual bool Initialize(IPlatformFile* Inner, const TCHAR* CmdLine) = 0;
	virtual IPlatformFile* GetLowerLevel() = 0;
	virtual void SetLowerLevel(IPlatformFile* NewLowerLevel) = 0;
	virtual const TCHAR* GetName() const = 0;

	virtual bool FileExists(const TCHAR* Filename) = 0;
	// -1 when the file is missing or a folder.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	virtual bool DeleteFile(const TCHAR* Filename) = 0;
	virtual bool IsReadOnly(const TCHAR* Filename) = 0;
	// Files and folders alike; an existing file at To is replaced.
	virtual bool MoveFile(const TCHAR* To, const TCHAR* From) = 0;
	virtual bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) = 0;
	// Modification time in UTC, FDateTime::MinValue() when missing.
	virtual FDateTime GetTimeStamp(const TCHAR* Filename) = 0;
	virtual void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) = 0;
	virtual FDateTime GetAccessTimeStamp(const TCHAR* Filename) = 0;
	virtual FString GetFilenameOnDisk(const TCHAR* Filename) = 0;
	virtual FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) = 0;

	// Null when the file cannot be opened. The caller deletes the handle.
	virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;
	// Creates or truncates the file; with bAppend it is kept and the position
	// starts at its end.
	virtual IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) = 0;

	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	// One level; true when the folder exists afterwards.
	virtual bool CreateDirectory(const TCHAR* Directory) = 0;
	// Only an empty folder.
	virtual bool DeleteDirectory(const TCHAR* Directory) = 0;

	class FDirectoryVisitor
	{
	public:
		virtual ~FDirectoryVisitor() = default;
		// Paths are Directory joined with the entry's name. False stops the walk.
		virtual bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) = 0;
	};
	class FDirectoryStatVisitor
	{
	public:
		virtual ~FDirectoryStatVisitor() = default;
		virtual bool Visit(const TCHAR* FilenameOrDirectory, const FFileStatData& StatData) = 0;
	};
	using FDirectoryVisitorFunc = TFunctionRef<bool(const TCHAR*, bool)>;
	using FDirectoryStatVisitorFunc = TFunctionRef<bool(const TCHAR*, const FFileStatData&)>;

	// Entries in the platform's order, without "." and "..". False when the
	// folder cannot be read or a visitor stopped the walk.
	virtual bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) = 0;
	virtual bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitor& Visitor) = 0;
	// Depth first: a folder is visited before its own entries.
	virtual bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor);
	virtual bool IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitor& Visitor);
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor);
	bool IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor);
	bool IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor);

	// Files in Directory (and below it) whose name ends with FileExtension
	// (any file when it is null or empty), as full paths.
	virtual void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);
	virtual void FindFilesRecursively(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension);

	// True when the folder does not exist afterwards.
	virtual bool DeleteDirectoryRecursively(const TCHAR* Directory);
	// Every missing folder of the chain; true when the folder exists afterwards.
	virtual bool CreateDirectoryTree(const TCHAR* Directory);
	// A partial copy is removed.
	virtual bool CopyFile(const TCHAR* To, const TCHAR* From);
	// Copies every folder and file below Source into DestinationDirectory,
	// keeping existing files unless bOverwriteAllExisting.
	virtual bool CopyDirectoryTree(const TCHAR* DestinationDirectory, const TCHAR* Source, bool bOverwriteAllExisting);

	virtual FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename);
	virtual FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename);
};

// A layer that hands every call to its lower level; derive from it and
// override what the layer changes.
class FForwardingPlatformFile : public IPlatformFile
{
public:
	bool Initialize(IPlatformFile* Inner, const TCHAR* /*CmdLine*/) override
	{
		LowerLevel = Inner;
		return LowerLevel != nullptr;
	}
	IPlatformFile* GetLowerLevel() override { return LowerLevel; }
	void SetLowerLevel(IPlatformFile* NewLowerLevel) override { LowerLevel = NewLowerLevel; }

	bool FileExists(const TCHAR* Filename) override { return LowerLevel->FileExists(Filename); }
	int64 FileSize(const TCHAR* Filename) override { return LowerLevel->FileSize(Filename); }
	bool DeleteFile(const TCHAR* Filename) override { return LowerLevel->DeleteFile(Filename); }
	bool IsReadOnly(const TCHAR* Filename) override { return LowerLevel->IsReadOnly(Filename); }
	bool MoveFile(const TCHAR* To, const TCHAR* From) override { return LowerLevel->MoveFile(To, From); }
	bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue) override { return LowerLevel->SetReadOnly(Filename, bNewReadOnlyValue); }
	FDateTime GetTimeStamp(const TCHAR* Filename) override { return LowerLevel->GetTimeStamp(Filename); }
	void SetTimeStamp(const TCHAR* Filename, FDateTime DateTime) override { LowerLevel->SetTimeStamp(Filename, DateTime); }
	FDateTime GetAccessTimeStamp(const TCHAR* Filename) override { return LowerLevel->GetAccessTimeStamp(Filename); }
	FString GetFilenameOnDisk(const TCHAR* Filename) override { return LowerLevel->GetFilenameOnDisk(Filename); }
	FFileStatData GetStatData(const TCHAR* FilenameOrDirectory) override { return LowerLevel->GetStatData(FilenameOrDirectory); }
	IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) override { return LowerLevel->OpenRead(Filename, bAllowWrite); }
	IFileHandle* OpenWrite(const TCHAR* Filename, bool bAppend = false, bool bAllowRead = false) override
	{
		return LowerLevel->OpenWrite(Filename, bAppend, bAllowRead);
	}
	bool DirectoryExists(const TCHAR* Directory) override { return LowerLevel->DirectoryExists(Directory); }
	bool CreateDirectory(const TCHAR* Directory) override { return LowerLevel->CreateDirectory(Directory); }
	bool DeleteDirectory(const TCHAR* Directory) override { return LowerLevel->DeleteDirectory(Directory); }
	bool IterateDirectory(const TCHAR* Directory, FDirectoryVisitor& Visitor) override { return LowerLevel->IterateDirectory(Directory, Visitor); }
	bool IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitor& Visitor) override
	{
		return LowerLevel->IterateDirectoryStat(Directory, Visitor);
	}
	using IPlatformFile::IterateDirectory;
	using IPlatformFile::IterateDirectoryStat;

protected:
	IPlatformFile* LowerLevel = nullptr;
};
