#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/Registration.h"

class AActor;
class AWorldSettings;
class UWorld;
struct FTickFunction;

// The actors of a world (the persistent level) and the tick functions registered with it.
class ULevel : public UObject
{
	DECLARE_CLASS_BODY(ULevel, UObject)
public:
	ULevel() = default;

	// In spawn order; destroyed actors are removed.
	TArray<AActor*> Actors;
	UWorld* OwningWorld = nullptr;

	UWorld* GetWorld() const override { return OwningWorld; }
	AWorldSettings* GetWorldSettings(bool bChecked = true) const;
	void SetWorldSettings(AWorldSettings* NewWorldSettings);
	bool IsPersistentLevel() const;
	// PreInitializeComponents, then component initialisation and PostInitializeComponents, of every actor not yet initialised.
	void RouteActorInitialize();

	// Registered tick functions, in registration order.
	const TArray<FTickFunction*>& GetTickFunctions() const { return TickFunctions; }

	void BeginDestroy() override;

private:
	friend struct FTickFunction;
	void AddTickFunction(FTickFunction* TickFunction);
	void RemoveTickFunction(FTickFunction* TickFunction);

	AWorldSettings* WorldSettings = nullptr;
	TArray<FTickFunction*> TickFunctions;
};
