/*
 * Runs the dedicated server process from its command line to its exit code. The options are parsed
 * first, then the classes, modules and log file come up, then the engine starts and must end up
 * with a world. Only when that world listens does the fixed-rate loop tick the engine. A failed
 * listen still goes through the same shutdown as a normal end. The exit code is 2 for a bad
 * command line, 1 for a bad tick rate, no world or no listening port, and 0 otherwise.
 */
#include "CoreGlobals.h"
#include "CoreMinimal.h"
#include "Engine/GameEngine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "ServerCommandLine.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>

DEFINE_LOG_CATEGORY_STATIC(LogServer, Log, All)

namespace
{
	// Flushes the log before handing Code back, so that main can return the result directly with
	// the message already written.
	int Fail(const FString& Message, int Code)
	{
		UE_LOG(LogServer, Error, TEXT("%s"), *Message);
		GLog->Flush();
		return Code;
	}

	// The server's frame rate: [/Script/OnlineSubsystemUtils.IpNetDriver] NetServerMaxTickRate, 30 when unset.
	bool ReadTickRate(float& OutRate, FString& Error)
	{
		OutRate = 30.f;
		FString Text;
		// A missing key is no error: the 30 stored above stands.
		if (!GConfig->GetString(TEXT("/Script/OnlineSubsystemUtils.IpNetDriver"), TEXT("NetServerMaxTickRate"), Text, GEngineIni)) return true;
		double Rate = 0;
		// The range test is negated as a whole so that a NaN, which fails both comparisons, is
		// refused as well. 1 and 1000 pass, 0.5 does not.
		if (!LexTryParseString(Rate, *Text) || !(Rate >= 1.0 && Rate <= 1000.0))
		{
			Error = FString::Printf(TEXT("Bad NetServerMaxTickRate \"%s\" in the engine config: expected 1 to 1000"), *Text);
			return false;
		}
		OutRate = static_cast<float>(Rate);
		return true;
	}
}

// The dedicated server: QLXServer [Map][?Option=Value...] [-port=N] [-duration=Seconds] [-log]
int main(int argc, char** argv)
{
	FCommandLine::SetFromArgV(argc, argv);
	FServerCommandLine Options;
	FString Error;
	if (!FServerCommandLine::Parse(FCommandLine::Get(), Options, Error))
	{
		std::fprintf(stderr, "QLXServer: %s\n", Error.ToUtf8().c_str());
		std::fprintf(stderr, "usage: QLXServer [Map][?Option=Value...] [-port=N] [-duration=Seconds] [-log]\n");
		return 2;
	}
	// The role is set before classes register and modules start, so code that runs then already
	// sees a server.
	SetIsRunningDedicatedServer(true);
	GIsServer = true;
	GIsClient = false;
	QLX::Launch::InstallStopSignals();

	ProcessNewlyLoadedUObjects();
	FModuleManager& Modules = FModuleManager::Get();
	Modules.StartupAll();
	FOutputDeviceFile LogFile(*FPaths::Combine(FPaths::ProjectLogDir(), FString(FApp::GetProjectName()) + TEXT(".log")));
	GLog->AddOutputDevice(&LogFile);
	UE_LOG(LogInit, Display, TEXT("%s starting in %s"), FApp::GetProjectName(), *FPaths::ProjectDir());
	for (const FName& Name : Modules.GetModuleNames()) UE_LOG(LogInit, Log, TEXT("Module %s"), *Name.ToString());

	float TickRate = 30.f;
	if (!ReadTickRate(TickRate, Error)) return Fail(Error, 1);

	UGameEngine* Engine = NewObject<UGameEngine>(GetTransientPackage(), FName(TEXT("GameEngine")));
	// A local pointer does not keep an object from the garbage collector; the root set does, until
	// shutdown takes the engine out again.
	Engine->AddToRoot();
	GEngine = Engine;
	Engine->Init();
	Engine->Start();
	UWorld* World = Engine->GameInstance ? Engine->GameInstance->GetWorld() : nullptr;
	if (!World) return Fail(TEXT("No map could be loaded; see the errors above"), 1);
	AGameModeBase* GameMode = World->GetAuthGameMode();
	UE_LOG(LogInit, Display, TEXT("Map %s, game mode %s, %.0f frames per second, port %d"), *World->GetMapName(),
		   GameMode ? *GameMode->GetClass()->GetName() : TEXT("None"), TickRate, Options.Port);

	int ExitCode = 0;
	// A copy of the world's own URL, so that the port is the one part that changes.
	FURL ListenURL = World->URL;
	ListenURL.Port = Options.Port;
	FString Host;
	int32 ListenPort = 0;
	if (World->Listen(ListenURL, Error) && World->GetListenAddress(Host, ListenPort))
	{
		UE_LOG(LogServer, Display, TEXT("Listening for clients on UDP port %d"), ListenPort);
		if (Options.Duration > 0) UE_LOG(LogInit, Display, TEXT("Running for %.2f seconds"), Options.Duration);
		const int64 Frames = QLX::Launch::RunFixedRate(TickRate, Options.Duration, [Engine](float DeltaSeconds) {
			// The exit request is read after the tick, so a frame that raises it still runs to its
			// end.
			Engine->Tick(DeltaSeconds);
			return !IsEngineExitRequested();
		});
		UE_LOG(LogExit, Display, TEXT("Shutting down after %lld frames"), static_cast<long long>(Frames));
	}
	else
	{
		UE_LOG(LogServer, Error, TEXT("Cannot listen for clients: %s"), *Error);
		ExitCode = 1;
	}

	// Clients are told the server is going before the world goes.
	World->ShutdownNetDrivers();
	// The engine is unrooted and GEngine cleared before the collection, or it would still be
	// reachable then. The modules stop after the collection.
	Engine->PreExit();
	Engine->RemoveFromRoot();
	GEngine = nullptr;
	CollectGarbage();
	Modules.ShutdownAll();
	UE_LOG(LogExit, Display, TEXT("Exiting."));
	GLog->Flush();
	GLog->RemoveOutputDevice(&LogFile);
	return ExitCode;
}
