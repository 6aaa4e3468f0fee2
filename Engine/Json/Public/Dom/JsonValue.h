#pragma once

#include "CoreMinimal.h"
#include "Serialization/JsonTypes.h"

class FJsonObject;

// One JSON value, held by TSharedPtr. The As* accessors log an error and
// return an empty value when the type does not fit; the TryGet* forms only
// report false.
class FJsonValue
{
public:
	virtual ~FJsonValue() = default;

	double AsNumber() const;
	FString AsString() const;
	bool AsBool() const;
	const TArray<TSharedPtr<FJsonValue>>& AsArray() const;
	// An empty object (shared, do not modify) when this is not an object.
	const TSharedPtr<FJsonObject>& AsObject() const;

	virtual bool TryGetNumber(double& OutNumber) const;
	// Whole numbers round half away from zero; false when out of range.
	bool TryGetNumber(float& OutNumber) const;
	bool TryGetNumber(int8& OutNumber) const;
	bool TryGetNumber(int16& OutNumber) const;
	bool TryGetNumber(int32& OutNumber) const;
	bool TryGetNumber(int64& OutNumber) const;
	bool TryGetNumber(uint8& OutNumber) const;
	bool TryGetNumber(uint16& OutNumber) const;
	bool TryGetNumber(uint32& OutNumber) const;
	bool TryGetNumber(uint64& OutNumber) const;
	virtual bool TryGetString(FString& OutString) const;
	virtual bool TryGetBool(bool& OutBool) const;
	virtual bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	virtual bool TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray);
	virtual bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const;
	virtual bool TryGetObject(TSharedPtr<FJsonObject>*& OutObject);

	bool IsNull() const { return Type == EJson::Null || Type == EJson::None; }

	// Deep comparison; strings compare as FString == does (ignoring case),
	// objects without regard to member order.
	static bool CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs);

	EJson Type = EJson::None;

protected:
	FJsonValue() = default;

	virtual FString GetType() const = 0;
	void ErrorMessage(const TCHAR* InType) const;
};

inline bool operator==(const FJsonValue& Lhs, const FJsonValue& Rhs) { return FJsonValue::CompareEqual(Lhs, Rhs); }

class FJsonValueString : public FJsonValue
{
public:
	explicit FJsonValueString(const FString& InString) : Value(InString) { Type = EJson::String; }
	explicit FJsonValueString(FString&& InString) : Value(MoveTemp(InString)) { Type = EJson::String; }

	using FJsonValue::TryGetNumber;
	bool TryGetString(FString& OutString) const override;
	// Numeric text converts; anything else does not.
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;

protected:
	FString GetType() const override { return FString(TEXT("String")); }

	FString Value;
};

class FJsonValueNumber : public FJsonValue
{
public:
	explicit FJsonValueNumber(double InNumber) : Value(InNumber) { Type = EJson::Number; }

	using FJsonValue::TryGetNumber;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;
	bool TryGetString(FString& OutString) const override;

protected:
	FString GetType() const override { return FString(TEXT("Number")); }

	double Value;
};

class FJsonValueBoolean : public FJsonValue
{
public:
	explicit FJsonValueBoolean(bool InBool) : Value(InBool) { Type = EJson::Boolean; }

	using FJsonValue::TryGetNumber;
	bool TryGetNumber(double& OutNumber) const override;
	bool TryGetBool(bool& OutBool) const override;
	bool TryGetString(FString& OutString) const override;

protected:
	FString GetType() const override { return FString(TEXT("Boolean")); }

	bool Value;
};

class FJsonValueArray : public FJsonValue
{
public:
	explicit FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InArray) : Value(InArray) { Type = EJson::Array; }
	explicit FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InArray) : Value(MoveTemp(InArray)) { Type = EJson::Array; }

	bool TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const override;
	bool TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray) override;

protected:
	FString GetType() const override { return FString(TEXT("Array")); }

	TArray<TSharedPtr<FJsonValue>> Value;
};

class FJsonValueObject : public FJsonValue
{
public:
	explicit FJsonValueObject(TSharedPtr<FJsonObject> InObject) : Value(MoveTemp(InObject)) { Type = EJson::Object; }

	bool TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const override;
	bool TryGetObject(TSharedPtr<FJsonObject>*& OutObject) override;

protected:
	FString GetType() const override { return FString(TEXT("Object")); }

	TSharedPtr<FJsonObject> Value;
};

class FJsonValueNull : public FJsonValue
{
public:
	FJsonValueNull() { Type = EJson::Null; }

protected:
	FString GetType() const override { return FString(TEXT("Null")); }
};
