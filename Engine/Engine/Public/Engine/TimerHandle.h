#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// Identifies a timer of a timer manager. Clearing the timer invalidates the
// handle it was cleared through; a copy kept elsewhere no longer finds it.
struct FTimerHandle
{
	DECLARE_STRUCT_BODY(FTimerHandle)

	FTimerHandle() = default;

	bool IsValid() const { return Handle != 0; }
	void Invalidate() { Handle = 0; }

	bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
	bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
	FString ToString() const { return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Handle)); }
	friend uint32 GetTypeHash(const FTimerHandle& InHandle) { return GetTypeHash(InHandle.Handle); }

private:
	friend class FTimerManager;
	uint64 Handle = 0;
};
