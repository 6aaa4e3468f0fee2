/*
 * Runs one end of a network session, server or client, over an INetTransport. The world's dispatch
 * tick polls the transport and takes each received packet through sequence tracking and message
 * splitting to the control part. The flush tick lets the server's writer queue its updates, then
 * cuts each connection's two send buffers into packets. InitListen or InitConnect hands over the
 * transport and hooks both ticks to the world; Shutdown undoes this. Both directions share the
 * connection's State, its RepState and its time stamps, which are measured on the driver's
 * ElapsedTime.
 */
#include "Engine/NetDriver.h"

#include "NetDriverImpl.h"

#include "Engine/Level.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Misc/ConfigCacheIni.h"
#include "Net/NetPacket.h"
#include "UObject/UnrealType.h"

#include <cstdlib>
#include <cstring>

using namespace QLXNet;

const TCHAR* ENetworkFailure::ToString(Type FailureType)
{
	// The names are literals, so the pointer stays valid for the whole run. A value outside the
	// cases gives "Unknown" rather than null, so callers can print the result unchecked.
	switch (FailureType)
	{
	case NetDriverAlreadyExists: return TEXT("NetDriverAlreadyExists");
	case NetDriverCreateFailure: return TEXT("NetDriverCreateFailure");
	case NetDriverListenFailure: return TEXT("NetDriverListenFailure");
	case ConnectionLost: return TEXT("ConnectionLost");
	case ConnectionTimeout: return TEXT("ConnectionTimeout");
	case FailureReceived: return TEXT("FailureReceived");
	case OutdatedClient: return TEXT("OutdatedClient");
	case OutdatedServer: return TEXT("OutdatedServer");
	case PendingConnectionFailure: return TEXT("PendingConnectionFailure");
	case NetGuidMismatch: return TEXT("NetGuidMismatch");
	case NetChecksumMismatch: return TEXT("NetChecksumMismatch");
	}
	return TEXT("Unknown");
}

// --- The parts together ---------------------------------------------------------------------

bool QLXNet::IsInWorld(const UObject* Object)
{
	// The walk starts at the object itself, so an actor, level or world counts as in the world.
	// Null ends the loop at once and gives false.
	for (const UObject* O = Object; O; O = O->GetOuter())
		if (O->IsA<AActor>() || O->IsA<ULevel>() || O->IsA<UWorld>()) return true;
	return false;
}

AActor* QLXNet::GetOwningActor(UObject* Object)
{
	// An actor owns itself here; for a part nested several outers deep the nearest actor wins.
	for (UObject* O = Object; O; O = O->GetOuter())
		if (AActor* Actor = Cast<AActor>(O)) return Actor;
	return nullptr;
}

// The parts receive a reference to an FImpl still being built in declaration order. Their
// constructors may keep it but must not use members declared after them.
UNetDriver::FImpl::FImpl(UNetDriver& InDriver) : Driver(InDriver), Writer(*this), Reader(*this), Calls(*this), Control(*this) {}

uint32 UNetDriver::FImpl::GetIdForObject(const UObject* Object)
{
	// 0 means no reference, so a dying object is sent like null.
	if (!Object || Object->IsPendingKill()) return 0;
	if (Driver.bIsServer)
	{
		if (const uint32 Id = Ids.FindIssued(Object)) return Id;
		// A replicated actor (or a replicated part of one) not registered yet.
		if (AActor* Actor = GetOwningActor(const_cast<UObject*>(Object)); Actor && FReplicationWriter::ShouldReplicate(Actor))
		{
			// Registering issues the ids, so a reference can name an actor before its first update
			// went out. A part the writer did not register falls through to the last line and
			// gives 0.
			if (FRepActor* Rep = Writer.Register(Actor))
			{
				if (Rep->Main->Object.Get() == Object) return Rep->Main->Id;
				for (const auto& Sub : Rep->Subobjects)
					if (Sub->Object.Get() == Object) return Sub->Id;
			}
		}
	}
	else if (const uint32 Id = Ids.FindKnown(Object))
	{
		return Id;
	}
	// Objects in a world without an id cannot be named to the peer. Anything outside a world is
	// marked to travel by its path instead.
	return IsInWorld(Object) ? 0 : PathObjectId;
}

UObject* UNetDriver::FImpl::GetObjectForId(uint32 Id, bool& bOutUnresolved)
{
	// Unresolved means the id may still become known, so the caller can wait for it. A null result
	// without it is final.
	bOutUnresolved = false;
	if (Driver.bIsServer)
	{
		// Ignored here: a retired id and one never issued both resolve to null on the server.
		bool bIssued = false;
		return Ids.FindByIssuedId(Id, bIssued);
	}
	if (!Ids.Knows(Id))
	{
		bOutUnresolved = true;
		return nullptr;
	}
	// A known id whose object has since been destroyed gives null, but as a resolved value.
	return Ids.Find(Id);
}

UObject* UNetDriver::FImpl::FindObjectByPath(const FString& Path)
{
	UObject* Found = StaticFindObject(UObject::StaticClass(), nullptr, *Path);
	// Only objects outside any world travel by path.
	return Found && !Found->IsPendingKill() && !IsInWorld(Found) ? Found : nullptr;
}

UNetConnection* UNetDriver::FImpl::NewConnection(FNetPeerId Peer)
{
	UNetConnection* Connection = NewObject<UNetConnection>(&Driver);
	Connection->Driver = &Driver;
	Connection->Peer = Peer;
	Connection->State = USOCK_Pending;
	// The stamps start at the current time, not at 0. On a driver already up for 300 seconds, a
	// new connection stamped 0 would look 300 seconds silent and time out in the next dispatch
	// tick.
	Connection->LastReceiveTime = Driver.ElapsedTime;
	Connection->LastSendTime = Driver.ElapsedTime;
	Connection->RemoteCallWindowStart = Driver.ElapsedTime;
	Connection->RepState = std::make_unique<UNetConnection::FRepState>();
	// This map does not keep the connection alive for the garbage collector. AddReferencedObjects
	// reports ClientConnections and ServerConnection, so a connection meant to last has to be
	// stored in one of them.
	PeerToConnection.Add(Peer, Connection);
	return Connection;
}

void UNetDriver::FImpl::SendSimple(UNetConnection* Connection, EMessage Type, const FString* Text)
{
	TArray<uint8>& Out = Buffer(Connection, ENetChannelKind::Reliable);
	// Start remembers where the message begins, as its length is known only once the body is
	// written.
	const int32 Start = BeginMessage(Out, Type);
	if (Text)
	{
		FNetWriter W(Out, this);
		FString Copy = *Text;
		W << Copy;
	}
	EndMessage(Out, Start);
}

void UNetDriver::FImpl::ReceivePacket(UNetConnection* Connection, ENetChannelKind Channel, const TArray<uint8>& Data)
{
	// Stamped before any check, so even a packet that turns out malformed counts as a sign of
	// life.
	Connection->LastReceiveTime = Driver.ElapsedTime;
	Connection->TotalBytesReceived += Data.Num();
	FString Error;
	FPacketHeader Header;
	// The views are reused from packet to packet (a packet handled within another one gets its own).
	TArray<FMessageView> Nested;
	// Handling a message can lead back into this function. The inner call must not overwrite the
	// views the outer loop is still walking, so only the outermost one uses the shared array.
	TArray<FMessageView>& Messages = ReceiveDepth == 0 ? MessageScratch : Nested;
	++ReceiveDepth;
	// Lowers the depth on every way out, including the early return when a message closed the
	// connection. A depth left raised would keep later packets off the shared array.
	struct FLeave
	{
		int32& Depth;
		~FLeave() { --Depth; }
	} Leave{ReceiveDepth};
	UNetConnection::FRepState& State = *Connection->RepState;
	if (Data.Num() > Driver.MaxPacketSize)
		Error = FString::Printf(TEXT("oversized packet of %d bytes"), Data.Num());
	else if (!ReadPacketHeader(Data.GetData(), Data.Num(), Header, Error))
		Error = FString::Printf(TEXT("malformed packet: %s"), *Error);
	else
	{
		State.Sequence.Accept(Header, Channel == ENetChannelKind::Reliable);
		Reader.PacketSeq = Header.Seq;
		// The peer's report travels in the header, so it is taken even from a packet without
		// messages, and before any message is handled. Only the server's writer has a use for it.
		if (State.Sequence.TakePeerReport(Header) && Driver.bIsServer) Writer.OnPeerReport(Connection);
		if (!SplitPacket(Data.GetData() + PacketHeaderSize, Data.Num() - PacketHeaderSize, Messages, Error))
			Error = FString::Printf(TEXT("malformed packet: %s"), *Error);
	}
	for (const FMessageView& View : Messages)
	{
		// Checked before the first view is touched: after a bad header Messages still holds views
		// of an earlier packet, and after a failed split perhaps only some of this one.
		if (!Error.IsEmpty()) break;
		// Keep-alives are not acknowledged, or two idle ends would keep answering each other. An
		// acknowledgement alone carries no message and so never gets here.
		if (View.Type != EMessage::KeepAlive && Header.Seq != 0) State.Sequence.bAckOwed = true;
		bool bClosed = false;
		const bool bOk = Driver.bIsServer ? Control.ServerMessage(Connection, View, Error, bClosed) : Control.ClientMessage(Connection, View, Error, bClosed);
		// The handler may have closed the connection itself. Going on would handle messages for a
		// closed connection or report a second reason.
		if (bClosed || Connection->State == USOCK_Closed) return;
		if (!bOk && Error.IsEmpty()) Error = TEXT("bad message");
	}
	if (Error.IsEmpty()) return;
	// Before login, counted rather than a line each: a flood of them is not a flood of lines.
	if (Driver.bIsServer && !Connection->bJoined) Control.NoteQuietClose(Connection, Error);
	else UE_LOG(LogNet, Warning, TEXT("Closing connection %s: %s"), *Connection->LowLevelDescribe(), *Error);
	// Reported before the close, while the connection is still in its last state for the
	// listeners.
	if (!Driver.bIsServer) Driver.ReportFailure(ENetworkFailure::ConnectionLost, Error);
	// The client is told why; a fault of the server's bytes ends the session quietly.
	Driver.CloseConnection(Connection, Error, Driver.bIsServer);
}

void UNetDriver::FImpl::FlushConnection(UNetConnection* Connection)
{
	INetTransport* Transport = Driver.Transport.get();
	if (!Transport) return;
	UNetConnection::FRepState& State = *Connection->RepState;
	const bool bOpen = Connection->State != USOCK_Closed;
	bool bSentAny = false;
	for (int32 Kind = 0; Kind < 2; ++Kind)
	{
		// The channel kind's value is the index into SendBuffer, here and in Buffer().
		TArray<uint8>& Messages = Connection->SendBuffer[Kind];
		if (Messages.Num() <= PacketHeaderSize || !bOpen)
		{
			// A buffer with nothing but its reserved head holds no message. For a closed
			// connection this also throws away what was still queued.
			Messages.Reset();
			continue;
		}
		const bool bReliable = Kind == int32(ENetChannelKind::Reliable);
		// Cut at message boundaries into packets of about PacketBudget bytes. Each packet's header
		// goes into the bytes just before its messages: the buffer's reserved head for the first,
		// the end of the packet already sent (the transport copied it) for the others.
		auto SendRange = [&](int32 Begin, int32 End) {
			const FPacketHeader Header = State.Sequence.Next(bReliable);
			uint8* At = Messages.GetData() + Begin - PacketHeaderSize;
			WritePacketHeader(At, Header);
			// The writer learns which byte range went out under which Seq, so this has to come
			// before the buffer is reset.
			if (!bReliable && Driver.bIsServer) Writer.OnUnreliablePacketSent(Connection, Header.Seq, Begin, End);
			Transport->Send(Connection->Peer, ENetChannelKind(Kind), At, PacketHeaderSize + (End - Begin));
			Connection->TotalBytesSent += PacketHeaderSize + (End - Begin);
		};
		// The bytes from PacketStart to Pos are whole messages not sent yet; Pos always stands on
		// a message boundary.
		int32 PacketStart = PacketHeaderSize;
		// Within one packet's budget there is nothing to cut: the messages go as they are.
		int32 Pos = Messages.Num() - PacketHeaderSize <= PacketBudget ? Messages.Num() : PacketHeaderSize;
		// The server's updates are messages whose starts are known: the walk goes from the last
		// of them within the packet's budget (every message before it ends within the budget too).
		FConnectionReplication* Known = !bReliable && Driver.bIsServer ? &State.Replication : nullptr;
		// The search start only moves forward, because the limit grows with each packet cut.
		uint64 KnownFrom = Known ? Known->FlushFirst : 0;
		// A message is a type byte, four length bytes and the body, so fewer than 5 bytes left
		// cannot be another message.
		while (Pos + 5 <= Messages.Num())
		{
			if (Known)
			{
				// Binary search for the first known message starting past the limit; the one
				// before it is the last that starts within. This relies on the offsets rising from
				// FlushFirst to RingHead. Pos only ever jumps forward, so the walk cannot loop.
				const int32 Limit = PacketStart + PacketBudget;
				uint64 Lo = KnownFrom;
				uint64 Hi = Known->RingHead;
				while (Lo < Hi)
				{
					const uint64 Mid = Lo + (Hi - Lo) / 2;
					if (Known->RingAt(Mid).Offset <= Limit)
						Lo = Mid + 1;
					else
						Hi = Mid;
				}
				KnownFrom = Lo;
				if (Lo > Known->FlushFirst)
					if (const int32 Start = Known->RingAt(Lo - 1).Offset; Start > Pos && Start < Messages.Num()) Pos = Start;
			}
			uint32 Length = 0;
			// Copied out because the length can lie at any address, aligned or not.
			std::memcpy(&Length, Messages.GetData() + Pos + 1, 4);
			const int32 End = Pos + 5 + int32(Length);
			// Cuts before the message that would pass the budget of 32768 bytes. Messages of
			// 20000, 10000 and 5000 bytes end at 20000, 30000 and 35000, so the first two go as
			// one packet of 30000 and the third starts the next. A single message over the budget
			// has Pos equal to PacketStart and goes out whole, in a packet of its own.
			if (End - PacketStart > PacketBudget && Pos > PacketStart)
			{
				SendRange(PacketStart, Pos);
				PacketStart = Pos;
			}
			Pos = End;
		}
		// The last packet, or the only one when everything fitted the budget.
		if (Pos > PacketStart) SendRange(PacketStart, Pos);
		Connection->LastSendTime = Driver.ElapsedTime;
		// Removes the reserved head too; Buffer() adds it again with the next message.
		Messages.Reset();
		bSentAny = true;
	}
	// Nothing to say but what arrived: a header alone acknowledges it.
	if (bOpen && !bSentAny && State.Sequence.bAckOwed && Driver.ElapsedTime - State.Sequence.LastAckOnlyTime >= Driver.AckInterval)
	{
		// Limits bare headers to one per AckInterval. LastSendTime is left alone, so they do not
		// put off a keep-alive.
		State.Sequence.LastAckOnlyTime = Driver.ElapsedTime;
		const FPacketHeader Header = State.Sequence.Next(false);
		uint8 Bytes[PacketHeaderSize];
		WritePacketHeader(Bytes, Header);
		Transport->Send(Connection->Peer, ENetChannelKind::Unreliable, Bytes, PacketHeaderSize);
		Connection->TotalBytesSent += PacketHeaderSize;
	}
	if (Driver.bIsServer) Writer.OnFlushed(Connection);
}

// --- UNetConnection -----------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UNetConnection, ENGINE_PACKAGE, CLASS_Transient, nullptr) {}

UNetConnection::UNetConnection() = default;
// Defined here because the unique_ptr to FRepState needs the complete type, which only the private
// header gives.
UNetConnection::~UNetConnection() = default;

FString UNetConnection::LowLevelGetRemoteAddress(bool bAppendPort) const
{
	INetTransport* Transport = Driver ? Driver->GetTransport() : nullptr;
	// A connection without a driver, transport or peer gives an empty string, which
	// LowLevelDescribe replaces with the object's name.
	return Transport && Peer != NetPeerNone ? Transport->GetRemoteAddress(Peer, bAppendPort) : FString();
}

FString UNetConnection::LowLevelDescribe() const
{
	const FString Address = LowLevelGetRemoteAddress(true);
	return Address.IsEmpty() ? GetName() : Address;
}

void UNetConnection::Close()
{
	// No reason is sent: the peer sees only the transport's disconnect.
	if (Driver && State != USOCK_Closed) Driver->CloseConnection(this, FString(TEXT("closed")), false);
}

// --- UNetDriver ---------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UNetDriver, ENGINE_PACKAGE, CLASS_Transient | CLASS_Config, TEXT("Engine"))
{
	// The times are compared with ElapsedTime, so they are in seconds. KeepAliveTime has to stay
	// well below the other end's ConnectionTimeout, or an idle but healthy connection times out.
	Builder.Property(QLX_MEMBER(ConnectionTimeout), CPF_Config);
	Builder.Property(QLX_MEMBER(KeepAliveTime), CPF_Config);
	Builder.Property(QLX_MEMBER(AckInterval), CPF_Config);
	Builder.Property(QLX_MEMBER(MaxClientRemoteCallsPerSecond), CPF_Config);
	Builder.Property(QLX_MEMBER(MaxPacketSize), CPF_Config);
	Builder.Property(QLX_MEMBER(LoginTimeout), CPF_Config);
	Builder.Property(QLX_MEMBER(MaxFailedLoginsPerAddress), CPF_Config);
	Builder.Property(QLX_MEMBER(FailedLoginWindow), CPF_Config);
}

UNetDriver::UNetDriver() : Impl(std::make_unique<FImpl>(*this)) {}

// Defined here, where FImpl is a complete type.
UNetDriver::~UNetDriver() = default;

bool UNetDriver::CanBind(const UWorld* InWorld, const INetTransport* InTransport, FString& OutError) const
{
	// Only checks and changes nothing, so a refused call leaves world, driver and transport as
	// they were.
	if (!InWorld || !InTransport)
		OutError = TEXT("no world or transport");
	else if (InWorld->GetNetDrivers().Find(NetDriverName))
		OutError = FString::Printf(TEXT("the world already has a net driver named %s"), *NetDriverName.ToString());
	else
		return true;
	return false;
}

bool UNetDriver::SendRemoteCall(UObject* Object, UFunction* Function, void* Parms)
{
	ProcessRemoteFunction(Object, Function, Parms);
	// True does not mean the call was sent: without a transport ProcessRemoteFunction drops it.
	return true;
}

UNetDriver* UNetDriver::FindForWorld(const UWorld* InWorld, FName Name)
{
	IWorldNetDriver* Driver = InWorld ? InWorld->GetNetDrivers().Find(Name) : nullptr;
	// A driver registered under the name but not derived from UNetDriver gives null.
	return Driver ? Cast<UNetDriver>(Driver->GetDriverObject()) : nullptr;
}

bool UNetDriver::GetLocalAddress(FString& OutHost, int32& OutPort) const
{
	if (!Transport || !bIsServer) return false;
	// The wildcard address stands for every local IPv4 interface; it is not one another machine
	// can connect to.
	OutHost = TEXT("0.0.0.0");
	OutPort = Transport->GetLocalPort();
	return true;
}

bool UNetDriver::InitListen(UWorld* InWorld, FURL& InURL, FString& OutError)
{
	std::unique_ptr<INetTransport> Own = CreateTransport(true);
	if (!Own)
	{
		OutError = FString::Printf(TEXT("%s makes no transport of its own"), *GetClass()->GetName());
		return false;
	}
	if (!InitListen(InWorld, MoveTemp(Own), InURL.Port, OutError)) return false;
	// Written back so the URL shows the port really bound, even if the transport chose another
	// than the one asked for.
	InURL.Port = Transport->GetLocalPort();
	return true;
}

bool UWorld::Listen(FURL& InURL, FString& OutError)
{
	if (NetDrivers.GetGameDriver())
	{
		OutError = TEXT("the world already listens");
		return false;
	}
	UClass* Class = GameNetDriverClass;
	// Finds the class only if it is already in memory; nothing is loaded here.
	if (!Class) Class = FindObject<UClass>(nullptr, TEXT("/Script/OnlineSubsystemUtils.IpNetDriver"));
	if (!Class || !Class->IsChildOf(UNetDriver::StaticClass()))
	{
		OutError = TEXT("no game net driver class");
		return false;
	}
	UNetDriver* Driver = NewObject<UNetDriver>(this, Class, FWorldNetDrivers::GameDriverName());
	if (!Driver || !Driver->InitListen(this, InURL, OutError))
	{
		// The failed driver is of no more use, so it is given up to the garbage collector.
		if (Driver) Driver->MarkPendingKill();
		UE_LOG(LogNet, Warning, TEXT("Listen failed: %s"), *OutError);
		return false;
	}
	return true;
}

bool UNetDriver::InitListen(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport, int32 Port, FString& OutError)
{
	if (!CanBind(InWorld, InTransport.get(), OutError)) return false;
	// A world already serving in another mode than standalone keeps that mode; a client or
	// standalone world becomes a dedicated server.
	if (!InWorld->IsServer() || InWorld->GetNetMode() == NM_Standalone) InWorld->SetNetMode(NM_DedicatedServer);
	if (!InTransport->Listen(Port, OutError)) return false;
	// Taken over only once listening succeeded. After a failure the driver has no transport, and
	// Shutdown finds nothing to close.
	Transport = MoveTemp(InTransport);
	bIsServer = true;
	BindWorld(InWorld);
	UE_LOG(LogNet, Log, TEXT("Listening on port %d"), Transport->GetLocalPort());
	return true;
}

bool UNetDriver::InitConnect(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport, const FString& Address, const FString& URLOptions,
							 const FUniqueNetIdRepl& UniqueId, FString& OutError)
{
	if (!CanBind(InWorld, InTransport.get(), OutError)) return false;
	// Success here only starts the attempt. The Connected or Disconnected event arrives later
	// through TickDispatch.
	const FNetPeerId Peer = InTransport->Connect(Address, OutError);
	if (Peer == NetPeerNone) return false;
	Transport = MoveTemp(InTransport);
	bIsServer = false;
	InWorld->SetNetMode(NM_Client);
	BindWorld(InWorld);
	ServerConnection = Impl->NewConnection(Peer);
	// Kept for the control part, and set before the first dispatch tick can deliver the Connected
	// event.
	Impl->Control.ConnectOptions = URLOptions;
	Impl->Control.ConnectId = UniqueId;
	UE_LOG(LogNet, Log, TEXT("Connecting to %s"), *Address);
	return true;
}

void UNetDriver::BindWorld(UWorld* InWorld)
{
	World = InWorld;
	World->GetNetDrivers().Add(NetDriverName, this);
	// The handles are kept because UnbindWorld needs them to remove exactly these two bindings.
	DispatchHandle = World->TickDispatchEvent.AddUObject(this, &UNetDriver::TickDispatch);
	FlushHandle = World->TickFlushEvent.AddUObject(this, &UNetDriver::TickFlush);
}

void UNetDriver::UnbindWorld()
{
	// Makes a second Shutdown harmless, as BeginDestroy runs one even after an explicit call.
	if (!World) return;
	World->TickDispatchEvent.Remove(DispatchHandle);
	World->TickFlushEvent.Remove(FlushHandle);
	World->GetNetDrivers().Remove(this);
	World = nullptr;
}

void UNetDriver::Shutdown()
{
	if (Transport)
	{
		if (bIsServer)
		{
			// Walks a copy, since CloseConnection takes each connection out of ClientConnections.
			for (UNetConnection* Connection : TArray<UNetConnection*>(ClientConnections)) CloseConnection(Connection, FString(TEXT("server shut down")), true);
		}
		else if (ServerConnection && ServerConnection->State != USOCK_Closed)
		{
			CloseConnection(ServerConnection, FString(TEXT("client left")), true);
		}
		// The farewell messages have to leave before the transport is destroyed below.
		Transport->Flush();
	}
	UnbindWorld();
	Transport.reset();
}

void UNetDriver::ReportFailure(ENetworkFailure::Type Type, const FString& Error)
{
	// Only the first failure is broadcast. When a bad packet is followed by a lost connection,
	// listeners hear of the bad packet, the actual cause.
	if (bFailed) return;
	bFailed = true;
	UE_LOG(LogNet, Warning, TEXT("Network failure %s: %s"), ENetworkFailure::ToString(Type), *Error);
	OnNetworkFailure.Broadcast(this, Type, Error);
}

void UNetDriver::CloseConnection(UNetConnection* Connection, const FString& Reason, bool bSendReason)
{
	// Makes closing idempotent, also when the cleanup further down calls back into it.
	if (!Connection || Connection->State == USOCK_Closed) return;
	Connection->CloseReason = Reason;
	if (Transport && bSendReason && Connection->Peer != NetPeerNone)
	{
		// Pending unreliable updates are pointless now. The reliable buffer stays, so messages
		// queued earlier still go out ahead of the reason.
		Connection->SendBuffer[int32(ENetChannelKind::Unreliable)].Reset();
		Impl->SendSimple(Connection, bIsServer ? QLXNet::EMessage::Failure : QLXNet::EMessage::Bye, &Reason);
		Impl->FlushConnection(Connection);
		Transport->Flush();
	}
	// Set after the flush above, which discards the buffers of a closed connection, and before the
	// cleanup calls below, so a close from inside them returns at once.
	Connection->State = USOCK_Closed;
	Connection->SendBuffer[0].Reset();
	Connection->SendBuffer[1].Reset();
	Impl->Writer.OnConnectionClosed(Connection);
	// Described before the transport forgets the peer's address.
	const FString Description = Connection->LowLevelDescribe();
	if (Transport && Connection->Peer != NetPeerNone) Transport->Disconnect(Connection->Peer);
	Impl->PeerToConnection.Remove(Connection->Peer);
	// Logins refused by the failed-login limit are counted in its own line instead.
	if (!(Connection->RepState && Connection->RepState->Control.bQuietClose)) UE_LOG(LogNet, Log, TEXT("Connection %s closed: %s"), *Description, *Reason);
	if (bIsServer)
	{
		ClientConnections.Remove(Connection);
		if (APlayerController* PC = Connection->PlayerController) PC->OnNetCleanup(Connection);
		// On a client ServerConnection keeps pointing at the closed connection, which is why both
		// ticks check its State.
		Connection->PlayerController = nullptr;
	}
}

void UNetDriver::TickDispatch(float DeltaSeconds)
{
	// Advances even without a transport, so the clock covers the driver's whole ticking time.
	ElapsedTime += DeltaSeconds;
	if (!Transport) return;
	TArray<FNetTransportEvent>& Events = Impl->Events;
	Events.Reset();
	Transport->Poll(Events);
	for (FNetTransportEvent& Event : Events)
	{
		// Looked up for each event, because an earlier event of the same batch may have closed the
		// connection and removed its entry.
		UNetConnection** Found = Impl->PeerToConnection.Find(Event.Peer);
		UNetConnection* Connection = Found ? *Found : nullptr;
		switch (Event.Kind)
		{
		case FNetTransportEvent::EKind::Connected:
			if (bIsServer)
			{
				// A second Connected event for a peer already known must not replace its
				// connection.
				if (Connection) break;
				Connection = Impl->NewConnection(Event.Peer);
				ClientConnections.Add(Connection);
				Impl->Control.OnServerConnection(Connection);
			}
			else if (Connection == ServerConnection && Connection)
			{
				Impl->Control.OnConnectedToServer(Connection);
			}
			break;
		case FNetTransportEvent::EKind::Received:
			if (Connection && Connection->State != USOCK_Closed) Impl->ReceivePacket(Connection, Event.Channel, Event.Data);
			break;
		case FNetTransportEvent::EKind::Disconnected:
			if (!Connection) break;
			// Reported before the close. Losing the link before admission is a failed attempt to
			// join; afterwards it is a lost session.
			if (!bIsServer)
				ReportFailure(Connection->bAdmitted ? ENetworkFailure::ConnectionLost : ENetworkFailure::PendingConnectionFailure,
							  Event.Reason.IsEmpty() ? FString(TEXT("connection lost")) : Event.Reason);
			CloseConnection(Connection, Event.Reason.IsEmpty() ? FString(TEXT("connection lost")) : Event.Reason, false);
			break;
		}
	}
	Events.Reset();
	if (bIsServer) Impl->Control.LogQuietCloses();
	// Connections that went quiet or did not log in in time; backwards, as a close takes the connection out of the list.
	const int32 NumOpen = bIsServer ? ClientConnections.Num() : (ServerConnection && ServerConnection->State != USOCK_Closed ? 1 : 0);
	for (int32 i = NumOpen - 1; i >= 0; --i)
	{
		UNetConnection* Connection = bIsServer ? ClientConnections[i] : ServerConnection;
		// True means the connection was just closed, so it must not be checked for a timeout as
		// well.
		if (bIsServer && Impl->Control.CloseIfLoginLate(Connection)) continue;
		// The limit itself still passes: with a timeout of 20, a silence of 20.0 seconds stays
		// open and 20.5 is closed.
		if (ElapsedTime - Connection->LastReceiveTime <= ConnectionTimeout) continue;
		const FString Reason = FString::Printf(TEXT("timed out after %.1f seconds without a packet"), ElapsedTime - Connection->LastReceiveTime);
		UE_LOG(LogNet, Warning, TEXT("Connection %s %s"), *Connection->LowLevelDescribe(), *Reason);
		if (!bIsServer) ReportFailure(ENetworkFailure::ConnectionTimeout, Reason);
		CloseConnection(Connection, Reason, false);
	}
}

void UNetDriver::TickFlush(float DeltaSeconds)
{
	(void)DeltaSeconds;
	if (!Transport) return;
	// Runs before the flush, so updates queued now go out in this same tick.
	if (bIsServer) Impl->Writer.Replicate();
	// Walked in place: a flush closes nothing.
	UNetConnection* const* Connections = bIsServer ? ClientConnections.GetData() : &ServerConnection;
	const int32 NumConnections = bIsServer ? ClientConnections.Num() : (ServerConnection && ServerConnection->State != USOCK_Closed ? 1 : 0);
	for (int32 i = 0; i < NumConnections; ++i)
	{
		// Two buffers without a message mean this frame sends nothing, and only then is a
		// keep-alive worth adding. Queued before the flush, it leaves in this tick.
		UNetConnection* Connection = Connections[i];
		// A client is quiet only once admitted; before, its hello is on the way.
		if ((bIsServer || Connection->bAdmitted) && Connection->SendBuffer[0].Num() <= QLXNet::PacketHeaderSize &&
			Connection->SendBuffer[1].Num() <= QLXNet::PacketHeaderSize &&
			ElapsedTime - Connection->LastSendTime >= KeepAliveTime)
			Impl->SendSimple(Connection, QLXNet::EMessage::KeepAlive, nullptr);
		Impl->FlushConnection(Connection);
	}
	Transport->Flush();
}

void UNetDriver::ProcessRemoteFunction(UObject* Object, UFunction* Function, void* Parms)
{
	if (!Object || !Function || !Transport) return;
	Impl->Calls.Send(Object, Function, Parms);
}

UNetConnection* UNetDriver::CreateDetachedConnection()
{
	UNetConnection* Connection = Impl->NewConnection(NetPeerNone);
	// NewConnection files it under the empty peer; left there, it would sit in the map as if a
	// peer had that id. The connection is in no list either, so the ticks pass it by.
	Impl->PeerToConnection.Remove(NetPeerNone);
	return Connection;
}

void UNetDriver::ReceivePacket(UNetConnection* Connection, ENetChannelKind Channel, const TArray<uint8>& Data)
{
	// Packets can be handed in here without the transport, so the checks TickDispatch gets from
	// its peer lookup are made explicitly.
	if (Connection && Connection->Driver == this && Connection->State != USOCK_Closed && Connection->RepState) Impl->ReceivePacket(Connection, Channel, Data);
}

uint32 UNetDriver::GetNetGUID(const UObject* Object) const
{
	if (!Object) return 0;
	// A pure lookup: unlike GetIdForObject it never registers an actor, and gives 0 for one
	// without an id.
	return bIsServer ? Impl->Ids.FindIssued(Object) : Impl->Ids.FindKnown(Object);
}

UObject* UNetDriver::GetObjectFromNetGUID(uint32 NetGUID) const
{
	if (bIsServer)
	{
		bool bIssued = false;
		return Impl->Ids.FindByIssuedId(NetGUID, bIssued);
	}
	return Impl->Ids.Find(NetGUID);
}

void UNetDriver::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// The connections are held by raw pointers, so the collector has to be told of them here.
	Collector.AddReferencedObject(ServerConnection);
	for (UNetConnection*& Connection : ClientConnections) Collector.AddReferencedObject(Connection);
	Impl->Writer.AddReferencedObjects(Collector);
}

void UNetDriver::BeginDestroy()
{
	// Shutdown comes first, as closing the connections still uses the writer that is reset next.
	Shutdown();
	Impl->Writer.Reset();
	Super::BeginDestroy();
}
