/*
 * References objects and classes by path, so that holding a reference neither loads the target nor
 * keeps it alive. FSoftObjectPath is the identity, FSoftObjectPtr adds a weak pointer to the
 * object, and the two templates check the type of whatever is resolved. Get looks without loading,
 * while LoadSynchronous may load.
 */
#pragma once

#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

// Path of an object that may not be loaded: "/Package/Path.Object[:Sub]".
struct FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(const UObject* Object);

	void SetPath(const FString& Path);
	FString ToString() const;
	FString GetAssetPathString() const { return AssetPathName.ToString(); }
	FName GetAssetPathName() const { return AssetPathName; }
	const FString& GetSubPathString() const { return SubPathString; }
	FString GetLongPackageName() const;
	FString GetAssetName() const;
	// Says only that a path is set, not that an object exists there.
	bool IsValid() const { return !AssetPathName.IsNone(); }
	bool IsNull() const { return AssetPathName.IsNone(); }
	void Reset()
	{
		AssetPathName = FName();
		SubPathString.Empty();
	}
	// The object if it exists in memory.
	UObject* ResolveObject() const;
	// Finds the object, or loads it through the registered loaders.
	UObject* TryLoad() const;

	bool operator==(const FSoftObjectPath& Other) const
	{
		// The sub path is compared with case, so paths that differ only in its letter case are
		// different references.
		return AssetPathName == Other.AssetPathName && SubPathString.Equals(Other.SubPathString, ESearchCase::CaseSensitive);
	}
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	// Combines the same two fields that equality compares; a field added to one must be added to
	// the other.
	friend uint32 GetTypeHash(const FSoftObjectPath& P) { return HashCombine(GetTypeHash(P.AssetPathName), GetTypeHash(P.SubPathString)); }

	FName AssetPathName;
	FString SubPathString;
};

using FSoftClassPath = FSoftObjectPath;
using FStringAssetReference = FSoftObjectPath;

// The path is what counts as its value; the weak pointer is only a shortcut to the object.
struct FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
	FSoftObjectPtr(const UObject* Object) : Path(Object), Weak(Object) {}

	UObject* Get() const;
	UObject* LoadSynchronous() const;
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	bool IsNull() const { return Path.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	// A path is set but no object is found for it now, either because it is not loaded yet or
	// because it is gone.
	bool IsPending() const { return !IsNull() && !IsValid(); }
	// Both parts are cleared together, so the old object cannot be reached through a pointer whose
	// path is null.
	void Reset()
	{
		Path.Reset();
		Weak.Reset();
	}
	// Ignores Weak, so a resolved pointer equals an unresolved one with the same path.
	bool operator==(const FSoftObjectPtr& Other) const { return Path == Other.Path; }
	bool operator!=(const FSoftObjectPtr& Other) const { return !(*this == Other); }

	FSoftObjectPath Path;
	// Mutable so that const members can update it.
	mutable FWeakObjectPtr Weak;
};

template <typename T>
struct TSoftObjectPtr
{
	TSoftObjectPtr() = default;
	TSoftObjectPtr(const FSoftObjectPath& Path) : Soft(Path) {}
	TSoftObjectPtr(const T* Object) : Soft(static_cast<const UObject*>(Object)) {}
	T* Get() const { return Cast(Soft.Get()); }
	T* LoadSynchronous() const { return Cast(Soft.LoadSynchronous()); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Soft.ToSoftObjectPath(); }
	FString ToString() const { return Soft.ToSoftObjectPath().ToString(); }
	FString GetAssetName() const { return Soft.ToSoftObjectPath().GetAssetName(); }
	FString GetLongPackageName() const { return Soft.ToSoftObjectPath().GetLongPackageName(); }
	bool IsNull() const { return Soft.IsNull(); }
	// Uses the typed Get, while IsPending asks the untyped pointer. An object in memory of another
	// class than T is therefore neither valid nor pending, though the path is not null.
	bool IsValid() const { return Get() != nullptr; }
	bool IsPending() const { return Soft.IsPending(); }
	void Reset() { Soft.Reset(); }
	bool operator==(const TSoftObjectPtr& Other) const { return Soft == Other.Soft; }
	bool operator!=(const TSoftObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const TSoftObjectPtr& P) { return GetTypeHash(P.ToSoftObjectPath()); }
	FSoftObjectPtr Soft;

private:
	// A path can lead to an object of any class, so the type is checked at run time and a mismatch
	// gives null, also after a load.
	static T* Cast(UObject* O) { return O && O->IsA(T::StaticClass()) ? static_cast<T*>(O) : nullptr; }
};

template <typename T>
struct TSoftClassPtr
{
	TSoftClassPtr() = default;
	TSoftClassPtr(const FSoftObjectPath& Path) : Soft(Path) {}
	TSoftClassPtr(const UClass* Class) : Soft(reinterpret_cast<const UObject*>(Class)) {}
	UClass* Get() const { return AsClass(Soft.Get()); }
	UClass* LoadSynchronous() const { return AsClass(Soft.LoadSynchronous()); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Soft.ToSoftObjectPath(); }
	FString ToString() const { return Soft.ToSoftObjectPath().ToString(); }
	bool IsNull() const { return Soft.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsPending() const { return Soft.IsPending(); }
	void Reset() { Soft.Reset(); }
	bool operator==(const TSoftClassPtr& Other) const { return Soft == Other.Soft; }
	bool operator!=(const TSoftClassPtr& Other) const { return !(*this == Other); }
	FSoftObjectPtr Soft;

private:
	static UClass* AsClass(UObject* O)
	{
		// The order matters: the object must be known to be a UClass before the cast that
		// IsChildOf needs. A class unrelated to T gives null, just like an object that is no class
		// at all.
		return O && O->IsA(UClass::StaticClass()) && static_cast<UClass*>(O)->IsChildOf(T::StaticClass()) ? static_cast<UClass*>(O) : nullptr;
	}
};
