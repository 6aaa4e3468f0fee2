#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class UGameInstance;

// An asynchronous node content starts: made by a static factory function,
// then Activate; it stays alive while registered with a game instance (or
// held by the running frame) until SetReadyToDestroy.
class UBlueprintAsyncActionBase : public UObject
{
	DECLARE_CLASS_BODY(UBlueprintAsyncActionBase, UObject)
public:
	UBlueprintAsyncActionBase();

	virtual void Activate() {}
	virtual void RegisterWithGameInstance(const UObject* WorldContextObject);
	virtual void RegisterWithGameInstance(UGameInstance* GameInstance);
	// Releases the action; the garbage collector frees it once nothing else refers to it.
	virtual void SetReadyToDestroy();

protected:
	TWeakObjectPtr<UGameInstance> RegisteredWithGameInstance;
};
