/*
 * Checks the library that saves reflected structs as JSON text in files and reads them back, by
 * comparing exact file bytes and the structs that come out. The fixture owns a temporary project
 * folder and a set of property descriptors. Its short helpers hand a descriptor and the address of
 * a value to the library's _Internal functions, so those cases bypass the Blueprint thunks; the
 * final case builds call frames by hand and goes through the thunks instead. Files hold UTF-16
 * without a byte-order mark, so expected text and hand-made input both pass through Utf16.
 */
#include "FileTestSupport.h"
#include "TempProjectDir.h"
#include "Utilities/FileBlueprintFunctionLibrary.h"

#include "Misc/OutputDeviceCapture.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <sys/stat.h>

// A struct the converter cannot always write (NaN has no JSON form).
struct FFileTestNumber
{
	DECLARE_STRUCT_BODY(FFileTestNumber)
	float Value = 0.f;
};

IMPLEMENT_QLX_STRUCT(FFileTestNumber, TEXT("/Script/QLXTests"))
{
	// Registers Value with reflection, so a converter that walks the struct's properties meets the
	// NaN a test puts there.
	Builder.Property(QLX_MEMBER(Value));
}

namespace
{
	using FLibrary = UFileBlueprintFunctionLibrary;

	// The UTF-16 little-endian bytes of ASCII text, as the files hold them.
	std::string Utf16(const char* Text)
	{
		std::string Out;
		for (const char* P = Text; *P; ++P)
		{
			// Low byte first, then a zero high byte: "{" becomes 7B 00. This holds for characters
			// below 128; anything larger would need a real conversion.
			Out.push_back(*P);
			Out.push_back('\0');
		}
		return Out;
	}

	FTestStructSerialization Make(const TCHAR* Id, const TCHAR* Path)
	{
		FTestStructSerialization S;
		S.PrimaryId = Id;
		S.Path = Path;
		return S;
	}

	bool Same(const FTestStructSerialization& A, const FTestStructSerialization& B)
	{
		// FString's own == ignores case, so "ID-1" would pass for "id-1"; the explicit comparison
		// makes a change of case count as a difference.
		return A.PrimaryId.Equals(B.PrimaryId, ESearchCase::CaseSensitive) && A.Path.Equals(B.Path, ESearchCase::CaseSensitive);
	}

	// Properties that describe the argument kinds the thunks receive.
	class FileLibraryTest : public ::testing::Test
	{
	protected:
		// Each created property goes straight into a unique_ptr, so the fixture owns it. The cast
		// to FArrayProperty is unchecked and holds because the template argument is a TArray.
		FileLibraryTest()
			: StructProp(QLX::CreateProperty<FTestStructSerialization>(FName(TEXT("Struct")), 0, CPF_None)),
			  ArrayProp(static_cast<FArrayProperty*>(QLX::CreateProperty<TArray<FTestStructSerialization>>(FName(TEXT("Array")), 0, CPF_None))),
			  NumberProp(QLX::CreateProperty<FFileTestNumber>(FName(TEXT("Number")), 0, CPF_None)),
			  StringProp(QLX::CreateProperty<FString>(FName(TEXT("String")), 0, CPF_None))
		{
		}

		FString File(const TCHAR* Relative) const { return Temp.Path(FString(Relative)); }

		// The value travels as an untyped address, so the compiler can't check that the descriptor
		// and the value match. These helpers fix the pair; a test that calls the library directly
		// must match them itself.
		bool Write(const FString& Path, const FTestStructSerialization& Value) { return FLibrary::WriteStructToFile_Internal(Path, StructProp.get(), &Value); }
		bool WriteAll(const FString& Path, const TArray<FTestStructSerialization>& Values)
		{
			return FLibrary::WriteStructsToFile_Internal(Path, ArrayProp.get(), &Values);
		}
		bool Read(const FString& Path, FTestStructSerialization& Out) { return FLibrary::ReadStructFromFile_Internal(Path, StructProp.get(), &Out); }
		bool ReadAll(const FString& Path, TArray<FTestStructSerialization>& Out)
		{
			return FLibrary::ReadStructsFromFile_Internal(Path, ArrayProp.get(), &Out);
		}

		// Files in a folder, to see that no temporary file is left behind.
		int32 CountFiles(const TCHAR* Relative) const
		{
			int32 Count = 0;
			// Counts direct entries without descending, so a subfolder counts as one. The iterator
			// throws when the folder doesn't exist, so the folder has to be there before the call.
			for (const auto& Entry : std::filesystem::directory_iterator(File(Relative).ToUtf8()))
			{
				(void)Entry;
				++Count;
			}
			return Count;
		}

		// gtest builds a new fixture for each test, so files written by one case are not seen by
		// the next. Being declared first, the folder is also destroyed after the descriptors.
		FTempProjectDir Temp;
		std::unique_ptr<FProperty> StructProp;
		std::unique_ptr<FArrayProperty> ArrayProp;
		std::unique_ptr<FProperty> NumberProp;
		std::unique_ptr<FProperty> StringProp;
	};

	// Pins the layout to the byte: CRLF line ends, tabs, no line end after the last brace, and
	// member names with a lower-case first letter, so PrimaryId appears as "primaryId". The brace
	// of a single struct opens on its own line, while the array bracket in the next document stays
	// beside its name.
	const char* const SingleDocument = "{\r\n\t\"Properties\":\r\n\t{\r\n\t\t\"primaryId\": \"id-1\",\r\n\t\t\"path\": \"/Game/Skins/A\"\r\n\t}\r\n}";
	const char* const ArrayDocument = "{\r\n\t\"Properties\": [\r\n\t\t{\r\n\t\t\t\"primaryId\": \"a\",\r\n\t\t\t\"path\": \"b\"\r\n\t\t},\r\n"
									  "\t\t{\r\n\t\t\t\"primaryId\": \"c\",\r\n\t\t\t\"path\": \"d\"\r\n\t\t}\r\n\t]\r\n}";
	const char* const EmptyArrayDocument = "{\r\n\t\"Properties\": []\r\n}";
}

TEST_F(FileLibraryTest, CustomizationFolderAndFileNames)
{
	const FString Directory = FLibrary::GetCustomizationDirectory();
	EXPECT_EQ(Directory, FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) + TEXT("/Customization/"));
	// The saved folder already ends in a slash and "/Customization/" brings its own, so the double
	// slash belongs to the expected string.
	EXPECT_TRUE(Directory.Equals(Temp.GetDir() + TEXT("Saved//Customization/"), ESearchCase::CaseSensitive)) << Directory.ToUtf8();

	EXPECT_EQ(FLibrary::MakeCustomizationFileNameAbsolute(TEXT("Skins")), Directory + TEXT("Skins.ini"));
	// The ending is added whatever the name already holds: "a.json" becomes "a.json.ini", not
	// "a.ini".
	EXPECT_EQ(FLibrary::MakeCustomizationFileNameAbsolute(TEXT("a.json")), Directory + TEXT("a.json.ini"));

	// The capture starts here, so the count of one error below belongs to the blank name alone.
	// That call also returns an empty string instead of a bare folder path.
	FOutputDeviceCapture Log;
	EXPECT_TRUE(FLibrary::MakeCustomizationFileNameAbsolute(FString()).IsEmpty());
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("Customization FileName cannot be blank")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
}

TEST_F(FileLibraryTest, SingleStructFileBytesAndReadBack)
{
	FOutputDeviceCapture Log;
	const FString Path = FLibrary::MakeCustomizationFileNameAbsolute(TEXT("Skins"));
	ASSERT_TRUE(Write(Path, Make(TEXT("id-1"), TEXT("/Game/Skins/A"))));
	const std::string Bytes = Temp.ReadFile(TEXT("Saved/Customization/Skins.ini"));
	EXPECT_EQ(Bytes, Utf16(SingleDocument));
	// The explicit length of 2 is needed because a plain C string would end at the zero byte. 7B
	// 00 is "{" itself, so the text starts at the first byte.
	EXPECT_EQ(Bytes.substr(0, 2), std::string("\x7B\x00", 2)) << "no byte-order mark";
	EXPECT_FALSE(Log.Contains(TEXT("File did not delete")));

	// Both members start with other text, so a read that returned true without filling the struct
	// would fail the comparison.
	FTestStructSerialization Back = Make(TEXT("old"), TEXT("old"));
	ASSERT_TRUE(Read(Path, Back));
	EXPECT_TRUE(Same(Back, Make(TEXT("id-1"), TEXT("/Game/Skins/A"))));

	// Writing again over a longer document leaves only the new one, and nothing beside it.
	ASSERT_TRUE(WriteAll(Path, {Make(TEXT("a"), TEXT("b")), Make(TEXT("c"), TEXT("d"))}));
	ASSERT_TRUE(Write(Path, Make(TEXT("id-1"), TEXT("/Game/Skins/A"))));
	EXPECT_EQ(Temp.ReadFile(TEXT("Saved/Customization/Skins.ini")), Utf16(SingleDocument));
	// A temporary file left by any of the three writes would raise this count to 2.
	EXPECT_EQ(CountFiles(TEXT("Saved/Customization")), 1);
	EXPECT_FALSE(Log.Contains(TEXT("File did not delete")));
}

TEST_F(FileLibraryTest, ArrayFileBytesAndAppendingReader)
{
	const FString Path = File(TEXT("list.ini"));
	ASSERT_TRUE(WriteAll(Path, {Make(TEXT("a"), TEXT("b")), Make(TEXT("c"), TEXT("d"))}));
	EXPECT_EQ(Temp.ReadFile(TEXT("list.ini")), Utf16(ArrayDocument));

	// Starts with two elements to show that reading adds to the array: 2 present plus 2 read gives
	// 4, with the old ones still at indexes 0 and 1.
	TArray<FTestStructSerialization> Out = {Make(TEXT("x"), TEXT("1")), Make(TEXT("y"), TEXT("2"))};
	ASSERT_TRUE(ReadAll(Path, Out));
	ASSERT_EQ(Out.Num(), 4);
	EXPECT_TRUE(Same(Out[0], Make(TEXT("x"), TEXT("1"))));
	EXPECT_TRUE(Same(Out[1], Make(TEXT("y"), TEXT("2"))));
	EXPECT_TRUE(Same(Out[2], Make(TEXT("a"), TEXT("b"))));
	EXPECT_TRUE(Same(Out[3], Make(TEXT("c"), TEXT("d"))));

	const FString EmptyPath = File(TEXT("empty.ini"));
	ASSERT_TRUE(WriteAll(EmptyPath, {}));
	EXPECT_EQ(Temp.ReadFile(TEXT("empty.ini")), Utf16(EmptyArrayDocument));
	// Out still holds the four elements from above. A reader that cleared its target first would
	// leave 0 here.
	ASSERT_TRUE(ReadAll(EmptyPath, Out));
	EXPECT_EQ(Out.Num(), 4) << "nothing appended";
}

TEST_F(FileLibraryTest, ReadFailures)
{
	// Well-formed JSON, but with one byte per character. The readers take file content as UTF-16,
	// so both rows built from it fail.
	const std::string Utf8Document = "{\"Properties\":{\"primaryId\":\"x\"}}";
	const struct
	{
		const char* Name;
		std::string Bytes; // empty: no file; "<dir>": a folder at the path
		// True in one row alone, the empty object. Its name is spelled "properties" there, so the
		// lookup ignores case, and with no members to set the struct keeps its values.
		bool bSingle;
		// True just for the empty array, which reads successfully and appends nothing.
		bool bArray;
		// Expected where the root parses as an object but has no array under Properties. A file
		// that can't be read or parsed, or a bad element inside a real array, fails without this
		// message.
		bool bArrayMessage;
	} Rows[] = {
		{"missing file", "", false, false, false},
		{"a folder in the way", "<dir>", false, false, false},
		{"utf-8, odd length", Utf8Document, false, false, false},
		{"utf-8, even length", Utf8Document + " ", false, false, false},
		{"byte-order mark", std::string("\xFF\xFE", 2) + Utf16("{\"Properties\":{}}"), false, false, false},
		{"odd byte count", Utf16("{\"Properties\":{}}") + "x", false, false, false},
		{"not json", Utf16("hello"), false, false, false},
		{"root is an array", Utf16("[{}]"), false, false, false},
		{"no Properties", Utf16("{\"Other\":{}}"), false, false, true},
		{"Properties is a string", Utf16("{\"Properties\":\"x\"}"), false, false, true},
		{"Properties is null", Utf16("{\"Properties\":null}"), false, false, true},
		{"Properties is an object", Utf16("{\"properties\":{}}"), true, false, true},
		{"Properties is an array", Utf16("{\"Properties\":[]}"), false, true, false},
		{"element not an object", Utf16("{\"Properties\":[{\"primaryId\":\"a\"},5]}"), false, false, false},
		{"element is null", Utf16("{\"Properties\":[null]}"), false, false, false},
		{"value of the wrong type", Utf16("{\"Properties\":{\"primaryId\":{}}}"), false, false, true},
		{"element value of the wrong type", Utf16("{\"Properties\":[{\"path\":[]}]}"), false, false, false},
	};
	for (const auto& Row : Rows)
	{
		// The row names double as file names, with spaces replaced, so each row has its own path.
		const FString Name = FString(Row.Name).Replace(TEXT(" "), TEXT("_"));
		// Writing a file below the name turns the name itself into a folder. A row with empty
		// Bytes takes neither branch, which leaves its path missing.
		if (Row.Bytes == "<dir>")
			Temp.WriteFile(Name + TEXT("/inside"), "x");
		else if (!Row.Bytes.empty())
			Temp.WriteFile(Name, Row.Bytes);

		// A new capture for each row, so a message from an earlier row can't satisfy the check at
		// the end of this one.
		FOutputDeviceCapture Log;
		FTestStructSerialization Single = Make(TEXT("keep"), TEXT("keep"));
		EXPECT_EQ(Read(File(*Name), Single), Row.bSingle) << Row.Name;
		EXPECT_TRUE(Same(Single, Make(TEXT("keep"), TEXT("keep")))) << Row.Name << ": the struct is left as it was";

		TArray<FTestStructSerialization> Many = {Make(TEXT("keep"), TEXT("keep"))};
		EXPECT_EQ(ReadAll(File(*Name), Many), Row.bArray) << Row.Name;
		// Matters most for the row whose first element is good and whose second is the number 5:
		// the good one must not be left in the array when the read fails as a whole.
		EXPECT_EQ(Many.Num(), 1) << Row.Name << ": nothing appended";
		EXPECT_EQ(Log.Contains(FName(TEXT("LogTemp")), TEXT("failed to read JSON array")), Row.bArrayMessage) << Row.Name;
	}
}

TEST_F(FileLibraryTest, MembersTheStructLacksOrMissesStillRead)
{
	// Three things in one document: "PRIMARYID" still finds PrimaryId, "unknown" is passed over,
	// and the absent path leaves the old value "kept" in place.
	Temp.WriteFile(TEXT("loose.ini"), Utf16("{\"Properties\":{\"PRIMARYID\":\"p\",\"unknown\":[1,2]}}"));
	FTestStructSerialization Value = Make(TEXT("old"), TEXT("kept"));
	ASSERT_TRUE(Read(File(TEXT("loose.ini")), Value));
	EXPECT_TRUE(Same(Value, Make(TEXT("p"), TEXT("kept"))));

	Temp.WriteFile(TEXT("loose-list.ini"), Utf16("{\"Properties\":[{\"path\":\"q\",\"extra\":true},{}]}"));
	TArray<FTestStructSerialization> Values;
	ASSERT_TRUE(ReadAll(File(TEXT("loose-list.ini")), Values));
	ASSERT_EQ(Values.Num(), 2);
	// Unlike the single read, an appended element has no earlier value to keep, so members absent
	// from the JSON have their defaults: an empty PrimaryId here, and a wholly default struct for
	// "{}".
	EXPECT_TRUE(Same(Values[0], Make(TEXT(""), TEXT("q"))));
	EXPECT_TRUE(Same(Values[1], FTestStructSerialization()));
}

TEST_F(FileLibraryTest, WriteFailuresLeaveTheOldFileAlone)
{
	Temp.WriteFile(TEXT("kept.ini"), "old bytes");
	FOutputDeviceCapture Log;

	// Nothing the converter can write: no file is touched.
	FString NotAStruct = TEXT("s");
	EXPECT_FALSE(FLibrary::WriteStructToFile_Internal(File(TEXT("kept.ini")), StringProp.get(), &NotAStruct));
	FFileTestNumber NotANumber;
	NotANumber.Value = std::numeric_limits<float>::quiet_NaN();
	// The descriptor is a proper struct this time, so the refusal comes from the value and not
	// from the kind of argument.
	EXPECT_FALSE(FLibrary::WriteStructToFile_Internal(File(TEXT("kept.ini")), NumberProp.get(), &NotANumber));
	TArray<FString> Strings = {TEXT("s")};
	std::unique_ptr<FArrayProperty> StringArray(static_cast<FArrayProperty*>(QLX::CreateProperty<TArray<FString>>(FName(TEXT("S")), 0, CPF_None)));
	// The outer property really is an array; it is the string elements that can't be written as
	// structs.
	EXPECT_FALSE(FLibrary::WriteStructsToFile_Internal(File(TEXT("kept.ini")), StringArray.get(), &Strings));
	EXPECT_EQ(Temp.ReadFile(TEXT("kept.ini")), "old bytes");

	// The bytes cannot be written: the old file stays, and no temporary file is left.
	{
		// The layer joins the file chain for this block and its destructor takes it out again, so
		// the writes further down reach the disk normally.
		QLXTest::FGatedPlatformFile Layer;
		// Failing just the paths that contain ".tmp" is enough to make the write fail, which shows
		// that new bytes go to a temporary file before the old one is replaced.
		Layer.FailMarker = TEXT(".tmp");
		EXPECT_FALSE(Write(File(TEXT("kept.ini")), Make(TEXT("a"), TEXT("b"))));
	}
	EXPECT_EQ(Temp.ReadFile(TEXT("kept.ini")), "old bytes");
	// The empty relative path means the project folder itself, where kept.ini is the single entry.
	EXPECT_EQ(CountFiles(TEXT("")), 1);

	// A folder in the way, and a path whose folder cannot be made.
	Temp.WriteFile(TEXT("folder.ini/inside"), "x");
	Log.Clear();
	EXPECT_FALSE(Write(File(TEXT("folder.ini")), Make(TEXT("a"), TEXT("b"))));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("Failed to get archive")));
	EXPECT_EQ(Temp.ReadFile(TEXT("folder.ini/inside")), "x");
	Log.Clear();
	// kept.ini is a file, so it can't serve as the parent folder of below.ini.
	EXPECT_FALSE(Write(File(TEXT("kept.ini/below.ini")), Make(TEXT("a"), TEXT("b"))));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("Failed to get archive")));
	EXPECT_EQ(Temp.ReadFile(TEXT("kept.ini")), "old bytes");
	EXPECT_FALSE(Log.Contains(TEXT("File did not delete")));
}

TEST_F(FileLibraryTest, AReadOnlyFileIsReportedAndKept)
{
	Temp.WriteFile(TEXT("locked.ini"), "old");
	// Mode 0444 takes away write permission but still allows the read at the end. The assertion
	// stops the case if the mode can't be set, since the checks below depend on it.
	ASSERT_EQ(chmod(File(TEXT("locked.ini")).ToUtf8().c_str(), 0444), 0);
	FOutputDeviceCapture Log;
	// On POSIX systems the folder's permissions decide whether an entry may be removed or
	// replaced, so a bare rename would succeed here. The refusal depends on the file's read-only
	// state being respected.
	EXPECT_FALSE(Write(File(TEXT("locked.ini")), Make(TEXT("id-1"), TEXT("/Game/Skins/A"))));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("File did not delete")));
	EXPECT_TRUE(Log.Contains(FName(TEXT("LogTemp")), TEXT("Failed to get archive")));
	EXPECT_EQ(Temp.ReadFile(TEXT("locked.ini")), "old");
}

TEST_F(FileLibraryTest, ThunksTakeTheArgumentAsPropertyAndAddress)
{
	UClass* Class = FLibrary::StaticClass();
	const struct
	{
		const TCHAR* Function;
		TArray<const TCHAR*> Params;
	} Signatures[] = {
		{TEXT("GetCustomizationDirectory"), {TEXT("ReturnValue")}},
		{TEXT("MakeCustomizationFileNameAbsolute"), {TEXT("FileName"), TEXT("ReturnValue")}},
		{TEXT("WriteStructToFile"), {TEXT("File"), TEXT("Struct"), TEXT("ReturnValue")}},
		{TEXT("WriteStructsToFile"), {TEXT("File"), TEXT("StructArray"), TEXT("ReturnValue")}},
		{TEXT("ReadStructFromFile"), {TEXT("File"), TEXT("OutStruct"), TEXT("ReturnValue")}},
		{TEXT("ReadStructsFromFile"), {TEXT("File"), TEXT("OutStructArray"), TEXT("ReturnValue")}},
	};
	for (const auto& Row : Signatures)
	{
		UFunction* Function = Class->FindFunctionByName(FName(Row.Function));
		ASSERT_NE(Function, nullptr) << FString(Row.Function).ToUtf8();
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Static | FUNC_BlueprintCallable | FUNC_Public | FUNC_Final | FUNC_Native));
		EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintPure));
		// An assertion, because the loop below indexes the properties by the expected count. The
		// return value is counted as the last property.
		ASSERT_EQ(Function->GetOwnProperties().Num(), Row.Params.Num());
		for (int32 Index = 0; Index < Row.Params.Num(); ++Index)
		{
			EXPECT_EQ(Function->GetOwnProperties()[Index]->GetName(), Row.Params[Index]);
		}
	}

	// Builds the frame by hand: the path is described by the function's own first property, the
	// second argument by whatever property the caller passes, so a wrong kind can be sent on
	// purpose. The returned flag tells whether the array argument was refused; the function's own
	// result goes to bResult.
	auto Call = [&](const TCHAR* Name, FString Path, FProperty* ArgProp, void* Arg, bool& bResult) {
		UFunction* Function = Class->FindFunctionByName(FName(Name));
		FFrame Stack(Class->GetDefaultObject(), Function, TArray<FFrameArg>{{Function->GetOwnProperties()[0], &Path}, {ArgProp, Arg}});
		Function->Invoke(Class->GetDefaultObject(), Stack, &bResult);
		return Stack.bArrayContextFailed;
	};

	bool bResult = false;
	FTestStructSerialization Value = Make(TEXT("t"), TEXT("u"));
	EXPECT_FALSE(Call(TEXT("WriteStructToFile"), File(TEXT("thunk.ini")), StructProp.get(), &Value, bResult));
	EXPECT_TRUE(bResult);
	FTestStructSerialization Back;
	EXPECT_FALSE(Call(TEXT("ReadStructFromFile"), File(TEXT("thunk.ini")), StructProp.get(), &Back, bResult));
	EXPECT_TRUE(bResult);
	EXPECT_TRUE(Same(Back, Value));

	// A single-struct argument that is not a struct is no struct at all.
	FString NotAStruct;
	// Preset to the opposite of the expected result, so the thunk must really write it. The read
	// below does the same with false.
	bResult = true;
	Call(TEXT("WriteStructToFile"), File(TEXT("none.ini")), StringProp.get(), &NotAStruct, bResult);
	EXPECT_FALSE(bResult);
	EXPECT_FALSE(Temp.Exists(TEXT("none.ini")));
	bResult = false;
	Call(TEXT("ReadStructFromFile"), File(TEXT("thunk.ini")), StringProp.get(), &NotAStruct, bResult);
	EXPECT_TRUE(bResult) << "the file was read; there was nothing to fill";
	EXPECT_TRUE(NotAStruct.IsEmpty());

	TArray<FTestStructSerialization> Values = {Value};
	EXPECT_FALSE(Call(TEXT("WriteStructsToFile"), File(TEXT("thunks.ini")), ArrayProp.get(), &Values, bResult));
	EXPECT_TRUE(bResult);
	EXPECT_FALSE(Call(TEXT("ReadStructsFromFile"), File(TEXT("thunks.ini")), ArrayProp.get(), &Values, bResult));
	EXPECT_TRUE(bResult);
	// Values already held the struct it wrote, and reading appends: 1 + 1 = 2.
	EXPECT_EQ(Values.Num(), 2);

	// Array functions refuse anything but an array, and do nothing.
	EXPECT_TRUE(Call(TEXT("WriteStructsToFile"), File(TEXT("refused.ini")), StructProp.get(), &Value, bResult));
	// bResult is not checked after a refusal; the flag and the absent file are the evidence.
	EXPECT_FALSE(Temp.Exists(TEXT("refused.ini")));
	EXPECT_TRUE(Call(TEXT("ReadStructsFromFile"), File(TEXT("thunks.ini")), StructProp.get(), &Value, bResult));
	EXPECT_TRUE(Same(Value, Make(TEXT("t"), TEXT("u"))));
}
