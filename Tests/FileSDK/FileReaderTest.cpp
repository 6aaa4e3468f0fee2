/*
 * Checks the file reader against small files of known bytes, in binary and in text mode. The
 * fixture writes the files, Open makes a reader through the library, and each test reads or seeks
 * and then looks at the returned count, the bytes and IsGood. A reader that has run past the end
 * stays not good, so a check that needs a good one opens a new reader instead of rewinding.
 */
#include "FileSDKBPLibrary.h"
#include "FileSDKFileReader.h"
#include "FileSDKTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	// Builds the string from pointer and length, so zero bytes survive. An empty array is answered
	// separately, without using its data pointer.
	std::string AsString(const TArray<uint8>& Bytes)
	{
		return Bytes.Num() > 0 ? std::string(reinterpret_cast<const char*>(Bytes.GetData()), static_cast<size_t>(Bytes.Num())) : std::string();
	}

	class FileSDKReaderTest : public FFileSDKTest
	{
	protected:
		// The base SetUp must run so that the bare names given to Open resolve inside the
		// temporary folder. The explicit length 12 keeps what follows the zero byte at offset 9.
		void SetUp() override
		{
			FFileSDKTest::SetUp();
			Write(TEXT("ten.bin"), "0123456789");
			// Line ends of every kind, a zero byte and a Latin-1 byte.
			Write(TEXT("text.txt"), std::string("a\r\nb\rc\n\r\n\x00\xE9\r", 12));
		}
		UFileSDKFileReader* Open(const TCHAR* Name, bool bBinary) { return UFileSDKBPLibrary::OpenFileReader(Name, bBinary); }
	};

	TEST_F(FileSDKReaderTest, RecordsWhatItWasOpenedWith)
	{
		UFileSDKFileReader* Reader = Open(TEXT("ten.bin"), true);
		ASSERT_NE(Reader, nullptr);
		EXPECT_EQ(Reader->FileName, TEXT("ten.bin"));
		EXPECT_TRUE(Reader->BinaryMode);
		EXPECT_TRUE(Reader->IsGood());
		EXPECT_FALSE(Open(TEXT("ten.bin"), false)->BinaryMode);
		// The FString made by Replace lives until the end of the full expression, so the raw
		// pointer passed to Open stays valid during the call.
		EXPECT_TRUE(Open(*Abs(TEXT("ten.bin")).Replace(TEXT("/"), TEXT("\\")), true)->IsGood()) << "either separator";
	}

	TEST_F(FileSDKReaderTest, ReadsPiecesAndStopsAtTheEnd)
	{
		UFileSDKFileReader* Reader = Open(TEXT("ten.bin"), true);
		TArray<uint8> Content;
		EXPECT_EQ(Reader->ReadBytes(4, Content), 4);
		EXPECT_EQ(AsString(Content), "0123");
		EXPECT_TRUE(Reader->IsGood());
		// A count of zero or less reads nothing and leaves the reader good.
		EXPECT_EQ(Reader->ReadBytes(0, Content), 0);
		EXPECT_EQ(Reader->ReadBytes(-5, Content), 0);
		EXPECT_TRUE(Reader->IsGood());

		// Three bytes before the end of ten is position 7, so asking for 10 yields only "789".
		// Coming up short is what turns the state to not good.
		EXPECT_TRUE(Reader->SeekFilePosition(EFileSDKFileAnchor::End, -3));
		EXPECT_EQ(Reader->ReadBytes(10, Content), 3);
		EXPECT_EQ(AsString(Content), "0123789") << "appended";
		EXPECT_FALSE(Reader->IsGood());

		EXPECT_EQ(Reader->ReadBytes(1, Content), 0);
		EXPECT_FALSE(Reader->SeekFilePosition(EFileSDKFileAnchor::Beginning, 0));
		EXPECT_EQ(Reader->ReadBytes(1, Content), 0) << "nothing clears the state";
		EXPECT_EQ(Content.Num(), 7);
	}

	TEST_F(FileSDKReaderTest, SeeksFromEachAnchor)
	{
		// Each row starts at position 2, after "01" was read. Current with 1 therefore lands on 3
		// ("34"), and Current with -2 lands on 0 ("01"). For the unknown anchor, -4 would fall
		// before the file from the start or from position 2; only the end gives 6 ("67").
		const struct
		{
			EFileSDKFileAnchor Anchor;
			int32 Offset;
			const char* Next;
		} Rows[] = {
			{EFileSDKFileAnchor::Beginning, 7, "78"},
			{EFileSDKFileAnchor::Current, 1, "34"}, // after reading "01"
			{EFileSDKFileAnchor::Current, -2, "01"},
			{EFileSDKFileAnchor::End, -2, "89"},
			{static_cast<EFileSDKFileAnchor>(7), -4, "67"}, // unknown anchors count from the end
		};
		for (const auto& Row : Rows)
		{
			UFileSDKFileReader* Reader = Open(TEXT("ten.bin"), true);
			TArray<uint8> Skip;
			Reader->ReadBytes(2, Skip);
			EXPECT_TRUE(Reader->SeekFilePosition(Row.Anchor, Row.Offset));
			TArray<uint8> Content;
			EXPECT_EQ(Reader->ReadBytes(2, Content), 2);
			EXPECT_EQ(AsString(Content), Row.Next) << static_cast<int>(Row.Anchor) << " " << Row.Offset;
		}
	}

	// The answer of SeekFilePosition does not tell whether the move worked: a good reader answers
	// true even for offset -4. The failure shows afterwards in IsGood and in reads that return 0.
	TEST_F(FileSDKReaderTest, ASeekTheStreamRefusesStillAnswersTrue)
	{
		UFileSDKFileReader* Reader = Open(TEXT("ten.bin"), true);
		EXPECT_TRUE(Reader->SeekFilePosition(EFileSDKFileAnchor::Beginning, -4));
		EXPECT_FALSE(Reader->IsGood());
		TArray<uint8> Content;
		EXPECT_EQ(Reader->ReadBytes(1, Content), 0);
	}

	TEST_F(FileSDKReaderTest, ReadingToTheEndLeavesTheReaderSpent)
	{
		UFileSDKFileReader* Reader = Open(TEXT("ten.bin"), true);
		// The '>' already in the array must survive, as reads into a byte array append.
		// ReadStringToEnd below replaces its text instead: "old" becomes "6789".
		TArray<uint8> Content = {'>'};
		EXPECT_EQ(Reader->ReadBytesToEnd(Content), 10);
		EXPECT_EQ(AsString(Content), ">0123456789");
		EXPECT_FALSE(Reader->IsGood());
		EXPECT_EQ(Reader->ReadBytes(1, Content), 0);
		EXPECT_EQ(Reader->ReadBytesToEnd(Content), 0);

		UFileSDKFileReader* Strings = Open(TEXT("ten.bin"), true);
		TArray<uint8> Skip;
		Strings->ReadBytes(6, Skip);
		FString Text(TEXT("old"));
		EXPECT_EQ(Strings->ReadStringToEnd(Text), 4);
		EXPECT_EQ(Text, TEXT("6789"));
		EXPECT_FALSE(Strings->SeekFilePosition(EFileSDKFileAnchor::Beginning, 0));
		EXPECT_EQ(Strings->ReadString(2, Text), 0);
		EXPECT_EQ(Text, TEXT("6789")) << "untouched when not good";
	}

	TEST_F(FileSDKReaderTest, StringsStopAtAZeroByteAndKeepByteValues)
	{
		Write(TEXT("zero.bin"), std::string("AB\0CD\xE9", 6));
		UFileSDKFileReader* Reader = Open(TEXT("zero.bin"), true);
		FString Text;
		// The count is of bytes taken from the file, not of characters kept: five bytes are
		// consumed though the text ends after "AB". The next read therefore starts at the sixth
		// byte, 0xE9.
		EXPECT_EQ(Reader->ReadString(5, Text), 5);
		EXPECT_TRUE(Text.Equals(TEXT("AB"), ESearchCase::CaseSensitive));
		EXPECT_EQ(Reader->ReadString(1, Text), 1);
		EXPECT_TRUE(Text.Equals(u"\u00E9", ESearchCase::CaseSensitive)) << "one character per byte, no UTF-8";
		EXPECT_TRUE(Reader->IsGood());
	}

	TEST_F(FileSDKReaderTest, TextModeTurnsCrLfIntoLf)
	{
		// The file holds two CR LF pairs, at bytes 1 and 7, so text mode delivers 12 - 2 = 10
		// bytes. The CR at byte 4 and the one that ends the file have no LF after them and stay.
		const struct
		{
			bool bBinary;
			int32 Count;
			std::string Bytes;
		} Rows[] = {
			{true, 12, std::string("a\r\nb\rc\n\r\n\x00\xE9\r", 12)},
			// A lone CR stays; each CR LF pair arrives as one LF.
			{false, 10, std::string("a\nb\rc\n\n\x00\xE9\r", 10)},
		};
		for (const auto& Row : Rows)
		{
			UFileSDKFileReader* Reader = Open(TEXT("text.txt"), Row.bBinary);
			TArray<uint8> Content;
			EXPECT_EQ(Reader->ReadBytesToEnd(Content), Row.Count) << Row.bBinary;
			EXPECT_EQ(Hex(AsString(Content)), Hex(Row.Bytes)) << Row.bBinary;
			EXPECT_FALSE(Reader->IsGood());
		}

		Write(TEXT("small.txt"), "a\r\nb");
		for (const bool bBinary : {true, false})
		{
			TArray<uint8> Content;
			EXPECT_EQ(Open(TEXT("small.txt"), bBinary)->ReadBytesToEnd(Content), bBinary ? 4 : 3);
			EXPECT_EQ(Hex(AsString(Content)), bBinary ? "61 0D 0A 62" : "61 0A 62");
		}
	}

	TEST_F(FileSDKReaderTest, TextModeCountsCharactersAndSeeksInBytes)
	{
		// Counts are taken after translation, but seek offsets refer to the raw file. Reading 2
		// here consumes three bytes, "a", CR and LF, so the next read gives the "b" at byte 3.
		UFileSDKFileReader* Reader = Open(TEXT("text.txt"), false);
		TArray<uint8> Content;
		EXPECT_EQ(Reader->ReadBytes(2, Content), 2);
		EXPECT_EQ(Hex(AsString(Content)), "61 0A") << "the pair is taken whole";
		EXPECT_EQ(Reader->ReadBytes(1, Content), 1);
		EXPECT_EQ(Hex(AsString(Content)), "61 0A 62");
		// Byte 4 is the lone CR; byte 7 starts the second CR LF pair.
		EXPECT_TRUE(Reader->SeekFilePosition(EFileSDKFileAnchor::Beginning, 7));
		FString Text;
		// Takes bytes 7 to 9: the pair counts as one character and the zero byte as the second,
		// leaving bytes 10 and 11 for the next read.
		EXPECT_EQ(Reader->ReadString(2, Text), 2);
		EXPECT_TRUE(Text.Equals(TEXT("\n"), ESearchCase::CaseSensitive)) << "the zero byte ends the string";
		EXPECT_TRUE(Reader->IsGood());
		// Exactly what remains: the last CR is delivered without running into the end.
		EXPECT_EQ(Reader->ReadString(2, Text), 2);
		EXPECT_TRUE(Text.Equals(u"\u00E9\r", ESearchCase::CaseSensitive));
		EXPECT_TRUE(Reader->IsGood());
	}

	// Opening never yields null for a missing file, so callers must ask IsGood. Each read returns
	// 0 and leaves its output as it was, and Close has to cope with a file that was never opened.
	TEST_F(FileSDKReaderTest, AMissingFileGivesAReaderThatIsNotGood)
	{
		for (const bool bBinary : {true, false})
		{
			UFileSDKFileReader* Reader = Open(TEXT("missing.bin"), bBinary);
			ASSERT_NE(Reader, nullptr);
			EXPECT_EQ(Reader->FileName, TEXT("missing.bin"));
			EXPECT_FALSE(Reader->IsGood());
			TArray<uint8> Bytes = {1};
			FString Text(TEXT("kept"));
			EXPECT_EQ(Reader->ReadBytes(4, Bytes), 0);
			EXPECT_EQ(Reader->ReadBytesToEnd(Bytes), 0);
			EXPECT_EQ(Reader->ReadString(4, Text), 0);
			EXPECT_EQ(Reader->ReadStringToEnd(Text), 0);
			EXPECT_FALSE(Reader->SeekFilePosition(EFileSDKFileAnchor::Beginning, 0));
			EXPECT_EQ(Bytes.Num(), 1);
			EXPECT_EQ(Text, TEXT("kept"));
			Reader->Close();
		}
		MakeDir(TEXT("Folder"));
		TArray<uint8> Bytes;
		EXPECT_EQ(Open(TEXT("Folder"), true)->ReadBytes(1, Bytes), 0) << "a folder where a file is expected";
	}

	TEST_F(FileSDKReaderTest, CloseKeepsTheStateUntilTheNextRead)
	{
		UFileSDKFileReader* Reader = Open(TEXT("ten.bin"), true);
		// Close alone does not change IsGood. The first read after it finds no open file, returns
		// 0 and turns the state.
		Reader->Close();
		EXPECT_TRUE(Reader->IsGood());
		TArray<uint8> Content;
		EXPECT_EQ(Reader->ReadBytes(2, Content), 0);
		EXPECT_FALSE(Reader->IsGood());

		UFileSDKFileReader* Twice = Open(TEXT("ten.bin"), true);
		Twice->Close();
		Twice->Close();
		EXPECT_FALSE(Twice->IsGood()) << "a second close fails";

		UFileSDKFileReader* ToEnd = Open(TEXT("ten.bin"), false);
		ToEnd->Close();
		EXPECT_EQ(ToEnd->ReadBytesToEnd(Content), 0);
		EXPECT_FALSE(ToEnd->IsGood());
	}

	TEST(FileSDKReader, AReaderNotMadeByOpenFileReaderIsNotGood)
	{
		// No file is involved, so this test needs no fixture. Close, reads and seeks must all work
		// on an object that was never given a stream.
		UFileSDKFileReader* Reader = NewObject<UFileSDKFileReader>();
		EXPECT_FALSE(Reader->IsGood());
		Reader->Close();
		TArray<uint8> Bytes;
		EXPECT_EQ(Reader->ReadBytes(1, Bytes), 0);
		EXPECT_FALSE(Reader->SeekFilePosition(EFileSDKFileAnchor::End, 0));
	}
}
