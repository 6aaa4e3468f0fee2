#pragma once

#include "Engine/NetDriver.h"

// The net driver over UDP: UNetDriver with an FENetTransport of its own.
// Settings come from the engine config, [/Script/Engine.NetDriver] then
// [/Script/OnlineSubsystemUtils.IpNetDriver] (the latter wins).
class UIpNetDriver : public UNetDriver
{
	DECLARE_CLASS_BODY(UIpNetDriver, UNetDriver)
public:
	UIpNetDriver() = default;

	// Server: clients connected at once, at most.
	int32 MaxClients = 256;
	// Client: seconds to wait for the server to answer the connect.
	float InitialConnectTimeout = 5.f;

	std::unique_ptr<INetTransport> CreateTransport(bool bForServer) override;

	using UNetDriver::InitConnect;
	using UNetDriver::InitListen;
	// Listens on UDP Port (0 picks a free one) of every local address.
	bool InitListen(UWorld* InWorld, int32 Port, FString& OutError);
	// Connects to "host:port" over UDP.
	bool InitConnect(UWorld* InWorld, const FString& Address, const FString& URLOptions, const FUniqueNetIdRepl& UniqueId, FString& OutError);
};
