#pragma once

#include "Serialization/NameAsStringProxyArchive.h"

class UObject;

// Writes object references as path names in the string form ("None" for
// null) and names as their text. Reading looks the path up among the objects
// in memory; when nothing is found and bLoadIfFindFails is set, the object is
// loaded from that path; otherwise, or when loading fails too, the reference is null.
struct FObjectAndNameAsStringProxyArchive : public FNameAsStringProxyArchive
{
	FObjectAndNameAsStringProxyArchive(FArchive& InInnerArchive, bool bInLoadIfFindFails)
		: FNameAsStringProxyArchive(InInnerArchive), bLoadIfFindFails(bInLoadIfFindFails)
	{
	}

	using FNameAsStringProxyArchive::operator<<;
	FArchive& operator<<(UObject*& Obj) override;

	bool bLoadIfFindFails;
};
