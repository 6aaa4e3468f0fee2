/*
 * Registers the two asset id structs for reflection and converts an id to and from "Type:Name"
 * text. Invalid input gives a default id, and an invalid id gives an empty string.
 */
#include "UObject/PrimaryAssetId.h"

IMPLEMENT_QLX_STRUCT(FPrimaryAssetType, TEXT("/Script/CoreUObject"))
{
	Builder.Property(QLX_MEMBER(Name));
}

IMPLEMENT_QLX_STRUCT(FPrimaryAssetId, TEXT("/Script/CoreUObject"))
{
	Builder.Property(QLX_MEMBER(PrimaryAssetType));
	Builder.Property(QLX_MEMBER(PrimaryAssetName));
}

FPrimaryAssetId FPrimaryAssetId::FromString(const FString& TypeAndName)
{
	const int32 Colon = TypeAndName.Find(TEXT(":"), ESearchCase::CaseSensitive);
	if (Colon == INDEX_NONE) return FPrimaryAssetId();
	const FString Type = TypeAndName.Left(Colon);
	// The first colon splits, so "Map:A:B" gives type "Map" and name "A:B".
	const FString Name = TypeAndName.Mid(Colon + 1);
	if (Type.IsEmpty() || Name.IsEmpty()) return FPrimaryAssetId();
	// "None" as either part is no name either.
	const FPrimaryAssetId Result{FName(*Type), FName(*Name)};
	return Result.IsValid() ? Result : FPrimaryAssetId();
}

FString FPrimaryAssetId::ToString() const
{
	if (!IsValid()) return FString();
	return PrimaryAssetType.GetName().ToString() + TEXT(":") + PrimaryAssetName.ToString();
}
