#include "CoreMinimal.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Net/NetAddress.h"
#include "NetClientSwarm.h"
#include "ServerCommandLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	const char* const Usage =
		"usage: QLXNetClient <host:port> [?Option=Value...] [-clients=N] [-duration=Seconds] [-timeout=Seconds] [-hz=60]\n";

	struct FArguments
	{
		FString Address;
		FString Options;
		int32 Clients = 1;
		// Seconds to stay connected once every client joined or failed; 0 leaves at once.
		// Ends early when no client is connected any more.
		double Duration = 0.0;
		// Seconds to wait for every client to join or fail.
		double Timeout = 15.0;
		double Hz = 60.0;
		bool bHelp = false;
	};

	bool ParseNumber(const std::string& Text, double Min, double Max, double& Out)
	{
		if (Text.empty()) return false;
		char* End = nullptr;
		const double Value = std::strtod(Text.c_str(), &End);
		if (*End != '\0' || !std::isfinite(Value) || Value < Min || Value > Max) return false;
		Out = Value;
		return true;
	}

	// False with Error on a bad argument. Error never quotes login options.
	bool Parse(int argc, char** argv, FArguments& Out, std::string& Error)
	{
		for (int i = 1; i < argc; ++i)
		{
			const std::string Arg = argv[i];
			if (Arg.empty()) continue;
			if (Arg[0] == '?')
			{
				Out.Options += FString(Arg.c_str());
				continue;
			}
			if (Arg[0] != '-')
			{
				FString Host;
				int32 Port = 0;
				if (!Out.Address.IsEmpty())
				{
					Error = "more than one server address";
					return false;
				}
				if (!NetAddress::ParseHostPort(FString(Arg.c_str()), Host, Port))
				{
					Error = "bad server address: expected host:port with a port from 1 to 65535";
					return false;
				}
				Out.Address = FString(Arg.c_str());
				continue;
			}
			const size_t Equals = Arg.find('=');
			const std::string Key = Arg.substr(1, Equals == std::string::npos ? std::string::npos : Equals - 1);
			const std::string Value = Equals == std::string::npos ? std::string() : Arg.substr(Equals + 1);
			double Number = 0;
			if (Key == "help" || Key == "h")
			{
				Out.bHelp = true;
			}
			else if (Key == "clients")
			{
				if (!ParseNumber(Value, 1, 1024, Number) || Number != std::floor(Number))
				{
					Error = "bad -clients: expected a whole number from 1 to 1024";
					return false;
				}
				Out.Clients = static_cast<int32>(Number);
			}
			else if (Key == "duration" || Key == "timeout")
			{
				if (!ParseNumber(Value, 0, 86400, Number) || Number <= 0)
				{
					Error = "bad -" + Key + ": expected a number of seconds above 0";
					return false;
				}
				(Key == "duration" ? Out.Duration : Out.Timeout) = Number;
			}
			else if (Key == "hz")
			{
				if (!ParseNumber(Value, 1, 1000, Number))
				{
					Error = "bad -hz: expected frames per second from 1 to 1000";
					return false;
				}
				Out.Hz = Number;
			}
			else
			{
				Error = "unknown switch -" + Key;
				return false;
			}
		}
		if (!Out.bHelp && Out.Address.IsEmpty())
		{
			Error = "no server address";
			return false;
		}
		return true;
	}
}

// Headless clients that join a server over UDP and report how it went:
// 0 when every client joined (a server that closes the connection after
// that, shutting down say, is a leave), 1 when any was refused or failed
// before joining or lost its connection, 2 on bad arguments.
int main(int argc, char** argv)
{
	FArguments Args;
	std::string Error;
	if (!Parse(argc, argv, Args, Error))
	{
		std::fprintf(stderr, "QLXNetClient: %s\n%s", Error.c_str(), Usage);
		return 2;
	}
	if (Args.bHelp)
	{
		std::fputs(Usage, stdout);
		return 0;
	}
	// The engine reads no map from the command line of a client.
	FCommandLine::Set(TEXT(""));
	QLX::Launch::InstallStopSignals();
	FNetClientSwarm::StartEngine();

	int ExitCode = 1;
	{
		FNetClientSwarm Swarm;
		for (int32 i = 0; i < Args.Clients; ++i) Swarm.AddClient(Args.Address, FNetClientSwarm::OptionsForClient(Args.Options, i, Args.Clients));

		const double Start = FPlatformTime::Seconds();
		double SettledAt = 0.0;
		QLX::Launch::RunFixedRate(Args.Hz, 0.0, [&](float DeltaSeconds) {
			Swarm.Tick(DeltaSeconds);
			const double Now = FPlatformTime::Seconds();
			if (SettledAt == 0.0)
			{
				if (!Swarm.AllSettled() && Now - Start >= Args.Timeout)
					Swarm.FailConnecting(FString::Printf(TEXT("no answer from the server within %.1f seconds"), Args.Timeout));
				if (Swarm.AllSettled()) SettledAt = Now;
			}
			// Staying on ends early once no client is connected any more.
			return SettledAt == 0.0 || (Now - SettledAt < Args.Duration && Swarm.Count(FNetClientSwarm::EState::Joined) > 0);
		});
		Swarm.FailConnecting(TEXT("stopped before the server answered"));

		for (int32 i = 0; i < Swarm.Num(); ++i) std::printf("%s\n", TCHAR_TO_UTF8(*FNetClientSwarm::Describe(i, Swarm.GetClient(i))));
		const int32 Joined = Swarm.CountHasJoined();
		std::printf("%d of %d joined, %d refused, %d failed, %d left\n", Joined, Swarm.Num(), Swarm.Count(FNetClientSwarm::EState::Refused),
					Swarm.Count(FNetClientSwarm::EState::Failed), Swarm.Count(FNetClientSwarm::EState::Left));
		std::fflush(stdout);
		ExitCode = Joined == Swarm.Num() && Swarm.Count(FNetClientSwarm::EState::Failed) == 0 ? 0 : 1;
	}
	FNetClientSwarm::StopEngine();
	return ExitCode;
}
