#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"
#include "UObject/Stack.h"

#include <memory>

class FFileWriteThread;
class FRunnableThread;

// Raised on the game thread when a write request has ended, whether the
// write succeeded or not.
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnFileWritten);

// Appends text to a file on a worker thread. Each Run starts one request on
// its own thread; OnFileWritten follows once for every request that started.
UCLASS(BlueprintType)
class UFileWriteThreadWrapper : public UObject
{
	DECLARE_CLASS_BODY(UFileWriteThreadWrapper, UObject)
public:
	UFileWriteThreadWrapper();
	~UFileWriteThreadWrapper() override;

	// Reached only through its Blueprint thunk, execRun.
	UFUNCTION(BlueprintCallable, CustomThunk)
	void Run(TArray<FString> DataIn, FString FileNameIn, FString DirectoryIn);
	DECLARE_FUNCTION(execRun);

	// The form the thunk calls: DataIn is the array property and the address of its value.
	void Run(const FArrayProperty* DataInProperty, const void* DataInAddress, const FString& FileNameIn, const FString& DirectoryIn);

	// Broadcasts OnFileWritten; game thread only.
	void ProcessResult();

	// Waits for every request still running.
	void BeginDestroy() override;

	UPROPERTY(BlueprintAssignable)
	FOnFileWritten OnFileWritten;

private:
	// One started request and the thread that runs it.
	struct FRunningRequest
	{
		std::unique_ptr<FRunnableThread> Thread;
		std::unique_ptr<FFileWriteThread> Request;
	};

	// Joins and frees the requests whose worker has finished (all of them
	// when bWaitForAll, waiting for those still running).
	void ReleaseRequests(bool bWaitForAll);

	// Every request not yet released, oldest first; the last is the current one.
	TArray<FRunningRequest> Requests;
};
