#pragma once

#include "CoreMinimal.h"
#include "FileSDKTypes.h"
#include "UObject/Registration.h"

#include <fstream>
#include <memory>

// Reads one file piece by piece through a standard input file stream.
// In text mode a CR LF pair arrives as one LF, as the Windows C runtime
// delivers it; binary mode delivers the bytes as they are. Once a read asks
// for more than remains the reader is no longer good and every call answers
// 0 or false.
UCLASS(BlueprintType)
class UFileSDKFileReader : public UObject
{
	DECLARE_CLASS_BODY(UFileSDKFileReader, UObject)
public:
	// The name passed to OpenFileReader.
	FString FileName;
	// Whether OpenFileReader opened the file in binary mode.
	bool BinaryMode = false;

	// Opens FileName (UTF-8, either separator); failure leaves the stream failed.
	void Open(const FString& InFileName, bool bInBinaryMode);

	void Close();
	bool IsGood();
	int32 ReadBytes(int32 Num, TArray<uint8>& Content);
	int32 ReadBytesToEnd(TArray<uint8>& Content);
	int32 ReadString(int32 Num, FString& Content);
	int32 ReadStringToEnd(FString& Content);
	// True whenever the reader was good, whether or not the stream accepted the position.
	bool SeekFilePosition(EFileSDKFileAnchor Anchor, int32 Offset);

private:
	// Appends up to Num delivered characters; a shorter delivery leaves the
	// stream at its end with the failure flag, as a stream read does.
	int32 ReadInto(TArray<uint8>& Out, int64 Num);
	// Counts into Delivered as it goes, so a throwing buffer leaves an exact count.
	void ReadFromBuffer(TArray<uint8>& Out, int64 Num, int64& Delivered);
	// Characters between the position and the end, or -1 when the reader broke.
	int64 MeasureRemaining();

	// Binary underneath in both modes; text mode translates line ends itself.
	std::unique_ptr<std::ifstream> Stream;
};
