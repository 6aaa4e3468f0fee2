#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"
#include "UObject/Registration.h"

// A player's unique net id as it travels with logins and replication: the
// online subsystem's type name and the id text. Invalid (empty) when the
// player has no id.
struct FUniqueNetIdRepl
{
	DECLARE_STRUCT_BODY(FUniqueNetIdRepl)

	FUniqueNetIdRepl() = default;
	FUniqueNetIdRepl(FName InType, const FString& InId) : Type(InType), Id(InId) {}

	bool IsValid() const { return !Id.IsEmpty(); }
	FName GetType() const { return IsValid() ? Type : NAME_None; }
	// The id text; empty when invalid.
	FString ToString() const { return Id; }
	FString ToDebugString() const;
	void SetUniqueNetId(FName InType, const FString& InId)
	{
		Type = InType;
		Id = InId;
	}
	void Reset()
	{
		Type = NAME_None;
		Id.Empty();
	}

	// Ids of the same type compare exactly.
	bool operator==(const FUniqueNetIdRepl& Other) const;
	bool operator!=(const FUniqueNetIdRepl& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FUniqueNetIdRepl& Value) { return GetTypeHash(Value.Id); }

	friend FArchive& operator<<(FArchive& Ar, FUniqueNetIdRepl& Value);

private:
	FName Type;
	FString Id;
};
