#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The server executable run as a process on a temporary project root.
namespace
{
	class FServerProcess
	{
	public:
		FServerProcess(const std::string& Root, std::vector<std::string> Args)
		{
			int Pipe[2];
			if (pipe(Pipe) != 0) return;
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
			posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
			std::vector<std::string> Env = {"QLX_PROJECT_DIR=" + Root, "ASAN_OPTIONS=detect_leaks=1"};
			for (char** E = environ; *E; ++E)
				if (std::strncmp(*E, "QLX_PROJECT_DIR=", 16) != 0 && std::strncmp(*E, "ASAN_OPTIONS=", 13) != 0) Env.push_back(*E);
			Args.insert(Args.begin(), QLX_SERVER_PATH);
			std::vector<char*> Argv, Envp;
			for (std::string& A : Args) Argv.push_back(A.data());
			for (std::string& E : Env) Envp.push_back(E.data());
			Argv.push_back(nullptr);
			Envp.push_back(nullptr);
			if (posix_spawn(&Pid, QLX_SERVER_PATH, &Actions, nullptr, Argv.data(), Envp.data()) != 0) Pid = -1;
			posix_spawn_file_actions_destroy(&Actions);
			close(Pipe[1]);
			Output = Pipe[0];
		}
		~FServerProcess()
		{
			if (Pid > 0 && !bReaped)
			{
				kill(Pid, SIGKILL);
				waitpid(Pid, nullptr, 0);
			}
			if (Output >= 0) close(Output);
		}

		// Reads stderr until Text appears or the time runs out.
		bool WaitForOutput(const std::string& Text, double Seconds)
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
			while (Captured.find(Text) == std::string::npos)
			{
				const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now()).count();
				if (Left <= 0) return false;
				pollfd P{Output, POLLIN, 0};
				if (poll(&P, 1, static_cast<int>(Left)) <= 0) continue;
				char Buffer[4096];
				const ssize_t N = read(Output, Buffer, sizeof(Buffer));
				if (N <= 0) return Captured.find(Text) != std::string::npos;
				Captured.append(Buffer, static_cast<size_t>(N));
			}
			return true;
		}

		// The exit code, or -1 when it did not exit in time (then it is killed).
		int WaitForExit(double Seconds)
		{
			WaitForOutput("\x01never", Seconds);  // drain until the pipe closes or time is up
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
			int Status = 0;
			while (waitpid(Pid, &Status, WNOHANG) == 0)
			{
				if (std::chrono::steady_clock::now() > Deadline) return -1;
				usleep(10000);
			}
			bReaped = true;
			return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
		}

		pid_t Pid = -1;
		std::string Captured;

	private:
		int Output = -1;
		bool bReaped = false;
	};

	class ServerProcess : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			std::filesystem::copy(QLX_SOURCE_CONFIG_DIR, std::string(TCHAR_TO_UTF8(*Project.GetDir())) + "Config",
								  std::filesystem::copy_options::recursive);
		}
		std::string Root() const { return TCHAR_TO_UTF8(*Project.GetDir()); }
		std::string Log() const { return Project.Exists(TEXT("Saved/Logs/QLXServer.log")) ? Project.ReadFile(TEXT("Saved/Logs/QLXServer.log")) : std::string(); }
		FTempProjectDir Project;
	};
}

TEST_F(ServerProcess, RunsTheDefaultMatchForTheDurationAndExitsCleanly)
{
	FServerProcess Server(Root(), {"-duration=0.5"});
	ASSERT_GT(Server.Pid, 0);
	EXPECT_EQ(Server.WaitForExit(60), 0) << Server.Captured;
	const std::string Log = this->Log();
	EXPECT_NE(Log.find("Map DefaultArena, game mode DefaultMatchGameMode"), std::string::npos) << Log;
	EXPECT_NE(Log.find("Exiting."), std::string::npos) << Log;
}

TEST_F(ServerProcess, StopsOnSigtermWithItsLogClosed)
{
	FServerProcess Server(Root(), {"DefaultArena?Name=Host?pass=Secret"});
	ASSERT_GT(Server.Pid, 0);
	ASSERT_TRUE(Server.WaitForOutput("Map DefaultArena", 60)) << Server.Captured;
	kill(Server.Pid, SIGTERM);
	EXPECT_EQ(Server.WaitForExit(60), 0) << Server.Captured;
	const std::string Log = this->Log();
	ASSERT_GE(Log.size(), 9u);
	EXPECT_EQ(Log.substr(Log.size() - 9), "Exiting.\n") << "the log ends with the last line written";
	EXPECT_EQ(Log.find("Secret"), std::string::npos) << "the password option is never logged";
	EXPECT_EQ(Server.Captured.find("Secret"), std::string::npos);
}

TEST_F(ServerProcess, BadArgumentsAndConfigFailWithAMessage)
{
	const struct
	{
		std::vector<std::string> Args;
		const char* Message;
	} Rows[] = {
		{{"-port=abc"}, "Bad -port"},
		{{"-duration=-3"}, "Bad -duration"},
		{{"MapA", "MapB"}, "Unexpected argument"},
	};
	for (const auto& Row : Rows)
	{
		FServerProcess Server(Root(), Row.Args);
		EXPECT_EQ(Server.WaitForExit(60), 2) << Server.Captured;
		EXPECT_NE(Server.Captured.find(Row.Message), std::string::npos) << Server.Captured;
	}
	Project.WriteFile(TEXT("Saved/Config/LinuxServer/Engine.ini"), "[/Script/OnlineSubsystemUtils.IpNetDriver]\nNetServerMaxTickRate=fast\n");
	FServerProcess BadConfig(Root(), {"-duration=0.2"});
	EXPECT_EQ(BadConfig.WaitForExit(60), 1) << BadConfig.Captured;
	EXPECT_NE(BadConfig.Captured.find("NetServerMaxTickRate"), std::string::npos) << BadConfig.Captured;
}
