/*
 * Appends strings to a file in the background, with one thread for each Run call. Run copies the
 * script array, starts the request and keeps it with its thread in Requests; the request later
 * calls ProcessResult on the game thread, which broadcasts OnFileWritten. Finished entries are
 * dropped at the next Run, and destruction waits for the rest.
 */
#include "Utilities/FileWriteThreadWrapper.h"

#include "QLX.h"
#include "Utilities/FileWriteThread.h"

#include "HAL/RunnableThread.h"
#include "HAL/ThreadManager.h"

IMPLEMENT_QLX_DELEGATE(FOnFileWritten, QLX_PACKAGE)

IMPLEMENT_QLX_CLASS(UFileWriteThreadWrapper, QLX_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(OnFileWritten), CPF_BlueprintAssignable);
	Builder.NativeFunction(TEXT("Run"), &ThisClass::execRun, FUNC_BlueprintCallable | FUNC_Public | FUNC_Final)
		.Param<TArray<FString>>(TEXT("DataIn"))
		.Param<FString>(TEXT("FileNameIn"))
		.Param<FString>(TEXT("DirectoryIn"));
}

UFileWriteThreadWrapper::UFileWriteThreadWrapper() = default;

UFileWriteThreadWrapper::~UFileWriteThreadWrapper()
{
	ReleaseRequests(true);
}

void UFileWriteThreadWrapper::Run(TArray<FString> /*DataIn*/, FString /*FileNameIn*/, FString /*DirectoryIn*/)
{
	checkNoEntry();
}

DEFINE_FUNCTION(UFileWriteThreadWrapper::execRun)
{
	// The arguments are stepped in their registered order; the array's address and property are
	// taken before the next step can replace them.
	Stack.StepCompiledIn<FArrayProperty>(nullptr);
	const void* DataInAddress = Stack.MostRecentPropertyAddress;
	const FArrayProperty* DataInProperty = CastField<FArrayProperty>(Stack.MostRecentProperty);
	P_GET_PROPERTY(FStrProperty, FileNameIn);
	P_GET_PROPERTY(FStrProperty, DirectoryIn);
	P_FINISH;
	(void)RESULT_PARAM;

	UFileWriteThreadWrapper* Wrapper = Cast<UFileWriteThreadWrapper>(P_THIS_OBJECT);
	if (Wrapper == nullptr)
	{
		UE_LOG(LogTemp, Warning, TEXT("failed to cast context to UFileWriteThreadWrapper"));
		return;
	}
	// Only an array of strings can be written.
	if (DataInProperty == nullptr || DataInAddress == nullptr || CastField<FStrProperty>(DataInProperty->Inner) == nullptr)
	{
		Stack.bArrayContextFailed = true;
		return;
	}
	P_NATIVE_BEGIN
	Wrapper->Run(DataInProperty, DataInAddress, FileNameIn, DirectoryIn);
	P_NATIVE_END
}

void UFileWriteThreadWrapper::Run(const FArrayProperty* DataInProperty, const void* DataInAddress, const FString& FileNameIn, const FString& DirectoryIn)
{
	check(DataInProperty != nullptr && CastField<FStrProperty>(DataInProperty->Inner) != nullptr);
	TArray<FString> Pieces;
	FScriptArrayHelper Helper(DataInProperty, DataInAddress);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		// Each string is copied, so the worker never reads script memory. The cast relies on the
		// inner property being a string, as checked above.
		Pieces.Add(*reinterpret_cast<const FString*>(Helper.GetRawPtr(Index)));
	}

	// Requests that have finished since the last call are let go; those still
	// running are kept until they end.
	ReleaseRequests(false);

	FRunningRequest Started;
	// The request takes the directory before the file name, the reverse of Run. Both are strings,
	// so the compiler would not notice a swap.
	Started.Request = std::make_unique<FFileWriteThread>(this, Pieces, DirectoryIn, FileNameIn);
	Started.Thread.reset(Started.Request->StartThread());
	// On failure the local entry frees the request, and no notification follows.
	if (!Started.Thread)
	{
		UE_LOG(LogTemp, Warning, TEXT("Failed to start file write thread"));
		return;
	}
	Requests.Add(MoveTemp(Started));
}

void UFileWriteThreadWrapper::ProcessResult()
{
	check(IsInGameThread());
	// The event carries no outcome: it also fires when the text could not be saved.
	OnFileWritten.Broadcast();
}

void UFileWriteThreadWrapper::BeginDestroy()
{
	// Blocks until each running write ends, so no worker outlives the wrapper's requests.
	ReleaseRequests(true);
	Super::BeginDestroy();
}

void UFileWriteThreadWrapper::ReleaseRequests(bool bWaitForAll)
{
	// Going backwards keeps removal from shifting entries not yet visited: removing index 1 of 3
	// moves just index 2, already handled.
	for (int32 Index = Requests.Num() - 1; Index >= 0; --Index)
	{
		FRunningRequest& Entry = Requests[Index];
		if (!bWaitForAll && !Entry.Request->IsFinished()) continue;
		// The thread object joins the worker (after its Stop, which does nothing); then the request goes.
		Entry.Thread.reset();
		Entry.Request.reset();
		Requests.RemoveAt(Index);
	}
}
