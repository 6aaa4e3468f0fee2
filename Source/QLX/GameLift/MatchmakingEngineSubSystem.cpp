/*
 * Talks to a matchmaking service over HTTP with JSON records. Initialize settles the base URL and
 * the paths; each public call then hands a record, a verb, a path and a handler to SendRequest.
 * WriteRecord places the record in the body or the query, and the handler reports the outcome
 * through the caller's delegate. Login stores the token in AuthToken, state that outlives the
 * single request.
 */
#include "GameLift/MatchmakingEngineSubSystem.h"

#include "QLX.h"

#include "Dom/JsonObject.h"
#include "JsonObjectConverter.h"
#include "Misc/ConfigCacheIni.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

IMPLEMENT_QLX_ENUM(EMatchmakingStatus, QLX_PACKAGE)
{
	// The JSON converter matches status text against these registered names, so they must agree
	// with the service's spelling.
	QLX_ENUM_VALUE(NONE);
	QLX_ENUM_VALUE(CANCELLED);
	QLX_ENUM_VALUE(COMPLETED);
	QLX_ENUM_VALUE(FAILED);
	QLX_ENUM_VALUE(PLACING);
	QLX_ENUM_VALUE(QUEUED);
	QLX_ENUM_VALUE(REQUIRES_ACCEPTANCE);
	QLX_ENUM_VALUE(SEARCHING);
	QLX_ENUM_VALUE(TIMED_OUT);
	// Serves as the upper bound in ReadStatusRecord, so a new status has to be placed before it.
	QLX_ENUM_VALUE(MatchmakingStatus_Max);
}

// JSON conversion walks the registered properties, so a field of these records that is not
// registered is neither sent nor read.
IMPLEMENT_QLX_STRUCT(FMatchmakingLoginRequest, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(SessionId), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_STRUCT(FGetMatchmakingStatusRequest, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(TicketId), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_STRUCT(FAcceptMatchRequest, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(TicketId), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_STRUCT(FRejectMatchRequest, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(TicketId), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_STRUCT(FCancelMatchmakingRequest, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(TicketId), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_STRUCT(FGetMatchmakingStatusResponse, QLX_PACKAGE)
{
	Builder.Property(QLX_MEMBER(TicketId), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(Status), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(IpAddress), CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(QLX_MEMBER(Port), CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_QLX_DELEGATE(FOnLoginDelegate, QLX_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FOnStartMatchmakingDelegate, QLX_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FOnGetMatchMakingStatusDelegate, QLX_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FOnMatchAcceptedDelegate, QLX_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FOnMatchRejectedDelegate, QLX_PACKAGE)
IMPLEMENT_QLX_DELEGATE(FOnMatchmakingCancelledDelegate, QLX_PACKAGE)

IMPLEMENT_QLX_CLASS(UMatchmakingEngineSubSystem, QLX_PACKAGE, CLASS_None, nullptr)
{
	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable | FUNC_Public | FUNC_Final;
	QLX_FUNCTION(Login, Callable, {TEXT("LoginRequest"), TEXT("OnLogin")});
	QLX_FUNCTION(StartMatchmaking, Callable, {TEXT("OnStartMatchmaking")});
	QLX_FUNCTION(GetMatchmakingStatus, Callable, {TEXT("StatusRequest"), TEXT("OnGetMatchmakingStatus")});
	QLX_FUNCTION(AcceptMatch, Callable, {TEXT("AcceptRequest"), TEXT("OnAcceptMatch")});
	QLX_FUNCTION(RejectMatch, Callable, {TEXT("RejectRequest"), TEXT("OnRejectMatch")});
	QLX_FUNCTION(CancelMatchmaking, Callable, {TEXT("CancelRequest"), TEXT("OnCancelMatchmaking")});
}

// A reserved name that never resolves: a deployment sets the real host.
const TCHAR* UMatchmakingEngineSubSystem::DefaultBaseUrl = TEXT("https://matchmaking.invalid/prod/");

namespace
{
	const TCHAR* const SettingsSection = TEXT("/Script/QLX.MatchmakingEngineSubSystem");

	bool IsLoopbackHost(const FString& Host)
	{
		// An IPv6 host arrives with its brackets, because IsAllowedBaseUrl keeps them.
		if (Host.Equals(TEXT("localhost"), ESearchCase::IgnoreCase) || Host == TEXT("[::1]")) return true;
		TArray<FString> Parts;
		// Empty parts are kept, so a doubled or trailing dot yields an empty part or a wrong count
		// and is refused.
		Host.ParseIntoArray(Parts, TEXT("."), false);
		// Every address whose first part is exactly 127 is loopback, so the other three parts only
		// need to be well formed.
		if (Parts.Num() != 4 || Parts[0] != TEXT("127")) return false;
		for (const FString& Part : Parts)
		{
			// At most three digits keeps the value below 1000, so the conversion below cannot
			// overflow.
			if (Part.IsEmpty() || Part.Len() > 3) return false;
			for (const TCHAR C : Part)
				if (C < '0' || C > '9') return false;
			// Reached only with plain digits, so no sign or letter gets this far; 255 passes and
			// 256 is refused.
			if (FCString::Atoi(*Part) > 255) return false;
		}
		return true;
	}

	// Covers the low control codes, delete and the range 0x80 to 0x9f. A space is not included, so
	// IsAllowedBaseUrl tests for it separately.
	bool IsControl(TCHAR C) { return C < 0x20 || (C >= 0x7f && C <= 0x9f); }
}

bool UMatchmakingEngineSubSystem::IsAllowedBaseUrl(const FString& Url)
{
	bool bHttps = false;
	FString Rest;
	if (Url.StartsWith(TEXT("https://")))
	{
		bHttps = true;
		Rest = Url.RightChop(8);
	}
	else if (Url.StartsWith(TEXT("http://")))
		Rest = Url.RightChop(7);
	else
		return false;
	// A "?" or "#" would push the appended paths into the query or fragment, and an "@" would put
	// user information where the host is read below.
	for (const TCHAR C : Url)
		if (IsControl(C) || C == ' ' || C == '?' || C == '#' || C == '@' || C == '\\') return false;

	int32 Slash = Rest.Find(TEXT("/"), ESearchCase::CaseSensitive);
	// The authority ends at the first slash: "localhost:8080/prod/" gives "localhost:8080", and
	// cutting the port leaves "localhost".
	const FString Authority = Slash == INDEX_NONE ? Rest : Rest.Left(Slash);
	FString Host = Authority;
	if (Authority.StartsWith(TEXT("[")))
	{
		// An IPv6 address contains colons itself, so its end is found by the bracket and not by
		// the first colon.
		const int32 Close = Authority.Find(TEXT("]"), ESearchCase::CaseSensitive);
		if (Close == INDEX_NONE) return false;
		Host = Authority.Left(Close + 1);
	}
	else
	{
		const int32 Colon = Authority.Find(TEXT(":"), ESearchCase::CaseSensitive);
		if (Colon != INDEX_NONE) Host = Authority.Left(Colon);
	}
	// Catches a scheme followed directly by a slash or a port, where no host is left.
	if (Host.IsEmpty()) return false;
	// With https any host will do; plain http is limited to the local machine, so requests do not
	// cross a network unencrypted.
	return bHttps || IsLoopbackHost(Host);
}

FString UMatchmakingEngineSubSystem::EncodeQueryComponent(const FString& Text)
{
	static const char Hex[] = "0123456789ABCDEF";
	// Escaping works on UTF-8 bytes, so one character can give several escapes: "é" becomes
	// "%C3%A9".
	const std::string Utf8 = Text.ToUtf8();
	std::string Out;
	Out.reserve(Utf8.size());
	for (const char Char : Utf8)
	{
		// Plain char may be signed; without the cast, bytes from 0x80 up could give a negative
		// index into Hex.
		const unsigned char C = static_cast<unsigned char>(Char);
		const bool bUnreserved = (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '.' || C == '_' || C == '~';
		if (bUnreserved)
			Out.push_back(static_cast<char>(C));
		else
		{
			Out.push_back('%');
			// The high half comes first: a space is 0x20, giving 2 and 0, hence "%20".
			Out.push_back(Hex[C >> 4]);
			Out.push_back(Hex[C & 15]);
		}
	}
	return FString(Out);
}

bool UMatchmakingEngineSubSystem::IsUsableToken(const FString& Token)
{
	// A line break inside a header value would end that header early. An empty token passes, as
	// the loop finds nothing to refuse.
	for (const TCHAR C : Token)
		if (IsControl(C)) return false;
	return true;
}

void UMatchmakingEngineSubSystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	HttpModule = &FHttpModule::Get();

	FString Configured;
	// A missing setting leaves the text empty, which selects the default below without a warning.
	GConfig->GetString(SettingsSection, TEXT("BaseUrl"), Configured, GEngineIni);
	// Trimming comes before the empty test, so a value of blanks alone counts as not set.
	Configured.TrimStartAndEndInline();
	// The paths below start without a slash, so the base must end in one; "prod" and "login" would
	// otherwise run together.
	if (!Configured.IsEmpty() && !Configured.EndsWith(TEXT("/"))) Configured += TEXT("/");
	if (Configured.IsEmpty())
		BaseUrl = DefaultBaseUrl;
	else if (IsAllowedBaseUrl(Configured))
		BaseUrl = Configured;
	else
	{
		// The refused value itself is left out of the log.
		UE_LOG(LogTemp, Warning, TEXT("Matchmaking BaseUrl refused: it must be https, or http to a loopback host; the built-in URL is used"));
		BaseUrl = DefaultBaseUrl;
	}

	LoginPath = TEXT("login");
	StartMatchmakingPath = TEXT("matchmaking/start");
	CancelMatchmakingPath = TEXT("matchmaking/cancel");
	MatchmakingStatusPath = TEXT("matchmaking/status");
	AcceptMatchPath = TEXT("matchmaking/accept");
	RejectMatchPath = TEXT("matchmaking/reject");
}

void UMatchmakingEngineSubSystem::Deinitialize()
{
	Super::Deinitialize();
}

// Puts a record into a request according to its verb: POST fills the body, GET extends the URL.
// The request's URL must therefore be set before a GET record is written. False means that
// conversion failed or the verb is neither of the two.
bool UMatchmakingEngineSubSystem::WriteRecord(IHttpRequest& HttpRequest, const FString& Verb, const UStruct* StructDefinition, const void* Record)
{
	if (Verb.Equals(TEXT("POST"), ESearchCase::IgnoreCase))
	{
		FString Body;
		// The zero flags filter out no property, and the last argument asks for compact JSON.
		if (!FJsonObjectConverter::UStructToJsonObjectString(StructDefinition, Record, Body, 0, 0, 0, nullptr, false))
		{
			UE_LOG(LogTemp, Warning, TEXT("Failed to convert struct to json string"));
			return false;
		}
		HttpRequest.SetContentAsString(Body);
		return true;
	}
	if (Verb.Equals(TEXT("GET"), ESearchCase::IgnoreCase))
	{
		TMap<FString, TSharedPtr<FJsonValue>> Attributes;
		if (!FJsonObjectConverter::UStructToJsonAttributes(StructDefinition, Record, Attributes))
		{
			UE_LOG(LogTemp, Warning, TEXT("Failed to convert struct to json attributes"));
			return false;
		}
		// A record without attributes leaves the URL as it is, with no lone "?".
		if (Attributes.Num() > 0)
		{
			FString Query = TEXT("?");
			for (const auto& Attribute : Attributes)
			{
				// An attribute without a value is still sent, as a name with empty text.
				const FString Value = Attribute.Value.IsValid() ? Attribute.Value->AsString() : FString();
				// Each pair ends in "&": a name k with the value "a b" turns "?" into "?k=a%20b&".
				Query = FString::Printf(TEXT("%s%s=%s&"), *Query, *EncodeQueryComponent(Attribute.Key), *EncodeQueryComponent(Value));
			}
			// Drops the "&" after the last pair, leaving "?k=a%20b".
			Query.LeftChopInline(1);
			HttpRequest.SetURL(HttpRequest.GetURL() + Query);
		}
		return true;
	}
	UE_LOG(LogTemp, Warning, TEXT("unhandled HTTP verb"));
	return false;
}

bool UMatchmakingEngineSubSystem::Login(FMatchmakingLoginRequest LoginRequest, FOnLoginDelegate OnLogin)
{
	// The service's answer arrives later through OnLogin; HandleLoginResponse also stores the
	// token from it.
	return SendRequest(LoginRequest, TEXT("POST"), LoginPath, &ThisClass::HandleLoginResponse, OnLogin);
}

bool UMatchmakingEngineSubSystem::StartMatchmaking(FOnStartMatchmakingDelegate OnStartMatchmaking)
{
	// Starting has no input of its own, so a default-constructed record fills the argument.
	return SendRequest(FCancelMatchmakingRequest(), TEXT("POST"), StartMatchmakingPath, &ThisClass::HandleStartMatchmakingResponse, OnStartMatchmaking);
}

bool UMatchmakingEngineSubSystem::GetMatchmakingStatus(FGetMatchmakingStatusRequest StatusRequest, FOnGetMatchMakingStatusDelegate OnGetMatchmakingStatus)
{
	// The one GET among these calls: its ticket id belongs in the query, where WriteRecord escapes
	// it.
	return SendRequest(StatusRequest, TEXT("GET"), MatchmakingStatusPath, &ThisClass::HandleMatchmakingStatusResponse, OnGetMatchmakingStatus);
}

bool UMatchmakingEngineSubSystem::AcceptMatch(FAcceptMatchRequest AcceptRequest, FOnMatchAcceptedDelegate OnAcceptMatch)
{
	return SendRequest(AcceptRequest, TEXT("POST"), AcceptMatchPath, &ThisClass::HandleAcceptMatchResponse, OnAcceptMatch);
}

bool UMatchmakingEngineSubSystem::RejectMatch(FRejectMatchRequest RejectRequest, FOnMatchRejectedDelegate OnRejectMatch)
{
	return SendRequest(RejectRequest, TEXT("POST"), RejectMatchPath, &ThisClass::HandleRejectMatchResponse, OnRejectMatch);
}

bool UMatchmakingEngineSubSystem::CancelMatchmaking(FCancelMatchmakingRequest CancelRequest, FOnMatchmakingCancelledDelegate OnCancelMatchmaking)
{
	return SendRequest(CancelRequest, TEXT("POST"), CancelMatchmakingPath, &ThisClass::HandleCancelMatchmakingResponse, OnCancelMatchmaking);
}

void UMatchmakingEngineSubSystem::HandleLoginResponse(FHttpRequestPtr /*Request*/, FHttpResponsePtr Response, bool bWasSuccessful, FOnLoginDelegate OnLogin)
{
	// The response may be null when the request failed, so it is tested before any use.
	if (!bWasSuccessful || !Response.IsValid())
	{
		OnLogin.ExecuteIfBound(false);
		return;
	}
	const int32 ResponseCode = Response->GetResponseCode();
	if (ResponseCode >= 299)
	{
		UE_LOG(LogTemp, Warning, TEXT("failed to login. status code: %d. message %s"), ResponseCode, *Response->GetContentAsString());
		OnLogin.ExecuteIfBound(false);
		return;
	}
	TSharedPtr<FJsonObject> Object;
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Response->GetContentAsString());
	if (FJsonSerializer::Deserialize(Reader, Object) && Object.IsValid())
	{
		// A missing token, one that is not text, or one unfit for a header leaves no token.
		FString Token;
		if (!Object->TryGetStringField(TEXT("Token"), Token) || !IsUsableToken(Token)) Token.Empty();
		// Assigned even when empty, so a readable answer without a usable token also drops the
		// token of an earlier login.
		AuthToken = Token;
	}
	// True rests on the status code alone; AuthToken may still be empty.
	OnLogin.ExecuteIfBound(true);
}

// The response must be valid, which both callers check first. False means unreadable JSON or an
// unknown status.
bool UMatchmakingEngineSubSystem::ReadStatusRecord(const FHttpResponsePtr& Response, FGetMatchmakingStatusResponse& OutRecord)
{
	if (!FJsonObjectConverter::JsonObjectStringToUStruct(Response->GetContentAsString(), &OutRecord)) return false;
	// A number that names no status is no status either.
	if (static_cast<uint8>(OutRecord.Status) >= static_cast<uint8>(EMatchmakingStatus::MatchmakingStatus_Max))
	{
		// Resetting keeps a number outside the enum from reaching the caller's delegate; the other
		// fields stay as read.
		OutRecord.Status = EMatchmakingStatus::NONE;
		return false;
	}
	return true;
}

void UMatchmakingEngineSubSystem::HandleStartMatchmakingResponse(FHttpRequestPtr /*Request*/, FHttpResponsePtr Response, bool bWasSuccessful,
	FOnStartMatchmakingDelegate OnStartMatchmaking)
{
	// Created before the checks, so the delegate receives a record on failure too.
	FGetMatchmakingStatusResponse Record;
	if (!bWasSuccessful || !Response.IsValid())
	{
		OnStartMatchmaking.ExecuteIfBound(false, Record);
		return;
	}
	if (!ReadStatusRecord(Response, Record))
	{
		UE_LOG(LogTemp, Warning, TEXT("Failed to parse JSON response"));
		OnStartMatchmaking.ExecuteIfBound(false, Record);
		return;
	}
	OnStartMatchmaking.ExecuteIfBound(true, Record);
}

void UMatchmakingEngineSubSystem::HandleMatchmakingStatusResponse(FHttpRequestPtr /*Request*/, FHttpResponsePtr Response, bool bWasSuccessful,
	FOnGetMatchMakingStatusDelegate OnGetMatchmakingStatus)
{
	FGetMatchmakingStatusResponse Record;
	if (!bWasSuccessful || !Response.IsValid())
	{
		OnGetMatchmakingStatus.ExecuteIfBound(false, Record);
		return;
	}
	// The warning covers an unknown status as well as malformed JSON, since ReadStatusRecord
	// returns false for both.
	if (!ReadStatusRecord(Response, Record))
	{
		UE_LOG(LogTemp, Warning, TEXT("Failed to parse JSON response"));
		OnGetMatchmakingStatus.ExecuteIfBound(false, Record);
		return;
	}
	OnGetMatchmakingStatus.ExecuteIfBound(true, Record);
}

void UMatchmakingEngineSubSystem::HandleAcceptMatchResponse(FHttpRequestPtr /*Request*/, FHttpResponsePtr Response, bool bWasSuccessful,
	FOnMatchAcceptedDelegate OnAcceptMatch)
{
	// True means that a response arrived, not that the service agreed: neither its status code nor
	// its body is read. The reject and cancel handlers follow the same rule.
	OnAcceptMatch.ExecuteIfBound(bWasSuccessful && Response.IsValid());
}

void UMatchmakingEngineSubSystem::HandleRejectMatchResponse(FHttpRequestPtr /*Request*/, FHttpResponsePtr Response, bool bWasSuccessful,
	FOnMatchRejectedDelegate OnRejectMatch)
{
	OnRejectMatch.ExecuteIfBound(bWasSuccessful && Response.IsValid());
}

void UMatchmakingEngineSubSystem::HandleCancelMatchmakingResponse(FHttpRequestPtr /*Request*/, FHttpResponsePtr Response, bool bWasSuccessful,
	FOnMatchmakingCancelledDelegate OnCancelMatchmaking)
{
	// An unbound delegate is skipped, so a caller that needs no answer can cancel without a
	// callback.
	OnCancelMatchmaking.ExecuteIfBound(bWasSuccessful && Response.IsValid());
}
