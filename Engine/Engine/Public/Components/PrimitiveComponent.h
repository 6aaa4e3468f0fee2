#pragma once

#include "Components/SceneComponent.h"

// A scene component with collision settings. The settings are data: the
// layer runs no physics or scene queries, they are kept for the code that
// reads them (traces, the collision scene, replication).
class UPrimitiveComponent : public USceneComponent
{
	DECLARE_CLASS_BODY(UPrimitiveComponent, USceneComponent)
public:
	UPrimitiveComponent();

	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const;
	bool IsPhysicsCollisionEnabled() const;

	void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }

	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return CollisionResponses.GetResponse(Channel); }
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return CollisionResponses; }

	// Takes the enabled state, object type and responses of a profile of
	// UCollisionProfile; an unknown name is logged and changes nothing.
	// Changing any setting afterwards makes the profile "Custom".
	void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }

	void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
	bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
	void SetSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }
	bool IsSimulatingPhysics(FName BoneName = NAME_None) const override
	{
		(void)BoneName;
		return bSimulatePhysics;
	}
	void SetCastShadow(bool NewCastShadow) { CastShadow = NewCastShadow; }
	void SetOnlyOwnerSee(bool bNewOnlyOwnerSee) { bOnlyOwnerSee = bNewOnlyOwnerSee; }
	void SetOwnerNoSee(bool bNewOwnerNoSee) { bOwnerNoSee = bNewOwnerNoSee; }

	bool CastShadow = true;
	bool bCastDynamicShadow = true;
	bool bReceivesDecals = true;
	bool bOnlyOwnerSee = false;
	bool bOwnerNoSee = false;

protected:
	FName CollisionProfileName;
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	TEnumAsByte<ECollisionChannel> ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer CollisionResponses;
	bool bGenerateOverlapEvents = true;
	bool bSimulatePhysics = false;
};
