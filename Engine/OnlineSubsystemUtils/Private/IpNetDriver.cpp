#include "IpNetDriver.h"

#include "ENetTransport.h"

IMPLEMENT_QLX_CLASS(UIpNetDriver, TEXT("/Script/OnlineSubsystemUtils"), CLASS_Transient | CLASS_Config, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(MaxClients), CPF_Config);
	Builder.Property(QLX_MEMBER(InitialConnectTimeout), CPF_Config);
}

std::unique_ptr<INetTransport> UIpNetDriver::CreateTransport(bool bForServer)
{
	if (bForServer) return std::make_unique<FENetTransport>(MaxClients);
	return std::make_unique<FENetTransport>(1, InitialConnectTimeout);
}

bool UIpNetDriver::InitListen(UWorld* InWorld, int32 Port, FString& OutError)
{
	return UNetDriver::InitListen(InWorld, CreateTransport(true), Port, OutError);
}

bool UIpNetDriver::InitConnect(UWorld* InWorld, const FString& Address, const FString& URLOptions, const FUniqueNetIdRepl& UniqueId,
							   FString& OutError)
{
	return UNetDriver::InitConnect(InWorld, CreateTransport(false), Address, URLOptions, UniqueId, OutError);
}
