/*
 * Turns whole files into byte arrays, strings or lines, and back. Loading goes through
 * LoadFileToArray; for text, BufferToString then picks the encoding from a byte order mark or,
 * without one, from whether the bytes are valid UTF-8. Saving builds the complete content in
 * memory and hands it to WriteBytes, which opens, writes and closes the file.
 */
#include "Misc/FileHelper.h"

#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

#include <string>

namespace
{
	// Well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
	bool IsValidUtf8(const uint8* Bytes, int32 Size)
	{
		for (int32 i = 0; i < Size;)
		{
			const uint8 Lead = Bytes[i];
			int32 Extra;
			uint32 Min;
			uint32 Code;
			if (Lead < 0x80)
			{
				++i;
				continue;
			}
			else if ((Lead & 0xE0) == 0xC0)
			{
				Extra = 1;
				// Min is the smallest value that needs this many bytes. C0 80 decodes to 0, below
				// 0x80, and is refused as overlong.
				Min = 0x80;
				Code = Lead & 0x1F;
			}
			else if ((Lead & 0xF0) == 0xE0)
			{
				Extra = 2;
				Min = 0x800;
				Code = Lead & 0x0F;
			}
			else if ((Lead & 0xF8) == 0xF0)
			{
				Extra = 3;
				Min = 0x10000;
				Code = Lead & 0x07;
			}
			else
			{
				return false;
			}
			// A sequence cut off by the end of the buffer fails before any byte past it is read.
			if (i + Extra >= Size) return false;
			for (int32 k = 1; k <= Extra; ++k)
			{
				if ((Bytes[i + k] & 0xC0) != 0x80) return false;
				// Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then
				// 0x20AC.
				Code = (Code << 6) | (Bytes[i + k] & 0x3F);
			}
			if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return false;
			i += Extra + 1;
		}
		return true;
	}

	void AppendUtf16(std::string& Out, const std::u16string& Units, bool bBigEndian)
	{
		for (char16_t Unit : Units)
		{
			// Splitting by value makes the output independent of the host byte order: 0x20AC is
			// written AC 20, or 20 AC when big-endian.
			const char Low = static_cast<char>(Unit & 0xFF);
			const char High = static_cast<char>(Unit >> 8);
			Out.push_back(bBigEndian ? High : Low);
			Out.push_back(bBigEndian ? Low : High);
		}
	}

	bool WriteBytes(IFileManager* FileManager, const TCHAR* Filename, uint32 WriteFlags, const void* Data, int64 Size)
	{
		TUniquePtr<FArchive> Ar(FileManager->CreateFileWriter(Filename, WriteFlags));
		if (!Ar) return false;
		// An empty buffer skips the write, but the file has been opened for writing all the same.
		// The result is what Close reports.
		if (Size > 0) Ar->Serialize(const_cast<void*>(Data), Size);
		return Ar->Close();
	}
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	std::u16string Units;
	// An odd-sized buffer cannot be whole UTF-16 units, so it falls through to the other branches
	// even if it begins with FF FE.
	if (Size >= 2 && (Size & 1) == 0 && ((Buffer[0] == 0xFF && Buffer[1] == 0xFE) || (Buffer[0] == 0xFE && Buffer[1] == 0xFF)))
	{
		const bool bBigEndian = Buffer[0] == 0xFE;
		Units.reserve(static_cast<size_t>(Size / 2 - 1));
		for (int32 i = 2; i + 1 < Size; i += 2)
		{
			const uint8 First = Buffer[i];
			const uint8 Second = Buffer[i + 1];
			Units.push_back(static_cast<char16_t>(bBigEndian ? (First << 8 | Second) : (Second << 8 | First)));
		}
	}
	else if (Size >= 3 && Buffer[0] == 0xEF && Buffer[1] == 0xBB && Buffer[2] == 0xBF)
	{
		Units = StringConv::FromUtf8(reinterpret_cast<const char*>(Buffer) + 3, static_cast<SIZE_T>(Size - 3));
	}
	else if (Size > 0)
	{
		const char* Chars = reinterpret_cast<const char*>(Buffer);
		// Bytes that are not valid UTF-8 are read as ANSI. Plain ASCII always passes the check, so
		// it takes the UTF-8 path.
		Units = IsValidUtf8(Buffer, Size) ? StringConv::FromUtf8(Chars, static_cast<SIZE_T>(Size)) : StringConv::FromAnsi(Chars, static_cast<SIZE_T>(Size));
	}
	Result = FString(MoveTemp(Units));
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(Filename, Flags));
	if (!Reader)
	{
		if (!(Flags & FILEREAD_Silent)) UE_LOG(LogStreaming, Warning, TEXT("Failed to read file '%s' error."), Filename);
		return false;
	}
	const int64 TotalSize = Reader->TotalSize();
	if (TotalSize > MAX_int32)
	{
		UE_LOG(LogStreaming, Error, TEXT("File '%s' is too large for an array (%lld bytes)."), Filename, TotalSize);
		return false;
	}
	// Up to here a failure leaves Result untouched; from here on its old contents are gone, even
	// if Close then returns false.
	Result.Reset(static_cast<int32>(TotalSize));
	Result.AddUninitialized(static_cast<int32>(TotalSize));
	Reader->Serialize(Result.GetData(), Result.Num());
	return Reader->Close();
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions /*VerifyFlags*/, uint32 ReadFlags)
{
	TArray<uint8> Bytes;
	// Silences the warning for a file that cannot be opened; the size error is still logged.
	if (!LoadFileToArray(Bytes, Filename, ReadFlags | FILEREAD_Silent)) return false;
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	return LoadFileToStringArrayWithPredicate(Result, Filename, [](const FString&) { return true; });
}

bool FFileHelper::LoadFileToStringArrayWithPredicate(TArray<FString>& Result, const TCHAR* Filename, TFunctionRef<bool(const FString&)> Predicate)
{
	Result.Empty();
	FString Text;
	if (!LoadFileToString(Text, Filename)) return false;
	TArray<FString> Lines;
	// Passing false keeps blank lines, so the predicate sees them too.
	Text.ParseIntoArrayLines(Lines, false);
	for (FString& Line : Lines)
		if (Predicate(Line)) Result.Add(MoveTemp(Line));
	return true;
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	return WriteBytes(FileManager, Filename, WriteFlags, Array.GetData(), Array.Num());
}

bool FFileHelper::SaveStringToFile(const FString& String, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager,
								   uint32 WriteFlags)
{
	const std::u16string& Units = String.GetStorage();
	bool bPureAnsi = true;
	for (char16_t Unit : Units)
		if (Unit >= 128) bPureAnsi = false;

	std::string Bytes;
	if (!Units.empty())
	{
		// AutoDetect picks UTF-16 as soon as one unit is 128 or above. An empty string skips all
		// of this and gets no byte order mark, even when an encoding is forced.
		if (EncodingOptions == EEncodingOptions::ForceUnicode || (EncodingOptions == EEncodingOptions::AutoDetect && !bPureAnsi))
		{
			Bytes = "\xFF\xFE";
			AppendUtf16(Bytes, Units, false);
		}
		else if (EncodingOptions == EEncodingOptions::ForceUTF8 || EncodingOptions == EEncodingOptions::ForceUTF8WithoutBOM)
		{
			if (EncodingOptions == EEncodingOptions::ForceUTF8) Bytes = "\xEF\xBB\xBF";
			Bytes += StringConv::ToUtf8(String.View());
		}
		else
		{
			Bytes.reserve(Units.size());
			// AutoDetect comes here only with pure ASCII, so the question mark replaces characters
			// only under other options.
			for (char16_t Unit : Units) Bytes.push_back(Unit < 128 ? static_cast<char>(Unit) : '?');
		}
	}
	return WriteBytes(FileManager, Filename, WriteFlags, Bytes.data(), static_cast<int64>(Bytes.size()));
}

bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager,
										uint32 WriteFlags)
{
	FString Combined;
	for (const FString& Line : Lines)
	{
		Combined += Line;
		// The last line gets a terminator too, and an empty array gives empty content.
		Combined += LINE_TERMINATOR;
	}
	return SaveStringToFile(Combined, Filename, EncodingOptions, FileManager, WriteFlags);
}
