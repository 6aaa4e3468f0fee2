/*
 * Creates, finds and shuts down the subsystems that belong to one outer object. Initialize walks
 * the loaded classes derived from BaseType and makes one instance per accepted class, while a
 * subsystem's own Initialize may pull others forward through InitializeDependency. SubsystemMap,
 * keyed by exact class, is what lookups, teardown and reference collection share.
 */
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/GCObject.h"

IMPLEMENT_QLX_CLASS(USubsystem, ENGINE_PACKAGE, CLASS_Abstract, nullptr) {}
IMPLEMENT_QLX_CLASS(UEngineSubsystem, ENGINE_PACKAGE, CLASS_Abstract, nullptr) {}
IMPLEMENT_QLX_CLASS(UGameInstanceSubsystem, ENGINE_PACKAGE, CLASS_Abstract, nullptr) {}
IMPLEMENT_QLX_CLASS(ULocalPlayerSubsystem, ENGINE_PACKAGE, CLASS_Abstract, nullptr) {}

// Null when the outer is not a game instance.
UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
	return Cast<UGameInstance>(GetOuter());
}

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const
{
	return Cast<ULocalPlayer>(GetOuter());
}

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	if (Outer)
	{
		UE_LOG(LogSubsystemCollection, Warning, TEXT("Subsystems of %s are already initialised"), *Outer->GetName());
		return;
	}
	// Outer doubles as the initialised mark, so returning before it is set leaves the collection
	// free to be initialised later.
	if (!NewOuter || !BaseType) return;
	Outer = NewOuter;
	bPopulating = true;
	TArray<UObject*> Classes;
	GetObjectsOfClass(UClass::StaticClass(), Classes, true, RF_NoFlags);
	for (UObject* Object : Classes)
	{
		UClass* Class = static_cast<UClass*>(Object);
		// A class already created as a dependency of an earlier one is turned away by
		// AddAndInitializeSubsystem, so the order of Classes does not cause duplicates.
		if (Class != BaseType && Class->IsChildOf(BaseType)) AddAndInitializeSubsystem(Class);
	}
	bPopulating = false;
}

void FSubsystemCollectionBase::Deinitialize()
{
	TArray<USubsystem*> Subsystems;
	for (const auto& Pair : SubsystemMap) Subsystems.Add(Pair.Value);
	// Runs backwards through the map's iteration order. The map is emptied only after the loop, so
	// a subsystem can still look up the others from its Deinitialize.
	for (int32 i = Subsystems.Num() - 1; i >= 0; --i)
	{
		USubsystem* Subsystem = Subsystems[i];
		if (!Subsystem) continue;
		Subsystem->Deinitialize();
		Subsystem->InternalOwningSubsystem = nullptr;
	}
	SubsystemMap.Empty();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	UClass* Class = SubsystemClass.Get();
	if (!bPopulating)
	{
		UE_LOG(LogSubsystemCollection, Error, TEXT("InitializeDependency is only for Initialize of a subsystem"));
		return nullptr;
	}
	if (!Class || !Class->IsChildOf(BaseType))
	{
		UE_LOG(LogSubsystemCollection, Error, TEXT("InitializeDependency: %s is not a subsystem of this collection"), Class ? *Class->GetName() : TEXT("None"));
		return nullptr;
	}
	// An existing entry may still be inside its own Initialize: if A asks for B and B asks for A,
	// B gets A back before A has finished, and the recursion ends there.
	if (USubsystem* const* Existing = SubsystemMap.Find(Class)) return *Existing;
	return AddAndInitializeSubsystem(Class);
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	if (SubsystemMap.Contains(SubsystemClass) || SubsystemClass->HasAnyClassFlags(CLASS_Abstract)) return nullptr;
	const USubsystem* Defaults = Cast<USubsystem>(SubsystemClass->GetDefaultObject());
	// The class default object is asked first, so a refusal costs no instance. Outer must already
	// be set, as it is passed here and owns the new object.
	if (!Defaults || !Defaults->ShouldCreateSubsystem(Outer)) return nullptr;
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	if (!Subsystem) return nullptr;
	// In the map before Initialize, so subsystems initialised from it can find it.
	SubsystemMap.Add(SubsystemClass, Subsystem);
	Subsystem->InternalOwningSubsystem = this;
	Subsystem->Initialize(*this);
	return Subsystem;
}

// An exact class match wins; otherwise the first entry in map order that derives from the class is
// returned, so asking for a base class with several subclasses present yields just one of them.
USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass) return nullptr;
	if (USubsystem* const* Found = SubsystemMap.Find(SubsystemClass)) return *Found;
	for (const auto& Pair : SubsystemMap)
		if (Pair.Key->IsChildOf(SubsystemClass)) return Pair.Value;
	return nullptr;
}

TArray<USubsystem*> FSubsystemCollectionBase::GetSubsystemArrayInternal(UClass* SubsystemClass) const
{
	TArray<USubsystem*> Result;
	if (!SubsystemClass) return Result;
	for (const auto& Pair : SubsystemMap)
		if (Pair.Key->IsChildOf(SubsystemClass)) Result.Add(Pair.Value);
	return Result;
}

// Reports the map's subsystems to the collector as referenced on behalf of Referencer.
void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector, const UObject* Referencer)
{
	for (auto& Pair : SubsystemMap) Collector.AddReferencedObject(Pair.Value, Referencer);
}
