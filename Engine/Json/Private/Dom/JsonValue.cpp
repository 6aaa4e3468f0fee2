/*
 * Converts JSON values between types and compares them. The base TryGet functions refuse, and the
 * value classes override those for the types they can supply; the float and integer getters build
 * on the double one. The As functions call TryGet and, when it refuses, log an error and return
 * zero, an empty string, false or a shared empty container. Getters for arrays and objects hand
 * out pointers into the value, so these hold only while it lives.
 */
#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"
#include "JsonGlobals.h"

#include <cmath>
#include <limits>

namespace
{
	const TArray<TSharedPtr<FJsonValue>>& EmptyArray()
	{
		static const TArray<TSharedPtr<FJsonValue>> Empty;
		return Empty;
	}

	const TSharedPtr<FJsonObject>& EmptyObject()
	{
		static const TSharedPtr<FJsonObject> Empty = MakeShared<FJsonObject>();
		return Empty;
	}

	// Rounds half away from zero; refuses NaN and values outside T.
	template <typename T>
	bool ToInteger(double Number, T& Out)
	{
		if (std::isnan(Number)) return false;
		// The digits count leaves out the sign bit: it is 7 for int8, so Upper is 128 and Lower is
		// -128. A power of two is exact as a double, while the largest int64 is not.
		constexpr int Bits = std::numeric_limits<T>::digits;
		// Bounds as exact doubles: [Min, Max + 1) for the unrounded value.
		const double Upper = std::ldexp(1.0, Bits);
		const double Lower = std::numeric_limits<T>::is_signed ? -Upper : 0.0;
		if (Number < Lower || Number >= Upper) return false;
		// For int8, 127.5 passes the check above but rounds to 128, which the cast could not hold.
		const double Rounded = std::round(Number);
		if (Rounded >= Upper) return false; // X.5 just below the bound
		Out = static_cast<T>(Rounded);
		return true;
	}
}

void FJsonValue::ErrorMessage(const TCHAR* InType) const
{
	UE_LOG(LogJson, Error, TEXT("Json Value of type '%s' used as a '%s'."), *GetType(), InType);
}

double FJsonValue::AsNumber() const
{
	double Number = 0.0;
	if (!TryGetNumber(Number)) ErrorMessage(TEXT("Number"));
	return Number;
}

FString FJsonValue::AsString() const
{
	FString String;
	if (!TryGetString(String)) ErrorMessage(TEXT("String"));
	return String;
}

bool FJsonValue::AsBool() const
{
	bool Bool = false;
	if (!TryGetBool(Bool)) ErrorMessage(TEXT("Boolean"));
	return Bool;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = &EmptyArray();
	if (!TryGetArray(Array))
	{
		ErrorMessage(TEXT("Array"));
		return EmptyArray();
	}
	return *Array;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	const TSharedPtr<FJsonObject>* Object = &EmptyObject();
	if (!TryGetObject(Object))
	{
		ErrorMessage(TEXT("Object"));
		return EmptyObject();
	}
	return *Object;
}

bool FJsonValue::TryGetNumber(double&) const { return false; }

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Number;
	if (!TryGetNumber(Number)) return false;
	// Casting a finite double beyond the float range is undefined, so 1e39 becomes infinity and
	// the call still succeeds. NaN and infinities take the plain cast.
	if (std::isfinite(Number) && std::fabs(Number) > std::numeric_limits<float>::max())
	{
		OutNumber = Number < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
	}
	else
	{
		OutNumber = static_cast<float>(Number);
	}
	return true;
}

// Each integer getter reads the double first, then lets ToInteger round and check it: 2.5 gives 3,
// while 300 into a uint8 fails and leaves OutNumber unchanged.
#define QLX_JSON_INTEGER_GETTER(Type) \
	bool FJsonValue::TryGetNumber(Type& OutNumber) const \
	{ \
		double Number; \
		return TryGetNumber(Number) && ToInteger(Number, OutNumber); \
	}

QLX_JSON_INTEGER_GETTER(int8)
QLX_JSON_INTEGER_GETTER(int16)
QLX_JSON_INTEGER_GETTER(int32)
QLX_JSON_INTEGER_GETTER(int64)
QLX_JSON_INTEGER_GETTER(uint8)
QLX_JSON_INTEGER_GETTER(uint16)
QLX_JSON_INTEGER_GETTER(uint32)
QLX_JSON_INTEGER_GETTER(uint64)

#undef QLX_JSON_INTEGER_GETTER

bool FJsonValue::TryGetString(FString&) const { return false; }
bool FJsonValue::TryGetBool(bool&) const { return false; }
bool FJsonValue::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*&) const { return false; }
bool FJsonValue::TryGetArray(TArray<TSharedPtr<FJsonValue>>*&) { return false; }
bool FJsonValue::TryGetObject(const TSharedPtr<FJsonObject>*&) const { return false; }
bool FJsonValue::TryGetObject(TSharedPtr<FJsonObject>*&) { return false; }

// Compares by content, recursing into nested values. Types must match first, so the number 1 and
// the string "1" differ even though each converts to the other.
bool FJsonValue::CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs)
{
	if (Lhs.Type != Rhs.Type) return false;
	switch (Lhs.Type)
	{
	case EJson::None:
	case EJson::Null:
		return true;
	case EJson::String:
		return Lhs.AsString() == Rhs.AsString();
	case EJson::Number:
		return Lhs.AsNumber() == Rhs.AsNumber();
	case EJson::Boolean:
		return Lhs.AsBool() == Rhs.AsBool();
	case EJson::Array:
	{
		const TArray<TSharedPtr<FJsonValue>>& A = Lhs.AsArray();
		const TArray<TSharedPtr<FJsonValue>>& B = Rhs.AsArray();
		if (A.Num() != B.Num()) return false;
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			// Empty pointers are equal only to each other, and this test must come first because
			// the next line dereferences both.
			if (A[Index].IsValid() != B[Index].IsValid()) return false;
			if (A[Index].IsValid() && !CompareEqual(*A[Index], *B[Index])) return false;
		}
		return true;
	}
	case EJson::Object:
	{
		const TSharedPtr<FJsonObject>& A = Lhs.AsObject();
		const TSharedPtr<FJsonObject>& B = Rhs.AsObject();
		if (A.IsValid() != B.IsValid()) return false;
		if (!A.IsValid()) return true;
		if (A->Values.Num() != B->Values.Num()) return false;
		// With equal counts and unique keys, finding each key of A in B is enough; field order
		// does not matter.
		for (const auto& Pair : A->Values)
		{
			const TSharedPtr<FJsonValue>* Other = B->Values.Find(Pair.Key);
			if (Other == nullptr || Pair.Value.IsValid() != Other->IsValid()) return false;
			if (Pair.Value.IsValid() && !CompareEqual(*Pair.Value, **Other)) return false;
		}
		return true;
	}
	}
	return false;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	// Without this test, text that is no number would read as 0 and count as success.
	if (!Value.IsNumeric()) return false;
	OutNumber = FCString::Atod(*Value);
	return true;
}

bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	// Any text succeeds here; ToBool gives false for words it does not recognise.
	OutBool = FCString::ToBool(*Value);
	return true;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	OutBool = Value != 0.0;
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	// The 0 asks for no minimum of fractional digits, so 5 becomes "5" and not "5.0".
	OutString = FString::SanitizeFloat(Value, 0);
	return true;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = FString(Value ? TEXT("true") : TEXT("false"));
	return true;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	OutArray = &Value;
	return true;
}

bool FJsonValueArray::TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray)
{
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Value;
	return true;
}

// Gives a writable pointer, so the caller can even replace the object this value holds.
bool FJsonValueObject::TryGetObject(TSharedPtr<FJsonObject>*& OutObject)
{
	OutObject = &Value;
	return true;
}
