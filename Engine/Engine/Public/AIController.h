#pragma once

#include "GameFramework/Controller.h"

// A controller run by the game (bots). Spawned by pawns that ask for one
// (AutoPossessAI) or by game code; not replicated.
class AAIController : public AController
{
	DECLARE_CLASS_BODY(AAIController, AController)
public:
	AAIController();

	bool bSetControlRotationFromPawnOrientation = true;
	bool bStopAILogicOnUnposses = true;

	void PostInitializeComponents() override;

protected:
	void OnPossess(APawn* InPawn) override;
};
