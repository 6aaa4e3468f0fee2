/*
 * Parses ini text, layers a project's saved file over its defaults, and checks what is looked up
 * and what is written back. The first tests feed text straight into an FConfigFile; the fixture
 * tests put files in a temporary project directory and go through an FConfigCacheIni, which loads
 * a branch when it is first asked for. Files are therefore written before the first lookup, or a
 * Reload or UnloadFile follows. Round trips use a second cache, which can know only what reached
 * the disk. The last test covers the global cache and its branch names.
 */
#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDeviceCapture.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Turns the strings into UTF-8 std::string, which gtest can compare and print.
	std::vector<std::string> U8(const TArray<FString>& Items)
	{
		std::vector<std::string> Out;
		for (const FString& Item : Items) Out.push_back(Item.ToUtf8());
		return Out;
	}

	// Gives <missing> for an absent key, so that it can be told from a key whose value is empty.
	std::string Get(FConfigFile& File, const TCHAR* Section, const TCHAR* Key)
	{
		FString Value;
		return File.GetString(Section, Key, Value) ? Value.ToUtf8() : std::string("<missing>");
	}

	std::string Get(FConfigCacheIni& Config, const TCHAR* Section, const TCHAR* Key, const FString& Filename)
	{
		FString Value;
		return Config.GetString(Section, Key, Value, Filename) ? Value.ToUtf8() : std::string("<missing>");
	}

	// Drops the result of GetArray, so an absent key and a cleared one both come back as an empty
	// list.
	std::vector<std::string> Array(FConfigCacheIni& Config, const TCHAR* Section, const TCHAR* Key, const FString& Filename)
	{
		TArray<FString> Values;
		Config.GetArray(Section, Key, Values, Filename);
		return U8(Values);
	}

	TEST(ConfigFileTest, ReadsTheIniSyntax)
	{
		FConfigFile File;
		// Repeating a plain key adds a value instead of replacing the first. Unquoted values are
		// trimmed, a closed quote keeps its padding and resolves escapes, and an unclosed one is
		// kept as written. Only the first = separates key from value. The text changes to CRLF
		// endings halfway, and these must not end up in names or values.
		File.CombineFromBuffer(FString(TEXT("; comment\n"
											"# another comment\n"
											"\n"
											"[Core.System]\n"
											"Paths=../Content\n"
											"Paths=../Plugins\n"
											"  Name = Spaced Value  \n"
											"Quoted=\"  padded \\\"q\\\" \\\\ \"\n"
											"Unclosed=\"open\n"
											"Eq=a=b=c\n"
											"Empty=\n"
											"Windows=C:\\dir\\file\n"
											"[ Other ]\r\n"
											"+List=a\r\n"
											"+List=a\r\n"
											".List=a\r\n"
											"+List=b\r\n"
											"-List=a\r\n"
											"!Never=ClearArray\r\n"
											"!Gone\r\n"
											"Gone=1\r\n"
											"!Gone\r\n")),
							   FString(TEXT("syntax.ini")));

		// The spaces inside [ Other ] are not part of the name.
		EXPECT_EQ(U8(File.GetSectionNames()), (std::vector<std::string>{"Core.System", "Other"}));
		TArray<FString> Paths;
		EXPECT_EQ(File.GetArray(TEXT("Core.System"), TEXT("paths"), Paths), 2); // keys ignore case
		EXPECT_EQ(U8(Paths), (std::vector<std::string>{"../Content", "../Plugins"}));
		EXPECT_EQ(Get(File, TEXT("core.system"), TEXT("Name")), "Spaced Value");
		EXPECT_EQ(Get(File, TEXT("Core.System"), TEXT("Quoted")), "  padded \"q\" \\ ");
		EXPECT_EQ(Get(File, TEXT("Core.System"), TEXT("Unclosed")), "\"open");
		EXPECT_EQ(Get(File, TEXT("Core.System"), TEXT("Eq")), "a=b=c");
		EXPECT_EQ(Get(File, TEXT("Core.System"), TEXT("Empty")), "");
		EXPECT_EQ(Get(File, TEXT("Core.System"), TEXT("Windows")), "C:\\dir\\file");

		TArray<FString> List;
		File.GetArray(TEXT("Other"), TEXT("List"), List);
		// The second +List=a adds nothing because a is already there, while the dot form adds it
		// regardless. That makes a, a, b before the minus takes away a single a.
		EXPECT_EQ(U8(List), (std::vector<std::string>{"a", "b"})); // a, a (dot), b, then one a removed
		// The first !Gone has nothing to clear and does no harm; the second removes the value set
		// between them.
		EXPECT_EQ(Get(File, TEXT("Other"), TEXT("Gone")), "<missing>");
		EXPECT_EQ(Get(File, TEXT("Other"), TEXT("Never")), "<missing>");
	}

	TEST(ConfigFileTest, SkipsMalformedLinesWithAWarningAndReadsTheRest)
	{
		// Has to exist before the parsing starts, since the warnings are given while the text is
		// read.
		FOutputDeviceCapture Capture;
		FConfigFile File;
		File.CombineFromBuffer(FString(TEXT("Orphan=1\n"	  // 1: outside any section
											"[Good]\n"		  // 2
											"Key=1\n"		  // 3
											"NoEquals\n"	  // 4
											"=NoKey\n"		  // 5
											"[Broken\n"		  // 6: unterminated header
											"Lost=2\n"		  // 7: belongs to no section
											"[Good2]\n"		  // 8
											"Key=3\n"		  // 9
											"[]\n"			  // 10
											"+\n")),		  // 11
							   FString(TEXT("broken.ini")));

		EXPECT_EQ(U8(File.GetSectionNames()), (std::vector<std::string>{"Good", "Good2"}));
		EXPECT_EQ(Get(File, TEXT("Good"), TEXT("Key")), "1");
		EXPECT_EQ(Get(File, TEXT("Good2"), TEXT("Key")), "3");
		// A broken header also ends the section before it. Otherwise Lost=2 would have slipped
		// into Good.
		EXPECT_EQ(Get(File, TEXT("Good"), TEXT("Lost")), "<missing>");

		EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 7);
		for (const TCHAR* Where : {TEXT("broken.ini(1)"), TEXT("broken.ini(4)"), TEXT("broken.ini(5)"), TEXT("broken.ini(6)"), TEXT("broken.ini(7)"),
								   TEXT("broken.ini(10)"), TEXT("broken.ini(11)")})
		{
			EXPECT_TRUE(Capture.Contains(FName(TEXT("LogConfig")), Where)) << FString(Where).ToUtf8();
		}
		EXPECT_TRUE(Capture.Contains(TEXT("unterminated section header")));
	}

	// Mostly checks that the parser gets through fragments of its own syntax. What they produce is
	// left open; only the final non-ASCII lookup is compared.
	TEST(ConfigFileTest, SurvivesArbitraryLines)
	{
		FOutputDeviceCapture Capture;
		FConfigFile File;
		const TCHAR* Lines[] = {TEXT("["), TEXT("]"), TEXT("="), TEXT("!"), TEXT("+="), TEXT("\""), TEXT("."), TEXT("[[]]"), TEXT("[a]b]"),
								TEXT("-=\""), TEXT("!=="), TEXT("\t\t"), TEXT("k=\"\\"), TEXT("k=\"\"")};
		FString Text(TEXT("[S]\n"));
		for (const TCHAR* Line : Lines) Text += FString(Line) + TEXT("\n");
		File.CombineFromBuffer(Text, FString(TEXT("odd.ini")));
		// Reads a second text into the same file object, with section, key and value all outside
		// ASCII. The value ö is the two bytes C3 B6 in UTF-8.
		File.CombineFromBuffer(FString(u"[\u00DC]\n\u00E4=\u00F6\n"), FString(TEXT("odd.ini")));
		EXPECT_EQ(Get(File, u"\u00DC", u"\u00E4"), "\xC3\xB6");
	}

	// Gives each test its own project directory and an empty cache. Temp is declared before
	// Config, so the directory exists before the cache is made and outlives it.
	class ConfigCacheTest : public testing::Test
	{
	protected:
		FTempProjectDir Temp;
		FConfigCacheIni Config;
		// A bare branch name, not a path. The cache works out the default and saved files from it.
		const FString Branch = FString(TEXT("Game"));

		// The lower layer: its values hold wherever the saved file says nothing.
		void WriteDefault(const char* Text) const { Temp.WriteFile(TEXT("Config/DefaultGame.ini"), Text); }
		// The upper layer, and also the file that Flush writes for this branch.
		void WriteSaved(const char* Text) const { Temp.WriteFile(TEXT("Saved/Config/LinuxServer/Game.ini"), Text); }
		std::string ReadSaved() const { return Temp.ReadFile(TEXT("Saved/Config/LinuxServer/Game.ini")); }
	};

	TEST_F(ConfigCacheTest, SavedLayerOverridesTheDefaultLayer)
	{
		WriteDefault("[/Script/QLX.Settings]\n"
					 "MaxPlayers=16\n"
					 "ServerName=Default\n"
					 "+Maps=MapA\n"
					 "+Maps=MapB\n"
					 "+Maps=MapC\n"
					 "Tags=x\n"
					 "Tags=y\n");
		WriteSaved("[/Script/QLX.Settings]\n"
				   "ServerName=Saved\n"
				   "-Maps=MapB\n"
				   "+Maps=MapD\n"
				   "+Maps=MapA\n"
				   "!Tags=ClearArray\n"
				   "[New]\n"
				   "K=V\n");

		EXPECT_EQ(Get(Config, TEXT("/Script/QLX.Settings"), TEXT("ServerName"), Branch), "Saved");
		int32 MaxPlayers = 0;
		EXPECT_TRUE(Config.GetInt(TEXT("/Script/QLX.Settings"), TEXT("MaxPlayers"), MaxPlayers, Branch));
		// The saved file does not mention this key, so the default shows through.
		EXPECT_EQ(MaxPlayers, 16);
		// The saved lines edit the inherited list: A, B, C loses B, gains D, and the second MapA
		// is ignored because A is still there.
		EXPECT_EQ(Array(Config, TEXT("/Script/QLX.Settings"), TEXT("Maps"), Branch), (std::vector<std::string>{"MapA", "MapC", "MapD"}));
		EXPECT_TRUE(Array(Config, TEXT("/Script/QLX.Settings"), TEXT("Tags"), Branch).empty());
		EXPECT_EQ(Get(Config, TEXT("New"), TEXT("K"), Branch), "V");

		// The branch answers to its name and to its saved file's path alike.
		EXPECT_EQ(Config.Find(Branch), Config.Find(FConfigCacheIni::GetSavedConfigPath(Branch)));
		EXPECT_EQ(Config.GetConfigFilename(TEXT("Game")).ToUtf8(), "Game");
		EXPECT_EQ(FConfigCacheIni::GetDefaultConfigPath(Branch).ToUtf8(), Temp.Path(TEXT("Config/DefaultGame.ini")).ToUtf8());
	}

	// Picks values that a careless writer would lose: outer spaces, quotes, backslashes, non-ASCII
	// text and a list with a repeated entry.
	TEST_F(ConfigCacheTest, ValuesRoundTripThroughTheSavedFile)
	{
		const TCHAR* Section = TEXT("/Script/QLX.RoundTrip");
		Config.SetString(Section, TEXT("Name"), TEXT("Server One"), Branch);
		Config.SetString(Section, TEXT("Padded"), TEXT(" spaced \"quote\" \\ "), Branch);
		Config.SetString(Section, TEXT("Unicode"), u"gr\u00FC\u00DF", Branch);
		Config.SetInt(Section, TEXT("Count"), -42, Branch);
		Config.SetFloat(Section, TEXT("Ratio"), 1.5f, Branch);
		Config.SetDouble(Section, TEXT("Precise"), 0.25, Branch);
		Config.SetBool(Section, TEXT("Enabled"), true, Branch);
		// The repeated a is the hard part: written as a plain + line it would be dropped on
		// reading, as the syntax test shows.
		Config.SetArray(Section, TEXT("List"), TArray<FString>{FString(TEXT("a")), FString(TEXT("b")), FString(TEXT("a"))}, Branch);
		Config.Flush(false);

		// Nothing is in this cache's memory, so each value below comes from the saved file.
		FConfigCacheIni Fresh;
		EXPECT_EQ(Get(Fresh, Section, TEXT("Name"), Branch), "Server One");
		EXPECT_EQ(Get(Fresh, Section, TEXT("Padded"), Branch), " spaced \"quote\" \\ ");
		EXPECT_EQ(Get(Fresh, Section, TEXT("Unicode"), Branch), "gr\xC3\xBC\xC3\x9F");
		// Floats are stored as text with six decimals.
		EXPECT_EQ(Get(Fresh, Section, TEXT("Ratio"), Branch), "1.500000");
		int32 Count = 0;
		float Ratio = 0;
		double Precise = 0;
		bool bEnabled = false;
		EXPECT_TRUE(Fresh.GetInt(Section, TEXT("Count"), Count, Branch));
		EXPECT_TRUE(Fresh.GetFloat(Section, TEXT("Ratio"), Ratio, Branch));
		EXPECT_TRUE(Fresh.GetDouble(Section, TEXT("Precise"), Precise, Branch));
		EXPECT_TRUE(Fresh.GetBool(Section, TEXT("Enabled"), bEnabled, Branch));
		EXPECT_EQ(Count, -42);
		// 1.5 and 0.25 are exact in binary and short in decimal, so they can be compared without a
		// tolerance.
		EXPECT_EQ(Ratio, 1.5f);
		EXPECT_EQ(Precise, 0.25);
		EXPECT_TRUE(bEnabled);
		EXPECT_EQ(Array(Fresh, Section, TEXT("List"), Branch), (std::vector<std::string>{"a", "b", "a"}));

		TArray<FString> Lines;
		// Each line has the form Key=Value. The assertion protects the access to Lines[0].
		ASSERT_TRUE(Fresh.GetSection(Section, Lines, Branch));
		EXPECT_EQ(Lines[0].ToUtf8(), "Name=Server One");
		EXPECT_FALSE(Fresh.GetSection(TEXT("Nope"), Lines, Branch));
		EXPECT_FALSE(Fresh.GetInt(Section, TEXT("Nope"), Count, Branch));
	}

	// The saved file holds differences only, so that a later change to a default still reaches
	// values the user left alone.
	TEST_F(ConfigCacheTest, FlushWritesOnlyWhatDiffersFromTheDefaults)
	{
		WriteDefault("[Sec]\n"
					 "A=1\n"
					 "B=2\n"
					 "+List=x\n"
					 "+List=y\n"
					 "[Other]\n"
					 "O=1\n");
		Config.SetString(TEXT("Sec"), TEXT("A"), TEXT("1"), Branch); // unchanged
		Config.Flush(false);
		// Setting a key to its default value is no difference, so not even an empty file appears.
		EXPECT_FALSE(Temp.Exists(TEXT("Saved/Config/LinuxServer/Game.ini")));

		Config.SetString(TEXT("Sec"), TEXT("B"), TEXT("3"), Branch);
		Config.Flush(false);
		EXPECT_EQ(ReadSaved(), "[Sec]\nB=3\n\n");

		Config.SetArray(TEXT("Sec"), TEXT("List"), TArray<FString>{FString(TEXT("x")), FString(TEXT("y")), FString(TEXT("z"))}, Branch);
		// True only if there was something to remove, so the second call gives false.
		EXPECT_TRUE(Config.RemoveKey(TEXT("Sec"), TEXT("A"), Branch));
		EXPECT_FALSE(Config.RemoveKey(TEXT("Sec"), TEXT("A"), Branch));
		EXPECT_TRUE(Config.EmptySection(TEXT("Other"), Branch));
		Config.Flush(false, Branch);
		// A changed list is written whole after a line that clears the inherited one. A removed
		// key also needs a clearing line: if it were just left out, the default A=1 would come
		// back on the next load. Emptying Other is stored the same way, key by key.
		EXPECT_EQ(ReadSaved(), "[Sec]\n"
							   "B=3\n"
							   "!List=ClearArray\n"
							   "+List=x\n"
							   "+List=y\n"
							   "+List=z\n"
							   "!A=ClearArray\n"
							   "\n"
							   "[Other]\n"
							   "!O=ClearArray\n"
							   "\n");

		// What was written layers back to what was in memory.
		FConfigCacheIni Fresh;
		EXPECT_EQ(Get(Fresh, TEXT("Sec"), TEXT("B"), Branch), "3");
		EXPECT_EQ(Get(Fresh, TEXT("Sec"), TEXT("A"), Branch), "<missing>");
		EXPECT_EQ(Array(Fresh, TEXT("Sec"), TEXT("List"), Branch), (std::vector<std::string>{"x", "y", "z"}));
		EXPECT_EQ(Get(Fresh, TEXT("Other"), TEXT("O"), Branch), "<missing>");

		// Back to the defaults: the saved layer keeps nothing.
		Config.SetString(TEXT("Sec"), TEXT("A"), TEXT("1"), Branch);
		Config.SetString(TEXT("Sec"), TEXT("B"), TEXT("2"), Branch);
		Config.SetArray(TEXT("Sec"), TEXT("List"), TArray<FString>{FString(TEXT("x")), FString(TEXT("y"))}, Branch);
		Config.SetString(TEXT("Other"), TEXT("O"), TEXT("1"), Branch);
		// The comparison is with the defaults, not with the file saved before, so the override and
		// clearing lines written earlier disappear.
		Config.Flush(true, Branch);
		EXPECT_EQ(ReadSaved(), ""); // the order of keys changed, no value did
	}

	// True, yes, on and nonzero numbers such as 2 count as true, whatever the case of the letters.
	// Other text, even garbage, reads as false.
	TEST_F(ConfigCacheTest, ParsesBooleansAsTheEngineDoes)
	{
		WriteDefault("[B]\nT1=True\nT2=true\nT3=yes\nT4=1\nT5=On\nT6=2\nF1=False\nF2=No\nF3=0\nF4=off\nF5=garbage\n");
		for (const TCHAR* Key : {TEXT("T1"), TEXT("T2"), TEXT("T3"), TEXT("T4"), TEXT("T5"), TEXT("T6")})
		{
			// Starts with the opposite of the expected value, so a call that writes nothing is
			// caught.
			bool bValue = false;
			EXPECT_TRUE(Config.GetBool(TEXT("B"), Key, bValue, Branch));
			EXPECT_TRUE(bValue) << FString(Key).ToUtf8();
		}
		for (const TCHAR* Key : {TEXT("F1"), TEXT("F2"), TEXT("F3"), TEXT("F4"), TEXT("F5")})
		{
			bool bValue = true;
			// The return value says whether the key exists, not whether its text made sense, so
			// garbage also returns true.
			EXPECT_TRUE(Config.GetBool(TEXT("B"), Key, bValue, Branch));
			EXPECT_FALSE(bValue) << FString(Key).ToUtf8();
		}
		// A missing key leaves the caller's variable alone, which lets it hold a fallback
		// beforehand.
		bool bUntouched = true;
		EXPECT_FALSE(Config.GetBool(TEXT("B"), TEXT("Missing"), bUntouched, Branch));
		EXPECT_TRUE(bUntouched);
	}

	TEST_F(ConfigCacheTest, MalformedDefaultsWarnWithTheFileName)
	{
		WriteDefault("[Sec]\nGood=1\nBad line\n");
		// The file is parsed during the lookup below, not when it is written, so capturing can
		// still start here.
		FOutputDeviceCapture Capture;
		EXPECT_EQ(Get(Config, TEXT("Sec"), TEXT("Good"), Branch), "1");
		EXPECT_TRUE(Capture.Contains(*(Temp.Path(TEXT("Config/DefaultGame.ini")) + TEXT("(3)"))));
	}

	TEST_F(ConfigCacheTest, FindsLoadsReloadsAndUnloadsFiles)
	{
		EXPECT_EQ(Config.Find(Temp.Path(TEXT("Other.ini"))), nullptr);
		// With true as second argument, Find makes an entry for a file that is not on disk, where
		// the call before gave null. LoadFile does not make one for a missing file.
		EXPECT_NE(Config.Find(Temp.Path(TEXT("Other.ini")), true), nullptr);
		EXPECT_EQ(Config.LoadFile(Temp.Path(TEXT("Missing.ini"))), nullptr);

		Temp.WriteFile(TEXT("Custom/Plain.ini"), "[S]\nK=1\n");
		FConfigFile* Plain = Config.LoadFile(Temp.Path(TEXT("Custom/Plain.ini")));
		ASSERT_NE(Plain, nullptr);
		EXPECT_EQ(Get(*Plain, TEXT("S"), TEXT("K")), "1");
		EXPECT_TRUE(Config.DoesSectionExist(TEXT("S"), Temp.Path(TEXT("Custom/Plain.ini"))));

		// A plain file is written whole.
		Config.SetString(TEXT("S"), TEXT("K2"), TEXT("2"), Temp.Path(TEXT("Custom/Plain.ini")));
		// A file named by its path has no default layer to compare with, so K=1 is written
		// although it did not change.
		Config.Flush(false, Temp.Path(TEXT("Custom/Plain.ini")));
		EXPECT_EQ(Temp.ReadFile(TEXT("Custom/Plain.ini")), "[S]\nK=1\nK2=2\n\n");

		// Reload drops what was not flushed.
		WriteDefault("[Sec]\nA=1\n");
		Config.SetString(TEXT("Sec"), TEXT("A"), TEXT("changed"), Branch);
		// Reads the one branch again from disk, and the unsaved value gives way to A=1. The call
		// without a name further down does the same for what the cache holds, picking up the
		// edited default.
		Config.Reload(Branch);
		EXPECT_EQ(Get(Config, TEXT("Sec"), TEXT("A"), Branch), "1");
		WriteDefault("[Sec]\nA=2\n");
		Config.Reload();
		EXPECT_EQ(Get(Config, TEXT("Sec"), TEXT("A"), Branch), "2");

		Config.SetString(TEXT("Sec"), TEXT("A"), TEXT("unsaved"), Branch);
		// Drops the branch without writing it. The next lookup loads it again, which brings back 2
		// instead of the unsaved text.
		Config.UnloadFile(Branch);
		EXPECT_EQ(Get(Config, TEXT("Sec"), TEXT("A"), Branch), "2");

		TArray<FString> Names;
		EXPECT_TRUE(Config.GetSectionNames(Branch, Names));
		EXPECT_EQ(U8(Names), (std::vector<std::string>{"Sec"}));
	}

	TEST_F(ConfigCacheTest, BranchesBelongToTheirProjectRoot)
	{
		WriteDefault("[Sec]\nWhere=outer\n");
		EXPECT_EQ(Get(Config, TEXT("Sec"), TEXT("Where"), Branch), "outer");
		{
			// While Inner lives it is the current project directory, and its destructor puts the
			// outer one back. The same cache must follow both switches and not answer with values
			// loaded for the other root.
			FTempProjectDir Inner;
			Inner.WriteFile(TEXT("Config/DefaultGame.ini"), "[Sec]\nWhere=inner\n");
			EXPECT_EQ(Get(Config, TEXT("Sec"), TEXT("Where"), Branch), "inner");
		}
		EXPECT_EQ(Get(Config, TEXT("Sec"), TEXT("Where"), Branch), "outer");
	}

	TEST(GlobalConfigTest, IsCreatedOnFirstUseWithTheEngineFileNames)
	{
		// Made before GConfig is touched, so that the Engine branch is looked up in this
		// directory.
		FTempProjectDir Temp;
		Temp.WriteFile(TEXT("Config/DefaultEngine.ini"), "[Core.Log]\nLogNet=Verbose\n");
		FConfigCacheIni* Global = GConfig;
		ASSERT_NE(Global, nullptr);
		// Calling this when the global cache already exists must keep it: the pointer taken above
		// has to stay valid.
		QLX::Config::InitializeConfigSystem();
		EXPECT_EQ(static_cast<FConfigCacheIni*>(GConfig), Global);
		// The globals hold branch names, not file paths, and can be passed as the file name of a
		// lookup, as the last line does.
		EXPECT_EQ(GEngineIni.ToUtf8(), "Engine");
		EXPECT_EQ(GGameIni.ToUtf8(), "Game");
		EXPECT_EQ(GInputIni.ToUtf8(), "Input");
		EXPECT_EQ(GGameUserSettingsIni.ToUtf8(), "GameUserSettings");
		EXPECT_EQ(GConfig->GetStr(TEXT("Core.Log"), TEXT("LogNet"), GEngineIni).ToUtf8(), "Verbose");
	}
}
