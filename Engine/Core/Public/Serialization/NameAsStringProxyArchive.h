#pragma once

#include "Serialization/ArchiveProxy.h"

// Writes names as their text (with the number suffix) in the string form and
// reads them back the same way, whatever the inner archive does with names.
struct FNameAsStringProxyArchive : public FArchiveProxy
{
	explicit FNameAsStringProxyArchive(FArchive& InInnerArchive) : FArchiveProxy(InInnerArchive) {}

	using FArchiveProxy::operator<<;
	FArchive& operator<<(FName& Value) override;
	bool WritesNamesAsStrings(bool& bOutForceUnicode) const override { return FArchive::WritesNamesAsStrings(bOutForceUnicode); }
};
