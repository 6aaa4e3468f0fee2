#pragma once

#include "CoreMinimal.h"
#include "HAL/Runnable.h"
#include "UObject/WeakObjectPtr.h"

#include <atomic>

class FRunnableThread;
class UFileWriteThreadWrapper;

// One write request: appends its pieces, joined and closed by a line feed,
// to DirectoryIn\FileNameIn on its own thread, then notifies the wrapper on
// the game thread.
class FFileWriteThread : public FRunnable
{
public:
	FFileWriteThread(UFileWriteThreadWrapper* InWrapper, const TArray<FString>& InDataIn, const FString& InDirectoryIn, const FString& InFileNameIn);
	~FFileWriteThread() override;

	bool Init() override;
	// 1 when the text was saved, 0 otherwise.
	uint32 Run() override;
	void Stop() override;

	// The thread running this request, or null when none could be made.
	virtual FRunnableThread* StartThread();

	// True once Run has handed its result back; the thread then only exits.
	bool IsFinished() const { return bFinished.load(std::memory_order_acquire); }

private:
	// Sends the notification to the game thread; called once, at the end of Run.
	void HandBackResult();

	TWeakObjectPtr<UFileWriteThreadWrapper> Wrapper;
	TArray<FString> DataIn;
	FString DirectoryIn;
	FString FileNameIn;
	std::atomic<bool> bFinished{false};
};
