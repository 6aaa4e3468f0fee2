/*
 * Implements soft references: a path split into asset and subobject parts, and a pointer that
 * caches the object found for it. Resolving only searches objects already in memory, while loading
 * may bring the object in.
 */
#include "ObjectSystem.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object) SetPath(Object->GetPathName());
}

// Accepts a plain path, an empty one, "None" or the quoted class form. For "Class'/Path.Name'" the
// quote is at 5 and the length is 17, so 10 characters from index 6 remain: "/Path.Name".
void FSoftObjectPath::SetPath(const FString& Path)
{
	FString Text = Path.TrimStartAndEnd();
	// "Class'/Path.Name'" form.
	if (const int32 Quote = Text.Find(TEXT("'")); Quote != INDEX_NONE && Text.EndsWith(TEXT("'")) && Text.Len() > Quote + 1)
		Text = Text.Mid(Quote + 1, Text.Len() - Quote - 2);
	SubPathString.Empty();
	if (Text.IsEmpty() || Text == TEXT("None"))
	{
		AssetPathName = FName();
		return;
	}
	const int32 Colon = Text.Find(TEXT(":"), ESearchCase::CaseSensitive);
	if (Colon != INDEX_NONE)
	{
		// "/Game/Map.Map:Level.Door" becomes asset "/Game/Map.Map" and subpath "Level.Door".
		SubPathString = Text.Mid(Colon + 1);
		Text = Text.Left(Colon);
	}
	AssetPathName = FName(*Text);
}

FString FSoftObjectPath::ToString() const
{
	if (IsNull()) return FString();
	FString Result = AssetPathName.ToString();
	if (!SubPathString.IsEmpty()) Result += TEXT(":") + SubPathString;
	return Result;
}

FString FSoftObjectPath::GetLongPackageName() const
{
	const FString Path = AssetPathName.ToString();
	const int32 Dot = Path.Find(TEXT("."), ESearchCase::CaseSensitive);
	return Dot == INDEX_NONE ? Path : Path.Left(Dot);
}

FString FSoftObjectPath::GetAssetName() const
{
	const FString Path = AssetPathName.ToString();
	const int32 Dot = Path.Find(TEXT("."), ESearchCase::CaseSensitive);
	return Dot == INDEX_NONE ? FString() : Path.Mid(Dot + 1);
}

UObject* FSoftObjectPath::ResolveObject() const
{
	if (IsNull()) return nullptr;
	return StaticFindObject(nullptr, nullptr, *ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
	if (IsNull()) return nullptr;
	return StaticLoadObject(nullptr, nullptr, *ToString());
}

UObject* FSoftObjectPtr::Get() const
{
	// A live cached object is returned without looking at the path again; a failed search stores
	// null, so the next call searches anew.
	if (UObject* Cached = Weak.Get()) return Cached;
	UObject* Found = Path.ResolveObject();
	Weak = Found;
	return Found;
}

UObject* FSoftObjectPtr::LoadSynchronous() const
{
	if (UObject* Found = Get()) return Found;
	UObject* Loaded = Path.TryLoad();
	Weak = Loaded;
	return Loaded;
}

