/*
 * Checks the module manager with small test modules that write their starts and stops into one
 * shared list, which the tests then compare with an expected sequence. The registration macros run
 * at file scope, so the modules are known by name before a test body runs, but none is started by
 * that alone. Both the manager and the list outlive a single test, so the fixture shuts the
 * manager down and empties the list before and after each one. Modules registered inside a test
 * stay registered, and later tests must allow for them.
 */
#include "Misc/App.h"
#include "Misc/OutputDeviceCapture.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The list is a function-local static, built on first use, so it is ready however early a
	// module calls in. It is returned by reference because the tests clear it in place.
	std::vector<std::string>& Events()
	{
		static std::vector<std::string> List;
		return List;
	}

	class FTestModuleA : public IModuleInterface
	{
	public:
		void StartupModule() override { Events().push_back("start A"); }
		void ShutdownModule() override { Events().push_back("stop A"); }
		// Read through the typed accessors to show that the object behind the name really is an
		// FTestModuleA.
		int32 Answer = 42;
	};

	// Needs A: loads it while starting, so A finishes starting first.
	class FTestModuleB : public IModuleInterface
	{
	public:
		void StartupModule() override
		{
			// This nested load runs A's StartupModule to its end, so "start A" is already in the
			// list when control comes back here.
			FModuleManager::LoadModuleChecked<FTestModuleA>(TEXT("QLXTestModuleA"));
			// Loading itself while starting hands back this very object.
			bLoadedSelf = FModuleManager::Get().LoadModule(TEXT("QLXTestModuleB")) == this;
			// Recorded last on purpose: placed above the nested load, it would put "start B"
			// before "start A" and break the order the dependency test expects.
			Events().push_back("start B");
		}
		void ShutdownModule() override { Events().push_back("stop B"); }
		// Stays false until StartupModule has run, and also if the nested load returned null or
		// another object.
		bool bLoadedSelf = false;
	};

	// Does not override IsGameModule, so the true result the tests expect comes from the base
	// class.
	class FTestGameModule : public FDefaultGameModuleImpl
	{
	public:
		void StartupModule() override { Events().push_back("start Game"); }
		void ShutdownModule() override { Events().push_back("stop Game"); }
	};
}

// The order of these four lines matters: the first test expects their names at consecutive indices
// in the manager's list. Objects at file scope are initialised from top to bottom, so a
// registration added in between would shift the indices. The last macro also supplies the project
// name that FApp reports.
IMPLEMENT_MODULE(FTestModuleA, QLXTestModuleA)
IMPLEMENT_MODULE(FTestModuleB, QLXTestModuleB)
IMPLEMENT_GAME_MODULE(FTestGameModule, QLXTestGame)
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, QLXTestPrimary, "QLXTestProject")

namespace
{
	class FModuleManagerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Shut down before clearing: modules still loaded add "stop" entries while shutting
			// down, and those would otherwise be left in the list for the test.
			FModuleManager::Get().ShutdownAll();
			Events().clear();
		}
		void TearDown() override
		{
			FModuleManager::Get().ShutdownAll();
			Events().clear();
		}

		// Keeps the entries that end in Suffix, in their original order. Callers include the
		// space: " A" picks "start A" and "stop A" but not "start Game".
		static std::vector<std::string> EventsMatching(const char* Suffix)
		{
			std::vector<std::string> Result;
			for (const std::string& Event : Events())
			{
				if (Event.ends_with(Suffix)) Result.push_back(Event);
			}
			return Result;
		}
	};
}

TEST_F(FModuleManagerTest, StaticRegistrationInOrderAndPrimaryNamesTheProject)
{
	const TArray<FName> Names = FModuleManager::Get().GetModuleNames();
	const int32 Core = Names.Find(FName(TEXT("Core")));
	const int32 A = Names.Find(FName(TEXT("QLXTestModuleA")));
	const int32 B = Names.Find(FName(TEXT("QLXTestModuleB")));
	const int32 Game = Names.Find(FName(TEXT("QLXTestGame")));
	const int32 Primary = Names.Find(FName(TEXT("QLXTestPrimary")));
	ASSERT_NE(Core, INDEX_NONE);
	// An assert rather than an expect, because the index sums below mean nothing once A is
	// INDEX_NONE.
	ASSERT_NE(A, INDEX_NONE);
	EXPECT_LT(Core, A);  // the core library initialises before the test program
	// With A at index 5, for example, B must be at 6, Game at 7 and Primary at 8.
	EXPECT_EQ(B, A + 1);
	EXPECT_EQ(Game, B + 1);
	EXPECT_EQ(Primary, Game + 1);
	EXPECT_EQ(FModuleManager::Get().GetModuleCount(), Names.Num());

	// Module names are matched without regard to case.
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("qlxtestmodulea")));
	EXPECT_FALSE(FModuleManager::Get().ModuleExists(TEXT("QLXNoSuchModule")));
	// Registration only makes a name known; the module is not loaded until something asks for it.
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("QLXTestModuleA")));
	EXPECT_STREQ(FString(FApp::GetProjectName()).ToUtf8().c_str(), "QLXTestProject");
}

TEST_F(FModuleManagerTest, LoadStartsOnceAndTypedAccessors)
{
	EXPECT_EQ(FModuleManager::GetModulePtr<FTestModuleA>(TEXT("QLXTestModuleA")), nullptr);  // never loads

	// Must exist before the first load, since the message checked below is written during that
	// load.
	FOutputDeviceCapture Capture;
	FTestModuleA& A = FModuleManager::LoadModuleChecked<FTestModuleA>(TEXT("QLXTestModuleA"));
	EXPECT_EQ(A.Answer, 42);
	EXPECT_EQ(FModuleManager::LoadModulePtr<FTestModuleA>(TEXT("qlxTESTmoduleA")), &A);
	EXPECT_EQ(&FModuleManager::Get().LoadModuleChecked(TEXT("QLXTestModuleA")), &A);
	EXPECT_EQ(FModuleManager::GetModulePtr<FTestModuleA>(TEXT("QLXTestModuleA")), &A);
	EXPECT_EQ(&FModuleManager::GetModuleChecked<FTestModuleA>(TEXT("QLXTestModuleA")), &A);
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("QLXTestModuleA")));
	// Three loads and two lookups have run by now, under two spellings of the name, yet the module
	// started once.
	EXPECT_EQ(Events(), std::vector<std::string>({"start A"}));
	EXPECT_TRUE(Capture.Contains(FName(TEXT("LogModuleManager")), TEXT("Loaded module 'QLXTestModuleA'")));

	EXPECT_FALSE(A.IsGameModule());
	EXPECT_TRUE(FModuleManager::Get().LoadModule(TEXT("QLXTestGame"))->IsGameModule());
	EXPECT_TRUE(FModuleManager::Get().LoadModule(TEXT("QLXTestPrimary"))->IsGameModule());

	// Unloading shuts the module down; loading again makes and starts a new one.
	EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("QLXTestModuleA")));
	// The second unload finds nothing loaded and says so with false; it adds no second "stop A".
	EXPECT_FALSE(FModuleManager::Get().UnloadModule(TEXT("QLXTestModuleA")));
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("QLXTestModuleA")));
	EXPECT_NE(FModuleManager::Get().LoadModule(TEXT("QLXTestModuleA")), nullptr);
	// Filtered because loading the game module above put "start Game" in the list as well.
	EXPECT_EQ(EventsMatching(" A"), std::vector<std::string>({"start A", "stop A", "start A"}));
}

TEST_F(FModuleManagerTest, DependenciesStartFirstAndShutDownLast)
{
	auto* B = FModuleManager::LoadModulePtr<FTestModuleB>(TEXT("QLXTestModuleB"));
	ASSERT_NE(B, nullptr);
	EXPECT_TRUE(B->bLoadedSelf);
	FModuleManager::Get().LoadModule(TEXT("QLXTestGame"));
	EXPECT_EQ(Events(), std::vector<std::string>({"start A", "start B", "start Game"}));

	// Drops the start entries so that the next comparison sees the shutdown order alone.
	Events().clear();
	FModuleManager::Get().ShutdownAll();
	// Exactly the reverse of the order in which the modules finished starting, so B can still rely
	// on A while it stops.
	EXPECT_EQ(Events(), std::vector<std::string>({"stop Game", "stop B", "stop A"}));
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("QLXTestModuleA")));
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("Core")));
}

TEST_F(FModuleManagerTest, StartupAllLoadsEveryModuleOnce)
{
	// Loaded out of registration order, so that StartupAll meets a module that is already running
	// and has to skip it.
	FModuleManager::Get().LoadModule(TEXT("QLXTestGame"));
	FModuleManager::Get().StartupAll();
	FModuleManager::Get().StartupAll();
	for (const FName& Name : FModuleManager::Get().GetModuleNames())
	{
		// Registered by another test of this program to fail.
		const bool bCanLoad = Name != FName(TEXT("QLXTestEmptyInitializer"));
		// That name is in the list only if MissingAndDuplicateModules ran earlier in the same
		// process. Its initializer returns null, so it must remain unloaded, while all other names
		// must be loaded.
		EXPECT_EQ(FModuleManager::Get().IsModuleLoaded(Name), bCanLoad) << Name.ToString().ToUtf8();
	}
	// Game first (loaded before), then registration order, each started once.
	EXPECT_EQ(Events(), std::vector<std::string>({"start Game", "start A", "start B"}));

	Events().clear();
	FModuleManager::Get().ShutdownAll();
	// Shutdown reverses the load order, not the registration order: Game was registered after A
	// and B but loaded first, so it stops last.
	EXPECT_EQ(Events(), std::vector<std::string>({"stop B", "stop A", "stop Game"}));
}

TEST_F(FModuleManagerTest, MissingAndDuplicateModules)
{
	FOutputDeviceCapture Capture;
	// Starts as Success so that the checks below pass only if the failing call overwrites it.
	EModuleLoadResult Reason = EModuleLoadResult::Success;
	EXPECT_EQ(FModuleManager::Get().LoadModuleWithFailureReason(TEXT("QLXNoSuchModule"), Reason), nullptr);
	EXPECT_EQ(Reason, EModuleLoadResult::FileNotFound);
	EXPECT_EQ(FModuleManager::GetModulePtr<IModuleInterface>(TEXT("QLXNoSuchModule")), nullptr);
	EXPECT_TRUE(Capture.Contains(FName(TEXT("LogModuleManager")), TEXT("QLXNoSuchModule")));

	// An initializer that makes nothing fails to load.
	if (!FModuleManager::Get().ModuleExists(TEXT("QLXTestEmptyInitializer")))
	{
		// The registration outlives this test, so on a repeated run in one process the name is
		// already taken and this step is skipped.
		FModuleManager::Get().RegisterStaticallyLinkedModule(TEXT("QLXTestEmptyInitializer"),
			FInitializeStaticallyLinkedModule::CreateLambda([]() -> IModuleInterface* { return nullptr; }));
	}
	EXPECT_EQ(FModuleManager::Get().LoadModuleWithFailureReason(TEXT("QLXTestEmptyInitializer"), Reason), nullptr);
	EXPECT_EQ(Reason, EModuleLoadResult::FailedToInitialize);

	// A second registration under a taken name is refused; the first stays.
	const int32 Count = FModuleManager::Get().GetModuleCount();
	// This initializer would make a plain FDefaultModuleImpl, so the type loaded at the end tells
	// which registration was kept.
	FModuleManager::Get().RegisterStaticallyLinkedModule(TEXT("QLXTestModuleA"),
		FInitializeStaticallyLinkedModule::CreateLambda([]() -> IModuleInterface* { return new FDefaultModuleImpl; }));
	EXPECT_EQ(FModuleManager::Get().GetModuleCount(), Count);
	// Counts every error captured since the start of the test, so a new step that logs an error
	// changes this number.
	EXPECT_EQ(Capture.Count(ELogVerbosity::Error), 2);
	// An unchanged count would not reveal a replaced initializer; loading A and reading its field
	// does.
	EXPECT_EQ(FModuleManager::LoadModuleChecked<FTestModuleA>(TEXT("QLXTestModuleA")).Answer, 42);
}

TEST_F(FModuleManagerTest, LoadModuleCheckedIsFatalForAMissingModule)
{
	// In this style the child process runs the test program afresh up to the death statement,
	// instead of going on from a bare fork, so registration and SetUp happen again there. The
	// parent survives and matches the child's error output against the pattern.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(FModuleManager::LoadModuleChecked<FTestModuleA>(TEXT("QLXNoSuchModule")), "QLXNoSuchModule");
}
