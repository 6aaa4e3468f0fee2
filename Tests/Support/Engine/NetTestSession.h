#pragma once

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Net/InProcessNetwork.h"
#include "TestWorld.h"

#include <functional>
#include <memory>

class APlayerController;

// A server world and client worlds in one process, joined over the in-process
// network. Tick advances the network's clock and runs one engine frame, in
// which every world receives, ticks and sends.
class FNetTestSession
{
public:
	struct FOptions
	{
		UClass* GameModeClass = nullptr;
		FInProcessNetwork::FSettings Network;
		float FrameSeconds = 1.f / 30.f;
	};

	FNetTestSession();
	explicit FNetTestSession(const FOptions& Options);
	~FNetTestSession();
	FNetTestSession(const FNetTestSession&) = delete;
	FNetTestSession& operator=(const FNetTestSession&) = delete;

	FTestWorld& Server() { return *ServerWorld; }
	UNetDriver* ServerDriver() const { return ServerNetDriver; }
	FInProcessNetwork& Network() { return *Net; }

	// Starts a client connecting with the login options ("?Name=A?pass=B");
	// Address is what the server sees for it. Returns the client's index.
	int32 AddClient(const FString& Options = FString(), const FString& Address = FString(),
					const FUniqueNetIdRepl& UniqueId = FUniqueNetIdRepl());
	// AddClient, then frames until it joined or failed; null when it did not join.
	APlayerController* JoinClient(const FString& Options = FString(), const FString& Address = FString(),
								  const FUniqueNetIdRepl& UniqueId = FUniqueNetIdRepl());
	// The client leaves: its driver closes its connection (the server is told
	// "client left") and shuts down. Its world stays until the session ends, so
	// leaving collects no garbage.
	void LeaveClient(int32 Index);
	int32 NumClients() const { return Clients.Num(); }
	UWorld* ClientWorld(int32 Index) const { return Clients[Index]->World->GetWorld(); }
	UNetDriver* ClientDriver(int32 Index) const { return Clients[Index]->Driver; }
	// What the client was told when its session failed; empty while it runs.
	const FString& ClientFailure(int32 Index) const { return Clients[Index]->Failure; }
	bool ClientJoined(int32 Index) const { return Clients[Index]->bJoined; }
	APlayerController* ClientController(int32 Index) const;
	// The server's connection of a client, by the order the server accepted them.
	UNetConnection* ServerConnection(int32 Index) const;

	// One frame of the options' length (or DeltaSeconds).
	void Tick(float DeltaSeconds = 0.f);
	void TickFrames(int32 Count, float DeltaSeconds = 0.f);
	// Frames until Condition holds; false when MaxFrames passed first.
	bool TickUntil(const std::function<bool()>& Condition, int32 MaxFrames = 300);

	// The client's copy of a server object (by network id), or null.
	UObject* FindClientCopy(int32 ClientIndex, const UObject* ServerObject) const;
	template <class T>
	T* FindClientCopy(int32 ClientIndex, const T* ServerObject) const
	{
		return Cast<T>(FindClientCopy(ClientIndex, static_cast<const UObject*>(ServerObject)));
	}

private:
	struct FClient
	{
		std::unique_ptr<FTestWorld> World;
		UNetDriver* Driver = nullptr;
		FString Failure;
		bool bJoined = false;
	};

	FOptions Options;
	std::unique_ptr<FInProcessNetwork> Net;
	std::unique_ptr<FTestWorld> ServerWorld;
	UNetDriver* ServerNetDriver = nullptr;
	TArray<std::unique_ptr<FClient>> Clients;
	int32 Port = 0;
};
