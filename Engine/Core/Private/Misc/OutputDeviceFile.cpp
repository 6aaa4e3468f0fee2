#include "Misc/OutputDeviceFile.h"

#include "CoreGlobals.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/App.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"

#include <mutex>
#include <string>

struct FOutputDeviceFile::FImpl
{
	std::recursive_mutex Mutex;
	FString Filename;
	bool bAppend = false;
	bool bInSerialize = false; // a line logged while writing one is dropped
	std::unique_ptr<IFileHandle> Handle;
	std::string Buffer;

	bool Open()
	{
		if (Handle) return true;
		// The layers below never log, so opening cannot come back here.
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		PlatformFile.CreateDirectoryTree(*FPaths::GetPath(Filename));
		Handle.reset(PlatformFile.OpenWrite(*Filename, bAppend, true));
		// Within one session every later open appends.
		bAppend = true;
		return Handle != nullptr;
	}

	void WriteBuffer()
	{
		if (Buffer.empty() || !Open()) return;
		Handle->Write(reinterpret_cast<const uint8*>(Buffer.data()), static_cast<int64>(Buffer.size()));
		Buffer.clear();
	}
};

FOutputDeviceFile::FOutputDeviceFile(const TCHAR* InFilename, bool bAppendIfExists) : Impl(std::make_unique<FImpl>())
{
	Impl->bAppend = bAppendIfExists;
	SetFilename(InFilename);
}

FOutputDeviceFile::~FOutputDeviceFile()
{
	TearDown();
}

FString FOutputDeviceFile::MakeLogFilename(const FString& ProjectName)
{
	return FPaths::ProjectLogDir() + ProjectName + TEXT(".log");
}

FString FOutputDeviceFile::GetFilename() const
{
	std::lock_guard Lock(Impl->Mutex);
	return Impl->Filename;
}

void FOutputDeviceFile::SetFilename(const TCHAR* InFilename)
{
	std::lock_guard Lock(Impl->Mutex);
	Impl->WriteBuffer();
	Impl->Handle.reset();
	if (InFilename && *InFilename)
	{
		Impl->Filename = InFilename;
	}
	else
	{
		Impl->Filename = MakeLogFilename(FApp::HasProjectName() ? FString(FApp::GetProjectName()) : FApp::GetName());
	}
}

void FOutputDeviceFile::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard Lock(Impl->Mutex);
	if (Impl->bInSerialize) return;
	Impl->bInSerialize = true;

	const FString Prefix = FString::Printf(TEXT("[%s][%3llu]"), *FDateTime::UtcNow().ToString(TEXT("%Y.%m.%d-%H.%M.%S:%s")),
										   static_cast<unsigned long long>(GFrameCounter % 1000));
	Impl->Buffer += (Prefix + FormatLogLine(Verbosity, Category, Message)).ToUtf8();
	Impl->Buffer += '\n';
	// Errors go out at once, so a crash right after them still leaves them in the file.
	if ((Verbosity & ELogVerbosity::VerbosityMask) <= ELogVerbosity::Error || Impl->Buffer.size() >= 64 * 1024) Impl->WriteBuffer();
	else if (!Impl->Handle) Impl->Open(); // the file appears with the first line

	Impl->bInSerialize = false;
}

void FOutputDeviceFile::Flush()
{
	std::lock_guard Lock(Impl->Mutex);
	Impl->WriteBuffer();
	if (Impl->Handle) Impl->Handle->Flush();
}

void FOutputDeviceFile::TearDown()
{
	std::lock_guard Lock(Impl->Mutex);
	Impl->WriteBuffer();
	Impl->Handle.reset();
}
