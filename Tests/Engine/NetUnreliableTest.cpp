#include "EngineTestTypes.h"
#include "NetTestSession.h"
#include "NetTestTypes.h"

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Net/NetPacket.h"

#include <gtest/gtest.h>

// Property updates on the unreliable channel, with acknowledgements.
namespace
{
	struct FLossySession
	{
		FNetTestSession Session;
		ANetTestActor* Actor = nullptr;

		explicit FLossySession(const FInProcessNetwork::FSettings& Network) : Session(Options(Network))
		{
			Session.JoinClient(TEXT("?Name=A"));
			Session.JoinClient(TEXT("?Name=B"));
			Actor = Session.Server().GetWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
			Session.TickUntil([this] { return Copy(0) && Copy(1); });
			// Until the client acknowledged the open, updates stay on the reliable channel.
			Session.TickFrames(20);
		}
		static FNetTestSession::FOptions Options(const FInProcessNetwork::FSettings& Network)
		{
			FNetTestSession::FOptions Options;
			Options.GameModeClass = ATestGameMode::StaticClass();
			Options.Network = Network;
			return Options;
		}
		ANetTestActor* Copy(int32 Client) const { return Session.FindClientCopy(Client, Actor); }

		// The values Health took on a client, in order, from its notifies.
		static TArray<int32> SeenHealth(const ANetTestActor* Copy)
		{
			TArray<int32> Seen;
			for (const FString& Line : Copy->Log)
				if (Line.StartsWith(TEXT("OnRep_Health")))
				{
					const int32 Arrow = Line.Find(TEXT("->"));
					if (Arrow != INDEX_NONE) Seen.Add(FCString::Atoi(*Line.Mid(Arrow + 2)));
				}
			return Seen;
		}
	};
}

TEST(NetUnreliable, UnderLossAndReorderingClientsEndAtTheLatestValuesAndNeverGoBack)
{
	FInProcessNetwork::FSettings Network;
	Network.Latency = 0.05;
	Network.Jitter = 0.08;
	Network.UnreliableLoss = 0.3f;
	Network.Seed = 11;
	FLossySession S(Network);
	ASSERT_NE(S.Copy(0), nullptr);
	ASSERT_NE(S.Copy(1), nullptr);
	S.Copy(0)->Log.Reset();
	S.Copy(1)->Log.Reset();
	const int64 LostBefore = S.Session.Network().GetStats().PacketsLost;

	for (int32 Frame = 1; Frame <= 120; ++Frame)
	{
		S.Actor->Health = 1000 + Frame;
		if (Frame % 7 == 0) S.Actor->Label = FString::Printf(TEXT("label %d"), Frame);
		S.Session.Tick();
	}
	S.Session.TickFrames(90);

	EXPECT_GT(S.Session.Network().GetStats().PacketsLost, LostBefore) << "updates travelled unreliably";
	for (int32 Client = 0; Client < 2; ++Client)
	{
		ANetTestActor* Copy = S.Copy(Client);
		EXPECT_EQ(Copy->Health, 1120) << Client;
		EXPECT_EQ(Copy->Label, FString(TEXT("label 119"))) << Client;
		const TArray<int32> Seen = FLossySession::SeenHealth(Copy);
		ASSERT_GT(Seen.Num(), 10) << Client;
		for (int32 i = 1; i < Seen.Num(); ++i) EXPECT_GT(Seen[i], Seen[i - 1]) << "an older value landed over a newer one on client " << Client;
	}
}

TEST(NetUnreliable, WhatALostPacketCarriedIsSentAgainAtItsLatestValue)
{
	FInProcessNetwork::FSettings Network;
	Network.Latency = 0.02;
	FLossySession S(Network);
	ASSERT_NE(S.Copy(0), nullptr);

	// Every unreliable packet is lost for a while: a change made then, and a later one, both made in the dark.
	FInProcessNetwork::FSettings Dark = Network;
	Dark.UnreliableLoss = 1.f;
	S.Session.Network().SetSettings(Dark);
	S.Actor->Health = 7;
	S.Session.TickFrames(3);
	S.Actor->Ammo = 3;
	S.Session.TickFrames(3);
	EXPECT_NE(S.Copy(0)->Health, 7);
	// Nothing changes after the loss ends: only the resend of what was lost can bring the values.
	S.Session.Network().SetSettings(Network);
	S.Session.TickFrames(60);
	EXPECT_EQ(S.Copy(0)->Health, 7);
	EXPECT_EQ(S.Copy(1)->Health, 7);
}

TEST(NetUnreliable, OpensClosesAndReliableCallsStayOrderedUnderLoss)
{
	FInProcessNetwork::FSettings Network;
	Network.Latency = 0.03;
	Network.Jitter = 0.05;
	Network.UnreliableLoss = 0.5f;
	Network.Seed = 3;
	FLossySession S(Network);
	ASSERT_NE(S.Copy(0), nullptr);
	UWorld* World = S.Session.Server().GetWorld();
	TArray<ANetTestActor*> Spawned;
	for (int32 i = 0; i < 10; ++i)
	{
		ANetTestActor* Actor = World->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
		Actor->Health = i;
		Spawned.Add(Actor);
		S.Actor->MulticastPing(i);
		S.Session.Tick();
	}
	for (int32 i = 0; i < 5; ++i) Spawned[i]->Destroy();
	S.Session.TickFrames(60);
	for (int32 i = 0; i < 10; ++i)
	{
		ANetTestActor* Copy = S.Session.FindClientCopy(0, Spawned[i]);
		if (i < 5)
			EXPECT_EQ(Copy, nullptr) << i;
		else
		{
			ASSERT_NE(Copy, nullptr) << i;
			EXPECT_EQ(Copy->Health, i);
		}
	}
	TArray<FString> Pings;
	for (const FString& Line : S.Copy(0)->Log)
		if (Line.StartsWith(TEXT("MulticastPing"))) Pings.Add(Line);
	ASSERT_EQ(Pings.Num(), 10);
	for (int32 i = 0; i < 10; ++i) EXPECT_EQ(Pings[i], FString::Printf(TEXT("MulticastPing %d"), i));
}

TEST(NetUnreliable, TheLoginURLIsParsedOnceAtHelloAndKeptOnTheConnection)
{
	FNetTestSession Session(FLossySession::Options(FInProcessNetwork::FSettings()));
	ASSERT_NE(Session.JoinClient(TEXT("?Name=Kept?Team=2")), nullptr);
	UNetConnection* Connection = Session.ServerConnection(0);
	EXPECT_EQ(FString(Connection->URL.GetOption(TEXT("Name="), TEXT(""))), FString(TEXT("Kept")));
	EXPECT_EQ(FString(Connection->URL.GetOption(TEXT("Team="), TEXT(""))), FString(TEXT("2")));
}
