#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

UINTERFACE(BlueprintType)
class USerializable : public UInterface
{
	DECLARE_CLASS_BODY(USerializable, UInterface)
};

// Save and load notifications that content raises around its own saving; the
// library never raises them.
class ISerializable
{
	DECLARE_INTERFACE_BODY(USerializable)
public:
	virtual ~ISerializable() = default;

	// Blueprint native events: raise them with their Execute_ callers.
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	QLX_INTERFACE_EVENT(void, OnSave, (const FString& GameName), GameName)
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	QLX_INTERFACE_EVENT(void, OnSaved, ())
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	QLX_INTERFACE_EVENT(void, OnLoad, (const FString& GameName), GameName)
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	QLX_INTERFACE_EVENT(void, OnLoaded, ())

	virtual void OnSave_Implementation(const FString& /*GameName*/) {}
	virtual void OnSaved_Implementation() {}
	virtual void OnLoad_Implementation(const FString& /*GameName*/) {}
	virtual void OnLoaded_Implementation() {}
};
