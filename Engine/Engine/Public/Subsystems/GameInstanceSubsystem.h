#pragma once

#include "Subsystems/Subsystem.h"

class UGameInstance;

// Lives with a game instance; created when it initialises, deinitialised when it shuts down.
class UGameInstanceSubsystem : public USubsystem
{
	DECLARE_CLASS_BODY(UGameInstanceSubsystem, USubsystem)
public:
	UGameInstanceSubsystem() = default;
	UGameInstance* GetGameInstance() const;
};
