#pragma once

#include "GameFramework/DefaultPawn.h"

// The pawn a spectating player controls: client-side only, not replicated,
// collision profile "Spectator".
class ASpectatorPawn : public ADefaultPawn
{
	DECLARE_CLASS_BODY(ASpectatorPawn, ADefaultPawn)
public:
	ASpectatorPawn();

	void PossessedBy(AController* NewController) override;
};
