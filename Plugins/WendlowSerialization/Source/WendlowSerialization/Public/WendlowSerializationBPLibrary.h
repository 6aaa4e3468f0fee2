#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "UObject/Registration.h"
#include "WendlowSerializationTypes.h"

class AActor;

// Saves and restores objects as bytes in memory or in plain or compressed
// files. Every function is static, Blueprint-callable and returns whether it
// succeeded; out parameters are written only on success.
//
// An object's bytes are its tagged property stream (UObject::Serialize)
// through a persistent memory archive wrapped so that object references and
// names travel as text; references are found in memory on reading, or loaded
// from their path.
UCLASS()
class UWendlowSerializationBPLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS_BODY(UWendlowSerializationBPLibrary, UBlueprintFunctionLibrary)
public:
	// Objects
	UFUNCTION(BlueprintCallable)
	static bool Serialize(TArray<uint8>& OutSerializedData, UObject* InObject);
	// Raises PostLoad on a UPostLoadListener once its bytes are applied.
	UFUNCTION(BlueprintCallable)
	static bool ApplySerialization(const TArray<uint8>& SerializedData, UObject* InObject);
	UFUNCTION(BlueprintCallable)
	static bool SaveObject(UObject* InObject, FObjectData& OutObjectData);
	UFUNCTION(BlueprintCallable)
	static bool LoadObject(UObject* InObject, FObjectData InObjectData);
	// The non-null objects' streams one after the other, in list order.
	UFUNCTION(BlueprintCallable)
	static bool SaveObjects(const TArray<UObject*>& InObjects, FObjectData& OutObjectData);
	// Reads the streams onto the non-null objects in order, each one's PostLoad before the next is read.
	UFUNCTION(BlueprintCallable)
	static bool LoadObjects(const TArray<UObject*>& InObjects, FObjectData InObjectData);

	// Files; names go to the engine's file manager as given.
	UFUNCTION(BlueprintCallable)
	static bool SaveBytesToDisk(FString InFileName, const TArray<uint8>& InBytes);
	UFUNCTION(BlueprintCallable)
	static bool LoadBytesFromDisk(FString InFileName, TArray<uint8>& OutBytes);
	UFUNCTION(BlueprintCallable)
	static bool SaveObjectDataToDisk(FString InFileName, FObjectData InObjectData);
	UFUNCTION(BlueprintCallable)
	static bool LoadObjectDataFromDisk(FString InFileName, FObjectData& OutObjectData);
	UFUNCTION(BlueprintCallable)
	static bool SaveObjectDataToDiskCompressed(FString InFileName, FObjectData InObjectData);
	UFUNCTION(BlueprintCallable)
	static bool LoadObjectDataFromDiskCompressed(FString InFileName, FObjectData& OutObjectData);
	UFUNCTION(BlueprintCallable)
	static bool SaveActorDataToDisk(FString InFileName, FActorData InActorData);
	UFUNCTION(BlueprintCallable)
	static bool LoadActorDataFromDisk(FString InFileName, FActorData& OutActorData);
	UFUNCTION(BlueprintCallable)
	static bool SaveActorDataToDiskCompressed(FString InFileName, FActorData InActorData);
	UFUNCTION(BlueprintCallable)
	static bool LoadActorDataFromDiskCompressed(FString InFileName, FActorData& OutActorData);
	UFUNCTION(BlueprintCallable)
	static bool SaveActorProxyToDisk(FString InFileName, FActorProxy InActorProxy);
	UFUNCTION(BlueprintCallable)
	static bool LoadActorProxyFromDisk(FString InFileName, FActorProxy& OutActorProxy);
	UFUNCTION(BlueprintCallable)
	static bool SaveActorProxyToDiskCompressed(FString InFileName, FActorProxy InActorProxy);
	UFUNCTION(BlueprintCallable)
	static bool LoadActorProxyFromDiskCompressed(FString InFileName, FActorProxy& OutActorProxy);

	// Actors
	// Class path, name, world transform and bytes; a possessed pawn is saved unpossessed and possessed again.
	UFUNCTION(BlueprintCallable)
	static bool SaveActor(AActor* InActorToSave, FActorProxy& OutActorProxy);
	// Spawns the proxy's class (found in memory, never loaded) in the persistent level and applies its bytes.
	UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject"))
	static bool LoadActor(const UObject* WorldContextObject, const FActorProxy& InActorProxy, AActor*& OutLoadedActor);
	// The bytes and world transform; a pawn keeps its controller.
	UFUNCTION(BlueprintCallable)
	static bool SaveActorData(AActor* InActorToSave, FActorData& OutActorData);
	// Applies the bytes, then sets the world transform.
	UFUNCTION(BlueprintCallable)
	static bool LoadActorData(AActor* InActorToLoad, const FActorData& InActorData);
};
