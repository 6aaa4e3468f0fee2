/*
 * Checks how text and byte arrays pass between memory and disk. Saving is compared byte for byte
 * with expected output for each encoding, while loading starts from raw bytes written by the
 * temporary project folder, so neither direction is used to vouch for the other in those tests.
 * Round trips, appending, line splitting and failed reads are covered on top. Output variables
 * often start with stale content, to show whether a call replaces it or leaves it alone.
 */
#include "Misc/FileHelper.h"
#include "Misc/OutputDeviceCapture.h"
#include "TempProjectDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
	using EEncoding = FFileHelper::EEncodingOptions;

	// Renders bytes as spaced pairs, so invisible marks and zero bytes can be read in failure
	// messages.
	std::string Hex(const std::string& Bytes)
	{
		static const char Digits[] = "0123456789ABCDEF";
		std::string Out;
		// The unsigned type matters: with a signed char, 0xE9 would be negative and the shift
		// could index outside Digits. Here it gives 14 and 9, printed as E9.
		for (unsigned char C : Bytes)
		{
			if (!Out.empty()) Out += ' ';
			Out += Digits[C >> 4];
			Out += Digits[C & 15];
		}
		return Out;
	}

	struct FEncodingRow
	{
		EEncoding Encoding;
		const TCHAR* Text;
		// A std::string holds zero bytes, but it must then be built with an explicit length, as
		// UTF-16 rows do.
		std::string Bytes;
	};

	// gtest finds this by argument type and uses it to print the row.
	void PrintTo(const FEncodingRow& Row, std::ostream* Out) { *Out << static_cast<int>(Row.Encoding) << " " << Hex(Row.Bytes); }

	class FileHelperEncodingTest : public testing::TestWithParam<FEncodingRow>
	{
	protected:
		FTempProjectDir Temp;
	};

	TEST_P(FileHelperEncodingTest, WritesGoldenBytes)
	{
		const FEncodingRow& Row = GetParam();
		// The old content is longer than any row's output, so bytes left over from it would show.
		Temp.WriteFile(TEXT("out.txt"), "previous content");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Row.Text), *Temp.Path(TEXT("out.txt")), Row.Encoding));
		EXPECT_EQ(Hex(Temp.ReadFile(TEXT("out.txt"))), Hex(Row.Bytes));
	}

	// AutoDetect writes plain bytes for Hi but UTF-16 with a mark once a character such as U+00E9
	// appears. ForceAnsi turns what it cannot hold into question marks and keeps 0x7F. U+1F600
	// needs a surrogate pair, D83D DE00, stored low byte first as 3D D8 00 DE.
	INSTANTIATE_TEST_SUITE_P(
		Encodings, FileHelperEncodingTest,
		testing::Values(FEncodingRow{EEncoding::AutoDetect, TEXT("Hi"), "Hi"},
						FEncodingRow{EEncoding::AutoDetect, u"h\u00E9", std::string("\xFF\xFE\x68\x00\xE9\x00", 6)},
						FEncodingRow{EEncoding::ForceAnsi, u"a\u00E9\u20AC\u007F", "a??\x7F"},
						FEncodingRow{EEncoding::ForceUnicode, TEXT("A"), std::string("\xFF\xFE\x41\x00", 4)},
						FEncodingRow{EEncoding::ForceUnicode, u"\U0001F600", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)},
						FEncodingRow{EEncoding::ForceUTF8, u"\u00E9", "\xEF\xBB\xBF\xC3\xA9"},
						FEncodingRow{EEncoding::ForceUTF8WithoutBOM, u"\u20AC!", "\xE2\x82\xAC!"},
						// No text, no byte-order mark: the file is truncated.
						FEncodingRow{EEncoding::AutoDetect, TEXT(""), ""}, FEncodingRow{EEncoding::ForceUnicode, TEXT(""), ""},
						FEncodingRow{EEncoding::ForceUTF8, TEXT(""), ""}));

	class FileHelperTest : public testing::Test
	{
	protected:
		FTempProjectDir Temp;
		FString P(const TCHAR* Relative) const { return Temp.Path(FString(Relative)); }
	};

	TEST_F(FileHelperTest, DecodesByteOrderMarksUtf8AndLatin1)
	{
		// A byte-order mark decides first, then strict UTF-8, and anything that is not valid UTF-8
		// is read as Latin-1, one character per byte. Malformed input therefore still loads; it
		// does not fail.
		const std::pair<std::string, const TCHAR*> Rows[] = {
			{std::string("\xFF\xFE\x41\x00\x42\x00", 6), TEXT("AB")},
			{std::string("\xFE\xFF\x00\x41\x00\x42", 6), TEXT("AB")},
			{std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), u"\U0001F600"},
			{"\xEF\xBB\xBF\xC3\xA9", u"\u00E9"},
			{"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
			{"\xE2\x82\xAC", u"\u20AC"},
			{"caf\xE9 ok", u"caf\u00E9 ok"},			// not UTF-8: Latin-1
			{std::string("\xFF\xFE\x41", 3), u"\u00FF\u00FEA"}, // odd length: no UTF-16 mark
			{"\xC0\x80", u"\u00C0\u0080"},				// overlong form
			{"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},		// encoded surrogate
			{"\xE2\x82", u"\u00E2\u0082"},				// cut short
			{"", TEXT("")},
		};
		for (const auto& [Bytes, Expected] : Rows)
		{
			Temp.WriteFile(TEXT("in.txt"), Bytes);
			// Even the empty file must replace this text, whereas the failed load further down
			// must leave its string as it was.
			FString Text(TEXT("stale"));
			ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *P(TEXT("in.txt"))));
			EXPECT_TRUE(Text.Equals(FString(Expected), ESearchCase::CaseSensitive)) << Hex(Bytes) << " gave " << Text.ToUtf8();
		}
		FString Untouched(TEXT("kept"));
		EXPECT_FALSE(FFileHelper::LoadFileToString(Untouched, *P(TEXT("missing"))));
		EXPECT_EQ(Untouched.ToUtf8(), "kept");
	}

	TEST_F(FileHelperTest, EveryEncodingReadsBack)
	{
		// Mixes Latin letters, the euro sign, a character beyond 16 bits and a CRLF, which must
		// come back untranslated. ForceAnsi is tried apart from the loop because it loses
		// characters.
		const FString Text(u"Gr\u00FC\u00DFe \u20AC \U0001F600\r\nline");
		for (EEncoding Encoding : {EEncoding::AutoDetect, EEncoding::ForceUnicode, EEncoding::ForceUTF8, EEncoding::ForceUTF8WithoutBOM})
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *P(TEXT("rt.txt")), Encoding));
			FString Back;
			ASSERT_TRUE(FFileHelper::LoadFileToString(Back, *P(TEXT("rt.txt"))));
			EXPECT_TRUE(Back.Equals(Text, ESearchCase::CaseSensitive)) << static_cast<int>(Encoding);
		}
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(u"x\u00E9y"), *P(TEXT("ansi.txt")), EEncoding::ForceAnsi));
		FString Ansi;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Ansi, *P(TEXT("ansi.txt"))));
		EXPECT_EQ(Ansi.ToUtf8(), "x?y");
	}

	TEST_F(FileHelperTest, AppendingRepeatsTheByteOrderMark)
	{
		const FString File = P(TEXT("log/append.txt")); // the folder is made on the way
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("a")), *File, EEncoding::ForceUTF8, &IFileManager::Get(), FILEWRITE_Append));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("b")), *File, EEncoding::ForceUTF8, &IFileManager::Get(), FILEWRITE_Append));
		EXPECT_EQ(Hex(Temp.ReadFile(TEXT("log/append.txt"))), "EF BB BF 61 EF BB BF 62");
		FString Text;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *File));
		// Only the mark at the start is consumed on loading. The second one, written by the
		// append, becomes the character U+FEFF in the text.
		EXPECT_TRUE(Text.Equals(FString(u"a\uFEFFb"), ESearchCase::CaseSensitive));

		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(TEXT("c")), *File, EEncoding::AutoDetect, &IFileManager::Get(), FILEWRITE_Append));
		EXPECT_EQ(Temp.ReadFile(TEXT("log/append.txt")).back(), 'c');
		// Without the append flag an empty string still opens the file for writing, which cuts it
		// to nothing.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(), *File));
		EXPECT_EQ(Temp.ReadFile(TEXT("log/append.txt")), "");
	}

	TEST_F(FileHelperTest, SplitsLinesAtEveryKindOfBreak)
	{
		// A break ends a line instead of starting one, so a final break adds no empty line, and
		// CRLF counts once. For a, CR, b, LF, LF the result is a, b and one empty line.
		const std::pair<std::string, std::vector<std::string>> Rows[] = {
			{"a\r\n\r\nb\r\n", {"a", "", "b"}},
			{"a\nb", {"a", "b"}},
			{"a\rb\n\n", {"a", "b", ""}},
			{"\n", {""}},
			{"", {}},
		};
		for (const auto& [Bytes, Expected] : Rows)
		{
			Temp.WriteFile(TEXT("lines.txt"), Bytes);
			TArray<FString> Lines{FString(TEXT("stale"))};
			ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *P(TEXT("lines.txt"))));
			std::vector<std::string> Got;
			for (const FString& Line : Lines) Got.push_back(Line.ToUtf8());
			EXPECT_EQ(Got, Expected) << Hex(Bytes);
		}

		Temp.WriteFile(TEXT("lines.txt"), "x1\ny\nx2\n");
		TArray<FString> Kept;
		// The predicate sees each line without its break and decides whether it is kept; y is
		// dropped.
		ASSERT_TRUE(FFileHelper::LoadFileToStringArrayWithPredicate(Kept, *P(TEXT("lines.txt")), [](const FString& Line) { return Line.StartsWith(TEXT("x")); }));
		ASSERT_EQ(Kept.Num(), 2);
		EXPECT_EQ(Kept[1].ToUtf8(), "x2");

		// A failed load empties the array, unlike LoadFileToString, which leaves its target
		// untouched.
		TArray<FString> Missing{FString(TEXT("stale"))};
		EXPECT_FALSE(FFileHelper::LoadFileToStringArray(Missing, *P(TEXT("missing"))));
		EXPECT_TRUE(Missing.IsEmpty());

		const TArray<FString> Out{FString(TEXT("one")), FString(TEXT("two"))};
		// A line feed follows each entry, the last included, so the output ends with a break.
		ASSERT_TRUE(FFileHelper::SaveStringArrayToFile(Out, *P(TEXT("joined.txt"))));
		EXPECT_EQ(Temp.ReadFile(TEXT("joined.txt")), "one\ntwo\n");
	}

	TEST_F(FileHelperTest, ByteArraysRoundTripAndMissingFilesWarn)
	{
		// Zero bytes at both ends show that the length is carried along and not taken from a
		// terminator.
		const TArray<uint8> Bytes{0x00, 0xFF, 0x10, 0x00};
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *P(TEXT("new/dir/data.bin"))));
		EXPECT_EQ(Temp.ReadFile(TEXT("new/dir/data.bin")), std::string("\x00\xFF\x10\x00", 4));
		TArray<uint8> Back{9};
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Back, *P(TEXT("new/dir/data.bin"))));
		EXPECT_EQ(Back, Bytes);

		ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>(), *P(TEXT("new/dir/data.bin"))));
		EXPECT_EQ(Temp.ReadFile(TEXT("new/dir/data.bin")), "");

		const FString Missing = P(TEXT("missing.bin"));
		// For byte arrays a failed load keeps the old content, which is checked after the warning.
		TArray<uint8> Untouched{7};
		{
			FOutputDeviceCapture Capture;
			EXPECT_FALSE(FFileHelper::LoadFileToArray(Untouched, *Missing));
			EXPECT_TRUE(Capture.Contains(*FString::Printf(TEXT("Failed to read file '%s' error."), *Missing)));
			EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1);
		}
		EXPECT_EQ(Untouched, TArray<uint8>{7});
		{
			FOutputDeviceCapture Capture;
			// The silent flag removes the log output only; the call still returns false.
			EXPECT_FALSE(FFileHelper::LoadFileToArray(Untouched, *Missing, FILEREAD_Silent));
			EXPECT_EQ(Capture.Num(), 0);
		}
		// A folder where the file should go cannot be written.
		Temp.WriteFile(TEXT("blocker"), "");
		{
			// The path treats the plain file blocker as a folder, so the save has to fail.
			FOutputDeviceCapture Capture;
			EXPECT_FALSE(FFileHelper::SaveArrayToFile(Bytes, *P(TEXT("blocker/data.bin"))));
		}
	}
}
