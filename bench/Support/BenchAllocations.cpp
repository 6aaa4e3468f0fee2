/*
 * Replaces the C library's allocation functions with versions that add one to a shared counter
 * while a flag is on and then pass the request to glibc's own __libc_ entry points.
 */
#include "BenchAllocations.h"

#include <cerrno>
#include <cstddef>

namespace QLXBench
{
	std::atomic<bool> GCountAllocations{false};
	std::atomic<int64> GAllocations{0};
}

namespace
{
	// Relaxed order is enough: an atomic add loses no increment, and no other data is published
	// through the counter.
	void CountOne()
	{
		if (QLXBench::GCountAllocations.load(std::memory_order_relaxed)) QLXBench::GAllocations.fetch_add(1, std::memory_order_relaxed);
	}
}

// The C library's allocator, counted.
extern "C"
{
	void* __libc_malloc(size_t);
	void* __libc_calloc(size_t, size_t);
	void* __libc_realloc(void*, size_t);
	void* __libc_memalign(size_t, size_t);
	void* malloc(size_t Size)
	{
		CountOne();
		// Calling malloc here would recurse into this replacement.
		return __libc_malloc(Size);
	}
	void* calloc(size_t Num, size_t Size)
	{
		CountOne();
		return __libc_calloc(Num, Size);
	}
	void* realloc(void* Ptr, size_t Size)
	{
		CountOne();
		return __libc_realloc(Ptr, Size);
	}
	void* aligned_alloc(size_t Align, size_t Size)
	{
		CountOne();
		return __libc_memalign(Align, Size);
	}
	int posix_memalign(void** Out, size_t Align, size_t Size)
	{
		CountOne();
		*Out = __libc_memalign(Align, Size);
		return *Out ? 0 : ENOMEM;
	}
}
