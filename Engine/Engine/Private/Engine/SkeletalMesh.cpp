/*
 * Registers the two physics assets of a skeletal mesh as editable properties and exposes their
 * accessors, along with GetLODNum, to Blueprint. The getters are pure, so they run without an
 * execution pin; the setters list their parameter names.
 */
#include "Engine/SkeletalMesh.h"

#include "EnginePackage.h"
#include "PhysicsEngine/PhysicsAsset.h"

IMPLEMENT_QLX_CLASS(USkeletalMesh, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(PhysicsAsset), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(ShadowPhysicsAsset), CPF_Edit | CPF_BlueprintVisible);
	QLX_FUNCTION(GetPhysicsAsset, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetShadowPhysicsAsset, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetPhysicsAsset, FUNC_BlueprintCallable, {TEXT("InPhysicsAsset")});
	QLX_FUNCTION(SetShadowPhysicsAsset, FUNC_BlueprintCallable, {TEXT("InShadowPhysicsAsset")});
	QLX_FUNCTION(GetLODNum, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}
