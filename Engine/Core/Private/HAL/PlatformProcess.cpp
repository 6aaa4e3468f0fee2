/*
 * Implements sleeping, process identity and the thread events used for waiting. Events come from
 * FPThreadEvent, a flag guarded by a mutex and condition variable, and are recycled through a pool
 * with one free list per reset mode. Names and the base directory are computed on first use and
 * kept in static strings, so the returned pointers stay usable afterwards. Sleeps go to the clock
 * override of FPlatformTime when one is set.
 */
#include "HAL/PlatformProcess.h"
#include "HAL/Event.h"
#include "HAL/PlatformTime.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

namespace
{
	// The signal is a flag, not a counter: two Triggers before a Wait release one auto-reset
	// waiter, not two. A manual-reset event stays signalled until Reset.
	class FPThreadEvent final : public FEvent
	{
	public:
		explicit FPThreadEvent(bool bInManualReset = false) : bManualReset(bInManualReset) {}

		bool Create(bool bIsManualReset) override
		{
			std::lock_guard Lock(Mutex);
			bManualReset = bIsManualReset;
			bTriggered = false;
			return true;
		}
		bool IsManualReset() override { return bManualReset; }

		void Trigger() override
		{
			std::lock_guard Lock(Mutex);
			bTriggered = true;
			// An auto-reset signal can satisfy one waiter, so waking the others would only send
			// them back to sleep.
			if (bManualReset)
			{
				Condition.notify_all();
			}
			else
			{
				Condition.notify_one();
			}
		}

		void Reset() override
		{
			std::lock_guard Lock(Mutex);
			bTriggered = false;
		}

		bool Wait(uint32 WaitTime, const bool /*bIgnoreThreadIdleStats*/) override
		{
			std::unique_lock Lock(Mutex);
			// Testing the flag covers both a Trigger that came before the Wait and spurious
			// wakeups. A WaitTime of 0 therefore works as a poll.
			const auto Ready = [this] { return bTriggered; };
			bool bSignalled;
			if (WaitTime == MAX_uint32)
			{
				Condition.wait(Lock, Ready);
				bSignalled = true;
			}
			else
			{
				bSignalled = Condition.wait_for(Lock, std::chrono::milliseconds(WaitTime), Ready);
			}
			if (bSignalled && !bManualReset)
			{
				// The signal is consumed under the same lock that observed it, so no second waiter
				// can take it too.
				bTriggered = false;
			}
			return bSignalled;
		}

	private:
		std::mutex Mutex;
		std::condition_variable Condition;
		bool bManualReset;
		bool bTriggered = false;
	};

	struct FEventPool
	{
		std::mutex Mutex;
		std::vector<FEvent*> Free[2]; // [bManualReset]
	};

	FEventPool& GetEventPool()
	{
		// Never destroyed: pooled events may be returned during static destruction.
		static FEventPool* Pool = new FEventPool;
		return *Pool;
	}

	std::u16string ToTChar(const std::string& In, bool bOnlyAlphaNumeric)
	{
		if (!bOnlyAlphaNumeric)
		{
			return StringConv::FromUtf8(In);
		}
		std::u16string Out;
		for (unsigned char C : In)
		{
			if ((C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'))
			{
				Out.push_back(static_cast<TCHAR>(C));
			}
		}
		return Out;
	}

	// Looks up the effective user in the password database, then falls back to the USER variable,
	// then to an empty string.
	std::string QueryUserName()
	{
		std::vector<char> Buffer(16384);
		passwd Entry{};
		passwd* Result = nullptr;
		if (getpwuid_r(geteuid(), &Entry, Buffer.data(), Buffer.size(), &Result) == 0 && Result && Result->pw_name)
		{
			return Result->pw_name;
		}
		if (const char* Env = getenv("USER"))
		{
			return Env;
		}
		return std::string();
	}
}

void FPlatformProcess::Sleep(float Seconds)
{
	SleepNoStats(Seconds);
}

void FPlatformProcess::SleepNoStats(float Seconds)
{
	if (IClockSource* Clock = FPlatformTime::GetClockOverride())
	{
		// With an override set, negative times are passed on as 0 and the thread does not really
		// sleep here; the clock decides what the wait means.
		Clock->Sleep(Seconds > 0.0f ? Seconds : 0.0);
		return;
	}
	if (Seconds <= 0.0f)
	{
		std::this_thread::yield();
		return;
	}
	std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
}

void FPlatformProcess::SleepInfinite()
{
	for (;;)
	{
		pause();
	}
}

void FPlatformProcess::YieldThread()
{
	std::this_thread::yield();
}

uint32 FPlatformProcess::GetCurrentProcessId()
{
	return static_cast<uint32>(getpid());
}

uint32 FPlatformProcess::GetCurrentCoreNumber()
{
	const int Cpu = sched_getcpu();
	return Cpu < 0 ? 0u : static_cast<uint32>(Cpu);
}

const TCHAR* FPlatformProcess::UserName(bool bOnlyAlphaNumeric)
{
	static const std::u16string Full = ToTChar(QueryUserName(), false);
	static const std::u16string AlphaNumeric = ToTChar(QueryUserName(), true);
	return bOnlyAlphaNumeric ? AlphaNumeric.c_str() : Full.c_str();
}

const TCHAR* FPlatformProcess::ComputerName()
{
	static const std::u16string Name = []
	{
		char Buffer[256] = {};
		// The last byte is left out of the size and stays zero, so even a truncated host name is
		// terminated.
		if (gethostname(Buffer, sizeof(Buffer) - 1) != 0)
		{
			return std::u16string();
		}
		return ToTChar(Buffer, false);
	}();
	return Name.c_str();
}

const TCHAR* FPlatformProcess::BaseDir()
{
	static const std::u16string Dir = []
	{
		char Buffer[4096] = {};
		const ssize_t Len = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		std::string Path = Len > 0 ? std::string(Buffer, static_cast<size_t>(Len)) : std::string();
		const size_t Slash = Path.rfind('/');
		// Keeps the trailing slash: "/opt/app/game" gives "/opt/app/". If the link can't be read,
		// the result is "./".
		Path = Slash == std::string::npos ? std::string("./") : Path.substr(0, Slash + 1);
		return StringConv::FromUtf8(Path);
	}();
	return Dir.c_str();
}

FEvent* FPlatformProcess::CreateSynchEvent(bool bIsManualReset)
{
	return new FPThreadEvent(bIsManualReset);
}

FEvent* FPlatformProcess::GetSynchEventFromPool(bool bIsManualReset)
{
	FEventPool& Pool = GetEventPool();
	{
		std::lock_guard Lock(Pool.Mutex);
		std::vector<FEvent*>& Free = Pool.Free[bIsManualReset ? 1 : 0];
		if (!Free.empty())
		{
			FEvent* Event = Free.back();
			Free.pop_back();
			return Event;
		}
	}
	// The pool lock is already released here, so it is not held during allocation.
	return new FPThreadEvent(bIsManualReset);
}

void FPlatformProcess::ReturnSynchEventToPool(FEvent* Event)
{
	if (!Event)
	{
		return;
	}
	// Reset comes first so that the next user does not inherit an old signal. The caller must have
	// finished with the event, and must return it once: a second entry in the list would hand it
	// to two users.
	Event->Reset();
	FEventPool& Pool = GetEventPool();
	std::lock_guard Lock(Pool.Mutex);
	Pool.Free[Event->IsManualReset() ? 1 : 0].push_back(Event);
}
