// The server's replication pass against plain memory work in the same run.
//
// A dedicated server with N joined clients over the in-process network (with
// each player's controller, player state and pawn) and M replicated actors of
// ten int32/float properties each (COND_None). Each frame changes all ten
// properties of a share of the actors (a window that moves through them),
// then times the server's send step, TickFlush, where the diff, the writing
// and the sends happen. Outside the timed region the network delivers and the
// clients apply what arrived and answer (with their acknowledgements), so
// queues stay flat and the clients stay in step with the server.
//
// Rows: clients x actors x percent changing x percent of unreliable packets
// lost. References timed in the same frame: every actor's ten values compared
// with memcmp against a shadow copy (copied where they differ), and a memcpy
// of as many bytes as the server sent that frame.
//
// Counters: frame_us (the pass), bytes_per_frame (what the server connections
// sent), memcmp_us, memcpy_us (of the bytes sent), pass_per_memcpy,
// allocs_per_frame (heap allocations by the pass, the transport's own queue
// not counted), and ns_per_property: the pass over every replicated property
// of the bench actors (ten each and the actor's own six); with nothing
// changing, the cost of looking at one.

#include "BenchAllocations.h"
#include "BenchNetSession.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/PlayWorld.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/WorldSettings.h"
#include "Logging/LogMacros.h"
#include "Net/InProcessNetwork.h"
#include "UObject/Registration.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Ten replicated values side by side, so they form one block for the reference.
class ANetBenchActor : public AActor
{
	DECLARE_CLASS_BODY(ANetBenchActor, AActor)
public:
	ANetBenchActor()
	{
		bReplicates = true;
		SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
	}

	int32 I0 = 0;
	int32 I1 = 0;
	int32 I2 = 0;
	int32 I3 = 0;
	int32 I4 = 0;
	float F0 = 0.f;
	float F1 = 0.f;
	float F2 = 0.f;
	float F3 = 0.f;
	float F4 = 0.f;

	const uint8* Block() const { return reinterpret_cast<const uint8*>(&I0); }
	static constexpr size_t BlockSize = 5 * sizeof(int32) + 5 * sizeof(float);
	// Its replicated properties, with those of AActor.
	static constexpr int32 NumReplicated = 10 + 6;

	void Change(int32 Frame)
	{
		I0 = Frame;
		I1 = Frame + 1;
		I2 = Frame + 2;
		I3 = Frame + 3;
		I4 = Frame + 4;
		F0 = float(Frame) * 0.5f;
		F1 = float(Frame) * 0.25f;
		F2 = float(Frame) + 0.125f;
		F3 = float(Frame) - 0.5f;
		F4 = -float(Frame);
	}
};
static_assert(offsetof(ANetBenchActor, F4) + sizeof(float) - offsetof(ANetBenchActor, I0) == ANetBenchActor::BlockSize);

IMPLEMENT_QLX_CLASS(ANetBenchActor, TEXT("/Script/NetBench"), CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(I0)).Replicated();
	Builder.Property(QLX_MEMBER(I1)).Replicated();
	Builder.Property(QLX_MEMBER(I2)).Replicated();
	Builder.Property(QLX_MEMBER(I3)).Replicated();
	Builder.Property(QLX_MEMBER(I4)).Replicated();
	Builder.Property(QLX_MEMBER(F0)).Replicated();
	Builder.Property(QLX_MEMBER(F1)).Replicated();
	Builder.Property(QLX_MEMBER(F2)).Replicated();
	Builder.Property(QLX_MEMBER(F3)).Replicated();
	Builder.Property(QLX_MEMBER(F4)).Replicated();
}

using QLXBench::GAllocations;
using QLXBench::GCountAllocations;

namespace
{
	using QLXBench::FrameSeconds;

	struct FRow
	{
		int32 Clients = 64;
		int32 Actors = 500;
		int32 ChangePercent = 5;
		int32 LossPercent = 0;
		// Rows of the same clients and actors share a fixture.
		bool SameWorlds(const FRow& Other) const { return Clients == Other.Clients && Actors == Other.Actors; }
		int32 Changed() const { return Actors * ChangePercent / 100; }
	};

	// The server's transport, with allocation counting paused while the in-process network queues a packet.
	class FUncountedSendTransport : public INetTransport
	{
	public:
		explicit FUncountedSendTransport(std::unique_ptr<INetTransport> InInner) : Inner(MoveTemp(InInner)) {}
		bool Listen(int32 Port, FString& OutError) override { return Inner->Listen(Port, OutError); }
		FNetPeerId Connect(const FString& Address, FString& OutError) override { return Inner->Connect(Address, OutError); }
		bool Send(FNetPeerId Peer, ENetChannelKind Channel, const uint8* Data, int32 Num) override
		{
			const bool bWas = GCountAllocations.exchange(false);
			const bool bSent = Inner->Send(Peer, Channel, Data, Num);
			GCountAllocations.store(bWas);
			return bSent;
		}
		void Flush() override { Inner->Flush(); }
		void Poll(TArray<FNetTransportEvent>& OutEvents) override { Inner->Poll(OutEvents); }
		void Disconnect(FNetPeerId Peer) override { Inner->Disconnect(Peer); }
		FString GetRemoteAddress(FNetPeerId Peer, bool bAppendPort) const override { return Inner->GetRemoteAddress(Peer, bAppendPort); }
		int32 GetLocalPort() const override { return Inner->GetLocalPort(); }

	private:
		std::unique_ptr<INetTransport> Inner;
	};

	QLXBench::FNetSession::FOptions SessionOptions(const FRow& Row)
	{
		QLXBench::FNetSession::FOptions Options;
		Options.NumClients = Row.Clients;
		Options.WrapServerTransport = [](std::unique_ptr<INetTransport> Inner) -> std::unique_ptr<INetTransport> {
			return std::make_unique<FUncountedSendTransport>(MoveTemp(Inner));
		};
		return Options;
	}

	struct FFixture : QLXBench::FNetSession
	{
		FRow Row;
		std::vector<ANetBenchActor*> Actors;

		explicit FFixture(const FRow& InRow) : FNetSession(SessionOptions(InRow)), Row(InRow)
		{
			if (!IsReady()) return;
			for (int32 i = 0; i < Row.Actors; ++i)
			{
				ANetBenchActor* Actor = Server->GetWorld()->SpawnActor<ANetBenchActor>(ANetBenchActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
				Actor->Change(-1 - i);
				Actors.push_back(Actor);
			}
			if (!TickUntil([this] { return ClientsHaveActors(); }, 600)) Error = TEXT("the actors did not reach the clients");
			// Opens acknowledged: updates travel unreliably from here.
			TickFrames(10);
		}

		void SetLoss(int32 LossPercent)
		{
			FInProcessNetwork::FSettings Settings;
			Settings.UnreliableLoss = float(LossPercent) / 100.f;
			Settings.Seed = 5;
			SetNetSettings(Settings);
		}

		bool ClientsHaveActors() const
		{
			for (const auto& Client : Clients)
				for (const ANetBenchActor* Actor : Actors)
				{
					const ANetBenchActor* Copy = FindClientCopy(*Client, Actor);
					if (!Copy || std::memcmp(Copy->Block(), Actor->Block(), ANetBenchActor::BlockSize) != 0) return false;
				}
			return true;
		}
	};

	// One fixture at a time, kept while consecutive rows share it.
	FFixture* Fixture = nullptr;

	FFixture* GetFixture(benchmark::State& State, const FRow& Row)
	{
		if (Fixture && !Fixture->Row.SameWorlds(Row))
		{
			delete Fixture;
			Fixture = nullptr;
		}
		if (!Fixture) Fixture = new FFixture(Row);
		Fixture->Row = Row;
		if (!Fixture->Error.IsEmpty()) State.SkipWithError(Fixture->Error.ToUtf8().c_str());
		if (Fixture->Error.IsEmpty()) Fixture->SetLoss(Row.LossPercent);
		return Fixture->Error.IsEmpty() ? Fixture : nullptr;
	}

	using FClock = std::chrono::steady_clock;

	double Seconds(FClock::time_point Start, FClock::time_point End) { return std::chrono::duration<double>(End - Start).count(); }

	// The reference pass: compare every block with its shadow, copy on difference.
	int32 MemcmpPass(const std::vector<ANetBenchActor*>& Actors, std::vector<uint8>& Shadows)
	{
		int32 Changed = 0;
		for (size_t i = 0; i < Actors.size(); ++i)
		{
			uint8* Shadow = Shadows.data() + i * ANetBenchActor::BlockSize;
			const uint8* Live = Actors[i]->Block();
			if (std::memcmp(Shadow, Live, ANetBenchActor::BlockSize) == 0) continue;
			std::memcpy(Shadow, Live, ANetBenchActor::BlockSize);
			++Changed;
		}
		return Changed;
	}

	// The memcmp reference alone, on 500 actors and the same changes.
	void BM_MemcmpReference(benchmark::State& State)
	{
		FRow Row;
		FFixture* F = GetFixture(State, Row);
		if (!F) return;
		const int32 NumActors = Row.Actors;
		const int32 ChangedPerFrame = Row.Changed();
		std::vector<uint8> Shadows(F->Actors.size() * ANetBenchActor::BlockSize);
		MemcmpPass(F->Actors, Shadows);
		int32 Frame = 1 << 20;
		for (auto _ : State)
		{
			State.PauseTiming();
			++Frame;
			const int32 First = (Frame * ChangedPerFrame) % NumActors;
			for (int32 i = 0; i < ChangedPerFrame; ++i) F->Actors[(First + i) % NumActors]->Change(Frame);
			State.ResumeTiming();
			benchmark::DoNotOptimize(MemcmpPass(F->Actors, Shadows));
		}
	}
	BENCHMARK(BM_MemcmpReference)->Unit(benchmark::kMicrosecond);

	void BM_ServerReplicationPass(benchmark::State& State)
	{
		FRow Row;
		Row.Clients = int32(State.range(0));
		Row.Actors = int32(State.range(1));
		Row.ChangePercent = int32(State.range(2));
		Row.LossPercent = int32(State.range(3));
		FFixture* F = GetFixture(State, Row);
		if (!F) return;
		const int32 NumActors = Row.Actors;
		const int32 ChangedPerFrame = Row.Changed();
		std::vector<uint8> Shadows(F->Actors.size() * ANetBenchActor::BlockSize);
		MemcmpPass(F->Actors, Shadows);
		// One frame so that nothing from before is pending.
		F->ServerDriver->TickFlush(FrameSeconds);
		F->Drain();

		static int32 Frame = 0;
		std::vector<uint8> CopyFrom(1 << 20, 1);
		std::vector<uint8> CopyTo(1 << 20);
		double PassSeconds = 0.0;
		double MemcmpSeconds = 0.0;
		double MemcpySeconds = 0.0;
		int64 Bytes = 0;
		int64 Frames = 0;
		int64 Allocs = 0;
		for (auto _ : State)
		{
			++Frame;
			const int32 First = NumActors > 0 ? (Frame * ChangedPerFrame) % NumActors : 0;
			for (int32 i = 0; i < ChangedPerFrame; ++i) F->Actors[(First + i) % NumActors]->Change(Frame);

			const auto RefStart = FClock::now();
			const int32 Changed = MemcmpPass(F->Actors, Shadows);
			const auto RefEnd = FClock::now();
			benchmark::DoNotOptimize(Changed);

			const int64 BytesBefore = F->ServerBytesSent();
			const int64 AllocsBefore = GAllocations.load();
			GCountAllocations.store(true);
			const auto Start = FClock::now();
			F->ServerDriver->TickFlush(FrameSeconds);
			const auto End = FClock::now();
			GCountAllocations.store(false);
			Allocs += GAllocations.load() - AllocsBefore;
			const int64 Sent = F->ServerBytesSent() - BytesBefore;
			Bytes += Sent;

			// The same number of bytes, copied once.
			if (size_t(Sent) > CopyFrom.size())
			{
				CopyFrom.resize(size_t(Sent), 1);
				CopyTo.resize(size_t(Sent));
			}
			const auto CopyStart = FClock::now();
			std::memcpy(CopyTo.data(), CopyFrom.data(), size_t(Sent));
			benchmark::ClobberMemory();
			const auto CopyEnd = FClock::now();

			State.SetIterationTime(Seconds(Start, End));
			PassSeconds += Seconds(Start, End);
			MemcmpSeconds += Seconds(RefStart, RefEnd);
			MemcpySeconds += Seconds(CopyStart, CopyEnd);
			++Frames;
			F->Drain();
		}
		if (Frames == 0) return;
		// Without loss, the last frame's values reached every client; with it, after a few quiet frames.
		for (int32 i = 0; Row.LossPercent > 0 && i < 120; ++i)
		{
			F->ServerDriver->TickFlush(FrameSeconds);
			F->Drain();
		}
		for (const auto& Client : F->Clients)
			for (int32 i = 0; i < ChangedPerFrame; ++i)
			{
				const ANetBenchActor* Actor = F->Actors[((Frame * ChangedPerFrame) % NumActors + i) % NumActors];
				const ANetBenchActor* Copy = F->FindClientCopy(*Client, Actor);
				if (!Copy || std::memcmp(Copy->Block(), Actor->Block(), ANetBenchActor::BlockSize) != 0)
				{
					State.SkipWithError("a client's copy differs from the server's actor");
					return;
				}
			}
		State.counters["frame_us"] = benchmark::Counter(PassSeconds * 1e6 / double(Frames));
		State.counters["bytes_per_frame"] = benchmark::Counter(double(Bytes) / double(Frames));
		State.counters["memcmp_us"] = benchmark::Counter(MemcmpSeconds * 1e6 / double(Frames));
		State.counters["memcpy_us"] = benchmark::Counter(MemcpySeconds * 1e6 / double(Frames));
		State.counters["pass_per_memcpy"] = benchmark::Counter(MemcpySeconds > 0.0 ? PassSeconds / MemcpySeconds : 0.0);
		State.counters["allocs_per_frame"] = benchmark::Counter(double(Allocs) / double(Frames));
		State.counters["ns_per_property"] = benchmark::Counter(PassSeconds * 1e9 / double(Frames) / double(NumActors * ANetBenchActor::NumReplicated));
	}
	// Clients, actors, percent changing each frame, percent of unreliable packets lost.
	BENCHMARK(BM_ServerReplicationPass)
		->ArgNames({"clients", "actors", "changing", "loss"})
		->Args({16, 500, 5, 0})
		->Args({16, 500, 0, 0})
		->Args({64, 500, 5, 0})
		->Args({64, 500, 0, 0})
		->Args({64, 500, 5, 5})
		->Args({64, 8000, 5, 0})
		->Args({64, 8000, 0, 0})
		->Args({256, 500, 5, 0})
		->Args({256, 500, 0, 0})
		->UseManualTime()
		->Unit(benchmark::kMicrosecond)
		->MinTime(1.0);


}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	QLXBench::StartEngine();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	// The last fixture is left to the process's end: collecting hundreds of client worlds takes long.
	std::fflush(nullptr);
	std::_Exit(0);
}
