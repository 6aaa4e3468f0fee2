#pragma once

#include "Engine/EngineTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"

class AActor;
class ACharacter;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class UGameInstance;

// The engine's gameplay functions for content.
class UGameplayStatics : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_BODY(UGameplayStatics, UBlueprintFunctionLibrary)
public:
	UGameplayStatics() = default;

	// Options strings are "?Key=Value?Key2": an options string that does not
	// start with '?' holds no option. Keys compare without regard to case.
	// The value of the first option named Key; empty when there is none.
	static FString ParseOption(FString Options, const FString& Key);
	static bool HasOption(FString Options, const FString& InKey);
	// The option as a number (C rules, "12ab" reads 12); DefaultValue when absent or empty.
	static int32 GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue);
	// Takes the first "?Option" off Options into Result; false when Options does not start with '?'.
	static bool GrabOption(FString& Options, FString& Result);
	// Splits "Key=Value" (a pair without '=' is a key with an empty value).
	static void GetKeyValue(const FString& Pair, FString& Key, FString& Value);

	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
	static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
	static AGameStateBase* GetGameState(const UObject* WorldContextObject);
	// The world's player controllers in the order they joined (remote ones included on a server).
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
	static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
	static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors);
	static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors);
	static float GetTimeSeconds(const UObject* WorldContextObject);
	static float GetUnpausedTimeSeconds(const UObject* WorldContextObject);
	static float GetRealTimeSeconds(const UObject* WorldContextObject);
	static float GetWorldDeltaSeconds(const UObject* WorldContextObject);
	static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
	static bool IsGamePaused(const UObject* WorldContextObject);
	// A new object of ObjectClass in Outer; null for no class, no outer, an abstract or an actor class.
	static UObject* SpawnObject(TSubclassOf<UObject> ObjectClass, UObject* Outer);
	// Records the travel to LevelName (with Options) on the world's context.
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options);
	static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);
	static FString GetPlatformName();
	static AActor* BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, const FTransform& SpawnTransform,
													ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined,
													AActor* Owner = nullptr);
	static AActor* FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform);
};
