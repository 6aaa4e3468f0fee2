#include "FileSDKFileReader.h"

#include "FileSDK.h"
#include "Misc/Paths.h"

#include <filesystem>
#include <ios>
#include <streambuf>

namespace
{
	// Largest piece a read moves at once; requests grow the output as they go.
	constexpr int64 ReadPieceSize = 64 * 1024;

	// The bytes up to the first zero, one character per byte.
	FString BytesToString(const TArray<uint8>& Bytes)
	{
		std::u16string Units;
		Units.reserve(static_cast<size_t>(Bytes.Num()));
		for (uint8 Byte : Bytes)
		{
			if (Byte == 0) break;
			Units.push_back(static_cast<char16_t>(Byte));
		}
		return FString(MoveTemp(Units));
	}

	std::ios_base::seekdir SeekOrigin(EFileSDKFileAnchor Anchor)
	{
		switch (Anchor)
		{
		case EFileSDKFileAnchor::Beginning:
			return std::ios_base::beg;
		case EFileSDKFileAnchor::Current:
			return std::ios_base::cur;
		default:
			return std::ios_base::end;
		}
	}
}

void UFileSDKFileReader::Open(const FString& InFileName, bool bInBinaryMode)
{
	FileName = InFileName;
	BinaryMode = bInBinaryMode;
	FString Native(InFileName);
	FPaths::NormalizeFilename(Native);
	const std::string Utf8 = Native.ToUtf8();
	Stream = std::make_unique<std::ifstream>();
	Stream->open(Utf8, std::ios_base::in | std::ios_base::binary);
	// A folder opens on this platform but cannot be read; the C runtime refuses it.
	std::error_code Error;
	if (Stream->is_open() && std::filesystem::is_directory(std::filesystem::path(Utf8), Error))
	{
		Stream->close();
		Stream->setstate(std::ios_base::failbit);
	}
}

void UFileSDKFileReader::Close()
{
	if (Stream) Stream->close();
}

bool UFileSDKFileReader::IsGood() { return Stream && Stream->good(); }

int32 UFileSDKFileReader::ReadInto(TArray<uint8>& Out, int64 Num)
{
	const int64 Room = static_cast<int64>(MAX_int32) - Out.Num();
	if (Num > Room) Num = Room;
	const int32 Start = Out.Num();
	int64 Delivered = 0;
	try
	{
		ReadFromBuffer(Out, Num, Delivered);
	}
	catch (...)
	{
		// The file buffer reports a failed read of the file by throwing.
		Out.SetNum(Start + static_cast<int32>(Delivered), false);
		Stream->setstate(std::ios_base::badbit);
	}
	if (Delivered < Num) Stream->setstate(std::ios_base::eofbit | std::ios_base::failbit);
	return static_cast<int32>(Delivered);
}

void UFileSDKFileReader::ReadFromBuffer(TArray<uint8>& Out, int64 Num, int64& Delivered)
{
	std::streambuf* Buffer = Stream->rdbuf();
	if (BinaryMode)
	{
		while (Delivered < Num)
		{
			const int64 Piece = Num - Delivered < ReadPieceSize ? Num - Delivered : ReadPieceSize;
			const int32 Start = Out.Num();
			Out.AddUninitialized(static_cast<int32>(Piece));
			const int64 Got = static_cast<int64>(Buffer->sgetn(reinterpret_cast<char*>(Out.GetData() + Start), static_cast<std::streamsize>(Piece)));
			Out.SetNum(Start + static_cast<int32>(Got), false);
			Delivered += Got;
			if (Got < Piece) break;
		}
	}
	else
	{
		using Traits = std::streambuf::traits_type;
		while (Delivered < Num)
		{
			const Traits::int_type Char = Buffer->sbumpc();
			if (Traits::eq_int_type(Char, Traits::eof())) break;
			uint8 Byte = static_cast<uint8>(Traits::to_char_type(Char));
			if (Byte == '\r' && Traits::eq_int_type(Buffer->sgetc(), Traits::to_int_type('\n')))
			{
				Buffer->sbumpc();
				Byte = '\n';
			}
			Out.Add(Byte);
			++Delivered;
		}
	}
}

int64 UFileSDKFileReader::MeasureRemaining()
{
	const std::streampos Current = Stream->tellg();
	Stream->seekg(0, std::ios_base::end);
	const std::streampos End = Stream->tellg();
	Stream->seekg(Current);
	if (!IsGood()) return -1;
	return static_cast<int64>(End - Current);
}

int32 UFileSDKFileReader::ReadBytes(int32 Num, TArray<uint8>& Content)
{
	if (!IsGood()) return 0;
	return Num > 0 ? ReadInto(Content, Num) : 0;
}

int32 UFileSDKFileReader::ReadBytesToEnd(TArray<uint8>& Content)
{
	if (!IsGood()) return 0;
	const int64 Remaining = MeasureRemaining();
	if (Remaining < 0) return 0;
	// One more than remains, so the read reaches the end of the file.
	return ReadInto(Content, Remaining + 1);
}

int32 UFileSDKFileReader::ReadString(int32 Num, FString& Content)
{
	if (!IsGood()) return 0;
	Content.Empty();
	TArray<uint8> Bytes;
	const int32 Count = Num > 0 ? ReadInto(Bytes, Num) : 0;
	Content = BytesToString(Bytes);
	return Count;
}

int32 UFileSDKFileReader::ReadStringToEnd(FString& Content)
{
	if (!IsGood()) return 0;
	Content.Empty();
	const int64 Remaining = MeasureRemaining();
	if (Remaining < 0) return 0;
	TArray<uint8> Bytes;
	const int32 Count = ReadInto(Bytes, Remaining + 1);
	Content = BytesToString(Bytes);
	return Count;
}

bool UFileSDKFileReader::SeekFilePosition(EFileSDKFileAnchor Anchor, int32 Offset)
{
	if (!IsGood()) return false;
	Stream->seekg(static_cast<std::streamoff>(Offset), SeekOrigin(Anchor));
	return true;
}

IMPLEMENT_QLX_CLASS(UFileSDKFileReader, FILESDK_PACKAGE, CLASS_None, nullptr)
{
	constexpr EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	Builder.Property(QLX_MEMBER(FileName), ReadOnly);
	Builder.Property(QLX_MEMBER(BinaryMode), ReadOnly);
	QLX_FUNCTION(Close, FUNC_BlueprintCallable);
	QLX_FUNCTION(IsGood, FUNC_BlueprintCallable);
	QLX_FUNCTION(ReadBytes, FUNC_BlueprintCallable, {TEXT("Num"), TEXT("Content")});
	QLX_FUNCTION(ReadBytesToEnd, FUNC_BlueprintCallable, {TEXT("Content")});
	QLX_FUNCTION(ReadString, FUNC_BlueprintCallable, {TEXT("Num"), TEXT("Content")});
	QLX_FUNCTION(ReadStringToEnd, FUNC_BlueprintCallable, {TEXT("Content")});
	QLX_FUNCTION(SeekFilePosition, FUNC_BlueprintCallable, {TEXT("Anchor"), TEXT("Offset")});
}
