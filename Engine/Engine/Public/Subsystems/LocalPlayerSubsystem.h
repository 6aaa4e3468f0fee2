#pragma once

#include "Subsystems/Subsystem.h"

class ULocalPlayer;

// Lives with a local player; created when the player is added to its game instance.
class ULocalPlayerSubsystem : public USubsystem
{
	DECLARE_CLASS_BODY(ULocalPlayerSubsystem, USubsystem)
public:
	ULocalPlayerSubsystem() = default;

	ULocalPlayer* GetLocalPlayer() const;
	template <typename TLocalPlayer>
	TLocalPlayer* GetLocalPlayer() const
	{
		return Cast<TLocalPlayer>(GetOuter());
	}
};
