/*
 * Wraps std::atomic in an integer counter and a flag that threads can share without a lock. Each
 * call is atomic by itself, but a read followed by a separate write is not, so decisions must rest
 * on the value that the changing call returns.
 */
#pragma once

#include "CoreTypes.h"

#include <atomic>

// Atomic integer counters. Increment/Decrement return the new value; Add,
// Subtract, Set and Reset return the value before the change.
template <typename IntType>
class TThreadSafeCounterBase
{
public:
	using IntegerType = IntType;

	TThreadSafeCounterBase() = default;
	TThreadSafeCounterBase(IntType Value) : Counter(Value) {}
	TThreadSafeCounterBase(const TThreadSafeCounterBase& Other) : Counter(Other.GetValue()) {}
	TThreadSafeCounterBase& operator=(const TThreadSafeCounterBase&) = delete;

	// fetch_add yields the old value, so 1 is added again for the result: from 4, the counter
	// becomes 5 and 5 is returned.
	IntType Increment() { return Counter.fetch_add(1) + 1; }
	IntType Decrement() { return Counter.fetch_sub(1) - 1; }
	IntType Add(IntType Amount) { return Counter.fetch_add(Amount); }
	IntType Subtract(IntType Amount) { return Counter.fetch_sub(Amount); }
	IntType Set(IntType Value) { return Counter.exchange(Value); }
	IntType Reset() { return Counter.exchange(0); }
	IntType GetValue() const { return Counter.load(); }

private:
	std::atomic<IntType> Counter{0};
};

using FThreadSafeCounter = TThreadSafeCounterBase<int32>;
using FThreadSafeCounter64 = TThreadSafeCounterBase<int64>;

class FThreadSafeBool
{
public:
	FThreadSafeBool(bool bValue = false) : Value(bValue) {}
	FThreadSafeBool(const FThreadSafeBool& Other) : Value(static_cast<bool>(Other)) {}

	operator bool() const { return Value.load(); }
	FThreadSafeBool& operator=(bool bNewValue)
	{
		Value.store(bNewValue);
		return *this;
	}
	// std::atomic has no copy assignment, so this loads and then stores; a change to Other between
	// the two steps is missed.
	FThreadSafeBool& operator=(const FThreadSafeBool& Other)
	{
		Value.store(static_cast<bool>(Other));
		return *this;
	}
	bool operator==(bool bOther) const { return Value.load() == bOther; }

	// Sets the value and returns the previous one.
	bool AtomicSet(bool bNewValue) { return Value.exchange(bNewValue); }

private:
	std::atomic<bool> Value;
};
