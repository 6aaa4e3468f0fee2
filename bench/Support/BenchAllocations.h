#pragma once

#include "CoreMinimal.h"

#include <atomic>

namespace QLXBench
{
	// Heap allocations made while GCountAllocations is on, from any thread.
	// Linking this replaces malloc and its kin (operator new and TArray reach
	// them too), so a program that uses these must not replace them itself.
	extern std::atomic<bool> GCountAllocations;
	extern std::atomic<int64> GAllocations;

	// Counts from construction to destruction; Count() is what it saw so far.
	class FCountAllocations
	{
	public:
		FCountAllocations() : Start(GAllocations.load()) { GCountAllocations.store(true); }
		~FCountAllocations() { GCountAllocations.store(false); }
		FCountAllocations(const FCountAllocations&) = delete;
		FCountAllocations& operator=(const FCountAllocations&) = delete;
		int64 Count() const { return GAllocations.load() - Start; }

	private:
		int64 Start;
	};
}
