#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "UObject/Registration.h"

// What GetFilesFromDirectory returns.
UENUM(BlueprintType)
enum class EFileSDKFileType : uint8
{
	File = 0,
	Directory = 1,
};
QLX_DECLARE_ENUM(EFileSDKFileType)

// Text encoding of WriteStringToFile; each value maps to the file helper's option of the same name.
UENUM(BlueprintType)
enum class EFileSDKEncodingOptions : uint8
{
	AutoDetect = 0,
	ForceAnsi = 1,
	ForceUnicode = 2,
	ForceUTF8 = 3,
	ForceUTF8WithoutBOM = 4,
};
QLX_DECLARE_ENUM(EFileSDKEncodingOptions)

// Origin of a stream reader seek.
UENUM(BlueprintType)
enum class EFileSDKFileAnchor : uint8
{
	Beginning = 0,
	Current = 1,
	End = 2,
};
QLX_DECLARE_ENUM(EFileSDKFileAnchor)

// Metadata of one file or folder, as the platform file's stat record gives it.
USTRUCT(BlueprintType)
struct FFileSDKFileInfo
{
	DECLARE_STRUCT_BODY(FFileSDKFileInfo)

	// The path as given or listed; never made absolute.
	FString AbsolutePath;
	// Last element of the path, name and extension.
	FString Filename;
	FDateTime CreationTime;
	FDateTime AccessTime;
	FDateTime ModificationTime;
	// Bytes; -1 for a folder or a missing path.
	int64 FileSize = 0;
	bool bIsDirectory = false;
	bool bIsReadOnly = false;
	bool bIsValid = false;
};

// Offsets a file copy applies to its progress; a folder copy fills them per file.
USTRUCT(BlueprintType)
struct FFileSDKDelegatePreInfo
{
	DECLARE_STRUCT_BODY(FFileSDKDelegatePreInfo)

	// Added to every KilobytesWritten the copy reports.
	int32 KilobytesWrittenBefore = 0;
	// Reported as TotalKilobytes instead of the file's own total when above 0.
	int32 TotalKilobytesOverride = 0;
};

// Progress of a copy in kilobytes of 1000 bytes, rounded up.
DECLARE_DYNAMIC_DELEGATE_TwoParams(FFileSDKCopyDelegate, int32, KilobytesWritten, int32, TotalKilobytes);

// Outcome of an asynchronous copy action.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FFileSDKOnCopyCompleted, bool, Successful);
