#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

#include <mutex>

// One line as it reached an output device.
struct FCapturedLogLine
{
	FName Category;
	ELogVerbosity::Type Verbosity = ELogVerbosity::Log;
	FString Message;
};

// Records every line it is given, from any thread. By default it joins GLog
// for its lifetime, so a test can assert what was logged in its scope.
class FOutputDeviceCapture : public FOutputDevice
{
public:
	explicit FOutputDeviceCapture(bool bAddToGLog = true);
	~FOutputDeviceCapture() override;
	FOutputDeviceCapture(const FOutputDeviceCapture&) = delete;
	FOutputDeviceCapture& operator=(const FOutputDeviceCapture&) = delete;

	void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;

	// Whether any message contains Substring (case-sensitive unless told otherwise).
	bool Contains(const TCHAR* Substring, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
	// The same, only among lines of one category.
	bool Contains(const FName& Category, const TCHAR* Substring, ESearchCase::Type Case = ESearchCase::CaseSensitive) const;
	// Lines of exactly this verbosity.
	int32 Count(ELogVerbosity::Type Verbosity) const;
	int32 Num() const;
	// A copy of the lines so far, oldest first.
	TArray<FCapturedLogLine> Lines() const;
	void Clear();

private:
	mutable std::mutex Mutex;
	TArray<FCapturedLogLine> Captured;
	bool bAddedToGLog;
};
