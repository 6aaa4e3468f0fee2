#pragma once

#include "CoreMinimal.h"
#include "GameFramework/OnlineReplStructs.h"
#include "Serialization/Archive.h"

// The bytes of the network protocol (docs/net-protocol.md): a packet is a
// header (sequence number and acknowledgements) and a sequence of messages,
// each a type byte, a 32-bit body length and the body.
// Every reader here is bounds-checked; bad bytes make it fail, never crash.
namespace QLXNet
{
	inline constexpr uint32 ProtocolVersion = 2;
	// An object reference written by path (classes, assets): this id, then the path.
	inline constexpr uint32 PathObjectId = 0xFFFFFFFFu;
	// Longest string field accepted (names, paths, options, texts), in characters.
	inline constexpr int32 MaxStringLen = 4096;

	enum class EMessage : uint8
	{
		Hello = 1,
		Welcome = 2,
		Failure = 3,
		Join = 4,
		OpenActor = 5,
		UpdateActor = 6,
		CloseActor = 7,
		RemoteCall = 8,
		KeepAlive = 9,
		Bye = 10,
	};
	const TCHAR* ToString(EMessage Type);

	// A message inside a packet; Data points into the packet.
	struct FMessageView
	{
		EMessage Type = EMessage::KeepAlive;
		const uint8* Data = nullptr;
		int32 Num = 0;
	};

	// The head of every packet. Seq numbers the packets a side sends (from 1,
	// both channels in one count; 0: outside the count, never acknowledged).
	// Ack is the highest Seq accepted from the peer, AckBits bit i says whether
	// Ack-1-i was accepted, ReliableAck the highest reliable Seq handled.
	struct FPacketHeader
	{
		uint32 Seq = 0;
		uint32 Ack = 0;
		uint32 AckBits = 0;
		uint32 ReliableAck = 0;
	};
	inline constexpr int32 PacketHeaderSize = 16;
	void WritePacketHeader(uint8* At, const FPacketHeader& Header);
	// False with OutError when the packet is shorter than a header.
	bool ReadPacketHeader(const uint8* Data, int32 Num, FPacketHeader& Out, FString& OutError);
	// A packet of a header (Seq 0, no acknowledgements) and the given messages; for tools and tests.
	TArray<uint8> MakeUnsequencedPacket(const TArray<uint8>& Messages);

	// Splits the messages of a packet (after its header); false with OutError
	// when a type is unknown or a length runs past the end. No bytes: no messages.
	bool SplitPacket(const uint8* Data, int32 Num, TArray<FMessageView>& OutMessages, FString& OutError);

	// Writes one message at the end of Packet: Begin, the body, End.
	int32 BeginMessage(TArray<uint8>& Packet, EMessage Type);
	void EndMessage(TArray<uint8>& Packet, int32 Start);

	// How object references become ids and back; the driver implements it.
	class INetObjectMap
	{
	public:
		virtual ~INetObjectMap() = default;
		// 0 for null or an object the peer cannot know, PathObjectId for one sent by path.
		virtual uint32 GetIdForObject(const UObject* Object) = 0;
		// The object of an id; bOutUnresolved when the id is valid but not (yet) known here.
		virtual UObject* GetObjectForId(uint32 Id, bool& bOutUnresolved) = 0;
		virtual UObject* FindObjectByPath(const FString& Path) = 0;
	};

	// Writes message bodies at the end of a byte array, with object references as ids.
	class FNetWriter : public FArchive
	{
	public:
		FNetWriter(TArray<uint8>& InBytes, INetObjectMap* InMap);
		void Serialize(void* Data, int64 Num) override;
		int64 Tell() override { return Bytes.Num(); }
		int64 TotalSize() override { return Bytes.Num(); }
		using FArchive::operator<<;
		FArchive& operator<<(UObject*& Value) override;

	private:
		TArray<uint8>& Bytes;
		INetObjectMap* Map;
	};

	// Reads a message body; running past its end sets the error state.
	class FNetReader : public FArchive
	{
	public:
		FNetReader(const uint8* InData, int32 InNum, INetObjectMap* InMap);
		explicit FNetReader(const FMessageView& View, INetObjectMap* InMap = nullptr) : FNetReader(View.Data, View.Num, InMap) {}
		void Serialize(void* Data, int64 Num) override;
		int64 Tell() override { return Pos; }
		int64 TotalSize() override { return Num; }
		void Seek(int64 InPos) override;
		using FArchive::operator<<;
		FArchive& operator<<(UObject*& Value) override;
		FArchive& operator<<(FName& Value) override;

		const uint8* GetData() const { return Data; }
		// Ids read that were not known yet, since the last reset.
		TArray<uint32> UnresolvedIds;
		// Reads a string no longer than MaxStringLen; false (with the error state) otherwise.
		bool ReadString(FString& Out);

	private:
		const uint8* Data;
		int64 Num;
		int64 Pos = 0;
		INetObjectMap* Map;
	};

	// --- Message bodies ---------------------------------------------------------------

	struct FHello
	{
		uint32 Version = ProtocolVersion;
		FString Options;
		FUniqueNetIdRepl UniqueId;
	};
	void Write(FNetWriter& Ar, const FHello& Value);
	bool Read(FNetReader& Ar, FHello& Out);


	enum EOpenFlags : uint8
	{
		OPEN_NetStartup = 1,
	};

	// The head of an open: id, class, name, placement; an actor payload follows.
	struct FOpenActor
	{
		uint32 Id = 0;
		FString ClassPath;
		FString Name;
		uint8 Flags = 0;
		FVector Location = FVector::ZeroVector;
		FRotator Rotation = FRotator::ZeroRotator;
		// The class's remote functions as the server counts them; the client
		// refuses an open whose table differs from its own.
		uint16 NumFunctions = 0;
		uint32 FunctionsHash = 0;
	};
	void Write(FNetWriter& Ar, const FOpenActor& Value);
	bool Read(FNetReader& Ar, FOpenActor& Out);

	enum class ECloseReason : uint8
	{
		Destroyed = 0,
		TornOff = 1,
		NotRelevant = 2,
	};

	// The parts of an actor payload (after the open head, or the update's id).
	struct FNewSubobject
	{
		uint32 Id = 0;
		uint32 OuterId = 0;
		FString ClassPath;
		FString Name;
		uint16 NumFunctions = 0;
		uint32 FunctionsHash = 0;
	};
	struct FPropertyBytes
	{
		uint16 Index = 0;
		const uint8* Data = nullptr;
		int32 Num = 0;
	};
	struct FObjectBytes
	{
		uint32 Id = 0;
		TArray<FPropertyBytes> Properties;
	};
	struct FActorPayload
	{
		// The role the actor has on the receiving side.
		uint8 Role = 0;
		TArray<FNewSubobject> NewSubobjects;
		TArray<FObjectBytes> Objects;
	};
	// Reads the rest of the message as a payload; property bytes point into the message.
	bool Read(FNetReader& Ar, FActorPayload& Out);

	struct FRemoteCallHead
	{
		uint32 TargetId = 0;
		// The function's index in its class's remote function table.
		uint16 FunctionIndex = 0;
	};
	void Write(FNetWriter& Ar, const FRemoteCallHead& Value);
	// The index a call of the class's remote function of that name travels under; INDEX_NONE when none.
	int32 FindRemoteFunctionIndex(const UClass* Class, FName FunctionName);
	bool Read(FNetReader& Ar, FRemoteCallHead& Out);
}
