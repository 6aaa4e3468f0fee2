#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"
#include "Modules/ModuleInterface.h"

#include <memory>

class FCurlHttpManager;

// The engine's HTTP module ("HTTP"): makes requests and runs them over libcurl
// on one worker thread; completions and progress are delivered on the game
// thread. Settings come from section [HTTP] of the engine ini:
//   HttpConnectionTimeout  seconds to connect (default 30)
//   HttpActivityTimeout    seconds without a byte before giving up (default 30)
//   HttpTimeout            whole-request limit, 0 for none (default 0)
//   CertificateAuthorityFile  PEM file of trusted authorities, instead of the system's
// Peers are always verified, only http and https are spoken, headers are never logged.
class FHttpModule : public IModuleInterface
{
public:
	FHttpModule();
	~FHttpModule() override;

	// Loads the module if needed.
	static FHttpModule& Get();

	void StartupModule() override;
	void ShutdownModule() override;

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();

	// Reads the settings again; requests started later use them.
	void UpdateConfigs();
	float GetHttpConnectionTimeout() const { return HttpConnectionTimeout; }
	float GetHttpActivityTimeout() const { return HttpActivityTimeout; }
	float GetHttpTimeout() const { return HttpTimeout; }
	const FString& GetCertificateAuthorityFile() const { return CertificateAuthorityFile; }

	// Requests started and not yet completed on the game thread.
	int32 GetNumRequestsInFlight() const;
	// Game thread: runs game-thread tasks until no request is in flight or
	// TimeLimitSeconds pass; true when none is left.
	bool Flush(double TimeLimitSeconds);

	// Internal, for the requests.
	FCurlHttpManager& GetManager();

private:
	float HttpConnectionTimeout = 30.f;
	float HttpActivityTimeout = 30.f;
	float HttpTimeout = 0.f;
	FString CertificateAuthorityFile;
	std::unique_ptr<FCurlHttpManager> Manager;
};
