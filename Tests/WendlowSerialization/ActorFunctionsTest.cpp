/*
 * Tests saving actors into proxies and plain actor data and loading them back, inside a running
 * test world. The tests look at three things: the state of the actors, the lines logged under
 * "Serializer", and WendlowEventLog, where PostLoad leaves a line. The event log outlives a single
 * test, so SetUp empties it, while the world and the log capture are members and therefore new for
 * each test.
 */
#include "WendlowSerializationBPLibrary.h"
#include "WendlowTestTypes.h"

#include "Engine/Level.h"
#include "EngineUtils.h"
#include "AIController.h"
#include "Misc/OutputDeviceCapture.h"
#include "TempProjectDir.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace
{
	using Lib = UWendlowSerializationBPLibrary;

	// The quaternion holds the sine and cosine of 22.5 degrees, which is a turn of 45 degrees
	// about Z. With an offset and an uneven scale as well, losing any one part of the transform
	// makes the comparisons fail.
	const FTransform Placed(FQuat(0.f, 0.f, 0.38268343f, 0.9238795f), FVector(120.f, -40.f, 8.f), FVector(1.f, 1.f, 2.f));

	class WendlowActors : public ::testing::Test
	{
	protected:
		void SetUp() override { WendlowEventLog().Empty(); }

		// Category, verbosity and the whole message must match, including case.
		bool Logged(ELogVerbosity::Type Verbosity, const TCHAR* Message) const
		{
			for (const FCapturedLogLine& Line : Log.Lines())
				if (Line.Category == FName(TEXT("Serializer")) && Line.Verbosity == Verbosity && Line.Message.Equals(Message, ESearchCase::CaseSensitive))
					return true;
			return false;
		}

		int32 Count(UClass* Class) const
		{
			int32 N = 0;
			// The iterator also visits subclasses, so passing AActor counts actors of every class.
			for (TActorIterator<AActor> It(World.GetWorld(), Class); It; ++It) ++N;
			return N;
		}

		ASaveCrate* SpawnCrate(const TCHAR* Name)
		{
			FActorSpawnParameters Params;
			Params.Name = FName(Name);
			return World.SpawnActor<ASaveCrate>(nullptr, Placed, Params);
		}

		FTestWorld World;
		// Declared after World, so capturing starts once the world is up and ends before it is
		// torn down.
		FOutputDeviceCapture Log;
	};
}

// Follows one crate through a save, a load that the name clash refuses, a load after the crate is
// destroyed, and finally a compressed file with the name cleared.
TEST_F(WendlowActors, SaveActorAndLoadItBack)
{
	ASaveCrate* Crate = SpawnCrate(TEXT("Crate_7"));
	ASSERT_NE(Crate, nullptr);
	// Values unlike those of a new crate, so finding them later proves they came from the saved
	// bytes.
	Crate->Health = 35;
	Crate->Label = TEXT("dented");

	FActorProxy Proxy;
	ASSERT_TRUE(Lib::SaveActor(Crate, Proxy));
	EXPECT_EQ(Proxy.ActorClass, ASaveCrate::StaticClass()->GetPathName());
	EXPECT_EQ(Proxy.ActorName, FName(TEXT("Crate_7")));
	// FName splits "Crate_7" into "Crate" and a number that is stored one higher, because 0 means
	// no number: 7 becomes 8.
	EXPECT_EQ(Proxy.ActorName.GetNumber(), 8);
	EXPECT_TRUE(Proxy.ActorTransform.Equals(Placed, 1e-4f));
	TArray<uint8> Bytes;
	ASSERT_TRUE(Lib::Serialize(Bytes, Crate));
	// The proxy's data is exactly what Serialize gives for the same actor; name, class and
	// transform travel beside it.
	EXPECT_EQ(Proxy.ActorData, Bytes);
	// Not a pawn: no possession messages.
	EXPECT_FALSE(Log.Contains(FName(TEXT("Serializer")), TEXT("possess")));

	// The saved actor still holds the name: nothing is spawned.
	AActor* Loaded = nullptr;
	EXPECT_FALSE(Lib::LoadActor(World.GetWorld(), Proxy, Loaded));
	EXPECT_TRUE(Logged(ELogVerbosity::Error, TEXT("Spawn actor failed")));
	EXPECT_EQ(Loaded, nullptr);
	EXPECT_EQ(Count(ASaveCrate::StaticClass()), 1);

	// Gone: spawned again in the persistent level, by class path, with its bytes and PostLoad.
	ASSERT_TRUE(Crate->Destroy());
	// Drops earlier events, so the log compared below holds only what this load causes.
	WendlowEventLog().Empty();
	// The destroyed crate serves as the context here, so it must still lead to its world.
	ASSERT_TRUE(Lib::LoadActor(Crate, Proxy, Loaded));
	ASaveCrate* Again = Cast<ASaveCrate>(Loaded);
	ASSERT_NE(Again, nullptr);
	EXPECT_NE(Again, Crate);
	EXPECT_EQ(Again->GetFName(), FName(TEXT("Crate_7")));
	EXPECT_EQ(Again->GetLevel(), World.GetWorld()->PersistentLevel);
	EXPECT_EQ(Again->Health, 35);
	EXPECT_TRUE(Again->Label.Equals(TEXT("dented"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Again->GetActorTransform().Equals(Placed, 1e-4f));
	// Its own components, not references into the saved actor.
	ASSERT_NE(Again->Root, nullptr);
	EXPECT_EQ(Again->Root->GetOuter(), Again);
	EXPECT_EQ(Again->GetRootComponent(), Again->Root);
	// X=120 shows that the actor was spawned at its saved place before PostLoad ran.
	// LoadActorData, tested further down, has the opposite order.
	EXPECT_EQ(WendlowEventLog(), TArray<FString>{FString(TEXT("Crate PostLoad Crate_7 Health=35 X=120.0"))});

	// Through a compressed file, and without a name: the engine chooses one.
	FActorProxy Stored;
	AActor* Second = nullptr;
	{
		// This crate is not destroyed, so its name stays taken and the load below works only
		// because the name is cleared.
		ASaveCrate* Source = SpawnCrate(TEXT("Unnamed"));
		Source->Health = 1;
		ASSERT_TRUE(Lib::SaveActor(Source, Stored));
	}
	FTempProjectDir Dir;
	ASSERT_TRUE(Lib::SaveActorProxyToDiskCompressed(Dir.Path(TEXT("crate.sav")), Stored));
	FActorProxy FromFile;
	ASSERT_TRUE(Lib::LoadActorProxyFromDiskCompressed(Dir.Path(TEXT("crate.sav")), FromFile));
	// The file keeps the name; clearing it is what a proxy without one does.
	EXPECT_EQ(FromFile.ActorName, FName(TEXT("Unnamed")));
	FromFile.ActorName = NAME_None;
	ASSERT_TRUE(Lib::LoadActor(World.GetWorld(), FromFile, Second));
	ASSERT_NE(Second, nullptr);
	EXPECT_NE(Second->GetFName(), FName(TEXT("Unnamed")));
	EXPECT_EQ(Cast<ASaveCrate>(Second)->Health, 1);
}

// Each row spoils one input of an otherwise valid load. A refusal must return false, spawn nothing
// and leave the output pointer alone.
TEST_F(WendlowActors, LoadActorRefusals)
{
	ASaveCrate* Crate = SpawnCrate(TEXT("Refusals"));
	FActorProxy Proxy;
	ASSERT_TRUE(Lib::SaveActor(Crate, Proxy));
	const int32 Before = Count(AActor::StaticClass());

	struct FRow
	{
		const char* Name;
		const UObject* Context;
		FString Class;
		bool bData;
		// Null means the refusal must log nothing under "Serializer"; Verbosity is then not used.
		const TCHAR* Message;
		ELogVerbosity::Type Verbosity;
	};
	const FString Missing = TEXT("/Game/Blueprints/BP_Missing.BP_Missing_C");
	const FString NotAnActor = UPlainSaved::StaticClass()->GetPathName();
	const FRow Rows[] = {
		{"null context", nullptr, Proxy.ActorClass, true, nullptr, ELogVerbosity::Log},
		{"context without a world", NewObject<UPlainSaved>(), Proxy.ActorClass, true, nullptr, ELogVerbosity::Log},
		{"no class path", World.GetWorld(), FString(), true, nullptr, ELogVerbosity::Log},
		{"no data", World.GetWorld(), Proxy.ActorClass, false, nullptr, ELogVerbosity::Log},
		{"class not in memory", World.GetWorld(), Missing, true, TEXT("Couldn't spawn actor because the class couldn't be found"), ELogVerbosity::Warning},
		{"not an actor class", World.GetWorld(), NotAnActor, true, TEXT("Spawn actor failed"), ELogVerbosity::Error},
	};
	for (const FRow& Row : Rows)
	{
		Log.Clear();
		FActorProxy Variant = Proxy;
		Variant.ActorClass = Row.Class;
		// An unused name, so no row can fail merely because the saved crate still holds
		// "Refusals".
		Variant.ActorName = FName(TEXT("Fresh"));
		if (!Row.bData) Variant.ActorData.Empty();
		// Starts as a real actor rather than null, so a refusal that cleared the pointer would be
		// noticed.
		AActor* Loaded = Crate;
		EXPECT_FALSE(Lib::LoadActor(Row.Context, Variant, Loaded)) << Row.Name;
		EXPECT_EQ(Loaded, Crate) << Row.Name;
		EXPECT_EQ(Count(AActor::StaticClass()), Before) << Row.Name;
		if (Row.Message)
			EXPECT_TRUE(Logged(Row.Verbosity, Row.Message)) << Row.Name;
		else
			EXPECT_FALSE(Log.Contains(FName(TEXT("Serializer")), TEXT(""))) << Row.Name;
	}
	// A default proxy spawns nothing.
	AActor* Loaded = nullptr;
	EXPECT_FALSE(Lib::LoadActor(World.GetWorld(), FActorProxy(), Loaded));
	EXPECT_EQ(Count(AActor::StaticClass()), Before);
}

// SaveActor takes the controller off the pawn while it saves and gives it back afterwards, with a
// message for each step.
TEST_F(WendlowActors, SavingAPossessedPawn)
{
	ASavePawn* Pawn = World.SpawnActor<ASavePawn>(nullptr, Placed);
	AController* Controller = World.SpawnActor<AAIController>();
	ASSERT_NE(Pawn, nullptr);
	ASSERT_NE(Controller, nullptr);
	Controller->Possess(Pawn);
	ASSERT_EQ(Pawn->GetController(), Controller);
	Pawn->Ammo = 3;

	FActorProxy Proxy;
	ASSERT_TRUE(Lib::SaveActor(Pawn, Proxy));
	EXPECT_TRUE(Logged(ELogVerbosity::Log, TEXT("Unpossessing pawn before saving")));
	EXPECT_TRUE(Logged(ELogVerbosity::Log, TEXT("Saved and repossessing pawn")));
	// Both directions of the link are checked, since pawn and controller each point at the other.
	EXPECT_EQ(Pawn->GetController(), Controller);
	EXPECT_EQ(Controller->GetPawn(), Pawn);

	// The bytes were taken without the controller: applying them possesses nothing.
	ASavePawn* Other = World.SpawnActor<ASavePawn>();
	ASSERT_TRUE(Lib::ApplySerialization(Proxy.ActorData, Other));
	// The ammo proves that the bytes were applied, so the missing controller below is not just the
	// result of a load that did nothing.
	EXPECT_EQ(Other->Ammo, 3);
	EXPECT_EQ(Other->GetController(), nullptr);

	// An unpossessed pawn, and SaveActorData on a possessed one: no possession changes, no messages.
	Log.Clear();
	ASSERT_TRUE(Lib::SaveActor(Other, Proxy));
	FActorData Data;
	ASSERT_TRUE(Lib::SaveActorData(Pawn, Data));
	// "Unpossessing" and "repossessing" both contain this text, so one search rules out both
	// messages.
	EXPECT_FALSE(Log.Contains(FName(TEXT("Serializer")), TEXT("possessing")));
	EXPECT_EQ(Pawn->GetController(), Controller);
}

// The proxy and the data are filled by a good save first, so their unchanged content shows that a
// refused save writes nothing.
TEST_F(WendlowActors, SaveActorWithoutAnActor)
{
	FActorProxy Proxy;
	ASSERT_TRUE(Lib::SaveActor(SpawnCrate(TEXT("Kept")), Proxy));
	EXPECT_FALSE(Lib::SaveActor(nullptr, Proxy));
	EXPECT_TRUE(Logged(ELogVerbosity::Warning, TEXT("Actor was null and couldn't save")));
	EXPECT_EQ(Proxy.ActorName, FName(TEXT("Kept")));

	FActorData Data;
	ASSERT_TRUE(Lib::SaveActorData(SpawnCrate(TEXT("KeptData")), Data));
	const TArray<uint8> Before = Data.Data;
	Log.Clear();
	EXPECT_FALSE(Lib::SaveActorData(nullptr, Data));
	EXPECT_EQ(Data.Data, Before);
	// SaveActorData refuses null silently, while SaveActor above logs a warning.
	EXPECT_EQ(Log.Num(), 0);
}

TEST_F(WendlowActors, ActorDataOntoAnExistingActor)
{
	ASaveCrate* Source = SpawnCrate(TEXT("Source"));
	Source->Health = 12;
	FActorData Data;
	ASSERT_TRUE(Lib::SaveActorData(Source, Data));
	EXPECT_TRUE(Data.Transform.Equals(Placed, 1e-4f));

	// Placed away from the saved transform, so the X in the PostLoad line tells whether the move
	// had happened yet.
	ASaveCrate* Target = World.SpawnActor<ASaveCrate>(nullptr, FTransform(FVector(-5.f, 0.f, 0.f)));
	WendlowEventLog().Empty();
	ASSERT_TRUE(Lib::LoadActorData(Target, Data));
	EXPECT_EQ(Target->Health, 12);
	EXPECT_TRUE(Target->GetActorTransform().Equals(Placed, 1e-4f));
	// The target keeps its own root component; the saved bytes must not replace it with the
	// source's.
	EXPECT_EQ(Target->Root->GetOuter(), Target);
	// PostLoad runs before the transform is set.
	EXPECT_EQ(WendlowEventLog(), TArray<FString>{FString::Printf(TEXT("Crate PostLoad %s Health=12 X=-5.0"), *Target->GetName())});

	// An actor being destroyed keeps its place.
	ASaveCrate* Dying = World.SpawnActor<ASaveCrate>(nullptr, FTransform(FVector(9.f, 0.f, 0.f)));
	ASSERT_TRUE(Dying->Destroy());
	Log.Clear();
	EXPECT_FALSE(Lib::LoadActorData(Dying, Data));
	EXPECT_TRUE(Logged(ELogVerbosity::Warning,
					   TEXT("Couldn't apply serialized data on the object. Either it's null, being destroyed or there's no data")));
	// Still 100 and not the 12 held in Data, so nothing was applied before the refusal.
	EXPECT_EQ(Dying->Health, 100);
	EXPECT_FALSE(Lib::LoadActorData(nullptr, Data));
	// Default actor data has no bytes and is refused even for a live target.
	EXPECT_FALSE(Lib::LoadActorData(Target, FActorData()));

	// Without a root component the transform is the identity.
	ABareActor* Bare = World.SpawnActor<ABareActor>();
	Bare->Value = 4;
	FActorData BareData;
	ASSERT_TRUE(Lib::SaveActorData(Bare, BareData));
	// A tolerance of 0 asks for the exact identity, here and for the proxy below.
	EXPECT_TRUE(BareData.Transform.Equals(FTransform::Identity, 0.f));
	FActorProxy BareProxy;
	ASSERT_TRUE(Lib::SaveActor(Bare, BareProxy));
	EXPECT_TRUE(BareProxy.ActorTransform.Equals(FTransform::Identity, 0.f));
}
