/*
 * Holds process-wide application state such as the project name, frame times and unattended flag.
 * The executable name and instance id are worked out on first use and then kept for the rest of
 * the run.
 */
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <atomic>
#include <random>

#include <unistd.h>

#ifndef QLX_BUILD_VERSION
#define QLX_BUILD_VERSION "++QLX+Main-CL-0"
#endif

namespace
{
// Plain zero-initialised storage: a module may set the name during static initialisation.
constexpr int32 ProjectNameSize = 64;
TCHAR GInternalProjectName[ProjectNameSize];
std::atomic<bool> GUnattendedOverride{false};

FGuid MakeInstanceId()
{
	std::random_device Device;
	FGuid Id(Device(), Device(), Device(), Device());
	// Version 4 and RFC 4122 variant, as a random GUID carries them.
	Id.B = (Id.B & 0xFFFF0FFFu) | 0x00004000u;
	Id.C = (Id.C & 0x3FFFFFFFu) | 0x80000000u;
	return Id;
}
}

double FApp::DeltaTime = 1.0 / 30.0;
double FApp::CurrentTime = 0.0;
double FApp::LastTime = 0.0;
double FApp::FixedDeltaTime = 1.0 / 30.0;
bool FApp::bUseFixedTimeStep = false;

const TCHAR* FApp::GetProjectName()
{
	return GInternalProjectName;
}

bool FApp::HasProjectName()
{
	return GInternalProjectName[0] != 0;
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	int32 i = 0;
	// Stops at 63 characters to leave room for the terminator; a null name stores an empty one.
	// GetProjectName returns this same buffer, so pointers taken earlier see the new text.
	for (; InProjectName && InProjectName[i] && i < ProjectNameSize - 1; ++i)
	{
		GInternalProjectName[i] = InProjectName[i];
	}
	GInternalProjectName[i] = 0;
}

FString FApp::GetName()
{
	static const FString Name = []
	{
		char Path[4096] = {};
		// readlink adds no terminator, so the length is passed on explicitly. A failed call gives
		// an empty name; /opt/app/Server gives Server.
		const ssize_t Len = readlink("/proc/self/exe", Path, sizeof(Path) - 1);
		FString Full = Len > 0 ? FString::FromUtf8(Path, static_cast<int32>(Len)) : FString();
		int32 Slash = INDEX_NONE;
		return Full.FindLastChar(u'/', Slash) ? Full.RightChop(Slash + 1) : Full;
	}();
	return Name;
}

bool FApp::IsGame()
{
	return true;
}

bool FApp::IsUnattended()
{
	// Either source is enough, so SetUnattended(false) does not cancel the command-line switch.
	return GUnattendedOverride.load() || FParse::Param(FCommandLine::Get(), TEXT("unattended"));
}

void FApp::SetUnattended(bool bInUnattended)
{
	GUnattendedOverride.store(bInUnattended);
}

const TCHAR* FApp::GetBuildVersion()
{
	return TEXT(QLX_BUILD_VERSION);
}

FGuid FApp::GetInstanceId()
{
	static const FGuid InstanceId = MakeInstanceId();
	return InstanceId;
}
