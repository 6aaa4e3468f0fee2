/*
 * Keeps a level's actors, world settings and tick functions, and brings its actors into their
 * initialized state before play. The world is reached through OwningWorld. Tick functions are held
 * as plain pointers that point back at the level, so BeginDestroy must break those links.
 */
#include "Engine/Level.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"

IMPLEMENT_QLX_CLASS(ULevel, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Actors), CPF_Transient);
	Builder.Property(QLX_MEMBER(OwningWorld), CPF_Transient);
	Builder.Property(QLX_MEMBER(WorldSettings), CPF_Transient);
}

AWorldSettings* ULevel::GetWorldSettings(bool bChecked) const
{
	// With bChecked a missing settings actor stops the program; without it the caller must be
	// ready for null.
	if (bChecked) checkf(WorldSettings, "The level has no world settings");
	return WorldSettings;
}

void ULevel::SetWorldSettings(AWorldSettings* NewWorldSettings)
{
	WorldSettings = NewWorldSettings;
}

bool ULevel::IsPersistentLevel() const
{
	return OwningWorld && OwningWorld->PersistentLevel == this;
}

void ULevel::RouteActorInitialize()
{
	// Actors spawned meanwhile (the game state from the game mode) initialise themselves.
	const TArray<AActor*> ToInitialize = Actors;
	// Two passes: every eligible actor gets PreInitializeComponents before any actor in the copy
	// goes on to InitializeComponents here.
	for (AActor* Actor : ToInitialize)
	{
		if (Actor && !Actor->IsActorInitialized() && !Actor->IsPendingKillPending()) Actor->PreInitializeComponents();
	}
	for (AActor* Actor : ToInitialize)
	{
		// Tested again because an earlier actor's callbacks may have initialized or destroyed this
		// one since the first pass.
		if (!Actor || Actor->IsActorInitialized() || Actor->IsPendingKillPending()) continue;
		Actor->InitializeComponents();
		Actor->PostInitializeComponents();
		// The flag is still unset after the call when an override did not reach the base class,
		// hence the hint in the message.
		if (!Actor->IsActorInitialized() && !Actor->IsPendingKillPending())
		{
			UE_LOG(LogLevel, Error, TEXT("%s failed to route PostInitializeComponents: call Super::PostInitializeComponents()"), *Actor->GetFullName());
		}
	}
}

void ULevel::AddTickFunction(FTickFunction* TickFunction)
{
	// Registering the same function twice leaves one entry, so the single removal below is enough
	// to forget it.
	TickFunctions.AddUnique(TickFunction);
}

void ULevel::RemoveTickFunction(FTickFunction* TickFunction)
{
	TickFunctions.RemoveSingle(TickFunction);
}

void ULevel::BeginDestroy()
{
	// Tick functions still registered forget the level before anything is freed.
	for (FTickFunction* TickFunction : TickFunctions)
		if (TickFunction) TickFunction->RegisteredLevel = nullptr;
	TickFunctions.Empty();
	Super::BeginDestroy();
}
