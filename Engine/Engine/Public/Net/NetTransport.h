#pragma once

#include "CoreMinimal.h"

#include <memory>

// What a network connection moves packets over. A transport is one endpoint:
// a server that accepts peers, or a client with one peer. Packets are whole
// byte buffers; the reliable channel delivers them once and in order, the
// unreliable one may drop or reorder them. Polling is done by the game
// thread once per frame (the net driver's receive step).
using FNetPeerId = uint32;
inline constexpr FNetPeerId NetPeerNone = 0;

enum class ENetChannelKind : uint8
{
	Reliable = 0,
	Unreliable = 1,
};

struct FNetTransportEvent
{
	enum class EKind : uint8
	{
		// A peer is connected (server: a new client; client: the server answered).
		Connected,
		// A packet arrived from Peer on Channel.
		Received,
		// The peer is gone: closed by either side, or timed out (Reason says which).
		Disconnected,
	};
	EKind Kind = EKind::Received;
	FNetPeerId Peer = NetPeerNone;
	ENetChannelKind Channel = ENetChannelKind::Reliable;
	TArray<uint8> Data;
	FString Reason;
};

class INetTransport
{
public:
	virtual ~INetTransport() = default;

	// Server: starts accepting peers on Port (0 picks a free one; GetLocalPort tells).
	virtual bool Listen(int32 Port, FString& OutError) = 0;
	// Client: starts connecting to "host:port"; a Connected or Disconnected event follows.
	virtual FNetPeerId Connect(const FString& Address, FString& OutError) = 0;
	// Queues one packet; false when the peer is unknown or gone.
	virtual bool Send(FNetPeerId Peer, ENetChannelKind Channel, const uint8* Data, int32 Num) = 0;
	// Pushes queued packets out.
	virtual void Flush() = 0;
	// Appends the events that happened since the last poll, in order.
	virtual void Poll(TArray<FNetTransportEvent>& OutEvents) = 0;
	// Closes the peer after the reliable packets already queued for it are delivered.
	virtual void Disconnect(FNetPeerId Peer) = 0;
	// The peer's address: an IPv4 address as a dotted quad, with ":port" when asked.
	virtual FString GetRemoteAddress(FNetPeerId Peer, bool bAppendPort) const = 0;
	virtual int32 GetLocalPort() const = 0;
	// Server: the peer has logged in (or no longer has). Transports that guard
	// peers before login lift those limits for an admitted one.
	virtual void SetPeerAdmitted(FNetPeerId /*Peer*/, bool /*bAdmitted*/) {}
};
