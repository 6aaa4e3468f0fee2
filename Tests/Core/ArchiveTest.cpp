/*
 * Pins the byte format of the memory archives and their behaviour on bad input. The golden tests
 * compare the output of Write with spelled-out Bytes, which catches a format change that reader
 * and writer share and a round trip would miss. The remaining tests send values through writer,
 * reader and name proxy, and check positions, limits and the error state. The same << operator
 * saves or loads depending on the archive, so fields must be read in the order they were written.
 */
#include "Math/Transform.h"
#include "Serialization/Archive.h"
#include "Serialization/BufferArchive.h"
#include "Serialization/NameAsStringProxyArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
	// Takes ints so that a row can mix numbers and character literals; each is cut to its low
	// byte.
	TArray<uint8> Bytes(std::initializer_list<int> Values)
	{
		TArray<uint8> Out;
		for (int V : Values) Out.Add(static_cast<uint8>(V));
		return Out;
	}

	// Value is a copy because << needs a modifiable variable, as the same operator also loads. The
	// error check runs here, so a failed write shows up even if the bytes happen to match.
	template <typename T>
	TArray<uint8> Write(T Value, bool bForceUnicode = false)
	{
		TArray<uint8> Out;
		FMemoryWriter Writer(Out);
		Writer.SetForceUnicode(bForceUnicode);
		Writer << Value;
		EXPECT_FALSE(Writer.IsError());
		return Out;
	}
}

// The engine's byte forms, exactly.
TEST(ArchiveTest, GoldenBytesOfBasicTypes)
{
	// The lowest byte comes first: -2 is 0xFFFFFFFE, so FE leads.
	EXPECT_EQ(Write(int32(-2)), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
	EXPECT_EQ(Write(uint16(0x1234)), Bytes({0x34, 0x12}));
	EXPECT_EQ(Write(int64(0x0102030405060708)), Bytes({8, 7, 6, 5, 4, 3, 2, 1}));
	EXPECT_EQ(Write(1.5f), Bytes({0x00, 0x00, 0xC0, 0x3F}));
	EXPECT_EQ(Write(-0.1f), Bytes({0xCD, 0xCC, 0xCC, 0xBD}));
	EXPECT_EQ(Write(0.25), Bytes({0, 0, 0, 0, 0, 0, 0xD0, 0x3F}));
	// A bool takes four bytes, like a 32-bit integer.
	EXPECT_EQ(Write(true), Bytes({1, 0, 0, 0}));

	// Strings: the length counts the terminating zero; negative for UTF-16.
	EXPECT_EQ(Write(FString()), Bytes({0, 0, 0, 0}));
	EXPECT_EQ(Write(FString(TEXT("abc"))), Bytes({4, 0, 0, 0, 'a', 'b', 'c', 0}));
	EXPECT_EQ(Write(FString(TEXT("\u007F"))), Bytes({2, 0, 0, 0, 0x7F, 0}));
	// One character outside ASCII turns the whole string into UTF-16. Two units and the zero make
	// 3, stored as -3, which is 0xFFFFFFFD.
	EXPECT_EQ(Write(FString(TEXT("a\u00E9"))), Bytes({0xFD, 0xFF, 0xFF, 0xFF, 'a', 0, 0xE9, 0, 0, 0}));
	EXPECT_EQ(Write(FString(TEXT("\u20AC"))), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xAC, 0x20, 0, 0}));
	// Plain ASCII takes the UTF-16 form too once the writer is forced to it.
	EXPECT_EQ(Write(FString(TEXT("ab")), true), Bytes({0xFD, 0xFF, 0xFF, 0xFF, 'a', 0, 'b', 0, 0, 0}));

	// Names are their text with the number suffix.
	EXPECT_EQ(Write(FName(TEXT("Actor_3"))), Bytes({8, 0, 0, 0, 'A', 'c', 't', 'o', 'r', '_', '3', 0}));
	// An empty name is written as the word None, not as an empty string: four letters and the zero
	// give the length 5.
	EXPECT_EQ(Write(FName()), Bytes({5, 0, 0, 0, 'N', 'o', 'n', 'e', 0}));

	TArray<uint8> Payload = Bytes({9, 8});
	EXPECT_EQ(Write(Payload), Bytes({2, 0, 0, 0, 9, 8}));

	FTransform Transform(FQuat(0.f, 0.f, 0.f, 1.f), FVector(1.f, 2.f, 3.f), FVector(1.f, 1.f, 1.f));
	const TArray<uint8> TransformBytes = Write(Transform);
	// Ten floats of four bytes: four for the rotation, three for the translation, three for the
	// scale.
	ASSERT_EQ(TransformBytes.Num(), 40);
	float Floats[10];
	std::memcpy(Floats, TransformBytes.GetData(), sizeof(Floats));
	const float Expected[10] = {0, 0, 0, 1, 1, 2, 3, 1, 1, 1};
	for (int i = 0; i < 10; ++i) EXPECT_EQ(Floats[i], Expected[i]) << i;
}

TEST(ArchiveTest, RoundTripsEveryBasicType)
{
	TArray<uint8> Data;
	{
		FMemoryWriter Writer(Data);
		// The values sit at or near the limits of their types, or need the sign or the top bit, so
		// a wrong width or signedness would change them.
		int8 A = -5;
		uint8 B = 250;
		int16 C = -30000;
		uint32 D = 4000000000u;
		int64 E = MIN_int64;
		uint64 F = MAX_uint64;
		float G = -1.25e-7f;
		double H = 3.141592653589793;
		bool I = true;
		FString J = TEXT("Gr\u00F6\u00DFe \u65E5\u672C");
		FName K = FName(TEXT("Weapon_12"));
		TArray<int32> L = {1, -2, 3};
		TMap<FString, int32> M;
		M.Add(TEXT("x"), 1);
		M.Add(TEXT("y"), 2);
		FVector N(1.f, -2.f, 0.5f);
		Writer << A << B << C << D << E << F << G << H << I << J << K << L << M << N;
		ASSERT_FALSE(Writer.IsError());
	}
	FMemoryReader Reader(Data);
	int8 A = 0;
	uint8 B = 0;
	int16 C = 0;
	uint32 D = 0;
	int64 E = 0;
	uint64 F = 0;
	float G = 0;
	double H = 0;
	bool I = false;
	FString J;
	FName K;
	TArray<int32> L;
	TMap<FString, int32> M;
	FVector N;
	Reader << A << B << C << D << E << F << G << H << I << J << K << L << M << N;
	ASSERT_FALSE(Reader.IsError());
	// Reaching the end exactly shows that the reader used as many bytes as the writer produced.
	EXPECT_TRUE(Reader.AtEnd());
	EXPECT_EQ(A, -5);
	EXPECT_EQ(B, 250);
	EXPECT_EQ(C, -30000);
	EXPECT_EQ(D, 4000000000u);
	EXPECT_EQ(E, MIN_int64);
	EXPECT_EQ(F, MAX_uint64);
	EXPECT_EQ(G, -1.25e-7f);
	EXPECT_EQ(H, 3.141592653589793);
	EXPECT_TRUE(I);
	EXPECT_TRUE(J.Equals(TEXT("Gr\u00F6\u00DFe \u65E5\u672C"), ESearchCase::CaseSensitive));
	EXPECT_EQ(K, FName(TEXT("Weapon_12")));
	// The number is kept one higher than the suffix, since 0 stands for no suffix: _12 gives 13.
	EXPECT_EQ(K.GetNumber(), 13);
	EXPECT_EQ(L, (TArray<int32>{1, -2, 3}));
	EXPECT_EQ(M.FindRef(TEXT("y")), 2);
	EXPECT_EQ(N, FVector(1.f, -2.f, 0.5f));
}

// Malformed fields set the error state; nothing reads past the end.
TEST(ArchiveTest, MalformedFieldsAreErrors)
{
	struct FRow
	{
		const char* Name;
		TArray<uint8> Data;
	};
	// The rows fail in different ways. A length of 5 has three bytes behind it; -3 asks for six
	// bytes and finds three; the smallest int32 has no positive counterpart, so its sign cannot
	// simply be flipped; others fit but lack the final zero.
	const FRow Rows[] = {
		{"empty", {}},
		{"short length", Bytes({4, 0, 0})},
		{"length beyond the end", Bytes({5, 0, 0, 0, 'a', 'b', 0})},
		{"utf-16 beyond the end", Bytes({0xFD, 0xFF, 0xFF, 0xFF, 'a', 0, 0})},
		{"smallest int32", Bytes({0, 0, 0, 0x80})},
		{"no terminating zero", Bytes({2, 0, 0, 0, 'a', 'b'})},
		{"no terminating zero utf-16", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 0})},
		{"huge length", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 'a', 0})},
	};
	for (const FRow& Row : Rows)
	{
		FMemoryReader Reader(Row.Data);
		// The preset text shows that a failed read empties the string and does not leave the old
		// content.
		FString Value = TEXT("before");
		Reader << Value;
		EXPECT_TRUE(Reader.IsError()) << Row.Name;
		EXPECT_LE(Reader.Tell(), Row.Data.Num()) << Row.Name;
		EXPECT_TRUE(Value.IsEmpty()) << Row.Name;
	}

	const FRow Arrays[] = {
		{"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
		{"count beyond the end", Bytes({3, 0, 0, 0, 1, 2})},
		{"huge count", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 1})},
	};
	for (const FRow& Row : Arrays)
	{
		// The same rows are read with two element sizes: a count of 3 asks for 3 bytes here and 12
		// for the int32 array, with two bytes there.
		FMemoryReader ByteReader(Row.Data);
		TArray<uint8> ByteArray = {7};
		ByteReader << ByteArray;
		EXPECT_TRUE(ByteReader.IsError()) << Row.Name;
		EXPECT_TRUE(ByteArray.IsEmpty()) << Row.Name;

		FMemoryReader IntReader(Row.Data);
		TArray<int32> IntArray;
		IntReader << IntArray;
		EXPECT_TRUE(IntReader.IsError()) << Row.Name;
		EXPECT_TRUE(IntArray.IsEmpty()) << Row.Name;
	}

	// A bool other than 0 or 1 is not a bool.
	const TArray<uint8> BadBool = Bytes({2, 0, 0, 0});
	FMemoryReader BoolReader(BadBool);
	// Starts as true, so the final check proves that the failed read stored false.
	bool Flag = true;
	BoolReader << Flag;
	EXPECT_TRUE(BoolReader.IsError());
	EXPECT_FALSE(Flag);
}

TEST(ArchiveTest, MemoryReaderNeverReadsPastTheEnd)
{
	const TArray<uint8> Data = Bytes({1, 2, 3});
	FMemoryReader Reader(Data);
	int32 Value = 77;
	Reader << Value;
	EXPECT_TRUE(Reader.IsError());
	EXPECT_EQ(Value, 0);
	// The four-byte read finds three bytes: the value becomes 0, no partial number, and the
	// position stops at the end.
	EXPECT_EQ(Reader.Tell(), 3);

	// Once in error, later reads yield zeros even where bytes remain.
	FMemoryReader Again(Data);
	Again.Seek(5);
	EXPECT_TRUE(Again.IsError());
	uint8 Byte = 9;
	Again << Byte;
	EXPECT_EQ(Byte, 0);

	FMemoryReader Limited(Data);
	// The limit makes the third byte count as past the end although the array holds it.
	Limited.SetLimitSize(2);
	uint8 First = 0, Second = 0, Third = 0;
	Limited << First << Second;
	EXPECT_FALSE(Limited.IsError());
	Limited << Third;
	EXPECT_TRUE(Limited.IsError());
	EXPECT_EQ(Third, 0);
}

TEST(ArchiveTest, MemoryWriterPositions)
{
	TArray<uint8> Data = Bytes({1, 2, 3, 4});
	{
		// A plain writer starts at offset 0 and replaces bytes without shortening the array.
		FMemoryWriter Overwrite(Data);
		uint8 Nine = 9;
		Overwrite << Nine;
	}
	EXPECT_EQ(Data, Bytes({9, 2, 3, 4}));
	{
		// The third argument starts the writer at the end of the existing data.
		FMemoryWriter Append(Data, false, true);
		uint8 Five = 5;
		Append << Five;
	}
	EXPECT_EQ(Data, Bytes({9, 2, 3, 4, 5}));
	{
		FMemoryWriter Gap(Data);
		// Position 7 lies beyond the five bytes; the write that follows fills offsets 5 and 6 with
		// zeros.
		Gap.Seek(7);
		uint8 Eight = 8;
		Gap << Eight;
	}
	EXPECT_EQ(Data, Bytes({9, 2, 3, 4, 5, 0, 0, 8}));

	FBufferArchive Buffer(true);
	int32 Value = 258;
	Buffer << Value;
	EXPECT_TRUE(Buffer.IsPersistent());
	EXPECT_TRUE(Buffer.IsSaving());
	// 258 is 0x0102, so the bytes are 2, 1, 0, 0. The cast compares the buffer as the plain array
	// it derives from.
	EXPECT_EQ(static_cast<const TArray<uint8>&>(Buffer), Bytes({2, 1, 0, 0}));
}

TEST(ArchiveTest, ProxyPassesFlagsErrorsAndNamesAsText)
{
	TArray<uint8> Data;
	FMemoryWriter Writer(Data, true);
	Writer.SetIsSaveGame(true);
	FNameAsStringProxyArchive Proxy(Writer);
	EXPECT_TRUE(Proxy.IsSaving());
	EXPECT_TRUE(Proxy.IsPersistent());
	EXPECT_TRUE(Proxy.IsSaveGame());
	FName Name(TEXT("Key_0"));
	int32 Number = 5;
	Proxy << Name << Number;
	// The proxy reports the position of the archive below it.
	EXPECT_EQ(Proxy.Tell(), Writer.Tell());
	EXPECT_EQ(Data, Bytes({6, 0, 0, 0, 'K', 'e', 'y', '_', '0', 0, 5, 0, 0, 0}));

	FMemoryReader Reader(Data);
	FNameAsStringProxyArchive ReadProxy(Reader);
	FName ReadName;
	int32 ReadNumber = 0;
	ReadProxy << ReadName << ReadNumber;
	EXPECT_EQ(ReadName, Name);
	EXPECT_EQ(ReadName.GetNumber(), 1);
	EXPECT_EQ(ReadNumber, 5);

	// An error below shows above, and one set above reaches the archive below.
	ReadProxy << ReadNumber;
	// The fourteen bytes are used up by then: 4 for the length, 6 for the text, 4 for the number.
	EXPECT_TRUE(ReadProxy.IsError());
	EXPECT_TRUE(Reader.IsError());
	FMemoryReader Other(Data);
	FNameAsStringProxyArchive OtherProxy(Other);
	OtherProxy.SetError();
	EXPECT_TRUE(Other.IsError());
}
