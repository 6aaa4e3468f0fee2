/*
 * Sends real HTTP requests from the matchmaking subsystem to servers on the loopback interface,
 * then checks the bytes sent, the callbacks received and the lines logged. The fixture ties the
 * parts together: a subsystem is pointed at the test server through the engine config, and its
 * delegates are bound by function name to a listener object that stores what it is given. A test
 * sets the server's reply first, sends, runs Finish to drain the HTTP module, and only then reads
 * the recorded requests and calls. Later suites need no server and check the base URL rules and
 * the reflection data of the operations, enum and records.
 */
#include "LoopbackHttpServer.h"
#include "GameLift/MatchmakingEngineSubSystem.h"

#include "HttpModule.h"
#include "JsonObjectConverter.h"

#include "HAL/ThreadManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/UObjectGlobals.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using QLXTest::FLoopbackHttpServer;
using QLXTest::FRecordedRequest;

// Records each callback it gets.
class UMatchmakingTestListener : public UObject
{
	DECLARE_CLASS_BODY(UMatchmakingTestListener, UObject)
public:
	struct FCall
	{
		bool bSuccess = false;
		// Tells which of the two functions made the entry. OnDone leaves Record at its defaults,
		// so checks for a default record hold for entries of both kinds.
		bool bHasRecord = false;
		// Sampled inside the callback itself, since the test body could not tell afterwards which
		// thread ran it.
		bool bOnGameThread = false;
		FGetMatchmakingStatusResponse Record;
	};

	// The two functions cover the two delegate shapes in use: a flag alone, or a flag with a
	// status record.
	void OnDone(bool bSuccess) { Calls.Add(FCall{bSuccess, false, IsInGameThread(), {}}); }
	void OnRecord(bool bSuccess, FGetMatchmakingStatusResponse MatchmakingStatus) { Calls.Add(FCall{bSuccess, true, IsInGameThread(), MatchmakingStatus}); }

	TArray<FCall> Calls;
};

IMPLEMENT_QLX_CLASS(UMatchmakingTestListener, TEXT("/Script/QLXTests"), CLASS_None, nullptr)
{
	// Delegates find these functions by name, so the names here must match the strings passed to
	// Bound, and the parameter names follow the order of the C++ signature.
	QLX_FUNCTION(OnDone, FUNC_Public, {TEXT("bSuccess")});
	QLX_FUNCTION(OnRecord, FUNC_Public, {TEXT("bSuccess"), TEXT("MatchmakingStatus")});
}

// Lets a test choose the verb given to SendRequest while keeping the path and response handler of
// an accept; the public AcceptMatch takes no verb.
struct FMatchmakingEngineSubSystemTestAccess
{
	template <typename RequestType>
	static bool SendAccept(UMatchmakingEngineSubSystem& Subsystem, const RequestType& Record, const FString& Verb, FOnMatchAcceptedDelegate Callback)
	{
		return Subsystem.SendRequest(Record, Verb, Subsystem.AcceptMatchPath, &UMatchmakingEngineSubSystem::HandleAcceptMatchResponse, Callback);
	}
};

namespace
{
	// Shared by the writes and removals below, so that the key set for one subsystem is the same
	// key that is cleared after it.
	const TCHAR* const Section = TEXT("/Script/QLX.MatchmakingEngineSubSystem");

	// A subsystem initialised against BaseUrl, outside the engine's collection.
	class FScopedSubsystem
	{
	public:
		// The setting has to be in place before Initialize, which is where the subsystem takes its
		// base URL. An empty BaseUrl removes the key instead, which leaves the subsystem to use
		// its built-in URL.
		explicit FScopedSubsystem(const FString& BaseUrl)
		{
			if (BaseUrl.IsEmpty())
				GConfig->RemoveKey(Section, TEXT("BaseUrl"), GEngineIni);
			else
				GConfig->SetString(Section, TEXT("BaseUrl"), *BaseUrl, GEngineIni);
			Subsystem = NewObject<UMatchmakingEngineSubSystem>();
			// Rooted because this class is not a UObject: the garbage collector cannot see the raw
			// pointer held here and could otherwise collect the subsystem.
			Subsystem->AddToRoot();
			Subsystem->Initialize(Collection);
			// Cleared at once so the URL of this server does not reach a subsystem made later. The
			// one just initialised keeps the value it has read.
			GConfig->RemoveKey(Section, TEXT("BaseUrl"), GEngineIni);
		}
		~FScopedSubsystem()
		{
			// Waits up to 20 seconds for outstanding requests before letting the subsystem go, so
			// that their callbacks do not run during a later test.
			FHttpModule::Get().Flush(20.0);
			// Null when a test has already destroyed the subsystem itself and cleared the pointer.
			if (Subsystem)
			{
				Subsystem->RemoveFromRoot();
				Subsystem->MarkPendingKill();
			}
		}
		UMatchmakingEngineSubSystem* operator->() const { return Subsystem; }
		UMatchmakingEngineSubSystem& operator*() const { return *Subsystem; }

		UMatchmakingEngineSubSystem* Subsystem = nullptr;
		FSubsystemCollection<UEngineSubsystem> Collection;
	};

	// GoogleTest builds a new fixture object for each test, so a stored token, recorded calls and
	// server requests do not carry over from one test to the next.
	class MatchmakingTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Listener = NewObject<UMatchmakingTestListener>();
			Listener->AddToRoot();
			// The server is a member and so already exists here, which gives ServiceUrl an origin
			// to build on.
			Subsystem = std::make_unique<FScopedSubsystem>(ServiceUrl());
		}
		void TearDown() override
		{
			// The subsystem goes first because its destructor flushes requests whose delegates
			// still point at Listener. Releasing the listener earlier would let those callbacks
			// reach an object marked for destruction.
			Subsystem.reset();
			Listener->RemoveFromRoot();
			Listener->MarkPendingKill();
		}

		// Operation paths are appended to this base, so "login" is requested as "/prod/login".
		FString ServiceUrl() const { return FString(Server.Origin()) + TEXT("/prod/"); }

		// Works for any of the dynamic delegate types, but the named function must have the
		// parameters of DelegateType: "OnDone" for a flag alone, "OnRecord" for a flag and a
		// record.
		template <typename DelegateType>
		DelegateType Bound(const TCHAR* Function)
		{
			DelegateType Delegate;
			Delegate.BindUFunction(Listener, FName(Function));
			return Delegate;
		}
		FOnLoginDelegate OnLogin() { return Bound<FOnLoginDelegate>(TEXT("OnDone")); }
		FOnMatchAcceptedDelegate OnAccept() { return Bound<FOnMatchAcceptedDelegate>(TEXT("OnDone")); }

		// Runs the game thread until every request has completed.
		void Finish() { ASSERT_TRUE(FHttpModule::Get().Flush(20.0)) << "a request did not complete"; }

		// Logs in with a reply of Status and Body; the callback's flag.
		bool LoginWithReply(int Status, const std::string& Body)
		{
			Server.Reply(Status, Body);
			// Counting from the current total lets a test call this repeatedly without clearing
			// the listener.
			const int32 Before = Listener->Calls.Num();
			EXPECT_TRUE((*Subsystem)->Login(FMatchmakingLoginRequest{TEXT("session")}, OnLogin()));
			Finish();
			EXPECT_EQ(Listener->Calls.Num(), Before + 1);
			// The count is tested again because EXPECT_EQ does not stop the function; without it,
			// Last() could run on an empty array. A missing callback therefore gives false.
			return Listener->Calls.Num() > Before && Listener->Calls.Last().bSuccess;
		}

		// The Authorization header of the next request; "<none>" when absent.
		std::string NextAuthorization()
		{
			// Observes the stored token from outside by sending an accept request and reading its
			// header. This replaces the server's reply with "{}", so a caller that needs another
			// reply must set it again.
			Server.Reply(200, "{}");
			// The unbound delegate keeps this probe out of Listener->Calls, so counts taken by the
			// tests stay correct.
			EXPECT_TRUE((*Subsystem)->AcceptMatch(FAcceptMatchRequest{TEXT("t")}, FOnMatchAcceptedDelegate()));
			Finish();
			// Finish has drained the module, so the last recorded request is the probe just sent,
			// provided the caller left nothing in flight.
			const FRecordedRequest Seen = Server.Requests().back();
			// A marker text keeps a missing header apart from one that is present but empty.
			return Seen.HasHeader("Authorization") ? Seen.Header("Authorization") : "<none>";
		}

		FLoopbackHttpServer Server;
		UMatchmakingTestListener* Listener = nullptr;
		std::unique_ptr<FScopedSubsystem> Subsystem;
	};
}

// Each operation's verb, path, headers and payload.
TEST_F(MatchmakingTest, EachOperationSendsItsRequestShape)
{
	// The first star opens the unique_ptr and the second calls FScopedSubsystem's operator*,
	// giving the subsystem itself.
	auto& S = **Subsystem;
	// Lambdas hold back each send until the loop reaches its row. A POST carries the record as a
	// JSON body and a GET carries it as a query with no body. An empty ticket is still sent, as
	// "ticketId=" or as an empty JSON string, and StartMatchmaking sends an empty ticketId
	// although its caller passes none.
	const struct
	{
		const char* Name;
		std::function<bool()> Send;
		const char* Method;
		const char* Target;
		const char* Body;
	} Rows[] = {
		{"Login", [&] { return S.Login(FMatchmakingLoginRequest{TEXT("abc")}, OnLogin()); }, "POST", "/prod/login", "{\"sessionId\":\"abc\"}"},
		{"StartMatchmaking", [&] { return S.StartMatchmaking(Bound<FOnStartMatchmakingDelegate>(TEXT("OnRecord"))); }, "POST",
			"/prod/matchmaking/start", "{\"ticketId\":\"\"}"},
		{"GetMatchmakingStatus",
			[&] { return S.GetMatchmakingStatus(FGetMatchmakingStatusRequest{TEXT("t-1")}, Bound<FOnGetMatchMakingStatusDelegate>(TEXT("OnRecord"))); },
			"GET", "/prod/matchmaking/status?ticketId=t-1", ""},
		{"GetMatchmakingStatus, empty ticket",
			[&] { return S.GetMatchmakingStatus(FGetMatchmakingStatusRequest{}, Bound<FOnGetMatchMakingStatusDelegate>(TEXT("OnRecord"))); }, "GET",
			"/prod/matchmaking/status?ticketId=", ""},
		{"AcceptMatch", [&] { return S.AcceptMatch(FAcceptMatchRequest{TEXT("t-2")}, OnAccept()); }, "POST", "/prod/matchmaking/accept",
			"{\"ticketId\":\"t-2\"}"},
		{"AcceptMatch, empty ticket", [&] { return S.AcceptMatch(FAcceptMatchRequest{}, OnAccept()); }, "POST", "/prod/matchmaking/accept",
			"{\"ticketId\":\"\"}"},
		{"RejectMatch", [&] { return S.RejectMatch(FRejectMatchRequest{TEXT("t-3")}, Bound<FOnMatchRejectedDelegate>(TEXT("OnDone"))); }, "POST",
			"/prod/matchmaking/reject", "{\"ticketId\":\"t-3\"}"},
		{"CancelMatchmaking",
			[&] { return S.CancelMatchmaking(FCancelMatchmakingRequest{TEXT("t \"4\"")}, Bound<FOnMatchmakingCancelledDelegate>(TEXT("OnDone"))); },
			"POST", "/prod/matchmaking/cancel", "{\"ticketId\":\"t \\\"4\\\"\"}"},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		const int32 CallsBefore = Listener->Calls.Num();
		ASSERT_TRUE(Row.Send());
		// Finishing inside the loop keeps one request in flight at a time, so the last one
		// recorded belongs to this row.
		Finish();
		const FRecordedRequest Seen = Server.Requests().back();
		EXPECT_EQ(Seen.Method, Row.Method);
		EXPECT_EQ(Seen.Target, Row.Target);
		EXPECT_EQ(Seen.Body, Row.Body) << "condensed JSON: no spaces, no line breaks";
		EXPECT_EQ(Seen.Header("Content-Type"), "application/json");
		// Login is the first row, so the rows after it also rely on the server's default reply
		// carrying no token.
		EXPECT_FALSE(Seen.HasHeader("Authorization")) << "no token before a login";
		ASSERT_EQ(Listener->Calls.Num(), CallsBefore + 1);
		EXPECT_TRUE(Listener->Calls.Last().bOnGameThread);
	}
}

// Content calls the operations by name, as Blueprint does.
TEST_F(MatchmakingTest, OperationsCalledThroughReflectionSendAndCallBack)
{
	// One reply answers both requests. Login succeeds on it too, because a JSON object without a
	// token member still counts as a successful login.
	Server.Reply(200, "{\"ticketId\":\"r-1\",\"status\":\"QUEUED\"}");
	bool bSent = false;
	ASSERT_TRUE(QLX::CallFunctionByName<bool>(Subsystem->Subsystem, FName(TEXT("GetMatchmakingStatus")), &bSent, FGetMatchmakingStatusRequest{TEXT("r-1")},
		Bound<FOnGetMatchMakingStatusDelegate>(TEXT("OnRecord"))));
	EXPECT_TRUE(bSent);
	// Reset so that the true left by the first call cannot pass for the result of the second. The
	// call's own result and the operation's return value are checked separately.
	bSent = false;
	ASSERT_TRUE(QLX::CallFunctionByName<bool>(Subsystem->Subsystem, FName(TEXT("Login")), &bSent, FMatchmakingLoginRequest{TEXT("by-name")}, OnLogin()));
	EXPECT_TRUE(bSent);
	Finish();
	// Both requests are in flight at once: the server may see them in either order.
	std::vector<FRecordedRequest> Seen = Server.Requests();
	ASSERT_EQ(Seen.size(), 2u);
	// Sorting by target gives a fixed order: "/prod/login" comes before "/prod/matchmaking/..."
	// because 'l' sorts before 'm'.
	std::sort(Seen.begin(), Seen.end(), [](const FRecordedRequest& A, const FRecordedRequest& B) { return A.Target < B.Target; });
	EXPECT_EQ(Seen[0].Target, "/prod/login");
	EXPECT_EQ(Seen[0].Body, "{\"sessionId\":\"by-name\"}");
	EXPECT_EQ(Seen[1].Target, "/prod/matchmaking/status?ticketId=r-1");
	ASSERT_EQ(Listener->Calls.Num(), 2);
	for (const auto& Call : Listener->Calls)
	{
		EXPECT_TRUE(Call.bSuccess);
		// Callbacks may also come in either order, so the record is checked on whichever entry has
		// one.
		if (Call.bHasRecord)
		{
			EXPECT_EQ(Call.Record.TicketId, TEXT("r-1"));
			EXPECT_EQ(Call.Record.Status, EMatchmakingStatus::QUEUED);
		}
	}
}

TEST_F(MatchmakingTest, QueryValuesArePercentEncodedAsQueryComponents)
{
	// Every reserved character, a space, a percent sign, non-ASCII text; unreserved ones pass.
	const FString Ticket = FString(TEXT(":/?#[]@!$&'()*+,;= %")) + TEXT("\u00e9\u20ac") + FString(std::string("\xF0\x9F\x98\x80")) + TEXT("-._~AZaz09");
	ASSERT_TRUE((*Subsystem)->GetMatchmakingStatus(FGetMatchmakingStatusRequest{Ticket}, Bound<FOnGetMatchMakingStatusDelegate>(TEXT("OnRecord"))));
	Finish();
	const FRecordedRequest Seen = Server.Requests().back();
	// Each UTF-8 byte is escaped on its own with upper-case hex digits: U+00E9 becomes %C3%A9,
	// U+20AC becomes %E2%82%AC, and the four-byte character becomes four escapes. A space becomes
	// %20, not a plus sign.
	EXPECT_EQ(Seen.Target,
		"/prod/matchmaking/status?ticketId="
		"%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%20%25"
		"%C3%A9%E2%82%AC%F0%9F%98%80"
		"-._~AZaz09");
	EXPECT_EQ(UMatchmakingEngineSubSystem::EncodeQueryComponent(TEXT("")), TEXT(""));
}

TEST_F(MatchmakingTest, TheVerbIsComparedWithoutCaseAndSentAsGiven)
{
	// This server hands back the request line as text, which shows the letter case of the verb as
	// it was sent.
	QLXTest::FRawHttpServer Raw;
	// Hides the fixture's member of the same name. Being declared after Raw, it is destroyed
	// first, so its final flush runs while the server still exists.
	FScopedSubsystem Subsystem(FString(Raw.Origin()) + TEXT("/prod/"));
	FOutputDeviceCapture Log;
	// "post" takes the POST route, with the ticket in the body, while "Get" below takes the GET
	// route, with the ticket in the query and an empty body. Finishing after each send fixes the
	// order in which the server records them.
	ASSERT_TRUE(FMatchmakingEngineSubSystemTestAccess::SendAccept(*Subsystem, FAcceptMatchRequest{TEXT("x")}, TEXT("post"), OnAccept()));
	Finish();
	ASSERT_TRUE(FMatchmakingEngineSubSystemTestAccess::SendAccept(*Subsystem, FAcceptMatchRequest{TEXT("y")}, TEXT("Get"), OnAccept()));
	Finish();
	for (const TCHAR* Verb : {TEXT("PUT"), TEXT("DELETE"), TEXT("")})
	{
		// Emptied for each verb so that every refusal has to log its own message.
		Log.Clear();
		EXPECT_FALSE(FMatchmakingEngineSubSystemTestAccess::SendAccept(*Subsystem, FAcceptMatchRequest{TEXT("z")}, Verb, OnAccept()));
		EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("unhandled HTTP verb")));
	}
	Finish();
	// Nothing signals that a request was not sent, so the test allows a short time for a stray one
	// to arrive before it counts.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	FHttpModule::Get().Flush(1.0);

	const auto Seen = Raw.Requests();
	ASSERT_EQ(Seen.size(), 2u) << "refused verbs send nothing";
	EXPECT_EQ(Seen[0].first, "post /prod/matchmaking/accept HTTP/1.1");
	EXPECT_EQ(Seen[0].second, "{\"ticketId\":\"x\"}");
	EXPECT_EQ(Seen[1].first, "Get /prod/matchmaking/accept?ticketId=y HTTP/1.1");
	EXPECT_EQ(Seen[1].second, "");
	ASSERT_EQ(Listener->Calls.Num(), 2) << "and never call back";
	EXPECT_TRUE(Listener->Calls[0].bSuccess);
}

TEST_F(MatchmakingTest, LoginRepliesSetOrKeepTheToken)
{
	// Three outcomes are covered. A JSON object with a usable token replaces the old one, and its
	// member name matches in any case. An object whose token is missing, not text or holds a
	// control character clears the old one, yet the login succeeds. A body that is not a JSON
	// object, or a failing status, keeps it. Success still holds at 298 and ends by 299.
	const struct
	{
		const char* Name;
		int Status;
		const char* Body;
		bool bSuccess;
		const char* Authorization;  // of the next request; the earlier token was "earlier"
	} Rows[] = {
		{"token", 200, "{\"Token\":\"abc.DEF-123\"}", true, "Bearer abc.DEF-123"},
		{"lower-case member", 200, "{\"token\":\"lower\"}", true, "Bearer lower"},
		{"upper-case member", 201, "{\"TOKEN\":\"upper\"}", true, "Bearer upper"},
		{"one character", 200, "{\"Token\":\"q\"}", true, "Bearer q"},
		{"no token member", 200, "{\"other\":1}", true, "<none>"},
		{"token not text", 200, "{\"Token\":{\"a\":1}}", true, "<none>"},
		{"token with a line break", 200, "{\"Token\":\"a\\r\\nX-Evil: 1\"}", true, "<none>"},
		{"token with a control character", 200, "{\"Token\":\"a\\u0001b\"}", true, "<none>"},
		{"token with DEL", 200, "{\"Token\":\"a\\u007fb\"}", true, "<none>"},
		{"not JSON", 200, "<html>nope</html>", true, "Bearer earlier"},
		{"empty body", 204, "", true, "Bearer earlier"},
		{"a JSON array", 200, "[{\"Token\":\"x\"}]", true, "Bearer earlier"},
		{"status 298", 298, "{\"Token\":\"new\"}", true, "Bearer new"},
		{"status below 200", 199, "{\"Token\":\"low\"}", false, "Bearer earlier"},
		{"status 299", 299, "{\"Token\":\"new\"}", false, "Bearer earlier"},
		{"status 401", 401, "{\"Token\":\"new\"}", false, "Bearer earlier"},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		if (Row.Status == 199) continue;  // a final status below 200 cannot travel over HTTP/1.1
		ASSERT_TRUE(LoginWithReply(200, "{\"Token\":\"earlier\"}"));
		ASSERT_EQ(NextAuthorization(), "Bearer earlier");
		// Capture starts after the setup login, so it covers only this row's login and the probe
		// that follows.
		FOutputDeviceCapture Log;
		EXPECT_EQ(LoginWithReply(Row.Status, Row.Body), Row.bSuccess);
		EXPECT_EQ(NextAuthorization(), Row.Authorization);
		if (!Row.bSuccess)
		{
			EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")),
				*FString::Printf(TEXT("failed to login. status code: %d. message %s"), Row.Status, *FString(std::string(Row.Body)))));
		}
		// No row's body contains this word, so finding it in the log could only mean that the
		// stored token was written there.
		EXPECT_FALSE(Log.Contains(TEXT("earlier"))) << "the token is never logged";
		EXPECT_FALSE(Log.Contains(TEXT("Bearer")));
	}
}

TEST_F(MatchmakingTest, AnUnboundCallbackStillStoresTheToken)
{
	Server.Reply(200, "{\"Token\":\"quiet\"}");
	// Storing the token must not depend on anyone listening. The count stays at zero because the
	// probe in NextAuthorization is unbound as well.
	EXPECT_TRUE((*Subsystem)->Login(FMatchmakingLoginRequest{TEXT("s")}, FOnLoginDelegate()));
	Finish();
	EXPECT_EQ(NextAuthorization(), "Bearer quiet");
	EXPECT_EQ(Listener->Calls.Num(), 0);
}

namespace
{
	struct FStatusRow
	{
		const char* Name;
		int Status;
		const char* Body;
		// Reflects whether the body could be read into a record, not the HTTP status: a 500 reply
		// with a JSON object succeeds, while a 200 reply with an empty body fails.
		bool bSuccess;
		const TCHAR* TicketId;
		EMatchmakingStatus Value;
		const TCHAR* IpAddress;
		int32 Port;
	};

	// A null or absent member leaves its default and is no error, while a value that does not fit
	// fails the reply. Members already read survive that failure, as the "kept" ticket shows
	// beside an unknown status. The port limit is that of int32: 2147483647 is accepted and
	// 2147483648 is not.
	const FStatusRow StatusRows[] = {
		{"full record", 200, "{\"ticketId\":\"t-9\",\"status\":\"REQUIRES_ACCEPTANCE\",\"ipAddress\":\"10.0.0.5\",\"port\":7777}", true, TEXT("t-9"),
			EMatchmakingStatus::REQUIRES_ACCEPTANCE, TEXT("10.0.0.5"), 7777},
		{"member names in any case", 200, "{\"TicketId\":\"a\",\"STATUS\":\"COMPLETED\",\"IPADDRESS\":\"h\",\"Port\":1}", true, TEXT("a"),
			EMatchmakingStatus::COMPLETED, TEXT("h"), 1},
		{"error status, no known members", 500, "{\"message\":\"boom\"}", true, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"nulls leave defaults", 200, "{\"ticketId\":null,\"status\":null,\"port\":null}", true, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"largest port", 200, "{\"port\":2147483647}", true, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 2147483647},
		{"unknown status name", 200, "{\"ticketId\":\"kept\",\"status\":\"WAITING\"}", false, TEXT("kept"), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"the end marker is no status", 200, "{\"status\":\"MatchmakingStatus_Max\"}", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"a number that names no status", 200, "{\"status\":42}", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"port above int32", 200, "{\"port\":2147483648}", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"port not an integer", 200, "{\"port\":1.5}", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"port not a number", 200, "{\"port\":\"eighty\"}", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"empty body", 200, "", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"not an object", 200, "[1,2]", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
		{"not JSON", 502, "<html>bad gateway</html>", false, TEXT(""), EMatchmakingStatus::NONE, TEXT(""), 0},
	};
}

TEST_F(MatchmakingTest, StartAndStatusRepliesFillTheRecord)
{
	auto& S = **Subsystem;
	// Both operations deliver the same record type, so the same rows must give the same results:
	// 14 rows run twice, for 28 exchanges.
	for (const bool bStart : {true, false})
	{
		for (const FStatusRow& Row : StatusRows)
		{
			SCOPED_TRACE(std::string(bStart ? "start: " : "status: ") + Row.Name);
			Server.Reply(Row.Status, Row.Body);
			FOutputDeviceCapture Log;
			// Emptied for each row, so Calls[0] below is this row's callback.
			Listener->Calls.Empty();
			const bool bSent = bStart ? S.StartMatchmaking(Bound<FOnStartMatchmakingDelegate>(TEXT("OnRecord")))
									  : S.GetMatchmakingStatus(FGetMatchmakingStatusRequest{TEXT("t")}, Bound<FOnGetMatchMakingStatusDelegate>(TEXT("OnRecord")));
			ASSERT_TRUE(bSent);
			Finish();
			ASSERT_EQ(Listener->Calls.Num(), 1);
			const UMatchmakingTestListener::FCall& Call = Listener->Calls[0];
			EXPECT_TRUE(Call.bHasRecord);
			EXPECT_EQ(Call.bSuccess, Row.bSuccess);
			EXPECT_EQ(Call.Record.TicketId, Row.TicketId);
			EXPECT_EQ(Call.Record.Status, Row.Value);
			EXPECT_EQ(Call.Record.IpAddress, Row.IpAddress);
			EXPECT_EQ(Call.Record.Port, Row.Port);
			// Comparing the two flags checks both directions: a failed row must log the parse
			// error and a successful one must not.
			EXPECT_EQ(Log.Contains(FName(TEXT("LogTemp")), TEXT("Failed to parse JSON response")), !Row.bSuccess);
		}
	}
}

TEST_F(MatchmakingTest, EveryStatusNameMapsToItsValue)
{
	// The position in this array is the expected enum value, so QUEUED is 5 and TIMED_OUT is 8.
	// Reordering the enum breaks this test even if the names stay the same.
	const TCHAR* const Names[] = {TEXT("NONE"), TEXT("CANCELLED"), TEXT("COMPLETED"), TEXT("FAILED"), TEXT("PLACING"), TEXT("QUEUED"),
		TEXT("REQUIRES_ACCEPTANCE"), TEXT("SEARCHING"), TEXT("TIMED_OUT")};
	for (int32 Value = 0; Value < 9; ++Value)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Names[Value]));
		Server.Reply(200, "{\"status\":\"" + FString(Names[Value]).ToUtf8() + "\"}");
		Listener->Calls.Empty();
		ASSERT_TRUE((*Subsystem)->GetMatchmakingStatus(FGetMatchmakingStatusRequest{TEXT("t")}, Bound<FOnGetMatchMakingStatusDelegate>(TEXT("OnRecord"))));
		Finish();
		ASSERT_EQ(Listener->Calls.Num(), 1);
		// Needed for NONE in particular: an unknown name also leaves the status at NONE, and only
		// the success flag tells the two apart.
		EXPECT_TRUE(Listener->Calls[0].bSuccess);
		EXPECT_EQ(static_cast<int32>(Listener->Calls[0].Record.Status), Value);
	}
}

TEST_F(MatchmakingTest, AcceptRejectAndCancelReportAnyReplyAsSuccess)
{
	auto& S = **Subsystem;
	for (const int Status : {200, 404, 500})
	{
		SCOPED_TRACE(Status);
		// Set once for the three requests below. These operations report that a reply arrived, so
		// neither an error status nor an unreadable body turns the flag to false.
		Server.Reply(Status, "not even JSON");
		Listener->Calls.Empty();
		FOutputDeviceCapture Log;
		ASSERT_TRUE(S.AcceptMatch(FAcceptMatchRequest{TEXT("t")}, OnAccept()));
		ASSERT_TRUE(S.RejectMatch(FRejectMatchRequest{TEXT("t")}, Bound<FOnMatchRejectedDelegate>(TEXT("OnDone"))));
		ASSERT_TRUE(S.CancelMatchmaking(FCancelMatchmakingRequest{TEXT("t")}, Bound<FOnMatchmakingCancelledDelegate>(TEXT("OnDone"))));
		Finish();
		ASSERT_EQ(Listener->Calls.Num(), 3);
		for (const auto& Call : Listener->Calls) EXPECT_TRUE(Call.bSuccess);
		EXPECT_FALSE(Log.Contains(FName(TEXT("LogTemp")), TEXT("")));
	}
}

// Every operation against a port nothing listens on, then a server that never answers.
TEST_F(MatchmakingTest, NoReplyCallsBackWithFailureAndLogsNothing)
{
	// Takes the subsystem as a parameter so that both scenarios can use it. All six requests go
	// out before the caller runs Finish, so they are in flight together.
	const auto SendAll = [this](UMatchmakingEngineSubSystem& S) {
		EXPECT_TRUE(S.Login(FMatchmakingLoginRequest{TEXT("s")}, OnLogin()));
		EXPECT_TRUE(S.StartMatchmaking(Bound<FOnStartMatchmakingDelegate>(TEXT("OnRecord"))));
		EXPECT_TRUE(S.GetMatchmakingStatus(FGetMatchmakingStatusRequest{TEXT("t")}, Bound<FOnGetMatchMakingStatusDelegate>(TEXT("OnRecord"))));
		EXPECT_TRUE(S.AcceptMatch(FAcceptMatchRequest{TEXT("t")}, OnAccept()));
		EXPECT_TRUE(S.RejectMatch(FRejectMatchRequest{TEXT("t")}, Bound<FOnMatchRejectedDelegate>(TEXT("OnDone"))));
		EXPECT_TRUE(S.CancelMatchmaking(FCancelMatchmakingRequest{TEXT("t")}, Bound<FOnMatchmakingCancelledDelegate>(TEXT("OnDone"))));
	};
	// Four of the six entries come from OnDone and hold a default record, and the two status
	// records must be at their defaults as well, so one set of checks fits all.
	const auto ExpectFailures = [this] {
		ASSERT_EQ(Listener->Calls.Num(), 6);
		for (const auto& Call : Listener->Calls)
		{
			EXPECT_FALSE(Call.bSuccess);
			EXPECT_EQ(Call.Record.Status, EMatchmakingStatus::NONE);
			EXPECT_EQ(Call.Record.Port, 0);
		}
	};
	{
		SCOPED_TRACE("closed port");
		// A second subsystem is needed because the fixture's own one points at a server that is
		// listening.
		FScopedSubsystem Closed(FString::Printf(TEXT("http://127.0.0.1:%d/prod/"), QLXTest::ClosedLoopbackPort()));
		FOutputDeviceCapture Log;
		SendAll(*Closed);
		Finish();
		ExpectFailures();
		EXPECT_FALSE(Log.Contains(FName(TEXT("LogTemp")), TEXT("")));
	}
	{
		SCOPED_TRACE("server that hangs");
		// With an activity timeout of one second, the requests fail well within the 20 seconds
		// that Finish allows. UpdateConfigs makes the HTTP module read the changed setting.
		GConfig->SetString(TEXT("HTTP"), TEXT("HttpActivityTimeout"), TEXT("1"), GEngineIni);
		FHttpModule::Get().UpdateConfigs();
		Server.Hang();
		Listener->Calls.Empty();
		FOutputDeviceCapture Log;
		const auto Start = std::chrono::steady_clock::now();
		SendAll(**Subsystem);
		Finish();
		// Put back before the results are checked. The ASSERTs inside Finish return only from
		// Finish, so this line is reached even when a request did not complete.
		GConfig->RemoveKey(TEXT("HTTP"), TEXT("HttpActivityTimeout"), GEngineIni);
		FHttpModule::Get().UpdateConfigs();
		// Ten seconds lies between the one-second timeout and the 20-second flush limit, so
		// passing shows that the timeout ended the requests.
		EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), 10.0);
		ExpectFailures();
		EXPECT_FALSE(Log.Contains(FName(TEXT("LogTemp")), TEXT("")));
	}
}

TEST_F(MatchmakingTest, ASubsystemDestroyedInFlightGetsNoCallback)
{
	// The delay leaves time to destroy the subsystem before the replies arrive.
	Server.SetResponder([](const httplib::Request&, httplib::Response& Response) {
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		Response.set_content("{\"Token\":\"late\"}", "application/json");
	});
	UMatchmakingEngineSubSystem* Doomed = Subsystem->Subsystem;
	ASSERT_TRUE(Doomed->Login(FMatchmakingLoginRequest{TEXT("s")}, OnLogin()));
	ASSERT_TRUE(Doomed->AcceptMatch(FAcceptMatchRequest{TEXT("t")}, OnAccept()));
	// Makes sure both requests have reached the server before the subsystem is destroyed, so the
	// test does not merely drop unsent ones.
	ASSERT_TRUE(Server.WaitForRequests(2, 10.0));
	Doomed->RemoveFromRoot();
	Doomed->MarkPendingKill();
	// Stops the FScopedSubsystem destructor from touching an object that the collection below
	// frees.
	Subsystem->Subsystem = nullptr;
	CollectGarbage();
	// Waits for the late replies so that a callback would have had its chance to run. The listener
	// is still rooted, so a count of zero cannot come from the listener being gone.
	Finish();
	EXPECT_EQ(Listener->Calls.Num(), 0);
}

TEST_F(MatchmakingTest, HttpsToATrustedLocalServer)
{
	FLoopbackHttpServer Tls(FLoopbackHttpServer::EMode::Https);
	Tls.Reply(200, "{\"Token\":\"over-tls\"}");
	// Names the test server's own certificate as the authority, so the client can verify the
	// connection instead of rejecting an unknown issuer.
	GConfig->SetString(TEXT("HTTP"), TEXT("CertificateAuthorityFile"), *FString(Tls.CertificateFile()), GEngineIni);
	FHttpModule::Get().UpdateConfigs();
	{
		// Scoped so that the subsystem is flushed and released before the certificate setting is
		// removed below.
		FScopedSubsystem Secure(FString(Tls.Origin()) + TEXT("/prod/"));
		// An unchanged URL shows that the setting was accepted, since a refused one is replaced by
		// the built-in URL.
		EXPECT_EQ(Secure->GetBaseUrl(), FString(Tls.Origin()) + TEXT("/prod/"));
		EXPECT_TRUE(Secure->Login(FMatchmakingLoginRequest{TEXT("s")}, OnLogin()));
		Finish();
		ASSERT_EQ(Listener->Calls.Num(), 1);
		EXPECT_TRUE(Listener->Calls[0].bSuccess);
		ASSERT_EQ(Tls.Requests().size(), 1u);
		EXPECT_EQ(Tls.Requests()[0].Target, "/prod/login");
		EXPECT_EQ(Tls.Requests()[0].Body, "{\"sessionId\":\"s\"}");
	}
	GConfig->RemoveKey(TEXT("HTTP"), TEXT("CertificateAuthorityFile"), GEngineIni);
	FHttpModule::Get().UpdateConfigs();
}

TEST(MatchmakingBaseUrl, OnlyHttpsOrLoopbackHttpIsAccepted)
{
	// HTTPS may name any host, while plain HTTP is limited to localhost, [::1] and valid 127.x.x.x
	// addresses. The whole host is compared, so "127.0.0.1.example.com" is refused despite how it
	// begins. User information, a query, a space, an empty host and a missing or different scheme
	// are refused too.
	const struct
	{
		const TCHAR* Url;
		bool bAllowed;
	} Rows[] = {
		{TEXT("https://mm.example.com/prod/"), true},
		{TEXT("HTTPS://mm.example.com:8443/prod/"), true},
		{TEXT("http://127.0.0.1:8080/prod/"), true},
		{TEXT("http://127.1.2.3/prod/"), true},
		{TEXT("http://localhost:9/prod/"), true},
		{TEXT("http://[::1]:9/prod/"), true},
		{TEXT("http://mm.example.com/prod/"), false},
		{TEXT("http://127.0.0.1.example.com/prod/"), false},
		{TEXT("http://localhost.example.com/prod/"), false},
		{TEXT("http://127.0.0.256/prod/"), false},
		{TEXT("http://10.0.0.1/prod/"), false},
		{TEXT("http://[::2]/prod/"), false},
		{TEXT("http://user@127.0.0.1/prod/"), false},
		{TEXT("https://user:pw@mm.example.com/prod/"), false},
		{TEXT("https:///prod/"), false},
		{TEXT("https://mm.example.com/prod/?x=1"), false},
		{TEXT("https://mm.example.com/pr od/"), false},
		{TEXT("ftp://mm.example.com/prod/"), false},
		{TEXT("mm.example.com/prod/"), false},
		{TEXT(""), false},
	};
	for (const auto& Row : Rows)
		EXPECT_EQ(UMatchmakingEngineSubSystem::IsAllowedBaseUrl(Row.Url), Row.bAllowed) << TCHAR_TO_UTF8(Row.Url);
}

TEST(MatchmakingBaseUrl, TheSettingOrTheBuiltInUrl)
{
	const FString BuiltIn = UMatchmakingEngineSubSystem::DefaultBaseUrl;
	EXPECT_TRUE(BuiltIn.StartsWith(TEXT("https://"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(BuiltIn.EndsWith(TEXT("/prod/"), ESearchCase::CaseSensitive));
	{
		FScopedSubsystem Unset(TEXT(""));
		EXPECT_EQ(Unset->GetBaseUrl(), BuiltIn);
	}
	{
		// The missing final slash is added, because paths are appended directly: without it,
		// "prod" and "login" would run together as "prodlogin".
		FScopedSubsystem NoSlash(TEXT("http://127.0.0.1:5/prod"));
		EXPECT_EQ(NoSlash->GetBaseUrl(), TEXT("http://127.0.0.1:5/prod/"));
	}
	{
		// Declared before the subsystem because the refusal is logged while the constructor runs
		// Initialize.
		FOutputDeviceCapture Log;
		FScopedSubsystem Refused(TEXT("http://mm.example.com/prod/"));
		// A refused setting falls back to the built-in URL and does not leave the subsystem
		// without one.
		EXPECT_EQ(Refused->GetBaseUrl(), BuiltIn);
		EXPECT_TRUE(Log.Contains(TEXT("BaseUrl refused")));
	}
}

TEST(MatchmakingBaseUrl, AnUninitialisedSubsystemSendsNothing)
{
	// Created without Initialize, so no base URL has been read. Login must report through its
	// return value that nothing was sent.
	UMatchmakingEngineSubSystem* Subsystem = NewObject<UMatchmakingEngineSubSystem>();
	FOutputDeviceCapture Log;
	EXPECT_FALSE(Subsystem->Login(FMatchmakingLoginRequest{TEXT("s")}, FOnLoginDelegate()));
	Subsystem->MarkPendingKill();
}

TEST(MatchmakingReflection, OperationsAreBlueprintCallableWithTheirParameters)
{
	UClass* Class = UMatchmakingEngineSubSystem::StaticClass();
	EXPECT_EQ(Class->GetSuperClass()->GetName(), TEXT("EngineSubsystem"));
	// Blueprint nodes take their pin names from these parameters, so a rename here would break
	// graphs that already use the operation.
	const struct
	{
		const TCHAR* Function;
		std::vector<const TCHAR*> Params;
	} Rows[] = {
		{TEXT("Login"), {TEXT("LoginRequest"), TEXT("OnLogin")}},
		{TEXT("StartMatchmaking"), {TEXT("OnStartMatchmaking")}},
		{TEXT("GetMatchmakingStatus"), {TEXT("StatusRequest"), TEXT("OnGetMatchmakingStatus")}},
		{TEXT("AcceptMatch"), {TEXT("AcceptRequest"), TEXT("OnAcceptMatch")}},
		{TEXT("RejectMatch"), {TEXT("RejectRequest"), TEXT("OnRejectMatch")}},
		{TEXT("CancelMatchmaking"), {TEXT("CancelRequest"), TEXT("OnCancelMatchmaking")}},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Function));
		UFunction* Function = Class->FindFunctionByName(FName(Row.Function));
		ASSERT_NE(Function, nullptr);
		EXPECT_TRUE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable));
		std::vector<FString> Names;
		for (TFieldIterator<FProperty> It(Function); It; ++It) Names.push_back(It->GetName());
		// The return value is listed as a property after the parameters, hence the extra one:
		// Login has two parameters and three names. Stopping here on a mismatch also keeps the
		// index loop below within bounds.
		ASSERT_EQ(Names.size(), Row.Params.size() + 1);
		for (size_t I = 0; I < Row.Params.size(); ++I) EXPECT_EQ(Names[I], Row.Params[I]);
		EXPECT_EQ(Names.back(), TEXT("ReturnValue"));
	}

	UEnum* Enum = StaticEnum<EMatchmakingStatus>();
	ASSERT_NE(Enum, nullptr);
	// Checks the number behind the name, which would shift if a value were inserted earlier in the
	// enum.
	EXPECT_EQ(Enum->GetNameStringByValue(6), TEXT("REQUIRES_ACCEPTANCE"));
	EXPECT_EQ(Enum->GetNameStringByValue(8), TEXT("TIMED_OUT"));
	EXPECT_EQ(sizeof(EMatchmakingStatus), 1u);

	// Wire names follow the converter's rule: first capital lowered, then "ID" as "Id".
	const struct
	{
		UScriptStruct* Struct;
		const TCHAR* Field;
		const TCHAR* Wire;
	} Names[] = {
		{FMatchmakingLoginRequest::StaticStruct(), TEXT("SessionId"), TEXT("sessionId")},
		{FGetMatchmakingStatusRequest::StaticStruct(), TEXT("TicketId"), TEXT("ticketId")},
		{FAcceptMatchRequest::StaticStruct(), TEXT("TicketId"), TEXT("ticketId")},
		{FRejectMatchRequest::StaticStruct(), TEXT("TicketId"), TEXT("ticketId")},
		{FCancelMatchmakingRequest::StaticStruct(), TEXT("TicketId"), TEXT("ticketId")},
		{FGetMatchmakingStatusResponse::StaticStruct(), TEXT("IpAddress"), TEXT("ipAddress")},
	};
	for (const auto& Row : Names)
	{
		ASSERT_NE(Row.Struct->FindPropertyByName(FName(Row.Field)), nullptr) << TCHAR_TO_UTF8(Row.Field);
		// The comparison has to respect case, because "SessionId" and "sessionId" differ in
		// nothing else.
		EXPECT_TRUE(FJsonObjectConverter::StandardizeCase(Row.Field).Equals(Row.Wire, ESearchCase::CaseSensitive));
	}
	// Both steps apply here: "TicketID" first becomes "ticketID" and then "ticketId".
	EXPECT_TRUE(FJsonObjectConverter::StandardizeCase(TEXT("TicketID")).Equals(TEXT("ticketId"), ESearchCase::CaseSensitive));

	UScriptStruct* Record = FGetMatchmakingStatusResponse::StaticStruct();
	std::vector<FString> Fields;
	for (TFieldIterator<FProperty> It(Record); It; ++It) Fields.push_back(It->GetName());
	// Checks the order of the fields as well as their names, so adding, removing or moving one
	// fails the test.
	EXPECT_EQ(Fields, (std::vector<FString>{TEXT("TicketId"), TEXT("Status"), TEXT("IpAddress"), TEXT("Port")}));

	for (UFunction* Signature : {FOnLoginDelegate::GetSignature(), FOnStartMatchmakingDelegate::GetSignature(), FOnGetMatchMakingStatusDelegate::GetSignature(),
			 FOnMatchAcceptedDelegate::GetSignature(), FOnMatchRejectedDelegate::GetSignature(), FOnMatchmakingCancelledDelegate::GetSignature()})
	{
		ASSERT_NE(Signature, nullptr);
		// Only the first parameter is read, which lets delegates with a flag alone and those with
		// an added record share one check.
		TFieldIterator<FProperty> It(Signature);
		ASSERT_TRUE(It);
		EXPECT_EQ(It->GetName(), TEXT("bSuccess")) << Signature->GetName();
	}
}
