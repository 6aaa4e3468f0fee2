/*
 * Adds a time dilation flag, off by default, to the floating movement.
 */
#pragma once

#include "GameFramework/FloatingPawnMovement.h"

class USpectatorPawnMovement : public UFloatingPawnMovement
{
	DECLARE_CLASS_BODY(USpectatorPawnMovement, UFloatingPawnMovement)
public:
	USpectatorPawnMovement();

	bool bIgnoreTimeDilation = false;
};
