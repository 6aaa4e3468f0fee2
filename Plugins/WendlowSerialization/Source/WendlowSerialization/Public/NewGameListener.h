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

	// Blueprint native event: raise it with Execute_OnNewGame.
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	QLX_INTERFACE_EVENT(void, OnNewGame, ())
	virtual void OnNewGame_Implementation() {}
};
