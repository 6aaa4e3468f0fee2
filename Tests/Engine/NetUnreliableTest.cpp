/*
 * Tests property updates sent over an unreliable channel that acknowledges packets and sends lost
 * values again. FLossySession joins two clients, spawns one actor and waits until its updates may
 * leave the reliable channel; a test then changes server values, ticks, and inspects the client
 * copies. Loss, delay and jitter come from the in-process network's settings, which can be swapped
 * in mid-session. Later tests cover values compared in memory blocks and frames too large for one
 * packet.
 */
#include "EngineTestTypes.h"
#include "NetTestSession.h"
#include "NetTestTypes.h"

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Net/NetPacket.h"

#include <gtest/gtest.h>

#include <functional>

// Property updates on the unreliable channel, with acknowledgements.
namespace
{
	struct FLossySession
	{
		FNetTestSession Session;
		ANetTestActor* Actor = nullptr;

		// A constructor cannot use ASSERT, and the result of the wait is ignored here, so tests
		// check Copy() for null before relying on it. The actor is spawned without an owner.
		explicit FLossySession(const FInProcessNetwork::FSettings& Network) : Session(Options(Network))
		{
			Session.JoinClient(TEXT("?Name=A"));
			Session.JoinClient(TEXT("?Name=B"));
			Actor = Session.Server().GetWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
			Session.TickUntil([this] { return Copy(0) && Copy(1); });
			// Until the client acknowledged the open, updates stay on the reliable channel.
			Session.TickFrames(20);
		}
		// Static because it runs in the initializer of Session, before the object is complete. It
		// also serves the login test, which needs no actor.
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
					// From "OnRep_Health 1006->1007 Label=label 7" this takes the text after the
					// arrow, and Atoi stops at the space, giving 1007.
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
	// Jitter gives packets different delays, so a later one can overtake an earlier one, which is
	// the case the ordering check needs.
	Network.Jitter = 0.08;
	Network.UnreliableLoss = 0.3f;
	Network.Seed = 11;
	FLossySession S(Network);
	ASSERT_NE(S.Copy(0), nullptr);
	ASSERT_NE(S.Copy(1), nullptr);
	// Drops the notifies from joining, so that SeenHealth returns values of the loop below and
	// nothing older.
	S.Copy(0)->Log.Reset();
	S.Copy(1)->Log.Reset();
	const int64 LostBefore = S.Session.Network().GetStats().PacketsLost;

	for (int32 Frame = 1; Frame <= 120; ++Frame)
	{
		// Health rises by one each frame, so any drop in the sequence a client saw means an old
		// packet was applied late. Label changes on multiples of 7, the last being 119.
		S.Actor->Health = 1000 + Frame;
		if (Frame % 7 == 0) S.Actor->Label = FString::Printf(TEXT("label %d"), Frame);
		S.Session.Tick();
	}
	// No more changes are made here; the frames give resends time to deliver the final values.
	S.Session.TickFrames(90);

	EXPECT_GT(S.Session.Network().GetStats().PacketsLost, LostBefore) << "updates travelled unreliably";
	for (int32 Client = 0; Client < 2; ++Client)
	{
		ANetTestActor* Copy = S.Copy(Client);
		EXPECT_EQ(Copy->Health, 1120) << Client;
		EXPECT_EQ(Copy->Label, FString(TEXT("label 119"))) << Client;
		const TArray<int32> Seen = FLossySession::SeenHealth(Copy);
		// A client that had received just the final value would pass the order check with nothing
		// to compare, so a good number of steps is required.
		ASSERT_GT(Seen.Num(), 10) << Client;
		// Strictly greater, so a value notified twice fails as well.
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
	// The settings change on a running session, after both clients have joined and the actor is
	// open.
	S.Session.Network().SetSettings(Dark);
	S.Actor->Health = 7;
	S.Session.TickFrames(3);
	S.Actor->Ammo = 3;
	S.Session.TickFrames(3);
	// Proves that the change went out unreliably: over the reliable channel it would have arrived
	// in spite of the loss.
	EXPECT_NE(S.Copy(0)->Health, 7);
	// Nothing changes after the loss ends: only the resend of what was lost can bring the values.
	S.Session.Network().SetSettings(Network);
	S.Session.TickFrames(60);
	EXPECT_EQ(S.Copy(0)->Health, 7);
	EXPECT_EQ(S.Copy(1)->Health, 7);
}

// A lost packet that carried more updates than the sent-update ring first holds: every one goes again.
TEST(NetUnreliable, ALostPacketWithManyUpdatesIsResentWhole)
{
	FInProcessNetwork::FSettings Network;
	Network.Latency = 0.02;
	FLossySession S(Network);
	UWorld* World = S.Session.Server().GetWorld();
	TArray<ANetTestActor*> Spawned;
	// Far more actors than the other tests use, so that one frame of changes carries hundreds of
	// updates.
	for (int32 i = 0; i < 700; ++i)
		Spawned.Add(World->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, FActorSpawnParameters()));
	S.Session.TickUntil([&] { return S.Session.FindClientCopy(0, Spawned.Last()) != nullptr; });
	// As in FLossySession, waits until the opens are acknowledged; otherwise the changes would
	// travel reliably and nothing would be lost.
	S.Session.TickFrames(20);

	FInProcessNetwork::FSettings Dark = Network;
	Dark.UnreliableLoss = 1.f;
	S.Session.Network().SetSettings(Dark);
	// Each actor gets its own value, so an update resent to the wrong actor is caught as well as a
	// missing one.
	for (int32 i = 0; i < Spawned.Num(); ++i) Spawned[i]->Health = 5000 + i;
	S.Session.TickFrames(3);
	S.Session.Network().SetSettings(Network);
	S.Session.TickFrames(60);
	// Counts the failures, so a broken resend gives one number and not hundreds of messages.
	int32 Stale = 0;
	for (int32 i = 0; i < Spawned.Num(); ++i)
	{
		const ANetTestActor* Copy = S.Session.FindClientCopy(0, Spawned[i]);
		if (!Copy || Copy->Health != 5000 + i) ++Stale;
	}
	EXPECT_EQ(Stale, 0);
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
	// Opens, values and reliable calls are spread over ten frames, so they overlap on a network
	// that delays and drops packets. Health is set before the tick, so it can go out with the
	// open.
	for (int32 i = 0; i < 10; ++i)
	{
		ANetTestActor* Actor = World->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
		Actor->Health = i;
		Spawned.Add(Actor);
		S.Actor->MulticastPing(i);
		S.Session.Tick();
	}
	// Closes follow straight after the last open, so some opens may still be on their way. A close
	// overtaken by its open would leave a copy behind on the client.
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
	// Exactly ten: none lost and none delivered twice. The assert also guards the indexing in the
	// loop below.
	ASSERT_EQ(Pings.Num(), 10);
	for (int32 i = 0; i < 10; ++i) EXPECT_EQ(Pings[i], FString::Printf(TEXT("MulticastPing %d"), i));
}

TEST(NetUnreliable, TheLoginURLIsParsedOnceAtHelloAndKeptOnTheConnection)
{
	FNetTestSession Session(FLossySession::Options(FInProcessNetwork::FSettings()));
	// Options are separated by "?", and GetOption, given the key with its "=", returns the value
	// alone: "Kept" for Name and "2" for Team.
	ASSERT_NE(Session.JoinClient(TEXT("?Name=Kept?Team=2")), nullptr);
	UNetConnection* Connection = Session.ServerConnection(0);
	EXPECT_EQ(FString(Connection->URL.GetOption(TEXT("Name="), TEXT(""))), FString(TEXT("Kept")));
	EXPECT_EQ(FString(Connection->URL.GetOption(TEXT("Team="), TEXT(""))), FString(TEXT("2")));
}

// Plain values are compared in blocks as they lie in the object, gaps
// included: every replicated value still arrives when changed alone, beside
// a gap that changed, or after one did; a gap alone sends nothing.
TEST(NetUnreliable, ValuesComparedInBlocksArriveAloneBesideAndAfterChangedGaps)
{
	FLossySession Base(FInProcessNetwork::FSettings{});
	FNetTestSession& Session = Base.Session;
	ANetTestScatteredActor* Actor =
		Session.Server().GetWorld()->SpawnActor<ANetTestScatteredActor>(ANetTestScatteredActor::StaticClass(), FTransform::Identity, FActorSpawnParameters());
	ASSERT_TRUE(Session.TickUntil([&] { return Session.FindClientCopy(0, Actor) && Session.FindClientCopy(1, Actor); }));
	// Lets the open be acknowledged first, so the bytes counted below come from the normal update
	// path.
	Session.TickFrames(20);
	UNetConnection* Connection = Session.ServerConnection(0);

	// Writes all three members that are not registered for replication. Callers pass a new value
	// each time, so the gaps really change.
	auto ChangeGaps = [Actor](int32 Value) {
		Actor->GapByte = uint8(Value);
		Actor->GapInt = Value;
		for (double& Far : Actor->GapFar) Far = Value;
	};
	// A gap alone: each frame sends what a frame with no change at all does (nothing, or the
	// periodic packet of the session), never an update.
	TSet<int64> QuietSizes;
	// Collects the byte counts of ten idle frames as the baseline. A set is needed because a frame
	// with the periodic packet differs in size from one without.
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		const int64 Before = Connection->TotalBytesSent;
		Session.Tick();
		QuietSizes.Add(Connection->TotalBytesSent - Before);
	}
	for (int32 Frame = 1; Frame <= 10; ++Frame)
	{
		ChangeGaps(Frame);
		const int64 Before = Connection->TotalBytesSent;
		Session.Tick();
		// Compares sizes and not contents, so an update would be noticed by the bytes it adds.
		EXPECT_TRUE(QuietSizes.Contains(Connection->TotalBytesSent - Before)) << "a value that does not replicate was sent in frame " << Frame;
	}

	// Pairs a setter with its check, so both derive the expected value from the same number in the
	// same way.
	struct FCase
	{
		const char* Name;
		std::function<void(ANetTestScatteredActor&, int32)> Set;
		std::function<bool(const ANetTestScatteredActor&, int32)> Arrived;
	};
	// Third is shifted by 40 bits, so with the small numbers used here its low five bytes stay
	// zero and a comparison that stopped early would miss the change. Fourth adds a half so that
	// it is not a whole number.
	const FCase Cases[] = {
		{"First", [](ANetTestScatteredActor& A, int32 V) { A.First = uint8(V); }, [](const ANetTestScatteredActor& A, int32 V) { return A.First == uint8(V); }},
		{"Second", [](ANetTestScatteredActor& A, int32 V) { A.Second = int16(V); }, [](const ANetTestScatteredActor& A, int32 V) { return A.Second == int16(V); }},
		{"Third", [](ANetTestScatteredActor& A, int32 V) { A.Third = int64(V) << 40; }, [](const ANetTestScatteredActor& A, int32 V) { return A.Third == int64(V) << 40; }},
		{"Text", [](ANetTestScatteredActor& A, int32 V) { A.Text = FString::Printf(TEXT("t%d"), V); },
		 [](const ANetTestScatteredActor& A, int32 V) { return A.Text == FString::Printf(TEXT("t%d"), V); }},
		{"Fourth", [](ANetTestScatteredActor& A, int32 V) { A.Fourth = float(V) + 0.5f; }, [](const ANetTestScatteredActor& A, int32 V) { return A.Fourth == float(V) + 0.5f; }},
		{"Sixth", [](ANetTestScatteredActor& A, int32 V) { A.Sixth = V * 3; }, [](const ANetTestScatteredActor& A, int32 V) { return A.Sixth == V * 3; }},
	};
	int32 Value = 10;
	for (const FCase& Case : Cases)
	{
		// Alone, beside a gap changed in the same frame, and in the frame after a gap changed.
		for (int32 Way = 0; Way < 3; ++Way)
		{
			// Raised before each use, from 11 to 28 over six cases and three ways, so a setter
			// never writes the value already there. All of them fit First's single byte.
			++Value;
			// The gap change gets a tick of its own, so the comparison has already dealt with it
			// when the real value changes in the next frame.
			if (Way == 2)
			{
				ChangeGaps(Value);
				Session.Tick();
			}
			if (Way == 1) ChangeGaps(Value);
			Case.Set(*Actor, Value);
			Session.TickFrames(3);
			for (int32 Client = 0; Client < 2; ++Client)
			{
				const ANetTestScatteredActor* Copy = Session.FindClientCopy(Client, Actor);
				ASSERT_NE(Copy, nullptr);
				EXPECT_TRUE(Case.Arrived(*Copy, Value)) << Case.Name << " way " << Way << " client " << Client;
			}
		}
	}
	// The object reference too, and back to none.
	Actor->Fifth = Base.Actor;
	Session.TickFrames(3);
	// A reference must arrive as the client's own copy of the target, not as the server's object.
	EXPECT_EQ(Session.FindClientCopy(0, Actor)->Fifth, Base.Copy(0));
	Actor->Fifth = nullptr;
	Session.TickFrames(3);
	// Clearing a reference is a change like any other and has to be sent.
	EXPECT_EQ(Session.FindClientCopy(0, Actor)->Fifth, nullptr);
}

// A frame's updates beyond one packet's budget go in several packets cut at
// message boundaries, with unreliable calls among them; every one arrives.
TEST(NetUnreliable, AFrameOfUpdatesOverManyPacketsArrivesWhole)
{
	FLossySession Base(FInProcessNetwork::FSettings{});
	FNetTestSession& Session = Base.Session;
	TArray<ANetTestActor*> Actors;
	for (int32 i = 0; i < 300; ++i)
		Actors.Add(Session.Server().GetWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, FActorSpawnParameters()));
	// Waits for all 300 copies on the first client; the second client's are asserted at the end.
	ASSERT_TRUE(Session.TickUntil([&] {
		for (ANetTestActor* Actor : Actors)
			if (!Session.FindClientCopy(0, Actor)) return false;
		return true;
	}));
	Session.TickFrames(20);
	// A packet past its budget by more than one message closes the client.
	for (int32 Client = 0; Client < 2; ++Client) Session.ClientDriver(Client)->MaxPacketSize = 32 * 1024 + 1024;

	const int64 PacketsBefore = Session.Network().GetStats().PacketsSent;
	for (int32 i = 0; i < Actors.Num(); ++i)
	{
		// 300 labels of more than 300 characters make over 90,000 characters for each client. With
		// at most 33,792 bytes accepted per packet, that takes at least three packets.
		Actors[i]->Label = FString::Printf(TEXT("%d "), i) + FString::ChrN(300, TEXT('x'));
		Actors[i]->Health = i;
		// Six calls, for 0, 50 and so on up to 250, fall between the property updates.
		if (i % 50 == 0) Actors[i]->MulticastUnreliable(i);
	}
	// A single tick, so all the changes belong to one frame and have to be split within it.
	Session.Tick();
	EXPECT_GE(Session.Network().GetStats().PacketsSent - PacketsBefore, 2 * 3) << "two clients, at least three packets each";
	Session.TickFrames(3);
	// An empty failure text means that no packet exceeded the limit set above and closed the
	// client.
	for (int32 Client = 0; Client < 2; ++Client) EXPECT_TRUE(Session.ClientFailure(Client).IsEmpty()) << Session.ClientFailure(Client).ToUtf8();
	for (int32 Client = 0; Client < 2; ++Client)
		for (int32 i = 0; i < Actors.Num(); ++i)
		{
			const ANetTestActor* Copy = Session.FindClientCopy(Client, Actors[i]);
			ASSERT_NE(Copy, nullptr);
			EXPECT_EQ(Copy->Health, i) << Client;
			EXPECT_TRUE(Copy->Label.StartsWith(FString::Printf(TEXT("%d "), i))) << Client;
			// Unreliable calls are not sent again, so finding them here depends on the default
			// network settings dropping nothing.
			if (i % 50 == 0) EXPECT_TRUE(Copy->Log.Contains(FString::Printf(TEXT("MulticastUnreliable %d"), i))) << Client << " " << i;
		}
}
