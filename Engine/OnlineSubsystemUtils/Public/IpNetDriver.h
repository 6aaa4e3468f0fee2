#pragma once

#include "ENetTransport.h"
#include "Engine/NetDriver.h"

// The net driver over UDP: UNetDriver with an FENetTransport of its own.
// Settings come from the engine config, [/Script/Engine.NetDriver] then
// [/Script/OnlineSubsystemUtils.IpNetDriver] (the latter wins).
class UIpNetDriver : public UNetDriver
{
	DECLARE_CLASS_BODY(UIpNetDriver, UNetDriver)
public:
	UIpNetDriver() = default;

	// Server: connections at once, at most (the transport's slots); more are
	// refused with "Server full.". 0: the game session's MaxPlayers and
	// MaxSpectators plus ExtraClientSlots (for logins under way and refusals).
	int32 MaxClients = 0;
	int32 ExtraClientSlots = 16;
	// Client: seconds to wait for the server to answer the connect.
	float InitialConnectTimeout = 5.f;
	// Server: connections one address may hold before they log in.
	int32 MaxPendingConnectionsPerAddress = 32;
	// Client: the local address to send from (empty: any).
	FString LocalBindAddress;
	// Server: seconds a UDP handshake may take before it is dropped.
	float HandshakeTimeout = 3.f;
	// Server: the largest packet a connection may send before it logs in.
	int32 PreLoginMaxPacketSize = 8 * 1024;
	// Server: seconds of a frame spent at most taking in datagrams.
	float ReceiveBudget = 0.01f;
	// Server: the socket's receive buffer in bytes (capped by net.core.rmem_max).
	int32 ReceiveBufferBytes = 4 << 20;
	// Seconds between the counted log lines of refusals and dropped datagrams.
	float LimitLogInterval = 5.f;

	// The transport's settings from the above (and MaxPacketSize).
	FENetTransportSettings MakeTransportSettings(bool bServer) const;
	// Server: the slot count, from MaxClients or the world's game session.
	int32 GetClientSlots() const;

	std::unique_ptr<INetTransport> CreateTransport(bool bForServer) override;

	using UNetDriver::InitConnect;
	using UNetDriver::InitListen;
	// Listens on UDP Port (0 picks a free one) of every local address.
	bool InitListen(UWorld* InWorld, int32 Port, FString& OutError);
	// Connects to "host:port" over UDP.
	bool InitConnect(UWorld* InWorld, const FString& Address, const FString& URLOptions, const FUniqueNetIdRepl& UniqueId, FString& OutError);
};
