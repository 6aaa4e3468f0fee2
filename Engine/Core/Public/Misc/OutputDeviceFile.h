#pragma once

#include "Misc/OutputDevice.h"

#include <memory>

// Writes log lines to a file as UTF-8, one per line:
// "[YYYY.MM.DD-HH.MM.SS:mmm][frame]Category: Verbosity: Message" (UTC, frame
// counter modulo 1000; control characters of the message escaped). The file and its folder are created with the first
// line; a new session moves an old file aside as <Base>-backup-<its UTC
// time>.log (beside it) and starts a new one, unless bAppendIfExists. Lines are
// buffered until Flush, an Error or Fatal line or destruction. Thread-safe.
class FOutputDeviceFile : public FOutputDevice
{
public:
	// A null or empty name means ProjectLogDir()/<ProjectName>.log, the project
	// name being FApp's (the executable's name when none is set).
	explicit FOutputDeviceFile(const TCHAR* InFilename = nullptr, bool bAppendIfExists = false);
	~FOutputDeviceFile() override;
	FOutputDeviceFile(const FOutputDeviceFile&) = delete;
	FOutputDeviceFile& operator=(const FOutputDeviceFile&) = delete;

	void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;
	// Flushes and closes the file; a later line opens it again for appending.
	void TearDown();

	FString GetFilename() const;
	// Takes effect for the next line; closes the current file.
	void SetFilename(const TCHAR* InFilename);

	// ProjectLogDir()/<ProjectName>.log
	static FString MakeLogFilename(const FString& ProjectName);

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
