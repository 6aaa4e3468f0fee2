/*
 * Keeps log lines in memory so that they can be searched, counted and copied out later. Serialize
 * appends under Mutex and the queries take the same lock, so lines may arrive from other threads
 * during a search. If asked to, the object stays registered with GLog from construction to
 * destruction.
 */
#include "Misc/OutputDeviceCapture.h"

FOutputDeviceCapture::FOutputDeviceCapture(bool bAddToGLog) : bAddedToGLog(bAddToGLog)
{
	if (bAddedToGLog)
	{
		GLog->AddOutputDevice(this);
	}
}

FOutputDeviceCapture::~FOutputDeviceCapture()
{
	// The redirector serializes under its lock, so no call is in flight once this returns.
	if (bAddedToGLog)
	{
		GLog->RemoveOutputDevice(this);
	}
}

void FOutputDeviceCapture::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
{
	FCapturedLogLine Line;
	Line.Category = Category;
	// Drops bits outside the level, so that Count, which masks its argument the same way, can
	// compare plain levels.
	Line.Verbosity = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	Line.Message = Message;
	// Taken only now, so the line is built without holding up other threads.
	std::lock_guard Lock(Mutex);
	Captured.Add(MoveTemp(Line));
}

bool FOutputDeviceCapture::Contains(const TCHAR* Substring, ESearchCase::Type Case) const
{
	std::lock_guard Lock(Mutex);
	for (const FCapturedLogLine& Line : Captured)
	{
		if (Line.Message.Contains(Substring, Case))
		{
			return true;
		}
	}
	return false;
}

bool FOutputDeviceCapture::Contains(const FName& Category, const TCHAR* Substring, ESearchCase::Type Case) const
{
	std::lock_guard Lock(Mutex);
	for (const FCapturedLogLine& Line : Captured)
	{
		if (Line.Category == Category && Line.Message.Contains(Substring, Case))
		{
			return true;
		}
	}
	return false;
}

// Counts lines of exactly this level, not those more severe.
int32 FOutputDeviceCapture::Count(ELogVerbosity::Type Verbosity) const
{
	const ELogVerbosity::Type Wanted = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	std::lock_guard Lock(Mutex);
	int32 Result = 0;
	for (const FCapturedLogLine& Line : Captured)
	{
		Result += Line.Verbosity == Wanted ? 1 : 0;
	}
	return Result;
}

int32 FOutputDeviceCapture::Num() const
{
	std::lock_guard Lock(Mutex);
	return Captured.Num();
}

// Returns a copy made under the lock, which the caller can walk while new lines arrive.
TArray<FCapturedLogLine> FOutputDeviceCapture::Lines() const
{
	std::lock_guard Lock(Mutex);
	return Captured;
}

void FOutputDeviceCapture::Clear()
{
	std::lock_guard Lock(Mutex);
	Captured.Reset();
}
