#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"
#include "UObject/ObjectMacros.h"

#include <initializer_list>

class UClass;
class UFunction;
class UPackage;
class UWorld;
class FFrame;
class FProperty;
class FReferenceCollector;
class FObjectInitializer;
struct FPrimaryAssetId;

namespace QLX
{
	template <typename T>
	class TClassBuilder;
}

// Where a call by name runs.
namespace FunctionCallspace
{
	enum Type
	{
		Local = 1,
		Remote = 2,
		Absorbed = 0,
	};
}

// Declares the reflection of a class inside its body.
#define DECLARE_CLASS_BODY(TClass, TSuperClass)                                  \
public:                                                                          \
	using ThisClass = TClass;                                                    \
	using Super = TSuperClass;                                                   \
	static UClass* StaticClass();                                                \
	static void QLXRegisterReflection(::QLX::TClassBuilder<TClass>& Builder);    \
	static constexpr const TCHAR* StaticCppName() { return TEXT(#TClass); }      \
                                                                                 \
private:

// Base of every object the object system owns.
class UObject
{
public:
	using ThisClass = UObject;
	static UClass* StaticClass();
	static void QLXRegisterReflection(::QLX::TClassBuilder<UObject>& Builder);
	static constexpr const TCHAR* StaticCppName() { return TEXT("UObject"); }

	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	// Identity
	UClass* GetClass() const { return ClassPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	FString GetFullName() const;
	int32 GetUniqueID() const { return InternalIndex; }
	template <typename T>
	T* GetTypedOuter() const
	{
		for (UObject* O = OuterPrivate; O; O = O->OuterPrivate)
			if (O->IsA(T::StaticClass())) return static_cast<T*>(O);
		return nullptr;
	}
	bool IsIn(const UObject* SomeOuter) const;
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr);

	// Flags
	EObjectFlags GetFlags() const { return ObjectFlags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	// Type tests
	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}
	bool Implements(const UClass* InterfaceClass) const;
	void* GetInterfaceAddress(const UClass* InterfaceClass);

	// Lifetime
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const { return HasAnyFlags(RF_RootSet); }
	void MarkPendingKill();
	void ClearPendingKill();
	bool IsPendingKill() const { return HasAnyFlags(RF_PendingKill); }
	bool IsPendingKillOrUnreachable() const { return HasAnyFlags(RF_PendingKill | RF_Unreachable); }
	bool IsValidLowLevel() const;
	virtual void PostInitProperties() {}
	virtual void PostLoad() { ClearFlags(RF_NeedPostLoad); }
	virtual void BeginDestroy() { SetFlags(RF_BeginDestroyed); }
	virtual void FinishDestroy() { SetFlags(RF_FinishDestroyed); }
	virtual bool IsReadyForFinishDestroy() { return true; }
	// Native references the reflected properties do not show.
	virtual void AddReferencedObjects(FReferenceCollector& Collector);
	virtual bool IsSupportedForNetworking() const { return false; }
	virtual bool IsNameStableForNetworking() const;
	virtual UWorld* GetWorld() const;
	// The id of a primary asset (type and name); the invalid id for other objects.
	virtual FPrimaryAssetId GetPrimaryAssetId() const;

	// The reflected properties: tagged, those that differ from the archetype;
	// untagged (every property in order) when the archive asks for unversioned serialization.
	virtual void Serialize(FArchive& Ar);
	UObject* GetArchetype() const;

	// Config
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr);
	void SaveConfig(EPropertyFlags Flags = CPF_Config, const TCHAR* Filename = nullptr);
	void ReloadConfig() { LoadConfig(); }
	// Loads the named reflected properties from one section of a config file,
	// each as LoadConfig reads a config property: an absent key keeps the value,
	// a value that does not parse is skipped with a warning. False, with an
	// error logged, when a name is no property of the object's class.
	bool LoadConfigProperties(const TCHAR* Section, std::initializer_list<const TCHAR*> PropertyNames, const FString& Filename);
	FString GetDefaultConfigFilename() const;

	// Calls by name
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	virtual int32 GetFunctionCallspace(UFunction* /*Function*/, FFrame* /*Stack*/) { return FunctionCallspace::Local; }
	// Sends a call that runs elsewhere; true when it was taken.
	virtual bool CallRemoteFunction(UFunction* /*Function*/, void* /*Parms*/, FFrame* /*Stack*/) { return false; }

	// Defaults
	template <typename T>
	static const T* GetDefault()
	{
		return static_cast<const T*>(GetDefaultOf(T::StaticClass()));
	}

protected:
	template <typename T>
	T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false);

private:
	static const UObject* GetDefaultOf(UClass* Class);
	friend class FUObjectArray;
	friend struct FObjectSystemAccess;

	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
};

using UObjectBase = UObject;

// Delegates bound to an object (BindUObject, AddUObject, weak lambdas) skip it
// once it is pending kill or gone.
FDelegateWeakRef MakeDelegateWeakRef(const UObject* Object);
