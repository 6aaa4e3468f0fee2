#include "ENetTransport.h"

#include "Misc/OutputDeviceCapture.h"
#include "TransportEvents.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

// The UDP transport against traffic a hostile or broken peer sends, on loopback.
namespace
{
	using EKind = FNetTransportEvent::EKind;
	using FClock = std::chrono::steady_clock;

	constexpr std::chrono::seconds Deadline{20};

	struct FEndpoint : FTransportEvents
	{
		std::unique_ptr<FENetTransport> Transport;
		void Pump()
		{
			Transport->Flush();
			Transport->Poll(Events);
		}
	};

	// A plain UDP socket that sends what a flood would.
	struct FRawSocket
	{
		int Fd = socket(AF_INET, SOCK_DGRAM, 0);
		~FRawSocket() { close(Fd); }
		void SendTo(int32 Port, const void* Data, size_t Size) const
		{
			sockaddr_in To{};
			To.sin_family = AF_INET;
			To.sin_port = htons(static_cast<uint16_t>(Port));
			To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			sendto(Fd, Data, Size, 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
		}
	};

	// An ENet client of its own, for what FENetTransport never does as a
	// client: stopping halfway through the handshake, or vanishing without a close.
	struct FRawENetClient
	{
		ENetHost* Host = nullptr;
		ENetPeer* Peer = nullptr;
		explicit FRawENetClient(int32 ServerPort, int32 LocalPort = 0, const char* LocalHost = nullptr)
		{
			enet_initialize();
			ENetAddress Local{};
			Local.host = ENET_HOST_ANY;
			if (LocalHost) enet_address_set_host_ip(&Local, LocalHost);
			Local.port = static_cast<enet_uint16>(LocalPort);
			Host = enet_host_create(LocalPort || LocalHost ? &Local : nullptr, 1, 2, 0, 0);
			ENetAddress Server{};
			enet_address_set_host_ip(&Server, "127.0.0.1");
			Server.port = static_cast<enet_uint16>(ServerPort);
			if (Host) Peer = enet_host_connect(Host, &Server, 2, 0);
			if (Host) enet_host_flush(Host);  // the connect goes out; nothing answers the server's reply
		}
		~FRawENetClient()
		{
			if (Host) enet_host_destroy(Host);  // no close is sent
		}
		// Services the host: the handshake completes, packets flow.
		void Service()
		{
			ENetEvent Event;
			while (Host && enet_host_service(Host, &Event, 0) > 0)
				if (Event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(Event.packet);
		}
		// Sends, as this peer, the first fragment of a reliable packet of TotalLength bytes that never completes.
		void SendFirstFragment(uint16 Sequence, uint32 TotalLength, uint32 FragmentCount) const
		{
			uint8 Datagram[sizeof(enet_uint16) + sizeof(ENetProtocolSendFragment) + 16] = {};
			const uint16 HeaderPeer = htons(uint16(Peer->outgoingPeerID | (Peer->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT)));
			std::memcpy(Datagram, &HeaderPeer, sizeof(HeaderPeer));
			ENetProtocolSendFragment Fragment{};
			Fragment.header.command = uint8(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT) | uint8(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
			Fragment.header.channelID = 0;
			Fragment.header.reliableSequenceNumber = htons(Sequence);
			Fragment.startSequenceNumber = htons(Sequence);
			Fragment.dataLength = htons(16);
			Fragment.fragmentCount = htonl(FragmentCount);
			Fragment.fragmentNumber = 0;
			Fragment.totalLength = htonl(TotalLength);
			Fragment.fragmentOffset = 0;
			std::memcpy(Datagram + sizeof(HeaderPeer), &Fragment, sizeof(Fragment));
			ENetBuffer Buffer{Datagram, sizeof(Datagram)};
			enet_socket_send(Host->socket, &Peer->address, &Buffer, 1);
		}
		// Sends, from this client's address and port, a connect of another session, as a forger would.
		void SendForeignConnect(enet_uint32 ConnectId) const
		{
			uint8 Datagram[sizeof(enet_uint16) + sizeof(ENetProtocolConnect)] = {};
			const uint16 HeaderPeer = htons(uint16(ENET_PROTOCOL_MAXIMUM_PEER_ID));
			std::memcpy(Datagram, &HeaderPeer, sizeof(HeaderPeer));
			ENetProtocolConnect Connect{};
			Connect.header.command = uint8(ENET_PROTOCOL_COMMAND_CONNECT) | uint8(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
			Connect.header.channelID = 0xFF;
			Connect.header.reliableSequenceNumber = htons(1);
			Connect.outgoingPeerID = htons(0);
			Connect.incomingSessionID = 0xFF;
			Connect.outgoingSessionID = 0xFF;
			Connect.mtu = htonl(ENET_HOST_DEFAULT_MTU);
			Connect.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
			Connect.channelCount = htonl(2);
			Connect.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
			Connect.packetThrottleAcceleration = htonl(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
			Connect.packetThrottleDeceleration = htonl(ENET_PEER_PACKET_THROTTLE_DECELERATION);
			Connect.connectID = ConnectId;
			std::memcpy(Datagram + sizeof(HeaderPeer), &Connect, sizeof(Connect));
			ENetBuffer Buffer{Datagram, sizeof(Datagram)};
			enet_socket_send(Host->socket, &Peer->address, &Buffer, 1);
		}
		int32 LocalPort() const
		{
			ENetAddress Address{};
			enet_socket_get_address(Host->socket, &Address);
			return Address.port;
		}
	};

	class OnlineSubsystemUtilsENetHostile : public ::testing::Test
	{
	protected:
		void StartServer(const FENetTransportSettings& Settings)
		{
			Server.Transport = std::make_unique<FENetTransport>(Settings);
			FString Error;
			ASSERT_TRUE(Server.Transport->Listen(0, Error)) << Error;
			Port = Server.Transport->GetLocalPort();
		}

		FString Address() const { return FString::Printf(TEXT("127.0.0.1:%d"), Port); }

		// A raw client that connects, then vanishes without a close: the server still
		// holds its peer. Gives that peer and the local port it freed.
		void VanishAfterConnecting(FNetPeerId& OutPeer, int32& OutLocalPort)
		{
			FRawENetClient Old(Port);
			ASSERT_TRUE(PumpUntil([&] { Old.Service(); return Server.Count(EKind::Connected) == 1; }));
			OutPeer = Server.Events[0].Peer;
			OutLocalPort = Old.LocalPort();
		}

		std::unique_ptr<FEndpoint> NewClient(double ConnectTimeout = 5.0)
		{
			auto Client = std::make_unique<FEndpoint>();
			FENetTransportSettings Settings;
			Settings.ConnectTimeoutSeconds = ConnectTimeout;
			Client->Transport = std::make_unique<FENetTransport>(Settings);
			FString Error;
			EXPECT_NE(Client->Transport->Connect(Address(), Error), NetPeerNone) << Error;
			return Client;
		}

		bool PumpUntil(const std::function<bool()>& Done, std::initializer_list<FEndpoint*> Clients = {},
					   const std::function<void()>& EachRound = {})
		{
			const auto End = FClock::now() + Deadline;
			while (FClock::now() < End)
			{
				if (EachRound) EachRound();
				Server.Pump();
				for (FEndpoint* Client : Clients) Client->Pump();
				if (Done()) return true;
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return false;
		}

		// Connects Client and returns the server's id for it.
		FNetPeerId Join(FEndpoint& Client)
		{
			const int32 Before = Server.Count(EKind::Connected);
			EXPECT_TRUE(PumpUntil([&] { return Client.Find(EKind::Connected) && Server.Count(EKind::Connected) > Before; }, {&Client}));
			return Server.Count(EKind::Connected) > Before ? LastConnected() : NetPeerNone;
		}

		FNetPeerId LastConnected() const
		{
			for (int32 Index = Server.Events.Num() - 1; Index >= 0; --Index)
				if (Server.Events[Index].Kind == EKind::Connected) return Server.Events[Index].Peer;
			return NetPeerNone;
		}

		const FNetTransportEvent* FindDisconnect(const FTransportEvents& Side, FNetPeerId Peer) const
		{
			for (const FNetTransportEvent& Event : Side.Events)
				if (Event.Kind == EKind::Disconnected && Event.Peer == Peer) return &Event;
			return nullptr;
		}

		int32 LinesWith(const TCHAR* Text) const
		{
			int32 Count = 0;
			for (const FCapturedLogLine& Line : Capture.Lines()) Count += Line.Message.Contains(Text) ? 1 : 0;
			return Count;
		}

		FOutputDeviceCapture Capture;
		FEndpoint Server;
		int32 Port = 0;
	};
}

TEST_F(OnlineSubsystemUtilsENetHostile, EmptyAndOversizedDatagramsAreSkippedAndCountedWhilePacketsFlow)
{
	FENetTransportSettings Settings;
	Settings.LogIntervalSeconds = 3600.0;  // one line for each kind, however many come
	StartServer(Settings);
	auto Client = NewClient();
	const FNetPeerId Peer = Join(*Client);
	ASSERT_NE(Peer, NetPeerNone);

	FRawSocket Flood;
	const std::vector<uint8> Oversized(8000, 0xAB);
	constexpr int32 Rounds = 200;
	int32 Sent = 0;
	// Each round puts empty and oversized datagrams ahead of the client's packet.
	auto EachRound = [&]
	{
		if (Sent >= Rounds) return;
		for (int32 i = 0; i < 20; ++i) Flood.SendTo(Port, nullptr, 0);
		Flood.SendTo(Port, Oversized.data(), Oversized.size());
		ASSERT_TRUE(SendNumber(*Client->Transport, Client->Find(EKind::Connected)->Peer, ENetChannelKind::Reliable, Sent++));
	};
	ASSERT_TRUE(PumpUntil([&] { return Server.Received(ENetChannelKind::Reliable).Num() == Rounds; }, {Client.get()}, EachRound));
	TArray<int32> Expected;
	for (int32 i = 0; i < Rounds; ++i) Expected.Add(i);
	EXPECT_EQ(Server.Received(ENetChannelKind::Reliable), Expected);
	EXPECT_EQ(FindDisconnect(Server, Peer), nullptr);
	EXPECT_EQ(Client->Count(EKind::Disconnected), 0);

	const FENetTransport::FCounters Counters = Server.Transport->GetCounters();
	// ENet itself takes some off the socket before giving up its pass; the rest are counted here.
	EXPECT_GT(Counters.EmptyDatagrams, 0);
	EXPECT_LE(Counters.EmptyDatagrams, Rounds * 20);
	EXPECT_EQ(Counters.OversizedDatagrams, Rounds);
	EXPECT_EQ(LinesWith(TEXT("empty datagrams")), 1) << "a summary, not a line per datagram";
	EXPECT_EQ(LinesWith(TEXT("datagrams over 4096 bytes")), 1);
	EXPECT_EQ(LinesWith(TEXT("failed to service")), 0);
}

TEST_F(OnlineSubsystemUtilsENetHostile, OnePollDrainsFarMoreThanOneENetPass)
{
	FENetTransportSettings Settings;
	Settings.ReceiveBudgetSeconds = 1.0;  // room for everything on a slow machine
	StartServer(Settings);
	auto Client = NewClient();
	ASSERT_NE(Join(*Client), NetPeerNone);

	// ENet takes 256 datagrams a pass; garbage ahead of the packet must not hold it back.
	FRawSocket Flood;
	const uint8 Garbage[32] = {0x7F, 0xFF, 1, 2, 3};
	for (int32 i = 0; i < 2000; ++i) Flood.SendTo(Port, Garbage, sizeof(Garbage));
	ASSERT_TRUE(SendNumber(*Client->Transport, Client->Find(EKind::Connected)->Peer, ENetChannelKind::Unreliable, 7));
	Client->Transport->Flush();
	std::this_thread::sleep_for(std::chrono::milliseconds(200));  // everything is in the socket's buffer
	Server.Transport->Poll(Server.Events);
	EXPECT_EQ(Server.Received(ENetChannelKind::Unreliable), TArray<int32>({7})) << "one poll got past 2000 garbage datagrams";
}

TEST_F(OnlineSubsystemUtilsENetHostile, APeerNotAdmittedMaySendOnlySmallPacketsAnAdmittedOneUpToTheLimit)
{
	FENetTransportSettings Settings;
	Settings.bPeersNeedAdmission = true;
	Settings.PreLoginMaxPacketSize = 1024;
	Settings.MaxPacketSize = 64 * 1024;
	StartServer(Settings);

	const struct
	{
		bool bAdmit;
		int32 Size;
		bool bCloses;
	} Rows[] = {
		{false, 1024, false},
		{false, 1025, true},  // fits a datagram
		{false, 32 * 1024, true},  // a first fragment announcing more
		{true, 64 * 1024, false},
		{true, 64 * 1024 + 1, true},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(testing::Message() << "admitted " << Row.bAdmit << ", " << Row.Size << " bytes");
		auto Client = NewClient();
		const FNetPeerId Peer = Join(*Client);
		ASSERT_NE(Peer, NetPeerNone);
		if (Row.bAdmit) Server.Transport->SetPeerAdmitted(Peer, true);
		const TArray<uint8> Packet(std::vector<uint8>(size_t(Row.Size), 0x42).data(), Row.Size);
		ASSERT_TRUE(Client->Transport->Send(Client->Find(EKind::Connected)->Peer, ENetChannelKind::Reliable, Packet.GetData(), Packet.Num()));
		const int32 Received = Server.Count(EKind::Received);
		ASSERT_TRUE(PumpUntil([&] { return Server.Count(EKind::Received) > Received || FindDisconnect(Server, Peer); }, {Client.get()}));
		if (Row.bCloses)
		{
			const FNetTransportEvent* Closed = FindDisconnect(Server, Peer);
			ASSERT_NE(Closed, nullptr);
			EXPECT_TRUE(Closed->Reason.StartsWith(FString::Printf(TEXT("sent a packet of %d bytes, over the limit of"), Row.Size))) << TCHAR_TO_UTF8(*Closed->Reason);
			EXPECT_EQ(Server.Count(EKind::Received), Received);
			EXPECT_TRUE(PumpUntil([&] { return Client->Count(EKind::Disconnected) == 1; }, {Client.get()})) << "the peer is told";
		}
		else
		{
			EXPECT_EQ(FindDisconnect(Server, Peer), nullptr);
			EXPECT_EQ(Server.Events.Last().Data.Num(), Row.Size);
			Server.Transport->Disconnect(Peer);
		}
	}
	EXPECT_EQ(Server.Transport->GetCounters().OversizedPackets, 3);
}

// Packets started and never finished each hold their whole size in ENet: before
// login all that a peer has waiting is bound, not one packet at a time.
TEST_F(OnlineSubsystemUtilsENetHostile, APeerNotAdmittedCannotHoldManyUnfinishedPackets)
{
	FENetTransportSettings Settings;
	Settings.bPeersNeedAdmission = true;
	Settings.PreLoginMaxPacketSize = 8 * 1024;
	Settings.LogIntervalSeconds = 3600.0;
	StartServer(Settings);

	// A packet of the whole limit in fragments is still taken: its later fragments add nothing.
	{
		auto Client = NewClient();
		const FNetPeerId Peer = Join(*Client);
		ASSERT_NE(Peer, NetPeerNone);
		const std::vector<uint8> Packet(size_t(Settings.PreLoginMaxPacketSize), 0x42);
		ASSERT_TRUE(Client->Transport->Send(Client->Find(EKind::Connected)->Peer, ENetChannelKind::Reliable, Packet.data(), int32(Packet.size())));
		ASSERT_TRUE(PumpUntil([&] { return Server.Count(EKind::Received) == 1 || FindDisconnect(Server, Peer); }, {Client.get()}));
		EXPECT_EQ(FindDisconnect(Server, Peer), nullptr);
		EXPECT_EQ(Server.Events.Last().Data.Num(), Settings.PreLoginMaxPacketSize);
		Server.Transport->Disconnect(Peer);
	}

	FRawENetClient Attacker(Port);
	const int32 Before = Server.Count(EKind::Connected);
	ASSERT_TRUE(PumpUntil([&] { Attacker.Service(); return Server.Count(EKind::Connected) > Before; }));
	const FNetPeerId Peer = LastConnected();
	// Each on its own sequence number, each only its first fragment: within the limit one by one.
	constexpr int32 Series = 512;
	for (int32 i = 0; i < Series; ++i) Attacker.SendFirstFragment(uint16(1 + i), uint32(Settings.PreLoginMaxPacketSize), 8);
	ASSERT_TRUE(PumpUntil([&] { Attacker.Service(); return FindDisconnect(Server, Peer) != nullptr; })) << "the peer is dropped";
	const FNetTransportEvent* Closed = FindDisconnect(Server, Peer);
	EXPECT_TRUE(Closed->Reason.StartsWith(TEXT("holds 16384 bytes of packets before login, over the limit of 8192"))) << TCHAR_TO_UTF8(*Closed->Reason);
	EXPECT_EQ(Server.Count(EKind::Received), 1);
	EXPECT_EQ(Server.Transport->GetCounters().OversizedPackets, 1);
	EXPECT_EQ(LinesWith(TEXT("Closed 1 connections for packets over their limit")), 1);
}

TEST_F(OnlineSubsystemUtilsENetHostile, HalfOpenConnectsExpireAndFreeTheirSlots)
{
	FENetTransportSettings Settings;
	Settings.MaxPeers = 4;
	Settings.RefusalSlots = 0;
	Settings.MaxPendingPerAddress = 0;  // every slot can be taken
	Settings.HandshakeTimeoutSeconds = 0.5;
	StartServer(Settings);

	std::vector<std::unique_ptr<FRawENetClient>> HalfOpen;
	for (int32 i = 0; i < 4; ++i) HalfOpen.push_back(std::make_unique<FRawENetClient>(Port));
	ASSERT_TRUE(PumpUntil([&] { return Server.Transport->GetCounters().HandshakesDropped == 4; }));
	EXPECT_EQ(Server.Count(EKind::Connected), 0) << "nothing reaches the driver";
	EXPECT_EQ(LinesWith(TEXT("did not complete the handshake within 0.5 seconds")), 1);

	auto Client = NewClient();
	EXPECT_NE(Join(*Client), NetPeerNone) << "the slots are free again";
}

TEST_F(OnlineSubsystemUtilsENetHostile, OneAddressHoldsOnlyItsBoundOfConnectionsNotAdmitted)
{
	FENetTransportSettings Settings;
	Settings.bPeersNeedAdmission = true;
	Settings.MaxPendingPerAddress = 2;
	Settings.LogIntervalSeconds = 3600.0;
	StartServer(Settings);

	auto First = NewClient();
	const FNetPeerId FirstPeer = Join(*First);
	auto Second = NewClient();
	ASSERT_NE(Join(*Second), NetPeerNone);
	ASSERT_NE(FirstPeer, NetPeerNone);

	auto Third = NewClient(1.0);
	ASSERT_TRUE(PumpUntil([&] { return Third->Count(EKind::Disconnected) == 1; }, {First.get(), Second.get(), Third.get()}));
	EXPECT_EQ(Third->Find(EKind::Disconnected)->Reason, TEXT("connection timed out"));
	EXPECT_GE(Server.Transport->GetCounters().RefusedPending, 1);
	EXPECT_EQ(LinesWith(TEXT("from an address already holding 2 not logged in")), 1);

	// A login frees its place in the bound.
	Server.Transport->SetPeerAdmitted(FirstPeer, true);
	auto Fourth = NewClient();
	EXPECT_NE(Join(*Fourth), NetPeerNone);
}

TEST_F(OnlineSubsystemUtilsENetHostile, PeersBeingClosedDoNotCountAgainstTheirAddressesBound)
{
	FENetTransportSettings Settings;
	Settings.bPeersNeedAdmission = true;
	Settings.MaxPendingPerAddress = 2;
	StartServer(Settings);
	// Two clients log in, then vanish without a word; the server closes them,
	// and its closes wait for acknowledgements that never come.
	for (int32 i = 0; i < 2; ++i)
	{
		FRawENetClient Gone(Port);
		const int32 Before = Server.Count(EKind::Connected);
		ASSERT_TRUE(PumpUntil([&] { Gone.Service(); return Server.Count(EKind::Connected) > Before; }));
		Server.Transport->SetPeerAdmitted(LastConnected(), true);
	}
	for (const FNetTransportEvent& Event : TArray<FNetTransportEvent>(Server.Events))
		if (Event.Kind == EKind::Connected) Server.Transport->Disconnect(Event.Peer);
	Server.Pump();

	auto A = NewClient(2.0);
	auto B = NewClient(2.0);
	EXPECT_NE(Join(*A), NetPeerNone);
	EXPECT_NE(Join(*B), NetPeerNone);
	EXPECT_EQ(Server.Transport->GetCounters().RefusedPending, 0);
}

TEST_F(OnlineSubsystemUtilsENetHostile, PastTheSlotLimitAClientHearsServerFull)
{
	FENetTransportSettings Settings;
	Settings.MaxPeers = 2;
	Settings.RefusalSlots = 2;
	StartServer(Settings);
	auto A = NewClient();
	auto B = NewClient();
	ASSERT_NE(Join(*A), NetPeerNone);
	ASSERT_NE(Join(*B), NetPeerNone);

	auto Late = NewClient();
	ASSERT_TRUE(PumpUntil([&] { return Late->Count(EKind::Disconnected) == 1; }, {A.get(), B.get(), Late.get()}));
	EXPECT_EQ(Late->Find(EKind::Disconnected)->Reason, TEXT("Server full."));
	EXPECT_EQ(Server.Count(EKind::Connected), 2) << "the refused one never reaches the driver";
	EXPECT_EQ(Server.Count(EKind::Disconnected), 0);
	EXPECT_EQ(Server.Transport->GetCounters().RefusedFull, 1);
	EXPECT_EQ(LinesWith(TEXT("Server full. (2 slots")), 1);

	// A slot given back is a slot again.
	Server.Transport->Disconnect(Server.Events[0].Peer);
	auto Next = NewClient();
	EXPECT_NE(Join(*Next), NetPeerNone);
}

// Handshakes left half-open from a few addresses cannot take the refusal slots
// too: a newcomer hears "Server full." rather than nothing.
TEST_F(OnlineSubsystemUtilsENetHostile, HalfOpenConnectsFromSeveralAddressesLeaveTheRefusalSlotsForNewcomers)
{
	FENetTransportSettings Settings;
	Settings.MaxPeers = 2;
	Settings.RefusalSlots = 2;
	Settings.MaxPendingPerAddress = 2;  // 6 slots, 4 of them not for refusals
	Settings.HandshakeTimeoutSeconds = 60.0;
	Settings.LogIntervalSeconds = 3600.0;
	StartServer(Settings);

	std::vector<std::unique_ptr<FRawENetClient>> HalfOpen;
	for (const char* From : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
		for (int32 i = 0; i < 2; ++i)
		{
			HalfOpen.push_back(std::make_unique<FRawENetClient>(Port, 0, From));
			ASSERT_NE(HalfOpen.back()->Peer, nullptr);
		}
	// Each address's second connect into a refusal slot is refused.
	ASSERT_TRUE(PumpUntil([&] { return Server.Transport->GetCounters().RefusedReserved >= 1; }));

	auto Newcomer = NewClient(3.0);
	ASSERT_TRUE(PumpUntil([&] { return Newcomer->Count(EKind::Disconnected) == 1; }, {Newcomer.get()}));
	EXPECT_EQ(Newcomer->Find(EKind::Disconnected)->Reason, TEXT("Server full."));
	EXPECT_EQ(Server.Count(EKind::Connected), 0);
	EXPECT_EQ(LinesWith(TEXT("while only the refusal slots were free")), 1);
}

// Connections that never log in cannot fill the slots of players.
TEST_F(OnlineSubsystemUtilsENetHostile, ConnectionsNotAdmittedDoNotTakeThePlayersSlots)
{
	FENetTransportSettings Settings;
	Settings.bPeersNeedAdmission = true;
	Settings.MaxPeers = 2;
	Settings.MaxPendingPerAddress = 2;
	StartServer(Settings);
	// Two from another address take the peer count to MaxPeers without logging in.
	std::unique_ptr<FEndpoint> Idle[2];
	for (auto& One : Idle)
	{
		One = std::make_unique<FEndpoint>();
		FENetTransportSettings From;
		From.BindAddress = TEXT("127.0.0.2");
		One->Transport = std::make_unique<FENetTransport>(From);
		FString Error;
		ASSERT_NE(One->Transport->Connect(Address(), Error), NetPeerNone) << TCHAR_TO_UTF8(*Error);
		ASSERT_NE(Join(*One), NetPeerNone);
	}

	auto Player = NewClient();
	const FNetPeerId PlayerPeer = Join(*Player);
	ASSERT_NE(PlayerPeer, NetPeerNone) << "no admitted place is taken";
	Server.Transport->SetPeerAdmitted(PlayerPeer, true);
	auto Second = NewClient();
	const FNetPeerId SecondPeer = Join(*Second);
	ASSERT_NE(SecondPeer, NetPeerNone);
	Server.Transport->SetPeerAdmitted(SecondPeer, true);

	auto Late = NewClient();
	ASSERT_TRUE(PumpUntil([&] { return Late->Count(EKind::Disconnected) == 1; }, {Idle[0].get(), Idle[1].get(), Player.get(), Second.get(), Late.get()}));
	EXPECT_EQ(Late->Find(EKind::Disconnected)->Reason, TEXT("Server full.")) << "two admitted fill it";
}

TEST_F(OnlineSubsystemUtilsENetHostile, ANewConnectionFromADepartedPeersAddressAndPortIsANewPeer)
{
	StartServer(FENetTransportSettings{});
	int32 LocalPort = 0;
	FNetPeerId OldPeer = NetPeerNone;
	ASSERT_NO_FATAL_FAILURE(VanishAfterConnecting(OldPeer, LocalPort));
	FRawENetClient New(Port, LocalPort);
	ASSERT_NE(New.Host, nullptr) << "the port is free again";
	FString OldAddressAtItsEvent;
	ASSERT_TRUE(PumpUntil([&] {
		New.Service();
		// Until the next poll the transport still names a peer it reported gone.
		if (FindDisconnect(Server, OldPeer) && OldAddressAtItsEvent.IsEmpty()) OldAddressAtItsEvent = Server.Transport->GetRemoteAddress(OldPeer, true);
		return Server.Count(EKind::Connected) == 2;
	}));
	EXPECT_EQ(OldAddressAtItsEvent, FString::Printf(TEXT("127.0.0.1:%d"), LocalPort));

	const FNetPeerId NewPeer = LastConnected();
	EXPECT_NE(NewPeer, OldPeer);
	const FNetTransportEvent* Replaced = FindDisconnect(Server, OldPeer);
	ASSERT_NE(Replaced, nullptr) << "the old connection is gone";
	EXPECT_EQ(Replaced->Reason, TEXT("replaced by a new connection from its address"));
	EXPECT_EQ(Server.Transport->GetRemoteAddress(NewPeer, true), FString::Printf(TEXT("127.0.0.1:%d"), LocalPort));
	EXPECT_FALSE(SendNumber(*Server.Transport, OldPeer, ENetChannelKind::Reliable, 1));

	// The new one works both ways and is not closed by anything the old one left behind.
	ASSERT_TRUE(SendNumber(*Server.Transport, NewPeer, ENetChannelKind::Reliable, 5));
	ENetPacket* Packet = enet_packet_create("hi", 2, ENET_PACKET_FLAG_RELIABLE);
	enet_peer_send(New.Peer, 0, Packet);
	ASSERT_TRUE(PumpUntil([&] { New.Service(); return Server.Count(EKind::Received) == 1; }));
	EXPECT_EQ(Server.Events.Last().Peer, NewPeer);
	for (int32 Round = 0; Round < 100; ++Round)
	{
		New.Service();
		Server.Pump();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	EXPECT_EQ(FindDisconnect(Server, NewPeer), nullptr);
	EXPECT_EQ(New.Peer->state, ENET_PEER_STATE_CONNECTED);
}

// A connect alone is easily forged: a live connection of the same address and
// port stays until the new one completes its handshake, and here it never does.
TEST_F(OnlineSubsystemUtilsENetHostile, AForgedConnectFromAPlayersAddressAndPortDoesNotDropThePlayer)
{
	FENetTransportSettings Settings;
	Settings.HandshakeTimeoutSeconds = 0.3;
	StartServer(Settings);
	FRawENetClient Player(Port);
	ASSERT_TRUE(PumpUntil([&] { Player.Service(); return Server.Count(EKind::Connected) == 1 && Player.Peer->state == ENET_PEER_STATE_CONNECTED; }));
	const FNetPeerId PlayerPeer = Server.Events[0].Peer;

	Player.SendForeignConnect(Player.Peer->connectID + 1);
	ASSERT_TRUE(PumpUntil([&] { Player.Service(); return Server.Transport->GetCounters().HandshakesDropped == 1; })) << "the forged handshake expires";
	EXPECT_EQ(FindDisconnect(Server, PlayerPeer), nullptr);
	EXPECT_EQ(Server.Transport->GetCounters().Replaced, 0);
	EXPECT_EQ(Server.Count(EKind::Connected), 1);

	// Still served both ways.
	ENetPacket* Packet = enet_packet_create("hi", 2, ENET_PACKET_FLAG_RELIABLE);
	enet_peer_send(Player.Peer, 0, Packet);
	ASSERT_TRUE(PumpUntil([&] { Player.Service(); return Server.Count(EKind::Received) == 1; }));
	EXPECT_EQ(Server.Events.Last().Peer, PlayerPeer);
	EXPECT_TRUE(SendNumber(*Server.Transport, PlayerPeer, ENetChannelKind::Reliable, 1));
	EXPECT_EQ(FindDisconnect(Server, PlayerPeer), nullptr);
}

// The other side of a reused port: a server still closing the port's previous
// owner keeps sending it its close, which must not end the new connection.
TEST_F(OnlineSubsystemUtilsENetHostile, AConnectingClientIgnoresAnOldSessionsCloseOnItsPort)
{
	StartServer(FENetTransportSettings{});
	int32 LocalPort = 0;
	FNetPeerId OldPeer = NetPeerNone;
	ASSERT_NO_FATAL_FAILURE(VanishAfterConnecting(OldPeer, LocalPort));
	FEndpoint New;
	FENetTransportSettings Settings;
	Settings.BindAddress = TEXT("127.0.0.1");
	Settings.BindPort = LocalPort;
	New.Transport = std::make_unique<FENetTransport>(Settings);
	FString Error;
	const FNetPeerId ToServer = New.Transport->Connect(Address(), Error);
	ASSERT_NE(ToServer, NetPeerNone) << TCHAR_TO_UTF8(*Error);

	// The server closes the old peer; its close, sent again and again, waits in the new client's socket.
	Server.Transport->Disconnect(OldPeer);
	const auto Until = FClock::now() + std::chrono::milliseconds(300);
	while (FClock::now() < Until)
	{
		Server.Pump();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	ASSERT_TRUE(PumpUntil([&] { return New.Find(EKind::Connected) || New.Find(EKind::Disconnected); }, {&New}));
	ASSERT_EQ(New.Find(EKind::Disconnected), nullptr) << TCHAR_TO_UTF8(*New.Find(EKind::Disconnected)->Reason);
	for (int32 Round = 0; Round < 100; ++Round)
	{
		Server.Pump();
		New.Pump();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	EXPECT_EQ(New.Count(EKind::Disconnected), 0);
	ASSERT_TRUE(SendNumber(*New.Transport, ToServer, ENetChannelKind::Reliable, 9));
	EXPECT_TRUE(PumpUntil([&] { return Server.Received(ENetChannelKind::Reliable).Contains(9); }, {&New}));
}
