/*
 * Turns objects into bytes and back, and moves those bytes, bare or inside records, to and from
 * files. Single objects and actors go through Serialize and ApplySerialization, while SaveObjects
 * and LoadObjects run one archive over a whole list. The file functions for records hand their
 * argument to four templates, which convert it with FWendlowSaveFileForms and pass the bytes
 * through WriteFile or LoadBytesFromDisk. Between calls the code keeps nothing but a per-thread
 * size hint for write buffers.
 */
#include "WendlowSerializationBPLibrary.h"

#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"
#include "Misc/FileHelper.h"
#include "PostLoadListener.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "WendlowSaveFileForms.h"
#include "WendlowSerialization.h"

IMPLEMENT_QLX_CLASS(UWendlowSerializationBPLibrary, WENDLOW_SERIALIZATION_PACKAGE, CLASS_None, nullptr)
{
	// The names in each entry below follow the order of the C++ parameters, out parameters
	// included. Change a signature and its entry together.
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public | FUNC_Final;
	QLX_FUNCTION(Serialize, Callable, {TEXT("OutSerializedData"), TEXT("InObject")});
	QLX_FUNCTION(ApplySerialization, Callable, {TEXT("SerializedData"), TEXT("InObject")});
	QLX_FUNCTION(SaveObject, Callable, {TEXT("InObject"), TEXT("OutObjectData")});
	QLX_FUNCTION(LoadObject, Callable, {TEXT("InObject"), TEXT("InObjectData")});
	QLX_FUNCTION(SaveObjects, Callable, {TEXT("InObjects"), TEXT("OutObjectData")});
	QLX_FUNCTION(LoadObjects, Callable, {TEXT("InObjects"), TEXT("InObjectData")});

	QLX_FUNCTION(SaveBytesToDisk, Callable, {TEXT("InFileName"), TEXT("InBytes")});
	QLX_FUNCTION(LoadBytesFromDisk, Callable, {TEXT("InFileName"), TEXT("OutBytes")});
	QLX_FUNCTION(SaveObjectDataToDisk, Callable, {TEXT("InFileName"), TEXT("InObjectData")});
	QLX_FUNCTION(LoadObjectDataFromDisk, Callable, {TEXT("InFileName"), TEXT("OutObjectData")});
	QLX_FUNCTION(SaveObjectDataToDiskCompressed, Callable, {TEXT("InFileName"), TEXT("InObjectData")});
	QLX_FUNCTION(LoadObjectDataFromDiskCompressed, Callable, {TEXT("InFileName"), TEXT("OutObjectData")});
	QLX_FUNCTION(SaveActorDataToDisk, Callable, {TEXT("InFileName"), TEXT("InActorData")});
	QLX_FUNCTION(LoadActorDataFromDisk, Callable, {TEXT("InFileName"), TEXT("OutActorData")});
	QLX_FUNCTION(SaveActorDataToDiskCompressed, Callable, {TEXT("InFileName"), TEXT("InActorData")});
	QLX_FUNCTION(LoadActorDataFromDiskCompressed, Callable, {TEXT("InFileName"), TEXT("OutActorData")});
	QLX_FUNCTION(SaveActorProxyToDisk, Callable, {TEXT("InFileName"), TEXT("InActorProxy")});
	QLX_FUNCTION(LoadActorProxyFromDisk, Callable, {TEXT("InFileName"), TEXT("OutActorProxy")});
	QLX_FUNCTION(SaveActorProxyToDiskCompressed, Callable, {TEXT("InFileName"), TEXT("InActorProxy")});
	QLX_FUNCTION(LoadActorProxyFromDiskCompressed, Callable, {TEXT("InFileName"), TEXT("OutActorProxy")});

	QLX_FUNCTION(SaveActor, Callable, {TEXT("InActorToSave"), TEXT("OutActorProxy")});
	QLX_FUNCTION(LoadActor, Callable, {TEXT("WorldContextObject"), TEXT("InActorProxy"), TEXT("OutLoadedActor")});
	QLX_FUNCTION(SaveActorData, Callable, {TEXT("InActorToSave"), TEXT("OutActorData")});
	QLX_FUNCTION(LoadActorData, Callable, {TEXT("InActorToLoad"), TEXT("InActorData")});
}

namespace
{
	// Room to start with: as much as the last write on this thread took.
	thread_local int32 GWriteSizeHint = 256;

	// Writes Object's bytes into Bytes through the module's writing archive pair.
	class FObjectWriter
	{
	public:
		// Ar wraps Writer and Writer appends to Bytes, so the members must stay declared in this
		// order: C++ builds them in declaration order, whatever the initializer list says.
		explicit FObjectWriter(TArray<uint8>& Bytes) : Out(Bytes), Writer(Bytes, true), Ar(Writer, true) { Bytes.Reserve(GWriteSizeHint); }
		// Reads the array's size as it stands when the writer ends: 5000 bytes still in it make
		// the hint 5000, while 40 bytes give the floor of 256.
		~FObjectWriter() { GWriteSizeHint = Out.Num() > 256 ? Out.Num() : 256; }
		void Write(UObject* Object) { Object->Serialize(Ar); }
		bool IsError() const { return Ar.IsError(); }

	private:
		TArray<uint8>& Out;
		FMemoryWriter Writer;
		FObjectAndNameAsStringProxyArchive Ar;
	};

	// Applies bytes to objects through the module's reading archive pair.
	class FObjectReader
	{
	public:
		// The memory reader refers to Bytes rather than copying it, so the array must outlive this
		// object. The read position carries over between Read calls, which lets one reader serve a
		// run of objects. The second argument of Ar lets it load a referenced object that is not
		// found in memory.
		explicit FObjectReader(const TArray<uint8>& Bytes) : Reader(Bytes, true), Ar(Reader, true) {}
		void Read(UObject* Object) { Object->Serialize(Ar); }
		bool IsError() const { return Ar.IsError(); }

	private:
		FMemoryReader Reader;
		FObjectAndNameAsStringProxyArchive Ar;
	};

	void RaisePostLoad(UObject* Object)
	{
		// The class is asked, not the C++ pointer, because a Blueprint can implement the interface
		// without inheriting IPostLoadListener. Execute_PostLoad reaches both kinds of
		// implementer.
		if (Object->GetClass()->ImplementsInterface(UPostLoadListener::StaticClass())) IPostLoadListener::Execute_PostLoad(Object);
	}

	bool WriteFile(const TArray<uint8>& Bytes, const FString& FileName)
	{
		// Refused before the file is touched, so an empty array cannot replace an existing save.
		// LoadBytesFromDisk would reject an empty file anyway.
		if (Bytes.Num() == 0)
		{
			UE_LOG(Serializer, Warning, TEXT("No bytes to save to disk"));
			return false;
		}
		if (!FFileHelper::SaveArrayToFile(Bytes, *FileName)) return false;
		UE_LOG(Serializer, Log, TEXT("Save Data To {%s} Successful"), *FileName);
		return true;
	}

	// The type of Record selects the ToPlainBytes overload, so one template serves all three
	// record types.
	template <typename TRecord>
	bool SavePlain(const FString& FileName, const TRecord& Record)
	{
		return WriteFile(FWendlowSaveFileForms::ToPlainBytes(Record), FileName);
	}

	template <typename TRecord>
	bool SaveCompressed(const FString& FileName, const TRecord& Record)
	{
		TArray<uint8> Compressed;
		// A failed compression returns here, before WriteFile, and any earlier file of that name
		// keeps its contents.
		if (!FWendlowSaveFileForms::ToCompressedBytes(Record, Compressed)) return false;
		return WriteFile(Compressed, FileName);
	}

	// Fails in two stages: LoadBytesFromDisk logs a missing or empty file, while bytes that do not
	// hold the record give false with no message from here.
	template <typename TRecord>
	bool LoadPlain(const FString& FileName, TRecord& OutRecord)
	{
		TArray<uint8> Bytes;
		if (!UWendlowSerializationBPLibrary::LoadBytesFromDisk(FileName, Bytes)) return false;
		return FWendlowSaveFileForms::FromPlainBytes(Bytes, OutRecord);
	}

	template <typename TRecord>
	bool LoadCompressed(const FString& FileName, TRecord& OutRecord)
	{
		TArray<uint8> Bytes;
		if (!UWendlowSerializationBPLibrary::LoadBytesFromDisk(FileName, Bytes)) return false;
		// The record is read directly from the compressed bytes, and the three-way result
		// separates a file of the wrong kind from one whose contents do not fit the record.
		switch (FWendlowSaveFileForms::FromCompressedBytes(Bytes, OutRecord))
		{
		case FWendlowSaveFileForms::ECompressedResult::Read:
			return true;
		case FWendlowSaveFileForms::ECompressedResult::NotCompressed:
			UE_LOG(Serializer, Error, TEXT("FArchiveLoadCompressedProxy>> ERROR : File Was Not Compressed"));
			return false;
		// Covers BadPlainForm: the blocks expanded, but to something other than this record, for
		// example an actor file read as a proxy.
		default:
			return false;
		}
	}
}

// --- Objects -------------------------------------------------------------------------

bool UWendlowSerializationBPLibrary::Serialize(TArray<uint8>& OutSerializedData, UObject* InObject)
{
	if (!InObject) return false;
	// The stream is built in a local array, so an archive error halfway leaves the caller's array
	// as it was.
	TArray<uint8> Bytes;
	FObjectWriter Writer(Bytes);
	Writer.Write(InObject);
	if (Writer.IsError()) return false;
	OutSerializedData = MoveTemp(Bytes);
	return true;
}

bool UWendlowSerializationBPLibrary::ApplySerialization(const TArray<uint8>& SerializedData, UObject* InObject)
{
	// Empty data is refused here because there would be nothing to apply, and PostLoad would then
	// announce a load that never happened.
	if (!InObject || InObject->IsPendingKill() || SerializedData.Num() == 0)
	{
		UE_LOG(Serializer, Warning, TEXT("Couldn't apply serialized data on the object. Either it's null, being destroyed or there's no data"));
		return false;
	}
	FObjectReader Reader(SerializedData);
	Reader.Read(InObject);
	if (Reader.IsError())
	{
		// Properties before the damage hold their new values, each one whole; the rest are as they were.
		UE_LOG(Serializer, Warning, TEXT("Serialized data for %s is damaged and was applied only in part"), *InObject->GetName());
		return false;
	}
	// Reached only when the whole stream was read without error, so a listener on this path does
	// not see a partly restored object.
	RaisePostLoad(InObject);
	return true;
}

bool UWendlowSerializationBPLibrary::SaveObject(UObject* InObject, FObjectData& OutObjectData)
{
	if (!InObject)
	{
		UE_LOG(Serializer, Warning, TEXT("Object is null. Can't save"));
		return false;
	}
	TArray<uint8> Bytes;
	if (!Serialize(Bytes, InObject)) return false;
	OutObjectData.Data = MoveTemp(Bytes);
	return true;
}

bool UWendlowSerializationBPLibrary::LoadObject(UObject* InObject, FObjectData InObjectData)
{
	// The checks for a null object and for empty data are made in ApplySerialization.
	return ApplySerialization(InObjectData.Data, InObject);
}

bool UWendlowSerializationBPLibrary::SaveObjects(const TArray<UObject*>& InObjects, FObjectData& OutObjectData)
{
	if (InObjects.Num() == 0)
	{
		UE_LOG(Serializer, Error, TEXT("No objects to save"));
		return false;
	}
	TArray<uint8> Bytes;
	{
		// One writer for the whole list: each stream starts where the one before it ended.
		FObjectWriter Writer(Bytes);
		// Nulls leave no mark in the stream. A list of A, null, B gives the bytes of A followed by
		// those of B, so loading needs the same non-null objects in the same order; with B before
		// A, each would be given the other's data.
		for (UObject* Object : InObjects)
			if (Object) Writer.Write(Object);
		if (Writer.IsError()) return false;
	}
	OutObjectData.Data = MoveTemp(Bytes);
	return true;
}

bool UWendlowSerializationBPLibrary::LoadObjects(const TArray<UObject*>& InObjects, FObjectData InObjectData)
{
	if (InObjects.Num() == 0)
	{
		UE_LOG(Serializer, Error, TEXT("No objects to load"));
		return false;
	}
	if (InObjectData.Data.Num() == 0)
	{
		UE_LOG(Serializer, Error, TEXT("Binary array is empty. Can't load objects"));
		return false;
	}
	// A single reader matches the single writer in SaveObjects; a new one per object would start
	// again at the first stream.
	FObjectReader Reader(InObjectData.Data);
	// By index, reading the list afresh each time: a PostLoad handler may change it.
	for (int32 Index = 0; Index < InObjects.Num(); ++Index)
	{
		UObject* Object = InObjects[Index];
		// Skipped without moving the read position, as SaveObjects wrote nothing for a null.
		if (!Object) continue;
		Reader.Read(Object);
		RaisePostLoad(Object);
	}
	if (Reader.IsError()) UE_LOG(Serializer, Warning, TEXT("Serialized data ran out or is damaged; later objects were left as they were"));
	return true;
}

// --- Files -------------------------------------------------------------------------------

bool UWendlowSerializationBPLibrary::SaveBytesToDisk(FString InFileName, const TArray<uint8>& InBytes)
{
	return WriteFile(InBytes, InFileName);
}

bool UWendlowSerializationBPLibrary::LoadBytesFromDisk(FString InFileName, TArray<uint8>& OutBytes)
{
	// Loaded into a local array first, so a file that is missing or empty does not disturb
	// OutBytes.
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *InFileName))
	{
		UE_LOG(Serializer, Error, TEXT("Load Failed. Couldn't read from file {%s}"), *InFileName);
		return false;
	}
	if (Bytes.Num() == 0)
	{
		UE_LOG(Serializer, Log, TEXT("Load Data From {%s} Failed. No bytes found"), *InFileName);
		return false;
	}
	UE_LOG(Serializer, Log, TEXT("Load Data From {%s} Successful"), *InFileName);
	OutBytes = MoveTemp(Bytes);
	return true;
}

// Nothing in the plain or compressed functions looks at a file to choose its form. The caller must
// load with the partner of the function that saved, for the same record type.
bool UWendlowSerializationBPLibrary::SaveObjectDataToDisk(FString InFileName, FObjectData InObjectData) { return SavePlain(InFileName, InObjectData); }

bool UWendlowSerializationBPLibrary::LoadObjectDataFromDisk(FString InFileName, FObjectData& OutObjectData) { return LoadPlain(InFileName, OutObjectData); }

bool UWendlowSerializationBPLibrary::SaveObjectDataToDiskCompressed(FString InFileName, FObjectData InObjectData)
{
	return SaveCompressed(InFileName, InObjectData);
}

bool UWendlowSerializationBPLibrary::LoadObjectDataFromDiskCompressed(FString InFileName, FObjectData& OutObjectData)
{
	return LoadCompressed(InFileName, OutObjectData);
}

bool UWendlowSerializationBPLibrary::SaveActorDataToDisk(FString InFileName, FActorData InActorData) { return SavePlain(InFileName, InActorData); }

bool UWendlowSerializationBPLibrary::LoadActorDataFromDisk(FString InFileName, FActorData& OutActorData) { return LoadPlain(InFileName, OutActorData); }

bool UWendlowSerializationBPLibrary::SaveActorDataToDiskCompressed(FString InFileName, FActorData InActorData)
{
	return SaveCompressed(InFileName, InActorData);
}

bool UWendlowSerializationBPLibrary::LoadActorDataFromDiskCompressed(FString InFileName, FActorData& OutActorData)
{
	return LoadCompressed(InFileName, OutActorData);
}

bool UWendlowSerializationBPLibrary::SaveActorProxyToDisk(FString InFileName, FActorProxy InActorProxy) { return SavePlain(InFileName, InActorProxy); }

bool UWendlowSerializationBPLibrary::LoadActorProxyFromDisk(FString InFileName, FActorProxy& OutActorProxy) { return LoadPlain(InFileName, OutActorProxy); }

bool UWendlowSerializationBPLibrary::SaveActorProxyToDiskCompressed(FString InFileName, FActorProxy InActorProxy)
{
	return SaveCompressed(InFileName, InActorProxy);
}

bool UWendlowSerializationBPLibrary::LoadActorProxyFromDiskCompressed(FString InFileName, FActorProxy& OutActorProxy)
{
	return LoadCompressed(InFileName, OutActorProxy);
}

// --- Actors ------------------------------------------------------------------------------

bool UWendlowSerializationBPLibrary::SaveActor(AActor* InActorToSave, FActorProxy& OutActorProxy)
{
	// ensure reports a null actor as a programming error but lets execution go on, so the branch
	// still has to return.
	if (!ensure(InActorToSave))
	{
		UE_LOG(Serializer, Warning, TEXT("Actor was null and couldn't save"));
		return false;
	}
	// The bytes are taken without a controller, so loading them possesses nothing.
	APawn* Pawn = Cast<APawn>(InActorToSave);
	// Kept in a local because the pawn no longer knows its controller after UnPossess. It stays
	// null for actors that are not pawns and for pawns without a controller, and both possession
	// steps are then skipped.
	AController* Controller = Pawn ? Pawn->GetController() : nullptr;
	if (Controller)
	{
		UE_LOG(Serializer, Log, TEXT("Unpossessing pawn before saving"));
		Controller->UnPossess();
	}
	FActorProxy Proxy;
	// The full path, such as /Script/Engine.Actor, is what LoadActor searches for in memory.
	Proxy.ActorClass = InActorToSave->GetClass()->GetPathName();
	Proxy.ActorName = InActorToSave->GetFName();
	Proxy.ActorTransform = InActorToSave->GetActorTransform();
	// A failure must not return here: the controller has been detached and has to be given its
	// pawn back first.
	const bool bSerialized = Serialize(Proxy.ActorData, InActorToSave);
	if (bSerialized) OutActorProxy = MoveTemp(Proxy);
	if (Controller)
	{
		UE_LOG(Serializer, Log, TEXT("Saved and repossessing pawn"));
		Controller->Possess(Pawn);
	}
	return bSerialized;
}

bool UWendlowSerializationBPLibrary::LoadActor(const UObject* WorldContextObject, const FActorProxy& InActorProxy, AActor*& OutLoadedActor)
{
	if (!WorldContextObject || !GEngine) return false;
	UWorld* World = GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull);
	// Checked before spawning, so a proxy without a class or bytes does not leave a bare actor in
	// the world.
	if (!World || InActorProxy.ActorClass.IsEmpty() || InActorProxy.ActorData.Num() == 0) return false;

	FActorSpawnParameters Params;
	Params.Name = InActorProxy.ActorName;
	Params.OverrideLevel = World->PersistentLevel;
	// A blocked spot does not stop the spawn; the actor may then stand a little away from the
	// saved transform.
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;

	// Only a class already in memory: a save file never makes the engine load one.
	UClass* Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), ANY_PACKAGE, *InActorProxy.ActorClass));
	if (!Class)
	{
		UE_LOG(Serializer, Warning, TEXT("Couldn't spawn actor because the class couldn't be found"));
		return false;
	}
	// The class came from a path string and may not be one that can be spawned, so a null result
	// has to be handled.
	AActor* Actor = World->SpawnActor(Class, &InActorProxy.ActorTransform, Params);
	if (!Actor)
	{
		UE_LOG(Serializer, Error, TEXT("Spawn actor failed"));
		return false;
	}
	// The saved transform was already given to the spawn, so unlike LoadActorData nothing is set
	// after the bytes.
	ApplySerialization(InActorProxy.ActorData, Actor);
	OutLoadedActor = Actor;
	return true;
}

bool UWendlowSerializationBPLibrary::SaveActorData(AActor* InActorToSave, FActorData& OutActorData)
{
	if (!InActorToSave) return false;
	// Filled as a local and moved out at the end, so bytes and transform reach the caller together
	// or not at all.
	FActorData Record;
	if (!Serialize(Record.Data, InActorToSave)) return false;
	Record.Transform = InActorToSave->GetActorTransform();
	OutActorData = MoveTemp(Record);
	return true;
}

bool UWendlowSerializationBPLibrary::LoadActorData(AActor* InActorToLoad, const FActorData& InActorData)
{
	// Also guards the next line: ApplySerialization refuses a null actor or one being destroyed.
	if (!ApplySerialization(InActorData.Data, InActorToLoad)) return false;
	// Comes after PostLoad has run, so a position set by a PostLoad handler is overwritten.
	// Without a sweep, geometry in the way does not stop the move.
	InActorToLoad->SetActorTransform(InActorData.Transform, false, nullptr, ETeleportType::None);
	return true;
}
