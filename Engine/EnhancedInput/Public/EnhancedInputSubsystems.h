#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "InputMappingContext.h"
#include "Subsystems/LocalPlayerSubsystem.h"

class UEnhancedPlayerInput;

// How a change of the applied contexts or keys takes effect.
struct FModifyContextOptions
{
	DECLARE_STRUCT_BODY(FModifyContextOptions)

	// Keys held when the mappings change are ignored until released, so a
	// newly mapped key does not fire because it happened to be down.
	bool bIgnoreAllPressedKeysUntilRelease = true;
	// Rebuild the player's mappings now instead of before its next input update.
	bool bForceImmediately = false;
};

// A local player's Enhanced Input: the mapping contexts applied to it, by
// priority, and the keys the player mapped by mapping name. Its controller's
// UEnhancedPlayerInput evaluates the mappings built from them.
class UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
	DECLARE_CLASS_BODY(UEnhancedInputLocalPlayerSubsystem, ULocalPlayerSubsystem)
public:
	UEnhancedInputLocalPlayerSubsystem() = default;

	// Removes every applied context (player-mapped keys stay).
	void ClearAllMappings(const FModifyContextOptions& Options = FModifyContextOptions());
	// Applies Context at Priority (higher wins); a context applied again takes
	// the new priority. Contexts of equal priority keep the order they came in.
	void AddMappingContext(const UInputMappingContext* Context, int32 Priority, const FModifyContextOptions& Options = FModifyContextOptions());
	void RemoveMappingContext(const UInputMappingContext* Context, const FModifyContextOptions& Options = FModifyContextOptions());
	bool HasMappingContext(const UInputMappingContext* Context, int32& OutFoundPriority) const;
	bool HasMappingContext(const UInputMappingContext* Context) const
	{
		int32 Priority = 0;
		return HasMappingContext(Context, Priority);
	}

	// Gives every player-mappable mapping named MappingName the key NewKey (an
	// empty key leaves such mappings without a key); 1 when stored, 0 for the name None.
	int32 AddPlayerMappedKey(FName MappingName, FKey NewKey, const FModifyContextOptions& Options = FModifyContextOptions());
	int32 RemovePlayerMappedKey(FName MappingName, const FModifyContextOptions& Options = FModifyContextOptions());
	// The key the player mapped under the name, or the empty key.
	FKey GetPlayerMappedKey(FName MappingName) const;
	void RemoveAllPlayerMappedKeys(const FModifyContextOptions& Options = FModifyContextOptions());

	// The keys the applied mappings give Action now, in mapping order, each once.
	TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;

	// The mappings in effect: contexts by priority (higher first), each
	// context's mappings in order, player-mapped keys applied; a key taken by
	// a consuming action of a higher-priority context is left out of lower ones.
	void BuildAppliedMappings(TArray<FEnhancedActionKeyMapping>& OutMappings) const;

	// The controller's player input when it is an Enhanced one.
	UEnhancedPlayerInput* GetPlayerInput() const;
	void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions());
	// Read by the player input: a change not yet applied (bumped on each request).
	uint32 GetMappingsSerial() const { return MappingsSerial; }
	bool ShouldIgnorePressedKeysOnRebuild() const { return bIgnorePressedKeysOnRebuild; }
	void ClearIgnorePressedKeysOnRebuild() { bIgnorePressedKeysOnRebuild = false; }

	void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	struct FAppliedContext
	{
		const UInputMappingContext* Context = nullptr;
		int32 Priority = 0;
	};

	// Invariant: sorted by priority, higher first; equal priorities in the
	// order added; a context at most once.
	TArray<FAppliedContext> AppliedContexts;
	TMap<FName, FKey> PlayerMappedKeys;
	uint32 MappingsSerial = 1;
	bool bIgnorePressedKeysOnRebuild = false;
};
