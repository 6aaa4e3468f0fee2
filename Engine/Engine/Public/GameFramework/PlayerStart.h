#pragma once

#include "GameFramework/Actor.h"

class UCapsuleComponent;

// Where players may start; the game mode chooses among them.
class APlayerStart : public AActor
{
	DECLARE_CLASS_BODY(APlayerStart, AActor)
public:
	APlayerStart();

	FName PlayerStartTag;
	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

protected:
	UCapsuleComponent* CapsuleComponent = nullptr;
};
