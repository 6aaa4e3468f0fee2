// Collecting N unreferenced objects that all share one name, against the
// reference of N objects whose names all differ, in the same run.
//
// Each object sits in its own outer (a name is unique only within an outer),
// so N objects named "Shared" are N entries under one key of the by-name
// index; the reference names them "Shared_0".."Shared_N-1", N keys of one
// entry each. Only the collection is timed.
//
// Counters: ns_per_object (collection time over the 2N objects freed). Linear
// collection keeps it flat across N in both rows, the shared name near the
// reference; a removal that walks the other objects of its name makes the
// shared row grow with N.

#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
	void Populate(int32 Count, bool bSharedName)
	{
		const FName Shared(TEXT("Shared"));
		for (int32 i = 0; i < Count; ++i)
		{
			UObject* Outer = NewObject<UObject>(GetTransientPackage());
			NewObject<UObject>(Outer, bSharedName ? Shared : FName(Shared, i + 1));
		}
	}

	void Collect(benchmark::State& State, bool bSharedName)
	{
		const int32 Count = static_cast<int32>(State.range(0));
		double Seconds = 0.0;
		for (auto _ : State)
		{
			Populate(Count, bSharedName);
			const auto Start = std::chrono::steady_clock::now();
			CollectGarbage();
			const std::chrono::duration<double> Took = std::chrono::steady_clock::now() - Start;
			State.SetIterationTime(Took.count());
			Seconds += Took.count();
		}
		State.counters["ns_per_object"] = benchmark::Counter(Seconds * 1e9 / (2.0 * Count * double(State.iterations())));
	}

	void BM_CollectSharedName(benchmark::State& State) { Collect(State, true); }
	void BM_CollectDistinctNames(benchmark::State& State) { Collect(State, false); }

	BENCHMARK(BM_CollectDistinctNames)->UseManualTime()->Unit(benchmark::kMillisecond)->RangeMultiplier(4)->Range(1 << 10, 1 << 16);
	BENCHMARK(BM_CollectSharedName)->UseManualTime()->Unit(benchmark::kMillisecond)->RangeMultiplier(4)->Range(1 << 10, 1 << 16);
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	ProcessNewlyLoadedUObjects();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
