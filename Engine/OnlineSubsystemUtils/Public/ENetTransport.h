#pragma once

#include "CoreMinimal.h"
#include "Net/NetTransport.h"

#include <memory>

// How an FENetTransport guards itself. Sizes are bytes, times seconds.
struct FENetTransportSettings
{
	// Server: peers connected at once. Connections past it are refused with
	// "Server full."; with admission, past it admitted, or past it and
	// MaxPendingPerAddress with those not admitted yet.
	int32 MaxPeers = 256;
	// Server: extra ENet slots, used only to refuse connections past MaxPeers
	// with a reason instead of silence. The host also has MaxPendingPerAddress
	// more, so that one address's handshakes cannot take a full server's room.
	// Once only the refusal slots are free, an address that holds connections
	// not logged in gets none of them, and a handshake completed there is
	// refused with "Server full.".
	int32 RefusalSlots = 8;
	// Client: seconds to wait for the server to answer the connect.
	double ConnectTimeoutSeconds = 5.0;
	// Client: the local IPv4 address and port to send from (empty, 0: any).
	FString BindAddress;
	int32 BindPort = 0;
	// The largest packet a peer may send; larger ones close it. Checked on the
	// first fragment, before anything is buffered. ENet holds at most this
	// plus 64 KiB of a peer's packets not yet polled.
	int32 MaxPacketSize = 1 << 20;
	// Server: while true, a peer is not admitted until SetPeerAdmitted; until
	// then it may send only PreLoginMaxPacketSize, in one packet and in all
	// the packets ENet holds for it at once, and counts against
	// MaxPendingPerAddress. While false every peer is admitted at connect.
	bool bPeersNeedAdmission = false;
	int32 PreLoginMaxPacketSize = 8 * 1024;
	// Server: connections (handshaking or not yet admitted) one IP address may
	// hold; 0 for no bound. Clients past it retry their connect.
	int32 MaxPendingPerAddress = 32;
	// Server: a handshake not completed in this time is dropped without a word.
	double HandshakeTimeoutSeconds = 3.0;
	// Time one Poll may spend taking in datagrams; the rest waits for the next.
	double ReceiveBudgetSeconds = 0.010;
	// Server: the socket's receive buffer (the kernel caps it at net.core.rmem_max),
	// room for a frame's worth of a flood so that it does not crowd peers out.
	int32 ReceiveBufferBytes = 4 << 20;
	// Refusals and dropped datagrams are logged at most once per interval, as a count.
	double LogIntervalSeconds = 5.0;
};

// A transport over UDP with ENet: channel 0 is reliable and ordered, channel 1
// unreliable. Either Listen (a server) or Connect (a client of one peer at a
// time), not both.
//
// Peer ids count up from 1 and are never reused by one transport; an ENet slot
// that serves a new connection gets a new id, also when the address and port
// are those of an old one. A connection from the address and port of a peer
// still known replaces that peer once its handshake completes (a connect
// alone, easily forged, does not): the old one gets Disconnected ("replaced
// by a new connection from its address") without anything sent to the address.
// Connect: malformed or unresolvable address text returns NetPeerNone and
// OutError; otherwise Connected follows, or Disconnected ("connection timed
// out") when no server answers within ConnectTimeoutSeconds, or ("Server
// full.") when the server has no slot.
// Disconnect(Peer): the peer is forgotten at once (Send to it fails) and no
// event follows on this side; the other side gets its queued reliable packets,
// then Disconnected ("closed by peer"). A peer lost without a close gets
// Disconnected ("timed out") after ENet's own timeout. A peer that sends a
// packet over its limit gets Disconnected with the sizes as the reason.
// GetRemoteAddress still names a peer reported gone until the next Poll.
// Poll takes in every datagram waiting, within ReceiveBudgetSeconds; empty,
// oversized and malformed datagrams are skipped and counted.
// Destruction first waits (up to a second) until the peers being closed by
// Disconnect have acknowledged what was sent to them, then closes every peer
// at once.
class FENetTransport : public INetTransport
{
public:
	explicit FENetTransport(int32 InMaxPeers = 256, double InConnectTimeoutSeconds = 5.0);
	explicit FENetTransport(const FENetTransportSettings& InSettings);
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
	void SetPeerAdmitted(FNetPeerId Peer, bool bAdmitted) override;

	const FENetTransportSettings& GetSettings() const;

	// What the receive pass skipped or refused, since the transport started.
	struct FCounters
	{
		int64 EmptyDatagrams = 0;
		int64 OversizedDatagrams = 0;
		int64 RefusedPending = 0;     // past MaxPendingPerAddress
		int64 RefusedFull = 0;        // past MaxPeers
		int64 HandshakesDropped = 0;  // past HandshakeTimeoutSeconds
		int64 OversizedPackets = 0;   // a peer's packet over its limit
		int64 Replaced = 0;           // a connect from a known address and port
		int64 RefusedReserved = 0;    // into a refusal slot, from an address with connections not logged in
	};
	FCounters GetCounters() const;

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
