/*
 * Checks how UFileSDKBPLibrary writes and reads text, raw bytes and lines. The writing tests call
 * the library and compare the file's exact bytes through the fixture's Read, while the decoding
 * and line tests plant bytes with the fixture's Write and check what the library makes of them.
 * Keeping the two directions apart matters, because a mistake shared by writer and reader would
 * still pass a round trip. Output variables often start with stale content, so that a call which
 * appends, or leaves them alone, shows up.
 */
#include "FileSDKBPLibrary.h"
#include "FileSDKTestSupport.h"
#include "FileSDKTestTypes.h"
#include "Misc/OutputDeviceCapture.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
	using EEncoding = EFileSDKEncodingOptions;

	// --- Bytes written per encoding ----------------------------------------------

	struct FEncodingRow
	{
		const char* Name;
		EEncoding Encoding;
		const TCHAR* Text;
		// Rows whose bytes contain zeros pass an explicit length, since a std::string built from a
		// bare literal ends at the first zero.
		std::string Bytes;
	};

	class FileSDKEncodingTest : public FFileSDKTest, public testing::WithParamInterface<FEncodingRow>
	{
	};

	TEST_P(FileSDKEncodingTest, WritesExactlyTheseBytes)
	{
		const FEncodingRow& Row = GetParam();
		// The sixteen old bytes give the empty rows their meaning: the write has to remove them,
		// not merely succeed.
		Write(TEXT("out.txt"), "previous content");
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("out.txt"), Row.Text, false, Row.Encoding));
		EXPECT_EQ(Hex(Read(TEXT("out.txt"))), Hex(Row.Bytes));
	}

	// AutoDetect stays at one byte per character up to 0x7F and switches to marked UTF-16
	// little-endian for U+00E9. ForceAnsi turns each of the three characters above 0x7F into a
	// question mark. U+1F600 becomes the surrogates D83D and DE00, hence the bytes 3D D8 00 DE
	// after the mark.
	INSTANTIATE_TEST_SUITE_P(
		Encodings, FileSDKEncodingTest,
		testing::Values(FEncodingRow{"AutoAscii", EEncoding::AutoDetect, TEXT("Hi\x7F"), "Hi\x7F"},
						FEncodingRow{"AutoWide", EEncoding::AutoDetect, u"h\u00E9", std::string("\xFF\xFE\x68\x00\xE9\x00", 6)},
						FEncodingRow{"AnsiQuestionMarks", EEncoding::ForceAnsi, u"a\u00E9\u20AC\u0080", "a???"},
						FEncodingRow{"Unicode", EEncoding::ForceUnicode, TEXT("AB"), std::string("\xFF\xFE\x41\x00\x42\x00", 6)},
						FEncodingRow{"UnicodeSurrogates", EEncoding::ForceUnicode, u"\U0001F600", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)},
						FEncodingRow{"Utf8", EEncoding::ForceUTF8, u"\u00E9!", "\xEF\xBB\xBF\xC3\xA9!"},
						FEncodingRow{"Utf8WithoutBom", EEncoding::ForceUTF8WithoutBOM, u"\u20AC", "\xE2\x82\xAC"},
						FEncodingRow{"OutOfRangeIsAuto", static_cast<EEncoding>(9), u"\u00E9", std::string("\xFF\xFE\xE9\x00", 4)},
						// No text, no byte-order mark: the file is truncated.
						FEncodingRow{"EmptyAuto", EEncoding::AutoDetect, TEXT(""), ""},
						FEncodingRow{"EmptyUnicode", EEncoding::ForceUnicode, TEXT(""), ""},
						FEncodingRow{"EmptyUtf8", EEncoding::ForceUTF8, TEXT(""), ""}),
		[](const testing::TestParamInfo<FEncodingRow>& Info) { return std::string(Info.param.Name); });

	TEST_F(FFileSDKTest, AppendWritesTheByteOrderMarkAgain)
	{
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("log.txt"), TEXT("one"), true, EEncoding::ForceUTF8));
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("log.txt"), TEXT("two"), true, EEncoding::ForceUTF8));
		EXPECT_EQ(Hex(Read(TEXT("log.txt"))), Hex("\xEF\xBB\xBFone\xEF\xBB\xBFtwo"));

		FString Content;
		ASSERT_TRUE(UFileSDKBPLibrary::ReadStringFromFile(TEXT("log.txt"), Content));
		// The mark at the start is dropped in decoding, but the one written by the second append
		// sits inside the text and comes back as U+FEFF.
		EXPECT_TRUE(Content.Equals(u"one\uFEFFtwo", ESearchCase::CaseSensitive));

		// Appending nothing adds nothing; writing nothing without append truncates.
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("log.txt"), TEXT(""), true, EEncoding::ForceUnicode));
		// Two appends of a three-byte mark plus three letters make 12; a UTF-16 mark written for
		// the empty text would make it 14.
		EXPECT_EQ(Read(TEXT("log.txt")).size(), 12u);
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("log.txt"), TEXT(""), false, EEncoding::ForceUnicode));
		EXPECT_TRUE(Exists(TEXT("log.txt")));
		EXPECT_EQ(Read(TEXT("log.txt")), "");
	}

	TEST_F(FFileSDKTest, AppendCreatesAMissingFileAndUnicodeAppendsItsMark)
	{
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("Deep/New/u.txt"), TEXT("a"), true, EEncoding::ForceUnicode));
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("Deep/New/u.txt"), TEXT("b"), true, EEncoding::ForceUnicode));
		// The literal is split after \xFE because a hex escape takes in every hex digit that
		// follows, and both a and b are hex digits.
		EXPECT_EQ(Hex(Read(TEXT("Deep/New/u.txt"))), Hex(std::string("\xFF\xFE" "a\0" "\xFF\xFE" "b\0", 8)));
	}

	TEST_F(FFileSDKTest, WritingFailsWhereAFolderIsInTheWay)
	{
		MakeDir(TEXT("Taken"));
		Write(TEXT("File"), "x");
		EXPECT_FALSE(UFileSDKBPLibrary::WriteStringToFile(TEXT("Taken"), TEXT("text"), false, EEncoding::AutoDetect));
		// File is a regular file, so the parent folder this path needs cannot be created.
		EXPECT_FALSE(UFileSDKBPLibrary::WriteStringToFile(TEXT("File/below.txt"), TEXT("text"), false, EEncoding::AutoDetect));
		EXPECT_FALSE(UFileSDKBPLibrary::WriteBytesToFile(TEXT("Taken"), {1, 2}));
		// A failed write must leave what stood in the way as it was.
		EXPECT_TRUE(IsDir(TEXT("Taken")));
		EXPECT_EQ(Read(TEXT("File")), "x");
	}

	// --- Decoding -----------------------------------------------------------------

	TEST_F(FFileSDKTest, ReadStringDecodesByByteOrderMark)
	{
		// The mark picks the decoder, and unmarked bytes are tried as UTF-8. Three bytes cannot be
		// whole 16-bit units, so FF FE 41 is not taken as UTF-16; it is not valid UTF-8 either,
		// and each byte becomes the character of the same value. A lone mark or an empty file
		// reads successfully as empty text.
		const struct
		{
			const char* Name;
			std::string Bytes;
			const TCHAR* Expected;
		} Rows[] = {
			{"Utf16LittleEndian", std::string("\xFF\xFE\x41\x00\xE9\x00", 6), u"A\u00E9"},
			{"Utf16BigEndian", std::string("\xFE\xFF\x00\x41\x20\xAC", 6), u"A\u20AC"},
			{"Utf8Mark", "\xEF\xBB\xBF\xC3\xA9x", u"\u00E9x"},
			{"Utf8Plain", "\xE2\x82\xAC", u"\u20AC"},
			{"OddLengthIsNotUtf16", std::string("\xFF\xFE\x41", 3), u"\u00FF\u00FEA"},
			{"MarkOnly", "\xFF\xFE", u""},
			{"Empty", "", u""},
		};
		for (const auto& Row : Rows)
		{
			Write(TEXT("in.txt"), Row.Bytes);
			FString Content(TEXT("old"));
			ASSERT_TRUE(UFileSDKBPLibrary::ReadStringFromFile(TEXT("in.txt"), Content)) << Row.Name;
			EXPECT_TRUE(Content.Equals(Row.Expected, ESearchCase::CaseSensitive)) << Row.Name << ": " << Content.ToUtf8();
		}
	}

	TEST_F(FFileSDKTest, EveryEncodingReadsBack)
	{
		for (EEncoding Encoding : {EEncoding::AutoDetect, EEncoding::ForceUnicode, EEncoding::ForceUTF8, EEncoding::ForceUTF8WithoutBOM})
		{
			// Mixes two-byte and three-byte UTF-8 characters, a surrogate pair and a CR LF, which
			// must come back without line-end conversion.
			const FString Text(u"Z\u00FCrich \u20AC \U0001F600\r\nline");
			ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("round.txt"), Text, false, Encoding));
			FString Back;
			ASSERT_TRUE(UFileSDKBPLibrary::ReadStringFromFile(TEXT("round.txt"), Back));
			EXPECT_TRUE(Back.Equals(Text, ESearchCase::CaseSensitive)) << static_cast<int>(Encoding);
		}
		// ForceAnsi is kept out of the loop because it loses U+00E9 on writing, so the text cannot
		// read back equal.
		ASSERT_TRUE(UFileSDKBPLibrary::WriteStringToFile(TEXT("ansi.txt"), u"caf\u00E9", false, EEncoding::ForceAnsi));
		FString Back;
		ASSERT_TRUE(UFileSDKBPLibrary::ReadStringFromFile(TEXT("ansi.txt"), Back));
		EXPECT_EQ(Back, TEXT("caf?"));
	}

	// --- Bytes ------------------------------------------------------------------------

	TEST_F(FFileSDKTest, BytesRoundTripAndCreateFolders)
	{
		// Includes a zero, a CR LF pair and bytes above 0x7F, which any text handling on the way
		// would alter.
		const TArray<uint8> Bytes = {0, 1, 0xFF, 0x0D, 0x0A, 0x80};
		ASSERT_TRUE(UFileSDKBPLibrary::WriteBytesToFile(TEXT("New/Chain/b.bin"), Bytes));
		EXPECT_EQ(Hex(Read(TEXT("New/Chain/b.bin"))), "00 01 FF 0D 0A 80");
		TArray<uint8> Back = {9};
		ASSERT_TRUE(UFileSDKBPLibrary::ReadBytesFromFile(TEXT("New/Chain/b.bin"), Back));
		EXPECT_EQ(Back, Bytes) << "the content is replaced";

		// An empty array is a valid write: it succeeds and leaves an existing file of zero length.
		ASSERT_TRUE(UFileSDKBPLibrary::WriteBytesToFile(TEXT("New/Chain/b.bin"), {}));
		EXPECT_TRUE(Exists(TEXT("New/Chain/b.bin")));
		EXPECT_EQ(Read(TEXT("New/Chain/b.bin")), "");
	}

	TEST_F(FFileSDKTest, ReadingAMissingFileFails)
	{
		// Must exist before the first failing read, or that read's message would not be captured.
		FOutputDeviceCapture Log;
		TArray<uint8> Bytes = {7};
		EXPECT_FALSE(UFileSDKBPLibrary::ReadBytesFromFile(TEXT("missing.bin"), Bytes));
		EXPECT_EQ(Bytes, TArray<uint8>({7})) << "left untouched";
		EXPECT_TRUE(Log.Contains(TEXT("Failed to read file 'missing.bin' error.")));

		FString Text(TEXT("kept"));
		EXPECT_FALSE(UFileSDKBPLibrary::ReadStringFromFile(TEXT("missing.txt"), Text));
		EXPECT_EQ(Text, TEXT("kept"));

		TArray<FString> Lines = {TEXT("old")};
		EXPECT_FALSE(UFileSDKBPLibrary::ReadLinesFromFile(TEXT("missing.txt"), nullptr, Lines));
		// Unlike the byte and string readers, which keep the caller's value on failure, the line
		// reader clears its output even when the file cannot be read.
		EXPECT_EQ(Lines.Num(), 0) << "lines are emptied first";

		MakeDir(TEXT("Folder"));
		EXPECT_FALSE(UFileSDKBPLibrary::ReadStringFromFile(TEXT("Folder"), Text));
		EXPECT_FALSE(Log.Contains(FName(TEXT("LogFileSDK")), TEXT("")));
	}

	// --- Lines --------------------------------------------------------------------------

	TEST_F(FFileSDKTest, LinesEndAtCrLfOrCrLf)
	{
		// A break ends a line and does not start another, so "a\n\n" gives "a" and one empty line,
		// "\n" gives a single empty line, and a missing final break loses nothing. CR LF counts as
		// one break. The UTF-16 row is a two-byte mark plus four two-byte units, ten bytes.
		const struct
		{
			const char* Name;
			std::string Bytes;
			std::vector<std::string> Lines;
		} Rows[] = {
			{"CrLfWithEmptyLine", "a\r\n\r\nb\r\n", {"a", "", "b"}},
			{"LfOnly", "a\nb", {"a", "b"}},
			{"CrOnly", "a\rb\r", {"a", "b"}},
			{"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
			{"TwoBreaksAtEnd", "a\n\n", {"a", ""}},
			{"OnlyABreak", "\n", {""}},
			{"Empty", "", {}},
			{"Utf16", std::string("\xFF\xFE" "x\0\r\0\n\0y\0", 10), {"x", "y"}},
			{"Utf8Mark", "\xEF\xBB\xBFone\ntwo", {"one", "two"}},
		};
		for (const auto& Row : Rows)
		{
			Write(TEXT("lines.txt"), Row.Bytes);
			TArray<FString> Lines = {TEXT("stale")};
			// A null reader class means no filtering.
			ASSERT_TRUE(UFileSDKBPLibrary::ReadLinesFromFile(TEXT("lines.txt"), nullptr, Lines)) << Row.Name;
			std::vector<std::string> Got;
			for (const FString& Line : Lines) Got.push_back(Line.ToUtf8());
			EXPECT_EQ(Got, Row.Lines) << Row.Name;
		}
	}

	TEST_F(FFileSDKTest, LineReaderKeepsTheLinesItAccepts)
	{
		// Seven lines, one of them empty. "K upper" shows that the prefix match respects case, and
		// "last k" that a k further along does not count.
		Write(TEXT("lines.txt"), "keep1\r\ndrop\r\nkeep2\nk\n\nK upper\nlast k\n");
		TArray<FString> Lines;
		ASSERT_TRUE(UFileSDKBPLibrary::ReadLinesFromFile(TEXT("lines.txt"), UFileSDKTestPrefixLineReader::StaticClass(), Lines));
		EXPECT_EQ(Sorted(Lines), Sorted(std::vector<std::string>{"k", "keep1", "keep2"}));
		ASSERT_EQ(Lines.Num(), 3);
		EXPECT_EQ(Lines[0], TEXT("keep1")) << "file order";
		EXPECT_EQ(Lines[2], TEXT("k"));

		// The base reader keeps every line.
		ASSERT_TRUE(UFileSDKBPLibrary::ReadLinesFromFile(TEXT("lines.txt"), UFileSDKLineReader::StaticClass(), Lines));
		// Lines still holds three entries from the call before, so seven also proves that they
		// were replaced; appending would give ten.
		EXPECT_EQ(Lines.Num(), 7);
	}

	TEST_F(FFileSDKTest, EachReadGetsAFreshLineReader)
	{
		Write(TEXT("lines.txt"), "1\n2\n3\n4\n");
		// The second pass would keep different lines if a reader's state carried over from the
		// first call.
		for (int32 Call = 0; Call < 2; ++Call)
		{
			TArray<FString> Lines;
			ASSERT_TRUE(UFileSDKBPLibrary::ReadLinesFromFile(TEXT("lines.txt"), UFileSDKTestFirstTwoLineReader::StaticClass(), Lines));
			ASSERT_EQ(Lines.Num(), 2) << "call " << Call;
			EXPECT_EQ(Lines[0], TEXT("1"));
			EXPECT_EQ(Lines[1], TEXT("2"));
		}
		// Nothing holds the filter objects once the calls are over.
		CollectGarbage();
		TArray<UObject*> Left;
		// The class default object is excluded because it lives as long as its class and would
		// otherwise be counted as a leftover.
		GetObjectsOfClass(UFileSDKTestFirstTwoLineReader::StaticClass(), Left, true, RF_ClassDefaultObject);
		EXPECT_EQ(Left.Num(), 0);
	}

	TEST(FileSDKLineReader, FilterLineRunsTheRegisteredEvent)
	{
		UFileSDKLineReader* Base = NewObject<UFileSDKLineReader>();
		// Held through the base type, so the differing answers below show that FilterLine reaches
		// the subclass's version. These raw pointers keep nothing alive, so no garbage collection
		// may run before their last use.
		UFileSDKLineReader* Prefix = NewObject<UFileSDKTestPrefixLineReader>();
		EXPECT_TRUE(Base->FilterLine(TEXT("anything")));
		EXPECT_TRUE(Prefix->FilterLine(TEXT("kept")));
		EXPECT_FALSE(Prefix->FilterLine(TEXT("dropped")));
		UFunction* Event = UFileSDKLineReader::StaticClass()->FindFunctionByName(FName(TEXT("FilterLine")));
		ASSERT_NE(Event, nullptr);
		// This flag marks the function as an event that Blueprint subclasses can override.
		EXPECT_TRUE(Event->HasAnyFunctionFlags(FUNC_BlueprintEvent));
	}
}
