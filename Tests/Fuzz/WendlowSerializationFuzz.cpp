// Feeds arbitrary bytes to every loader of the save library: the plain and
// compressed file loaders of the three records (through a file), the
// compressed proxy and the object-and-name proxy directly, the object
// functions, which apply the bytes (and the bytes of any record that loaded)
// as tagged streams onto objects of every property kind, and the actor
// functions, which apply loaded actor records to an actor in a world and
// spawn loaded proxies (of one actor class) in it. Nothing may crash; what
// loads must save and load again to the same record.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "PostLoadListener.h"
#include "Serialization/ArchiveLoadCompressedProxy.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "UObject/CoreStructs.h"
#include "WendlowSaveFileForms.h"
#include "WendlowSerialization.h"
#include "WendlowSerializationBPLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

enum class EFuzzMood : uint8
{
	Calm,
	Angry = 3,
};
QLX_DECLARE_ENUM(EFuzzMood)

struct FFuzzInner
{
	DECLARE_STRUCT_BODY(FFuzzInner)
	int32 A = 1;
	FString S;
	TArray<FName> Names;
};

struct FFuzzNode
{
	DECLARE_STRUCT_BODY(FFuzzNode)
	int32 Value = 0;
	TArray<FFuzzNode> Children;
};

class UFuzzTarget : public UObject, public IPostLoadListener
{
	DECLARE_CLASS_BODY(UFuzzTarget, UObject)
public:
	bool bFlag = false;
	int8 I8 = 0;
	int32 I32 = 0;
	uint64 U64 = 0;
	float F = 0.f;
	double D = 0.0;
	FString Str;
	FName Name;
	FText Text;
	EFuzzMood Mood = EFuzzMood::Calm;
	FFuzzInner Inner;
	FTransform Xform;
	TArray<int32> Ints;
	TArray<FFuzzInner> Inners;
	TSet<FString> Strings;
	TMap<FName, FFuzzInner> Table;
	UObject* Ref = nullptr;
	UFuzzTarget* Peer = nullptr;
	TSubclassOf<UFuzzTarget> Kind;
	TWeakObjectPtr<UObject> Weak;
	TSoftObjectPtr<UObject> Soft;
	FFuzzNode Tree;
	int32 Scratch = 0;
	int32 PostLoads = 0;

	void PostLoad_Implementation() override { ++PostLoads; }
};

// An actor that hears PostLoad, with a property of its own.
class AFuzzActor : public AActor, public IPostLoadListener
{
	DECLARE_CLASS_BODY(AFuzzActor, AActor)
public:
	int32 Health = 0;
	FString Label;
	int32 PostLoads = 0;
	void PostLoad_Implementation() override { ++PostLoads; }
};

#define FUZZ_PACKAGE TEXT("/Script/WendlowFuzz")

IMPLEMENT_QLX_CLASS(AFuzzActor, FUZZ_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Health));
	Builder.Property(QLX_MEMBER(Label));
	Builder.Interface<IPostLoadListener>();
}

IMPLEMENT_QLX_ENUM(EFuzzMood, FUZZ_PACKAGE)
{
	QLX_ENUM_VALUE(Calm);
	QLX_ENUM_VALUE(Angry);
}

IMPLEMENT_QLX_STRUCT(FFuzzInner, FUZZ_PACKAGE)
{
	Builder.Property(QLX_MEMBER(A));
	Builder.Property(QLX_MEMBER(S));
	Builder.Property(QLX_MEMBER(Names));
}

IMPLEMENT_QLX_STRUCT(FFuzzNode, FUZZ_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Value));
	Builder.Property(QLX_MEMBER(Children));
}

IMPLEMENT_QLX_CLASS(UFuzzTarget, FUZZ_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(bFlag));
	Builder.Property(QLX_MEMBER(I8));
	Builder.Property(QLX_MEMBER(I32));
	Builder.Property(QLX_MEMBER(U64));
	Builder.Property(QLX_MEMBER(F));
	Builder.Property(QLX_MEMBER(D));
	Builder.Property(QLX_MEMBER(Str));
	Builder.Property(QLX_MEMBER(Name));
	Builder.Property(QLX_MEMBER(Text));
	Builder.Property(QLX_MEMBER(Mood));
	Builder.Property(QLX_MEMBER(Inner));
	Builder.Property(QLX_MEMBER(Xform));
	Builder.Property(QLX_MEMBER(Ints));
	Builder.Property(QLX_MEMBER(Inners));
	Builder.Property(QLX_MEMBER(Strings));
	Builder.Property(QLX_MEMBER(Table));
	Builder.Property(QLX_MEMBER(Ref));
	Builder.Property(QLX_MEMBER(Peer));
	Builder.Property(QLX_MEMBER(Kind));
	Builder.Property(QLX_MEMBER(Weak));
	Builder.Property(QLX_MEMBER(Soft));
	Builder.Property(QLX_MEMBER(Tree));
	Builder.Property(QLX_MEMBER(Scratch), CPF_Transient);
	Builder.Interface<IPostLoadListener>();
}

namespace
{
	using Lib = UWendlowSerializationBPLibrary;

	void Require(bool bCondition)
	{
		if (!bCondition) __builtin_trap();
	}

	UFuzzTarget* First = nullptr;
	UFuzzTarget* Second = nullptr;
	FString FilePath;
	UWorld* World = nullptr;
	AFuzzActor* Placed = nullptr;

	// A standalone world to spawn and load actors in, begun play.
	void MakeWorld()
	{
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("FuzzEngine")));
		GEngine->AddToRoot();
		GEngine->Init();
		FWorldContext& Context = GEngine->CreateNewWorldContext(EWorldType::Game);
		UGameInstance* GameInstance = NewObject<UGameInstance>(GEngine);
		GameInstance->AddToRoot();
		Context.OwningGameInstance = GameInstance;
		GameInstance->SetWorldContext(&Context);
		const FURL URL(nullptr, TEXT("FuzzMap"), TRAVEL_Absolute);
		World = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("FuzzWorld")));
		World->AddToRoot();
		World->SetGameInstance(GameInstance);
		World->URL = URL;
		Context.SetCurrentWorld(World);
		GameInstance->Init();
		World->InitializeActorsForPlay(URL);
		World->BeginPlay();
		Placed = World->SpawnActor<AFuzzActor>();
	}

	// Back to the class defaults, so every input starts from the same objects.
	void Reset(UFuzzTarget* Object)
	{
		const UObject* Defaults = UFuzzTarget::StaticClass()->GetDefaultObject();
		for (FProperty* P : UFuzzTarget::StaticClass()->GetProperties()) P->CopyCompleteValue_InContainer(Object, Defaults);
		Object->PostLoads = 0;
	}

	// Anything applied must write again, and those bytes apply to the same bytes.
	void CheckStable(UFuzzTarget* Object)
	{
		TArray<uint8> Bytes;
		Require(Lib::Serialize(Bytes, Object));
		Reset(Second);
		Require(Lib::ApplySerialization(Bytes, Second));
		TArray<uint8> Again;
		Require(Lib::Serialize(Again, Second));
		Require(Again == Bytes);
	}

	void ApplyObjectBytes(const TArray<uint8>& Bytes)
	{
		Reset(First);
		const bool bApplied = Lib::ApplySerialization(Bytes, First);
		Require(First->PostLoads == (bApplied ? 1 : 0));
		if (bApplied) CheckStable(First);

		if (Bytes.IsEmpty()) return;
		Reset(First);
		Reset(Second);
		FObjectData List;
		List.Data = Bytes;
		Require(Lib::LoadObjects({First, nullptr, Second}, List));
		Require(First->PostLoads == 1 && Second->PostLoads == 1);
	}

	template <typename TRecord>
	void CheckRecord(const TRecord& Record, const TArray<uint8>& (*BytesOf)(const TRecord&))
	{
		TRecord Again;
		Require(FWendlowSaveFileForms::FromPlainBytes(FWendlowSaveFileForms::ToPlainBytes(Record), Again));
		Require(BytesOf(Again) == BytesOf(Record));
		ApplyObjectBytes(BytesOf(Record));
	}

	void LoadActorRecords(const FActorData* Data, const FActorProxy* Proxy)
	{
		if (Data)
		{
			const int32 Before = Placed->PostLoads;
			const bool bApplied = Lib::LoadActorData(Placed, *Data);
			Require(Placed->PostLoads == Before + (bApplied ? 1 : 0));
			Placed->SetActorTransform(FTransform::Identity);
		}
		if (Proxy)
		{
			// Spawned as the one actor class of the target, so inputs do not roam the engine's classes.
			FActorProxy Spawnable = *Proxy;
			Spawnable.ActorClass = AFuzzActor::StaticClass()->GetPathName();
			AActor* Loaded = nullptr;
			if (Lib::LoadActor(World, Spawnable, Loaded))
			{
				Require(Loaded && Loaded->IsA<AFuzzActor>() && Loaded->GetLevel() == World->PersistentLevel);
				Loaded->Destroy();
			}
			else
			{
				Require(Loaded == nullptr);
			}
		}
	}

	const TArray<uint8>& ObjectBytes(const FObjectData& R) { return R.Data; }
	const TArray<uint8>& ActorBytes(const FActorData& R) { return R.Data; }
	const TArray<uint8>& ProxyBytes(const FActorProxy& R) { return R.ActorData; }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// Refused input is logged; the fuzzer would drown in it.
	Serializer.SetVerbosity(ELogVerbosity::NoLogging);
	LogStreaming.SetVerbosity(ELogVerbosity::NoLogging);
	LogFileManager.SetVerbosity(ELogVerbosity::NoLogging);
	ProcessNewlyLoadedUObjects();
	First = NewObject<UFuzzTarget>(GetTransientPackage(), FName(TEXT("FuzzFirst")));
	Second = NewObject<UFuzzTarget>(GetTransientPackage(), FName(TEXT("FuzzSecond")));
	First->AddToRoot();
	Second->AddToRoot();
	FilePath = FString((std::filesystem::temp_directory_path() / ("wendlow-fuzz-" + std::to_string(getpid()) + ".sav")).string());
	LogSpawn.SetVerbosity(ELogVerbosity::NoLogging);
	MakeWorld();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size > 256 * 1024) return 0;
	const TArray<uint8> Input(Data, static_cast<int32>(Size));

	// The proxies on their own.
	{
		FArchiveLoadCompressedProxy Decompressor(Input, NAME_Zlib);
		TArray<uint8> Plain;
		Decompressor << Plain;
		Require(!Decompressor.IsError() || Plain.IsEmpty());
		Require(Decompressor.Tell() <= Decompressor.TotalSize());

		FMemoryReader Reader(Input, true);
		FObjectAndNameAsStringProxyArchive Proxy(Reader, true);
		for (int32 i = 0; i < 8 && !Proxy.IsError(); ++i)
		{
			UObject* Object = nullptr;
			FName Name;
			Proxy << Object << Name;
		}
		Require(Reader.Tell() <= Input.Num());
	}

	// The object functions, on the raw bytes.
	ApplyObjectBytes(Input);

	// The file loaders, on the bytes as a file.
	if (!FFileHelper::SaveArrayToFile(Input, *FilePath)) return 0;
	FObjectData Object;
	if (Lib::LoadObjectDataFromDisk(FilePath, Object)) CheckRecord<FObjectData>(Object, &ObjectBytes);
	if (Lib::LoadObjectDataFromDiskCompressed(FilePath, Object)) CheckRecord<FObjectData>(Object, &ObjectBytes);
	FActorData Actor;
	if (Lib::LoadActorDataFromDisk(FilePath, Actor))
	{
		CheckRecord<FActorData>(Actor, &ActorBytes);
		LoadActorRecords(&Actor, nullptr);
	}
	if (Lib::LoadActorDataFromDiskCompressed(FilePath, Actor))
	{
		CheckRecord<FActorData>(Actor, &ActorBytes);
		LoadActorRecords(&Actor, nullptr);
	}
	FActorProxy Proxy;
	if (Lib::LoadActorProxyFromDisk(FilePath, Proxy))
	{
		CheckRecord<FActorProxy>(Proxy, &ProxyBytes);
		LoadActorRecords(nullptr, &Proxy);
	}
	if (Lib::LoadActorProxyFromDiskCompressed(FilePath, Proxy))
	{
		CheckRecord<FActorProxy>(Proxy, &ProxyBytes);
		LoadActorRecords(nullptr, &Proxy);
	}
	TArray<uint8> Bytes;
	Require(Lib::LoadBytesFromDisk(FilePath, Bytes) == (Size > 0));
	Require(Size == 0 || Bytes == Input);
	IFileManager::Get().Delete(*FilePath);
	// Destroyed actors are freed between inputs.
	CollectGarbage();
	return 0;
}
