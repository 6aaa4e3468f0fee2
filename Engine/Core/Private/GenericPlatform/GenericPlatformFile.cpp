/*
 * Builds compound file operations, such as recursive walks, searches, tree deletion and copying,
 * out of primitives like IterateDirectory, OpenRead and CreateDirectory. The overloads that take a
 * function wrap it in a visitor object and forward to the overloads that take a visitor, so both
 * forms share one walking path. The searches, the deletion and the tree copy are in turn lambdas
 * handed to those overloads.
 */
#include "GenericPlatform/GenericPlatformFile.h"

#include "Misc/Paths.h"
#include "Templates/UniquePtr.h"

#include <vector>

const TCHAR* IPlatformFile::GetPhysicalTypeName() { return TEXT("PhysicalFile"); }

namespace
{
	// Lets a callable stand in for a visitor object. The overloads below create it on their own
	// stack, so it lives only as long as the walk it serves.
	class FVisitorFuncAdapter final : public IPlatformFile::FDirectoryVisitor
	{
	public:
		explicit FVisitorFuncAdapter(IPlatformFile::FDirectoryVisitorFunc InFunc) : Func(InFunc) {}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override { return Func(FilenameOrDirectory, bIsDirectory); }

	private:
		IPlatformFile::FDirectoryVisitorFunc Func;
	};

	class FStatVisitorFuncAdapter final : public IPlatformFile::FDirectoryStatVisitor
	{
	public:
		explicit FStatVisitorFuncAdapter(IPlatformFile::FDirectoryStatVisitorFunc InFunc) : Func(InFunc) {}
		bool Visit(const TCHAR* FilenameOrDirectory, const FFileStatData& StatData) override { return Func(FilenameOrDirectory, StatData); }

	private:
		IPlatformFile::FDirectoryStatVisitorFunc Func;
	};
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitor& Visitor)
{
	// Wraps the caller's visitor and passes itself to each nested walk. A directory is reported
	// before it is entered, an order CopyDirectoryTree relies on to have a folder in place before
	// the files inside it are copied.
	class FRecurse final : public FDirectoryVisitor
	{
	public:
		FRecurse(IPlatformFile& InPlatformFile, FDirectoryVisitor& InVisitor) : PlatformFile(InPlatformFile), Visitor(InVisitor) {}
		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			bool bResult = Visitor.Visit(FilenameOrDirectory, bIsDirectory);
			// A false from the visitor skips the descent, and a false from the nested walk becomes
			// the result of this visit, so it reaches the level above.
			if (bResult && bIsDirectory) bResult = PlatformFile.IterateDirectory(FilenameOrDirectory, *this);
			return bResult;
		}

	private:
		IPlatformFile& PlatformFile;
		FDirectoryVisitor& Visitor;
	};
	FRecurse Recurse(*this, Visitor);
	return IterateDirectory(Directory, Recurse);
}

bool IPlatformFile::IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitor& Visitor)
{
	class FRecurse final : public FDirectoryStatVisitor
	{
	public:
		FRecurse(IPlatformFile& InPlatformFile, FDirectoryStatVisitor& InVisitor) : PlatformFile(InPlatformFile), Visitor(InVisitor) {}
		bool Visit(const TCHAR* FilenameOrDirectory, const FFileStatData& StatData) override
		{
			bool bResult = Visitor.Visit(FilenameOrDirectory, StatData);
			if (bResult && StatData.bIsDirectory) bResult = PlatformFile.IterateDirectoryStat(FilenameOrDirectory, *this);
			return bResult;
		}

	private:
		IPlatformFile& PlatformFile;
		FDirectoryStatVisitor& Visitor;
	};
	FRecurse Recurse(*this, Visitor);
	return IterateDirectoryStat(Directory, Recurse);
}

bool IPlatformFile::IterateDirectory(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	// The adapter is a named visitor object, so the call below selects the visitor overload and
	// does not come back to this one.
	FVisitorFuncAdapter Adapter(Visitor);
	return IterateDirectory(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryStat(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor)
{
	FStatVisitorFuncAdapter Adapter(Visitor);
	return IterateDirectoryStat(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryRecursively(const TCHAR* Directory, FDirectoryVisitorFunc Visitor)
{
	FVisitorFuncAdapter Adapter(Visitor);
	return IterateDirectoryRecursively(Directory, Adapter);
}

bool IPlatformFile::IterateDirectoryStatRecursively(const TCHAR* Directory, FDirectoryStatVisitorFunc Visitor)
{
	FStatVisitorFuncAdapter Adapter(Visitor);
	return IterateDirectoryStatRecursively(Directory, Adapter);
}

void IPlatformFile::FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	const FString Extension(FileExtension);
	IterateDirectory(Directory,
					 [&](const TCHAR* Path, bool bIsDirectory)
					 {
						 // The extension is compared as a plain suffix, so "txt" accepts "a.txt"
						 // and also "notes_txt", while an empty one accepts every file. Matches
						 // are appended; what FoundFiles already held is kept.
						 if (!bIsDirectory && (Extension.IsEmpty() || FString(Path).EndsWith(Extension))) FoundFiles.Add(FString(Path));
						 return true;
					 });
}

void IPlatformFile::FindFilesRecursively(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension)
{
	const FString Extension(FileExtension);
	IterateDirectoryRecursively(Directory,
								[&](const TCHAR* Path, bool bIsDirectory)
								{
									if (!bIsDirectory && (Extension.IsEmpty() || FString(Path).EndsWith(Extension))) FoundFiles.Add(FString(Path));
									return true;
								});
}

bool IPlatformFile::DeleteDirectoryRecursively(const TCHAR* Directory)
{
	// The contents go first and the directory itself last. Results of the single deletions are
	// ignored, because the final existence check decides the outcome; a directory that was never
	// there therefore counts as deleted.
	IterateDirectory(Directory,
					 [this](const TCHAR* Path, bool bIsDirectory)
					 {
						 if (bIsDirectory)
						 {
							 DeleteDirectoryRecursively(Path);
						 }
						 else
						 {
							 // Some platforms, Windows among them, refuse to delete a file that is
							 // marked read-only.
							 SetReadOnly(Path, false);
							 DeleteFile(Path);
						 }
						 return true;
					 });
	DeleteDirectory(Directory);
	return !DirectoryExists(Directory);
}

bool IPlatformFile::CreateDirectoryTree(const TCHAR* Directory)
{
	FString Path(Directory);
	FPaths::NormalizeDirectoryName(Path);
	const std::u16string& Text = Path.GetStorage();
	// Each separator and the end of the text close one prefix to create: "/a/b" gives "/a" at i =
	// 2 and "/a/b" at i = 4. Starting at 1 keeps a leading slash from producing an empty prefix.
	for (size_t i = 1; i <= Text.size(); ++i)
	{
		if (i < Text.size() && Text[i] != u'/') continue;
		const FString Prefix(std::u16string_view(Text).substr(0, i));
		if (FPaths::IsDrive(Prefix) || DirectoryExists(*Prefix)) continue;
		// A failed creation is accepted if the directory exists by now, for instance because
		// another thread made it after the check above.
		if (!CreateDirectory(*Prefix) && !DirectoryExists(*Prefix)) break;
	}
	return DirectoryExists(*Path);
}

bool IPlatformFile::CopyFile(const TCHAR* To, const TCHAR* From)
{
	// The source is opened first, so a source that cannot be read leaves the destination
	// untouched.
	TUniquePtr<IFileHandle> Source(OpenRead(From));
	if (!Source) return false;
	TUniquePtr<IFileHandle> Dest(OpenWrite(To));
	if (!Dest) return false;

	constexpr int64 ChunkSize = 64 * 1024;
	std::vector<uint8> Buffer(static_cast<size_t>(ChunkSize));
	int64 Left = Source->Size();
	// A negative size counts as failure. A size of zero skips the loop and still succeeds with an
	// empty destination.
	bool bOk = Left >= 0;
	while (bOk && Left > 0)
	{
		// The last chunk carries the remainder: 150000 bytes are copied as 65536, 65536 and 18928.
		const int64 Count = Left < ChunkSize ? Left : ChunkSize;
		bOk = Source->Read(Buffer.data(), Count) && Dest->Write(Buffer.data(), Count);
		Left -= Count;
	}
	bOk = bOk && Dest->Flush();
	// The handle is closed before the deletion below, since some platforms will not delete a file
	// that is still open.
	Dest.reset();
	if (!bOk) DeleteFile(To);
	return bOk;
}

bool IPlatformFile::CopyDirectoryTree(const TCHAR* DestinationDirectory, const TCHAR* Source, bool bOverwriteAllExisting)
{
	FString DestRoot(DestinationDirectory);
	FString SourceRoot(Source);
	// Normalizing comes before the walk because the length of SourceRoot is used to cut the root
	// off each visited path. With the root "Src", "Src/a/b.txt" loses three characters and leaves
	// "/a/b.txt".
	FPaths::NormalizeDirectoryName(DestRoot);
	FPaths::NormalizeDirectoryName(SourceRoot);
	if (!DirectoryExists(*SourceRoot)) return false;
	if (!DirectoryExists(*DestRoot) && !CreateDirectoryTree(*DestRoot)) return false;

	return IterateDirectoryRecursively(*SourceRoot,
									   [&](const TCHAR* Path, bool bIsDirectory)
									   {
										   // Entries arrive as SourceRoot joined with their relative path.
										   const FString Relative = FString(Path).RightChop(SourceRoot.Len());
										   const FString NewName = FPaths::Combine(DestRoot, Relative);
										   if (bIsDirectory) return CreateDirectoryTree(*NewName) || DirectoryExists(*NewName);
										   // A file that is kept counts as success, so the walk
										   // goes on to the next entry.
										   if (FileExists(*NewName) && !bOverwriteAllExisting) return true;
										   return CopyFile(*NewName, Path);
									   });
}

FString IPlatformFile::ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(FString(Filename));
}

FString IPlatformFile::ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename)
{
	return FPaths::ConvertRelativePathToFull(FString(Filename));
}
