/*
 * Formats log lines and distributes them to the registered output devices. GLog-style calls enter
 * the redirector, which passes each message to its devices in order; the stderr device is built in
 * and comes first. Each device formats for itself through FormatLogLine, which escapes control
 * characters so that one message stays on one line. The recursive mutex covers the device list and
 * the delivery.
 */
#include "Misc/OutputDevice.h"

#include <cstdio>
#include <mutex>

FString FOutputDevice::FormatLogLine(ELogVerbosity::Type Verbosity, const FName& Category, const TCHAR* Message)
{
	FString Line;
	if (!Category.IsNone())
	{
		Line += Category.ToString();
		Line += TEXT(": ");
	}
	const ELogVerbosity::Type Level = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	// Log is the ordinary level and is left out: "LogInit: Warning: text" for a warning, but
	// "LogInit: text" for Log.
	if (Level != ELogVerbosity::Log)
	{
		Line += ToString(Level);
		Line += TEXT(": ");
	}
	Line += EscapeControlCharacters(Message);
	return Line;
}

FString FOutputDevice::EscapeControlCharacters(const TCHAR* Text)
{
	FString Result;
	if (!Text) return Result;
	for (const TCHAR* At = Text; *At; ++At)
	{
		const char16_t Unit = *At;
		if (Unit >= 0x20 && Unit != 0x7F && !(Unit >= 0x80 && Unit <= 0x9F) && Unit != 0x2028 && Unit != 0x2029)
		{
			Result.AppendChar(Unit);
			continue;
		}
		switch (Unit)
		{
		case u'\n': Result += TEXT("\\n"); break;
		case u'\r': Result += TEXT("\\r"); break;
		case u'\t': Result += TEXT("\\t"); break;
		default: Result += Unit < 0x100 ? FString::Printf(TEXT("\\x%02X"), int32(Unit)) : FString::Printf(TEXT("\\u%04X"), int32(Unit)); break;
		}
	}
	return Result;
}

struct FOutputDeviceRedirector::FImpl
{
	std::recursive_mutex Mutex;  // a device may log while serializing
	TArray<FOutputDevice*> Devices;
	FOutputDeviceStdErr StdErr;
};

FOutputDeviceRedirector::FOutputDeviceRedirector() : Impl(new FImpl)
{
	Impl->Devices.Add(&Impl->StdErr);
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	static FOutputDeviceRedirector* Instance = new FOutputDeviceRedirector;  // lives until exit, after every static
	return Instance;
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
	std::lock_guard Lock(Impl->Mutex);
	// Duplicates are refused, or a device would print each message twice. Devices are not owned,
	// so they must be removed before they are destroyed.
	if (Device && !Impl->Devices.Contains(Device))
	{
		Impl->Devices.Add(Device);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
	std::lock_guard Lock(Impl->Mutex);
	Impl->Devices.Remove(Device);
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* Device) const
{
	std::lock_guard Lock(Impl->Mutex);
	return Impl->Devices.Contains(Device);
}

void FOutputDeviceRedirector::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard Lock(Impl->Mutex);
	const TArray<FOutputDevice*> Devices = Impl->Devices;  // a device may remove itself
	// A device removed by another one during this loop still gets the current message from the
	// copied list, so it must stay alive until delivery is over.
	for (FOutputDevice* Device : Devices)
	{
		Device->Serialize(Message, Verbosity, Category);
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard Lock(Impl->Mutex);
	// Walks the live list, not a copy, so a device must not add or remove devices from its Flush.
	for (FOutputDevice* Device : Impl->Devices)
	{
		Device->Flush();
	}
}

void FOutputDeviceStdErr::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
{
	if ((Verbosity & ELogVerbosity::VerbosityMask) > MaxVerbosity)
	{
		return;
	}
	const std::string Line = FormatLogLine(Verbosity, Category, Message).ToUtf8();
	// The text is passed as an argument, so percent signs in a message are not read as formats.
	std::fprintf(stderr, "%s\n", Line.c_str());
}

void FOutputDeviceStdErr::Flush()
{
	std::fflush(stderr);
}
