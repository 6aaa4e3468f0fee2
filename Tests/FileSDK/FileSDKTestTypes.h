#pragma once

#include "FileSDKLineReader.h"
#include "FileSDKTypes.h"
#include "UObject/Registration.h"

// Records what copies report through Blueprint delegates, and on which thread.
class UFileSDKTestListener : public UObject
{
	DECLARE_CLASS_BODY(UFileSDKTestListener, UObject)
public:
	TArray<TPair<int32, int32>> Progress;
	TArray<bool> Completions;
	// Progress reports that arrived after a completion.
	int32 ProgressAfterCompletion = 0;
	bool bAllOnGameThread = true;

	void OnProgress(int32 KilobytesWritten, int32 TotalKilobytes);
	void OnCompleted(bool Successful);

	FFileSDKCopyDelegate ProgressDelegate();
};

// Keeps the lines that begin with 'k'.
class UFileSDKTestPrefixLineReader : public UFileSDKLineReader
{
	DECLARE_CLASS_BODY(UFileSDKTestPrefixLineReader, UFileSDKLineReader)
public:
	bool FilterLine_Implementation(const FString& Line) override { return Line.StartsWith(TEXT("k"), ESearchCase::CaseSensitive); }
};

// Keeps the first two lines it is asked about: shows one object serves one call.
class UFileSDKTestFirstTwoLineReader : public UFileSDKLineReader
{
	DECLARE_CLASS_BODY(UFileSDKTestFirstTwoLineReader, UFileSDKLineReader)
public:
	int32 Seen = 0;
	bool FilterLine_Implementation(const FString& /*Line*/) override { return ++Seen <= 2; }
};
