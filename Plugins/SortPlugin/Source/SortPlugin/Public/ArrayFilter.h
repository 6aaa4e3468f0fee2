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

	// Blueprint-implementable events; the native bodies only assert.
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool FilterFloat(float A);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool FilterInteger(int32 A);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool FilterName(const FName& A);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool FilterObject(UObject* const& A);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool FilterString(const FString& A);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool FilterVector(const FVector& A);

	static bool Execute_FilterFloat(UObject* O, float A);
	static bool Execute_FilterInteger(UObject* O, int32 A);
	static bool Execute_FilterName(UObject* O, const FName& A);
	static bool Execute_FilterObject(UObject* O, UObject* const& A);
	static bool Execute_FilterString(UObject* O, const FString& A);
	static bool Execute_FilterVector(UObject* O, const FVector& A);
};
