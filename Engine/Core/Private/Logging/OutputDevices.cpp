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
	if (Level != ELogVerbosity::Log)
	{
		Line += ToString(Level);
		Line += TEXT(": ");
	}
	Line += Message;
	return Line;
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
	for (FOutputDevice* Device : Devices)
	{
		Device->Serialize(Message, Verbosity, Category);
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard Lock(Impl->Mutex);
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
	std::fprintf(stderr, "%s\n", Line.c_str());
}

void FOutputDeviceStdErr::Flush()
{
	std::fflush(stderr);
}
