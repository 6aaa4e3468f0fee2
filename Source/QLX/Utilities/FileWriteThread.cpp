#include "Utilities/FileWriteThread.h"

#include "QLX.h"
#include "Utilities/FileWriteThreadWrapper.h"

#include "Async/AsyncWork.h"
#include "Async/TaskGraphInterfaces.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/RunnableThread.h"
#include "Misc/FileHelper.h"
#include "Misc/QueuedThreadPool.h"
#include "UObject/UObjectThreadContext.h"

namespace
{
	// The notification callback of one finished request. It holds the wrapper
	// weakly and the dispatch callback, which holds it in turn: the two keep
	// each other alive until the notification is delivered or dropped, when
	// the notification lets the dispatch callback go. Tasks on the game
	// thread and the pool share them through thread-safe reference counts.
	class FFileWriteNotification : public TSharedFromThis<FFileWriteNotification>
	{
	public:
		explicit FFileWriteNotification(const TWeakObjectPtr<UFileWriteThreadWrapper>& InWrapper) : Wrapper(InWrapper) {}

		// Queues the notification on the game thread.
		static void Dispatch(const TSharedRef<FFileWriteNotification>& Notification)
		{
			FFunctionGraphTask::CreateAndDispatchWhenReady([Notification]() { Notification->Notify(); }, GET_STATID(STAT_FileWriteThreadProcessResult),
														   nullptr, ENamedThreads::GameThread);
		}

		// On the game thread.
		void Notify();

		TWeakObjectPtr<UFileWriteThreadWrapper> Wrapper;
		TSharedPtr<FSimpleDelegate> pRunInMainThreadCallback;
	};

	// Waits on a pool thread, then dispatches the notification again.
	class FFileWriteRetryTask
	{
	public:
		explicit FFileWriteRetryTask(const TSharedPtr<FSimpleDelegate>& InCallback) : Callback(InCallback) {}

		void DoWork()
		{
			SCOPE_CYCLE_COUNTER(STAT_FileWriteThreadProcessResultDelay);
			FPlatformProcess::Sleep(0.25f);
			Callback->ExecuteIfBound();
		}
		// A pool shutting down abandons the task: dispatch at once, without the wait.
		bool CanAbandon() { return true; }
		void Abandon()
		{
			SCOPE_CYCLE_COUNTER(STAT_FileWriteThreadProcessResultDelay);
			Callback->ExecuteIfBound();
		}

	private:
		TSharedPtr<FSimpleDelegate> Callback;
	};

	void FFileWriteNotification::Notify()
	{
		if (FUObjectThreadContext::Get().IsRoutingPostLoad)
		{
			// Objects are being loaded: try again in a quarter of a second.
			if (ensure(pRunInMainThreadCallback.IsValid()))
			{
				auto* Retry = new FAutoDeleteAsyncTask<FFileWriteRetryTask>(pRunInMainThreadCallback);
				if (FQueuedThreadPool* Pool = GThreadPool.Get())
				{
					Retry->StartBackgroundTask(Pool);
				}
				else
				{
					Retry->StartSynchronousTask();
				}
			}
			return;
		}

		// Delivered (or dropped) now: release the dispatch callback, ending the cycle.
		pRunInMainThreadCallback.Reset();
		if (UFileWriteThreadWrapper* Target = Wrapper.Get())
		{
			Target->ProcessResult();
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("Failed to report file write progress. File write wrapper is invalid"));
		}
	}
}

FFileWriteThread::FFileWriteThread(UFileWriteThreadWrapper* InWrapper, const TArray<FString>& InDataIn, const FString& InDirectoryIn,
								   const FString& InFileNameIn)
	: Wrapper(InWrapper), DataIn(InDataIn), DirectoryIn(InDirectoryIn), FileNameIn(InFileNameIn)
{
}

FFileWriteThread::~FFileWriteThread() = default;

bool FFileWriteThread::Init() { return true; }

uint32 FFileWriteThread::Run()
{
	bool bSaved = false;
	if (IFileManager::Get().MakeDirectory(*DirectoryIn, true))
	{
		// The separator is always added; the file layer reads it as a slash.
		const FString Path = DirectoryIn + TEXT("\\") + FileNameIn;
		FString Text;
		for (const FString& Piece : DataIn)
		{
			Text += Piece;
		}
		Text += TEXT("\n");
		bSaved = FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::AutoDetect, &IFileManager::Get(), FILEWRITE_Append);
	}
	HandBackResult();
	bFinished.store(true, std::memory_order_release);
	return bSaved ? 1 : 0;
}

void FFileWriteThread::Stop() {}

FRunnableThread* FFileWriteThread::StartThread()
{
	return FRunnableThread::Create(this, TEXT("FileWriteThread"), 0, TPri_BelowNormal, FPlatformAffinity::GetNoAffinityMask());
}

void FFileWriteThread::HandBackResult()
{
	TSharedRef<FFileWriteNotification> Notification = MakeShared<FFileWriteNotification>(Wrapper);
	TSharedRef<FSimpleDelegate> DispatchCallback = MakeShared<FSimpleDelegate>();
	DispatchCallback->BindLambda([Notification]() { FFileWriteNotification::Dispatch(Notification); });
	Notification->pRunInMainThreadCallback = DispatchCallback.ToSharedPtr();
	FFileWriteNotification::Dispatch(Notification);
}
