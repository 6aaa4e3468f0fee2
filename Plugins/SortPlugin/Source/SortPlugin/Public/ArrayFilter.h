#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// Tests that content classes implement; call them through the Execute_ callers.
UINTERFACE(BlueprintType)
class UArrayFilter : public UInterface
{
	DECLARE_CLASS_BODY(UArrayFilter, UInterface)
};

class IArrayFilter
{
	DECLARE_INTERFACE_BODY(UArrayFilter)
public:
	virtual ~IArrayFilter() = default;

	// Blueprint-implementable events, raised through their Execute_ callers. The
	// stubs stay virtual so that content classes override them natively and register
	// the override as the event; an override that is not registered is no implementation.
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, FilterFloat, (float A), A)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, FilterInteger, (int32 A), A)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, FilterName, (const FName& A), A)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, FilterObject, (UObject* const& A), A)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, FilterString, (const FString& A), A)
	UFUNCTION(BlueprintImplementableEvent)
	virtual QLX_INTERFACE_EVENT(bool, FilterVector, (const FVector& A), A)
};
