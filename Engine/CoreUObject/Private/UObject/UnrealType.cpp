/*
 * Implements the reflected property types: how a value at a raw address is built, compared,
 * written as text, read back, serialized and reported to the garbage collector. ImportText returns
 * the position after the text it consumed, or null on failure. Containers work through their
 * element properties and pass PPF_Delimited down, so an element stops at its own comma or
 * parenthesis. FScratchValue holds one element or key/value pair while it is being read. On load,
 * container counts are checked against the bytes left, and object, class and interface references
 * of the wrong type become null.
 */
#include "ObjectSystem.h"
#include "PropertyText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

using namespace QLX::PropertyText;

namespace
{
	// Reads one bare token of a value (up to ',' or ')' when delimited).
	const TCHAR* ReadToken(const TCHAR* Buffer, int32 PortFlags, FString& Out)
	{
		Buffer = SkipWhitespace(Buffer);
		return ReadValueText(Buffer, Out, (PortFlags & PPF_Delimited) != 0);
	}

	// Tries an integer first, then a floating-point number, and the whole trimmed text must be
	// used up. Base 0 accepts "0x10" as 16 and "010" as 8. "3.7" gives 3, "-3.7" gives -3, and
	// "1e3" gives 1000. Out is written only on success.
	bool ParseSigned(const FString& Token, int64& Out)
	{
		const std::string Text = Token.TrimStartAndEnd().ToUtf8();
		if (Text.empty()) return false;
		char* End = nullptr;
		// strtoll reports overflow through errno, which it does not reset on success, so a stale
		// value would look like a failure.
		errno = 0;
		const long long Value = std::strtoll(Text.c_str(), &End, 0);
		if (End && *End == 0 && errno == 0)
		{
			Out = Value;
			return true;
		}
		// A number written with a fraction is truncated, as the engine's text import does.
		errno = 0;
		const double D = std::strtod(Text.c_str(), &End);
		// Infinity and NaN have no integer value and are refused.
		if (!End || *End != 0 || errno != 0 || !std::isfinite(D)) return false;
		// The limits are tested before the cast, because converting a double outside int64's range
		// is undefined. An integer too long for strtoll arrives here too and ends at the nearest
		// limit.
		Out = D <= -9.2233720368547758e18 ? std::numeric_limits<int64>::min() : D >= 9.2233720368547758e18 ? std::numeric_limits<int64>::max() : static_cast<int64>(D);
		return true;
	}

	bool ParseUnsigned(const FString& Token, uint64& Out)
	{
		const std::string Text = Token.TrimStartAndEnd().ToUtf8();
		if (Text.empty()) return false;
		// strtoull accepts a minus sign and wraps, turning "-1" into the largest uint64. Negative
		// text is therefore only checked for being a number and then stored as 0.
		if (Text[0] == '-')
		{
			int64 Signed = 0;
			if (!ParseSigned(Token, Signed)) return false;
			Out = 0;
			return true;
		}
		char* End = nullptr;
		errno = 0;
		const unsigned long long Value = std::strtoull(Text.c_str(), &End, 0);
		if (End && *End == 0 && errno == 0)
		{
			Out = Value;
			return true;
		}
		// Text with a fraction lands here: "7.9" gives 7.
		int64 Signed = 0;
		if (!ParseSigned(Token, Signed)) return false;
		Out = Signed < 0 ? 0 : static_cast<uint64>(Signed);
		return true;
	}

	// Unlike the integer parsers it does not look at errno or finiteness, so "inf" and "nan" are
	// accepted as strtod reads them.
	bool ParseDouble(const FString& Token, double& Out)
	{
		const std::string Text = Token.TrimStartAndEnd().ToUtf8();
		if (Text.empty()) return false;
		char* End = nullptr;
		const double Value = std::strtod(Text.c_str(), &End);
		if (!End || *End != 0) return false;
		Out = Value;
		return true;
	}

	// Saturates instead of wrapping: for uint8, 300 gives 255 and -5 gives 0. The unsigned branch
	// handles negatives first, so its cast to uint64 keeps the value.
	template <typename T>
	T ClampTo(int64 V)
	{
		if constexpr (std::is_floating_point_v<T>)
			return static_cast<T>(V);
		else if constexpr (std::is_signed_v<T>)
			return static_cast<T>(V < std::numeric_limits<T>::min() ? std::numeric_limits<T>::min() : V > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : V);
		else
			return static_cast<T>(V < 0 ? 0 : static_cast<uint64>(V) > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : static_cast<uint64>(V));
	}

	// An unsigned source needs only the upper bound: 200 becomes 127 for int8.
	template <typename T>
	T ClampTo(uint64 V)
	{
		if constexpr (std::is_floating_point_v<T>)
			return static_cast<T>(V);
		else
			return static_cast<T>(V > static_cast<uint64>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max() : V);
	}

	// Truncates toward zero inside the range and saturates outside it: for uint8, 12.9 gives 12
	// and 300.7 gives 255.
	template <typename T>
	T ClampToFromDouble(double V)
	{
		if constexpr (std::is_floating_point_v<T>)
			return static_cast<T>(V);
		else
		{
			// NaN fails both comparisons below and would reach the cast, which is undefined for
			// it.
			if (std::isnan(V)) return T(0);
			if (V <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
			// Equality has to saturate as well: for int64 the maximum rounds up to 2^63 as a
			// double, and casting that back would be out of range.
			if (V >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
			return static_cast<T>(V);
		}
	}

	FString ObjectPathText(const UObject* Object)
	{
		return Object ? Object->GetPathName() : FString(TEXT("None"));
	}

	// "None", a path, or "Class'Path'".
	UObject* ResolveObjectText(const FString& Text, UClass* Required)
	{
		// Null means either "None" or a failed load, so callers look at the text again to tell the
		// two apart.
		if (Text.IsEmpty() || Text == TEXT("None")) return nullptr;
		return StaticLoadObject(Required, nullptr, *Text);
	}
}

// --- FProperty -------------------------------------------------------------------

const TCHAR* LexToString(EPropertyKind Kind)
{
	switch (Kind)
	{
	case EPropertyKind::Bool: return TEXT("Bool");
	case EPropertyKind::Int8: return TEXT("Int8");
	case EPropertyKind::Int16: return TEXT("Int16");
	case EPropertyKind::Int: return TEXT("Int");
	case EPropertyKind::Int64: return TEXT("Int64");
	case EPropertyKind::Byte: return TEXT("Byte");
	case EPropertyKind::UInt16: return TEXT("UInt16");
	case EPropertyKind::UInt32: return TEXT("UInt32");
	case EPropertyKind::UInt64: return TEXT("UInt64");
	case EPropertyKind::Float: return TEXT("Float");
	case EPropertyKind::Double: return TEXT("Double");
	case EPropertyKind::Enum: return TEXT("Enum");
	case EPropertyKind::Str: return TEXT("Str");
	case EPropertyKind::Name: return TEXT("Name");
	case EPropertyKind::Text: return TEXT("Text");
	case EPropertyKind::Object: return TEXT("Object");
	case EPropertyKind::Class: return TEXT("Class");
	case EPropertyKind::WeakObject: return TEXT("WeakObject");
	case EPropertyKind::SoftObject: return TEXT("SoftObject");
	case EPropertyKind::SoftClass: return TEXT("SoftClass");
	case EPropertyKind::Interface: return TEXT("Interface");
	case EPropertyKind::Struct: return TEXT("Struct");
	case EPropertyKind::Array: return TEXT("Array");
	case EPropertyKind::Set: return TEXT("Set");
	case EPropertyKind::Map: return TEXT("Map");
	case EPropertyKind::Delegate: return TEXT("Delegate");
	case EPropertyKind::MulticastDelegate: return TEXT("MulticastDelegate");
	}
	// Reached only by a value outside the listed kinds.
	return TEXT("Unknown");
}

// The value is default-constructed here and destroyed with the scratch object, so callers can
// write into it at once and need no cleanup on early returns.
FScratchValue::FScratchValue(const FProperty* InProperty) : First(InProperty)
{
	Allocate(InProperty->GetElementSize(), InProperty->GetMinAlignment());
	Construct();
}

// Lays out a key and a value in one block, using the offsets the map's properties carry. A 4-byte
// key at 0 and an 8-byte value at offset 8 need 16 bytes, aligned to 8.
FScratchValue::FScratchValue(EPairOf, const FMapProperty* Map) : First(Map->KeyProp), Second(Map->ValueProp)
{
	const int32 Align = First->GetMinAlignment() > Second->GetMinAlignment() ? First->GetMinAlignment() : Second->GetMinAlignment();
	Allocate(Second->GetOffset_ForInternal() + Second->GetSize(), Align);
	Construct();
}

FScratchValue::~FScratchValue()
{
	Destruct();
	// Allocate sets HeapAlignment only when it takes heap memory, so it tells that apart from the
	// inline buffer. Aligned delete must get the same alignment that was given to new.
	if (HeapAlignment) ::operator delete(Memory, std::align_val_t(static_cast<size_t>(HeapAlignment)));
}

// Returns to a default value in the same memory, so loading loops can use one scratch for many
// elements.
void FScratchValue::Reset()
{
	Destruct();
	Construct();
}

void FScratchValue::Construct() const
{
	// A single value starts at Memory itself, whatever offset its property has in its real owner;
	// only a pair uses the offsets.
	if (!Second) return First->InitializeValue(Memory);
	First->InitializeValue_InContainer(Memory);
	Second->InitializeValue_InContainer(Memory);
}

void FScratchValue::Destruct() const
{
	if (!Second) return First->DestroyValue(Memory);
	First->DestroyValue_InContainer(Memory);
	Second->DestroyValue_InContainer(Memory);
}

void FScratchValue::Allocate(int32 Size, int32 Align)
{
	// Both size and alignment must fit the inline buffer: 8 bytes aligned to 32 still go to the
	// heap.
	if (Size <= InlineBytes && Align <= 16)
	{
		Memory = Inline;
		return;
	}
	HeapAlignment = Align > 16 ? Align : 16;
	// A size of zero is raised to one byte.
	Memory = ::operator new(static_cast<size_t>(Size > 0 ? Size : 1), std::align_val_t(static_cast<size_t>(HeapAlignment)));
}

UClass* FProperty::GetOwnerClass() const
{
	// Null when there is no owner, when the owner has no class yet, or when it is something other
	// than a UClass.
	return Owner && Owner->GetClass() && Owner->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Owner) : nullptr;
}

// Transient and skip-serialization flags matter only for persistent archives, so other archives
// still carry such values. A save-game archive also demands CPF_SaveGame, and an archive that is
// both must pass both tests.
bool FProperty::ShouldSerializeValue(FArchive& Ar) const
{
	if (HasAnyPropertyFlags(CPF_Transient | CPF_SkipSerialization) && Ar.IsPersistent()) return false;
	if (Ar.IsSaveGame() && !HasAnyPropertyFlags(CPF_SaveGame)) return false;
	return true;
}

// --- Numbers ---------------------------------------------------------------------

template <typename T>
int64 TNumericProperty<T>::GetSignedIntPropertyValue(const void* Data) const
{
	const T V = *static_cast<const T*>(Data);
	// A uint64 above int64's maximum reads as that maximum, and a NaN reads as 0.
	if constexpr (std::is_floating_point_v<T>)
		return ClampToFromDouble<int64>(static_cast<double>(V));
	else if constexpr (std::is_same_v<T, uint64>)
		return V > static_cast<uint64>(std::numeric_limits<int64>::max()) ? std::numeric_limits<int64>::max() : static_cast<int64>(V);
	else
		return static_cast<int64>(V);
}

template <typename T>
uint64 TNumericProperty<T>::GetUnsignedIntPropertyValue(const void* Data) const
{
	const T V = *static_cast<const T*>(Data);
	// Negative values read as 0, so an int8 of -1 does not turn into a huge number.
	if constexpr (std::is_floating_point_v<T>)
		return ClampToFromDouble<uint64>(static_cast<double>(V));
	else if constexpr (std::is_signed_v<T>)
		return V < 0 ? 0 : static_cast<uint64>(V);
	else
		return static_cast<uint64>(V);
}

// Storing saturates to the property's own range: 70000 into an int16 property leaves 32767.
template <typename T>
void TNumericProperty<T>::SetIntPropertyValue(void* Data, int64 Value) const
{
	*static_cast<T*>(Data) = ClampTo<T>(Value);
}

template <typename T>
void TNumericProperty<T>::SetIntPropertyValue(void* Data, uint64 Value) const
{
	*static_cast<T*>(Data) = ClampTo<T>(Value);
}

template <typename T>
void TNumericProperty<T>::SetFloatingPointPropertyValue(void* Data, double Value) const
{
	*static_cast<T*>(Data) = ClampToFromDouble<T>(Value);
}

template <typename T>
FString TNumericProperty<T>::GetNumericPropertyValueToString(const void* Data) const
{
	const T V = *static_cast<const T*>(Data);
	// "%f" writes six decimals, so 0.1234567 is exported as 0.123457.
	if constexpr (std::is_floating_point_v<T>)
		return FString::Printf(TEXT("%f"), static_cast<double>(V));
	else if constexpr (std::is_signed_v<T>)
		return FString::Printf(TEXT("%lld"), static_cast<long long>(V));
	else
		return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(V));
}

// There is no result to check: text that does not parse, including null, which is treated as
// empty, leaves the stored number as it was.
template <typename T>
void TNumericProperty<T>::SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const
{
	const FString Token(Value ? Value : TEXT(""));
	if constexpr (std::is_floating_point_v<T>)
	{
		double D = 0;
		if (ParseDouble(Token, D)) *static_cast<T*>(Data) = static_cast<T>(D);
	}
	else if constexpr (std::is_signed_v<T>)
	{
		int64 I = 0;
		if (ParseSigned(Token, I)) *static_cast<T*>(Data) = ClampTo<T>(I);
	}
	else
	{
		uint64 U = 0;
		if (ParseUnsigned(Token, U)) *static_cast<T*>(Data) = ClampTo<T>(U);
	}
}

template <typename T>
FString TNumericProperty<T>::GetCPPType() const
{
	if constexpr (std::is_same_v<T, int8>) return FString(TEXT("int8"));
	else if constexpr (std::is_same_v<T, int16>) return FString(TEXT("int16"));
	else if constexpr (std::is_same_v<T, int32>) return FString(TEXT("int32"));
	else if constexpr (std::is_same_v<T, int64>) return FString(TEXT("int64"));
	else if constexpr (std::is_same_v<T, uint8>) return FString(TEXT("uint8"));
	else if constexpr (std::is_same_v<T, uint16>) return FString(TEXT("uint16"));
	else if constexpr (std::is_same_v<T, uint32>) return FString(TEXT("uint32"));
	else if constexpr (std::is_same_v<T, uint64>) return FString(TEXT("uint64"));
	else if constexpr (std::is_same_v<T, float>) return FString(TEXT("float"));
	else return FString(TEXT("double"));
}

template <typename T>
void TNumericProperty<T>::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += GetNumericPropertyValueToString(PropertyValue);
}

// Parses into a local and assigns only on success, so a refused text leaves the old number in
// place. Integers beyond the range are clamped, not refused: "300" into a uint8 property stores
// 255.
template <typename T>
const TCHAR* TNumericProperty<T>::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, PortFlags, Token);
	if (!End) return nullptr;
	if constexpr (std::is_floating_point_v<T>)
	{
		double D = 0;
		if (!ParseDouble(Token, D)) return nullptr;
		*static_cast<T*>(Value) = static_cast<T>(D);
	}
	else if constexpr (std::is_signed_v<T>)
	{
		int64 I = 0;
		if (!ParseSigned(Token, I)) return nullptr;
		*static_cast<T*>(Value) = ClampTo<T>(I);
	}
	else
	{
		uint64 U = 0;
		if (!ParseUnsigned(Token, U)) return nullptr;
		*static_cast<T*>(Value) = ClampTo<T>(U);
	}
	return End;
}

template <typename T>
void TNumericProperty<T>::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	// The same operator reads or writes depending on the archive's mode, so one line covers
	// loading and saving.
	Ar << *static_cast<T*>(Value);
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A new numeric type needs a line here and its own branch in GetCPPType, which
// otherwise answers "double".
template class TNumericProperty<int8>;
template class TNumericProperty<int16>;
template class TNumericProperty<int32>;
template class TNumericProperty<int64>;
template class TNumericProperty<uint8>;
template class TNumericProperty<uint16>;
template class TNumericProperty<uint32>;
template class TNumericProperty<uint64>;
template class TNumericProperty<float>;
template class TNumericProperty<double>;

FString FByteProperty::GetCPPType() const
{
	return Enum ? FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->CppType) : FString(TEXT("uint8"));
}

// With an enum attached, a known value is written by name. A value the enum lacks falls back to
// the plain number, so it is still visible in the text.
void FByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
								   UObject* Scope) const
{
	const uint8 V = *static_cast<const uint8*>(PropertyValue);
	if (Enum && Enum->IsValidEnumValue(V))
		ValueStr += Enum->GetNameStringByValue(V);
	else
		TNumericProperty<uint8>::ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, Scope);
}

namespace
{
	// Tries the token as an enumerator name first and as a number second. Out is untouched on
	// failure.
	const TCHAR* ImportEnumText(const UEnum* Enum, const TCHAR* Buffer, int32 PortFlags, int64& Out)
	{
		FString Token;
		const TCHAR* End = ReadToken(Buffer, PortFlags, Token);
		if (!End) return nullptr;
		const int64 ByName = Enum->GetValueByNameString(Token);
		// INDEX_NONE can mean an unknown name or an enumerator that really has that value; the
		// second lookup by name separates the two.
		if (ByName != INDEX_NONE || Enum->GetIndexByName(FName(*Token)) != INDEX_NONE)
		{
			Out = ByName;
			return End;
		}
		int64 Number = 0;
		// A number counts only if the enum contains it, so with values 0 to 2 the text "7" is
		// refused.
		if (ParseSigned(Token, Number) && Enum->IsValidEnumValue(Number))
		{
			Out = Number;
			return End;
		}
		return nullptr;
	}
}

const TCHAR* FByteProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* Owner, FOutputDevice* ErrorText) const
{
	// Without an enum this is an ordinary uint8.
	if (!Enum) return TNumericProperty<uint8>::ImportText(Buffer, Value, PortFlags, Owner, ErrorText);
	int64 V = 0;
	const TCHAR* End = ImportEnumText(Enum, Buffer, PortFlags, V);
	if (End) *static_cast<uint8*>(Value) = static_cast<uint8>(V);
	return End;
}

// --- Bool ----------------------------------------------------------------------------

void FBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += *static_cast<const bool*>(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, PortFlags, Token);
	if (!End) return nullptr;
	static const TCHAR* const Trues[] = {TEXT("True"), TEXT("1"), TEXT("Yes"), TEXT("On")};
	static const TCHAR* const Falses[] = {TEXT("False"), TEXT("0"), TEXT("No"), TEXT("Off")};
	for (const TCHAR* T : Trues)
		if (Token == T)
		{
			*static_cast<bool*>(Value) = true;
			return End;
		}
	for (const TCHAR* F : Falses)
		if (Token == F)
		{
			*static_cast<bool*>(Value) = false;
			return End;
		}
	// Other text, such as "2", is refused, and the stored value has not been touched.
	return nullptr;
}

void FBoolProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	// The bool travels as one byte. On load any nonzero byte becomes true, so the bool's storage
	// does not receive a raw byte that is neither 0 nor 1.
	uint8 Byte = *static_cast<bool*>(Value) ? 1 : 0;
	Ar << Byte;
	if (Ar.IsLoading()) *static_cast<bool*>(Value) = Byte != 0;
}

// --- Enum ----------------------------------------------------------------------------

FEnumProperty::FEnumProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum, FNumericProperty* InUnderlying)
	: FProperty(EPropertyKind::Enum, InName, InOffset, InUnderlying->GetElementSize(), InUnderlying->GetMinAlignment(), InFlags), Enum(InEnum), UnderlyingProp(InUnderlying)
{
}

// The underlying property, which supplied the size and alignment in the constructor, is owned by
// this one.
FEnumProperty::~FEnumProperty() { delete UnderlyingProp; }

FString FEnumProperty::GetCPPType() const { return Enum ? Enum->CppType : FString(TEXT("uint8")); }

void FEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
								   UObject* Scope) const
{
	// The number is read through the underlying property, because the enum's storage width is
	// known only there.
	const int64 V = UnderlyingProp->GetSignedIntPropertyValue(PropertyValue);
	if (Enum && Enum->IsValidEnumValue(V))
		ValueStr += Enum->GetNameStringByValue(V);
	else
		UnderlyingProp->ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, Scope);
}

const TCHAR* FEnumProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	// Unlike FByteProperty, there is no plain-number fallback when the enum is missing.
	if (!Enum) return nullptr;
	int64 V = 0;
	const TCHAR* End = ImportEnumText(Enum, Buffer, PortFlags, V);
	// SetIntPropertyValue narrows to the underlying type, so the write matches the real storage
	// size.
	if (End) UnderlyingProp->SetIntPropertyValue(Value, V);
	return End;
}

// --- Strings ---------------------------------------------------------------------------

void FStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString& V = *static_cast<const FString*>(PropertyValue);
	// Inside a container the string is quoted, so commas or parentheses in it cannot end the
	// element early.
	if (PortFlags & PPF_Delimited)
		ValueStr += Quote(V);
	else
		ValueStr += V;
}

const TCHAR* FStrProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Text;
	const TCHAR* End;
	// Three forms are accepted: a delimited value, a quoted string standing alone, and bare text.
	// Bare text is taken verbatim to the end of the buffer, commas and spaces included, so End
	// lands on the terminator.
	if (PortFlags & PPF_Delimited)
		End = ReadValueText(SkipWhitespace(Buffer), Text, true);
	else if (*Buffer == u'"')
		End = ReadValueText(Buffer, Text, false);
	else
	{
		Text = FString(Buffer);
		End = Buffer + Text.Len();
	}
	if (!End) return nullptr;
	*static_cast<FString*>(Value) = MoveTemp(Text);
	return End;
}

// A null B stands for the default value, as in the other Identical methods; here that is the empty
// string. A change of letter case alone counts as a difference.
bool FStrProperty::Identical(const void* A, const void* B, uint32) const
{
	const FString& L = *static_cast<const FString*>(A);
	return B ? L.Equals(*static_cast<const FString*>(B), ESearchCase::CaseSensitive) : L.IsEmpty();
}

void FNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString Text = static_cast<const FName*>(PropertyValue)->ToString();
	ValueStr += (PortFlags & PPF_Delimited) ? Quote(Text) : Text;
}

const TCHAR* FNameProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Text;
	// Only delimited text has leading whitespace skipped; otherwise the name is read from the
	// exact start of the buffer.
	const TCHAR* End = (PortFlags & PPF_Delimited) || *Buffer == u'"' ? ReadValueText(SkipWhitespace(Buffer), Text, (PortFlags & PPF_Delimited) != 0)
																	  : ReadValueText(Buffer, Text, false);
	if (!End) return nullptr;
	*static_cast<FName*>(Value) = FName(*Text);
	return End;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32) const
{
	const FText& L = *static_cast<const FText*>(A);
	return B ? L.EqualTo(*static_cast<const FText*>(B)) : L.IsEmpty();
}

void FTextProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString& Text = static_cast<const FText*>(PropertyValue)->ToString();
	ValueStr += (PortFlags & PPF_Delimited) ? Quote(Text) : Text;
}

const TCHAR* FTextProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* Owner, FOutputDevice* ErrorText) const
{
	FString Text;
	// Borrows the string property's parser so text values follow the same quoting rules. It reads
	// straight into the local string, so its dummy name and offset play no part.
	FStrProperty Reader(NAME_None, 0, CPF_None);
	const TCHAR* End = Reader.ImportText(Buffer, &Text, PortFlags, Owner, ErrorText);
	if (End) *static_cast<FText*>(Value) = FText::FromString(Text);
	return End;
}

// --- Structs ---------------------------------------------------------------------------

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	if (!B)
	{
		// Against a default-constructed value.
		const FScratchValue Default(this);
		return Struct->CompareScriptStruct(A, Default.Get(), PortFlags);
	}
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

void FStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
									 UObject*) const
{
	const ICppStructOps* Ops = Struct->GetCppStructOps();
	// A struct's own exporter goes first; if it returns false, the generic member-wise export
	// takes over.
	if (Ops && Ops->HasExportTextItem() && Ops->ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags)) return;
	Struct->ExportText(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags);
}

const TCHAR* FStructProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const
{
	const ICppStructOps* Ops = Struct->GetCppStructOps();
	if (Ops && Ops->HasImportTextItem())
	{
		const TCHAR* Cursor = Buffer;
		// On import a struct's own reader has the last word: its failure is returned as null
		// without trying the generic import. The cursor it was given becomes the end position.
		return Ops->ImportTextItem(Cursor, Value, PortFlags, OwnerObject, ErrorText) ? Cursor : nullptr;
	}
	return Struct->ImportText(Buffer, Value, OwnerObject, PortFlags, ErrorText);
}

// --- Object references --------------------------------------------------------------------

bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32) const
{
	// A null B compares against a null reference.
	return GetObjectPropertyValue(A) == (B ? GetObjectPropertyValue(B) : nullptr);
}

void FObjectPropertyBase::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString Path = ObjectPathText(GetObjectPropertyValue(PropertyValue));
	// A path is quoted in delimited text; a null reference stays the bare word None.
	ValueStr += (PortFlags & PPF_Delimited) && Path != TEXT("None") ? Quote(Path) : Path;
}

const TCHAR* FObjectPropertyBase::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Text;
	const TCHAR* End = ReadToken(Buffer, PortFlags, Text);
	if (!End) return nullptr;
	UObject* Object = ResolveObjectText(Text, GetRequiredClass());
	// Text that names something but resolves to nothing is an error, not a null reference, and the
	// old value is kept.
	if (!Object && !Text.IsEmpty() && Text != TEXT("None")) return nullptr;
	// Storing goes through the virtual setter, so properties that keep a weak or soft pointer can
	// reuse this method.
	SetObjectPropertyValue(Value, Object);
	return End;
}

void FObjectPropertyBase::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	// Works on a local pointer, because the stored value need not be a raw pointer. When saving,
	// the local carries the current object out.
	UObject* Object = GetObjectPropertyValue(Value);
	Ar << Object;
	if (Ar.IsLoading())
	{
		// Data may name an object whose class no longer suits this property; it loads as null
		// rather than as a wrongly typed pointer.
		if (Object && GetRequiredClass() && !Object->IsA(GetRequiredClass())) Object = nullptr;
		SetObjectPropertyValue(Value, Object);
	}
}

FString FObjectProperty::GetCPPType() const { return PropertyClass->CppName + TEXT("*"); }

void FObjectProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	// Hands over the property's own storage by reference, so the collector can set it to null when
	// the target is being destroyed.
	Collector.AddReferencedObject(*static_cast<UObject**>(Value), nullptr);
}

FClassProperty::FClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FObjectProperty(EPropertyKind::Class, InName, InOffset, InFlags, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType() const { return FString::Printf(TEXT("TSubclassOf<%s>"), *MetaClass->CppName); }

void FClassProperty::SerializeItem(FArchive& Ar, void* Value, const void* Defaults) const
{
	// The base call loads the reference and checks it against GetRequiredClass, so only the meta
	// class is left to test.
	FObjectPropertyBase::SerializeItem(Ar, Value, Defaults);
	// A class that is not a subclass of the meta class is no value of this property.
	UObject* Object = GetObjectPropertyValue(Value);
	if (Ar.IsLoading() && Object && MetaClass && !static_cast<UClass*>(Object)->IsChildOf(MetaClass)) SetObjectPropertyValue(Value, nullptr);
}

const TCHAR* FClassProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Text;
	const TCHAR* End = ReadToken(Buffer, PortFlags, Text);
	if (!End) return nullptr;
	if (Text.IsEmpty() || Text == TEXT("None"))
	{
		SetObjectPropertyValue(Value, nullptr);
		return End;
	}
	// The meta class is passed to the load itself; if no class comes back, the import fails and
	// the old value stays.
	UClass* Class = StaticLoadClass(MetaClass, nullptr, *Text);
	if (!Class) return nullptr;
	SetObjectPropertyValue(Value, Class);
	return End;
}

FWeakObjectProperty::FWeakObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
	: FObjectPropertyBase(EPropertyKind::WeakObject, InName, InOffset, sizeof(FWeakObjectPtr), alignof(FWeakObjectPtr), InFlags, InClass)
{
}
FString FWeakObjectProperty::GetCPPType() const { return FString::Printf(TEXT("TWeakObjectPtr<%s>"), *PropertyClass->CppName); }
// Value is raw memory here, so the object is built in place.
void FWeakObjectProperty::InitializeValue(void* Value) const { new (Value) FWeakObjectPtr(); }
void FWeakObjectProperty::DestroyValue(void* Value) const { static_cast<FWeakObjectPtr*>(Value)->~FWeakObjectPtr(); }
// Assigns rather than constructs, so Dest must already hold an initialized value; the same goes
// for the other CopyCompleteValue methods here.
void FWeakObjectProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	*static_cast<FWeakObjectPtr*>(Dest) = *static_cast<const FWeakObjectPtr*>(Src);
}
// A target that was destroyed reads as null, even if its slot has been reused.
UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* Value) const { return static_cast<const FWeakObjectPtr*>(Value)->Get(); }
void FWeakObjectProperty::SetObjectPropertyValue(void* Value, UObject* Object) const { *static_cast<FWeakObjectPtr*>(Value) = Object; }

FSoftObjectProperty::FSoftObjectProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
	: FSoftObjectProperty(EPropertyKind::SoftObject, InName, InOffset, InFlags, InClass)
{
}

// Takes the kind as a parameter so that FSoftClassProperty can share the storage and behaviour
// under its own kind.
FSoftObjectProperty::FSoftObjectProperty(EPropertyKind InKind, FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InClass)
	: FObjectPropertyBase(InKind, InName, InOffset, sizeof(FSoftObjectPtr), alignof(FSoftObjectPtr), InFlags, InClass)
{
}
FString FSoftObjectProperty::GetCPPType() const { return FString::Printf(TEXT("TSoftObjectPtr<%s>"), *PropertyClass->CppName); }
void FSoftObjectProperty::InitializeValue(void* Value) const { new (Value) FSoftObjectPtr(); }
void FSoftObjectProperty::DestroyValue(void* Value) const { static_cast<FSoftObjectPtr*>(Value)->~FSoftObjectPtr(); }
void FSoftObjectProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	*static_cast<FSoftObjectPtr*>(Dest) = *static_cast<const FSoftObjectPtr*>(Src);
}
// Compares the soft pointers themselves instead of the objects they resolve to, as the base
// version does.
bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32) const
{
	const FSoftObjectPtr& L = *static_cast<const FSoftObjectPtr*>(A);
	return B ? L == *static_cast<const FSoftObjectPtr*>(B) : L.IsNull();
}
UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* Value) const { return static_cast<const FSoftObjectPtr*>(Value)->Get(); }
void FSoftObjectProperty::SetObjectPropertyValue(void* Value, UObject* Object) const { *static_cast<FSoftObjectPtr*>(Value) = FSoftObjectPtr(Object); }
void FSoftObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FSoftObjectPtr& Soft = *static_cast<const FSoftObjectPtr*>(PropertyValue);
	const FString Path = Soft.IsNull() ? FString(TEXT("None")) : Soft.ToSoftObjectPath().ToString();
	ValueStr += (PortFlags & PPF_Delimited) && !Soft.IsNull() ? Quote(Path) : Path;
}
// Nothing is loaded or looked up here, so a path to an object that does not exist is accepted,
// unlike for hard references.
const TCHAR* FSoftObjectProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Text;
	const TCHAR* End = ReadToken(Buffer, PortFlags, Text);
	if (!End) return nullptr;
	*static_cast<FSoftObjectPtr*>(Value) = Text.IsEmpty() || Text == TEXT("None") ? FSoftObjectPtr() : FSoftObjectPtr(FSoftObjectPath(Text));
	return End;
}
// Saved as a path string, not as an object reference, so the target need not be in memory on
// either side.
void FSoftObjectProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FSoftObjectPtr& Soft = *static_cast<FSoftObjectPtr*>(Value);
	FString Path = Ar.IsLoading() ? FString() : Soft.ToSoftObjectPath().ToString();
	Ar << Path;
	// A failed read may leave a partial path behind, so an archive error gives a null pointer just
	// as an empty path does.
	if (Ar.IsLoading()) Soft = Ar.IsError() || Path.IsEmpty() ? FSoftObjectPtr() : FSoftObjectPtr(FSoftObjectPath(Path));
}

FSoftClassProperty::FSoftClassProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InMetaClass)
	: FSoftObjectProperty(EPropertyKind::SoftClass, InName, InOffset, InFlags, UClass::StaticClass()), MetaClass(InMetaClass)
{
}
FString FSoftClassProperty::GetCPPType() const { return FString::Printf(TEXT("TSoftClassPtr<%s>"), *MetaClass->CppName); }

FInterfaceProperty::FInterfaceProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UClass* InInterfaceClass)
	: FProperty(EPropertyKind::Interface, InName, InOffset, sizeof(FScriptInterface), alignof(FScriptInterface), InFlags), InterfaceClass(InInterfaceClass)
{
}
FString FInterfaceProperty::GetCPPType() const { return FString::Printf(TEXT("TScriptInterface<I%s>"), *InterfaceClass->GetName()); }
void FInterfaceProperty::InitializeValue(void* Value) const { new (Value) FScriptInterface(); }
void FInterfaceProperty::DestroyValue(void* Value) const { static_cast<FScriptInterface*>(Value)->~FScriptInterface(); }
void FInterfaceProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	*static_cast<FScriptInterface*>(Dest) = *static_cast<const FScriptInterface*>(Src);
}
bool FInterfaceProperty::Identical(const void* A, const void* B, uint32) const
{
	const FScriptInterface& L = *static_cast<const FScriptInterface*>(A);
	return B ? L == *static_cast<const FScriptInterface*>(B) : L.GetObject() == nullptr;
}
void FInterfaceProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += ObjectPathText(static_cast<const FScriptInterface*>(PropertyValue)->GetObject());
}
const TCHAR* FInterfaceProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	FString Text;
	const TCHAR* End = ReadToken(Buffer, PortFlags, Text);
	if (!End) return nullptr;
	// No required class is passed, because implementing an interface is not the same as deriving
	// from it; Implements does the check on the next line.
	UObject* Object = ResolveObjectText(Text, nullptr);
	if (Object && !Object->Implements(InterfaceClass)) return nullptr;
	if (!Object && !Text.IsEmpty() && Text != TEXT("None")) return nullptr;
	// Reached only after all checks, so a refused text leaves the old value whole. Object and
	// interface address must be set together, since calls go through the second.
	FScriptInterface& Interface = *static_cast<FScriptInterface*>(Value);
	Interface.SetObject(Object);
	Interface.SetInterface(Object ? Object->GetInterfaceAddress(InterfaceClass) : nullptr);
	return End;
}
void FInterfaceProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FScriptInterface& Interface = *static_cast<FScriptInterface*>(Value);
	UObject* Object = Interface.GetObject();
	Ar << Object;
	// Only the object is stored in the archive. The interface address is valid for one run at
	// most, so it is worked out again from the loaded object.
	if (Ar.IsLoading())
	{
		if (Object && !Object->Implements(InterfaceClass)) Object = nullptr;
		Interface.SetObject(Object);
		Interface.SetInterface(Object ? Object->GetInterfaceAddress(InterfaceClass) : nullptr);
	}
}
void FInterfaceProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptInterface& Interface = *static_cast<FScriptInterface*>(Value);
	UObject* Object = Interface.GetObject();
	Collector.AddReferencedObject(Object, nullptr);
	// The collector saw only a local copy, so if it cleared that copy the change has to be written
	// back by hand.
	if (!Object) Interface.SetObject(nullptr);
}

// --- Containers ------------------------------------------------------------------------------

namespace
{
	// "(a,b,c)" of the elements given by At(i).
	template <typename FAt>
	void ExportList(FString& Out, const FProperty* Element, int32 Num, FAt At, UObject* Parent, int32 PortFlags)
	{
		Out += TEXT("(");
		for (int32 i = 0; i < Num; ++i)
		{
			if (i > 0) Out += TEXT(",");
			// PPF_Delimited is added for elements even when the caller did not set it, which makes
			// strings quote themselves. Three ints come out as (1,2,3), and an empty list as ().
			Element->ExportTextItem(Out, At(i), nullptr, Parent, PortFlags | PPF_Delimited);
		}
		Out += TEXT(")");
	}

	// Reads "(v,v,...)", calling Add for each value read into a scratch element.
	template <typename FAdd>
	const TCHAR* ImportList(const TCHAR* Buffer, const FProperty* Element, int32 PortFlags, UObject* Owner, FOutputDevice* ErrorText, FAdd Add)
	{
		Buffer = SkipWhitespace(Buffer);
		if (*Buffer != u'(') return nullptr;
		Buffer = SkipWhitespace(Buffer + 1);
		// "()" succeeds with no elements, and a comma right before the closing parenthesis is
		// accepted: "(1,2,)" gives two elements.
		while (*Buffer && *Buffer != u')')
		{
			// A new scratch per round means each element starts from defaults.
			const FScratchValue Temp(Element);
			const TCHAR* Next = Element->ImportText(Buffer, Temp.Get(), PortFlags | PPF_Delimited, Owner, ErrorText);
			// Elements already passed to Add remain in the container; the callers empty it when
			// they get null.
			if (!Next) return nullptr;
			Add(Temp.Get());
			Buffer = SkipWhitespace(Next);
			if (*Buffer == u',') Buffer = SkipWhitespace(Buffer + 1);
			else if (*Buffer != u')') return nullptr;
		}
		// The loop also stops at the end of the text, which means the closing parenthesis is
		// missing.
		if (*Buffer != u')') return nullptr;
		return Buffer + 1;
	}

	template <typename FAt>
	void SerializeElements(FArchive& Ar, const FProperty* Element, int32 Num, FAt At)
	{
		// Stops at the first archive error, so a failed stream does not run through the remaining
		// elements.
		for (int32 i = 0; i < Num && !Ar.IsError(); ++i) Element->SerializeItem(Ar, At(i));
	}

	// A loaded count that cannot be larger than the bytes left.
	bool ReadCount(FArchive& Ar, int32& Count)
	{
		Ar << Count;
		if (Ar.IsError()) return false;
		// A negative count marks the archive as failed, so later reads by the caller stop as well.
		if (Count < 0)
		{
			Ar.SetError();
			return false;
		}
		const int64 Total = Ar.TotalSize();
		// Assumes at least one byte per element: with 10 bytes left, a count of 11 is refused. A
		// negative total means the size is unknown, and the check is skipped.
		if (Total >= 0 && Count > Total - Ar.Tell())
		{
			Ar.SetError();
			return false;
		}
		return true;
	}
}

// The element type is not known at compile time here, so building, destroying and copying the
// whole array go through the function pointers passed in.
FArrayProperty::FArrayProperty(FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags, FProperty* InInner,
							   FContainerOps InOps, void (*InConstruct)(void*), void (*InDestruct)(void*), void (*InCopy)(void*, const void*))
	: FProperty(EPropertyKind::Array, InName, InOffset, InSize, InAlign, InFlags), Inner(InInner), Ops(InOps), Construct(InConstruct), Destruct(InDestruct), Copy(InCopy)
{
}
// Inner is handed over at construction and owned from then on.
FArrayProperty::~FArrayProperty() { delete Inner; }
FString FArrayProperty::GetCPPType() const { return FString::Printf(TEXT("TArray<%s>"), *Inner->GetCPPType()); }

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper L(this, A);
	// The default array is empty, so only the count matters.
	if (!B) return L.Num() == 0;
	FScriptArrayHelper R(this, B);
	if (L.Num() != R.Num()) return false;
	for (int32 i = 0; i < L.Num(); ++i)
		if (!Inner->Identical(L.GetRawPtr(i), R.GetRawPtr(i), PortFlags)) return false;
	return true;
}

void FArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject*) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ExportList(ValueStr, Inner, Helper.Num(), [&](int32 i) { return Helper.GetRawPtr(i); }, Parent, PortFlags);
}

const TCHAR* FArrayProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* Owner, FOutputDevice* ErrorText) const
{
	FScriptArrayHelper Helper(this, Value);
	// The old elements go before parsing starts, so a failed import leaves the array empty, where
	// scalar properties keep their old value.
	Helper.EmptyValues();
	const FProperty* Element = Inner;
	const TCHAR* End = ImportList(Buffer, Inner, PortFlags, Owner, ErrorText, [&](void* Temp) {
		const int32 Index = Helper.AddValue();
		// The address is fetched after AddValue, because growing the array may move its elements.
		Element->CopyCompleteValue(Helper.GetRawPtr(Index), Temp);
	});
	if (!End) Helper.EmptyValues();
	return End;
}

void FArrayProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FScriptArrayHelper Helper(this, Value);
	int32 Count = Helper.Num();
	if (Ar.IsLoading())
	{
		if (!ReadCount(Ar, Count)) return;
		// Emptied only after the count has passed, so a bad count leaves the old contents in
		// place.
		Helper.EmptyValues();
		// Grows as elements arrive: a count its bytes cannot fill allocates only what was read.
		for (int32 i = 0; i < Count && !Ar.IsError(); ++i) Inner->SerializeItem(Ar, Helper.GetRawPtr(Helper.AddValue()));
		return;
	}
	// The count goes first, in the same order the loading branch reads it.
	Ar << Count;
	SerializeElements(Ar, Inner, Count, [&](int32 i) { return Helper.GetRawPtr(i); });
}

void FArrayProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptArrayHelper Helper(this, Value);
	// Elements are passed by their real address, so cleared references become null entries and the
	// array keeps its length.
	for (int32 i = 0; i < Helper.Num(); ++i) Inner->CollectReferences(Helper.GetRawPtr(i), Collector);
}

FSetProperty::FSetProperty(FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags, FProperty* InElement, FContainerOps InOps,
						   void (*InConstruct)(void*), void (*InDestruct)(void*), void (*InCopy)(void*, const void*))
	: FProperty(EPropertyKind::Set, InName, InOffset, InSize, InAlign, InFlags), ElementProp(InElement), Ops(InOps), Construct(InConstruct), Destruct(InDestruct), Copy(InCopy)
{
}
FSetProperty::~FSetProperty() { delete ElementProp; }
FString FSetProperty::GetCPPType() const { return FString::Printf(TEXT("TSet<%s>"), *ElementProp->GetCPPType()); }

// Elements are compared position by position, so two sets with the same members in a different
// order are not identical.
bool FSetProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptSetHelper L(this, A);
	if (!B) return L.Num() == 0;
	FScriptSetHelper R(this, B);
	if (L.Num() != R.Num()) return false;
	for (int32 i = 0; i < L.Num(); ++i)
		if (!ElementProp->Identical(L.GetElementPtr(i), R.GetElementPtr(i), PortFlags)) return false;
	return true;
}

void FSetProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject*) const
{
	FScriptSetHelper Helper(this, PropertyValue);
	ExportList(ValueStr, ElementProp, Helper.Num(), [&](int32 i) { return Helper.GetElementPtr(i); }, Parent, PortFlags);
}

const TCHAR* FSetProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* Owner, FOutputDevice* ErrorText) const
{
	FScriptSetHelper Helper(this, Value);
	Helper.EmptyElements();
	// Elements are added through AddElement rather than written in place, since their position
	// depends on their finished value.
	const TCHAR* End = ImportList(Buffer, ElementProp, PortFlags, Owner, ErrorText, [&](void* Temp) { Helper.AddElement(Temp); });
	// As with arrays, a half-read set is thrown away.
	if (!End) Helper.EmptyElements();
	return End;
}

void FSetProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FScriptSetHelper Helper(this, Value);
	int32 Count = Helper.Num();
	if (!Ar.IsLoading())
	{
		Ar << Count;
		SerializeElements(Ar, ElementProp, Count, [&](int32 i) { return Helper.GetElementPtr(i); });
		return;
	}
	if (!ReadCount(Ar, Count)) return;
	Helper.EmptyElements();
	// One scratch serves the whole loop; the element is finished here before it enters the set.
	FScratchValue Temp(ElementProp);
	for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
	{
		// Without the reset, an element that loads only part of itself would keep data from the
		// one before it.
		if (i > 0) Temp.Reset();
		ElementProp->SerializeItem(Ar, Temp.Get());
		// An element cut short by an archive error is not added.
		if (!Ar.IsError()) Helper.AddElement(Temp.Get());
	}
}

void FSetProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	// Elements are hashed; references are reported but not cleared in place.
	FScriptSetHelper Helper(this, Value);
	for (int32 i = 0; i < Helper.Num(); ++i)
	{
		if (ElementProp->GetKind() == EPropertyKind::Object || ElementProp->GetKind() == EPropertyKind::Class)
		{
			const FObjectProperty* ObjectProp = static_cast<const FObjectProperty*>(ElementProp);
			UObject* Object = ObjectProp->GetObjectPropertyValue(Helper.GetElementPtr(i));
			// Only the local copy can be cleared. Nulling the stored element would leave it filed
			// under the hash of its old value.
			Collector.AddReferencedObject(Object, nullptr);
		}
		else
		{
			ElementProp->CollectReferences(Helper.GetElementPtr(i), Collector);
		}
	}
}

FMapProperty::FMapProperty(FName InName, int32 InOffset, int32 InSize, int32 InAlign, EPropertyFlags InFlags, FProperty* InKey, FProperty* InValue,
						   FContainerOps InOps, void (*InConstruct)(void*), void (*InDestruct)(void*), void (*InCopy)(void*, const void*))
	: FProperty(EPropertyKind::Map, InName, InOffset, InSize, InAlign, InFlags), KeyProp(InKey), ValueProp(InValue), Ops(InOps), Construct(InConstruct), Destruct(InDestruct), Copy(InCopy)
{
}
// Both sub-properties belong to the map.
FMapProperty::~FMapProperty()
{
	delete KeyProp;
	delete ValueProp;
}
FString FMapProperty::GetCPPType() const { return FString::Printf(TEXT("TMap<%s, %s>"), *KeyProp->GetCPPType(), *ValueProp->GetCPPType()); }

// Pairs are matched by position, so equal content in a different order counts as different.
bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptMapHelper L(this, A);
	if (!B) return L.Num() == 0;
	FScriptMapHelper R(this, B);
	if (L.Num() != R.Num()) return false;
	for (int32 i = 0; i < L.Num(); ++i)
	{
		if (!KeyProp->Identical(L.GetKeyPtr(i), R.GetKeyPtr(i), PortFlags)) return false;
		if (!ValueProp->Identical(L.GetValuePtr(i), R.GetValuePtr(i), PortFlags)) return false;
	}
	return true;
}

void FMapProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject*) const
{
	FScriptMapHelper Helper(this, PropertyValue);
	// Each pair has its own parentheses: int keys 1 and 2 with values 10 and 20 give ((1, 10),(2,
	// 20)).
	ValueStr += TEXT("(");
	for (int32 i = 0; i < Helper.Num(); ++i)
	{
		if (i > 0) ValueStr += TEXT(",");
		ValueStr += TEXT("(");
		KeyProp->ExportTextItem(ValueStr, Helper.GetKeyPtr(i), nullptr, Parent, PortFlags | PPF_Delimited);
		ValueStr += TEXT(", ");
		ValueProp->ExportTextItem(ValueStr, Helper.GetValuePtr(i), nullptr, Parent, PortFlags | PPF_Delimited);
		ValueStr += TEXT(")");
	}
	ValueStr += TEXT(")");
}

const TCHAR* FMapProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject* Owner, FOutputDevice* ErrorText) const
{
	FScriptMapHelper Helper(this, Value);
	Helper.EmptyValues();
	Buffer = SkipWhitespace(Buffer);
	if (*Buffer != u'(') return nullptr;
	Buffer = SkipWhitespace(Buffer + 1);
	// Drops the pairs added so far, so a failed import leaves an empty map and not a partial one.
	// The return above needs no such step, because nothing has been added yet.
	auto Fail = [&]() -> const TCHAR* {
		Helper.EmptyValues();
		return nullptr;
	};
	while (*Buffer && *Buffer != u')')
	{
		if (*Buffer != u'(') return Fail();
		Buffer = SkipWhitespace(Buffer + 1);
		// Key and value are read into one scratch pair and reach the map only when both are
		// complete.
		const FScratchValue Pair(FScratchValue::PairOf, this);
		const TCHAR* Next = KeyProp->ImportText(Buffer, Pair.GetKey(), PortFlags | PPF_Delimited, Owner, ErrorText);
		if (Next)
		{
			Next = SkipWhitespace(Next);
			// A key without a following comma sets Next to null, which the check after the pair
			// turns into a failure.
			Next = *Next == u',' ? ValueProp->ImportText(SkipWhitespace(Next + 1), Pair.GetValue(), PortFlags | PPF_Delimited, Owner, ErrorText) : nullptr;
		}
		if (Next)
		{
			Next = SkipWhitespace(Next);
			// Next stays on the closing parenthesis, which the + 1 below steps over. In "((1, 2))"
			// the key reads 1, the value 2, the pair is added, and Buffer ends on the outer
			// parenthesis, which closes the loop.
			if (*Next == u')')
				Helper.AddPair(Pair.GetKey(), Pair.GetValue());
			else
				Next = nullptr;
		}
		if (!Next) return Fail();
		Buffer = SkipWhitespace(Next + 1);
		if (*Buffer == u',') Buffer = SkipWhitespace(Buffer + 1);
		else if (*Buffer != u')') return Fail();
	}
	if (*Buffer != u')') return Fail();
	return Buffer + 1;
}

void FMapProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FScriptMapHelper Helper(this, Value);
	int32 Count = Helper.Num();
	if (!Ar.IsLoading())
	{
		Ar << Count;
		for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
		{
			// Keys and values alternate in the stream, and loading reads them in the same order.
			KeyProp->SerializeItem(Ar, Helper.GetKeyPtr(i));
			ValueProp->SerializeItem(Ar, Helper.GetValuePtr(i));
		}
		return;
	}
	if (!ReadCount(Ar, Count)) return;
	// Happens after the count check, so a refused count does not wipe the map.
	Helper.EmptyValues();
	FScratchValue Pair(FScratchValue::PairOf, this);
	for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
	{
		// Gives each pair a default start, as in the set.
		if (i > 0) Pair.Reset();
		KeyProp->SerializeItem(Ar, Pair.GetKey());
		ValueProp->SerializeItem(Ar, Pair.GetValue());
		// Tested after both reads, so a pair whose value is cut off is not added with a default
		// value.
		if (!Ar.IsError()) Helper.AddPair(Pair.GetKey(), Pair.GetValue());
	}
}

void FMapProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptMapHelper Helper(this, Value);
	for (int32 i = 0; i < Helper.Num(); ++i)
	{
		if (KeyProp->ContainsObjectReference())
		{
			// Keys are hashed: report without clearing.
			if (KeyProp->GetKind() == EPropertyKind::Object || KeyProp->GetKind() == EPropertyKind::Class)
			{
				const FObjectProperty* ObjectKey = static_cast<const FObjectProperty*>(KeyProp);
				UObject* Object = ObjectKey->GetObjectPropertyValue(Helper.GetKeyPtr(i));
				// The collector gets a local copy, so the key in the map keeps the value it was
				// hashed under.
				Collector.AddReferencedObject(Object, nullptr);
			}
		}
		// Values are not hashed, so they are passed by address and may be set to null.
		ValueProp->CollectReferences(Helper.GetValuePtr(i), Collector);
	}
}

// --- Delegates -------------------------------------------------------------------------------

FDelegateProperty::FDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature)
	: FProperty(EPropertyKind::Delegate, InName, InOffset, sizeof(FScriptDelegate), alignof(FScriptDelegate), InFlags), SignatureFunction(InSignature)
{
}
void FDelegateProperty::InitializeValue(void* Value) const { new (Value) FScriptDelegate(); }
void FDelegateProperty::DestroyValue(void* Value) const { static_cast<FScriptDelegate*>(Value)->~FScriptDelegate(); }
void FDelegateProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	*static_cast<FScriptDelegate*>(Dest) = *static_cast<const FScriptDelegate*>(Src);
}
bool FDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	const FScriptDelegate& L = *static_cast<const FScriptDelegate*>(A);
	// The default delegate is unbound, so a null B matches one with no binding.
	return B ? L == *static_cast<const FScriptDelegate*>(B) : !L.IsBound();
}
void FDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += static_cast<const FScriptDelegate*>(PropertyValue)->ToString();
}
const TCHAR* FDelegateProperty::ImportText(const TCHAR* Buffer, void* Value, int32 PortFlags, UObject*, FOutputDevice*) const
{
	// "Object.Function", resolved against live objects.
	FString Text;
	const TCHAR* End = ReadToken(Buffer, PortFlags, Text);
	if (!End) return nullptr;
	FScriptDelegate& D = *static_cast<FScriptDelegate*>(Value);
	// Unbinding first means an import that fails further down leaves the delegate unbound.
	D.Unbind();
	if (Text.IsEmpty() || Text == TEXT("None")) return End;
	FString ObjectPath, FunctionName;
	// Splits at the last dot, since the object path may contain dots itself: "Pkg.Obj.Func" gives
	// object "Pkg.Obj" and function "Func". Text without a dot is refused.
	if (!Text.Split(TEXT("."), &ObjectPath, &FunctionName, ESearchCase::CaseSensitive, ESearchDir::FromEnd)) return nullptr;
	UObject* Object = StaticFindObject(nullptr, nullptr, *ObjectPath);
	if (!Object) return nullptr;
	D.BindUFunction(Object, FName(*FunctionName));
	return End;
}
void FDelegateProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FScriptDelegate& D = *static_cast<FScriptDelegate*>(Value);
	// When saving, these locals carry the binding out; when loading, the archive overwrites them.
	UObject* Object = D.GetUObject();
	FName Function = D.GetFunctionName();
	Ar << Object << Function;
	if (Ar.IsLoading())
	{
		D.Unbind();
		// An object that did not load, or a stream error, leaves the delegate unbound.
		if (Object && !Ar.IsError()) D.BindUFunction(Object, Function);
	}
}

FMulticastDelegateProperty::FMulticastDelegateProperty(FName InName, int32 InOffset, EPropertyFlags InFlags, UFunction* InSignature)
	: FProperty(EPropertyKind::MulticastDelegate, InName, InOffset, sizeof(FMulticastScriptDelegate), alignof(FMulticastScriptDelegate), InFlags), SignatureFunction(InSignature)
{
}
void FMulticastDelegateProperty::InitializeValue(void* Value) const { new (Value) FMulticastScriptDelegate(); }
void FMulticastDelegateProperty::DestroyValue(void* Value) const { static_cast<FMulticastScriptDelegate*>(Value)->~FMulticastScriptDelegate(); }
void FMulticastDelegateProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	*static_cast<FMulticastScriptDelegate*>(Dest) = *static_cast<const FMulticastScriptDelegate*>(Src);
}
bool FMulticastDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	const FMulticastScriptDelegate& L = *static_cast<const FMulticastScriptDelegate*>(A);
	// Equal to the default when nothing is bound.
	return B ? L == *static_cast<const FMulticastScriptDelegate*>(B) : L.Num() == 0;
}
void FMulticastDelegateProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	const FMulticastScriptDelegate& M = *static_cast<const FMulticastScriptDelegate*>(PropertyValue);
	ValueStr += TEXT("(");
	for (int32 i = 0; i < M.GetInvocationList().Num(); ++i)
	{
		if (i > 0) ValueStr += TEXT(",");
		// Entries use the same text form as a single delegate.
		ValueStr += M.GetInvocationList()[i].ToString();
	}
	ValueStr += TEXT(")");
}
const TCHAR* FMulticastDelegateProperty::ImportText(const TCHAR* Buffer, void*, int32, UObject*, FOutputDevice*) const
{
	// Bindings are made in code, not read from text.
	return SkipValue(SkipWhitespace(Buffer));
}
void FMulticastDelegateProperty::SerializeItem(FArchive& Ar, void* Value, const void*) const
{
	FMulticastScriptDelegate& M = *static_cast<FMulticastScriptDelegate*>(Value);
	// The loading branch overwrites this with the stored count.
	int32 Count = M.Num();
	if (!Ar.IsLoading())
	{
		Ar << Count;
		for (const FScriptDelegate& D : M.GetInvocationList())
		{
			UObject* Object = D.GetUObject();
			FName Function = D.GetFunctionName();
			Ar << Object << Function;
		}
		return;
	}
	if (!ReadCount(Ar, Count)) return;
	// The old bindings are dropped only once the count is accepted.
	M.Clear();
	for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
	{
		UObject* Object = nullptr;
		FName Function;
		Ar << Object << Function;
		// Both fields are read before this test, so an entry without an object is dropped while
		// the stream stays in step. The loaded list can therefore be shorter than Count.
		if (Object && !Ar.IsError())
		{
			FScriptDelegate D;
			D.BindUFunction(Object, Function);
			M.Add(D);
		}
	}
}
