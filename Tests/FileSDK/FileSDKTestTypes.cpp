/*
 * Records what copies report, in order of arrival, and registers the test classes and their
 * callable functions with the object system.
 */
#include "FileSDKTestTypes.h"

#include "HAL/ThreadManager.h"

#define FILESDK_TEST_PACKAGE TEXT("/Script/FileSDKTests")

void UFileSDKTestListener::OnProgress(int32 KilobytesWritten, int32 TotalKilobytes)
{
	// Once false it stays false, so a single report from another thread is enough to show up at
	// the end.
	bAllOnGameThread = bAllOnGameThread && IsInGameThread();
	if (Completions.Num() > 0) ++ProgressAfterCompletion;
	Progress.Add(TPair<int32, int32>(KilobytesWritten, TotalKilobytes));
}

void UFileSDKTestListener::OnCompleted(bool Successful)
{
	bAllOnGameThread = bAllOnGameThread && IsInGameThread();
	Completions.Add(Successful);
}

FFileSDKCopyDelegate UFileSDKTestListener::ProgressDelegate()
{
	FFileSDKCopyDelegate Delegate;
	// Binds by name, so the text must match the function registered below.
	Delegate.BindUFunction(this, FName(TEXT("OnProgress")));
	return Delegate;
}

IMPLEMENT_QLX_CLASS(UFileSDKTestListener, FILESDK_TEST_PACKAGE, CLASS_None, nullptr)
{
	QLX_FUNCTION(OnProgress, FUNC_None, {TEXT("KilobytesWritten"), TEXT("TotalKilobytes")});
	QLX_FUNCTION(OnCompleted, FUNC_None, {TEXT("Successful")});
}

IMPLEMENT_QLX_CLASS(UFileSDKTestPrefixLineReader, FILESDK_TEST_PACKAGE, CLASS_None, nullptr) {}

IMPLEMENT_QLX_CLASS(UFileSDKTestFirstTwoLineReader, FILESDK_TEST_PACKAGE, CLASS_None, nullptr) {}
