/*
 * Describes reflected values at run time, so that code can copy, compare, print, parse, serialize
 * and trace a value without knowing its C++ type. A property pairs a place in a container with
 * operations on the bytes there: the container-level wrappers add the offset, then call the
 * virtual value operations. Concrete kinds do the work themselves, hand it to their struct or
 * underlying number, or call function pointers made where the container's C++ type was known.
 * Storage is raw memory, so a value has to be initialised before it is copied into, and destroyed
 * before its storage goes.
 */
#pragma once

#include "UObject/Class.h"

class FOutputDevice;
class FReferenceCollector;

// Identity of a C++ type, to check calls by name against parameters.
template <typename T>
inline const void* QLXCppTypeId()
{
	// Each instantiation has a static of its own, so the address identifies T: int32 and uint32
	// get different ids although they have the same size. The value of Tag is not read.
	static const char Tag = 0;
	return &Tag;
}

// What a property holds, fixed when it is made. Each concrete property class
// has one kind; code that treats kinds differently switches on GetKind().
enum class EPropertyKind : uint8
{
	// The order matters. IsNumericKind tests the run from Int8 to Double and IsObjectKind the run
	// from Object to SoftClass, so a kind added inside a run joins that group and one added
	// outside does not.
	Bool,
	Int8,
	Int16,
	Int,
	Int64,
	Byte,
	UInt16,
	UInt32,
	UInt64,
	Float,
	Double,
	Enum,
	Str,
	Name,
	Text,
	Object,
	Class,
	WeakObject,
	SoftObject,
	SoftClass,
	Interface,
	Struct,
	Array,
	Set,
	Map,
	Delegate,
	MulticastDelegate,
};

// Numbers (FNumericProperty): the integers, Byte (with or without an enum), Float and Double.
constexpr bool IsNumericKind(EPropertyKind Kind) { return Kind >= EPropertyKind::Int8 && Kind <= EPropertyKind::Double; }
// Bool and Enum stand just outside the numeric run, so both give false here even though an enum is
// stored as an integer. Code that wants the number behind an enum goes through
// FEnumProperty::GetUnderlyingProperty.
constexpr bool IsIntegerKind(EPropertyKind Kind) { return IsNumericKind(Kind) && Kind != EPropertyKind::Float && Kind != EPropertyKind::Double; }
// The kinds are named one by one, so this test does not depend on their order. Enum gives false
// whatever the sign of its underlying type.
constexpr bool IsUnsignedKind(EPropertyKind Kind)
{
	return Kind == EPropertyKind::Byte || Kind == EPropertyKind::UInt16 || Kind == EPropertyKind::UInt32 || Kind == EPropertyKind::UInt64;
}
// References to objects (FObjectPropertyBase): Object, Class, WeakObject, SoftObject, SoftClass.
constexpr bool IsObjectKind(EPropertyKind Kind) { return Kind >= EPropertyKind::Object && Kind <= EPropertyKind::SoftClass; }
constexpr bool IsStringKind(EPropertyKind Kind) { return Kind == EPropertyKind::Str || Kind == EPropertyKind::Name || Kind == EPropertyKind::Text; }
constexpr bool IsContainerKind(EPropertyKind Kind) { return Kind == EPropertyKind::Array || Kind == EPropertyKind::Set || Kind == EPropertyKind::Map; }
constexpr bool IsDelegateKind(EPropertyKind Kind) { return Kind == EPropertyKind::Delegate || Kind == EPropertyKind::MulticastDelegate; }
const TCHAR* LexToString(EPropertyKind Kind);

// A reflected member of a struct, class or function: name, place and flags,
// and the operations every subsystem walks (copy, compare, text, bytes, GC).
class FProperty
{
public:
	// InSize and InAlign describe a single element. Owner, the C++ type id and ArrayDim are not
	// arguments: they start as null, null and 1 and are set afterwards where needed.
	FProperty(EPropertyKind InKind, FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags)
		: NamePrivate(InName), Offset_Internal(InOffset), ElementSize(InSize), Alignment(InAlign), PropertyFlags(InFlags), KindPrivate(InKind)
	{
	}
	virtual ~FProperty() = default;
	FProperty(const FProperty&) = delete;
	FProperty& operator=(const FProperty&) = delete;

	EPropertyKind GetKind() const { return KindPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	void SetOffset_Internal(int32 InOffset) { Offset_Internal = InOffset; }
	// Bytes taken by the whole member, whereas GetElementSize covers one element: an int32 member
	// with ArrayDim 4 gives 4 * 4 = 16.
	int32 GetSize() const { return ElementSize * ArrayDim; }
	int32 GetElementSize() const { return ElementSize; }
	int32 GetMinAlignment() const { return Alignment; }
	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// With an empty mask this returns false, while HasAllPropertyFlags returns true, since no flag
	// is asked for and none is absent.
	bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }
	void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }
	UStruct* GetOwnerStruct() const { return Owner; }
	UClass* GetOwnerClass() const;
	void SetOwner(UStruct* InOwner) { Owner = InOwner; }

	// Finds the value from the container's address: with offset 16, element size 4 and index 2 the
	// result is Container + 16 + 8. Container must not be null and ArrayIndex must be below
	// ArrayDim, as neither is tested. The container is whatever the offset was measured from: an
	// object, a struct, a parameter block or a map pair.
	template <typename T = void>
	T* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<T*>(static_cast<uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename T = void>
	const T* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const T*>(static_cast<const uint8*>(Container) + Offset_Internal + ElementSize * ArrayIndex);
	}
	// Exact match only, with no conversions or base classes. A property whose id was never set
	// holds null, which equals no type's id, so the answer is false for every T. FFrame depends on
	// this test before it copies an argument into a native variable or hands out a typed reference
	// to it.
	template <typename T>
	bool IsCppType() const
	{
		return CppTypeId == QLXCppTypeId<T>();
	}
	const void* GetCppTypeId() const { return CppTypeId; }
	// TProperty calls this itself. The FStructProperty constructor knows its size but not its C++
	// type, so a struct parameter needs the id set separately before typed reads can match it.
	void SetCppTypeId(const void* Id) { CppTypeId = Id; }

	// Name of the kind, as tagged data records it ("IntProperty", "StrProperty", ...).
	virtual FName GetID() const = 0;
	virtual FString GetCPPType() const = 0;

	// Value operations; Value points at the value, not the container.
	virtual void InitializeValue(void* Value) const = 0;
	// Ends the value's lifetime but leaves the storage in place. The bytes are raw again and need
	// InitializeValue before they are used as a value.
	virtual void DestroyValue(void* Value) const = 0;
	// Dest must already hold an initialised value, because kinds built on TProperty assign rather
	// than construct. Assigning an FString over raw memory would treat stray bytes as its old
	// buffer.
	virtual void CopyCompleteValue(void* Dest, const void* Src) const = 0;
	// B may be null, meaning there is no value to compare with; TProperty then compares A with a
	// default-constructed value.
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
								UObject* ExportRootScope = nullptr) const = 0;
	// Reads a value from text; returns where reading stopped, or nullptr when the text is not a value of this kind.
	virtual const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const = 0;
	// One function both loads and saves, since the archive decides the direction. Value must
	// therefore be initialised even when it is about to be overwritten.
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const = 0;
	// Belongs with CollectReferences: this answers for the type, so that a walk can pass over
	// plain data, and the other visits the references in one value. A kind that keeps objects
	// alive has to override both. The weak, soft and delegate kinds keep these defaults, so they
	// report nothing to the collector.
	virtual bool ContainsObjectReference() const { return false; }
	virtual void CollectReferences(void* /*Value*/, FReferenceCollector& /*Collector*/) const {}

	// The wrappers without an index argument pass the address of element 0. For a later element of
	// a fixed array, take its address from ContainerPtrToValuePtr with an index and call the value
	// operation on it.
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr(Container)); }
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		CopyCompleteValue(ContainerPtrToValuePtr(Dest), ContainerPtrToValuePtr(Src));
	}
	bool Identical_InContainer(const void* A, const void* B, uint32 PortFlags = 0) const
	{
		// A null B is passed on as null. Adding the offset to it would give a pointer that is not
		// null and points at nothing, and the value operation could no longer tell that there is
		// no default.
		return Identical(ContainerPtrToValuePtr(A), B ? ContainerPtrToValuePtr(B) : nullptr, PortFlags);
	}
	void ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags) const
	{
		// Delta is the container of defaults and may be null. Data and Delta are read at the same
		// Index, so element 2 is set against the default of element 2.
		ExportTextItem(ValueStr, ContainerPtrToValuePtr(Data, Index), Delta ? ContainerPtrToValuePtr(Delta, Index) : nullptr, Parent, PortFlags);
	}
	// Returns what ImportText returns: where reading stopped, or nullptr on failure. No error
	// device is passed, so the null result is the caller's only sign that the text was refused.
	const TCHAR* ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* Owner, int32 PortFlags = 0) const
	{
		return ImportText(Buffer, ContainerPtrToValuePtr(Container), PortFlags, Owner);
	}
	bool ShouldSerializeValue(FArchive& Ar) const;

	// Replication, declared in registration blocks.
	ELifetimeCondition RepCondition = COND_None;
	ELifetimeRepNotifyCondition RepNotifyCondition = REPNOTIFY_OnChanged;
	FName RepNotifyFunc;
	// Number of elements when the member is a fixed C array, 1 otherwise. ElementSize and
	// Alignment stay those of one element.
	int32 ArrayDim = 1;

protected:
	FName NamePrivate;
	// Bytes from the start of the container. For the key and value properties of a map the
	// container is the pair, not the map or the object that holds it.
	int32 Offset_Internal;
	int32 ElementSize;
	int32 Alignment;
	EPropertyFlags PropertyFlags;
	UStruct* Owner = nullptr;
	const void* CppTypeId = nullptr;
	EPropertyKind KindPrivate;
};

using UProperty = FProperty;

// Matches derived classes too: CastField<FObjectProperty> accepts an FClassProperty. Compare
// GetKind() where exactly one kind is meant. Null in gives null out.
template <typename T>
T* CastField(FProperty* Field)
{
	return dynamic_cast<T*>(Field);
}
template <typename T>
const T* CastField(const FProperty* Field)
{
	return dynamic_cast<const T*>(Field);
}
// A null Field fails the check as well, because casting null yields null. Use CastField where
// another kind or no property at all is a normal case.
template <typename T>
T* CastFieldChecked(FProperty* Field)
{
	T* Result = dynamic_cast<T*>(Field);
	check(Result);
	return Result;
}

// Value operations of a C++ type that needs nothing special.
template <typename T, typename Base = FProperty>
class TProperty : public Base
{
public:
	using TCppType = T;
	// Size, alignment and type id all come from T, so they cannot disagree with one another.
	TProperty(EPropertyKind InKind, FName InName, int32 InOffset, EPropertyFlags InFlags) : Base(InKind, InName, InOffset, sizeof(T), alignof(T), InFlags)
	{
		// Base is a template parameter, so the member is found only when the name is looked up
		// through this.
		this->SetCppTypeId(QLXCppTypeId<T>());
	}

	// The parentheses value-initialise, so a number starts at zero and a pointer at null instead
	// of holding whatever was in the storage.
	void InitializeValue(void* Value) const override { new (Value) T(); }
	void DestroyValue(void* Value) const override { static_cast<T*>(Value)->~T(); }
	void CopyCompleteValue(void* Dest, const void* Src) const override
	{
		// Copying a value onto itself is skipped, so the assignment operator of T never has to
		// cope with that case here.
		if (Dest != Src) *static_cast<T*>(Dest) = *static_cast<const T*>(Src);
	}
	bool Identical(const void* A, const void* B, uint32 = 0) const override
	{
		// Stands in for a null B: an int32 of 0 counts as identical to no default and 5 does not.
		// The comparison is T's own ==, so a float holding NaN is not identical even to itself.
		const T Default{};
		return *static_cast<const T*>(A) == (B ? *static_cast<const T*>(B) : Default);
	}
	// The static accessors take the address of the value itself and add no offset. It must point
	// at a live T; the _InContainer forms are the ones that start from a container.
	static T& GetPropertyValue(void* Value) { return *static_cast<T*>(Value); }
	static const T& GetPropertyValue(const void* Value) { return *static_cast<const T*>(Value); }
	static void SetPropertyValue(void* Value, const T& NewValue) { *static_cast<T*>(Value) = NewValue; }
	T GetPropertyValue_InContainer(const void* Container, int32 Index = 0) const
	{
		return *this->template ContainerPtrToValuePtr<T>(Container, Index);
	}
	void SetPropertyValue_InContainer(void* Container, const T& NewValue, int32 Index = 0) const
	{
		*this->template ContainerPtrToValuePtr<T>(Container, Index) = NewValue;
	}
};

// Lets code read and write a number without knowing its width or sign, by way of int64, uint64 or
// double. FEnumProperty is not one of these, but the property underneath it is.
class FNumericProperty : public FProperty
{
public:
	using FProperty::FProperty;
	virtual bool IsFloatingPoint() const { return false; }
	virtual bool IsInteger() const { return true; }
	// Only FByteProperty overrides this here, so IsEnum is about bytes that carry an enum. An
	// FEnumProperty has to be recognised by its own kind.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	// Stores Value in the property's type; out-of-range values are clamped.
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	// Separate from the int64 form because a value above the int64 maximum would turn negative on
	// the way in and be clamped at the wrong end. A plain int converts equally well to both types,
	// so such an argument needs a cast to choose one.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const = 0;
};

// Takes FNumericProperty as the base of TProperty, which puts the value operations and the numeric
// interface in one line of inheritance, with a single FProperty underneath.
template <typename T>
class TNumericProperty : public TProperty<T, FNumericProperty>
{
public:
	using TProperty<T, FNumericProperty>::TProperty;
	bool IsFloatingPoint() const override { return std::is_floating_point_v<T>; }
	bool IsInteger() const override { return std::is_integral_v<T>; }
	int64 GetSignedIntPropertyValue(const void* Data) const override;
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override;
	// A double holds whole numbers exactly only up to 2^53. An int64 of 9007199254740993 comes
	// back as 9007199254740992, so use the integer getters when IsInteger() is true.
	double GetFloatingPointPropertyValue(const void* Data) const override { return static_cast<double>(*static_cast<const T*>(Data)); }
	void SetIntPropertyValue(void* Data, int64 Value) const override;
	void SetIntPropertyValue(void* Data, uint64 Value) const override;
	void SetFloatingPointPropertyValue(void* Data, double Value) const override;
	FString GetNumericPropertyValueToString(const void* Data) const override;
	void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const override;
	FString GetCPPType() const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
};

// Stamps out a property class for one number type. GetID drops the first letter of the class name
// by taking the address of its second character, so FIntProperty reports IntProperty. Renaming a
// class would therefore change the name that tagged data records.
#define QLX_NUMERIC_PROPERTY(Name, Type, Kind)                                                               \
	class Name : public TNumericProperty<Type>                                                               \
	{                                                                                                        \
	public:                                                                                                  \
		Name(FName InName, int32 InOffset, EPropertyFlags InFlags)                                           \
			: TNumericProperty<Type>(EPropertyKind::Kind, InName, InOffset, InFlags)                          \
		{                                                                                                    \
		}                                                                                                    \
		FName GetID() const override { return FName(&TEXT(#Name)[1]); }                                       \
	};

// The type and the kind on a line must agree, as nothing checks one against the other: the type
// sets size and arithmetic, and the kind steers code that switches on GetKind(). Byte is absent
// because its class carries an enum and is written out below.
QLX_NUMERIC_PROPERTY(FInt8Property, int8, Int8)
QLX_NUMERIC_PROPERTY(FInt16Property, int16, Int16)
QLX_NUMERIC_PROPERTY(FIntProperty, int32, Int)
QLX_NUMERIC_PROPERTY(FInt64Property, int64, Int64)
QLX_NUMERIC_PROPERTY(FUInt16Property, uint16, UInt16)
QLX_NUMERIC_PROPERTY(FUInt32Property, uint32, UInt32)
QLX_NUMERIC_PROPERTY(FUInt64Property, uint64, UInt64)
QLX_NUMERIC_PROPERTY(FFloatProperty, float, Float)
QLX_NUMERIC_PROPERTY(FDoubleProperty, double, Double)
#undef QLX_NUMERIC_PROPERTY

// uint8, optionally carrying an enum (TEnumAsByte and old-style enums).
class FByteProperty : public TNumericProperty<uint8>
{
public:
	FByteProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum = nullptr)
		: TNumericProperty<uint8>(EPropertyKind::Byte, InName, InOffset, InFlags), Enum(InEnum)
	{
	}
	FName GetID() const override { return FName(TEXT("ByteProperty")); }
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	FString GetCPPType() const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	// Null for a plain number, in which case IsEnum() is false. The kind is Byte either way, so
	// GetKind() alone does not tell the two apart.
	UEnum* Enum;
};

// Describes a whole bool, read and written through a bool pointer. A bit-field member has no
// address of its own and cannot be described this way. Bool is also outside the numeric family, so
// CastField<FNumericProperty> gives null for it.
class FBoolProperty : public TProperty<bool>
{
public:
	FBoolProperty(FName InName, int32 InOffset, EPropertyFlags InFlags) : TProperty(EPropertyKind::Bool, InName, InOffset, InFlags) {}
	FName GetID() const override { return FName(TEXT("BoolProperty")); }
	FString GetCPPType() const override { return FString(TEXT("bool")); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
};

// An enum stored in its underlying integer type.
class FEnumProperty : public FProperty
{
public:
	// InUnderlying must not be null, as the value operations below call it untested. P_GET_ENUM
	// asks for the enum's own C++ type, so the id set on this property has to be that of the enum
	// and not of its underlying integer.
	FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlying);
	~FEnumProperty() override;
	FName GetID() const override { return FName(TEXT("EnumProperty")); }
	FString GetCPPType() const override;
	UEnum* GetEnum() const { return Enum; }
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	// The underlying property gets the address of the value directly, so its own offset plays no
	// part. An enum therefore starts at 0, whether or not an enumerator has that value.
	void InitializeValue(void* Value) const override { UnderlyingProp->InitializeValue(Value); }
	// The stored value is an integer, which has nothing to release.
	void DestroyValue(void*) const override {}
	void CopyCompleteValue(void* Dest, const void* Src) const override { UnderlyingProp->CopyCompleteValue(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override { return UnderlyingProp->Identical(A, B, PortFlags); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	// Binary data holds the underlying number, so renumbering enumerators changes what saved bytes
	// mean. Text goes through the overrides above instead.
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override { UnderlyingProp->SerializeItem(Ar, Value, Defaults); }

private:
	UEnum* Enum;
	FNumericProperty* UnderlyingProp;
};

class FStrProperty : public TProperty<FString>
{
public:
	FStrProperty(FName InName, int32 InOffset, EPropertyFlags InFlags) : TProperty(EPropertyKind::Str, InName, InOffset, InFlags) {}
	FName GetID() const override { return FName(TEXT("StrProperty")); }
	FString GetCPPType() const override { return FString(TEXT("FString")); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	// Defaults is ignored: the full string goes through the archive even when it equals the
	// default. The name and text kinds below do the same.
	void SerializeItem(FArchive& Ar, void* Value, const void* /*Defaults*/ = nullptr) const override { Ar << *static_cast<FString*>(Value); }
	// Config and struct text compare exactly, not without regard to case.
	bool Identical(const void* A, const void* B, uint32 = 0) const override;
};

class FNameProperty : public TProperty<FName>
{
public:
	FNameProperty(FName InName, int32 InOffset, EPropertyFlags InFlags) : TProperty(EPropertyKind::Name, InName, InOffset, InFlags) {}
	FName GetID() const override { return FName(TEXT("NameProperty")); }
	FString GetCPPType() const override { return FString(TEXT("FName")); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* /*Defaults*/ = nullptr) const override { Ar << *static_cast<FName*>(Value); }
};

class FTextProperty : public TProperty<FText>
{
public:
	FTextProperty(FName InName, int32 InOffset, EPropertyFlags InFlags) : TProperty(EPropertyKind::Text, InName, InOffset, InFlags) {}
	FName GetID() const override { return FName(TEXT("TextProperty")); }
	FString GetCPPType() const override { return FString(TEXT("FText")); }
	bool Identical(const void* A, const void* B, uint32 = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* /*Defaults*/ = nullptr) const override { Ar << *static_cast<FText*>(Value); }
};

class FStructProperty : public FProperty
{
public:
	// Size and alignment are passed in because the C++ type is not known here. InStruct must not
	// be null: the type name, the value operations and the reference walk all go through it
	// without a test.
	FStructProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UScriptStruct* InStruct, int32 InSize, int32 InAlign)
		: FProperty(EPropertyKind::Struct, InName, InOffset, InSize, InAlign, InFlags), Struct(InStruct)
	{
	}
	FName GetID() const override { return FName(TEXT("StructProperty")); }
	FString GetCPPType() const override { return Struct->CppName; }
	void InitializeValue(void* Value) const override { Struct->InitializeStruct(Value); }
	void DestroyValue(void* Value) const override { Struct->DestroyStruct(Value); }
	void CopyCompleteValue(void* Dest, const void* Src) const override { Struct->CopyScriptStruct(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	// Network archives use the struct's net serializer when it has one.
	void SerializeItem(FArchive& Ar, void* Value, const void* /*Defaults*/ = nullptr) const override
	{
		if (Ar.IsNetArchive())
			Struct->NetSerializeItem(Ar, Value);
		else
			Struct->SerializeBin(Ar, Value);
	}
	bool ContainsObjectReference() const override { return Struct->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override { Struct->CollectReferences(Value, Collector); }

	UScriptStruct* Struct;
};

// Reference to a UObject. The kinds below differ in how they hold it.
class FObjectPropertyBase : public FProperty
{
public:
	FObjectPropertyBase(EPropertyKind InKind, FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags, UClass* InClass)
		: FProperty(InKind, InName, InOffset, InSize, InAlign, InFlags), PropertyClass(InClass)
	{
	}
	// This pair hides how a reference is stored, so shared code can handle raw, weak and soft
	// references alike. FFrame::StepCompiledInObject reads through it, so an argument of each of
	// these kinds arrives as a plain object pointer.
	virtual UObject* GetObjectPropertyValue(const void* Value) const = 0;
	// The raw-pointer kind stores Object as it is, without looking at its class. A caller that
	// cannot vouch for the object tests it against GetRequiredClass() first.
	virtual void SetObjectPropertyValue(void* Value, UObject* Object) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* Container, int32 Index = 0) const
	{
		return GetObjectPropertyValue(ContainerPtrToValuePtr(Container, Index));
	}
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Object, int32 Index = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr(Container, Index), Object);
	}
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// The class an assigned object must be of.
	virtual UClass* GetRequiredClass() const { return PropertyClass; }

	UClass* PropertyClass;
};

// Holds a bare UObject pointer. Copying and destroying need no bookkeeping because references are
// not counted: the collector learns of them through CollectReferences, and that report is what
// keeps the target alive.
class FObjectProperty : public FObjectPropertyBase
{
public:
	FObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
		: FObjectProperty(EPropertyKind::Object, InName, InOffset, InFlags, InClass)
	{
	}
	FName GetID() const override { return FName(TEXT("ObjectProperty")); }
	FString GetCPPType() const override;
	void InitializeValue(void* Value) const override { *static_cast<UObject**>(Value) = nullptr; }
	void DestroyValue(void*) const override {}
	void CopyCompleteValue(void* Dest, const void* Src) const override { *static_cast<UObject**>(Dest) = *static_cast<UObject* const*>(Src); }
	UObject* GetObjectPropertyValue(const void* Value) const override { return *static_cast<UObject* const*>(Value); }
	void SetObjectPropertyValue(void* Value, UObject* Object) const override { *static_cast<UObject**>(Value) = Object; }
	bool ContainsObjectReference() const override { return true; }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;

protected:
	// For derived kinds that store the same pointer but report a kind of their own, as
	// FClassProperty does. The public constructor delegates here with Object.
	FObjectProperty(EPropertyKind InKind, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
		: FObjectPropertyBase(InKind, InName, InOffset, sizeof(UObject*), alignof(UObject*), InFlags, InClass)
	{
	}
};

class FClassProperty : public FObjectProperty
{
public:
	FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);
	FName GetID() const override { return FName(TEXT("ClassProperty")); }
	FString GetCPPType() const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// The class that a stored class must be or derive from. GetRequiredClass() is not overridden
	// and returns PropertyClass, which is about the stored object itself, so a check on a class
	// value has to look here too.
	UClass* MetaClass;
};

// Storage is a weak pointer rather than a bare one, hence its own initialise, destroy and copy. It
// reports nothing to the collector, so the object may go away while the property still refers to
// it, and the getter can then return null.
class FWeakObjectProperty : public FObjectPropertyBase
{
public:
	FWeakObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass);
	FName GetID() const override { return FName(TEXT("WeakObjectProperty")); }
	FString GetCPPType() const override;
	void InitializeValue(void* Value) const override;
	void DestroyValue(void* Value) const override;
	void CopyCompleteValue(void* Dest, const void* Src) const override;
	UObject* GetObjectPropertyValue(const void* Value) const override;
	void SetObjectPropertyValue(void* Value, UObject* Object) const override;
};

// Refers to an object by path, so the reference can be set while its object is not loaded. A null
// from GetObjectPropertyValue thus does not mean an empty reference. Comparison, text and
// serialization are overridden because the base versions are shared with kinds that hold a loaded
// object.
class FSoftObjectProperty : public FObjectPropertyBase
{
public:
	FSoftObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass);
	FName GetID() const override { return FName(TEXT("SoftObjectProperty")); }
	FString GetCPPType() const override;
	void InitializeValue(void* Value) const override;
	void DestroyValue(void* Value) const override;
	void CopyCompleteValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	UObject* GetObjectPropertyValue(const void* Value) const override;
	void SetObjectPropertyValue(void* Value, UObject* Object) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;

protected:
	FSoftObjectProperty(EPropertyKind InKind, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass);
};

class FSoftClassProperty : public FSoftObjectProperty
{
public:
	FSoftClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass);
	FName GetID() const override { return FName(TEXT("SoftClassProperty")); }
	FString GetCPPType() const override;
	UClass* MetaClass;
};

// Not an FObjectPropertyBase, although it refers to an object: IsObjectKind is false for it and
// StepCompiledInObject returns null. Code that handles object references has to treat this kind
// separately. It does report to the collector, so it keeps its object alive.
class FInterfaceProperty : public FProperty
{
public:
	FInterfaceProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass);
	FName GetID() const override { return FName(TEXT("InterfaceProperty")); }
	FString GetCPPType() const override;
	void InitializeValue(void* Value) const override;
	void DestroyValue(void* Value) const override;
	void CopyCompleteValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	bool ContainsObjectReference() const override { return true; }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	UClass* InterfaceClass;
};

// Typed operations of a container, made where the C++ type is known.
struct FContainerOps
{
	// A null entry means the operation does not apply, and the script helpers call without
	// testing. Arrays need Num, Empty, Resize, GetElement and RemoveAt; sets need Num, Empty,
	// GetValue and AddElement; maps need Num, Empty, GetValue and AddPair.
	int32 (*Num)(const void* Value) = nullptr;
	void (*Empty)(void* Value) = nullptr;
	// Arrays: resize (new elements default-constructed) and element address.
	void (*Resize)(void* Value, int32 NewNum) = nullptr;
	// The address is good only until the array grows or shrinks, since its elements may then move.
	// Fetch it again after Resize or RemoveAt.
	void* (*GetElement)(void* Value, int32 Index) = nullptr;
	// Sets and maps: element (pair) address by position in insertion order.
	void* (*GetValue)(void* Value, int32 Index) = nullptr;
	// Sets: adds a copy, replacing an equal element. Maps: adds or replaces.
	void (*AddElement)(void* Value, const void* Element) = nullptr;
	void (*AddPair)(void* Value, const void* Key, const void* MapValue) = nullptr;
	void (*RemoveAt)(void* Value, int32 Index) = nullptr;
};

class FArrayProperty : public FProperty
{
public:
	// The class is not a template, so whatever depends on the element type comes in as function
	// pointers. InConstruct, InDestruct and InCopy are called untested and must all be given.
	// InSize and InAlign are those of the array object, not of its elements.
	FArrayProperty(FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags, FProperty* InInner, FContainerOps InOps,
				   void (*InConstruct)(void*), void (*InDestruct)(void*), void (*InCopy)(void*, const void*));
	~FArrayProperty() override;
	FName GetID() const override { return FName(TEXT("ArrayProperty")); }
	FString GetCPPType() const override;
	void InitializeValue(void* Value) const override { Construct(Value); }
	void DestroyValue(void* Value) const override { Destruct(Value); }
	void CopyCompleteValue(void* Dest, const void* Src) const override
	{
		if (Dest != Src) Copy(Dest, Src);
	}
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// The array's own storage does not count, only what its elements can hold: an array of int32
	// can be skipped by a reference walk however long it is.
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;

	FProperty* Inner;
	FContainerOps Ops;

private:
	void (*Construct)(void*);
	void (*Destruct)(void*);
	void (*Copy)(void*, const void*);
};

class FSetProperty : public FProperty
{
public:
	FSetProperty(FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags, FProperty* InElement, FContainerOps InOps,
				 void (*InConstruct)(void*), void (*InDestruct)(void*), void (*InCopy)(void*, const void*));
	~FSetProperty() override;
	FName GetID() const override { return FName(TEXT("SetProperty")); }
	FString GetCPPType() const override;
	void InitializeValue(void* Value) const override { Construct(Value); }
	void DestroyValue(void* Value) const override { Destruct(Value); }
	void CopyCompleteValue(void* Dest, const void* Src) const override
	{
		// A copy that empties Dest before reading Src would lose the elements if both were the
		// same set.
		if (Dest != Src) Copy(Dest, Src);
	}
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;

	FProperty* ElementProp;
	FContainerOps Ops;

private:
	void (*Construct)(void*);
	void (*Destruct)(void*);
	void (*Copy)(void*, const void*);
};

// Keys and values live in pairs; KeyProp and ValueProp offsets are within a pair.
class FMapProperty : public FProperty
{
public:
	// InKey and InValue must carry offsets within the pair. With an int32 key and a double aligned
	// to 8, these are 0 and 8; offsets measured from the owning object would lead every pair
	// access astray.
	FMapProperty(FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags, FProperty* InKey, FProperty* InValue,
				 FContainerOps InOps, void (*InConstruct)(void*), void (*InDestruct)(void*), void (*InCopy)(void*, const void*));
	~FMapProperty() override;
	FName GetID() const override { return FName(TEXT("MapProperty")); }
	FString GetCPPType() const override;
	void InitializeValue(void* Value) const override { Construct(Value); }
	void DestroyValue(void* Value) const override { Destruct(Value); }
	void CopyCompleteValue(void* Dest, const void* Src) const override
	{
		if (Dest != Src) Copy(Dest, Src);
	}
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	// One side is enough: a map from int32 to objects still has to be walked for the sake of its
	// values.
	bool ContainsObjectReference() const override { return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;

	FProperty* KeyProp;
	FProperty* ValueProp;
	FContainerOps Ops;

private:
	void (*Construct)(void*);
	void (*Destruct)(void*);
	void (*Copy)(void*, const void*);
};

// Keeps the default answers about references, so being bound here does not keep an object alive.
// The multicast kind below behaves the same way.
class FDelegateProperty : public FProperty
{
public:
	FDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature);
	FName GetID() const override { return FName(TEXT("DelegateProperty")); }
	FString GetCPPType() const override { return FString(TEXT("FScriptDelegate")); }
	void InitializeValue(void* Value) const override;
	void DestroyValue(void* Value) const override;
	void CopyCompleteValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	UFunction* SignatureFunction;
};

class FMulticastDelegateProperty : public FProperty
{
public:
	FMulticastDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature);
	// The id does not follow the class name as it does for numbers. Code that matches kinds by
	// recorded name has to use this spelling, with Inline in it.
	FName GetID() const override { return FName(TEXT("MulticastInlineDelegateProperty")); }
	FString GetCPPType() const override { return FString(TEXT("FMulticastScriptDelegate")); }
	void InitializeValue(void* Value) const override;
	void DestroyValue(void* Value) const override;
	void CopyCompleteValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
						UObject* ExportRootScope = nullptr) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText = nullptr) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	UFunction* SignatureFunction;
};
using FMulticastInlineDelegateProperty = FMulticastDelegateProperty;

// An owned value of a property, or a key-value pair of a map: storage of its
// own (inline when small, aligned for any property type), initialised when
// made and destroyed with it.
class FScratchValue
{
public:
	// Keeps the pointer to the property and uses it again in Reset and on destruction, so the
	// property must outlive this value.
	explicit FScratchValue(const FProperty* InProperty);
	enum EPairOf
	{
		// Tells the two constructors apart. A map property is itself an FProperty, so
		// FScratchValue(Map) makes an entire empty map, while FScratchValue(PairOf, Map) makes one
		// key and one value.
		PairOf
	};
	// A pair laid out as the map holds it; GetKey and GetValue address its halves.
	FScratchValue(EPairOf, const FMapProperty* Map);
	~FScratchValue();
	// Memory may point into this object's own Inline buffer. A copied pointer would refer to the
	// other object's buffer, and both would destroy the same value.
	FScratchValue(const FScratchValue&) = delete;
	FScratchValue& operator=(const FScratchValue&) = delete;

	void* Get() const { return Memory; }
	// Only for a pair, where First's offset is within the pair. For a single property the value
	// starts at Memory itself, and adding the property's offset, say 16, would point past its
	// start. Use Get() there.
	void* GetKey() const { return First->ContainerPtrToValuePtr(Memory); }
	// Second is null unless the pair constructor was used, so this must not be called on a single
	// value.
	void* GetValue() const { return Second->ContainerPtrToValuePtr(Memory); }
	// Destroys the value and makes a fresh one in the same storage.
	void Reset();

private:
	void Allocate(int32 Size, int32 Align);
	// Works on Memory, which starts as null, so Allocate has to come first.
	void Construct() const;
	void Destruct() const;
	static constexpr int32 InlineBytes = 256;
	// Aligned to 16, so a type that needs 32 cannot live here even if it is small enough.
	alignas(16) uint8 Inline[InlineBytes];
	void* Memory = nullptr;
	// The value, or the key of a pair; the value of a pair.
	const FProperty* First;
	const FProperty* Second = nullptr;
	int32 HeapAlignment = 0;
};

// Generic access to container values.
class FScriptArrayHelper
{
public:
	// A view that owns neither the property nor the array; both must outlive it. The const is cast
	// away so that one class serves reading and writing, which leaves it to a caller with a const
	// array to use only the reading methods.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
		: Property(InProperty), Array(const_cast<void*>(InArray))
	{
	}
	int32 Num() const { return Property->Ops.Num(Array); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// Returns null for an empty array, even for index 0. Otherwise Index goes through unchecked,
	// so test it with IsValidIndex first.
	uint8* GetRawPtr(int32 Index = 0) const { return Num() == 0 ? nullptr : static_cast<uint8*>(Property->Ops.GetElement(Array, Index)); }
	// A negative count is taken as 0, so Resize(-3) empties the array.
	void Resize(int32 NewNum) const { Property->Ops.Resize(Array, NewNum < 0 ? 0 : NewNum); }
	// Appends one default-constructed element and returns its index: with three elements present
	// it resizes to 4 and returns 3. Element pointers taken earlier may no longer be valid.
	int32 AddValue() const
	{
		const int32 Index = Num();
		Resize(Index + 1);
		return Index;
	}
	void EmptyValues() const { Property->Ops.Empty(Array); }
	void RemoveValues(int32 Index, int32 Count = 1) const
	{
		// Index stays the same because the later elements move down after each removal: taking 2
		// at index 1 from A, B, C, D removes B, then C, and leaves A, D. The range must lie within
		// the array.
		for (int32 i = 0; i < Count; ++i) Property->Ops.RemoveAt(Array, Index);
	}

private:
	const FArrayProperty* Property;
	void* Array;
};

class FScriptSetHelper
{
public:
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet) : Property(InProperty), Set(const_cast<void*>(InSet)) {}
	int32 Num() const { return Property->Ops.Num(Set); }
	// Treat the element as read-only. The set finds its elements by their value, so changing one
	// in place would leave it filed under the old value.
	uint8* GetElementPtr(int32 Index) const { return static_cast<uint8*>(Property->Ops.GetValue(Set, Index)); }
	void EmptyElements() const { Property->Ops.Empty(Set); }
	// Adds a copy of Element; an equal element already there is replaced.
	void AddElement(const void* Element) const { Property->Ops.AddElement(Set, Element); }

private:
	const FSetProperty* Property;
	void* Set;
};

class FScriptMapHelper
{
public:
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap) : Property(InProperty), Map(const_cast<void*>(InMap)) {}
	int32 Num() const { return Property->Ops.Num(Map); }
	uint8* GetPairPtr(int32 Index) const { return static_cast<uint8*>(Property->Ops.GetValue(Map, Index)); }
	// Keys are for reading only, for the same reason as set elements. To rename a key, build the
	// map again with AddPair.
	uint8* GetKeyPtr(int32 Index) const { return Property->KeyProp->ContainerPtrToValuePtr<uint8>(GetPairPtr(Index)); }
	// Values may be changed in place, since lookup does not depend on them. The address is that of
	// the pair plus ValueProp's offset within it.
	uint8* GetValuePtr(int32 Index) const { return Property->ValueProp->ContainerPtrToValuePtr<uint8>(GetPairPtr(Index)); }
	void EmptyValues() const { Property->Ops.Empty(Map); }
	// Adds or replaces the value of Key.
	void AddPair(const void* Key, const void* Value) const { Property->Ops.AddPair(Map, Key, Value); }

private:
	const FMapProperty* Property;
	void* Map;
};

// Iterates the properties of a struct, super properties first.
template <typename T = FProperty>
class TFieldIterator
{
public:
	// Walks the struct's own list through a pointer, without a copy. Struct must not be null, and
	// its property list must not change while the iterator is in use.
	explicit TFieldIterator(const UStruct* Struct, bool bIncludeSuper = true)
		: List(bIncludeSuper ? &Struct->GetProperties() : &Struct->GetOwnProperties())
	{
		// Moves to the first property of type T, so that the bool test and the dereference are
		// already right before the first increment.
		Advance();
	}
	explicit operator bool() const { return Index < List->Num(); }
	TFieldIterator& operator++()
	{
		// Steps off the current match first; Advance alone would stop on the same property again.
		++Index;
		Advance();
		return *this;
	}
	// The static cast is enough because Advance stops only where the dynamic cast to T succeeded.
	// Test the iterator before dereferencing, as Index equals the length of the list at the end.
	T* operator*() const { return static_cast<T*>((*List)[Index]); }
	T* operator->() const { return **this; }

private:
	// Skips properties that are not a T; derived classes count as matches. Over an int32, a string
	// and another int32, TFieldIterator<FIntProperty> visits indices 0 and 2.
	void Advance()
	{
		while (Index < List->Num() && !dynamic_cast<T*>((*List)[Index])) ++Index;
	}
	const TArray<FProperty*>* List;
	int32 Index = 0;
};

namespace EFieldIteratorFlags
{
	enum SuperClassFlags
	{
		// The values matter: these convert to the bIncludeSuper argument of TFieldIterator, where
		// 0 becomes false and 1 true.
		ExcludeSuper = 0,
		IncludeSuper = 1,
	};
}

// Parameters of a function, in order.
inline bool IsParameterProperty(const FProperty* P) { return P->HasAnyPropertyFlags(CPF_Parm); }
