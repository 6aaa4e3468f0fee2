#include "Engine/Engine.h"
#include "HAL/IConsoleManager.h"
#include "NetTestSession.h"
#include "TempProjectDir.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	IConsoleVariable& Interval()
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("gc.TimeBetweenPurgingPendingKillObjects"));
		check(Variable);
		return *Variable;
	}

	// Live objects inside the world's package, its own included.
	int32 NumObjectsOf(const UWorld* World)
	{
		TArray<UObject*> Inside;
		GetObjectsWithOuter(World->GetOutermost(), Inside);
		return Inside.Num();
	}
}

TEST(EngineGarbageCollection, IntervalIsReadFromTheEngineConfigAtInit)
{
	EXPECT_FLOAT_EQ(Interval().GetFloat(), 60.f) << "the default";
	FTempProjectDir Project;
	Project.WriteFile(TEXT("Config/DefaultEngine.ini"),
					  "[/Script/Engine.GarbageCollectionSettings]\ngc.TimeBetweenPurgingPendingKillObjects=12.5\n");
	UEngine* Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("ConfiguredEngine")));
	Engine->AddToRoot();
	Engine->Init();
	EXPECT_FLOAT_EQ(UEngine::GetTimeBetweenGarbageCollectionPasses(), 12.5f);
	EXPECT_EQ(Interval().GetFlags() & ECVF_SetByMask, ECVF_SetByProjectSetting);
	Engine->PreExit();
	Engine->RemoveFromRoot();
	Interval().Set(60.f, ECVF_SetByProjectSetting);
}

// Clients join a dedicated server and leave; what the server made for them
// (connection, controller, player state, pawn) is pending kill at once and
// freed by the frame's own collection once the interval has passed, not before.
TEST(EngineGarbageCollection, DepartedClientsObjectsAreFreedAfterTheInterval)
{
	FNetTestSession::FOptions Options;
	Options.FrameSeconds = 0.25f;
	FNetTestSession Session(Options);
	UWorld* Server = Session.Server().GetWorld();
	const float Seconds = UEngine::GetTimeBetweenGarbageCollectionPasses();
	ASSERT_GT(Seconds, 1.f);
	// Settles the session and starts the interval from a collection.
	auto Settle = [&] {
		Session.TickFrames(4);
		CollectGarbage();
		GEngine->TimeSinceLastPendingKillPurge = 0.f;
		return NumObjectsOf(Server);
	};

	ASSERT_NE(Session.JoinClient(TEXT("?Name=Stayer")), nullptr);
	const int32 Before = Settle();
	constexpr int32 NumLeaving = 3;
	for (int32 i = 0; i < NumLeaving; ++i) ASSERT_NE(Session.JoinClient(FString::Printf(TEXT("?Name=Leaver%d"), i)), nullptr);
	const int32 Joined = Settle();
	ASSERT_GE(Joined, Before + NumLeaving * 4) << "each client has objects on the server";

	for (int32 i = 1; i <= NumLeaving; ++i) Session.LeaveClient(i);
	ASSERT_TRUE(Session.TickUntil([&] { return Server->GetNumPlayerControllers() == 1; }, 20));
	EXPECT_EQ(NumObjectsOf(Server), Joined) << "the departed clients' objects wait for the collection";

	// Frames up to just short of the interval collect nothing; the frame that passes it does.
	const int32 Short = static_cast<int32>(std::floor((Seconds - GEngine->TimeSinceLastPendingKillPurge) / Options.FrameSeconds)) - 1;
	ASSERT_GT(Short, 0);
	Session.TickFrames(Short);
	EXPECT_EQ(NumObjectsOf(Server), Joined);
	Session.TickFrames(2);
	EXPECT_EQ(NumObjectsOf(Server), Before) << "the server is back to its objects before they joined";
	EXPECT_TRUE(Session.ClientJoined(0));
	EXPECT_EQ(Server->GetNumPlayerControllers(), 1) << "the client that stayed keeps its own";
}
