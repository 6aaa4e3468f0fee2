#include "ENetTransport.h"

#include "EngineLogs.h"
#include "Net/NetAddress.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	constexpr size_t NumChannels = 2;
	// Sent with our own closes, so the other side can tell them from timeouts.
	constexpr enet_uint32 CloseCode = 1;
	// Sent when a server has no slot left.
	constexpr enet_uint32 FullCode = 2;
	// The id of a peer being refused: its disconnect is not reported.
	constexpr FNetPeerId RefusingId = 0xFFFFFFFFu;
	// How long destruction waits for peers being closed.
	constexpr std::chrono::seconds CloseLinger{1};
	// ENet's timeout bounds for a peer the server is closing.
	constexpr enet_uint32 ClosingTimeoutLimit = 4;
	constexpr enet_uint32 ClosingTimeoutMinMs = 500;
	constexpr enet_uint32 ClosingTimeoutMaxMs = 2000;
	// What ENet may hold for one peer past its largest packet: packets not yet taken, out of order.
	constexpr size_t WaitingSlack = 64 * 1024;

	bool EnsureENet()
	{
		static const bool bReady = []
		{
			if (enet_initialize() != 0)
			{
				return false;
			}
			std::atexit(enet_deinitialize);
			return true;
		}();
		return bReady;
	}

	FNetPeerId GetPeerId(const ENetPeer* Peer)
	{
		return static_cast<FNetPeerId>(reinterpret_cast<uintptr_t>(Peer->data));
	}

	void SetPeerId(ENetPeer* Peer, FNetPeerId Id)
	{
		Peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(Id));
	}

	FString AddressText(const ENetAddress& Address, bool bAppendPort)
	{
		char Text[64] = {};
		if (enet_address_get_host_ip(&Address, Text, sizeof(Text)) != 0)
		{
			return FString(TEXT("?"));
		}
		FString Result(Text);
		if (bAppendPort)
		{
			Result += FString::Printf(TEXT(":%d"), int32(Address.port));
		}
		return Result;
	}

	uint16 ReadU16(const uint8* At)
	{
		uint16 Value;
		std::memcpy(&Value, At, sizeof(Value));
		return ntohs(Value);
	}

	uint32 ReadU32(const uint8* At)
	{
		uint32 Value;
		std::memcpy(&Value, At, sizeof(Value));
		return ntohl(Value);
	}

	bool IsLive(const ENetPeer& Peer)
	{
		return Peer.state != ENET_PEER_STATE_DISCONNECTED && Peer.state != ENET_PEER_STATE_ZOMBIE;
	}

	bool IsHandshaking(const ENetPeer& Peer)
	{
		return Peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || Peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
			   Peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
	}

	// A count of like events, logged at most once per interval.
	struct FThrottledLog
	{
		int64 Pending = 0;
		FClock::time_point LastLog = FClock::time_point::min();
		FString LastAddress;

		void Note(int64& Total, const FString& Address = FString())
		{
			++Total;
			++Pending;
			if (!Address.IsEmpty())
			{
				LastAddress = Address;
			}
		}

		// True when a line is due; the caller writes it from Pending and LastAddress, then calls Done.
		bool IsDue(FClock::time_point Now, double IntervalSeconds) const
		{
			return Pending > 0 && (LastLog == FClock::time_point::min() || Now - LastLog >= std::chrono::duration<double>(IntervalSeconds));
		}

		void Done(FClock::time_point Now)
		{
			Pending = 0;
			LastLog = Now;
		}
	};

	// The transport whose host is being serviced on this thread, for the receive hook.
	thread_local void* GServicing = nullptr;
}

struct FENetTransport::FImpl
{
	struct FPeer
	{
		ENetPeer* Peer = nullptr;
		bool bConnected = false;
		bool bAdmitted = false;
	};

	FENetTransportSettings Settings;
	ENetHost* Host = nullptr;
	bool bListening = false;
	FNetPeerId NextPeerId = 1;
	TMap<FNetPeerId, FPeer> Peers;
	// Peers we closed whose disconnect ENet has not finished yet.
	TMap<FNetPeerId, ENetPeer*> Closing;
	// Server: when each slot was first seen handshaking, and for which connect.
	std::vector<FClock::time_point> HandshakeSince;
	std::vector<enet_uint32> HandshakeConnectId;
	// Where the events of the running Poll go.
	TArray<FNetTransportEvent>* Out = nullptr;
	// Addresses of the peers reported gone by the last Poll, so that the
	// driver can still name them when it handles the event.
	TMap<FNetPeerId, ENetAddress> Departed;

	FCounters Counters;
	FThrottledLog EmptyLog, OversizedLog, PendingLog, FullLog, HandshakeLog, PacketLog, ReplacedLog, ReservedLog;

	FNetPeerId AddPeer(ENetPeer* Peer, bool bConnected)
	{
		const FNetPeerId Id = NextPeerId++;
		SetPeerId(Peer, Id);
		Peers.Add(Id, FPeer{Peer, bConnected, !Settings.bPeersNeedAdmission || !bListening});
		return Id;
	}

	// Our record of the ENet peer, when it is one we reported.
	FPeer* FindPeer(const ENetPeer* Peer)
	{
		FPeer* Known = Peers.Find(GetPeerId(Peer));
		return Known && Known->Peer == Peer ? Known : nullptr;
	}

	void Report(FNetPeerId Id, const FString& Reason)
	{
		if (!Out)
		{
			return;
		}
		if (const FPeer* Known = Peers.Find(Id))
		{
			Departed.Add(Id, Known->Peer->address);
		}
		FNetTransportEvent& Event = Out->AddDefaulted_GetRef();
		Event.Kind = FNetTransportEvent::EKind::Disconnected;
		Event.Peer = Id;
		Event.Reason = Reason;
	}

	// Drops the ENet peer, telling its address only when bTell; a peer we reported gets Disconnected.
	void Drop(ENetPeer* Peer, const FString& Reason, bool bTell = false)
	{
		const FNetPeerId Id = GetPeerId(Peer);
		if (FindPeer(Peer))
		{
			Report(Id, Reason);
			Peers.Remove(Id);
		}
		Closing.Remove(Id);
		SetPeerId(Peer, NetPeerNone);
		if (bTell)
		{
			enet_peer_disconnect_now(Peer, CloseCode);
		}
		else
		{
			enet_peer_reset(Peer);
		}
	}

	// Server: full when the admitted fill MaxPeers, or with the connections not
	// admitted yet (one address's worth of room) everything, or when every slot
	// but the refusal slots is held (handshakes and closes too).
	bool IsFull(const ENetPeer* Joining) const
	{
		int32 Admitted = 0;
		for (const auto& Pair : Peers)
		{
			Admitted += Pair.Value.bAdmitted ? 1 : 0;
		}
		return Admitted >= Settings.MaxPeers || Peers.Num() >= Settings.MaxPeers + Settings.MaxPendingPerAddress ||
			   CountHeld(Joining) >= OpenSlots();
	}

	// Server: the slots not kept for refusals.
	int32 OpenSlots() const
	{
		return int32(Host->peerCount) - Settings.RefusalSlots;
	}

	// Server: slots in use other than by refusals (and than Except).
	int32 CountHeld(const ENetPeer* Except = nullptr) const
	{
		int32 Count = 0;
		for (size_t Index = 0; Index < Host->peerCount; ++Index)
		{
			const ENetPeer& Peer = Host->peers[Index];
			Count += &Peer != Except && IsLive(Peer) && GetPeerId(&Peer) != RefusingId ? 1 : 0;
		}
		return Count;
	}

	int32 CountPending(const ENetAddress& Address)
	{
		int32 Count = 0;
		for (size_t Index = 0; Index < Host->peerCount; ++Index)
		{
			ENetPeer& Peer = Host->peers[Index];
			if (!IsLive(Peer) || Peer.address.host != Address.host)
			{
				continue;
			}
			// Handshakes, and connections not admitted yet; not those being closed or refused.
			const FPeer* Known = FindPeer(&Peer);
			if (Known ? !Known->bAdmitted : IsHandshaking(Peer) && GetPeerId(&Peer) != RefusingId)
			{
				++Count;
			}
		}
		return Count;
	}

	// A connect request arrived: false refuses it (the datagram is skipped).
	bool AcceptConnect(enet_uint32 ConnectId)
	{
		const ENetAddress& From = Host->receivedAddress;
		for (size_t Index = 0; Index < Host->peerCount; ++Index)
		{
			ENetPeer& Peer = Host->peers[Index];
			if (Peer.state == ENET_PEER_STATE_DISCONNECTED || Peer.address.host != From.host || Peer.address.port != From.port)
			{
				continue;
			}
			if (Peer.connectID == ConnectId)
			{
				return true; // a repeat of a connect under way; ENet ignores it
			}
			// Another connection of this address and port stays until the new one
			// completes its handshake (ReplaceOthers): a connect is easily forged.
		}
		const int32 Pending = CountPending(From);
		if (Settings.MaxPendingPerAddress > 0 && Pending >= Settings.MaxPendingPerAddress)
		{
			PendingLog.Note(Counters.RefusedPending, AddressText(From, false));
			return false;
		}
		// Only refusal slots left: they are for telling newcomers "Server full.",
		// not for more handshakes of an address already waiting on a login.
		if (Pending > 0 && CountHeld() >= OpenSlots())
		{
			ReservedLog.Note(Counters.RefusedReserved, AddressText(From, false));
			return false;
		}
		return true;
	}

	// True when ENet already holds the fragment series this fragment belongs to.
	static bool HasSeries(ENetPeer& Peer, const uint8* Command, bool bReliable)
	{
		const uint8 ChannelId = Command[offsetof(ENetProtocolCommandHeader, channelID)];
		if (ChannelId >= Peer.channelCount)
		{
			return false;
		}
		const uint16 Start = ReadU16(Command + offsetof(ENetProtocolSendFragment, startSequenceNumber));
		ENetList& Commands = bReliable ? Peer.channels[ChannelId].incomingReliableCommands : Peer.channels[ChannelId].incomingUnreliableCommands;
		for (ENetListIterator It = enet_list_begin(&Commands); It != enet_list_end(&Commands); It = enet_list_next(It))
		{
			const ENetIncomingCommand& Incoming = *reinterpret_cast<const ENetIncomingCommand*>(It);
			if (Incoming.fragments && (bReliable ? Incoming.reliableSequenceNumber : Incoming.unreliableSequenceNumber) == Start)
			{
				return true;
			}
		}
		return false;
	}

	// Checks a datagram before ENet reads it: 1 skips it, 0 lets ENet have it.
	int Intercept()
	{
		const uint8* Data = Host->receivedData;
		const size_t Length = Host->receivedDataLength;
		if (Length < sizeof(enet_uint16))
		{
			return 1;
		}
		const uint16 HeaderPeer = ReadU16(Data);
		if (HeaderPeer & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
		{
			return 0; // no compressor: ENet drops it
		}
		const uint16 PeerIndex = HeaderPeer & ~uint16(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
		size_t Offset = (HeaderPeer & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
		ENetPeer* Peer = nullptr;
		if (PeerIndex != ENET_PROTOCOL_MAXIMUM_PEER_ID)
		{
			if (PeerIndex >= Host->peerCount)
			{
				return 0;
			}
			Peer = &Host->peers[PeerIndex];
			if (!IsLive(*Peer) || Peer->address.host != Host->receivedAddress.host || Peer->address.port != Host->receivedAddress.port)
			{
				return 0; // not this peer's: ENet drops it
			}
		}
		bool bVerifiesConnect = false;
		// What ENet holds for the peer, with what this datagram's commands add.
		int64 Held = Peer ? int64(Peer->totalWaitingData) : 0;
		while (Offset + sizeof(ENetProtocolCommandHeader) <= Length)
		{
			const uint8* Command = Data + Offset;
			const uint8 Number = Command[0] & ENET_PROTOCOL_COMMAND_MASK;
			if (Number >= ENET_PROTOCOL_COMMAND_COUNT)
			{
				break;
			}
			const size_t Size = enet_protocol_command_size(Number);
			if (Size == 0 || Offset + Size > Length)
			{
				break;
			}
			Offset += Size;
			int64 PacketSize = -1;
			// What ENet will newly hold for the peer once it takes this command.
			int64 NewlyHeld = 0;
			switch (Number)
			{
				case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT:
					bVerifiesConnect = true;
					break;
				case ENET_PROTOCOL_COMMAND_CONNECT:
				{
					enet_uint32 ConnectId; // as sent: ENet keeps it unconverted
					std::memcpy(&ConnectId, Command + offsetof(ENetProtocolConnect, connectID), sizeof(ConnectId));
					if (!Peer && bListening && !AcceptConnect(ConnectId))
					{
						return 1;
					}
					break;
				}
				case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
					PacketSize = ReadU16(Command + offsetof(ENetProtocolSendReliable, dataLength));
					Offset += size_t(PacketSize);
					break;
				case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
					PacketSize = ReadU16(Command + offsetof(ENetProtocolSendUnreliable, dataLength));
					Offset += size_t(PacketSize);
					break;
				case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
					PacketSize = ReadU16(Command + offsetof(ENetProtocolSendUnsequenced, dataLength));
					Offset += size_t(PacketSize);
					break;
				case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
				case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
					PacketSize = ReadU32(Command + offsetof(ENetProtocolSendFragment, totalLength));
					Offset += ReadU16(Command + offsetof(ENetProtocolSendFragment, dataLength));
					// The first fragment of a series seen makes ENet allocate the whole packet.
					if (Peer && !HasSeries(*Peer, Command, Number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT))
					{
						NewlyHeld = PacketSize;
					}
					break;
				default:
					break;
			}
			if (Number != ENET_PROTOCOL_COMMAND_SEND_FRAGMENT && Number != ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT)
			{
				NewlyHeld = std::max<int64>(PacketSize, 0);
			}
			if (Peer && PacketSize >= 0)
			{
				const FPeer* Known = FindPeer(Peer);
				const bool bAdmitted = Known ? Known->bAdmitted : !(bListening && Settings.bPeersNeedAdmission);
				const int64 Limit = bAdmitted ? Settings.MaxPacketSize : Settings.PreLoginMaxPacketSize;
				if (PacketSize > Limit)
				{
					PacketLog.Note(Counters.OversizedPackets, AddressText(Peer->address, true));
					Drop(Peer, FString::Printf(TEXT("sent a packet of %lld bytes, over the limit of %lld"), static_cast<long long>(PacketSize),
											   static_cast<long long>(Limit)),
						 true);
					return 1;
				}
				// Before login the limit also bounds everything ENet holds for the peer:
				// many partial series, or packets out of order, each taking their size.
				Held += NewlyHeld;
				if (!bAdmitted && Held > Limit)
				{
					PacketLog.Note(Counters.OversizedPackets, AddressText(Peer->address, true));
					Drop(Peer, FString::Printf(TEXT("holds %lld bytes of packets before login, over the limit of %lld"), static_cast<long long>(Held),
											   static_cast<long long>(Limit)),
						 true);
					return 1;
				}
			}
		}
		// Client: until the server verifies the connect, anything else to this
		// slot is from an old session of our port (a server still closing its
		// previous owner), never ours: its close must not end the new connection.
		if (Peer && !bListening && Peer->state == ENET_PEER_STATE_CONNECTING && !bVerifiesConnect)
		{
			return 1;
		}
		return 0;
	}

	static int ENET_CALLBACK InterceptHook(ENetHost* Host, ENetEvent* /*Event*/)
	{
		FImpl* Self = static_cast<FImpl*>(GServicing);
		return Self && Self->Host == Host ? Self->Intercept() : 0;
	}

	// Takes unusable datagrams off the head of the socket: true when a usable one waits.
	bool SkipUnusable(FClock::time_point End)
	{
		const int Socket = Host->socket;
		for (int32 Errors = 0; FClock::now() < End;)
		{
			uint8 Probe = 0;
			const ssize_t Size = recv(Socket, &Probe, sizeof(Probe), MSG_PEEK | MSG_DONTWAIT | MSG_TRUNC);
			if (Size < 0)
			{
				if (errno == EAGAIN || errno == EWOULDBLOCK)
				{
					return false;
				}
				if (errno != EINTR && ++Errors > 8)
				{
					return false;
				}
				continue;
			}
			if (Size > 0 && Size <= ssize_t(ENET_PROTOCOL_MAXIMUM_MTU))
			{
				return true;
			}
			sockaddr_storage From{};
			socklen_t FromLength = sizeof(From);
			if (recvfrom(Socket, &Probe, sizeof(Probe), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&From), &FromLength) < 0 && errno != EINTR)
			{
				return false;
			}
			FString Address;
			if (From.ss_family == AF_INET)
			{
				ENetAddress Enet{};
				Enet.host = reinterpret_cast<const sockaddr_in&>(From).sin_addr.s_addr;
				Enet.port = ntohs(reinterpret_cast<const sockaddr_in&>(From).sin_port);
				Address = AddressText(Enet, true);
			}
			if (Size == 0)
			{
				EmptyLog.Note(Counters.EmptyDatagrams, Address);
			}
			else
			{
				OversizedLog.Note(Counters.OversizedDatagrams, Address);
			}
		}
		return false;
	}

	// Server: handshakes past their deadline are dropped.
	void ExpireHandshakes(FClock::time_point Now)
	{
		const auto Deadline = std::chrono::duration<double>(Settings.HandshakeTimeoutSeconds);
		for (size_t Index = 0; Index < Host->peerCount; ++Index)
		{
			ENetPeer& Peer = Host->peers[Index];
			if (!IsHandshaking(Peer) || FindPeer(&Peer))
			{
				HandshakeSince[Index] = FClock::time_point::min();
				continue;
			}
			if (HandshakeSince[Index] == FClock::time_point::min() || HandshakeConnectId[Index] != Peer.connectID)
			{
				HandshakeSince[Index] = Now;
				HandshakeConnectId[Index] = Peer.connectID;
			}
			else if (Now - HandshakeSince[Index] > Deadline)
			{
				HandshakeLog.Note(Counters.HandshakesDropped, AddressText(Peer.address, true));
				HandshakeSince[Index] = FClock::time_point::min();
				Drop(&Peer, FString());
			}
		}
	}

	void LogDue(FClock::time_point Now)
	{
		const double Interval = Settings.LogIntervalSeconds;
		auto Write = [&](FThrottledLog& Log, const FString& Line)
		{
			UE_LOG(LogNet, Warning, TEXT("%s"), *Line);
			Log.Done(Now);
		};
		if (EmptyLog.IsDue(Now, Interval))
			Write(EmptyLog, FString::Printf(TEXT("Skipped %lld empty datagrams (last from %s)"), static_cast<long long>(EmptyLog.Pending), *EmptyLog.LastAddress));
		if (OversizedLog.IsDue(Now, Interval))
			Write(OversizedLog, FString::Printf(TEXT("Skipped %lld datagrams over %d bytes or unreadable (last from %s)"),
												static_cast<long long>(OversizedLog.Pending), int32(ENET_PROTOCOL_MAXIMUM_MTU), *OversizedLog.LastAddress));
		if (PendingLog.IsDue(Now, Interval))
			Write(PendingLog, FString::Printf(TEXT("Refused %lld connections from an address already holding %d not logged in (last %s)"),
											  static_cast<long long>(PendingLog.Pending), Settings.MaxPendingPerAddress, *PendingLog.LastAddress));
		if (FullLog.IsDue(Now, Interval))
			Write(FullLog, FString::Printf(TEXT("Refused %lld connections: Server full. (%d slots; last %s)"), static_cast<long long>(FullLog.Pending),
										   Settings.MaxPeers, *FullLog.LastAddress));
		if (HandshakeLog.IsDue(Now, Interval))
			Write(HandshakeLog, FString::Printf(TEXT("Dropped %lld connections that did not complete the handshake within %.1f seconds (last %s)"),
												static_cast<long long>(HandshakeLog.Pending), Settings.HandshakeTimeoutSeconds, *HandshakeLog.LastAddress));
		if (PacketLog.IsDue(Now, Interval))
			Write(PacketLog, FString::Printf(TEXT("Closed %lld connections for packets over their limit (last %s)"), static_cast<long long>(PacketLog.Pending),
											 *PacketLog.LastAddress));
		if (ReservedLog.IsDue(Now, Interval))
			Write(ReservedLog, FString::Printf(TEXT("Refused %lld connections from addresses with connections not logged in while only the refusal slots were free (last %s)"),
											   static_cast<long long>(ReservedLog.Pending), *ReservedLog.LastAddress));
		if (ReplacedLog.IsDue(Now, Interval))
			Write(ReplacedLog, FString::Printf(TEXT("Replaced %lld connections by a new one from the same address and port (last %s)"),
											   static_cast<long long>(ReplacedLog.Pending), *ReplacedLog.LastAddress));
	}

	// Server: a connection completed its handshake. Only one socket holds an
	// address and port, so the others of its address and port are gone.
	void ReplaceOthers(const ENetPeer& New)
	{
		for (size_t Index = 0; Index < Host->peerCount; ++Index)
		{
			ENetPeer& Peer = Host->peers[Index];
			if (&Peer == &New || Peer.state == ENET_PEER_STATE_DISCONNECTED || Peer.address.host != New.address.host || Peer.address.port != New.address.port)
			{
				continue;
			}
			ReplacedLog.Note(Counters.Replaced, AddressText(New.address, true));
			Drop(&Peer, TEXT("replaced by a new connection from its address"));
		}
	}

	void HandleEvent(const ENetEvent& Event, TArray<FNetTransportEvent>& OutEvents)
	{
		const FNetPeerId Id = GetPeerId(Event.peer);
		switch (Event.type)
		{
			case ENET_EVENT_TYPE_CONNECT:
			{
				FNetPeerId Connected = Id;
				if (FPeer* Known = FindPeer(Event.peer); Id != NetPeerNone && Known)
				{
					Known->bConnected = true;
					// Back to ENet's own limits once the connection stands.
					enet_peer_timeout(Event.peer, 0, 0, 0);
				}
				else
				{
					if (bListening)
					{
						ReplaceOthers(*Event.peer);
					}
					if (bListening && IsFull(Event.peer))
					{
						FullLog.Note(Counters.RefusedFull, AddressText(Event.peer->address, true));
						SetPeerId(Event.peer, RefusingId);
						enet_peer_disconnect(Event.peer, FullCode);
						break;
					}
					Connected = AddPeer(Event.peer, true);
				}
				FNetTransportEvent& Out = OutEvents.AddDefaulted_GetRef();
				Out.Kind = FNetTransportEvent::EKind::Connected;
				Out.Peer = Connected;
				break;
			}
			case ENET_EVENT_TYPE_RECEIVE:
			{
				if (FindPeer(Event.peer))
				{
					FNetTransportEvent& Out = OutEvents.AddDefaulted_GetRef();
					Out.Kind = FNetTransportEvent::EKind::Received;
					Out.Peer = Id;
					Out.Channel = Event.channelID == 0 ? ENetChannelKind::Reliable : ENetChannelKind::Unreliable;
					Out.Data = TArray<uint8>(Event.packet->data, static_cast<int32>(Event.packet->dataLength));
				}
				enet_packet_destroy(Event.packet);
				break;
			}
			case ENET_EVENT_TYPE_DISCONNECT:
			{
				SetPeerId(Event.peer, NetPeerNone);
				if (Id == RefusingId || Closing.Remove(Id) > 0)
				{
					break;
				}
				const FPeer* Known = Peers.Find(Id);
				if (!Known || Known->Peer != Event.peer)
				{
					break;
				}
				FNetTransportEvent& Out = OutEvents.AddDefaulted_GetRef();
				Out.Kind = FNetTransportEvent::EKind::Disconnected;
				Out.Peer = Id;
				if (Event.data == CloseCode)
				{
					Out.Reason = TEXT("closed by peer");
				}
				else if (Event.data == FullCode)
				{
					Out.Reason = TEXT("Server full.");
				}
				else
				{
					Out.Reason = Known->bConnected ? TEXT("timed out") : TEXT("connection timed out");
				}
				Departed.Add(Id, Event.peer->address);
				Peers.Remove(Id);
				break;
			}
			case ENET_EVENT_TYPE_NONE:
				break;
		}
	}
};

FENetTransport::FENetTransport(int32 InMaxPeers, double InConnectTimeoutSeconds)
	: FENetTransport(FENetTransportSettings{.MaxPeers = InMaxPeers, .ConnectTimeoutSeconds = InConnectTimeoutSeconds})
{
}

FENetTransport::FENetTransport(const FENetTransportSettings& InSettings) : Impl(std::make_unique<FImpl>())
{
	FENetTransportSettings& S = Impl->Settings;
	S = InSettings;
	S.RefusalSlots = std::max(S.RefusalSlots, 0);
	S.MaxPendingPerAddress = std::clamp(S.MaxPendingPerAddress, 0, 1024);
	S.MaxPeers = std::clamp(S.MaxPeers, 1, int32(ENET_PROTOCOL_MAXIMUM_PEER_ID) - S.RefusalSlots - S.MaxPendingPerAddress);
	S.ConnectTimeoutSeconds = std::clamp(S.ConnectTimeoutSeconds, 0.1, 3600.0);
	S.MaxPacketSize = std::max(S.MaxPacketSize, 1);
	S.PreLoginMaxPacketSize = std::clamp(S.PreLoginMaxPacketSize, 1, S.MaxPacketSize);
	S.HandshakeTimeoutSeconds = std::clamp(S.HandshakeTimeoutSeconds, 0.05, 3600.0);
	S.ReceiveBudgetSeconds = std::clamp(S.ReceiveBudgetSeconds, 0.0001, 1.0);
	S.LogIntervalSeconds = std::max(S.LogIntervalSeconds, 0.0);
}

FENetTransport::~FENetTransport()
{
	if (!Impl->Host)
	{
		return;
	}
	// Peers being closed take what was sent to them first: ENet holds their
	// close back until the other side has acknowledged every reliable packet.
	auto IsSending = [this]
	{
		for (const auto& Pair : Impl->Closing)
		{
			if (Pair.Value->state == ENET_PEER_STATE_DISCONNECT_LATER)
			{
				return true;
			}
		}
		return false;
	};
	const auto LingerEnd = FClock::now() + CloseLinger;
	TArray<FNetTransportEvent> Ignored;
	ENetEvent Event;
	GServicing = Impl.get();
	while (IsSending() && FClock::now() < LingerEnd)
	{
		const int Result = enet_host_service(Impl->Host, &Event, 1);
		if (Result < 0)
		{
			Impl->SkipUnusable(FClock::now() + std::chrono::milliseconds(1));
			continue;
		}
		if (Result > 0)
		{
			Impl->HandleEvent(Event, Ignored);
		}
	}
	GServicing = nullptr;
	for (size_t Index = 0; Index < Impl->Host->peerCount; ++Index)
	{
		ENetPeer& Peer = Impl->Host->peers[Index];
		if (Peer.state != ENET_PEER_STATE_DISCONNECTED)
		{
			enet_peer_disconnect_now(&Peer, CloseCode);
		}
	}
	enet_host_flush(Impl->Host);
	enet_host_destroy(Impl->Host);
}

bool FENetTransport::Listen(int32 Port, FString& OutError)
{
	if (Impl->Host)
	{
		OutError = Impl->bListening ? FString::Printf(TEXT("already listening on port %d"), GetLocalPort())
									: FString(TEXT("a connecting transport cannot listen"));
		return false;
	}
	if (Port < 0 || Port > 65535)
	{
		OutError = FString::Printf(TEXT("bad port %d"), Port);
		return false;
	}
	if (!EnsureENet())
	{
		OutError = TEXT("ENet failed to initialise");
		return false;
	}
	ENetAddress Address;
	Address.host = ENET_HOST_ANY;
	Address.port = static_cast<enet_uint16>(Port);
	// Room for one address's connections before login beside the full server.
	const size_t Slots = static_cast<size_t>(Impl->Settings.MaxPeers + Impl->Settings.RefusalSlots + Impl->Settings.MaxPendingPerAddress);
	Impl->Host = enet_host_create(&Address, Slots, NumChannels, 0, 0);
	if (!Impl->Host)
	{
		OutError = FString::Printf(TEXT("cannot listen on UDP port %d (in use?)"), Port);
		return false;
	}
	Impl->Host->maximumPacketSize = static_cast<size_t>(Impl->Settings.MaxPacketSize);
	Impl->Host->maximumWaitingData = static_cast<size_t>(Impl->Settings.MaxPacketSize) + WaitingSlack;
	Impl->Host->intercept = &FImpl::InterceptHook;
	if (const int Wanted = Impl->Settings.ReceiveBufferBytes; Wanted > 0)
	{
		// Past net.core.rmem_max only with CAP_NET_ADMIN; the kernel reports twice what it keeps for data.
		if (setsockopt(Impl->Host->socket, SOL_SOCKET, SO_RCVBUFFORCE, &Wanted, sizeof(Wanted)) != 0)
		{
			setsockopt(Impl->Host->socket, SOL_SOCKET, SO_RCVBUF, &Wanted, sizeof(Wanted));
		}
		int Got = 0;
		socklen_t GotLength = sizeof(Got);
		if (getsockopt(Impl->Host->socket, SOL_SOCKET, SO_RCVBUF, &Got, &GotLength) == 0 && Got / 2 < Wanted)
		{
			UE_LOG(LogNet, Warning, TEXT("The UDP receive buffer holds %d bytes, not the %d asked for: raise net.core.rmem_max"), Got / 2, Wanted);
		}
	}
	Impl->HandshakeSince.assign(Slots, FClock::time_point::min());
	Impl->HandshakeConnectId.assign(Slots, 0);
	Impl->bListening = true;
	UE_LOG(LogNet, Log, TEXT("ENet listening on UDP port %d (%d slots)"), GetLocalPort(), Impl->Settings.MaxPeers);
	return true;
}

FNetPeerId FENetTransport::Connect(const FString& Address, FString& OutError)
{
	if (Impl->bListening)
	{
		OutError = TEXT("a listening transport cannot connect");
		return NetPeerNone;
	}
	FString HostText;
	int32 Port = 0;
	if (!NetAddress::ParseHostPort(Address, HostText, Port))
	{
		OutError = FString::Printf(TEXT("bad address '%s' (host:port expected)"), *Address);
		return NetPeerNone;
	}
	if (!EnsureENet())
	{
		OutError = TEXT("ENet failed to initialise");
		return NetPeerNone;
	}
	ENetAddress Remote;
	const std::string HostUtf8 = HostText.ToUtf8();
	if (enet_address_set_host_ip(&Remote, HostUtf8.c_str()) != 0 && enet_address_set_host(&Remote, HostUtf8.c_str()) != 0)
	{
		OutError = FString::Printf(TEXT("cannot resolve host '%s'"), *HostText);
		return NetPeerNone;
	}
	Remote.port = static_cast<enet_uint16>(Port);
	if (!Impl->Host)
	{
		ENetAddress Local{};
		Local.host = ENET_HOST_ANY;
		Local.port = static_cast<enet_uint16>(std::clamp(Impl->Settings.BindPort, 0, 65535));
		const std::string BindUtf8 = Impl->Settings.BindAddress.ToUtf8();
		if (!BindUtf8.empty() && enet_address_set_host_ip(&Local, BindUtf8.c_str()) != 0)
		{
			OutError = FString::Printf(TEXT("bad local address '%s'"), *Impl->Settings.BindAddress);
			return NetPeerNone;
		}
		const bool bBind = !BindUtf8.empty() || Local.port != 0;
		Impl->Host = enet_host_create(bBind ? &Local : nullptr, 1, NumChannels, 0, 0);
		if (!Impl->Host)
		{
			OutError = TEXT("cannot create a UDP socket");
			return NetPeerNone;
		}
		Impl->Host->maximumPacketSize = static_cast<size_t>(Impl->Settings.MaxPacketSize);
		Impl->Host->maximumWaitingData = static_cast<size_t>(Impl->Settings.MaxPacketSize) + WaitingSlack;
		Impl->Host->intercept = &FImpl::InterceptHook;
	}
	ENetPeer* Peer = enet_host_connect(Impl->Host, &Remote, NumChannels, 0);
	if (!Peer)
	{
		OutError = TEXT("already connected");
		return NetPeerNone;
	}
	const enet_uint32 TimeoutMs = static_cast<enet_uint32>(Impl->Settings.ConnectTimeoutSeconds * 1000.0);
	enet_peer_timeout(Peer, 0, TimeoutMs, TimeoutMs);
	return Impl->AddPeer(Peer, false);
}

bool FENetTransport::Send(FNetPeerId Peer, ENetChannelKind Channel, const uint8* Data, int32 Num)
{
	const FImpl::FPeer* Known = Impl->Peers.Find(Peer);
	if (!Known || !Known->bConnected || Num < 0 || (Num > 0 && !Data))
	{
		return false;
	}
	const bool bReliable = Channel == ENetChannelKind::Reliable;
	ENetPacket* Packet = enet_packet_create(Data, static_cast<size_t>(Num), bReliable ? ENET_PACKET_FLAG_RELIABLE : 0);
	if (!Packet)
	{
		return false;
	}
	if (enet_peer_send(Known->Peer, bReliable ? 0 : 1, Packet) != 0)
	{
		if (Packet->referenceCount == 0)
		{
			enet_packet_destroy(Packet);
		}
		return false;
	}
	return true;
}

void FENetTransport::Flush()
{
	if (Impl->Host)
	{
		enet_host_flush(Impl->Host);
	}
}

void FENetTransport::Poll(TArray<FNetTransportEvent>& OutEvents)
{
	if (!Impl->Host)
	{
		return;
	}
	const auto Start = FClock::now();
	const auto End = Start + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Impl->Settings.ReceiveBudgetSeconds));
	Impl->Out = &OutEvents;
	Impl->Departed.Reset();
	GServicing = Impl.get();
	if (Impl->bListening)
	{
		Impl->ExpireHandshakes(Start);
	}
	ENetEvent Event;
	for (;;)
	{
		const int Result = enet_host_service(Impl->Host, &Event, 0);
		if (Result > 0)
		{
			Impl->HandleEvent(Event, OutEvents);
			if (FClock::now() >= End)
			{
				break;
			}
			continue;
		}
		if (Result < 0)
		{
			// ENet gives up on a datagram over its buffer (and took it off the socket).
			Impl->OversizedLog.Note(Impl->Counters.OversizedDatagrams);
		}
		// ENet ends its pass at an empty datagram, an unreadable one, or after
		// 256: carry on while usable datagrams wait and time is left.
		if (!Impl->SkipUnusable(End) || FClock::now() >= End)
		{
			break;
		}
	}
	GServicing = nullptr;
	Impl->Out = nullptr;
	Impl->LogDue(FClock::now());
}

void FENetTransport::Disconnect(FNetPeerId Peer)
{
	FImpl::FPeer Known;
	if (!Impl->Peers.RemoveAndCopyValue(Peer, Known))
	{
		return;
	}
	enet_peer_disconnect_later(Known.Peer, CloseCode);
	if (Impl->bListening)
	{
		// A peer that stops answering gives its slot back within 2 s, not ENet's half minute.
		enet_peer_timeout(Known.Peer, ClosingTimeoutLimit, ClosingTimeoutMinMs, ClosingTimeoutMaxMs);
	}
	if (Known.Peer->state == ENET_PEER_STATE_DISCONNECTED)
	{
		// A connection still being set up is dropped at once, without an event.
		SetPeerId(Known.Peer, NetPeerNone);
	}
	else
	{
		Impl->Closing.Add(Peer, Known.Peer);
	}
}

FString FENetTransport::GetRemoteAddress(FNetPeerId Peer, bool bAppendPort) const
{
	if (const FImpl::FPeer* Known = Impl->Peers.Find(Peer))
	{
		return AddressText(Known->Peer->address, bAppendPort);
	}
	if (const ENetAddress* Gone = Impl->Departed.Find(Peer))
	{
		return AddressText(*Gone, bAppendPort);
	}
	return FString();
}

int32 FENetTransport::GetLocalPort() const
{
	if (!Impl->Host)
	{
		return 0;
	}
	ENetAddress Address;
	if (enet_socket_get_address(Impl->Host->socket, &Address) != 0)
	{
		return 0;
	}
	return Address.port;
}

void FENetTransport::SetPeerAdmitted(FNetPeerId Peer, bool bAdmitted)
{
	if (FImpl::FPeer* Known = Impl->Peers.Find(Peer))
	{
		Known->bAdmitted = bAdmitted || !Impl->Settings.bPeersNeedAdmission;
	}
}

const FENetTransportSettings& FENetTransport::GetSettings() const
{
	return Impl->Settings;
}

FENetTransport::FCounters FENetTransport::GetCounters() const
{
	return Impl->Counters;
}
