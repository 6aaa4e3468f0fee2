/*
 * Writes formatted log lines to a file by way of a memory buffer. Serialize adds to the buffer and
 * WriteBuffer passes it to the file handle, which Open creates on demand. One mutex guards all of
 * this state. Closing the handle is not final: a later write opens the file again in append mode.
 */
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
	// Recursive, so that a line logged by the thread that is already writing gets as far as the
	// bInSerialize test and is dropped there instead of deadlocking.
	std::recursive_mutex Mutex;
	FString Filename;
	bool bAppend = false;
	bool bInSerialize = false; // a line logged while writing one is dropped
	std::unique_ptr<IFileHandle> Handle;
	std::string Buffer;

	// The previous session's file moves aside as <Base>-backup-<its time>.<ext>.
	static void BackUp(IPlatformFile& PlatformFile, const FString& Filename)
	{
		if (!PlatformFile.FileExists(*Filename)) return;
		const FString Stamp = PlatformFile.GetTimeStamp(*Filename).ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
		// "Logs/Game.log" becomes "Logs/Game-backup-<time>", with the extension put back
		// afterwards.
		const FString Base = FPaths::Combine(FPaths::GetPath(Filename), FPaths::GetBaseFilename(Filename)) + TEXT("-backup-") + Stamp;
		const FString Extension = FPaths::GetExtension(Filename, true);
		FString Backup = Base + Extension;
		// If that name is taken, tries "_2", "_3" and so on, up to "_999".
		for (int32 N = 2; PlatformFile.FileExists(*Backup) && N < 1000; ++N) Backup = FString::Printf(TEXT("%s_%d%s"), *Base, N, *Extension);
		PlatformFile.MoveFile(*Backup, *Filename);
	}

	bool Open()
	{
		if (Handle) return true;
		// The layers below never log, so opening cannot come back here.
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		PlatformFile.CreateDirectoryTree(*FPaths::GetPath(Filename));
		// Has to come before OpenWrite, which uses the same path.
		if (!bAppend) BackUp(PlatformFile, Filename);
		Handle.reset(PlatformFile.OpenWrite(*Filename, bAppend, true));
		// Within one session every later open appends.
		bAppend = true;
		return Handle != nullptr;
	}

	void WriteBuffer()
	{
		// If the file cannot be opened, the text stays in Buffer and the next call tries again.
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
	// Text buffered so far belongs to the old file, so it is written before the name changes. On
	// the call from the constructor the buffer is empty and nothing is opened.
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

	// Shows the last three digits of the frame counter, padded with blanks: frame 12345 gives
	// "[345]" and frame 7 gives "[  7]".
	const FString Prefix = FString::Printf(TEXT("[%s][%3llu]"), *FDateTime::UtcNow().ToString(TEXT("%Y.%m.%d-%H.%M.%S:%s")),
										   static_cast<unsigned long long>(GFrameCounter % 1000));
	// Held as UTF-8, so the size limit below counts bytes, not characters.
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

// Can be called repeatedly, as the destructor may do after an explicit call: with an empty buffer
// and no handle it has no effect.
void FOutputDeviceFile::TearDown()
{
	std::lock_guard Lock(Impl->Mutex);
	Impl->WriteBuffer();
	Impl->Handle.reset();
}
