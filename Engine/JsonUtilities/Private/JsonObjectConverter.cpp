/*
 * Walks the properties of a reflected struct, either to build JSON from their values or to fill
 * them from JSON. The struct walkers hand the members that pass their filters to
 * UPropertyToJsonValue or JsonValueToUProperty. These unroll fixed-size arrays and pass single
 * values to ConvertScalarToJson or ConvertScalarFromJson, which call back into the public
 * functions for nested structs and container elements. Nothing is remembered between calls, so
 * flags and the export callback travel down as arguments. Failure travels up as an invalid pointer
 * or false, and the first value that does not convert ends the work. The writing and reading
 * helpers mirror each other, so a change to a written form needs a matching change in its reader.
 */
#include "JsonObjectConverter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <string>

namespace
{
	using FJsonAttributes = TMap<FString, TSharedPtr<FJsonValue>>;

	// Integers beyond this magnitude do not survive a trip through a double.
	constexpr uint64 MaxExactInteger = uint64(1) << 53;

	// A zero mask switches its test off. SkipFlags has the last word: a property that carries both
	// a wanted and an unwanted flag is left out.
	bool PassesFlags(const FProperty* Property, int64 CheckFlags, int64 SkipFlags)
	{
		if (CheckFlags != 0 && !Property->HasAnyPropertyFlags(static_cast<EPropertyFlags>(CheckFlags))) return false;
		return SkipFlags == 0 || !Property->HasAnyPropertyFlags(static_cast<EPropertyFlags>(SkipFlags));
	}

	// Delegates are bindings, not data: struct members of these kinds are left out.
	bool IsDelegateProperty(const FProperty* Property)
	{
		return IsDelegateKind(Property->GetKind());
	}

	bool IsUnsignedInteger(const FNumericProperty* Property)
	{
		return IsUnsignedKind(Property->GetKind());
	}

	// The range of an integer property, from its size and signedness.
	void IntegerRange(const FNumericProperty* Property, int64& OutMin, uint64& OutMax)
	{
		// One byte gives 8 bits: 0 to 255 unsigned, -128 to 127 signed. Eight bytes need the
		// separate branches below, because shifting a 64-bit value by 64 is undefined and 1 << 63
		// does not fit an int64.
		const int32 Bits = Property->GetElementSize() * 8;
		if (IsUnsignedInteger(Property))
		{
			OutMin = 0;
			OutMax = Bits >= 64 ? MAX_uint64 : (uint64(1) << Bits) - 1;
		}
		else
		{
			OutMin = Bits >= 64 ? MIN_int64 : -(int64(1) << (Bits - 1));
			OutMax = Bits >= 64 ? static_cast<uint64>(MAX_int64) : (uint64(1) << (Bits - 1)) - 1;
		}
	}

	// Whole text as a decimal integer: an optional '-' and digits, nothing else.
	bool ParseIntegerText(const FString& Text, bool& bOutNegative, uint64& OutMagnitude)
	{
		const std::string Utf8 = Text.ToUtf8();
		const char* Begin = Utf8.data();
		const char* End = Begin + Utf8.size();
		// The sign is taken off by hand because from_chars accepts no minus for an unsigned
		// target. A lone "-" then leaves nothing to parse and is refused, like the empty text.
		bOutNegative = Begin != End && *Begin == '-';
		if (bOutNegative) ++Begin;
		if (Begin == End) return false;
		// from_chars skips no leading blanks and reports overflow in ec, so " 5", "+5" and
		// "18446744073709551616" (2^64) fail. The test of ptr catches leftovers: "12a" stops at
		// the 'a' and is refused.
		const std::from_chars_result Result = std::from_chars(Begin, End, OutMagnitude);
		return Result.ec == std::errc() && Result.ptr == End;
	}

	// Whole text as a finite number in JSON's or C's notation.
	bool ParseNumberText(const FString& Text, double& OutNumber)
	{
		const std::string Utf8 = Text.ToUtf8();
		if (Utf8.empty()) return false;
		const char* Begin = Utf8.data();
		const char* End = Begin + Utf8.size();
		if (*Begin == '+') return false;
		const std::from_chars_result Result = std::from_chars(Begin, End, OutNumber);
		// from_chars also accepts words such as "inf" and "nan", which is why a successful parse
		// must still be tested for a finite result.
		return Result.ec == std::errc() && Result.ptr == End && std::isfinite(OutNumber);
	}

	// Stores a sign and a magnitude if the property can hold them. The two are kept apart so that
	// the whole of int64 and the whole of uint64 pass through one function. The range is tested
	// before the write, so a refused number leaves OutValue as it was.
	bool StoreInteger(const FNumericProperty* Property, void* OutValue, bool bNegative, uint64 Magnitude)
	{
		int64 Min = 0;
		uint64 Max = 0;
		IntegerRange(Property, Min, Max);
		if (bNegative)
		{
			// "-0" is stored as a plain 0, for unsigned properties too.
			if (Magnitude == 0) return StoreInteger(Property, OutValue, false, 0);
			// -Min as a magnitude, without overflowing for int64.
			const uint64 MinMagnitude = Min == 0 ? 0 : static_cast<uint64>(-(Min + 1)) + 1;
			// For an int8, Min is -128 and MinMagnitude is 127 + 1 = 128, so -128 passes and -129
			// is refused. For an unsigned property MinMagnitude is 0, which refuses the negative
			// numbers that get this far.
			if (Magnitude > MinMagnitude) return false;
			// 2^63 has no positive int64 counterpart to negate, so the lowest value is named
			// directly.
			const int64 Value = Magnitude == (uint64(1) << 63) ? MIN_int64 : -static_cast<int64>(Magnitude);
			Property->SetIntPropertyValue(OutValue, Value);
			return true;
		}
		if (Magnitude > Max) return false;
		Property->SetIntPropertyValue(OutValue, Magnitude);
		return true;
	}

	// A JSON number that is whole and fits the property; a number text is read exactly.
	bool JsonToInteger(const FJsonValue& JsonValue, const FNumericProperty* Property, void* OutValue)
	{
		// SignedToJson and UnsignedToJson write large integers as strings. Reading the digits here
		// without going through a double brings them back exactly.
		if (JsonValue.Type == EJson::String)
		{
			FString Text;
			JsonValue.TryGetString(Text);
			bool bNegative = false;
			uint64 Magnitude = 0;
			return ParseIntegerText(Text, bNegative, Magnitude) && StoreInteger(Property, OutValue, bNegative, Magnitude);
		}
		if (JsonValue.Type != EJson::Number) return false;
		double Number = 0.0;
		JsonValue.TryGetNumber(Number);
		// 3.0 is accepted as 3, while 3.5 is refused rather than rounded. Infinity equals its own
		// truncation, so it needs the separate finite test.
		if (!std::isfinite(Number) || std::trunc(Number) != Number) return false;
		// [-2^64, 2^64) holds every magnitude a 64-bit integer can take.
		const double Limit = 18446744073709551616.0;
		// This must come before the cast below, since converting a double outside the range of
		// uint64 is undefined. It is only a coarse bound; StoreInteger applies the property's real
		// range.
		if (Number <= -Limit || Number >= Limit) return false;
		const bool bNegative = Number < 0.0;
		return StoreInteger(Property, OutValue, bNegative, static_cast<uint64>(std::fabs(Number)));
	}

	// Takes a JSON number or a string holding one, and writes only after all the checks have
	// passed.
	bool JsonToFloatingPoint(const FJsonValue& JsonValue, const FNumericProperty* Property, void* OutValue)
	{
		double Number = 0.0;
		if (JsonValue.Type == EJson::Number)
		{
			JsonValue.TryGetNumber(Number);
		}
		else if (JsonValue.Type == EJson::String)
		{
			FString Text;
			JsonValue.TryGetString(Text);
			if (!ParseNumberText(Text, Number)) return false;
		}
		else
		{
			return false;
		}
		if (!std::isfinite(Number)) return false;
		// A float property refuses what it cannot reach: 1e39 fails here but is stored in a double
		// property. Digits that a float cannot keep are no reason to fail.
		if (Property->GetElementSize() == sizeof(float) && std::fabs(Number) > static_cast<double>(std::numeric_limits<float>::max())) return false;
		Property->SetFloatingPointPropertyValue(OutValue, Number);
		return true;
	}

	// The entry of Enum named Text (short or full name, without regard to case).
	int32 FindEnumIndex(const UEnum* Enum, const FString& Text)
	{
		const FString Short = UEnum::GetShortName(Text);
		for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
		{
			// The first match wins if several entries compare equal.
			if (Enum->GetNameStringByIndex(Index) == Short) return Index;
		}
		return INDEX_NONE;
	}

	// An enumerator's name, or a number (or its decimal text) that fits the underlying property.
	bool JsonToEnum(const FJsonValue& JsonValue, const UEnum* Enum, const FNumericProperty* Underlying, void* OutValue)
	{
		if (JsonValue.Type == EJson::String)
		{
			FString Text;
			JsonValue.TryGetString(Text);
			const int32 Index = FindEnumIndex(Enum, Text);
			// Names are tried first, so text is read as a number only when no enumerator has that
			// name. This is what brings back a map key such as "7" that KeyToText wrote for a
			// value without an enumerator.
			if (Index == INDEX_NONE) return JsonToInteger(JsonValue, Underlying, OutValue);
			const int64 Value = Enum->GetValueByIndex(Index);
			// The value is split into sign and magnitude as StoreInteger expects. Adding 1 before
			// negating and again afterwards keeps MIN_int64 from overflowing. An enumerator that
			// does not fit the underlying property is refused.
			return StoreInteger(Underlying, OutValue, Value < 0, Value < 0 ? static_cast<uint64>(-(Value + 1)) + 1 : static_cast<uint64>(Value));
		}
		// The number is checked against the range of the underlying property, not against the list
		// of enumerators. 200 is therefore stored in a one-byte unsigned enum that has only three
		// entries.
		return JsonValue.Type == EJson::Number && JsonToInteger(JsonValue, Underlying, OutValue);
	}

	// A value that matches no enumerator is written as a number instead of failing; JsonToEnum
	// accepts that form as well.
	TSharedPtr<FJsonValue> EnumToJson(const UEnum* Enum, int64 Value)
	{
		if (Enum->IsValidEnumValue(Value)) return MakeShared<FJsonValueString>(Enum->GetNameStringByValue(Value));
		return MakeShared<FJsonValueNumber>(static_cast<double>(Value));
	}

	// Small values become JSON numbers and large ones decimal strings: 9007199254740992 (2^53) is
	// still a number, 9007199254740993 becomes a string. A consumer of this JSON must expect both
	// types for the same member.
	TSharedPtr<FJsonValue> SignedToJson(int64 Value)
	{
		// Negating MIN_int64 directly would overflow, hence the detour through Value + 1.
		const uint64 Magnitude = Value < 0 ? static_cast<uint64>(-(Value + 1)) + 1 : static_cast<uint64>(Value);
		if (Magnitude <= MaxExactInteger) return MakeShared<FJsonValueNumber>(static_cast<double>(Value));
		return MakeShared<FJsonValueString>(LexToString(Value));
	}

	// Follows the same limit as SignedToJson, without a sign to remove.
	TSharedPtr<FJsonValue> UnsignedToJson(uint64 Value)
	{
		if (Value <= MaxExactInteger) return MakeShared<FJsonValueNumber>(static_cast<double>(Value));
		return MakeShared<FJsonValueString>(LexToString(Value));
	}

	bool IsStringLike(const FProperty* Property)
	{
		return IsStringKind(Property->GetKind());
	}

	// Call this only after IsStringLike has returned true. The last branch treats whatever is
	// neither Str nor Name as an FText, so another kind would be written through the wrong type.
	void SetStringLike(const FProperty* Property, void* OutValue, const FString& Text)
	{
		if (Property->GetKind() == EPropertyKind::Str)
			*static_cast<FString*>(OutValue) = Text;
		else if (Property->GetKind() == EPropertyKind::Name)
			*static_cast<FName*>(OutValue) = FName(*Text);
		else
			*static_cast<FText*>(OutValue) = FText::FromString(Text);
	}

	// Has the same precondition as SetStringLike. An FText leaves as its display string, and
	// SetStringLike builds a new text from that string alone.
	FString GetStringLike(const FProperty* Property, const void* Value)
	{
		if (Property->GetKind() == EPropertyKind::Str) return *static_cast<const FString*>(Value);
		if (Property->GetKind() == EPropertyKind::Name) return static_cast<const FName*>(Value)->ToString();
		return static_cast<const FText*>(Value)->ToString();
	}

	// Interfaces are grouped with objects because both use the property's own text export and
	// import here.
	bool IsObjectLike(const FProperty* Property)
	{
		return IsObjectKind(Property->GetKind()) || Property->GetKind() == EPropertyKind::Interface;
	}

	// Object references as their text: a path, or "None".
	bool ImportWholeText(const FProperty* Property, const FString& Text, void* OutValue)
	{
		// ImportText returns the place where it stopped reading, or null on failure. Leftover text
		// is found only after the import has run, so OutValue may already have changed when this
		// function returns false.
		const TCHAR* End = Property->ImportText(*Text, OutValue, PPF_None, nullptr, nullptr);
		if (End == nullptr) return false;
		while (*End == u' ' || *End == u'\t' || *End == u'\r' || *End == u'\n') ++End;
		return *End == 0;
	}


	// Map keys become member names: strings as they are, numbers and enums
	// as their text, object references as their path. Other key kinds have
	// no such form.
	bool KeyToText(FProperty* KeyProperty, const void* Key, FString& OutText)
	{
		if (IsStringLike(KeyProperty))
		{
			OutText = GetStringLike(KeyProperty, Key);
			return true;
		}
		if (KeyProperty->GetKind() == EPropertyKind::Enum)
		{
			const FEnumProperty* EnumProperty = static_cast<const FEnumProperty*>(KeyProperty);
			const int64 Value = EnumProperty->GetUnderlyingProperty()->GetSignedIntPropertyValue(Key);
			// A value without an enumerator becomes its decimal text, which TextToKey can read
			// again.
			OutText = EnumProperty->GetEnum()->IsValidEnumValue(Value) ? EnumProperty->GetEnum()->GetNameStringByValue(Value) : LexToString(Value);
			return true;
		}
		if (IsNumericKind(KeyProperty->GetKind()))
		{
			const FNumericProperty* Numeric = static_cast<const FNumericProperty*>(KeyProperty);
			// This is asked before the plain number cases, since an integer property can carry an
			// enum. Its keys are then names, as its values are in ConvertScalarToJson.
			if (const UEnum* Enum = Numeric->GetIntPropertyEnum())
			{
				const int64 Value = Numeric->GetSignedIntPropertyValue(Key);
				OutText = Enum->IsValidEnumValue(Value) ? Enum->GetNameStringByValue(Value) : LexToString(Value);
				return true;
			}
			if (Numeric->IsFloatingPoint())
			{
				const double Value = Numeric->GetFloatingPointPropertyValue(Key);
				// A key that is infinite or not a number is refused, and with it the whole map.
				if (!std::isfinite(Value)) return false;
				OutText = QLX::Json::FormatDouble(Value);
				return true;
			}
			// The 2^53 limit of SignedToJson plays no part here: a member name is text anyway, so
			// integers of any size keep all their digits.
			OutText = IsUnsignedInteger(Numeric) ? LexToString(Numeric->GetUnsignedIntPropertyValue(Key)) : LexToString(Numeric->GetSignedIntPropertyValue(Key));
			return true;
		}
		if (IsObjectLike(KeyProperty))
		{
			OutText.Empty();
			KeyProperty->ExportTextItem(OutText, Key, nullptr, nullptr, PPF_None);
			return true;
		}
		return false;
	}

	// The inverse of KeyToText. The two must accept the same key kinds, or a map could be written
	// that cannot be read back.
	bool TextToKey(FProperty* KeyProperty, const FString& Text, void* OutKey)
	{
		if (IsStringLike(KeyProperty))
		{
			SetStringLike(KeyProperty, OutKey, Text);
			return true;
		}
		if (IsObjectLike(KeyProperty)) return ImportWholeText(KeyProperty, Text, OutKey);
		if (KeyProperty->GetKind() == EPropertyKind::Enum || IsNumericKind(KeyProperty->GetKind()))
		{
			// Wrapping the text as a JSON string reuses the parsing of ordinary values, with its
			// range checks. For an int32 key, "12" gives 12, while "1.5" and the empty text are
			// refused.
			return FJsonObjectConverter::JsonValueToUProperty(MakeShared<FJsonValueString>(Text), KeyProperty, OutKey);
		}
		return false;
	}

	// Converts a single value and ignores ArrayDim, which UPropertyToJsonValue deals with. An
	// invalid pointer means that the value has no JSON form, and callers pass that on as their own
	// failure.
	TSharedPtr<FJsonValue> ConvertScalarToJson(FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags,
											   const FJsonObjectConverter::CustomExportCallback* ExportCb)
	{
		// The callback comes before any rule below and is passed down, so it also sees nested
		// members and container elements. For a fixed-size array it is asked once per element, not
		// for the array as a whole. Map keys do not go through it. An invalid result means that
		// the normal conversion applies.
		if (ExportCb && ExportCb->IsBound())
		{
			TSharedPtr<FJsonValue> Custom = ExportCb->Execute(Property, Value);
			if (Custom.IsValid()) return Custom;
		}

		const EPropertyKind Kind = Property->GetKind();
		if (Kind == EPropertyKind::Enum)
		{
			const FEnumProperty* EnumProperty = static_cast<const FEnumProperty*>(Property);
			const FNumericProperty* Underlying = EnumProperty->GetUnderlyingProperty();
			const int64 IntValue = IsUnsignedInteger(Underlying) ? static_cast<int64>(Underlying->GetUnsignedIntPropertyValue(Value))
																 : Underlying->GetSignedIntPropertyValue(Value);
			return EnumToJson(EnumProperty->GetEnum(), IntValue);
		}
		if (IsNumericKind(Kind))
		{
			const FNumericProperty* Numeric = static_cast<const FNumericProperty*>(Property);
			// Must precede the plain number cases, or a byte property with an enum would be
			// written as a number instead of a name.
			if (const UEnum* Enum = Numeric->GetIntPropertyEnum()) return EnumToJson(Enum, Numeric->GetSignedIntPropertyValue(Value));
			if (Numeric->IsFloatingPoint())
			{
				const double Number = Numeric->GetFloatingPointPropertyValue(Value);
				// JSON has no notation for infinity or NaN. The invalid pointer makes the
				// enclosing conversion fail instead of writing a substitute.
				if (!std::isfinite(Number)) return TSharedPtr<FJsonValue>();
				return MakeShared<FJsonValueNumber>(Number);
			}
			if (IsUnsignedInteger(Numeric)) return UnsignedToJson(Numeric->GetUnsignedIntPropertyValue(Value));
			return SignedToJson(Numeric->GetSignedIntPropertyValue(Value));
		}
		if (Kind == EPropertyKind::Bool) return MakeShared<FJsonValueBoolean>(*static_cast<const bool*>(Value));
		if (IsStringLike(Property)) return MakeShared<FJsonValueString>(GetStringLike(Property, Value));
		if (Kind == EPropertyKind::Struct)
		{
			const FStructProperty* StructProperty = static_cast<const FStructProperty*>(Property);
			// A struct with a text form of its own (a key) is written as that text.
			if (const ICppStructOps* Ops = StructProperty->Struct->GetCppStructOps(); Ops && Ops->HasExportTextItem())
			{
				FString Text;
				// If the struct declines to export its text, the conversion goes on below, member
				// by member.
				if (Ops->ExportTextItem(Text, Value, nullptr, nullptr, PPF_None)) return MakeShared<FJsonValueString>(Text);
			}
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			if (!FJsonObjectConverter::UStructToJsonObject(StructProperty->Struct, Value, Object, CheckFlags, SkipFlags, ExportCb))
			{
				return TSharedPtr<FJsonValue>();
			}
			return MakeShared<FJsonValueObject>(Object.ToSharedPtr());
		}
		if (Kind == EPropertyKind::Array)
		{
			const FArrayProperty* ArrayProperty = static_cast<const FArrayProperty*>(Property);
			TArray<TSharedPtr<FJsonValue>> Elements;
			FScriptArrayHelper Helper(ArrayProperty, Value);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				TSharedPtr<FJsonValue> Element =
					FJsonObjectConverter::UPropertyToJsonValue(ArrayProperty->Inner, Helper.GetRawPtr(Index), CheckFlags, SkipFlags, ExportCb, Property);
				// One bad element fails the whole array. Leaving it out would move the later
				// elements to other indices.
				if (!Element.IsValid()) return TSharedPtr<FJsonValue>();
				Elements.Add(MoveTemp(Element));
			}
			return MakeShared<FJsonValueArray>(MoveTemp(Elements));
		}
		if (Kind == EPropertyKind::Set)
		{
			// JSON has no set type, so a set takes the form of an array.
			const FSetProperty* SetProperty = static_cast<const FSetProperty*>(Property);
			TArray<TSharedPtr<FJsonValue>> Elements;
			FScriptSetHelper Helper(SetProperty, Value);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				TSharedPtr<FJsonValue> Element =
					FJsonObjectConverter::UPropertyToJsonValue(SetProperty->ElementProp, Helper.GetElementPtr(Index), CheckFlags, SkipFlags, ExportCb, Property);
				if (!Element.IsValid()) return TSharedPtr<FJsonValue>();
				Elements.Add(MoveTemp(Element));
			}
			return MakeShared<FJsonValueArray>(MoveTemp(Elements));
		}
		if (Kind == EPropertyKind::Map)
		{
			const FMapProperty* MapProperty = static_cast<const FMapProperty*>(Property);
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			FScriptMapHelper Helper(MapProperty, Value);
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				FString Key;
				if (!KeyToText(MapProperty->KeyProp, Helper.GetKeyPtr(Index), Key))
				{
					UE_LOG(LogJson, Error, TEXT("UPropertyToJsonValue - %s: map keys of kind %s have no JSON form."), *Property->GetName(),
						   *MapProperty->KeyProp->GetID().ToString());
					return TSharedPtr<FJsonValue>();
				}
				// Member names ignore case: two keys must not collapse into one member.
				if (Object->Values.Contains(Key))
				{
					UE_LOG(LogJson, Error, TEXT("UPropertyToJsonValue - %s: two map keys have the member name \"%s\"."), *Property->GetName(), *Key);
					return TSharedPtr<FJsonValue>();
				}
				TSharedPtr<FJsonValue> Element =
					FJsonObjectConverter::UPropertyToJsonValue(MapProperty->ValueProp, Helper.GetValuePtr(Index), CheckFlags, SkipFlags, ExportCb, Property);
				// As with array elements, a value without a JSON form fails the map rather than
				// dropping its key.
				if (!Element.IsValid()) return TSharedPtr<FJsonValue>();
				Object->SetField(Key, Element);
			}
			return MakeShared<FJsonValueObject>(Object.ToSharedPtr());
		}
		if (IsObjectLike(Property))
		{
			FString Path;
			Property->ExportTextItem(Path, Value, nullptr, nullptr, PPF_None);
			return MakeShared<FJsonValueString>(Path);
		}
		// Reached by kinds with no case above, for example a delegate passed in directly; as
		// struct members those are filtered out earlier.
		return TSharedPtr<FJsonValue>();
	}

	// Reads a single value and ignores ArrayDim, as its counterpart does. Each kind accepts only
	// the JSON types tested in its branch. On failure, containers and structs may be left partly
	// filled.
	bool ConvertScalarFromJson(const FJsonValue& JsonValue, FProperty* Property, void* OutValue, int64 CheckFlags, int64 SkipFlags)
	{
		if (JsonValue.IsNull()) return true;

		const EPropertyKind Kind = Property->GetKind();
		if (Kind == EPropertyKind::Enum)
		{
			const FEnumProperty* EnumProperty = static_cast<const FEnumProperty*>(Property);
			return EnumProperty->GetEnum() && JsonToEnum(JsonValue, EnumProperty->GetEnum(), EnumProperty->GetUnderlyingProperty(), OutValue);
		}
		if (IsNumericKind(Kind))
		{
			const FNumericProperty* Numeric = static_cast<const FNumericProperty*>(Property);
			// Mirrors the order in ConvertScalarToJson: an integer that carries an enum has to
			// accept names before it is treated as a plain number.
			if (const UEnum* Enum = Numeric->GetIntPropertyEnum()) return JsonToEnum(JsonValue, Enum, Numeric, OutValue);
			if (Numeric->IsFloatingPoint()) return JsonToFloatingPoint(JsonValue, Numeric, OutValue);
			return JsonToInteger(JsonValue, Numeric, OutValue);
		}
		if (Kind == EPropertyKind::Bool)
		{
			// Only true and false are accepted; 1 or the string "true" fails.
			if (JsonValue.Type != EJson::Boolean) return false;
			bool bValue = false;
			JsonValue.TryGetBool(bValue);
			*static_cast<bool*>(OutValue) = bValue;
			return true;
		}
		if (IsStringLike(Property))
		{
			// Numbers and booleans are taken as their text, as the JSON module reads them.
			if (JsonValue.Type != EJson::String && JsonValue.Type != EJson::Number && JsonValue.Type != EJson::Boolean) return false;
			FString Text;
			JsonValue.TryGetString(Text);
			SetStringLike(Property, OutValue, Text);
			return true;
		}
		if (Kind == EPropertyKind::Struct)
		{
			const FStructProperty* StructProperty = static_cast<const FStructProperty*>(Property);
			// A string for a struct with a text form of its own: that text, whole.
			if (const ICppStructOps* Ops = StructProperty->Struct->GetCppStructOps(); JsonValue.Type == EJson::String && Ops && Ops->HasImportTextItem())
			{
				FString Text;
				JsonValue.TryGetString(Text);
				return ImportWholeText(Property, Text, OutValue);
			}
			const TSharedPtr<FJsonObject>* Object = nullptr;
			// A string ends up here, and fails, when the struct has no text import of its own.
			if (JsonValue.Type != EJson::Object || !JsonValue.TryGetObject(Object) || !Object->IsValid()) return false;
			// The existing struct is filled in place, so members absent from the JSON keep their
			// current values. Arrays, sets and maps behave differently: their old content is
			// removed first.
			return FJsonObjectConverter::JsonObjectToUStruct(Object->ToSharedRef(), StructProperty->Struct, OutValue, CheckFlags, SkipFlags);
		}
		if (Kind == EPropertyKind::Array)
		{
			const FArrayProperty* ArrayProperty = static_cast<const FArrayProperty*>(Property);
			const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
			if (JsonValue.Type != EJson::Array || !JsonValue.TryGetArray(Elements)) return false;
			FScriptArrayHelper Helper(ArrayProperty, OutValue);
			// Emptying before resizing replaces the old elements instead of reusing them. A null
			// in the JSON leaves its element untouched, so without this step an old value would
			// show through at that index.
			Helper.EmptyValues();
			Helper.Resize(Elements->Num());
			for (int32 Index = 0; Index < Elements->Num(); ++Index)
			{
				if (!FJsonObjectConverter::JsonValueToUProperty((*Elements)[Index], ArrayProperty->Inner, Helper.GetRawPtr(Index), CheckFlags, SkipFlags))
				{
					return false;
				}
			}
			return true;
		}
		if (Kind == EPropertyKind::Set)
		{
			const FSetProperty* SetProperty = static_cast<const FSetProperty*>(Property);
			const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
			if (JsonValue.Type != EJson::Array || !JsonValue.TryGetArray(Elements)) return false;
			FScriptSetHelper Helper(SetProperty, OutValue);
			Helper.EmptyElements();
			for (const TSharedPtr<FJsonValue>& Element : *Elements)
			{
				// An element must be complete before it is added, since a set places it by its
				// value. Taking a new scratch value in each round keeps a null or partly filled
				// element from inheriting data from the one before it.
				const FScratchValue Temp(SetProperty->ElementProp);
				if (!FJsonObjectConverter::JsonValueToUProperty(Element, SetProperty->ElementProp, Temp.Get(), CheckFlags, SkipFlags)) return false;
				// Equal elements collapse: [1, 1, 2] gives a set of two.
				Helper.AddElement(Temp.Get());
			}
			return true;
		}
		if (Kind == EPropertyKind::Map)
		{
			const FMapProperty* MapProperty = static_cast<const FMapProperty*>(Property);
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (JsonValue.Type != EJson::Object || !JsonValue.TryGetObject(Object) || !Object->IsValid()) return false;
			FScriptMapHelper Helper(MapProperty, OutValue);
			Helper.EmptyValues();
			for (const auto& Member : (*Object)->Values)
			{
				// Key and value are prepared outside the map for the same reason as set elements:
				// the key decides where the pair goes and must be final before AddPair.
				const FScratchValue Pair(FScratchValue::PairOf, MapProperty);
				// Different member names can give the same key: "1" and "01" both parse to the
				// integer 1. The map can then hold fewer pairs than the object has members.
				if (!TextToKey(MapProperty->KeyProp, Member.Key, Pair.GetKey())) return false;
				if (!FJsonObjectConverter::JsonValueToUProperty(Member.Value, MapProperty->ValueProp, Pair.GetValue(), CheckFlags, SkipFlags)) return false;
				Helper.AddPair(Pair.GetKey(), Pair.GetValue());
			}
			return true;
		}
		if (IsObjectLike(Property))
		{
			// A reference is cleared by the text "None". A JSON null does not clear it, because
			// null values leave the property as it is.
			if (JsonValue.Type != EJson::String) return false;
			FString Text;
			JsonValue.TryGetString(Text);
			return ImportWholeText(Property, Text, OutValue);
		}
		return false;
	}
}

FString FJsonObjectConverter::StandardizeCase(const FString& StringIn)
{
	FString FixedString = StringIn;
	// The capital is lowered before "ID" is replaced, and the order shows in the result: "ID"
	// becomes "iD" and is not replaced any more, while "GUID" becomes "gUID" and then "gUId". The
	// test for empty text protects the access to the first character.
	if (!FixedString.IsEmpty()) FixedString[0] = TChar::ToLower(FixedString[0]);
	FixedString.ReplaceInline(TEXT("ID"), TEXT("Id"), ESearchCase::CaseSensitive);
	return FixedString;
}

bool FJsonObjectConverter::UStructToJsonObject(const UStruct* StructDefinition, const void* Struct, TSharedRef<FJsonObject> OutJsonObject, int64 CheckFlags,
											   int64 SkipFlags, const CustomExportCallback* ExportCb)
{
	return UStructToJsonAttributes(StructDefinition, Struct, OutJsonObject->Values, CheckFlags, SkipFlags, ExportCb);
}

bool FJsonObjectConverter::UStructToJsonAttributes(const UStruct* StructDefinition, const void* Struct, TMap<FString, TSharedPtr<FJsonValue>>& OutJsonAttributes,
												   int64 CheckFlags, int64 SkipFlags, const CustomExportCallback* ExportCb)
{
	if (StructDefinition == nullptr || Struct == nullptr) return false;
	for (TFieldIterator<FProperty> It(StructDefinition); It; ++It)
	{
		FProperty* Property = *It;
		// The flags are tested on struct members, here and in JsonAttributesToUStruct. The element
		// properties of containers are not tested themselves, but the flags are passed through
		// them and apply to the members of structs inside.
		if (!PassesFlags(Property, CheckFlags, SkipFlags) || IsDelegateProperty(Property)) continue;
		const void* Value = Property->ContainerPtrToValuePtr<uint8>(Struct);
		TSharedPtr<FJsonValue> JsonValue = UPropertyToJsonValue(Property, Value, CheckFlags, SkipFlags, ExportCb);
		if (!JsonValue.IsValid())
		{
			// Each enclosing struct logs its own line while the failure travels up, so the first
			// line names the innermost property.
			UE_LOG(LogJson, Error, TEXT("UStructToJsonObject - Unable to convert %s.%s (%s) to JSON."), *StructDefinition->GetName(), *Property->GetName(),
				   *Property->GetID().ToString());
			return false;
		}
		// A member already present under this name is replaced; other entries of the map stay.
		OutJsonAttributes.Add(StandardizeCase(Property->GetName()), JsonValue);
	}
	return true;
}

bool FJsonObjectConverter::UStructToJsonObjectString(const UStruct* StructDefinition, const void* Struct, FString& OutJsonString, int64 CheckFlags,
													 int64 SkipFlags, int32 Indent, const CustomExportCallback* ExportCb, bool bPrettyPrint)
{
	TSharedRef<FJsonObject> JsonObject = MakeShared<FJsonObject>();
	if (!UStructToJsonObject(StructDefinition, Struct, JsonObject, CheckFlags, SkipFlags, ExportCb))
	{
		UE_LOG(LogJson, Warning, TEXT("UStructToJsonObjectString - Unable to write out json"));
		return false;
	}
	// The text is built in a local string and moved out only at the end, so a writer that fails
	// halfway cannot leave partial JSON in OutJsonString.
	FString Text;
	bool bWritten = false;
	// The print policy is a template argument of the writer, so the choice takes two calls instead
	// of a parameter.
	if (bPrettyPrint)
	{
		bWritten = FJsonSerializer::Serialize(JsonObject, TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Text, Indent));
	}
	else
	{
		bWritten = FJsonSerializer::Serialize(JsonObject, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text, Indent));
	}
	if (!bWritten)
	{
		UE_LOG(LogJson, Warning, TEXT("UStructToJsonObjectString - Unable to write out json"));
		return false;
	}
	OutJsonString = MoveTemp(Text);
	return true;
}

TSharedPtr<FJsonValue> FJsonObjectConverter::UPropertyToJsonValue(FProperty* Property, const void* Value, int64 CheckFlags, int64 SkipFlags,
																  const CustomExportCallback* ExportCb, FProperty* /*OuterProperty*/)
{
	if (Property == nullptr || Value == nullptr) return TSharedPtr<FJsonValue>();
	// ArrayDim is 1 for an ordinary member and larger for a C-style array member such as int32
	// Values[3].
	if (Property->ArrayDim == 1) return ConvertScalarToJson(Property, Value, CheckFlags, SkipFlags, ExportCb);

	TArray<TSharedPtr<FJsonValue>> Elements;
	for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
	{
		// GetElementSize is the size of one element, not of the whole member: for int32 Values[3]
		// the offsets are 0, 4 and 8.
		TSharedPtr<FJsonValue> Element =
			ConvertScalarToJson(Property, static_cast<const uint8*>(Value) + Index * Property->GetElementSize(), CheckFlags, SkipFlags, ExportCb);
		if (!Element.IsValid()) return TSharedPtr<FJsonValue>();
		Elements.Add(MoveTemp(Element));
	}
	return MakeShared<FJsonValueArray>(MoveTemp(Elements));
}

bool FJsonObjectConverter::JsonObjectToUStruct(const TSharedRef<FJsonObject>& JsonObject, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags,
											   int64 SkipFlags)
{
	return JsonAttributesToUStruct(JsonObject->Values, StructDefinition, OutStruct, CheckFlags, SkipFlags);
}

bool FJsonObjectConverter::JsonAttributesToUStruct(const TMap<FString, TSharedPtr<FJsonValue>>& JsonAttributes, const UStruct* StructDefinition,
												   void* OutStruct, int64 CheckFlags, int64 SkipFlags)
{
	if (StructDefinition == nullptr || OutStruct == nullptr) return false;
	// The loop runs over the properties, not the JSON members. Members without a property are
	// therefore never looked at and cause no error.
	for (TFieldIterator<FProperty> It(StructDefinition); It; ++It)
	{
		FProperty* Property = *It;
		if (!PassesFlags(Property, CheckFlags, SkipFlags) || IsDelegateProperty(Property)) continue;
		// Member names compare without regard to case (FString keys of TMap).
		const TSharedPtr<FJsonValue>* JsonValue = JsonAttributes.Find(StandardizeCase(Property->GetName()));
		// Tests from the outside in: no such member, an entry without a value, an explicit null.
		// All three keep the current value of the property.
		if (JsonValue == nullptr || !JsonValue->IsValid() || (*JsonValue)->IsNull()) continue;
		void* Value = Property->ContainerPtrToValuePtr<uint8>(OutStruct);
		if (!JsonValueToUProperty(*JsonValue, Property, Value, CheckFlags, SkipFlags))
		{
			UE_LOG(LogJson, Error, TEXT("JsonObjectToUStruct - Unable to parse %s.%s from JSON"), *StructDefinition->GetName(), *Property->GetName());
			// Properties handled earlier keep their new values. A caller that needs all or nothing
			// has to fill a temporary struct and copy it on success.
			return false;
		}
	}
	return true;
}

bool FJsonObjectConverter::JsonValueToUProperty(const TSharedPtr<FJsonValue>& JsonValue, FProperty* Property, void* OutValue, int64 CheckFlags,
												int64 SkipFlags)
{
	// Comes before the null test, so a missing property or target is a failure even when the JSON
	// value is null.
	if (Property == nullptr || OutValue == nullptr) return false;
	if (!JsonValue.IsValid() || JsonValue->IsNull()) return true;
	if (Property->ArrayDim == 1) return ConvertScalarFromJson(*JsonValue, Property, OutValue, CheckFlags, SkipFlags);

	// A fixed-size array: its elements in order; extra JSON elements are ignored.
	const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
	if (JsonValue->Type != EJson::Array || !JsonValue->TryGetArray(Elements)) return false;
	// The shorter side decides. With int32 Values[4] and the JSON [1, 2], the first two slots are
	// written and the last two keep their values.
	const int32 Count = Elements->Num() < Property->ArrayDim ? Elements->Num() : Property->ArrayDim;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const TSharedPtr<FJsonValue>& Element = (*Elements)[Index];
		// A null element still uses up its index: [1, null, 3] writes slots 0 and 2 and leaves
		// slot 1 alone.
		if (!Element.IsValid() || Element->IsNull()) continue;
		if (!ConvertScalarFromJson(*Element, Property, static_cast<uint8*>(OutValue) + Index * Property->GetElementSize(), CheckFlags, SkipFlags))
		{
			return false;
		}
	}
	return true;
}

bool FJsonObjectConverter::JsonObjectStringToUStruct(const FString& JsonString, const UStruct* StructDefinition, void* OutStruct, int64 CheckFlags,
													 int64 SkipFlags)
{
	TSharedPtr<FJsonObject> JsonObject;
	TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(JsonString);
	// Both tests are needed, because ToSharedRef below requires a valid pointer.
	if (!FJsonSerializer::Deserialize(Reader, JsonObject) || !JsonObject.IsValid())
	{
		// The text itself may hold secrets; only the reason is logged.
		UE_LOG(LogJson, Warning, TEXT("JsonObjectStringToUStruct - Unable to parse json: %s"), *Reader->GetErrorMessage());
		return false;
	}
	if (!JsonObjectToUStruct(JsonObject.ToSharedRef(), StructDefinition, OutStruct, CheckFlags, SkipFlags))
	{
		// A null StructDefinition also ends up here, since the call above refuses it, so the name
		// has to be guarded.
		UE_LOG(LogJson, Warning, TEXT("JsonObjectStringToUStruct - Unable to deserialize %s from json"),
			   StructDefinition ? *StructDefinition->GetName() : TEXT("None"));
		return false;
	}
	return true;
}
