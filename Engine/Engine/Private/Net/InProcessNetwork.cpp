/*
 * Simulates a network inside one process, with a clock that moves only in Tick. The transports
 * made by one FInProcessNetwork share an FInProcessNetworkState and keep it alive through a
 * shared_ptr. Connecting, sending and disconnecting put messages with a delivery time into
 * InFlight; once Tick passes that time, Deliver updates the link and queues events, which the
 * receiving transport collects with Poll. A connection is one link whose two sides open and close
 * separately. Nothing here locks, so the network and its transports must not be used from several
 * threads at once.
 */
#include "Net/InProcessNetwork.h"

#include "Math/RandomStream.h"
#include "Net/NetAddress.h"

#include <algorithm>
#include <map>
#include <utility>

namespace
{
	constexpr int32 ServerSide = 0;
	constexpr int32 ClientSide = 1;
	constexpr int32 DefaultServerPort = 7777;
	constexpr int32 FirstClientPort = 50000;
	// Slack for comparing delivery times with a clock summed from frame times.
	constexpr double TimeSlack = 1e-9;
	const TCHAR* const ServerHost = TEXT("127.0.0.1");
	const TCHAR* const ClosedByPeer = TEXT("closed by peer");

	enum class EPeerState : uint8
	{
		Pending,
		Open,
		Closed,
	};

	enum class EMessage : uint8
	{
		ConnectRequest,
		Accept,
		Refuse,
		Data,
		Close,
	};

	FString JoinHostPort(const FString& Host, int32 Port, bool bAppendPort)
	{
		return bAppendPort ? FString::Printf(TEXT("%s:%d"), *Host, Port) : Host;
	}
}

// Endpoints, links and messages refer to each other by id and look each other up when needed. A
// message can therefore outlive its link, and a link its endpoint: the lookup then gives null and
// the caller handles it.
struct FInProcessNetworkState
{
	struct FEndpoint
	{
		bool bServer = false;
		bool bListening = false;
		int32 Port = 0;
		FString Host;
		// Counts up and is not reused within an endpoint, so the id of a closed peer can't reach a
		// later connection.
		FNetPeerId NextPeerId = 1;
		// Peer id -> link.
		std::map<FNetPeerId, uint64> Peers;
		TArray<FNetTransportEvent> Events;
	};

	// One connection; index 0 is the server's side, 1 the client's.
	struct FLink
	{
		uint64 Endpoint[2] = {0, 0};
		FNetPeerId Peer[2] = {NetPeerNone, NetPeerNone};
		// The server's side opens when the request arrives, the client's one delivery later on
		// Accept. A refused side goes from Pending straight to Closed.
		EPeerState State[2] = {EPeerState::Pending, EPeerState::Pending};
		// Delivery time of the last reliable message towards each side.
		double LastReliable[2] = {0.0, 0.0};
		FString ClientHost;
		int32 ClientPort = 0;
		int32 ServerPort = 0;
	};

	struct FMessage
	{
		uint64 Link = 0;
		int32 ToSide = ServerSide;
		EMessage Kind = EMessage::Data;
		ENetChannelKind Channel = ENetChannelKind::Reliable;
		TArray<uint8> Data;
		FString Reason;
	};

	FInProcessNetwork::FSettings Settings;
	FInProcessNetwork::FStats Stats;
	FRandomStream Random;
	double Now = 0.0;
	// Turns false in Shutdown and stays so; from then on Listen fails and FindServer finds
	// nothing.
	bool bAlive = true;
	uint64 NextEndpointId = 1;
	uint64 NextLinkId = 1;
	uint64 NextSequence = 0;
	int32 NextClientPort = FirstClientPort;
	std::map<uint64, FEndpoint> Endpoints;
	std::map<uint64, FLink> Links;
	// Keyed by delivery time, then by send order.
	std::map<std::pair<double, uint64>, FMessage> InFlight;

	FEndpoint* FindEndpoint(uint64 Id)
	{
		auto It = Endpoints.find(Id);
		return It != Endpoints.end() ? &It->second : nullptr;
	}

	FLink* FindLink(uint64 Id)
	{
		auto It = Links.find(Id);
		return It != Links.end() ? &It->second : nullptr;
	}

	// The link of an endpoint's peer and the endpoint's side of it.
	FLink* FindPeerLink(uint64 EndpointId, FNetPeerId Peer, int32& OutSide, uint64* OutLinkId = nullptr)
	{
		FEndpoint* Endpoint = FindEndpoint(EndpointId);
		if (!Endpoint)
		{
			return nullptr;
		}
		auto It = Endpoint->Peers.find(Peer);
		if (It == Endpoint->Peers.end())
		{
			return nullptr;
		}
		FLink* Link = FindLink(It->second);
		if (!Link)
		{
			return nullptr;
		}
		// Written only when a link is found; callers must not use the side after a null result.
		OutSide = Endpoint->bServer ? ServerSide : ClientSide;
		if (OutLinkId)
		{
			*OutLinkId = It->second;
		}
		return Link;
	}

	bool IsPortInUse(int32 Port) const
	{
		// Only listening endpoints hold a port, so a client with the same number doesn't block a
		// server.
		for (const auto& [Id, Endpoint] : Endpoints)
		{
			if (Endpoint.bListening && Endpoint.Port == Port)
			{
				return true;
			}
		}
		return false;
	}

	// Returns the id of the listening endpoint, or 0 for none; endpoint ids start at 1, so 0 can't
	// be a real one.
	uint64 FindServer(const FString& Host, int32 Port) const
	{
		if (!bAlive || (Host != ServerHost && Host != TEXT("localhost")))
		{
			return 0;
		}
		for (const auto& [Id, Endpoint] : Endpoints)
		{
			if (Endpoint.bListening && Endpoint.Port == Port)
			{
				return Id;
			}
		}
		return 0;
	}

	void PushEvent(FEndpoint& Endpoint, FNetTransportEvent::EKind Kind, FNetPeerId Peer, FString Reason = FString())
	{
		FNetTransportEvent& Event = Endpoint.Events.AddDefaulted_GetRef();
		Event.Kind = Kind;
		Event.Peer = Peer;
		Event.Reason = MoveTemp(Reason);
	}

	// Closes one side: its endpoint forgets the peer; the link goes once both sides are closed.
	void CloseSide(uint64 LinkId, int32 Side)
	{
		FLink* Link = FindLink(LinkId);
		if (!Link)
		{
			return;
		}
		Link->State[Side] = EPeerState::Closed;
		if (FEndpoint* Endpoint = FindEndpoint(Link->Endpoint[Side]))
		{
			// A server side that refused has no peer id yet; the erase then finds nothing and
			// changes nothing.
			Endpoint->Peers.erase(Link->Peer[Side]);
		}
		// 1 - Side is the opposite side. When this was the last open side the link is destroyed,
		// so pointers to it must not be used after CloseSide.
		if (Link->State[1 - Side] == EPeerState::Closed)
		{
			Links.erase(LinkId);
		}
	}

	void Schedule(uint64 LinkId, FLink& Link, double SendTime, FMessage&& Message)
	{
		// Handshake and close messages count as reliable whatever their channel, so they keep
		// their order with reliable data and get no jitter.
		const bool bReliable = Message.Kind != EMessage::Data || Message.Channel == ENetChannelKind::Reliable;
		double Time = SendTime + std::max(0.0, Settings.Latency);
		if (bReliable)
		{
			// Keeps reliable messages in order when the latency drops between two sends. With 0.10
			// s latency, a message sent at 1.00 is due at 1.10; if latency then falls to 0.02, one
			// sent at 1.01 would be due at 1.03 and is held back to 1.10. The sequence number in
			// the key then puts it second.
			Time = std::max(Time, Link.LastReliable[Message.ToSide]);
			Link.LastReliable[Message.ToSide] = Time;
		}
		else if (Settings.Jitter > 0.0)
		{
			// Each unreliable message draws its own delay, so later ones can overtake earlier ones
			// and reliable traffic too.
			Time += Settings.Jitter * double(Random.GetFraction());
		}
		Message.Link = LinkId;
		InFlight.emplace(std::make_pair(Time, NextSequence++), MoveTemp(Message));
	}

	void Schedule(uint64 LinkId, int32 ToSide, EMessage Kind, double SendTime, FString Reason = FString())
	{
		FLink* Link = FindLink(LinkId);
		if (!Link)
		{
			return;
		}
		FMessage Message;
		Message.ToSide = ToSide;
		Message.Kind = Kind;
		Message.Reason = MoveTemp(Reason);
		Schedule(LinkId, *Link, SendTime, MoveTemp(Message));
	}

	// Applies one message to the side it was sent to. Time is the message's due time, not Now, and
	// replies are scheduled from it: with 0.05 s latency, a request sent at 0 arrives at 0.05 and
	// its Accept at 0.10, even if a single Tick covers both.
	void Deliver(FMessage&& Message, double Time)
	{
		FLink* Link = FindLink(Message.Link);
		if (!Link)
		{
			return;
		}
		const int32 To = Message.ToSide;
		FEndpoint* Endpoint = FindEndpoint(Link->Endpoint[To]);
		switch (Message.Kind)
		{
			case EMessage::ConnectRequest:
				// The server may have gone away while the request was travelling. The refusal is
				// scheduled before this side closes, and the link stays until the client's side
				// has handled it.
				if (!Endpoint || !Endpoint->bListening)
				{
					Schedule(Message.Link, 1 - To, EMessage::Refuse, Time);
					CloseSide(Message.Link, To);
					return;
				}
				Link->Peer[To] = Endpoint->NextPeerId++;
				Link->State[To] = EPeerState::Open;
				Endpoint->Peers[Link->Peer[To]] = Message.Link;
				PushEvent(*Endpoint, FNetTransportEvent::EKind::Connected, Link->Peer[To]);
				// Reliable data the server sends after its Connected event is scheduled behind
				// this Accept, so the client is open when that data arrives.
				Schedule(Message.Link, 1 - To, EMessage::Accept, Time);
				break;
			case EMessage::Accept:
				// A client that disconnected while waiting is already Closed; the late Accept must
				// not open it again.
				if (Endpoint && Link->State[To] == EPeerState::Pending)
				{
					Link->State[To] = EPeerState::Open;
					PushEvent(*Endpoint, FNetTransportEvent::EKind::Connected, Link->Peer[To]);
				}
				break;
			case EMessage::Refuse:
			case EMessage::Close:
				// A side that closed itself gets no Disconnected event when the other side's close
				// arrives.
				if (Endpoint && Link->State[To] != EPeerState::Closed)
				{
					FString Reason = Message.Kind == EMessage::Refuse ? FString(TEXT("connection refused")) : MoveTemp(Message.Reason);
					PushEvent(*Endpoint, FNetTransportEvent::EKind::Disconnected, Link->Peer[To], MoveTemp(Reason));
				}
				CloseSide(Message.Link, To);
				break;
			case EMessage::Data:
				// Data for a side that is not open is dropped and not counted as delivered.
				if (Endpoint && Link->State[To] == EPeerState::Open)
				{
					FNetTransportEvent& Event = Endpoint->Events.AddDefaulted_GetRef();
					Event.Kind = FNetTransportEvent::EKind::Received;
					Event.Peer = Link->Peer[To];
					Event.Channel = Message.Channel;
					Event.Data = MoveTemp(Message.Data);
					++Stats.PacketsDelivered;
				}
				break;
		}
	}

	void Tick(double DeltaSeconds)
	{
		// A negative step counts as zero, so the clock can't run backwards.
		Now += std::max(0.0, DeltaSeconds);
		// Summed frame times can fall just short: ten steps of 0.1 add up to 0.9999999999999999,
		// and without the slack a message due at 1.0 would wait another frame. Replies that fall
		// due within this step are handled by the same loop.
		while (!InFlight.empty() && InFlight.begin()->first.first <= Now + TimeSlack)
		{
			// The message leaves the map before delivery, because Deliver may add new messages to
			// it.
			auto Node = InFlight.extract(InFlight.begin());
			Deliver(MoveTemp(Node.mapped()), Node.key().first);
		}
	}

	// Closes every side of an endpoint that goes away; the other sides hear of it.
	void RemoveEndpoint(uint64 EndpointId)
	{
		FEndpoint* Endpoint = FindEndpoint(EndpointId);
		if (!Endpoint)
		{
			return;
		}
		const int32 Side = Endpoint->bServer ? ServerSide : ClientSide;
		// Copied because CloseSide erases from the endpoint's own map during the loop.
		const std::map<FNetPeerId, uint64> Peers = Endpoint->Peers;
		for (const auto& [Peer, LinkId] : Peers)
		{
			if (bAlive)
			{
				// Must come before CloseSide, which may erase the link; Schedule would then find
				// nothing to send on.
				Schedule(LinkId, 1 - Side, EMessage::Close, Now, ClosedByPeer);
			}
			CloseSide(LinkId, Side);
		}
		Endpoints.erase(EndpointId);
	}

	// Drops what is in flight and tells each side that isn't closed at once, without latency.
	// Endpoints stay in the map because transports may outlive the network and still Poll these
	// last events.
	void Shutdown()
	{
		bAlive = false;
		InFlight.clear();
		for (auto& [LinkId, Link] : Links)
		{
			for (int32 Side = 0; Side < 2; ++Side)
			{
				FEndpoint* Endpoint = FindEndpoint(Link.Endpoint[Side]);
				if (Endpoint && Link.State[Side] != EPeerState::Closed)
				{
					PushEvent(*Endpoint, FNetTransportEvent::EKind::Disconnected, Link.Peer[Side], TEXT("network shut down"));
					Endpoint->Peers.erase(Link.Peer[Side]);
				}
			}
		}
		Links.clear();
		for (auto& [Id, Endpoint] : Endpoints)
		{
			Endpoint.bListening = false;
		}
	}
};

namespace
{
	class FInProcessTransport : public INetTransport
	{
	public:
		FInProcessTransport(std::shared_ptr<FInProcessNetworkState> InState, bool bServer, const FString& Host, int32 Port)
			: State(MoveTemp(InState))
		{
			// The endpoint lives exactly as long as its transport: made here, removed in the
			// destructor. Methods such as Listen and Poll rely on this and dereference the lookup
			// unchecked.
			EndpointId = State->NextEndpointId++;
			FInProcessNetworkState::FEndpoint& Endpoint = State->Endpoints[EndpointId];
			Endpoint.bServer = bServer;
			Endpoint.Host = Host;
			Endpoint.Port = Port;
		}

		~FInProcessTransport() override { State->RemoveEndpoint(EndpointId); }

		bool Listen(int32 Port, FString& OutError) override
		{
			FInProcessNetworkState::FEndpoint& Endpoint = *State->FindEndpoint(EndpointId);
			if (!Endpoint.bServer)
			{
				OutError = TEXT("a client transport cannot listen");
				return false;
			}
			if (!State->bAlive)
			{
				OutError = TEXT("the in-process network is shut down");
				return false;
			}
			if (Endpoint.bListening)
			{
				OutError = FString::Printf(TEXT("already listening on port %d"), Endpoint.Port);
				return false;
			}
			if (Port < 0 || Port > 65535)
			{
				OutError = FString::Printf(TEXT("bad port %d"), Port);
				return false;
			}
			// Port 0 asks for a free one, searched upwards from the default: with 7777 and 7778
			// taken it gives 7779. If the search stops at 65535 and that is taken too, the check
			// below reports it.
			if (Port == 0)
			{
				Port = DefaultServerPort;
				while (State->IsPortInUse(Port) && Port < 65535)
				{
					++Port;
				}
			}
			if (State->IsPortInUse(Port))
			{
				OutError = FString::Printf(TEXT("port %d is already in use"), Port);
				return false;
			}
			Endpoint.Port = Port;
			Endpoint.bListening = true;
			return true;
		}

		FNetPeerId Connect(const FString& Address, FString& OutError) override
		{
			FInProcessNetworkState::FEndpoint& Endpoint = *State->FindEndpoint(EndpointId);
			if (Endpoint.bServer)
			{
				OutError = TEXT("a server transport cannot connect");
				return NetPeerNone;
			}
			FString Host;
			int32 Port = 0;
			if (!NetAddress::ParseHostPort(Address, Host, Port))
			{
				OutError = FString::Printf(TEXT("bad address '%s' (host:port expected)"), *Address);
				return NetPeerNone;
			}
			// Taken before the server is looked up, so a refused attempt has an id for its
			// Disconnected event. Only a wrong kind of transport or a bad address returns
			// NetPeerNone with OutError.
			const FNetPeerId Peer = Endpoint.NextPeerId++;
			const uint64 Server = State->FindServer(Host, Port);
			if (Server == 0)
			{
				// With no server listening there is no link and no delay; the refusal is ready at
				// the next Poll.
				State->PushEvent(Endpoint, FNetTransportEvent::EKind::Disconnected, Peer, TEXT("connection refused"));
				return Peer;
			}
			const uint64 LinkId = State->NextLinkId++;
			FInProcessNetworkState::FLink& Link = State->Links[LinkId];
			Link.Endpoint[ServerSide] = Server;
			Link.Endpoint[ClientSide] = EndpointId;
			Link.Peer[ClientSide] = Peer;
			Link.ClientHost = Endpoint.Host;
			Link.ClientPort = Endpoint.Port;
			Link.ServerPort = Port;
			// Registered while still Pending, so Disconnect can cancel an attempt; Send refuses
			// until the side is Open.
			Endpoint.Peers[Peer] = LinkId;
			State->Schedule(LinkId, ServerSide, EMessage::ConnectRequest, State->Now);
			return Peer;
		}

		bool Send(FNetPeerId Peer, ENetChannelKind Channel, const uint8* Data, int32 Num) override
		{
			if (Num < 0 || (Num > 0 && !Data))
			{
				return false;
			}
			int32 Side = 0;
			uint64 LinkId = 0;
			FInProcessNetworkState::FLink* Link = State->FindPeerLink(EndpointId, Peer, Side, &LinkId);
			if (!Link || Link->State[Side] != EPeerState::Open)
			{
				return false;
			}
			++State->Stats.PacketsSent;
			// Counted before the loss check, so the sent figures include lost packets.
			State->Stats.BytesSent += Num;
			const FInProcessNetwork::FSettings& Settings = State->Settings;
			// The random draw happens only for unreliable packets with loss switched on; other
			// sends leave the random sequence alone.
			if (Channel == ENetChannelKind::Unreliable && Settings.UnreliableLoss > 0.f &&
				State->Random.GetFraction() < Settings.UnreliableLoss)
			{
				++State->Stats.PacketsLost;
				// A lost packet still reports success: the sender isn't told.
				return true;
			}
			FInProcessNetworkState::FMessage Message;
			Message.ToSide = 1 - Side;
			Message.Kind = EMessage::Data;
			Message.Channel = Channel;
			// Copies the bytes, so the caller may reuse its buffer as soon as Send returns.
			Message.Data = TArray<uint8>(Data, Num);
			State->Schedule(LinkId, *Link, State->Now, MoveTemp(Message));
			return true;
		}

		void Flush() override {}

		void Poll(TArray<FNetTransportEvent>& OutEvents) override
		{
			FInProcessNetworkState::FEndpoint& Endpoint = *State->FindEndpoint(EndpointId);
			// Hands over all waiting events in order and leaves the queue empty, so each event is
			// seen once.
			OutEvents.Append(MoveTemp(Endpoint.Events));
			Endpoint.Events.Reset();
		}

		void Disconnect(FNetPeerId Peer) override
		{
			int32 Side = 0;
			uint64 LinkId = 0;
			if (!State->FindPeerLink(EndpointId, Peer, Side, &LinkId))
			{
				return;
			}
			// Scheduled before CloseSide for the same reason as in RemoveEndpoint. The caller gets
			// no event for its own disconnect, and a second call for this peer finds no link and
			// does nothing.
			State->Schedule(LinkId, 1 - Side, EMessage::Close, State->Now, ClosedByPeer);
			State->CloseSide(LinkId, Side);
		}

		FString GetRemoteAddress(FNetPeerId Peer, bool bAppendPort) const override
		{
			int32 Side = 0;
			const FInProcessNetworkState::FLink* Link = State->FindPeerLink(EndpointId, Peer, Side);
			// Once this side has closed, the peer is forgotten and the address is empty. Code
			// handling a Disconnected event must have read it earlier.
			if (!Link)
			{
				return FString();
			}
			return Side == ServerSide ? JoinHostPort(Link->ClientHost, Link->ClientPort, bAppendPort)
									  : JoinHostPort(ServerHost, Link->ServerPort, bAppendPort);
		}

		int32 GetLocalPort() const override
		{
			const FInProcessNetworkState::FEndpoint* Endpoint = State->FindEndpoint(EndpointId);
			return Endpoint ? Endpoint->Port : 0;
		}

	private:
		std::shared_ptr<FInProcessNetworkState> State;
		uint64 EndpointId = 0;
	};
}

FInProcessNetwork::FInProcessNetwork() : FInProcessNetwork(FSettings())
{
}

FInProcessNetwork::FInProcessNetwork(const FSettings& InSettings) : State(std::make_shared<FInProcessNetworkState>())
{
	State->Settings = InSettings;
	State->Random.Initialize(InSettings.Seed);
}

FInProcessNetwork::~FInProcessNetwork()
{
	// Transports that still exist keep the state itself; this only ends the traffic on it.
	State->Shutdown();
}

void FInProcessNetwork::SetSettings(const FSettings& InSettings)
{
	// Reseeding only on a new seed lets latency or loss change midway without restarting the
	// random sequence. Messages already in flight keep their delivery times.
	if (InSettings.Seed != State->Settings.Seed)
	{
		State->Random.Initialize(InSettings.Seed);
	}
	State->Settings = InSettings;
}

const FInProcessNetwork::FSettings& FInProcessNetwork::GetSettings() const
{
	return State->Settings;
}

void FInProcessNetwork::Tick(double DeltaSeconds)
{
	State->Tick(DeltaSeconds);
}

double FInProcessNetwork::GetTime() const
{
	return State->Now;
}

const FInProcessNetwork::FStats& FInProcessNetwork::GetStats() const
{
	return State->Stats;
}

int32 FInProcessNetwork::GetNumInFlight() const
{
	return static_cast<int32>(State->InFlight.size());
}

std::unique_ptr<INetTransport> FInProcessNetwork::CreateServerTransport()
{
	return std::make_unique<FInProcessTransport>(State, true, FString(ServerHost), 0);
}

std::unique_ptr<INetTransport> FInProcessNetwork::CreateClientTransport(const FString& ClientAddress)
{
	FString Host = ClientAddress.IsEmpty() ? FString(ServerHost) : ClientAddress;
	int32 Port = 0;
	FString ParsedHost;
	if (NetAddress::ParseHostPort(ClientAddress, ParsedHost, Port))
	{
		Host = ParsedHost;
	}
	else
	{
		Port = State->NextClientPort++;
	}
	return std::make_unique<FInProcessTransport>(State, false, Host, Port);
}
