#pragma once

#include "CoreMinimal.h"
#include "Net/NetTransport.h"

#include <memory>

struct FInProcessNetworkState;

// A network inside one process: a server transport and any number of client
// transports exchange packets through queues on the network's own clock. Tick
// advances the clock and puts every message whose time has come into its
// receiver's event queue; nothing arrives without a Tick.
//
// Timing: a message takes Latency seconds one way. The server sees Connected
// once the client's request arrives (one Latency after Connect), the client
// once the answer is back (the round trip). Unreliable packets get an extra
// random delay in [0, Jitter], so they may overtake each other, and are lost
// with the probability UnreliableLoss. Reliable packets are never lost and
// never overtake an earlier reliable packet of the same direction, even when
// the settings change between them.
//
// Closing: Disconnect(Peer) forgets the peer at once (no event on the side that
// closed, and Send to it fails); the other side receives the reliable packets
// already sent, then Disconnected ("closed by peer"). Destroying a transport
// closes each of its peers the same way.
//
// Connect: a malformed address ("host:port" expected) returns NetPeerNone and
// OutError. An address where no server listens returns a peer id whose
// Disconnected ("connection refused") is in the next Poll.
//
// Ownership: transports share the network's state, so either may go first.
// When the network is destroyed, every open peer gets Disconnected ("network
// shut down") and nothing is delivered any more.
class FInProcessNetwork
{
public:
	struct FSettings
	{
		// One-way delay of every message, seconds.
		double Latency = 0.0;
		// Largest extra delay of an unreliable packet, seconds.
		double Jitter = 0.0;
		// Chance in [0, 1] that an unreliable packet is lost.
		float UnreliableLoss = 0.f;
		int32 Seed = 0;
	};

	struct FStats
	{
		// Packets taken by Send, and their bytes.
		int64 PacketsSent = 0;
		int64 BytesSent = 0;
		// Unreliable packets lost to UnreliableLoss.
		int64 PacketsLost = 0;
		// Packets that reached a receiver's event queue.
		int64 PacketsDelivered = 0;
	};

	FInProcessNetwork();
	explicit FInProcessNetwork(const FSettings& InSettings);
	~FInProcessNetwork();
	FInProcessNetwork(const FInProcessNetwork&) = delete;
	FInProcessNetwork& operator=(const FInProcessNetwork&) = delete;

	// New settings apply to what is sent from now on; a different Seed restarts the random stream.
	void SetSettings(const FSettings& InSettings);
	const FSettings& GetSettings() const;

	// Advances the clock and delivers what is due.
	void Tick(double DeltaSeconds);
	double GetTime() const;
	const FStats& GetStats() const;
	// Messages on their way (packets, connects and closes).
	int32 GetNumInFlight() const;

	// Listen's port 0 picks 7777, or the next free port above it. A server transport cannot Connect.
	std::unique_ptr<INetTransport> CreateServerTransport();
	// ClientAddress is what the server reports for this client: "10.0.0.7:52000",
	// or "10.0.0.7" for a port chosen here; empty means "127.0.0.1" with a chosen
	// port. A client transport cannot Listen.
	std::unique_ptr<INetTransport> CreateClientTransport(const FString& ClientAddress = FString());

private:
	std::shared_ptr<FInProcessNetworkState> State;
};
