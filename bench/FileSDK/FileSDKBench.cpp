// CopyFile of a 256 MiB file at several chunk sizes against
// std::filesystem::copy_file on the same file in the same run.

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

	BENCHMARK(BM_StdCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
	BENCHMARK(BM_FileSDKCopyFile)->RangeMultiplier(2)->Range(64, 4096)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
	BENCHMARK(BM_StdCopyFile)->Name("BM_StdCopyFile/again")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

	// Keeps each run's time so the ratios can be printed at the end.
	class FRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		void ReportRuns(const std::vector<Run>& Runs) override
		{
			for (const Run& R : Runs)
			{
				if (R.error_occurred || R.iterations == 0) continue;
				if (!Seconds.count(R.benchmark_name())) Order.push_back(R.benchmark_name());
				Seconds[R.benchmark_name()] = R.GetAdjustedRealTime();
			}
			ConsoleReporter::ReportRuns(Runs);
		}
		std::map<std::string, double> Seconds;
		std::vector<std::string> Order; // as run
	};
}

int main(int argc, char** argv)
{
	ProcessNewlyLoadedUObjects();
	benchmark::Initialize(&argc, argv);
	Files();
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);

	double Reference = 0.0;
	int Count = 0;
	for (const char* Name : {"BM_StdCopyFile/min_time:2.000/real_time", "BM_StdCopyFile/again/min_time:2.000/real_time"})
	{
		const auto It = Reporter.Seconds.find(Name);
		if (It != Reporter.Seconds.end())
		{
			Reference += It->second;
			++Count;
		}
	}
	if (Count > 0)
	{
		Reference /= Count;
		std::printf("\nThroughput relative to std::filesystem::copy_file (higher is better):\n");
		for (const std::string& Name : Reporter.Order)
			if (Name.rfind("BM_FileSDKCopyFile/", 0) == 0) std::printf("  %-50s %.2fx\n", Name.c_str(), Reference / Reporter.Seconds[Name]);
	}
	benchmark::Shutdown();
	return 0;
}
