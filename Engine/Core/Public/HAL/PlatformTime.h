#pragma once

#include "CoreTypes.h"

#include <atomic>

// A source of time. The real one reads the monotonic clock; tests install
// their own so that Seconds() and FPlatformProcess::Sleep() follow it.
class IClockSource
{
public:
	virtual ~IClockSource() = default;
	virtual double Seconds() = 0;
	// Waits (or pretends to) for the given time.
	virtual void Sleep(double InSeconds) = 0;
};

// A clock that only moves when told to. Sleep advances it instead of blocking.
// Safe to read and advance from several threads.
class FTestClock final : public IClockSource
{
public:
	explicit FTestClock(double InStartSeconds = 1000.0) : Now(InStartSeconds) {}

	double Seconds() override { return Now.load(); }
	void Sleep(double InSeconds) override { Advance(InSeconds); }

	void Advance(double DeltaSeconds) { Now.fetch_add(DeltaSeconds); }
	void SetSeconds(double InSeconds) { Now.store(InSeconds); }

private:
	std::atomic<double> Now;
};

struct FPlatformTime
{
	// Seconds since an arbitrary fixed point; never goes backwards.
	static double Seconds();

	// Microsecond ticks of the same clock; the 32-bit form wraps every ~71 minutes.
	static uint32 Cycles();
	static uint64 Cycles64();
	static double GetSecondsPerCycle() { return 1e-6; }
	static double GetSecondsPerCycle64() { return 1e-6; }
	static double ToSeconds(uint32 InCycles) { return GetSecondsPerCycle() * InCycles; }
	static double ToMilliseconds(uint32 InCycles) { return GetSecondsPerCycle() * 1000.0 * InCycles; }
	static double ToSeconds64(uint64 InCycles) { return GetSecondsPerCycle64() * static_cast<double>(InCycles); }
	static double ToMilliseconds64(uint64 InCycles) { return ToSeconds64(InCycles) * 1000.0; }

	// Routes Seconds(), Cycles*() and FPlatformProcess::Sleep*() through Clock;
	// nullptr restores the real clock. The clock must outlive its installation.
	static void SetClockOverride(IClockSource* Clock);
	static IClockSource* GetClockOverride();
};

// Installs a clock for the lifetime of the scope and restores the previous one.
class FScopedClockOverride
{
public:
	explicit FScopedClockOverride(IClockSource& Clock) : Previous(FPlatformTime::GetClockOverride())
	{
		FPlatformTime::SetClockOverride(&Clock);
	}
	~FScopedClockOverride() { FPlatformTime::SetClockOverride(Previous); }
	FScopedClockOverride(const FScopedClockOverride&) = delete;
	FScopedClockOverride& operator=(const FScopedClockOverride&) = delete;

private:
	IClockSource* Previous;
};
