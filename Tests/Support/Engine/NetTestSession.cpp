/*
 * Runs a dedicated server world and its client worlds in one process, connected by an in-process
 * network. The constructor brings up the network, the server world and a listening driver; each
 * added client then gets its own world and driver. Joining completes only as frames are ticked,
 * and driver callbacks record the outcome in the client's entry.
 */
#include "NetTestSession.h"

#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "UObject/UObjectGlobals.h"

FNetTestSession::FNetTestSession() : FNetTestSession(FOptions()) {}

// The order matters: the network supplies the server's transport, and the world must exist before
// the driver created in it. Port is read after listening starts, and AddClient builds its address
// from it.
FNetTestSession::FNetTestSession(const FOptions& InOptions) : Options(InOptions)
{
	Net = std::make_unique<FInProcessNetwork>(Options.Network);
	FTestWorld::FOptions WorldOptions;
	WorldOptions.NetMode = NM_DedicatedServer;
	WorldOptions.GameModeClass = Options.GameModeClass ? Options.GameModeClass : AGameModeBase::StaticClass();
	ServerWorld = std::make_unique<FTestWorld>(WorldOptions);
	ServerNetDriver = NewObject<UNetDriver>(ServerWorld->GetWorld());
	FString Error;
	// Called outside check, whose argument is not evaluated in builds with checks disabled.
	const bool bListening = ServerNetDriver->InitListen(ServerWorld->GetWorld(), Net->CreateServerTransport(), 0, Error);
	check(bListening);
	Port = ServerNetDriver->GetTransport()->GetLocalPort();
}

// Each driver shuts down before its world goes, and the network goes last because the transports
// came from it. Clients is emptied only after the loop, so the callbacks' raw pointers stay valid
// during shutdown.
FNetTestSession::~FNetTestSession()
{
	for (auto& Client : Clients)
	{
		if (Client->Driver) Client->Driver->Shutdown();
		Client->World.reset();
	}
	Clients.Reset();
	if (ServerNetDriver) ServerNetDriver->Shutdown();
	ServerWorld.reset();
	Net.reset();
}

int32 FNetTestSession::AddClient(const FString& LoginOptions, const FString& Address, const FUniqueNetIdRepl& UniqueId)
{
	auto Client = std::make_unique<FClient>();
	FTestWorld::FOptions WorldOptions;
	WorldOptions.NetMode = NM_Client;
	Client->World = std::make_unique<FTestWorld>(WorldOptions);
	UWorld* World = Client->World->GetWorld();
	Client->Driver = NewObject<UNetDriver>(World);
	// Stays valid when the entry moves into Clients, since only the owning pointer moves.
	FClient* Raw = Client.get();
	// Both callbacks are attached before InitConnect, so an outcome reported during that call is
	// not lost.
	Client->Driver->OnNetworkFailure.AddLambda([Raw](UNetDriver*, ENetworkFailure::Type, const FString& Text) { Raw->Failure = Text; });
	Client->Driver->OnJoined.AddLambda([Raw](UNetDriver*) { Raw->bJoined = true; });
	FString Error;
	const bool bConnecting = Client->Driver->InitConnect(World, Net->CreateClientTransport(Address), FString::Printf(TEXT("127.0.0.1:%d"), Port),
														 LoginOptions, UniqueId, Error);
	check(bConnecting);
	Clients.Add(MoveTemp(Client));
	return Clients.Num() - 1;
}

// Returns null if the client fails or the frames run out; its entry stays in Clients either way.
APlayerController* FNetTestSession::JoinClient(const FString& LoginOptions, const FString& Address, const FUniqueNetIdRepl& UniqueId)
{
	const int32 Index = AddClient(LoginOptions, Address, UniqueId);
	TickUntil([&] { return ClientJoined(Index) || !ClientFailure(Index).IsEmpty(); });
	return ClientJoined(Index) ? ClientController(Index) : nullptr;
}

// Keeps the entry and its world, so the indexes of other clients do not shift.
void FNetTestSession::LeaveClient(int32 Index)
{
	if (UNetDriver* Driver = Clients[Index]->Driver) Driver->Shutdown();
}

APlayerController* FNetTestSession::ClientController(int32 Index) const
{
	UNetConnection* Connection = Clients[Index]->Driver->ServerConnection;
	return Connection ? Connection->PlayerController : nullptr;
}

// Index is a position in the server driver's own connection list, which is separate from Clients.
UNetConnection* FNetTestSession::ServerConnection(int32 Index) const
{
	const TArray<UNetConnection*>& Connections = ServerNetDriver->ClientConnections;
	return Index >= 0 && Index < Connections.Num() ? Connections[Index] : nullptr;
}

void FNetTestSession::Tick(float DeltaSeconds)
{
	// Zero or a negative time selects the configured frame length.
	const float Delta = DeltaSeconds > 0.f ? DeltaSeconds : Options.FrameSeconds;
	Net->Tick(Delta);
	ServerWorld->Tick(Delta);
}

void FNetTestSession::TickFrames(int32 Count, float DeltaSeconds)
{
	for (int32 i = 0; i < Count; ++i) Tick(DeltaSeconds);
}

// Tests before each tick and once after the last: with MaxFrames 3 there are at most 3 ticks and 4
// tests, and a condition already true costs no frame.
bool FNetTestSession::TickUntil(const std::function<bool()>& Condition, int32 MaxFrames)
{
	for (int32 i = 0; i < MaxFrames; ++i)
	{
		if (Condition()) return true;
		Tick();
	}
	return Condition();
}

UObject* FNetTestSession::FindClientCopy(int32 ClientIndex, const UObject* ServerObject) const
{
	// The server's network id for the object is the key for the lookup on the client; id 0 means
	// there is none.
	const uint32 Id = ServerNetDriver->GetNetGUID(ServerObject);
	return Id ? Clients[ClientIndex]->Driver->GetObjectFromNetGUID(Id) : nullptr;
}
