#pragma once

#include "CoreMinimal.h"
#include "Engine/NetDriver.h"
#include "Net/FailedLoginLimiter.h"
#include "Net/NetPacket.h"

class UNetConnection;

namespace QLXNet
{
	// A connection's place in the joining handshake. Invariants: a server
	// connection takes one Hello; bAdmitted (on the connection) only after the
	// pre-login passed; bJoined only after Join spawned its controller.
	struct FControlState
	{
		bool bHelloReceived = false;
		// Driver time the connection arrived; a pre-login deadline counts from here.
		double ConnectedAt = 0.0;
		// Closed without its own log line (a login refused by the failed-login
		// limit, or closed before login: counted instead).
		bool bQuietClose = false;
	};

	// The control messages (Hello, Welcome, Failure, Join, KeepAlive, Bye) and
	// which messages a connection may send in its state. Every message from a
	// peer passes Server/ClientMessage first: checks on who may send what when
	// (before login, per address, deadlines) belong here.
	class FControlMessages
	{
	public:
		explicit FControlMessages(UNetDriver::FImpl& InNet) : Net(InNet) {}

		// A server connection arrived / a client's connection to the server is up.
		void OnServerConnection(UNetConnection* Connection);
		void OnConnectedToServer(UNetConnection* Connection);
		// Server: one message from a client; false (with OutError) closes the connection.
		bool ServerMessage(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose);
		// Client: one message from the server; false (with OutError) ends the session.
		bool ClientMessage(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose);

		// Server: closes a connection that has not completed its login within
		// the driver's LoginTimeout; true when it did.
		bool CloseIfLoginLate(UNetConnection* Connection);
		// Server: a connection is closed before login without its own lines;
		// the closes are counted in one line per PreLoginCloseLogInterval.
		void NoteQuietClose(UNetConnection* Connection, const FString& Reason);
		// Writes the count line when one is due.
		void LogQuietCloses();

		// Client: what the Hello carries.
		FString ConnectOptions;
		FUniqueNetIdRepl ConnectId;

	private:
		bool ReceiveHello(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose);
		bool ReceiveJoin(UNetConnection* Connection, bool& bOutClose);
		bool CountCall(UNetConnection* Connection, FString& OutError);
		FFailedLoginLimiter& Limiter();
		UNetDriver::FImpl& Net;
		// Made at the first Hello, from the driver's settings.
		std::unique_ptr<FFailedLoginLimiter> FailedLogins;
		int64 QuietCloses = 0;
		FString LastQuietClose;
		double LastQuietLog = -1.0;  // driver time; negative: never
	};
}
