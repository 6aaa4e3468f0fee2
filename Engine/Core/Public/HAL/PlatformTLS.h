#pragma once

#include "CoreTypes.h"

struct FPlatformTLS
{
	// The kernel's id of the calling thread (gettid), cached per thread.
	static uint32 GetCurrentThreadId();

	static constexpr uint32 InvalidTlsSlot = 0xFFFFFFFF;
	static bool IsValidTlsSlot(uint32 Slot) { return Slot != InvalidTlsSlot; }
	static uint32 AllocTlsSlot();
	static void FreeTlsSlot(uint32 Slot);
	static void SetTlsValue(uint32 Slot, void* Value);
	static void* GetTlsValue(uint32 Slot);
};
