/*
 * Runs the joining handshake and decides which messages a connection may send at each stage. The
 * client sends Hello once connected; the server checks version, failed logins and pre-login, then
 * answers Welcome; the client replies with Join, and the server spawns its controller. Progress is
 * held in bHelloReceived, bAdmitted and bJoined, which the server tests before acting on a
 * message. Handlers return false with OutError for a broken rule, or true with bOutClose set when
 * they have already closed the connection themselves.
 */
#include "NetControl.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/PlayerController.h"
#include "NetDriverImpl.h"

namespace QLXNet
{
	void FControlMessages::OnServerConnection(UNetConnection* Connection)
	{
		Connection->RepState->Control.ConnectedAt = Net.Driver.GetElapsedTime();
		// Logged once it asks to log in ("Login request"): a flood of connections is not a flood of lines.
		UE_LOG(LogNet, Verbose, TEXT("Connection from %s"), *Connection->LowLevelDescribe());
	}

	bool FControlMessages::CloseIfLoginLate(UNetConnection* Connection)
	{
		// The deadline covers the whole handshake up to Join, so a client that was welcomed but
		// never joins is closed too.
		if (Connection->bJoined) return false;
		const double Waited = Net.Driver.GetElapsedTime() - Connection->RepState->Control.ConnectedAt;
		if (Waited <= Net.Driver.LoginTimeout) return false;
		const FString Reason = FString::Printf(TEXT("did not log in within %.1f seconds"), double(Net.Driver.LoginTimeout));
		NoteQuietClose(Connection, Reason);
		Net.Driver.CloseConnection(Connection, Reason, true);
		return true;
	}

	void FControlMessages::NoteQuietClose(UNetConnection* Connection, const FString& Reason)
	{
		// Set before the caller closes the connection, so the mark is in place while the close
		// runs.
		Connection->RepState->Control.bQuietClose = true;
		++QuietCloses;
		LastQuietClose = FString::Printf(TEXT("%s: %s"), *Connection->LowLevelDescribe(), *Reason);
		LogQuietCloses();
	}

	void FControlMessages::LogQuietCloses()
	{
		const double Now = Net.Driver.GetElapsedTime();
		// The first close is logged at once, later ones are gathered. With a 10 s interval, closes
		// at 3, 5 and 8 s give a line with 1 at 3 s, and the first call from 13 s on reports the
		// other 2.
		if (QuietCloses == 0 || (LastQuietLog >= 0.0 && Now - LastQuietLog < Net.Driver.PreLoginCloseLogInterval)) return;
		UE_LOG(LogNet, Warning, TEXT("Closed %lld connections before login (last %s)"), static_cast<long long>(QuietCloses), *LastQuietClose);
		QuietCloses = 0;
		LastQuietLog = Now;
	}

	FFailedLoginLimiter& FControlMessages::Limiter()
	{
		// Built on first use, so later changes to these driver settings don't affect it.
		if (!FailedLogins)
		{
			FFailedLoginLimitSettings Settings;
			Settings.MaxFailures = Net.Driver.MaxFailedLoginsPerAddress;
			Settings.WindowSeconds = Net.Driver.FailedLoginWindow;
			FailedLogins = std::make_unique<FFailedLoginLimiter>(Settings);
		}
		return *FailedLogins;
	}

	void FControlMessages::OnConnectedToServer(UNetConnection* Connection)
	{
		Connection->LastReceiveTime = Net.Driver.GetElapsedTime();
		FHello Hello;
		Hello.Options = ConnectOptions;
		Hello.UniqueId = ConnectId;
		TArray<uint8>& Out = Net.Buffer(Connection, ENetChannelKind::Reliable);
		// Start marks where this message begins in the shared buffer; EndMessage needs it to
		// finish the message, so nothing else may be written in between.
		const int32 Start = BeginMessage(Out, EMessage::Hello);
		FNetWriter W(Out, &Net);
		Write(W, Hello);
		EndMessage(Out, Start);
	}

	bool FControlMessages::ReceiveHello(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose)
	{
		// Set before anything is checked, so a second Hello is turned away whatever became of the
		// first.
		Connection->RepState->Control.bHelloReceived = true;
		FNetReader Ar(View);
		FHello Hello;
		// Bytes left over after the Hello make it malformed, just like missing ones.
		if (!Read(Ar, Hello) || Ar.Tell() != Ar.TotalSize())
		{
			OutError = TEXT("malformed hello");
			return false;
		}
		if (Hello.Version != ProtocolVersion)
		{
			const FString Text = FString::Printf(TEXT("Outdated client: the server speaks version %u, the client %u"), ProtocolVersion, Hello.Version);
			NoteQuietClose(Connection, Text);
			Net.Driver.CloseConnection(Connection, Text, true);
			bOutClose = true;
			return true;
		}
		FString Options = Hello.Options;
		// Gives the options the leading "?" that marks URL options: "Name=Ann" becomes
		// "?Name=Ann". An empty string stays empty.
		if (!Options.IsEmpty() && !Options.StartsWith(TEXT("?"))) Options = FString(TEXT("?")) + Options;
		Connection->RequestURL = Options;
		// Parsed once; the join and everything after read this.
		Connection->URL = FURL(nullptr, *Options, TRAVEL_Absolute);
		Connection->PlayerId = Hello.UniqueId;
		FString Error;
		UWorld* World = Net.Driver.GetWorld();
		// Taken without the port, so reconnecting from another port still counts as the same
		// address.
		const FString Address = Connection->LowLevelGetRemoteAddress(false);
		const double Now = Net.Driver.GetElapsedTime();
		// An address past its failed logins gets the same refusal, without a word in the log.
		if (Limiter().ShouldRefuse(Address, Now, Error))
		{
			Connection->RepState->Control.bQuietClose = true;
			Net.Driver.CloseConnection(Connection, Error, true);
			bOutClose = true;
			return true;
		}
		bool bCredentialRefusal = false;
		if (!World->PreLoginPlayer(Options, Address, Hello.UniqueId, Error, &bCredentialRefusal))
		{
			// Only wrong credentials count: a full server or a ban is no guess.
			if (bCredentialRefusal)
			{
				FString Line;
				Limiter().RecordFailure(Address, Now, Error, Line);
				// The limiter decides whether this failure deserves a line; an empty one means
				// nothing to log.
				if (!Line.IsEmpty()) UE_LOG(LogNet, Warning, TEXT("%s"), *Line);
			}
			Net.Driver.CloseConnection(Connection, Error, true);
			bOutClose = true;
			return true;
		}
		// Reached only when every check above has passed; ReceiveJoin is not called without it.
		Connection->bAdmitted = true;
		// The transport lifts its limits for a connection that logged in.
		if (INetTransport* Transport = Net.Driver.GetTransport()) Transport->SetPeerAdmitted(Connection->Peer, true);
		Connection->State = USOCK_Open;
		FString MapName = World->GetMapName();
		Net.SendSimple(Connection, EMessage::Welcome, &MapName);
		return true;
	}

	bool FControlMessages::ReceiveJoin(UNetConnection* Connection, bool& bOutClose)
	{
		FString Error;
		// Uses the URL and id stored by ReceiveHello; the Join message itself contributes no data.
		APlayerController* PC = Net.Driver.GetWorld()->SpawnPlayActor(Connection, ROLE_AutonomousProxy, Connection->URL, Connection->PlayerId, Error);
		if (!PC)
		{
			Net.Driver.CloseConnection(Connection, Error.IsEmpty() ? FString(TEXT("Login failed")) : Error, true);
			bOutClose = true;
			return true;
		}
		// From here on remote calls are accepted and the login deadline no longer applies.
		Connection->bJoined = true;
		UE_LOG(LogNet, Log, TEXT("Join succeeded: %s joined as %s"), *Connection->LowLevelDescribe(), *PC->GetName());
		return true;
	}

	bool FControlMessages::CountCall(UNetConnection* Connection, FString& OutError)
	{
		const double Now = Net.Driver.GetElapsedTime();
		// A window opens with the first call at least a second after the last one opened. With a
		// limit of 3, a window opened at 5.0 takes calls at 5.0, 5.2 and 5.9; a fourth at 5.95
		// fails, while a call at 6.0 would start a new window.
		if (Now - Connection->RemoteCallWindowStart >= 1.0)
		{
			Connection->RemoteCallWindowStart = Now;
			Connection->RemoteCallsInWindow = 0;
		}
		if (++Connection->RemoteCallsInWindow > Net.Driver.MaxClientRemoteCallsPerSecond)
		{
			OutError = FString::Printf(TEXT("more than %d remote calls in a second"), Net.Driver.MaxClientRemoteCallsPerSecond);
			return false;
		}
		return true;
	}

	bool FControlMessages::ServerMessage(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose)
	{
		// Before its Hello a connection may send nothing else, not even a keep-alive.
		if (!Connection->RepState->Control.bHelloReceived && View.Type != EMessage::Hello)
		{
			OutError = FString::Printf(TEXT("%s message before Hello"), ToString(View.Type));
			return false;
		}
		// A case that breaks out is a message sent at the wrong stage and ends in the "unexpected"
		// error below.
		switch (View.Type)
		{
		case EMessage::Hello:
			if (Connection->RepState->Control.bHelloReceived) break;
			return ReceiveHello(Connection, View, OutError, bOutClose);
		case EMessage::Join:
			// Join counts once and only after admission, so a connection can't spawn a second
			// controller.
			if (!Connection->bAdmitted || Connection->bJoined) break;
			return ReceiveJoin(Connection, bOutClose);
		case EMessage::RemoteCall:
			if (!Connection->bJoined) break;
			// Counted first, so a call over the limit is not carried out.
			return CountCall(Connection, OutError) && Net.Calls.Receive(Connection, View, OutError);
		case EMessage::KeepAlive: return true;
		case EMessage::Bye:
		{
			FNetReader Ar(View);
			FString Reason;
			Ar.ReadString(Reason);
			UE_LOG(LogNet, Log, TEXT("%s left: %s"), *Connection->LowLevelDescribe(), *Reason);
			// A goodbye without a reason is recorded as "left".
			Net.Driver.CloseConnection(Connection, Reason.IsEmpty() ? FString(TEXT("left")) : Reason, false);
			bOutClose = true;
			return true;
		}
		default: break;
		}
		OutError = FString::Printf(TEXT("unexpected %s message"), ToString(View.Type));
		return false;
	}

	bool FControlMessages::ClientMessage(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose)
	{
		switch (View.Type)
		{
		case EMessage::Welcome:
		{
			FNetReader Ar(View);
			FString MapName;
			if (!Ar.ReadString(MapName))
			{
				OutError = TEXT("malformed welcome");
				return false;
			}
			Connection->bAdmitted = true;
			Connection->State = USOCK_Open;
			UE_LOG(LogNet, Log, TEXT("Welcomed by %s (map %s)"), *Connection->LowLevelDescribe(), *MapName);
			// The client joins as soon as it is welcomed; this is the answer the server's
			// ReceiveJoin waits for.
			Net.SendSimple(Connection, EMessage::Join, nullptr);
			return true;
		}
		case EMessage::Failure:
		{
			FNetReader Ar(View);
			FString Text;
			Ar.ReadString(Text);
			UE_LOG(LogNet, Warning, TEXT("The server refused the connection: %s"), *Text);
			Connection->CloseReason = Text;
			// Reported before the connection is closed, with the server's own text as the reason.
			Net.Driver.ReportFailure(ENetworkFailure::FailureReceived, Text);
			Net.Driver.CloseConnection(Connection, Text, false);
			bOutClose = true;
			return true;
		}
		case EMessage::Bye:
		{
			FNetReader Ar(View);
			FString Text;
			Ar.ReadString(Text);
			// A Bye from the server is reported as a lost connection, unlike Failure, which means
			// a refusal.
			Net.Driver.ReportFailure(ENetworkFailure::ConnectionLost, Text);
			Net.Driver.CloseConnection(Connection, Text, false);
			bOutClose = true;
			return true;
		}
		// Actor messages go to the reader, whose false result and error text are passed on
		// unchanged.
		case EMessage::OpenActor: return Net.Reader.ReceiveOpen(View, OutError);
		case EMessage::UpdateActor: return Net.Reader.ReceiveUpdate(View, OutError);
		case EMessage::CloseActor: return Net.Reader.ReceiveClose(View, OutError);
		// Not passed through CountCall: that limit is for calls made by clients.
		case EMessage::RemoteCall: return Net.Calls.Receive(Connection, View, OutError);
		case EMessage::KeepAlive: return true;
		default: break;
		}
		OutError = FString::Printf(TEXT("unexpected %s message"), ToString(View.Type));
		return false;
	}
}
