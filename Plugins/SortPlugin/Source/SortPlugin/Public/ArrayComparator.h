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

	// Blueprint-implementable events; the native bodies only assert.
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool CompareFloat(float A, float B);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool CompareInteger(int32 A, int32 B);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool CompareName(const FName& A, const FName& B);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool CompareObject(UObject* const& A, UObject* const& B);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool CompareString(const FString& A, const FString& B);
	UFUNCTION(BlueprintImplementableEvent)
	virtual bool CompareVector(const FVector& A, const FVector& B);

	static bool Execute_CompareFloat(UObject* O, float A, float B);
	static bool Execute_CompareInteger(UObject* O, int32 A, int32 B);
	static bool Execute_CompareName(UObject* O, const FName& A, const FName& B);
	static bool Execute_CompareObject(UObject* O, UObject* const& A, UObject* const& B);
	static bool Execute_CompareString(UObject* O, const FString& A, const FString& B);
	static bool Execute_CompareVector(UObject* O, const FVector& A, const FVector& B);
};
