/*
 * Four tests check the engine from outside: the names in its reflection registry, the order of
 * steps within a frame, loading a map into a hand-built world context, and the ageing of debug
 * lines. The frame and map tests watch through delegates, some of them engine-wide, so handlers
 * are removed once they have served. The frame test also reads the shared EventLog and empties it
 * before and after use. Where a plain world is enough, FTestWorld supplies it; the map test builds
 * its context and game instance itself and takes them down in order.
 */
#include "AIController.h"
#include "Engine/Player.h"
#include "Async/TaskGraphInterfaces.h"
#include "DrawDebugHelpers.h"
#include "EngineTestTypes.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerStart.h"
#include "Kismet/KismetSystemLibrary.h"
#include "TempProjectDir.h"
#include "TestWorld.h"
#include "TimerManager.h"

#include <gtest/gtest.h>

// Compares class objects instead of only checking for null, so a path bound to the wrong class
// fails too. ASSERT guards the pointers that the following lines dereference.
TEST(EngineReflection, FrameworkTypesCarryTheEnginesNames)
{
	struct FRow
	{
		const TCHAR* Path;
		UClass* Class;
	};
	const FRow Rows[] = {
		{TEXT("/Script/Engine.Actor"), AActor::StaticClass()},
		{TEXT("/Script/Engine.Pawn"), APawn::StaticClass()},
		{TEXT("/Script/Engine.Character"), ACharacter::StaticClass()},
		{TEXT("/Script/Engine.PlayerController"), APlayerController::StaticClass()},
		{TEXT("/Script/Engine.GameModeBase"), AGameModeBase::StaticClass()},
		{TEXT("/Script/Engine.GameStateBase"), AGameStateBase::StaticClass()},
		{TEXT("/Script/Engine.ActorComponent"), UActorComponent::StaticClass()},
		{TEXT("/Script/Engine.GameInstance"), UGameInstance::StaticClass()},
		{TEXT("/Script/Engine.GameInstanceSubsystem"), UGameInstanceSubsystem::StaticClass()},
		{TEXT("/Script/Engine.KismetSystemLibrary"), UKismetSystemLibrary::StaticClass()},
		{TEXT("/Script/AIModule.AIController"), AAIController::StaticClass()},
	};
	// EXPECT lets the loop go on after a mismatch, and the streamed path tells which row failed.
	for (const FRow& Row : Rows) EXPECT_EQ(FindClassByName(Row.Path), Row.Class) << FString(Row.Path);
	EXPECT_EQ(ACharacter::StaticClass()->GetSuperClass(), APawn::StaticClass());
	EXPECT_NE(FindStructByName(TEXT("/Script/Engine.TimerHandle")), nullptr);
	EXPECT_NE(FindStructByName(TEXT("/Script/Engine.UniqueNetIdRepl")), nullptr);
	EXPECT_NE(FindStructByName(TEXT("/Script/Engine.HitResult")), nullptr);
	UEnum* Roles = FindEnumByName(TEXT("/Script/Engine.ENetRole"));
	ASSERT_NE(Roles, nullptr);
	EXPECT_EQ(Roles->GetValueByNameString(TEXT("ROLE_Authority")), static_cast<int64>(ROLE_Authority));
	// Found by its short name, while ENetRole above is found by its full path, so both forms of
	// lookup are covered.
	UEnum* Reasons = FindEnumByName(TEXT("EEndPlayReason"));
	ASSERT_NE(Reasons, nullptr);
	EXPECT_EQ(Reasons->GetNameStringByValue(EEndPlayReason::Destroyed), FString(TEXT("Destroyed")));

	// Content calls functions by these parameter names.
	UFunction* Print = UKismetSystemLibrary::StaticClass()->FindFunctionByName(FName(TEXT("PrintString")));
	ASSERT_NE(Print, nullptr);
	TArray<FString> Names;
	for (FProperty* Param : Print->GetOwnProperties()) Names.Add(Param->GetName());
	// Array equality covers order and count as well, so a renamed, moved or added parameter fails
	// here.
	EXPECT_EQ(Names, (TArray<FString>{TEXT("WorldContextObject"), TEXT("InString"), TEXT("bPrintToScreen"), TEXT("bPrintToLog"), TEXT("TextColor"),
									  TEXT("Duration")}));
}

TEST(EngineFrame, StepsRunInTheDesignedOrderAndTheFrameCounterAdvances)
{
	FTestWorld World;
	TArray<FString> Steps;
	AActor* Actor = World.SpawnActor<ATickActor>();
	(void)Actor;
	FTimerHandle Handle;
	// The one-shot delay equals the length of the single frame ticked below, which makes the timer
	// due in that frame.
	World.GetWorld()->GetTimerManager().SetTimer(Handle, [&Steps] { Steps.Add(TEXT("Timer")); }, 0.1f, false);
	const FDelegateHandle Begin = FEngineDelegates::OnBeginFrame.AddLambda([&Steps] { Steps.Add(TEXT("BeginFrame")); });
	const FDelegateHandle Dispatch = World.GetWorld()->TickDispatchEvent.AddLambda([&Steps](float) { Steps.Add(TEXT("NetReceive")); });
	const FDelegateHandle Start = FWorldDelegates::OnWorldTickStart.AddLambda([&Steps](UWorld*, ELevelTick, float) { Steps.Add(TEXT("TickStart")); });
	const FDelegateHandle Flush = World.GetWorld()->TickFlushEvent.AddLambda([&Steps](float) { Steps.Add(TEXT("NetSend")); });
	const FDelegateHandle End = FEngineDelegates::OnEndFrame.AddLambda([&Steps] { Steps.Add(TEXT("EndFrame")); });
	// A result another thread hands back to the game thread runs at the start of the next frame.
	FFunctionGraphTask::CreateAndDispatchWhenReady([&Steps] { Steps.Add(TEXT("GameThreadTask")); }, TStatId(), nullptr, ENamedThreads::GameThread);
	// Drops entries left from before, so the count after the tick covers this frame alone.
	EventLog().Empty();

	const uint64 Frame = GFrameCounter;
	World.Tick(0.1f);
	EXPECT_EQ(GFrameCounter, Frame + 1);
	EXPECT_EQ(Steps, (TArray<FString>{TEXT("BeginFrame"), TEXT("GameThreadTask"), TEXT("NetReceive"), TEXT("TickStart"), TEXT("Timer"), TEXT("NetSend"),
									  TEXT("EndFrame")}));
	// ATickActor logs its name once per tick, so one entry means one tick.
	EXPECT_EQ(EventLog().Num(), 1) << "the actor ticked between the start and the timers";

	// The handlers hold references to the local Steps. Left bound, the engine-wide ones would
	// write to a dead array in a later test's frame.
	FEngineDelegates::OnBeginFrame.Remove(Begin);
	World.GetWorld()->TickDispatchEvent.Remove(Dispatch);
	FWorldDelegates::OnWorldTickStart.Remove(Start);
	World.GetWorld()->TickFlushEvent.Remove(Flush);
	FEngineDelegates::OnEndFrame.Remove(End);
	EventLog().Empty();
}

TEST(EngineFrame, LoadMapSpawnsTheRequestedGameModeAndBeginsPlay)
{
	FTempProjectDir Project;
	UEngine* Engine = FTestWorld::EnsureEngine();
	FWorldContext& Context = Engine->CreateNewWorldContext(EWorldType::Game);
	// Set before LoadMap, since the net mode of the loaded world is expected to follow from it.
	Context.RunAsDedicated = true;
	UGameInstance* GameInstance = NewObject<UGameInstance>(Engine);
	Context.OwningGameInstance = GameInstance;
	// Context and game instance point at each other before Init and LoadMap run.
	GameInstance->SetWorldContext(&Context);
	GameInstance->Init();
	// Content places the map's actors when its world is created.
	const FDelegateHandle Hook = FWorldDelegates::OnPostWorldInitialization.AddLambda([](UWorld* World) {
		// The name check keeps the start out of other worlds, and its position (1, 2, 3) is where
		// the joined player's pawn is expected below.
		if (World->GetName() == TEXT("Arena")) World->SpawnActor<APlayerStart>(FVector(1.f, 2.f, 3.f), FRotator::ZeroRotator);
	});

	FString Error;
	// The game option names the mode class by its path. The second load passes no such option and
	// so gets the base game mode.
	ASSERT_TRUE(Engine->LoadMap(Context, FURL(nullptr, TEXT("Arena?game=/Script/EngineTests.TestGameMode"), TRAVEL_Absolute), Error)) << Error;
	FWorldDelegates::OnPostWorldInitialization.Remove(Hook);
	UWorld* World = Context.World();
	ASSERT_NE(World, nullptr);
	EXPECT_EQ(World->GetMapName(), FString(TEXT("Arena")));
	EXPECT_EQ(World->GetNetMode(), NM_DedicatedServer);
	EXPECT_TRUE(World->HasBegunPlay());
	EXPECT_TRUE(World->GetAuthGameMode()->IsA<ATestGameMode>());
	ASSERT_NE(World->GetGameState(), nullptr);
	EXPECT_TRUE(World->GetGameState()->HasBegunPlay());
	TActorIterator<APlayerStart> Start(World);
	// Stops the test when the map has no start, because the next line dereferences the iterator.
	ASSERT_TRUE(static_cast<bool>(Start));
	EXPECT_TRUE(Start->HasActorBegunPlay());

	// Player joins reach it and time flows for it; the game state follows the server time.
	UPlayer* Remote = NewObject<UPlayer>(GameInstance);
	APlayerController* PC = World->LoginPlayer(Remote, ROLE_AutonomousProxy, TEXT("Arena?Name=Zoe"), TEXT("198.51.100.2"), FUniqueNetIdRepl(), Error);
	ASSERT_NE(PC, nullptr) << Error;
	EXPECT_EQ(PC->GetPawn()->GetActorLocation(), FVector(1.f, 2.f, 3.f));
	// Ticks through the engine instead of the world, which shows that the hand-made context is
	// part of the engine's frame.
	Engine->Tick(0.5f);
	EXPECT_FLOAT_EQ(World->GetGameState()->GetServerWorldTimeSeconds(), 0.5f);

	// Loading again replaces the world.
	ASSERT_TRUE(Engine->LoadMap(Context, FURL(TEXT("Other")), Error)) << Error;
	// The old pointer is only compared, not dereferenced, since its world has been replaced.
	EXPECT_NE(Context.World(), World);
	EXPECT_TRUE(Context.World()->GetAuthGameMode()->GetClass() == AGameModeBase::StaticClass()) << "nothing configured: the base game mode";

	// Goes from the inside out: the world first, then the game instance that served it, then the
	// context that held both. The collection runs last, when nothing here needs those objects.
	Context.World()->DestroyWorld(false);
	GameInstance->Shutdown();
	Engine->DestroyWorldContext(&Context);
	CollectGarbage();
}

TEST(EngineFrame, DebugLinesAreRecordedAndExpireAtTheEndOfLaterFrames)
{
	{
		FTestWorld Server(NM_DedicatedServer);
		DrawDebugLine(Server.GetWorld(), FVector::ZeroVector, FVector(1.f, 0.f, 0.f), FColor::Red);
		EXPECT_EQ(Server.GetWorld()->DebugLines.Num(), 0) << "a dedicated server draws nothing";
	}
	FTestWorld World;
	UWorld* W = World.GetWorld();
	// Three lifetimes side by side: red lasts one frame, green two seconds with thickness 1, and
	// blue is persistent.
	DrawDebugLine(W, FVector::ZeroVector, FVector(1.f, 0.f, 0.f), FColor::Red, false, 0.f);
	DrawDebugLine(W, FVector::ZeroVector, FVector(0.f, 1.f, 0.f), FColor::Green, false, 2.f, 0, 1.f);
	DrawDebugLine(W, FVector::ZeroVector, FVector(0.f, 0.f, 1.f), FColor::Blue, true);
	World.Tick(0.5f);
	ASSERT_EQ(W->DebugLines.Num(), 3) << "lines drawn before a frame are shown in it";
	EXPECT_EQ(W->DebugLines[1].Color, FColor::Green);
	EXPECT_FLOAT_EQ(W->DebugLines[1].Thickness, 1.f);
	// The first frame showed the lines without ageing them. From here each tick adds 0.5 s, so
	// green is 0.5 s old now, 1.5 s after the next two ticks, and reaches its 2 s on the one after
	// that.
	World.Tick(0.5f);
	EXPECT_EQ(W->DebugLines.Num(), 2) << "a one-frame line is gone after the next frame";
	World.TickFrames(2, 0.5f);
	EXPECT_EQ(W->DebugLines.Num(), 2) << "the two-second line has aged 1.5 s of later frames";
	World.Tick(0.5f);
	ASSERT_EQ(W->DebugLines.Num(), 1);
	EXPECT_TRUE(W->DebugLines[0].bPersistent);
	// Time does not remove the blue line; it takes this explicit flush.
	FlushPersistentDebugLines(W);
	EXPECT_EQ(W->DebugLines.Num(), 0);
}
