/*
 * Checks the library's path functions on real files: metadata, listings, creating, deleting and
 * renaming, and also its environment lookups. File tests build a small tree in the fixture's
 * temporary folder, call the library and compare the answer, the disk or the captured log with
 * what is expected. Rows of a parameterized suite each run as a test with a folder of their own,
 * while rows looped over inside one test share a folder and must rebuild whatever an earlier row
 * may have removed.
 */
#include "FileSDK.h"
#include "FileSDKBPLibrary.h"
#include "FileSDKTestSupport.h"
#include "HAL/PlatformMisc.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
	// --- Metadata of one path ------------------------------------------------

	struct FStatRow
	{
		// Becomes part of the test's name, so it must be unique in the table and hold only
		// characters that gtest accepts there.
		const char* Name;
		const TCHAR* Path; // relative to the working folder, or absolute with bAbsolute
		bool bAbsolute;
		bool bValid;
		bool bDirectory;
		bool bReadOnly;
		// -1 stands for no size and is expected for missing paths and for folders.
		int64 Size;
		const TCHAR* Filename;
	};

	// Each row gets its own SetUp and TearDown, so the read-only file of one row never blocks the
	// writes of the next.
	class FileSDKStatTest : public FFileSDKTest, public testing::WithParamInterface<FStatRow>
	{
	};

	TEST_P(FileSDKStatTest, FillsTheRecordFromTheStatData)
	{
		const FStatRow& Row = GetParam();
		Write(TEXT("Data/five.txt"), "12345");
		Write(TEXT("Data/locked.bin"), "xy");
		// Taking away the owner's write permission is what makes the file count as read-only. It
		// has to come after the content is written.
		std::filesystem::permissions(Native(TEXT("Data/locked.bin")), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
		MakeDir(TEXT("Data/Sub"));

		// The record is expected to repeat this path exactly as passed in, even when it is
		// relative or ends in a slash.
		const FString Path = Row.bAbsolute ? Abs(Row.Path) : FString(Row.Path);
		FFileSDKFileInfo Info;
		Info.FileSize = 12345; // always overwritten
		UFileSDKBPLibrary::GetFileOrDirectoryInfo(Path, Info);

		EXPECT_EQ(Info.AbsolutePath, Path);
		// FString's == ignores case, so the exact spelling needs this second comparison.
		EXPECT_TRUE(Info.AbsolutePath.Equals(Path, ESearchCase::CaseSensitive));
		EXPECT_TRUE(Info.Filename.Equals(Row.Filename, ESearchCase::CaseSensitive)) << Info.Filename;
		EXPECT_EQ(Info.bIsValid, Row.bValid);
		EXPECT_EQ(Info.bIsDirectory, Row.bDirectory);
		EXPECT_EQ(Info.bIsReadOnly, Row.bReadOnly);
		EXPECT_EQ(Info.FileSize, Row.Size);
		// The real times are not known in advance, so an existing path only needs to have them
		// filled in. A missing path must leave all three at zero ticks.
		if (Row.bValid)
		{
			EXPECT_GT(Info.ModificationTime.GetTicks(), 0);
			EXPECT_GT(Info.AccessTime.GetTicks(), 0);
			EXPECT_GT(Info.CreationTime.GetTicks(), 0);
		}
		else
		{
			EXPECT_EQ(Info.ModificationTime.GetTicks(), 0);
			EXPECT_EQ(Info.AccessTime.GetTicks(), 0);
			EXPECT_EQ(Info.CreationTime.GetTicks(), 0);
		}
	}

	// The backslash and trailing slash rows show that Filename is the last real part of the path:
	// "Data/Sub/" gives "Sub", not an empty name.
	INSTANTIATE_TEST_SUITE_P(
		Paths, FileSDKStatTest,
		testing::Values(FStatRow{"MissingRelative", TEXT("Data/none.txt"), false, false, false, false, -1, TEXT("none.txt")},
						FStatRow{"MissingAbsolute", TEXT("nothing"), true, false, false, false, -1, TEXT("nothing")},
						FStatRow{"FileRelative", TEXT("Data/five.txt"), false, true, false, false, 5, TEXT("five.txt")},
						FStatRow{"FileAbsoluteBackslash", TEXT("Data\\five.txt"), true, true, false, false, 5, TEXT("five.txt")},
						FStatRow{"ReadOnlyFile", TEXT("Data/locked.bin"), false, true, false, true, 2, TEXT("locked.bin")},
						FStatRow{"Folder", TEXT("Data/Sub"), false, true, true, false, -1, TEXT("Sub")},
						FStatRow{"FolderTrailingSlash", TEXT("Data/Sub/"), true, true, true, false, -1, TEXT("Sub")}),
		[](const testing::TestParamInfo<FStatRow>& Info) { return std::string(Info.param.Name); });

	// --- Listing with file information ----------------------------------------

	class FileSDKListingTest : public FFileSDKTest
	{
	protected:
		// Makes five entries below Data at three depths. The files are 1, 2 and 3 bytes long, so a
		// size tells which file a record belongs to, and Deeper stays empty to serve as the
		// listing without entries.
		void SetUp() override
		{
			FFileSDKTest::SetUp();
			Write(TEXT("Data/x.txt"), "x");
			Write(TEXT("Data/y.bin"), "yy");
			Write(TEXT("Data/Sub/z.txt"), "zzz");
			MakeDir(TEXT("Data/Sub/Deeper"));
		}

		// Keeps the order of the listing, which the test on ordering relies on.
		static TArray<FString> PathsOf(const TArray<FFileSDKFileInfo>& Infos)
		{
			TArray<FString> Paths;
			for (const FFileSDKFileInfo& Info : Infos) Paths.Add(Info.AbsolutePath);
			return Paths;
		}
	};

	TEST_F(FileSDKListingTest, JoinsEachWayAsTheFileManagerDoes)
	{
		// The paths are compared as text, so a doubled slash counts as a difference. "Data/" gives
		// "Data//x.txt" without subfolders but "Data/x.txt" with them. A missing folder gives an
		// empty list, just as an empty one does.
		const struct
		{
			const TCHAR* Directory;
			bool bSearchSubfolders;
			std::vector<std::string> Expected;
		} Rows[] = {
			{TEXT("Data"), false, {"Data/Sub", "Data/x.txt", "Data/y.bin"}},
			// The non-recursive join always adds "/".
			{TEXT("Data/"), false, {"Data//Sub", "Data//x.txt", "Data//y.bin"}},
			// The recursive listing joins without doubling the separator.
			{TEXT("Data/"), true, {"Data/Sub", "Data/Sub/Deeper", "Data/Sub/z.txt", "Data/x.txt", "Data/y.bin"}},
			{TEXT("Data"), true, {"Data/Sub", "Data/Sub/Deeper", "Data/Sub/z.txt", "Data/x.txt", "Data/y.bin"}},
			{TEXT("Missing"), false, {}},
			{TEXT("Missing"), true, {}},
			{TEXT("Data/Sub/Deeper"), true, {}},
		};
		for (const auto& Row : Rows)
		{
			const TArray<FFileSDKFileInfo> Infos = UFileSDKBPLibrary::GetDirectoryContentsWithFileInfo(Row.Directory, Row.bSearchSubfolders);
			// The order within a folder is up to the file system, so both sides are sorted before
			// they are compared.
			EXPECT_EQ(Sorted(PathsOf(Infos)), Sorted(Row.Expected)) << FString(Row.Directory).ToUtf8() << " " << Row.bSearchSubfolders;
		}
	}

	TEST_F(FileSDKListingTest, RecursiveListingGivesAFolderBeforeItsSubfolderContents)
	{
		// Left unsorted, because the order is the point here. Going down into Sub as soon as it is
		// met could put z.txt before x.txt; the listing has to finish Data first.
		const TArray<FString> Paths = PathsOf(UFileSDKBPLibrary::GetDirectoryContentsWithFileInfo(TEXT("Data"), true));
		const int32 Sub = Paths.IndexOfByKey(FString(TEXT("Data/Sub")));
		const int32 X = Paths.IndexOfByKey(FString(TEXT("Data/x.txt")));
		const int32 Z = Paths.IndexOfByKey(FString(TEXT("Data/Sub/z.txt")));
		ASSERT_NE(Z, INDEX_NONE);
		EXPECT_LT(Sub, Z);
		EXPECT_LT(X, Z) << "the entries of a folder come before the contents of its subfolders";
	}

	TEST_F(FileSDKListingTest, EachEntryCarriesItsStatRecord)
	{
		const TArray<FFileSDKFileInfo> Infos = UFileSDKBPLibrary::GetDirectoryContentsWithFileInfo(TEXT("Data"), true);
		// Sub, Deeper, x.txt, y.bin and z.txt. The count is asserted first, since an empty list
		// would pass the loop without checking anything.
		ASSERT_EQ(Infos.Num(), 5);
		for (const FFileSDKFileInfo& Info : Infos)
		{
			EXPECT_TRUE(Info.bIsValid) << Info.AbsolutePath;
			EXPECT_EQ(Info.Filename, FPaths::GetCleanFilename(Info.AbsolutePath));
			if (Info.Filename == TEXT("Sub") || Info.Filename == TEXT("Deeper"))
			{
				EXPECT_TRUE(Info.bIsDirectory);
				EXPECT_EQ(Info.FileSize, -1);
			}
			else
			{
				EXPECT_FALSE(Info.bIsDirectory);
				// Whatever is neither x.txt nor y.bin can only be z.txt, with 3 bytes.
				EXPECT_EQ(Info.FileSize, Info.Filename == TEXT("x.txt") ? 1 : Info.Filename == TEXT("y.bin") ? 2 : 3);
			}
		}
	}

	// --- Listing by name filter -------------------------------------------------

	struct FFilterRow
	{
		const char* Name;
		const TCHAR* Filter;
		bool bSearchSubfolders;
		EFileSDKFileType FileType;
		std::vector<std::string> Expected;
	};

	class FileSDKFilterTest : public FFileSDKTest, public testing::WithParamInterface<FFilterRow>
	{
	};

	TEST_P(FileSDKFilterTest, FindsTheMatchingEntries)
	{
		// The names separate the ways to match: atxt and etxt end in "txt" without a dot, noext
		// has no extension, and B.TXT and f.TxT differ from the filters in case only.
		for (const char* File : {"F/a.txt", "F/atxt", "F/B.TXT", "F/c.log", "F/noext", "F/Sub/d.txt", "F/Sub/etxt", "F/Sub/Deeper/f.TxT"})
		{
			Write(FString(File), "-");
		}
		const FFilterRow& Row = GetParam();
		const TArray<FString> Found = UFileSDKBPLibrary::GetFilesFromDirectory(TEXT("F"), Row.Filter, Row.bSearchSubfolders, Row.FileType);
		EXPECT_EQ(Sorted(Found), Sorted(Row.Expected));
	}

	// Sub is not in the list although it lies in F, because the rows that use it ask for files.
	const std::vector<std::string> AllTopFiles = {"F/B.TXT", "F/a.txt", "F/atxt", "F/c.log", "F/noext"};

	// The same filter means different things by depth. Directly in F, "txt" is an extension and
	// finds two files. With subfolders it becomes "*txt", which also takes atxt and etxt and finds
	// six; ".txt" keeps the dot and finds four.
	INSTANTIATE_TEST_SUITE_P(
		Filters, FileSDKFilterTest,
		testing::Values(
			// Directly in the folder: the file manager's extension form.
			FFilterRow{"PlainExtension", TEXT("txt"), false, EFileSDKFileType::File, {"F/B.TXT", "F/a.txt"}},
			FFilterRow{"DottedExtension", TEXT(".txt"), false, EFileSDKFileType::File, {"F/B.TXT", "F/a.txt"}},
			FFilterRow{"UpperCaseExtension", TEXT("TXT"), false, EFileSDKFileType::File, {"F/B.TXT", "F/a.txt"}},
			FFilterRow{"StarIsThePattern", TEXT("*txt"), false, EFileSDKFileType::File, {"F/B.TXT", "F/a.txt", "F/atxt"}},
			FFilterRow{"StarWithPrefix", TEXT("a*"), false, EFileSDKFileType::File, {"F/a.txt", "F/atxt"}},
			FFilterRow{"EmptyMeansAll", TEXT(""), false, EFileSDKFileType::File, AllTopFiles},
			// At any depth: a star in front of the text exactly as given.
			FFilterRow{"RecursivePlain", TEXT("txt"), true, EFileSDKFileType::File,
					   {"F/B.TXT", "F/Sub/Deeper/f.TxT", "F/Sub/d.txt", "F/Sub/etxt", "F/a.txt", "F/atxt"}},
			FFilterRow{"RecursiveDotted", TEXT(".txt"), true, EFileSDKFileType::File, {"F/B.TXT", "F/Sub/Deeper/f.TxT", "F/Sub/d.txt", "F/a.txt"}},
			FFilterRow{"RecursiveStar", TEXT("*.log"), true, EFileSDKFileType::File, {"F/c.log"}},
			FFilterRow{"RecursiveEmpty", TEXT(""), true, EFileSDKFileType::File,
					   {"F/B.TXT", "F/Sub/Deeper/f.TxT", "F/Sub/d.txt", "F/Sub/etxt", "F/a.txt", "F/atxt", "F/c.log", "F/noext"}},
			// Folders: the filter is ignored.
			FFilterRow{"FoldersDirect", TEXT("txt"), false, EFileSDKFileType::Directory, {"F/Sub"}},
			FFilterRow{"FoldersRecursive", TEXT(".log"), true, EFileSDKFileType::Directory, {"F/Sub", "F/Sub/Deeper"}}),
		[](const testing::TestParamInfo<FFilterRow>& Info) { return std::string(Info.param.Name); });

	TEST_F(FFileSDKTest, FilterListingOfAMissingFolderIsEmpty)
	{
		// A folder that does not exist yields an empty array on each of the three routes: by
		// extension, by recursive pattern and by folder.
		EXPECT_EQ(UFileSDKBPLibrary::GetFilesFromDirectory(TEXT("Nope"), TEXT("txt"), false, EFileSDKFileType::File).Num(), 0);
		EXPECT_EQ(UFileSDKBPLibrary::GetFilesFromDirectory(TEXT("Nope"), TEXT("txt"), true, EFileSDKFileType::File).Num(), 0);
		EXPECT_EQ(UFileSDKBPLibrary::GetFilesFromDirectory(TEXT("Nope"), TEXT(""), true, EFileSDKFileType::Directory).Num(), 0);
	}

	// --- Creating files and folders ---------------------------------------------

	struct FCreateFileRow
	{
		const char* Name;
		const TCHAR* Path;
		std::optional<std::string> Before; // content written first, if any
		// Empties a file that already exists; for a missing one it makes no difference.
		bool bClear;
		// Allows missing parent folders to be made. Without it a missing parent means an error and
		// no file.
		bool bTree;
		std::optional<std::string> After; // content afterwards, or absent
		// True expects exactly one error in the log, false expects none.
		bool bLogsError;
	};

	class FileSDKCreateFileTest : public FFileSDKTest, public testing::WithParamInterface<FCreateFileRow>
	{
	};

	TEST_P(FileSDKCreateFileTest, MakesSureAnEmptyFileExists)
	{
		const FCreateFileRow& Row = GetParam();
		MakeDir(TEXT("Here"));
		// An absent Before leaves the path untouched, which differs from an empty string: that
		// would create an empty file.
		if (Row.Before) Write(Row.Path, *Row.Before);

		FOutputDeviceCapture Log;
		UFileSDKBPLibrary::CreateFile(Row.Path, Row.bClear, Row.bTree);

		FString OnDisk(Row.Path);
		// Turns "Here\\b.txt" into "Here/b.txt", the place where the file must end up. Looking for
		// the raw name could miss it where a backslash is an ordinary character in names.
		FPaths::NormalizeFilename(OnDisk);
		EXPECT_EQ(Exists(OnDisk), Row.After.has_value());
		if (Row.After)
		{
			EXPECT_EQ(Read(OnDisk), *Row.After);
		}
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), Row.bLogsError ? 1 : 0);
	}

	// The first two rows differ only in bClear: "data" is kept without it and becomes empty with
	// it. The last two differ only in bTree, which decides between an error and a new file two
	// folders down.
	INSTANTIATE_TEST_SUITE_P(
		Cases, FileSDKCreateFileTest,
		testing::Values(FCreateFileRow{"KeepsExisting", TEXT("Here/a.txt"), "data", false, false, "data", false},
						FCreateFileRow{"ClearsExisting", TEXT("Here/a.txt"), "data", true, false, "", false},
						FCreateFileRow{"CreatesMissing", TEXT("Here/new.txt"), std::nullopt, false, false, "", false},
						FCreateFileRow{"CreatesMissingWithClear", TEXT("Here/new.txt"), std::nullopt, true, true, "", false},
						FCreateFileRow{"BackslashFolder", TEXT("Here\\b.txt"), std::nullopt, false, false, "", false},
						FCreateFileRow{"InTheWorkingFolder", TEXT("plain.txt"), std::nullopt, false, false, "", false},
						FCreateFileRow{"MissingFolderRefused", TEXT("Missing/Sub/file.txt"), std::nullopt, false, false, std::nullopt, true},
						FCreateFileRow{"MissingFolderCreated", TEXT("Missing/Sub/file.txt"), std::nullopt, false, true, "", false}),
		[](const testing::TestParamInfo<FCreateFileRow>& Info) { return std::string(Info.param.Name); });

	TEST_F(FFileSDKTest, CreateFileNamesTheFileAndTheMissingFolder)
	{
		FOutputDeviceCapture Log;
		UFileSDKBPLibrary::CreateFile(TEXT("Missing/Sub/file.txt"), false, false);
		EXPECT_TRUE(Log.Contains(FName(TEXT("LogFileSDK")),
								 TEXT("Cannot create file Missing/Sub/file.txt because directory Missing/Sub doesn't exist. Ensure the directory exists "
									  "before or enable 'CreateDirectoryTree'")));
		// Not even the first folder of the path may be left behind by a refused call.
		EXPECT_FALSE(Exists(TEXT("Missing")));
	}

	TEST_F(FFileSDKTest, CreateDirectoryMakesOneLevelOrTheTree)
	{
		// The steps build on each other. A/B/C fails while A is missing, then succeeds as a tree,
		// and only because A/B now exists can A/B/D be made as a single level.
		EXPECT_FALSE(UFileSDKBPLibrary::CreateDirectory(TEXT("A/B/C"), false));
		EXPECT_FALSE(Exists(TEXT("A")));
		EXPECT_TRUE(UFileSDKBPLibrary::CreateDirectory(TEXT("A/B/C"), true));
		EXPECT_TRUE(IsDir(TEXT("A/B/C")));
		EXPECT_TRUE(UFileSDKBPLibrary::CreateDirectory(TEXT("A/B/D"), false));
		EXPECT_TRUE(UFileSDKBPLibrary::CreateDirectory(TEXT("A/B/D"), false)) << "an existing folder counts";
		Write(TEXT("Blocker"), "file");
		EXPECT_FALSE(UFileSDKBPLibrary::CreateDirectory(TEXT("Blocker/X"), true)) << "a file where a folder is expected";
	}

	// --- Deleting and renaming --------------------------------------------------

	TEST_F(FFileSDKTest, DeleteDirectory)
	{
		// A folder that is not there counts as deleted, so both rows for "Never" expect true. Only
		// a folder with content, deleted without bRecursive, is refused, and it must still exist
		// afterwards.
		const struct
		{
			const char* Name;
			const TCHAR* Path;
			bool bRecursive;
			bool bExpected;
			bool bGoneAfter;
		} Rows[] = {
			{"Missing", TEXT("Never"), false, true, true},
			{"MissingRecursive", TEXT("Never"), true, true, true},
			{"EmptyFolder", TEXT("Empty"), false, true, true},
			{"NonEmptyKept", TEXT("Full"), false, false, false},
			{"NonEmptyRecursive", TEXT("Full"), true, true, true},
		};
		for (const auto& Row : Rows)
		{
			// Made again for each row, because an earlier row may have deleted them.
			MakeDir(TEXT("Empty"));
			Write(TEXT("Full/Inner/file.txt"), "x");
			EXPECT_EQ(UFileSDKBPLibrary::DeleteDirectory(Row.Path, Row.bRecursive), Row.bExpected) << Row.Name;
			EXPECT_EQ(!Exists(Row.Path), Row.bGoneAfter) << Row.Name;
		}
	}

	// As a relative path, an empty name can stand for the working folder itself, so a recursive
	// delete that accepted it could take everything in there. Both forms must refuse, and the file
	// and the folder must still be present.
	TEST_F(FFileSDKTest, DeleteDirectoryRefusesAnEmptyName)
	{
		Write(TEXT("keep.txt"), "precious");
		MakeDir(TEXT("KeepDir"));
		EXPECT_FALSE(UFileSDKBPLibrary::DeleteDirectory(TEXT(""), true));
		EXPECT_FALSE(UFileSDKBPLibrary::DeleteDirectory(TEXT(""), false));
		EXPECT_EQ(Read(TEXT("keep.txt")), "precious");
		EXPECT_TRUE(IsDir(TEXT("KeepDir")));
	}

	TEST_F(FFileSDKTest, DeleteFile)
	{
		Write(TEXT("gone.txt"), "x");
		Write(TEXT("locked.txt"), "x");
		MakeDir(TEXT("Folder"));
		std::filesystem::permissions(Native(TEXT("locked.txt")), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);

		FOutputDeviceCapture Log;
		EXPECT_FALSE(UFileSDKBPLibrary::DeleteFile(TEXT("missing.txt")));
		EXPECT_FALSE(UFileSDKBPLibrary::DeleteFile(TEXT("")));
		EXPECT_FALSE(UFileSDKBPLibrary::DeleteFile(TEXT("Folder")));
		// Checked before the read-only file is tried, as that attempt adds the single warning
		// counted at the end.
		EXPECT_EQ(Log.Num(), 0) << "a missing file is not logged";
		EXPECT_TRUE(IsDir(TEXT("Folder")));

		EXPECT_TRUE(UFileSDKBPLibrary::DeleteFile(TEXT("gone.txt")));
		EXPECT_FALSE(Exists(TEXT("gone.txt")));

		// The read-only flag is not cleared: the file manager keeps the file and warns.
		EXPECT_FALSE(UFileSDKBPLibrary::DeleteFile(TEXT("locked.txt")));
		EXPECT_TRUE(Exists(TEXT("locked.txt")));
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 1);
	}

	TEST_F(FFileSDKTest, RenameMovesFilesAndFolders)
	{
		Write(TEXT("a.txt"), "A");
		Write(TEXT("Dir/inner.txt"), "I");
		EXPECT_TRUE(UFileSDKBPLibrary::RenameFileOrDirectory(TEXT("a.txt"), TEXT("b.txt")));
		EXPECT_EQ(Read(TEXT("b.txt")), "A");
		EXPECT_FALSE(Exists(TEXT("a.txt")));
		// Folders move with their content, and the file inside is found under the new name. A
		// missing source answers false and must not create the target.
		EXPECT_TRUE(UFileSDKBPLibrary::RenameFileOrDirectory(TEXT("Dir"), TEXT("Moved")));
		EXPECT_EQ(Read(TEXT("Moved/inner.txt")), "I");
		EXPECT_FALSE(UFileSDKBPLibrary::RenameFileOrDirectory(TEXT("none"), TEXT("other")));
		EXPECT_FALSE(Exists(TEXT("other")));
	}

	// --- Environment ---------------------------------------------------------------

	// Sets variables for one test and restores them afterwards.
	class FScopedEnvironment
	{
	public:
		void Set(const TCHAR* Name, const TCHAR* Value)
		{
			// The old value has to be read before the new one is set.
			Saved.emplace_back(FString(Name), FPlatformMisc::GetEnvironmentVariable(Name));
			FPlatformMisc::SetEnvironmentVar(Name, Value);
		}
		~FScopedEnvironment()
		{
			// Goes backwards so that a name set twice ends at its first value: with 0 before, then
			// 1 and 2, Saved holds 0 and 1, and the undo sets 1 and then 0.
			for (auto It = Saved.rbegin(); It != Saved.rend(); ++It) FPlatformMisc::SetEnvironmentVar(*It->first, *It->second);
		}

	private:
		std::vector<std::pair<FString, FString>> Saved;
	};

	TEST(FileSDKEnvironment, HomeFolderJoinsDriveAndPathAsTheyAre)
	{
		const struct
		{
			const TCHAR* Drive; // null: unset
			const TCHAR* Path;
			const TCHAR* Expected;
		} Rows[] = {
			{TEXT("C:"), TEXT("\\Users\\name"), TEXT("C:\\Users\\name")},
			{nullptr, TEXT("\\Users\\name"), TEXT("\\Users\\name")},
			{TEXT(""), TEXT("/home/name"), TEXT("/home/name")},
			{TEXT("D:/"), TEXT("/x"), TEXT("D://x")},
			{TEXT("E:"), nullptr, TEXT("E:")},
		};
		for (const auto& Row : Rows)
		{
			// Lives for one round only, so the variables are put back before the next row sets its
			// own.
			FScopedEnvironment Environment;
			Environment.Set(TEXT("HOMEDRIVE"), Row.Drive);
			Environment.Set(TEXT("HOMEPATH"), Row.Path);
			EXPECT_TRUE(UFileSDKBPLibrary::GetCurrentUserHomeDirectory().Equals(Row.Expected, ESearchCase::CaseSensitive)) << FString(Row.Expected).ToUtf8();
		}
	}

	TEST(FileSDKEnvironment, VariablesAndUserName)
	{
		FScopedEnvironment Environment;
		Environment.Set(TEXT("USERNAME"), TEXT("Player One"));
		// The value contains an equals sign to show that it comes back whole and is not cut at a
		// second "=".
		Environment.Set(TEXT("FILESDK_TEST_VARIABLE"), TEXT("value=1"));
		// Cleared explicitly, so the result does not depend on the environment the tests are
		// started from.
		Environment.Set(TEXT("FILESDK_TEST_UNSET"), nullptr);
		EXPECT_EQ(UFileSDKBPLibrary::GetCurrentUsername(), TEXT("Player One"));
		EXPECT_EQ(UFileSDKBPLibrary::GetEnvironmentVariable(TEXT("FILESDK_TEST_VARIABLE")), TEXT("value=1"));
		EXPECT_TRUE(UFileSDKBPLibrary::GetEnvironmentVariable(TEXT("FILESDK_TEST_UNSET")).IsEmpty());
	}
}
