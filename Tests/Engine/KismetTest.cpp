/*
 * Checks option-string helpers, FURL parsing and redaction, screen and log printing, world
 * queries, plain object spawning and the lifetime of an async action. The string tests are tables
 * of input and expected result and need no world; the others build an FTestWorld on the stack and
 * pass its actors or world as context. On-screen messages live in the global GEngine instead, so
 * the printing test clears them before it starts and when it ends. A FOutputDeviceCapture has to
 * exist before the call whose log lines it should see.
 */
#include "EngineTestTypes.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Misc/OutputDeviceCapture.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

namespace
{
	// Value alone can't tell a bare option from a missing one: "?pass" and "?Name=Bob" both read
	// as an empty "pass", but bHas is true for the first and false for the second.
	struct FOptionRow
	{
		const TCHAR* Options;
		const TCHAR* Key;
		const TCHAR* Value;
		bool bHas;
	};
	// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
	// FOptionRow. Without it a failing row would be printed as raw bytes.
	void PrintTo(const FOptionRow& Row, std::ostream* Os) { *Os << FString(Row.Options) << " / " << FString(Row.Key); }

	class OptionParsing : public ::testing::TestWithParam<FOptionRow>
	{
	};
}

TEST_P(OptionParsing, ParseOptionAndHasOptionReadTheEnginesOptionStrings)
{
	const FOptionRow& Row = GetParam();
	EXPECT_EQ(UGameplayStatics::ParseOption(Row.Options, Row.Key), FString(Row.Value));
	EXPECT_EQ(UGameplayStatics::HasOption(Row.Options, Row.Key), Row.bHas);
}

// Keys match whole and without regard to case, so "PASS" finds "pass" but "pass" doesn't find
// "passport". A value runs from the first '=' to the next '?', which makes "?pass=a=b?c" give
// "a=b". The first of two equal keys wins, and a string that doesn't begin with '?' holds no
// options at all.
INSTANTIATE_TEST_SUITE_P(Table, OptionParsing,
						 ::testing::Values(FOptionRow{TEXT("?Name=Bob?pass=secret"), TEXT("pass"), TEXT("secret"), true},
										   FOptionRow{TEXT("?Name=Bob?pass=secret"), TEXT("PASS"), TEXT("secret"), true},
										   FOptionRow{TEXT("?Name=Bob?pass=secret"), TEXT("Name"), TEXT("Bob"), true},
										   FOptionRow{TEXT("?Name=Bob"), TEXT("pass"), TEXT(""), false},
										   FOptionRow{TEXT("?pass"), TEXT("pass"), TEXT(""), true},
										   FOptionRow{TEXT("?pass="), TEXT("pass"), TEXT(""), true},
										   FOptionRow{TEXT("?pass=a=b?c"), TEXT("pass"), TEXT("a=b"), true},
										   FOptionRow{TEXT("?a=1?a=2"), TEXT("a"), TEXT("1"), true},
										   FOptionRow{TEXT("??a=1"), TEXT("a"), TEXT("1"), true},
										   FOptionRow{TEXT("?passport=x"), TEXT("pass"), TEXT(""), false},
										   FOptionRow{TEXT("Name=Bob?pass=x"), TEXT("pass"), TEXT(""), false},
										   FOptionRow{TEXT(""), TEXT("a"), TEXT(""), false}));

TEST(GameplayStatics, GetIntOptionReadsNumbersTheCWay)
{
	struct FRow
	{
		const TCHAR* Options;
		int32 Expected;
	};
	// The default of 16 stands in for a missing key or an empty value, not for bad text: "x"
	// converts to 0, and "12ab" stops at the first letter and gives 12.
	const FRow Rows[] = {
		{TEXT("?MaxPlayers=12"), 12}, {TEXT("?MaxPlayers=12ab"), 12}, {TEXT("?MaxPlayers=x"), 0},
		{TEXT("?MaxPlayers=-3"), -3}, {TEXT("?MaxPlayers="), 16},	  {TEXT("?Other=1"), 16},
	};
	for (const FRow& Row : Rows) EXPECT_EQ(UGameplayStatics::GetIntOption(Row.Options, TEXT("MaxPlayers"), 16), Row.Expected) << FString(Row.Options);
}

TEST(URL, ParsesMapHostPortOptionsAndPortal)
{
	struct FRow
	{
		const TCHAR* Text;
		const TCHAR* Map;
		const TCHAR* Host;
		int32 Port;
		TArray<FString> Options;
		const TCHAR* Portal;
		bool bValid;
	};
	// A repeated key replaces the earlier one whatever its case, so "?a=1?A=2" leaves only "A=2";
	// ParseOption, by contrast, takes the first. Port 99999 is above the 65535 limit: the URL
	// turns invalid and keeps port 7777, though host and map are still filled in. Brackets around
	// an IPv6 host are dropped.
	const FRow Rows[] = {
		{TEXT("Arena?Name=Bob?pass=secret"), TEXT("Arena"), TEXT(""), 7777, {TEXT("Name=Bob"), TEXT("pass=secret")}, TEXT(""), true},
		{TEXT("/Game/Maps/Arena?listen"), TEXT("/Game/Maps/Arena"), TEXT(""), 7777, {TEXT("listen")}, TEXT(""), true},
		{TEXT("127.0.0.1:7778/Arena"), TEXT("Arena"), TEXT("127.0.0.1"), 7778, {}, TEXT(""), true},
		{TEXT("localhost"), TEXT(""), TEXT("localhost"), 7777, {}, TEXT(""), true},
		{TEXT("[::1]:7000/Arena"), TEXT("Arena"), TEXT("::1"), 7000, {}, TEXT(""), true},
		{TEXT("Arena?a=1?A=2#Spawn2"), TEXT("Arena"), TEXT(""), 7777, {TEXT("A=2")}, TEXT("Spawn2"), true},
		{TEXT("10.0.0.1:99999/Arena"), TEXT("Arena"), TEXT("10.0.0.1"), 7777, {}, TEXT(""), false},
	};
	for (const FRow& Row : Rows)
	{
		// Every row runs through the same checks, so the trace is what names the failing one.
		SCOPED_TRACE(FString(Row.Text).ToUtf8());
		const FURL URL(nullptr, Row.Text, TRAVEL_Absolute);
		EXPECT_EQ(URL.Map, FString(Row.Map));
		EXPECT_EQ(URL.Host, FString(Row.Host));
		EXPECT_EQ(URL.Port, Row.Port);
		EXPECT_EQ(URL.Op, Row.Options);
		EXPECT_EQ(URL.Portal, FString(Row.Portal));
		EXPECT_EQ(URL.Valid != 0, Row.bValid);
	}
	const FURL URL(nullptr, TEXT("127.0.0.1:7778/Arena?Name=Bob?listen"), TRAVEL_Absolute);
	EXPECT_EQ(URL.ToString(), FString(TEXT("127.0.0.1:7778/Arena?Name=Bob?listen")));
	// GetOption takes the key with its '=' and returns what follows it. HasOption compares the
	// whole name, so "list" doesn't match "listen".
	EXPECT_EQ(FString(URL.GetOption(TEXT("Name="), TEXT(""))), FString(TEXT("Bob")));
	EXPECT_TRUE(URL.HasOption(TEXT("listen")));
	EXPECT_FALSE(URL.HasOption(TEXT("list")));
	// A relative URL starts from its base: the map stays "Arena", and Team=2 joins Name=Bob and
	// listen to make three options.
	const FURL Relative(&URL, TEXT("?Team=2"), TRAVEL_Relative);
	EXPECT_EQ(Relative.Map, FString(TEXT("Arena")));
	EXPECT_EQ(Relative.Op.Num(), 3);
}

TEST(URL, RedactionHidesSecretOptionValuesOnly)
{
	struct FRow
	{
		const TCHAR* In;
		const TCHAR* Out;
	};
	// Only the value is masked, up to the next '?', and the key keeps its spelling. A key without
	// a value, a longer key such as "passport" and text before the first '?' pass through
	// unchanged.
	const FRow Rows[] = {
		{TEXT("Arena?Name=Bob?pass=secret"), TEXT("Arena?Name=Bob?pass=***")},
		{TEXT("?PASS=x?Name=Bob"), TEXT("?PASS=***?Name=Bob")},
		{TEXT("?password=x"), TEXT("?password=***")},
		{TEXT("?pass"), TEXT("?pass")},
		{TEXT("?passport=x"), TEXT("?passport=x")},
		{TEXT("pass=secret"), TEXT("pass=secret")},
		{TEXT("Arena?pass=a?b=c"), TEXT("Arena?pass=***?b=c")},
	};
	for (const FRow& Row : Rows) EXPECT_EQ(FURL::RedactOptions(Row.In), FString(Row.Out)) << FString(Row.In);
	EXPECT_EQ(FURL(nullptr, TEXT("Arena?pass=secret"), TRAVEL_Absolute).ToLogString(), FString(TEXT("Arena?pass=***")));
}

TEST(KismetSystemLibrary, PrintStringWritesTheLogAndTheScreenList)
{
	FTestWorld World;
	// Messages left by an earlier test would upset the counts below.
	GEngine->ClearOnScreenDebugMessages();
	AActor* Context = World.SpawnActor<ATickActor>();
	{
		FOutputDeviceCapture Capture;
		// The first flag is for the screen, the second for the log.
		UKismetSystemLibrary::PrintString(Context, TEXT("Hello world"), true, true, FLinearColor(1.f, 0.f, 0.f, 1.f), 3.f);
		EXPECT_TRUE(Capture.Contains(FName(TEXT("LogBlueprintUserMessages")), TEXT("Hello world")));
	}
	TArray<FScreenMessageString> Messages = GEngine->GetOnScreenDebugMessages();
	ASSERT_EQ(Messages.Num(), 1);
	EXPECT_EQ(Messages[0].ScreenMessage, FString(TEXT("Hello world")));
	EXPECT_EQ(Messages[0].DisplayColor, FColor(255, 0, 0, 255));
	EXPECT_FLOAT_EQ(Messages[0].TimeToDisplay, 3.f);

	{
		FOutputDeviceCapture Capture;
		UKismetSystemLibrary::PrintString(Context, TEXT("Screen only"), true, false, FLinearColor(0.f, 1.f, 0.f, 1.f), 0.5f);
		// With the screen flag off nothing joins the list, so the count below rises from one to
		// two, not three.
		UKismetSystemLibrary::PrintString(Context, TEXT("Log only"), false, true);
		EXPECT_FALSE(Capture.Contains(TEXT("Screen only")));
		EXPECT_TRUE(Capture.Contains(TEXT("Log only")));
	}
	Messages = GEngine->GetOnScreenDebugMessages();
	ASSERT_EQ(Messages.Num(), 2);
	EXPECT_EQ(Messages[0].ScreenMessage, FString(TEXT("Screen only"))) << "newer messages come first";

	// Frames age the messages; each goes once shown for its duration.
	World.Tick(0.25f);
	// After 0.25 s the 0.5 s message has half its time left; the next tick uses it up, while the 3
	// s message stays.
	EXPECT_EQ(GEngine->GetOnScreenDebugMessages().Num(), 2);
	World.Tick(0.25f);
	Messages = GEngine->GetOnScreenDebugMessages();
	ASSERT_EQ(Messages.Num(), 1);
	EXPECT_EQ(Messages[0].ScreenMessage, FString(TEXT("Hello world")));

	// A key replaces its own message.
	GEngine->AddOnScreenDebugMessage(7, 5.f, FColor::White, TEXT("first"));
	GEngine->AddOnScreenDebugMessage(7, 5.f, FColor::White, TEXT("second"));
	EXPECT_TRUE(GEngine->OnScreenDebugMessageExists(7));
	// ScreenMessages holds the keyed messages only: "Hello world" was printed without a key and
	// isn't counted here.
	EXPECT_EQ(GEngine->ScreenMessages.Num(), 1);
	EXPECT_EQ(GEngine->ScreenMessages.FindRef(7).ScreenMessage, FString(TEXT("second")));
	GEngine->ClearOnScreenDebugMessages();
}

TEST(GameplayStatics, WorldQueriesGoThroughTheContextObject)
{
	FTestWorld World;
	ATickActor* A = World.SpawnActor<ATickActor>();
	ATickActor* B = World.SpawnActor<ATickActor>();
	World.SpawnActor<ATimerActor>();
	B->Tags.Add(FName(TEXT("Target")));
	TArray<AActor*> Found;
	UGameplayStatics::GetAllActorsOfClass(A, ATickActor::StaticClass(), Found);
	EXPECT_EQ(Found, (TArray<AActor*>{A, B}));
	// Found still holds A and B from the last query, so the call must replace the contents, not
	// append to them.
	UGameplayStatics::GetAllActorsWithTag(A, FName(TEXT("Target")), Found);
	EXPECT_EQ(Found, (TArray<AActor*>{B}));
	B->Destroy();
	// A destroyed actor drops out of queries at once, with no garbage collection in between.
	UGameplayStatics::GetAllActorsOfClass(A, ATickActor::StaticClass(), Found);
	EXPECT_EQ(Found, (TArray<AActor*>{A}));

	World.TickFrames(2, 0.5f);
	// Two frames of 0.5 s make one second on both clocks.
	EXPECT_FLOAT_EQ(UGameplayStatics::GetTimeSeconds(A), 1.f);
	EXPECT_FLOAT_EQ(UGameplayStatics::GetRealTimeSeconds(A), 1.f);
	EXPECT_EQ(UGameplayStatics::GetGameInstance(A), World.GetGameInstance());
	EXPECT_EQ(UGameplayStatics::GetPlatformName(), FString(TEXT("Linux")));
	FOutputDeviceCapture Capture;
	EXPECT_EQ(UGameplayStatics::GetGameInstance(nullptr), nullptr);
	EXPECT_TRUE(Capture.Contains(TEXT("A null object was passed as a world context object")));
}

TEST(GameplayStatics, SpawnObjectMakesPlainObjectsOnly)
{
	FTestWorld World;
	UObject* Outer = World.GetGameInstance();
	UObject* Made = UGameplayStatics::SpawnObject(UTimerTarget::StaticClass(), Outer);
	ASSERT_NE(Made, nullptr);
	EXPECT_EQ(Made->GetOuter(), Outer);
	EXPECT_EQ(UGameplayStatics::SpawnObject(UTimerTarget::StaticClass(), nullptr), nullptr);
	EXPECT_EQ(UGameplayStatics::SpawnObject(nullptr, Outer), nullptr);
	// Actors have to be spawned through a world, so their classes are turned down even with a
	// valid outer.
	EXPECT_EQ(UGameplayStatics::SpawnObject(ATickActor::StaticClass(), Outer), nullptr);
	EXPECT_EQ(UGameplayStatics::SpawnObject(UBlueprintFunctionLibrary::StaticClass(), Outer), nullptr);
}

TEST(BlueprintAsyncAction, RegisteredActionStaysAliveUntilReadyToDestroy)
{
	FTestWorld World;
	UTestAsyncAction* Action = NewObject<UTestAsyncAction>();
	// The weak pointer watches the action without keeping it alive.
	TWeakObjectPtr<UTestAsyncAction> Weak(Action);
	// Registration is what keeps the action reachable: the raw local pointer means nothing to the
	// garbage collector.
	Action->RegisterWithGameInstance(World.GetWorld());
	Action->Activate();
	CollectGarbage();
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_TRUE(Weak->bActivated);
	Weak->SetReadyToDestroy();
	CollectGarbage();
	// Passing true accepts objects that are merely pending kill, so false here means the action
	// was really collected.
	EXPECT_FALSE(Weak.IsValid(true));
}
