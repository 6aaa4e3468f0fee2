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

	// Blueprint native events: raise them with their Execute_ callers; a direct call is a programming error.
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	void OnSave(const FString& GameName);
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	void OnSaved();
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	void OnLoad(const FString& GameName);
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	void OnLoaded();

	virtual void OnSave_Implementation(const FString& /*GameName*/) {}
	virtual void OnSaved_Implementation() {}
	virtual void OnLoad_Implementation(const FString& /*GameName*/) {}
	virtual void OnLoaded_Implementation() {}

	// O must be non-null and its class must implement the interface.
	static void Execute_OnSave(UObject* O, const FString& GameName);
	static void Execute_OnSaved(UObject* O);
	static void Execute_OnLoad(UObject* O, const FString& GameName);
	static void Execute_OnLoaded(UObject* O);
};
