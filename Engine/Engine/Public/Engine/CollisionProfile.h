/*
 * Describes a collision set-up as a template of enabled state, object type and channel responses.
 * A profile object, reached through a static accessor, looks a template up by name and hands it
 * back through the caller's own struct.
 */
#pragma once

#include "Engine/EngineTypes.h"

struct FCollisionResponseTemplate
{
	FName Name;
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::NoCollision;
	TEnumAsByte<ECollisionChannel> ObjectType = ECC_WorldStatic;
	// Its default constructor blocks every channel, so an unfilled template pairs NoCollision with
	// blocking responses.
	FCollisionResponseContainer ResponseToChannels;
};

// The engine's built-in collision profiles ("NoCollision", "BlockAll",
// "Pawn", ...), by name.
class UCollisionProfile : public UObject
{
	DECLARE_CLASS_BODY(UCollisionProfile, UObject)
public:
	UCollisionProfile() = default;

	static UCollisionProfile* Get();
	bool GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& OutTemplate) const;

	static const FName CustomCollisionProfileName;
	static const FName NoCollision_ProfileName;
	static const FName BlockAll_ProfileName;
	static const FName BlockAllDynamic_ProfileName;
	static const FName OverlapAll_ProfileName;
	static const FName OverlapAllDynamic_ProfileName;
	static const FName PhysicsActor_ProfileName;
	static const FName DefaultProjectile_ProfileName;
	static const FName Pawn_ProfileName;
	static const FName Vehicle_ProfileName;
};
