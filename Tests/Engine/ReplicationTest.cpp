/*
 * Runs a server and its clients in one process and checks what replication delivers to each
 * client. Most tests build FOwnedActorSession, change the server's actor or make a call on one
 * side, tick the session, and then compare the client copies, their logs and the connection
 * states. Nothing crosses between the two sides until the session ticks, so each check has to
 * follow enough frames for the trip it tests. The parameterized suites feed in property conditions
 * and hand-built packets; the packet suites write straight to the transport, and expect only the
 * connection at fault to end while the other client keeps receiving updates.
 */
#include "EngineTestTypes.h"
#include "NetTestSession.h"
#include "NetTestTypes.h"

#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/WorldSettings.h"
#include "Misc/OutputDeviceCapture.h"
#include "Net/NetPacket.h"

#include <gtest/gtest.h>

namespace
{
	FNetTestSession::FOptions SessionOptions(const FInProcessNetwork::FSettings& Network = FInProcessNetwork::FSettings())
	{
		FNetTestSession::FOptions Options;
		Options.GameModeClass = ATestGameMode::StaticClass();
		Options.Network = Network;
		return Options;
	}

	// Two joined clients; client 0 owns the test actor through its controller.
	struct FOwnedActorSession
	{
		FNetTestSession Session;
		APlayerController* OwnerPC = nullptr;
		APlayerController* OtherPC = nullptr;
		ANetTestActor* Actor = nullptr;

		// Joins run in order, so index 0 is the owner and index 1 the other client wherever a test
		// passes an index. The network settings go into the session before the joins, so latency
		// and loss apply to the joins as well.
		explicit FOwnedActorSession(bool bAutonomous = false, const FInProcessNetwork::FSettings& Network = FInProcessNetwork::FSettings())
			: Session(SessionOptions(Network))
		{
			Session.JoinClient(TEXT("?Name=Owner"));
			Session.JoinClient(TEXT("?Name=Other"));
			OwnerPC = Session.ServerConnection(0) ? Session.ServerConnection(0)->PlayerController : nullptr;
			OtherPC = Session.ServerConnection(1) ? Session.ServerConnection(1)->PlayerController : nullptr;
			FActorSpawnParameters Params;
			Params.Owner = OwnerPC;
			Actor = Session.Server().GetWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, Params);
			// Set before the first tick after the spawn, so the role is in place by the time the
			// clients first hear of the actor.
			if (bAutonomous) Actor->SetAutonomousProxy(true);
			// The lambda reads Actor through Copy, so this has to follow the spawn. The result is
			// not checked here: if the wait ends early, Copy returns null, which is why tests
			// assert on it.
			Session.TickUntil([this] { return Copy(0) && Copy(1); });
		}
		// Looks the copy up anew on each call, so after a close and a reopen it returns the new
		// object, while a pointer kept from before still names the old one.
		ANetTestActor* Copy(int32 Client) const { return Session.FindClientCopy(Client, Actor); }
	};
}

TEST(Replication, ClientJoinsWithItsControllerAsAutonomousProxyAndTheServerKnowsItsAddress)
{
	FNetTestSession Session(SessionOptions());
	APlayerController* ClientPC = Session.JoinClient(TEXT("?Name=Alice"), TEXT("10.0.0.7:52000"));
	ASSERT_NE(ClientPC, nullptr) << Session.ClientFailure(0).ToUtf8();

	UNetConnection* Connection = Session.ServerConnection(0);
	ASSERT_NE(Connection, nullptr);
	APlayerController* ServerPC = Connection->PlayerController;
	ASSERT_NE(ServerPC, nullptr);
	EXPECT_TRUE(ServerPC->IsA<ATestPlayerController>());
	EXPECT_EQ(ServerPC->GetNetConnection(), Connection);
	// Without an argument the address comes back without its port; passing true adds the port.
	EXPECT_EQ(Connection->LowLevelGetRemoteAddress(), FString(TEXT("10.0.0.7")));
	EXPECT_EQ(Connection->LowLevelGetRemoteAddress(true), FString(TEXT("10.0.0.7:52000")));
	EXPECT_FALSE(ServerPC->IsLocalController());

	// The controller that JoinClient returned has to be the very object that stands for the
	// server's controller on the client, not a second one beside it.
	EXPECT_EQ(Session.FindClientCopy(0, ServerPC), ClientPC);
	// The map's actors are found by name, not spawned twice.
	EXPECT_EQ(Session.FindClientCopy(0, Session.Server().GetWorld()->GetWorldSettings()), Session.ClientWorld(0)->GetWorldSettings());
	ASSERT_NE(Session.Server().GetWorld()->GetGameState(), nullptr);
	EXPECT_EQ(Session.ClientWorld(0)->GetGameState(), Session.FindClientCopy(0, Session.Server().GetWorld()->GetGameState()));
	EXPECT_TRUE(ClientPC->IsA<ATestPlayerController>());
	EXPECT_EQ(ClientPC->GetLocalRole(), ROLE_AutonomousProxy);
	EXPECT_EQ(ClientPC->GetRemoteRole(), ROLE_Authority);
	EXPECT_FALSE(ClientPC->HasAuthority());
	EXPECT_TRUE(ClientPC->IsLocalController());
	EXPECT_EQ(ClientPC->GetNetConnection(), Session.ClientDriver(0)->ServerConnection);

	// The pawn the game mode spawned reaches the client, possessed and locally controlled.
	APawn* ServerPawn = ServerPC->GetPawn();
	ASSERT_NE(ServerPawn, nullptr);
	// Waits for two things, the pawn's copy and the controller's reference to it, because the
	// checks below need both.
	ASSERT_TRUE(Session.TickUntil([&] { return Session.FindClientCopy(0, ServerPawn) && ClientPC->GetPawn(); }));
	APawn* ClientPawn = Session.FindClientCopy(0, ServerPawn);
	EXPECT_EQ(ClientPC->GetPawn(), ClientPawn);
	EXPECT_EQ(ClientPawn->GetController(), ClientPC);
	EXPECT_TRUE(ClientPawn->IsLocallyControlled());
	EXPECT_FALSE(ServerPawn->IsLocallyControlled());
}

TEST(Replication, RefusedLoginSendsItsTextToTheClientAndSpawnsNothing)
{
	FNetTestSession Session(SessionOptions());
	// Has to exist before the join, since the login text with the password in it is handled during
	// that call.
	FOutputDeviceCapture Log;
	EXPECT_EQ(Session.JoinClient(TEXT("?Name=Mallory?banned=1?pass=hunter2")), nullptr);
	EXPECT_EQ(Session.ClientFailure(0), FString(TEXT("You are banned")));
	EXPECT_EQ(Session.ServerDriver()->ClientConnections.Num(), 0);
	EXPECT_EQ(Session.Server().GetWorld()->GetNumPlayerControllers(), 0);
	EXPECT_FALSE(Log.Contains(TEXT("hunter2"))) << "the password never reaches the log";

	// The server goes on admitting others.
	EXPECT_NE(Session.JoinClient(TEXT("?Name=Bob")), nullptr);
}

namespace
{
	// One case of the condition suite: the property to change, whether the owner's copy is an
	// autonomous proxy, and which of the two clients should then see the new value.
	struct FConditionRow
	{
		const char* Property;
		bool bAutonomous;
		bool bOwnerSees;
		bool bOtherSees;
	};

	// Rows name properties as text, so a property used in a row needs a line both here and in
	// SetValue. An unknown name reads as -1 here and is ignored there.
	int32 ValueOf(const ANetTestActor* Actor, const FString& Name)
	{
		if (Name == TEXT("Health")) return Actor->Health;
		if (Name == TEXT("Ammo")) return Actor->Ammo;
		if (Name == TEXT("Burst")) return Actor->Burst;
		if (Name == TEXT("SimulatedOnly")) return Actor->SimulatedOnly;
		if (Name == TEXT("AutonomousOnly")) return Actor->AutonomousOnly;
		if (Name == TEXT("Never")) return Actor->Never;
		return -1;
	}

	void SetValue(ANetTestActor* Actor, const FString& Name, int32 Value)
	{
		if (Name == TEXT("Health")) Actor->Health = Value;
		if (Name == TEXT("Ammo")) Actor->Ammo = Value;
		if (Name == TEXT("Burst")) Actor->Burst = Value;
		if (Name == TEXT("SimulatedOnly")) Actor->SimulatedOnly = Value;
		if (Name == TEXT("AutonomousOnly")) Actor->AutonomousOnly = Value;
		if (Name == TEXT("Never")) Actor->Never = Value;
	}

	class ReplicationConditions : public testing::TestWithParam<FConditionRow>
	{
	};
}

TEST_P(ReplicationConditions, EachClientSeesWhatTheConditionAllows)
{
	const FConditionRow& Row = GetParam();
	// Each row gets its own session, so a value set for one condition cannot show up in the next.
	FOwnedActorSession S(Row.bAutonomous);
	ASSERT_NE(S.Copy(0), nullptr);
	ASSERT_NE(S.Copy(1), nullptr);
	// Only the owner's copy can become autonomous. With bAutonomous set, client 0 holds an
	// autonomous proxy and client 1 still a simulated one.
	EXPECT_EQ(S.Copy(0)->GetLocalRole(), Row.bAutonomous ? ROLE_AutonomousProxy : ROLE_SimulatedProxy);
	EXPECT_EQ(S.Copy(1)->GetLocalRole(), ROLE_SimulatedProxy);

	const FString Name(Row.Property);
	// The value 42 is a marker that has to differ from the starting values, otherwise a client
	// that received nothing would look as if it had. Health, for instance, starts at 100.
	SetValue(S.Actor, Name, 42);
	S.Session.TickFrames(3);
	EXPECT_EQ(ValueOf(S.Copy(0), Name) == 42, Row.bOwnerSees) << Row.Property << " on the owner";
	EXPECT_EQ(ValueOf(S.Copy(1), Name) == 42, Row.bOtherSees) << Row.Property << " on the other client";
}

// SimulatedOnly and AutonomousOnly appear twice because their outcome depends on the owner's role.
// Without the autonomous role both copies are simulated, so both see SimulatedOnly and neither
// sees AutonomousOnly. With it the owner swaps sides: it loses SimulatedOnly and gains
// AutonomousOnly, while the other client's view stays the same.
INSTANTIATE_TEST_SUITE_P(Conditions, ReplicationConditions,
						 testing::Values(FConditionRow{"Health", false, true, true}, FConditionRow{"Ammo", false, true, false},
										 FConditionRow{"Burst", false, false, true}, FConditionRow{"Never", false, false, false},
										 FConditionRow{"SimulatedOnly", false, true, true}, FConditionRow{"AutonomousOnly", false, false, false},
										 FConditionRow{"SimulatedOnly", true, false, true}, FConditionRow{"AutonomousOnly", true, true, false}));

TEST(Replication, InitialOnlyValuesArriveOnceAndOwnershipChangesResendOwnerValues)
{
	FOwnedActorSession S;
	// The fixture has already opened the actor on both clients, so these writes count as later
	// changes, not as part of the open.
	S.Actor->Initial = 5;
	S.Actor->Ammo = 9;
	S.Session.TickFrames(2);
	// Open already happened with Initial = 0; later changes do not travel.
	EXPECT_EQ(S.Copy(0)->Initial, 0);
	// Client 1 does not own the actor, so the 9 has not reached it yet. The check after the change
	// of owner relies on this.
	EXPECT_EQ(S.Copy(1)->Ammo, 0);

	// A late joiner gets the value current at its open.
	S.Session.JoinClient(TEXT("?Name=Late"));
	S.Session.TickFrames(2);
	ASSERT_NE(S.Copy(2), nullptr);
	EXPECT_EQ(S.Copy(2)->Initial, 5);

	// Handing the actor to the other player sends it the owner-only values.
	S.Actor->SetOwner(S.OtherPC);
	// Ammo was last written before the handover, so the change of owner alone has to cause the
	// send. Comparing only for changed values would leave client 1 at 0.
	S.Session.TickFrames(2);
	EXPECT_EQ(S.Copy(1)->Ammo, 9);
}

TEST(Replication, NotifiesRunAfterEveryPropertyOfTheUpdateWithThePreviousValue)
{
	FOwnedActorSession S;
	// Client 1 is used because Burst skips the owner; the other client is the one that receives
	// all three properties written below.
	ANetTestActor* Other = S.Copy(1);
	ASSERT_NE(Other, nullptr);
	// Drops anything logged while the actor opened, so that the exact comparison below sees this
	// update alone.
	Other->Log.Reset();

	S.Actor->Health = 5;
	S.Actor->Label = TEXT("hurt");
	S.Actor->Burst = 1;
	S.Session.TickFrames(2);
	// Label is written after Health on the server, yet the Health notify already reads "hurt",
	// which shows that the whole update was applied before the first notify ran. The 100 is the
	// client's value from before the update.
	EXPECT_EQ(Other->Log, (TArray<FString>{TEXT("OnRep_Health 100->5 Label=hurt"), TEXT("OnRep_Burst 1")}));

	// An unchanged value sends nothing, so no notify runs.
	Other->Log.Reset();
	S.Session.TickFrames(2);
	EXPECT_EQ(Other->Log.Num(), 0);

	// On-change notifies stay quiet when the client already had the value.
	Other->Health = 7;
	S.Actor->Health = 7;
	S.Session.TickFrames(2);
	EXPECT_EQ(Other->Log.Num(), 0);
}

TEST(Replication, ComponentsAndTheirSubobjectsReplicateWithTheActor)
{
	FOwnedActorSession S;
	ANetTestActor* Copy = S.Copy(1);
	ASSERT_NE(Copy, nullptr);
	ASSERT_NE(Copy->Component, nullptr);
	// The component and its attributes must map to the objects that the client's actor already
	// holds. Were duplicates created instead, updates would land on objects the actor does not
	// use.
	EXPECT_EQ(S.Session.FindClientCopy(1, S.Actor->Component), Copy->Component);
	EXPECT_EQ(S.Session.FindClientCopy(1, S.Actor->Component->Attributes), Copy->Component->Attributes);

	S.Actor->Component->Level = 3;
	S.Actor->Component->Attributes->Health.Current = 50.f;
	S.Session.TickFrames(2);
	EXPECT_EQ(Copy->Component->Level, 3);
	EXPECT_EQ(Copy->Component->Attributes->Health.Current, 50.f);
	EXPECT_EQ(Copy->Component->Attributes->Notifies, (TArray<FString>{TEXT("Health 0->50")}));

	// A server call on a component goes through the owning actor's connection.
	ANetTestActor* OwnerCopy = S.Copy(0);
	// Called on the owner's copy, so it runs on the server, where Level becomes 8. That value then
	// has to travel down to client 1, which made no call, so the wait covers a trip in each
	// direction.
	OwnerCopy->Component->ServerSetLevel(8);
	S.Session.TickFrames(3);
	EXPECT_EQ(S.Actor->Component->Calls, (TArray<FString>{TEXT("ServerSetLevel 8")}));
	EXPECT_EQ(Copy->Component->Level, 8);

	// Multicast with a primary asset id reaches every client and runs on the server.
	S.Actor->Component->MulticastAsset(FPrimaryAssetId(FName(TEXT("Action")), FName(TEXT("Dash"))));
	S.Session.TickFrames(2);
	EXPECT_EQ(S.Actor->Component->Calls.Last(), FString(TEXT("MulticastAsset Action:Dash")));
	EXPECT_EQ(Copy->Component->Calls.Last(), FString(TEXT("MulticastAsset Action:Dash")));
	EXPECT_EQ(OwnerCopy->Component->Calls.Last(), FString(TEXT("MulticastAsset Action:Dash")));
}

TEST(Replication, ReferenceToAnActorNotYetOnTheClientResolvesWhenItArrivesAndNotifies)
{
	FOwnedActorSession S;
	ANetTestActor* Hidden = S.Session.Server().SpawnActor<ANetTestActor>();
	Hidden->bOnlyRelevantToOwner = true; // nobody owns it: no client has it
	S.Actor->Target = Hidden;
	S.Session.TickFrames(2);
	ANetTestActor* Copy = S.Copy(1);
	EXPECT_EQ(S.Session.FindClientCopy(1, Hidden), nullptr);
	EXPECT_EQ(Copy->Target, nullptr);
	// Cleared after the unresolved reference has arrived, so whatever is logged from here on comes
	// from resolving it.
	Copy->Log.Reset();

	// Target is not written again. The client has to remember which object the earlier update
	// named and fill in the pointer once that actor opens.
	Hidden->bOnlyRelevantToOwner = false;
	S.Session.TickFrames(2);
	ANetTestActor* HiddenCopy = S.Session.FindClientCopy(1, Hidden);
	ASSERT_NE(HiddenCopy, nullptr);
	EXPECT_EQ(Copy->Target, HiddenCopy);
	// Comparing the whole log shows that the notify runs exactly once, and that it sees the
	// resolved actor rather than null.
	EXPECT_EQ(Copy->Log, (TArray<FString>{FString::Printf(TEXT("OnRep_Target %s"), *HiddenCopy->GetName())}));
}

TEST(Replication, AnActorThatStopsBeingRelevantLeavesTheOtherClientsOnlyAndComesBackWithItsValues)
{
	FOwnedActorSession S;
	// A second actor after it, so the closes and updates of one frame mix on each connection.
	ANetTestActor* Later = S.Session.Server().SpawnActor<ANetTestActor>();
	S.Session.TickFrames(2);
	ASSERT_NE(S.Session.FindClientCopy(1, Later), nullptr);
	// Both pointers are kept from before the change, so the checks can tell a copy that stayed
	// (same pointer) from one that was closed and opened again (a different pointer).
	ANetTestActor* OwnerCopy = S.Copy(0);
	ANetTestActor* OtherCopy = S.Copy(1);

	S.Actor->bOnlyRelevantToOwner = true;
	S.Actor->Health = 40;
	Later->Health = 41;
	S.Session.TickFrames(2);
	// Narrowing relevancy must not disturb the owner: it keeps the same object and goes on
	// receiving changes such as the 40.
	EXPECT_EQ(S.Copy(0), OwnerCopy);
	EXPECT_EQ(OwnerCopy->Health, 40);
	EXPECT_EQ(S.Copy(1), nullptr);
	EXPECT_TRUE(OtherCopy->IsPendingKillPending()) << "closed as no longer relevant";
	EXPECT_EQ(S.Session.FindClientCopy(1, Later)->Health, 41);

	S.Actor->bOnlyRelevantToOwner = false;
	S.Actor->Health = 42;
	S.Session.TickFrames(2);
	ASSERT_NE(S.Copy(1), nullptr);
	EXPECT_NE(S.Copy(1), OtherCopy) << "opened anew";
	EXPECT_EQ(S.Copy(1)->Health, 42);
	EXPECT_EQ(S.Copy(0), OwnerCopy);
	EXPECT_EQ(OwnerCopy->Health, 42);
}

TEST(Replication, DestroyedActorsLeaveEveryClientAndTornOffOnesStayWithAuthority)
{
	FOwnedActorSession S;
	ANetTestActor* Torn = S.Session.Server().SpawnActor<ANetTestActor>();
	S.Session.TickFrames(2);
	ANetTestActor* Copy0 = S.Copy(0);
	ANetTestActor* TornCopy = S.Session.FindClientCopy(1, Torn);
	ASSERT_NE(Copy0, nullptr);
	ASSERT_NE(TornCopy, nullptr);

	// One actor is destroyed and the other torn off before the same tick, so both ways of ending
	// replication are handled in one pass and must not be confused.
	S.Actor->Destroy();
	// Written just before TearOff with no tick between them, so this value can reach the client
	// only if it is sent along with the tear-off.
	Torn->Health = 1;
	Torn->TearOff();
	S.Session.TickFrames(2);
	EXPECT_TRUE(Copy0->IsPendingKillPending());
	EXPECT_FALSE(TornCopy->IsPendingKillPending());
	EXPECT_EQ(TornCopy->Health, 1) << "the last values go with the tear-off";
	// After the tear-off no server actor drives the copy any more, so the client itself becomes
	// its authority.
	EXPECT_TRUE(TornCopy->HasAuthority());

	Torn->Health = 2;
	S.Session.TickFrames(2);
	EXPECT_EQ(TornCopy->Health, 1) << "nothing replicates after the tear-off";
}

TEST(Replication, RelevancyFollowsTheOwnerWhenAskedAndOnlyOwnersSeeTheirControllers)
{
	FOwnedActorSession S;
	// Controllers are relevant to their own connection only.
	EXPECT_EQ(S.Session.FindClientCopy(1, S.OwnerPC), nullptr);
	EXPECT_NE(S.Session.FindClientCopy(0, S.OwnerPC), nullptr);

	FActorSpawnParameters Params;
	Params.Owner = S.OwnerPC;
	ANetTestActor* Carried = S.Session.Server().GetWorld()->SpawnActor<ANetTestActor>(ANetTestActor::StaticClass(), FTransform::Identity, Params);
	// Set before the first tick after the spawn, so the actor is judged by its owner from the
	// start and client 1 never gets a copy.
	Carried->bNetUseOwnerRelevancy = true;
	S.Session.TickFrames(2);
	EXPECT_NE(S.Session.FindClientCopy(0, Carried), nullptr);
	EXPECT_EQ(S.Session.FindClientCopy(1, Carried), nullptr) << "its owner, a controller, is relevant to client 0 only";

	// Carried by a pawn, it is as relevant as the pawn: to everyone.
	Carried->SetOwner(S.OwnerPC->GetPawn());
	S.Session.TickFrames(2);
	ANetTestActor* OtherCopy = S.Session.FindClientCopy(1, Carried);
	ASSERT_NE(OtherCopy, nullptr);
	// The owner reference is translated as well: the copy's owner is client 1's copy of the pawn,
	// not the server's pawn.
	EXPECT_EQ(OtherCopy->GetOwner(), S.Session.FindClientCopy(1, S.OwnerPC->GetPawn()));
	EXPECT_TRUE(OtherCopy->GetOwner()->GetChildren().Contains(OtherCopy)) << "the owner is applied through SetOwner";

	// Back to the controller: the other client loses it.
	Carried->SetOwner(S.OwnerPC);
	S.Session.TickFrames(2);
	EXPECT_TRUE(OtherCopy->IsPendingKillPending());
	EXPECT_NE(S.Session.FindClientCopy(0, Carried), nullptr);
}

TEST(Replication, CallsAndPropertiesOfOneFrameArriveInOrderCallsFirst)
{
	FOwnedActorSession S;
	ANetTestActor* Owner = S.Copy(0);
	Owner->Log.Reset();
	S.Actor->ClientSay(TEXT("a"));
	S.Actor->Health = 7;
	S.Actor->Label = TEXT("x");
	S.Actor->ClientSay(TEXT("b"));
	S.Session.TickFrames(2);
	// Health changes between the two calls, yet both calls are logged before its notify. Calls
	// keep their order among themselves, and the properties follow with their final values for the
	// frame.
	EXPECT_EQ(Owner->Log, (TArray<FString>{TEXT("ClientSay a"), TEXT("ClientSay b"), TEXT("OnRep_Health 100->7 Label=x")}));
	// Filters for ClientSay because this client's log also holds the Health notify, so it need not
	// be empty.
	EXPECT_EQ(S.Copy(1)->Log.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("ClientSay")); }).Num(), 0)
		<< "a client call goes to the owner only";

	// Server calls from the owner run in the order sent.
	for (int32 i = 0; i < 5; ++i) Owner->ServerSet(i);
	S.Session.TickFrames(2);
	EXPECT_EQ(S.Actor->Log, (TArray<FString>{TEXT("ServerSet 0"), TEXT("ServerSet 1"), TEXT("ServerSet 2"), TEXT("ServerSet 3"), TEXT("ServerSet 4")}));
}

TEST(Replication, CallParametersOfEveryKindTravel)
{
	FOwnedActorSession S;
	ANetTestActor* Owner = S.Copy(0);
	FHitResult Hit(FVector(1.f, 2.f, 3.f), FVector(4.f, 5.f, 6.f));
	Hit.bBlockingHit = true;
	Hit.Location = FVector(10.f, 20.f, 30.f);
	// Deliberately the client's copy of the actor. The server must receive its own actor in its
	// place, which the GetActor check below confirms.
	Hit.Actor = Owner;
	Hit.BoneName = FName(TEXT("head"));
	// The normal has unit length (0.36 + 0.64 = 1). It is compared within a tolerance below
	// because it travels quantized, while the hit's vectors must arrive exactly.
	Owner->ServerHit(Hit, FVector_NetQuantizeNormal(0.f, 0.6f, -0.8f), 3, 12.5f);
	S.Session.TickFrames(2);
	ASSERT_EQ(S.Actor->Log.Last(), FString(TEXT("ServerHit 3 12.5")));
	EXPECT_EQ(S.Actor->LastHit.Location, Hit.Location);
	EXPECT_EQ(S.Actor->LastHit.TraceEnd, Hit.TraceEnd);
	EXPECT_TRUE(S.Actor->LastHit.bBlockingHit);
	EXPECT_EQ(S.Actor->LastHit.BoneName, FName(TEXT("head")));
	EXPECT_EQ(S.Actor->LastHit.GetActor(), S.Actor) << "an actor reference arrives as the server's actor";
	EXPECT_NEAR(S.Actor->LastNormal.Y, 0.6f, 1e-4f);
	EXPECT_NEAR(S.Actor->LastNormal.Z, -0.8f, 1e-4f);

	// An object reference from the server names the client's copy.
	S.Actor->ClientPoint(S.OtherPC->GetPawn());
	// Points the actor at itself, so the name logged on the owner's client must be that of its own
	// copy.
	S.Actor->ClientPoint(S.Actor);
	S.Session.TickFrames(2);
	EXPECT_EQ(Owner->Log.Last(), FString::Printf(TEXT("ClientPoint %s"), *Owner->GetName()));
}

TEST(Replication, MulticastsRunOnTheServerAndOnEveryClientThatHasTheActor)
{
	FOwnedActorSession S;
	S.Session.JoinClient(TEXT("?Name=Third"));
	// Gives the third client time to receive the actor, since a multicast is expected only on
	// clients that have it.
	S.Session.TickFrames(2);
	S.Actor->MulticastPing(4);
	S.Session.TickFrames(2);
	// The whole log is compared, so the call must run on the server once, however many clients it
	// is sent to.
	EXPECT_EQ(S.Actor->Log, (TArray<FString>{TEXT("MulticastPing 4")}));
	for (int32 Client = 0; Client < 3; ++Client)
	{
		ASSERT_NE(S.Copy(Client), nullptr);
		EXPECT_EQ(S.Copy(Client)->Log.Last(), FString(TEXT("MulticastPing 4"))) << "client " << Client;
	}

	// A multicast on an actor spawned the same frame opens it first.
	ANetTestActor* Fresh = S.Session.Server().SpawnActor<ANetTestActor>();
	Fresh->Health = 3;
	Fresh->MulticastPing(5);
	S.Session.TickFrames(2);
	ANetTestActor* FreshCopy = S.Session.FindClientCopy(2, Fresh);
	ASSERT_NE(FreshCopy, nullptr);
	EXPECT_EQ(FreshCopy->Health, 3);
	// Uses Contains rather than Last because the open also brings Health = 3, whose notify may log
	// a line of its own.
	EXPECT_TRUE(FreshCopy->Log.Contains(TEXT("MulticastPing 5")));
}

namespace
{
	// Sends a call of Function on Object from the client, skipping the client's own checks.
	void SendRawCall(FNetTestSession& Session, int32 Client, UObject* Object, const TCHAR* FunctionName, int32 Value)
	{
		UFunction* Function = Object->FindFunction(FName(FunctionName));
		// A failed ASSERT returns from this helper only; the calling test runs on with the failure
		// recorded.
		ASSERT_NE(Function, nullptr);
		TArray<uint8> Parms;
		Parms.SetNumZeroed(Function->ParmsSize + 16);
		// Parameters are constructed in the raw buffer before the value is written and destroyed
		// after the call, so InitializeParms and DestroyParms must stay paired around its use.
		Function->InitializeParms(Parms.GetData());
		// Copies the value to the start of the parameter block, so this helper suits only
		// functions whose first parameter is an int32, such as ServerSet.
		std::memcpy(Parms.GetData(), &Value, sizeof(Value));
		Session.ClientDriver(Client)->ProcessRemoteFunction(Object, Function, Parms.GetData());
		Function->DestroyParms(Parms.GetData());
	}
}

TEST(Replication, FailedValidationAndCallsFromANonOwnerCloseOnlyThatClient)
{
	FOwnedActorSession S;
	S.Session.JoinClient(TEXT("?Name=Third"));
	S.Session.TickFrames(2);
	// Taken before anything closes, because closed connections leave the server's list and the
	// later ones move up. Once both are gone, ServerConnection(0) is the third client. Client
	// indices do not move, so that client is still Copy(2).
	UNetConnection* Owner = S.Session.ServerConnection(0);
	UNetConnection* Other = S.Session.ServerConnection(1);
	FOutputDeviceCapture Log;

	// The other client names the actor it does not own.
	SendRawCall(S.Session, 1, S.Copy(1), TEXT("ServerSet"), 3);
	S.Session.TickFrames(2);
	EXPECT_EQ(Other->GetConnectionState(), USOCK_Closed);
	EXPECT_TRUE(Other->CloseReason.Contains(TEXT("does not own")));
	EXPECT_FALSE(S.Actor->Log.Contains(TEXT("ServerSet 3")));
	// The server closes its side first and the text still has to reach the client, hence the wait
	// instead of a direct check.
	EXPECT_TRUE(S.Session.TickUntil([&] { return !S.Session.ClientFailure(1).IsEmpty(); }, 5));
	EXPECT_TRUE(S.Session.ClientFailure(1).Contains(TEXT("does not own"))) << "the client is told why";

	// The owner's call that fails validation is dropped and closes it.
	S.Copy(0)->ServerSet(-1);
	S.Session.TickFrames(2);
	EXPECT_EQ(Owner->GetConnectionState(), USOCK_Closed);
	EXPECT_EQ(Owner->CloseReason, FString(TEXT("ServerSet_Validate")));
	EXPECT_TRUE(Log.Contains(TEXT("ServerSet_Validate")));
	// Neither the call from the non-owner nor the one that failed validation ran its body on the
	// server.
	EXPECT_EQ(S.Actor->Log.Num(), 0);
	EXPECT_FALSE(S.Actor->IsPendingKillPending());

	// The third client plays on.
	UNetConnection* Third = S.Session.ServerConnection(0);
	ASSERT_NE(Third, nullptr);
	EXPECT_EQ(Third->GetConnectionState(), USOCK_Open);
	S.Actor->MulticastPing(1);
	S.Session.TickFrames(2);
	EXPECT_TRUE(S.Copy(2)->Log.Contains(TEXT("MulticastPing 1")));
}

TEST(Replication, UnreliableCallsArriveAfterTheLatencyAndSomeAreLost)
{
	FInProcessNetwork::FSettings Network;
	Network.Latency = 0.1;
	Network.Jitter = 0.02;
	Network.UnreliableLoss = 0.3f;
	// A fixed seed keeps the losses the same from run to run, so the bounds below do not fail at
	// random.
	Network.Seed = 7;
	FOwnedActorSession S(false, Network);
	ANetTestActor* Owner = S.Copy(0);
	ASSERT_NE(Owner, nullptr);

	constexpr int32 Sent = 200;
	for (int32 i = 0; i < Sent; ++i)
	{
		Owner->ServerUnreliable(i);
		Owner->ServerSet(i);
		// After the first tick 0.01 s has passed, well short of the shortest delay of 0.1 - 0.02 =
		// 0.08 s, so the server's log must still be empty when i is 0.
		S.Session.Tick(0.01f);
		if (i == 0)
		{
			EXPECT_EQ(S.Actor->Log.Num(), 0) << "nothing arrives before the latency";
		}
	}
	// Another 30 ticks of 0.01 s give 0.3 s, longer than the longest delay of 0.1 + 0.02 = 0.12 s,
	// so the last calls can still arrive.
	S.Session.TickFrames(30, 0.01f);
	int32 Unreliable = 0;
	TArray<int32> Reliable;
	for (const FString& Line : S.Actor->Log)
	{
		if (Line.StartsWith(TEXT("ServerUnreliable"))) ++Unreliable;
		// The prefix is ten characters long with its space, so Mid(10) starts at the number:
		// "ServerSet 17" gives 17.
		if (Line.StartsWith(TEXT("ServerSet "))) Reliable.Add(FCString::Atoi(*Line.Mid(10)));
	}
	// With a loss of 0.3 about 140 of the 200 calls should arrive. The bounds of 100 and 200 leave
	// room for chance but still fail if nothing is lost or far too much is.
	EXPECT_GT(Unreliable, Sent / 2);
	EXPECT_LT(Unreliable, Sent) << "some unreliable calls are lost";
	ASSERT_EQ(Reliable.Num(), Sent) << "reliable calls are never lost";
	for (int32 i = 0; i < Sent; ++i) EXPECT_EQ(Reliable[i], i);
}

namespace
{
	// One packet the server must refuse. Make is a plain function pointer, so its lambdas cannot
	// capture; the actor's network id is passed in because it is known only once the session runs.
	// Reason has to be part of the connection's close reason.
	struct FBadPacketRow
	{
		const char* Name;
		TArray<uint8> (*Make)(uint32 KnownId);
		const TCHAR* Reason;
	};

	TArray<uint8> Message(QLXNet::EMessage Type, const TArray<uint8>& Body)
	{
		TArray<uint8> Packet;
		const int32 Start = QLXNet::BeginMessage(Packet, Type);
		Packet.Append(Body);
		// Needs the start that BeginMessage returned and must come after the body is appended, so
		// that the finished message covers it.
		QLXNet::EndMessage(Packet, Start);
		return Packet;
	}

	TArray<uint8> CallTo(uint32 Id, const TCHAR* Function, const TArray<uint8>& Args)
	{
		TArray<uint8> Body;
		QLXNet::FNetWriter W(Body, nullptr);
		QLXNet::FRemoteCallHead Head;
		Head.TargetId = Id;
		// The index is looked up in ANetTestActor's functions, so it is meaningful only when Id
		// names an actor of that class.
		Head.FunctionIndex = uint16(QLXNet::FindRemoteFunctionIndex(ANetTestActor::StaticClass(), FName(Function)));
		QLXNet::Write(W, Head);
		// Arguments are appended as raw bytes, unchecked against the function's parameters, which
		// lets rows send too few or too many.
		Body.Append(Args);
		return Message(QLXNet::EMessage::RemoteCall, Body);
	}

	// The first four rows write their bytes by hand, because Message would frame them properly.
	// The others are framed well and fail on what they say. ServerSet takes one int32, so two
	// argument bytes fall short and five leave one over.
	const FBadPacketRow BadPackets[] = {
		{"UnknownType", [](uint32) { return TArray<uint8>{200, 0, 0, 0, 0}; }, TEXT("unknown message type")},
		{"TruncatedHead", [](uint32) { return TArray<uint8>{8, 1, 0}; }, TEXT("truncated")},
		{"LengthPastEnd", [](uint32) { return TArray<uint8>{8, 50, 0, 0, 0, 1, 2}; }, TEXT("past the end")},
		{"Oversized", [](uint32) { return TArray<uint8>(std::vector<uint8>(5000, 9).data(), 5000); }, TEXT("oversized")},
		{"ServerOnlyMessage", [](uint32) { return Message(QLXNet::EMessage::OpenActor, {}); }, TEXT("unexpected OpenActor")},
		{"UnknownNetId", [](uint32) { return CallTo(987654, TEXT("ServerSet"), {1, 0, 0, 0}); }, TEXT("unknown network id")},
		{"NotAServerCall", [](uint32 Id) { return CallTo(Id, TEXT("ClientSay"), {}); }, TEXT("is not a remote call")},
		{"TruncatedParameters", [](uint32 Id) { return CallTo(Id, TEXT("ServerSet"), {1, 0}); }, TEXT("malformed parameters")},
		{"TrailingParameters", [](uint32 Id) { return CallTo(Id, TEXT("ServerSet"), {1, 0, 0, 0, 7}); }, TEXT("malformed parameters")},
	};

	class ReplicationBadInput : public testing::TestWithParam<FBadPacketRow>
	{
	};
}

TEST_P(ReplicationBadInput, ClosesOnlyTheSenderWithALogLine)
{
	const FBadPacketRow& Row = GetParam();
	FOwnedActorSession S;
	// Lowered so that the 5000 bytes of the Oversized row exceed it, while the other rows stay far
	// below.
	S.Session.ServerDriver()->MaxPacketSize = 4096;
	// Client 0 owns the actor, so ownership cannot be why a call is refused; the close must come
	// from the fault the row describes.
	UNetConnection* Sender = S.Session.ServerConnection(0);
	UNetConnection* Other = S.Session.ServerConnection(1);
	FOutputDeviceCapture Log;

	UNetDriver* Client = S.Session.ClientDriver(0);
	const TArray<uint8> Packet = QLXNet::MakeUnsequencedPacket(Row.Make(S.Session.ServerDriver()->GetNetGUID(S.Actor)));
	// Goes straight to the transport, past the client driver, which would not build such packets
	// itself.
	Client->GetTransport()->Send(Client->ServerConnection->Peer, ENetChannelKind::Reliable, Packet.GetData(), Packet.Num());
	S.Session.TickFrames(2);

	EXPECT_EQ(Sender->GetConnectionState(), USOCK_Closed);
	EXPECT_TRUE(Sender->CloseReason.Contains(Row.Reason)) << Sender->CloseReason.ToUtf8();
	EXPECT_TRUE(Log.Contains(TEXT("Closing connection"))) << Row.Name;
	EXPECT_EQ(S.Actor->Log.Num(), 0);
	EXPECT_EQ(Other->GetConnectionState(), USOCK_Open);
	S.Actor->Health = 11;
	S.Session.TickFrames(2);
	EXPECT_EQ(S.Copy(1)->Health, 11);
}

// The row's name becomes part of the test's name, so each has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Packets, ReplicationBadInput, testing::ValuesIn(BadPackets),
						 [](const testing::TestParamInfo<FBadPacketRow>& Info) { return std::string(Info.param.Name); });

namespace
{
	// The counterpart of FBadPacketRow for packets from the server, where the client is the one
	// that has to refuse them.
	struct FBadServerPacketRow
	{
		const char* Name;
		TArray<uint8> (*Make)(uint32 ActorId);
		const TCHAR* Reason;
	};

	// An update of an actor that names its role and no values.
	TArray<uint8> UpdateOf(uint32 Id, uint8 Role)
	{
		TArray<uint8> Body;
		QLXNet::FNetWriter W(Body, nullptr);
		uint16 None = 0;
		W << Id << Role << None << None;
		return Message(QLXNet::EMessage::UpdateActor, Body);
	}

	TArray<uint8> CloseOf(uint32 Id, uint8 Reason)
	{
		TArray<uint8> Body;
		QLXNet::FNetWriter W(Body, nullptr);
		W << Id << Reason;
		return Message(QLXNet::EMessage::CloseActor, Body);
	}

	// An open of a known class whose remote function table is not the client's.
	TArray<uint8> OpenWithOtherFunctions(uint32)
	{
		TArray<uint8> Body;
		QLXNet::FNetWriter W(Body, nullptr);
		QLXNet::FOpenActor Head;
		// Uses an id of its own instead of the one passed in, because S.Actor is already open on
		// the client and this must look like a new actor.
		Head.Id = 900000;
		// The class path is real, so the client can find the class and get as far as comparing the
		// function count and hash, which are what differ.
		Head.ClassPath = ANetTestActor::StaticClass()->GetPathName();
		Head.Name = TEXT("Stranger");
		Head.NumFunctions = 1;
		Head.FunctionsHash = 12345;
		QLXNet::Write(W, Head);
		uint8 Role = uint8(ROLE_SimulatedProxy);
		uint16 None = 0;
		W << Role << None << None;
		return Message(QLXNet::EMessage::OpenActor, Body);
	}

	// The update rows are well formed apart from the role or the id, so the named check is what
	// stops them. Roles appear in the reason as numbers: Authority is 3 and None is 0. Both are
	// real enum values, yet an update may not give either to a client.
	const FBadServerPacketRow BadServerPackets[] = {
		{"OpenWithOtherRemoteFunctions", OpenWithOtherFunctions, TEXT("remote functions of NetTestActor differ")},
		{"RoleNoEnumValue", [](uint32 Id) { return UpdateOf(Id, 93); }, TEXT("bad role 93")},
		{"RoleHighestByte", [](uint32 Id) { return UpdateOf(Id, 255); }, TEXT("bad role 255")},
		{"RoleAuthority", [](uint32 Id) { return UpdateOf(Id, uint8(ROLE_Authority)); }, TEXT("bad role 3")},
		{"RoleNone", [](uint32 Id) { return UpdateOf(Id, uint8(ROLE_None)); }, TEXT("bad role 0")},
		{"UpdateOfUnknownId", [](uint32) { return UpdateOf(987654, uint8(ROLE_SimulatedProxy)); }, TEXT("unknown network id")},
		{"CloseReasonOutOfRange", [](uint32 Id) { return CloseOf(Id, 200); }, TEXT("malformed actor close")},
		{"ClientOnlyMessage", [](uint32) { return Message(QLXNet::EMessage::Hello, {}); }, TEXT("unexpected Hello")},
	};

	class ReplicationBadServerInput : public testing::TestWithParam<FBadServerPacketRow>
	{
	};
}

TEST_P(ReplicationBadServerInput, EndsOnlyThatClientsSession)
{
	const FBadServerPacketRow& Row = GetParam();
	FOwnedActorSession S;
	const TArray<uint8> Packet = QLXNet::MakeUnsequencedPacket(Row.Make(S.Session.ServerDriver()->GetNetGUID(S.Actor)));
	UNetConnection* ToClient = S.Session.ServerConnection(0);
	S.Session.ServerDriver()->GetTransport()->Send(ToClient->Peer, ENetChannelKind::Reliable, Packet.GetData(), Packet.Num());
	S.Session.TickFrames(2);

	UNetDriver* Client = S.Session.ClientDriver(0);
	// A bad packet from the server ends the client's whole session, since the server is its only
	// peer. The server itself carries on, as the Health update to client 1 shows.
	EXPECT_TRUE(Client->HasFailed());
	EXPECT_TRUE(S.Session.ClientFailure(0).Contains(Row.Reason)) << S.Session.ClientFailure(0).ToUtf8();
	EXPECT_EQ(Client->ServerConnection->GetConnectionState(), USOCK_Closed);
	EXPECT_TRUE(S.Session.ClientFailure(1).IsEmpty());
	S.Actor->Health = 12;
	S.Session.TickFrames(2);
	EXPECT_EQ(S.Copy(1)->Health, 12);
}

INSTANTIATE_TEST_SUITE_P(Packets, ReplicationBadServerInput, testing::ValuesIn(BadServerPackets),
						 [](const testing::TestParamInfo<FBadServerPacketRow>& Info) { return std::string(Info.param.Name); });

TEST(Replication, CallsOfAGoneActorAreDroppedWithoutClosing)
{
	FOwnedActorSession S;
	// Read while the actor still exists, because the call below has to name an id that was once
	// valid.
	const uint32 Id = S.Session.ServerDriver()->GetNetGUID(S.Actor);
	S.Actor->Destroy();
	// Lets the server deal with the destruction before the call arrives. An honest client can send
	// such a call while the close is still on its way, so it must not be treated like the id in
	// the UnknownNetId row, which was never given out.
	S.Session.TickFrames(1);
	const TArray<uint8> Packet = QLXNet::MakeUnsequencedPacket(CallTo(Id, TEXT("ServerSet"), {1, 0, 0, 0}));
	UNetDriver* Client = S.Session.ClientDriver(0);
	Client->GetTransport()->Send(Client->ServerConnection->Peer, ENetChannelKind::Reliable, Packet.GetData(), Packet.Num());
	S.Session.TickFrames(2);
	EXPECT_EQ(S.Session.ServerConnection(0)->GetConnectionState(), USOCK_Open);
}

TEST(Replication, FloodOfCallsClosesTheClient)
{
	FOwnedActorSession S;
	S.Session.ServerDriver()->MaxClientRemoteCallsPerSecond = 20;
	UNetConnection* Flooder = S.Session.ServerConnection(0);
	UNetConnection* Other = S.Session.ServerConnection(1);
	// Sends 25 calls in one burst against a limit of 20 per second. The values are 0 and up, which
	// pass validation, so their number alone is what closes the connection.
	for (int32 i = 0; i < 25; ++i) S.Copy(0)->ServerSet(i);
	S.Session.TickFrames(2);
	EXPECT_EQ(Flooder->GetConnectionState(), USOCK_Closed);
	EXPECT_TRUE(Flooder->CloseReason.Contains(TEXT("remote calls")));
	EXPECT_EQ(Other->GetConnectionState(), USOCK_Open);
}

TEST(Replication, SilentClientTimesOutAndItsControllerGoes)
{
	FNetTestSession Session(SessionOptions());
	Session.ServerDriver()->ConnectionTimeout = 2.f;
	ASSERT_NE(Session.JoinClient(TEXT("?Name=Quiet")), nullptr);
	ASSERT_NE(Session.JoinClient(TEXT("?Name=Talker")), nullptr);
	// Connections and controller are fetched before the timeout, because the quiet client's
	// connection leaves the list and index 0 would then mean the other one.
	UNetConnection* Quiet = Session.ServerConnection(0);
	UNetConnection* Talker = Session.ServerConnection(1);
	APlayerController* QuietPC = Quiet->PlayerController;
	// Keep-alives and acknowledgements are both put off beyond the test's length, since either
	// would count as a sign of life and hold the connection open.
	Session.ClientDriver(0)->KeepAliveTime = 1e9f;
	Session.ClientDriver(0)->AckInterval = 1e9f;
	// Forty ticks of 0.1 s make 4 s, twice the timeout of 2 s. The other client keeps its normal
	// intervals and so has to outlast the same wait.
	Session.TickFrames(40, 0.1f);
	EXPECT_EQ(Quiet->GetConnectionState(), USOCK_Closed);
	EXPECT_TRUE(Quiet->CloseReason.Contains(TEXT("timed out")));
	EXPECT_TRUE(QuietPC->IsPendingKillPending());
	EXPECT_EQ(Talker->GetConnectionState(), USOCK_Open) << "the talking client stays";
}
