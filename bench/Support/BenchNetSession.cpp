/*
 * Starts the engine and builds a dedicated server and its clients in one process, joined by an
 * in-process network. The constructor creates the network, then the server world with its
 * listening driver, then a world and a driver per client, and runs frames until all have joined; a
 * failing step leaves its reason in Error and ends construction there. The frame functions move
 * packets and tick the engine, and the query functions read what the drivers and worlds hold.
 * StartEngine has to run before a session is made, since every engine frame goes through GEngine.
 */
#include "BenchNetSession.h"

#include "Engine/Engine.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/PlayWorld.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Logging/LogMacros.h"
#include "Net/NetTransport.h"
#include "UObject/UObjectGlobals.h"

namespace QLXBench
{
	void StartEngine()
	{
		// The joins log a line each; only problems are of interest here.
		for (FLogCategoryBase* Category : QLX::Log::AllCategories()) Category->SetVerbosity(ELogVerbosity::Warning);
		ProcessNewlyLoadedUObjects();
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("BenchEngine")));
		// The root set keeps the engine alive through the CollectGarbage that ends each session.
		GEngine->AddToRoot();
		GEngine->Init();
	}

	std::unique_ptr<FPlayWorld> MakeWorld(ENetMode NetMode, UClass* GameModeClass, int32 MaxPlayers)
	{
		FPlayWorld::FOptions Options;
		Options.NetMode = NetMode;
		Options.GameModeClass = GameModeClass;
		Options.URL = FString::Printf(TEXT("BenchMap?MaxPlayers=%d"), MaxPlayers);
		return std::make_unique<FPlayWorld>(Options);
	}

	FNetSession::FNetSession(const FOptions& InOptions) : Options(InOptions)
	{
		Net = std::make_unique<FInProcessNetwork>();
		UClass* GameMode = Options.GameModeClass ? Options.GameModeClass : AGameModeBase::StaticClass();
		Server = MakeWorld(NM_DedicatedServer, GameMode, Options.NumClients);
		ServerDriver = NewObject<UNetDriver>(Server->GetWorld());
		std::unique_ptr<INetTransport> ServerTransport = Net->CreateServerTransport();
		// The wrapper takes ownership and hands back the transport to use, so it has to run before
		// InitListen takes that transport over.
		if (Options.WrapServerTransport) ServerTransport = Options.WrapServerTransport(MoveTemp(ServerTransport));
		if (!ServerDriver->InitListen(Server->GetWorld(), MoveTemp(ServerTransport), 0, Error)) return;
		// Listening was asked for on port 0, so the port the clients dial is read back from the
		// transport afterwards.
		const FString Address = FString::Printf(TEXT("127.0.0.1:%d"), ServerDriver->GetTransport()->GetLocalPort());
		for (int32 i = 0; i < Options.NumClients; ++i)
		{
			auto Client = std::make_unique<FClient>();
			Client->World = MakeWorld(NM_Client, nullptr, Options.NumClients);
			Client->Driver = NewObject<UNetDriver>(Client->World->GetWorld());
			// Moving the unique_ptr into Clients changes the owner but not the address of the
			// FClient, so the pointer the lambda captures stays good.
			FClient* Raw = Client.get();
			Client->Driver->OnJoined.AddLambda([Raw](UNetDriver*) { Raw->bJoined = true; });
			if (!Client->Driver->InitConnect(Client->World->GetWorld(), Net->CreateClientTransport(), Address,
											 FString::Printf(TEXT("?Name=Bench%d"), i), FUniqueNetIdRepl(), Error))
				return;
			Clients.push_back(MoveTemp(Client));
		}
		if (!TickUntil([this] { return AllJoined(); }, Options.MaxJoinFrames)) Error = TEXT("the clients did not join");
	}

	FNetSession::~FNetSession()
	{
		// Drivers shut down while their worlds still exist, and the network goes after all of them
		// because their transports came from it. The collection comes last, once the worlds are
		// gone.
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

	void FNetSession::EngineFrame()
	{
		Net->Tick(FrameSeconds);
		GEngine->Tick(FrameSeconds);
	}

	void FNetSession::TickFrames(int32 Frames)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame) EngineFrame();
	}

	bool FNetSession::TickUntil(const std::function<bool()>& Done, int32 MaxFrames)
	{
		// Done is asked before each frame, so a condition that already holds costs no frame. It is
		// asked once more after the loop and should therefore have no side effects.
		for (int32 Frame = 0; Frame < MaxFrames && !Done(); ++Frame) EngineFrame();
		return Done();
	}

	void FNetSession::Drain()
	{
		Net->Tick(FrameSeconds);
		for (const auto& Client : Clients)
		{
			Client->Driver->TickDispatch(FrameSeconds);
			Client->Driver->TickFlush(FrameSeconds);
		}
		// Zero seconds adds no time, so one drain accounts for a single FrameSeconds on the
		// network.
		Net->Tick(0.0);
		ServerDriver->TickDispatch(FrameSeconds);
	}

	void FNetSession::SetNetSettings(const FInProcessNetwork::FSettings& Settings)
	{
		Net->SetSettings(Settings);
	}

	bool FNetSession::AllJoined() const
	{
		for (const auto& Client : Clients)
			if (!Client->bJoined) return false;
		// The loop passes on an empty list, so the counts matter: with 64 clients wanted, both the
		// client list and the server's connections must hold 64.
		return int32(Clients.size()) == Options.NumClients && int32(ServerDriver->ClientConnections.Num()) == Options.NumClients;
	}

	int64 FNetSession::ServerBytesSent() const
	{
		int64 Sum = 0;
		for (const UNetConnection* Connection : ServerDriver->ClientConnections) Sum += Connection->TotalBytesSent;
		return Sum;
	}

	std::vector<APawn*> FNetSession::ServerPawns() const
	{
		std::vector<APawn*> Pawns;
		for (UNetConnection* Connection : ServerDriver->ClientConnections)
			Pawns.push_back(Connection->PlayerController ? Connection->PlayerController->GetPawn() : nullptr);
		return Pawns;
	}

	APlayerController* FNetSession::ClientController(int32 Client) const
	{
		if (Client < 0 || Client >= int32(Clients.size())) return nullptr;
		return Clients[size_t(Client)]->World->GetWorld()->GetFirstPlayerController();
	}

	UObject* FNetSession::FindClientCopy(const FClient& Client, const UObject* ServerObject) const
	{
		// The two copies are matched by net GUID: the server driver gives the object's GUID, and
		// the client's driver looks it up.
		return ServerObject ? Client.Driver->GetObjectFromNetGUID(ServerDriver->GetNetGUID(ServerObject)) : nullptr;
	}

	UObject* FNetSession::FindClientCopy(int32 Client, const UObject* ServerObject) const
	{
		if (Client < 0 || Client >= int32(Clients.size())) return nullptr;
		return FindClientCopy(*Clients[size_t(Client)], ServerObject);
	}
}
