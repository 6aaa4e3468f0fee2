/*
 * Tests the async action that copies a file or a folder, including how long the action stays
 * alive. The fixture sets up a listener, a game instance and a world; Start builds an action with
 * its completion bound, and Activate begins the copy. Results come back as game-thread tasks, so
 * nothing is recorded until PumpUntilCompleted drains that queue. The tests then compare the
 * listener's records and the files on disk.
 */
#include "Async/TaskGraphInterfaces.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "FileSDKCopyFileAsync.h"
#include "FileSDKTestSupport.h"
#include "FileSDKTestTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
	class FileSDKCopyActionTest : public FFileSDKTest
	{
	protected:
		void SetUp() override
		{
			FFileSDKTest::SetUp();
			Listener = NewObject<UFileSDKTestListener>();
			// The fixture holds plain pointers, which the garbage collector does not see. Without
			// the root, a collection in the middle of a test could free the listener or the game
			// instance.
			Listener->AddToRoot();
			GameInstance = NewObject<UGameInstance>();
			GameInstance->AddToRoot();
			World = UWorld::CreateWorld(EWorldType::Game, false);
			// Links the two so that a world passed as context leads the factory to the game
			// instance.
			World->SetGameInstance(GameInstance);
		}
		void TearDown() override
		{
			World->DestroyWorld(false);
			GameInstance->RemoveFromRoot();
			Listener->RemoveFromRoot();
			CollectGarbage();
			FFileSDKTest::TearDown();
		}

		UFileSDKCopyFileAsync* Start(UObject* Context, const TCHAR* Source, const TCHAR* Destination, bool bOverwrite, int32 Chunk = 1)
		{
			UFileSDKCopyFileAsync* Action =
				UFileSDKCopyFileAsync::CopyFileAsync(Context, Abs(Source), Abs(Destination), Listener->ProgressDelegate(), bOverwrite, Chunk);
			// Bound before the caller activates the action, so the completion cannot be missed.
			Action->Completed.AddDynamic(Listener, &UFileSDKTestListener::OnCompleted);
			return Action;
		}

		// Runs game-thread tasks until the listener heard a completion (bounded).
		bool PumpUntilCompleted()
		{
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
			// Leftover completions end this loop at once, so a test that pumps repeatedly must
			// clear them first.
			while (Listener->Completions.IsEmpty())
			{
				if (std::chrono::steady_clock::now() > Deadline) return false;
				FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			}
			// Drains once more to catch a late progress report or a second completion queued
			// behind the first.
			FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
			return true;
		}

		UFileSDKTestListener* Listener = nullptr;
		UGameInstance* GameInstance = nullptr;
		UWorld* World = nullptr;
	};

	TEST_F(FileSDKCopyActionTest, CopiesAFolderAndCompletesOnceAfterItsProgress)
	{
		Write(TEXT("Src/one"), "1");
		Write(TEXT("Src/Sub/two"), "2");
		UFileSDKCopyFileAsync* Action = Start(World, TEXT("Src"), TEXT("Dst"), false);
		EXPECT_TRUE(GameInstance->IsReferencedObject(Action)) << "registered by the factory";

		Action->Activate();
		EXPECT_TRUE(Action->IsRunning());
		EXPECT_TRUE(Action->IsRooted()) << "kept alive while the copy runs";
		ASSERT_TRUE(PumpUntilCompleted());

		EXPECT_EQ(Listener->Completions, TArray<bool>({true}));
		ASSERT_EQ(Listener->Progress.Num(), 2);
		// Each one-byte file rounds up to 1 kilobyte, so the count reaches 2, while the total of 2
		// bytes rounds up once to 1.
		EXPECT_EQ(Listener->Progress[1], (TPair<int32, int32>(2, 1)));
		EXPECT_EQ(Listener->ProgressAfterCompletion, 0);
		EXPECT_TRUE(Listener->bAllOnGameThread);
		EXPECT_EQ(Read(TEXT("Dst/Sub/two")), "2");

		EXPECT_FALSE(Action->IsRunning());
		EXPECT_FALSE(Action->IsRooted());
		EXPECT_FALSE(GameInstance->IsReferencedObject(Action)) << "released once completed";

		Action->Activate();
		// Finishes all queued work, so a second copy would have shown up in the count below.
		FTaskGraphInterface::Shutdown();
		EXPECT_EQ(Listener->Completions.Num(), 1) << "one activation, one copy";
	}

	TEST_F(FileSDKCopyActionTest, CopiesAFile)
	{
		Write(TEXT("a.bin"), std::string(2500, 'a'));
		Write(TEXT("b.bin"), "old");
		UFileSDKCopyFileAsync* Action = Start(World, TEXT("a.bin"), TEXT("b.bin"), true);
		Action->Activate();
		ASSERT_TRUE(PumpUntilCompleted());
		EXPECT_EQ(Listener->Completions, TArray<bool>({true}));
		// 2500 bytes in chunks of 1024 are 1024, 1024 and 452, which makes three reports.
		EXPECT_EQ(Listener->Progress.Num(), 3);
		EXPECT_EQ(Read(TEXT("b.bin")), std::string(2500, 'a'));
	}

	TEST_F(FileSDKCopyActionTest, FailuresCompleteWithFalse)
	{
		Write(TEXT("a.bin"), "a");
		Write(TEXT("b.bin"), "keep");
		const struct
		{
			const TCHAR* Source;
			const TCHAR* Destination;
			bool bOverwrite;
		} Rows[] = {
			{TEXT("missing"), TEXT("x.bin"), true},  // a missing source counts as a file
			{TEXT("a.bin"), TEXT("b.bin"), false},   // existing destination
			{TEXT("a.bin"), TEXT("a.bin"), true},    // onto itself
		};
		for (const auto& Row : Rows)
		{
			Listener->Completions.Empty();
			Start(World, Row.Source, Row.Destination, Row.bOverwrite)->Activate();
			ASSERT_TRUE(PumpUntilCompleted());
			EXPECT_EQ(Listener->Completions, TArray<bool>({false})) << FString(Row.Source).ToUtf8();
		}
		EXPECT_FALSE(Exists(TEXT("x.bin")));
		EXPECT_EQ(Read(TEXT("b.bin")), "keep");
		EXPECT_EQ(Read(TEXT("a.bin")), "a");
		EXPECT_TRUE(Listener->Progress.IsEmpty());
	}

	TEST_F(FileSDKCopyActionTest, WithoutAGameInstanceTheActionSurvivesGarbageCollection)
	{
		Write(TEXT("a.bin"), std::string(5000, 'x'));
		// A weak pointer does not keep the action alive, so the test can see when it is freed.
		TWeakObjectPtr<UFileSDKCopyFileAsync> Action = Start(nullptr, TEXT("a.bin"), TEXT("b.bin"), false);
		Action->Activate();
		// The game-thread queue has not been drained yet, so the action has not completed here,
		// even if the worker is already done.
		CollectGarbage();
		ASSERT_TRUE(Action.IsValid());
		ASSERT_TRUE(PumpUntilCompleted());
		EXPECT_EQ(Listener->Completions, TArray<bool>({true}));
		CollectGarbage();
		EXPECT_FALSE(Action.IsValid()) << "nothing holds it after completion";
	}
}
