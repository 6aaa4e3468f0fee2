/*
 * Stores a class pointer as given and checks it against T only when it is read, so a class outside
 * T reads as null through Get, the conversions and GetDefaultObject.
 */
#pragma once

#include "UObject/Class.h"

// A class that must be T or derived from it.
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
	{
	}
	TSubclassOf& operator=(UClass* InClass)
	{
		Class = InClass;
		return *this;
	}
	// Null when the class is not a child of T.
	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	T* GetDefaultObject() const
	{
		UClass* C = Get();
		return C ? static_cast<T*>(C->GetDefaultObject()) : nullptr;
	}
	// Compares the stored pointers unchecked, like the hash below, so a holder of an unrelated
	// class differs from an empty one though both read as null.
	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	bool operator!=(const TSubclassOf& Other) const { return Class != Other.Class; }
	friend uint32 GetTypeHash(const TSubclassOf& S) { return GetTypeHash(static_cast<const void*>(S.Class)); }

private:
	UClass* Class = nullptr;
};
