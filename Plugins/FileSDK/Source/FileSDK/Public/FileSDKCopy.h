#pragma once

#include "CoreMinimal.h"
#include "Async/TaskGraphInterfaces.h"
#include "FileSDKTypes.h"
#include "Templates/Function.h"

// The copy work behind the library's copy functions, callable from any thread.
namespace FileSDK
{
	// Called after each chunk with (KilobytesWritten, TotalKilobytes). An unset
	// function means nobody listens: no progress and no size walk.
	using FCopyProgress = TFunction<void(int32, int32)>;

	// Largest chunk whose byte count fits a signed 32-bit integer.
	constexpr int32 MaxChunkSizeInKilobytes = MAX_int32 / 1024;

	// Kilobytes of 1000 bytes, rounded up.
	constexpr int64 KilobytesOf(int64 Bytes) { return (Bytes + 999) / 1000; }

	// Copies one file chunk by chunk. False, before the destination is
	// opened, for a bad chunk size, an existing destination without
	// bOverwriteDestination, a destination that is the source itself, or a
	// source that cannot be opened; false after a failed read or write, in
	// which case the partial destination is removed.
	bool CopyFileWithProgress(const FString& Source, const FString& Destination, const FCopyProgress& Progress, const FFileSDKDelegatePreInfo& PreInfo,
							  int32 ChunkSizeInKilobytes, bool bOverwriteDestination);

	// Copies a folder tree. A destination that is the source or lies inside
	// it is refused before anything is created. Stops at the first entry that
	// fails; what was copied before stays.
	bool CopyDirectoryWithProgress(const FString& Source, const FString& Destination, const FCopyProgress& Progress, bool bOverwriteDestination,
								   int32 ChunkSizeInKilobytes);

	// Reports progress through a Blueprint delegate on the game thread, in
	// the order the copy produced it. Unset when the delegate is not bound
	// now; a target gone by the time a report arrives is skipped.
	FCopyProgress MakeGameThreadProgress(const FFileSDKCopyDelegate& Callback);

	// Runs a copy as one task on a task-graph worker. OnCompleted, when set,
	// runs on the game thread with the copy's answer, after every progress
	// report. The event completes when the copy has returned.
	FGraphEventRef LaunchCopyFile(FString Source, FString Destination, FFileSDKCopyDelegate ProgressCallback, FFileSDKDelegatePreInfo PreInfo,
								  int32 ChunkSizeInKilobytes, bool bOverwriteDestination, TUniqueFunction<void(bool)> OnCompleted = nullptr);
	FGraphEventRef LaunchCopyDirectory(FString Source, FString Destination, FFileSDKCopyDelegate ProgressCallback, bool bOverwriteDestination,
									   int32 ChunkSizeInKilobytes, TUniqueFunction<void(bool)> OnCompleted = nullptr);
}
