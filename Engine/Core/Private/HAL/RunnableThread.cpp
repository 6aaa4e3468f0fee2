/*
 * Runs an FRunnable on a pthread and manages its life from creation to join. Create starts the
 * thread and waits until Init has returned on it; Run then calls the runnable's Run and Exit.
 * JoinMutex guards the handle and bJoinable, which make sure that the pthread is joined or
 * detached once. Deleting the object stops the runnable and waits for it.
 */
#include "HAL/RunnableThread.h"
#include "HAL/Event.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTLS.h"
#include "HAL/Runnable.h"
#include "HAL/ThreadManager.h"
#include "Misc/AssertionMacros.h"

#include <string>
#include <type_traits>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

static_assert(std::is_same_v<pthread_t, unsigned long>, "Handle stores a pthread_t");

namespace
{
	std::atomic<int32> GFailNextCreate{0};
	thread_local FRunnableThread* GCurrentRunnableThread = nullptr;

	// Takes one pending forced failure, if there is one. The exchange reloads Pending when it
	// fails, so concurrent creators can't push the counter below zero; after a count of 2, exactly
	// two Create calls return null.
	bool ConsumeForcedFailure()
	{
		int32 Pending = GFailNextCreate.load();
		while (Pending > 0)
		{
			if (GFailNextCreate.compare_exchange_weak(Pending, Pending - 1))
			{
				return true;
			}
		}
		return false;
	}

	// The kernel keeps 15 bytes of a thread name; cut on a UTF-8 boundary.
	std::string ShortThreadName(const FString& Name)
	{
		std::string Utf8 = StringConv::ToUtf8(Name.View());
		if (Utf8.size() > 15)
		{
			size_t Cut = 15;
			// Bytes of the form 10xxxxxx continue a character. If byte 15 continues one that began
			// at byte 14, the cut moves back to 14. A longer name would make pthread_setname_np
			// fail and leave the thread unnamed.
			while (Cut > 0 && (static_cast<unsigned char>(Utf8[Cut]) & 0xC0) == 0x80)
			{
				--Cut;
			}
			Utf8.resize(Cut);
		}
		return Utf8;
	}

	bool ApplyAffinity(pthread_t Thread, uint64 Mask)
	{
		if (Mask == FPlatformAffinity::GetNoAffinityMask())
		{
			return true;
		}
		cpu_set_t Set;
		CPU_ZERO(&Set);
		for (int Cpu = 0; Cpu < 64; ++Cpu)
		{
			// Bit n selects CPU n, so mask 5 allows CPUs 0 and 2. The 64-bit one is needed because
			// shifting an int by 32 or more is undefined.
			if (Mask & (uint64(1) << Cpu))
			{
				CPU_SET(Cpu, &Set);
			}
		}
		return pthread_setaffinity_np(Thread, sizeof(Set), &Set) == 0;
	}
}

FRunnableThread* FRunnableThread::Create(FRunnable* InRunnable, const TCHAR* ThreadName, uint32 InStackSize,
	EThreadPriority InThreadPri, uint64 InThreadAffinityMask)
{
	check(InRunnable);
	if (ConsumeForcedFailure())
	{
		return nullptr;
	}
	FRunnableThread* Thread = new FRunnableThread;
	if (!Thread->CreateInternal(InRunnable, ThreadName, InStackSize, InThreadPri, InThreadAffinityMask))
	{
		delete Thread;
		return nullptr;
	}
	return Thread;
}

void FRunnableThread::FailNextCreateForTesting(int32 Count)
{
	GFailNextCreate.store(Count > 0 ? Count : 0);
}

FRunnableThread* FRunnableThread::GetRunnableThread()
{
	return GCurrentRunnableThread;
}

bool FRunnableThread::CreateInternal(FRunnable* InRunnable, const TCHAR* InThreadName, uint32 InStackSize,
	EThreadPriority InThreadPri, uint64 InThreadAffinityMask)
{
	// The new thread reads these fields, so they must be set before pthread_create. If a later
	// step fails, the destructor returns the event to the pool.
	Runnable = InRunnable;
	ThreadName = InThreadName ? FString(InThreadName) : FString();
	ThreadPriority = InThreadPri;
	AffinityMask = InThreadAffinityMask;
	InitDoneEvent = FPlatformProcess::GetSynchEventFromPool(true);

	pthread_attr_t Attr;
	if (pthread_attr_init(&Attr) != 0)
	{
		return false;
	}
	if (InStackSize != 0)
	{
		const size_t Page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
		size_t Size = InStackSize < MinStackSize ? MinStackSize : InStackSize;
		// Rounds up to whole pages: with 4096-byte pages, 70000 becomes 18 pages, or 73728. A
		// requested size of 0 skips this and keeps the default stack.
		Size = (Size + Page - 1) / Page * Page;
		pthread_attr_setstacksize(&Attr, Size);
	}
	pthread_t NewThread{};
	const int Error = pthread_create(&NewThread, &Attr, &FRunnableThread::ThreadEntry, this);
	pthread_attr_destroy(&Attr);
	if (Error != 0)
	{
		return false;
	}
	{
		std::lock_guard Lock(JoinMutex);
		Handle = NewThread;
		bJoinable = true;
	}
	InitDoneEvent->Wait();
	// The outcome of Init is not reported: when it fails, the caller still gets a thread object,
	// whose runnable skips Run but gets Exit.
	return true;
}

void* FRunnableThread::ThreadEntry(void* Arg)
{
	static_cast<FRunnableThread*>(Arg)->Run();
	return nullptr;
}

void FRunnableThread::Run()
{
	ThreadID = FPlatformTLS::GetCurrentThreadId();
	GCurrentRunnableThread = this;
	pthread_setname_np(pthread_self(), ShortThreadName(ThreadName).c_str());
	ApplyAffinity(pthread_self(), AffinityMask);
	// Registering before the trigger means the thread has already been added to the manager when
	// Create returns, though a short one may have left again.
	FThreadManager::Get().AddThread(ThreadID, this);

	const bool bInitialized = Runnable->Init();
	InitDoneEvent->Trigger();
	if (bInitialized)
	{
		ExitCode.store(Runnable->Run());
	}
	Runnable->Exit();

	FThreadManager::Get().RemoveThread(this);
	GCurrentRunnableThread = nullptr;
}

void FRunnableThread::Join()
{
	// The lock is held through pthread_join, so a second caller returns after the thread has ended
	// and then finds bJoinable false.
	std::lock_guard Lock(JoinMutex);
	if (!bJoinable)
	{
		return;
	}
	bJoinable = false;
	const pthread_t Thread = static_cast<pthread_t>(Handle);
	if (pthread_equal(Thread, pthread_self()))
	{
		// Deleted from its own thread: let it finish on its own.
		pthread_detach(Thread);
		return;
	}
	pthread_join(Thread, nullptr);
}

bool FRunnableThread::Kill(bool bShouldWait)
{
	{
		std::lock_guard Lock(JoinMutex);
		if (!bJoinable)
		{
			return true;
		}
	}
	// Stop is called without the lock, which Join takes again. Without bShouldWait the thread
	// stays joinable, and a later Join or the destructor collects it.
	Runnable->Stop();
	if (bShouldWait)
	{
		Join();
	}
	return true;
}

void FRunnableThread::WaitForCompletion()
{
	// A thread waiting for its own end would never finish.
	check(GCurrentRunnableThread != this);
	Join();
}

bool FRunnableThread::SetThreadAffinityMask(uint64 InAffinityMask)
{
	std::lock_guard Lock(JoinMutex);
	AffinityMask = InAffinityMask;
	return bJoinable ? ApplyAffinity(static_cast<pthread_t>(Handle), InAffinityMask) : false;
}

FRunnableThread::~FRunnableThread()
{
	Kill(true);
	FPlatformProcess::ReturnSynchEventToPool(InitDoneEvent);
}
