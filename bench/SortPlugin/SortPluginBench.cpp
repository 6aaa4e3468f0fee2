// The array library against the standard library in the same run:
//   built-in sorts of floats, vectors and strings against std::sort on precomputed keys,
//   predicate sorts (Blueprint delegate calls) against std::sort with a std::function,
//   SplitString against a plain std::u16string_view find loop.
// Only the sorting or splitting is timed; copying the input is not. Each sort benchmark
// cycles through several inputs of its size, drawn from different seeds, so that a small
// input is not learnt by the branch predictor over the iterations.

#include "SortPluginBPLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

// Stands where a Blueprint predicate would.
class UBenchPredicates : public UObject
{
	DECLARE_CLASS_BODY(UBenchPredicates, UObject)
public:
	// Grows over the life of the object. Each run of the predicate benchmark makes a new object,
	// so its count starts at zero.
	int64 Calls = 0;
	// Called by name through the delegate; the answer goes back through the last parameter, not as
	// a return value.
	void IntLess(const int32& A, const int32& B, bool& Result)
	{
		++Calls;
		Result = A < B;
	}
};

IMPLEMENT_QLX_CLASS(UBenchPredicates, TEXT("/Script/SortPluginBench"), CLASS_None, nullptr)
{
	// The name registered here is the one BindUFunction looks up, and the parameter names follow
	// the order of the signature. Renaming the method means changing both places.
	QLX_FUNCTION(IntLess, FUNC_BlueprintCallable, {TEXT("A"), TEXT("B"), TEXT("Result")});
}

namespace
{
	using Lib = USortPluginBPLibrary;

	// Compares two null-terminated texts by their lower-case units and returns -1, 0 or 1.
	int32 CompareIgnoreCase(const TCHAR* A, const TCHAR* B)
	{
		for (;; ++A, ++B)
		{
			const TCHAR CA = TChar::ToLower(*A), CB = TChar::ToLower(*B);
			// This test also settles texts of different length: "ab" against "ABC" gets to 0
			// against 'c' and returns -1. The check for the end below is thus reached only with
			// equal units, and a zero there means that both texts ended together.
			if (CA != CB) return CA < CB ? -1 : 1;
			if (!CA) return 0;
		}
	}

	TArray<float> MakeFloats(int32 Num, uint32 Seed)
	{
		// Fixed seeds give a benchmark and its reference the same data. The makers start from 1,
		// 2, 3 and 4 and step by 100, so with at most 16 inputs no two share a seed: floats use 1,
		// 101, 201 and so on, vectors 2, 102, 202.
		std::mt19937 Rng(1 + 100 * Seed);
		std::uniform_real_distribution<float> Dist(-1000.f, 1000.f);
		TArray<float> Result;
		for (int32 I = 0; I < Num; ++I) Result.Add(Dist(Rng));
		return Result;
	}

	TArray<FVector> MakeVectors(int32 Num, uint32 Seed)
	{
		std::mt19937 Rng(2 + 100 * Seed);
		std::uniform_real_distribution<float> Dist(-1000.f, 1000.f);
		TArray<FVector> Result;
		for (int32 I = 0; I < Num; ++I) Result.Add(FVector(Dist(Rng), Dist(Rng), Dist(Rng)));
		return Result;
	}

	TArray<FString> MakeStrings(int32 Num, uint32 Seed)
	{
		std::mt19937 Rng(3 + 100 * Seed);
		TArray<FString> Result;
		for (int32 I = 0; I < Num; ++I)
		{
			FString S = TEXT("Item_");
			// Adds 4 to 15 letters of random case. The shared prefix makes each comparison pass
			// five equal units before it can find a difference.
			for (uint32 L = 4 + Rng() % 12; L > 0; --L) S.AppendChar(static_cast<TCHAR>((Rng() & 1u ? u'a' : u'A') + Rng() % 26));
			Result.Add(S);
		}
		return Result;
	}

	// The point handed to SortVectorRef and the one the reference's distance keys are measured
	// from; the two must stay the same for the comparison to hold.
	const FVector Origin(10.f, -20.f, 30.f);

	// Inputs to cycle through: 16 for up to 62,500 elements, fewer above, one at a million.
	int32 InputCount(int64 Num) { return static_cast<int32>(std::clamp<int64>(1000000 / Num, 1, 16)); }

	// Inputs made by Make(Num, Seed) for each seed; a benchmark takes them in turn.
	template <typename MakeType>
	auto MakeInputs(const benchmark::State& State, MakeType Make)
	{
		// The first argument of a benchmark is its element count. It must be above zero, as
		// InputCount divides by it.
		const int32 Num = static_cast<int32>(State.range(0));
		// The element type is whatever Make returns, so the same helper serves the TArray makers
		// and the lambdas that build standard vectors.
		std::vector<decltype(Make(Num, 0u))> Inputs;
		// 10,000 elements give 100, cut to 16 inputs; 100,000 give 10; 1,000,000 give 1. There is
		// at least one, which the modulo by Inputs.size() in the loops relies on.
		for (int32 Seed = 0; Seed < InputCount(Num); ++Seed) Inputs.push_back(Make(Num, static_cast<uint32>(Seed)));
		return Inputs;
	}

	// ---- Built-in sorts ----

	void BM_SortFloat(benchmark::State& State)
	{
		const auto Inputs = MakeInputs(State, MakeFloats);
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			// The sort works in place, so each iteration needs a new unsorted copy; without it
			// every later pass over an input would get sorted data.
			TArray<float> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			Lib::SortFloatRef(Work, true);
			benchmark::DoNotOptimize(Work.GetData());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0));
	}

	void BM_StdSortFloat(benchmark::State& State)
	{
		const auto Inputs = MakeInputs(State, [](int32 Num, uint32 Seed) {
			const TArray<float> Source = MakeFloats(Num, Seed);
			// Takes the values of the same maker and seed, so std::sort gets the very sequences
			// that BM_SortFloat sorts.
			return std::vector<float>(Source.begin(), Source.end());
		});
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			std::vector<float> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			std::sort(Work.begin(), Work.end());
			benchmark::DoNotOptimize(Work.data());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0));
	}

	void BM_SortVector(benchmark::State& State)
	{
		const auto Inputs = MakeInputs(State, MakeVectors);
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			TArray<FVector> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			Lib::SortVectorRef(Work, Origin, true);
			benchmark::DoNotOptimize(Work.GetData());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0));
	}

	// Keys computed once before timing; the pairs carry the vectors.
	void BM_StdSortVectorKeys(benchmark::State& State)
	{
		// The distance is worked out here, outside the timed loop, so the reference pays for
		// comparing and moving pairs but not for computing keys.
		const auto Inputs = MakeInputs(State, [](int32 Num, uint32 Seed) {
			std::vector<std::pair<float, FVector>> Input;
			for (const FVector& V : MakeVectors(Num, Seed)) Input.emplace_back(FVector::Dist(Origin, V), V);
			return Input;
		});
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			std::vector<std::pair<float, FVector>> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			// Compares the key alone; the pair's own operator< would go on to the vectors when two
			// distances are equal.
			std::sort(Work.begin(), Work.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
			benchmark::DoNotOptimize(Work.data());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0));
	}

	void BM_SortString(benchmark::State& State)
	{
		const auto Inputs = MakeInputs(State, MakeStrings);
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			TArray<FString> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			Lib::SortStringRef(Work, true);
			benchmark::DoNotOptimize(Work.GetData());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0));
	}

	// Keys (the texts) and positions prepared before timing: std::sort of the pairs.
	void BM_StdSortStringKeys(benchmark::State& State)
	{
		// The pairs built below hold bare pointers into these strings, so Sources must stay alive
		// and unchanged until the last iteration.
		const auto Sources = MakeInputs(State, MakeStrings);
		std::vector<std::vector<std::pair<const TCHAR*, int32>>> Inputs(Sources.size());
		for (size_t S = 0; S < Sources.size(); ++S)
			for (int32 I = 0; I < Sources[S].Num(); ++I) Inputs[S].emplace_back(*Sources[S][I], I);
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			// Copies pointers and positions only. The sort then orders the pairs and leaves the
			// strings where they are, unlike BM_StdSortStrings, which moves the strings
			// themselves.
			std::vector<std::pair<const TCHAR*, int32>> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			std::sort(Work.begin(), Work.end(), [](const auto& A, const auto& B) { return CompareIgnoreCase(A.first, B.first) < 0; });
			benchmark::DoNotOptimize(Work.data());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0));
	}

	// std::sort of the strings themselves, with the same comparison.
	void BM_StdSortStrings(benchmark::State& State)
	{
		const auto Inputs = MakeInputs(State, [](int32 Num, uint32 Seed) {
			const TArray<FString> Source = MakeStrings(Num, Seed);
			return std::vector<FString>(Source.begin(), Source.end());
		});
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			std::vector<FString> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			// Uses the same comparison as the key version, so the two differ in what is moved and
			// in how the text is reached.
			std::sort(Work.begin(), Work.end(), [](const FString& A, const FString& B) { return CompareIgnoreCase(*A, *B) < 0; });
			benchmark::DoNotOptimize(Work.data());
		}
		State.SetItemsProcessed(State.iterations() * State.range(0));
	}

	// ---- Predicate sorts: comparisons per second ----

	TArray<int32> MakeInts(int32 Num, uint32 Seed)
	{
		std::mt19937 Rng(4 + 100 * Seed);
		TArray<int32> Result;
		// The cast keeps all 32 bits, so the values cover the whole signed range, negatives
		// included.
		for (int32 I = 0; I < Num; ++I) Result.Add(static_cast<int32>(Rng()));
		return Result;
	}

	void BM_PredicateSortInteger(benchmark::State& State)
	{
		UBenchPredicates* Target = NewObject<UBenchPredicates>();
		// Rooted so that garbage collection cannot take the object while the delegate is bound to
		// it; the matching RemoveFromRoot at the end releases it.
		Target->AddToRoot();
		FIntSortDelegate Predicate;
		Predicate.BindUFunction(Target, FName(TEXT("IntLess")));
		const auto Inputs = MakeInputs(State, MakeInts);
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			TArray<int32> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			Lib::PredicateSortIntegerRef(Work, Predicate, false);
			benchmark::DoNotOptimize(Work.GetData());
		}
		// Shown as calls per second of timed work, as the two algorithms need not make the same
		// number of comparisons: 12,000 calls in 1 ms read as 12 million per second.
		State.counters["calls"] = benchmark::Counter(static_cast<double>(Target->Calls), benchmark::Counter::kIsRate);
		Target->RemoveFromRoot();
	}

	void BM_StdSortFunction(benchmark::State& State)
	{
		int64 Calls = 0;
		// Kept as a std::function so that each comparison is an indirect call, the nearest
		// standard counterpart of a delegate.
		const std::function<bool(int32, int32)> Less = [&Calls](int32 A, int32 B) {
			++Calls;
			return A < B;
		};
		const auto Inputs = MakeInputs(State, [](int32 Num, uint32 Seed) {
			const TArray<int32> Source = MakeInts(Num, Seed);
			return std::vector<int32>(Source.begin(), Source.end());
		});
		size_t Next = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			std::vector<int32> Work = Inputs[Next++ % Inputs.size()];
			State.ResumeTiming();
			// std::sort takes its comparator by value and passes it on internally; the reference
			// wrapper keeps it from copying the std::function each time.
			std::sort(Work.begin(), Work.end(), std::cref(Less));
			benchmark::DoNotOptimize(Work.data());
		}
		State.counters["calls"] = benchmark::Counter(static_cast<double>(Calls), benchmark::Counter::kIsRate);
	}

	// ---- Splitting ----

	// Pieces of 1 to 15 letters between commas.
	FString MakeCsv(int32 Num)
	{
		std::mt19937 Rng(5);
		FString Text;
		Text.Reserve(Num);
		// The last piece may run past Num, by at most 15 units: from Num - 1, 15 letters and a
		// comma are added. The text ends in a comma, so splitting at commas leaves an empty last
		// piece.
		while (Text.Len() < Num)
		{
			for (uint32 L = 1 + Rng() % 15; L > 0; --L) Text.AppendChar(static_cast<TCHAR>(u'a' + Rng() % 26));
			Text.AppendChar(u',');
		}
		return Text;
	}

	// Separator kinds: 1 ",", 0 the two units ",x", 2 a 64-unit separator that almost
	// matches everywhere in a text of one repeated letter (no occurrence at all).
	FString MakeText(int32 Num, int64 Kind) { return Kind == 2 ? FString::ChrN(Num, u'a') : MakeCsv(Num); }
	FString MakeSeparator(int64 Kind)
	{
		// In a text of 1,000 letters there are 937 places where 64 units fit, and a plain
		// left-to-right comparison passes 63 equal units at each before it fails on the 'b'.
		if (Kind == 2) return FString::ChrN(63, u'a') + TEXT("b");
		// The first unit of ",x" matches at every comma but the second only where the next piece
		// starts with 'x', so most candidates are rejected.
		return Kind == 1 ? FString(TEXT(",")) : FString(TEXT(",x"));
	}

	void BM_SplitString(benchmark::State& State)
	{
		const FString Text = MakeText(static_cast<int32>(State.range(0)), State.range(1));
		const FString Separator = MakeSeparator(State.range(1));
		// The generated texts and separators have no capitals, so both settings find the same
		// pieces and the difference between them is the cost of ignoring case.
		const ESearchCase::Type Case = State.range(2) ? ESearchCase::IgnoreCase : ESearchCase::CaseSensitive;
		for (auto _ : State)
		{
			TArray<FString> Pieces = Lib::SplitString(Text, Separator, Case, false);
			benchmark::DoNotOptimize(Pieces.GetData());
		}
		// Counts the requested length, not the few units by which a comma-separated text may
		// exceed it; the find loop below counts the same way.
		State.SetBytesProcessed(State.iterations() * State.range(0) * static_cast<int64>(sizeof(TCHAR)));
	}

	void BM_FindLoopSplit(benchmark::State& State)
	{
		const FString Text = MakeText(static_cast<int32>(State.range(0)), State.range(1));
		const FString SeparatorText = MakeSeparator(State.range(1));
		// A view into SeparatorText, which therefore has to outlive the loop.
		const std::u16string_view Separator = SeparatorText.View();
		for (auto _ : State)
		{
			FString Copy = Text; // as SplitString takes its string by value
			TArray<FString> Pieces;
			const std::u16string_view View = Copy.View();
			size_t Start = 0;
			// For "ab,c," and "," it adds "ab", goes on at 3, adds "c", goes on at 5, finds
			// nothing more and adds the empty rest. Each round advances by the separator's length,
			// so an empty separator would never end; MakeSeparator returns none.
			for (;;)
			{
				const size_t Found = View.find(Separator, Start);
				if (Found == std::u16string_view::npos)
				{
					Pieces.Emplace(View.substr(Start));
					break;
				}
				Pieces.Emplace(View.substr(Start, Found - Start));
				Start = Found + Separator.size();
			}
			benchmark::DoNotOptimize(Pieces.GetData());
		}
		State.SetBytesProcessed(State.iterations() * State.range(0) * static_cast<int64>(sizeof(TCHAR)));
	}
}

// Runs 1,000, 10,000, 100,000 and 1,000,000 elements. A sort and its references need the same
// range, or their rows cannot be paired.
BENCHMARK(BM_SortFloat)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortFloat)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortVector)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortVectorKeys)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortString)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortStringKeys)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortStrings)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PredicateSortInteger)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortFunction)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// Args: text length, separator kind (see MakeSeparator), ignore case.
BENCHMARK(BM_SplitString)->ArgsProduct({{1000, 10000, 100000, 1000000}, {1, 0, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
// The find loop is case-sensitive and has no third argument: its 12 rows pair with the SplitString
// rows whose last argument is 0.
BENCHMARK(BM_FindLoopSplit)->ArgsProduct({{1000, 10000, 100000, 1000000}, {1, 0, 2}})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
	// Registers the classes declared above before any benchmark runs, since the predicate
	// benchmark creates an object and binds its function by name. This is why main is written out
	// here.
	ProcessNewlyLoadedUObjects();
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
