// The ability system on a dedicated server with 64 joined clients over the
// in-process network, each with its pawn.
//
// BM_ActivateByInput: every pawn's ability system takes an input press and
// release of the slot that holds a server-only ability (instanced per actor,
// ending in its own activation); the loop does this for all 64, so
// items_per_second is activations per second. Beside it BM_VirtualCallReference
// makes 64 plain virtual calls per iteration through base pointers.
//
// BM_QuietFrame: whole engine frames in which nothing changes, once with
// pawns that carry an ability system (one attribute set, four granted
// abilities) and once with plain pawns; bytes_per_frame is what the server's
// connections sent, so the difference is what 64 ability systems add.
//
// allocs_per_* counts operator new calls inside the timed loop.

#include "Abilities/GameplayAbility.h"
#include "AbilitySystemComponent.h"
#include "AbilitySystemInterface.h"
#include "AttributeSet.h"
#include "Engine/Engine.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/PlayWorld.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Logging/LogMacros.h"
#include "Net/InProcessNetwork.h"
#include "UObject/Registration.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
	std::atomic<int64> GAllocations{0};
}

// Counted allocation: the replacements keep malloc and free paired.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t Size)
{
	GAllocations.fetch_add(1, std::memory_order_relaxed);
	if (void* P = std::malloc(Size ? Size : 1)) return P;
	throw std::bad_alloc();
}
void* operator new[](std::size_t Size)
{
	return operator new(Size);
}
void operator delete(void* P) noexcept
{
	std::free(P);
}
void operator delete[](void* P) noexcept
{
	std::free(P);
}
void operator delete(void* P, std::size_t) noexcept
{
	std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept
{
	std::free(P);
}

#define BENCH_PACKAGE TEXT("/Script/AbilityBench")

class UBenchAbility : public UGameplayAbility
{
	DECLARE_CLASS_BODY(UBenchAbility, UGameplayAbility)
public:
	UBenchAbility()
	{
		InstancingPolicy = EGameplayAbilityInstancingPolicy::InstancedPerActor;
		NetExecutionPolicy = EGameplayAbilityNetExecutionPolicy::ServerOnly;
	}
	void ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
						 const FGameplayAbilityActivationInfo ActivationInfo) override
	{
		++Activations;
		EndAbility(Handle, ActorInfo, ActivationInfo, true, false);
	}
	static inline int64 Activations = 0;
};
IMPLEMENT_QLX_CLASS(UBenchAbility, BENCH_PACKAGE, CLASS_None, nullptr) {}

class UBenchAttributeSet : public UAttributeSet
{
	DECLARE_CLASS_BODY(UBenchAttributeSet, UAttributeSet)
public:
	UBenchAttributeSet() = default;
	FGameplayAttributeData Health = 100.f;
	FGameplayAttributeData Energy = 50.f;
	void OnRep_Health(const FGameplayAttributeData& Previous) { GAMEPLAYATTRIBUTE_REPNOTIFY(UBenchAttributeSet, Health, Previous); }
	void OnRep_Energy(const FGameplayAttributeData& Previous) { GAMEPLAYATTRIBUTE_REPNOTIFY(UBenchAttributeSet, Energy, Previous); }
};
IMPLEMENT_QLX_CLASS(UBenchAttributeSet, BENCH_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Health)).RepNotify(TEXT("OnRep_Health"));
	Builder.Property(QLX_MEMBER(Energy)).RepNotify(TEXT("OnRep_Energy"));
	QLX_FUNCTION(OnRep_Health, FUNC_None, {TEXT("Previous")});
	QLX_FUNCTION(OnRep_Energy, FUNC_None, {TEXT("Previous")});
}

class ABenchAbilityPawn : public APawn, public IAbilitySystemInterface
{
	DECLARE_CLASS_BODY(ABenchAbilityPawn, APawn)
public:
	ABenchAbilityPawn()
	{
		AbilitySystem = CreateDefaultSubobject<UAbilitySystemComponent>(TEXT("AbilitySystem"));
		AbilitySystem->SetIsReplicated(true);
	}
	UAbilitySystemComponent* GetAbilitySystemComponent() const override { return AbilitySystem; }
	UAbilitySystemComponent* AbilitySystem = nullptr;
};
IMPLEMENT_QLX_CLASS(ABenchAbilityPawn, BENCH_PACKAGE, CLASS_None, nullptr)
{
	Builder.Interface<IAbilitySystemInterface>();
	Builder.Property(QLX_MEMBER(AbilitySystem), CPF_ExportObject);
}

class ABenchAbilityGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(ABenchAbilityGameMode, AGameModeBase)
public:
	ABenchAbilityGameMode() { DefaultPawnClass = ABenchAbilityPawn::StaticClass(); }
};
IMPLEMENT_QLX_CLASS(ABenchAbilityGameMode, BENCH_PACKAGE, CLASS_None, nullptr) {}

class ABenchPlainPawn : public APawn
{
	DECLARE_CLASS_BODY(ABenchPlainPawn, APawn)
public:
	ABenchPlainPawn() = default;
};
IMPLEMENT_QLX_CLASS(ABenchPlainPawn, BENCH_PACKAGE, CLASS_None, nullptr) {}

class ABenchPlainGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(ABenchPlainGameMode, AGameModeBase)
public:
	ABenchPlainGameMode() { DefaultPawnClass = ABenchPlainPawn::StaticClass(); }
};
IMPLEMENT_QLX_CLASS(ABenchPlainGameMode, BENCH_PACKAGE, CLASS_None, nullptr) {}

namespace
{
	constexpr int32 NumClients = 64;
	constexpr int32 FireInput = 3;
	constexpr float FrameSeconds = 1.f / 60.f;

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
		bool bAbilities = false;
		std::unique_ptr<FInProcessNetwork> Net;
		std::unique_ptr<FPlayWorld> Server;
		UNetDriver* ServerDriver = nullptr;
		std::vector<std::unique_ptr<FClient>> Clients;
		std::vector<UAbilitySystemComponent*> Systems;
		FString Error;

		explicit FFixture(bool bInAbilities) : bAbilities(bInAbilities)
		{
			Net = std::make_unique<FInProcessNetwork>();
			Server = MakeBenchWorld(NM_DedicatedServer, bAbilities ? ABenchAbilityGameMode::StaticClass() : ABenchPlainGameMode::StaticClass());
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
			for (UNetConnection* Connection : ServerDriver->ClientConnections)
			{
				APawn* Pawn = Connection->PlayerController ? Connection->PlayerController->GetPawn() : nullptr;
				if (!bAbilities || !Pawn) continue;
				UAbilitySystemComponent* ASC = GetAbilitySystemComponentFromActor(Pawn);
				ASC->InitStats(UBenchAttributeSet::StaticClass(), nullptr);
				for (int32 Input = FireInput; Input < FireInput + 4; ++Input)
					ASC->GiveAbility(FGameplayAbilitySpec(UBenchAbility::StaticClass(), 1, Input, Pawn));
				Systems.push_back(ASC);
			}
			if (bAbilities && int32(Systems.size()) != NumClients) Error = TEXT("not every player has a pawn");
			// Everything granted reaches its owner; then nothing is left to send.
			for (int32 Frame = 0; Frame < 60; ++Frame) EngineFrame();
		}

		~FFixture()
		{
			for (auto& Client : Clients)
			{
				Client->Driver->Shutdown();
				Client->World.reset();
			}
			Clients.clear();
			if (ServerDriver) ServerDriver->Shutdown();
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

		int64 BytesSent() const
		{
			int64 Sum = 0;
			for (const UNetConnection* Connection : ServerDriver->ClientConnections) Sum += Connection->TotalBytesSent;
			return Sum;
		}
	};

	// One fixture at a time: every world ticks in every engine frame.
	std::unique_ptr<FFixture> Fixture;

	FFixture* GetFixture(benchmark::State& State, bool bAbilities)
	{
		if (!Fixture || Fixture->bAbilities != bAbilities)
		{
			Fixture.reset();
			Fixture = std::make_unique<FFixture>(bAbilities);
		}
		if (!Fixture->Error.IsEmpty()) State.SkipWithError(Fixture->Error.ToUtf8().c_str());
		return Fixture->Error.IsEmpty() ? Fixture.get() : nullptr;
	}

	void BM_ActivateByInput(benchmark::State& State)
	{
		FFixture* F = GetFixture(State, true);
		if (!F) return;
		const int64 Before = UBenchAbility::Activations;
		const int64 AllocsBefore = GAllocations.load();
		for (auto _ : State)
		{
			for (UAbilitySystemComponent* ASC : F->Systems)
			{
				ASC->AbilityLocalInputPressed(FireInput);
				ASC->AbilityLocalInputReleased(FireInput);
			}
		}
		const int64 Allocs = GAllocations.load() - AllocsBefore;
		const int64 Ran = UBenchAbility::Activations - Before;
		const int64 Expected = int64(State.iterations()) * NumClients;
		if (Ran != Expected)
		{
			State.SkipWithError("not every press activated its ability");
			return;
		}
		State.SetItemsProcessed(Ran);
		State.counters["allocs_per_activation"] = benchmark::Counter(Ran ? double(Allocs) / double(Ran) : 0.0);
	}
	BENCHMARK(BM_ActivateByInput)->Unit(benchmark::kMicrosecond);

	struct FCallee
	{
		virtual ~FCallee() = default;
		virtual void Activate() = 0;
	};
	struct FCounter final : FCallee
	{
		int64 Count = 0;
		void Activate() override { ++Count; }
	};

	void BM_VirtualCallReference(benchmark::State& State)
	{
		std::vector<std::unique_ptr<FCounter>> Objects;
		std::vector<FCallee*> Targets;
		for (int32 i = 0; i < NumClients; ++i)
		{
			Objects.push_back(std::make_unique<FCounter>());
			Targets.push_back(Objects.back().get());
		}
		for (auto _ : State)
		{
			for (FCallee* Target : Targets)
			{
				benchmark::DoNotOptimize(Target);
				Target->Activate();
			}
			benchmark::ClobberMemory();
		}
		State.SetItemsProcessed(int64(State.iterations()) * NumClients);
	}
	BENCHMARK(BM_VirtualCallReference)->Unit(benchmark::kMicrosecond);

	void BM_QuietFrame(benchmark::State& State)
	{
		const bool bAbilities = State.range(0) != 0;
		FFixture* F = GetFixture(State, bAbilities);
		if (!F) return;
		const int64 BytesBefore = F->BytesSent();
		const int64 AllocsBefore = GAllocations.load();
		int64 Frames = 0;
		for (auto _ : State)
		{
			F->EngineFrame();
			++Frames;
		}
		const int64 Allocs = GAllocations.load() - AllocsBefore;
		const int64 Bytes = F->BytesSent() - BytesBefore;
		State.SetLabel(bAbilities ? "64 pawns with ability systems" : "64 plain pawns");
		State.counters["bytes_per_frame"] = benchmark::Counter(Frames ? double(Bytes) / double(Frames) : 0.0);
		State.counters["allocs_per_frame"] = benchmark::Counter(Frames ? double(Allocs) / double(Frames) : 0.0);
	}
	// The same number of frames for both, so keep-alives and the rest of the frame send alike.
	BENCHMARK(BM_QuietFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(3000);
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	for (FLogCategoryBase* Category : QLX::Log::AllCategories()) Category->SetVerbosity(ELogVerbosity::Warning);
	ProcessNewlyLoadedUObjects();
	GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("BenchEngine")));
	GEngine->AddToRoot();
	GEngine->Init();
	benchmark::RunSpecifiedBenchmarks();
	Fixture.reset();
	benchmark::Shutdown();
	return 0;
}
