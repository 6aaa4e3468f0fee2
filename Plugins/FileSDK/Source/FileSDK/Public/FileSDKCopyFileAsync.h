#pragma once

#include "CoreMinimal.h"
#include "FileSDKTypes.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "UObject/Registration.h"

// Blueprint async node: copies a file or a folder on a task-graph worker and
// raises Completed once on the game thread, after every progress report.
UCLASS()
class UFileSDKCopyFileAsync : public UBlueprintAsyncActionBase
{
	DECLARE_CLASS_BODY(UFileSDKCopyFileAsync, UBlueprintAsyncActionBase)
public:
	FFileSDKOnCopyCompleted Completed;

	static UFileSDKCopyFileAsync* CopyFileAsync(UObject* WorldContextObject, FString Source, FString Destination,
												const FFileSDKCopyDelegate& ProgressCallback, bool OverwriteDestination, int32 ChunkSizeInKilobytes);

	void Activate() override;

	// Started and its completion not yet delivered.
	bool IsRunning() const { return bRunning; }

private:
	void Finish(bool bSuccessful);

	FString Source;
	FString Destination;
	FFileSDKCopyDelegate ProgressCallback;
	bool OverwriteDestination = false;
	int32 ChunkSizeInKilobytes = 0;
	bool bActivated = false;
	bool bRunning = false;
};
