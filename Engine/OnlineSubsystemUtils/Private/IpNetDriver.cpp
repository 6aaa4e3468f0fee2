#include "IpNetDriver.h"

#include "ENetTransport.h"

IMPLEMENT_QLX_CLASS(UIpNetDriver, TEXT("/Script/OnlineSubsystemUtils"), CLASS_Transient | CLASS_Config, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(MaxClients), CPF_Config);
	Builder.Property(QLX_MEMBER(InitialConnectTimeout), CPF_Config);
}

bool UIpNetDriver::InitListen(UWorld* InWorld, int32 Port, FString& OutError)
{
	return UNetDriver::InitListen(InWorld, std::make_unique<FENetTransport>(MaxClients), Port, OutError);
}

bool UIpNetDriver::InitConnect(UWorld* InWorld, const FString& Address, const FString& URLOptions, const FUniqueNetIdRepl& UniqueId,
							   FString& OutError)
{
	return UNetDriver::InitConnect(InWorld, std::make_unique<FENetTransport>(1, InitialConnectTimeout), Address, URLOptions, UniqueId, OutError);
}
