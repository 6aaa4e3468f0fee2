#include "IpNetDriver.h"
#include "TempProjectDir.h"
#include "TestWorld.h"

#include "Engine/NetConnection.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Admits only logins with ?pass=letmein, with the game's refusal text.
class AUdpTestGameMode : public AGameModeBase
{
	DECLARE_CLASS_BODY(AUdpTestGameMode, AGameModeBase)
public:
	AUdpTestGameMode() = default;
	void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage) override
	{
		if (!(UGameplayStatics::ParseOption(Options, TEXT("pass")) == TEXT("letmein")))
		{
			ErrorMessage = TEXT("Invalid Password");
			return;
		}
		Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
	}
};

IMPLEMENT_QLX_CLASS(AUdpTestGameMode, TEXT("/Script/OnlineSubsystemUtilsTests"), CLASS_None, nullptr) {}

namespace
{
	FTestWorld::FOptions ServerWorldOptions()
	{
		FTestWorld::FOptions Options;
		Options.NetMode = NM_DedicatedServer;
		Options.GameModeClass = AUdpTestGameMode::StaticClass();
		return Options;
	}

	// A server world and client worlds in one process, joined over UDP on loopback.
	class IpNetDriverJoin : public ::testing::Test
	{
	protected:
		struct FClient
		{
			std::unique_ptr<FTestWorld> World;
			UIpNetDriver* Driver = nullptr;
			bool bJoined = false;
			bool bFailed = false;
			ENetworkFailure::Type FailureType = ENetworkFailure::ConnectionLost;
			FString Failure;
		};

		IpNetDriverJoin() : Server(ServerWorldOptions()) {}

		void SetUp() override
		{
			ServerDriver = NewObject<UIpNetDriver>(Server.GetWorld());
			FString Error;
			ASSERT_TRUE(ServerDriver->InitListen(Server.GetWorld(), 0, Error)) << Error.ToUtf8();
			ASSERT_GT(ServerDriver->GetTransport()->GetLocalPort(), 0);
		}

		~IpNetDriverJoin() override
		{
			// Clients leave while the server still answers, so no transport waits for its closes on destruction.
			for (auto& Client : Clients)
				if (Client->Driver && Client->Driver->ServerConnection)
					Client->Driver->CloseConnection(Client->Driver->ServerConnection, TEXT("client left"), true);
			if (ServerDriver) TickUntil([this] { return ServerDriver->ClientConnections.Num() == 0; });
			Server.TickFrames(10, 1.f / 60.f);
			for (auto& Client : Clients)
			{
				if (Client->Driver) Client->Driver->Shutdown();
				Client->World.reset();
			}
			if (ServerDriver) ServerDriver->Shutdown();
		}

		FClient& Connect(const TCHAR* Options)
		{
			auto Client = std::make_unique<FClient>();
			Client->World = std::make_unique<FTestWorld>(NM_Client);
			UWorld* World = Client->World->GetWorld();
			Client->Driver = NewObject<UIpNetDriver>(World);
			FClient* Raw = Client.get();
			Client->Driver->OnJoined.AddLambda([Raw](UNetDriver*) { Raw->bJoined = true; });
			Client->Driver->OnNetworkFailure.AddLambda([Raw](UNetDriver*, ENetworkFailure::Type Type, const FString& Text) {
				Raw->bFailed = true;
				Raw->FailureType = Type;
				Raw->Failure = Text;
			});
			FString Error;
			const FString Address = FString::Printf(TEXT("127.0.0.1:%d"), ServerDriver->GetTransport()->GetLocalPort());
			EXPECT_TRUE(Client->Driver->InitConnect(World, Address, Options, FUniqueNetIdRepl(), Error)) << Error.ToUtf8();
			Clients.Add(MoveTemp(Client));
			return *Clients.Last();
		}

		// Engine frames in real time until Done holds; false after 15 seconds.
		bool TickUntil(const std::function<bool()>& Done)
		{
			const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(15);
			while (!Done())
			{
				if (std::chrono::steady_clock::now() > End) return false;
				Server.Tick(1.f / 60.f);
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			return true;
		}

		FTestWorld Server;
		UIpNetDriver* ServerDriver = nullptr;
		TArray<std::unique_ptr<FClient>> Clients;
	};
}

TEST_F(IpNetDriverJoin, AdmitsTheRightPasswordAndRefusesOthersWithTheGameModesText)
{
	FOutputDeviceCapture Log;
	const struct
	{
		const TCHAR* Options;
		bool bJoins;
	} Rows[] = {
		{TEXT("?Name=Alice?pass=letmein"), true},
		{TEXT("?Name=Mallory?pass=nope"), false},
		{TEXT("?Name=Bob"), false},
		{TEXT("Name=Carol?pass=letmein"), true},
	};
	int32 Joined = 0;
	for (const auto& Row : Rows)
	{
		const std::string Name = FString(Row.Options).ToUtf8();
		FClient& Client = Connect(Row.Options);
		ASSERT_TRUE(TickUntil([&] { return Client.bJoined || Client.bFailed; })) << Name;
		if (!Row.bJoins)
		{
			EXPECT_FALSE(Client.bJoined) << Name;
			EXPECT_EQ(Client.FailureType, ENetworkFailure::FailureReceived) << Name;
			EXPECT_EQ(Client.Failure, FString(TEXT("Invalid Password"))) << Name;
			EXPECT_EQ(ServerDriver->ClientConnections.Num(), Joined) << Name << ": the refused connection is gone";
			continue;
		}
		ASSERT_TRUE(Client.bJoined) << Name << ": " << Client.Failure.ToUtf8();
		++Joined;
		APlayerController* ClientPC = Client.Driver->ServerConnection->PlayerController;
		ASSERT_NE(ClientPC, nullptr) << Name;
		EXPECT_EQ(ClientPC->GetLocalRole(), ROLE_AutonomousProxy) << Name;
		EXPECT_TRUE(ClientPC->IsLocalController()) << Name;
		ASSERT_EQ(ServerDriver->ClientConnections.Num(), Joined) << Name;
		UNetConnection* ServerSide = ServerDriver->ClientConnections.Last();
		ASSERT_NE(ServerSide->PlayerController, nullptr) << Name;
		EXPECT_EQ(ServerDriver->GetNetGUID(ServerSide->PlayerController), Client.Driver->GetNetGUID(ClientPC)) << Name;
		EXPECT_EQ(ServerSide->LowLevelGetRemoteAddress(), FString(TEXT("127.0.0.1"))) << Name;
	}
	EXPECT_EQ(Server.GetWorld()->GetNumPlayerControllers(), Joined);
	bool bRefusalLoggedWithAddress = false;
	for (const FCapturedLogLine& Line : Log.Lines())
		bRefusalLoggedWithAddress |= Line.Message.StartsWith(TEXT("Connection 127.0.0.1:")) && Line.Message.EndsWith(TEXT("closed: Invalid Password"));
	EXPECT_TRUE(bRefusalLoggedWithAddress) << "a closed connection is logged with its address";
	EXPECT_FALSE(Log.Contains(TEXT("letmein"))) << "the password never reaches the log";
	EXPECT_FALSE(Log.Contains(TEXT("nope")));
}

TEST(IpNetDriverConfig, ReadsTheNetDriverSectionThenItsOwn)
{
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultEngine.ini"),
					  "[/Script/Engine.NetDriver]\n"
					  "ConnectionTimeout=7\n"
					  "KeepAliveTime=0.25\n"
					  "[/Script/OnlineSubsystemUtils.IpNetDriver]\n"
					  "NetServerMaxTickRate=60\n"
					  "ConnectionTimeout=3\n"
					  "MaxClients=16\n"
					  "InitialConnectTimeout=2\n");
	UIpNetDriver* Driver = NewObject<UIpNetDriver>();
	Driver->LoadConfig();
	EXPECT_FLOAT_EQ(Driver->ConnectionTimeout, 3.f) << "the driver's own section wins";
	EXPECT_FLOAT_EQ(Driver->KeepAliveTime, 0.25f) << "the base section reaches it";
	EXPECT_EQ(Driver->MaxClients, 16);
	EXPECT_FLOAT_EQ(Driver->InitialConnectTimeout, 2.f);
}
