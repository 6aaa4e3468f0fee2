/*
 * Tests file access at two levels. IPlatformFile is the lower one, with handles, stat data,
 * directory walks and layers stacked over the physical file; it fails plainly and creates no
 * parent folders when opening a file. IFileManager sits above it and adds wildcards, buffered
 * archives, read-only handling and folder creation. The fixtures inherit from each other, so each
 * test gets a temporary project folder plus the platform file that was on top when the fixture was
 * built.
 */
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/OutputDeviceCapture.h"
#include "Serialization/Archive.h"
#include "TempProjectDir.h"
#include "Templates/UniquePtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	std::string U8(const FString& S) { return S.ToUtf8(); }

	// Directory listings come in no fixed order, so results are sorted before comparing. The order
	// is by byte, which puts B.TXT ahead of a.txt.
	std::vector<std::string> Sorted(const TArray<FString>& Items)
	{
		std::vector<std::string> Out;
		for (const FString& Item : Items) Out.push_back(Item.ToUtf8());
		std::sort(Out.begin(), Out.end());
		return Out;
	}

	// Reads the whole file wherever the position was, and leaves the position at the end. The
	// handle must allow reading.
	std::string ReadAll(IFileHandle& Handle)
	{
		std::string Bytes(static_cast<size_t>(Handle.Size()), '\0');
		Handle.Seek(0);
		Handle.Read(reinterpret_cast<uint8*>(Bytes.data()), static_cast<int64>(Bytes.size()));
		return Bytes;
	}

	class PlatformFileTest : public testing::Test
	{
	protected:
		FTempProjectDir Temp;
		// Bound once when the fixture is built, so it keeps referring to that layer even if
		// another is stacked on top later.
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();

		FString P(const TCHAR* Relative) const { return Temp.Path(FString(Relative)); }
	};

	TEST_F(PlatformFileTest, HandlesReadWriteSeekAndRefuseShortTransfers)
	{
		{
			// The handle is owned by the pointer and closed at the end of this block, before the
			// file is opened again for reading.
			TUniquePtr<IFileHandle> Out(PlatformFile.OpenWrite(*P(TEXT("f.bin"))));
			ASSERT_TRUE(Out);
			ASSERT_TRUE(Out->Write(reinterpret_cast<const uint8*>("hello world"), 11));
			EXPECT_EQ(Out->Tell(), 11);
			EXPECT_EQ(Out->Size(), 11);
			EXPECT_TRUE(Out->Flush(true));
		}
		TUniquePtr<IFileHandle> In(PlatformFile.OpenRead(*P(TEXT("f.bin"))));
		ASSERT_TRUE(In);
		char Buffer[16] = {};
		ASSERT_TRUE(In->Read(reinterpret_cast<uint8*>(Buffer), 5));
		EXPECT_EQ(std::string(Buffer, 5), "hello");
		EXPECT_EQ(In->Tell(), 5);
		// Position 6 skips the space in the 11 bytes; reading 5 more lands exactly on the end, so
		// the next single byte fails.
		ASSERT_TRUE(In->Seek(6));
		ASSERT_TRUE(In->Read(reinterpret_cast<uint8*>(Buffer), 5));
		EXPECT_EQ(std::string(Buffer, 5), "world");
		EXPECT_FALSE(In->Read(reinterpret_cast<uint8*>(Buffer), 1)); // at the end
		EXPECT_FALSE(In->Seek(-1));
		// Counted back from the end: 11 - 3 gives position 8.
		ASSERT_TRUE(In->SeekFromEnd(-3));
		EXPECT_EQ(In->Tell(), 8);
		// A read that cannot be met in full reports false; it is not a shortened success.
		EXPECT_FALSE(In->Read(reinterpret_cast<uint8*>(Buffer), 4)); // only 3 remain
		// Offsets past the end, or 12 back in an 11-byte file, are refused.
		EXPECT_FALSE(In->SeekFromEnd(1));
		EXPECT_FALSE(In->SeekFromEnd(-12));
		EXPECT_FALSE(In->Write(reinterpret_cast<const uint8*>("x"), 1)); // opened for reading only
	}

	TEST_F(PlatformFileTest, OpenWriteTruncatesOrAppends)
	{
		const FString File = P(TEXT("w.txt"));
		Temp.WriteFile(TEXT("w.txt"), "abc");
		{
			// The second argument asks for appending, so the position starts at 3, after the
			// existing text.
			TUniquePtr<IFileHandle> Append(PlatformFile.OpenWrite(*File, true));
			ASSERT_TRUE(Append);
			EXPECT_EQ(Append->Tell(), 3);
			Append->Write(reinterpret_cast<const uint8*>("de"), 2);
		}
		EXPECT_EQ(Temp.ReadFile(TEXT("w.txt")), "abcde");
		{
			// Append is off and reading is allowed: the old content is dropped, and the handle can
			// read back what it wrote.
			TUniquePtr<IFileHandle> Both(PlatformFile.OpenWrite(*File, false, true));
			ASSERT_TRUE(Both);
			Both->Write(reinterpret_cast<const uint8*>("xy"), 2);
			EXPECT_EQ(ReadAll(*Both), "xy");
			// Cuts the file from two bytes to one while the handle is still open.
			ASSERT_TRUE(Both->Truncate(1));
		}
		EXPECT_EQ(Temp.ReadFile(TEXT("w.txt")), "x");
		{
			// Opening without append already empties the file. The read fails because reading was
			// not requested, and nothing is written, so an empty file remains.
			TUniquePtr<IFileHandle> WriteOnly(PlatformFile.OpenWrite(*File));
			uint8 Byte = 0;
			EXPECT_FALSE(WriteOnly->Read(&Byte, 1));
		}
		EXPECT_EQ(Temp.ReadFile(TEXT("w.txt")), "");

		EXPECT_EQ(PlatformFile.OpenRead(*P(TEXT("missing"))), nullptr);
		EXPECT_EQ(PlatformFile.OpenRead(*Temp.GetDir()), nullptr); // a folder
		EXPECT_EQ(PlatformFile.OpenWrite(*P(TEXT("no/such/folder/f"))), nullptr); // this layer makes no folders
	}

	TEST_F(PlatformFileTest, StatDataDescribesFilesFoldersAndMissingPaths)
	{
		// A missing path yields a filled-in result instead of an error: not valid, size -1 and the
		// minimum date for all three times.
		const FFileStatData Missing = PlatformFile.GetStatData(*P(TEXT("missing")));
		EXPECT_FALSE(Missing.bIsValid);
		EXPECT_FALSE(Missing.bIsDirectory);
		EXPECT_FALSE(Missing.bIsReadOnly);
		EXPECT_EQ(Missing.FileSize, -1);
		EXPECT_EQ(Missing.CreationTime, FDateTime::MinValue());
		EXPECT_EQ(Missing.AccessTime, FDateTime::MinValue());
		EXPECT_EQ(Missing.ModificationTime, FDateTime::MinValue());
		EXPECT_EQ(PlatformFile.GetTimeStamp(*P(TEXT("missing"))), FDateTime::MinValue());
		EXPECT_EQ(PlatformFile.FileSize(*P(TEXT("missing"))), -1);

		Temp.WriteFile(TEXT("five"), "12345");
		// The stamp includes 123 milliseconds, so storing whole seconds only would fail the
		// comparison.
		const FDateTime Stamp(2020, 5, 6, 7, 8, 9, 123);
		PlatformFile.SetTimeStamp(*P(TEXT("five")), Stamp);
		const FFileStatData File = PlatformFile.GetStatData(*P(TEXT("five")));
		EXPECT_TRUE(File.bIsValid);
		EXPECT_FALSE(File.bIsDirectory);
		EXPECT_EQ(File.FileSize, 5);
		EXPECT_EQ(File.ModificationTime, Stamp);
		EXPECT_EQ(PlatformFile.GetTimeStamp(*P(TEXT("five"))), Stamp);
		EXPECT_EQ(PlatformFile.FileSize(*P(TEXT("five"))), 5);

		const FFileStatData Folder = PlatformFile.GetStatData(*Temp.GetDir());
		EXPECT_TRUE(Folder.bIsValid);
		EXPECT_TRUE(Folder.bIsDirectory);
		// A folder also reports size -1, so only bIsValid tells it from a missing path.
		EXPECT_EQ(Folder.FileSize, -1);
		EXPECT_EQ(PlatformFile.FileSize(*Temp.GetDir()), -1);
		EXPECT_FALSE(PlatformFile.FileExists(*Temp.GetDir()));
	}

	TEST_F(PlatformFileTest, ReadOnlyFlagIsSetClearedAndReported)
	{
		const FString File = P(TEXT("ro.txt"));
		Temp.WriteFile(TEXT("ro.txt"), "x");
		EXPECT_FALSE(PlatformFile.IsReadOnly(*File));
		ASSERT_TRUE(PlatformFile.SetReadOnly(*File, true));
		EXPECT_TRUE(PlatformFile.IsReadOnly(*File));
		EXPECT_TRUE(PlatformFile.GetStatData(*File).bIsReadOnly);
		ASSERT_TRUE(PlatformFile.SetReadOnly(*File, false));
		EXPECT_FALSE(PlatformFile.IsReadOnly(*File));
		// A missing file counts as not read-only, so false here does not mean that the file
		// exists.
		EXPECT_FALSE(PlatformFile.IsReadOnly(*P(TEXT("missing"))));
		EXPECT_FALSE(PlatformFile.SetReadOnly(*P(TEXT("missing")), true));
	}

	TEST_F(PlatformFileTest, DeletesAndMovesFilesAndFolders)
	{
		Temp.WriteFile(TEXT("a.txt"), "A");
		Temp.WriteFile(TEXT("b.txt"), "B");
		Temp.WriteFile(TEXT("dir/inner.txt"), "I");

		EXPECT_FALSE(PlatformFile.DeleteFile(*P(TEXT("missing"))));
		// Deleting a file must not remove a folder, even when given its path.
		EXPECT_FALSE(PlatformFile.DeleteFile(*P(TEXT("dir"))));

		// The destination comes first and the source second.
		ASSERT_TRUE(PlatformFile.MoveFile(*P(TEXT("b.txt")), *P(TEXT("a.txt")))); // replaces b.txt
		EXPECT_FALSE(PlatformFile.FileExists(*P(TEXT("a.txt"))));
		EXPECT_EQ(Temp.ReadFile(TEXT("b.txt")), "A");

		// Folders move as well, together with what they contain.
		ASSERT_TRUE(PlatformFile.MoveFile(*P(TEXT("moved")), *P(TEXT("dir"))));
		EXPECT_EQ(Temp.ReadFile(TEXT("moved/inner.txt")), "I");
		EXPECT_FALSE(PlatformFile.MoveFile(*P(TEXT("x")), *P(TEXT("missing"))));

		ASSERT_TRUE(PlatformFile.DeleteFile(*P(TEXT("b.txt"))));
		EXPECT_FALSE(Temp.Exists(TEXT("b.txt")));
		// Backslashes separate folders too.
		ASSERT_TRUE(PlatformFile.FileExists(*P(TEXT("moved\\inner.txt"))));
	}

	TEST_F(PlatformFileTest, CreatesAndDeletesDirectories)
	{
		// The single-level call needs its parent to exist; the tree call below makes all missing
		// levels and accepts a trailing slash.
		EXPECT_FALSE(PlatformFile.CreateDirectory(*P(TEXT("x/y")))); // parent missing
		ASSERT_TRUE(PlatformFile.CreateDirectoryTree(*P(TEXT("x/y/z/"))));
		EXPECT_TRUE(PlatformFile.DirectoryExists(*P(TEXT("x/y/z"))));
		EXPECT_TRUE(PlatformFile.CreateDirectory(*P(TEXT("x/y")))); // already there
		ASSERT_TRUE(PlatformFile.CreateDirectoryTree(*P(TEXT("b\\c"))));
		EXPECT_TRUE(PlatformFile.DirectoryExists(*P(TEXT("b/c"))));

		Temp.WriteFile(TEXT("file"), "f");
		// An existing folder counts as success, but a plain file of that name does not, nor can it
		// serve as a parent.
		EXPECT_FALSE(PlatformFile.CreateDirectory(*P(TEXT("file"))));
		EXPECT_FALSE(PlatformFile.CreateDirectoryTree(*P(TEXT("file/sub"))));

		EXPECT_FALSE(PlatformFile.DeleteDirectory(*P(TEXT("x")))); // not empty
		EXPECT_TRUE(PlatformFile.DirectoryExists(*P(TEXT("x"))));
		EXPECT_TRUE(PlatformFile.DeleteDirectory(*P(TEXT("x/y/z"))));
		// A read-only file inside the tree must not stop the recursive delete.
		Temp.WriteFile(TEXT("x/y/ro.txt"), "r");
		PlatformFile.SetReadOnly(*P(TEXT("x/y/ro.txt")), true);
		EXPECT_TRUE(PlatformFile.DeleteDirectoryRecursively(*P(TEXT("x"))));
		EXPECT_FALSE(Temp.Exists(TEXT("x")));
		// The call is judged by the end state, so a tree that was never there counts as deleted.
		EXPECT_TRUE(PlatformFile.DeleteDirectoryRecursively(*P(TEXT("never"))));
	}

	TEST_F(PlatformFileTest, RecursiveDeleteRemovesLinksWithoutFollowingThem)
	{
		// The link target lies in a second temporary folder, so anything deleted by following the
		// link would be missed there.
		FTempProjectDir Outside;
		Outside.WriteFile(TEXT("keep.txt"), "k");
		ASSERT_TRUE(PlatformFile.CreateDirectory(*P(TEXT("tree"))));
		// The platform file calls used here offer no way to make links, so the standard library
		// does it.
		std::filesystem::create_directory_symlink(Outside.GetDir().ToUtf8(), P(TEXT("tree/link")).ToUtf8());

		EXPECT_TRUE(PlatformFile.DeleteDirectoryRecursively(*P(TEXT("tree"))));
		EXPECT_FALSE(Temp.Exists(TEXT("tree")));
		EXPECT_EQ(Outside.ReadFile(TEXT("keep.txt")), "k");
	}

	class DirectoryTreeTest : public PlatformFileTest
	{
	protected:
		// Builds two nested folders, one empty folder and files of 1, 2 and 3 bytes, so that sizes
		// identify the files in the stat test.
		void SetUp() override
		{
			Temp.WriteFile(TEXT("root/f1.txt"), "1");
			Temp.WriteFile(TEXT("root/d1/f2.txt"), "22");
			Temp.WriteFile(TEXT("root/d1/d2/f3.bin"), "333");
			ASSERT_TRUE(PlatformFile.CreateDirectory(*P(TEXT("root/d3"))));
		}
		FString Root() const { return P(TEXT("root")); }
		// Removes the root and one separator, leaving for example d1/f2.txt.
		FString Rel(const FString& Path) const { return Path.RightChop(Root().Len() + 1); }
	};

	TEST_F(DirectoryTreeTest, IteratesOneLevelWithJoinedPaths)
	{
		// With or without a trailing slash on the folder, the joined paths must contain exactly
		// one separator.
		for (const FString& Dir : {Root(), Root() + TEXT("/")})
		{
			TArray<FString> Seen;
			ASSERT_TRUE(PlatformFile.IterateDirectory(*Dir,
													  [&](const TCHAR* Path, bool bIsDirectory)
													  {
														  // The separator is kept on purpose: a doubled one
														  // would show up as //d1.
														  Seen.Add(FString(Path).RightChop(Root().Len()) + (bIsDirectory ? TEXT(" dir") : TEXT(" file")));
														  return true;
													  }));
			EXPECT_EQ(Sorted(Seen), (std::vector<std::string>{"/d1 dir", "/d3 dir", "/f1.txt file"}));
		}
		EXPECT_FALSE(PlatformFile.IterateDirectory(*P(TEXT("missing")), [](const TCHAR*, bool) { return true; }));

		int32 Visits = 0;
		// The visitor returns false on its first call, since 1 < 1 is false. That stops the walk,
		// and the walk itself then returns false.
		EXPECT_FALSE(PlatformFile.IterateDirectory(*Root(), [&](const TCHAR*, bool) { return ++Visits < 1; }));
		EXPECT_EQ(Visits, 1);
	}

	TEST_F(DirectoryTreeTest, IteratesRecursivelyFolderBeforeItsEntries)
	{
		TArray<FString> Order;
		ASSERT_TRUE(PlatformFile.IterateDirectoryRecursively(*Root(),
															 [&](const TCHAR* Path, bool)
															 {
																 Order.Add(Rel(FString(Path)));
																 return true;
															 }));
		EXPECT_EQ(Sorted(Order), (std::vector<std::string>{"d1", "d1/d2", "d1/d2/f3.bin", "d1/f2.txt", "d3", "f1.txt"}));
		// Siblings may come in any order, but a folder has to be reported before what it holds.
		EXPECT_LT(Order.Find(FString(TEXT("d1"))), Order.Find(FString(TEXT("d1/f2.txt"))));
		EXPECT_LT(Order.Find(FString(TEXT("d1/d2"))), Order.Find(FString(TEXT("d1/d2/f3.bin"))));

		TArray<FString> Sizes;
		ASSERT_TRUE(PlatformFile.IterateDirectoryStatRecursively(*Root(),
																 [&](const TCHAR* Path, const FFileStatData& Stat)
																 {
																	 Sizes.Add(Rel(FString(Path)) + TEXT("=") + LexToString(Stat.FileSize));
																	 return true;
																 }));
		// The slash sorts before the equals sign, so the entries inside d1/d2 stand ahead of the
		// folder itself. Folders report -1.
		EXPECT_EQ(Sorted(Sizes), (std::vector<std::string>{"d1/d2/f3.bin=3", "d1/d2=-1", "d1/f2.txt=2", "d1=-1", "d3=-1", "f1.txt=1"}));

		TArray<FString> Found;
		// Only f1.txt and f2.txt match; the .bin file in the deepest folder is left out.
		PlatformFile.FindFilesRecursively(Found, *Root(), TEXT(".txt"));
		EXPECT_EQ(Found.Num(), 2);
		Found.Reset();
		// A null extension accepts every file, but this call stays on one level and leaves folders
		// out.
		PlatformFile.FindFiles(Found, *Root(), nullptr);
		EXPECT_EQ(Sorted(Found), (std::vector<std::string>{U8(Root() + TEXT("/f1.txt"))}));
	}

	TEST_F(DirectoryTreeTest, CopiesFilesAndTrees)
	{
		// Larger than one copy chunk.
		std::string Big(200 * 1024 + 7, '\0');
		// The pattern repeats every 251 bytes, a prime, so data lost, repeated or swapped in
		// blocks of a power of two would not line up again.
		for (size_t i = 0; i < Big.size(); ++i) Big[i] = static_cast<char>(i * 31 % 251);
		Temp.WriteFile(TEXT("big.bin"), Big);
		ASSERT_TRUE(PlatformFile.CopyFile(*P(TEXT("big.copy")), *P(TEXT("big.bin"))));
		EXPECT_EQ(Temp.ReadFile(TEXT("big.copy")), Big);
		EXPECT_FALSE(PlatformFile.CopyFile(*P(TEXT("none.copy")), *P(TEXT("none"))));
		// A failed copy must not leave an empty destination file behind.
		EXPECT_FALSE(Temp.Exists(TEXT("none.copy")));

		Temp.WriteFile(TEXT("dest/f1.txt"), "old");
		// With overwriting off, the existing f1.txt stays, the rest of the tree is still copied,
		// and the result is true.
		ASSERT_TRUE(PlatformFile.CopyDirectoryTree(*P(TEXT("dest")), *(Root() + TEXT("/")), false));
		EXPECT_EQ(Temp.ReadFile(TEXT("dest/f1.txt")), "old"); // kept
		EXPECT_EQ(Temp.ReadFile(TEXT("dest/d1/d2/f3.bin")), "333");
		// This folder holds no files, so it is created for its own sake and not as some file's
		// parent.
		EXPECT_TRUE(PlatformFile.DirectoryExists(*P(TEXT("dest/d3"))));
		ASSERT_TRUE(PlatformFile.CopyDirectoryTree(*P(TEXT("dest")), *Root(), true));
		EXPECT_EQ(Temp.ReadFile(TEXT("dest/f1.txt")), "1");
		EXPECT_FALSE(PlatformFile.CopyDirectoryTree(*P(TEXT("dest2")), *P(TEXT("missing")), true));
	}

	// Counts FileExists calls on their way down.
	class FCountingPlatformFile final : public FForwardingPlatformFile
	{
	public:
		// FindPlatformFile looks layers up by this name.
		const TCHAR* GetName() const override { return TEXT("Counting"); }
		bool FileExists(const TCHAR* Filename) override
		{
			++Calls;
			// Passing the call down is what keeps the layer transparent; returning here would cut
			// off the physical file.
			return FForwardingPlatformFile::FileExists(Filename);
		}
		int32 Calls = 0;
	};

	TEST_F(PlatformFileTest, LayersStackOverThePhysicalFile)
	{
		FPlatformFileManager& Manager = FPlatformFileManager::Get();
		IPlatformFile& Physical = FPlatformFileManager::GetPlatformPhysical();
		// The checks below assume that nothing is stacked yet, so the test stops if another layer
		// is on top.
		ASSERT_EQ(&Manager.GetPlatformFile(), &Physical);
		EXPECT_EQ(Physical.GetLowerLevel(), nullptr);

		FCountingPlatformFile Layer;
		// The layer must know its lower level before it becomes the top, because calls are
		// forwarded there from that moment.
		ASSERT_TRUE(Layer.Initialize(&Manager.GetPlatformFile(), TEXT("")));
		Manager.SetPlatformFile(Layer);
		// Takes the layer out again even if an assertion leaves the test early. It is declared
		// after Layer and so destroyed first, which means the manager never keeps a pointer to a
		// dead local.
		struct FRestore
		{
			FCountingPlatformFile& Layer;
			~FRestore() { FPlatformFileManager::Get().RemovePlatformFile(&Layer); }
		} Restore{Layer};

		EXPECT_EQ(&Manager.GetPlatformFile(), &Layer);
		EXPECT_EQ(Layer.GetLowerLevel(), &Physical);
		// Layer names are matched without regard to case, and an unknown name gives null.
		EXPECT_EQ(Manager.FindPlatformFile(TEXT("counting")), &Layer);
		EXPECT_EQ(Manager.FindPlatformFile(TEXT("PhysicalFile")), &Physical);
		EXPECT_EQ(Manager.FindPlatformFile(TEXT("PakFile")), nullptr);

		Temp.WriteFile(TEXT("seen"), "s");
		// The file manager goes through whichever layer is on top, so exactly one call is counted.
		EXPECT_TRUE(IFileManager::Get().FileExists(*P(TEXT("seen"))));
		EXPECT_EQ(Layer.Calls, 1);

		Manager.RemovePlatformFile(&Layer);
		EXPECT_EQ(&Manager.GetPlatformFile(), &Physical);
		IFileManager::Get().FileExists(*P(TEXT("seen")));
		// The count stays at 1, since after removal the calls go straight to the physical file.
		EXPECT_EQ(Layer.Calls, 1);
	}

	// ---- IFileManager

	class FileManagerTest : public PlatformFileTest
	{
	protected:
		IFileManager& FileManager = IFileManager::Get();
	};

	TEST_F(FileManagerTest, FindsFilesByWildcardAndByExtension)
	{
		// atxt has no dot, which separates the pattern *.txt from *txt, and B.TXT tests case.
		for (const TCHAR* Name : {TEXT("a.txt"), TEXT("B.TXT"), TEXT("atxt"), TEXT("c.ini"), TEXT("noext")}) Temp.WriteFile(FString(TEXT("d/")) + Name, "");
		// A folder named like a text file, so that only the two flags decide whether it is listed.
		ASSERT_TRUE(PlatformFile.CreateDirectory(*P(TEXT("d/sub.txt"))));
		const FString Dir = P(TEXT("d"));

		struct FWildcardRow
		{
			const TCHAR* Pattern;
			bool bFiles;
			bool bDirectories;
			std::vector<std::string> Expected;
		};
		// Case is ignored, and *.* also accepts names without a dot. The question mark stands for
		// exactly one character, so a?txt matches a.txt but not the shorter atxt. Either slash, or
		// a doubled one, may precede the pattern.
		const FWildcardRow Wildcards[] = {
			{TEXT("/*"), true, false, {"B.TXT", "a.txt", "atxt", "c.ini", "noext"}},
			{TEXT("/*.*"), true, false, {"B.TXT", "a.txt", "atxt", "c.ini", "noext"}},
			{TEXT("/*.txt"), true, false, {"B.TXT", "a.txt"}},
			{TEXT("/*.txt"), true, true, {"B.TXT", "a.txt", "sub.txt"}},
			{TEXT("/*"), false, true, {"sub.txt"}},
			{TEXT("/a?txt"), true, false, {"a.txt"}},
			{TEXT("\\c.INI"), true, false, {"c.ini"}},
			{TEXT("//*.ini"), true, false, {"c.ini"}},
		};
		for (const FWildcardRow& Row : Wildcards)
		{
			// A fresh array for each row, because this call adds to what is already there.
			TArray<FString> Names;
			FileManager.FindFiles(Names, *(Dir + Row.Pattern), Row.bFiles, Row.bDirectories);
			EXPECT_EQ(Sorted(Names), Row.Expected) << U8(FString(Row.Pattern));
		}

		// In this form the second argument is an extension. With or without its dot, txt requires
		// the dot in the name, *txt is used as a pattern, and an empty or null value lists every
		// file.
		const std::pair<const TCHAR*, std::vector<std::string>> Extensions[] = {
			{TEXT("txt"), {"B.TXT", "a.txt"}},
			{TEXT(".txt"), {"B.TXT", "a.txt"}},
			{TEXT("*txt"), {"B.TXT", "a.txt", "atxt"}},
			{TEXT(""), {"B.TXT", "a.txt", "atxt", "c.ini", "noext"}},
			{nullptr, {"B.TXT", "a.txt", "atxt", "c.ini", "noext"}},
		};
		for (const auto& [Extension, Expected] : Extensions)
		{
			TArray<FString> Names;
			FileManager.FindFiles(Names, *Dir, Extension);
			EXPECT_EQ(Sorted(Names), Expected) << (Extension ? U8(FString(Extension)) : "null");
		}

		// Results are appended.
		TArray<FString> Names{FString(TEXT("keep"))};
		FileManager.FindFiles(Names, *(Dir + TEXT("/*.ini")), true, false);
		EXPECT_EQ(Names.Num(), 2);
	}

	TEST_F(FileManagerTest, FindsFilesRecursivelyFolderByFolder)
	{
		Temp.WriteFile(TEXT("Data/x.txt"), "");
		Temp.WriteFile(TEXT("Data/A/y.txt"), "");
		Temp.WriteFile(TEXT("Data/A/B/z.txt"), "");
		Temp.WriteFile(TEXT("Data/C/w.txt"), "");
		Temp.WriteFile(TEXT("Data/C/skip.bin"), "");

		// By default the recursive search clears the array, so this entry must disappear, unlike
		// in FindFiles.
		TArray<FString> Found{FString(TEXT("cleared"))};
		FileManager.FindFilesRecursive(Found, *P(TEXT("Data/")), TEXT("*.txt"), true, false);
		ASSERT_EQ(Found.Num(), 4);
		// The folder's own matches first, then each subfolder's subtree in one piece.
		EXPECT_EQ(U8(Found[0]), U8(P(TEXT("Data/x.txt"))));
		// Folders A and C may come in either order, so positions are looked up. Within A the file
		// in B must follow directly, as no other subtree may come between them.
		const int32 Y = Found.Find(P(TEXT("Data/A/y.txt")));
		const int32 Z = Found.Find(P(TEXT("Data/A/B/z.txt")));
		ASSERT_NE(Y, INDEX_NONE);
		EXPECT_EQ(Z, Y + 1);
		EXPECT_NE(Found.Find(P(TEXT("Data/C/w.txt"))), INDEX_NONE);

		TArray<FString> Folders;
		FileManager.FindFilesRecursive(Folders, *P(TEXT("Data")), TEXT("*"), false, true);
		EXPECT_EQ(Sorted(Folders), (std::vector<std::string>{U8(P(TEXT("Data/A"))), U8(P(TEXT("Data/A/B"))), U8(P(TEXT("Data/C")))}));

		// The last argument turns clearing off: the three folders stay, and skip.bin makes four.
		FileManager.FindFilesRecursive(Folders, *P(TEXT("Data")), TEXT("*.bin"), true, false, false);
		EXPECT_EQ(Folders.Num(), 4);
	}

	TEST_F(FileManagerTest, DeleteKeepsReadOnlyFilesUnlessAsked)
	{
		const FString File = P(TEXT("ro.txt"));
		Temp.WriteFile(TEXT("ro.txt"), "x");
		PlatformFile.SetReadOnly(*File, true);
		{
			FOutputDeviceCapture Capture;
			// By default a read-only file is kept, and the refusal is logged.
			EXPECT_FALSE(FileManager.Delete(*File));
			EXPECT_TRUE(Capture.Contains(FName(TEXT("LogFileManager")), TEXT("read only")));
		}
		EXPECT_TRUE(Temp.Exists(TEXT("ro.txt")));
		{
			FOutputDeviceCapture Capture;
			// The last flag silences the log only; the file is still refused.
			EXPECT_FALSE(FileManager.Delete(*File, false, false, true));
			EXPECT_EQ(Capture.Num(), 0); // quiet
		}
		// The third argument allows read-only files to be deleted. With the second set, a missing
		// file is a failure, which the repeated call below shows.
		EXPECT_TRUE(FileManager.Delete(*File, true, true));
		EXPECT_FALSE(Temp.Exists(TEXT("ro.txt")));
		EXPECT_FALSE(FileManager.Delete(*File, true));
	}

	TEST_F(FileManagerTest, MakesAndDeletesDirectories)
	{
		EXPECT_FALSE(FileManager.MakeDirectory(*P(TEXT("m/n"))));
		// The extra argument makes missing parents too; without it the call above fails.
		EXPECT_TRUE(FileManager.MakeDirectory(*P(TEXT("m/n")), true));
		Temp.WriteFile(TEXT("m/n/f"), "f");

		EXPECT_TRUE(FileManager.DeleteDirectory(*P(TEXT("never"))));	   // absent afterwards
		EXPECT_FALSE(FileManager.DeleteDirectory(*P(TEXT("never")), true)); // but required
		EXPECT_FALSE(FileManager.DeleteDirectory(*P(TEXT("m"))));			   // not empty
		EXPECT_TRUE(Temp.Exists(TEXT("m/n/f")));
		// The second argument requires the folder to exist and the third removes its contents with
		// it.
		EXPECT_TRUE(FileManager.DeleteDirectory(*P(TEXT("m")), true, true));
		EXPECT_FALSE(Temp.Exists(TEXT("m")));
	}

	TEST_F(FileManagerTest, WritersMakeFoldersAppendAndRespectNoReplace)
	{
		const FString File = P(TEXT("new/deep/out.bin"));
		{
			// The writer creates the missing folders itself, unlike OpenWrite on the platform
			// file.
			TUniquePtr<FArchive> Writer(FileManager.CreateFileWriter(*File));
			ASSERT_TRUE(Writer);
			// Each byte differs, so the stored order can be seen: low byte first, giving 01 02 03
			// 04 in the file.
			uint32 Value = 0x04030201;
			*Writer << Value;
			// Many small writes cross the writer's buffer.
			for (int32 i = 0; i < 70000; ++i)
			{
				// The cast wraps at 256, so the last value, 69999, is stored as 111.
				uint8 Byte = static_cast<uint8>(i);
				*Writer << Byte;
			}
			// Tell includes bytes still held in the buffer: 4 for the integer plus 70000 single
			// ones.
			EXPECT_EQ(Writer->Tell(), 70004);
			// Closing writes out what is left in the buffer, so its result covers the last bytes
			// as well.
			EXPECT_TRUE(Writer->Close());
		}
		const std::string Bytes = Temp.ReadFile(TEXT("new/deep/out.bin"));
		ASSERT_EQ(Bytes.size(), 70004u);
		EXPECT_EQ(Bytes.substr(0, 4), std::string("\x01\x02\x03\x04", 4));
		EXPECT_EQ(static_cast<uint8>(Bytes[70003]), static_cast<uint8>(69999));

		// The existing file makes the writer null; nothing is opened or cut short.
		EXPECT_EQ(FileManager.CreateFileWriter(*File, FILEWRITE_NoReplaceExisting), nullptr);
		{
			TUniquePtr<FArchive> Append(FileManager.CreateFileWriter(*File, FILEWRITE_Append));
			ASSERT_TRUE(Append);
			// No Close here: the end of the block destroys the archive, which must write the byte
			// before the size is checked.
			uint8 Byte = 0xAB;
			*Append << Byte;
		}
		EXPECT_EQ(FileManager.FileSize(*File), 70005);
	}

	TEST_F(FileManagerTest, ReadersStopAtTheEndWithAnError)
	{
		Temp.WriteFile(TEXT("four.bin"), std::string("\x01\x00\x00\x00", 4));
		EXPECT_EQ(FileManager.CreateFileReader(*P(TEXT("missing"))), nullptr);

		TUniquePtr<FArchive> Reader(FileManager.CreateFileReader(*P(TEXT("four.bin"))));
		ASSERT_TRUE(Reader);
		EXPECT_TRUE(Reader->IsLoading());
		EXPECT_EQ(Reader->TotalSize(), 4);
		int32 First = 0;
		*Reader << First;
		EXPECT_EQ(First, 1);
		EXPECT_FALSE(Reader->IsError());
		// Reading exactly to the end is not an error; only asking for more is.
		EXPECT_TRUE(Reader->AtEnd());

		int32 Second = 77;
		{
			FOutputDeviceCapture Capture;
			*Reader << Second;
		}
		EXPECT_TRUE(Reader->IsError());
		// The failed read overwrites the 77 with zero, so callers get a defined value instead of
		// stale data.
		EXPECT_EQ(Second, 0);
		// The error stays with the reader, and Close reports it.
		EXPECT_FALSE(Reader->Close());

		TUniquePtr<FArchive> Seeker(FileManager.CreateFileReader(*P(TEXT("four.bin"))));
		{
			FOutputDeviceCapture Capture;
			// One past the size of 4 is refused. A second reader is used because the first already
			// carries an error.
			Seeker->Seek(5);
		}
		EXPECT_TRUE(Seeker->IsError());
	}

	TEST_F(FileManagerTest, CopiesAndMovesIntoNewFolders)
	{
		Temp.WriteFile(TEXT("src.txt"), "src");
		// The destination comes first, and the result is a copy code, not a bool. The missing
		// folders c and d are created on the way.
		EXPECT_EQ(FileManager.Copy(*P(TEXT("c/d/copy.txt")), *P(TEXT("src.txt"))), static_cast<uint32>(COPY_OK));
		EXPECT_EQ(Temp.ReadFile(TEXT("c/d/copy.txt")), "src");
		Temp.WriteFile(TEXT("other.txt"), "other");
		// With replacing turned off, an existing destination makes the copy fail and keeps its
		// content.
		EXPECT_EQ(FileManager.Copy(*P(TEXT("c/d/copy.txt")), *P(TEXT("other.txt")), false), static_cast<uint32>(COPY_Fail));
		EXPECT_EQ(Temp.ReadFile(TEXT("c/d/copy.txt")), "src");
		EXPECT_EQ(FileManager.Copy(*P(TEXT("x.txt")), *P(TEXT("missing"))), static_cast<uint32>(COPY_Fail));

		// Move also creates the folders it needs, and afterwards the source is gone.
		EXPECT_TRUE(FileManager.Move(*P(TEXT("m/n/moved.txt")), *P(TEXT("src.txt"))));
		EXPECT_EQ(Temp.ReadFile(TEXT("m/n/moved.txt")), "src");
		EXPECT_FALSE(FileManager.FileExists(*P(TEXT("src.txt"))));
		// The same replace flag protects an existing destination when moving.
		EXPECT_FALSE(FileManager.Move(*P(TEXT("m/n/moved.txt")), *P(TEXT("other.txt")), false));
		{
			FOutputDeviceCapture Capture;
			EXPECT_FALSE(FileManager.Move(*P(TEXT("y.txt")), *P(TEXT("missing"))));
		}
	}
}
