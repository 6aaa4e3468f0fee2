/*
 * Checks that subsystems come and go with the engine, game instance or local player that owns
 * them. The test subsystems report to a shared log, reached through SubsystemLog(), which the
 * fixture empties before and after each test so that one test's entries do not count in the next.
 * CountOf then reads how often an entry occurs, and the game instance test also compares the order
 * of entries.
 */
#include "Engine/LocalPlayer.h"
#include "EngineTestTypes.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace
{
	int32 CountOf(const TArray<FString>& Log, const TCHAR* Entry)
	{
		int32 Count = 0;
		for (const FString& Line : Log)
			if (Line == Entry) ++Count;
		return Count;
	}

	class Subsystems : public ::testing::Test
	{
	protected:
		void SetUp() override { SubsystemLog().Empty(); }
		void TearDown() override { SubsystemLog().Empty(); }
	};
}

TEST_F(Subsystems, EngineMakesOneOfEachEngineSubsystemClassWhenItInitialises)
{
	UEngine* Engine = FTestWorld::EnsureEngine();
	UTestEngineSubsystem* Subsystem = Engine->GetEngineSubsystem<UTestEngineSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_TRUE(Subsystem->bInitialized);
	EXPECT_EQ(Subsystem->GetOuter(), Engine);
	EXPECT_EQ(Engine->GetEngineSubsystem<UEngineSubsystem>(), Subsystem) << "a base class finds the first derived one";
	// The subsystem above is already initialised, so this is a repeated Init; the pointer
	// comparison below would fail if it replaced the subsystem.
	Engine->Init();
	EXPECT_EQ(Engine->GetEngineSubsystem<UTestEngineSubsystem>(), Subsystem) << "initialising again makes no second set";
	CollectGarbage();
	EXPECT_EQ(Engine->GetEngineSubsystem<UTestEngineSubsystem>(), Subsystem);
}

TEST_F(Subsystems, GameInstanceSubsystemsLiveAndDieWithTheirGameInstance)
{
	// Declared outside the inner scope to outlive the world, and weak so that it does not keep the
	// subsystem alive itself.
	TWeakObjectPtr<UTestGameInstanceSubsystem> Weak;
	{
		FTestWorld World;
		UGameInstance* GameInstance = World.GetGameInstance();
		UTestGameInstanceSubsystem* Base = GameInstance->GetSubsystem<UTestGameInstanceSubsystem>();
		UTestDependentSubsystem* Dependent = GameInstance->GetSubsystem<UTestDependentSubsystem>();
		ASSERT_NE(Base, nullptr);
		ASSERT_NE(Dependent, nullptr);
		Weak = Base;
		EXPECT_EQ(Dependent->Dependency, Base);
		EXPECT_EQ(Base->GetGameInstance(), GameInstance);
		EXPECT_EQ(Base->GetWorld(), World.GetWorld());
		EXPECT_EQ(GameInstance->GetSubsystem<UTestDeclinedSubsystem>(), nullptr) << "ShouldCreateSubsystem said no";
		EXPECT_EQ(GameInstance->GetSubsystem<UTestAbstractSubsystem>(), nullptr) << "abstract classes are not made";
		EXPECT_EQ(UGameInstance::GetSubsystem<UTestGameInstanceSubsystem>(nullptr), nullptr);

		// Each once, the dependency first.
		EXPECT_EQ(CountOf(SubsystemLog(), TEXT("GameInstanceSubsystem:Initialize")), 1);
		EXPECT_EQ(CountOf(SubsystemLog(), TEXT("DependentSubsystem:Initialize")), 1);
		// Find gives the index of the first match, or INDEX_NONE (-1) if there is none. The two
		// counts of 1 above rule out a missing entry, which could otherwise pass as the smaller
		// index.
		EXPECT_LT(SubsystemLog().Find(FString(TEXT("GameInstanceSubsystem:Initialize"))), SubsystemLog().Find(FString(TEXT("DependentSubsystem:Initialize"))));
		CollectGarbage();
		EXPECT_TRUE(Weak.IsValid());
		// Drops the Initialize entries, so the comparison after the scope sees only what the end
		// of the world writes.
		SubsystemLog().Empty();
	}
	// Deinitialised in reverse order of creation, then collected.
	EXPECT_EQ(SubsystemLog(), (TArray<FString>{TEXT("DependentSubsystem:Deinitialize"), TEXT("GameInstanceSubsystem:Deinitialize")}));
	// True also accepts an object that is merely pending kill, so a false result means the
	// subsystem has really been collected.
	EXPECT_FALSE(Weak.IsValid(true));
}

TEST_F(Subsystems, LocalPlayerSubsystemsFollowTheirLocalPlayer)
{
	FTestWorld World;
	UGameInstance* GameInstance = World.GetGameInstance();
	FString Error;
	// The last argument asks for no player controller, since only the player object itself matters
	// here.
	ULocalPlayer* Player = GameInstance->CreateLocalPlayer(0, Error, false);
	ASSERT_NE(Player, nullptr) << Error;
	EXPECT_EQ(Player->GetGameInstance(), GameInstance);
	UTestLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UTestLocalPlayerSubsystem>(Player);
	ASSERT_NE(Subsystem, nullptr);
	EXPECT_EQ(Subsystem->GetLocalPlayer(), Player);
	EXPECT_EQ(CountOf(SubsystemLog(), TEXT("LocalPlayerSubsystem:Initialize")), 1);
	EXPECT_EQ(GameInstance->CreateLocalPlayer(0, Error, false), nullptr) << "one player per controller id";
	EXPECT_FALSE(Error.IsEmpty());

	EXPECT_TRUE(GameInstance->RemoveLocalPlayer(Player));
	EXPECT_EQ(CountOf(SubsystemLog(), TEXT("LocalPlayerSubsystem:Deinitialize")), 1);
	EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 0);
}
