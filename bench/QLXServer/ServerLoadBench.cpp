/*
 * Starts the server as a child process in a temporary project root, measures its CPU time without
 * clients, joins a swarm of clients and measures again over an equal window. Both measurements
 * read the server's CPU counter before and after ticking the swarm on the calling thread. The
 * order matters: the server must be listening before the idle window, and the joins must be over
 * before the loaded one. A server that does not listen or a client that does not join ends the run
 * with an error instead of figures.
 */
#include "ChildProcess.h"
#include "NetClientSwarm.h"

#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Logging/LogCategory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// CPU time of the QLXServer process at 60 frames per second, as a fraction of
// one core over a fixed wall-clock window: first idle (the reference), then
// with 64 headless clients joined over loopback UDP, ticked at 60 Hz on this
// thread. The goal is under 0.25 of a core with 64 clients.
namespace
{
	constexpr double TickRate = 60.0;
	constexpr double WindowSeconds = 5.0;
	constexpr int32 NumClients = 64;
	constexpr double CoreGoal = 0.25;

	// User plus system CPU seconds of a process (fields 14 and 15 of /proc/<pid>/stat).
	double ProcessCpuSeconds(pid_t Pid)
	{
		std::ifstream In("/proc/" + std::to_string(Pid) + "/stat");
		std::string Stat((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		// The process name stands in parentheses and may itself hold spaces or a ')', so the text
		// is split into fields only after the last one.
		const size_t NameEnd = Stat.rfind(')');
		if (NameEnd == std::string::npos) return 0.0;
		std::istringstream Fields(Stat.substr(NameEnd + 2));
		std::vector<std::string> Values;
		for (std::string Field; Fields >> Field;) Values.push_back(Field);
		// Values[0] is field 3 (the state).
		if (Values.size() < 13) return 0.0;
		// Field 14 is at index 11 (14 - 3). Both values are in clock ticks: at 100 ticks per
		// second, 250 ticks are 2.5 seconds.
		const double Ticks = std::stod(Values[11]) + std::stod(Values[12]);
		return Ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
	}

	// A project root with the project's config, the server at 60 frames per second and room for every client.
	struct FTempRoot
	{
		std::string Dir;
		FTempRoot()
		{
			// mkdtemp writes the unique suffix over the X's in place, so it needs the string's own
			// writable buffer.
			std::string Template = (std::filesystem::temp_directory_path() / "qlx-bench-XXXXXX").string();
			Dir = std::string(mkdtemp(Template.data())) + "/";
			std::filesystem::copy(QLX_SOURCE_CONFIG_DIR, Dir + "Config", std::filesystem::copy_options::recursive);
			std::filesystem::create_directories(Dir + "Saved/Config/LinuxServer");
			std::ofstream(Dir + "Saved/Config/LinuxServer/Engine.ini") << "[/Script/OnlineSubsystemUtils.IpNetDriver]\nNetServerMaxTickRate=60\n";
			std::ofstream(Dir + "Saved/Config/LinuxServer/Game.ini") << "[/Script/Engine.GameSession]\nMaxPlayers=" << NumClients << "\n";
		}
		~FTempRoot()
		{
			// With an error code remove_all reports a failed removal there instead of throwing out
			// of the destructor.
			std::error_code Error;
			std::filesystem::remove_all(Dir, Error);
		}
	};

	// Swarm frames at TickRate for Seconds of wall time; returns the frames run.
	int64 TickFor(FNetClientSwarm& Swarm, double Seconds)
	{
		const double Interval = 1.0 / TickRate;
		const double Start = FPlatformTime::Seconds();
		double Next = Start;
		double Last = Start;
		int64 Frames = 0;
		for (double Now = Start; Now - Start < Seconds; Now = FPlatformTime::Seconds())
		{
			// The first pass has Now equal to Next, so a frame runs at once with a delta of 0.
			if (Now < Next)
			{
				FPlatformProcess::Sleep(static_cast<float>(Next - Now));
				continue;
			}
			Swarm.Tick(static_cast<float>(Now - Last));
			Last = Now;
			// Next moves by a fixed step from the planned time, not from Now, so frames that come
			// late are caught up without sleeping and the average rate holds.
			Next += Interval;
			++Frames;
		}
		return Frames;
	}

	struct FWindow
	{
		double CoreFraction = 0.0;
		double SecondsPerFrame = 0.0;
		int64 ClientFrames = 0;
	};

	FWindow Measure(FNetClientSwarm& Swarm, pid_t Server)
	{
		const double Cpu0 = ProcessCpuSeconds(Server);
		const double Wall0 = FPlatformTime::Seconds();
		FWindow Window;
		Window.ClientFrames = TickFor(Swarm, WindowSeconds);
		const double Wall = FPlatformTime::Seconds() - Wall0;
		const double Cpu = ProcessCpuSeconds(Server) - Cpu0;
		Window.CoreFraction = Cpu / Wall;
		// Divides by the nominal frame count, not a counted one: 1.25 CPU seconds in a 5 second
		// window are 0.25 of a core and 1.25 / 300, about 4.2 ms a frame.
		Window.SecondsPerFrame = Cpu / (Wall * TickRate);
		return Window;
	}

	void BM_ServerCpuIdleThen64Clients(benchmark::State& State)
	{
		FNetClientSwarm::StartEngine();
		if (FLogCategoryBase* LogNet = QLX::Log::FindCategory(FName(TEXT("LogNet")))) LogNet->SetVerbosity(ELogVerbosity::Warning);
		for (auto _ : State)
		{
			// Declared before the server and the swarm so that it is destroyed after them, on the
			// early returns too: the directory must outlast the process that runs in it.
			FTempRoot Root;
			const int Port = QLX::Testing::PickFreeUdpPort();
			QLX::Testing::FChildProcess Server(QLX_SERVER_PATH, {"-port=" + std::to_string(Port)}, Root.Dir, Root.Dir + "server.out");
			if (!Server.WaitForOutput("Listening for clients on UDP port", 60))
			{
				State.SkipWithError("the server did not start listening");
				return;
			}
			// The empty swarm is ticked in the idle window as well, so both windows run the same
			// loop on this side.
			FNetClientSwarm Swarm;
			TickFor(Swarm, 1.0);
			const FWindow Idle = Measure(Swarm, Server.Pid);

			const FString Address = FString::Printf(TEXT("127.0.0.1:%d"), Port);
			for (int32 i = 0; i < NumClients; ++i) Swarm.AddClient(Address, FNetClientSwarm::OptionsForClient(TEXT("?Name=Load"), i, NumClients));
			// Joining is given 30 seconds and checked after each slice of 0.1 seconds, so
			// join_seconds is only as fine as a slice.
			const double JoinStart = FPlatformTime::Seconds();
			while (!Swarm.AllSettled() && FPlatformTime::Seconds() - JoinStart < 30.0) TickFor(Swarm, 0.1);
			const double JoinSeconds = FPlatformTime::Seconds() - JoinStart;
			if (Swarm.Count(FNetClientSwarm::EState::Joined) != NumClients)
			{
				State.SkipWithError("not every client joined");
				return;
			}
			TickFor(Swarm, 1.0);
			const FWindow Loaded = Measure(Swarm, Server.Pid);
			// Counted before the shutdown. A client lost during the window lowers clients_joined
			// but does not fail the run.
			const int32 StillJoined = Swarm.Count(FNetClientSwarm::EState::Joined);
			Swarm.Shutdown();
			Server.Stop(30);

			// The reported time is the constant window length; the results are in the counters.
			State.SetIterationTime(WindowSeconds);
			State.counters["server_core_fraction"] = Loaded.CoreFraction;
			State.counters["idle_core_fraction"] = Idle.CoreFraction;
			State.counters["server_ms_per_frame"] = Loaded.SecondsPerFrame * 1000.0;
			State.counters["idle_ms_per_frame"] = Idle.SecondsPerFrame * 1000.0;
			State.counters["core_goal"] = CoreGoal;
			State.counters["within_goal"] = Loaded.CoreFraction < CoreGoal ? 1.0 : 0.0;
			State.counters["clients_joined"] = StillJoined;
			State.counters["join_seconds"] = JoinSeconds;
			// A figure well under 60 means this thread fell behind, and the server then had less
			// client traffic to handle than intended.
			State.counters["client_hz"] = static_cast<double>(Loaded.ClientFrames) / WindowSeconds;
		}
	}
	BENCHMARK(BM_ServerCpuIdleThen64Clients)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
