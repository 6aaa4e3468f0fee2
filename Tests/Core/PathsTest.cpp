/*
 * Checks the path helpers, mostly with tables of inputs and expected results, covering the
 * splitting, joining, normalising and comparing of path text. The later tests deal with the
 * project root, a process-wide setting, and with real files. They use a temporary project folder
 * that puts the root setting back when it goes out of scope. Some helpers return a new string
 * while others change their argument in place, so the loops make a fresh FString for each row.
 */
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
	// Comparing as std::string makes the checks exact, including case, and prints readable text
	// when one fails.
	std::string U8(const FString& S) { return S.ToUtf8(); }

	// One input path with the result expected from each of the four name functions; Folder belongs
	// to GetPath.
	struct FNameRow
	{
		const TCHAR* Path;
		const TCHAR* Clean;
		const TCHAR* Base;
		const TCHAR* Extension;
		const TCHAR* Folder;
	};

	TEST(PathsTest, SplitsNamesAsTheEngineDoes)
	{
		// The extension starts at the last dot of the last part only, so "c.tar.gz" splits into
		// "c.tar" and "gz", and the dot in "dir.d/file" does not count. The folder is the text
		// before the last separator, with backslashes kept. For "a/b/" that gives "a/b" although
		// the name is "b", and for "/top" it gives an empty string rather than "/".
		const FNameRow Rows[] = {
			{TEXT("a/b/c.txt"), TEXT("c.txt"), TEXT("c"), TEXT("txt"), TEXT("a/b")},
			{TEXT("c.txt"), TEXT("c.txt"), TEXT("c"), TEXT("txt"), TEXT("")},
			{TEXT("a\\b\\c.tar.gz"), TEXT("c.tar.gz"), TEXT("c.tar"), TEXT("gz"), TEXT("a\\b")},
			{TEXT("a/b/"), TEXT("b"), TEXT("b"), TEXT(""), TEXT("a/b")},	 // trailing separator ignored by the name
			{TEXT("a/b.txt/"), TEXT("b.txt"), TEXT("b"), TEXT("txt"), TEXT("a/b.txt")},
			{TEXT("dir/.bashrc"), TEXT(".bashrc"), TEXT(""), TEXT("bashrc"), TEXT("dir")}, // a dot file is all extension
			{TEXT("dir.d/file"), TEXT("file"), TEXT("file"), TEXT(""), TEXT("dir.d")},
			{TEXT("noext"), TEXT("noext"), TEXT("noext"), TEXT(""), TEXT("")},
			{TEXT("file."), TEXT("file."), TEXT("file"), TEXT(""), TEXT("")},
			{TEXT("/top"), TEXT("top"), TEXT("top"), TEXT(""), TEXT("")},
			{TEXT("/"), TEXT(""), TEXT(""), TEXT(""), TEXT("")},
			{TEXT(""), TEXT(""), TEXT(""), TEXT(""), TEXT("")},
		};
		for (const FNameRow& Row : Rows)
		{
			const FString Path(Row.Path);
			SCOPED_TRACE(U8(Path));
			EXPECT_EQ(U8(FPaths::GetCleanFilename(Path)), U8(Row.Clean));
			EXPECT_EQ(U8(FPaths::GetBaseFilename(Path)), U8(Row.Base));
			EXPECT_EQ(U8(FPaths::GetExtension(Path)), U8(Row.Extension));
			EXPECT_EQ(U8(FPaths::GetPath(Path)), U8(Row.Folder));

			FString Folder, Base, Extension;
			// Split has to agree with the separate functions on every row, odd ones included.
			FPaths::Split(Path, Folder, Base, Extension);
			EXPECT_EQ(U8(Folder), U8(Row.Folder));
			EXPECT_EQ(U8(Base), U8(Row.Base));
			EXPECT_EQ(U8(Extension), U8(Row.Extension));
		}

		// Passing true keeps the dot, but a path without an extension still gives an empty string,
		// not a lone dot.
		EXPECT_EQ(U8(FPaths::GetExtension(FString(TEXT("a/c.tar.gz")), true)), ".gz");
		EXPECT_EQ(U8(FPaths::GetExtension(FString(TEXT("a/c")), true)), "");
		// Passing false keeps the folder and removes just the extension.
		EXPECT_EQ(U8(FPaths::GetBaseFilename(FString(TEXT("a/b/c.txt")), false)), "a/b/c");
		EXPECT_EQ(U8(FPaths::GetBaseFilename(FString(TEXT("a.d/file")), false)), "a.d/file"); // the dot is the folder's
	}

	TEST(PathsTest, ChangesOrSetsExtensions)
	{
		// The two functions differ only when the last part has no extension: ChangeExtension then
		// returns the path as it was, while SetExtension adds one. The new extension may be given
		// with or without its dot, and an empty one removes the old extension together with its
		// dot.
		struct FRow
		{
			const TCHAR* Path;
			const TCHAR* NewExtension;
			const TCHAR* Changed;
			const TCHAR* Set;
		};
		const FRow Rows[] = {
			{TEXT("a/b.txt"), TEXT("ini"), TEXT("a/b.ini"), TEXT("a/b.ini")},
			{TEXT("a/b.txt"), TEXT(".ini"), TEXT("a/b.ini"), TEXT("a/b.ini")},
			{TEXT("a/b"), TEXT("ini"), TEXT("a/b"), TEXT("a/b.ini")},		  // nothing to change
			{TEXT("a.d/b"), TEXT("ini"), TEXT("a.d/b"), TEXT("a.d/b.ini")}, // the dot is the folder's
			{TEXT("a/b.txt"), TEXT(""), TEXT("a/b"), TEXT("a/b")},
			{TEXT(".bashrc"), TEXT("bak"), TEXT(".bak"), TEXT(".bak")},
		};
		for (const FRow& Row : Rows)
		{
			SCOPED_TRACE(U8(FString(Row.Path)));
			EXPECT_EQ(U8(FPaths::ChangeExtension(FString(Row.Path), FString(Row.NewExtension))), U8(Row.Changed));
			EXPECT_EQ(U8(FPaths::SetExtension(FString(Row.Path), FString(Row.NewExtension))), U8(Row.Set));
		}
	}

	TEST(PathsTest, NormalizesSeparatorsAndTrailingSlashes)
	{
		// Backslashes become slashes, then one trailing slash is dropped unless that would damage
		// a root: "/" and "C:/" keep theirs. A path ending in two slashes, such as "a//", is left
		// whole.
		const std::pair<const TCHAR*, const TCHAR*> Directories[] = {
			{TEXT("a\\b\\"), TEXT("a/b")}, {TEXT("a/b"), TEXT("a/b")}, {TEXT("/"), TEXT("/")},	   {TEXT("C:/"), TEXT("C:/")},
			{TEXT("C:\\"), TEXT("C:/")},   {TEXT("a//"), TEXT("a//")}, {TEXT("a/b/"), TEXT("a/b")}, {TEXT(""), TEXT("")},
		};
		for (const auto& [In, Out] : Directories)
		{
			FString Path(In);
			FPaths::NormalizeDirectoryName(Path);
			EXPECT_EQ(U8(Path), U8(Out)) << U8(FString(In));
		}

		// Unlike the directory version, this one only swaps the separators, so the trailing slash
		// remains.
		FString File(TEXT("a\\b/c\\"));
		FPaths::NormalizeFilename(File);
		EXPECT_EQ(U8(File), "a/b/c/");

		// Every run shrinks to one slash, the leading one included.
		FString Doubled(TEXT("//a///b/"));
		FPaths::RemoveDuplicateSlashes(Doubled);
		EXPECT_EQ(U8(Doubled), "/a/b/");
	}

	TEST(PathsTest, CollapsesRelativeDirectoriesAndRefusesClimbingAboveTheRoot)
	{
		struct FRow
		{
			const TCHAR* In;
			bool bOk;
			const TCHAR* Out; // the input again when refused
		};
		// Each ".." removes the part before it: in "a/b/c/../../d" the first removes c and the
		// second b, leaving "a/d". An empty part between doubled slashes counts as a part, so
		// "a//b/.." loses only b and becomes "a/". In "a/../.." the second ".." has nothing left
		// to remove, so the call is refused.
		const FRow Rows[] = {
			{TEXT("a/b/../c"), true, TEXT("a/c")},
			{TEXT("a/./b"), true, TEXT("a/b")},
			{TEXT("./a"), true, TEXT("a")},
			{TEXT("a/b/.."), true, TEXT("a")},
			{TEXT("a/b/../"), true, TEXT("a/")},
			{TEXT("a/b/c/../../d"), true, TEXT("a/d")},
			{TEXT("/a/../b"), true, TEXT("/b")},
			{TEXT("/a/.."), true, TEXT("/")},
			{TEXT("a/.."), true, TEXT("")},
			{TEXT("a//b/.."), true, TEXT("a/")},
			{TEXT("a/..b/c"), true, TEXT("a/..b/c")}, // a name that starts with dots
			{TEXT("a/b.."), true, TEXT("a/b..")},
			{TEXT(""), true, TEXT("")},
			{TEXT("../a"), false, TEXT("../a")},
			{TEXT("a/../.."), false, TEXT("a/../..")},
			{TEXT("/.."), false, TEXT("/..")},
			{TEXT("/a/../../b"), false, TEXT("/a/../../b")},
			{TEXT("C:/a/../.."), false, TEXT("C:/a/../..")}, // never past a drive
		};
		for (const FRow& Row : Rows)
		{
			FString Path(Row.In);
			// The path is edited in place, so the return value and the text are checked
			// separately: a refused path must come back unchanged.
			EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Row.bOk) << U8(FString(Row.In));
			EXPECT_EQ(U8(Path), U8(Row.Out)) << U8(FString(Row.In));
		}
	}

	TEST(PathsTest, TellsRelativeFromRooted)
	{
		// A path is rooted if it starts with a slash or backslash, or with a letter and a colon.
		// "c:" is therefore rooted even with nothing after it, whereas "1:/x" is relative because
		// a digit is no drive letter. The empty path counts as relative.
		const std::pair<const TCHAR*, bool> Rows[] = {
			{TEXT("a/b"), true},	  {TEXT("./a"), true},	 {TEXT(""), true},	  {TEXT("1:/x"), true},
			{TEXT("/a"), false},	  {TEXT("C:/x"), false}, {TEXT("c:"), false}, {TEXT("\\\\server\\share"), false},
		};
		for (const auto& [Path, bRelative] : Rows) EXPECT_EQ(FPaths::IsRelative(FString(Path)), bRelative) << U8(FString(Path));
	}

	TEST(PathsTest, CombinesWithOneSlashBetweenParts)
	{
		// A slash goes in only where neither neighbour brings a separator; a trailing backslash
		// counts as one and is kept.
		EXPECT_EQ(U8(FPaths::Combine(TEXT("a"), TEXT("b"), TEXT("c"))), "a/b/c");
		EXPECT_EQ(U8(FPaths::Combine(FString(TEXT("a/")), TEXT("b"))), "a/b");
		EXPECT_EQ(U8(FPaths::Combine(TEXT("a"), FString(TEXT("/b")))), "a/b");
		EXPECT_EQ(U8(FPaths::Combine(TEXT("a\\"), TEXT("b"))), "a\\b");
		EXPECT_EQ(U8(FPaths::Combine(TEXT(""), TEXT("b"))), "b");
		// Empty parts are not symmetric: an empty first part adds nothing, but an empty last part
		// still leaves the slash after "a".
		EXPECT_EQ(U8(FPaths::Combine(TEXT("a"), TEXT(""))), "a/");
		EXPECT_EQ(U8(FPaths::Combine(TEXT("/root/"), TEXT("dir/"), TEXT("f.txt"))), "/root/dir/f.txt");
		EXPECT_EQ(U8(FPaths::Combine(TEXT("only"))), "only");
	}

	TEST(PathsTest, ConvertsRelativePathsToFull)
	{
		// Each row holds the base, the path and the full result. The base is taken as a folder
		// with or without its trailing slash, so "/base/sub" and "../x" join to "/base/sub/../x"
		// and collapse to "/base/x". A rooted path ignores the base but is still collapsed. If
		// collapsing is refused, the joined text is returned with its dots.
		const std::tuple<const TCHAR*, const TCHAR*, const TCHAR*> Rows[] = {
			{TEXT("/base/"), TEXT("x/y"), TEXT("/base/x/y")},
			{TEXT("/base"), TEXT("x"), TEXT("/base/x")},
			{TEXT("/base/sub"), TEXT("../x"), TEXT("/base/x")},
			{TEXT("/base/"), TEXT("/abs/./p"), TEXT("/abs/p")},
			{TEXT("/base/"), TEXT("a\\b"), TEXT("/base/a/b")},
			{TEXT("/base/"), TEXT("Saved//Customization/"), TEXT("/base/Saved//Customization/")}, // doubled slashes stay
			{TEXT("/base/"), TEXT(".."), TEXT("/")},
			{TEXT("/base/"), TEXT("../../x"), TEXT("/base/../../x")}, // cannot climb: left as joined
		};
		for (const auto& [Base, Path, Full] : Rows)
		{
			EXPECT_EQ(U8(FPaths::ConvertRelativePathToFull(FString(Base), FString(Path))), U8(Full)) << U8(FString(Path));
		}
		// One argument: from the executable's folder.
		EXPECT_EQ(U8(FPaths::ConvertRelativePathToFull(FString(TEXT("x/../y.txt")))), U8(FString(FPlatformProcess::BaseDir()) + TEXT("y.txt")));
		// A rooted path does not take on the executable's folder.
		EXPECT_EQ(U8(FPaths::ConvertRelativePathToFull(FString(TEXT("/abs")))), "/abs");
	}

	TEST(PathsTest, MakesPathsRelativeAndComparesThem)
	{
		// From "/a/d/" to "/a/b/c.txt" the shared folder is "/a/", so one step up leaves d and
		// "b/c.txt" follows. The second path needs its trailing slash to count as a folder;
		// without one its last part is taken as a file name and dropped.
		const std::tuple<const TCHAR*, const TCHAR*, const TCHAR*> Rows[] = {
			{TEXT("/a/b/c.txt"), TEXT("/a/d/"), TEXT("../b/c.txt")},
			{TEXT("/a/b/c.txt"), TEXT("/a/b/"), TEXT("c.txt")},
			{TEXT("/a/b/c.txt"), TEXT("/a/b/other.txt"), TEXT("c.txt")}, // relative to the file's folder
			{TEXT("/a/b"), TEXT("/x/y/"), TEXT("../../a/b")},
			{TEXT("/A/b"), TEXT("/a/"), TEXT("../A/b")}, // case matters on Linux
		};
		for (const auto& [Path, RelativeTo, Expected] : Rows)
		{
			FString Result(Path);
			EXPECT_TRUE(FPaths::MakePathRelativeTo(Result, RelativeTo));
			EXPECT_EQ(U8(Result), U8(Expected)) << U8(FString(Path));
		}
		// Two drives share no root, so no relative path exists and the call returns false.
		FString OtherDrive(TEXT("C:/a"));
		EXPECT_FALSE(FPaths::MakePathRelativeTo(OtherDrive, TEXT("D:/b/")));

		// Trailing and doubled slashes and dot parts do not make paths differ, but case does, and
		// so does a longer last name that merely begins the same way.
		EXPECT_TRUE(FPaths::IsSamePath(FString(TEXT("/a/b/")), FString(TEXT("/a//b"))));
		EXPECT_TRUE(FPaths::IsSamePath(FString(TEXT("/a/./c/../b")), FString(TEXT("/a/b"))));
		EXPECT_FALSE(FPaths::IsSamePath(FString(TEXT("/a/b")), FString(TEXT("/a/B"))));
		EXPECT_FALSE(FPaths::IsSamePath(FString(TEXT("/a/b")), FString(TEXT("/a/bc"))));
	}

	TEST(PathsTest, ProjectFoldersFollowTheProjectRootSetting)
	{
		// Read before Temp changes the root, to be compared after Temp is gone.
		const FString Before = FPaths::ProjectDir();
		{
			FTempProjectDir Temp;
			const FString Dir = Temp.GetDir();
			// The checks below append folder names straight to Dir, which works only if it ends in
			// a slash.
			ASSERT_TRUE(Dir.EndsWith(TEXT("/")));
			EXPECT_EQ(U8(FPaths::ProjectDir()), U8(Dir));
			EXPECT_EQ(U8(FPaths::ProjectContentDir()), U8(Dir + TEXT("Content/")));
			EXPECT_EQ(U8(FPaths::ProjectConfigDir()), U8(Dir + TEXT("Config/")));
			EXPECT_EQ(U8(FPaths::ProjectSavedDir()), U8(Dir + TEXT("Saved/")));
			EXPECT_EQ(U8(FPaths::ProjectLogDir()), U8(Dir + TEXT("Saved/Logs/")));
			EXPECT_EQ(U8(FPaths::GeneratedConfigDir()), U8(Dir + TEXT("Saved/Config/")));
			// The one folder in this group without a trailing slash, so anything appended to it
			// needs its own.
			EXPECT_EQ(U8(FPaths::ProjectPersistentDownloadDir()), U8(Dir + TEXT("Saved/PersistentDownloadDir")));
			EXPECT_EQ(U8(FPaths::EngineContentDir()), U8(Dir + TEXT("Engine/Content/")));

			// A folder without its slash, and one given relative to the working folder.
			FPaths::SetProjectDir(Dir + TEXT("Sub"));
			// The missing slash is added, so code that appends to ProjectDir can count on it.
			EXPECT_EQ(U8(FPaths::ProjectDir()), U8(Dir + TEXT("Sub/")));
			const FString WorkingDir(std::filesystem::current_path().string() + "/");
			// Resolved from the working folder, not from the executable's folder as the
			// one-argument ConvertRelativePathToFull does.
			FPaths::SetProjectDir(FString(TEXT("Rel/./Dir")));
			EXPECT_EQ(U8(FPaths::ProjectDir()), U8(WorkingDir + TEXT("Rel/Dir/")));
		}
		// The old root is back even though the block set the folder twice more after Temp did.
		EXPECT_EQ(U8(FPaths::ProjectDir()), U8(Before));
	}

	TEST(PathsTest, DefaultProjectRootComesFromTheEnvironmentOrTheExecutable)
	{
		FTempProjectDir Temp; // restores the setting afterwards
		const char* Saved = std::getenv("QLX_PROJECT_DIR");
		// Copied now because changing the environment may invalidate the pointer from getenv.
		// Afterwards Saved serves only to tell whether the variable was set, which an empty
		// Previous could not show.
		const std::string Previous = Saved ? Saved : "";

		setenv("QLX_PROJECT_DIR", Temp.GetDir().ToUtf8().c_str(), 1);
		// An empty folder asks for the default root to be worked out again, so the variable has to
		// be set before this call.
		FPaths::SetProjectDir(FString());
		EXPECT_EQ(U8(FPaths::ProjectDir()), U8(Temp.GetDir()));

		unsetenv("QLX_PROJECT_DIR");
		FPaths::SetProjectDir(FString());
		const FString Detected = FPaths::ProjectDir();
		const FString WorkingDir(std::filesystem::current_path().string() + "/");
		// The working folder is accepted without further checks, as the root used when no suitable
		// ancestor is found. Any other result must pass both checks below.
		if (Detected != WorkingDir)
		{
			// An ancestor of the executable's folder that holds Config/.
			EXPECT_TRUE(FString(FPlatformProcess::BaseDir()).StartsWith(Detected, ESearchCase::CaseSensitive)) << U8(Detected);
			// Detected ends in a slash, so the folder name can be appended directly.
			EXPECT_TRUE(std::filesystem::is_directory((Detected + TEXT("Config")).ToUtf8()));
		}

		// If the variable was not set at the start, the unsetenv above has already left it that
		// way.
		if (Saved) setenv("QLX_PROJECT_DIR", Previous.c_str(), 1);
	}

	TEST(PathsTest, TellsFilesFromFolders)
	{
		FTempProjectDir Temp;
		// Writing the file creates its parent folder too, which the folder checks below rely on.
		Temp.WriteFile(TEXT("Dir/File.txt"), "x");
		EXPECT_TRUE(FPaths::FileExists(Temp.Path(TEXT("Dir/File.txt"))));
		// Each function answers for its own kind only: an existing folder is not a file, and an
		// existing file is not a folder.
		EXPECT_FALSE(FPaths::FileExists(Temp.Path(TEXT("Dir"))));
		EXPECT_TRUE(FPaths::DirectoryExists(Temp.Path(TEXT("Dir"))));
		EXPECT_TRUE(FPaths::DirectoryExists(Temp.Path(TEXT("Dir/"))));
		EXPECT_FALSE(FPaths::DirectoryExists(Temp.Path(TEXT("Dir/File.txt"))));
		EXPECT_FALSE(FPaths::FileExists(Temp.Path(TEXT("Missing"))));
	}
}
