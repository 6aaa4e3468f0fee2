#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

UINTERFACE(BlueprintType)
class UNewGameListener : public UInterface
{
	DECLARE_CLASS_BODY(UNewGameListener, UInterface)
};

// Told by content when a new game starts; the library never raises it.
class INewGameListener
{
	DECLARE_INTERFACE_BODY(UNewGameListener)
public:
	virtual ~INewGameListener() = default;

	// Blueprint native event: raise it with Execute_OnNewGame; a direct call is a programming error.
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	void OnNewGame();
	virtual void OnNewGame_Implementation() {}

	// O must be non-null and its class must implement the interface.
	static void Execute_OnNewGame(UObject* O);
};
