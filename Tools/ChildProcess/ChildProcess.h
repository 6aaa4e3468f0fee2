#pragma once

// A program run as a child process on a project root, for tests and
// benchmarks of the executables. Its stdout and stderr go to one file.

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace QLX::Testing
{
	class FChildProcess
	{
	public:
		// Runs Program with Args and QLX_PROJECT_DIR=Root; output goes to OutputFile.
		FChildProcess(const std::string& Program, std::vector<std::string> Args, const std::string& Root, std::string InOutputFile)
			: OutputFile(std::move(InOutputFile))
		{
			const int Out = open(OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
			if (Out < 0) return;
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_adddup2(&Actions, Out, STDOUT_FILENO);
			posix_spawn_file_actions_adddup2(&Actions, Out, STDERR_FILENO);
			std::vector<std::string> Env = {"QLX_PROJECT_DIR=" + Root, "ASAN_OPTIONS=detect_leaks=1"};
			for (char** E = environ; *E; ++E)
				if (std::strncmp(*E, "QLX_PROJECT_DIR=", 16) != 0 && std::strncmp(*E, "ASAN_OPTIONS=", 13) != 0) Env.push_back(*E);
			Args.insert(Args.begin(), Program);
			std::vector<char*> Argv, Envp;
			for (std::string& A : Args) Argv.push_back(A.data());
			for (std::string& E : Env) Envp.push_back(E.data());
			Argv.push_back(nullptr);
			Envp.push_back(nullptr);
			if (posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), Envp.data()) != 0) Pid = -1;
			posix_spawn_file_actions_destroy(&Actions);
			close(Out);
		}
		~FChildProcess()
		{
			if (Pid > 0 && !bReaped)
			{
				kill(Pid, SIGKILL);
				waitpid(Pid, nullptr, 0);
			}
		}
		FChildProcess(const FChildProcess&) = delete;
		FChildProcess& operator=(const FChildProcess&) = delete;

		// What it wrote so far.
		std::string Output() const
		{
			std::ifstream In(OutputFile, std::ios::binary);
			std::stringstream Text;
			Text << In.rdbuf();
			return Text.str();
		}

		// Until Text is in the output; false when the time ran out or the process ended without it.
		bool WaitForOutput(const std::string& Text, double Seconds)
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
			while (Output().find(Text) == std::string::npos)
			{
				if (HasExited() || std::chrono::steady_clock::now() > Deadline) return Output().find(Text) != std::string::npos;
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			return true;
		}

		// The exit code (128 + N for signal N), or -1 when it still runs after Seconds.
		int WaitForExit(double Seconds)
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
			while (!HasExited())
			{
				if (std::chrono::steady_clock::now() > Deadline) return -1;
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			}
			return ExitCode;
		}

		// SIGTERM, then the exit code as WaitForExit gives it.
		int Stop(double Seconds)
		{
			if (Pid > 0 && !bReaped) kill(Pid, SIGTERM);
			return WaitForExit(Seconds);
		}

		pid_t Pid = -1;

	private:
		bool HasExited()
		{
			if (bReaped) return true;
			if (Pid <= 0) return true;
			int Status = 0;
			if (waitpid(Pid, &Status, WNOHANG) != Pid) return false;
			bReaped = true;
			ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
			return true;
		}

		std::string OutputFile;
		bool bReaped = false;
		int ExitCode = -1;
	};

	// A UDP port that was free a moment ago (bound on every address, then released).
	inline int PickFreeUdpPort()
	{
		const int Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		if (Socket < 0) return 0;
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_ANY);
		Address.sin_port = 0;
		socklen_t Length = sizeof(Address);
		int Port = 0;
		if (bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 &&
			getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0)
			Port = ntohs(Address.sin_port);
		close(Socket);
		return Port;
	}
}
