/*
 * Defines several simple actors: a hidden, non-ticking base for data-only actors, the world
 * settings, the player start and the static mesh actor. The world settings supply gravity and also
 * start play for the whole world, a step the game state triggers. The two placeable actors mainly
 * build a root component with fixed collision and mobility in their constructors.
 */
#include "GameFramework/Info.h"

#include "Components/CapsuleComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/CollisionProfile.h"
#include "GameFramework/GameModeBase.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "EnginePackage.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"

IMPLEMENT_QLX_CLASS(AInfo, ENGINE_PACKAGE, CLASS_Abstract | CLASS_NotPlaceable, nullptr) {}

AInfo::AInfo()
{
	// Actors of this kind only carry data, so they are neither ticked, drawn nor damaged unless a
	// subclass changes these defaults.
	PrimaryActorTick.bCanEverTick = false;
	bHidden = true;
	bCanBeDamaged = false;
}

// --- World settings -----------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(AWorldSettings, ENGINE_PACKAGE, CLASS_NotPlaceable, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(DefaultGameMode), CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(KillZ), CPF_Edit);
	Builder.Property(QLX_MEMBER(GlobalGravityZ), CPF_Edit).Replicated();
	Builder.Property(QLX_MEMBER(bGlobalGravitySet), CPF_None);
	Builder.Property(QLX_MEMBER(TimeDilation), CPF_Edit).Replicated();
	Builder.Property(QLX_MEMBER(PauserPlayerState), CPF_Transient).Replicated();
}

AWorldSettings::AWorldSettings()
{
	bReplicates = true;
	// Every client needs gravity, time dilation and pause state, wherever its viewer stands, so
	// distance must not cull this actor.
	bAlwaysRelevant = true;
	SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
}

float AWorldSettings::GetGravityZ() const
{
	// Zero stands for "no override". A GlobalGravityZ of -400 is returned as it is, while 0 falls
	// back to DefaultGravityZ.
	return GlobalGravityZ != 0.f ? GlobalGravityZ : DefaultGravityZ;
}

void AWorldSettings::NotifyBeginPlay()
{
	UWorld* World = GetWorld();
	// The flag makes this a one-time step per world, so a second notification does not begin play
	// on the actors again.
	if (!World || World->bBegunPlay) return;
	for (FActorIterator It(World); It; ++It) It->DispatchBeginPlay(true);
	// Set after the loop, so the flag still reads false while the existing actors are being
	// dispatched.
	World->bBegunPlay = true;
}

// --- Player start --------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(APlayerStart, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(PlayerStartTag), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(CapsuleComponent), CPF_ExportObject);
}

APlayerStart::APlayerStart()
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(FName(TEXT("CollisionCapsule")));
	// The arguments are radius and half height, so the unscaled capsule is 80 units wide and 184
	// tall.
	CapsuleComponent->InitCapsuleSize(40.f, 92.f);
	CapsuleComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
	// A start point is not expected to move at run time, so the capsule is static from the outset.
	CapsuleComponent->SetMobility(EComponentMobility::Static);
	RootComponent = CapsuleComponent;
}

// --- Static mesh actor --------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(AStaticMeshActor, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(StaticMeshComponent), CPF_ExportObject | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bStaticMeshReplicateMovement), CPF_Edit);
	QLX_FUNCTION(SetMobility, FUNC_BlueprintCallable, {TEXT("InMobility")});
}

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("StaticMeshComponent0")));
	StaticMeshComponent->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
	// Static is just the default here. Code that wants to move the actor must first call
	// SetMobility with a movable setting.
	StaticMeshComponent->SetMobility(EComponentMobility::Static);
	// Turning overlap events off spares the mesh overlap tracking; a subclass that relies on such
	// events must turn them on again.
	StaticMeshComponent->SetGenerateOverlapEvents(false);
	RootComponent = StaticMeshComponent;
}

void AStaticMeshActor::SetMobility(EComponentMobility::Type InMobility)
{
	if (StaticMeshComponent) StaticMeshComponent->SetMobility(InMobility);
}
