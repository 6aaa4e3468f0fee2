/*
 * Tests file and folder copies, both direct and in the background, for their bytes, progress
 * steps, refusals and failures. A rooted listener records each progress step as a pair of
 * kilobytes written and total, and most checks compare that record and the files on disk with
 * expected values. Direct copies report while the call runs. Background copies queue their reports
 * for the game thread, so those tests wait for the worker first and pump the queue afterwards. A
 * replaceable file layer limits writes, inflates file sizes or counts folder walks.
 */
#include "Async/TaskGraphInterfaces.h"
#include "FaultyPlatformFile.h"
#include "FileSDKBPLibrary.h"
#include "FileSDKCopy.h"
#include "FileSDKTestSupport.h"
#include "FileSDKTestTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace
{
	using FSteps = std::vector<std::pair<int32, int32>>;

	// Converts to standard pairs so that the whole sequence can be compared with a literal list.
	FSteps StepsOf(const UFileSDKTestListener* Listener)
	{
		FSteps Steps;
		for (const TPair<int32, int32>& Step : Listener->Progress) Steps.emplace_back(Step.Key, Step.Value);
		return Steps;
	}

	// The pattern repeats every 23 bytes, which does not divide 1024. The second chunk starts at
	// offset 1024 % 23 = 12, the letter m, so a chunk that is repeated, dropped or misplaced
	// changes the bytes.
	std::string Pattern(size_t Size)
	{
		std::string Bytes(Size, '\0');
		for (size_t i = 0; i < Size; ++i) Bytes[i] = static_cast<char>('a' + i % 23);
		return Bytes;
	}

	// Zero for both values means a plain copy: the count starts at nothing and the total comes
	// from the file's own size.
	FFileSDKDelegatePreInfo PreInfo(int32 Before, int32 Override)
	{
		FFileSDKDelegatePreInfo Info;
		Info.KilobytesWrittenBefore = Before;
		Info.TotalKilobytesOverride = Override;
		return Info;
	}

	class FileSDKCopyTest : public FFileSDKTest
	{
	protected:
		void SetUp() override
		{
			FFileSDKTest::SetUp();
			Listener = NewObject<UFileSDKTestListener>();
			// The fixture's plain pointer does not protect the listener from garbage collection;
			// the root does.
			Listener->AddToRoot();
		}
		void TearDown() override
		{
			Listener->RemoveFromRoot();
			FFileSDKTest::TearDown();
		}

		bool CopyFile(const FString& From, const FString& To, FFileSDKDelegatePreInfo Info, int32 Chunk, bool bOverwrite)
		{
			return UFileSDKBPLibrary::CopyFile(From, To, Listener->ProgressDelegate(), Info, Chunk, bOverwrite);
		}
		bool CopyDirectory(const FString& From, const FString& To, bool bOverwrite, int32 Chunk = 1)
		{
			return UFileSDKBPLibrary::CopyDirectory(From, To, Listener->ProgressDelegate(), bOverwrite, Chunk);
		}

		UFileSDKTestListener* Listener = nullptr;
	};

	// --- File copy progress -------------------------------------------------------

	struct FProgressRow
	{
		const char* Name;
		// In bytes, while the chunk below is in kilobytes of 1024 bytes.
		size_t Size;
		int32 Chunk;
		// Added to the written count but not to the total, so the count may exceed the total.
		int32 Before;
		// Replaces the total when positive; zero and negative values leave the file's own size in
		// place.
		int32 Override;
		// One pair of written and total is expected for each chunk, in order.
		FSteps Steps;
	};

	class FileSDKCopyProgressTest : public FileSDKCopyTest, public testing::WithParamInterface<FProgressRow>
	{
	};

	TEST_P(FileSDKCopyProgressTest, ReportsRoundedKilobytesPerChunk)
	{
		const FProgressRow& Row = GetParam();
		const std::string Bytes = Pattern(Row.Size);
		Write(TEXT("src.bin"), Bytes);
		ASSERT_TRUE(CopyFile(TEXT("src.bin"), TEXT("dst.bin"), PreInfo(Row.Before, Row.Override), Row.Chunk, false));
		EXPECT_EQ(StepsOf(Listener), Row.Steps);
		// Wrapped in EXPECT_TRUE so that a mismatch does not print the contents of both files.
		EXPECT_TRUE(Read(TEXT("dst.bin")) == Bytes);
	}

	// Chunks are 1024 bytes but reported kilobytes are 1000, and totals round up: 1000 bytes give
	// 1, 1001 give 2, 2500 give 3. The last step reaches the rounded size, so 2048 written bytes
	// count as 2 while 2500 are being copied, but as 3 when the file ends there, and the step 2 is
	// skipped. WrittenBefore shifts the counts only: 5 + 1 = 6 against a total of 3. An empty file
	// has no chunk and reports nothing, yet the copy succeeds.
	INSTANTIATE_TEST_SUITE_P(
		Sequences, FileSDKCopyProgressTest,
		testing::Values(FProgressRow{"ThreeChunks", 2500, 1, 0, 0, {{1, 3}, {2, 3}, {3, 3}}},
						FProgressRow{"OneChunk", 2500, 4, 0, 0, {{3, 3}}},
						FProgressRow{"ExactKilobyte", 1000, 1, 0, 0, {{1, 1}}},
						FProgressRow{"JustOverAKilobyte", 1001, 1, 0, 0, {{2, 2}}},
						FProgressRow{"RoundingSkipsAStep", 2048, 1, 0, 0, {{1, 3}, {3, 3}}},
						FProgressRow{"LastChunkShort", 3000, 1, 0, 0, {{1, 3}, {2, 3}, {3, 3}}},
						FProgressRow{"WrittenBefore", 2500, 1, 5, 0, {{6, 3}, {7, 3}, {8, 3}}},
						FProgressRow{"TotalOverride", 2500, 1, 0, 40, {{1, 40}, {2, 40}, {3, 40}}},
						FProgressRow{"NegativeOverrideIgnored", 2500, 2, 1, -1, {{3, 3}, {4, 3}}},
						FProgressRow{"LargestChunk", 2500, FileSDK::MaxChunkSizeInKilobytes, 0, 0, {{3, 3}}},
						FProgressRow{"EmptyFile", 0, 1, 0, 0, {}}),
		[](const testing::TestParamInfo<FProgressRow>& Info) { return std::string(Info.param.Name); });

	TEST_F(FileSDKCopyTest, AnUnboundDelegateIsNeverCalled)
	{
		Write(TEXT("src.bin"), Pattern(5000));
		UFileSDKTestListener* Gone = NewObject<UFileSDKTestListener>();
		const FFileSDKCopyDelegate Stale = Gone->ProgressDelegate();
		// The delegate was bound while the object was alive and is now stale. The copy must notice
		// this and still succeed, just as with a delegate that was never bound.
		Gone->MarkPendingKill();
		EXPECT_TRUE(UFileSDKBPLibrary::CopyFile(TEXT("src.bin"), TEXT("a.bin"), Stale, PreInfo(0, 0), 1, false));
		EXPECT_TRUE(UFileSDKBPLibrary::CopyFile(TEXT("src.bin"), TEXT("b.bin"), FFileSDKCopyDelegate(), PreInfo(0, 0), 1, false));
		// The object is only marked for destruction and no collection has run since, so its record
		// can still be read.
		EXPECT_EQ(Gone->Progress.Num(), 0);
		EXPECT_EQ(Read(TEXT("a.bin")), Pattern(5000));
		EXPECT_EQ(Read(TEXT("b.bin")), Pattern(5000));
	}

	TEST_F(FileSDKCopyTest, OverwriteReplacesAnExistingDestination)
	{
		Write(TEXT("src.bin"), "new");
		Write(TEXT("dst.bin"), "older and longer");
		EXPECT_TRUE(CopyFile(TEXT("src.bin"), TEXT("dst.bin"), PreInfo(0, 0), 1, true));
		// The old content is longer on purpose: without truncation the file would read "newer and
		// longer".
		EXPECT_EQ(Read(TEXT("dst.bin")), "new");
	}

	// --- File copy refusals: nothing is opened for writing ------------------------------

	TEST_F(FileSDKCopyTest, RefusedCopiesLeaveTheDestinationAlone)
	{
		Write(TEXT("src.bin"), "source bytes");
		Write(TEXT("Sub/keep.bin"), "kept");
		MakeDir(TEXT("Folder"));
		// A hard link is a second name for the same file, and comparing paths cannot reveal that.
		// The test stops if the link cannot be made, since its row would then prove nothing.
		ASSERT_EQ(link(Native(TEXT("src.bin")).c_str(), Native(TEXT("hard.bin")).c_str()), 0);
		std::filesystem::create_symlink(Native(TEXT("src.bin")), Native(TEXT("soft.bin")));

		// The first row fails for want of the overwrite flag; the others allow overwriting, so
		// each is refused for its own reason. Opening the destination for writing would empty the
		// source when both are one file, which is why other spellings and links are covered. Chunk
		// sizes must lie between 1 and MaxChunkSizeInKilobytes, and the values just outside both
		// ends are tried.
		const struct
		{
			const char* Name;
			const TCHAR* Source;
			const TCHAR* Destination;
			int32 Chunk;
			bool bOverwrite;
		} Rows[] = {
			{"ExistingWithoutOverwrite", TEXT("src.bin"), TEXT("Sub/keep.bin"), 1, false},
			{"OntoItself", TEXT("src.bin"), TEXT("src.bin"), 1, true},
			{"OntoItselfOtherSpelling", TEXT("src.bin"), TEXT("./Sub/../src.bin"), 1, true},
			{"OntoItselfBackslash", TEXT("src.bin"), TEXT(".\\src.bin"), 1, true},
			{"OntoAHardLink", TEXT("src.bin"), TEXT("hard.bin"), 1, true},
			{"OntoASymbolicLink", TEXT("src.bin"), TEXT("soft.bin"), 1, true},
			{"ZeroChunk", TEXT("src.bin"), TEXT("Sub/keep.bin"), 0, true},
			{"NegativeChunk", TEXT("src.bin"), TEXT("Sub/keep.bin"), -4, true},
			{"ChunkTooLarge", TEXT("src.bin"), TEXT("Sub/keep.bin"), FileSDK::MaxChunkSizeInKilobytes + 1, true},
			{"MissingSource", TEXT("none.bin"), TEXT("Sub/keep.bin"), 1, true},
			{"FolderAsSource", TEXT("Folder"), TEXT("Sub/keep.bin"), 1, true},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_FALSE(CopyFile(Row.Source, Row.Destination, PreInfo(0, 0), Row.Chunk, Row.bOverwrite)) << Row.Name;
			// Checked after each row, so damage is reported with the name of the row that caused
			// it.
			EXPECT_EQ(Read(TEXT("src.bin")), "source bytes") << Row.Name;
			EXPECT_EQ(Read(TEXT("Sub/keep.bin")), "kept") << Row.Name;
		}
		EXPECT_EQ(Listener->Progress.Num(), 0);
	}

	TEST_F(FileSDKCopyTest, RefusedCopiesCreateNothing)
	{
		Write(TEXT("src.bin"), "source bytes");
		MakeDir(TEXT("Folder"));
		// Each row has its own destination name, so a file left by one row cannot be mistaken for
		// the result of another. Overwriting is allowed throughout, which rules it out as the
		// cause of a refusal.
		const struct
		{
			const char* Name;
			const TCHAR* Source;
			const TCHAR* Destination;
			int32 Chunk;
		} Rows[] = {
			{"ZeroChunk", TEXT("src.bin"), TEXT("new0.bin"), 0},
			{"ChunkTooLarge", TEXT("src.bin"), TEXT("new1.bin"), FileSDK::MaxChunkSizeInKilobytes + 1},
			{"MissingSource", TEXT("none.bin"), TEXT("new2.bin"), 1},
			{"FolderAsSource", TEXT("Folder"), TEXT("new3.bin"), 1},
			{"MissingParentFolder", TEXT("src.bin"), TEXT("NoSuch/new4.bin"), 1},
			{"FileWhereAFolderIsExpected", TEXT("src.bin"), TEXT("src.bin/new5.bin"), 1},
		};
		for (const auto& Row : Rows)
		{
			EXPECT_FALSE(CopyFile(Row.Source, Row.Destination, PreInfo(0, 0), Row.Chunk, true)) << Row.Name;
			EXPECT_FALSE(Exists(Row.Destination)) << Row.Name;
		}
		// A folder where the destination file should be.
		EXPECT_FALSE(CopyFile(TEXT("src.bin"), TEXT("Folder"), PreInfo(0, 0), 1, true));
		EXPECT_TRUE(IsDir(TEXT("Folder")));
		// A failed copy must not leave behind the parent folder it was missing.
		EXPECT_FALSE(Exists(TEXT("NoSuch")));
	}

	// --- File copy I/O failures ------------------------------------------------------

	TEST_F(FileSDKCopyTest, AFullDiskFailsTheCopyAndRemovesThePartialFile)
	{
		Write(TEXT("src.bin"), Pattern(5000));
		Write(TEXT("dst.bin"), "to be replaced");
		// Nothing hands this object to the copy: creating it puts it in the path of file access.
		// The files are therefore prepared before it exists.
		FFaultyPlatformFile Faulty;
		Faulty.WriteBudget = 2048; // two chunks of 1024 fit
		EXPECT_FALSE(CopyFile(TEXT("src.bin"), TEXT("dst.bin"), PreInfo(0, 0), 1, true));
		// The old content is not brought back: once replacing has begun, a failure leaves no
		// destination file at all.
		EXPECT_FALSE(Exists(TEXT("dst.bin")));
		EXPECT_EQ(StepsOf(Listener), (FSteps{{1, 5}, {2, 5}})) << "only the chunks written are reported";
		EXPECT_EQ(Read(TEXT("src.bin")), Pattern(5000));
	}

	TEST_F(FileSDKCopyTest, AShortReadFailsTheCopy)
	{
		Write(TEXT("src.bin"), Pattern(1500));
		FFaultyPlatformFile Faulty;
		// The first chunk of 1024 bytes arrives whole. The second should bring 1600 - 1024 = 576
		// bytes but the file holds just 476 more, so one step is reported, against a total of 2.
		Faulty.ExtraReadSize = 100; // the source claims 1600 bytes
		EXPECT_FALSE(CopyFile(TEXT("src.bin"), TEXT("dst.bin"), PreInfo(0, 0), 1, false));
		EXPECT_FALSE(Exists(TEXT("dst.bin")));
		EXPECT_EQ(StepsOf(Listener), (FSteps{{1, 2}}));
	}

	// --- Folder copy ---------------------------------------------------------------

	TEST_F(FileSDKCopyTest, CopiesATree)
	{
		Write(TEXT("Src/a.txt"), "A");
		Write(TEXT("Src/Sub/b.txt"), "BB");
		Write(TEXT("Src/Sub/empty.txt"), "");
		// Folders without files must be created too, so copying files and making their parents on
		// demand would not be enough.
		MakeDir(TEXT("Src/Sub/Deeper/Deepest"));
		// A trailing slash and backslashes must lead to the same result as the plain name.
		for (const TCHAR* Destination : {TEXT("Dst"), TEXT("Dst2/"), TEXT(".\\Dst3\\")})
		{
			FString Root(Destination);
			// Normalized for the checks below only; the copy receives the destination as it was
			// spelled.
			FPaths::NormalizeDirectoryName(Root);
			EXPECT_TRUE(UFileSDKBPLibrary::CopyDirectory(TEXT("Src/"), Destination, FFileSDKCopyDelegate(), false, 64)) << Root.ToUtf8();
			EXPECT_EQ(Read(Root / TEXT("a.txt")), "A");
			EXPECT_EQ(Read(Root / TEXT("Sub/b.txt")), "BB");
			EXPECT_TRUE(Exists(Root / TEXT("Sub/empty.txt")));
			EXPECT_TRUE(IsDir(Root / TEXT("Sub/Deeper/Deepest")));
		}
	}

	TEST_F(FileSDKCopyTest, EachFileIsRoundedOnItsOwnWhileTheTotalIsRoundedOnce)
	{
		Write(TEXT("Src/one"), "1");
		Write(TEXT("Src/two"), "2");
		EXPECT_TRUE(CopyDirectory(TEXT("Src"), TEXT("Dst"), false));
		// Two files of one byte count 1 each, but their 2 bytes together round up to a total of 1.
		// A listener must therefore accept a count above the total.
		EXPECT_EQ(StepsOf(Listener), (FSteps{{1, 1}, {2, 1}}));
	}

	TEST_F(FileSDKCopyTest, FolderProgressRunsOverAllFiles)
	{
		Write(TEXT("Src/big"), Pattern(2500));
		Write(TEXT("Src/small"), Pattern(1500));
		// When big goes first it gives 1, 2, 3 and small continues with 4, 5; when small goes
		// first it gives 1, 2 and big continues with 3, 4, 5.
		EXPECT_TRUE(CopyDirectory(TEXT("Src"), TEXT("Dst"), false));
		// Total: 4000 bytes are 4 kilobytes; the files alone round to 3 and 2,
		// so the count runs past the total. Either walk order gives these steps.
		EXPECT_EQ(StepsOf(Listener), (FSteps{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}}));
		EXPECT_EQ(Read(TEXT("Dst/big")), Pattern(2500));
	}

	TEST_F(FileSDKCopyTest, SkippedFilesStillCount)
	{
		Write(TEXT("Src/a"), Pattern(2000));
		Write(TEXT("Src/b"), Pattern(2000));
		Write(TEXT("Dst/a"), "mine");
		Write(TEXT("Dst/b"), "mine too");
		// Unlike a single file copy, which fails on an existing destination, a folder copy without
		// overwrite keeps such files and still succeeds. With 4 kilobyte chunks each 2000-byte
		// file would take a single step.
		EXPECT_TRUE(CopyDirectory(TEXT("Src"), TEXT("Dst"), false, 4));
		EXPECT_EQ(Read(TEXT("Dst/a")), "mine");
		EXPECT_EQ(Read(TEXT("Dst/b")), "mine too");
		// A skipped file makes no report of its own; its kilobytes show up in the count of the
		// files after it.
		EXPECT_TRUE(Listener->Progress.IsEmpty());

		Write(TEXT("Dst/a"), "only this one");
		std::filesystem::remove(Native(TEXT("Dst/b")));
		EXPECT_TRUE(CopyDirectory(TEXT("Src"), TEXT("Dst"), false, 4));
		EXPECT_EQ(Read(TEXT("Dst/a")), "only this one");
		EXPECT_EQ(Read(TEXT("Dst/b")), Pattern(2000));
		// b reports on top of what came before it: 4 when a was walked first, else 2.
		ASSERT_EQ(Listener->Progress.Num(), 1);
		EXPECT_TRUE(Listener->Progress[0].Key == 2 || Listener->Progress[0].Key == 4);
		// The total covers both files, 4000 bytes, although only one of them is copied.
		EXPECT_EQ(Listener->Progress[0].Value, 4);

		EXPECT_TRUE(CopyDirectory(TEXT("Src"), TEXT("Dst"), true, 4));
		EXPECT_EQ(Read(TEXT("Dst/a")), Pattern(2000));
	}

	// The source name occurs again deeper in the tree, once inside a longer name and once in
	// capitals. Replacing it as text throughout the path would turn mydata into mydest, or DATA
	// into dest.
	TEST_F(FileSDKCopyTest, OnlyTheRootIsReplacedInDestinationPaths)
	{
		Write(TEXT("data/mydata/file"), "deep");
		Write(TEXT("data/DATA/data"), "again");
		EXPECT_TRUE(CopyDirectory(TEXT("data"), TEXT("dest"), false));
		EXPECT_EQ(Read(TEXT("dest/mydata/file")), "deep");
		EXPECT_EQ(Read(TEXT("dest/DATA/data")), "again");
		EXPECT_FALSE(Exists(TEXT("dest/mydest")));
		EXPECT_FALSE(Exists(TEXT("dest/dest")));
	}

	TEST_F(FileSDKCopyTest, FolderCopyFailures)
	{
		Write(TEXT("Src/a"), "a");
		Write(TEXT("Src/Sub/b"), "b");
		EXPECT_FALSE(CopyDirectory(TEXT("Missing"), TEXT("Dst"), false));
		EXPECT_FALSE(CopyDirectory(TEXT("Src/a"), TEXT("Dst"), false)) << "a file is no folder";
		EXPECT_FALSE(Exists(TEXT("Dst")));

		// Only the root's last level is made.
		EXPECT_FALSE(CopyDirectory(TEXT("Src"), TEXT("No/Parent"), false));
		EXPECT_FALSE(Exists(TEXT("No")));

		// A file where a folder is expected: the walk stops.
		Write(TEXT("Blocked/Sub"), "file");
		// The file a may or may not have been copied before the walk stopped, depending on the
		// order of the walk, so the test makes no claim about it.
		EXPECT_FALSE(CopyDirectory(TEXT("Src"), TEXT("Blocked"), false));
		EXPECT_EQ(Read(TEXT("Blocked/Sub")), "file");

		// A folder where a file is expected.
		MakeDir(TEXT("Taken/a"));
		// Overwriting lets a file replace a file, never a folder.
		EXPECT_FALSE(CopyDirectory(TEXT("Src"), TEXT("Taken"), true));
		EXPECT_TRUE(IsDir(TEXT("Taken/a")));

		for (const int32 Chunk : {0, -1, FileSDK::MaxChunkSizeInKilobytes + 1})
		{
			EXPECT_FALSE(CopyDirectory(TEXT("Src"), TEXT("Fresh"), false, Chunk)) << Chunk;
			// The chunk size must be refused before the destination root is made, or an empty
			// folder would remain.
			EXPECT_FALSE(Exists(TEXT("Fresh"))) << Chunk;
		}
	}

	TEST_F(FileSDKCopyTest, AFolderIsNeverCopiedOntoOrIntoItself)
	{
		Write(TEXT("Src/a"), "a");
		Write(TEXT("Src/Sub/b"), "b");
		// Gives the source a second path that shares no text with the first, so comparing path
		// strings alone would let these copies through.
		std::filesystem::create_directory_symlink(Native(TEXT("Src")), Native(TEXT("Link")));
		// Lists the source tree by relative path. Iteration order is unspecified, so the entries
		// are sorted to make two listings comparable.
		const auto Tree = [this] {
			std::vector<std::string> Entries;
			for (const auto& Entry : std::filesystem::recursive_directory_iterator(Native(TEXT("Src"))))
				Entries.push_back(Entry.path().lexically_relative(Native(TEXT("Src"))).string());
			return Sorted(Entries);
		};
		const std::vector<std::string> Before = Tree();
		// A copy into its own source could keep finding the files it has just made. The
		// destinations include folders that do not exist yet, such as Src/Sub/New/Deeper, so the
		// check has to work for paths with nothing on disk behind them.
		for (const TCHAR* Destination : {TEXT("Src"), TEXT("Src/"), TEXT("./Src"), TEXT("Link"), TEXT("Src/Inner"), TEXT("Src/Sub/New/Deeper"),
										 TEXT("Link/Inner"), TEXT("Src\\Sub")})
		{
			EXPECT_FALSE(CopyDirectory(TEXT("Src"), Destination, true)) << FString(Destination).ToUtf8();
			EXPECT_EQ(Tree(), Before) << FString(Destination).ToUtf8();
		}
		// One path is absolute and the other relative, so both have to be brought to the same form
		// before they are compared.
		EXPECT_FALSE(CopyDirectory(Abs(TEXT("Src")), TEXT("Src/Inner"), true));
		EXPECT_EQ(Tree(), Before);
		EXPECT_TRUE(Listener->Progress.IsEmpty());
	}

	TEST_F(FileSDKCopyTest, ASourceInsideItsDestinationIsCopiedUnlessItWouldOverwriteItself)
	{
		Write(TEXT("Outer/Src/a"), "a");
		// Outer/Src/a goes to Outer/a, outside the source, so this nesting does no harm and is
		// allowed.
		EXPECT_TRUE(CopyDirectory(TEXT("Outer/Src"), TEXT("Outer"), true));
		EXPECT_EQ(Read(TEXT("Outer/a")), "a");

		// Outer/Src/Src/a would land on Outer/Src/a, a file of the source.
		Write(TEXT("Outer/Src/Src/a"), "inner");
		// The overwrite flag is set, so the refusal comes from the overlap with the source and not
		// from an existing file.
		EXPECT_FALSE(CopyDirectory(TEXT("Outer/Src"), TEXT("Outer"), true));
		EXPECT_EQ(Read(TEXT("Outer/Src/a")), "a");
		EXPECT_EQ(Read(TEXT("Outer/Src/Src/a")), "inner");
	}

	TEST_F(FileSDKCopyTest, TheSizeWalkHappensOnlyForABoundDelegate)
	{
		Write(TEXT("Src/a"), "a");
		Write(TEXT("Src/Sub/b"), "b");
		// No fault is set here: the layer serves just to count walks.
		FFaultyPlatformFile Counting;
		EXPECT_TRUE(UFileSDKBPLibrary::CopyDirectory(TEXT("Src"), TEXT("Quiet"), FFileSDKCopyDelegate(), false, 1));
		// The walk adds up the sizes for the total. With nobody listening the total is not needed,
		// and large trees are spared a second pass.
		EXPECT_EQ(Counting.StatWalks.load(), 0);
		EXPECT_TRUE(CopyDirectory(TEXT("Src"), TEXT("Loud"), false));
		EXPECT_GT(Counting.StatWalks.load(), 0);
	}

	// --- Background copies -------------------------------------------------------------

	// Waits for a worker task without running game-thread tasks.
	bool WaitForWorker(const FGraphEventRef& Event)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		// Polls with short sleeps because the graph's own waits can run queued game-thread tasks.
		// That would deliver reports early and spoil the checks made before the queue is pumped.
		while (!Event->IsComplete())
		{
			if (std::chrono::steady_clock::now() > Deadline) return false;
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}

	// This is the point where queued background reports and completions reach the listener; the
	// tests call it after the worker has finished.
	void PumpGameThread() { FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread); }

	TEST_F(FileSDKCopyTest, BackgroundProgressReachesTheGameThreadInOrderBeforeCompletion)
	{
		Write(TEXT("src.bin"), Pattern(2500));
		// A local copy lets the lambda capture the listener itself instead of reaching it through
		// the fixture.
		UFileSDKTestListener* Target = Listener;
		const FGraphEventRef Event = FileSDK::LaunchCopyFile(Abs(TEXT("src.bin")), Abs(TEXT("dst.bin")), Listener->ProgressDelegate(), PreInfo(0, 0), 1,
															 false, [Target](bool bOk) { Target->OnCompleted(bOk); });
		// A finished worker means the bytes are written and the reports are queued, not that
		// anyone has received them.
		ASSERT_TRUE(WaitForWorker(Event));
		EXPECT_TRUE(Listener->Progress.IsEmpty()) << "nothing runs before the game thread drains its queue";
		EXPECT_TRUE(Listener->Completions.IsEmpty());

		PumpGameThread();
		EXPECT_EQ(StepsOf(Listener), (FSteps{{1, 3}, {2, 3}, {3, 3}}));
		EXPECT_EQ(Listener->Completions, TArray<bool>({true}));
		// Completion is queued behind the progress reports, so a listener may treat it as the last
		// call of a copy.
		EXPECT_EQ(Listener->ProgressAfterCompletion, 0);
		EXPECT_TRUE(Listener->bAllOnGameThread);
		EXPECT_EQ(Read(TEXT("dst.bin")), Pattern(2500));
	}

	TEST_F(FileSDKCopyTest, BackgroundFolderCopyReportsItsOutcome)
	{
		Write(TEXT("Src/one"), "1");
		Write(TEXT("Src/Sub/two"), "2");
		UFileSDKTestListener* Target = Listener;
		const FGraphEventRef Good = FileSDK::LaunchCopyDirectory(Abs(TEXT("Src")), Abs(TEXT("Dst")), Listener->ProgressDelegate(), false, 1,
																 [Target](bool bOk) { Target->OnCompleted(bOk); });
		// The second copy starts after the first has finished, which fixes the order of the two
		// completions checked below.
		ASSERT_TRUE(WaitForWorker(Good));
		const FGraphEventRef Bad = FileSDK::LaunchCopyDirectory(Abs(TEXT("Missing")), Abs(TEXT("Dst2")), Listener->ProgressDelegate(), false, 1,
																[Target](bool bOk) { Target->OnCompleted(bOk); });
		ASSERT_TRUE(WaitForWorker(Bad));
		PumpGameThread();
		// Both steps belong to the first copy, since the missing source reports no progress.
		EXPECT_EQ(StepsOf(Listener), (FSteps{{1, 1}, {2, 1}}));
		EXPECT_EQ(Listener->Completions, TArray<bool>({true, false}));
		EXPECT_TRUE(Listener->bAllOnGameThread);
		EXPECT_EQ(Read(TEXT("Dst/Sub/two")), "2");
		EXPECT_FALSE(Exists(TEXT("Dst2")));
	}

	TEST_F(FileSDKCopyTest, ReportsToADestroyedListenerAreDropped)
	{
		Write(TEXT("src.bin"), Pattern(3000));
		UFileSDKTestListener* Gone = NewObject<UFileSDKTestListener>();
		// No completion callback is given; it is optional.
		const FGraphEventRef Event = FileSDK::LaunchCopyFile(Abs(TEXT("src.bin")), Abs(TEXT("dst.bin")), Gone->ProgressDelegate(), PreInfo(0, 0), 1, false);
		ASSERT_TRUE(WaitForWorker(Event));
		// The reports are already queued when the listener goes away, so whether it still exists
		// has to be checked on delivery, not when the report is posted.
		Gone->MarkPendingKill();
		PumpGameThread();
		EXPECT_TRUE(Gone->Progress.IsEmpty());
		// Losing the listener affects the reports, not the copy.
		EXPECT_EQ(Read(TEXT("dst.bin")), Pattern(3000));
	}

	TEST_F(FileSDKCopyTest, LibraryBackgroundCopies)
	{
		Write(TEXT("src.bin"), Pattern(2500));
		Write(TEXT("taken.bin"), "mine");
		Write(TEXT("Src/a"), Pattern(1000));
		UFileSDKBPLibrary::CopyFileAsync(Abs(TEXT("src.bin")), Abs(TEXT("dst.bin")), Listener->ProgressDelegate(), PreInfo(0, 0), 1);
		// No overwrite pin: an existing destination is left as it is.
		UFileSDKBPLibrary::CopyFileAsync(Abs(TEXT("src.bin")), Abs(TEXT("taken.bin")), FFileSDKCopyDelegate(), PreInfo(0, 0), 1);
		UFileSDKBPLibrary::CopyDirectoryAsync(Abs(TEXT("Src")), Abs(TEXT("Dst")), FFileSDKCopyDelegate(), false, 1);
		// Shutting the graph down finishes every queued task and runs what they posted to the game thread.
		FTaskGraphInterface::Shutdown();
		// The other two copies were given unbound delegates, so these steps all come from the
		// first one, even though the three may run at the same time.
		EXPECT_EQ(StepsOf(Listener), (FSteps{{1, 3}, {2, 3}, {3, 3}}));
		EXPECT_TRUE(Listener->bAllOnGameThread);
		EXPECT_EQ(Read(TEXT("dst.bin")), Pattern(2500));
		EXPECT_EQ(Read(TEXT("taken.bin")), "mine");
		EXPECT_EQ(Read(TEXT("Dst/a")), Pattern(1000));
	}
}
