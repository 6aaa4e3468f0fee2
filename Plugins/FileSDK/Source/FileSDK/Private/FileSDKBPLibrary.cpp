/*
 * File functions for Blueprints, as static calls that keep no state between them. Copies go to the
 * FileSDK namespace, either run to the end in the call or launched as a task; the rest goes to the
 * engine's file manager, platform file layer and file helper. Listings gather paths first and
 * then, where metadata is wanted, query each path. The class registration at the end gives the
 * reflection system the functions with their flags and parameter names, so a changed signature has
 * to be changed there too.
 */
#include "FileSDKBPLibrary.h"

#include "FileSDK.h"
#include "FileSDKCopy.h"
#include "FileSDKFileReader.h"
#include "FileSDKLineReader.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	IPlatformFile& PlatformFile() { return FPlatformFileManager::Get().GetPlatformFile(); }

	// Any value without a case of its own becomes AutoDetect, so a new enum entry needs a case
	// here to have an effect.
	FFileHelper::EEncodingOptions ToEngineEncoding(EFileSDKEncodingOptions Encoding)
	{
		switch (Encoding)
		{
		case EFileSDKEncodingOptions::ForceAnsi:
			return FFileHelper::EEncodingOptions::ForceAnsi;
		case EFileSDKEncodingOptions::ForceUnicode:
			return FFileHelper::EEncodingOptions::ForceUnicode;
		case EFileSDKEncodingOptions::ForceUTF8:
			return FFileHelper::EEncodingOptions::ForceUTF8;
		case EFileSDKEncodingOptions::ForceUTF8WithoutBOM:
			return FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM;
		default:
			return FFileHelper::EEncodingOptions::AutoDetect;
		}
	}

	// Takes all times, the size and the flags from one stat query, so they belong to the same
	// moment. The path is stored as given, not made absolute here. Callers should look at bIsValid
	// before they use the other values.
	FFileSDKFileInfo MakeFileInfo(const FString& Path)
	{
		const FFileStatData Stat = PlatformFile().GetStatData(*Path);
		FFileSDKFileInfo Info;
		Info.AbsolutePath = Path;
		Info.Filename = FPaths::GetCleanFilename(Path);
		Info.CreationTime = Stat.CreationTime;
		Info.AccessTime = Stat.AccessTime;
		Info.ModificationTime = Stat.ModificationTime;
		Info.FileSize = Stat.FileSize;
		Info.bIsDirectory = Stat.bIsDirectory;
		Info.bIsReadOnly = Stat.bIsReadOnly;
		Info.bIsValid = Stat.bIsValid;
		return Info;
	}

	// Bare names found directly in Directory, each joined to it with "/".
	void JoinNames(TArray<FString>& Result, const FString& Directory, const TArray<FString>& Names)
	{
		for (const FString& Name : Names) Result.Add(Directory + TEXT("/") + Name);
	}
}

// --- Copies ------------------------------------------------------------------

bool UFileSDKBPLibrary::CopyDirectory(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, bool OverwriteDestination,
									  int32 ChunkSizeInKilobytes)
{
	// Stays empty when nothing is bound, which also spares the directory copy its extra walk to
	// add up the sizes.
	FileSDK::FCopyProgress Progress;
	if (ProgressCallback.IsBound())
	{
		// Capturing the delegate by reference is enough because the copy ends before this function
		// returns. The callback runs on the calling thread, between chunks.
		Progress = [&ProgressCallback](int32 KilobytesWritten, int32 TotalKilobytes) { ProgressCallback.ExecuteIfBound(KilobytesWritten, TotalKilobytes); };
	}
	return FileSDK::CopyDirectoryWithProgress(Source, Destination, Progress, OverwriteDestination, ChunkSizeInKilobytes);
}

void UFileSDKBPLibrary::CopyDirectoryAsync(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, bool OverwriteDestination,
										   int32 ChunkSizeInKilobytes)
{
	// Returns at once. No completion callback is passed and the graph event is dropped, so the
	// caller sees progress reports but not whether the copy succeeded.
	FileSDK::LaunchCopyDirectory(MoveTemp(Source), MoveTemp(Destination), ProgressCallback, OverwriteDestination, ChunkSizeInKilobytes);
}

bool UFileSDKBPLibrary::CopyFile(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, FFileSDKDelegatePreInfo PreInfo,
								 int32 ChunkSizeInKilobytes, bool OverwriteDestination)
{
	FileSDK::FCopyProgress Progress;
	if (ProgressCallback.IsBound())
	{
		Progress = [&ProgressCallback](int32 KilobytesWritten, int32 TotalKilobytes) { ProgressCallback.ExecuteIfBound(KilobytesWritten, TotalKilobytes); };
	}
	// PreInfo shifts the reported numbers, so that several single copies can show up as one larger
	// job.
	return FileSDK::CopyFileWithProgress(Source, Destination, Progress, PreInfo, ChunkSizeInKilobytes, OverwriteDestination);
}

void UFileSDKBPLibrary::CopyFileAsync(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, FFileSDKDelegatePreInfo PreInfo,
									  int32 ChunkSizeInKilobytes)
{
	// The last argument forbids overwriting: if the destination file exists, the task ends without
	// copying. CopyFile lets its caller choose.
	FileSDK::LaunchCopyFile(MoveTemp(Source), MoveTemp(Destination), ProgressCallback, PreInfo, ChunkSizeInKilobytes, false);
}

// --- Files and folders -------------------------------------------------------

bool UFileSDKBPLibrary::CreateDirectory(FString DirectoryName, bool CreateDirectoryTree)
{
	// Without CreateDirectoryTree only the last folder of the path is made, so its parent has to
	// exist.
	return IFileManager::Get().MakeDirectory(*DirectoryName, CreateDirectoryTree);
}

void UFileSDKBPLibrary::CreateFile(FString FileName, bool ClearContentsIfExists, bool CreateDirectoryTree)
{
	const FString Folder = FPaths::GetPath(FileName);
	// A name without a folder lies in the working folder, which exists.
	if (!Folder.IsEmpty() && !PlatformFile().DirectoryExists(*Folder))
	{
		if (!CreateDirectoryTree)
		{
			UE_LOG(LogFileSDK, Error,
				   TEXT("Cannot create file %s because directory %s doesn't exist. Ensure the directory exists before or enable 'CreateDirectoryTree'"),
				   *FileName, *Folder);
			return;
		}
		IFileManager::Get().MakeDirectory(*Folder, true);
	}
	// An existing file is left untouched unless clearing was asked for. Saving an empty string
	// creates the file or cuts an existing one down to nothing.
	if (ClearContentsIfExists || !PlatformFile().FileExists(*FileName))
	{
		FFileHelper::SaveStringToFile(FString(), *FileName, FFileHelper::EEncodingOptions::AutoDetect, &IFileManager::Get(), FILEWRITE_None);
	}
}

bool UFileSDKBPLibrary::DeleteDirectory(FString DirectoryName, bool Recursive)
{
	// An empty name would mean the working folder to the platform layer.
	if (DirectoryName.IsEmpty()) return false;
	// The false means a folder that is already gone is not treated as an error. Without Recursive
	// only an empty folder can be deleted.
	return IFileManager::Get().DeleteDirectory(*DirectoryName, false, Recursive);
}

bool UFileSDKBPLibrary::DeleteFile(FString FileName)
{
	// The check makes a missing file, or a name that is a folder, return false.
	if (FileName.IsEmpty() || !PlatformFile().FileExists(*FileName)) return false;
	// The second false leaves read-only files in place, so deleting one of them fails.
	return IFileManager::Get().Delete(*FileName, false, false, false);
}

// MoveFile takes the destination first, the reverse of this function's own order.
bool UFileSDKBPLibrary::RenameFileOrDirectory(FString Source, FString Destination) { return PlatformFile().MoveFile(*Destination, *Source); }

// --- Listing and metadata ----------------------------------------------------

TArray<FFileSDKFileInfo> UFileSDKBPLibrary::GetDirectoryContentsWithFileInfo(FString Directory, bool SearchSubfolders)
{
	TArray<FString> Paths;
	if (SearchSubfolders)
	{
		// The recursive search returns full paths, so unlike the flat one below it needs no
		// joining. The flags ask for files and folders alike.
		IFileManager::Get().FindFilesRecursive(Paths, *Directory, TEXT("*"), true, true, true);
	}
	else
	{
		TArray<FString> Names;
		// FindFiles returns bare names. They must be joined to the folder before MakeFileInfo, or
		// the stat query would look for them in the working folder.
		IFileManager::Get().FindFiles(Names, *(Directory + TEXT("/") + TEXT("*")), true, true);
		JoinNames(Paths, Directory, Names);
	}
	TArray<FFileSDKFileInfo> Result;
	Result.Reserve(Paths.Num());
	for (const FString& Path : Paths) Result.Add(MakeFileInfo(Path));
	return Result;
}

void UFileSDKBPLibrary::GetFileOrDirectoryInfo(FString Path, FFileSDKFileInfo& Info) { Info = MakeFileInfo(Path); }

TArray<FString> UFileSDKBPLibrary::GetFilesFromDirectory(FString DirectoryToSearch, FString FilterFilesWithExtension, bool SearchSubfolders,
														 EFileSDKFileType FileType)
{
	TArray<FString> Result;
	IFileManager& FileManager = IFileManager::Get();
	// A call lists either files or folders, not both; any type other than File means folders, and
	// the extension filter is then ignored.
	const bool bFiles = FileType == EFileSDKFileType::File;
	if (SearchSubfolders)
	{
		// The extension is put straight after the star: ".txt" gives "*.txt", "txt" gives "*txt",
		// and an empty filter gives "*", which matches every file.
		const FString Pattern = bFiles ? FString(TEXT("*")) + FilterFilesWithExtension : FString(TEXT("*"));
		FileManager.FindFilesRecursive(Result, *DirectoryToSearch, *Pattern, bFiles, !bFiles, true);
		return Result;
	}
	TArray<FString> Names;
	if (bFiles)
	{
		// This overload takes the folder and the extension separately, so no wildcard is built
		// here.
		FileManager.FindFiles(Names, *DirectoryToSearch, *FilterFilesWithExtension);
	}
	else
	{
		FileManager.FindFiles(Names, *(DirectoryToSearch + TEXT("/") + TEXT("*")), false, true);
	}
	JoinNames(Result, DirectoryToSearch, Names);
	return Result;
}

// --- Environment -------------------------------------------------------------

FString UFileSDKBPLibrary::GetCurrentUserHomeDirectory()
{
	// Windows keeps the home folder in two parts: "C:" and "\Users\Player" join to
	// "C:\Users\Player". The second part brings its own leading backslash, so no separator is
	// added.
	return FPlatformMisc::GetEnvironmentVariable(TEXT("HOMEDRIVE")) + FPlatformMisc::GetEnvironmentVariable(TEXT("HOMEPATH"));
}

FString UFileSDKBPLibrary::GetCurrentUsername() { return FPlatformMisc::GetEnvironmentVariable(TEXT("USERNAME")); }

FString UFileSDKBPLibrary::GetEnvironmentVariable(FString VariableName) { return FPlatformMisc::GetEnvironmentVariable(*VariableName); }

// --- Whole files -------------------------------------------------------------

bool UFileSDKBPLibrary::ReadBytesFromFile(FString FileName, TArray<uint8>& Content)
{
	return FFileHelper::LoadFileToArray(Content, *FileName, FILEREAD_None);
}

bool UFileSDKBPLibrary::ReadLinesFromFile(FString FileName, TSubclassOf<UFileSDKLineReader> LineReader, TArray<FString>& Lines)
{
	UFileSDKLineReader* Filter = nullptr;
	// FilterLine is called on an object, so the class given by the caller is instantiated for this
	// one read. Without a class Filter stays null and all lines are returned.
	if (UClass* FilterClass = LineReader.Get()) Filter = NewObject<UFileSDKLineReader>(GetTransientPackage(), FilterClass);
	if (!Filter) return FFileHelper::LoadFileToStringArray(Lines, *FileName);
	// A line is kept when FilterLine returns true. The raw pointer in the lambda is used only
	// while this call runs.
	return FFileHelper::LoadFileToStringArrayWithPredicate(Lines, *FileName, [Filter](const FString& Line) { return Filter->FilterLine(Line); });
}

bool UFileSDKBPLibrary::ReadStringFromFile(FString FileName, FString& Content)
{
	return FFileHelper::LoadFileToString(Content, *FileName, FFileHelper::EHashOptions::None, FILEREAD_None);
}

bool UFileSDKBPLibrary::WriteBytesToFile(FString FileName, TArray<uint8> Content)
{
	// The file is replaced, not appended to; WriteStringToFile is the one that can append.
	return FFileHelper::SaveArrayToFile(Content, *FileName, &IFileManager::Get(), FILEWRITE_None);
}

bool UFileSDKBPLibrary::WriteStringToFile(FString FileName, FString Content, bool Append, EFileSDKEncodingOptions Encoding)
{
	// Without Append the previous contents are lost; with it the text goes after them.
	return FFileHelper::SaveStringToFile(Content, *FileName, ToEngineEncoding(Encoding), &IFileManager::Get(), Append ? FILEWRITE_Append : FILEWRITE_None);
}

// --- Stream reader -----------------------------------------------------------

UFileSDKFileReader* UFileSDKBPLibrary::OpenFileReader(FString FileName, bool OpenInBinaryMode)
{
	// No reference to the reader is kept here, so the caller has to hold one or garbage collection
	// may take it.
	UFileSDKFileReader* Reader = NewObject<UFileSDKFileReader>(GetTransientPackage());
	// The reader is returned whatever Open did, so a non-null result does not tell that the file
	// is open.
	Reader->Open(FileName, OpenInBinaryMode);
	return Reader;
}

IMPLEMENT_QLX_CLASS(UFileSDKBPLibrary, FILESDK_PACKAGE, CLASS_None, nullptr)
{
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public;
	// Pure nodes have no execution pin and are evaluated again for each node that uses their
	// result. For the Read functions below, that means the file is read again each time.
	constexpr EFunctionFlags Pure = Callable | FUNC_BlueprintPure;
	// The names stand in the order of the C++ parameters, output parameters included. Keep both in
	// step when a signature changes.
	QLX_FUNCTION(CopyDirectory, Callable,
				 {TEXT("Source"), TEXT("Destination"), TEXT("ProgressCallback"), TEXT("OverwriteDestination"),
				  TEXT("ChunkSizeInKilobytes")});
	QLX_FUNCTION(CopyDirectoryAsync, Callable,
				 {TEXT("Source"), TEXT("Destination"), TEXT("ProgressCallback"), TEXT("OverwriteDestination"),
				  TEXT("ChunkSizeInKilobytes")});
	QLX_FUNCTION(CopyFile, Callable,
				 {TEXT("Source"), TEXT("Destination"), TEXT("ProgressCallback"), TEXT("PreInfo"), TEXT("ChunkSizeInKilobytes"),
				  TEXT("OverwriteDestination")});
	QLX_FUNCTION(CopyFileAsync, Callable,
				 {TEXT("Source"), TEXT("Destination"), TEXT("ProgressCallback"), TEXT("PreInfo"), TEXT("ChunkSizeInKilobytes")});
	QLX_FUNCTION(CreateDirectory, Callable, {TEXT("DirectoryName"), TEXT("CreateDirectoryTree")});
	QLX_FUNCTION(CreateFile, Callable, {TEXT("FileName"), TEXT("ClearContentsIfExists"), TEXT("CreateDirectoryTree")});
	QLX_FUNCTION(DeleteDirectory, Callable, {TEXT("DirectoryName"), TEXT("Recursive")});
	QLX_FUNCTION(DeleteFile, Callable, {TEXT("FileName")});
	QLX_FUNCTION(GetCurrentUserHomeDirectory, Pure);
	QLX_FUNCTION(GetCurrentUsername, Pure);
	QLX_FUNCTION(GetDirectoryContentsWithFileInfo, Callable, {TEXT("Directory"), TEXT("SearchSubfolders")});
	QLX_FUNCTION(GetEnvironmentVariable, Pure, {TEXT("VariableName")});
	QLX_FUNCTION(GetFileOrDirectoryInfo, Pure, {TEXT("Path"), TEXT("Info")});
	QLX_FUNCTION(GetFilesFromDirectory, Callable,
				 {TEXT("DirectoryToSearch"), TEXT("FilterFilesWithExtension"), TEXT("SearchSubfolders"),
				  TEXT("FileType")});
	QLX_FUNCTION(OpenFileReader, Callable, {TEXT("FileName"), TEXT("OpenInBinaryMode")});
	QLX_FUNCTION(ReadBytesFromFile, Pure, {TEXT("FileName"), TEXT("Content")});
	QLX_FUNCTION(ReadLinesFromFile, Pure, {TEXT("FileName"), TEXT("LineReader"), TEXT("Lines")});
	QLX_FUNCTION(ReadStringFromFile, Pure, {TEXT("FileName"), TEXT("Content")});
	QLX_FUNCTION(RenameFileOrDirectory, Callable, {TEXT("Source"), TEXT("Destination")});
	QLX_FUNCTION(WriteBytesToFile, Callable, {TEXT("FileName"), TEXT("Content")});
	QLX_FUNCTION(WriteStringToFile, Callable, {TEXT("FileName"), TEXT("Content"), TEXT("Append"), TEXT("Encoding")});
}
