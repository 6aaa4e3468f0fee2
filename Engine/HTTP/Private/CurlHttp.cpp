/*
 * Runs HTTP requests on libcurl and reports progress and completion on the game thread.
 * ProcessRequest checks a request and copies its settings, then hands them to the manager, whose
 * single worker thread owns the easy handles and drives the transfers in Run. Start, Cancel and
 * Stop reach that thread through queues and flags behind a mutex and wake it from its poll.
 * Results travel back as tasks that call Finish, which sets the final status and fires the
 * completion delegate. The worker has to be joined before the multi handle is freed.
 */
#include "CurlHttp.h"

#include "HttpModule.h"

#include "Async/Async.h"
#include "HAL/ThreadManager.h"

#include <curl/curl.h>

#include <algorithm>

DEFINE_LOG_CATEGORY(LogHttp);

namespace QLX::Http
{
	// Raised in ProcessRequest and lowered in Finish, so a request counts from its start until its
	// completion runs on the game thread, not just while bytes move.
	std::atomic<int32>& RequestsInFlight()
	{
		static std::atomic<int32> Count{0};
		return Count;
	}

	namespace
	{
		// Guards Posted, which counts the tasks posted so far and never goes down.
		std::mutex PostedMutex;
		std::condition_variable PostedChanged;
		uint64 Posted = 0;
	}

	void PostToGameThread(TUniqueFunction<void()> Task)
	{
		// The task is queued before the count goes up, so a waiter woken by the new count finds
		// the task already there.
		AsyncTask(ENamedThreads::GameThread, MoveTemp(Task));
		{
			std::lock_guard<std::mutex> Lock(PostedMutex);
			++Posted;
		}
		PostedChanged.notify_all();
	}

	uint64 PostedCount()
	{
		std::lock_guard<std::mutex> Lock(PostedMutex);
		return Posted;
	}

	// Take PostedCount first, then look for work, then wait with that number. If a task arrives in
	// between, with Seen at 4 and Posted now 5, the wait returns at once instead of missing it. It
	// also returns when the time is up, without telling which of the two happened.
	void WaitForPosted(uint64 Seen, std::chrono::microseconds Timeout)
	{
		std::unique_lock<std::mutex> Lock(PostedMutex);
		PostedChanged.wait_for(Lock, Timeout, [&] { return Posted > Seen; });
	}

	// Accepts ASCII letters, digits and the listed marks, the token characters of HTTP. Blanks,
	// colons, line breaks and non-ASCII characters fail, and so does empty text.
	bool IsToken(const FString& Text)
	{
		if (Text.IsEmpty()) return false;
		for (const TCHAR C : Text)
		{
			const bool bAlnum = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
			if (!bAlnum && FString(TEXT("!#$%&'*+-.^_`|~")).Find(FString::Chr(C), ESearchCase::CaseSensitive) == INDEX_NONE) return false;
		}
		return true;
	}

	FString FindHeader(const TArray<FString>& Headers, const FString& Name)
	{
		for (const FString& Line : Headers)
		{
			FString Key, Value;
			// The split is at the first colon, so "Date: 10:20" gives "10:20". The first matching
			// line wins, and a missing header looks the same as one with an empty value.
			if (Line.Split(TEXT(":"), &Key, &Value, ESearchCase::CaseSensitive) && Key.TrimStartAndEnd() == Name) return Value.TrimStartAndEnd();
		}
		return FString();
	}

	namespace
	{
		int32 HexValue(TCHAR C)
		{
			if (C >= '0' && C <= '9') return C - '0';
			if (C >= 'a' && C <= 'f') return C - 'a' + 10;
			if (C >= 'A' && C <= 'F') return C - 'A' + 10;
			return -1;
		}

		// Decodes on UTF-8 bytes rather than characters, because one character may be spread over
		// several escapes: "%C3%A9" is two bytes but a single letter. An incomplete or non-hex
		// escape such as "%4" or "%zz" is copied unchanged.
		FString PercentDecode(const FString& Text)
		{
			std::string Bytes;
			const std::string Utf8 = Text.ToUtf8();
			for (size_t I = 0; I < Utf8.size(); ++I)
			{
				const char C = Utf8[I];
				if (C == '+')
					Bytes.push_back(' ');
				else if (C == '%' && I + 2 < Utf8.size() + 0 && HexValue(TCHAR(Utf8[I + 1])) >= 0 && HexValue(TCHAR(Utf8[I + 2])) >= 0)
				{
					// "%41" gives 4 * 16 + 1 = 65, the letter A. The step below skips the two
					// digits, and the loop itself skips the percent sign.
					Bytes.push_back(static_cast<char>(HexValue(TCHAR(Utf8[I + 1])) * 16 + HexValue(TCHAR(Utf8[I + 2]))));
					I += 2;
				}
				else
					Bytes.push_back(C);
			}
			return FString::FromUtf8(Bytes.data(), static_cast<int32>(Bytes.size()));
		}
	}

	FString FindURLParameter(const FString& URL, const FString& Name)
	{
		FString Path, Query;
		if (!URL.Split(TEXT("?"), &Path, &Query, ESearchCase::CaseSensitive)) return FString();
		FString Fragmentless;
		// The fragment is cut off before the pairs are split, or it would end up in the last
		// value.
		if (Query.Split(TEXT("#"), &Fragmentless, nullptr, ESearchCase::CaseSensitive)) Query = Fragmentless;
		TArray<FString> Pairs;
		Query.ParseIntoArray(Pairs, TEXT("&"));
		for (const FString& Pair : Pairs)
		{
			FString Key, Value;
			if (!Pair.Split(TEXT("="), &Key, &Value, ESearchCase::CaseSensitive)) Key = Pair;
			// Decoding comes after the splits, so an escaped separator stays part of its value:
			// "b=x%26y" gives "x&y". A parameter without "=" is found with an empty value.
			if (PercentDecode(Key).Equals(Name, ESearchCase::CaseSensitive)) return PercentDecode(Value);
		}
		return FString();
	}

	// Keeps what stands before the first "?" or "#", so query values and fragments stay out of the
	// log.
	FString URLForLog(const FString& URL)
	{
		int32 End = URL.Len();
		for (int32 I = 0; I < URL.Len(); ++I)
		{
			if (URL[I] == '?' || URL[I] == '#')
			{
				End = I;
				break;
			}
		}
		return URL.Left(End);
	}
}

// ---- Response ----

FString FCurlHttpResponse::GetContentAsString() const
{
	// The bytes are read as UTF-8 whatever character set the response headers name.
	return FString::FromUtf8(reinterpret_cast<const char*>(Content.GetData()), Content.Num());
}

// ---- Request ----

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
	for (const FHeader& Header : Headers)
		if (Header.Name == HeaderName) return Header.Value;
	return FString();
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
	TArray<FString> Result;
	for (const FHeader& Header : Headers) Result.Add(Header.Name + TEXT(": ") + Header.Value);
	return Result;
}

// The pointer goes into the Headers array, so it must not be kept across an added header.
FCurlHttpRequest::FHeader* FCurlHttpRequest::FindHeaderEntry(const FString& Name)
{
	for (FHeader& Header : Headers)
		if (Header.Name == Name) return &Header;
	return nullptr;
}

void FCurlHttpRequest::SetVerb(const FString& InVerb)
{
	// Like the other setters, this does nothing while the request runs, so the getters keep
	// describing what was sent. The verb's form is checked later, in ProcessRequest.
	if (Status == EHttpRequestStatus::Processing) return;
	Verb = InVerb;
}

void FCurlHttpRequest::SetURL(const FString& InURL)
{
	if (Status == EHttpRequestStatus::Processing) return;
	URL = InURL;
}

void FCurlHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	if (Status == EHttpRequestStatus::Processing) return;
	Payload = ContentPayload;
}

void FCurlHttpRequest::SetContent(TArray<uint8>&& ContentPayload)
{
	if (Status == EHttpRequestStatus::Processing) return;
	Payload = MoveTemp(ContentPayload);
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	if (Status == EHttpRequestStatus::Processing) return;
	const std::string Utf8 = ContentString.ToUtf8();
	// The size is in UTF-8 bytes, not characters, and no terminator is stored.
	Payload.SetNum(static_cast<int32>(Utf8.size()));
	if (!Utf8.empty()) std::copy(Utf8.begin(), Utf8.end(), reinterpret_cast<char*>(Payload.GetData()));
}

namespace
{
	// A line break would end the header line early and start another one. A zero character would
	// cut the value short when it is passed on as a C string.
	bool IsHeaderValueSafe(const FString& Value)
	{
		for (const TCHAR C : Value)
			if (C == '\r' || C == '\n' || C == 0) return false;
		return true;
	}
}

void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	if (Status == EHttpRequestStatus::Processing) return;
	// Neither the name nor the value is logged: either may carry a secret.
	if (!QLX::Http::IsToken(HeaderName) || !IsHeaderValueSafe(HeaderValue))
	{
		UE_LOG(LogHttp, Warning, TEXT("SetHeader: refused a header whose name or value is not allowed"));
		return;
	}
	if (FHeader* Existing = FindHeaderEntry(HeaderName))
		Existing->Value = HeaderValue;
	else
		Headers.Add(FHeader{HeaderName, HeaderValue});
}

void FCurlHttpRequest::AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue)
{
	if (Status == EHttpRequestStatus::Processing) return;
	const FHeader* Existing = FindHeaderEntry(HeaderName);
	// The joined text is a new string made before SetHeader changes the entry, and SetHeader
	// checks it as a whole. "a" with "b" appended becomes "a, b"; a missing or empty header simply
	// takes the new value.
	SetHeader(HeaderName, Existing && !Existing->Value.IsEmpty() ? Existing->Value + TEXT(", ") + AdditionalHeaderValue : AdditionalHeaderValue);
}

void FCurlHttpRequest::SetFollowRedirects(bool bFollow)
{
	if (Status == EHttpRequestStatus::Processing) return;
	bFollowRedirects = bFollow;
}

void FCurlHttpRequest::SetTimeout(float InTimeoutSecs)
{
	if (Status == EHttpRequestStatus::Processing) return;
	// Zero and negative values are stored as 0, which makes ProcessRequest use the module's
	// time-out instead.
	Timeout = InTimeoutSecs > 0.f ? InTimeoutSecs : 0.f;
}

// Measured on the steady clock, so changes to the system time don't affect it. The value grows
// while the request runs and stays fixed once Finish has set EndTime.
float FCurlHttpRequest::GetElapsedTime() const
{
	if (Status == EHttpRequestStatus::NotStarted) return 0.f;
	const auto End = Status == EHttpRequestStatus::Processing ? std::chrono::steady_clock::now() : EndTime;
	return std::chrono::duration<float>(End - StartTime).count();
}

namespace
{
	// A positive time is at least 1 ms, since 0 stands for no limit: 0.25 s gives 250, while
	// 0.0004 s would be cut to 0 and becomes 1.
	long ToMilliseconds(float Seconds) { return Seconds > 0.f ? std::max(1L, static_cast<long>(Seconds * 1000.f)) : 0L; }
}

// Starts the request, or starts it again after it has finished. False has two meanings: if the
// request was already running nothing more happens, but a refused URL or verb still leads to a
// failed completion later.
bool FCurlHttpRequest::ProcessRequest()
{
	check(IsInGameThread());
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest: the request is already running"));
		return false;
	}
	// Set before the checks below, because Finish ignores a request that isn't Processing. The
	// in-flight count is raised here for the same reason: Finish lowers it on the refused path
	// too.
	Status = EHttpRequestStatus::Processing;
	Response.Reset();
	BytesSent = 0;
	BytesReceived = 0;
	StartTime = std::chrono::steady_clock::now();
	++QLX::Http::RequestsInFlight();

	FString Problem;
	if (!URL.StartsWith(TEXT("http://")) && !URL.StartsWith(TEXT("https://")))
		Problem = TEXT("the URL is not http or https");
	else if (!QLX::Http::IsToken(Verb))
		Problem = TEXT("the verb is not an HTTP token");
	else
		for (const TCHAR C : URL)
			if (C <= 0x20 || C == 0x7f) Problem = TEXT("the URL holds spaces or control characters");
	if (!Problem.IsEmpty())
	{
		UE_LOG(LogHttp, Warning, TEXT("ProcessRequest: %s (%s)"), *Problem, *QLX::Http::URLForLog(URL));
		// The completion still comes, as for every processed request.
		QLX::Http::PostToGameThread([Self = AsShared()] { Self->Finish(nullptr, EHttpRequestStatus::Failed); });
		return false;
	}

	FHttpModule& Module = FHttpModule::Get();
	// The worker gets its own UTF-8 copy of the settings, so it doesn't read the request's strings
	// while the game thread may use them.
	FCurlRequestSettings Settings;
	Settings.URL = URL.ToUtf8();
	Settings.Verb = Verb.ToUtf8();
	for (const FHeader& Header : Headers)
	{
		// Framing is libcurl's: it computes these from the body.
		if (Header.Name == TEXT("Content-Length") || Header.Name == TEXT("Transfer-Encoding")) continue;
		// libcurl reads "Name:" without a value as an order to remove that header. "Name;" is its
		// notation for sending the header with an empty value.
		Settings.Headers.push_back(Header.Value.IsEmpty() ? Header.Name.ToUtf8() + ";" : Header.Name.ToUtf8() + ": " + Header.Value.ToUtf8());
	}
	// The empty form removes the "Expect: 100-continue" that libcurl may add for larger bodies and
	// then wait on. A value set by the caller is left alone.
	if (!FindHeaderEntry(TEXT("Expect"))) Settings.Headers.push_back("Expect:");
	Settings.Body.assign(reinterpret_cast<const char*>(Payload.GetData()), static_cast<size_t>(Payload.Num()));
	Settings.bFollowRedirects = bFollowRedirects;
	Settings.ConnectTimeoutMs = ToMilliseconds(Module.GetHttpConnectionTimeout());
	// libcurl takes whole seconds here, so the time is rounded: 2.5 becomes 3, and 0.3 is raised
	// to 1 rather than turning into 0, which switches the check off.
	Settings.LowSpeedTimeSeconds = Module.GetHttpActivityTimeout() > 0.f ? std::max(1L, static_cast<long>(Module.GetHttpActivityTimeout() + 0.5f)) : 0L;
	Settings.TimeoutMs = ToMilliseconds(Timeout > 0.f ? Timeout : Module.GetHttpTimeout());
	Settings.CertificateAuthorityFile = Module.GetCertificateAuthorityFile().ToUtf8();
	// The manager holds a shared reference from here on, so the request outlives a caller that
	// drops it.
	Module.GetManager().Start(AsShared(), std::move(Settings));
	return true;
}

// This only asks the worker to stop. The status stays Processing until the completion arrives as
// Failed, and a result the worker has already posted still stands.
void FCurlHttpRequest::CancelRequest()
{
	check(IsInGameThread());
	if (Status != EHttpRequestStatus::Processing) return;
	FHttpModule::Get().GetManager().Cancel(this);
}

void FCurlHttpRequest::Finish(TSharedPtr<FCurlHttpResponse, ESPMode::ThreadSafe> InResponse, EHttpRequestStatus::Type FinalStatus)
{
	check(IsInGameThread());
	// Only the first completion of a run counts, which also keeps the in-flight count from being
	// lowered twice.
	if (Status != EHttpRequestStatus::Processing) return;
	EndTime = std::chrono::steady_clock::now();
	// The status is final and the count lowered before the delegate is called, so the callback
	// sees a finished request and may call ProcessRequest on it again.
	Status = FinalStatus;
	Response = InResponse;
	--QLX::Http::RequestsInFlight();
	const bool bSucceeded = FinalStatus == EHttpRequestStatus::Succeeded;
	// Keeps this request alive through the call even if the caller drops it.
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Self = AsShared();
	CompleteDelegate.ExecuteIfBound(Self, Response, bSucceeded);
}

void FCurlHttpRequest::NotifyProgress()
{
	check(IsInGameThread());
	// Cleared before the counts are read. A change that comes later can then queue a new notice;
	// clearing it afterwards could lose the last update.
	bProgressQueued = false;
	if (Status != EHttpRequestStatus::Processing) return;
	// The counts are 64-bit while the delegate takes int32, so 3,000,000,000 bytes are reported as
	// 2,147,483,647.
	const auto Clamp = [](int64 V) { return static_cast<int32>(std::min<int64>(V, MAX_int32)); };
	const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Self = AsShared();
	ProgressDelegate.ExecuteIfBound(Self, Clamp(BytesSent), Clamp(BytesReceived));
}

// ---- Manager ----

struct FCurlHttpManager::FTransfer
{
	TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Request;
	// Must live as long as the easy handle, which reads the request body straight from here.
	FCurlRequestSettings Settings;
	CURL* Easy = nullptr;
	curl_slist* HeaderList = nullptr;
	// Filled by the worker during the transfer and handed to the game thread only when the
	// transfer succeeds.
	TSharedRef<FCurlHttpResponse, ESPMode::ThreadSafe> Response = MakeShared<FCurlHttpResponse, ESPMode::ThreadSafe>();
	std::string Body;
	// libcurl writes its message here, so the buffer has to outlive the handle's use of it. A zero
	// first byte means there is no message.
	char ErrorBuffer[CURL_ERROR_SIZE] = {};
	// Points to the manager's bAbort. Start sets it before queueing, and OnProgress reads it
	// without a null check.
	std::atomic<bool>* Abort = nullptr;
	// libcurl's low-speed check averages over seconds; this ends a transfer
	// after the activity time-out with no byte either way.
	std::chrono::steady_clock::time_point LastActivity = std::chrono::steady_clock::now();
	// Tells CompleteTransfer that the idle check ended the transfer, which libcurl itself reports
	// as a plain callback abort.
	bool bIdleTimedOut = false;

	FTransfer(TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> InRequest, FCurlRequestSettings InSettings)
		: Request(MoveTemp(InRequest)), Settings(std::move(InSettings))
	{
	}
	// The handle goes first because it still refers to the header list. It must already be out of
	// the multi handle, which Remove in Run sees to.
	~FTransfer()
	{
		if (Easy) curl_easy_cleanup(Easy);
		if (HeaderList) curl_slist_free_all(HeaderList);
	}
};

namespace
{
	// Called by libcurl for each piece of the body. Returning fewer bytes than were offered makes
	// libcurl end the transfer with a write error.
	size_t OnBody(char* Data, size_t Size, size_t Count, void* User)
	{
		std::string& Body = *static_cast<std::string*>(User);
		// Content is counted in int32: a larger body fails the request rather than being cut.
		if (Body.size() + Size * Count > static_cast<size_t>(MAX_int32)) return 0;
		Body.append(Data, Size * Count);
		return Size * Count;
	}

	size_t OnHeaderLine(char* Data, size_t Size, size_t Count, void* User)
	{
		FCurlHttpResponse& Response = *static_cast<FCurlHttpResponse*>(User);
		// The data isn't zero-terminated, so the length has to be given.
		std::string Line(Data, Size * Count);
		while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n')) Line.pop_back();
		// After a redirect or an interim reply libcurl delivers the header lines of each response
		// in turn. Clearing at the status line leaves those of the last one.
		if (Line.rfind("HTTP/", 0) == 0)
			Response.Headers.Empty();  // a new status line: headers of a later reply follow
		else if (Line.find(':') != std::string::npos)
			Response.Headers.Add(FString::FromUtf8(Line.data(), static_cast<int32>(Line.size())));
		return Size * Count;
	}

	// Runs on the worker while libcurl drives the transfer, also when no data moves, which is what
	// lets it see an abort or an idle connection. A nonzero result ends the transfer.
	int OnProgress(void* User, curl_off_t /*DownloadTotal*/, curl_off_t DownloadNow, curl_off_t /*UploadTotal*/, curl_off_t UploadNow)
	{
		FCurlHttpManager::FTransfer& Transfer = *static_cast<FCurlHttpManager::FTransfer*>(User);
		if (Transfer.Abort->load()) return 1;
		FCurlHttpRequest& Request = *Transfer.Request;
		// exchange stores the new count and returns the old one. The two calls are separate
		// statements because joining them with || would skip the second store whenever the first
		// count had changed.
		const bool bChanged = Request.BytesSent.exchange(UploadNow) != UploadNow;
		const bool bChangedDown = Request.BytesReceived.exchange(DownloadNow) != DownloadNow;
		const auto Now = std::chrono::steady_clock::now();
		if (bChanged || bChangedDown)
			Transfer.LastActivity = Now;
		else if (Transfer.Settings.LowSpeedTimeSeconds > 0 && Now - Transfer.LastActivity > std::chrono::seconds(Transfer.Settings.LowSpeedTimeSeconds))
		{
			Transfer.bIdleTimedOut = true;
			return 1;
		}
		// One queued notice at a time; it reads the latest counts when it runs.
		if ((bChanged || bChangedDown) && !Request.bProgressQueued.exchange(true))
		{
			// The task holds its own reference, so the request still exists when the notice runs,
			// even if the transfer is gone by then.
			QLX::Http::PostToGameThread([Self = Transfer.Request] { Self->NotifyProgress(); });
		}
		return 0;
	}

	// Picks out failures to reach the host or proxy, which get their own status. Time-outs are
	// reported as the general failure.
	bool IsConnectionError(CURLcode Code)
	{
		return Code == CURLE_COULDNT_CONNECT || Code == CURLE_COULDNT_RESOLVE_HOST || Code == CURLE_COULDNT_RESOLVE_PROXY;
	}
}

FCurlHttpManager::FCurlHttpManager()
{
	// The static makes the global set-up run once per process, however many managers are made.
	static const CURLcode GlobalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
	(void)GlobalInit;
	Multi = curl_multi_init();
	// Idle connections kept for reuse; libcurl's default shrinks with the number of running transfers.
	curl_multi_setopt(static_cast<CURLM*>(Multi), CURLMOPT_MAXCONNECTS, 64L);
}

FCurlHttpManager::~FCurlHttpManager()
{
	// The worker uses the multi handle, so it has to be joined before the handle is freed. No
	// completions are posted on this path.
	Stop(false);
	if (Multi) curl_multi_cleanup(static_cast<CURLM*>(Multi));
}

void FCurlHttpManager::Start(TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Request, FCurlRequestSettings Settings)
{
	auto Transfer = std::make_unique<FTransfer>(MoveTemp(Request), std::move(Settings));
	Transfer->Abort = &bAbort;
	std::lock_guard<std::mutex> Lock(Mutex);
	if (bStopping)
	{
		// Shutting down: complete at once with failure.
		QLX::Http::PostToGameThread([Self = Transfer->Request] { Self->Finish(nullptr, EHttpRequestStatus::Failed); });
		return;
	}
	Incoming.push_back(std::move(Transfer));
	// The thread is made with the first request, and again with the first one after a Stop, since
	// a joined thread is no longer joinable.
	if (!Worker.joinable()) Worker = std::thread([this] { Run(); });
	// Ends the worker's poll early; otherwise a new request could wait up to 100 ms. libcurl
	// allows this call from another thread.
	curl_multi_wakeup(static_cast<CURLM*>(Multi));
}

void FCurlHttpManager::Cancel(const FCurlHttpRequest* Request)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	if (!Worker.joinable()) return;
	// The pointer is only compared with the active transfers, never followed, so it needs no
	// reference. If the transfer has already ended, nothing matches.
	Cancels.push_back(Request);
	if (Multi) curl_multi_wakeup(static_cast<CURLM*>(Multi));
}

// Ends the worker and its transfers and waits for the thread. With bComplete each of them is
// completed as a failure; without it, no completion is posted for them.
void FCurlHttpManager::Stop(bool bComplete)
{
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		bSilent = !bComplete;
		bStopping = true;
		// Lets OnProgress break off a transfer inside curl_multi_perform, before the worker gets
		// round to reading bStopping.
		bAbort = true;
		if (Multi) curl_multi_wakeup(static_cast<CURLM*>(Multi));
	}
	// Joined with the mutex released: Run takes it in each round, so holding it here would block
	// both threads for good.
	if (Worker.joinable()) Worker.join();
	std::lock_guard<std::mutex> Lock(Mutex);
	for (std::unique_ptr<FTransfer>& Transfer : Incoming)
	{
		if (bSilent) break;
		QLX::Http::PostToGameThread([Self = Transfer->Request] { Self->Finish(nullptr, EHttpRequestStatus::Failed); });
	}
	Incoming.clear();
	Cancels.clear();
	// With the flags back to false, a later Start works again.
	bStopping = false;
	bAbort = false;
	bSilent = false;
}

// Runs on the worker and takes ownership. The transfer either ends up in Active or is completed as
// a failure and freed here.
void FCurlHttpManager::AddTransfer(std::unique_ptr<FTransfer> Transfer)
{
	CURL* Easy = curl_easy_init();
	if (!Easy)
	{
		CompleteTransfer(*Transfer, CURLE_OUT_OF_MEMORY);
		return;
	}
	Transfer->Easy = Easy;
	const FCurlRequestSettings& S = Transfer->Settings;
	curl_easy_setopt(Easy, CURLOPT_URL, S.URL.c_str());
	// The limit applies to the first address, and the next option repeats it for redirects, so a
	// server can't send the client to another protocol.
	curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(Easy, CURLOPT_FOLLOWLOCATION, S.bFollowRedirects ? 1L : 0L);
	curl_easy_setopt(Easy, CURLOPT_MAXREDIRS, 10L);
	curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
	// The value 2 requires the certificate to name the host that was asked for; the option above
	// checks the certificate chain.
	curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
	if (!S.CertificateAuthorityFile.empty()) curl_easy_setopt(Easy, CURLOPT_CAINFO, S.CertificateAuthorityFile.c_str());
	// libcurl may otherwise use signals for name-lookup time-outs, which doesn't work in a program
	// with several threads.
	curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(Easy, CURLOPT_ERRORBUFFER, Transfer->ErrorBuffer);
	if (S.ConnectTimeoutMs > 0) curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, S.ConnectTimeoutMs);
	if (S.LowSpeedTimeSeconds > 0)
	{
		curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
		curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_TIME, S.LowSpeedTimeSeconds);
	}
	if (S.TimeoutMs > 0) curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, S.TimeoutMs);

	// The verb goes out exactly as given; HEAD reads no body.
	const bool bHead = FString(S.Verb.c_str()).Equals(TEXT("HEAD"), ESearchCase::IgnoreCase);
	const bool bGet = FString(S.Verb.c_str()).Equals(TEXT("GET"), ESearchCase::IgnoreCase);
	if (bHead)
		curl_easy_setopt(Easy, CURLOPT_NOBODY, 1L);
	else if (bGet && S.Body.empty())
		curl_easy_setopt(Easy, CURLOPT_HTTPGET, 1L);
	else
	{
		// The size is given explicitly, so a body may contain zero bytes and an empty one is sent
		// with length 0. POSTFIELDS does not copy the data, which therefore stays in Settings.
		curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(S.Body.size()));
		curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, S.Body.data());
	}
	// Replaces just the verb on the request line. How the body is handled was decided by the
	// options above.
	curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, S.Verb.c_str());

	// Each append copies the text and returns the head of the list, which the transfer keeps and
	// frees after the handle.
	for (const std::string& Header : S.Headers) Transfer->HeaderList = curl_slist_append(Transfer->HeaderList, Header.c_str());
	curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, Transfer->HeaderList);

	curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &OnBody);
	curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &Transfer->Body);
	curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
	curl_easy_setopt(Easy, CURLOPT_HEADERDATA, &Transfer->Response.Get());
	curl_easy_setopt(Easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
	curl_easy_setopt(Easy, CURLOPT_XFERINFODATA, Transfer.get());
	// libcurl calls the progress function only with this set to 0. Without it there would be no
	// progress notices, no idle check and no quick abort.
	curl_easy_setopt(Easy, CURLOPT_NOPROGRESS, 0L);
	curl_easy_setopt(Easy, CURLOPT_PRIVATE, Transfer.get());

	if (curl_multi_add_handle(static_cast<CURLM*>(Multi), Easy) != CURLM_OK)
	{
		CompleteTransfer(*Transfer, CURLE_FAILED_INIT);
		return;
	}
	// Restarted here so that time spent in the queue doesn't count as idle.
	Transfer->LastActivity = std::chrono::steady_clock::now();
	// Only the owning pointer moves. The transfer stays at its address, so the pointers given to
	// libcurl above remain valid when Active grows or shrinks.
	Active.push_back(std::move(Transfer));
}

void FCurlHttpManager::CompleteTransfer(FTransfer& Transfer, int Result)
{
	if (bSilent) return;
	const CURLcode Code = static_cast<CURLcode>(Result);
	TSharedPtr<FCurlHttpResponse, ESPMode::ThreadSafe> Response;
	EHttpRequestStatus::Type Status = EHttpRequestStatus::Failed;
	// This means the exchange was carried out, not that the server agreed: a 404 reply also ends
	// as Succeeded, with its code in the response.
	if (Code == CURLE_OK)
	{
		long ResponseCode = 0;
		curl_easy_getinfo(Transfer.Easy, CURLINFO_RESPONSE_CODE, &ResponseCode);
		char* EffectiveURL = nullptr;
		curl_easy_getinfo(Transfer.Easy, CURLINFO_EFFECTIVE_URL, &EffectiveURL);
		Transfer.Response->ResponseCode = static_cast<int32>(ResponseCode);
		// The effective URL is the last one after redirects. libcurl owns that string, so it is
		// copied before the handle is cleaned up.
		Transfer.Response->URL = EffectiveURL ? FString(EffectiveURL) : FString(Transfer.Settings.URL.c_str());
		// OnBody refuses anything beyond MAX_int32 bytes, so the cast can't overflow.
		Transfer.Response->Content.SetNum(static_cast<int32>(Transfer.Body.size()));
		std::copy_n(Transfer.Body.data(), Transfer.Response->Content.Num(), reinterpret_cast<char*>(Transfer.Response->Content.GetData()));
		Response = Transfer.Response;
		Status = EHttpRequestStatus::Succeeded;
	}
	else
	{
		if (IsConnectionError(Code)) Status = EHttpRequestStatus::Failed_ConnectionError;
		// The most specific reason is used: the idle time-out first, then libcurl's own message,
		// then its general text for the code.
		const FString Detail = Transfer.bIdleTimedOut ? FString::Printf(TEXT("nothing transferred for %d seconds"), static_cast<int32>(Transfer.Settings.LowSpeedTimeSeconds))
							   : Transfer.ErrorBuffer[0]  ? FString(Transfer.ErrorBuffer)
														  : FString(curl_easy_strerror(Code));
		UE_LOG(LogHttp, Warning, TEXT("%s %s failed: %s"), *FString(Transfer.Settings.Verb.c_str()),
			*QLX::Http::URLForLog(FString(Transfer.Settings.URL.c_str())), *Detail);
	}
	// On failure Response is still null, so a partly received body is not handed out.
	QLX::Http::PostToGameThread([Self = Transfer.Request, Response, Status] { Self->Finish(Response, Status); });
}

// The worker's loop. Each round takes over queued work, adds and cancels transfers, lets libcurl
// move data, completes what has ended and then sleeps until something happens.
void FCurlHttpManager::Run()
{
	CURLM* MultiHandle = static_cast<CURLM*>(Multi);
	for (;;)
	{
		std::vector<std::unique_ptr<FTransfer>> NewTransfers;
		std::vector<const FCurlHttpRequest*> NewCancels;
		bool bStop = false;
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			// Swapping keeps the lock short, so Start and Cancel don't wait for network work. The
			// stop flag is read under the same lock, so requests queued before the stop are picked
			// up in this round.
			NewTransfers.swap(Incoming);
			NewCancels.swap(Cancels);
			bStop = bStopping;
		}
		// New transfers come before the cancels, so a request started and cancelled within one
		// round is found in Active. They are also added when stopping, and the removal below then
		// completes them.
		for (std::unique_ptr<FTransfer>& Transfer : NewTransfers) AddTransfer(std::move(Transfer));
		const auto Remove = [&](size_t Index, int Result) {
			std::unique_ptr<FTransfer> Transfer = std::move(Active[Index]);
			Active.erase(Active.begin() + static_cast<std::ptrdiff_t>(Index));
			// The handle leaves the multi handle before the transfer is destroyed at the end of
			// this lambda, where its destructor cleans the handle up.
			curl_multi_remove_handle(MultiHandle, Transfer->Easy);
			CompleteTransfer(*Transfer, Result);
		};
		if (bStop)
		{
			while (!Active.empty()) Remove(Active.size() - 1, CURLE_ABORTED_BY_CALLBACK);
			return;
		}
		for (const FCurlHttpRequest* Cancelled : NewCancels)
		{
			for (size_t I = 0; I < Active.size(); ++I)
			{
				if (&Active[I]->Request.Get() == Cancelled)
				{
					Remove(I, CURLE_ABORTED_BY_CALLBACK);
					// Removal has shifted the indices, so the search ends here.
					break;
				}
			}
		}

		int Running = 0;
		// Doesn't block. The body, header and progress callbacks run inside this call, on this
		// thread.
		curl_multi_perform(MultiHandle, &Running);
		int Queued = 0;
		while (CURLMsg* Message = curl_multi_info_read(MultiHandle, &Queued))
		{
			if (Message->msg != CURLMSG_DONE) continue;
			for (size_t I = 0; I < Active.size(); ++I)
			{
				if (Active[I]->Easy == Message->easy_handle)
				{
					// The result is passed by value, because removing the handle makes Message
					// invalid.
					Remove(I, Message->data.result);
					break;
				}
			}
		}
		// Sleeps until a socket is ready, a wakeup comes or 100 ms have passed.
		curl_multi_poll(MultiHandle, nullptr, 0, 100, nullptr);
	}
}
