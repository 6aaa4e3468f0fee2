#pragma once

#include "CoreTypes.h"

// Identifies one binding; copies of a delegate share their handle.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }

	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return static_cast<uint32>(Handle.ID ^ (Handle.ID >> 32)); }

private:
	static uint64 GenerateNewID();

	uint64 ID = 0;
};

// A type-erased weak reference used by BindUObject, AddUObject and
// BindWeakLambda. The delegate calls IsAlive() before each call and skips
// (or, for Execute, refuses) a dead target.
//
// A type becomes bindable that way by providing, in its own namespace so
// that argument-dependent lookup finds it:
//
//     FDelegateWeakRef MakeDelegateWeakRef(const T* Object);
//
// For UObject (global namespace): FDelegateWeakRef MakeDelegateWeakRef(const UObject* Object),
// typically with Context packing the object's index and serial number and
// IsAliveFn checking them against the object array. Derived classes find the
// base overload through the usual derived-to-base conversion.
struct FDelegateWeakRef
{
	// Whether Object (with the Context recorded when the ref was made) still lives.
	using FIsAliveFunc = bool (*)(const void* Object, uint64 Context);

	const void* Object = nullptr;
	uint64 Context = 0;
	// nullptr: alive as long as Object is set.
	FIsAliveFunc IsAliveFn = nullptr;

	bool IsAlive() const { return Object && (!IsAliveFn || IsAliveFn(Object, Context)); }
	const void* Get() const { return IsAlive() ? Object : nullptr; }
};
