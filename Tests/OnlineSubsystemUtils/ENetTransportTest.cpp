#include "ENetTransport.h"

#include "TransportEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace
{
	using EKind = FNetTransportEvent::EKind;

	constexpr std::chrono::seconds Deadline{15};

	struct FEndpoint : FTransportEvents
	{
		FEndpoint() = default;
		explicit FEndpoint(std::unique_ptr<FENetTransport> InTransport) : Transport(std::move(InTransport)) {}

		std::unique_ptr<FENetTransport> Transport;

		void Pump()
		{
			if (Transport)
			{
				Transport->Flush();
				Transport->Poll(Events);
			}
		}
	};

	class OnlineSubsystemUtilsENet : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Server.Transport = std::make_unique<FENetTransport>();
			FString Error;
			ASSERT_TRUE(Server.Transport->Listen(0, Error)) << Error;
			ASSERT_GT(Server.Transport->GetLocalPort(), 0);
			Client.Transport = std::make_unique<FENetTransport>();
		}

		FString ServerAddress() const { return FString::Printf(TEXT("127.0.0.1:%d"), Server.Transport->GetLocalPort()); }

		// Pumps every endpoint until Done holds or the deadline passes.
		bool PumpUntil(const std::function<bool()>& Done, std::initializer_list<FEndpoint*> Others = {})
		{
			const auto End = std::chrono::steady_clock::now() + Deadline;
			while (std::chrono::steady_clock::now() < End)
			{
				Server.Pump();
				Client.Pump();
				for (FEndpoint* Other : Others)
				{
					Other->Pump();
				}
				if (Done())
				{
					return true;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return false;
		}

		// A few more rounds, for checking that nothing else arrives.
		void PumpBriefly()
		{
			for (int32 Round = 0; Round < 50; ++Round)
			{
				Server.Pump();
				Client.Pump();
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}
		}

		void Establish()
		{
			FString Error;
			ClientPeer = Client.Transport->Connect(ServerAddress(), Error);
			ASSERT_NE(ClientPeer, NetPeerNone) << Error;
			EXPECT_FALSE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Reliable, 0)) << "not connected yet";
			ASSERT_TRUE(PumpUntil([this] { return Server.Find(EKind::Connected) && Client.Find(EKind::Connected); }));
			ServerPeer = Server.Find(EKind::Connected)->Peer;
			EXPECT_NE(ServerPeer, NetPeerNone);
			EXPECT_EQ(Client.Find(EKind::Connected)->Peer, ClientPeer);
			Server.Events.Reset();
			Client.Events.Reset();
		}

		FEndpoint Server;
		FEndpoint Client;
		FNetPeerId ServerPeer = NetPeerNone;
		FNetPeerId ClientPeer = NetPeerNone;
	};
}

TEST_F(OnlineSubsystemUtilsENet, ExchangesReliableAndUnreliablePacketsBothWays)
{
	constexpr int32 Count = 50;
	Establish();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		ASSERT_TRUE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Reliable, Index));
		ASSERT_TRUE(SendNumber(*Client.Transport, ClientPeer, ENetChannelKind::Unreliable, 1000 + Index));
		ASSERT_TRUE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Reliable, 2000 + Index));
		ASSERT_TRUE(SendNumber(*Server.Transport, ServerPeer, ENetChannelKind::Unreliable, 3000 + Index));
	}
	// Bigger than a datagram: ENet splits and joins it.
	TArray<uint8> Large;
	for (int32 Index = 0; Index < 100000; ++Index)
	{
		Large.Add(static_cast<uint8>(Index * 7));
	}
	ASSERT_TRUE(Server.Transport->Send(ServerPeer, ENetChannelKind::Reliable, Large.GetData(), Large.Num()));

	auto HasLarge = [&Large](const FEndpoint& Endpoint)
	{
		for (const FNetTransportEvent& Event : Endpoint.Events)
		{
			if (Event.Kind == EKind::Received && Event.Data == Large)
			{
				return Event.Channel == ENetChannelKind::Reliable;
			}
		}
		return false;
	};
	ASSERT_TRUE(PumpUntil([&] { return Server.Received(ENetChannelKind::Reliable).Num() == Count && HasLarge(Client); }));

	TArray<int32> Expected;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Expected.Add(Index);
	}
	EXPECT_EQ(Server.Received(ENetChannelKind::Reliable), Expected);
	TArray<int32> FromServer;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FromServer.Add(2000 + Index);
	}
	EXPECT_EQ(Client.Received(ENetChannelKind::Reliable), FromServer);

	// Loopback may still drop a datagram: expect only what did arrive to be right.
	const TArray<int32> ToServer = Server.Received(ENetChannelKind::Unreliable);
	const TArray<int32> ToClient = Client.Received(ENetChannelKind::Unreliable);
	EXPECT_FALSE(ToServer.IsEmpty());
	EXPECT_FALSE(ToClient.IsEmpty());
	for (const int32 Value : ToServer)
	{
		EXPECT_TRUE(Value >= 1000 && Value < 1000 + Count) << Value;
	}
	for (const int32 Value : ToClient)
	{
		EXPECT_TRUE(Value >= 3000 && Value < 3000 + Count) << Value;
	}
	for (const FNetTransportEvent& Event : Server.Events)
	{
		EXPECT_EQ(Event.Peer, ServerPeer);
	}
}

TEST_F(OnlineSubsystemUtilsENet, ReportsLoopbackAddressesWithAndWithoutPort)
{
	Establish();
	EXPECT_EQ(Server.Transport->GetRemoteAddress(ServerPeer, false), TEXT("127.0.0.1"));
	EXPECT_EQ(Server.Transport->GetRemoteAddress(ServerPeer, true),
			  FString::Printf(TEXT("127.0.0.1:%d"), Client.Transport->GetLocalPort()));
	EXPECT_EQ(Client.Transport->GetRemoteAddress(ClientPeer, false), TEXT("127.0.0.1"));
	EXPECT_EQ(Client.Transport->GetRemoteAddress(ClientPeer, true), ServerAddress());
	EXPECT_TRUE(Server.Transport->GetRemoteAddress(ServerPeer + 1, true).IsEmpty());
}

TEST_F(OnlineSubsystemUtilsENet, ConnectsByHostName)
{
	FString Error;
	ClientPeer = Client.Transport->Connect(FString::Printf(TEXT("localhost:%d"), Server.Transport->GetLocalPort()), Error);
	ASSERT_NE(ClientPeer, NetPeerNone) << Error;
	EXPECT_TRUE(PumpUntil([this] { return Server.Find(EKind::Connected) && Client.Find(EKind::Connected); }));
}

namespace
{
	class OnlineSubsystemUtilsENetDisconnect : public OnlineSubsystemUtilsENet, public ::testing::WithParamInterface<bool>
	{
	};
}

TEST_P(OnlineSubsystemUtilsENetDisconnect, DeliversQueuedReliablePacketsThenTellsOnlyTheOtherSide)
{
	const bool bServerCloses = GetParam();
	Establish();
	FEndpoint& Closer = bServerCloses ? Server : Client;
	FEndpoint& Other = bServerCloses ? Client : Server;
	const FNetPeerId CloserPeer = bServerCloses ? ServerPeer : ClientPeer;
	const FNetPeerId OtherPeer = bServerCloses ? ClientPeer : ServerPeer;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		ASSERT_TRUE(SendNumber(*Closer.Transport, CloserPeer, ENetChannelKind::Reliable, Index));
	}
	Closer.Transport->Disconnect(CloserPeer);
	EXPECT_FALSE(SendNumber(*Closer.Transport, CloserPeer, ENetChannelKind::Reliable, 5));
	EXPECT_TRUE(Closer.Transport->GetRemoteAddress(CloserPeer, false).IsEmpty());

	ASSERT_TRUE(PumpUntil([&Other] { return Other.Find(EKind::Disconnected) != nullptr; }));
	PumpBriefly();
	EXPECT_EQ(Other.Received(ENetChannelKind::Reliable), (TArray<int32>{0, 1, 2, 3, 4}));
	ASSERT_FALSE(Other.Events.IsEmpty());
	EXPECT_EQ(Other.Events.Last().Kind, EKind::Disconnected);
	EXPECT_EQ(Other.Events.Last().Peer, OtherPeer);
	EXPECT_EQ(Other.Events.Last().Reason, TEXT("closed by peer"));
	EXPECT_TRUE(Closer.Events.IsEmpty()) << "no event for one's own disconnect";
	EXPECT_FALSE(SendNumber(*Other.Transport, OtherPeer, ENetChannelKind::Reliable, 6));
}

TEST_P(OnlineSubsystemUtilsENetDisconnect, DestroyingRightAfterDisconnectStillDeliversWhatWasSent)
{
	const bool bServerCloses = GetParam();
	Establish();
	FEndpoint& Closer = bServerCloses ? Server : Client;
	FEndpoint& Other = bServerCloses ? Client : Server;
	const FNetPeerId CloserPeer = bServerCloses ? ServerPeer : ClientPeer;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		ASSERT_TRUE(SendNumber(*Closer.Transport, CloserPeer, ENetChannelKind::Reliable, Index));
	}
	Closer.Transport->Flush();
	Closer.Transport->Disconnect(CloserPeer);

	// The other side runs on, as another process would, while the closer goes.
	std::atomic<bool> bDone{false};
	std::thread OtherSide([&] {
		const auto End = std::chrono::steady_clock::now() + Deadline;
		while (!bDone.load() && std::chrono::steady_clock::now() < End)
		{
			Other.Pump();
			if (Other.Find(EKind::Disconnected)) break;
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	});
	Closer.Transport.reset();
	bDone.store(true);
	OtherSide.join();
	ASSERT_TRUE(PumpUntil([&Other] { return Other.Find(EKind::Disconnected) != nullptr; }));
	EXPECT_EQ(Other.Received(ENetChannelKind::Reliable), (TArray<int32>{0, 1, 2, 3, 4}));
	EXPECT_EQ(Other.Events.Last().Kind, EKind::Disconnected);
	EXPECT_EQ(Other.Events.Last().Reason, TEXT("closed by peer"));
}

INSTANTIATE_TEST_SUITE_P(Sides, OnlineSubsystemUtilsENetDisconnect, ::testing::Values(false, true),
						 [](const ::testing::TestParamInfo<bool>& Info) { return Info.param ? "ServerCloses" : "ClientCloses"; });

TEST_F(OnlineSubsystemUtilsENet, DestroyingATransportDisconnectsItsPeersAndIdsAreNotReused)
{
	Establish();
	const FNetPeerId First = ServerPeer;
	Client.Transport.reset();
	ASSERT_TRUE(PumpUntil([this] { return Server.Find(EKind::Disconnected) != nullptr; }));
	EXPECT_EQ(Server.Find(EKind::Disconnected)->Peer, First);
	Server.Events.Reset();

	Client.Transport = std::make_unique<FENetTransport>();
	Establish();
	EXPECT_NE(ServerPeer, First);
}

TEST_F(OnlineSubsystemUtilsENet, ListeningOnAPortInUseFails)
{
	const int32 Port = Server.Transport->GetLocalPort();
	FENetTransport Other;
	FString Error;
	EXPECT_FALSE(Other.Listen(Port, Error));
	EXPECT_TRUE(Error.Contains(FString::FromInt(Port))) << Error;
	EXPECT_EQ(Other.GetLocalPort(), 0);

	Error.Empty();
	EXPECT_FALSE(Server.Transport->Listen(0, Error));
	EXPECT_FALSE(Error.IsEmpty());
	Error.Empty();
	EXPECT_EQ(Server.Transport->Connect(ServerAddress(), Error), NetPeerNone);
	EXPECT_FALSE(Error.IsEmpty());
}

TEST_F(OnlineSubsystemUtilsENet, ConnectingWhereNobodyListensTimesOut)
{
	int32 FreePort = 0;
	{
		FENetTransport Probe;
		FString Error;
		ASSERT_TRUE(Probe.Listen(0, Error)) << Error;
		FreePort = Probe.GetLocalPort();
	}
	FEndpoint Lonely{std::make_unique<FENetTransport>(1, 0.5)};
	FString Error;
	const FNetPeerId Peer = Lonely.Transport->Connect(FString::Printf(TEXT("127.0.0.1:%d"), FreePort), Error);
	ASSERT_NE(Peer, NetPeerNone) << Error;
	ASSERT_TRUE(PumpUntil([&Lonely] { return Lonely.Find(EKind::Disconnected) != nullptr; }, {&Lonely}));
	EXPECT_EQ(Lonely.Events.Num(), 1);
	EXPECT_EQ(Lonely.Events[0].Peer, Peer);
	EXPECT_EQ(Lonely.Events[0].Reason, TEXT("connection timed out"));
}

namespace
{
	class OnlineSubsystemUtilsENetBadAddress : public ::testing::TestWithParam<const TCHAR*>
	{
	};
}

TEST_P(OnlineSubsystemUtilsENetBadAddress, ConnectFailsAtOnceWithAnError)
{
	FENetTransport Transport;
	FString Error;
	EXPECT_EQ(Transport.Connect(GetParam(), Error), NetPeerNone);
	EXPECT_FALSE(Error.IsEmpty());
	TArray<FNetTransportEvent> Events;
	Transport.Poll(Events);
	EXPECT_TRUE(Events.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, OnlineSubsystemUtilsENetBadAddress,
						 ::testing::Values(TEXT(""), TEXT("127.0.0.1"), TEXT("127.0.0.1:"), TEXT(":7777"), TEXT("127.0.0.1:70000"),
										   TEXT("127.0.0.1:port")));
