#pragma once

#include "CoreMinimal.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Subsystems/EngineSubsystem.h"
#include "UObject/Registration.h"

UENUM(BlueprintType)
enum class EMatchmakingStatus : uint8
{
	NONE,
	CANCELLED,
	COMPLETED,
	FAILED,
	PLACING,
	QUEUED,
	REQUIRES_ACCEPTANCE,
	SEARCHING,
	TIMED_OUT,
	MatchmakingStatus_Max,
};
QLX_DECLARE_ENUM(EMatchmakingStatus)

USTRUCT(BlueprintType)
struct FMatchmakingLoginRequest
{
	DECLARE_STRUCT_BODY(FMatchmakingLoginRequest)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString SessionId;
};

USTRUCT(BlueprintType)
struct FGetMatchmakingStatusRequest
{
	DECLARE_STRUCT_BODY(FGetMatchmakingStatusRequest)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString TicketId;
};

USTRUCT(BlueprintType)
struct FAcceptMatchRequest
{
	DECLARE_STRUCT_BODY(FAcceptMatchRequest)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString TicketId;
};

USTRUCT(BlueprintType)
struct FRejectMatchRequest
{
	DECLARE_STRUCT_BODY(FRejectMatchRequest)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString TicketId;
};

USTRUCT(BlueprintType)
struct FCancelMatchmakingRequest
{
	DECLARE_STRUCT_BODY(FCancelMatchmakingRequest)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString TicketId;
};

// A ticket as the service reports it.
USTRUCT(BlueprintType)
struct FGetMatchmakingStatusResponse
{
	DECLARE_STRUCT_BODY(FGetMatchmakingStatusResponse)

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString TicketId;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	EMatchmakingStatus Status = EMatchmakingStatus::NONE;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString IpAddress;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 Port = 0;
};

DECLARE_DYNAMIC_DELEGATE_OneParam(FOnLoginDelegate, bool, bSuccess);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FOnStartMatchmakingDelegate, bool, bSuccess, FGetMatchmakingStatusResponse, MatchmakingStatus);
DECLARE_DYNAMIC_DELEGATE_TwoParams(FOnGetMatchMakingStatusDelegate, bool, bSuccess, FGetMatchmakingStatusResponse, MatchmakingStatus);
DECLARE_DYNAMIC_DELEGATE_OneParam(FOnMatchAcceptedDelegate, bool, bSuccess);
DECLARE_DYNAMIC_DELEGATE_OneParam(FOnMatchRejectedDelegate, bool, bSuccess);
DECLARE_DYNAMIC_DELEGATE_OneParam(FOnMatchmakingCancelledDelegate, bool, bSuccess);

// Client of the matchmaking web service (JSON over HTTPS). The base URL is
// BaseUrl in section [/Script/QLX.MatchmakingEngineSubSystem] of the engine
// ini; plain http is accepted only for a loopback host. The bearer token from
// the last login reply lives in memory only and is never logged.
UCLASS()
class UMatchmakingEngineSubSystem : public UEngineSubsystem
{
	DECLARE_CLASS_BODY(UMatchmakingEngineSubSystem, UEngineSubsystem)
public:
	UMatchmakingEngineSubSystem() = default;

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// Each returns true when its request went out; its callback follows then, and only then.
	UFUNCTION(BlueprintCallable)
	bool Login(FMatchmakingLoginRequest LoginRequest, FOnLoginDelegate OnLogin);
	UFUNCTION(BlueprintCallable)
	bool StartMatchmaking(FOnStartMatchmakingDelegate OnStartMatchmaking);
	UFUNCTION(BlueprintCallable)
	bool GetMatchmakingStatus(FGetMatchmakingStatusRequest StatusRequest, FOnGetMatchMakingStatusDelegate OnGetMatchmakingStatus);
	UFUNCTION(BlueprintCallable)
	bool AcceptMatch(FAcceptMatchRequest AcceptRequest, FOnMatchAcceptedDelegate OnAcceptMatch);
	UFUNCTION(BlueprintCallable)
	bool RejectMatch(FRejectMatchRequest RejectRequest, FOnMatchRejectedDelegate OnRejectMatch);
	UFUNCTION(BlueprintCallable)
	bool CancelMatchmaking(FCancelMatchmakingRequest CancelRequest, FOnMatchmakingCancelledDelegate OnCancelMatchmaking);

	// The built-in base URL, used when the setting is absent or refused.
	static const TCHAR* DefaultBaseUrl;
	// Https with a host, or http to a loopback host; no user info, query or fragment.
	static bool IsAllowedBaseUrl(const FString& Url);
	// Percent-encodes a query key or value (RFC 3986; unreserved characters pass).
	static FString EncodeQueryComponent(const FString& Text);
	// A token that holds control characters cannot go into a header.
	static bool IsUsableToken(const FString& Token);

	const FString& GetBaseUrl() const { return BaseUrl; }

	template <typename RequestType, typename CallbackType>
	bool SendRequest(const RequestType& Request, FString Verb, FString Path,
		void (UMatchmakingEngineSubSystem::*Handler)(FHttpRequestPtr, FHttpResponsePtr, bool, CallbackType), CallbackType Callback);

private:
	// Lets tests reach SendRequest with the reply handlers.
	friend struct FMatchmakingEngineSubSystemTestAccess;

	// Step 7 of a request: the body (POST) or query (GET) from the record; false when refused.
	bool WriteRecord(IHttpRequest& HttpRequest, const FString& Verb, const UStruct* StructDefinition, const void* Record);

	void HandleLoginResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful, FOnLoginDelegate OnLogin);
	void HandleStartMatchmakingResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful,
		FOnStartMatchmakingDelegate OnStartMatchmaking);
	void HandleMatchmakingStatusResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful,
		FOnGetMatchMakingStatusDelegate OnGetMatchmakingStatus);
	void HandleAcceptMatchResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful, FOnMatchAcceptedDelegate OnAcceptMatch);
	void HandleRejectMatchResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful, FOnMatchRejectedDelegate OnRejectMatch);
	void HandleCancelMatchmakingResponse(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bWasSuccessful,
		FOnMatchmakingCancelledDelegate OnCancelMatchmaking);
	// Fills the record from a start or status reply; false when it does not convert.
	static bool ReadStatusRecord(const FHttpResponsePtr& Response, FGetMatchmakingStatusResponse& OutRecord);

	FString AuthToken;
	FHttpModule* HttpModule = nullptr;
	FString BaseUrl;
	FString LoginPath;
	FString StartMatchmakingPath;
	FString CancelMatchmakingPath;
	FString MatchmakingStatusPath;
	FString AcceptMatchPath;
	FString RejectMatchPath;
};

template <typename RequestType, typename CallbackType>
bool UMatchmakingEngineSubSystem::SendRequest(const RequestType& Request, FString Verb, FString Path,
	void (UMatchmakingEngineSubSystem::*Handler)(FHttpRequestPtr, FHttpResponsePtr, bool, CallbackType), CallbackType Callback)
{
	if (HttpModule == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("Matchmaking subsystem used before it was initialised"));
		return false;
	}
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> HttpRequest = HttpModule->CreateRequest();
	HttpRequest->SetVerb(Verb);
	HttpRequest->SetURL(FString::Printf(TEXT("%s%s"), *BaseUrl, *Path));
	HttpRequest->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	// Held weakly: no handler runs once this subsystem is gone.
	HttpRequest->OnProcessRequestComplete().BindUObject(this, Handler, Callback);
	if (!AuthToken.IsEmpty()) HttpRequest->SetHeader(TEXT("Authorization"), FString::Printf(TEXT("Bearer %s"), *AuthToken));
	if (!WriteRecord(*HttpRequest, Verb, QLX::Private::StructOf<RequestType>(), &Request)) return false;
	HttpRequest->ProcessRequest();
	return true;
}
