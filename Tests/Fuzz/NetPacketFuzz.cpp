// Feeds arbitrary bytes to the network protocol at two levels. The decoder:
// the packet header, the split into messages and, for each message, the typed
// readers of its type. The drivers: a dedicated server with one joined client,
// built once. Bytes for the server arrive as a packet from that client, on a
// fresh stand-in connection that its controller names for the input (hello,
// join, remote calls with parameters of several kinds), then the server's
// replication pass runs; bytes for the client arrive at a fresh client driver
// that was first handed what the server sends a joining client (welcome,
// opens), so opens, updates, closes and calls find their ids. Nothing may
// crash or hang. Nothing carries over from one input to the next: the
// stand-in closes, the client driver and what it spawned go, the test actor
// takes its starting values again; what an input made waits for the next
// garbage collection.
//
// The first byte picks where the rest goes: bit 0 to the server, bit 1 to
// the client; the decoder always sees it.
//
// Inputs name the ids of the client's controller and pawn by stand-ins
// (0xFFFFFF01, 0xFFFFFF02) that are replaced before delivery.
//
// With NET_PACKET_FUZZ_SEEDS=<dir> set, the target writes its seed packets
// (captured from the drivers) into <dir> and a dictionary for -dict (class
// paths, remote call and actor names) to <dir>.dict.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/PlayWorld.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Components/ActorComponent.h"
#include "Net/InProcessNetwork.h"
#include "Net/NetPacket.h"
#include "UObject/Registration.h"
#include "UObject/UObjectGlobals.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#define NET_FUZZ_PACKAGE TEXT("/Script/NetFuzz")

// --- Replicated types ---------------------------------------------------------------------

struct FNetFuzzStats
{
	DECLARE_STRUCT_BODY(FNetFuzzStats)
	int32 Level = 0;
	float Scale = 1.f;
	FString Tag;
	TArray<int32> Marks;
};

class UNetFuzzComponent : public UActorComponent
{
	DECLARE_CLASS_BODY(UNetFuzzComponent, UActorComponent)
public:
	UNetFuzzComponent() { SetIsReplicatedByDefault(true); }
	int32 Charge = 0;
	TArray<FName> Tags;
};

class ANetFuzzActor : public AActor
{
	DECLARE_CLASS_BODY(ANetFuzzActor, AActor)
public:
	ANetFuzzActor()
	{
		bReplicates = true;
		SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
		Component = CreateDefaultSubobject<UNetFuzzComponent>(TEXT("FuzzComponent"));
	}

	int32 Health = 100;
	int32 Secret = 0;
	FString Label;
	FVector Spot = FVector::ZeroVector;
	AActor* Target = nullptr;
	FNetFuzzStats Stats;
	TArray<FVector> Path;
	UNetFuzzComponent* Component = nullptr;
	int32 Notifies = 0;
	int32 Calls = 0;

	void OnRep_Health(int32 Previous) { Notifies += Previous != Health ? 1 : 0; }
	void OnRep_Target() { ++Notifies; }

	void ServerAct(int32 Count, const FString& Text, FVector Where, AActor* At, const FNetFuzzStats& InStats)
	{
		QLX::CallFunctionByName<void>(this, FName(TEXT("ServerAct")), nullptr, Count, Text, Where, At, InStats);
	}
	void ServerAct_Implementation(int32 Count, const FString& Text, FVector Where, AActor* At, const FNetFuzzStats& InStats)
	{
		++Calls;
		Health = Count;
		Label = Text;
		Spot = Where;
		Target = At;
		Stats = InStats;
	}
	bool ServerAct_Validate(int32 Count, const FString&, FVector, AActor*, const FNetFuzzStats&) { return Count >= 0; }

	void ClientAct(int32 Count, const FString& Text, AActor* At, const TArray<FVector>& Points)
	{
		QLX::CallFunctionByName<void>(this, FName(TEXT("ClientAct")), nullptr, Count, Text, At, Points);
	}
	void ClientAct_Implementation(int32, const FString&, AActor*, const TArray<FVector>& Points) { Calls += 1 + Points.Num() % 2; }
};

// Hands the test actors to each new player, before the first replication sends them.
class ANetFuzzGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(ANetFuzzGameMode, AGameModeBase)
public:
	void PostLogin(APlayerController* NewPlayer) override
	{
		Super::PostLogin(NewPlayer);
		for (AActor* Actor : GetWorld()->PersistentLevel->Actors)
			if (Actor && Actor->IsA<ANetFuzzActor>()) Actor->SetOwner(NewPlayer);
	}
};

IMPLEMENT_QLX_CLASS(ANetFuzzGameMode, NET_FUZZ_PACKAGE, CLASS_None, nullptr) {}

IMPLEMENT_QLX_STRUCT(FNetFuzzStats, NET_FUZZ_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Level));
	Builder.Property(QLX_MEMBER(Scale));
	Builder.Property(QLX_MEMBER(Tag));
	Builder.Property(QLX_MEMBER(Marks));
}

IMPLEMENT_QLX_CLASS(UNetFuzzComponent, NET_FUZZ_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Charge)).Replicated();
	Builder.Property(QLX_MEMBER(Tags)).Replicated();
}

IMPLEMENT_QLX_CLASS(ANetFuzzActor, NET_FUZZ_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Health)).RepNotify(TEXT("OnRep_Health"));
	Builder.Property(QLX_MEMBER(Secret)).Replicated(COND_OwnerOnly);
	Builder.Property(QLX_MEMBER(Label)).Replicated();
	Builder.Property(QLX_MEMBER(Spot)).Replicated();
	Builder.Property(QLX_MEMBER(Target)).RepNotify(TEXT("OnRep_Target"), REPNOTIFY_Always);
	Builder.Property(QLX_MEMBER(Stats)).Replicated();
	Builder.Property(QLX_MEMBER(Path)).Replicated();
	Builder.Property(QLX_MEMBER(Component), CPF_ExportObject);
	Builder.Function<&ThisClass::OnRep_Health>(TEXT("OnRep_Health"), FUNC_None, {TEXT("Previous")});
	Builder.Function<&ThisClass::OnRep_Target>(TEXT("OnRep_Target"));
	Builder
		.Function<&ThisClass::ServerAct_Implementation>(TEXT("ServerAct"), FUNC_None,
														 {TEXT("Count"), TEXT("Text"), TEXT("Where"), TEXT("At"), TEXT("InStats")})
		.Server()
		.Validate<&ThisClass::ServerAct_Validate>();
	Builder.Function<&ThisClass::ClientAct_Implementation>(TEXT("ClientAct"), FUNC_None, {TEXT("Count"), TEXT("Text"), TEXT("At"), TEXT("Points")})
		.Client();
}

namespace
{
	void Require(bool bCondition)
	{
		if (!bCondition) __builtin_trap();
	}

	// --- Decoder level ----------------------------------------------------------------

	void CheckPayload(QLXNet::FNetReader& Ar, const QLXNet::FMessageView& View)
	{
		QLXNet::FActorPayload Payload;
		const bool bOk = QLXNet::Read(Ar, Payload);
		Require(Ar.Tell() <= Ar.TotalSize());
		if (!bOk) return;
		Require(Ar.Tell() == View.Num);
		for (const QLXNet::FObjectBytes& Object : Payload.Objects)
		{
			Require(Object.Id != 0);
			for (const QLXNet::FPropertyBytes& Prop : Object.Properties)
				Require(Prop.Num >= 0 && Prop.Data >= View.Data && Prop.Data + Prop.Num <= View.Data + View.Num);
		}
		for (const QLXNet::FNewSubobject& Sub : Payload.NewSubobjects)
			Require(Sub.ClassPath.Len() <= QLXNet::MaxStringLen && Sub.Name.Len() <= QLXNet::MaxStringLen);
	}

	void DecodeMessage(const QLXNet::FMessageView& View)
	{
		QLXNet::FNetReader Ar(View);
		switch (View.Type)
		{
		case QLXNet::EMessage::Hello:
		{
			QLXNet::FHello Hello;
			if (QLXNet::Read(Ar, Hello)) Require(Hello.Options.Len() <= QLXNet::MaxStringLen);
			break;
		}
		case QLXNet::EMessage::Welcome:
		case QLXNet::EMessage::Failure:
		case QLXNet::EMessage::Bye:
		{
			FString Text;
			if (Ar.ReadString(Text)) Require(Text.Len() <= QLXNet::MaxStringLen);
			else Require(Text.IsEmpty());
			break;
		}
		case QLXNet::EMessage::OpenActor:
		{
			QLXNet::FOpenActor Head;
			if (QLXNet::Read(Ar, Head))
			{
				Require(Head.Id != 0 && Head.Id != QLXNet::PathObjectId);
				CheckPayload(Ar, View);
			}
			break;
		}
		case QLXNet::EMessage::UpdateActor:
		{
			uint32 Id = 0;
			Ar << Id;
			if (!Ar.IsError()) CheckPayload(Ar, View);
			break;
		}
		case QLXNet::EMessage::CloseActor:
		{
			uint32 Id = 0;
			uint8 Reason = 0;
			Ar << Id << Reason;
			break;
		}
		case QLXNet::EMessage::RemoteCall:
		{
			QLXNet::FRemoteCallHead Head;
			if (QLXNet::Read(Ar, Head)) Require(Head.TargetId != 0);
			break;
		}
		case QLXNet::EMessage::Join:
		case QLXNet::EMessage::KeepAlive: break;
		}
		Require(Ar.Tell() >= 0 && Ar.Tell() <= Ar.TotalSize());
	}

	void Decode(const uint8* Packet, int32 PacketNum)
	{
		TArray<QLXNet::FMessageView> Messages;
		FString Error;
		QLXNet::FPacketHeader Header;
		if (!QLXNet::ReadPacketHeader(Packet, PacketNum, Header, Error))
		{
			Require(!Error.IsEmpty());
			return;
		}
		const uint8* Data = Packet + QLXNet::PacketHeaderSize;
		const int32 Num = PacketNum - QLXNet::PacketHeaderSize;
		if (!QLXNet::SplitPacket(Data, Num, Messages, Error))
		{
			Require(!Error.IsEmpty());
			return;
		}
		int32 Covered = 0;
		for (const QLXNet::FMessageView& View : Messages)
		{
			Require(View.Num >= 0 && View.Data >= Data + 5 && View.Data + View.Num <= Data + Num);
			Covered += 5 + View.Num;
			DecodeMessage(View);
		}
		Require(Covered == Num);
	}

	// --- Driver level -----------------------------------------------------------------

	constexpr float FrameSeconds = 1.f / 30.f;

	// A transport that can copy what its driver sends, for the seeds.
	class FTapTransport : public INetTransport
	{
	public:
		explicit FTapTransport(std::unique_ptr<INetTransport> InInner) : Inner(MoveTemp(InInner)) {}
		bool Listen(int32 Port, FString& OutError) override { return Inner->Listen(Port, OutError); }
		FNetPeerId Connect(const FString& Address, FString& OutError) override { return Inner->Connect(Address, OutError); }
		bool Send(FNetPeerId Peer, ENetChannelKind Channel, const uint8* Data, int32 Num) override
		{
			if (Tap) Tap->Add(TArray<uint8>(Data, Num));
			return bDrop || Inner->Send(Peer, Channel, Data, Num);
		}
		void Flush() override { Inner->Flush(); }
		void Poll(TArray<FNetTransportEvent>& OutEvents) override { Inner->Poll(OutEvents); }
		void Disconnect(FNetPeerId Peer) override { Inner->Disconnect(Peer); }
		FString GetRemoteAddress(FNetPeerId Peer, bool bAppendPort) const override { return Inner->GetRemoteAddress(Peer, bAppendPort); }
		int32 GetLocalPort() const override { return Inner->GetLocalPort(); }

		TArray<TArray<uint8>>* Tap = nullptr;
		// Sends are taken and dropped.
		bool bDrop = false;

	private:
		std::unique_ptr<INetTransport> Inner;
	};

	// The transport of a client driver that only receives what the target hands it.
	class FNullTransport : public INetTransport
	{
	public:
		bool Listen(int32, FString& OutError) override
		{
			OutError = TEXT("no listening");
			return false;
		}
		FNetPeerId Connect(const FString&, FString&) override { return 1; }
		bool Send(FNetPeerId, ENetChannelKind, const uint8*, int32) override { return true; }
		void Flush() override {}
		void Poll(TArray<FNetTransportEvent>&) override {}
		void Disconnect(FNetPeerId) override {}
		FString GetRemoteAddress(FNetPeerId, bool) const override { return FString(TEXT("127.0.0.1")); }
		int32 GetLocalPort() const override { return 0; }
	};

	// A world with its context and game instance, as the engine runs one.
	std::unique_ptr<FPlayWorld> MakeFuzzWorld(ENetMode NetMode, UClass* GameModeClass)
	{
		FPlayWorld::FOptions Options;
		Options.NetMode = NetMode;
		Options.GameModeClass = GameModeClass;
		Options.URL = TEXT("FuzzMap");
		return std::make_unique<FPlayWorld>(Options);
	}

	struct FClient
	{
		std::unique_ptr<FPlayWorld> World;
		UNetDriver* Driver = nullptr;
		FTapTransport* Transport = nullptr;
		// The server's side of this client.
		UNetConnection* OnServer = nullptr;
		bool bJoined = false;

		bool IsAlive() const
		{
			return bJoined && !Driver->HasFailed() && Driver->ServerConnection && Driver->ServerConnection->State == USOCK_Open && OnServer &&
				   OnServer->State == USOCK_Open;
		}
	};

	struct FSession
	{
		std::unique_ptr<FInProcessNetwork> Net;
		std::unique_ptr<FPlayWorld> Server;
		UNetDriver* ServerDriver = nullptr;
		FTapTransport* ServerTransport = nullptr;
		ANetFuzzActor* Actor = nullptr;
		std::unique_ptr<FClient> Client;
		int32 Port = 0;
		int32 Rebuilds = 0;
		TArray<TArray<uint8>> JoinStream;
		std::unique_ptr<FPlayWorld> ClientSide;
		TSet<AActor*> ClientSideActors;

		FSession()
		{
			Net = std::make_unique<FInProcessNetwork>();
			Server = MakeFuzzWorld(NM_DedicatedServer, ANetFuzzGameMode::StaticClass());
			ServerDriver = NewObject<UNetDriver>(Server->GetWorld());
			auto Transport = std::make_unique<FTapTransport>(Net->CreateServerTransport());
			ServerTransport = Transport.get();
			FString Error;
			Require(ServerDriver->InitListen(Server->GetWorld(), MoveTemp(Transport), 0, Error));
			Port = ServerDriver->GetTransport()->GetLocalPort();
			Actor = Server->GetWorld()->SpawnActor<ANetFuzzActor>(ANetFuzzActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
			Require(Actor != nullptr);
			ResetActor();
			// What the server sends a joining client, replayed into each client-bound input's fresh driver.
			ServerTransport->Tap = &JoinStream;
			NewClient();
			ServerTransport->Tap = nullptr;
			ClientSide = MakeFuzzWorld(NM_Client, nullptr);
			for (AActor* Present : ClientSide->GetWorld()->PersistentLevel->Actors) ClientSideActors.Add(Present);
		}

		// The test actor's values as every input starts.
		void ResetActor()
		{
			Actor->Health = 100;
			Actor->Secret = 0;
			Actor->Label = TEXT("fuzz");
			Actor->Spot = FVector::ZeroVector;
			Actor->Target = nullptr;
			Actor->Stats = FNetFuzzStats();
			Actor->Stats.Marks = {1, 2, 3};
			Actor->Path = {FVector(1.0, 2.0, 3.0)};
			Actor->Calls = 0;
			Actor->Notifies = 0;
		}

		// The bytes as a packet from the joined client, on a fresh connection that stands in for its own
		// (the controller names it for the input): a close ends only the stand-in.
		void ToServer(const TArray<uint8>& Bytes)
		{
			APlayerController* PC = Client->OnServer->PlayerController;
			UNetConnection* StandIn = ServerDriver->CreateDetachedConnection();
			StandIn->State = USOCK_Open;
			StandIn->bAdmitted = true;
			StandIn->bJoined = true;
			UNetConnection* Own = PC->NetConnection;
			PC->NetConnection = StandIn;
			ServerDriver->ReceivePacket(StandIn, ENetChannelKind::Reliable, Bytes);
			PC->NetConnection = Own;
			// The pass replicates what the input changed; its packets go nowhere.
			ServerTransport->bDrop = true;
			ServerDriver->TickFlush(FrameSeconds);
			ServerTransport->bDrop = false;
			if (StandIn->State != USOCK_Closed) ServerDriver->CloseConnection(StandIn, FString(TEXT("input done")), false);
			ResetActor();
		}

		// The bytes as a packet from the server, to a fresh client driver that was just told what a
		// joining client is told; what it made goes with it.
		void ToClient(const TArray<uint8>& Bytes)
		{
			UWorld* World = ClientSide->GetWorld();
			UNetDriver* Driver = NewObject<UNetDriver>(World);
			Driver->NetDriverName = FName(TEXT("FuzzClientNetDriver"));
			FString Error;
			Require(Driver->InitConnect(World, std::make_unique<FNullTransport>(), TEXT("127.0.0.1:7777"), TEXT("?Name=Fuzz"), FUniqueNetIdRepl(), Error));
			UNetConnection* ToServerConnection = Driver->ServerConnection;
			for (const TArray<uint8>& Packet : JoinStream) Driver->ReceivePacket(ToServerConnection, ENetChannelKind::Reliable, Packet);
			Driver->ReceivePacket(ToServerConnection, ENetChannelKind::Reliable, Bytes);
			Driver->TickFlush(FrameSeconds);
			Driver->Shutdown();
			for (AActor* Made : TArray<AActor*>(World->PersistentLevel->Actors))
				if (Made && !ClientSideActors.Contains(Made)) World->DestroyActor(Made, true);
		}

		~FSession()
		{
			ClientSide.reset();
			DropClient();
			ServerDriver->Shutdown();
			Server.reset();
			Net.reset();
		}

		void Tick()
		{
			Net->Tick(FrameSeconds);
			GEngine->Tick(FrameSeconds);
		}

		void DropClient()
		{
			if (!Client) return;
			if (Client->OnServer && Client->OnServer->State != USOCK_Closed) ServerDriver->CloseConnection(Client->OnServer, FString(TEXT("replaced")), false);
			Client->Driver->Shutdown();
			Client.reset();
		}

		// A new client world and driver, joined; the test actor becomes its controller's.
		void NewClient()
		{
			DropClient();
			++Rebuilds;
			Client = std::make_unique<FClient>();
			Client->World = MakeFuzzWorld(NM_Client, nullptr);
			UWorld* World = Client->World->GetWorld();
			Client->Driver = NewObject<UNetDriver>(World);
			FClient* Raw = Client.get();
			Client->Driver->OnJoined.AddLambda([Raw](UNetDriver*) { Raw->bJoined = true; });
			auto Transport = std::make_unique<FTapTransport>(Net->CreateClientTransport());
			Client->Transport = Transport.get();
			FString Error;
			Require(Client->Driver->InitConnect(World, MoveTemp(Transport), FString::Printf(TEXT("127.0.0.1:%d"), Port), TEXT("?Name=Fuzz"),
												FUniqueNetIdRepl(), Error));
			for (int32 i = 0; i < 60 && !Client->bJoined && !Client->Driver->HasFailed(); ++i) Tick();
			Require(Client->bJoined);
			for (UNetConnection* Connection : ServerDriver->ClientConnections)
				if (Connection->State == USOCK_Open && Connection->bJoined) Client->OnServer = Connection;
			Require(Client->OnServer && Client->OnServer->PlayerController && Actor->GetOwner() == Client->OnServer->PlayerController);
			// The actor and its new owner reach the client.
			auto Owned = [this] { return ClientActor() && ClientActor()->GetNetConnection() == Client->Driver->ServerConnection; };
			for (int32 i = 0; i < 60 && !Owned(); ++i) Tick();
			Require(Owned());
		}

		ANetFuzzActor* ClientActor() const
		{
			const uint32 Id = ServerDriver->GetNetGUID(Actor);
			return Id ? Cast<ANetFuzzActor>(Client->Driver->GetObjectFromNetGUID(Id)) : nullptr;
		}
	};

	// Stand-ins for the ids of the current client's controller and pawn.
	constexpr uint32 ControllerStandIn = 0xFFFFFF01u;
	constexpr uint32 PawnStandIn = 0xFFFFFF02u;

	void PutU32(uint8* At, uint32 Value)
	{
		for (int32 i = 0; i < 4; ++i) At[i] = uint8(Value >> (8 * i));
	}

	TArray<uint8> WithCurrentIds(const FSession& S, const uint8* Data, int32 Num)
	{
		TArray<uint8> Out(Data, Num);
		APlayerController* PC = S.Client->OnServer ? S.Client->OnServer->PlayerController : nullptr;
		const uint32 ControllerId = S.ServerDriver->GetNetGUID(PC);
		const uint32 PawnId = S.ServerDriver->GetNetGUID(PC ? PC->GetPawn() : nullptr);
		for (int32 i = 0; i + 4 <= Num; ++i)
		{
			const uint32 Value = uint32(Out[i]) | (uint32(Out[i + 1]) << 8) | (uint32(Out[i + 2]) << 16) | (uint32(Out[i + 3]) << 24);
			if (Value == ControllerStandIn) PutU32(Out.GetData() + i, ControllerId);
			else if (Value == PawnStandIn) PutU32(Out.GetData() + i, PawnId);
		}
		return Out;
	}

	FSession* Session = nullptr;
	int32 Iterations = 0;

	// Inputs between garbage collections (what an input made waits for the next one).
	constexpr int32 InputsPerCollect = 256;

	void NewSession()
	{
		delete Session;
		Session = nullptr;
		CollectGarbage();
		Session = new FSession();
	}

	// --- Seeds ------------------------------------------------------------------------

	void WriteFile(const std::string& Path, const TArray<uint8>& Bytes)
	{
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out.write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
		Require(Out.good());
	}

	void WriteSeed(const std::string& Dir, const char* Name, uint8 Mode, const TArray<uint8>& Packet)
	{
		TArray<uint8> Bytes;
		Bytes.Add(Mode);
		Bytes.Append(Packet);
		WriteFile(Dir + "/" + Name + ".bin", Bytes);
	}

	TArray<uint8> TextMessage(QLXNet::EMessage Type, const TCHAR* Text)
	{
		TArray<uint8> Packet;
		const int32 Start = QLXNet::BeginMessage(Packet, Type);
		QLXNet::FNetWriter W(Packet, nullptr);
		FString Copy = Text;
		W << Copy;
		QLXNet::EndMessage(Packet, Start);
		return Packet;
	}

	// The first captured packet that holds a message of Type.
	TArray<uint8> FindPacket(const TArray<TArray<uint8>>& Packets, QLXNet::EMessage Type)
	{
		for (const TArray<uint8>& Packet : Packets)
		{
			TArray<QLXNet::FMessageView> Messages;
			FString Error;
			if (Packet.Num() < QLXNet::PacketHeaderSize ||
				!QLXNet::SplitPacket(Packet.GetData() + QLXNet::PacketHeaderSize, Packet.Num() - QLXNet::PacketHeaderSize, Messages, Error))
				continue;
			for (const QLXNet::FMessageView& View : Messages)
				if (View.Type == Type) return Packet;
		}
		Require(false);
		return {};
	}

	void WriteSeeds(const std::string& Dir)
	{
		FSession& S = *Session;
		TArray<TArray<uint8>> Sent;

		// What a joining client sends (hello, join) and what the server answers (welcome, opens).
		S.DropClient();
		TArray<TArray<uint8>> FromServer;
		S.ServerTransport->Tap = &FromServer;
		{
			S.Client = std::make_unique<FClient>();
			S.Client->World = MakeFuzzWorld(NM_Client, nullptr);
			UWorld* World = S.Client->World->GetWorld();
			S.Client->Driver = NewObject<UNetDriver>(World);
			auto Transport = std::make_unique<FTapTransport>(S.Net->CreateClientTransport());
			Transport->Tap = &Sent;
			S.Client->Transport = Transport.get();
			FString Error;
			Require(S.Client->Driver->InitConnect(World, MoveTemp(Transport), FString::Printf(TEXT("127.0.0.1:%d"), S.Port), TEXT("?Name=Seed"),
												  FUniqueNetIdRepl(), Error));
			for (int32 i = 0; i < 10; ++i) S.Tick();
			S.Client->Transport->Tap = nullptr;
		}
		S.ServerTransport->Tap = nullptr;
		WriteSeed(Dir, "hello", 1, FindPacket(Sent, QLXNet::EMessage::Hello));
		WriteSeed(Dir, "join", 1, FindPacket(Sent, QLXNet::EMessage::Join));
		WriteSeed(Dir, "welcome", 2, FindPacket(FromServer, QLXNet::EMessage::Welcome));
		WriteSeed(Dir, "opens", 2, FindPacket(FromServer, QLXNet::EMessage::OpenActor));
		S.NewClient();

		// A valid call of the server function, as the client's driver writes it.
		Sent.Reset();
		S.Client->Transport->Tap = &Sent;
		FNetFuzzStats Stats;
		Stats.Level = 3;
		Stats.Tag = TEXT("tag");
		Stats.Marks = {4, 5};
		S.ClientActor()->ServerAct(7, TEXT("hi"), FVector(1.0, 2.0, 3.0), S.ClientActor(), Stats);
		S.Tick();
		S.Client->Transport->Tap = nullptr;
		WriteSeed(Dir, "server-call", 1, FindPacket(Sent, QLXNet::EMessage::RemoteCall));
		S.Tick();
		Require(S.Actor->Calls == 1);

		// An update of every property kind, and a client call, as the server writes them.
		Sent.Reset();
		S.ServerTransport->Tap = &Sent;
		S.Actor->Health = 55;
		S.Actor->Secret = 9;
		S.Actor->Label = TEXT("changed");
		S.Actor->Target = S.Client->OnServer->PlayerController;
		S.Actor->Path.Add(FVector(4.0, 5.0, 6.0));
		S.Actor->Stats.Marks.Add(8);
		S.Actor->Component->Charge = 3;
		S.Actor->Component->Tags = {FName(TEXT("Alpha"))};
		S.Tick();
		WriteSeed(Dir, "update", 2, FindPacket(Sent, QLXNet::EMessage::UpdateActor));
		Sent.Reset();
		S.Actor->ClientAct(2, TEXT("to client"), S.Actor, {FVector(1.0, 0.0, 0.0)});
		S.Tick();
		S.ServerTransport->Tap = nullptr;
		WriteSeed(Dir, "client-call", 2, FindPacket(Sent, QLXNet::EMessage::RemoteCall));

		// Hand-made ones: keep-alives both ways, texts, a close of the actor.
		TArray<uint8> KeepAlive;
		QLXNet::EndMessage(KeepAlive, QLXNet::BeginMessage(KeepAlive, QLXNet::EMessage::KeepAlive));
		WriteSeed(Dir, "keepalive", 3, QLXNet::MakeUnsequencedPacket(KeepAlive));
		TArray<uint8> Texts = TextMessage(QLXNet::EMessage::Failure, TEXT("refused"));
		Texts.Append(TextMessage(QLXNet::EMessage::Bye, TEXT("bye")));
		Texts.Append(TextMessage(QLXNet::EMessage::Welcome, TEXT("FuzzMap")));
		WriteSeed(Dir, "texts", 0, QLXNet::MakeUnsequencedPacket(Texts));
		TArray<uint8> Close;
		{
			const int32 Start = QLXNet::BeginMessage(Close, QLXNet::EMessage::CloseActor);
			QLXNet::FNetWriter W(Close, nullptr);
			uint32 Id = S.ServerDriver->GetNetGUID(S.Actor);
			uint8 Reason = uint8(QLXNet::ECloseReason::TornOff);
			W << Id << Reason;
			QLXNet::EndMessage(Close, Start);
		}
		WriteSeed(Dir, "close", 2, QLXNet::MakeUnsequencedPacket(Close));

		// The engine's own calls on the controller, naming it and its pawn by their stand-ins.
		auto EngineCall = [](const TCHAR* Function) {
			TArray<uint8> Packet;
			const int32 Start = QLXNet::BeginMessage(Packet, QLXNet::EMessage::RemoteCall);
			QLXNet::FNetWriter W(Packet, nullptr);
			QLXNet::FRemoteCallHead Head;
			Head.TargetId = ControllerStandIn;
			Head.FunctionIndex = uint16(QLXNet::FindRemoteFunctionIndex(APlayerController::StaticClass(), FName(Function)));
			QLXNet::Write(W, Head);
			uint32 Pawn = PawnStandIn;
			W << Pawn;
			QLXNet::EndMessage(Packet, Start);
			return Packet;
		};
		WriteSeed(Dir, "acknowledge-possession", 1, QLXNet::MakeUnsequencedPacket(EngineCall(TEXT("ServerAcknowledgePossession"))));
		WriteSeed(Dir, "client-restart", 2, QLXNet::MakeUnsequencedPacket(EngineCall(TEXT("ClientRestart"))));

		// For -dict, as the wire writes strings (length with the terminator, bytes, zero): class
		// paths, the names of remote calls and of the client's actors.
		std::ofstream Dict(Dir + ".dict", std::ios::trunc);
		auto AddWord = [&Dict](const FString& Word) {
			const std::string Text = Word.ToUtf8();
			const uint32 Len = uint32(Text.size() + 1);
			char Hex[8];
			Dict << "\"";
			for (int32 i = 0; i < 4; ++i)
			{
				std::snprintf(Hex, sizeof(Hex), "\\x%02X", (Len >> (8 * i)) & 0xFF);
				Dict << Hex;
			}
			Dict << Text << "\\x00\"\n";
		};
		TArray<UObject*> Found;
		GetObjectsOfClass(UClass::StaticClass(), Found);
		for (UObject* Object : Found) AddWord(Object->GetPathName());
		Found.Reset();
		GetObjectsOfClass(UFunction::StaticClass(), Found);
		for (UObject* Object : Found)
			if (static_cast<UFunction*>(Object)->HasAnyFunctionFlags(FUNC_Net)) AddWord(Object->GetName());
		for (AActor* Actor : S.Client->World->GetWorld()->PersistentLevel->Actors)
			if (Actor) AddWord(Actor->GetName());
		Require(Dict.good());
		NewSession();
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// Refused input is logged; the fuzzer would drown in it.
	for (FLogCategoryBase* Category : QLX::Log::AllCategories()) Category->SetVerbosity(ELogVerbosity::Fatal);
	ProcessNewlyLoadedUObjects();
	GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("FuzzEngine")));
	GEngine->AddToRoot();
	GEngine->Init();
	NewSession();
	if (const char* Dir = std::getenv("NET_PACKET_FUZZ_SEEDS")) WriteSeeds(Dir);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	if (Size < 1 || Size > 64 * 1024) return 0;
	const uint8 Mode = Data[0];
	const uint8* Packet = Data + 1;
	const int32 Num = int32(Size - 1);

	Decode(Packet, Num);

	const bool bToServer = (Mode & 1) != 0;
	const bool bToClient = (Mode & 2) != 0;
	if (bToServer || bToClient)
	{
		FSession& S = *Session;
		const TArray<uint8> Bytes = WithCurrentIds(S, Packet, Num);
		if (bToServer) S.ToServer(Bytes);
		if (bToClient) S.ToClient(Bytes);
		// The server goes on with its other work whatever a client sent.
		Require(S.ServerDriver->GetTransport() != nullptr && S.ServerDriver->GetWorld() == S.Server->GetWorld());
		Require(S.Client->OnServer->State == USOCK_Open && S.Client->OnServer->PlayerController != nullptr);
	}
	if (++Iterations % InputsPerCollect == 0) CollectGarbage();
	return 0;
}
