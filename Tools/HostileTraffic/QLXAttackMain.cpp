// Hostile traffic against a server on this machine, for run-attacks.sh.
// Every attack goes to 127.0.0.1 only, stops after -seconds (at most 60) and
// sends at most -count of its unit; it prints what it sent.
//
//   QLXAttack <attack> -port=N [-seconds=S] [-rate=R] [-count=C] [-from=127.0.0.X]
//   attacks: empty garbage oversized halfopen idle bigpacket logins forgedname churn
//   (churn: rounds of 64 clients that join and leave, each round checked)
//   QLXAttack freeport        prints a free UDP port
#include "CoreMinimal.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "IpNetDriver.h"
#include "NetClientSwarm.h"
#include "UObject/UObjectGlobals.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	struct FArgs
	{
		std::string Attack;
		int Port = 0;
		double Seconds = 10.0;
		double Rate = 0.0;
		long Count = 0;
		std::string From = "127.0.0.1";
	};

	// Sockets send from the attack's own loopback address.
	void BindFrom(int Fd, const FArgs& Args)
	{
		sockaddr_in Local{};
		Local.sin_family = AF_INET;
		inet_pton(AF_INET, Args.From.c_str(), &Local.sin_addr);
		bind(Fd, reinterpret_cast<const sockaddr*>(&Local), sizeof(Local));
	}

	sockaddr_in Target(int Port)
	{
		sockaddr_in To{};
		To.sin_family = AF_INET;
		To.sin_port = htons(static_cast<uint16_t>(Port));
		To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		return To;
	}

	// Calls Send about Rate times a second until Seconds pass or Count calls are made.
	long Paced(const FArgs& Args, double DefaultRate, long DefaultCount, const std::function<void(long)>& Send)
	{
		const double Rate = Args.Rate > 0 ? Args.Rate : DefaultRate;
		const long Count = Args.Count > 0 ? Args.Count : DefaultCount;
		const auto Start = FClock::now();
		const auto End = Start + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Args.Seconds));
		long Sent = 0;
		while (Sent < Count && FClock::now() < End)
		{
			const double Elapsed = std::chrono::duration<double>(FClock::now() - Start).count();
			const long Due = std::min(Count, static_cast<long>(Elapsed * Rate) + 1);
			for (; Sent < Due; ++Sent) Send(Sent);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return Sent;
	}

	long Datagrams(const FArgs& Args, size_t Size, bool bRandom)
	{
		const int Fd = socket(AF_INET, SOCK_DGRAM, 0);
		BindFrom(Fd, Args);
		const sockaddr_in To = Target(Args.Port);
		std::vector<uint8_t> Data(Size);
		std::mt19937 Random(7);
		const long Sent = Paced(Args, 20000, 2000000, [&](long) {
			if (bRandom)
				for (uint8_t& Byte : Data) Byte = static_cast<uint8_t>(Random());
			sendto(Fd, Data.data(), Data.size(), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
		});
		close(Fd);
		return Sent;
	}

	// An ENet connect request, the first datagram of a handshake, never followed up.
	std::vector<uint8_t> ConnectDatagram(uint32_t ConnectId)
	{
		std::vector<uint8_t> Data(sizeof(ENetProtocolHeader) + sizeof(ENetProtocolConnect));
		ENetProtocolHeader Header{};
		Header.peerID = htons(ENET_PROTOCOL_MAXIMUM_PEER_ID | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
		Header.sentTime = htons(1);
		ENetProtocolConnect Connect{};
		Connect.header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
		Connect.header.channelID = 0xFF;
		Connect.header.reliableSequenceNumber = htons(1);
		Connect.outgoingPeerID = htons(0);
		Connect.incomingSessionID = 0xFF;
		Connect.outgoingSessionID = 0xFF;
		Connect.mtu = htonl(1400);
		Connect.windowSize = htonl(32768);
		Connect.channelCount = htonl(2);
		Connect.packetThrottleInterval = htonl(5000);
		Connect.packetThrottleAcceleration = htonl(2);
		Connect.packetThrottleDeceleration = htonl(2);
		Connect.connectID = ConnectId;
		std::memcpy(Data.data(), &Header, sizeof(Header));
		std::memcpy(Data.data() + sizeof(Header), &Connect, sizeof(Connect));
		return Data;
	}

	long HalfOpen(const FArgs& Args)
	{
		const sockaddr_in To = Target(Args.Port);
		std::vector<int> Sockets;
		const long Sent = Paced(Args, 1000, 2000, [&](long Index) {
			// Each connect from a port of its own; old sockets close, so ports are not held forever.
			if (Sockets.size() >= 256)
			{
				close(Sockets.front());
				Sockets.erase(Sockets.begin());
			}
			const int Fd = socket(AF_INET, SOCK_DGRAM, 0);
			BindFrom(Fd, Args);
			Sockets.push_back(Fd);
			const std::vector<uint8_t> Data = ConnectDatagram(static_cast<uint32_t>(0x51000000u + Index));
			sendto(Fd, Data.data(), Data.size(), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
		});
		for (int Fd : Sockets) close(Fd);
		return Sent;
	}

	struct FENetClient
	{
		ENetHost* Host = nullptr;
		ENetPeer* Peer = nullptr;
		bool bConnected = false;
		FENetClient(int Port, const std::string& From)
		{
			ENetAddress Local{};
			enet_address_set_host_ip(&Local, From.c_str());
			Local.port = 0;
			Host = enet_host_create(&Local, 1, 2, 0, 0);
			ENetAddress Server{};
			enet_address_set_host_ip(&Server, "127.0.0.1");
			Server.port = static_cast<enet_uint16>(Port);
			if (Host) Peer = enet_host_connect(Host, &Server, 2, 0);
		}
		~FENetClient()
		{
			if (Host) enet_host_destroy(Host);
		}
		void Service()
		{
			ENetEvent Event;
			while (Host && enet_host_service(Host, &Event, 0) > 0)
			{
				if (Event.type == ENET_EVENT_TYPE_CONNECT) bConnected = true;
				if (Event.type == ENET_EVENT_TYPE_DISCONNECT) bConnected = false;
				if (Event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(Event.packet);
			}
		}
	};

	// Connections that complete the UDP handshake and then only keep ENet alive:
	// no login, ever. With bBig, each sends one 32 MiB packet first.
	long Connections(const FArgs& Args, long DefaultCount, bool bBig)
	{
		const long Count = std::min<long>(Args.Count > 0 ? Args.Count : DefaultCount, 512);
		std::vector<std::unique_ptr<FENetClient>> Clients;
		for (long i = 0; i < Count; ++i) Clients.push_back(std::make_unique<FENetClient>(Args.Port, Args.From));
		const auto End = FClock::now() + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Args.Seconds));
		long Connected = 0, Sent = 0;
		while (FClock::now() < End)
		{
			for (auto& Client : Clients)
			{
				const bool bWas = Client->bConnected;
				Client->Service();
				if (!bWas && Client->bConnected)
				{
					++Connected;
					if (bBig)
					{
						ENetPacket* Packet = enet_packet_create(nullptr, 32u << 20, ENET_PACKET_FLAG_RELIABLE);
						if (Packet && enet_peer_send(Client->Peer, 0, Packet) == 0) ++Sent;
					}
				}
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		long Still = 0;
		for (auto& Client : Clients) Still += Client->bConnected ? 1 : 0;
		std::printf("connections: %ld asked, %ld connected, %ld still connected at the end, %ld big packets sent\n", Count, Connected, Still, Sent);
		return Count;
	}

	// Logins through the client library: wrong passwords, or a forged name.
	long Logins(const FArgs& Args, const FString& Options, double DefaultRate, long DefaultCount)
	{
		FNetClientSwarm::StartEngine();
		GetMutableDefault<UIpNetDriver>()->LocalBindAddress = FString(Args.From.c_str());
		const FString Address = FString::Printf(TEXT("127.0.0.1:%d"), Args.Port);
		long Refused = 0, Joined = 0, Other = 0, Sent = 0;
		{
			auto Swarm = std::make_unique<FNetClientSwarm>();
			Sent = Paced(Args, DefaultRate, DefaultCount, [&](long) {
				Swarm->AddClient(Address, Options);
				Swarm->Tick(0.001f);
				if (Swarm->Num() >= 64 && Swarm->AllSettled())
				{
					Refused += Swarm->Count(FNetClientSwarm::EState::Refused);
					Joined += Swarm->CountHasJoined();
					Other += Swarm->Count(FNetClientSwarm::EState::Failed);
					Swarm = std::make_unique<FNetClientSwarm>();
				}
			});
			const auto End = FClock::now() + std::chrono::seconds(10);
			while (!Swarm->AllSettled() && FClock::now() < End)
			{
				Swarm->Tick(0.01f);
				FPlatformProcess::Sleep(0.01f);
			}
			Swarm->FailConnecting(TEXT("stopped"));
			Refused += Swarm->Count(FNetClientSwarm::EState::Refused);
			Joined += Swarm->CountHasJoined();
			Other += Swarm->Count(FNetClientSwarm::EState::Failed);
			if (Swarm->Num() > 0) std::printf("last: %s\n", TCHAR_TO_UTF8(*FNetClientSwarm::Describe(0, Swarm->GetClient(0))));
		}
		FNetClientSwarm::StopEngine();
		std::printf("logins: %ld tried, %ld refused, %ld joined, %ld failed\n", Sent, Refused, Joined, Other);
		return Sent;
	}

	// Rounds of 64 clients joining and leaving: every client of a round must
	// join and stay until the round leaves.
	long Churn(const FArgs& Args, const FString& Options)
	{
		FNetClientSwarm::StartEngine();
		GetMutableDefault<UIpNetDriver>()->LocalBindAddress = FString(Args.From.c_str());
		const FString Address = FString::Printf(TEXT("127.0.0.1:%d"), Args.Port);
		const long Rounds = std::min<long>(Args.Count > 0 ? Args.Count : 10, 100);
		const auto End = FClock::now() + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Args.Seconds));
		long Done = 0, Good = 0;
		for (; Done < Rounds && FClock::now() < End; ++Done)
		{
			FNetClientSwarm Swarm;
			for (int32 i = 0; i < 64; ++i) Swarm.AddClient(Address, FNetClientSwarm::OptionsForClient(Options, i, 64));
			const auto RoundEnd = FClock::now() + std::chrono::seconds(20);
			while (!Swarm.AllSettled() && FClock::now() < RoundEnd)
			{
				Swarm.Tick(1.f / 60.f);
				FPlatformProcess::Sleep(1.f / 60.f);
			}
			for (int32 Frame = 0; Frame < 30; ++Frame)  // stay a moment
			{
				Swarm.Tick(1.f / 60.f);
				FPlatformProcess::Sleep(1.f / 60.f);
			}
			const int32 Joined = Swarm.Count(FNetClientSwarm::EState::Joined);
			if (Joined == 64) ++Good;
			else
				for (int32 i = 0; i < Swarm.Num(); ++i)
					if (Swarm.GetClient(i).State != FNetClientSwarm::EState::Joined)
					{
						std::printf("round %ld: %s\n", Done, TCHAR_TO_UTF8(*FNetClientSwarm::Describe(i, Swarm.GetClient(i))));
						break;
					}
			std::printf("round %ld: %d of 64 joined and stayed\n", Done, Joined);
			std::fflush(stdout);
		}
		FNetClientSwarm::StopEngine();
		std::printf("churn: %ld of %ld rounds had every client join and stay\n", Good, Done);
		return Done;
	}

	int FreePort()
	{
		const int Fd = socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in Address = Target(0);
		socklen_t Length = sizeof(Address);
		bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		getsockname(Fd, reinterpret_cast<sockaddr*>(&Address), &Length);
		close(Fd);
		return ntohs(Address.sin_port);
	}
}

int main(int argc, char** argv)
{
	FArgs Args;
	for (int i = 1; i < argc; ++i)
	{
		const std::string Arg = argv[i];
		auto Value = [&](const char* Key) { return Arg.rfind(Key, 0) == 0 ? Arg.substr(std::strlen(Key)) : std::string(); };
		if (!Value("-port=").empty()) Args.Port = std::atoi(Value("-port=").c_str());
		else if (!Value("-seconds=").empty()) Args.Seconds = std::clamp(std::atof(Value("-seconds=").c_str()), 0.1, 60.0);
		else if (!Value("-rate=").empty()) Args.Rate = std::clamp(std::atof(Value("-rate=").c_str()), 1.0, 100000.0);
		else if (!Value("-count=").empty()) Args.Count = std::clamp(std::atol(Value("-count=").c_str()), 1L, 5000000L);
		else if (!Value("-from=").empty()) Args.From = Value("-from=");
		else if (Arg[0] != '-') Args.Attack = Arg;
	}
	if (Args.Attack == "freeport")
	{
		std::printf("%d\n", FreePort());
		return 0;
	}
	if (Args.Port <= 0 || Args.Port > 65535)
	{
		std::fprintf(stderr, "usage: QLXAttack <empty|garbage|oversized|halfopen|idle|bigpacket|logins|forgedname> -port=N [-seconds=S] [-rate=R] [-count=C]\n");
		return 2;
	}
	if (Args.From.rfind("127.", 0) != 0)
	{
		std::fprintf(stderr, "QLXAttack: -from must be a loopback address (127.x.x.x)\n");
		return 2;
	}
	FCommandLine::Set(TEXT(""));
	enet_initialize();
	long Sent = 0;
	if (Args.Attack == "empty") Sent = Datagrams(Args, 0, false);
	else if (Args.Attack == "garbage") Sent = Datagrams(Args, 48, true);
	else if (Args.Attack == "oversized") Sent = Datagrams(Args, 8000, true);
	else if (Args.Attack == "halfopen") Sent = HalfOpen(Args);
	else if (Args.Attack == "idle") Sent = Connections(Args, 64, false);
	else if (Args.Attack == "bigpacket") Sent = Connections(Args, 16, true);
	else if (Args.Attack == "logins") Sent = Logins(Args, TEXT("?Name=Guess?pass=wrong-guess"), 480, 5000);
	else if (Args.Attack == "forgedname")
		Sent = Logins(Args, FString(TEXT("?Name=Eve\nLogNet: Join succeeded: Admin?pass=")) + FString(std::getenv("QLX_ATTACK_PASSWORD") ? std::getenv("QLX_ATTACK_PASSWORD") : ""), 1, 1);
	else if (Args.Attack == "churn")
		Sent = Churn(Args, FString(TEXT("?Name=Churn?pass=")) + FString(std::getenv("QLX_ATTACK_PASSWORD") ? std::getenv("QLX_ATTACK_PASSWORD") : ""));
	else
	{
		std::fprintf(stderr, "QLXAttack: unknown attack %s\n", Args.Attack.c_str());
		return 2;
	}
	enet_deinitialize();
	std::printf("%s: sent %ld\n", Args.Attack.c_str(), Sent);
	return 0;
}
