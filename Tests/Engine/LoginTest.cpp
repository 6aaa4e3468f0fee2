/*
 * Takes players through login, possession, spectating and logout, and checks what the game mode,
 * controllers, pawns and log show at each stage. Remote players enter through Join, which calls
 * LoginPlayer on the world; local ones come from CreateLocalPlayer on the game instance. The net
 * mode and URL given to the test world decide who counts as local and which server options apply.
 * EventLog and the FGameModeEvents delegates outlive a single world, so the fixture empties the
 * log around each test and listeners are removed by handle.
 */
#include "AIController.h"
#include "Components/InputComponent.h"
#include "Engine/LocalPlayer.h"
#include "Engine/Player.h"
#include "EngineTestTypes.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/SpectatorPawn.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/OutputDeviceCapture.h"
#include "Net/OnlineEngineInterface.h"
#include "TempProjectDir.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace
{
	// Serves standalone and listen worlds too, not just dedicated ones. URL is the server's own,
	// which is where a limit such as MaxPlayers is read from, as opposed to the URL a joining
	// player sends.
	FTestWorld::FOptions ServerOptions(ENetMode NetMode = NM_DedicatedServer, const TCHAR* URL = TEXT("Arena"))
	{
		FTestWorld::FOptions Options;
		Options.NetMode = NetMode;
		Options.GameModeClass = ATestGameMode::StaticClass();
		Options.URL = URL;
		return Options;
	}

	// The id's type matches the default subsystem name, NULL, so it passes the type check at login
	// as long as no other subsystem is configured.
	const FUniqueNetIdRepl NullId(FName(TEXT("NULL")), FString(TEXT("player-1")));

	class Login : public ::testing::Test
	{
	protected:
		void SetUp() override { EventLog().Empty(); }
		void TearDown() override { EventLog().Empty(); }

		// Plays the part of a remote client: a bare UPlayer without a net connection logs in as
		// autonomous proxy. A refused login returns null and leaves the reason in Error.
		static APlayerController* Join(FTestWorld& World, const TCHAR* URL, FString& Error, const FUniqueNetIdRepl& Id = NullId)
		{
			UPlayer* Remote = NewObject<UPlayer>(World.GetGameInstance());
			return World.GetWorld()->LoginPlayer(Remote, ROLE_AutonomousProxy, URL, TEXT("203.0.113.7"), Id, Error);
		}
	};
}

TEST_F(Login, JoiningPlayerGetsTheControllerStateAndPawnTheGameModeConfigures)
{
	FTestWorld World(ServerOptions());
	// The start must be there before the join, because login picks the start spot and places the
	// pawn on it. As the only one, it makes the pawn's location predictable.
	AActor* Start = World.SpawnActorAt<APlayerStart>(FVector(500.f, 0.f, 100.f), FRotator(0.f, 90.f, 0.f));
	ATestGameMode* GameMode = Cast<ATestGameMode>(World.GetGameMode());
	ASSERT_NE(GameMode, nullptr);
	ASSERT_NE(World.GetWorld()->GetGameState(), nullptr);

	FOutputDeviceCapture Capture;
	FString Error;
	APlayerController* PC = Join(World, TEXT("Arena?Name=Bob?pass=secret"), Error);
	ASSERT_NE(PC, nullptr) << Error;
	EXPECT_TRUE(Error.IsEmpty());
	// The game mode receives the options from the '?' on, without the map name, and with the
	// password intact; masking applies to log text only.
	EXPECT_EQ(GameMode->LastPreLoginOptions, FString(TEXT("?Name=Bob?pass=secret")));
	EXPECT_EQ(GameMode->LastPreLoginAddress, FString(TEXT("203.0.113.7")));

	EXPECT_TRUE(PC->IsA<ATestPlayerController>());
	EXPECT_EQ(PC->Player->PlayerController, PC);
	EXPECT_EQ(PC->GetRemoteRole(), ROLE_AutonomousProxy);
	EXPECT_FALSE(PC->IsLocalController()) << "never local on a dedicated server";
	ASSERT_NE(PC->PlayerState, nullptr);
	EXPECT_EQ(PC->PlayerState->GetPlayerName(), FString(TEXT("Bob")));
	EXPECT_EQ(PC->PlayerState->GetUniqueId(), NullId);
	EXPECT_TRUE(World.GetWorld()->GetGameState()->PlayerArray.Contains(PC->PlayerState));
	EXPECT_EQ(PC->StartSpot.Get(), Start);

	ATestPawn* Pawn = PC->GetPawn<ATestPawn>();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetController(), PC);
	EXPECT_EQ(Pawn->GetOwner(), PC);
	EXPECT_EQ(Pawn->GetPlayerState(), PC->PlayerState);
	EXPECT_EQ(Pawn->GetRemoteRole(), ROLE_AutonomousProxy);
	EXPECT_EQ(Pawn->GetActorLocation(), FVector(500.f, 0.f, 100.f));
	EXPECT_FALSE(Pawn->IsLocallyControlled());
	EXPECT_EQ(Pawn->InputSetups, 0) << "input is bound on the owning client only";
	EXPECT_EQ(GameMode->GetNumPlayers(), 1);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World.GetWorld(), 0), PC);
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(World.GetWorld(), 0), Pawn);
	EXPECT_EQ(World.GetWorld()->GetFirstPlayerController(), PC);

	// Client calls to a remote player without a connection go nowhere.
	PC->ClientMessage(TEXT("hello"));
	EXPECT_EQ(PC->ReceivedClientMessages.Num(), 0);

	EXPECT_TRUE(Capture.Contains(TEXT("Join succeeded: Bob")));
	// Finding the masked form proves that the options were logged at all, so the absence of the
	// password below means something.
	EXPECT_TRUE(Capture.Contains(TEXT("pass=***")));
	EXPECT_FALSE(Capture.Contains(TEXT("secret"), ESearchCase::IgnoreCase)) << "the password never reaches the log";
}

TEST_F(Login, PreLoginOutcomesAreBroadcastOnceAndRefusalsSpawnNothing)
{
	FTestWorld World(ServerOptions());
	struct FSeen
	{
		AGameModeBase* GameMode;
		FUniqueNetIdRepl Id;
		FString Error;
	};
	TArray<FSeen> Seen;
	const FDelegateHandle Hook = FGameModeEvents::GameModePreLoginEvent.AddLambda(
		[&Seen](AGameModeBase* GameMode, const FUniqueNetIdRepl& Id, FString& Error) {
			// Error is copied before this listener changes it, so the record shows the outcome as
			// the game mode decided it.
			Seen.Add(FSeen{GameMode, Id, Error});
			// Listeners may refuse too.
			if (Id.ToString() == TEXT("mallory")) Error = TEXT("Go away");
		});

	struct FRow
	{
		const TCHAR* URL;
		FUniqueNetIdRepl Id;
		const TCHAR* Error;
	};
	// An empty id is let in like a matching one. The refusals have different sources: the id's
	// type, the game mode's own ban option, the splitscreen limit and, in the last row, the
	// listener above.
	const FRow Rows[] = {
		{TEXT("Arena?Name=Ann"), NullId, TEXT("")},
		{TEXT("Arena?Name=Ben"), FUniqueNetIdRepl(), TEXT("")},
		{TEXT("Arena?Name=Cid"), FUniqueNetIdRepl(FName(TEXT("Steam")), FString(TEXT("765"))), TEXT("incompatible_unique_net_id")},
		{TEXT("Arena?Name=Dee?banned"), NullId, TEXT("You are banned")},
		{TEXT("Arena?SplitscreenCount=9"), NullId, TEXT("Maximum splitscreen players")},
		{TEXT("Arena?Name=Eve"), FUniqueNetIdRepl(FName(TEXT("NULL")), FString(TEXT("mallory"))), TEXT("Go away")},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(FString(Row.URL).ToUtf8());
		Seen.Empty();
		// Accepted players stay in the world from row to row, so each row is measured against a
		// fresh count: the first two add one controller each, the four refusals none.
		const int32 Controllers = World.GetWorld()->GetNumPlayerControllers();
		FString Error;
		APlayerController* PC = Join(World, Row.URL, Error, Row.Id);
		EXPECT_EQ(Error, FString(Row.Error));
		// Exactly one of the two comes back: a controller or a reason.
		EXPECT_EQ(PC != nullptr, Error.IsEmpty());
		EXPECT_EQ(World.GetWorld()->GetNumPlayerControllers(), Controllers + (PC ? 1 : 0));
		ASSERT_EQ(Seen.Num(), 1);
		EXPECT_EQ(Seen[0].GameMode, World.GetGameMode());
		EXPECT_EQ(Seen[0].Id, Row.Id);
		// The last row is left out because its reason is set by the listener after the copy was
		// taken, so the recorded text is still empty.
		if (FString(Row.Error) != TEXT("Go away"))
		{
			EXPECT_EQ(Seen[0].Error, FString(Row.Error)) << "the event sees the outcome";
		}
	}
	FGameModeEvents::GameModePreLoginEvent.Remove(Hook);
}

TEST_F(Login, DefaultOnlineSubsystemTypeComesFromTheEngineConfig)
{
	FTestWorld World(ServerOptions());
	{
		FTempProjectDir Project;
		EXPECT_EQ(UOnlineEngineInterface::Get()->GetDefaultOnlineSubsystemName(), FName(TEXT("NULL"))) << "none configured";
	}
	// The block above has ended its own project directory by now, so just one is in place at a
	// time.
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultEngine.ini"), "[OnlineSubsystem]\nDefaultPlatformService=Steam\n");
	EXPECT_EQ(UOnlineEngineInterface::Get()->GetDefaultOnlineSubsystemName(), FName(TEXT("Steam")));
	FString Error;
	// The default id, accepted while nothing is configured, is now of the wrong type. The world
	// was created before the config was written, so the expected type is looked up later than
	// world creation.
	EXPECT_EQ(Join(World, TEXT("Arena"), Error), nullptr);
	EXPECT_EQ(Error, FString(TEXT("incompatible_unique_net_id")));
	EXPECT_NE(Join(World, TEXT("Arena"), Error, FUniqueNetIdRepl(FName(TEXT("Steam")), FString(TEXT("765")))), nullptr);
}

TEST_F(Login, MaxPlayersOptionFillsTheServer)
{
	// The limit comes from the server's URL: the first player takes the one place and the second
	// is refused.
	FTestWorld World(ServerOptions(NM_DedicatedServer, TEXT("Arena?MaxPlayers=1")));
	FString Error;
	ASSERT_NE(Join(World, TEXT("Arena?Name=First"), Error), nullptr) << Error;
	EXPECT_EQ(Join(World, TEXT("Arena?Name=Second"), Error), nullptr);
	EXPECT_EQ(Error, FString(TEXT("Server full.")));
}

TEST_F(Login, PlayerWithoutANameIsNamedAfterItsId)
{
	FTestWorld World(ServerOptions());
	FString Error;
	APlayerController* PC = Join(World, TEXT("Arena"), Error);
	ASSERT_NE(PC, nullptr);
	// The fallback name is built from the player id, so an id of 5 would give "Player5". As ids
	// differ between players, so do these names.
	EXPECT_EQ(PC->PlayerState->GetPlayerName(), FString::Printf(TEXT("Player%d"), PC->PlayerState->GetPlayerId()));
	APlayerController* Long = Join(World, TEXT("Arena?Name=ABCDEFGHIJKLMNOPQRSTUVWXYZ"), Error);
	ASSERT_NE(Long, nullptr);
	// Names are cut to 20 characters: the 26 letters end at T.
	EXPECT_EQ(Long->PlayerState->GetPlayerName(), FString(TEXT("ABCDEFGHIJKLMNOPQRST")));
	EXPECT_NE(Long->PlayerState->GetPlayerId(), PC->PlayerState->GetPlayerId());
}

TEST_F(Login, LeavingPlayerLogsOutAndTakesItsPawnAlong)
{
	FTestWorld World(ServerOptions());
	FString Error;
	APlayerController* PC = Join(World, TEXT("Arena?Name=Bob"), Error);
	ASSERT_NE(PC, nullptr);
	// Pawn and state are fetched now so that they can be checked after the logout without going
	// through the controller.
	APawn* Pawn = PC->GetPawn();
	APlayerState* State = PC->PlayerState;
	AController* LoggedOut = nullptr;
	const FDelegateHandle Hook =
		FGameModeEvents::GameModeLogoutEvent.AddLambda([&LoggedOut](AGameModeBase*, AController* Exiting) { LoggedOut = Exiting; });
	// Stands for a lost connection; null is passed because this player never had one.
	PC->OnNetCleanup(nullptr);
	FGameModeEvents::GameModeLogoutEvent.Remove(Hook);
	EXPECT_EQ(LoggedOut, PC);
	// Destroyed actors are only marked at this point. No garbage collection has run since, which
	// is why the raw pointers can still be read.
	EXPECT_TRUE(PC->IsPendingKill());
	EXPECT_TRUE(Pawn->IsPendingKill());
	EXPECT_TRUE(State->IsPendingKill());
	EXPECT_FALSE(World.GetWorld()->GetGameState()->PlayerArray.Contains(State));
	EXPECT_EQ(World.GetWorld()->GetNumPlayerControllers(), 0);
	EXPECT_EQ(World.GetGameMode()->GetNumPlayers(), 0);
}

TEST_F(Login, LocalPlayerIsControlledHereAndGetsInput)
{
	FTestWorld World(ServerOptions(NM_Standalone));
	FString Error;
	// The last argument asks for the controller right away, so the player is already logged in
	// when the call returns.
	ULocalPlayer* Player = World.GetGameInstance()->CreateLocalPlayer(0, Error, true);
	ASSERT_NE(Player, nullptr) << Error;
	APlayerController* PC = Player->PlayerController;
	ASSERT_NE(PC, nullptr);
	EXPECT_TRUE(PC->IsLocalController());
	EXPECT_EQ(PC->GetLocalPlayer(), Player);
	ASSERT_NE(PC->InputComponent, nullptr);
	EXPECT_EQ(PC->InputComponent->GetName(), FString(TEXT("PC_InputComponent0")));

	ATestPawn* Pawn = PC->GetPawn<ATestPawn>();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_TRUE(Pawn->IsLocallyControlled());
	// One setup shows that input was bound once, on possession; the remote player's pawn in the
	// first test has none.
	EXPECT_EQ(Pawn->InputSetups, 1);
	ASSERT_NE(Pawn->InputComponent, nullptr);
	// RaiseAction returns how many bindings ran, and Jumps confirms that the bound handler was
	// really called.
	EXPECT_EQ(Pawn->InputComponent->RaiseAction(FName(TEXT("Jump")), IE_Pressed), 1);
	EXPECT_EQ(Pawn->Jumps, 1);
	EXPECT_EQ(PC->AcknowledgedPawn, Pawn);
	EXPECT_EQ(PC->GetSpectatorPawn(), nullptr) << "playing, no longer spectating";

	// With a local player the client call runs right here and is recorded, whereas the remote
	// player without a connection received nothing.
	PC->ClientMessage(TEXT("Welcome"));
	EXPECT_EQ(PC->ReceivedClientMessages, (TArray<FString>{TEXT("Welcome")}));
}

TEST_F(Login, ListenServerControlsOnlyItsOwnPlayerLocally)
{
	FTestWorld World(ServerOptions(NM_ListenServer));
	FString Error;
	ULocalPlayer* Host = World.GetGameInstance()->CreateLocalPlayer(0, Error, true);
	ASSERT_NE(Host, nullptr) << Error;
	APlayerController* Remote = Join(World, TEXT("Arena?Name=Guest"), Error);
	ASSERT_NE(Remote, nullptr) << Error;
	// Both controllers live in the server's world, so being on the server isn't enough to be
	// local: the host has a local player behind it, the guest doesn't.
	EXPECT_TRUE(Host->PlayerController->IsLocalController());
	EXPECT_TRUE(Host->PlayerController->GetPawn()->IsLocallyControlled());
	EXPECT_FALSE(Remote->IsLocalController());
	EXPECT_FALSE(Remote->GetPawn()->IsLocallyControlled());
	EXPECT_EQ(Cast<ATestPawn>(Remote->GetPawn())->InputSetups, 0);
}

TEST_F(Login, SpectatorOnlyPlayerGetsNoPawnAndALocalOneASpectator)
{
	{
		FTestWorld World(ServerOptions());
		FString Error;
		APlayerController* PC = Join(World, TEXT("Arena?SpectatorOnly=1"), Error);
		ASSERT_NE(PC, nullptr) << Error;
		EXPECT_TRUE(PC->PlayerState->IsOnlyASpectator());
		EXPECT_EQ(PC->GetPawn(), nullptr);
		EXPECT_EQ(PC->GetSpectatorPawn(), nullptr) << "spectator pawns exist on the player's machine only";
		// The player is counted as a spectator even though no pawn of either kind was made.
		EXPECT_EQ(World.GetGameMode()->GetNumSpectators(), 1);
	}
	FTestWorld World(ServerOptions(NM_Standalone, TEXT("Arena")));
	FString Error;
	// False holds back the login, which leaves SpawnPlayActor below to do it with the spectator
	// option in its URL.
	ULocalPlayer* Player = World.GetGameInstance()->CreateLocalPlayer(0, Error, false);
	ASSERT_TRUE(Player->SpawnPlayActor(TEXT("Arena?SpectatorOnly=1"), Error, World.GetWorld())) << Error;
	APlayerController* PC = Player->PlayerController;
	ASpectatorPawn* Spectator = PC->GetSpectatorPawn();
	ASSERT_NE(Spectator, nullptr);
	// The spectator pawn matters only on the machine of the player who looks through it, so it
	// isn't sent to others.
	EXPECT_FALSE(Spectator->GetIsReplicated());
	EXPECT_EQ(Spectator->GetController(), PC);
	ASSERT_NE(Spectator->InputComponent, nullptr);
	EXPECT_EQ(Spectator->InputComponent->RaiseAxis(FName(TEXT("DefaultPawn_MoveForward")), 1.f), 1);
	// Code that asks for the player's pawn is given the spectator pawn here.
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(World.GetWorld(), 0), Spectator);
}

TEST_F(Login, PasswordsNeverReachTheLog)
{
	// Declared outside the block so that it also hears what the world logs while it is built and
	// torn down.
	FOutputDeviceCapture Capture;
	{
		FTestWorld World(ServerOptions(NM_DedicatedServer, TEXT("Arena?pass=hunter2?Password=hunter3")));
		FString Error;
		Join(World, TEXT("Arena?Name=Bob?pass=secret"), Error);
		// Refused logins write to the log as well, so a ban and a wrong id type are tried next to
		// the accepted join, the latter with the key in capitals.
		Join(World, TEXT("Arena?Name=Bob?pass=secret?banned"), Error);
		Join(World, TEXT("Arena?Name=Bob?PASS=secret"), Error, FUniqueNetIdRepl(FName(TEXT("Steam")), FString(TEXT("1"))));
		UGameplayStatics::OpenLevel(World.GetWorld(), FName(TEXT("Next")), true, TEXT("pass=secret"));
		// The travel URL must keep the real password, or the next map would be opened with the
		// mask in its place.
		EXPECT_EQ(World.GetWorldContext()->TravelURL, FString(TEXT("Next?pass=secret")));
	}
	// With nothing captured the loop below would pass without checking a single line.
	ASSERT_GT(Capture.Num(), 0);
	for (const FCapturedLogLine& Line : Capture.Lines())
	{
		EXPECT_FALSE(Line.Message.Contains(TEXT("secret"))) << Line.Message;
		// Matches both values in the server's own URL, under "pass" and "Password" alike.
		EXPECT_FALSE(Line.Message.Contains(TEXT("hunter"))) << Line.Message;
	}
	EXPECT_TRUE(Capture.Contains(TEXT("pass=***")));
}

TEST(Possession, SpawnedPawnThatAsksForAnAIControllerGetsOneThatDiesWithIt)
{
	FTestWorld World(NM_DedicatedServer);
	const FTransform Transform(FRotator(0.f, 45.f, 0.f), FVector(1.f, 2.f, 3.f));
	ATestPawn* Placed = World.SpawnActor<ATestPawn>();
	EXPECT_EQ(Placed->GetController(), nullptr) << "AI possession of placed pawns only, by default";

	// Spawning is deferred because the pawn decides on an AI controller as it finishes spawning:
	// AutoPossessAI set after FinishSpawning would come too late.
	ATestPawn* Pawn = World.GetWorld()->SpawnActorDeferred<ATestPawn>(ATestPawn::StaticClass(), Transform);
	ASSERT_NE(Pawn, nullptr);
	Pawn->AutoPossessAI = EAutoPossessAI::Spawned;
	Pawn->FinishSpawning(Transform);
	AAIController* AI = Pawn->GetController<AAIController>();
	ASSERT_NE(AI, nullptr);
	EXPECT_EQ(AI->GetPawn(), Pawn);
	EXPECT_EQ(Pawn->GetOwner(), AI);
	// Bots get no player state, so they don't show up as players.
	EXPECT_EQ(AI->PlayerState, nullptr);
	EXPECT_TRUE(Pawn->IsLocallyControlled()) << "the server runs its bots";
	EXPECT_FALSE(Pawn->IsPlayerControlled());
	// The controller takes over the pawn's facing. The tolerance allows for rounding, as the
	// rotation passes through the quaternion of the transform.
	EXPECT_NEAR(AI->GetControlRotation().Yaw, 45.f, 1e-3f);
	EXPECT_EQ(World.GetWorld()->GetNumPlayerControllers(), 0);
	// The one controller is the bot's: Placed never got one, and player controllers are counted
	// apart.
	EXPECT_EQ(World.GetWorld()->GetNumControllers(), 1);

	// Destroying the pawn first detaches the controller and then takes it along, all within this
	// call; AI stays readable below because it is only pending kill.
	Pawn->Destroy();
	EXPECT_EQ(AI->GetPawn(), nullptr);
	EXPECT_TRUE(AI->IsPendingKill()) << "a controller without a player goes with its pawn";
	EXPECT_EQ(World.GetWorld()->GetNumControllers(), 0);
}
