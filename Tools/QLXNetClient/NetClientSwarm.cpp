#include "NetClientSwarm.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "Engine/PlayWorld.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "IpNetDriver.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

struct FNetClientSwarm::FEntry
{
	std::unique_ptr<FPlayWorld> Play;
	UIpNetDriver* Driver = nullptr;
	FClient Status;

	void Fail(EState State, const FString& Text)
	{
		if (Status.State == EState::Joined)
		{
			// The server closing a joined client (shutting down, say) is a leave; losing it is a failure.
			if (State == EState::Refused)
			{
				Status.Text = Text;
				Status.State = EState::Left;
				return;
			}
			Status.Text = FString::Printf(TEXT("connection lost after joining as %s: %s"), *Status.ControllerName, *Text);
			Status.State = EState::Failed;
			return;
		}
		if (Status.State != EState::Connecting) return;
		Status.State = State;
		Status.Text = Text;
	}

	void Destroy()
	{
		if (Driver)
		{
			Driver->OnJoined.Clear();
			Driver->OnNetworkFailure.Clear();
			Driver->Shutdown();
			Driver = nullptr;
		}
		Play.reset();
	}
};

void FNetClientSwarm::StartEngine()
{
	if (GEngine) return;
	SetIsRunningDedicatedServer(false);
	GIsClient = true;
	GIsServer = false;
	ProcessNewlyLoadedUObjects();
	FModuleManager::Get().StartupAll();
	UEngine* Engine = NewObject<UEngine>(GetTransientPackage(), FName(TEXT("NetClientEngine")));
	Engine->AddToRoot();
	GEngine = Engine;
	Engine->Init();
}

void FNetClientSwarm::StopEngine()
{
	if (!GEngine) return;
	GEngine->PreExit();
	GEngine->RemoveFromRoot();
	GEngine = nullptr;
	CollectGarbage();
	FModuleManager::Get().ShutdownAll();
}

FNetClientSwarm::FNetClientSwarm()
{
	check(GEngine);
}

FNetClientSwarm::~FNetClientSwarm()
{
	Shutdown();
}

int32 FNetClientSwarm::AddClient(const FString& Address, const FString& Options)
{
	auto Entry = std::make_unique<FEntry>();
	FEntry* Raw = Entry.get();
	const int32 Index = Clients.Num();
	Clients.Add(MoveTemp(Entry));

	FPlayWorld::FOptions WorldOptions;
	WorldOptions.NetMode = NM_Client;
	WorldOptions.URL = TEXT("NetClient");
	WorldOptions.WorldName = FName(*FString::Printf(TEXT("NetClientWorld_%d"), Index));
	Raw->Play = std::make_unique<FPlayWorld>(WorldOptions);
	UWorld* World = Raw->Play->GetWorld();

	Raw->Driver = NewObject<UIpNetDriver>(World, FName(TEXT("GameNetDriver")));
	Raw->Driver->OnJoined.AddLambda([Raw](UNetDriver* Driver) {
		if (Raw->Status.State != EState::Connecting) return;
		APlayerController* PC = Driver->ServerConnection ? Driver->ServerConnection->PlayerController : nullptr;
		Raw->Status.State = EState::Joined;
		Raw->Status.bHasJoined = true;
		Raw->Status.ControllerName = PC ? PC->GetName() : FString(TEXT("?"));
	});
	Raw->Driver->OnNetworkFailure.AddLambda([Raw](UNetDriver*, ENetworkFailure::Type Type, const FString& Text) {
		Raw->Fail(Type == ENetworkFailure::FailureReceived ? EState::Refused : EState::Failed, Text);
	});
	FString Error;
	if (!Raw->Driver->InitConnect(World, Address, Options, FUniqueNetIdRepl(), Error)) Raw->Fail(EState::Failed, Error);
	return Index;
}

FString FNetClientSwarm::OptionsForClient(const FString& Options, int32 Index, int32 Count)
{
	if (Count <= 1) return Options;
	TArray<FString> Parts;
	Options.ParseIntoArray(Parts, TEXT("?"), true);
	FString Result;
	for (const FString& Part : Parts)
	{
		Result += TEXT("?");
		const int32 Equals = Part.Find(TEXT("="));
		const FString Key = Equals == INDEX_NONE ? Part : Part.Left(Equals);
		Result += Part;
		if (Equals != INDEX_NONE && Key.Equals(TEXT("Name"), ESearchCase::IgnoreCase)) Result += FString::Printf(TEXT("%d"), Index);
	}
	return Result;
}

const FNetClientSwarm::FClient& FNetClientSwarm::GetClient(int32 Index) const
{
	return Clients[Index]->Status;
}

UNetDriver* FNetClientSwarm::GetDriver(int32 Index) const
{
	return Clients[Index]->Driver;
}

int32 FNetClientSwarm::Count(EState State) const
{
	int32 N = 0;
	for (const auto& Entry : Clients)
		if (Entry->Status.State == State) ++N;
	return N;
}

int32 FNetClientSwarm::CountHasJoined() const
{
	int32 N = 0;
	for (const auto& Entry : Clients)
		if (Entry->Status.bHasJoined) ++N;
	return N;
}

void FNetClientSwarm::Tick(float DeltaSeconds)
{
	GEngine->Tick(DeltaSeconds);
}

void FNetClientSwarm::FailConnecting(const FString& Reason)
{
	for (const auto& Entry : Clients)
		if (Entry->Status.State == EState::Connecting) Entry->Fail(EState::Failed, Reason);
}

void FNetClientSwarm::Shutdown()
{
	if (Clients.Num() == 0) return;
	// Every client says goodbye first and frames run on a moment, so the
	// server acknowledges them all at once rather than one transport at a time.
	bool bAnyOpen = false;
	for (const auto& Entry : Clients)
	{
		UNetConnection* Connection = Entry->Driver ? Entry->Driver->ServerConnection : nullptr;
		if (!Connection || Connection->GetConnectionState() == USOCK_Closed) continue;
		Entry->Driver->CloseConnection(Connection, FString(TEXT("client left")), true);
		bAnyOpen = true;
	}
	const double End = FPlatformTime::Seconds() + (bAnyOpen ? 0.2 : 0.0);
	while (FPlatformTime::Seconds() < End)
	{
		GEngine->Tick(0.005f);
		FPlatformProcess::Sleep(0.005f);
	}
	for (const auto& Entry : Clients) Entry->Destroy();
	Clients.Reset();
	CollectGarbage();
}

FString FNetClientSwarm::Describe(int32 Index, const FClient& Client)
{
	switch (Client.State)
	{
	case EState::Joined: return FString::Printf(TEXT("client %d: joined as %s"), Index, *Client.ControllerName);
	case EState::Refused: return FString::Printf(TEXT("client %d: refused: %s"), Index, *Client.Text);
	case EState::Failed: return FString::Printf(TEXT("client %d: failed: %s"), Index, *Client.Text);
	case EState::Left: return FString::Printf(TEXT("client %d: joined as %s, left: %s"), Index, *Client.ControllerName, *Client.Text);
	case EState::Connecting: break;
	}
	return FString::Printf(TEXT("client %d: still connecting"), Index);
}
