#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// What the engine needs to know of the online subsystem.
class UOnlineEngineInterface : public UObject
{
	DECLARE_CLASS_BODY(UOnlineEngineInterface, UObject)
public:
	UOnlineEngineInterface() = default;

	static UOnlineEngineInterface* Get();

	// The type of the default online subsystem: DefaultPlatformService of
	// [OnlineSubsystem] in the engine config, "NULL" when none is set.
	virtual FName GetDefaultOnlineSubsystemName() const;
	virtual bool IsLoaded() const { return true; }
};
