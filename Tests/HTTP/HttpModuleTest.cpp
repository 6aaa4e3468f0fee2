/*
 * Drives the HTTP module from the game thread against a loopback server and checks both ends: what
 * the server recorded and what the request and its completion delegate report. MakeRequest binds
 * the delegate to a caller-owned FCompletion, ProcessRequest starts the transfer, and Finish
 * flushes the module so that completions are delivered. Assertions on the outcome therefore come
 * after Finish, while those before it pin down what must not have happened yet. The module is one
 * shared instance, so each test drains its own requests, and settings are changed through a scoped
 * object that removes them again.
 */
#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include "HttpModule.h"
#include "Interfaces/IHttpResponse.h"

#include "HAL/ThreadManager.h"
#include "Misc/OutputDeviceCapture.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>

using QLXTest::FLoopbackHttpServer;
using QLXTest::FScopedHttpSettings;
using QLXTest::ToFString;

namespace
{
	// What the completion delegate saw.
	struct FCompletion
	{
		// A count rather than a flag, so that a second completion of the same request shows up as
		// 2.
		int32 Calls = 0;
		int32 CallsOffGameThread = 0;
		bool bSucceeded = false;
		FHttpResponsePtr Response;
	};

	// The lambda keeps a reference to Out, not a copy. Out must stay alive until the request has
	// completed, which is why the tests call Finish before their FCompletion leaves scope.
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> MakeRequest(const FString& Verb, const FString& URL, FCompletion& Out)
	{
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(Verb);
		Request->SetURL(URL);
		Request->OnProcessRequestComplete().BindLambda([&Out](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded) {
			++Out.Calls;
			if (!IsInGameThread()) ++Out.CallsOffGameThread;
			Out.bSucceeded = bSucceeded;
			Out.Response = Response;
		});
		return Request;
	}

	// Runs game-thread tasks until every request has completed.
	void Finish() { ASSERT_TRUE(FHttpModule::Get().Flush(20.0)) << "a request did not complete"; }
}

// Each row is one full exchange, checked first from the client's side and then from the server's
// record. GET goes out without a body, the other verbs with either raw bytes or a string.
TEST(HttpModule, SendsTheVerbHeadersAndBytesAsGivenAndReadsTheReply)
{
	FLoopbackHttpServer Server;
	// The reply body is five bytes but four characters, as the accented letter takes two bytes in
	// UTF-8. Below, the content length must count 5 while the decoded string reads as four
	// characters.
	Server.SetResponder([](const httplib::Request&, httplib::Response& Response) {
		Response.status = 201;
		Response.set_header("X-Reply", "yes");
		Response.set_content(std::string("caf\xC3\xA9", 5), "text/plain");
	});
	// Holds a zero byte and bytes that are not valid UTF-8, so a body treated as text anywhere on
	// the way would arrive changed.
	const TArray<uint8> Bytes = {0, 1, 2, 0xFF, 0x80, 'a'};
	const struct
	{
		const TCHAR* Verb;
		bool bBytes;
	} Rows[] = {{TEXT("PUT"), true}, {TEXT("POST"), false}, {TEXT("PATCH"), true}, {TEXT("DELETE"), false}, {TEXT("GET"), false}};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Verb));
		FCompletion Done;
		auto Request = MakeRequest(Row.Verb, ToFString(Server.Origin()) + TEXT("/path/x?a=1"), Done);
		Request->SetHeader(TEXT("X-Custom"), TEXT("value one"));
		// Appending joins with a comma and a space: "value one" and "two" reach the server as the
		// single header "value one, two".
		Request->AppendToHeader(TEXT("X-Custom"), TEXT("two"));
		if (Row.bBytes)
			Request->SetContent(Bytes);
		else if (FString(Row.Verb) != TEXT("GET"))
			Request->SetContentAsString(TEXT("{\"k\":\"\u00e9\"}"));
		EXPECT_TRUE(Request->ProcessRequest());
		// Checked before Finish on purpose: the status must still be Processing even if the server
		// has already replied, because completion waits for the flush.
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);
		Finish();

		EXPECT_EQ(Done.Calls, 1);
		EXPECT_EQ(Done.CallsOffGameThread, 0);
		ASSERT_TRUE(Done.bSucceeded);
		// ASSERT rather than EXPECT, since the lines below dereference the response.
		ASSERT_TRUE(Done.Response.IsValid());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
		EXPECT_EQ(Done.Response->GetResponseCode(), 201);
		EXPECT_EQ(Done.Response->GetContentAsString(), TEXT("caf\u00e9"));
		EXPECT_EQ(Done.Response->GetContentLength(), 5);
		EXPECT_EQ(Done.Response->GetHeader(TEXT("x-reply")), TEXT("yes"));
		EXPECT_EQ(Done.Response->GetContentType(), TEXT("text/plain"));

		// Requests run one after another here, so the last record belongs to this row.
		const QLXTest::FRecordedRequest Seen = Server.Requests().back();
		EXPECT_EQ(Seen.Method, TCHAR_TO_UTF8(Row.Verb));
		EXPECT_EQ(Seen.Target, "/path/x?a=1");
		EXPECT_EQ(Seen.Header("X-Custom"), "value one, two");
		// The expected bytes start with a zero, so the length 6 is given explicitly. The literal
		// is split before the letter because "\x80a" would be read as one longer hex escape.
		if (Row.bBytes)
			EXPECT_EQ(Seen.Body, std::string("\0\1\2\xFF\x80" "a", 6));
		else if (FString(Row.Verb) != TEXT("GET"))
			EXPECT_EQ(Seen.Body, "{\"k\":\"\xC3\xA9\"}");
		else
			EXPECT_TRUE(Seen.Body.empty());
		EXPECT_FALSE(Seen.HasHeader("Expect")) << "no 100-continue round trip";
	}
}

// Nothing is sent; the parameters are read straight from the URL text. Percent escapes are decoded
// as UTF-8: "a%20b" gives "a b" and the two escapes %C3%A9 give one character. A missing parameter
// answers with an empty string.
TEST(HttpModule, ReadsTheURLAndItsParameters)
{
	auto Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(TEXT("https://h/p?ticketId=a%20b&x=%C3%A9&flag"));
	EXPECT_EQ(Request->GetURLParameter(TEXT("ticketId")), TEXT("a b"));
	EXPECT_EQ(Request->GetURLParameter(TEXT("x")), TEXT("\u00e9"));
	EXPECT_EQ(Request->GetURLParameter(TEXT("missing")), TEXT(""));
	EXPECT_EQ(Request->GetVerb(), TEXT("GET")) << "the default verb";
}

// Headers that cannot be sent as given are dropped one by one, and the request itself still goes
// out and succeeds with the remaining header.
TEST(HttpModule, RefusesUnsafeHeadersWithoutLoggingThem)
{
	FLoopbackHttpServer Server;
	// Capturing starts before the headers are set, so a message counts whether it is written by
	// SetHeader or later by ProcessRequest.
	FOutputDeviceCapture Log;
	FCompletion Done;
	auto Request = MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + TEXT("/"), Done);
	// The line break in the value would end this header and start a second one named X-Evil, so
	// the server is checked for both names.
	Request->SetHeader(TEXT("X-Injected"), TEXT("secret-one\r\nX-Evil: 1"));
	Request->SetHeader(TEXT("Bad Name"), TEXT("secret-two"));
	Request->SetHeader(TEXT("Authorization"), TEXT("Bearer secret-three"));
	EXPECT_TRUE(Request->ProcessRequest());
	Finish();
	ASSERT_TRUE(Done.bSucceeded);
	const QLXTest::FRecordedRequest Seen = Server.Requests().back();
	EXPECT_FALSE(Seen.HasHeader("X-Injected"));
	EXPECT_FALSE(Seen.HasHeader("X-Evil"));
	EXPECT_EQ(Seen.Header("Authorization"), "Bearer secret-three");
	EXPECT_TRUE(Log.Contains(TEXT("refused a header")));
	// All three header values contain this word, including the one that was accepted, so one
	// search proves that none of them was logged.
	EXPECT_FALSE(Log.Contains(TEXT("secret")));
}

// A request that cannot start reports it twice: ProcessRequest returns false at once, and the
// delegate still fires once, later, during the flush. Callers can thus keep their failure handling
// in the delegate alone. The rows cover an empty URL, schemes other than HTTP, verbs that are
// empty or hold a space or line break, and a space in the URL.
TEST(HttpModule, RequestsThatCannotStartStillCompleteOnceWithFailure)
{
	FOutputDeviceCapture Log;
	const struct
	{
		const TCHAR* Verb;
		const TCHAR* URL;
	} Rows[] = {
		{TEXT("GET"), TEXT("")},
		{TEXT("GET"), TEXT("ftp://127.0.0.1/file")},
		{TEXT("GET"), TEXT("file:///etc/passwd")},
		{TEXT("GE T"), TEXT("http://127.0.0.1:1/")},
		{TEXT("GET\r\nX: y"), TEXT("http://127.0.0.1:1/")},
		{TEXT(""), TEXT("http://127.0.0.1:1/")},
		{TEXT("GET"), TEXT("http://127.0.0.1:1/a b")},
	};
	for (const auto& Row : Rows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.URL));
		FCompletion Done;
		auto Request = MakeRequest(Row.Verb, Row.URL, Done);
		EXPECT_FALSE(Request->ProcessRequest());
		EXPECT_EQ(Done.Calls, 0) << "never from inside ProcessRequest";
		Finish();
		EXPECT_EQ(Done.Calls, 1);
		EXPECT_FALSE(Done.bSucceeded);
		EXPECT_FALSE(Done.Response.IsValid());
		// Plain Failed, unlike the Failed_ConnectionError expected when a well-formed request
		// finds nobody listening.
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
	}
}

// The request is well formed, so ProcessRequest returns true and the failure appears only on
// completion, with its own status and no response object.
TEST(HttpModule, AClosedPortFailsAsAConnectionError)
{
	FCompletion Done;
	auto Request = MakeRequest(TEXT("GET"), FString::Printf(TEXT("http://127.0.0.1:%d/"), QLXTest::ClosedLoopbackPort()), Done);
	Request->SetHeader(TEXT("Authorization"), TEXT("Bearer hidden-token"));
	FOutputDeviceCapture Log;
	EXPECT_TRUE(Request->ProcessRequest());
	Finish();
	EXPECT_EQ(Done.Calls, 1);
	EXPECT_FALSE(Done.bSucceeded);
	EXPECT_FALSE(Done.Response.IsValid());
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed_ConnectionError);
	EXPECT_FALSE(Log.Contains(TEXT("hidden-token")));
}

// The server accepts the request and never answers, so only the configured one-second activity
// limit can end it.
TEST(HttpModule, ASilentServerTimesOutUnderTheActivityTimeout)
{
	// Must come before the request is made. The destructor removes the key and makes the module
	// read its settings again, so the short limit does not reach later tests.
	FScopedHttpSettings Settings({{TEXT("HttpActivityTimeout"), TEXT("1")}});
	EXPECT_EQ(FHttpModule::Get().GetHttpActivityTimeout(), 1.f);
	FLoopbackHttpServer Server;
	Server.Hang();
	FCompletion Done;
	auto Request = MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + TEXT("/slow"), Done);
	const auto Start = std::chrono::steady_clock::now();
	EXPECT_TRUE(Request->ProcessRequest());
	Finish();
	const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	EXPECT_EQ(Done.Calls, 1);
	EXPECT_FALSE(Done.bSucceeded);
	// Bounded from both sides: well under the 20 passed to Flush, so the time-out itself ended the
	// request, and over half a second, so it did wait instead of failing at once.
	EXPECT_LT(Seconds, 10.0);
	EXPECT_GT(Request->GetElapsedTime(), 0.5f);
}

// Here the limit is set on the request itself, with the module's settings left alone. The bound of
// 5 leaves ample room above the 0.5 asked for on a slow machine.
TEST(HttpModule, TheRequestTimeoutEndsARequestThatTrickles)
{
	FLoopbackHttpServer Server;
	Server.Hang();
	FCompletion Done;
	auto Request = MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + TEXT("/slow"), Done);
	Request->SetTimeout(0.5f);
	EXPECT_EQ(Request->GetTimeout(), 0.5f);
	EXPECT_TRUE(Request->ProcessRequest());
	Finish();
	EXPECT_FALSE(Done.bSucceeded);
	EXPECT_LT(Request->GetElapsedTime(), 5.f);
}

TEST(HttpModule, CancellingCompletesOnceWithFailure)
{
	FLoopbackHttpServer Server;
	Server.Hang();
	FCompletion Done;
	auto Request = MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + TEXT("/slow"), Done);
	EXPECT_TRUE(Request->ProcessRequest());
	// Waits until the server has the request, so the cancellation hits a transfer in flight and
	// not one that is still being set up.
	ASSERT_TRUE(Server.WaitForRequests(1, 10.0));
	Request->CancelRequest();
	// The second call must change nothing: Calls is still expected to be 1.
	Request->CancelRequest();
	Finish();
	EXPECT_EQ(Done.Calls, 1);
	EXPECT_FALSE(Done.bSucceeded);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
}

// With redirects off, the 302 itself is the result and still counts as success, because bSucceeded
// tells that a reply arrived, not that its code was in the 200 range.
TEST(HttpModule, RedirectsAreFollowedOnlyWhenAsked)
{
	FLoopbackHttpServer Server;
	Server.SetResponder([](const httplib::Request& Request, httplib::Response& Response) {
		if (Request.path == "/from")
		{
			Response.status = 302;
			Response.set_header("Location", "/to");
		}
		else
			Response.set_content("arrived", "text/plain");
	});
	for (const bool bFollow : {false, true})
	{
		FCompletion Done;
		auto Request = MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + TEXT("/from"), Done);
		Request->SetFollowRedirects(bFollow);
		EXPECT_TRUE(Request->ProcessRequest());
		Finish();
		ASSERT_TRUE(Done.bSucceeded);
		EXPECT_EQ(Done.Response->GetResponseCode(), bFollow ? 200 : 302);
		EXPECT_EQ(Done.Response->GetContentAsString(), bFollow ? TEXT("arrived") : TEXT(""));
		// GetURL on the response names the address that finally answered, so it ends in "/to" only
		// when the redirect was followed.
		EXPECT_EQ(Done.Response->GetURL().EndsWith(TEXT("/to")), bFollow);
	}
}

TEST(HttpModule, ProgressArrivesOnTheGameThreadBeforeCompletion)
{
	FLoopbackHttpServer Server;
	// Two mebibytes, 2097152 bytes, large enough that the body is unlikely to arrive in a single
	// piece.
	const std::string Big(2 * 1024 * 1024, 'x');
	Server.Reply(200, Big, "application/octet-stream");
	FCompletion Done;
	auto Request = MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + TEXT("/big"), Done);
	int32 ProgressCalls = 0;
	int32 LastReceived = 0;
	bool bProgressAfterCompletion = false;
	bool bOffGameThread = false;
	// The locals are captured by reference, so they must outlive the Finish call below. The flags
	// accumulate with |= so that one bad call among many is kept.
	Request->OnRequestProgress().BindLambda([&](FHttpRequestPtr, int32, int32 Received) {
		++ProgressCalls;
		bOffGameThread |= !IsInGameThread();
		bProgressAfterCompletion |= Done.Calls > 0;
		EXPECT_GE(Received, LastReceived);
		LastReceived = Received;
	});
	EXPECT_TRUE(Request->ProcessRequest());
	Finish();
	ASSERT_TRUE(Done.bSucceeded);
	EXPECT_EQ(Done.Response->GetContentLength(), static_cast<int32>(Big.size()));
	EXPECT_GT(ProgressCalls, 0);
	EXPECT_FALSE(bOffGameThread);
	EXPECT_FALSE(bProgressAfterCompletion);
	// An upper bound only: the last progress report need not equal the full size, but may not
	// exceed it.
	EXPECT_LE(LastReceived, static_cast<int32>(Big.size()));
}

TEST(HttpModule, ManyRequestsAtOnceEachCompleteWithTheirOwnReply)
{
	FLoopbackHttpServer Server;
	// Echoes the path, so a reply handed to the wrong request is seen as a wrong body.
	Server.SetResponder([](const httplib::Request& Request, httplib::Response& Response) { Response.set_content(Request.path, "text/plain"); });
	constexpr int32 Count = 24;
	// Each delegate refers to its own element, and a plain array never moves its elements while
	// requests are pending.
	FCompletion Done[Count];
	TArray<TSharedRef<IHttpRequest, ESPMode::ThreadSafe>> Requests;
	for (int32 I = 0; I < Count; ++I)
	{
		Requests.Add(MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + FString::Printf(TEXT("/n%d"), I), Done[I]));
		EXPECT_TRUE(Requests.Last()->ProcessRequest());
	}
	// Still all 24, even if some replies have already arrived, since requests leave the count only
	// once the flush completes them.
	EXPECT_EQ(FHttpModule::Get().GetNumRequestsInFlight(), Count);
	Finish();
	for (int32 I = 0; I < Count; ++I)
	{
		EXPECT_EQ(Done[I].Calls, 1);
		ASSERT_TRUE(Done[I].Response.IsValid());
		EXPECT_EQ(Done[I].Response->GetContentAsString(), FString::Printf(TEXT("/n%d"), I));
	}
}

// The only reference held here dies at the end of the statement, so the module has to keep the
// request alive until it has completed.
TEST(HttpModule, AFireAndForgetRequestStillCompletes)
{
	FLoopbackHttpServer Server;
	FCompletion Done;
	MakeRequest(TEXT("POST"), ToFString(Server.Origin()) + TEXT("/x"), Done)->ProcessRequest();
	Finish();
	EXPECT_EQ(Done.Calls, 1);
	EXPECT_TRUE(Done.bSucceeded);
}

// One server, three connections. The first names the server's own certificate as authority and
// succeeds, the second keeps that authority but uses another host name, and the third drops the
// authority.
TEST(HttpModule, HttpsVerifiesThePeer)
{
	FLoopbackHttpServer Server(FLoopbackHttpServer::EMode::Https);
	Server.Reply(200, "{\"ok\":true}");
	const FString URL = ToFString(Server.Origin()) + TEXT("/secure");
	{
		SCOPED_TRACE("trusted");
		FScopedHttpSettings Settings({{TEXT("CertificateAuthorityFile"), ToFString(Server.CertificateFile())}});
		FCompletion Done;
		auto Request = MakeRequest(TEXT("GET"), URL, Done);
		EXPECT_TRUE(Request->ProcessRequest());
		Finish();
		ASSERT_TRUE(Done.bSucceeded);
		EXPECT_EQ(Done.Response->GetResponseCode(), 200);
		EXPECT_EQ(Done.Response->GetContentAsString(), TEXT("{\"ok\":true}"));
	}
	{
		SCOPED_TRACE("host name does not match");
		FScopedHttpSettings Settings({{TEXT("CertificateAuthorityFile"), ToFString(Server.CertificateFile())}});
		FCompletion Done;
		// Same port and certificate as before, but addressed by number instead of by the name in
		// Origin, so the name check alone decides.
		auto Request = MakeRequest(TEXT("GET"), FString::Printf(TEXT("https://127.0.0.1:%d/secure"), Server.Port()), Done);
		EXPECT_TRUE(Request->ProcessRequest());
		Finish();
		EXPECT_FALSE(Done.bSucceeded);
	}
	{
		SCOPED_TRACE("untrusted");
		FCompletion Done;
		auto Request = MakeRequest(TEXT("GET"), URL, Done);
		EXPECT_TRUE(Request->ProcessRequest());
		Finish();
		EXPECT_FALSE(Done.bSucceeded) << "a certificate nobody vouches for is refused";
		// Only the first block's request was recorded; the two refused connections ended before
		// any request was sent.
		EXPECT_EQ(Server.Requests().size(), 1u);
	}
}

// Six requests with a one-second limit would need about six seconds one after another. Finishing
// within 3 shows that their time-outs overlap. Odd indexes use POST with a body, so both kinds of
// request are covered.
TEST(HttpModule, SilentRequestsTimeOutTogether)
{
	FScopedHttpSettings Settings({{TEXT("HttpActivityTimeout"), TEXT("1")}});
	FLoopbackHttpServer Server;
	Server.Hang();
	FCompletion Done[6];
	TArray<TSharedRef<IHttpRequest, ESPMode::ThreadSafe>> Requests;
	const auto Start = std::chrono::steady_clock::now();
	for (int32 I = 0; I < 6; ++I)
	{
		Requests.Add(MakeRequest(I % 2 ? TEXT("POST") : TEXT("GET"), ToFString(Server.Origin()) + TEXT("/slow"), Done[I]));
		if (I % 2) Requests.Last()->SetContentAsString(TEXT("{\"a\":1}"));
		Requests.Last()->ProcessRequest();
	}
	Finish();
	EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), 3.0) << "time-outs run side by side";
	for (const FCompletion& One : Done) EXPECT_FALSE(One.bSucceeded);
}

// Shutdown must not swallow the completion of a request in flight: it is still delivered once, as
// a failure. The module must also be usable afterwards without an explicit restart.
TEST(HttpModule, ShutdownEndsRequestsInFlightAndALaterRequestStillRuns)
{
	FLoopbackHttpServer Server;
	Server.Hang();
	FCompletion Hung;
	auto Request = MakeRequest(TEXT("GET"), ToFString(Server.Origin()) + TEXT("/slow"), Hung);
	EXPECT_TRUE(Request->ProcessRequest());
	ASSERT_TRUE(Server.WaitForRequests(1, 10.0));
	FHttpModule::Get().ShutdownModule();
	Finish();
	EXPECT_EQ(Hung.Calls, 1);
	EXPECT_FALSE(Hung.bSucceeded);

	// A second server is needed, as the first one is still set to leave requests unanswered.
	FLoopbackHttpServer Other;
	FCompletion Later;
	EXPECT_TRUE(MakeRequest(TEXT("GET"), ToFString(Other.Origin()) + TEXT("/"), Later)->ProcessRequest());
	Finish();
	EXPECT_TRUE(Later.bSucceeded);
}
