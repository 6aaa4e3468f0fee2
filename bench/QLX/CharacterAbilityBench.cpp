// The game's characters' abilities on a dedicated server with 64 joined
// clients over the in-process network, each player with its AQLXCharacterBase.
// Every character grants its CharacterAbilities through InitCharacterAbilities,
// as the game does: four server-only abilities that end in their own
// activation, two with a slot (PUSH, PULL) and two without, each with its own
// input action, and the player attribute set from a data table. The owning
// clients set theirs up too.
//
// BM_ActivateByBoundAction: each server character gets an Enhanced input
// component built through SetupPlayerInputComponent, and the loop runs the
// handlers the character bound to an action's Started and Completed, as the
// player input does for a press and release: /slot:1 the PUSH action (a press
// of its slot on the ability system), /slot:0 an ability without a slot (a
// press of its own spec through the character). All 64 per iteration, so
// items_per_second is activations per second.
// BM_ActivateBySlotPress: the ability system's own slot press of PUSH on the
// same characters, without the input binding.
// BM_ActivateFromOwningClients: the owning clients press the PUSH action and
// their requests reach the server in the next engine frame (all 65 worlds
// tick), 64 activations a frame.
// BM_VirtualCallReference: 64 plain virtual calls through base pointers.
//
// BM_QuietFrame: whole engine frames in which nothing changes, with the game's
// characters (ability systems, four specs, attribute set), with plain
// characters (ACharacter: the same without ability systems) and with plain
// pawns. bytes_per_frame is what the server's connections sent; on the two
// references, ability_systems_add is the characters' figure less theirs.
// BM_HealthChangeFrame: the same characters with every health changing each
// frame, to show that the quiet figure would see what ability systems send.
//
// allocs_per_* counts heap allocations (malloc and its kin) inside the timed loop.

#include "AttSet_Player.h"
#include "BenchAllocations.h"
#include "BenchNetSession.h"
#include "Characters/QLXCharacterBase.h"
#include "QLXGameplayAbility.h"
#include "ZantorInputAction.h"

#include "AbilitySystemComponent.h"
#include "AttributeSet.h"
#include "Engine/DataTable.h"
#include "EnhancedInputComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Logging/LogMacros.h"
#include "UObject/Registration.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#define BENCH_PACKAGE TEXT("/Script/CharacterAbilityBench")

// Server only, ends within its activation.
class UBenchCharacterAbility : public UQLXGameplayAbility
{
	DECLARE_CLASS_BODY(UBenchCharacterAbility, UQLXGameplayAbility)
public:
	UBenchCharacterAbility() { NetExecutionPolicy = EGameplayAbilityNetExecutionPolicy::ServerOnly; }
	void ActivateAbility(const FGameplayAbilitySpecHandle Handle, const FGameplayAbilityActorInfo* ActorInfo,
						 const FGameplayAbilityActivationInfo ActivationInfo) override
	{
		++Activations;
		EndAbility(Handle, ActorInfo, ActivationInfo, true, false);
	}
	static inline int64 Activations = 0;
};
IMPLEMENT_QLX_CLASS(UBenchCharacterAbility, BENCH_PACKAGE, CLASS_None, nullptr) {}

class UBenchPushAbility : public UBenchCharacterAbility
{
	DECLARE_CLASS_BODY(UBenchPushAbility, UBenchCharacterAbility)
public:
	UBenchPushAbility() { AbilityInputID = EQLXAbilityInputID::PUSH; }
};
IMPLEMENT_QLX_CLASS(UBenchPushAbility, BENCH_PACKAGE, CLASS_None, nullptr) {}

class UBenchPullAbility : public UBenchCharacterAbility
{
	DECLARE_CLASS_BODY(UBenchPullAbility, UBenchCharacterAbility)
public:
	UBenchPullAbility() { AbilityInputID = EQLXAbilityInputID::PULL; }
};
IMPLEMENT_QLX_CLASS(UBenchPullAbility, BENCH_PACKAGE, CLASS_None, nullptr) {}

// Without a slot (input id None).
class UBenchFreeAbility : public UBenchCharacterAbility
{
	DECLARE_CLASS_BODY(UBenchFreeAbility, UBenchCharacterAbility)
public:
	UBenchFreeAbility() = default;
};
IMPLEMENT_QLX_CLASS(UBenchFreeAbility, BENCH_PACKAGE, CLASS_None, nullptr) {}

class UBenchOtherFreeAbility : public UBenchCharacterAbility
{
	DECLARE_CLASS_BODY(UBenchOtherFreeAbility, UBenchCharacterAbility)
public:
	UBenchOtherFreeAbility() = default;
};
IMPLEMENT_QLX_CLASS(UBenchOtherFreeAbility, BENCH_PACKAGE, CLASS_None, nullptr) {}

// The game's character base with its list authored, as content sets it.
class ABenchCharacter : public AQLXCharacterBase
{
	DECLARE_CLASS_BODY(ABenchCharacter, AQLXCharacterBase)
public:
	ABenchCharacter()
	{
		for (UClass* Class : {UBenchPushAbility::StaticClass(), UBenchPullAbility::StaticClass(), UBenchFreeAbility::StaticClass(),
							  UBenchOtherFreeAbility::StaticClass()})
		{
			FCharacterAbilityInfo Info;
			Info.AbilityClassRef = Class;
			CharacterAbilities.Add(Info);
		}
	}
};
IMPLEMENT_QLX_CLASS(ABenchCharacter, BENCH_PACKAGE, CLASS_None, nullptr) {}

class ABenchCharacterGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(ABenchCharacterGameMode, AGameModeBase)
public:
	ABenchCharacterGameMode() { DefaultPawnClass = ABenchCharacter::StaticClass(); }
};
IMPLEMENT_QLX_CLASS(ABenchCharacterGameMode, BENCH_PACKAGE, CLASS_None, nullptr) {}

class ABenchPlainCharacterGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(ABenchPlainCharacterGameMode, AGameModeBase)
public:
	ABenchPlainCharacterGameMode() { DefaultPawnClass = ACharacter::StaticClass(); }
};
IMPLEMENT_QLX_CLASS(ABenchPlainCharacterGameMode, BENCH_PACKAGE, CLASS_None, nullptr) {}

class ABenchPlainPawnGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(ABenchPlainPawnGameMode, AGameModeBase)
public:
	ABenchPlainPawnGameMode() { DefaultPawnClass = APawn::StaticClass(); }
};
IMPLEMENT_QLX_CLASS(ABenchPlainPawnGameMode, BENCH_PACKAGE, CLASS_None, nullptr) {}

namespace
{
	constexpr int32 NumClients = 64;
	constexpr int32 NumAbilities = 4;
	const int32 PushInput = static_cast<int32>(EQLXAbilityInputID::PUSH);

	enum class EPawns : int64
	{
		Characters = 0,
		PlainCharacters = 1,
		PlainPawns = 2,
	};

	UClass* GameModeOf(EPawns Pawns)
	{
		switch (Pawns)
		{
		case EPawns::Characters: return ABenchCharacterGameMode::StaticClass();
		case EPawns::PlainCharacters: return ABenchPlainCharacterGameMode::StaticClass();
		case EPawns::PlainPawns: break;
		}
		return ABenchPlainPawnGameMode::StaticClass();
	}

	const char* LabelOf(EPawns Pawns)
	{
		switch (Pawns)
		{
		case EPawns::Characters: return "64 characters with ability systems";
		case EPawns::PlainCharacters: return "64 plain characters";
		case EPawns::PlainPawns: break;
		}
		return "64 plain pawns";
	}

	UDataTable* AttributeTable = nullptr;

	// The table, and an input action on each ability class, made once.
	void MakeContent()
	{
		AttributeTable = NewObject<UDataTable>(GetTransientPackage(), FName(TEXT("BenchPlayerAttributes")));
		AttributeTable->AddToRoot();
		AttributeTable->SetRowStruct(FAttributeMetaData::StaticStruct());
		AttributeTable->CreateTableFromJSONString(TEXT(R"([
			{ "Name": "AttSet_Player.forcePower", "BaseValue": 50 },
			{ "Name": "AttSet_Player.maxForce", "BaseValue": 100 },
			{ "Name": "AttSet_Player.MaxAbilityPool", "BaseValue": 30 },
			{ "Name": "AttSet_Player.AbilityPool", "BaseValue": 10 },
			{ "Name": "AttSet_Player.PlayerHealth", "BaseValue": 75 }
		])"));
		for (UClass* Class : {UBenchPushAbility::StaticClass(), UBenchPullAbility::StaticClass(), UBenchFreeAbility::StaticClass(),
							  UBenchOtherFreeAbility::StaticClass()})
		{
			UZantorInputAction* Action = NewObject<UZantorInputAction>(GetTransientPackage(), FName(*(Class->GetName() + TEXT("_Action"))));
			Action->AddToRoot();
			Cast<UQLXGameplayAbility>(Class->GetDefaultObject())->InputAction = Action;
		}
	}

	UZantorInputAction* ActionOf(UClass* Class) { return Cast<UQLXGameplayAbility>(Class->GetDefaultObject())->InputAction; }

	// The handlers of one action's press and release on one input component.
	struct FBoundPress
	{
		UEnhancedInputComponent* Input = nullptr;
		int32 Started = INDEX_NONE;
		int32 Completed = INDEX_NONE;
	};

	FBoundPress FindPress(UEnhancedInputComponent* Input, const UInputAction* Action)
	{
		FBoundPress Press;
		Press.Input = Input;
		const TArray<FEnhancedInputActionEventBinding>& Bindings = Input->GetActionEventBindings();
		for (int32 i = 0; i < Bindings.Num(); ++i)
		{
			if (Bindings[i].GetAction() != Action) continue;
			if (Bindings[i].GetTriggerEvent() == ETriggerEvent::Started) Press.Started = i;
			if (Bindings[i].GetTriggerEvent() == ETriggerEvent::Completed) Press.Completed = i;
		}
		return Press;
	}

	struct FBench
	{
		EPawns Pawns;
		std::unique_ptr<QLXBench::FNetSession> Session;
		std::vector<ABenchCharacter*> Characters;
		std::vector<ABenchCharacter*> OwnerCopies;
		std::vector<FBoundPress> SlotPresses;
		std::vector<FBoundPress> SpecPresses;
		std::vector<FBoundPress> OwnerSlotPresses;
		FString Error;

		explicit FBench(EPawns InPawns) : Pawns(InPawns)
		{
			QLXBench::FNetSession::FOptions Options;
			Options.NumClients = NumClients;
			Options.GameModeClass = GameModeOf(Pawns);
			Options.MaxJoinFrames = 300;
			Session = std::make_unique<QLXBench::FNetSession>(Options);
			Error = Session->Error;
			if (Error.IsEmpty() && Pawns == EPawns::Characters) SetUpCharacters();
			// Everything granted reaches its owner; then nothing is left to send.
			if (Error.IsEmpty()) Session->TickFrames(60);
		}

		void SetUpCharacters()
		{
			for (APawn* Pawn : Session->ServerPawns())
				if (ABenchCharacter* Character = Cast<ABenchCharacter>(Pawn)) Characters.push_back(Character);
			if (int32(Characters.size()) != NumClients)
			{
				Error = TEXT("not every player has a character");
				return;
			}
			auto OwnCopy = [this](int32 Client) {
				APlayerController* PC = Session->ClientController(Client);
				return PC ? Cast<ABenchCharacter>(PC->GetPawn()) : nullptr;
			};
			if (!Session->TickUntil(
					[&] {
						for (int32 i = 0; i < NumClients; ++i)
							if (!OwnCopy(i)) return false;
						return true;
					},
					300))
			{
				Error = TEXT("the characters did not reach their owners");
				return;
			}
			// The joining player's set-up: the owner's copy, then the server's.
			for (int32 i = 0; i < NumClients; ++i)
			{
				OwnerCopies.push_back(OwnCopy(i));
				OwnerCopies.back()->attributeDataTable = AttributeTable;
				OwnerCopies.back()->InitCharacterAbilities();
			}
			for (ABenchCharacter* Character : Characters)
			{
				Character->attributeDataTable = AttributeTable;
				Character->InitCharacterAbilities();
				if (Character->AbilitySystem->GetActivatableAbilities().Num() != NumAbilities || !Character->AbilitySystem->GetSet<UAttSet_Player>())
				{
					Error = TEXT("a character did not grant its abilities");
					return;
				}
			}
			if (!Session->TickUntil(
					[&] {
						for (int32 i = 0; i < NumClients; ++i)
							if (OwnCopy(i)->AbilitySystem->GetActivatableAbilities().Num() != NumAbilities) return false;
						return true;
					},
					300))
			{
				Error = TEXT("the specs did not reach their owners");
				return;
			}
			// The input each character binds, built on the server's characters (a
			// dedicated server has no player input of its own). The input binding
			// component warns that there is no local player: expected here.
			LogTemp.SetVerbosity(ELogVerbosity::Error);
			for (ABenchCharacter* Character : Characters)
			{
				UEnhancedInputComponent* Input = NewObject<UEnhancedInputComponent>(Character, FName(TEXT("BenchInput")));
				Character->SetupPlayerInputComponent(Input);
				SlotPresses.push_back(FindPress(Input, ActionOf(UBenchPushAbility::StaticClass())));
				SpecPresses.push_back(FindPress(Input, ActionOf(UBenchFreeAbility::StaticClass())));
				for (const FBoundPress* Press : {&SlotPresses.back(), &SpecPresses.back()})
					if (Press->Started == INDEX_NONE || Press->Completed == INDEX_NONE) Error = TEXT("an action has no press or release bound");
			}
			// And on the owners' copies, where a player's press starts.
			for (ABenchCharacter* Copy : OwnerCopies)
			{
				UEnhancedInputComponent* Input = NewObject<UEnhancedInputComponent>(Copy, FName(TEXT("BenchInput")));
				Copy->SetupPlayerInputComponent(Input);
				OwnerSlotPresses.push_back(FindPress(Input, ActionOf(UBenchPushAbility::StaticClass())));
				if (OwnerSlotPresses.back().Started == INDEX_NONE) Error = TEXT("an owner's action has no press bound");
			}
			LogTemp.SetVerbosity(ELogVerbosity::Warning);
		}
	};

	// One session at a time: every world ticks in every engine frame.
	std::unique_ptr<FBench> Bench;

	FBench* GetBench(benchmark::State& State, EPawns Pawns)
	{
		if (!Bench || Bench->Pawns != Pawns)
		{
			Bench.reset();
			Bench = std::make_unique<FBench>(Pawns);
		}
		if (!Bench->Error.IsEmpty()) State.SkipWithError(Bench->Error.ToUtf8().c_str());
		return Bench->Error.IsEmpty() ? Bench.get() : nullptr;
	}

	void ReportActivations(benchmark::State& State, int64 ActivationsBefore, int64 Allocs)
	{
		const int64 Ran = UBenchCharacterAbility::Activations - ActivationsBefore;
		if (Ran != int64(State.iterations()) * NumClients)
		{
			State.SkipWithError("not every press activated its ability");
			return;
		}
		State.SetItemsProcessed(Ran);
		State.counters["allocs_per_activation"] = benchmark::Counter(Ran ? double(Allocs) / double(Ran) : 0.0);
	}

	void BM_ActivateByBoundAction(benchmark::State& State)
	{
		FBench* B = GetBench(State, EPawns::Characters);
		if (!B) return;
		const std::vector<FBoundPress>& Presses = State.range(0) ? B->SlotPresses : B->SpecPresses;
		const FInputActionInstance Instance;
		const int64 Before = UBenchCharacterAbility::Activations;
		int64 Allocs = 0;
		{
			const QLXBench::FCountAllocations Counted;
			for (auto _ : State)
			{
				for (const FBoundPress& Press : Presses)
				{
					const TArray<FEnhancedInputActionEventBinding>& Bindings = Press.Input->GetActionEventBindings();
					Bindings[Press.Started].Execute(Instance);
					Bindings[Press.Completed].Execute(Instance);
				}
			}
			Allocs = Counted.Count();
		}
		ReportActivations(State, Before, Allocs);
		State.SetLabel(State.range(0) ? "a slotted ability's action" : "an action of an ability without a slot");
	}
	BENCHMARK(BM_ActivateByBoundAction)->ArgName("slot")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

	void BM_ActivateBySlotPress(benchmark::State& State)
	{
		FBench* B = GetBench(State, EPawns::Characters);
		if (!B) return;
		const int64 Before = UBenchCharacterAbility::Activations;
		int64 Allocs = 0;
		{
			const QLXBench::FCountAllocations Counted;
			for (auto _ : State)
			{
				for (ABenchCharacter* Character : B->Characters)
				{
					Character->AbilitySystem->AbilityLocalInputPressed(PushInput);
					Character->AbilitySystem->AbilityLocalInputReleased(PushInput);
				}
			}
			Allocs = Counted.Count();
		}
		ReportActivations(State, Before, Allocs);
	}
	BENCHMARK(BM_ActivateBySlotPress)->Unit(benchmark::kMicrosecond);

	// The way a player's press reaches the server: every owning client presses
	// and releases PUSH, then one engine frame (the request travels, the server
	// activates). Compare the time with BM_QuietFrame/pawns:0.
	void BM_ActivateFromOwningClients(benchmark::State& State)
	{
		FBench* B = GetBench(State, EPawns::Characters);
		if (!B) return;
		const FInputActionInstance Instance;
		const int64 Before = UBenchCharacterAbility::Activations;
		const int64 BytesBefore = B->Session->ServerBytesSent();
		int64 Frames = 0;
		for (auto _ : State)
		{
			for (const FBoundPress& Press : B->OwnerSlotPresses)
			{
				const TArray<FEnhancedInputActionEventBinding>& Bindings = Press.Input->GetActionEventBindings();
				Bindings[Press.Started].Execute(Instance);
				Bindings[Press.Completed].Execute(Instance);
			}
			B->Session->EngineFrame();
			++Frames;
		}
		const double Bytes = Frames ? double(B->Session->ServerBytesSent() - BytesBefore) / double(Frames) : 0.0;
		// The last requests may still be on their way.
		B->Session->TickUntil([&] { return UBenchCharacterAbility::Activations - Before >= Frames * NumClients; }, 10);
		const int64 Ran = UBenchCharacterAbility::Activations - Before;
		if (Ran != Frames * NumClients)
		{
			State.SkipWithError("not every press reached the server");
			return;
		}
		State.SetItemsProcessed(Ran);
		State.counters["server_bytes_per_frame"] = benchmark::Counter(Bytes);
	}
	BENCHMARK(BM_ActivateFromOwningClients)->Unit(benchmark::kMicrosecond)->Iterations(3000);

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

	// The characters' bytes per quiet frame, once measured.
	double CharacterBytesPerFrame = -1.0;

	void BM_QuietFrame(benchmark::State& State)
	{
		const EPawns Pawns = static_cast<EPawns>(State.range(0));
		FBench* B = GetBench(State, Pawns);
		if (!B) return;
		const int64 BytesBefore = B->Session->ServerBytesSent();
		int64 Frames = 0;
		int64 Allocs = 0;
		{
			const QLXBench::FCountAllocations Counted;
			for (auto _ : State)
			{
				B->Session->EngineFrame();
				++Frames;
			}
			Allocs = Counted.Count();
		}
		const double Bytes = Frames ? double(B->Session->ServerBytesSent() - BytesBefore) / double(Frames) : 0.0;
		State.SetLabel(LabelOf(Pawns));
		State.counters["bytes_per_frame"] = benchmark::Counter(Bytes);
		State.counters["allocs_per_frame"] = benchmark::Counter(Frames ? double(Allocs) / double(Frames) : 0.0);
		if (Pawns == EPawns::Characters)
			CharacterBytesPerFrame = Bytes;
		else if (CharacterBytesPerFrame >= 0.0)
			State.counters["ability_systems_add"] = benchmark::Counter(CharacterBytesPerFrame - Bytes);
	}
	// The same number of frames for each, so keep-alives and the rest of the frame send alike.
	BENCHMARK(BM_QuietFrame)->ArgName("pawns")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(3000);

	// The check of the quiet figure: frames in which every character's health changes do send.
	void BM_HealthChangeFrame(benchmark::State& State)
	{
		FBench* B = GetBench(State, EPawns::Characters);
		if (!B) return;
		const FGameplayAttribute Health = UAttSet_Player::GetPlayerHealthAttribute();
		const int64 BytesBefore = B->Session->ServerBytesSent();
		int64 Frames = 0;
		for (auto _ : State)
		{
			for (ABenchCharacter* Character : B->Characters)
				Character->AbilitySystem->SetNumericAttributeBase(Health, float(50 + (Frames & 1)));
			B->Session->EngineFrame();
			++Frames;
		}
		const double Bytes = Frames ? double(B->Session->ServerBytesSent() - BytesBefore) / double(Frames) : 0.0;
		State.counters["bytes_per_frame"] = benchmark::Counter(Bytes);
		if (CharacterBytesPerFrame >= 0.0) State.counters["over_quiet"] = benchmark::Counter(Bytes - CharacterBytesPerFrame);
	}
	BENCHMARK(BM_HealthChangeFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	QLXBench::StartEngine();
	MakeContent();
	benchmark::RunSpecifiedBenchmarks();
	Bench.reset();
	benchmark::Shutdown();
	return 0;
}
