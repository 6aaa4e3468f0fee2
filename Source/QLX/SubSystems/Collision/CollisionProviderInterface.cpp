/*
 * Registers the weapon collision record and the collision provider interface with reflection,
 * making the record's fields visible to Blueprints.
 */
#include "SubSystems/Collision/CollisionProviderInterface.h"

#include "QLX.h"

#include "Components/CapsuleComponent.h"

IMPLEMENT_QLX_STRUCT(FWeaponCollisionDefinition, QLX_PACKAGE)
{
	constexpr EPropertyFlags Flags = CPF_BlueprintVisible;
	Builder.Property(QLX_MEMBER(OldLocation), Flags);
	Builder.Property(QLX_MEMBER(NewLocation), Flags);
	Builder.Property(QLX_MEMBER(WeaponDirection), Flags);
	Builder.Property(QLX_MEMBER(HalfSize), Flags);
	// The capsule is an object reference, so it carries export and instancing flags that the other
	// fields do without.
	Builder.Property(QLX_MEMBER(ColliderCapsule), Flags | CPF_ExportObject | CPF_InstancedReference);
	Builder.Property(QLX_MEMBER(bReceiveOnly), Flags);
}

IMPLEMENT_QLX_CLASS(UCollisionProviderInterface, QLX_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr) {}
