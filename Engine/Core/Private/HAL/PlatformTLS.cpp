/*
 * Wraps pthread keys as uint32 slots and supplies the kernel id of the calling thread, kept per
 * thread to spare repeated system calls.
 */
#include "HAL/PlatformTLS.h"
#include "Misc/AssertionMacros.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

uint32 FPlatformTLS::GetCurrentThreadId()
{
	thread_local const uint32 Id = static_cast<uint32>(::syscall(SYS_gettid));
	return Id;
}

uint32 FPlatformTLS::AllocTlsSlot()
{
	// No destructor is registered, so values still set when a thread ends are not freed by the
	// slot.
	pthread_key_t Key = 0;
	if (pthread_key_create(&Key, nullptr) != 0)
	{
		return InvalidTlsSlot;
	}
	static_assert(sizeof(pthread_key_t) <= sizeof(uint32));
	return static_cast<uint32>(Key);
}

void FPlatformTLS::FreeTlsSlot(uint32 Slot)
{
	check(IsValidTlsSlot(Slot));
	pthread_key_delete(static_cast<pthread_key_t>(Slot));
}

void FPlatformTLS::SetTlsValue(uint32 Slot, void* Value)
{
	pthread_setspecific(static_cast<pthread_key_t>(Slot), Value);
}

void* FPlatformTLS::GetTlsValue(uint32 Slot)
{
	return pthread_getspecific(static_cast<pthread_key_t>(Slot));
}
