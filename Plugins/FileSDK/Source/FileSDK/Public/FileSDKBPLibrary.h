#pragma once

#include "CoreMinimal.h"
#include "FileSDKTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Registration.h"

class UFileSDKFileReader;
class UFileSDKLineReader;

// Blueprint functions for the local file system. Paths go to the engine's
// file layers as given: absolute or relative to the working folder, with
// either separator.
UCLASS()
class UFileSDKBPLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_BODY(UFileSDKBPLibrary, UBlueprintFunctionLibrary)
public:
	// Copies
	static bool CopyDirectory(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, bool OverwriteDestination,
							  int32 ChunkSizeInKilobytes);
	static void CopyDirectoryAsync(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, bool OverwriteDestination,
								   int32 ChunkSizeInKilobytes);
	static bool CopyFile(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, FFileSDKDelegatePreInfo PreInfo,
						 int32 ChunkSizeInKilobytes, bool OverwriteDestination);
	// Never overwrites: an existing destination ends the copy with nothing done.
	static void CopyFileAsync(FString Source, FString Destination, const FFileSDKCopyDelegate& ProgressCallback, FFileSDKDelegatePreInfo PreInfo,
							  int32 ChunkSizeInKilobytes);

	// Files and folders
	static bool CreateDirectory(FString DirectoryName, bool CreateDirectoryTree);
	static void CreateFile(FString FileName, bool ClearContentsIfExists, bool CreateDirectoryTree);
	static bool DeleteDirectory(FString DirectoryName, bool Recursive);
	static bool DeleteFile(FString FileName);
	static bool RenameFileOrDirectory(FString Source, FString Destination);

	// Listing and metadata
	static TArray<FFileSDKFileInfo> GetDirectoryContentsWithFileInfo(FString Directory, bool SearchSubfolders);
	static void GetFileOrDirectoryInfo(FString Path, FFileSDKFileInfo& Info);
	static TArray<FString> GetFilesFromDirectory(FString DirectoryToSearch, FString FilterFilesWithExtension, bool SearchSubfolders,
												 EFileSDKFileType FileType);

	// Environment
	static FString GetCurrentUserHomeDirectory();
	static FString GetCurrentUsername();
	static FString GetEnvironmentVariable(FString VariableName);

	// Whole files
	static bool ReadBytesFromFile(FString FileName, TArray<uint8>& Content);
	static bool ReadLinesFromFile(FString FileName, TSubclassOf<UFileSDKLineReader> LineReader, TArray<FString>& Lines);
	static bool ReadStringFromFile(FString FileName, FString& Content);
	static bool WriteBytesToFile(FString FileName, TArray<uint8> Content);
	static bool WriteStringToFile(FString FileName, FString Content, bool Append, EFileSDKEncodingOptions Encoding);

	// Stream reader
	static UFileSDKFileReader* OpenFileReader(FString FileName, bool OpenInBinaryMode);
};
