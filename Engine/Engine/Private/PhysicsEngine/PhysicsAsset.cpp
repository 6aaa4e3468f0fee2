/*
 * Registers the UPhysicsAsset class in the engine package, with an empty body.
 */
#include "PhysicsEngine/PhysicsAsset.h"

#include "EnginePackage.h"

IMPLEMENT_QLX_CLASS(UPhysicsAsset, ENGINE_PACKAGE, CLASS_None, nullptr) {}
