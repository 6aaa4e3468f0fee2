/*
 * Logs clients in to a server over loopback UDP and checks who is admitted, what a refused client
 * is told and what reaches the log. The fixture starts a listening server driver, and Connect adds
 * client worlds whose delegates store the outcome in flags that a test polls through TickUntil.
 * FRawPeer bypasses the client driver and sends hand-built packets, so tests can misbehave before
 * login. All clients share one address, so a per-address limit counts them together. The last two
 * tests join nobody and read transport settings and config values instead.
 */
#include "IpNetDriver.h"
#include "TempProjectDir.h"
#include "TestWorld.h"

#include "Engine/NetConnection.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameSession.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/OutputDeviceCapture.h"
#include "Net/NetPacket.h"

#include <enet/enet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Admits only logins with ?pass=letmein, with the game's refusal text.
class AUdpTestGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(AUdpTestGameMode, AGameModeBase)
public:
	AUdpTestGameMode() = default;
	void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage) override
	{
		// A missing pass option fails this comparison just as a wrong one does, so ?Name=Bob gets
		// the same text as ?pass=nope. The early return means the base class judges only logins
		// with the right password.
		if (!(UGameplayStatics::ParseOption(Options, TEXT("pass")) == TEXT("letmein")))
		{
			ErrorMessage = TEXT("Invalid Password");
			return;
		}
		Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
	}
	// Must stay equal to the text PreLogin sets. Another refusal, such as "Server full.", answers
	// false here, and the tests below expect it to stay out of the failed-login count.
	bool IsCredentialRefusal(const FString& ErrorMessage) const override { return ErrorMessage == TEXT("Invalid Password"); }
};

IMPLEMENT_QLX_CLASS(AUdpTestGameMode, TEXT("/Script/OnlineSubsystemUtilsTests"), CLASS_None, nullptr) {}

namespace
{
	FTestWorld::FOptions ServerWorldOptions()
	{
		FTestWorld::FOptions Options;
		Options.NetMode = NM_DedicatedServer;
		Options.GameModeClass = AUdpTestGameMode::StaticClass();
		return Options;
	}

	// A server world and client worlds in one process, joined over UDP on loopback.
	class IpNetDriverJoin : public ::testing::Test
	{
	protected:
		// Held by unique_ptr in Clients, so its address stays put when the array grows. The
		// delegates bound in Connect keep a raw pointer to it, and tests keep references to it
		// across ticks.
		struct FClient
		{
			std::unique_ptr<FTestWorld> World;
			UIpNetDriver* Driver = nullptr;
			bool bJoined = false;
			bool bFailed = false;
			// Starts as a value other than FailureReceived, so a test that expects FailureReceived
			// proves the failure delegate ran.
			ENetworkFailure::Type FailureType = ENetworkFailure::ConnectionLost;
			FString Failure;
		};

		IpNetDriverJoin() : Server(ServerWorldOptions()) {}

		void SetUp() override
		{
			ServerDriver = NewObject<UIpNetDriver>(Server.GetWorld());
			FString Error;
			// Port 0 lets the system pick a free port. Connect and FRawPeer need the chosen one,
			// so it is read back from the transport.
			ASSERT_TRUE(ServerDriver->InitListen(Server.GetWorld(), 0, Error)) << Error.ToUtf8();
			ASSERT_GT(ServerDriver->GetTransport()->GetLocalPort(), 0);
		}

		~IpNetDriverJoin() override
		{
			// Clients leave while the server still answers, so no transport waits for its closes on destruction.
			for (auto& Client : Clients)
				if (Client->Driver && Client->Driver->ServerConnection)
					Client->Driver->CloseConnection(Client->Driver->ServerConnection, TEXT("client left"), true);
			if (ServerDriver) TickUntil([this] { return ServerDriver->ClientConnections.Num() == 0; });
			Server.TickFrames(10, 1.f / 60.f);
			for (auto& Client : Clients)
			{
				// Driver before world: the driver has that world as its outer, so it is shut down
				// while the world still exists.
				if (Client->Driver) Client->Driver->Shutdown();
				Client->World.reset();
			}
			if (ServerDriver) ServerDriver->Shutdown();
		}

		FClient& Connect(const TCHAR* Options)
		{
			auto Client = std::make_unique<FClient>();
			Client->World = std::make_unique<FTestWorld>(NM_Client);
			UWorld* World = Client->World->GetWorld();
			Client->Driver = NewObject<UIpNetDriver>(World);
			FClient* Raw = Client.get();
			// Bound before InitConnect, so an outcome reported early is not lost. The lambdas
			// capture Raw because the local unique_ptr is emptied by the move into Clients.
			Client->Driver->OnJoined.AddLambda([Raw](UNetDriver*) { Raw->bJoined = true; });
			Client->Driver->OnNetworkFailure.AddLambda([Raw](UNetDriver*, ENetworkFailure::Type Type, const FString& Text) {
				Raw->bFailed = true;
				Raw->FailureType = Type;
				Raw->Failure = Text;
			});
			FString Error;
			const FString Address = FString::Printf(TEXT("127.0.0.1:%d"), ServerDriver->GetTransport()->GetLocalPort());
			EXPECT_TRUE(Client->Driver->InitConnect(World, Address, Options, FUniqueNetIdRepl(), Error)) << Error.ToUtf8();
			Clients.Add(MoveTemp(Client));
			return *Clients.Last();
		}

		// Engine frames in real time until Done holds; false after 15 seconds.
		bool TickUntil(const std::function<bool()>& Done)
		{
			const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(15);
			while (!Done())
			{
				if (std::chrono::steady_clock::now() > End) return false;
				// A turn advances the world by 1/60 s but sleeps for about 1 ms, so driver time
				// can run ahead of real time. Waiting for 30 driver seconds takes about 1800
				// turns, which fit in the 15 second limit at up to roughly 8 ms each.
				Server.Tick(1.f / 60.f);
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return true;
		}

		FTestWorld Server;
		UIpNetDriver* ServerDriver = nullptr;
		TArray<std::unique_ptr<FClient>> Clients;
	};
}

TEST_F(IpNetDriverJoin, AdmitsTheRightPasswordAndRefusesOthersWithTheGameModesText)
{
	FOutputDeviceCapture Log;
	const struct
	{
		const TCHAR* Options;
		bool bJoins;
	} Rows[] = {
		{TEXT("?Name=Alice?pass=letmein"), true},
		{TEXT("?Name=Mallory?pass=nope"), false},
		{TEXT("?Name=Bob"), false},
		{TEXT("Name=Carol?pass=letmein"), true},
	};
	// Admitted clients stay connected to the end, so this is also the number of connections the
	// server should hold. Over the four rows it goes 1, 1, 1, 2.
	int32 Joined = 0;
	for (const auto& Row : Rows)
	{
		const std::string Name = FString(Row.Options).ToUtf8();
		FClient& Client = Connect(Row.Options);
		ASSERT_TRUE(TickUntil([&] { return Client.bJoined || Client.bFailed; })) << Name;
		if (!Row.bJoins)
		{
			EXPECT_FALSE(Client.bJoined) << Name;
			EXPECT_EQ(Client.FailureType, ENetworkFailure::FailureReceived) << Name;
			EXPECT_EQ(Client.Failure, FString(TEXT("Invalid Password"))) << Name;
			EXPECT_EQ(ServerDriver->ClientConnections.Num(), Joined) << Name << ": the refused connection is gone";
			continue;
		}
		ASSERT_TRUE(Client.bJoined) << Name << ": " << Client.Failure.ToUtf8();
		++Joined;
		APlayerController* ClientPC = Client.Driver->ServerConnection->PlayerController;
		ASSERT_NE(ClientPC, nullptr) << Name;
		EXPECT_EQ(ClientPC->GetLocalRole(), ROLE_AutonomousProxy) << Name;
		EXPECT_TRUE(ClientPC->IsLocalController()) << Name;
		ASSERT_EQ(ServerDriver->ClientConnections.Num(), Joined) << Name;
		UNetConnection* ServerSide = ServerDriver->ClientConnections.Last();
		ASSERT_NE(ServerSide->PlayerController, nullptr) << Name;
		// Equal net GUIDs show that the two controllers are the two ends of one replicated actor,
		// not unrelated actors that happen to exist on each side.
		EXPECT_EQ(ServerDriver->GetNetGUID(ServerSide->PlayerController), Client.Driver->GetNetGUID(ClientPC)) << Name;
		EXPECT_EQ(ServerSide->LowLevelGetRemoteAddress(), FString(TEXT("127.0.0.1"))) << Name;
	}
	EXPECT_EQ(Server.GetWorld()->GetNumPlayerControllers(), Joined);
	bool bRefusalLoggedWithAddress = false;
	// Prefix and suffix are matched separately because the client's port, which varies from run to
	// run, stands between them.
	for (const FCapturedLogLine& Line : Log.Lines())
		bRefusalLoggedWithAddress |= Line.Message.StartsWith(TEXT("Connection 127.0.0.1:")) && Line.Message.EndsWith(TEXT("closed: Invalid Password"));
	EXPECT_TRUE(bRefusalLoggedWithAddress) << "a closed connection is logged with its address";
	EXPECT_FALSE(Log.Contains(TEXT("letmein"))) << "the password never reaches the log";
	EXPECT_FALSE(Log.Contains(TEXT("nope")));
}

namespace
{
	// A client speaking ENet by hand: it sends only what a test gives it.
	struct FRawPeer
	{
		ENetHost* Host = nullptr;
		ENetPeer* Peer = nullptr;
		bool bConnected = false;
		bool bClosed = false;
		explicit FRawPeer(int32 Port)
		{
			// A null address makes a host that takes no incoming connections: one peer, two
			// channels, and zero bandwidth limits, which ENet treats as unlimited.
			Host = enet_host_create(nullptr, 1, 2, 0, 0);
			ENetAddress Server{};
			enet_address_set_host_ip(&Server, "127.0.0.1");
			Server.port = static_cast<enet_uint16>(Port);
			// This only starts the handshake. It advances when Service is called, so tests call
			// Service in their TickUntil predicate and wait for bConnected before sending.
			Peer = enet_host_connect(Host, &Server, 2, 0);
		}
		// Destroying the host drops the peer without notifying the server, so the tests wait for
		// the server's own close before Raw goes out of scope.
		~FRawPeer() { enet_host_destroy(Host); }
		void Service()
		{
			ENetEvent Event;
			// Timeout 0 polls without blocking, and the loop drains what is ready. The flags are
			// set and never cleared, so an event from one turn stays visible to later predicates.
			while (enet_host_service(Host, &Event, 0) > 0)
			{
				bConnected |= Event.type == ENET_EVENT_TYPE_CONNECT;
				bClosed |= Event.type == ENET_EVENT_TYPE_DISCONNECT;
				// A received packet belongs to the caller and would leak if it were not destroyed,
				// even though its content is ignored.
				if (Event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(Event.packet);
			}
		}
		void Send(const TArray<uint8>& Messages)
		{
			// ENet copies the bytes into its packet, so this local array may go away while the
			// packet is still queued. Reliable packets on one channel arrive in order, which keeps
			// a Hello ahead of later keep-alives.
			const TArray<uint8> Packet = QLXNet::MakeUnsequencedPacket(Messages);
			enet_peer_send(Peer, 0, enet_packet_create(Packet.GetData(), size_t(Packet.Num()), ENET_PACKET_FLAG_RELIABLE));
		}
		int32 LocalPort() const
		{
			ENetAddress Address{};
			enet_socket_get_address(Host->socket, &Address);
			return Address.port;
		}
	};

	TArray<uint8> KeepAliveMessage()
	{
		TArray<uint8> Out;
		// BeginMessage runs first, as an argument, and returns the start that EndMessage needs.
		// Nothing is written between them, so the message has no body.
		QLXNet::EndMessage(Out, QLXNet::BeginMessage(Out, QLXNet::EMessage::KeepAlive));
		return Out;
	}

	TArray<uint8> HelloMessage(const TCHAR* Options, uint32 Version = QLXNet::ProtocolVersion)
	{
		TArray<uint8> Out;
		const int32 Start = QLXNet::BeginMessage(Out, QLXNet::EMessage::Hello);
		QLXNet::FNetWriter W(Out, nullptr);
		QLXNet::FHello Hello;
		Hello.Options = Options;
		Hello.Version = Version;
		QLXNet::Write(W, Hello);
		QLXNet::EndMessage(Out, Start);
		return Out;
	}
}

// Before it logs in a connection has a deadline, however alive it keeps itself, and may send nothing before Hello.
TEST_F(IpNetDriverJoin, AConnectionThatDoesNotLogInInTimeIsClosedAndLoggedWithItsAddress)
{
	ServerDriver->LoginTimeout = 1.f;
	ServerDriver->PreLoginCloseLogInterval = 0.f;  // each close's count line at once
	const struct
	{
		const char* Name;
		const TCHAR* Hello;      // sent once connected, when set
		bool bKeepAlives;        // sent every frame
		const TCHAR* Reason;
		// True when the one-second timer should cause the close, false when a message should cause
		// it sooner.
		bool bAtDeadline;
	} Rows[] = {
		{"silent", nullptr, false, TEXT("did not log in within 1.0 seconds"), true},
		{"keep-alive before Hello", nullptr, true, TEXT("KeepAlive message before Hello"), false},
		{"Hello, keep-alives, never Join", TEXT("?Name=Idle?pass=letmein"), true, TEXT("did not log in within 1.0 seconds"), true},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FOutputDeviceCapture Log;
		FRawPeer Raw(ServerDriver->GetTransport()->GetLocalPort());
		bool bSentHello = false, bSawConnection = false;
		double ConnectedAt = 0.0;
		ASSERT_TRUE(TickUntil([&] {
			Raw.Service();
			// Hello goes out once, ahead of the first keep-alive of the same turn. The other order
			// would close the third row for the second row's reason.
			if (Raw.bConnected && Row.Hello && !bSentHello) Raw.Send(HelloMessage(Row.Hello)), bSentHello = true;
			if (Raw.bConnected && Row.bKeepAlives) Raw.Send(KeepAliveMessage());
			// The list is empty before the peer arrives as well as after it is closed. Remembering
			// that the connection was seen tells the two apart; without it the wait could end on
			// the first turn.
			if (!bSawConnection && ServerDriver->ClientConnections.Num() == 1) bSawConnection = true, ConnectedAt = ServerDriver->GetElapsedTime();
			return bSawConnection && ServerDriver->ClientConnections.Num() == 0;
		}));
		const double ClosedAfter = ServerDriver->GetElapsedTime() - ConnectedAt;
		// ConnectedAt is sampled on the first turn that sees the connection, which can be slightly
		// late, so the bound is 0.9 and not the full 1.0.
		if (Row.bAtDeadline) EXPECT_GE(ClosedAfter, 0.9) << "not before its deadline";
		else EXPECT_LT(ClosedAfter, 0.9) << "at once";
		const FString Closed = FString::Printf(TEXT("Closed 1 connections before login (last 127.0.0.1:%d: %s)"), Raw.LocalPort(), Row.Reason);
		EXPECT_TRUE(Log.Contains(*Closed)) << Closed.ToUtf8();
		// The server's list can empty before the peer has handled the disconnect, so the peer is
		// serviced until its own event arrives.
		ASSERT_TRUE(TickUntil([&] { Raw.Service(); return Raw.bClosed; })) << "the peer is told";
	}
}

// Closes before login are counted in one line per interval, not a line or two each.
TEST_F(IpNetDriverJoin, ClosesBeforeLoginAreLoggedAsACount)
{
	ServerDriver->PreLoginCloseLogInterval = 1.f;
	const struct
	{
		const char* Name;
		TArray<uint8> Messages;
	} Rows[] = {
		{"keep-alive before Hello", KeepAliveMessage()},
		{"outdated client", HelloMessage(TEXT("?Name=Old"), QLXNet::ProtocolVersion + 1)},
		{"a stray byte after Hello", [] { TArray<uint8> Out = HelloMessage(TEXT("?Name=Odd")); Out.Add(0x5A); return Out; }()},
	};
	FOutputDeviceCapture Log;
	constexpr int32 Rounds = 3;
	int32 Closes = 0;
	// Three rounds of three rows give nine closes. They run one after another, so a list of one
	// connection means the current peer.
	for (int32 Round = 0; Round < Rounds; ++Round)
		for (const auto& Row : Rows)
		{
			SCOPED_TRACE(Row.Name);
			FRawPeer Raw(ServerDriver->GetTransport()->GetLocalPort());
			bool bSent = false, bSawConnection = false;
			ASSERT_TRUE(TickUntil([&] {
				Raw.Service();
				bSawConnection |= ServerDriver->ClientConnections.Num() == 1;
				// Sending waits until the server lists the connection, so an empty list after the
				// send means that connection was dropped.
				if (Raw.bConnected && bSawConnection && !bSent) Raw.Send(Row.Messages), bSent = true;
				return bSent && ServerDriver->ClientConnections.Num() == 0;
			}));
			++Closes;
		}
	// The first close is logged at once, the rest once the interval has passed.
	const double Until = ServerDriver->GetElapsedTime() + 1.5;
	// 1.5 seconds outlasts the 1 second interval, so closes still held back are reported before
	// the lines are read.
	ASSERT_TRUE(TickUntil([&] { return ServerDriver->GetElapsedTime() > Until; }));
	int32 Counted = 0, CountLines = 0, OwnLines = 0;
	for (const FCapturedLogLine& Line : Log.Lines())
	{
		int64 Count = 0;
		// "Closed " is seven characters long, so Mid(7) begins at the number: from "Closed 8
		// connections" the conversion stops at the space and gives 8.
		if (Line.Message.StartsWith(TEXT("Closed ")) && Line.Message.Contains(TEXT(" connections before login (last 127.0.0.1:")))
			++CountLines, Count = FCString::Atoi64(*Line.Message.Mid(7));
		Counted += int32(Count);
		OwnLines += Line.Message.StartsWith(TEXT("Closing connection")) || (Line.Message.StartsWith(TEXT("Connection ")) && Line.Message.Contains(TEXT(" closed: "))) ? 1 : 0;
	}
	EXPECT_EQ(Counted, Closes) << "every close is counted";
	// How the closes spread over lines depends on timing, so only bounds are checked. A line for 1
	// and a line for 8, for example, add up to nine closes in two lines.
	EXPECT_LT(CountLines, Closes);
	EXPECT_GE(CountLines, 1);
	EXPECT_EQ(OwnLines, 0) << "no line of its own";
}

// Failed logins per address: the limit refuses even the right password with the same text, until the window ends.
TEST_F(IpNetDriverJoin, FailedLoginsPastTheLimitAreRefusedUntilTheWindowEndsWithOneLogLine)
{
	ServerDriver->MaxFailedLoginsPerAddress = 2;
	ServerDriver->FailedLoginWindow = 30.f;
	FOutputDeviceCapture Log;
	auto Attempt = [&](const TCHAR* Options) {
		FClient& Client = Connect(Options);
		EXPECT_TRUE(TickUntil([&] { return Client.bJoined || Client.bFailed; }));
		return Client.bJoined ? FString(TEXT("joined")) : Client.Failure;
	};
	EXPECT_EQ(Attempt(TEXT("?pass=guess1")), TEXT("Invalid Password"));
	EXPECT_EQ(Attempt(TEXT("?pass=guess2")), TEXT("Invalid Password"));
	// The first two guesses use up the limit of 2, so from here on the password no longer decides
	// the outcome.
	EXPECT_EQ(Attempt(TEXT("?pass=letmein")), TEXT("Invalid Password")) << "refused while the address is over its limit";
	EXPECT_EQ(Attempt(TEXT("?pass=guess3")), TEXT("Invalid Password"));
	int32 LimitLines = 0, Refusals = 0;
	for (const FCapturedLogLine& Line : Log.Lines())
	{
		LimitLines += Line.Message.Contains(TEXT("failed logins from 127.0.0.1")) ? 1 : 0;
		Refusals += Line.Message.Contains(TEXT("PreLogin failure")) ? 1 : 0;
	}
	EXPECT_EQ(LimitLines, 1) << "one line per window";
	EXPECT_EQ(Refusals, 2) << "attempts past the limit are not judged or logged one by one";
	EXPECT_FALSE(Log.Contains(TEXT("guess")));
	EXPECT_FALSE(Log.Contains(TEXT("letmein")));

	// The window passes in driver time.
	const double Until = ServerDriver->GetElapsedTime() + 30.0;
	// The 30 seconds start after the last attempt, so the window has ended wherever among the
	// attempts it began.
	ASSERT_TRUE(TickUntil([&] { return ServerDriver->GetElapsedTime() > Until; }));
	EXPECT_EQ(Attempt(TEXT("?pass=letmein")), TEXT("joined"));
}

// "Server full." is no guess at a password: retrying a full server is never locked out.
TEST_F(IpNetDriverJoin, RefusalsNotAboutCredentialsDoNotCountAsFailedLogins)
{
	ServerDriver->MaxFailedLoginsPerAddress = 2;
	// The window far outlasts the attempts, so a lockout could not expire unnoticed. The four
	// refusals below are twice the limit and would bring one on if they counted.
	ServerDriver->FailedLoginWindow = 3600.f;
	AGameSession* Session = Server.GetWorld()->GetAuthGameMode()->GameSession;
	ASSERT_NE(Session, nullptr);
	Session->MaxPlayers = 1;
	FOutputDeviceCapture Log;
	auto Attempt = [&](const TCHAR* Options) {
		FClient& Client = Connect(Options);
		EXPECT_TRUE(TickUntil([&] { return Client.bJoined || Client.bFailed; }));
		return Client.bJoined ? FString(TEXT("joined")) : Client.Failure;
	};
	ASSERT_EQ(Attempt(TEXT("?pass=letmein")), TEXT("joined"));
	for (int32 i = 0; i < 4; ++i) EXPECT_EQ(Attempt(TEXT("?pass=letmein")), TEXT("Server full.")) << i;
	EXPECT_FALSE(Log.Contains(TEXT("failed logins from 127.0.0.1")));
	Session->MaxPlayers = 2;
	// The first client is still connected, so the place comes from raising MaxPlayers from 1 to 2.
	EXPECT_EQ(Attempt(TEXT("?pass=letmein")), TEXT("joined")) << "a place came free";
}

// Uses no fixture, because the session limits must be set before InitListen and the fixture
// already listens in SetUp.
TEST(IpNetDriverSlots, TheTransportHasTheGameSessionsPlayersAndAMarginUnlessMaxClientsIsSet)
{
	FTestWorld Server(ServerWorldOptions());
	AGameSession* Session = Server.GetWorld()->GetAuthGameMode()->GameSession;
	ASSERT_NE(Session, nullptr);
	Session->MaxPlayers = 40;
	Session->MaxSpectators = 2;
	for (const int32 MaxClients : {0, 7})
	{
		UIpNetDriver* Driver = NewObject<UIpNetDriver>(Server.GetWorld());
		Driver->MaxClients = MaxClients;
		Driver->ExtraClientSlots = 16;
		FString Error;
		ASSERT_TRUE(Driver->InitListen(Server.GetWorld(), 0, Error)) << Error.ToUtf8();
		const FENetTransportSettings& Settings = static_cast<FENetTransport*>(Driver->GetTransport())->GetSettings();
		// With MaxClients 0 the sum is 40 players, 2 spectators and 16 extra slots, 58 peers. With
		// 7 those three are ignored and the result is 7.
		EXPECT_EQ(Settings.MaxPeers, MaxClients ? MaxClients : 40 + 2 + 16);
		EXPECT_TRUE(Settings.bPeersNeedAdmission);
		EXPECT_EQ(Settings.MaxPacketSize, Driver->MaxPacketSize);
		Driver->Shutdown();
	}
}

TEST(IpNetDriverConfig, ReadsTheNetDriverSectionThenItsOwn)
{
	// The temporary project and its ini have to be in place before LoadConfig runs.
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultEngine.ini"),
					  "[/Script/Engine.NetDriver]\n"
					  "ConnectionTimeout=7\n"
					  "KeepAliveTime=0.25\n"
					  "[/Script/OnlineSubsystemUtils.IpNetDriver]\n"
					  "NetServerMaxTickRate=60\n"
					  "ConnectionTimeout=3\n"
					  "MaxClients=16\n"
					  "InitialConnectTimeout=2\n");
	UIpNetDriver* Driver = NewObject<UIpNetDriver>();
	Driver->LoadConfig();
	// ConnectionTimeout stands in both sections, as 7 and as 3, and the derived class's value must
	// win. KeepAliveTime stands only in the base section, which shows that the sections are merged
	// value by value.
	EXPECT_FLOAT_EQ(Driver->ConnectionTimeout, 3.f) << "the driver's own section wins";
	EXPECT_FLOAT_EQ(Driver->KeepAliveTime, 0.25f) << "the base section reaches it";
	EXPECT_EQ(Driver->MaxClients, 16);
	EXPECT_FLOAT_EQ(Driver->InitialConnectTimeout, 2.f);
}
