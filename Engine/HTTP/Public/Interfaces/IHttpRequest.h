#pragma once

#include "Delegates/Delegate.h"
#include "Interfaces/IHttpBase.h"
#include "Templates/SharedPointer.h"

class IHttpRequest;
class IHttpResponse;

using FHttpRequestPtr = TSharedPtr<IHttpRequest, ESPMode::ThreadSafe>;
using FHttpRequestRef = TSharedRef<IHttpRequest, ESPMode::ThreadSafe>;
using FHttpResponsePtr = TSharedPtr<IHttpResponse, ESPMode::ThreadSafe>;

namespace EHttpRequestStatus
{
	enum Type
	{
		NotStarted,
		Processing,
		// Ended without a reply (refused, cancelled, timed out, TLS failure ...).
		Failed,
		// Ended without a reply because no connection could be made.
		Failed_ConnectionError,
		// A reply arrived, whatever its status code.
		Succeeded,
	};

	inline const TCHAR* ToString(Type Status)
	{
		switch (Status)
		{
		case NotStarted: return TEXT("NotStarted");
		case Processing: return TEXT("Processing");
		case Failed: return TEXT("Failed");
		case Failed_ConnectionError: return TEXT("ConnectionError");
		case Succeeded: return TEXT("Succeeded");
		}
		return TEXT("Unknown");
	}
}

// Called once per processed request on the game thread: the request, its
// response (null when no reply arrived) and whether a reply arrived.
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr, FHttpResponsePtr, bool);
// Called on the game thread while a request runs: bytes sent and received so far.
DECLARE_DELEGATE_ThreeParams(FHttpRequestProgressDelegate, FHttpRequestPtr, int32, int32);

// One HTTP request. Set it up, then ProcessRequest; the completion delegate
// runs exactly once on the game thread. Set-up and queries are game thread only.
class IHttpRequest : public IHttpBase
{
public:
	// "GET" until set.
	virtual FString GetVerb() const = 0;
	// Sent exactly as given; it must be an HTTP token (letters, digits, !#$%&'*+-.^_`|~).
	virtual void SetVerb(const FString& Verb) = 0;
	virtual void SetURL(const FString& URL) = 0;
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	virtual void SetContent(TArray<uint8>&& ContentPayload) = 0;
	// The text is sent as UTF-8.
	virtual void SetContentAsString(const FString& ContentString) = 0;
	// Replaces any value of the header. A name that is no HTTP token or a value
	// holding CR, LF or NUL is refused.
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	// Adds to the value, comma-separated.
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) = 0;
	// Redirects are not followed unless asked (at most 10, http and https only).
	virtual void SetFollowRedirects(bool bFollow) = 0;
	// Whole-request limit in seconds; 0 for the module's default.
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	virtual void ClearTimeout() = 0;
	virtual float GetTimeout() const = 0;

	// Starts the request. False when it cannot start (already running, no or
	// unsupported URL, bad verb); the completion still follows, with failure.
	virtual bool ProcessRequest() = 0;
	// Ends a running request; its completion follows with failure.
	virtual void CancelRequest() = 0;

	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	virtual FHttpRequestProgressDelegate& OnRequestProgress() = 0;

	virtual EHttpRequestStatus::Type GetStatus() const = 0;
	virtual const FHttpResponsePtr GetResponse() const = 0;
	// Seconds since ProcessRequest, frozen at completion.
	virtual float GetElapsedTime() const = 0;
};
