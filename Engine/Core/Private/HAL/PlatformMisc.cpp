/*
 * Linux process services: ending the process, environment variables, usable CPU counts, raw debug
 * printing and error texts. Environment reads and writes share GEnvironmentMutex. Both core counts
 * start from the affinity mask of the calling thread, so a process pinned to 2 CPUs of 8 reports 2
 * logical cores, not 8. User and computer names are forwarded to FPlatformProcess.
 */
#include "HAL/PlatformMisc.h"
#include "CoreGlobals.h"
#include "HAL/PlatformProcess.h"
#include "Misc/OutputDevice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <sched.h>
#include <unistd.h>

namespace
{
// getenv and setenv are not safe against each other; our callers go through this lock.
std::mutex GEnvironmentMutex;

bool ReadSysInt(const std::string& Path, int32& Out)
{
	std::ifstream File(Path);
	return static_cast<bool>(File >> Out);
}
}

void FPlatformMisc::RequestExit(bool bForce)
{
	RequestExitWithStatus(bForce, 0);
}

void FPlatformMisc::RequestExitWithStatus(bool bForce, uint8 ReturnCode)
{
	if (bForce)
	{
		// _Exit runs no static destructors or atexit handlers and need not flush stdio, so the log
		// and all C streams are flushed by hand first.
		GLog->Flush();
		std::fflush(nullptr);
		std::_Exit(ReturnCode);
	}
	RequestEngineExit(TEXT("FPlatformMisc::RequestExit"));
}

FString FPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	if (!VariableName || !*VariableName)
	{
		return FString();
	}
	const std::string Name = FString(VariableName).ToUtf8();
	std::lock_guard Lock(GEnvironmentMutex);
	const char* Value = std::getenv(Name.c_str());
	// The pointer from getenv can be invalidated by a later setenv, so it is turned into an
	// FString while the lock is still held. Unset and empty variables both give an empty string.
	return Value ? FString(Value) : FString();
}

void FPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
	if (!VariableName || !*VariableName)
	{
		return;
	}
	const std::string Name = FString(VariableName).ToUtf8();
	std::lock_guard Lock(GEnvironmentMutex);
	// A null or empty value removes the variable instead of storing an empty one.
	if (!Value || !*Value)
	{
		unsetenv(Name.c_str());
	}
	else
	{
		setenv(Name.c_str(), FString(Value).ToUtf8().c_str(), 1);
	}
}

int32 FPlatformMisc::NumberOfCoresIncludingHyperthreads()
{
	cpu_set_t Set;
	CPU_ZERO(&Set);
	if (sched_getaffinity(0, sizeof(Set), &Set) == 0)
	{
		const int32 Count = CPU_COUNT(&Set);
		if (Count > 0)
		{
			return Count;
		}
	}
	const long Online = sysconf(_SC_NPROCESSORS_ONLN);
	return Online > 0 ? static_cast<int32>(Online) : 1;
}

int32 FPlatformMisc::NumberOfCores()
{
	// Computed once and kept, so later affinity changes show in NumberOfCoresIncludingHyperthreads
	// but not here. If CPUs 0 and 4 both read package 0, core 0, the set holds that pair once and
	// they count as one core.
	static const int32 Cores = []
	{
		cpu_set_t Set;
		CPU_ZERO(&Set);
		if (sched_getaffinity(0, sizeof(Set), &Set) != 0)
		{
			return NumberOfCoresIncludingHyperthreads();
		}
		// One physical core per distinct (package, core) pair among the usable CPUs.
		std::set<std::pair<int32, int32>> PhysicalCores;
		for (int32 Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
		{
			if (!CPU_ISSET(Cpu, &Set))
			{
				continue;
			}
			const std::string Topology = "/sys/devices/system/cpu/cpu" + std::to_string(Cpu) + "/topology/";
			int32 Package = 0;
			int32 Core = 0;
			if (!ReadSysInt(Topology + "physical_package_id", Package) || !ReadSysInt(Topology + "core_id", Core))
			{
				// One unreadable topology file drops the whole count in favour of the logical one,
				// rather than returning a partial number.
				return NumberOfCoresIncludingHyperthreads();
			}
			PhysicalCores.emplace(Package, Core);
		}
		return PhysicalCores.empty() ? NumberOfCoresIncludingHyperthreads() : static_cast<int32>(PhysicalCores.size());
	}();
	return Cores;
}

void FPlatformMisc::LowLevelOutputDebugString(const TCHAR* Message)
{
	const std::string Text = FString(Message).ToUtf8();
	std::fputs(Text.c_str(), stderr);
	if (Text.empty() || Text.back() != '\n')
	{
		std::fputc('\n', stderr);
	}
}

FString FPlatformMisc::GetPlatformUserName()
{
	return FString(FPlatformProcess::UserName(false));
}

const TCHAR* FPlatformMisc::ComputerName()
{
	return FPlatformProcess::ComputerName();
}

int32 FPlatformMisc::GetLastError()
{
	return errno;
}

FString FPlatformMisc::GetSystemErrorMessage(int32 Error)
{
	// Zero stands for the current errno, which is read before other calls can overwrite it.
	const int32 Code = Error != 0 ? Error : errno;
	char Buffer[256] = {};
	// GNU strerror_r returns the text, which may or may not be Buffer.
	const char* Text = strerror_r(Code, Buffer, sizeof(Buffer));
	return FString(Text ? Text : "");
}

const TCHAR* FPlatformMisc::GetSystemErrorMessage(TCHAR* OutBuffer, int32 BufferCount, int32 Error)
{
	if (!OutBuffer || BufferCount <= 0)
	{
		return OutBuffer;
	}
	const FString Text = GetSystemErrorMessage(Error);
	// One unit is kept for the terminator: with BufferCount 4, "Invalid" becomes "Inv" plus the
	// zero, and with 1 just the zero is written.
	const int32 Count = Text.Len() < BufferCount - 1 ? Text.Len() : BufferCount - 1;
	for (int32 i = 0; i < Count; ++i)
	{
		OutBuffer[i] = Text[i];
	}
	OutBuffer[Count] = 0;
	return OutBuffer;
}
