#include "ENetTransport.h"

#include "EngineLogs.h"
#include "Net/NetAddress.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace
{
	constexpr size_t NumChannels = 2;
	// Sent with our own closes, so the other side can tell them from timeouts.
	constexpr enet_uint32 CloseCode = 1;
	// How long destruction waits for peers being closed.
	constexpr std::chrono::seconds CloseLinger{1};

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
}

struct FENetTransport::FImpl
{
	struct FPeer
	{
		ENetPeer* Peer = nullptr;
		bool bConnected = false;
	};

	int32 MaxPeers = 256;
	enet_uint32 ConnectTimeoutMs = 5000;
	ENetHost* Host = nullptr;
	bool bListening = false;
	FNetPeerId NextPeerId = 1;
	TMap<FNetPeerId, FPeer> Peers;
	// Peers we closed whose disconnect ENet has not finished yet.
	TMap<FNetPeerId, ENetPeer*> Closing;

	FNetPeerId AddPeer(ENetPeer* Peer, bool bConnected)
	{
		const FNetPeerId Id = NextPeerId++;
		SetPeerId(Peer, Id);
		Peers.Add(Id, FPeer{Peer, bConnected});
		return Id;
	}

	void HandleEvent(const ENetEvent& Event, TArray<FNetTransportEvent>& OutEvents)
	{
		const FNetPeerId Id = GetPeerId(Event.peer);
		switch (Event.type)
		{
			case ENET_EVENT_TYPE_CONNECT:
			{
				FNetPeerId Connected = Id;
				if (FPeer* Known = Peers.Find(Id); Id != NetPeerNone && Known && Known->Peer == Event.peer)
				{
					Known->bConnected = true;
					// Back to ENet's own limits once the connection stands.
					enet_peer_timeout(Event.peer, 0, 0, 0);
				}
				else
				{
					Connected = AddPeer(Event.peer, true);
				}
				FNetTransportEvent& Out = OutEvents.AddDefaulted_GetRef();
				Out.Kind = FNetTransportEvent::EKind::Connected;
				Out.Peer = Connected;
				break;
			}
			case ENET_EVENT_TYPE_RECEIVE:
			{
				if (Peers.Contains(Id))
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
				if (Closing.Remove(Id) > 0)
				{
					break;
				}
				const FPeer* Known = Peers.Find(Id);
				if (!Known)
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
				else
				{
					Out.Reason = Known->bConnected ? TEXT("timed out") : TEXT("connection timed out");
				}
				Peers.Remove(Id);
				break;
			}
			case ENET_EVENT_TYPE_NONE:
				break;
		}
	}
};

FENetTransport::FENetTransport(int32 InMaxPeers, double InConnectTimeoutSeconds) : Impl(std::make_unique<FImpl>())
{
	Impl->MaxPeers = std::clamp(InMaxPeers, 1, int32(ENET_PROTOCOL_MAXIMUM_PEER_ID));
	Impl->ConnectTimeoutMs = static_cast<enet_uint32>(std::clamp(InConnectTimeoutSeconds, 0.1, 3600.0) * 1000.0);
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
	const auto LingerEnd = std::chrono::steady_clock::now() + CloseLinger;
	TArray<FNetTransportEvent> Ignored;
	ENetEvent Event;
	while (IsSending() && std::chrono::steady_clock::now() < LingerEnd)
	{
		const int Result = enet_host_service(Impl->Host, &Event, 1);
		if (Result < 0)
		{
			break;
		}
		if (Result > 0)
		{
			Impl->HandleEvent(Event, Ignored);
		}
	}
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
	Impl->Host = enet_host_create(&Address, static_cast<size_t>(Impl->MaxPeers), NumChannels, 0, 0);
	if (!Impl->Host)
	{
		OutError = FString::Printf(TEXT("cannot listen on UDP port %d (in use?)"), Port);
		return false;
	}
	Impl->bListening = true;
	UE_LOG(LogNet, Log, TEXT("ENet listening on UDP port %d"), GetLocalPort());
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
		Impl->Host = enet_host_create(nullptr, 1, NumChannels, 0, 0);
		if (!Impl->Host)
		{
			OutError = TEXT("cannot create a UDP socket");
			return NetPeerNone;
		}
	}
	ENetPeer* Peer = enet_host_connect(Impl->Host, &Remote, NumChannels, 0);
	if (!Peer)
	{
		OutError = TEXT("already connected");
		return NetPeerNone;
	}
	enet_peer_timeout(Peer, 0, Impl->ConnectTimeoutMs, Impl->ConnectTimeoutMs);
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
	ENetEvent Event;
	for (;;)
	{
		const int Result = enet_host_service(Impl->Host, &Event, 0);
		if (Result < 0)
		{
			UE_LOG(LogNet, Warning, TEXT("ENet failed to service its host"));
			break;
		}
		if (Result == 0)
		{
			break;
		}
		Impl->HandleEvent(Event, OutEvents);
	}
}

void FENetTransport::Disconnect(FNetPeerId Peer)
{
	FImpl::FPeer Known;
	if (!Impl->Peers.RemoveAndCopyValue(Peer, Known))
	{
		return;
	}
	enet_peer_disconnect_later(Known.Peer, CloseCode);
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
	const FImpl::FPeer* Known = Impl->Peers.Find(Peer);
	if (!Known)
	{
		return FString();
	}
	char Text[64] = {};
	if (enet_address_get_host_ip(&Known->Peer->address, Text, sizeof(Text)) != 0)
	{
		return FString();
	}
	FString Result(Text);
	if (bAppendPort)
	{
		Result += FString::Printf(TEXT(":%d"), int32(Known->Peer->address.port));
	}
	return Result;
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
