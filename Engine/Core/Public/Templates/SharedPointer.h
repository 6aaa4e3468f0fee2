/*
 * Wraps the standard shared, weak and shared-from-this types in the engine's pointer interface.
 * TSharedPtr may be null and checks before dereferencing, TSharedRef checks once on construction
 * and then dereferences freely, and TWeakPtr must be pinned to reach the object. Conversions
 * between them go through Std(), so the wrappers of one object share a single control block. The
 * object's lifetime follows the usual std::shared_ptr rules.
 */
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

#include <memory>
#include <type_traits>

// The mode does not change how counting works here. It is part of the type, though, so pointers
// with different modes do not convert to each other, while Fast and ThreadSafe name the same type.
enum class ESPMode
{
	NotThreadSafe,
	ThreadSafe,
	Fast = ThreadSafe,
};

template <typename T, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedRef;
template <typename T, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedPtr;
template <typename T, ESPMode Mode = ESPMode::ThreadSafe>
class TWeakPtr;

// Shared pointers with the engine's interface over std::shared_ptr. Reference
// counts are always thread-safe.
template <typename T, ESPMode Mode>
class TSharedPtr
{
public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	explicit TSharedPtr(std::shared_ptr<T> P) : Ptr(std::move(P)) {}
	// Accepts a pointer to a derived or less const type. The new pointer joins the existing
	// ownership.
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TSharedPtr(const TSharedPtr<U, Mode>& Other) : Ptr(Other.Std())
	{
	}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TSharedPtr(const TSharedRef<U, Mode>& Other) : Ptr(Other.Std())
	{
	}

	T* Get() const { return Ptr.get(); }
	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return IsValid(); }
	void Reset() { Ptr.reset(); }
	T& operator*() const
	{
		check(IsValid());
		return *Ptr;
	}
	T* operator->() const
	{
		check(IsValid());
		return Ptr.get();
	}
	TSharedRef<T, Mode> ToSharedRef() const;
	// A snapshot: when other threads hold copies, the count may have changed by the time it is
	// read.
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }

	const std::shared_ptr<T>& Std() const { return Ptr; }

	template <typename U>
	bool operator==(const TSharedPtr<U, Mode>& Other) const
	{
		return Get() == Other.Get();
	}
	bool operator==(std::nullptr_t) const { return !IsValid(); }

private:
	std::shared_ptr<T> Ptr;
};

template <typename T, ESPMode Mode>
class TSharedRef
{
public:
	// The non-null rule is enforced at this point; the accessors below rely on it and do not test
	// again.
	explicit TSharedRef(std::shared_ptr<T> P) : Ptr(std::move(P)) { check(Ptr); }
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TSharedRef(const TSharedRef<U, Mode>& Other) : Ptr(Other.Std())
	{
	}

	T& Get() const { return *Ptr; }
	T& operator*() const { return *Ptr; }
	T* operator->() const { return Ptr.get(); }
	bool IsValid() const { return true; }
	TSharedPtr<T, Mode> ToSharedPtr() const { return TSharedPtr<T, Mode>(Ptr); }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }
	const std::shared_ptr<T>& Std() const { return Ptr; }

	template <typename U>
	bool operator==(const TSharedRef<U, Mode>& Other) const
	{
		return Ptr.get() == Other.Std().get();
	}

private:
	std::shared_ptr<T> Ptr;
};

// Defined outside the class because it needs the complete TSharedRef. The pointer must be valid,
// so callers test a pointer that may be null first.
template <typename T, ESPMode Mode>
TSharedRef<T, Mode> TSharedPtr<T, Mode>::ToSharedRef() const
{
	check(IsValid());
	return TSharedRef<T, Mode>(Ptr);
}

template <typename T, ESPMode Mode>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakPtr(const TSharedPtr<U, Mode>& P) : Ptr(std::shared_ptr<T>(P.Std()))
	{
	}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakPtr(const TSharedRef<U, Mode>& P) : Ptr(std::shared_ptr<T>(P.Std()))
	{
	}

	// Takes ownership in one atomic step, or returns a null pointer if the object is gone. Test
	// the result, not IsValid() beforehand: the last owner may let go between the two calls.
	TSharedPtr<T, Mode> Pin() const { return TSharedPtr<T, Mode>(Ptr.lock()); }
	bool IsValid() const { return !Ptr.expired(); }
	void Reset() { Ptr.reset(); }
	// An expired pointer pins to null, so it compares equal to a null Other.
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }

private:
	std::weak_ptr<T> Ptr;
};

// The type must derive from this with itself as T, and AsShared works only once a shared pointer
// owns the object. Calling it in the constructor, or on a stack object, makes shared_from_this
// throw std::bad_weak_ptr.
template <typename T, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
	TSharedRef<T, Mode> AsShared() { return TSharedRef<T, Mode>(this->shared_from_this()); }
	TSharedRef<const T, Mode> AsShared() const { return TSharedRef<const T, Mode>(this->shared_from_this()); }
	TWeakPtr<T, Mode> AsWeak() { return TWeakPtr<T, Mode>(AsShared()); }
	// Lets code find out whether AsShared may be called without risking that exception.
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }
};

// make_shared puts object and counts in one allocation, so a remaining TWeakPtr keeps that memory
// reserved after the object is destroyed.
template <typename T, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<T, Mode> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<T, Mode>(std::make_shared<T>(std::forward<ArgTypes>(Args)...));
}

// Takes ownership of a raw pointer. Hand over each object once only: a second call would start a
// separate count and delete the object twice.
template <typename T>
TSharedPtr<T> MakeShareable(T* Object)
{
	return TSharedPtr<T>(std::shared_ptr<T>(Object));
}

// D runs in place of delete when the last owner lets go, for objects that did not come from plain
// new.
template <typename T, typename Deleter>
TSharedPtr<T> MakeShareable(T* Object, Deleter D)
{
	return TSharedPtr<T>(std::shared_ptr<T>(Object, std::move(D)));
}

// No run-time check is made, so the object must really be a To. The result shares ownership with
// P.
template <typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> StaticCastSharedPtr(const TSharedPtr<From, Mode>& P)
{
	return TSharedPtr<To, Mode>(std::static_pointer_cast<To>(P.Std()));
}

template <typename To, typename From, ESPMode Mode>
TSharedRef<To, Mode> StaticCastSharedRef(const TSharedRef<From, Mode>& P)
{
	return TSharedRef<To, Mode>(std::static_pointer_cast<To>(P.Std()));
}

template <typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> ConstCastSharedPtr(const TSharedPtr<From, Mode>& P)
{
	return TSharedPtr<To, Mode>(std::const_pointer_cast<To>(P.Std()));
}

// Hashes the address, not the object, which agrees with operator== comparing addresses.
template <typename T, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<T, Mode>& P)
{
	return GetTypeHash(static_cast<const void*>(P.Get()));
}

template <typename T, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<T, Mode>& P)
{
	return GetTypeHash(static_cast<const void*>(&P.Get()));
}
