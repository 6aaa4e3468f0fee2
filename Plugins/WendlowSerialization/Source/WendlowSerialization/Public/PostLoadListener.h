#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

UINTERFACE(BlueprintType)
class UPostLoadListener : public UInterface
{
	DECLARE_CLASS_BODY(UPostLoadListener, UInterface)
};

// Told after the library applied saved bytes to the object.
class IPostLoadListener
{
	DECLARE_INTERFACE_BODY(UPostLoadListener)
public:
	virtual ~IPostLoadListener() = default;

	// Blueprint native event: raise it with Execute_PostLoad.
	UFUNCTION(BlueprintCallable, BlueprintNativeEvent)
	QLX_INTERFACE_EVENT(void, PostLoad, ())
	virtual void PostLoad_Implementation() {}
};
