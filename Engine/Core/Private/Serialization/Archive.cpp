#include "Serialization/Archive.h"

#include "Internationalization/Text.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>

static_assert(std::endian::native == std::endian::little, "archives write host-order numbers, which must be little-endian");

namespace
{
	// Upper bound for strings and byte arrays when the archive cannot say how much remains.
	constexpr int32 MaxUnboundedStringLen = 16 * 1024 * 1024;
	// Staging size for byte-wide string characters and unbounded byte arrays.
	constexpr int32 ChunkBytes = 4096;
	// Strings up to this size are read without asking how much remains first.
	constexpr int64 SmallFieldBytes = 256;
}

bool FArchive::CheckCount(int32 Count, int64 MinBytesEach)
{
	if (Count < 0)
	{
		SetError();
		return false;
	}
	const int64 Left = Remaining();
	if (Left != INDEX_NONE && static_cast<int64>(Count) * (MinBytesEach < 1 ? 1 : MinBytesEach) > Left)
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

bool FArchive::ReadStringField(std::u16string& Out)
{
	Out.clear();
	int32 SaveNum = 0;
	*this << SaveNum;
	if (IsError()) return false;
	if (SaveNum == 0) return true;
	if (SaveNum == MIN_int32)
	{
		SetError();
		return false;
	}
	const bool bUnicode = SaveNum < 0;
	const int32 Count = bUnicode ? -SaveNum : SaveNum;
	const int64 Need = static_cast<int64>(Count) * (bUnicode ? 2 : 1);
	// A short field costs nothing to stage; a long one must fit in what remains.
	const int64 Left = Need > SmallFieldBytes ? Remaining() : INDEX_NONE;
	if ((Left != INDEX_NONE && Need > Left) || (Left == INDEX_NONE && Count > MaxUnboundedStringLen))
	{
		SetError();
		return false;
	}
	Out.resize(static_cast<size_t>(Count));
	if (bUnicode)
	{
		Serialize(Out.data(), Need);
	}
	else
	{
		uint8 Narrow[ChunkBytes];
		for (int32 Done = 0; Done < Count && !IsError();)
		{
			const int32 Step = Count - Done < ChunkBytes ? Count - Done : ChunkBytes;
			Serialize(Narrow, Step);
			for (int32 i = 0; i < Step; ++i) Out[static_cast<size_t>(Done + i)] = Narrow[i];
			Done += Step;
		}
	}
	if (IsError() || Out.back() != u'\0')
	{
		// The length counts a terminating zero.
		SetError();
		Out.clear();
		return false;
	}
	Out.pop_back();
	const size_t Nul = Out.find(u'\0');
	if (Nul != std::u16string::npos) Out.resize(Nul);
	return true;
}

void FArchive::WriteStringField(const TCHAR* Units, int32 Len)
{
	if (Len <= 0)
	{
		int32 Zero = 0;
		*this << Zero;
		return;
	}
	bool bPureAnsi = !IsForcingUnicode();
	for (int32 i = 0; bPureAnsi && i < Len; ++i)
		if (Units[i] >= 128) bPureAnsi = false;
	int32 SaveNum = bPureAnsi ? Len + 1 : -(Len + 1);
	if (bPureAnsi && Len + 1 <= ChunkBytes - 4)
	{
		// Short strings go out in one piece: the length, the characters, the zero.
		uint8 Field[ChunkBytes];
		std::memcpy(Field, &SaveNum, 4);
		for (int32 i = 0; i < Len; ++i) Field[4 + i] = static_cast<uint8>(Units[i]);
		Field[4 + Len] = 0;
		Serialize(Field, Len + 5);
		return;
	}
	*this << SaveNum;
	if (bPureAnsi)
	{
		uint8 Narrow[ChunkBytes];
		const int32 Total = Len + 1;
		for (int32 Done = 0; Done < Total;)
		{
			const int32 Step = Total - Done < ChunkBytes ? Total - Done : ChunkBytes;
			for (int32 i = 0; i < Step; ++i)
			{
				const int32 At = Done + i;
				Narrow[i] = At < Len ? static_cast<uint8>(Units[At]) : 0;
			}
			Serialize(Narrow, Step);
			Done += Step;
		}
	}
	else
	{
		Serialize(const_cast<TCHAR*>(Units), static_cast<int64>(Len) * 2);
		char16_t Zero = 0;
		Serialize(&Zero, 2);
	}
}

FArchive& FArchive::operator<<(FString& Value)
{
	if (IsLoading())
	{
		std::u16string Units;
		ReadStringField(Units);
		Value = FString(MoveTemp(Units));
	}
	else
	{
		const std::u16string& Units = Value.GetStorage();
		WriteStringField(Units.data(), static_cast<int32>(Units.size()));
	}
	return *this;
}

namespace
{
	// Names never change once made, so a thread may keep what it learnt of
	// them: the text of a name index, and the name of a text.
	// The whole string field of a name (text and number suffix), as a plain archive writes it.
	struct FNameTextSlot
	{
		int32 Index = INDEX_NONE;
		int32 Number = 0;
		bool bForceUnicode = false;
		std::string Field;
	};
	// A name by the raw bytes of its string field (the length, then the units).
	struct FTextNameSlot
	{
		int32 SaveNum = 0;
		std::string Raw;
		FName Name;
	};
	constexpr size_t NameCacheSlots = 1024;
	struct FNameCaches
	{
		FNameTextSlot Texts[NameCacheSlots];
		FTextNameSlot Names[NameCacheSlots];
		uint8 LastWay[NameCacheSlots / 2] = {};
		std::string Raw;
		std::u16string Text;
	};

	// A plain pointer for the hot path (the modules are loaded with the
	// program, so the fast TLS model holds); the owner frees it with the thread.
	thread_local FNameCaches* GNameCaches __attribute__((tls_model("initial-exec"))) = nullptr;
	thread_local std::unique_ptr<FNameCaches> GNameCachesOwner;

	FNameCaches& NameCaches()
	{
		if (FNameCaches* Caches = GNameCaches) return *Caches;
		GNameCachesOwner = std::make_unique<FNameCaches>();
		GNameCaches = GNameCachesOwner.get();
		return *GNameCaches;
	}

	// Captures what a string field writes.
	class FFieldCapture final : public FArchive
	{
	public:
		explicit FFieldCapture(std::string& InOut, bool bForceUnicode) : Out(InOut)
		{
			ArIsSaving = true;
			ArForceUnicode = bForceUnicode;
		}
		void Serialize(void* Data, int64 Num) override { Out.append(static_cast<const char*>(Data), static_cast<size_t>(Num)); }
		void Write(const std::u16string& Text) { WriteStringField(Text.data(), static_cast<int32>(Text.size())); }

	private:
		std::string& Out;
	};

	const std::string& FieldOf(FNameCaches& Caches, const FName& Name, bool bForceUnicode)
	{
		const uint32 Key = static_cast<uint32>(Name.GetComparisonIndex()) * 31u + static_cast<uint32>(Name.GetNumber());
		FNameTextSlot& Slot = Caches.Texts[Key % NameCacheSlots];
		if (Slot.Index != Name.GetComparisonIndex() || Slot.Number != Name.GetNumber() || Slot.bForceUnicode != bForceUnicode)
		{
			Slot.Field.clear();
			FFieldCapture Capture(Slot.Field, bForceUnicode);
			Capture.Write(Name.ToString().GetStorage());
			Slot.Index = Name.GetComparisonIndex();
			Slot.Number = Name.GetNumber();
			Slot.bForceUnicode = bForceUnicode;
		}
		return Slot.Field;
	}

	// Reads a name's string field; known raw bytes skip decoding and the name table.
	FName ReadName(FArchive& Ar, FNameCaches& Caches)
	{
		int32 SaveNum = 0;
		Ar << SaveNum;
		if (Ar.IsError() || SaveNum == 0) return FName();
		if (SaveNum == MIN_int32)
		{
			Ar.SetError();
			return FName();
		}
		const bool bUnicode = SaveNum < 0;
		const int32 Count = bUnicode ? -SaveNum : SaveNum;
		const int64 Need = static_cast<int64>(Count) * (bUnicode ? 2 : 1);
		// A short field costs nothing to stage; a long one must fit in what remains.
		const int64 Left = Need > SmallFieldBytes ? Ar.Remaining() : INDEX_NONE;
		if ((Left != INDEX_NONE && Need > Left) || (Left == INDEX_NONE && Count > MaxUnboundedStringLen))
		{
			Ar.SetError();
			return FName();
		}
		std::string& Raw = Caches.Raw;
		Raw.resize(static_cast<size_t>(Need));
		Ar.Serialize(Raw.data(), Need);
		if (Ar.IsError()) return FName();

		size_t Hash = 1469598103934665603ull ^ static_cast<uint32>(SaveNum);
		for (char C : Raw) Hash = (Hash ^ static_cast<uint8>(C)) * 1099511628211ull;
		// Two ways per set; a miss replaces the way not used last.
		const size_t Set = (Hash % (NameCacheSlots / 2)) * 2;
		for (size_t Way = 0; Way < 2; ++Way)
		{
			FTextNameSlot& Hit = Caches.Names[Set + Way];
			if (Hit.SaveNum == SaveNum && Hit.Raw == Raw)
			{
				Caches.LastWay[Set / 2] = static_cast<uint8>(Way);
				return Hit.Name;
			}
		}
		const size_t Victim = Caches.LastWay[Set / 2] ? 0 : 1;
		Caches.LastWay[Set / 2] = static_cast<uint8>(Victim);
		FTextNameSlot& Slot = Caches.Names[Set + Victim];

		std::u16string& Text = Caches.Text;
		Text.resize(static_cast<size_t>(Count));
		if (bUnicode)
			std::memcpy(Text.data(), Raw.data(), Raw.size());
		else
			for (int32 i = 0; i < Count; ++i) Text[static_cast<size_t>(i)] = static_cast<uint8>(Raw[static_cast<size_t>(i)]);
		if (Text.back() != u'\0')
		{
			// The length counts a terminating zero.
			Slot.SaveNum = 0;
			Ar.SetError();
			return FName();
		}
		Text.pop_back();
		const size_t Nul = Text.find(u'\0');
		if (Nul != std::u16string::npos) Text.resize(Nul);
		Slot.Name = Text.empty() ? FName() : FName(Text.c_str());
		Slot.SaveNum = SaveNum;
		Slot.Raw = Raw;
		return Slot.Name;
	}
}

FArchive& FArchive::SerializeNameAsString(FName& Value)
{
	FNameCaches& Caches = NameCaches();
	if (IsLoading())
	{
		Value = ReadName(*this, Caches);
		return *this;
	}
	const std::string& Field = FieldOf(Caches, Value, IsForcingUnicode());
	Serialize(const_cast<char*>(Field.data()), static_cast<int64>(Field.size()));
	return *this;
}

FArchive& FArchive::operator<<(FName& Value) { return SerializeNameAsString(Value); }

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
	if (IsLoading()) Value = IsError() ? FText() : FText::FromString(Text);
	return *this;
}

FArchive& FArchive::operator<<(TArray<uint8>& Value)
{
	int32 Count = Value.Num();
	*this << Count;
	if (IsLoading())
	{
		Value.Reset();
		if (IsError() || !CheckCount(Count, 1)) return *this;
		if (Remaining() != INDEX_NONE)
		{
			Value.SetNumUninitialized(Count);
			Serialize(Value.GetData(), Count);
		}
		else
		{
			// Unknown size: grow as the bytes arrive instead of trusting Count.
			for (int32 Done = 0; Done < Count && !IsError();)
			{
				const int32 Step = Count - Done < ChunkBytes ? Count - Done : ChunkBytes;
				Value.SetNumUninitialized(Done + Step, false);
				Serialize(Value.GetData() + Done, Step);
				Done += Step;
			}
		}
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
	if (End <= Bytes.Num())
	{
		std::memcpy(Bytes.GetData() + Offset, Data, static_cast<size_t>(Num));
		Offset = End;
		return;
	}
	if (End > MAX_int32)
	{
		SetError();
		return;
	}
	const int32 OldNum = Bytes.Num();
	if (End > OldNum)
	{
		Bytes.SetNumUninitialized(static_cast<int32>(End), false);
		// A gap left by seeking past the end reads as zeros.
		if (Offset > OldNum) std::memset(Bytes.GetData() + OldNum, 0, static_cast<size_t>(Offset - OldNum));
	}
	std::memcpy(Bytes.GetData() + Offset, Data, static_cast<size_t>(Num));
	Offset = End;
}

void FMemoryReader::Serialize(void* Data, int64 Num)
{
	if (Num <= 0) return;
	const int64 Size = LimitSize < Bytes.Num() ? LimitSize : Bytes.Num();
	if (IsError() || Offset > Size || Num > Size - Offset)
	{
		SetError();
		std::memset(Data, 0, static_cast<size_t>(Num));
		Offset = Size;
		return;
	}
	std::memcpy(Data, Bytes.GetData() + Offset, static_cast<size_t>(Num));
	Offset += Num;
}

void FMemoryReader::Seek(int64 Pos)
{
	const int64 Size = TotalSize();
	if (Pos < 0 || Pos > Size)
	{
		SetError();
		Offset = Size;
		return;
	}
	Offset = Pos;
}
