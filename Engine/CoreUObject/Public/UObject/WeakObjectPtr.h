/*
 * Identifies an object by slot index plus serial number, so a reference can outlive its object and
 * still be tested, compared and hashed. FWeakObjectPtr holds the pair and does the lookup in Get;
 * TWeakObjectPtr wraps one and adds the static type, passing nearly every call through to it.
 */
#pragma once

#include "UObject/Object.h"

// Refers to an object without keeping it alive; resolves to null once the
// object is pending kill or gone (a reused slot has a new serial number).
struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { *this = Object; }
	FWeakObjectPtr& operator=(const UObject* Object);

	UObject* Get(bool bEvenIfPendingKill = false) const;
	bool IsValid(bool bEvenIfPendingKill = false) const { return Get(bEvenIfPendingKill) != nullptr; }
	// Pending kill still counts as present here, so a reference turns stale only when even that
	// lookup fails. One that was never set or was Reset is not stale.
	bool IsStale() const { return ObjectIndex != INDEX_NONE && !IsValid(true); }
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
	void Reset()
	{
		ObjectIndex = INDEX_NONE;
		ObjectSerialNumber = 0;
	}
	bool operator==(const FWeakObjectPtr& Other) const
	{
		// Compares the stored pair without resolving it, so a stale reference differs from a null
		// one.
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }
	bool HasSameIndexAndSerialNumber(const FWeakObjectPtr& Other) const { return *this == Other; }
	// Hashes the same two fields that equality uses, so a key keeps its hash after its object
	// dies.
	friend uint32 GetTypeHash(const FWeakObjectPtr& P) { return HashCombine(static_cast<uint32>(P.ObjectIndex), static_cast<uint32>(P.ObjectSerialNumber)); }

	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

template <typename T>
struct TWeakObjectPtr
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	// The upcast needs the full definition of T wherever this constructor is used.
	TWeakObjectPtr(const T* Object) : Weak(reinterpret_cast<const UObject*>(Object ? static_cast<const UObject*>(Object) : nullptr)) {}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Weak(Other.GetWeak())
	{
	}
	TWeakObjectPtr& operator=(const T* Object)
	{
		Weak = Object ? static_cast<const UObject*>(Object) : nullptr;
		return *this;
	}

	T* Get(bool bEvenIfPendingKill = false) const { return static_cast<T*>(Weak.Get(bEvenIfPendingKill)); }
	bool IsValid(bool bEvenIfPendingKill = false) const { return Weak.IsValid(bEvenIfPendingKill); }
	bool IsStale() const { return Weak.IsStale(); }
	bool IsExplicitlyNull() const { return Weak.IsExplicitlyNull(); }
	void Reset() { Weak.Reset(); }
	explicit operator bool() const { return IsValid(); }
	T* operator->() const { return Get(); }
	// Requires a reference that resolves; Get may return null.
	T& operator*() const { return *Get(); }
	bool operator==(const TWeakObjectPtr& Other) const { return Weak == Other.Weak; }
	bool operator!=(const TWeakObjectPtr& Other) const { return Weak != Other.Weak; }
	bool operator==(const T* Other) const { return Get() == Other; }
	// Unlike the comparison of two references, this resolves first, so a stale reference equals
	// nullptr.
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	const FWeakObjectPtr& GetWeak() const { return Weak; }
	friend uint32 GetTypeHash(const TWeakObjectPtr& P) { return GetTypeHash(P.Weak); }

private:
	FWeakObjectPtr Weak;
};

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}

// Weak binding of delegates to objects.
struct FDelegateWeakRef;
