#pragma once

#include "CoreMinimal.h"
#include "Net/NetTransport.h"

#include <memory>

// A transport over UDP with ENet: channel 0 is reliable and ordered, channel 1
// unreliable. Either Listen (a server of up to MaxPeers peers) or Connect (a
// client of one peer at a time), not both.
//
// Peer ids count up from 1 and are never reused by one transport.
// Connect: malformed or unresolvable address text returns NetPeerNone and
// OutError; otherwise Connected follows, or Disconnected ("connection timed
// out") when no server answers within ConnectTimeoutSeconds.
// Disconnect(Peer): the peer is forgotten at once (Send to it fails) and no
// event follows on this side; the other side gets its queued reliable packets,
// then Disconnected ("closed by peer"). A peer lost without a close gets
// Disconnected ("timed out") after ENet's own timeout.
// Destruction first waits (up to a second) until the peers being closed by
// Disconnect have acknowledged what was sent to them, then closes every peer
// at once.
class FENetTransport : public INetTransport
{
public:
	explicit FENetTransport(int32 InMaxPeers = 256, double InConnectTimeoutSeconds = 5.0);
	~FENetTransport() override;
	FENetTransport(const FENetTransport&) = delete;
	FENetTransport& operator=(const FENetTransport&) = delete;

	bool Listen(int32 Port, FString& OutError) override;
	FNetPeerId Connect(const FString& Address, FString& OutError) override;
	bool Send(FNetPeerId Peer, ENetChannelKind Channel, const uint8* Data, int32 Num) override;
	void Flush() override;
	void Poll(TArray<FNetTransportEvent>& OutEvents) override;
	void Disconnect(FNetPeerId Peer) override;
	FString GetRemoteAddress(FNetPeerId Peer, bool bAppendPort) const override;
	int32 GetLocalPort() const override;

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
