#pragma once

#include "GameFramework/Actor.h"

class UStaticMeshComponent;

// An actor showing a static mesh ("StaticMeshComponent0", the root; static, blocks all).
class AStaticMeshActor : public AActor
{
	DECLARE_CLASS_BODY(AStaticMeshActor, AActor)
public:
	AStaticMeshActor();

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }
	void SetMobility(EComponentMobility::Type InMobility);
	bool bStaticMeshReplicateMovement = false;

protected:
	UStaticMeshComponent* StaticMeshComponent = nullptr;
};
