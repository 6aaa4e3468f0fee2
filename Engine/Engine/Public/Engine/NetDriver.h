#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/WorldNetwork.h"
#include "GameFramework/OnlineReplStructs.h"
#include "Net/NetTransport.h"
#include "UObject/Registration.h"

class AActor;
class UNetConnection;
class UWorld;

namespace ENetworkFailure
{
	enum Type : uint8
	{
		NetDriverAlreadyExists,
		NetDriverCreateFailure,
		NetDriverListenFailure,
		ConnectionLost,
		ConnectionTimeout,
		FailureReceived,
		OutdatedClient,
		OutdatedServer,
		PendingConnectionFailure,
		NetGuidMismatch,
		NetChecksumMismatch,
	};
	const TCHAR* ToString(Type FailureType);
}

// The network of one world: on a server it accepts client connections, runs
// their joining, replicates actors to them and carries remote calls; on a
// client it holds the connection to the server and applies what arrives.
// Receives in the world's TickDispatchEvent, sends in its TickFlushEvent.
// The wire format is docs/net-protocol.md. A world holds several drivers by
// name (NetDriverName); only the game driver carries remote calls.
class UNetDriver : public UObject, public IWorldNetDriver
{
	DECLARE_CLASS_BODY(UNetDriver, UObject)
public:
	UNetDriver();
	~UNetDriver() override;

	// The name the driver takes in its world's list; set before Init.
	FName NetDriverName = FWorldNetDrivers::GameDriverName();

	// Server over the driver's own transport (CreateTransport): listens on
	// URL.Port and sets it to the port it got.
	bool InitListen(UWorld* InWorld, FURL& InURL, FString& OutError);
	// Server: world must be a dedicated or listen server. The driver joins the world's list.
	bool InitListen(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport, int32 Port, FString& OutError);
	// Client: connects to Address ("host:port") and asks to join with the URL's
	// options ("?Name=X?pass=Y") and the unique id. The world becomes a client.
	bool InitConnect(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport, const FString& Address, const FString& URLOptions,
					 const FUniqueNetIdRepl& UniqueId, FString& OutError);
	// Closes every connection and leaves the world.
	void Shutdown();

	// The transport this kind of driver makes for itself (null: none; the
	// caller gives one to InitListen/InitConnect).
	virtual std::unique_ptr<INetTransport> CreateTransport(bool bForServer) { (void)bForServer; return nullptr; }

	// The world's driver of that name, or null.
	static UNetDriver* FindForWorld(const UWorld* InWorld, FName Name = FWorldNetDrivers::GameDriverName());

	bool IsServer() const { return bIsServer; }
	UWorld* GetWorld() const override { return World; }
	INetTransport* GetTransport() const { return Transport.get(); }

	// Client: the connection to the server (null on a server).
	UNetConnection* ServerConnection = nullptr;
	// Server: the open connections.
	TArray<UNetConnection*> ClientConnections;

	// Settings (engine config, [/Script/Engine.NetDriver]).
	// Seconds without a packet after which a connection is closed.
	float ConnectionTimeout = 10.f;
	// Seconds between keep-alive packets on an otherwise quiet connection.
	float KeepAliveTime = 0.5f;
	// Seconds between packets that only acknowledge (0: every frame that received something).
	float AckInterval = 0.f;
	// Remote calls a client may send per second before it is closed.
	int32 MaxClientRemoteCallsPerSecond = 1000;
	// Largest packet accepted; bigger ones close the connection.
	int32 MaxPacketSize = 1 << 20;
	// Server: seconds a connection has from its arrival to complete its login
	// (Hello, then Join); a connection that has not is closed.
	float LoginTimeout = 5.f;
	// Server: failed logins one address may have within FailedLoginWindow
	// seconds; further logins from it are refused until the window ends (0: no limit).
	int32 MaxFailedLoginsPerAddress = 5;
	float FailedLoginWindow = 60.f;
	// Server: closes before login (deadline missed, wrong version, bad
	// messages) are logged as a count, at most once per this many seconds.
	float PreLoginCloseLogInterval = 5.f;

	// The receive and send steps (bound to the world's tick events).
	void TickDispatch(float DeltaSeconds);
	void TickFlush(float DeltaSeconds);
	// Seconds of driver time (sum of the frames' DeltaSeconds).
	double GetElapsedTime() const { return ElapsedTime; }

	// Sends a remote call of Object (an actor or one of its replicated
	// sub-objects) whose callspace said remote.
	void ProcessRemoteFunction(UObject* Object, UFunction* Function, void* Parms);

	// The network id of an object this driver knows; 0 when none.
	uint32 GetNetGUID(const UObject* Object) const;
	UObject* GetObjectFromNetGUID(uint32 NetGUID) const;

	// For tools and the fuzz target: a connection with no transport peer (what
	// is sent to it goes nowhere; the server does not replicate to it).
	UNetConnection* CreateDetachedConnection();
	// Handles Data as a packet from the connection's peer on Channel, as the receive step does.
	void ReceivePacket(UNetConnection* Connection, ENetChannelKind Channel, const TArray<uint8>& Data);

	// Closing a connection (server: the client leaves; client: the session ends).
	void CloseConnection(UNetConnection* Connection, const FString& Reason, bool bSendReason);

	// Client: broadcast once the player controller arrived (the join is done).
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnJoined, UNetDriver*);
	FOnJoined OnJoined;
	// Client: the session failed or ended (a refusal's text, a lost
	// connection, a timeout). Broadcast once.
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnNetworkFailure, UNetDriver*, ENetworkFailure::Type, const FString&);
	FOnNetworkFailure OnNetworkFailure;
	bool HasFailed() const { return bFailed; }

	// IWorldNetDriver.
	UObject* GetDriverObject() override { return this; }
	bool SendRemoteCall(UObject* Object, UFunction* Function, void* Parms) override;
	void ShutdownForWorld() override { Shutdown(); }
	// A server's: every local address ("0.0.0.0") and the port it got.
	bool GetLocalAddress(FString& OutHost, int32& OutPort) const override;

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	void BeginDestroy() override;

	// The driver's parts (Private/Net).
	struct FImpl;
	// Client: reports the end of the session once (for the driver's parts).
	void ReportFailure(ENetworkFailure::Type Type, const FString& Error);

private:
	friend struct FImpl;
	bool CanBind(const UWorld* InWorld, const INetTransport* InTransport, FString& OutError) const;
	void BindWorld(UWorld* InWorld);
	void UnbindWorld();

	UWorld* World = nullptr;
	std::unique_ptr<INetTransport> Transport;
	std::unique_ptr<FImpl> Impl;
	bool bIsServer = false;
	bool bFailed = false;
	double ElapsedTime = 0.0;
	FDelegateHandle DispatchHandle;
	FDelegateHandle FlushHandle;
};
