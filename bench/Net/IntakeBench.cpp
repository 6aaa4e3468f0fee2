// Datagram intake on loopback: how fast the server's UDP transport takes in a
// flood (garbage or empty datagrams ahead of one real packet), beside a plain
// non-blocking receive loop on a UDP socket with the same receive buffer.
#include "ENetTransport.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	// Datagrams put in the socket's buffer ahead of the marker each iteration.
	constexpr int32 Burst = 2000;
	// Longer than the plain loop's 3-byte marker, so garbage is never taken for it.
	constexpr size_t GarbageSize = 48;

	int MakeSender()
	{
		return socket(AF_INET, SOCK_DGRAM, 0);
	}

	// Size 0 with a null Data still sends a datagram: UDP delivers an empty payload, and the
	// receiver gets a length of 0.
	void SendTo(int Fd, int Port, const void* Data, size_t Size)
	{
		sockaddr_in To{};
		To.sin_family = AF_INET;
		To.sin_port = htons(static_cast<uint16_t>(Port));
		To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		sendto(Fd, Data, Size, 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
	}

	// Garbage that looks like ENet: a header naming peer slot Slot, then noise.
	std::vector<uint8> Garbage(uint32 Seed)
	{
		std::vector<uint8> Data(GarbageSize);
		// Each step takes the top byte, since the low bits of such a generator repeat quickly.
		// Seed 0 starts State at 1, the first step gives 1015568748, whose top byte is 0x3C, and
		// the mask below leaves 0x0C. A seed gives the same bytes each time, so both benchmarks
		// send the same flood.
		uint32 State = Seed * 2654435761u + 1;
		for (uint8& Byte : Data) Byte = static_cast<uint8>((State = State * 1664525u + 1013904223u) >> 24);
		Data[0] &= 0x0F;  // no compression flag: ENet reads it
		return Data;
	}

	void Fill(int Sender, int Port, bool bEmpty)
	{
		for (int32 i = 0; i < Burst; ++i)
		{
			if (bEmpty) SendTo(Sender, Port, nullptr, 0);
			else
			{
				const std::vector<uint8> Data = Garbage(uint32(i));
				SendTo(Sender, Port, Data.data(), Data.size());
			}
		}
	}

	// Joins a client first, because the marker has to arrive as a packet of an established
	// connection, while the flood comes from a separate plain socket. Time runs from the first
	// Poll after the flood to the one that reports the marker.
	void BM_TransportIntake(benchmark::State& State)
	{
		const bool bEmpty = State.range(0) != 0;
		FENetTransportSettings Settings;
		Settings.ReceiveBudgetSeconds = 1.0;
		Settings.LogIntervalSeconds = 3600.0;
		FENetTransport Server(Settings);
		FENetTransport Client;
		FString Error;
		if (!Server.Listen(0, Error))
		{
			State.SkipWithError("cannot listen");
			return;
		}
		const int Port = Server.GetLocalPort();
		const FNetPeerId ToServer = Client.Connect(FString::Printf(TEXT("127.0.0.1:%d"), Port), Error);
		TArray<FNetTransportEvent> ServerEvents, ClientEvents;
		const auto JoinEnd = FClock::now() + std::chrono::seconds(10);
		bool bServerSaw = false, bClientSaw = false;
		// Both ends live on this thread, so they are polled in turn until each has reported the
		// connection, for at most 10 seconds.
		while ((!bServerSaw || !bClientSaw) && FClock::now() < JoinEnd)
		{
			Server.Poll(ServerEvents);
			Client.Poll(ClientEvents);
			for (const auto& E : ServerEvents) bServerSaw |= E.Kind == FNetTransportEvent::EKind::Connected;
			for (const auto& E : ClientEvents) bClientSaw |= E.Kind == FNetTransportEvent::EKind::Connected;
			ServerEvents.Reset();
			ClientEvents.Reset();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		if (!bServerSaw || !bClientSaw)
		{
			State.SkipWithError("no connection");
			return;
		}
		// Opened after the early returns, so none of them leaves this descriptor behind.
		const int Sender = MakeSender();
		const uint8 Marker = 0x5A;
		for (auto _ : State)
		{
			Fill(Sender, Port, bEmpty);
			Client.Send(ToServer, ENetChannelKind::Unreliable, &Marker, 1);
			Client.Flush();
			std::this_thread::sleep_for(std::chrono::milliseconds(20));  // all of it is in the buffer
			const auto Start = FClock::now();
			const auto End = Start + std::chrono::seconds(5);
			bool bGot = false;
			while (!bGot && FClock::now() < End)
			{
				Server.Poll(ServerEvents);
				for (const auto& E : ServerEvents) bGot |= E.Kind == FNetTransportEvent::EKind::Received;
				ServerEvents.Reset();
			}
			State.SetIterationTime(std::chrono::duration<double>(FClock::now() - Start).count());
			if (!bGot)
			{
				State.SkipWithError("the packet behind the flood never arrived");
				break;
			}
		}
		close(Sender);
		// The marker counts as well: 50 iterations give 50 * 2001 = 100050 datagrams.
		State.SetItemsProcessed(State.iterations() * (Burst + 1));
		State.counters["datagrams_per_second"] = benchmark::Counter(double(State.iterations() * (Burst + 1)), benchmark::Counter::kIsRate);
	}

	// The reference: recv until the marker, on a socket like the transport's.
	void BM_PlainReceiveLoop(benchmark::State& State)
	{
		const bool bEmpty = State.range(0) != 0;
		const int Receiver = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
		// Asks for 4 MiB, since datagrams that find the buffer full are dropped and the marker
		// comes last. The kernel charges its own overhead per datagram, so a burst takes more than
		// its 2000 * 48 = 96000 payload bytes.
		const int Buffer = 4 << 20;
		setsockopt(Receiver, SOL_SOCKET, SO_RCVBUF, &Buffer, sizeof(Buffer));
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		bind(Receiver, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		// The bind left the port at 0, so the system chose one; it is read back here for the
		// sender.
		getsockname(Receiver, reinterpret_cast<sockaddr*>(&Address), &Length);
		const int Port = ntohs(Address.sin_port);
		const int Sender = MakeSender();
		const uint8 Marker[3] = {0x5A, 0x5A, 0x5A};
		for (auto _ : State)
		{
			Fill(Sender, Port, bEmpty);
			SendTo(Sender, Port, Marker, sizeof(Marker));
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
			const auto Start = FClock::now();
			const auto End = Start + std::chrono::seconds(5);
			bool bGot = false;
			uint8 Data[4096];
			while (!bGot && FClock::now() < End)
			{
				sockaddr_in From{};
				socklen_t FromLength = sizeof(From);
				const ssize_t Size = recvfrom(Receiver, Data, sizeof(Data), 0, reinterpret_cast<sockaddr*>(&From), &FromLength);
				// An empty socket gives -1 and an empty datagram 0, so the length test also keeps
				// memcmp off bytes left from an earlier datagram.
				bGot = Size == ssize_t(sizeof(Marker)) && std::memcmp(Data, Marker, sizeof(Marker)) == 0;
			}
			State.SetIterationTime(std::chrono::duration<double>(FClock::now() - Start).count());
			if (!bGot)
			{
				State.SkipWithError("the marker never arrived");
				break;
			}
		}
		close(Sender);
		close(Receiver);
		State.SetItemsProcessed(State.iterations() * (Burst + 1));
		State.counters["datagrams_per_second"] = benchmark::Counter(double(State.iterations() * (Burst + 1)), benchmark::Counter::kIsRate);
	}
}

// The count is fixed because each iteration sleeps 20 ms outside the manual time; choosing it from
// the measured time alone could call for many more. Arg 0 sends garbage, 1 empty datagrams.
BENCHMARK(BM_PlainReceiveLoop)->ArgName("empty")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_TransportIntake)->ArgName("empty")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

BENCHMARK_MAIN();
