#include "HttpModule.h"

#include "CurlHttp.h"

#include "Async/TaskGraphInterfaces.h"
#include "HAL/ThreadManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"

#include <chrono>
#include <thread>

IMPLEMENT_MODULE(FHttpModule, HTTP)

FHttpModule::FHttpModule() = default;

FHttpModule::~FHttpModule()
{
	if (Manager) Manager->Stop(false);
}

FHttpModule& FHttpModule::Get()
{
	return FModuleManager::LoadModuleChecked<FHttpModule>(FName(TEXT("HTTP")));
}

void FHttpModule::StartupModule()
{
	UpdateConfigs();
}

void FHttpModule::ShutdownModule()
{
	if (Manager) Manager->Stop();
}

void FHttpModule::UpdateConfigs()
{
	const TCHAR* Section = TEXT("HTTP");
	HttpConnectionTimeout = 30.f;
	HttpActivityTimeout = 30.f;
	HttpTimeout = 0.f;
	CertificateAuthorityFile.Empty();
	GConfig->GetFloat(Section, TEXT("HttpConnectionTimeout"), HttpConnectionTimeout, GEngineIni);
	GConfig->GetFloat(Section, TEXT("HttpActivityTimeout"), HttpActivityTimeout, GEngineIni);
	GConfig->GetFloat(Section, TEXT("HttpTimeout"), HttpTimeout, GEngineIni);
	GConfig->GetString(Section, TEXT("CertificateAuthorityFile"), CertificateAuthorityFile, GEngineIni);
	// A time-out of 0 or less would let a silent peer hold a request forever.
	if (HttpConnectionTimeout <= 0.f) HttpConnectionTimeout = 30.f;
	if (HttpActivityTimeout <= 0.f) HttpActivityTimeout = 30.f;
	if (HttpTimeout < 0.f) HttpTimeout = 0.f;
}

TSharedRef<IHttpRequest, ESPMode::ThreadSafe> FHttpModule::CreateRequest()
{
	return MakeShared<FCurlHttpRequest, ESPMode::ThreadSafe>();
}

int32 FHttpModule::GetNumRequestsInFlight() const
{
	return QLX::Http::RequestsInFlight().load();
}

bool FHttpModule::Flush(double TimeLimitSeconds)
{
	check(IsInGameThread());
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeLimitSeconds);
	for (;;)
	{
		const uint64 Seen = QLX::Http::PostedCount();
		FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
		if (GetNumRequestsInFlight() == 0) return true;
		if (std::chrono::steady_clock::now() >= Deadline) return false;
		// Other game-thread work may be waiting too; look again at least every millisecond.
		QLX::Http::WaitForPosted(Seen, std::chrono::milliseconds(1));
	}
}

FCurlHttpManager& FHttpModule::GetManager()
{
	if (!Manager) Manager = std::make_unique<FCurlHttpManager>();
	return *Manager;
}
