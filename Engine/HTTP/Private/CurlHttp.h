#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Templates/Function.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All);

namespace QLX::Http
{
	// Text helpers shared by requests and responses.
	bool IsToken(const FString& Text);
	FString FindHeader(const TArray<FString>& Headers, const FString& Name);
	FString FindURLParameter(const FString& URL, const FString& Name);
	// The URL without its query and fragment, safe to log.
	FString URLForLog(const FString& URL);

	// Requests started and not yet completed on the game thread.
	std::atomic<int32>& RequestsInFlight();
	// Queues Task for the game thread and wakes a waiting Flush.
	void PostToGameThread(TUniqueFunction<void()> Task);
	// Count of tasks posted so far.
	uint64 PostedCount();
	// Waits until more than Seen tasks were posted, or Timeout passes.
	void WaitForPosted(uint64 Seen, std::chrono::microseconds Timeout);
}

class FCurlHttpResponse final : public IHttpResponse
{
public:
	FString GetURL() const override { return URL; }
	FString GetURLParameter(const FString& ParameterName) const override { return QLX::Http::FindURLParameter(URL, ParameterName); }
	FString GetHeader(const FString& HeaderName) const override { return QLX::Http::FindHeader(Headers, HeaderName); }
	TArray<FString> GetAllHeaders() const override { return Headers; }
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	int32 GetContentLength() const override { return Content.Num(); }
	const TArray<uint8>& GetContent() const override { return Content; }
	int32 GetResponseCode() const override { return ResponseCode; }
	FString GetContentAsString() const override;

	FString URL;
	int32 ResponseCode = 0;
	TArray<FString> Headers;
	TArray<uint8> Content;
};

// What the worker needs of a request, copied when it starts.
struct FCurlRequestSettings
{
	std::string URL;
	std::string Verb;
	std::vector<std::string> Headers;  // "Name: Value"
	std::string Body;
	bool bFollowRedirects = false;
	long ConnectTimeoutMs = 0;
	long LowSpeedTimeSeconds = 0;
	long TimeoutMs = 0;
	std::string CertificateAuthorityFile;
};

class FCurlHttpRequest final : public IHttpRequest, public TSharedFromThis<FCurlHttpRequest, ESPMode::ThreadSafe>
{
public:
	FCurlHttpRequest() = default;

	FString GetURL() const override { return URL; }
	FString GetURLParameter(const FString& ParameterName) const override { return QLX::Http::FindURLParameter(URL, ParameterName); }
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	int32 GetContentLength() const override { return Payload.Num(); }
	const TArray<uint8>& GetContent() const override { return Payload; }

	FString GetVerb() const override { return Verb; }
	void SetVerb(const FString& InVerb) override;
	void SetURL(const FString& InURL) override;
	void SetContent(const TArray<uint8>& ContentPayload) override;
	void SetContent(TArray<uint8>&& ContentPayload) override;
	void SetContentAsString(const FString& ContentString) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;
	void SetFollowRedirects(bool bFollow) override;
	void SetTimeout(float InTimeoutSecs) override;
	void ClearTimeout() override { Timeout = 0.f; }
	float GetTimeout() const override { return Timeout; }

	bool ProcessRequest() override;
	void CancelRequest() override;

	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return CompleteDelegate; }
	FHttpRequestProgressDelegate& OnRequestProgress() override { return ProgressDelegate; }

	EHttpRequestStatus::Type GetStatus() const override { return Status; }
	const FHttpResponsePtr GetResponse() const override { return Response; }
	float GetElapsedTime() const override;

	// Game thread, from the worker's tasks.
	void Finish(TSharedPtr<FCurlHttpResponse, ESPMode::ThreadSafe> InResponse, EHttpRequestStatus::Type FinalStatus);
	void NotifyProgress();

	// Written by the worker, read on the game thread.
	std::atomic<int64> BytesSent{0};
	std::atomic<int64> BytesReceived{0};
	std::atomic<bool> bProgressQueued{false};

private:
	struct FHeader
	{
		FString Name;
		FString Value;
	};
	FHeader* FindHeaderEntry(const FString& Name);

	FString Verb = TEXT("GET");
	FString URL;
	TArray<FHeader> Headers;
	TArray<uint8> Payload;
	bool bFollowRedirects = false;
	float Timeout = 0.f;

	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	FHttpResponsePtr Response;
	FHttpRequestCompleteDelegate CompleteDelegate;
	FHttpRequestProgressDelegate ProgressDelegate;
	std::chrono::steady_clock::time_point StartTime;
	std::chrono::steady_clock::time_point EndTime;
};

// One libcurl multi handle driven by one worker thread, started with the
// first request. Each finished transfer becomes a game-thread task.
class FCurlHttpManager
{
public:
	FCurlHttpManager();
	~FCurlHttpManager();
	FCurlHttpManager(const FCurlHttpManager&) = delete;
	FCurlHttpManager& operator=(const FCurlHttpManager&) = delete;

	void Start(TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe> Request, FCurlRequestSettings Settings);
	void Cancel(const FCurlHttpRequest* Request);
	// Ends the worker. With bComplete, transfers still running complete with
	// failure on the game thread; without (at process exit, when the task
	// graph and logs may be gone) they are dropped silently.
	void Stop(bool bComplete = true);

	// One running request with its libcurl handle; worker only.
	struct FTransfer;

private:
	void Run();
	void AddTransfer(std::unique_ptr<FTransfer> Transfer);
	void CompleteTransfer(FTransfer& Transfer, int Result);

	void* Multi = nullptr;  // CURLM*
	std::mutex Mutex;
	std::vector<std::unique_ptr<FTransfer>> Incoming;
	std::vector<const FCurlHttpRequest*> Cancels;
	bool bStopping = false;
	std::thread Worker;
	// Worker only.
	std::vector<std::unique_ptr<FTransfer>> Active;
	std::atomic<bool> bAbort{false};
	std::atomic<bool> bSilent{false};
};
