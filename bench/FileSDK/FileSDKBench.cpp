// CopyFile of a 256 MiB file at several chunk sizes against
// std::filesystem::copy_file on the same file in the same run.
// Every copy leaves dirty pages whose write-back slows the copies after it, so the runs
// are repeated and interleaved at random (each repetition in a new order), and the
// ratios compare medians.

#include "FileSDKBPLibrary.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
	constexpr int64_t FileBytes = 256ll * 1024 * 1024;

	// A temporary folder with the source file, removed at exit.
	struct FBenchFiles
	{
		std::filesystem::path Dir;
		std::filesystem::path Source;
		std::filesystem::path Destination;

		FBenchFiles()
		{
			std::string Template = (std::filesystem::temp_directory_path() / "filesdk-bench-XXXXXX").string();
			if (!mkdtemp(Template.data()))
			{
				std::perror("mkdtemp");
				std::exit(1);
			}
			Dir = Template;
			Source = Dir / "source.bin";
			Destination = Dir / "destination.bin";
			std::mt19937_64 Random(42);
			std::vector<uint64_t> Block(1 << 17);
			std::ofstream Out(Source, std::ios::binary);
			for (int64_t Written = 0; Written < FileBytes; Written += static_cast<int64_t>(Block.size() * sizeof(uint64_t)))
			{
				for (uint64_t& Word : Block) Word = Random();
				Out.write(reinterpret_cast<const char*>(Block.data()), static_cast<std::streamsize>(Block.size() * sizeof(uint64_t)));
			}
			if (!Out)
			{
				std::fprintf(stderr, "could not write the source file\n");
				std::exit(1);
			}
		}
		~FBenchFiles()
		{
			std::error_code Error;
			std::filesystem::remove_all(Dir, Error);
		}
	};

	FBenchFiles& Files()
	{
		static FBenchFiles Instance;
		return Instance;
	}

	void BM_FileSDKCopyFile(benchmark::State& State)
	{
		const FString Source(Files().Source.string());
		const FString Destination(Files().Destination.string());
		const int32 ChunkKB = static_cast<int32>(State.range(0));
		const FFileSDKCopyDelegate Unbound;
		for (auto _ : State)
		{
			if (!UFileSDKBPLibrary::CopyFile(Source, Destination, Unbound, FFileSDKDelegatePreInfo(), ChunkKB, true))
			{
				State.SkipWithError("CopyFile failed");
				break;
			}
		}
		State.SetBytesProcessed(State.iterations() * FileBytes);
	}

	void BM_StdCopyFile(benchmark::State& State)
	{
		for (auto _ : State)
		{
			std::error_code Error;
			if (!std::filesystem::copy_file(Files().Source, Files().Destination, std::filesystem::copy_options::overwrite_existing, Error))
			{
				State.SkipWithError("copy_file failed");
				break;
			}
		}
		State.SetBytesProcessed(State.iterations() * FileBytes);
	}

	BENCHMARK(BM_StdCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
	BENCHMARK(BM_FileSDKCopyFile)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

	// Keeps each benchmark's median time (its only time without repetitions) so the
	// ratios can be printed at the end.
	class FRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			for (const Run& R : Runs)
			{
				if (R.error_occurred) continue;
				const bool bMedian = R.run_type == Run::RT_Aggregate && R.aggregate_name == "median";
				const bool bSingle = R.run_type == Run::RT_Iteration && R.repetitions <= 1;
				if (!bMedian && !bSingle) continue;
				const std::string Name = R.run_name.str();
				if (!Seconds.count(Name)) Order.push_back(Name);
				Seconds[Name] = R.GetAdjustedRealTime();
			}
			ConsoleReporter::ReportRuns(Runs);
		}
		std::map<std::string, double> Seconds;
		std::vector<std::string> Order;
	};
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	// Defaults that the command line may override (later flags win).
	std::vector<char*> Args(argv, argv + argc);
	char Repetitions[] = "--benchmark_repetitions=9";
	char Interleave[] = "--benchmark_enable_random_interleaving=true";
	Args.insert(Args.begin() + 1, {Repetitions, Interleave});
	int ArgCount = static_cast<int>(Args.size());
	benchmark::Initialize(&ArgCount, Args.data());
	if (benchmark::ReportUnrecognizedArguments(ArgCount, Args.data())) return 1;
	Files();
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);

	const auto It = Reporter.Seconds.find("BM_StdCopyFile/min_time:1.000/real_time");
	if (It != Reporter.Seconds.end())
	{
		const double Reference = It->second;
		std::printf("\nMedian throughput relative to std::filesystem::copy_file (higher is better):\n");
		// By chunk size: the runs finish in random order.
		std::map<int, std::string> ByChunk;
		const std::string Prefix = "BM_FileSDKCopyFile/";
		for (const std::string& Name : Reporter.Order)
			if (Name.rfind(Prefix, 0) == 0) ByChunk[std::atoi(Name.c_str() + Prefix.size())] = Name;
		for (const auto& [ChunkKB, Name] : ByChunk) std::printf("  %-50s %.2fx\n", Name.c_str(), Reference / Reporter.Seconds[Name]);
	}
	benchmark::Shutdown();
	return 0;
}
