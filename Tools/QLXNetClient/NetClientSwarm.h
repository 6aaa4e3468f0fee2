#pragma once

#include "CoreMinimal.h"

#include <memory>

class UNetDriver;

// Headless clients in one process. Each client has its own client world,
// game instance and world context, and a UDP net driver that asks the server
// to join with the login options. Tick runs one engine frame, in which every
// client receives and sends. Nothing here logs or prints the options.
class FNetClientSwarm
{
public:
	enum class EState : uint8
	{
		Connecting,
		Joined,
		// The server said no (its text in Text).
		Refused,
		// No answer, a lost connection or a fault (the reason in Text).
		Failed,
		// Joined, then the server closed the connection (its text in Text).
		Left,
	};

	struct FClient
	{
		EState State = EState::Connecting;
		// The name of the client's own player controller, once joined.
		FString ControllerName;
		// Joined at some point (Joined, Left, or Failed after joining).
		bool bHasJoined = false;
		FString Text;
	};

	// Process setup for a client program: client flags, reflection, modules
	// and GEngine (a plain engine, no map). StopEngine undoes it.
	static void StartEngine();
	static void StopEngine();

	// Needs GEngine (StartEngine).
	FNetClientSwarm();
	// Leave.
	~FNetClientSwarm();
	FNetClientSwarm(const FNetClientSwarm&) = delete;
	FNetClientSwarm& operator=(const FNetClientSwarm&) = delete;

	// Starts a client connecting to Address ("host:port"); a client that
	// cannot even start is Failed at once. Returns its index.
	int32 AddClient(const FString& Address, const FString& Options);
	// Options for client Index of Count: with a Name option and more than one
	// client, Name gets the index appended ("?Name=Bot" -> "?Name=Bot3").
	static FString OptionsForClient(const FString& Options, int32 Index, int32 Count);

	int32 Num() const { return Clients.Num(); }
	const FClient& GetClient(int32 Index) const;
	UNetDriver* GetDriver(int32 Index) const;
	int32 Count(EState State) const;
	// Clients that joined at some point.
	int32 CountHasJoined() const;
	// No client is still connecting.
	bool AllSettled() const { return Count(EState::Connecting) == 0; }

	// One engine frame.
	void Tick(float DeltaSeconds);
	// Clients still connecting fail with Reason.
	void FailConnecting(const FString& Reason);
	// Every client leaves and its world goes.
	void Shutdown();

	// "client <i>: joined as <name>" / "joined as <name>, left: <text>" /
	// "refused: <text>" / "failed: <text>".
	static FString Describe(int32 Index, const FClient& Client);

private:
	struct FEntry;
	TArray<std::unique_ptr<FEntry>> Clients;
};
