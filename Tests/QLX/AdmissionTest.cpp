/*
 * Puts joins to a dedicated server's game mode and checks who is admitted, which refusal text
 * comes back and what gets logged. The fixture owns a test world; tests write settings straight
 * onto its live game mode, then join either through the fixture's helper, which calls PreLogin and
 * listens to the pre-login event, or through the world's PreLoginPlayer, which takes a whole URL.
 * Settings stay on the game mode between joins, so a test that needs another configuration must
 * overwrite them first. An empty error text means admitted; the password is judged first, then the
 * closed server, then the block lists.
 */
#include "QLXGameModeBaseEx.h"
#include "TestWorld.h"

#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

// Rows name only the settings they change.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace
{
	// Rows fill this by position, so the field order is part of the table: {true, TEXT("Secret"),
	// false} sets RequiresPassword, ServerPassword and AllowConnections and leaves the rest at
	// these initialisers. Moving or inserting a field can give existing rows another meaning.
	struct FAdmissionSettings
	{
		bool RequiresPassword = false;
		const TCHAR* ServerPassword = TEXT("");
		bool AllowConnections = true;
		bool UseLocalIPList = true;
		bool UseGlobalIPList = false;
		TArray<FString> Local;
		TArray<FString> Global;
	};

	struct FAdmissionRow
	{
		const char* Name;
		FAdmissionSettings Settings;
		const TCHAR* Options;
		const TCHAR* Address;
		// Null stands for a block-list refusal, whose text ends in the row's address and is put
		// together in the loop; an empty string means admitted.
		const TCHAR* Expected;
	};

	class Admission : public ::testing::Test
	{
	protected:
		Admission() : World(NM_DedicatedServer, AQLXGameModeBaseEx::StaticClass()) {}

		AQLXGameModeBaseEx* Mode() const { return Cast<AQLXGameModeBaseEx>(World.GetGameMode()); }

		// Writes every setting, including those a row left at its default, so nothing from the
		// previous row survives in the shared game mode.
		void Apply(const FAdmissionSettings& S) const
		{
			AQLXGameModeBaseEx* M = Mode();
			M->RequiresPassword = S.RequiresPassword;
			M->ServerPassword = S.ServerPassword;
			M->AllowConnections = S.AllowConnections;
			M->UseLocalIPList = S.UseLocalIPList;
			M->UseGlobalIPList = S.UseGlobalIPList;
			M->LocalBlockedIPAddresses = S.Local;
			M->GlobalBlockedIPAddresses = S.Global;
		}

		// The refusal text and how often the pre-login event was raised.
		std::pair<FString, int32> Join(const TCHAR* Options, const TCHAR* Address, const FUniqueNetIdRepl& Id = FUniqueNetIdRepl()) const
		{
			int32 Broadcasts = 0;
			FString Seen;
			// The event is a static shared by the whole process and the lambda holds references to
			// locals of this call, so the handle has to be removed before returning. Otherwise the
			// next join would call this listener too, through dangling references.
			const FDelegateHandle Handle = FGameModeEvents::GameModePreLoginEvent.AddLambda(
				[&](AGameModeBase* GameMode, const FUniqueNetIdRepl&, FString& Error) {
					EXPECT_EQ(GameMode, Mode());
					++Broadcasts;
					Seen = Error;
				});
			FString Error;
			Mode()->PreLogin(Options, Address, Id, Error);
			FGameModeEvents::GameModePreLoginEvent.Remove(Handle);
			// An admitted join leaves both strings empty, so here the comparison would hold even
			// without an event; the returned count is what proves that one was raised.
			EXPECT_EQ(Seen, Error) << "the event carries the outcome";
			return {Error, Broadcasts};
		}

		FTestWorld World;
	};
}

TEST_F(Admission, DefaultsOfTheGameMode)
{
	// These are the values of the class default object, not those of the fixture's live game mode,
	// which other tests change.
	const AQLXGameModeBaseEx* Defaults = GetDefault<AQLXGameModeBaseEx>();
	EXPECT_TRUE(Defaults->UseLocalIPList);
	EXPECT_FALSE(Defaults->UseGlobalIPList);
	EXPECT_TRUE(Defaults->AllowConnections);
	EXPECT_FALSE(Defaults->RequiresPassword);
	EXPECT_TRUE(Defaults->ServerPassword.IsEmpty());
	UClass* Class = AQLXGameModeBaseEx::StaticClass();
	EXPECT_EQ(Class->ClassConfigName, FName(TEXT("Game")));
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_NotPlaceable | CLASS_Transient));
	EXPECT_NE(Class->FindFunctionByName(FName(TEXT("IsIPInBlockedList"))), nullptr);
	EXPECT_NE(Class->FindPropertyByName(FName(TEXT("ServerAdminIPAddresses"))), nullptr);
}

TEST_F(Admission, RefusalsInOrderWithOneBroadcastEach)
{
	const TCHAR* const Blocked = TEXT("IP ADDRESS IS BLOCKED : IP = ");
	// A missing pass option counts as an empty one: with an empty ServerPassword both ?Name=A and
	// ?pass= get in, while ?pass=x is refused. Rows that break two rules at once fix the
	// precedence, such as a wrong password from a blocked address, which must answer Invalid
	// Password.
	const FAdmissionRow Rows[] = {
		{"defaults admit", {}, TEXT("?Name=A"), TEXT("10.0.0.1"), TEXT("")},
		{"right password", {true, TEXT("Secret")}, TEXT("?pass=Secret"), TEXT("10.0.0.1"), TEXT("")},
		{"password without regard to case", {true, TEXT("Secret")}, TEXT("?pass=sECRET"), TEXT("10.0.0.1"), TEXT("")},
		{"wrong password", {true, TEXT("Secret")}, TEXT("?pass=Wrong"), TEXT("10.0.0.1"), TEXT("Invalid Password")},
		{"missing password", {true, TEXT("Secret")}, TEXT("?Name=A"), TEXT("10.0.0.1"), TEXT("Invalid Password")},
		{"empty password admits no pass", {true, TEXT("")}, TEXT("?Name=A"), TEXT("10.0.0.1"), TEXT("")},
		{"empty password admits empty pass", {true, TEXT("")}, TEXT("?pass="), TEXT("10.0.0.1"), TEXT("")},
		{"empty password refuses any pass", {true, TEXT("")}, TEXT("?pass=x"), TEXT("10.0.0.1"), TEXT("Invalid Password")},
		{"password checked before closed server", {true, TEXT("Secret"), false}, TEXT("?pass=Wrong"), TEXT("10.0.0.1"), TEXT("Invalid Password")},
		{"password checked before block list", {true, TEXT("Secret"), true, true, false, {TEXT("10.0.0.1")}}, TEXT("?pass=no"), TEXT("10.0.0.1"),
		 TEXT("Invalid Password")},
		{"closed server", {false, TEXT(""), false}, TEXT(""), TEXT("10.0.0.1"), TEXT("net_error")},
		{"closed server before block list", {false, TEXT(""), false, true, false, {TEXT("10.0.0.1")}}, TEXT(""), TEXT("10.0.0.1"), TEXT("net_error")},
		{"local list", {false, TEXT(""), true, true, false, {TEXT("10.0.0.2"), TEXT("10.0.0.1")}}, TEXT(""), TEXT("10.0.0.1"), nullptr},
		{"local list off", {false, TEXT(""), true, false, false, {TEXT("10.0.0.1")}}, TEXT(""), TEXT("10.0.0.1"), TEXT("")},
		{"global list off", {false, TEXT(""), true, true, false, {}, {TEXT("10.0.0.1")}}, TEXT(""), TEXT("10.0.0.1"), TEXT("")},
		{"global list on", {false, TEXT(""), true, true, true, {}, {TEXT("10.0.0.1")}}, TEXT(""), TEXT("10.0.0.1"), nullptr},
		{"case of a host name", {false, TEXT(""), true, true, false, {TEXT("HOST.example")}}, TEXT(""), TEXT("host.EXAMPLE"), nullptr},
		{"prefix does not block", {false, TEXT(""), true, true, false, {TEXT("10.0.0")}}, TEXT(""), TEXT("10.0.0.1"), TEXT("")},
		{"blanks do not block", {false, TEXT(""), true, true, false, {TEXT(" 10.0.0.1")}}, TEXT(""), TEXT("10.0.0.1"), TEXT("")},
		{"port is part of the text", {false, TEXT(""), true, true, false, {TEXT("10.0.0.1")}}, TEXT(""), TEXT("10.0.0.1:7777"), TEXT("")},
	};
	for (const FAdmissionRow& Row : Rows)
	{
		Apply(Row.Settings);
		const auto [Error, Broadcasts] = Join(Row.Options, Row.Address);
		// The block text repeats the address as the client sent it, not the list entry: the
		// HOST.example row expects the prefix followed by host.EXAMPLE.
		const FString Expected = Row.Expected ? FString(Row.Expected) : FString(Blocked) + Row.Address;
		// FString's operator== ignores case, so Equals is needed to pin the exact wording.
		EXPECT_TRUE(Error.Equals(Expected, ESearchCase::CaseSensitive)) << Row.Name << ": " << Error;
		EXPECT_EQ(Broadcasts, 1) << Row.Name;
	}
}

TEST_F(Admission, EngineOutcomesAndChangesAtRunTime)
{
	// A unique id of another online subsystem is the engine's refusal.
	const auto [Foreign, ForeignCount] = Join(TEXT(""), TEXT("10.0.0.1"), FUniqueNetIdRepl(FName(TEXT("OtherService")), TEXT("42")));
	EXPECT_EQ(Foreign, TEXT("incompatible_unique_net_id"));
	EXPECT_EQ(ForeignCount, 1);

	// Settings are read at each join.
	Mode()->AllowConnections = false;
	// The flag was changed on the live game mode with no reload in between, so a copy cached at
	// start-up would fail here.
	EXPECT_EQ(Join(TEXT(""), TEXT("10.0.0.1")).first, TEXT("net_error"));
	Mode()->AllowConnections = true;
	EXPECT_EQ(Join(TEXT(""), TEXT("10.0.0.1")).first, TEXT(""));
	Mode()->LocalBlockedIPAddresses.Add(TEXT("10.0.0.1"));
	// The query function and the join must agree about the entry just added.
	EXPECT_TRUE(Mode()->IsIPInBlockedList(TEXT("10.0.0.1")));
	EXPECT_NE(Join(TEXT(""), TEXT("10.0.0.1")).first, TEXT(""));
}

// Only the password refusal counts towards an address's failed logins.
TEST_F(Admission, TheWorldSaysWhichRefusalsAreAboutCredentials)
{
	Mode()->RequiresPassword = true;
	Mode()->ServerPassword = TEXT("Hunter2");
	Mode()->UseLocalIPList = true;
	Mode()->LocalBlockedIPAddresses = {TEXT("10.0.0.66")};
	const struct
	{
		const TCHAR* URL;
		const TCHAR* Address;
		bool bRefused;
		bool bCredentials;
	} Rows[] = {
		{TEXT("TestMap?pass=nope"), TEXT("10.0.0.9"), true, true},
		{TEXT("TestMap"), TEXT("10.0.0.9"), true, true},
		{TEXT("TestMap?pass=Hunter2"), TEXT("10.0.0.66"), true, false},
		{TEXT("TestMap?pass=Hunter2"), TEXT("10.0.0.9"), false, false},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(testing::Message() << TCHAR_TO_UTF8(Row.URL) << " from " << TCHAR_TO_UTF8(Row.Address));
		FString Error;
		// Starts as the opposite of the expected value, so the check below fails if the call
		// leaves the output untouched. This covers success as well: the admitted row starts at
		// true and must end at false.
		bool bCredentials = !Row.bCredentials;
		// PreLoginPlayer returns true for an admitted player, hence the negated bRefused.
		EXPECT_EQ(World.GetWorld()->PreLoginPlayer(Row.URL, Row.Address, FUniqueNetIdRepl(), Error, &bCredentials), !Row.bRefused);
		EXPECT_EQ(bCredentials, Row.bCredentials) << TCHAR_TO_UTF8(*Error);
	}
	// A refusal for another reason must not be taken for a wrong password.
	EXPECT_FALSE(Mode()->IsCredentialRefusal(TEXT("Server full.")));
}

TEST_F(Admission, LoginThroughTheWorldNeverLogsThePassword)
{
	Mode()->RequiresPassword = true;
	Mode()->ServerPassword = TEXT("Hunter2");
	// Created before the first join, because it has to see the request lines of both attempts.
	FOutputDeviceCapture Capture;
	FString Error;
	EXPECT_FALSE(World.GetWorld()->PreLoginPlayer(TEXT("TestMap?Name=Bob?pass=nope"), TEXT("10.0.0.9"), FUniqueNetIdRepl(), Error));
	EXPECT_EQ(Error, TEXT("Invalid Password"));
	EXPECT_TRUE(World.GetWorld()->PreLoginPlayer(TEXT("TestMap?Name=Bob?pass=Hunter2"), TEXT("10.0.0.9"), FUniqueNetIdRepl(), Error));
	// Both requests were logged, with the password option redacted, and the refusal too.
	int32 Requests = 0;
	for (const FCapturedLogLine& Line : Capture.Lines())
	{
		EXPECT_EQ(Line.Message.Find(TEXT("Hunter2")), INDEX_NONE) << Line.Message;
		EXPECT_EQ(Line.Message.Find(TEXT("nope")), INDEX_NONE) << Line.Message;
		// The name stays readable and the password value becomes ***, so the wrong and the right
		// attempt both match this text and the count reaches 2.
		if (Line.Message.Contains(TEXT("Login request")) && Line.Message.Contains(TEXT("Name=Bob?pass=***"))) ++Requests;
	}
	EXPECT_EQ(Requests, 2);
	EXPECT_TRUE(Capture.Contains(TEXT("PreLogin failure: Invalid Password")));
}
