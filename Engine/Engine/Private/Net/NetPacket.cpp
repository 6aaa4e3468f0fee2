/*
 * Frames and parses packet bytes: a fixed header, then messages that each have a type byte, a
 * four-byte length and a body. Outgoing code calls BeginMessage, writes the body through
 * FNetWriter and closes with EndMessage, which fills in the length. Incoming bytes go through
 * ReadPacketHeader and SplitPacket, and a body is then decoded by FNetReader and the Read overload
 * of its type. The reader's error state is sticky, so a Read function can chain several fields and
 * test once. Read and Write of one type must keep the same field order.
 */
#include "Net/NetPacket.h"

#include "UObject/Object.h"

#include <cstring>

namespace QLXNet
{
	const TCHAR* ToString(EMessage Type)
	{
		switch (Type)
		{
		case EMessage::Hello: return TEXT("Hello");
		case EMessage::Welcome: return TEXT("Welcome");
		case EMessage::Failure: return TEXT("Failure");
		case EMessage::Join: return TEXT("Join");
		case EMessage::OpenActor: return TEXT("OpenActor");
		case EMessage::UpdateActor: return TEXT("UpdateActor");
		case EMessage::CloseActor: return TEXT("CloseActor");
		case EMessage::RemoteCall: return TEXT("RemoteCall");
		case EMessage::KeepAlive: return TEXT("KeepAlive");
		case EMessage::Bye: return TEXT("Bye");
		}
		return TEXT("Unknown");
	}

	namespace
	{
		// One type byte plus four length bytes.
		constexpr int32 HeadSize = 5;

		uint32 ReadU32(const uint8* P)
		{
			// Lowest byte first whatever the host's byte order, so the bytes 2C 01 00 00 read as
			// 300.
			return uint32(P[0]) | (uint32(P[1]) << 8) | (uint32(P[2]) << 16) | (uint32(P[3]) << 24);
		}
	}

	// The views point into Data without copying, so Data must outlive OutMessages. On failure the
	// messages split before the bad one remain in OutMessages.
	bool SplitPacket(const uint8* Data, int32 Num, TArray<FMessageView>& OutMessages, FString& OutError)
	{
		OutMessages.Reset();
		if (!Data || Num <= 0) return Num == 0;
		int32 Pos = 0;
		while (Pos < Num)
		{
			if (Num - Pos < HeadSize)
			{
				OutError = FString::Printf(TEXT("truncated message head at byte %d"), Pos);
				return false;
			}
			const uint8 Type = Data[Pos];
			if (Type < uint8(EMessage::Hello) || Type > uint8(EMessage::Bye))
			{
				OutError = FString::Printf(TEXT("unknown message type %u at byte %d"), uint32(Type), Pos);
				return false;
			}
			const uint32 Length = ReadU32(Data + Pos + 1);
			// The head check above keeps the right side from going negative. With Num 12 and Pos 0
			// a body may have at most 7 bytes; passing this test also means Length fits in int32.
			// A body of zero bytes is accepted.
			if (Length > uint32(Num - Pos - HeadSize))
			{
				OutError = FString::Printf(TEXT("message of %u bytes runs past the end of the packet"), Length);
				return false;
			}
			FMessageView& View = OutMessages.AddDefaulted_GetRef();
			View.Type = EMessage(Type);
			View.Data = Data + Pos + HeadSize;
			View.Num = int32(Length);
			Pos += HeadSize + int32(Length);
		}
		return true;
	}

	// Writes 16 bytes at At, which the caller must already have allocated. The field order is the
	// one ReadPacketHeader expects.
	void WritePacketHeader(uint8* At, const FPacketHeader& Header)
	{
		const uint32 Fields[4] = {Header.Seq, Header.Ack, Header.AckBits, Header.ReliableAck};
		for (int32 f = 0; f < 4; ++f)
			for (int32 i = 0; i < 4; ++i) At[f * 4 + i] = uint8(Fields[f] >> (8 * i));
	}

	bool ReadPacketHeader(const uint8* Data, int32 Num, FPacketHeader& Out, FString& OutError)
	{
		if (!Data || Num < PacketHeaderSize)
		{
			OutError = FString::Printf(TEXT("truncated packet header of %d bytes"), Num);
			return false;
		}
		Out.Seq = ReadU32(Data);
		Out.Ack = ReadU32(Data + 4);
		Out.AckBits = ReadU32(Data + 8);
		Out.ReliableAck = ReadU32(Data + 12);
		return true;
	}

	// The header stays zero. FPacketSequence numbers from 1 and its Accept ignores Seq 0, so such
	// a packet leaves the sequence state alone, and its zero Ack reports nothing.
	TArray<uint8> MakeUnsequencedPacket(const TArray<uint8>& Messages)
	{
		TArray<uint8> Packet;
		Packet.AddZeroed(PacketHeaderSize);
		Packet.Append(Messages);
		return Packet;
	}

	// Returns an index, not a pointer, because writing the body can reallocate the array. The
	// length bytes stay zero until EndMessage gets the same index.
	int32 BeginMessage(TArray<uint8>& Packet, EMessage Type)
	{
		const int32 Start = Packet.Num();
		Packet.AddZeroed(HeadSize);
		Packet[Start] = uint8(Type);
		return Start;
	}

	void EndMessage(TArray<uint8>& Packet, int32 Start)
	{
		// With Start 10 and 22 bytes in the packet, Length is 22 - 10 - 5 = 7. Whatever was
		// appended since BeginMessage counts as body.
		const uint32 Length = uint32(Packet.Num() - Start - HeadSize);
		for (int32 i = 0; i < 4; ++i) Packet[Start + 1 + i] = uint8(Length >> (8 * i));
	}

	// --- Writer and reader ------------------------------------------------------------

	FNetWriter::FNetWriter(TArray<uint8>& InBytes, INetObjectMap* InMap) : Bytes(InBytes), Map(InMap)
	{
		ArIsSaving = true;
		ArIsNetArchive = true;
	}

	void FNetWriter::Serialize(void* Data, int64 Num)
	{
		if (Num <= 0) return;
		const int32 Start = Bytes.Num();
		Bytes.AddUninitialized(int32(Num));
		std::memcpy(Bytes.GetData() + Start, Data, size_t(Num));
	}

	// Writes an id, followed by the path name when the id is PathObjectId. Without a map the
	// object goes out as 0, which the reader takes as null.
	FArchive& FNetWriter::operator<<(UObject*& Value)
	{
		uint32 Id = Map ? Map->GetIdForObject(Value) : 0;
		*this << Id;
		if (Id == PathObjectId)
		{
			FString Path = Value->GetPathName();
			*this << Path;
		}
		return *this;
	}

	// Null data counts as zero bytes, so the first read fails instead of touching the pointer.
	FNetReader::FNetReader(const uint8* InData, int32 InNum, INetObjectMap* InMap) : Data(InData), Num(InData ? InNum : 0), Map(InMap)
	{
		ArIsLoading = true;
		ArIsNetArchive = true;
	}

	void FNetReader::Serialize(void* Out, int64 Count)
	{
		if (Count <= 0) return;
		// Comparing with the bytes left avoids adding Count to Pos, which could overflow for a
		// huge Count.
		if (IsError() || Count > Num - Pos)
		{
			// The caller gets zeros rather than uninitialized memory, and Pos moves to the end.
			// Later reads land here too, as the error stays set.
			std::memset(Out, 0, size_t(Count));
			Pos = Num;
			SetError();
			return;
		}
		std::memcpy(Out, Data + Pos, size_t(Count));
		Pos += Count;
	}

	void FNetReader::Seek(int64 InPos)
	{
		// Seeking to Num itself is valid: it is the position after the last byte.
		if (InPos < 0 || InPos > Num)
		{
			Pos = Num;
			SetError();
			return;
		}
		Pos = InPos;
	}

	// A string over MaxStringLen puts the whole reader in error, not just this call. Out is empty
	// whenever this returns false.
	bool FNetReader::ReadString(FString& Out)
	{
		*this << Out;
		if (!IsError() && Out.Len() > MaxStringLen) SetError();
		if (IsError()) Out.Empty();
		return !IsError();
	}

	FArchive& FNetReader::operator<<(FName& Value)
	{
		// Goes through ReadString so that the length limit applies before an FName is made from
		// the text.
		FString Text;
		if (!ReadString(Text))
		{
			Value = NAME_None;
			return *this;
		}
		Value = FName(*Text);
		return *this;
	}

	FArchive& FNetReader::operator<<(UObject*& Value)
	{
		// Set first, so that a failed read, a missing map or an unknown object leaves null.
		Value = nullptr;
		uint32 Id = 0;
		*this << Id;
		if (IsError() || Id == 0) return *this;
		if (Id == PathObjectId)
		{
			FString Path;
			if (!ReadString(Path)) return *this;
			Value = Map ? Map->FindObjectByPath(Path) : nullptr;
			return *this;
		}
		bool bUnresolved = false;
		Value = Map ? Map->GetObjectForId(Id, bUnresolved) : nullptr;
		// Ids that the map reports as unresolved are collected once each, for the caller to look
		// at after reading.
		if (bUnresolved) UnresolvedIds.AddUnique(Id);
		return *this;
	}

	// --- Bodies -----------------------------------------------------------------------

	void Write(FNetWriter& Ar, const FHello& Value)
	{
		// The archive operators take non-const references, so a copy is written instead of Value.
		FHello Copy = Value;
		Ar << Copy.Version << Copy.Options << Copy.UniqueId;
	}

	bool Read(FNetReader& Ar, FHello& Out)
	{
		Ar << Out.Version;
		if (!Ar.ReadString(Out.Options)) return false;
		// The unique id is read as two strings, type then id, so that each passes the length
		// limit. An empty id resets UniqueId.
		FString Type;
		FString Id;
		if (!Ar.ReadString(Type) || !Ar.ReadString(Id)) return false;
		if (Id.IsEmpty())
			Out.UniqueId.Reset();
		else
			Out.UniqueId.SetUniqueNetId(FName(*Type), Id);
		return !Ar.IsError();
	}

	void Write(FNetWriter& Ar, const FOpenActor& Value)
	{
		FOpenActor Copy = Value;
		Ar << Copy.Id << Copy.ClassPath << Copy.Name << Copy.Flags;
		Ar << Copy.Location.X << Copy.Location.Y << Copy.Location.Z;
		Ar << Copy.Rotation.Pitch << Copy.Rotation.Yaw << Copy.Rotation.Roll;
		Ar << Copy.NumFunctions << Copy.FunctionsHash;
	}

	bool Read(FNetReader& Ar, FOpenActor& Out)
	{
		Ar << Out.Id;
		if (!Ar.ReadString(Out.ClassPath) || !Ar.ReadString(Out.Name)) return false;
		Ar << Out.Flags;
		Ar << Out.Location.X << Out.Location.Y << Out.Location.Z;
		Ar << Out.Rotation.Pitch << Out.Rotation.Yaw << Out.Rotation.Roll;
		Ar << Out.NumFunctions << Out.FunctionsHash;
		// 0 stands for null and PathObjectId announces a path, so neither can be the actor's own
		// id.
		return !Ar.IsError() && Out.Id != 0 && Out.Id != PathObjectId;
	}

	// Out.Objects receives pointers into the reader's bytes, not copies, so the packet must stay
	// alive while Out is used. On failure Out can be partly filled.
	bool Read(FNetReader& Ar, FActorPayload& Out)
	{
		Ar << Out.Role;
		uint16 NumSub = 0;
		Ar << NumSub;
		// Each entry takes at least 22 bytes; a count that cannot fit is refused before allocating.
		if (Ar.IsError() || !Ar.CheckCount(NumSub, 22)) return false;
		Out.NewSubobjects.Reset();
		for (int32 i = 0; i < NumSub; ++i)
		{
			FNewSubobject& Sub = Out.NewSubobjects.AddDefaulted_GetRef();
			Ar << Sub.Id << Sub.OuterId;
			if (!Ar.ReadString(Sub.ClassPath) || !Ar.ReadString(Sub.Name)) return false;
			Ar << Sub.NumFunctions << Sub.FunctionsHash;
			if (Ar.IsError() || Sub.Id == 0 || Sub.Id == PathObjectId) return false;
		}
		uint16 NumObjects = 0;
		Ar << NumObjects;
		// An object entry begins with a four-byte id and a two-byte property count, hence 6. A
		// property has the same minimum: a two-byte index and a four-byte length.
		if (Ar.IsError() || !Ar.CheckCount(NumObjects, 6)) return false;
		Out.Objects.Reset();
		for (int32 i = 0; i < NumObjects; ++i)
		{
			FObjectBytes& Object = Out.Objects.AddDefaulted_GetRef();
			uint16 NumProps = 0;
			Ar << Object.Id << NumProps;
			if (Ar.IsError() || Object.Id == 0 || !Ar.CheckCount(NumProps, 6)) return false;
			Object.Properties.Reserve(NumProps);
			for (int32 p = 0; p < NumProps; ++p)
			{
				FPropertyBytes& Prop = Object.Properties.AddDefaulted_GetRef();
				uint32 Len = 0;
				Ar << Prop.Index << Len;
				// Checked before Data is set, so that Prop covers bytes inside the message.
				if (Ar.IsError() || Len > uint32(Ar.TotalSize() - Ar.Tell())) return false;
				Prop.Data = Ar.GetData() + Ar.Tell();
				Prop.Num = int32(Len);
				// Steps over the value undecoded; its length alone is enough to find the next
				// property.
				Ar.Seek(Ar.Tell() + Len);
			}
		}
		// Bytes left over after the last object make the payload malformed.
		return !Ar.IsError() && Ar.Tell() == Ar.TotalSize();
	}

	void Write(FNetWriter& Ar, const FRemoteCallHead& Value)
	{
		FRemoteCallHead Copy = Value;
		Ar << Copy.TargetId << Copy.FunctionIndex;
	}

	bool Read(FNetReader& Ar, FRemoteCallHead& Out)
	{
		Ar << Out.TargetId << Out.FunctionIndex;
		return !Ar.IsError() && Out.TargetId != 0 && Out.TargetId != PathObjectId;
	}
}
