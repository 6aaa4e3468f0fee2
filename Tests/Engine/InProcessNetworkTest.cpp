/*
 * Exercises a simulated network on which server and client transports in one process exchange
 * packets. Time moves only when a test ticks the network, so latency, jitter and loss can be
 * checked without waiting for a real clock. The fixture holds one network, a listening server and
 * an unconnected client; the helpers set the conditions, advance time and collect events from both
 * ends. Most tests connect first, while there is no latency, then set the conditions they are
 * about, send, and let the network run empty. Two parameterised suites repeat a test over loss
 * rates and over unusable addresses.
 */
#include "Net/InProcessNetwork.h"

#include "TransportEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
	using EKind = FNetTransportEvent::EKind;

	constexpr double Frame = 1.0 / 60.0;

	// One transport and everything it has polled so far.
	struct FEndpoint : FTransportEvents
	{
		// Leaves Transport null, which Poll accepts. The fixture's endpoints start this way and
		// get their transports in SetUp.
		FEndpoint() = default;
		explicit FEndpoint(std::unique_ptr<INetTransport> InTransport) : Transport(std::move(InTransport)) {}

		// Owned here, so resetting it destroys the transport, which its peers notice as a
		// disconnect.
		std::unique_ptr<INetTransport> Transport;

		void Poll()
		{
			if (Transport)
			{
				// New events are added to those already held, so a test that counts from a certain
				// point must reset Events there.
				Transport->Poll(Events);
			}
		}
	};

	// Equal neighbours and an empty list pass as well, so the tests check the number of values
	// separately.
	bool IsAscending(const TArray<int32>& Values)
	{
		return std::is_sorted(Values.begin(), Values.end());
	}

	class InProcessNetwork : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A fresh network for each test. Only the server is set up to listen; the client stays
			// unconnected, since some tests examine the connecting itself.
			Server.Transport = Net.CreateServerTransport();
			FString Error;
			ASSERT_TRUE(Server.Transport->Listen(0, Error)) << Error;
			Client.Transport = Net.CreateClientTransport(TEXT("10.0.0.7:52000"));
		}

		// Can be called in the middle of a test. Calling it after Establish keeps the handshake
		// free of the delay and loss under test.
		void Configure(double Latency, double Jitter = 0.0, float Loss = 0.f, int32 Seed = 1)
		{
			Net.SetSettings({Latency, Jitter, Loss, Seed});
		}

		void Step(int32 Frames = 1, double DeltaSeconds = Frame)
		{
			for (int32 Index = 0; Index < Frames; ++Index)
			{
				// Time moves before the polling, so whatever falls due in this tick is seen in the
				// same step.
				Net.Tick(DeltaSeconds);
				Server.Poll();
				Client.Poll();
			}
		}

		// Steps until nothing is in flight any more (bounded).
		void Drain()
		{
			// The limit of 10000 steps, about 167 simulated seconds, turns a packet that never
			// lands into a failure instead of a hang.
			for (int32 Index = 0; Index < 10000 && Net.GetNumInFlight() > 0; ++Index)
			{
				Step();
			}
			// A failed ASSERT leaves only this helper; the calling test carries on.
			ASSERT_EQ(Net.GetNumInFlight(), 0);
		}

		FString ServerAddress() const { return FString::Printf(TEXT("127.0.0.1:%d"), Server.Transport->GetLocalPort()); }

		// Connects Client and waits for both sides; the server's id of the client.
		FNetPeerId Establish()
		{
			FString Error;
			ClientPeer = Client.Transport->Connect(ServerAddress(), Error);
			// EXPECT instead of ASSERT, because ASSERT needs a function that returns void and this
			// one returns the id.
			EXPECT_NE(ClientPeer, NetPeerNone) << Error;
			Drain();
			const FNetTransportEvent* Accepted = Server.Find(EKind::Connected);
			EXPECT_NE(Accepted, nullptr);
			EXPECT_EQ(Client.Count(EKind::Connected), 1);
			// Copied before the reset below empties the list that holds the event.
			ServerPeer = Accepted ? Accepted->Peer : NetPeerNone;
			// Both lists start empty after the handshake, so tests can count events from zero.
			Server.Events.Reset();
			Client.Events.Reset();
			return ServerPeer;
		}

		// Declared before the endpoints, so it is destroyed after their transports.
		FInProcessNetwork Net;
		FEndpoint Server;
		FEndpoint Client;
		FNetPeerId ServerPeer = NetPeerNone;
		FNetPeerId ClientPeer = NetPeerNone;
	};
}

TEST_F(InProcessNetwork, ConnectReachesTheServerAfterOneLatencyAndTheClientAfterTheRoundTrip)
{
	Configure(0.1);
	FString Error;
	ClientPeer = Client.Transport->Connect(ServerAddress(), Error);
	ASSERT_NE(ClientPeer, NetPeerNone) << Error;
	// No tick has run yet, so polling must find nothing on either side.
	Server.Poll();
	Client.Poll();
	EXPECT_TRUE(Server.Events.IsEmpty());
	EXPECT_TRUE(Client.Events.IsEmpty());
	EXPECT_FALSE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Reliable, 1)) << "not connected yet";

	// With a latency of 0.1 s the request lands after two steps of 0.05 s, and the answer two
	// steps later, at 0.2 s.
	Step(1, 0.05);
	EXPECT_TRUE(Server.Events.IsEmpty());
	Step(1, 0.05);
	ASSERT_EQ(Server.Count(EKind::Connected), 1);
	EXPECT_NE(Server.Events[0].Peer, NetPeerNone);
	EXPECT_TRUE(Client.Events.IsEmpty());

	Step(1, 0.05);
	EXPECT_TRUE(Client.Events.IsEmpty());
	Step(1, 0.05);
	ASSERT_EQ(Client.Count(EKind::Connected), 1);
	EXPECT_EQ(Client.Events[0].Peer, ClientPeer);
	EXPECT_TRUE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Reliable, 1));
}

TEST_F(InProcessNetwork, WithoutLatencyBothSidesConnectInTheFirstTickAndNotBefore)
{
	FString Error;
	ClientPeer = Client.Transport->Connect(ServerAddress(), Error);
	Server.Poll();
	Client.Poll();
	EXPECT_TRUE(Server.Events.IsEmpty());
	// Request and answer both fit into one tick when neither has to wait.
	Step();
	EXPECT_EQ(Server.Count(EKind::Connected), 1);
	EXPECT_EQ(Client.Count(EKind::Connected), 1);
}

TEST_F(InProcessNetwork, PacketsArriveAfterTheLatencyAsCopiesOnTheirChannel)
{
	Establish();
	Configure(0.1);
	uint8 Bytes[3] = {1, 2, 3};
	ASSERT_TRUE(Client.Transport->Send(ClientPeer, ENetChannelKind::Unreliable, Bytes, 3));
	// Changed after the send: a 1 on arrival, not a 9, proves that the packet holds its own copy.
	Bytes[0] = 9;
	// 0.09 s is still short of the 0.1 s latency; the next 0.01 s completes it.
	Step(1, 0.09);
	EXPECT_TRUE(Server.Events.IsEmpty());
	Step(1, 0.01);
	ASSERT_EQ(Server.Events.Num(), 1);
	const FNetTransportEvent& Event = Server.Events[0];
	EXPECT_EQ(Event.Kind, EKind::Received);
	EXPECT_EQ(Event.Peer, ServerPeer);
	EXPECT_EQ(Event.Channel, ENetChannelKind::Unreliable);
	EXPECT_EQ(Event.Data, (TArray<uint8>{1, 2, 3}));
	// The handshake from Establish isn't counted, only the one packet of three bytes.
	EXPECT_EQ(Net.GetStats().PacketsSent, 1);
	EXPECT_EQ(Net.GetStats().BytesSent, 3);
	EXPECT_EQ(Net.GetStats().PacketsDelivered, 1);
}

TEST_F(InProcessNetwork, ReliableKeepsItsOrderUnderJitterAndFallingLatencyWhileUnreliableReorders)
{
	Establish();
	// Jitter of 0.2 s is twelve times the frame between two sends, so neighbouring packets can
	// easily swap places.
	Configure(0.3, 0.2);
	int32 Next = 0;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		// The same number goes out on both channels, so the two received lists can be compared
		// directly.
		ASSERT_TRUE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Reliable, Next));
		ASSERT_TRUE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Unreliable, Next));
		++Next;
		Step();
	}
	// Later packets would now arrive first if nothing held them back.
	Configure(0.0, 0.2);
	// The last packets of the first batch are still under way with their 0.3 s latency, so these
	// quicker ones can overtake them on the unreliable channel.
	for (int32 Index = 0; Index < 20; ++Index)
	{
		ASSERT_TRUE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Reliable, Next));
		ASSERT_TRUE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Unreliable, Next));
		++Next;
		Step();
	}
	Drain();

	const TArray<int32> Reliable = Client.Received(ENetChannelKind::Reliable);
	TArray<int32> Unreliable = Client.Received(ENetChannelKind::Unreliable);
	ASSERT_EQ(Reliable.Num(), Next);
	EXPECT_TRUE(IsAscending(Reliable));
	ASSERT_EQ(Unreliable.Num(), Next);
	EXPECT_FALSE(IsAscending(Unreliable));
	// Sorted only after the order check. Equality with the reliable list, 0 to 39, then rules out
	// lost and repeated numbers alike.
	std::sort(Unreliable.begin(), Unreliable.end());
	EXPECT_EQ(Unreliable, Reliable) << "every unreliable packet arrives once without loss";
}

TEST_F(InProcessNetwork, TheSameSeedGivesTheSameDeliveries)
{
	auto Run = [](int32 Seed)
	{
		// Each run has a network of its own, so nothing but the seed differs between runs.
		FInProcessNetwork Local({0.05, 0.1, 0.3f, Seed});
		FEndpoint Host{Local.CreateServerTransport()};
		FEndpoint Guest{Local.CreateClientTransport()};
		FString Error;
		Host.Transport->Listen(0, Error);
		const FNetPeerId Peer = Guest.Transport->Connect(FString::Printf(TEXT("localhost:%d"), Host.Transport->GetLocalPort()), Error);
		for (int32 Index = 0; Index < 300; ++Index)
		{
			// The result is ignored on purpose: until the handshake completes a send is refused,
			// and those early numbers are missing in the same way from each run with equal
			// settings.
			SendNumber(*Guest.Transport, Peer, ENetChannelKind::Unreliable, Index);
			Local.Tick(Frame);
			Guest.Poll();
			Host.Poll();
		}
		// One more simulated second, well beyond the 0.05 s latency plus 0.1 s jitter, lets late
		// packets land.
		for (int32 Index = 0; Index < 60; ++Index)
		{
			Local.Tick(Frame);
			Host.Poll();
		}
		return Host.Received(ENetChannelKind::Unreliable);
	};
	const TArray<int32> First = Run(42);
	EXPECT_FALSE(First.IsEmpty());
	EXPECT_EQ(First, Run(42));
	// Shows that the seed matters; without this check, a network that ignored it would pass the
	// line above.
	EXPECT_NE(First, Run(43));
}

TEST_F(InProcessNetwork, DisconnectDeliversTheQueuedReliablePacketsFirstAndForgetsThePeerAtOnce)
{
	Establish();
	Configure(0.1);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// With 0.1 s latency and no step in between, all three are still queued when the
		// connection is closed.
		ASSERT_TRUE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Reliable, Index));
	}
	Server.Transport->Disconnect(ServerPeer);
	// The closing side drops the id at once, though its packets are still on their way.
	EXPECT_FALSE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Reliable, 3));
	EXPECT_TRUE(Server.Transport->GetRemoteAddress(ServerPeer, false).IsEmpty());
	// Packets the client sends before it hears of the close go nowhere.
	EXPECT_TRUE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Reliable, 100));
	Drain();

	EXPECT_TRUE(Server.Events.IsEmpty()) << "no event for one's own disconnect";
	// Three packets and then the disconnect. The close has to come last, or the queued numbers
	// would be cut off.
	ASSERT_EQ(Client.Events.Num(), 4);
	EXPECT_EQ(Client.Received(ENetChannelKind::Reliable), (TArray<int32>{0, 1, 2}));
	EXPECT_EQ(Client.Events.Last().Kind, EKind::Disconnected);
	EXPECT_EQ(Client.Events.Last().Peer, ClientPeer);
	EXPECT_EQ(Client.Events.Last().Reason, TEXT("closed by peer"));
	EXPECT_FALSE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Reliable, 101));
}

TEST_F(InProcessNetwork, DestroyingATransportDisconnectsItsPeers)
{
	// Connects only after Establish, so that helper sees a single client and the next Connected
	// event on the server belongs to this one.
	FEndpoint Second{Net.CreateClientTransport()};
	Establish();
	FString Error;
	const FNetPeerId SecondPeer = Second.Transport->Connect(ServerAddress(), Error);
	Drain();
	Second.Poll();
	ASSERT_EQ(Second.Count(EKind::Connected), 1);
	ASSERT_EQ(Server.Count(EKind::Connected), 1);
	const FNetPeerId SecondOnServer = Server.Events[0].Peer;
	EXPECT_NE(SecondOnServer, ServerPeer);
	Server.Events.Reset();

	// No explicit Disconnect: destroying the transport must tell the server by itself. Step skips
	// the null transport from here on.
	Client.Transport.reset();
	Drain();
	ASSERT_EQ(Server.Events.Num(), 1);
	EXPECT_EQ(Server.Events[0].Kind, EKind::Disconnected);
	EXPECT_EQ(Server.Events[0].Peer, ServerPeer);

	Server.Transport.reset();
	Drain();
	// Step polls only the fixture's two endpoints, so this one has to be polled by hand.
	Second.Poll();
	const FNetTransportEvent* Closed = Second.Find(EKind::Disconnected);
	ASSERT_NE(Closed, nullptr);
	EXPECT_EQ(Closed->Peer, SecondPeer);
	EXPECT_FALSE(Closed->Reason.IsEmpty());
}

TEST_F(InProcessNetwork, ReconnectingGetsANewPeerIdOnTheServer)
{
	const FNetPeerId First = Establish();
	Client.Transport->Disconnect(ClientPeer);
	Drain();
	EXPECT_EQ(Server.Count(EKind::Disconnected), 1);
	EXPECT_TRUE(Client.Events.IsEmpty());
	Server.Events.Reset();
	// Kept aside because Establish overwrites ClientPeer.
	const FNetPeerId FirstClientPeer = ClientPeer;
	const FNetPeerId Second = Establish();
	EXPECT_NE(Second, First);
	EXPECT_NE(ClientPeer, FirstClientPeer);
}

TEST_F(InProcessNetwork, ReportsTheConfiguredClientAddressAndTheServersAddress)
{
	Establish();
	// The flag decides whether the port is part of the text.
	EXPECT_EQ(Server.Transport->GetRemoteAddress(ServerPeer, false), TEXT("10.0.0.7"));
	EXPECT_EQ(Server.Transport->GetRemoteAddress(ServerPeer, true), TEXT("10.0.0.7:52000"));
	EXPECT_EQ(Client.Transport->GetRemoteAddress(ClientPeer, false), TEXT("127.0.0.1"));
	EXPECT_EQ(Client.Transport->GetRemoteAddress(ClientPeer, true), ServerAddress());
	// Taken from the address the client was created with, not assigned by the network.
	EXPECT_EQ(Client.Transport->GetLocalPort(), 52000);
	// An id that belongs to no peer gives an empty text instead of an error.
	EXPECT_TRUE(Server.Transport->GetRemoteAddress(ServerPeer + 100, true).IsEmpty());
}

TEST_F(InProcessNetwork, ClientsWithoutAPortGetDistinctOnes)
{
	FEndpoint Plain{Net.CreateClientTransport()};
	FEndpoint HostOnly{Net.CreateClientTransport(TEXT("10.0.0.8"))};
	FString Error;
	Plain.Transport->Connect(ServerAddress(), Error);
	HostOnly.Transport->Connect(ServerAddress(), Error);
	Drain();
	ASSERT_EQ(Server.Count(EKind::Connected), 2);
	const FString First = Server.Transport->GetRemoteAddress(Server.Events[0].Peer, true);
	const FString Second = Server.Transport->GetRemoteAddress(Server.Events[1].Peer, true);
	EXPECT_EQ(First, FString::Printf(TEXT("127.0.0.1:%d"), Plain.Transport->GetLocalPort()));
	EXPECT_EQ(Second, FString::Printf(TEXT("10.0.0.8:%d"), HostOnly.Transport->GetLocalPort()));
	EXPECT_NE(Plain.Transport->GetLocalPort(), HostOnly.Transport->GetLocalPort());
	EXPECT_GT(Plain.Transport->GetLocalPort(), 0);
}

TEST_F(InProcessNetwork, ListeningPicksADefaultPortAndRefusesOneInUse)
{
	EXPECT_EQ(Server.Transport->GetLocalPort(), 7777);
	FString Error;
	// Port 7778 is free, so the refusal comes from this transport listening already.
	EXPECT_FALSE(Server.Transport->Listen(7778, Error));
	EXPECT_FALSE(Error.IsEmpty());

	std::unique_ptr<INetTransport> Other = Net.CreateServerTransport();
	// Emptied before each attempt, or the text of the last failure would satisfy the check on the
	// next.
	Error.Empty();
	EXPECT_FALSE(Other->Listen(7777, Error));
	EXPECT_TRUE(Error.Contains(TEXT("7777"))) << Error;
	// A refused transport can try again, and port 0 moves on from the taken 7777 to 7778.
	EXPECT_TRUE(Other->Listen(0, Error));
	EXPECT_EQ(Other->GetLocalPort(), 7778);

	Error.Empty();
	// The roles are fixed: a client transport can't listen and a server transport can't connect,
	// even to 7778, where another server does listen.
	EXPECT_FALSE(Client.Transport->Listen(7000, Error));
	EXPECT_FALSE(Error.IsEmpty());
	Error.Empty();
	EXPECT_EQ(Server.Transport->Connect(TEXT("127.0.0.1:7778"), Error), NetPeerNone);
	EXPECT_FALSE(Error.IsEmpty());
}

TEST_F(InProcessNetwork, DestroyingTheNetworkFirstDisconnectsEveryone)
{
	Establish();
	// Held by pointer so that it can be destroyed while its transports still exist, the opposite
	// of the fixture's own order.
	auto Doomed = std::make_unique<FInProcessNetwork>();
	FEndpoint Host{Doomed->CreateServerTransport()};
	FEndpoint Guest{Doomed->CreateClientTransport()};
	FString Error;
	ASSERT_TRUE(Host.Transport->Listen(0, Error));
	const FNetPeerId Peer = Guest.Transport->Connect(FString::Printf(TEXT("127.0.0.1:%d"), Host.Transport->GetLocalPort()), Error);
	Doomed->Tick(Frame);
	Doomed.reset();
	// The transports can still be polled after the network is gone, and hand out the disconnects
	// it left for them.
	Host.Poll();
	Guest.Poll();
	EXPECT_EQ(Host.Count(EKind::Disconnected), 1);
	ASSERT_EQ(Guest.Count(EKind::Disconnected), 1);
	EXPECT_EQ(Guest.Find(EKind::Disconnected)->Reason, TEXT("network shut down"));
	EXPECT_FALSE(SendNumber(*Guest.Transport, Peer, ENetChannelKind::Reliable, 1));
	EXPECT_FALSE(Host.Transport->Listen(0, Error));
}

namespace
{
	// The bounds sit around the expected number out of 4000: a loss of 0.25 should leave about
	// 3000, so 2800 to 3200 passes.
	struct FLossCase
	{
		float Loss;
		int32 MinArrived;
		int32 MaxArrived;
	};

	void PrintTo(const FLossCase& Case, std::ostream* Out) { *Out << "loss " << Case.Loss; }

	class InProcessNetworkLoss : public InProcessNetwork, public ::testing::WithParamInterface<FLossCase>
	{
	};
}

TEST_P(InProcessNetworkLoss, DropsUnreliablePacketsAtTheSetRateAndNeverReliableOnes)
{
	constexpr int32 Packets = 4000;
	// Done before the loss is set, so even the case that loses everything has a connection to send
	// on.
	Establish();
	Configure(0.02, 0.0, GetParam().Loss, 7);
	for (int32 Index = 0; Index < Packets; ++Index)
	{
		ASSERT_TRUE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Unreliable, Index));
		ASSERT_TRUE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Reliable, Index));
		// Time moves only on every hundredth index, so packets go out in large batches with equal
		// send times, which must still arrive in order.
		if (Index % 100 == 0)
		{
			Step();
		}
	}
	Drain();
	const TArray<int32> Unreliable = Server.Received(ENetChannelKind::Unreliable);
	EXPECT_GE(Unreliable.Num(), GetParam().MinArrived);
	EXPECT_LE(Unreliable.Num(), GetParam().MaxArrived);
	EXPECT_TRUE(IsAscending(Unreliable)) << "no jitter, no reordering";
	EXPECT_EQ(Server.Received(ENetChannelKind::Reliable).Num(), Packets);
	const FInProcessNetwork::FStats& Stats = Net.GetStats();
	// Ties the counters to what arrived. If 3000 unreliable packets land, 8000 were sent, 1000
	// lost and 7000 delivered.
	EXPECT_EQ(Stats.PacketsSent, 2 * Packets);
	EXPECT_EQ(Stats.PacketsLost, Packets - Unreliable.Num());
	EXPECT_EQ(Stats.PacketsDelivered, Packets + Unreliable.Num());
}

// The rates 0 and 1 allow no spread: all 4000 arrive, or none.
INSTANTIATE_TEST_SUITE_P(Rates, InProcessNetworkLoss,
						 ::testing::Values(FLossCase{0.f, 4000, 4000}, FLossCase{0.25f, 2800, 3200}, FLossCase{0.9f, 250, 550},
										   FLossCase{1.f, 0, 0}));

namespace
{
	struct FConnectCase
	{
		const TCHAR* Address;
		// False: Connect itself fails; true: a peer id, then Disconnected "connection refused".
		bool bRefusedLater;
	};

	void PrintTo(const FConnectCase& Case, std::ostream* Out) { *Out << '"' << FString(Case.Address) << '"'; }

	class InProcessNetworkConnect : public InProcessNetwork, public ::testing::WithParamInterface<FConnectCase>
	{
	};
}

TEST_P(InProcessNetworkConnect, FailsForAnAddressWhereNoServerListens)
{
	Configure(0.1);
	FString Error;
	const FNetPeerId Peer = Client.Transport->Connect(GetParam().Address, Error);
	// An address that can't be used fails inside Connect, so there is no id and no event may
	// follow. A usable one without a listener yields an id first and the refusal as an event.
	if (!GetParam().bRefusedLater)
	{
		EXPECT_EQ(Peer, NetPeerNone);
		EXPECT_FALSE(Error.IsEmpty());
		Drain();
		EXPECT_TRUE(Client.Events.IsEmpty());
		return;
	}
	ASSERT_NE(Peer, NetPeerNone);
	// No tick comes before this poll: the refusal is there at once, in spite of the 0.1 s latency.
	Client.Poll();
	ASSERT_EQ(Client.Events.Num(), 1);
	EXPECT_EQ(Client.Events[0].Kind, EKind::Disconnected);
	EXPECT_EQ(Client.Events[0].Peer, Peer);
	EXPECT_EQ(Client.Events[0].Reason, TEXT("connection refused"));
	Drain();
	EXPECT_TRUE(Server.Events.IsEmpty());
	EXPECT_FALSE(SendNumber(*Client.Transport, Peer, ENetChannelKind::Reliable, 1));
}

// A host with a valid port is refused later, even with the server's port 7777 on another host. A
// missing host or port, a port above 65535 or one with a letter in it fails straight away.
INSTANTIATE_TEST_SUITE_P(Addresses, InProcessNetworkConnect,
						 ::testing::Values(FConnectCase{TEXT("127.0.0.1:9999"), true}, FConnectCase{TEXT("10.1.2.3:7777"), true},
										   FConnectCase{TEXT("127.0.0.1"), false}, FConnectCase{TEXT("127.0.0.1:"), false},
										   FConnectCase{TEXT(":7777"), false}, FConnectCase{TEXT("127.0.0.1:70000"), false},
										   FConnectCase{TEXT("127.0.0.1:77x7"), false}, FConnectCase{TEXT(""), false}));
