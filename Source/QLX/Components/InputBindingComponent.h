#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "UObject/Registration.h"

class APawn;

// Applies the local player's key-binding settings to Enhanced Input when a
// locally controlled pawn sets up its input: clears every context, adds the
// registered ones (priority 0, in order), applies the stored key overrides,
// then gives each mapping with a double-tap trigger the key of the mapping it
// taps. Binds no action handlers. Does not tick.
UCLASS(Config = Engine)
class UInputBindingComponent : public UActorComponent
{
	DECLARE_CLASS_BODY(UInputBindingComponent, UActorComponent)
public:
	UInputBindingComponent();

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// Of Owner only its world is used: the input goes to that world's first
	// local player controller.
	void SetupPlayerInputComponent(APawn* Owner);
};
