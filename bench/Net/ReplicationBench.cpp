// The server's replication pass against a plain memcmp of the same property blocks.
//
// A dedicated server with 64 joined clients over the in-process network (with
// each player's controller, player state and pawn) and 500 replicated actors
// of ten int32/float properties each (COND_None). Each frame changes all ten
// properties of 25 actors (5%, a window that moves through the actors), then
// times the server's send step, TickFlush, where the diff, the writing and the
// sends happen. Outside the timed region the network delivers and the clients
// apply what arrived and answer, so queues stay flat and the clients stay in
// step with the server.
//
// The reference, timed in the same frame: each of the 500 actors' ten values
// compared with memcmp against a shadow copy, copied where they differ.
//
// Counters: frame_us (the replication pass), bytes_per_frame (what the server
// connections sent), memcmp_us and pass_per_memcmp (the pass over the reference).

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

namespace
{
	constexpr int32 NumClients = 64;
	constexpr int32 NumActors = 500;
	constexpr int32 ChangedPerFrame = NumActors / 20;
	constexpr float FrameSeconds = 1.f / 60.f;

	// A world with its context and game instance, as the engine runs one.
	std::unique_ptr<FPlayWorld> MakeBenchWorld(ENetMode NetMode, UClass* GameModeClass)
	{
		FPlayWorld::FOptions Options;
		Options.NetMode = NetMode;
		Options.GameModeClass = GameModeClass;
		Options.URL = FString::Printf(TEXT("BenchMap?MaxPlayers=%d"), NumClients);
		return std::make_unique<FPlayWorld>(Options);
	}

	struct FClient
	{
		std::unique_ptr<FPlayWorld> World;
		UNetDriver* Driver = nullptr;
		bool bJoined = false;
	};

	struct FFixture
	{
		std::unique_ptr<FInProcessNetwork> Net;
		std::unique_ptr<FPlayWorld> Server;
		UNetDriver* ServerDriver = nullptr;
		std::vector<std::unique_ptr<FClient>> Clients;
		std::vector<ANetBenchActor*> Actors;
		FString Error;

		FFixture()
		{
			Net = std::make_unique<FInProcessNetwork>();
			Server = MakeBenchWorld(NM_DedicatedServer, AGameModeBase::StaticClass());
			ServerDriver = NewObject<UNetDriver>(Server->GetWorld());
			if (!ServerDriver->InitListen(Server->GetWorld(), Net->CreateServerTransport(), 0, Error)) return;
			const FString Address = FString::Printf(TEXT("127.0.0.1:%d"), ServerDriver->GetTransport()->GetLocalPort());
			for (int32 i = 0; i < NumClients; ++i)
			{
				auto Client = std::make_unique<FClient>();
				Client->World = MakeBenchWorld(NM_Client, nullptr);
				Client->Driver = NewObject<UNetDriver>(Client->World->GetWorld());
				FClient* Raw = Client.get();
				Client->Driver->OnJoined.AddLambda([Raw](UNetDriver*) { Raw->bJoined = true; });
				if (!Client->Driver->InitConnect(Client->World->GetWorld(), Net->CreateClientTransport(), Address,
												 FString::Printf(TEXT("?Name=Bench%d"), i), FUniqueNetIdRepl(), Error))
					return;
				Clients.push_back(MoveTemp(Client));
			}
			for (int32 Frame = 0; Frame < 300 && !AllJoined(); ++Frame) EngineFrame();
			if (!AllJoined())
			{
				Error = TEXT("the clients did not join");
				return;
			}
			for (int32 i = 0; i < NumActors; ++i)
			{
				ANetBenchActor* Actor = Server->GetWorld()->SpawnActor<ANetBenchActor>(ANetBenchActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
				Actor->Change(-1 - i);
				Actors.push_back(Actor);
			}
			for (int32 Frame = 0; Frame < 300 && !ClientsHaveActors(); ++Frame) EngineFrame();
			if (!ClientsHaveActors()) Error = TEXT("the actors did not reach the clients");
		}

		~FFixture()
		{
			for (auto& Client : Clients)
			{
				Client->Driver->Shutdown();
				Client->World.reset();
			}
			Clients.clear();
			ServerDriver->Shutdown();
			Server.reset();
			Net.reset();
			CollectGarbage();
		}

		void EngineFrame()
		{
			Net->Tick(FrameSeconds);
			GEngine->Tick(FrameSeconds);
		}

		bool AllJoined() const
		{
			for (const auto& Client : Clients)
				if (!Client->bJoined) return false;
			return int32(ServerDriver->ClientConnections.Num()) == NumClients;
		}

		ANetBenchActor* ClientCopy(const FClient& Client, const ANetBenchActor* Actor) const
		{
			return Cast<ANetBenchActor>(Client.Driver->GetObjectFromNetGUID(ServerDriver->GetNetGUID(Actor)));
		}

		bool ClientsHaveActors() const
		{
			for (const auto& Client : Clients)
				for (const ANetBenchActor* Actor : Actors)
				{
					const ANetBenchActor* Copy = ClientCopy(*Client, Actor);
					if (!Copy || std::memcmp(Copy->Block(), Actor->Block(), ANetBenchActor::BlockSize) != 0) return false;
				}
			return true;
		}

		int64 BytesSent() const
		{
			int64 Sum = 0;
			for (const UNetConnection* Connection : ServerDriver->ClientConnections) Sum += Connection->TotalBytesSent;
			return Sum;
		}

		// What a frame does besides the server's send: deliver, receive, answer.
		void Drain()
		{
			Net->Tick(FrameSeconds);
			for (const auto& Client : Clients)
			{
				Client->Driver->TickDispatch(FrameSeconds);
				Client->Driver->TickFlush(FrameSeconds);
			}
			ServerDriver->TickDispatch(FrameSeconds);
		}
	};

	FFixture* Fixture = nullptr;

	FFixture* GetFixture(benchmark::State& State)
	{
		if (!Fixture) Fixture = new FFixture();
		if (!Fixture->Error.IsEmpty()) State.SkipWithError(Fixture->Error.ToUtf8().c_str());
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

	void BM_ServerReplicationPass(benchmark::State& State)
	{
		FFixture* F = GetFixture(State);
		if (!F) return;
		std::vector<uint8> Shadows(F->Actors.size() * ANetBenchActor::BlockSize);
		MemcmpPass(F->Actors, Shadows);
		// One frame so that nothing from before is pending.
		F->ServerDriver->TickFlush(FrameSeconds);
		F->Drain();

		static int32 Frame = 0;
		double PassSeconds = 0.0;
		double MemcmpSeconds = 0.0;
		int64 Bytes = 0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			++Frame;
			const int32 First = (Frame * ChangedPerFrame) % NumActors;
			for (int32 i = 0; i < ChangedPerFrame; ++i) F->Actors[(First + i) % NumActors]->Change(Frame);

			const auto RefStart = FClock::now();
			const int32 Changed = MemcmpPass(F->Actors, Shadows);
			const auto RefEnd = FClock::now();
			benchmark::DoNotOptimize(Changed);

			const int64 BytesBefore = F->BytesSent();
			const auto Start = FClock::now();
			F->ServerDriver->TickFlush(FrameSeconds);
			const auto End = FClock::now();
			Bytes += F->BytesSent() - BytesBefore;

			State.SetIterationTime(Seconds(Start, End));
			PassSeconds += Seconds(Start, End);
			MemcmpSeconds += Seconds(RefStart, RefEnd);
			++Frames;
			F->Drain();
		}
		if (Frames == 0) return;
		// The last frame's values reached every client.
		for (const auto& Client : F->Clients)
			for (int32 i = 0; i < ChangedPerFrame; ++i)
			{
				const ANetBenchActor* Actor = F->Actors[((Frame * ChangedPerFrame) % NumActors + i) % NumActors];
				const ANetBenchActor* Copy = F->ClientCopy(*Client, Actor);
				if (!Copy || std::memcmp(Copy->Block(), Actor->Block(), ANetBenchActor::BlockSize) != 0)
				{
					State.SkipWithError("a client's copy differs from the server's actor");
					return;
				}
			}
		State.counters["frame_us"] = benchmark::Counter(PassSeconds * 1e6 / double(Frames));
		State.counters["bytes_per_frame"] = benchmark::Counter(double(Bytes) / double(Frames));
		State.counters["memcmp_us"] = benchmark::Counter(MemcmpSeconds * 1e6 / double(Frames));
		State.counters["pass_per_memcmp"] = benchmark::Counter(MemcmpSeconds > 0.0 ? PassSeconds / MemcmpSeconds : 0.0);
	}
	BENCHMARK(BM_ServerReplicationPass)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

	// The reference alone, on the same actors and the same changes.
	void BM_MemcmpReference(benchmark::State& State)
	{
		FFixture* F = GetFixture(State);
		if (!F) return;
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
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	// The joins log a line each; only problems are of interest here.
	for (FLogCategoryBase* Category : QLX::Log::AllCategories()) Category->SetVerbosity(ELogVerbosity::Warning);
	ProcessNewlyLoadedUObjects();
	GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("BenchEngine")));
	GEngine->AddToRoot();
	GEngine->Init();
	benchmark::RunSpecifiedBenchmarks();
	delete Fixture;
	Fixture = nullptr;
	benchmark::Shutdown();
	return 0;
}
