#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"
#include "UObject/Registration.h"

// The kind of a primary asset ("Map", "Weapon"); invalid when None.
struct FPrimaryAssetType
{
	DECLARE_STRUCT_BODY(FPrimaryAssetType)

	FPrimaryAssetType() = default;
	FPrimaryAssetType(FName InName) : Name(InName) {}
	FPrimaryAssetType(const TCHAR* InName) : Name(InName) {}

	FName GetName() const { return Name; }
	bool IsValid() const { return !Name.IsNone(); }
	// The name's text; empty when invalid.
	FString ToString() const { return IsValid() ? Name.ToString() : FString(); }

	bool operator==(const FPrimaryAssetType& Other) const = default;
	friend uint32 GetTypeHash(const FPrimaryAssetType& Value) { return GetTypeHash(Value.Name); }
	friend FArchive& operator<<(FArchive& Ar, FPrimaryAssetType& Value) { return Ar << Value.Name; }

	FName Name;
};

// A primary asset by kind and name, as text "Type:Name".
struct FPrimaryAssetId
{
	DECLARE_STRUCT_BODY(FPrimaryAssetId)

	FPrimaryAssetId() = default;
	FPrimaryAssetId(FPrimaryAssetType InType, FName InName) : PrimaryAssetType(InType), PrimaryAssetName(InName) {}
	// Parses "Type:Name" as FromString does.
	explicit FPrimaryAssetId(const FString& TypeAndName) : FPrimaryAssetId(FromString(TypeAndName)) {}

	// Splits at the first ':' (the name keeps any later ones, "A:B:C" is type A,
	// name "B:C"). Text without a ':' or with an empty (or "None") part gives
	// the invalid id; nothing is trimmed.
	static FPrimaryAssetId FromString(const FString& TypeAndName);

	// Both parts set.
	bool IsValid() const { return PrimaryAssetType.IsValid() && !PrimaryAssetName.IsNone(); }
	// "Type:Name"; empty when invalid.
	FString ToString() const;

	bool operator==(const FPrimaryAssetId& Other) const = default;
	friend uint32 GetTypeHash(const FPrimaryAssetId& Value)
	{
		return HashCombine(GetTypeHash(Value.PrimaryAssetType), GetTypeHash(Value.PrimaryAssetName));
	}
	// The type's name, then the asset's name.
	friend FArchive& operator<<(FArchive& Ar, FPrimaryAssetId& Value) { return Ar << Value.PrimaryAssetType << Value.PrimaryAssetName; }

	FPrimaryAssetType PrimaryAssetType;
	FName PrimaryAssetName;
};
