#pragma once

#include "Subsystems/Subsystem.h"

// Lives with the engine; one of each class is created when the engine initialises.
class UEngineSubsystem : public USubsystem
{
	DECLARE_CLASS_BODY(UEngineSubsystem, USubsystem)
public:
	UEngineSubsystem() = default;
};
