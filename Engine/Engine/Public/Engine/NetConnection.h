#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"
#include "Engine/EngineBaseTypes.h"
#include "GameFramework/OnlineReplStructs.h"
#include "Net/NetTransport.h"
#include "UObject/Registration.h"

#include <memory>

class UNetDriver;

enum EConnectionState : uint8
{
	USOCK_Invalid = 0,
	USOCK_Closed = 1,
	USOCK_Pending = 2,
	USOCK_Open = 3,
};

// One peer of a net driver: on a server a joining or joined client, on a
// client the server. A server's connection is the player (UPlayer) of the
// controller it spawns.
class UNetConnection : public UPlayer
{
	DECLARE_CLASS_BODY(UNetConnection, UPlayer)
public:
	UNetConnection();
	~UNetConnection() override;

	UNetDriver* Driver = nullptr;
	FNetPeerId Peer = NetPeerNone;
	EConnectionState State = USOCK_Invalid;
	// Server: the client's login options and unique id, as it sent them, and
	// the options parsed once at its Hello.
	FString RequestURL;
	FURL URL;
	FUniqueNetIdRepl PlayerId;
	// The join steps done: admitted (pre-login passed), joined (controller spawned).
	bool bAdmitted = false;
	bool bJoined = false;
	// Why the connection closed (a refusal's text, a fault, a timeout).
	FString CloseReason;

	EConnectionState GetConnectionState() const { return State; }
	// The peer's address: IPv4 as a dotted quad, with ":port" when asked.
	FString LowLevelGetRemoteAddress(bool bAppendPort = false) const;
	// The peer's address with its port, for logs.
	FString LowLevelDescribe() const;
	void Close();

	// Driver time of the last packet from the peer, and of the last one sent.
	double LastReceiveTime = 0.0;
	double LastSendTime = 0.0;
	// Remote calls counted in the current one-second window.
	int32 RemoteCallsInWindow = 0;
	double RemoteCallWindowStart = 0.0;
	// Bytes queued this frame, per channel, and totals.
	// (Each starts with room for a packet header once anything is queued.)
	TArray<uint8> SendBuffer[2];
	int64 TotalBytesSent = 0;
	int64 TotalBytesReceived = 0;

	// The driver's replication state of this connection.
	struct FRepState;
	std::unique_ptr<FRepState> RepState;
};
