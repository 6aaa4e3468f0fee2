#pragma once

#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class UObject;
class FText;

// Byte stream with the engine's flags and error state. Readers that hit the
// end or a bad length set the error state and leave values default. All
// numbers are little-endian; strings are an int32 length counting the
// terminating zero, positive for one byte per character (every character
// below 128), negative for UTF-16 units.
class FArchive
{
public:
	FArchive() = default;
	virtual ~FArchive() = default;
	FArchive(const FArchive&) = default;
	FArchive& operator=(const FArchive&) = default;

	virtual void Serialize(void* Data, int64 Num) = 0;
	virtual int64 Tell() { return INDEX_NONE; }
	virtual int64 TotalSize() { return INDEX_NONE; }
	virtual void Seek(int64 /*Pos*/) {}
	virtual bool AtEnd()
	{
		const int64 Size = TotalSize();
		return Size != INDEX_NONE && Tell() >= Size;
	}
	virtual void Flush() {}
	virtual bool Close() { return !ArIsError; }
	virtual FString GetArchiveName() const { return FString(TEXT("FArchive")); }

	// Names and object references are virtual so a proxy can change their form.
	// A name is its text (with its number suffix) as a string; a plain archive
	// carries no object references (nothing is written, null is read).
	virtual FArchive& operator<<(FName& Value);
	virtual FArchive& operator<<(UObject*& Value);
	virtual FArchive& operator<<(FText& Value);
	// Whether a saved name is its string form, and in which encoding, so a
	// writer may prepare a name's bytes once. An archive that writes names in
	// a form of its own returns false.
	virtual bool WritesNamesAsStrings(bool& bOutForceUnicode) const
	{
		bOutForceUnicode = ArForceUnicode;
		return true;
	}

	FArchive& operator<<(FString& Value);
	// The string form of a name: its text with the number suffix. What a plain
	// archive does with names, for proxies that want it whatever lies below.
	FArchive& SerializeNameAsString(FName& Value);
	FArchive& operator<<(bool& Value); // 32-bit on the wire, as the engine
	FArchive& operator<<(int8& Value) { return Bytes(&Value, 1); }
	FArchive& operator<<(uint8& Value) { return Bytes(&Value, 1); }
	FArchive& operator<<(int16& Value) { return Bytes(&Value, 2); }
	FArchive& operator<<(uint16& Value) { return Bytes(&Value, 2); }
	FArchive& operator<<(int32& Value) { return Bytes(&Value, 4); }
	FArchive& operator<<(uint32& Value) { return Bytes(&Value, 4); }
	FArchive& operator<<(int64& Value) { return Bytes(&Value, 8); }
	FArchive& operator<<(uint64& Value) { return Bytes(&Value, 8); }
	FArchive& operator<<(float& Value) { return Bytes(&Value, 4); }
	FArchive& operator<<(double& Value) { return Bytes(&Value, 8); }
	FArchive& operator<<(char16_t& Value) { return Bytes(&Value, 2); }

	template <typename E>
		requires std::is_enum_v<E>
	FArchive& operator<<(E& Value)
	{
		auto Raw = static_cast<std::underlying_type_t<E>>(Value);
		*this << Raw;
		if (IsLoading()) Value = static_cast<E>(Raw);
		return *this;
	}

	template <typename T>
	FArchive& operator<<(TArray<T>& Value)
	{
		int32 Count = Value.Num();
		*this << Count;
		if (IsLoading())
		{
			Value.Reset();
			if (!CheckCount(Count, 1)) return *this;
			// Grow as elements arrive instead of trusting Count up front.
			for (int32 i = 0; i < Count && !IsError(); ++i)
			{
				T Item{};
				*this << Item;
				if (!IsError()) Value.Add(MoveTemp(Item));
			}
		}
		else
		{
			for (T& Item : Value) *this << Item;
		}
		return *this;
	}
	FArchive& operator<<(TArray<uint8>& Value);

	template <typename K, typename V>
	FArchive& operator<<(TMap<K, V>& Value)
	{
		int32 Count = Value.Num();
		*this << Count;
		if (IsLoading())
		{
			Value.Reset();
			if (!CheckCount(Count, 1)) return *this;
			for (int32 i = 0; i < Count && !IsError(); ++i)
			{
				K Key{};
				V Val{};
				*this << Key << Val;
				if (!IsError()) Value.Add(MoveTemp(Key), MoveTemp(Val));
			}
		}
		else
		{
			for (auto& Pair : Value)
			{
				K Key = Pair.Key;
				*this << Key << Pair.Value;
			}
		}
		return *this;
	}

	FArchive& Bytes(void* Data, int64 Num)
	{
		Serialize(Data, Num);
		return *this;
	}
	// Bytes that remain (0 past the end), or INDEX_NONE when the size or the position is unknown.
	int64 Remaining()
	{
		const int64 Size = TotalSize();
		const int64 Pos = Tell();
		if (Size == INDEX_NONE || Pos == INDEX_NONE) return INDEX_NONE;
		return Size > Pos ? Size - Pos : 0;
	}
	// True when Count items of at least MinBytesEach can still follow.
	bool CheckCount(int32 Count, int64 MinBytesEach);

	bool IsLoading() const { return ArIsLoading; }
	bool IsSaving() const { return ArIsSaving; }
	bool IsPersistent() const { return ArIsPersistent; }
	bool IsSaveGame() const { return ArIsSaveGame; }
	bool IsNoDelta() const { return ArNoDelta; }
	bool IsForcingUnicode() const { return ArForceUnicode; }
	bool IsError() const { return ArIsError; }
	bool GetError() const { return ArIsError; }
	// Virtual so a proxy passes the state on to the archive it wraps.
	virtual void SetError() { ArIsError = true; }
	virtual void ClearError() { ArIsError = false; }
	bool IsTextFormat() const { return false; }
	// Set: UObject::Serialize uses the untagged form (every property in order, no names).
	bool UseUnversionedPropertySerialization() const { return ArUnversioned; }
	// Network bytes: structs with a net serializer use it.
	bool IsNetArchive() const { return ArIsNetArchive; }

	void SetIsLoading(bool b) { ArIsLoading = b; }
	void SetIsSaving(bool b) { ArIsSaving = b; }
	void SetIsPersistent(bool b) { ArIsPersistent = b; }
	void SetIsSaveGame(bool b) { ArIsSaveGame = b; }
	void SetNoDelta(bool b) { ArNoDelta = b; }
	void SetForceUnicode(bool b) { ArForceUnicode = b; }
	void SetUseUnversionedPropertySerialization(bool b) { ArUnversioned = b; }
	void SetIsNetArchive(bool b) { ArIsNetArchive = b; }

protected:
	// The string field of Len UTF-16 units (no terminator among them).
	void WriteStringField(const TCHAR* Units, int32 Len);
	// Reads a string field into Out (cut at an embedded zero); false, with the
	// error state set, when the field is malformed or does not fit.
	bool ReadStringField(std::u16string& Out);

public:
	bool ArIsLoading = false;
	bool ArIsSaving = false;
	bool ArIsPersistent = false;
	bool ArIsSaveGame = false;
	bool ArNoDelta = false;
	bool ArForceUnicode = false;
	bool ArUnversioned = false;
	bool ArIsNetArchive = false;
	bool ArIsError = false;
};

// Reads from or writes to a byte array.
class FMemoryArchive : public FArchive
{
public:
	int64 Tell() override { return Offset; }
	void Seek(int64 Pos) override { Offset = Pos < 0 ? 0 : Pos; }

protected:
	int64 Offset = 0;
};

// Writes at the current position, growing the array as needed; bytes after
// the last one written stay as they were.
class FMemoryWriter : public FMemoryArchive
{
public:
	explicit FMemoryWriter(TArray<uint8>& InBytes, bool bIsPersistent = false, bool bSetOffset = false, FName InArchiveName = NAME_None)
		: Bytes(InBytes), ArchiveName(InArchiveName)
	{
		ArIsSaving = true;
		ArIsPersistent = bIsPersistent;
		if (bSetOffset) Offset = InBytes.Num();
	}
	void Serialize(void* Data, int64 Num) override;
	int64 TotalSize() override { return Bytes.Num(); }
	FString GetArchiveName() const override { return ArchiveName.IsNone() ? FString(TEXT("FMemoryWriter")) : ArchiveName.ToString(); }

private:
	TArray<uint8>& Bytes;
	FName ArchiveName;
};

// Never reads past the end: a read that would sets the error state, yields
// zero bytes and leaves the position at the end.
class FMemoryReader : public FMemoryArchive
{
public:
	explicit FMemoryReader(const TArray<uint8>& InBytes, bool bIsPersistent = false) : Bytes(InBytes)
	{
		ArIsLoading = true;
		ArIsPersistent = bIsPersistent;
	}
	void Serialize(void* Data, int64 Num) override;
	int64 TotalSize() override { return LimitSize < Bytes.Num() ? LimitSize : Bytes.Num(); }
	// A position past the end is an error; the position stays at the end.
	void Seek(int64 Pos) override;
	// Reads stop at this size even when the array is longer.
	void SetLimitSize(int64 NewLimitSize) { LimitSize = NewLimitSize < 0 ? 0 : NewLimitSize; }
	FString GetArchiveName() const override { return FString(TEXT("FMemoryReader")); }

private:
	const TArray<uint8>& Bytes;
	int64 LimitSize = MAX_int64;
};
