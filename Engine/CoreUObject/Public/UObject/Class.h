#pragma once

#include "UObject/Object.h"

class FOutputDevice;
// Maps object references to network ids; no such map exists yet, callers pass null.

// Base of reflection objects (structs, classes, functions, enums).
class UField : public UObject
{
	DECLARE_CLASS_BODY(UField, UObject)
public:
	UField() = default;
	// Reflection name as the engine shows it: no prefix letter for classes and structs.
};

// A type with properties laid out in memory.
class UStruct : public UField
{
	DECLARE_CLASS_BODY(UStruct, UField)
public:
	UStruct() = default;
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* InSuper) { SuperStruct = InSuper; }
	bool IsChildOf(const UStruct* Base) const;
	template <typename T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	// Properties declared by this type itself, in registration order.
	const TArray<FProperty*>& GetOwnProperties() const { return OwnProperties; }
	// Every property, those of the super types first.
	const TArray<FProperty*>& GetProperties() const;
	FProperty* FindPropertyByName(FName Name) const;
	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	void SetPropertiesSize(int32 Size, int32 Alignment)
	{
		PropertiesSize = Size;
		MinAlignment = Alignment;
	}
	// Takes ownership.
	void AddProperty(FProperty* Property);
	// Rebuilds the list of all properties after registration.
	virtual void Link();

	// Text form "(Name=Value,...)" of a value of this type.
	void ExportText(FString& Out, const void* Value, const void* Defaults, UObject* Owner, int32 PortFlags) const;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* Owner, int32 PortFlags, FOutputDevice* ErrorText) const;
	// Every property in order, untagged.
	void SerializeBin(FArchive& Ar, void* Data) const;
	// Tagged form (docs/tagged-properties.md): by name and kind, each property that
	// should be serialized and differs from Defaults (every one without Defaults or
	// with no-delta), then a terminator. Reading skips what does not match and
	// changes a property only once its value was read whole.
	void SerializeTaggedProperties(FArchive& Ar, void* Data, UStruct* DefaultsStruct, const void* Defaults) const;
	// Objects referenced by the properties of a value of this type.
	void CollectReferences(void* Data, FReferenceCollector& Collector) const;
	bool ContainsObjectReference() const;

protected:
	UStruct* SuperStruct = nullptr;
	TArray<FProperty*> OwnProperties;
	mutable TArray<FProperty*> AllProperties;
	mutable bool bLinked = false;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;
};

// Native operations of a reflected struct type.
struct ICppStructOps
{
	virtual ~ICppStructOps() = default;
	int32 Size = 0;
	int32 Alignment = 1;
	virtual void Construct(void* Dest) const = 0;
	virtual void Destruct(void* Dest) const = 0;
	virtual void Copy(void* Dest, const void* Src) const = 0;
	virtual bool HasIdentical() const = 0;
	virtual bool Identical(const void* A, const void* B) const = 0;
	// T::NetSerialize(FArchive&, bool& bOutSuccess): the type's own
	// form on network archives. Returns what T returns; bOutSuccess false means
	// the bytes were bad.
	virtual bool HasNetSerializer() const = 0;
	virtual bool NetSerialize(FArchive& Ar, bool& bOutSuccess, void* Data) const = 0;
	// T::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent,
	// FOutputDevice* ErrorText) and T::ExportTextItem(FString& ValueStr, const T&
	// Defaults, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const:
	// the type's own text form, used by struct properties in place of "(A=1,...)".
	// Import moves Buffer past what it read and returns false on text it refuses.
	virtual bool HasImportTextItem() const = 0;
	virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText) const = 0;
	virtual bool HasExportTextItem() const = 0;
	virtual bool ExportTextItem(FString& ValueStr, const void* Data, const void* Defaults, UObject* Parent, int32 PortFlags) const = 0;
};

class UScriptStruct : public UStruct
{
	DECLARE_CLASS_BODY(UScriptStruct, UStruct)
public:
	UScriptStruct() = default;
	~UScriptStruct() override;

	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(ICppStructOps* Ops) { CppStructOps = Ops; }
	// C++ name, e.g. "FS_ReplayInfo".
	FString CppName;

	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = 0) const;
	int32 GetStructureSize() const { return CppStructOps ? CppStructOps->Size : PropertiesSize; }
	// The type's own net serializer, when it has one.
	bool HasNetSerializer() const { return CppStructOps && CppStructOps->HasNetSerializer(); }
	// A value in its network form, whatever the archive's flag: the native net
	// serializer, else every property in order. A failed net serializer sets
	// the archive's error. False when the archive is in error afterwards.
	bool NetSerializeItem(FArchive& Ar, void* Data) const;

private:
	ICppStructOps* CppStructOps = nullptr;
};

using FNativeFuncPtr = void (*)(UObject* Context, FFrame& Stack, RESULT_DECL);
using FNativeValidatePtr = bool (*)(UObject* Context, void* Parms);

// A function that can be called by name, with its parameters as properties
// laid out in a parameter block.
class UFunction : public UStruct
{
	DECLARE_CLASS_BODY(UFunction, UStruct)
public:
	UFunction() = default;

	EFunctionFlags FunctionFlags = FUNC_None;
	FNativeFuncPtr Func = nullptr;
	// Runs before a server call is accepted.
	FNativeValidatePtr ValidateFunc = nullptr;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ReturnValueOffset = MAX_uint16;

	bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) == Flags; }
	FProperty* GetReturnProperty() const;
	UClass* GetOwnerClass() const;
	UFunction* GetSuperFunction() const { return static_cast<UFunction*>(GetSuperStruct()); }
	void Link() override;
	// Runs the native body with a frame over the parameters.
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);
	// Same parameter kinds and order (names may differ).
	bool IsSignatureCompatibleWith(const UFunction* Other) const;

	// Parameter block helpers: construct, destroy.
	void InitializeParms(void* Parms) const;
	void DestroyParms(void* Parms) const;
};

class UDelegateFunction : public UFunction
{
	DECLARE_CLASS_BODY(UDelegateFunction, UFunction)
public:
	UDelegateFunction() = default;
};

struct FImplementedInterface
{
	UClass* Class = nullptr;
	int32 PointerOffset = 0;
};

class UClass : public UStruct
{
	DECLARE_CLASS_BODY(UClass, UStruct)
public:
	using ClassConstructorType = UObject* (*)(const FObjectInitializer&);

	UClass() = default;

	EClassFlags ClassFlags = CLASS_None;
	FName ClassConfigName;
	ClassConstructorType ClassConstructor = nullptr;
	// C++ name with its prefix letter, e.g. "AQLXGameModeBaseEx".
	FString CppName;
	TArray<FImplementedInterface> Interfaces;

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }
	bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
	FName GetConfigName() const { return ClassConfigName; }

	// The class default object, created (with its config loaded) on first use.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true);
	template <typename T>
	T* GetDefaultObject()
	{
		return static_cast<T*>(GetDefaultObject(true));
	}
	UObject* GetDefaultObjectIfExists() const { return ClassDefaultObject; }

	void AddFunctionToFunctionMap(UFunction* Function, FName Name);
	UFunction* FindFunctionByName(FName Name, bool bIncludeSuper = true) const;
	const TMap<FName, UFunction*>& GetFunctionMap() const { return FuncMap; }
	// True when this class itself (not only a super class) registers the function.
	bool DeclaresFunction(FName Name) const { return FuncMap.Contains(Name); }

	bool ImplementsInterface(const UClass* SomeInterface) const;
	// Offset from the object to its native interface, or INDEX_NONE.
	int32 GetInterfaceOffset(const UClass* SomeInterface) const;

	void Link() override;
	void* GetClassDefaultMemory() const { return ClassDefaultObject; }

private:
	friend struct FObjectSystemAccess;
	UObject* ClassDefaultObject = nullptr;
	TMap<FName, UFunction*> FuncMap;
};

namespace UEnumCppForm
{
	enum Type
	{
		Regular,
		Namespaced,
		EnumClass,
	};
}

class UEnum : public UField
{
	DECLARE_CLASS_BODY(UEnum, UField)
public:
	UEnum() = default;

	UEnumCppForm::Type CppForm = UEnumCppForm::EnumClass;
	FString CppType;

	// Adds the entries and the trailing "<Enum>_MAX".
	void SetEnums(const TArray<TPair<FString, int64>>& ShortNamesAndValues);
	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	FName GetNameByValue(int64 Value) const;
	// Short names, without "Type::".
	FString GetNameStringByIndex(int32 Index) const;
	FString GetNameStringByValue(int64 Value) const;
	FText GetDisplayNameTextByValue(int64 Value) const { return FText::FromString(GetNameStringByValue(Value)); }
	FText GetDisplayNameTextByIndex(int32 Index) const { return FText::FromString(GetNameStringByIndex(Index)); }
	int64 GetValueByIndex(int32 Index) const;
	// Accepts the short or the full name; INDEX_NONE when unknown.
	int64 GetValueByName(FName Name) const;
	int64 GetValueByNameString(const FString& Name) const;
	int32 GetIndexByName(FName Name) const;
	int32 GetIndexByValue(int64 Value) const;
	bool IsValidEnumValue(int64 Value) const;
	bool IsValidEnumName(FName Name) const { return GetIndexByName(Name) != INDEX_NONE; }
	int64 GetMaxEnumValue() const;
	// "Debug" from "EQlxLogLevel::Debug".
	static FString GetShortName(const FString& FullName);

private:
	TArray<TPair<FName, int64>> Names;
};

class UPackage : public UObject
{
	DECLARE_CLASS_BODY(UPackage, UObject)
public:
	UPackage() = default;
};

// Reflection class of an interface.
class UInterface : public UObject
{
	DECLARE_CLASS_BODY(UInterface, UObject)
public:
	UInterface() = default;
};

// Native side of an interface: the class named I<Name> beside U<Name>.
class IInterface
{
public:
	virtual ~IInterface() = default;
};

template <typename T>
UEnum* StaticEnum();

template <typename T>
struct TIsReflectedEnum : std::false_type
{
};

template <typename T>
struct TBaseStructure;

// Declares, in a header, that an enum has reflection.
#define QLX_DECLARE_ENUM(TEnum)                                     \
	template <>                                                     \
	UEnum* StaticEnum<TEnum>();                                     \
	template <>                                                     \
	struct TIsReflectedEnum<TEnum> : std::true_type                 \
	{                                                               \
	};
