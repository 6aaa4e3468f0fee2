/*
 * Checks FGuid from text to bytes: one fixed value goes through each listed text format and back,
 * malformed strings are refused, and generated, compared, hashed and archived values are
 * inspected. The format checks run once per table row, comparing the text with a literal before
 * parsing it, so a writer and a parser that share a mistake still fail. The remaining tests stand
 * alone and share just the fixed constant.
 */
#include "Containers/Map.h"
#include "Misc/Guid.h"
#include "Serialization/Archive.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace
{
	// All sixteen bytes differ (01, 23, 45 and so on up to EF, then FE down to 10), so a swapped
	// word, byte or digit changes the result.
	const FGuid Known(0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u);

	struct FFormatRow
	{
		EGuidFormats Format;
		const TCHAR* Text;
	};

	// gtest calls this to name a row in its output; without it the struct would be shown as raw
	// bytes.
	void PrintTo(const FFormatRow& Row, std::ostream* Out) { *Out << FString(Row.Text).ToUtf8(); }

	class GuidFormatTest : public testing::TestWithParam<FFormatRow>
	{
	};

	TEST_P(GuidFormatTest, WritesParsesExactlyAndParsesByShape)
	{
		const FFormatRow& Row = GetParam();
		EXPECT_EQ(Known.ToString(Row.Format).ToUtf8(), FString(Row.Text).ToUtf8());

		FGuid Exact;
		ASSERT_TRUE(FGuid::ParseExact(FString(Row.Text), Row.Format, Exact));
		EXPECT_EQ(Exact, Known);

		FGuid Any;
		// No format is passed here, so the parser has to recognise the layout from the text
		// itself.
		ASSERT_TRUE(FGuid::Parse(FString(Row.Text), Any));
		EXPECT_EQ(Any, Known);

		// A fresh random value survives the same round trip.
		const FGuid Random = FGuid::NewGuid();
		FGuid Back;
		ASSERT_TRUE(FGuid::ParseExact(Random.ToString(Row.Format), Row.Format, Back));
		EXPECT_EQ(Back, Random);
	}

	INSTANTIATE_TEST_SUITE_P(
		AllFormats, GuidFormatTest,
		testing::Values(FFormatRow{EGuidFormats::Digits, TEXT("0123456789ABCDEFFEDCBA9876543210")},
						FFormatRow{EGuidFormats::DigitsLower, TEXT("0123456789abcdeffedcba9876543210")},
						FFormatRow{EGuidFormats::DigitsWithHyphens, TEXT("01234567-89AB-CDEF-FEDC-BA9876543210")},
						FFormatRow{EGuidFormats::DigitsWithHyphensLower, TEXT("01234567-89ab-cdef-fedc-ba9876543210")},
						FFormatRow{EGuidFormats::DigitsWithHyphensInBraces, TEXT("{01234567-89AB-CDEF-FEDC-BA9876543210}")},
						FFormatRow{EGuidFormats::DigitsWithHyphensInParentheses, TEXT("(01234567-89AB-CDEF-FEDC-BA9876543210)")},
						FFormatRow{EGuidFormats::HexValuesInBraces, TEXT("{0x01234567,0x89AB,0xCDEF,{0xFE,0xDC,0xBA,0x98,0x76,0x54,0x32,0x10}}")},
						FFormatRow{EGuidFormats::UniqueObjectGuid, TEXT("01234567-89ABCDEF-FEDCBA98-76543210")},
						FFormatRow{EGuidFormats::Short, TEXT("Z0UjAe_Nq4mYutz-EDJUdg")},
						FFormatRow{EGuidFormats::Base36Encoded, TEXT("02FAPL4N1AZS9FHGHWZ46ARYO")}));

	TEST(GuidTest, MalformedTextIsRefusedAndLeavesTheOutputAlone)
	{
		const TCHAR* Malformed[] = {
			TEXT(""),
			TEXT("0123"),
			TEXT("0123456789ABCDEFFEDCBA987654321"),		 // 31 digits
			TEXT("0123456789ABCDEFFEDCBA98765432100"),		 // 33 digits
			TEXT("0123456789ABCDEFFEDCBA987654321G"),		 // not hex
			TEXT("0123456-789AB-CDEF-FEDC-BA9876543210"),	 // hyphen misplaced
			TEXT("01234567-89AB-CDEF-FEDC-BA98765432 0"),	 // blank
			TEXT("{01234567-89AB-CDEF-FEDC-BA9876543210)"), // mismatched brackets
			TEXT("[01234567-89AB-CDEF-FEDC-BA9876543210]"),
			TEXT("{0X01234567,0x89AB,0xCDEF,{0xFE,0xDC,0xBA,0x98,0x76,0x54,0x32,0x10}}"),
			TEXT("01234567-89ABCDEF-FEDCBA98:76543210"),
			TEXT("Z0UjAe_Nq4mYutz+EDJUdg"),	   // '+' is not URL-safe base64
			TEXT("Z0UjAe_Nq4mYutz-EDJUdh"),	   // unused bits set
			TEXT("ZZZZZZZZZZZZZZZZZZZZZZZZZ"), // beyond 128 bits
			TEXT("02FAPL4N1AZS9FHGHWZ46ARY-"),
		};
		for (const TCHAR* Text : Malformed)
		{
			// Start from a valid value, so that a parser which writes some words before it fails
			// is caught by the comparison below.
			FGuid Out = Known;
			EXPECT_FALSE(FGuid::Parse(FString(Text), Out)) << FString(Text).ToUtf8();
			EXPECT_EQ(Out, Known) << FString(Text).ToUtf8();
			EXPECT_FALSE(FGuid(FString(Text)).IsValid()) << FString(Text).ToUtf8();
		}
		// Right shape, wrong format.
		FGuid Out;
		EXPECT_FALSE(FGuid::ParseExact(FString(TEXT("01234567-89AB-CDEF-FEDC-BA9876543210")), EGuidFormats::Digits, Out));
	}

	TEST(GuidTest, NewGuidIsRandomVersionFourAndNeverZero)
	{
		std::set<std::string> Seen;
		for (int32 i = 0; i < 1000; ++i)
		{
			const FGuid Guid = FGuid::NewGuid();
			ASSERT_TRUE(Guid.IsValid());
			const FString Text = Guid.ToString(EGuidFormats::DigitsWithHyphens);
			// In the 8-4-4-4-12 layout the hyphens sit at 8, 13, 18 and 23, so index 14 opens the
			// third group, where the version digit stands.
			EXPECT_EQ(Text[14], u'4') << Text.ToUtf8();
			// Index 19 opens the fourth group. Its top two bits are the variant, binary 10, which
			// leaves 8, 9, A or B as the digit.
			EXPECT_NE(FString(TEXT("89AB")).Find(FString::Chr(Text[19])), INDEX_NONE) << Text.ToUtf8();
			Seen.insert(Text.ToUtf8());
		}
		EXPECT_EQ(Seen.size(), 1000u);
	}

	TEST(GuidTest, ComparesHashesAndInvalidates)
	{
		const FGuid Low(1, 0, 0, 9);
		const FGuid High(1, 0, 1, 0);
		// The first difference decides: the third word, 0 against 1, outranks the fourth, 9
		// against 0.
		EXPECT_TRUE(Low < High);
		EXPECT_FALSE(High < Low);
		EXPECT_NE(Low, High);
		EXPECT_EQ(GetTypeHash(FGuid(Known)), GetTypeHash(Known));

		TMap<FGuid, int32> ById;
		ById.Add(Known, 1);
		ById.Add(Low, 2);
		EXPECT_EQ(ById.FindRef(FGuid(0x01234567u, 0x89ABCDEFu, 0xFEDCBA98u, 0x76543210u)), 1);

		FGuid Guid = Known;
		EXPECT_TRUE(Guid.IsValid());
		Guid.Invalidate();
		EXPECT_FALSE(Guid.IsValid());
		EXPECT_EQ(Guid.ToString().ToUtf8(), "00000000000000000000000000000000");
	}

	TEST(GuidTest, ArchiveCarriesTheFourWordsLittleEndian)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		FGuid Out = Known;
		Writer << Out;
		ASSERT_EQ(Bytes.Num(), 16);
		// The first word 0x01234567 is stored low byte first, as 67 45 23 01. Byte 15 is therefore
		// the top byte of the last word, 0x76.
		EXPECT_EQ(Bytes[0], 0x67);
		EXPECT_EQ(Bytes[3], 0x01);
		EXPECT_EQ(Bytes[15], 0x76);

		FMemoryReader Reader(Bytes);
		FGuid In;
		Reader << In;
		EXPECT_FALSE(Reader.IsError());
		EXPECT_EQ(In, Known);

		// Eight bytes hold two of the four words, so the read runs out halfway and has to raise
		// the error flag.
		const TArray<uint8> Short(Bytes.GetData(), 8);
		FMemoryReader ShortReader(Short);
		FGuid Partial;
		ShortReader << Partial;
		EXPECT_TRUE(ShortReader.IsError());
	}
}
