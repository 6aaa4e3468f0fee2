/*
 * Reads and writes the named fields of a JSON object, which are held as shared value pointers in
 * the Values map. The Get functions go through GetField and the value's As conversions, which log
 * a mismatch and return a default; the TryGet functions report failure through their result
 * instead. Conversion is left to FJsonValue, so a field can be read as another type than it was
 * stored as. The typed setters wrap their argument in a new value and add it under the field name.
 */
#include "Dom/JsonObject.h"

#include <cmath>
#include <limits>

// An empty result means either no such field or a field stored with an empty pointer; HasField
// treats both as absent too.
TSharedPtr<FJsonValue> FJsonObject::TryGetField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field != nullptr ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(const FString& FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field != nullptr && Field->IsValid();
}

void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value) { Values.Add(FieldName, Value); }

void FJsonObject::RemoveField(const FString& FieldName) { Values.Remove(FieldName); }

double FJsonObject::GetNumberField(const FString& FieldName) const { return GetField<EJson::None>(FieldName)->AsNumber(); }

// Truncates toward zero and clamps to the int32 range: 2.9 gives 2 and 3e9 gives 2147483647.
// TryGetNumberField with an int32 rounds and refuses instead, so 2.9 gives 3 and 3e9 fails.
int32 FJsonObject::GetIntegerField(const FString& FieldName) const
{
	const double Number = GetNumberField(FieldName);
	// NaN would fail both comparisons below and reach the cast, whose result is then undefined.
	if (std::isnan(Number)) return 0;
	if (Number >= static_cast<double>(MAX_int32)) return MAX_int32;
	if (Number <= static_cast<double>(MIN_int32)) return MIN_int32;
	return static_cast<int32>(Number);
}

namespace
{
	template <typename T>
	bool TryGetNumberOf(const FJsonObject& Object, const FString& FieldName, T& OutNumber)
	{
		const TSharedPtr<FJsonValue> Field = Object.TryGetField(FieldName);
		return Field.IsValid() && Field->TryGetNumber(OutNumber);
	}
}

bool FJsonObject::TryGetNumberField(const FString& FieldName, double& OutNumber) const { return TryGetNumberOf(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, float& OutNumber) const { return TryGetNumberOf(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, int32& OutNumber) const { return TryGetNumberOf(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint32& OutNumber) const { return TryGetNumberOf(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, int64& OutNumber) const { return TryGetNumberOf(*this, FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(const FString& FieldName, uint64& OutNumber) const { return TryGetNumberOf(*this, FieldName, OutNumber); }

// Numbers are kept as doubles, so integers beyond 2^53 can lose digits: 9007199254740993 becomes
// 9007199254740992.
void FJsonObject::SetNumberField(const FString& FieldName, double Number) { Values.Add(FieldName, MakeShared<FJsonValueNumber>(Number)); }

FString FJsonObject::GetStringField(const FString& FieldName) const { return GetField<EJson::None>(FieldName)->AsString(); }

bool FJsonObject::TryGetStringField(const FString& FieldName, FString& OutString) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetString(OutString);
}

bool FJsonObject::TryGetStringArrayField(const FString& FieldName, TArray<FString>& OutArray) const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArrayField(FieldName, Array)) return false;
	for (const TSharedPtr<FJsonValue>& Element : *Array)
	{
		FString String;
		// Elements convert like single fields, so [true, "a"] yields "true" and "a", while a
		// nested array ends the call. Strings are appended to what OutArray already holds, and
		// those added before a failure remain.
		if (!Element.IsValid() || !Element->TryGetString(String)) return false;
		OutArray.Add(MoveTemp(String));
	}
	return true;
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueString>(StringValue));
}

bool FJsonObject::GetBoolField(const FString& FieldName) const { return GetField<EJson::None>(FieldName)->AsBool(); }

bool FJsonObject::TryGetBoolField(const FString& FieldName, bool& OutBool) const
{
	const TSharedPtr<FJsonValue> Field = TryGetField(FieldName);
	return Field.IsValid() && Field->TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue) { Values.Add(FieldName, MakeShared<FJsonValueBoolean>(InValue)); }

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(const FString& FieldName) const
{
	// The array lives in the member's value, which Values keeps alive; a
	// missing member answers with a shared empty array.
	return GetField<EJson::Array>(FieldName)->AsArray();
}

// Points OutArray at the array inside the stored value without copying it, so the pointer holds
// only while that value lives; replacing or removing the field can end it.
bool FJsonObject::TryGetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field != nullptr && Field->IsValid() && static_cast<const FJsonValue&>(**Field).TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
	Values.Add(FieldName, MakeShared<FJsonValueArray>(Array));
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(const FString& FieldName) const
{
	return GetField<EJson::Object>(FieldName)->AsObject();
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FieldName);
	return Field != nullptr && Field->IsValid() && static_cast<const FJsonValue&>(**Field).TryGetObject(OutObject);
}

bool FJsonObject::TryGetObjectField(const FString& FieldName, TSharedPtr<FJsonObject>& OutObject) const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!TryGetObjectField(FieldName, Object)) return false;
	OutObject = *Object;
	return true;
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
	// A null object is stored as a JSON null, so the field still exists and HasField returns true.
	if (JsonObject.IsValid()) Values.Add(FieldName, MakeShared<FJsonValueObject>(JsonObject));
	else Values.Add(FieldName, MakeShared<FJsonValueNull>());
}

void FJsonObject::Duplicate(const TSharedPtr<const FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest)
{
	// Merges: fields of Dest that Source lacks stay, and same-named ones take Source's value. Only
	// the pointers are copied, so both objects then share the values. Passing one object as both
	// does nothing.
	if (Source.IsValid() && Dest.IsValid() && Source.Get() != Dest.Get()) Dest->Values.Append(Source->Values);
}

void FJsonObject::Duplicate(const TSharedPtr<FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest)
{
	// The explicit conversion selects the const overload; passing Source as it is would call this
	// function again without end.
	Duplicate(TSharedPtr<const FJsonObject>(Source), Dest);
}
