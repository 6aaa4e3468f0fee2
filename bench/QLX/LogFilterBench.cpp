/*
 * Times CanLog and a debug-level LogMessage call against a bare array lookup; CanLog and the
 * lookup walk the same sequence of level and category numbers, so their times can be compared.
 */
#include "LoggingBlueprintFunctionLibrary.h"

#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <array>

// The game's log filter against the cheapest possible test: a threshold looked up in an array.
namespace
{
	void BM_PlainArrayLookup(benchmark::State& State)
	{
		std::array<uint8, 6> Thresholds = {2, 0, 1, 2, 2, 2};
		uint32 Index = 0;
		for (auto _ : State)
		{
			// 5 and 6 share no factor, so all 30 pairs come up before one repeats: index 0 gives
			// (0, 0), 5 gives (0, 5) and 30 gives (0, 0) again.
			const uint8 Level = static_cast<uint8>(Index % 5);
			const uint8 Category = static_cast<uint8>(Index % 6);
			benchmark::DoNotOptimize(Level >= Thresholds[Category]);
			benchmark::ClobberMemory();
			++Index;
		}
	}
	BENCHMARK(BM_PlainArrayLookup);

	void BM_CanLog(benchmark::State& State)
	{
		ProcessNewlyLoadedUObjects();
		ULoggingSettings* Settings = GetMutableDefault<ULoggingSettings>();
		// The benchmark library may call this function several times; adding an existing key
		// replaces its value, so the map does not grow.
		Settings->LogLevels.Add(EQlxLogCategory::Character, EQlxLogLevel::Debug);
		Settings->LogLevels.Add(EQlxLogCategory::Clashing, EQlxLogLevel::Info);
		uint32 Index = 0;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(ULoggingBlueprintFunctionLibrary::CanLog(static_cast<EQlxLogLevel>(Index % 5), static_cast<EQlxLogCategory>(Index % 6)));
			++Index;
		}
	}
	BENCHMARK(BM_CanLog);

	void BM_LogMessageFilteredOut(benchmark::State& State)
	{
		ProcessNewlyLoadedUObjects();
		const FString Message(TEXT("A debug message that the default thresholds drop"));
		for (auto _ : State)
		{
			ULoggingBlueprintFunctionLibrary::LogMessage(nullptr, Message, EQlxLogLevel::Debug, EQlxLogCategory::Global, false);
			benchmark::ClobberMemory();
		}
	}
	BENCHMARK(BM_LogMessageFilteredOut);
}

BENCHMARK_MAIN();
