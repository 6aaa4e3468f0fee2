/*
 * Checks how several net drivers share one world over an in-process network. The first test
 * follows the game driver from World->Listen through address lookup to shutdown, and tries further
 * drivers under a new and a taken name. The second joins a real client and shows that property
 * updates and remote calls still reach it with a second driver listening.
 */
#include "EngineTestTypes.h"
#include "NetTestSession.h"
#include "NetTestTypes.h"

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "UObject/Registration.h"

#include <gtest/gtest.h>

// A game driver over the in-process network named by a test.
class UInProcessTestNetDriver : public UNetDriver
{
	DECLARE_CLASS_BODY(UInProcessTestNetDriver, UNetDriver)
public:
	// The world is given only a driver class, so a test hands its network over through this
	// static. It points at a local of the test and has to be reset before that local goes.
	static inline FInProcessNetwork* Network = nullptr;
	std::unique_ptr<INetTransport> CreateTransport(bool bForServer) override
	{
		if (!Network) return nullptr;
		return bForServer ? Network->CreateServerTransport() : Network->CreateClientTransport();
	}
};

IMPLEMENT_QLX_CLASS(UInProcessTestNetDriver, TEXT("/Script/EngineTests"), CLASS_Transient, nullptr) {}

TEST(NetDrivers, ListenMakesTheGameDriverSetsThePortAndAnswersTheAddress)
{
	FInProcessNetwork Net;
	UInProcessTestNetDriver::Network = &Net;
	{
		// The inner scope ends the test world before Network is cleared and Net is destroyed,
		// since the drivers use transports made by Net.
		FTestWorld Server(NM_DedicatedServer, ATestGameMode::StaticClass());
		UWorld* World = Server.GetWorld();
		World->GameNetDriverClass = UInProcessTestNetDriver::StaticClass();
		FURL URL = World->URL;
		// Port 0 leaves the choice of port to the transport. Listen writes the chosen one back
		// into URL, which is why a positive port is expected.
		URL.Port = 0;
		FString Error;
		ASSERT_TRUE(World->Listen(URL, Error)) << Error.ToUtf8();
		EXPECT_GT(URL.Port, 0);
		FString Host;
		int32 Port = 0;
		ASSERT_TRUE(World->GetListenAddress(Host, Port));
		EXPECT_EQ(Port, URL.Port);
		EXPECT_EQ(Host, FString(TEXT("0.0.0.0")));
		UNetDriver* Game = UNetDriver::FindForWorld(World);
		ASSERT_NE(Game, nullptr);
		EXPECT_TRUE(Game->IsA<UInProcessTestNetDriver>());

		FURL Again = World->URL;
		EXPECT_FALSE(World->Listen(Again, Error)) << "one game driver per world";

		// A second driver under another name stands beside the game driver; a second of the same name is refused.
		UNetDriver* Beside = NewObject<UNetDriver>(World);
		Beside->NetDriverName = FName(TEXT("DemoNetDriver"));
		ASSERT_TRUE(Beside->InitListen(World, Net.CreateServerTransport(), 0, Error)) << Error.ToUtf8();
		// SameName keeps its default driver name, which is the game driver's, so InitListen
		// refuses it and the error mentions that name.
		UNetDriver* SameName = NewObject<UNetDriver>(World);
		EXPECT_FALSE(SameName->InitListen(World, Net.CreateServerTransport(), 0, Error));
		EXPECT_TRUE(Error.Contains(TEXT("GameNetDriver"))) << Error.ToUtf8();
		EXPECT_EQ(World->GetNetDrivers().Num(), 2);
		EXPECT_EQ(UNetDriver::FindForWorld(World, FName(TEXT("DemoNetDriver"))), Beside);

		World->ShutdownNetDrivers();
		EXPECT_EQ(World->GetNetDrivers().Num(), 0);
		EXPECT_EQ(Game->GetTransport(), nullptr);
		EXPECT_EQ(Beside->GetTransport(), nullptr);
	}
	UInProcessTestNetDriver::Network = nullptr;
}

TEST(NetDrivers, ASecondDriverBesideTheGameDriverLeavesReplicationAndCallsToTheGameDriver)
{
	FNetTestSession Session;
	ASSERT_NE(Session.JoinClient(TEXT("?Name=A")), nullptr);
	UWorld* World = Session.Server().GetWorld();
	UNetDriver* Beside = NewObject<UNetDriver>(World);
	Beside->NetDriverName = FName(TEXT("DemoNetDriver"));
	FString Error;
	ASSERT_TRUE(Beside->InitListen(World, Session.Network().CreateServerTransport(), 0, Error)) << Error.ToUtf8();

	FActorSpawnParameters Params;
	// Owned by the client's player controller, so that ClientSay has a connection to go to.
	Params.Owner = Session.ServerConnection(0)->PlayerController;
	ANetTestActor* Actor = World->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, Params);
	ASSERT_NE(Actor, nullptr);
	Actor->Health = 42;
	ASSERT_TRUE(Session.TickUntil([&] { return Session.FindClientCopy(0, Actor) != nullptr; }));
	ANetTestActor* Copy = Session.FindClientCopy(0, Actor);
	EXPECT_EQ(Copy->Health, 42);
	Actor->ClientSay(TEXT("through the game driver"));
	ASSERT_TRUE(Session.TickUntil([&] { return Copy->Log.Num() > 0; }));
	// The client belongs to the game driver alone, so the copy and the call above cannot have come
	// through Beside.
	EXPECT_EQ(Beside->ClientConnections.Num(), 0);
	Beside->Shutdown();
	EXPECT_EQ(World->GetNetDrivers().Num(), 1);
}
