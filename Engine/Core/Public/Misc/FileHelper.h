#pragma once

#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"
#include "Templates/Function.h"

#ifndef LINE_TERMINATOR
#define LINE_TERMINATOR TEXT("\n")
#define LINE_TERMINATOR_ANSI "\n"
#endif

// Whole-file reads and writes through a file manager.
struct FFileHelper
{
	enum class EHashOptions
	{
		None = 0,
		EnableVerify = 1 << 0,
		ErrorMissingHash = 1 << 1,
	};

	enum class EEncodingOptions
	{
		// One byte per unit when every unit is below 128, otherwise as ForceUnicode.
		AutoDetect,
		// One byte per unit; units of 128 and above become '?'.
		ForceAnsi,
		// FF FE, then UTF-16 little-endian.
		ForceUnicode,
		// EF BB BF, then UTF-8.
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	// Result receives every byte; untouched when the file cannot be opened
	// (then a warning is logged unless FILEREAD_Silent).
	static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = FILEREAD_None);
	// Decodes the bytes: FF FE and FE FF (on an even length) mark UTF-16 little
	// and big endian, EF BB BF marks UTF-8; other bytes are UTF-8 when they are
	// valid UTF-8 and Latin-1 otherwise.
	static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None, uint32 ReadFlags = FILEREAD_None);
	// Lines end at CR, LF or CR LF; a break at the very end adds no empty line.
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);
	static bool LoadFileToStringArrayWithPredicate(TArray<FString>& Result, const TCHAR* Filename, TFunctionRef<bool(const FString&)> Predicate);
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	static bool SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager = &IFileManager::Get(),
								uint32 WriteFlags = FILEWRITE_None);
	// An empty string writes no bytes, not even a byte-order mark; with
	// FILEWRITE_Append a mark is written again at the end of the file.
	static bool SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
								 IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = FILEWRITE_None);
	// Each line followed by LINE_TERMINATOR.
	static bool SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
									  IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = FILEWRITE_None);
};
