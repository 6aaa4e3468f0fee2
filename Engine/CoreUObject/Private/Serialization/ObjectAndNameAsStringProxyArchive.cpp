/*
 * Stores an object reference as its path text, with "None" for null. Loading turns the text back
 * into an object by lookup, then by loading if bLoadIfFindFails is set.
 */
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"

#include "UObject/UObjectGlobals.h"

FArchive& FObjectAndNameAsStringProxyArchive::operator<<(UObject*& Obj)
{
	if (IsLoading())
	{
		FString Path;
		*this << Path;
		Obj = nullptr;
		// Obj is already null here, so a failed read leaves no stale pointer.
		if (IsError() || Path.IsEmpty() || Path == TEXT("None")) return *this;
		Obj = StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		if (!Obj && bLoadIfFindFails) Obj = StaticLoadObject(UObject::StaticClass(), nullptr, *Path);
	}
	else
	{
		FString Path = Obj ? Obj->GetPathName() : FString(TEXT("None"));
		*this << Path;
	}
	return *this;
}
