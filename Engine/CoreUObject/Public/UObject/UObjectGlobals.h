#pragma once

#include "UObject/Class.h"

class FOutputDevice;

// Passed to constructors of objects being made by NewObject.
class FObjectInitializer
{
public:
	FObjectInitializer() = default;
	FObjectInitializer(UObject* InObj, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags, UObject* InTemplate)
		: Obj(InObj), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Template(InTemplate)
	{
	}
	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const { return Class; }
	UObject* GetArchetype() const { return Template; }
	template <typename T>
	T* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const;
	// The initializer of the object whose constructor runs now on this thread.
	static const FObjectInitializer& Get();

	UObject* Obj = nullptr;
	UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	UObject* Template = nullptr;
};

struct FStaticConstructObjectParameters
{
	explicit FStaticConstructObjectParameters(UClass* InClass) : Class(InClass) {}
	UClass* Class;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	UObject* Template = nullptr;
};

// Builds every type registered since the last call (all of them at start-up).
void ProcessNewlyLoadedUObjects();
bool HasPendingRegistrations();

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

UPackage* GetTransientPackage();
UPackage* CreatePackage(const TCHAR* PackageName);
UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);

// Outer that matches any package in lookups.
#define ANY_PACKAGE (reinterpret_cast<UObject*>(-1))

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass = false);
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false);
// Finds an object by path, then asks the registered loaders (content packages).
UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0);
UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name);
using FObjectLoader = UObject* (*)(UClass* Class, const FString& Path);
void RegisterObjectLoader(FObjectLoader Loader);
// Class by reflection name ("QLXGameModeBaseEx") or path ("/Script/QLX.QLXGameModeBaseEx").
UClass* FindClassByName(const FString& NameOrPath);
UScriptStruct* FindStructByName(const FString& NameOrPath);
UEnum* FindEnumByName(const FString& NameOrPath);

FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName = NAME_None);

// Frees objects marked pending kill and those no longer reachable from the
// root set, FGCObjects and reflected references. Game thread only.
void CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
bool IsGarbageCollecting();
int32 GetNumLiveObjects();
// Entries the by-name object index has examined so far, in lookups, additions
// and removals: a measure of its work. Adding or removing an object examines
// no other object's entry, however many share its name.
uint64 GetNumObjectNameIndexProbes();

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses = true,
					   EObjectFlags ExclusionFlags = RF_ClassDefaultObject);
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true,
						 EObjectFlags ExclusionFlags = RF_NoFlags);

inline bool IsValid(const UObject* Test) { return Test && !Test->IsPendingKill(); }

template <typename T>
T* NewObject(UObject* Outer, UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	if (!Class) Class = T::StaticClass();
	if (!Class->IsChildOf(T::StaticClass())) return nullptr;
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <typename T>
T* NewObject(UObject* Outer = GetTransientPackage())
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template);
}

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template <typename T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}

template <typename T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	T* Result = FindObject<T>(Outer, Name, bExactClass);
	check(Result);
	return Result;
}

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags));
}

template <typename T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name);
}

template <typename T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}

template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}

template <typename T>
const T* GetDefault(UClass* Class)
{
	return Class && Class->IsChildOf(T::StaticClass()) ? static_cast<const T*>(Class->GetDefaultObject()) : nullptr;
}

// A new object of Source's class with Source's property values.
UObject* StaticDuplicateObject(const UObject* Source, UObject* Outer, FName Name = NAME_None);
template <typename T>
T* DuplicateObject(const T* Source, UObject* Outer, FName Name = NAME_None)
{
	return static_cast<T*>(StaticDuplicateObject(Source, Outer, Name));
}

namespace QLX::Private
{
	// An I-class; a UObject class that implements one inherits its UClassType but is no interface.
	template <typename T>
	concept NativeInterface = requires { typename T::UClassType; } && !std::is_base_of_v<UObject, T>;
}

// Cast to a class, or to a native interface the object's class implements.
template <typename To, typename From>
To* Cast(From* Src)
{
	if (!Src) return nullptr;
	if constexpr (QLX::Private::NativeInterface<To>)
	{
		UObject* Obj = const_cast<UObject*>(static_cast<const UObject*>(Src));
		return static_cast<To*>(Obj->GetInterfaceAddress(To::UClassType::StaticClass()));
	}
	else
	{
		return Src->IsA(To::StaticClass()) ? static_cast<To*>(const_cast<std::remove_const_t<From>*>(Src)) : nullptr;
	}
}

template <typename To, typename From>
const To* Cast(const From* Src)
{
	return Cast<To>(const_cast<From*>(Src));
}

template <typename To, typename From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	checkf(Result || !Src, "Cast failed");
	return Result;
}

template <typename To, typename From>
To* ExactCast(From* Src)
{
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}

template <typename T>
T* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, bool bTransient) const
{
	return NewObject<T>(InOuter, T::StaticClass(), SubobjectName, RF_DefaultSubObject | (bTransient ? RF_Transient : RF_NoFlags));
}

template <typename T>
T* UObject::CreateDefaultSubobject(FName SubobjectName, bool bTransient)
{
	return NewObject<T>(this, T::StaticClass(), SubobjectName, RF_DefaultSubObject | (bTransient ? RF_Transient : RF_NoFlags));
}

// Iterates live objects of a class (and derived ones), skipping class defaults.
template <typename T>
class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags ExclusionFlags = RF_ClassDefaultObject)
	{
		TArray<UObject*> Found;
		GetObjectsOfClass(T::StaticClass(), Found, true, ExclusionFlags | RF_PendingKill);
		for (UObject* O : Found) Objects.Add(static_cast<T*>(O));
	}
	explicit operator bool() const { return Index < Objects.Num(); }
	TObjectIterator& operator++()
	{
		++Index;
		return *this;
	}
	T* operator*() const { return Objects[Index]; }
	T* operator->() const { return Objects[Index]; }

private:
	TArray<T*> Objects;
	int32 Index = 0;
};
