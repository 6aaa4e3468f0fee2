/*
 * Supplies seconds and cycle counts from the steady clock, or from an installed IClockSource;
 * cycles are derived from Seconds, so both follow the override.
 */
#include "HAL/PlatformTime.h"

#include <chrono>

namespace
{
	std::atomic<IClockSource*> GClockOverride{nullptr};

	double RealSeconds()
	{
		using namespace std::chrono;
		return duration<double>(steady_clock::now().time_since_epoch()).count();
	}
}

double FPlatformTime::Seconds()
{
	if (IClockSource* Clock = GClockOverride.load(std::memory_order_acquire))
	{
		return Clock->Seconds();
	}
	return RealSeconds();
}

uint32 FPlatformTime::Cycles()
{
	// Keeps the low 32 bits, so the count wraps.
	return static_cast<uint32>(Cycles64());
}

uint64 FPlatformTime::Cycles64()
{
	return static_cast<uint64>(Seconds() / GetSecondsPerCycle64());
}

void FPlatformTime::SetClockOverride(IClockSource* Clock)
{
	// Not owned: the clock must outlive its use. Null restores real time.
	GClockOverride.store(Clock, std::memory_order_release);
}

IClockSource* FPlatformTime::GetClockOverride()
{
	return GClockOverride.load(std::memory_order_acquire);
}
