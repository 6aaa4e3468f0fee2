#include "FileSDKCopyFileAsync.h"

#include "FileSDK.h"
#include "FileSDKBPLibrary.h"
#include "FileSDKCopy.h"

UFileSDKCopyFileAsync* UFileSDKCopyFileAsync::CopyFileAsync(UObject* WorldContextObject, FString Source, FString Destination,
															const FFileSDKCopyDelegate& ProgressCallback, bool OverwriteDestination, int32 ChunkSizeInKilobytes)
{
	UFileSDKCopyFileAsync* Action = NewObject<UFileSDKCopyFileAsync>(GetTransientPackage());
	Action->Source = MoveTemp(Source);
	Action->Destination = MoveTemp(Destination);
	Action->ProgressCallback = ProgressCallback;
	Action->OverwriteDestination = OverwriteDestination;
	Action->ChunkSizeInKilobytes = ChunkSizeInKilobytes;
	Action->RegisterWithGameInstance(WorldContextObject);
	return Action;
}

void UFileSDKCopyFileAsync::Activate()
{
	if (bActivated) return;
	bActivated = true;

	FFileSDKFileInfo Info;
	UFileSDKBPLibrary::GetFileOrDirectoryInfo(Source, Info);

	// Held until Completed has been delivered, whether or not a game instance holds it too.
	AddToRoot();
	bRunning = true;
	const TWeakObjectPtr<UFileSDKCopyFileAsync> Self(this);
	auto OnCompleted = [Self](bool bSuccessful)
	{
		if (UFileSDKCopyFileAsync* Action = Self.Get(true)) Action->Finish(bSuccessful);
	};
	if (Info.bIsDirectory)
	{
		FileSDK::LaunchCopyDirectory(Source, Destination, ProgressCallback, OverwriteDestination, ChunkSizeInKilobytes, MoveTemp(OnCompleted));
	}
	else
	{
		FileSDK::LaunchCopyFile(Source, Destination, ProgressCallback, FFileSDKDelegatePreInfo(), ChunkSizeInKilobytes, OverwriteDestination,
								MoveTemp(OnCompleted));
	}
}

void UFileSDKCopyFileAsync::Finish(bool bSuccessful)
{
	bRunning = false;
	if (!IsPendingKill()) Completed.Broadcast(bSuccessful);
	RemoveFromRoot();
	SetReadyToDestroy();
}

IMPLEMENT_QLX_CLASS(UFileSDKCopyFileAsync, FILESDK_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Completed), CPF_BlueprintAssignable);
	QLX_FUNCTION(CopyFileAsync, FUNC_BlueprintCallable | FUNC_Public,
				 {TEXT("WorldContextObject"), TEXT("Source"), TEXT("Destination"), TEXT("ProgressCallback"),
				  TEXT("OverwriteDestination"), TEXT("ChunkSizeInKilobytes")});
}
