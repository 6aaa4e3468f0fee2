/*
 * Copies files in chunks and folders entry by entry, with progress counted in kilobytes. The
 * folder copy first rules out overlapping source and destination, then walks the source and hands
 * each file to the file copy, telling it how much went before. The Launch functions run the same
 * two copies as tasks on any thread and send progress and the result back to the game thread.
 * Failure is reported as false only, and a failed folder copy keeps the files it had already
 * finished.
 */
#include "FileSDKCopy.h"

#include "HAL/PlatformFileManager.h"
#include "Misc/Paths.h"
#include "Templates/UniquePtr.h"

#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <system_error>

namespace
{
	std::filesystem::path NativePath(const FString& Path)
	{
		FString Normalized(Path);
		FPaths::NormalizeFilename(Normalized);
		return std::filesystem::path(Normalized.ToUtf8());
	}

	bool IsValidChunkSize(int32 ChunkSizeInKilobytes) { return ChunkSizeInKilobytes > 0 && ChunkSizeInKilobytes <= FileSDK::MaxChunkSizeInKilobytes; }

	// Both paths name one existing file (hard links and symbolic links included).
	bool IsSameExistingFile(const FString& A, const FString& B)
	{
		std::error_code Error;
		// The overload with an error code does not throw; a path that cannot be queried counts as
		// not the same file.
		return std::filesystem::equivalent(NativePath(A), NativePath(B), Error) && !Error;
	}

	// The way from Outer down to Inner when Inner is Outer or lies below it,
	// links of the existing part followed; empty for the same folder.
	std::optional<std::filesystem::path> PathBelow(const FString& Inner, const FString& Outer)
	{
		std::error_code Error;
		const std::filesystem::path OuterPath = NativePath(Outer);
		// Made absolute so that there is a full chain of parents to climb.
		std::filesystem::path Current = std::filesystem::absolute(NativePath(Inner), Error);
		if (Error) return std::nullopt;
		const std::filesystem::path Canonical = std::filesystem::weakly_canonical(Current, Error);
		// If links cannot be resolved, the path is at least cleaned of "." and ".." by its text
		// alone.
		Current = Error ? Current.lexically_normal() : Canonical;
		if (!Current.has_filename()) Current = Current.parent_path(); // "a/b/" ends in an empty part

		std::filesystem::path Below;
		for (;;)
		{
			// Folders are compared by identity, not by spelling, so links and differences in case
			// are seen through. An error, such as a part that does not exist yet, just means
			// climbing on.
			if (std::filesystem::equivalent(Current, OuterPath, Error) && !Error) return Below;
			if (!Current.has_relative_path()) return std::nullopt;
			// The way is built from its end. For Inner /a/b/c and Outer /a it becomes "c", then
			// "b/c", and is returned when the climb reaches /a.
			Below = Below.empty() ? Current.filename() : Current.filename() / Below;
			Current = Current.parent_path();
		}
	}

	// Only a regular file is removed: a device or pipe named as the destination stays.
	void RemovePartialCopy(IPlatformFile& PlatformFile, const FString& Destination)
	{
		if (PlatformFile.FileExists(*Destination)) PlatformFile.DeleteFile(*Destination);
	}
}

namespace FileSDK
{
	bool CopyFileWithProgress(const FString& Source, const FString& Destination, const FCopyProgress& Progress, const FFileSDKDelegatePreInfo& PreInfo,
							  int32 ChunkSizeInKilobytes, bool bOverwriteDestination)
	{
		if (!IsValidChunkSize(ChunkSizeInKilobytes)) return false;
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		if (PlatformFile.FileExists(*Destination))
		{
			// Writing a file onto itself would truncate it before it is read.
			if (!bOverwriteDestination || IsSameExistingFile(Source, Destination)) return false;
		}

		// The source is opened before the destination, so a missing source does not leave an empty
		// file or cut off an existing one.
		TUniquePtr<IFileHandle> SourceHandle(PlatformFile.OpenRead(*Source, false));
		if (!SourceHandle) return false;
		const int64 Size = SourceHandle->Size();
		if (Size < 0) return false;

		const int64 ChunkBytes = static_cast<int64>(ChunkSizeInKilobytes) * 1024;
		// A file smaller than a chunk gets a buffer of just its size, and an empty one gets none.
		const int64 BufferSize = Size < ChunkBytes ? Size : ChunkBytes;
		std::unique_ptr<uint8[]> Buffer;
		if (BufferSize > 0)
		{
			Buffer.reset(new (std::nothrow) uint8[static_cast<size_t>(BufferSize)]);
			if (!Buffer) return false;
		}

		// From here on the old contents are lost; every check that can fail without harm comes
		// earlier. An empty source ends with an empty destination and no progress call.
		TUniquePtr<IFileHandle> DestinationHandle(PlatformFile.OpenWrite(*Destination, false, false));
		if (!DestinationHandle) return false;

		const int64 TotalKB = KilobytesOf(Size);
		int64 Remaining = Size;
		while (Remaining > 0)
		{
			const int64 Count = BufferSize < Remaining ? BufferSize : Remaining;
			if (!SourceHandle->Read(Buffer.get(), Count) || !DestinationHandle->Write(Buffer.get(), Count))
			{
				// The handle is closed first because Windows does not delete a file that is still
				// open for writing.
				DestinationHandle.reset();
				RemovePartialCopy(PlatformFile, Destination);
				return false;
			}
			Remaining -= Count;
			if (Progress)
			{
				// Counted down from what remains: a file of 2560 KB in chunks of 1024 KB reports
				// 1024, 2048 and 2560, each plus KilobytesWrittenBefore.
				const int64 Written = static_cast<int64>(PreInfo.KilobytesWrittenBefore) + TotalKB - KilobytesOf(Remaining);
				// An override of 0 or less means the file stands alone and its own size is the
				// total.
				const int32 Total = PreInfo.TotalKilobytesOverride > 0 ? PreInfo.TotalKilobytesOverride : static_cast<int32>(TotalKB);
				Progress(static_cast<int32>(Written), Total);
			}
		}
		DestinationHandle.reset();
		SourceHandle.reset();
		return true;
	}

	bool CopyDirectoryWithProgress(const FString& Source, const FString& Destination, const FCopyProgress& Progress, bool bOverwriteDestination,
								   int32 ChunkSizeInKilobytes)
	{
		if (!IsValidChunkSize(ChunkSizeInKilobytes)) return false;
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		FString SourceRoot(Source);
		FString DestinationRoot(Destination);
		// Removes a trailing slash, so that the root's length is exactly the prefix to cut from
		// each entry below.
		FPaths::NormalizeDirectoryName(SourceRoot);
		FPaths::NormalizeDirectoryName(DestinationRoot);
		if (!PlatformFile.DirectoryExists(*SourceRoot)) return false;

		// Onto itself or into itself: the walk would read what it writes.
		if (PathBelow(DestinationRoot, SourceRoot)) return false;
		// The source inside the destination: entries that repeat the way down
		// to the source would be written over the source's own files.
		if (const std::optional<std::filesystem::path> Way = PathBelow(SourceRoot, DestinationRoot))
		{
			std::error_code Error;
			// With source /out/data and destination /out the way is "data". If /out/data/data
			// exists, it would be copied onto /out/data itself, so the copy is refused; otherwise
			// it may go ahead.
			if (std::filesystem::exists(NativePath(SourceRoot) / *Way, Error)) return false;
		}

		// Makes one level only: the destination's parent folder has to exist.
		if (!PlatformFile.DirectoryExists(*DestinationRoot) && !PlatformFile.CreateDirectory(*DestinationRoot)) return false;

		int64 TotalKB = 0;
		// The total must be known before the first report, which costs a walk of its own.
		if (Progress)
		{
			int64 TotalBytes = 0;
			const bool bSized = PlatformFile.IterateDirectoryStatRecursively(*SourceRoot,
																			 [&TotalBytes](const TCHAR*, const FFileStatData& Stat)
																			 {
																				 if (!Stat.bIsDirectory) TotalBytes += Stat.FileSize;
																				 return true;
																			 });
			if (!bSized) return false;
			TotalKB = KilobytesOf(TotalBytes);
		}

		int64 KilobytesSoFar = 0;
		// Returning false from the visitor ends the walk and becomes the result of the whole copy.
		return PlatformFile.IterateDirectoryRecursively(
			*SourceRoot,
			[&](const TCHAR* EntryPath, bool bIsDirectory)
			{
				const FString Entry(EntryPath);
				// Entries are the root joined with their relative path; only that prefix is replaced.
				if (!Entry.StartsWith(SourceRoot, ESearchCase::CaseSensitive)) return false;
				// For root /src, entry /src/a/b.txt and destination /dst, the cut leaves
				// "/a/b.txt" and the join gives /dst/a/b.txt.
				const FString DestinationPath = DestinationRoot / Entry.RightChop(SourceRoot.Len());
				// A folder that is already there is fine, so folders are merged.
				if (bIsDirectory) return PlatformFile.CreateDirectoryTree(*DestinationPath) || PlatformFile.DirectoryExists(*DestinationPath);

				if (!PlatformFile.FileExists(*DestinationPath) || bOverwriteDestination)
				{
					FFileSDKDelegatePreInfo PreInfo;
					PreInfo.KilobytesWrittenBefore = static_cast<int32>(KilobytesSoFar);
					PreInfo.TotalKilobytesOverride = static_cast<int32>(TotalKB);
					if (!CopyFileWithProgress(Entry, DestinationPath, Progress, PreInfo, ChunkSizeInKilobytes, bOverwriteDestination)) return false;
				}
				// Files skipped because they exist count as well, since the total includes them.
				if (Progress) KilobytesSoFar += KilobytesOf(PlatformFile.GetStatData(*Entry).FileSize);
				return true;
			});
	}

	FCopyProgress MakeGameThreadProgress(const FFileSDKCopyDelegate& Callback)
	{
		if (!Callback.IsBound()) return FCopyProgress();
		// The delegate is captured by value because the copy may outlive the caller's. Each report
		// is a task of its own, and the copying thread does not wait for it.
		return [Callback](int32 KilobytesWritten, int32 TotalKilobytes)
		{
			FFunctionGraphTask::CreateAndDispatchWhenReady([Callback, KilobytesWritten, TotalKilobytes]
														   { Callback.ExecuteIfBound(KilobytesWritten, TotalKilobytes); },
														   TStatId(), nullptr, ENamedThreads::GameThread);
		};
	}

	namespace
	{
		void PostCompletion(TUniqueFunction<void(bool)> OnCompleted, bool bSuccessful)
		{
			// Without a callback no task is queued.
			if (!OnCompleted) return;
			FFunctionGraphTask::CreateAndDispatchWhenReady([OnCompleted = MoveTemp(OnCompleted), bSuccessful] { OnCompleted(bSuccessful); }, TStatId(),
														   nullptr, ENamedThreads::GameThread);
		}
	}

	FGraphEventRef LaunchCopyFile(FString Source, FString Destination, FFileSDKCopyDelegate ProgressCallback, FFileSDKDelegatePreInfo PreInfo,
								  int32 ChunkSizeInKilobytes, bool bOverwriteDestination, TUniqueFunction<void(bool)> OnCompleted)
	{
		// The returned event completes when the copy task is done; OnCompleted runs later, in a
		// game thread task of its own. The lambda is mutable so that OnCompleted can be moved out
		// of it.
		return FFunctionGraphTask::CreateAndDispatchWhenReady(
			[Source = MoveTemp(Source), Destination = MoveTemp(Destination), Progress = MakeGameThreadProgress(ProgressCallback), PreInfo,
			 ChunkSizeInKilobytes, bOverwriteDestination, OnCompleted = MoveTemp(OnCompleted)]() mutable
			{
				const bool bSuccessful = CopyFileWithProgress(Source, Destination, Progress, PreInfo, ChunkSizeInKilobytes, bOverwriteDestination);
				PostCompletion(MoveTemp(OnCompleted), bSuccessful);
			},
			TStatId(), nullptr, ENamedThreads::AnyThread);
	}

	FGraphEventRef LaunchCopyDirectory(FString Source, FString Destination, FFileSDKCopyDelegate ProgressCallback, bool bOverwriteDestination,
									   int32 ChunkSizeInKilobytes, TUniqueFunction<void(bool)> OnCompleted)
	{
		// The paths are moved into the task, so it does not depend on the caller's strings.
		return FFunctionGraphTask::CreateAndDispatchWhenReady(
			[Source = MoveTemp(Source), Destination = MoveTemp(Destination), Progress = MakeGameThreadProgress(ProgressCallback), bOverwriteDestination,
			 ChunkSizeInKilobytes, OnCompleted = MoveTemp(OnCompleted)]() mutable
			{
				const bool bSuccessful = CopyDirectoryWithProgress(Source, Destination, Progress, bOverwriteDestination, ChunkSizeInKilobytes);
				PostCompletion(MoveTemp(OnCompleted), bSuccessful);
			},
			TStatId(), nullptr, ENamedThreads::AnyThread);
	}
}
