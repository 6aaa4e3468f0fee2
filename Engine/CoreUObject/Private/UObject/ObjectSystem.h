#pragma once

#include "UObject/Registration.h"

DECLARE_LOG_CATEGORY_EXTERN(LogUObject, Log, All)
DECLARE_LOG_CATEGORY_EXTERN(LogGarbage, Log, All)

// Internal access of the object system to the private state of objects.
struct FObjectSystemAccess
{
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	static void SetOuter(UObject* Object, UObject* Outer) { Object->OuterPrivate = Outer; }
	static void SetName(UObject* Object, FName Name) { Object->NamePrivate = Name; }
	static void SetFlagsRaw(UObject* Object, EObjectFlags Flags) { Object->ObjectFlags = Flags; }
	static int32 GetIndex(const UObject* Object) { return Object->InternalIndex; }
	static void SetIndex(UObject* Object, int32 Index) { Object->InternalIndex = Index; }
	static UObject*& ClassDefaultObject(UClass* Class) { return Class->ClassDefaultObject; }
};

namespace QLX::ObjectSystem
{
	// Adds a newly constructed object to the registry (slot, serial number, name hash).
	void Register(UObject* Object);
	// Removes it; the slot's serial number changes so weak pointers go stale.
	void Unregister(UObject* Object);
	void Rehash(UObject* Object, UObject* OldOuter, FName OldName);
	int32 GetSerialNumber(int32 Index);
	UObject* GetObjectAt(int32 Index);
	// Snapshot of every live object.
	TArray<UObject*> AllObjects();
	UObject* FindByOuterAndName(const UObject* Outer, FName Name);
	TArray<UObject*> FindAllByName(FName Name);

	// Kinds the bootstrap patches in once their classes exist.
	enum class EMeta : uint8 { Class, ScriptStruct, Enum, Function, DelegateFunction, Package, Num };
	void SetMetaClassOf(UObject* Object, EMeta Kind);
	void OnMetaClassCreated(const TCHAR* CppName, UClass* Class);

	UPackage* CreatePackageInternal(const FString& Name);
	// The initializer the next UObject constructor on this thread claims, and the one running now.
	FObjectInitializer*& PendingInitializer();
	FObjectInitializer*& CurrentInitializer();
	void RunPendingRegistrations();
	// Copies the values of properties that pass Filter from Source to Dest (same class chain).
	void CopyProperties(UObject* Dest, const UObject* Source, EPropertyFlags RequiredFlags, EPropertyFlags SkipFlags);
}

namespace QLX::Private
{
	// Constructs T with its identity set before it registers (reflection objects, packages).
	template <typename T>
	T* ConstructNamed(UObject* Outer, FName Name, EObjectFlags Flags)
	{
		FObjectInitializer Init(nullptr, nullptr, Outer, Name, Flags, nullptr);
		FObjectInitializer*& Pending = ObjectSystem::PendingInitializer();
		FObjectInitializer*& Current = ObjectSystem::CurrentInitializer();
		FObjectInitializer* const SavedPending = Pending;
		FObjectInitializer* const SavedCurrent = Current;
		Pending = &Init;
		T* Object = new T();
		Pending = SavedPending;
		Current = SavedCurrent;
		return Object;
	}
}
