#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Engine/NetDriver.h"
#include "Net/NetPacket.h"
#include "NetRepLayout.h"
#include "UObject/WeakObjectPtr.h"

#include <memory>

class AActor;
class UNetConnection;

namespace QLXNet
{
	// Server: an object that replicates (an actor or one of its sub-objects),
	// with the shadow of its replicated values as last compared.
	// Invariants: the shadow holds one value per layout property; a changed
	// value gets the pass's serial in ChangedSerial; Bytes[i] is the network
	// form of the shadow's value as of BytesSerial[i].
	struct FRepObject
	{
		TWeakObjectPtr<UObject> Object;
		// The object's address as the id table keys it.
		const UObject* Key = nullptr;
		uint32 Id = 0;
		uint32 OuterId = 0;
		const FRepLayout* Layout = nullptr;
		FValueBuffer Shadow;
		TArray<uint64> ChangedSerial;
		TArray<TArray<uint8>> Bytes;
		TArray<uint64> BytesSerial;
		uint64 LastChanged = 0;
		// The serial it was registered in (a sub-object is new to a channel that has not seen it).
		uint64 CreatedSerial = 0;
		// This pass: the object, when the actor still lists it.
		UObject* Live = nullptr;

		~FRepObject();
		uint8* ShadowValue(int32 Index) const { return Shadow.Data + Layout->Properties[Index].ShadowOffset; }
	};

	// Server: a replicated actor in its slot, with its sub-objects.
	// Invariants: Slot indexes every connection's channel array; a slot is
	// reused only after every connection's channel of it was closed.
	// LastChanged is the latest serial of any of its objects' changes;
	// PrevLastChanged the same before this pass's compare.
	struct FRepActor
	{
		TWeakObjectPtr<AActor> Actor;
		const AActor* Key = nullptr;
		// The actor as resolved for this pass (which neither destroys objects nor collects them).
		AActor* Live = nullptr;
		int32 Slot = INDEX_NONE;
		std::unique_ptr<FRepObject> Main;
		TArray<std::unique_ptr<FRepObject>> Subobjects;
		uint64 LastChanged = 0;
		uint64 PrevLastChanged = 0;
		uint64 SubobjectsChanged = 0;
		// Serial of the last change of relevancy, owning connection or remote role.
		uint64 RelevancyChanged = 0;
		// This pass: the owning connection, and whom the actor is relevant to
		// (all joined connections, or only RelevantTo).
		UNetConnection* OwnerConnection = nullptr;
		UNetConnection* RelevantTo = nullptr;
		bool bRelevantToAll = true;
		uint8 RemoteRole = 0;
		bool bInDirtyList = false;
		// This pass's update as the owner and as everyone else get it, written once.
		TArray<uint8> Variant[2];
		uint64 VariantSerial[2] = {0, 0};
		bool bVariantEmpty[2] = {true, true};
	};

	// One actor as one connection has it. Id 0: not open.
	struct FChannel
	{
		uint32 Id = 0;
		// Every change up to LastSent was written to the connection.
		uint64 LastSent = 0;
		uint64 SubobjectsSent = 0;
		// The reliable packet that carried the open (MAX_uint32 until sent);
		// updates go unreliably once the peer handled it.
		uint32 OpenSeq = MAX_uint32;
		uint64 VisitedSerial = 0;
		bool bOwner = false;
		uint8 Role = 0;
		bool bResendQueued = false;
	};

	// What one unreliable packet carried of an actor: a lost packet rewinds
	// the channel to PrevLastSent, so everything since goes again at its latest value.
	struct FSentUpdate
	{
		int32 Slot = 0;
		uint32 ChannelId = 0;
		uint64 PrevLastSent = 0;
		// Offset of the update in the unreliable send buffer (until flushed).
		int32 Offset = 0;
	};

	// A connection's side of replication. Invariants: Channels is dense by
	// actor slot; a packet record is pending until the peer's acknowledgement
	// (or a second without one) settles it; settled records are lost or not,
	// never both.
	struct FConnectionReplication
	{
		TArray<FChannel> Channels;
		// Slots whose channel was rewound by a loss, to visit this pass.
		TArray<int32> ResendSlots;
		// Slots opened since the last flush.
		TArray<int32> OpenedSinceFlush;
		// The updates written to the unreliable buffer since the last flush are the ring's from
		// FlushFirst, in buffer order; those from NextUnsent are in no sent packet yet.
		uint64 FlushFirst = 0;
		uint64 NextUnsent = 0;
		// Whether the connection was a target of the last pass (a new target gets a full pass).
		bool bWasTarget = false;

		static constexpr uint32 RecordCount = 256;
		// A sent unreliable packet: its updates are Ring[First, First + Count) (positions count up for good).
		struct FSentPacket
		{
			uint32 Seq = 0;
			double Time = 0.0;
			bool bPending = false;
			uint64 First = 0;
			int32 Count = 0;
		};
		FSentPacket Records[RecordCount];
		uint32 OldestPending = 1;
		// The updates of pending records and of this flush, by position modulo its size (a power
		// of two); grows (doubling) only when they outgrow it.
		TArray<FSentUpdate> Ring;
		uint64 RingHead = 0;
		uint64 RingTail = 0;
		FSentUpdate& RingAt(uint64 Position) { return Ring[int32(Position & uint64(Ring.Num() - 1))]; }
		void PushSent(const FSentUpdate& Update);

		FChannel& Channel(int32 Slot)
		{
			if (Slot >= Channels.Num()) Channels.SetNum(Slot + 1);
			return Channels[Slot];
		}
	};

	// Server: which actors replicate, what changed, and what each connection
	// is sent. A pass compares every replicated actor once against its
	// shadow, then visits per connection only the actors that changed (the
	// dirty list), that are not open there yet, or whose packet was lost;
	// owner-only actors only on their owner's connection. Each changed
	// actor's update is written once per variant (owner, others) and copied
	// to the connections that take it. Steady-state passes allocate nothing.
	class FReplicationWriter
	{
	public:
		explicit FReplicationWriter(UNetDriver::FImpl& InNet) : Net(InNet) {}

		static bool ShouldReplicate(const AActor* Actor);
		static bool IsReplicationTarget(const UNetConnection* Connection);
		static bool IsRelevant(const AActor* Actor, const UNetConnection* Connection);

		// The actor's entry, registering it (and issuing its ids) when new.
		FRepActor* Register(AActor* Actor);
		bool IsOpen(UNetConnection* Connection, const FRepActor& Rep) const;
		// Opens the actor on the connection before a call names it.
		void EnsureOpen(UNetConnection* Connection, FRepActor& Rep, AActor* Actor);

		// One replication pass over every connection.
		void Replicate();
		// The peer acknowledged (header); settles the packet records.
		void OnPeerReport(UNetConnection* Connection);
		// Called by the flush for each packet sent, before the next: assigns
		// the updates in [Begin, End) of the unreliable buffer to Seq.
		void OnUnreliablePacketSent(UNetConnection* Connection, uint32 Seq, int32 Begin, int32 End);
		void OnFlushed(UNetConnection* Connection);
		void OnConnectionClosed(UNetConnection* Connection);

		void AddReferencedObjects(FReferenceCollector& Collector);
		void Reset();

	private:
		std::unique_ptr<FRepObject> MakeRepObject(UObject* Object, uint32 OuterId);
		// Takes the actor's sub-objects for this pass (each seen one's Live set).
		void UpdateSubobjects(FRepActor& Rep, AActor* Actor);
		void Retire(FRepObject& Object);
		void RetireActor(FRepActor& Rep);
		void FreeSlot(FRepActor& Rep);
		void CompareObject(FRepActor& Rep, FRepObject& Object, UObject* Live);
		// Compares the actor and takes its relevancy for this pass.
		void Refresh(FRepActor& Rep, AActor* Actor);
		const TArray<uint8>& GetBytes(FRepObject& Rep, int32 Index);
		bool WriteObject(TArray<uint8>& Out, FRepObject& Rep, uint64 LastSent, bool bAll, bool bInitial, bool bOwner, ENetRole Role);
		// Writes an open (bOpen) or an update; false (nothing left in Out) when an update had nothing to carry.
		bool WriteActor(TArray<uint8>& Out, FRepActor& Rep, AActor* Actor, bool bOpen, uint64 LastSent, uint64 SubobjectsSent, bool bAll, bool bOwner,
						ENetRole Role);
		void Visit(UNetConnection* Connection, FRepActor& Rep, AActor* Actor);
		void Open(UNetConnection* Connection, FChannel& Channel, FRepActor& Rep, AActor* Actor);
		void Update(UNetConnection* Connection, FChannel& Channel, FRepActor& Rep, AActor* Actor, bool bReliableOnly);
		void Close(UNetConnection* Connection, FChannel& Channel, ECloseReason Reason);
		void MarkLost(UNetConnection* Connection, FConnectionReplication::FSentPacket& Record);
		void SettleOld(UNetConnection* Connection);
		static ENetRole RoleFor(ENetRole RemoteRole, bool bOwner);
		// Registers the level's actors that replicate.
		void ScanLevel(const TArray<AActor*>& Actors);

		UNetDriver::FImpl& Net;
		uint64 Serial = 0;
		uint64 LastPassSerial = 0;
		bool bInPass = false;
		bool bInWrites = false;
		TArray<std::unique_ptr<FRepActor>> Slots;
		TArray<int32> FreeSlots;
		TMap<const AActor*, FRepActor*> ActorToRep;
		TArray<int32> DirtySlots;
		TArray<int32> GoneSlots;
		TArray<UObject*> SubobjectScratch;
		// The level's actors as last scanned, and those of them that did not replicate then.
		TArray<AActor*> LevelSnapshot;
		TArray<TWeakObjectPtr<AActor>> Unregistered;
	};
}
