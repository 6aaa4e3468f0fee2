/*
 * Stores a player's online id as a service type plus text, with comparison and serialization, and
 * looks up the name of the default online service in the engine config.
 */
#include "GameFramework/OnlineReplStructs.h"

#include "EnginePackage.h"
#include "Misc/ConfigCacheIni.h"
#include "Net/OnlineEngineInterface.h"

IMPLEMENT_QLX_STRUCT(FUniqueNetIdRepl, ENGINE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Type));
	Builder.Property(QLX_MEMBER(Id));
}

FString FUniqueNetIdRepl::ToDebugString() const
{
	return IsValid() ? FString::Printf(TEXT("%s:%s"), *Type.ToString(), *Id) : FString(TEXT("INVALID"));
}

bool FUniqueNetIdRepl::operator==(const FUniqueNetIdRepl& Other) const
{
	// Two invalid ids are equal whatever they contain, and an invalid one never equals a valid
	// one.
	if (!IsValid() || !Other.IsValid()) return IsValid() == Other.IsValid();
	return Type == Other.Type && Id.Equals(Other.Id, ESearchCase::CaseSensitive);
}

FArchive& operator<<(FArchive& Ar, FUniqueNetIdRepl& Value)
{
	// The type travels as text because a name's internal index differs between processes.
	FString TypeText = Value.Type.ToString();
	Ar << TypeText;
	Ar << Value.Id;
	// An empty id drops the type on loading, so no type is left without an id.
	if (Ar.IsLoading()) Value.Type = Value.Id.IsEmpty() ? FName() : FName(*TypeText);
	return Ar;
}

IMPLEMENT_QLX_CLASS(UOnlineEngineInterface, ENGINE_PACKAGE, CLASS_Transient, nullptr) {}

UOnlineEngineInterface* UOnlineEngineInterface::Get()
{
	// The class default object serves as the single shared instance.
	return GetMutableDefault<UOnlineEngineInterface>();
}

FName UOnlineEngineInterface::GetDefaultOnlineSubsystemName() const
{
	FString Service;
	GConfig->GetString(TEXT("OnlineSubsystem"), TEXT("DefaultPlatformService"), Service, GEngineIni);
	Service = Service.TrimStartAndEnd();
	return Service.IsEmpty() ? FName(TEXT("NULL")) : FName(*Service);
}
