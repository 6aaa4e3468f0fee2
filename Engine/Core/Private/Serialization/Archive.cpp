#include "Serialization/Archive.h"

#include "Internationalization/Text.h"

#include <cstring>

namespace
{
	// Upper bound for strings when the archive cannot say how much remains.
	constexpr int32 MaxUnboundedStringLen = 16 * 1024 * 1024;
}

bool FArchive::CheckCount(int32 Count, int64 MinBytesEach)
{
	if (Count < 0)
	{
		SetError();
		return false;
	}
	const int64 Left = Remaining();
	if (Left != INDEX_NONE && static_cast<int64>(Count) * MinBytesEach > Left)
	{
		SetError();
		return false;
	}
	return true;
}

FArchive& FArchive::operator<<(bool& Value)
{
	uint32 Raw = Value ? 1 : 0;
	*this << Raw;
	if (IsLoading())
	{
		if (Raw > 1) SetError();
		Value = !IsError() && Raw == 1;
	}
	return *this;
}

FArchive& FArchive::operator<<(FString& Value)
{
	if (IsLoading())
	{
		int32 SaveNum = 0;
		*this << SaveNum;
		Value.Empty();
		if (IsError() || SaveNum == 0) return *this;
		const bool bUnicode = SaveNum < 0;
		if (SaveNum == MIN_int32)
		{
			SetError();
			return *this;
		}
		const int32 Count = bUnicode ? -SaveNum : SaveNum;
		const int64 Need = static_cast<int64>(Count) * (bUnicode ? 2 : 1);
		const int64 Left = Remaining();
		if ((Left != INDEX_NONE && Need > Left) || (Left == INDEX_NONE && Count > MaxUnboundedStringLen))
		{
			SetError();
			return *this;
		}
		std::u16string Units(static_cast<size_t>(Count), u'\0');
		if (bUnicode)
		{
			Serialize(Units.data(), Need);
		}
		else
		{
			std::string Narrow(static_cast<size_t>(Count), '\0');
			Serialize(Narrow.data(), Need);
			for (int32 i = 0; i < Count; ++i) Units[static_cast<size_t>(i)] = static_cast<unsigned char>(Narrow[static_cast<size_t>(i)]);
		}
		if (IsError()) return *this;
		if (Units.back() != u'\0')
		{
			SetError(); // length counts a terminating zero
			return *this;
		}
		Units.pop_back();
		const size_t Nul = Units.find(u'\0');
		if (Nul != std::u16string::npos) Units.resize(Nul);
		Value = FString(MoveTemp(Units));
		return *this;
	}

	const int32 Len = Value.Len();
	if (Len == 0)
	{
		int32 Zero = 0;
		return *this << Zero;
	}
	bool bPureAnsi = !IsForcingUnicode();
	for (TCHAR C : Value.GetStorage())
		if (C >= 128) bPureAnsi = false;
	int32 SaveNum = bPureAnsi ? Len + 1 : -(Len + 1);
	*this << SaveNum;
	if (bPureAnsi)
	{
		std::string Narrow(static_cast<size_t>(Len) + 1, '\0');
		for (int32 i = 0; i < Len; ++i) Narrow[static_cast<size_t>(i)] = static_cast<char>(Value[i]);
		Serialize(Narrow.data(), Len + 1);
	}
	else
	{
		std::u16string Units = Value.GetStorage();
		Units.push_back(u'\0');
		Serialize(Units.data(), static_cast<int64>(Units.size()) * 2);
	}
	return *this;
}

FArchive& FArchive::operator<<(FName& Value)
{
	FString Text = IsLoading() ? FString() : Value.ToString();
	*this << Text;
	if (IsLoading()) Value = IsError() ? FName() : FName(Text);
	return *this;
}

FArchive& FArchive::operator<<(UObject*& Value)
{
	// Plain archives cannot carry object references.
	if (IsLoading()) Value = nullptr;
	return *this;
}

FArchive& FArchive::operator<<(FText& Value)
{
	FString Text = IsLoading() ? FString() : Value.ToString();
	*this << Text;
	if (IsLoading()) Value = FText::FromString(Text);
	return *this;
}

FArchive& FArchive::operator<<(TArray<uint8>& Value)
{
	int32 Count = Value.Num();
	*this << Count;
	if (IsLoading())
	{
		Value.Reset();
		if (!CheckCount(Count, 1)) return *this;
		Value.SetNumUninitialized(Count);
		Serialize(Value.GetData(), Count);
		if (IsError()) Value.Reset();
	}
	else
	{
		Serialize(Value.GetData(), Count);
	}
	return *this;
}

void FMemoryWriter::Serialize(void* Data, int64 Num)
{
	if (Num <= 0) return;
	const int64 End = Offset + Num;
	if (End > MAX_int32)
	{
		SetError();
		return;
	}
	if (End > Bytes.Num()) Bytes.SetNumUninitialized(static_cast<int32>(End), false);
	std::memcpy(Bytes.GetData() + Offset, Data, static_cast<size_t>(Num));
	Offset = End;
}

void FMemoryReader::Serialize(void* Data, int64 Num)
{
	if (Num <= 0) return;
	if (IsError() || Offset + Num > Bytes.Num())
	{
		SetError();
		std::memset(Data, 0, static_cast<size_t>(Num));
		Offset = Bytes.Num();
		return;
	}
	std::memcpy(Data, Bytes.GetData() + Offset, static_cast<size_t>(Num));
	Offset += Num;
}
