#pragma once

#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// A sink of log lines.
class FOutputDevice
{
public:
	virtual ~FOutputDevice() = default;
	virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	virtual void Flush() {}
	// Devices that may be called from any thread without the redirector's lock held for them.
	virtual bool CanBeUsedOnAnyThread() const { return true; }

	void Log(const TCHAR* Message) { Serialize(Message, ELogVerbosity::Log, NAME_None); }
	void Log(const FString& Message) { Serialize(*Message, ELogVerbosity::Log, NAME_None); }
	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Message)
	{
		Serialize(*Message, Verbosity, Category);
	}
	template <typename... ArgTypes>
	void Logf(const TCHAR* Fmt, const ArgTypes&... Args)
	{
		Log(FString::Printf(Fmt, Args...));
	}

	// "Category: Verbosity: Message", the verbosity left out for Log, the
	// message's control characters escaped: one call is one line.
	static FString FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Message);
	// Text with control characters (C0, DEL, C1, line and paragraph
	// separators) written as \n, \r, \t or \xHH / \uHHHH; the rest as is.
	static FString EscapeControlCharacters(const TCHAR* Text);
};

// Fans every line out to the registered devices. Thread-safe; devices are
// called under one lock, in registration order.
class FOutputDeviceRedirector final : public FOutputDevice
{
public:
	static FOutputDeviceRedirector* Get();

	void AddOutputDevice(FOutputDevice* Device);
	void RemoveOutputDevice(FOutputDevice* Device);
	bool IsRedirectingTo(FOutputDevice* Device) const;

	void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;

private:
	struct FImpl;
	FImpl* Impl = nullptr;
	FOutputDeviceRedirector();
};

// Writes every line to stderr.
class FOutputDeviceStdErr final : public FOutputDevice
{
public:
	void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;
	// Lines below this verbosity are dropped (quiet test runs).
	ELogVerbosity::Type MaxVerbosity = ELogVerbosity::All;
};

#define GLog (FOutputDeviceRedirector::Get())
