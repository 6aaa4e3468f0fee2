#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// Comparisons that content classes implement; call them through the Execute_ callers.
UINTERFACE(BlueprintType)
class UArrayComparator : public UInterface
{
	DECLARE_CLASS_BODY(UArrayComparator, UInterface)
};

class IArrayComparator
{
	DECLARE_INTERFACE_BODY(UArrayComparator)
public:
	virtual ~IArrayComparator() = default;

	// Blueprint-implementable events, raised through their Execute_ callers. The
	// stubs stay virtual so that content classes override them natively and register
	// the override as the event; an override that is not registered is no implementation.
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, CompareFloat, (float A, float B), A, B)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, CompareInteger, (int32 A, int32 B), A, B)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, CompareName, (const FName& A, const FName& B), A, B)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, CompareObject, (UObject* const& A, UObject* const& B), A, B)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, CompareString, (const FString& A, const FString& B), A, B)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, CompareVector, (const FVector& A, const FVector& B), A, B)
};
