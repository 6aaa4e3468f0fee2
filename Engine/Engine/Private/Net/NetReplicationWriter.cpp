/*
 * Compares replicated actors with shadow copies of their properties and writes what changed into
 * each connection's buffers as opens, updates and closes. Serial is the clock: a change is stamped
 * with it, and a channel remembers the serial up to which it has sent, so whatever is stamped
 * later is still owed. Unreliable updates are logged in a ring by packet; when a packet is lost,
 * the channel's LastSent goes back and its slot is queued for the next pass. After writing,
 * OnUnreliablePacketSent must be called for the packets in buffer order, and then OnFlushed.
 */
#include "NetReplicationWriter.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "NetDriverImpl.h"
#include "UObject/GCObject.h"

#include <cstring>

namespace QLXNet
{
	namespace
	{
		// Whether a property of this condition goes to a receiver in this state.
		bool ConditionAllows(ELifetimeCondition Condition, bool bInitial, bool bOwner, ENetRole ClientRole)
		{
			switch (Condition)
			{
			// Custom and replay-skipping conditions are not narrowed here and count as
			// unconditional.
			case COND_None:
			case COND_Custom:
			case COND_SkipReplay: return true;
			case COND_InitialOnly: return bInitial;
			case COND_OwnerOnly:
			case COND_ReplayOrOwner: return bOwner;
			case COND_SkipOwner: return !bOwner;
			case COND_SimulatedOnly:
			case COND_SimulatedOrPhysics:
			case COND_SimulatedOnlyNoReplay:
			case COND_SimulatedOrPhysicsNoReplay: return ClientRole == ROLE_SimulatedProxy;
			case COND_AutonomousOnly: return ClientRole == ROLE_AutonomousProxy;
			case COND_InitialOrOwner: return bInitial || bOwner;
			// Replay-only properties go to no connection, and neither do conditions this switch
			// does not list.
			case COND_ReplayOnly:
			case COND_Never:
			default: return false;
			}
		}

		// Unacknowledged packets older than this count as lost.
		constexpr double LostAfterSeconds = 1.0;
		// How many slots (or dirty actors) ahead of use their memory is fetched.
		constexpr int32 PrefetchAhead = 8;
	}

	// The shadow holds constructed values, so the layout has to destroy them before the buffer's
	// memory goes.
	FRepObject::~FRepObject()
	{
		if (Layout && Shadow.Data) Layout->DestroyShadow(Shadow.Data);
	}

	bool FReplicationWriter::ShouldReplicate(const AActor* Actor)
	{
		return Actor && Actor->GetIsReplicated() && Actor->GetLocalRole() == ROLE_Authority && !Actor->bTearOff && !Actor->IsPendingKillPending();
	}

	// Used before any write in a pass: a connection that is open but has not joined, or has no
	// controller yet, gets nothing.
	bool FReplicationWriter::IsReplicationTarget(const UNetConnection* Connection)
	{
		return Connection->State == USOCK_Open && Connection->bJoined && Connection->PlayerController && Connection->RepState;
	}

	// Follows owners as long as the actor borrows its owner's relevancy. The limit of 32 ends the
	// walk if owners form a loop; the flags of the actor reached then decide. Refresh does the
	// same walk, and the two must agree.
	bool FReplicationWriter::IsRelevant(const AActor* Actor, const UNetConnection* Connection)
	{
		for (int32 Depth = 0;; ++Depth)
		{
			if (Actor->bAlwaysRelevant) return true;
			if (Actor->bNetUseOwnerRelevancy && Actor->GetOwner() && Depth < 32)
			{
				Actor = Actor->GetOwner();
				continue;
			}
			if (Actor->bOnlyRelevantToOwner) return Actor->GetNetConnection() == Connection;
			return true;
		}
	}

	// An autonomous role is meant for the owner alone, so other receivers see a simulated proxy,
	// and so does everyone when no remote role is set. Other roles pass unchanged.
	ENetRole FReplicationWriter::RoleFor(ENetRole Remote, bool bOwner)
	{
		if (Remote == ROLE_None) Remote = ROLE_SimulatedProxy;
		if (Remote == ROLE_AutonomousProxy && !bOwner) Remote = ROLE_SimulatedProxy;
		return Remote;
	}

	// --- What replicates ----------------------------------------------------------------------

	std::unique_ptr<FRepObject> FReplicationWriter::MakeRepObject(UObject* Object, uint32 OuterId)
	{
		// Outside a pass, a change belongs to the next one.
		const uint64 Stamp = bInPass ? Serial : Serial + 1;
		auto Rep = std::make_unique<FRepObject>();
		Rep->Object = Object;
		Rep->Key = Object;
		Rep->Id = Net.Ids.Issue(Object);
		Rep->OuterId = OuterId;
		Rep->Layout = &GetRepLayout(Object->GetClass());
		Rep->Shadow.Allocate(Rep->Layout->ShadowSize, Rep->Layout->ShadowAlign);
		Rep->Layout->InitShadow(Rep->Shadow.Data, Object);
		const int32 Num = Rep->Layout->Properties.Num();
		// All properties count as changed at creation, so an update from any earlier serial
		// includes them.
		Rep->ChangedSerial.Init(Stamp, Num);
		// MAX_uint64 matches no real stamp, which makes GetBytes serialize each property on first
		// use.
		Rep->BytesSerial.Init(MAX_uint64, Num);
		Rep->Bytes.SetNum(Num);
		Rep->LastChanged = Stamp;
		Rep->CreatedSerial = Stamp;
		return Rep;
	}

	// Returns the actor's entry, making it if needed. The slot it gets is also the index of the
	// actor's channel in each connection, which is why FreeSlot clears those channels before a
	// slot is used again.
	FRepActor* FReplicationWriter::Register(AActor* Actor)
	{
		// An entry of a gone actor whose address was reused is not this actor's.
		if (FRepActor** Found = ActorToRep.Find(Actor); Found && (*Found)->Actor.Get() == Actor) return *Found;
		int32 Slot = INDEX_NONE;
		if (FreeSlots.Num() > 0)
			Slot = FreeSlots.Pop();
		else
		{
			Slot = Slots.Num();
			Slots.AddDefaulted();
		}
		auto Rep = std::make_unique<FRepActor>();
		Rep->Actor = Actor;
		Rep->Key = Actor;
		Rep->Live = Actor;
		Rep->Slot = Slot;
		Rep->Main = MakeRepObject(Actor, 0);
		Rep->LastChanged = Rep->Main->LastChanged;
		// The entry itself stays where it is when the unique_ptr moves into Slots, so this pointer
		// and the one in the map remain valid.
		FRepActor* Result = Rep.get();
		ActorToRep.Add(Actor, Result);
		Slots[Slot] = MoveTemp(Rep);
		UpdateSubobjects(*Result, Actor);
		// Refresh fills in the owner and relevancy that Visit reads, which the scan of this pass
		// no longer would, as it is already over.
		if (bInWrites)
		{
			// Mentioned while values were written: it opens in this pass too.
			Refresh(*Result, Actor);
			Result->bInDirtyList = true;
			DirtySlots.Add(Slot);
		}
		return Result;
	}

	// Matches the tracked sub-objects with the actor's current list: clears Live on all, sets it
	// again on those still listed, adds new ones and retires whatever is left without it.
	void FReplicationWriter::UpdateSubobjects(FRepActor& Rep, AActor* Actor)
	{
		// After pass 7, LastPassSerial is 7 and a sub-object added before the next pass is stamped
		// 8, so that pass sees it as new.
		const uint64 Stamp = bInPass ? Serial : Serial + 1;
		SubobjectScratch.Reset();
		Actor->GetSubobjectsToReplicate(SubobjectScratch);
		for (const auto& Sub : Rep.Subobjects) Sub->Live = nullptr;
		for (int32 n = 0; n < SubobjectScratch.Num(); ++n)
		{
			UObject* Object = SubobjectScratch[n];
			if (!Object || Object->IsPendingKill() || Object == Actor) continue;
			// Most passes find the list as it was: the same object at the same place.
			FRepObject* Existing = n < Rep.Subobjects.Num() && Rep.Subobjects[n]->Key == Object ? Rep.Subobjects[n].get() : nullptr;
			if (!Existing)
				for (const auto& Sub : Rep.Subobjects)
					if (Sub->Key == Object) Existing = Sub.get();
			// A new object at the address of a gone one is not that one.
			if (Existing && Existing->Object.Get() == Object)
			{
				Existing->Live = Object;
				continue;
			}
			// The old entry stops answering to this address, and the loop at the end retires it
			// without passing on an address that now belongs to the new object.
			if (Existing) Existing->Key = nullptr;
			// The outer is the actor unless a sub-object already handled in this round is the real
			// outer. A nested sub-object therefore has to come after its outer in the list to be
			// sent with the right one.
			uint32 OuterId = Rep.Main->Id;
			for (const auto& Sub : Rep.Subobjects)
				if (Sub->Live && Sub->Live == Object->GetOuter()) OuterId = Sub->Id;
			Rep.Subobjects.Add(MakeRepObject(Object, OuterId));
			Rep.Subobjects.Last()->Live = Object;
			Rep.SubobjectsChanged = Stamp;
			Rep.LastChanged = Stamp;
		}
		// Goes backwards so that RemoveAt does not shift entries still to be looked at.
		for (int32 i = Rep.Subobjects.Num() - 1; i >= 0; --i)
			if (!Rep.Subobjects[i]->Live) Retire(*Rep.Subobjects[i]), Rep.Subobjects.RemoveAt(i);
	}

	void FReplicationWriter::Retire(FRepObject& Object) { Net.Ids.Retire(Object.Id, Object.Key); }

	void FReplicationWriter::RetireActor(FRepActor& Rep)
	{
		for (const auto& Sub : Rep.Subobjects) Retire(*Sub);
		Retire(*Rep.Main);
	}

	// Channels are cleared on all connections with replication state, targets or not, so the
	// slot's next actor starts closed. Slot numbers left in ResendSlots may remain; Replicate
	// copes with them when it reads that list.
	void FReplicationWriter::FreeSlot(FRepActor& Rep)
	{
		const int32 Slot = Rep.Slot;
		for (UNetConnection* Connection : Net.Driver.ClientConnections)
			if (Connection->RepState && Slot < Connection->RepState->Replication.Channels.Num()) Connection->RepState->Replication.Channels[Slot] = FChannel();
		// A newer actor at the same address may have taken over the map entry, so it is removed
		// only if it still points to this one.
		if (FRepActor** Found = ActorToRep.Find(Rep.Key); Found && *Found == &Rep) ActorToRep.Remove(Rep.Key);
		// Destroys Rep, which is why the slot number was copied first.
		Slots[Slot].reset();
		FreeSlots.Add(Slot);
	}

	// Stamps a change at three levels: the property for WriteObject, the object, and the actor, so
	// that Update can turn away an unchanged actor with one comparison.
	void FReplicationWriter::CompareObject(FRepActor& Rep, FRepObject& Object, UObject* Live)
	{
		const uint64 Stamp = bInPass ? Serial : Serial + 1;
		Object.Layout->Compare(Object.Shadow.Data, Live, [&](int32 Index) {
			Object.ChangedSerial[Index] = Stamp;
			Object.LastChanged = Stamp;
			Rep.LastChanged = Stamp;
		});
	}

	// Brings an entry up to date without writing anything: sub-objects first, so new ones are
	// compared too, then values, then owner and relevancy.
	void FReplicationWriter::Refresh(FRepActor& Rep, AActor* Actor)
	{
		// Saved before the compare, so Update can tell whether a connection lacks this pass's
		// changes alone.
		Rep.PrevLastChanged = Rep.LastChanged;
		UpdateSubobjects(Rep, Actor);
		CompareObject(Rep, *Rep.Main, Actor);
		for (const auto& Sub : Rep.Subobjects) CompareObject(Rep, *Sub, Sub->Live);

		UNetConnection* Owner = Actor->GetNetConnection();
		// Works out relevancy once for all connections: either everyone, or the one in To. False
		// with a null To means no connection at all.
		bool bAll = true;
		UNetConnection* To = nullptr;
		const AActor* At = Actor;
		for (int32 Depth = 0;; ++Depth)
		{
			if (At->bAlwaysRelevant) break;
			if (At->bNetUseOwnerRelevancy && At->GetOwner() && Depth < 32)
			{
				At = At->GetOwner();
				continue;
			}
			if (At->bOnlyRelevantToOwner)
			{
				bAll = false;
				To = At->GetNetConnection();
			}
			break;
		}
		const uint8 Remote = uint8(Actor->GetRemoteRole());
		// Any difference stamps RelevancyChanged, which puts the actor on the dirty list even when
		// no value changed. That is how connections that lost it get their close and new ones
		// their open.
		if (Owner != Rep.OwnerConnection || bAll != Rep.bRelevantToAll || To != Rep.RelevantTo || Remote != Rep.RemoteRole)
		{
			Rep.OwnerConnection = Owner;
			Rep.bRelevantToAll = bAll;
			Rep.RelevantTo = To;
			Rep.RemoteRole = Remote;
			Rep.RelevancyChanged = bInPass ? Serial : Serial + 1;
		}
	}

	// Serializes a property once per change, however many connections need it. The bytes come from
	// the shadow, so all receivers get the value as it was compared, even if the live object
	// changes while the pass writes.
	const TArray<uint8>& FReplicationWriter::GetBytes(FRepObject& Rep, int32 Index)
	{
		if (Rep.BytesSerial[Index] != Rep.ChangedSerial[Index])
		{
			TArray<uint8>& Bytes = Rep.Bytes[Index];
			Bytes.Reset();
			FNetWriter Writer(Bytes, &Net);
			SerializeValues(Rep.Layout->Properties[Index].Property, Writer, Rep.ShadowValue(Index));
			Rep.BytesSerial[Index] = Rep.ChangedSerial[Index];
		}
		return Rep.Bytes[Index];
	}

	// --- Writing ------------------------------------------------------------------------------

	bool FReplicationWriter::WriteObject(TArray<uint8>& Out, FRepObject& Rep, uint64 LastSent, bool bAll, bool bInitial, bool bOwner, ENetRole Role)
	{
		// Writes the id, a count, and then index, length and bytes for each property. With nothing
		// to write, the buffer is cut back to Start and false returned, so the caller does not
		// count the object.
		const int32 Start = Out.Num();
		uint32 Id = Rep.Id;
		uint16 Count = 0;
		{
			FNetWriter Head(Out, &Net);
			Head << Id << Count;
		}
		const TArray<FRepProperty>& Props = Rep.Layout->Properties;
		for (int32 i = 0; i < Props.Num(); ++i)
		{
			// A property stamped 6 is skipped for a channel with LastSent 6 and written for one
			// with LastSent 5.
			if (!bAll && Rep.ChangedSerial[i] <= LastSent) continue;
			if (!ConditionAllows(Props[i].Condition, bInitial, bOwner, Role)) continue;
			const TArray<uint8>& Bytes = GetBytes(Rep, i);
			uint16 Index = uint16(i);
			uint32 Len = uint32(Bytes.Num());
			FNetWriter W(Out, &Net);
			W << Index << Len;
			Out.Append(Bytes.GetData(), Bytes.Num());
			++Count;
		}
		if (Count == 0)
		{
			Out.SetNum(Start);
			return false;
		}
		// The count sits right after the 4-byte id: with Start at 100 it fills bytes 104 and 105.
		// It is copied bytewise because Start can be any offset.
		std::memcpy(Out.GetData() + Start + 4, &Count, 2);
		return true;
	}

	// Writes opens and updates alike; they differ in the head and in which sub-objects count as
	// new. Returns false, with the buffer as it was, when an update has nothing to say.
	bool FReplicationWriter::WriteActor(TArray<uint8>& Out, FRepActor& Rep, AActor* Actor, bool bOpen, uint64 LastSent, uint64 SubobjectsSent, bool bAll,
										bool bOwner, ENetRole Role)
	{
		const int32 Start = BeginMessage(Out, bOpen ? EMessage::OpenActor : EMessage::UpdateActor);
		uint16 NumNew = 0;
		{
			FNetWriter W(Out, &Net);
			if (bOpen)
			{
				const FRemoteFunctionTable& Functions = GetRemoteFunctions(Actor->GetClass());
				FOpenActor Head;
				Head.Id = Rep.Main->Id;
				Head.ClassPath = Actor->GetClass()->GetPathName();
				Head.Name = Actor->GetName();
				// Lets the client look for the actor in its own copy of the map before it spawns
				// one.
				Head.Flags = Actor->IsNetStartupActor() ? OPEN_NetStartup : 0;
				Head.Location = Actor->GetActorLocation();
				Head.Rotation = Actor->GetActorRotation();
				Head.NumFunctions = uint16(Functions.Functions.Num());
				Head.FunctionsHash = Functions.Hash;
				Write(W, Head);
			}
			else
			{
				uint32 Id = Rep.Main->Id;
				W << Id;
			}
			uint8 RoleByte = uint8(Role);
			W << RoleByte;
			// Counted ahead because the number precedes the entries. The loop below has to select
			// with the same test, or the reader would lose its place.
			for (const auto& Sub : Rep.Subobjects)
				if (bOpen || Sub->CreatedSerial > SubobjectsSent) ++NumNew;
			W << NumNew;
			for (const auto& Sub : Rep.Subobjects)
			{
				if (!bOpen && Sub->CreatedSerial <= SubobjectsSent) continue;
				UObject* Object = Sub->Object.Get();
				const FRemoteFunctionTable* Functions = Object ? &GetRemoteFunctions(Object->GetClass()) : nullptr;
				FNewSubobject Entry;
				Entry.Id = Sub->Id;
				Entry.OuterId = Sub->OuterId;
				Entry.ClassPath = Object ? Object->GetClass()->GetPathName() : FString();
				Entry.Name = Object ? Object->GetName() : FString();
				Entry.NumFunctions = Functions ? uint16(Functions->Functions.Num()) : 0;
				Entry.FunctionsHash = Functions ? Functions->Hash : 0;
				W << Entry.Id << Entry.OuterId << Entry.ClassPath << Entry.Name << Entry.NumFunctions << Entry.FunctionsHash;
			}
		}
		// Two bytes are held for the object count, which is known only after the objects are
		// written.
		const int32 CountAt = Out.Num();
		uint16 NumObjects = 0;
		Out.AddZeroed(2);
		if (WriteObject(Out, *Rep.Main, LastSent, bAll || bOpen, bOpen, bOwner, Role)) ++NumObjects;
		for (const auto& Sub : Rep.Subobjects)
		{
			// A new sub-object gets all its values and counts as initial for its conditions, even
			// on an actor opened long ago.
			const bool bNew = bOpen || Sub->CreatedSerial > SubobjectsSent;
			if (WriteObject(Out, *Sub, LastSent, bAll || bNew, bNew, bOwner, Role)) ++NumObjects;
		}
		if (!bOpen && !bAll && NumObjects == 0 && NumNew == 0)
		{
			Out.SetNum(Start);
			return false;
		}
		std::memcpy(Out.GetData() + CountAt, &NumObjects, 2);
		EndMessage(Out, Start);
		return true;
	}

	void FReplicationWriter::Open(UNetConnection* Connection, FChannel& Channel, FRepActor& Rep, AActor* Actor)
	{
		const bool bOwner = Rep.OwnerConnection == Connection;
		const ENetRole Role = RoleFor(ENetRole(Rep.RemoteRole), bOwner);
		WriteActor(Net.Buffer(Connection, ENetChannelKind::Reliable), Rep, Actor, true, 0, 0, true, bOwner, Role);
		Channel.Id = Rep.Main->Id;
		Channel.LastSent = Serial;
		Channel.SubobjectsSent = Serial;
		// MAX_uint32 means that no packet has carried this open yet; OnFlushed puts in the real
		// sequence number through the slot listed below.
		Channel.OpenSeq = MAX_uint32;
		Channel.bOwner = bOwner;
		Channel.Role = uint8(Role);
		Connection->RepState->Replication.OpenedSinceFlush.Add(Rep.Slot);
	}

	// Sends what the channel lacks, by the shared variant if possible and by its own message
	// otherwise. With bReliableOnly the update stays ahead of a close written to the same buffer
	// after it.
	void FReplicationWriter::Update(UNetConnection* Connection, FChannel& Channel, FRepActor& Rep, AActor* Actor, bool bReliableOnly)
	{
		const bool bOwner = Rep.OwnerConnection == Connection;
		const ENetRole Role = RoleFor(ENetRole(Rep.RemoteRole), bOwner);
		// A new owner may see what it could not before.
		const bool bOwnerChanged = Channel.bOwner != bOwner;
		const bool bRoleChanged = bOwnerChanged || Channel.Role != uint8(Role);
		const bool bNewSubobjects = Rep.SubobjectsChanged > Channel.SubobjectsSent;
		if (!bRoleChanged && !bNewSubobjects && Rep.LastChanged <= Channel.LastSent) return;
		UNetConnection::FRepState& State = *Connection->RepState;
		// With the open in reliable packet 12, updates stay reliable while the peer has
		// acknowledged 11 and may go unreliable from 12 on. Sooner, one could overtake the open
		// and find no actor.
		const bool bConfirmed = Channel.OpenSeq != MAX_uint32 && State.Sequence.PeerReliableAck >= Channel.OpenSeq;
		// What creates objects or changes roles stays ordered with the open.
		const bool bReliable = bReliableOnly || bRoleChanged || bNewSubobjects || !bConfirmed;
		TArray<uint8>& Out = Net.Buffer(Connection, bReliable ? ENetChannelKind::Reliable : ENetChannelKind::Unreliable);
		// Kept for the sent record: MarkLost goes back to this serial, and the offset tells which
		// packet the update ended up in.
		const uint64 PrevLastSent = Channel.LastSent;
		const int32 Offset = Out.Num();
		bool bWritten = false;
		// Say the actor changed in pass 5 and again in pass 9. A channel with LastSent from 5 to 8
		// lacks just the changes of 9, so one message serves all such channels. One set back to 4
		// by a loss takes the other branch and gets both.
		if (bInPass && !bRoleChanged && !bNewSubobjects && Channel.LastSent >= Rep.PrevLastChanged && Rep.LastChanged == Serial)
		{
			// Everything before this pass was sent: the shared update of this pass is exactly what is missing.
			const int32 V = bOwner ? 0 : 1;
			// Two variants are enough because the role and the conditions depend on the connection
			// only through ownership. Each is written for the first connection that needs it in
			// this serial and copied for the rest.
			if (Rep.VariantSerial[V] != Serial)
			{
				Rep.Variant[V].Reset();
				Rep.bVariantEmpty[V] = !WriteActor(Rep.Variant[V], Rep, Actor, false, Rep.PrevLastChanged, Serial, false, bOwner, Role);
				Rep.VariantSerial[V] = Serial;
			}
			if (!Rep.bVariantEmpty[V])
			{
				Out.Append(Rep.Variant[V].GetData(), Rep.Variant[V].Num());
				bWritten = true;
			}
		}
		else
		{
			bWritten = WriteActor(Out, Rep, Actor, false, Channel.LastSent, Channel.SubobjectsSent, bOwnerChanged, bOwner, Role);
		}
		// Moves on even if nothing was written, so changes that the conditions hold back are not
		// looked at again for this channel.
		Channel.LastSent = Serial;
		Channel.SubobjectsSent = Serial;
		Channel.bOwner = bOwner;
		Channel.Role = uint8(Role);
		// Reliable updates leave no record here, so only unreliable ones can be marked lost and
		// sent again.
		if (bWritten && !bReliable) State.Replication.PushSent(FSentUpdate{Rep.Slot, Channel.Id, PrevLastSent, Offset});
	}

	void FReplicationWriter::Close(UNetConnection* Connection, FChannel& Channel, ECloseReason Reason)
	{
		TArray<uint8>& Out = Net.Buffer(Connection, ENetChannelKind::Reliable);
		const int32 Start = BeginMessage(Out, EMessage::CloseActor);
		FNetWriter W(Out, &Net);
		uint32 Id = Channel.Id;
		uint8 ReasonByte = uint8(Reason);
		W << Id << ReasonByte;
		EndMessage(Out, Start);
		// The slot may still be in ResendSlots; losing the flag would let MarkLost queue it a
		// second time.
		const bool bQueued = Channel.bResendQueued;
		Channel = FChannel();
		Channel.bResendQueued = bQueued;
		// Keeps a later Visit in the same pass from opening the actor again.
		Channel.VisitedSerial = Serial;
	}

	void FReplicationWriter::Visit(UNetConnection* Connection, FRepActor& Rep, AActor* Actor)
	{
		FChannel& Channel = Connection->RepState->Replication.Channel(Rep.Slot);
		// A slot can come up as a resend and as dirty in one pass; this makes the second visit do
		// nothing.
		if (Channel.VisitedSerial == Serial) return;
		Channel.VisitedSerial = Serial;
		if (!Rep.bRelevantToAll && Rep.RelevantTo != Connection)
		{
			if (Channel.Id != 0) Close(Connection, Channel, ECloseReason::NotRelevant);
			return;
		}
		if (Channel.Id == 0)
			Open(Connection, Channel, Rep, Actor);
		else
			Update(Connection, Channel, Rep, Actor, false);
	}

	// The id is compared too, so a channel that belongs to another entry in this slot does not
	// count as open.
	bool FReplicationWriter::IsOpen(UNetConnection* Connection, const FRepActor& Rep) const
	{
		const TArray<FChannel>& Channels = Connection->RepState->Replication.Channels;
		return Rep.Slot < Channels.Num() && Channels[Rep.Slot].Id == Rep.Main->Id;
	}

	// Opens one actor on one connection outside the regular pass, without asking for relevancy.
	void FReplicationWriter::EnsureOpen(UNetConnection* Connection, FRepActor& Rep, AActor* Actor)
	{
		if (IsOpen(Connection, Rep)) return;
		// Its own serial, so changes after this open still reach this connection.
		++Serial;
		// Makes Refresh stamp with the serial just taken. The flag is cleared at the end, so this
		// must not run inside Replicate. LastPassSerial is left alone, so the next pass still sees
		// changes found here as new for the other connections.
		bInPass = true;
		Refresh(Rep, Actor);
		Open(Connection, Connection->RepState->Replication.Channel(Rep.Slot), Rep, Actor);
		bInPass = false;
	}

	// --- The pass -----------------------------------------------------------------------------

	void FReplicationWriter::ScanLevel(const TArray<AActor*>& Actors)
	{
		// The level as last scanned: only what is not registered (or not replicating yet) needs a look.
		const bool bSame = Actors.Num() == LevelSnapshot.Num() && std::memcmp(Actors.GetData(), LevelSnapshot.GetData(), sizeof(AActor*) * size_t(Actors.Num())) == 0;
		// The snapshot is compared by address and never read through, since its actors may be gone
		// by now. An unchanged level costs one memcmp plus the short list of actors that did not
		// replicate before.
		if (bSame)
		{
			for (int32 i = 0; i < Unregistered.Num(); ++i)
			{
				AActor* Actor = Unregistered[i].Get();
				if (!Actor || !ShouldReplicate(Actor)) continue;
				Register(Actor);
				// The last entry moves into the gap, so the index steps back: with A, B, C and A
				// registered, C lands at 0 and is looked at next.
				Unregistered.RemoveAtSwap(i--);
			}
			return;
		}
		LevelSnapshot = Actors;
		Unregistered.Reset();
		for (AActor* Actor : Actors)
		{
			if (ShouldReplicate(Actor))
				Register(Actor);
			else if (Actor && !Actor->IsPendingKillPending())
				Unregistered.Add(Actor);
		}
	}

	// Runs one pass: find new actors, refresh all entries and note the dirty and gone ones, close
	// the gone ones, then write to the connections. Refreshing ends before writing starts, so
	// connections in a pass are served from the same compared values.
	void FReplicationWriter::Replicate()
	{
		UWorld* World = Net.Driver.GetWorld();
		if (!World || !World->PersistentLevel) return;
		++Serial;
		bInPass = true;
		DirtySlots.Reset();
		GoneSlots.Reset();
		ScanLevel(World->PersistentLevel->Actors);

		// The entries, objects, shadows and actors are apart in memory: each is fetched some slots ahead.
		const int32 NumSlots = Slots.Num();
		for (int32 Slot = 0; Slot < NumSlots; ++Slot)
		{
			// Three stages 16, 8 and 4 slots ahead: the entry, then its main object and actor,
			// then the shadow and the first and last compared runs. Each stage reads only what an
			// earlier one fetched. Key may be the address of a gone actor, but a prefetch does not
			// fault and nothing reads through it.
			if (Slot + 2 * PrefetchAhead < NumSlots)
				if (const FRepActor* Next = Slots[Slot + 2 * PrefetchAhead].get()) __builtin_prefetch(Next);
			if (Slot + PrefetchAhead < NumSlots)
				if (const FRepActor* Next = Slots[Slot + PrefetchAhead].get())
				{
					__builtin_prefetch(Next->Main.get());
					__builtin_prefetch(Next->Key);
				}
			if (Slot + PrefetchAhead / 2 < NumSlots)
				if (const FRepActor* Next = Slots[Slot + PrefetchAhead / 2].get())
				{
					const FRepObject& Main = *Next->Main;
					__builtin_prefetch(Main.Shadow.Data);
					if (const int32 NumRuns = Main.Layout->Runs.Num(); NumRuns > 0)
					{
						__builtin_prefetch(reinterpret_cast<const uint8*>(Next->Key) + Main.Layout->Runs[0].Offset);
						__builtin_prefetch(reinterpret_cast<const uint8*>(Next->Key) + Main.Layout->Runs[NumRuns - 1].Offset);
					}
				}
			FRepActor* Rep = Slots[Slot].get();
			if (!Rep) continue;
			AActor* Actor = Rep->Actor.Get();
			Rep->Live = Actor;
			if (!Actor || Actor->IsPendingKillPending() || !Actor->GetIsReplicated() || Actor->GetLocalRole() != ROLE_Authority)
			{
				GoneSlots.Add(Slot);
				continue;
			}
			// Comes before the tear-off test, so the last values of a torn-off actor are compared
			// and can still be sent.
			Refresh(*Rep, Actor);
			if (Actor->bTearOff)
			{
				GoneSlots.Add(Slot);
				continue;
			}
			// Compared with the last pass and not with Serial, so changes stamped by an EnsureOpen
			// in between are picked up as well.
			if (Rep->LastChanged > LastPassSerial || Rep->RelevancyChanged > LastPassSerial)
			{
				Rep->bInDirtyList = true;
				DirtySlots.Add(Slot);
			}
		}

		// Gone and torn-off actors close wherever they are open; a torn-off one sends its last values first.
		for (int32 Slot : GoneSlots)
		{
			FRepActor& Rep = *Slots[Slot];
			AActor* Actor = Rep.Actor.Get();
			const bool bTornOff = Actor && !Actor->IsPendingKillPending() && Actor->GetIsReplicated() && Actor->GetLocalRole() == ROLE_Authority;
			// A torn-off actor keeps its ids until its last update is written; the others need
			// none beyond the one stored in the channel.
			if (!bTornOff) RetireActor(Rep);
			for (UNetConnection* Connection : Net.Driver.ClientConnections)
			{
				if (!Connection->RepState) continue;
				TArray<FChannel>& Channels = Connection->RepState->Replication.Channels;
				if (Slot >= Channels.Num() || Channels[Slot].Id == 0) continue;
				// Writes into the reliable buffer, which the close right after it uses too, so the
				// values arrive first.
				if (bTornOff) Update(Connection, Channels[Slot], Rep, Actor, true);
				Close(Connection, Channels[Slot], bTornOff ? ECloseReason::TornOff : ECloseReason::Destroyed);
			}
			if (bTornOff) RetireActor(Rep);
			// Still in the level: looked at again each pass, in case it replicates again.
			if (Actor && !Actor->IsPendingKillPending()) Unregistered.Add(Actor);
			FreeSlot(Rep);
		}

		// From here on Register adds new actors to DirtySlots, as the scan above will not see them
		// in this pass.
		bInWrites = true;
		for (UNetConnection* Connection : Net.Driver.ClientConnections)
		{
			if (!Connection->RepState) continue;
			FConnectionReplication& Replication = Connection->RepState->Replication;
			if (!IsReplicationTarget(Connection))
			{
				// A connection that becomes a target again later is walked through all actors once
				// more.
				Replication.bWasTarget = false;
				continue;
			}
			if (!Replication.bWasTarget)
			{
				// A new target: every actor once.
				Replication.bWasTarget = true;
				// Slots.Num() is read again each time because writing values can register further
				// actors.
				for (int32 Slot = 0; Slot < Slots.Num(); ++Slot)
					if (FRepActor* Rep = Slots[Slot].get())
						if (AActor* Actor = Rep->Live) Visit(Connection, *Rep, Actor);
				continue;
			}
			for (int32 i = 0; i < Replication.ResendSlots.Num(); ++i)
			{
				// The slot may have been freed since it was queued, so both the channel and the
				// entry are checked. The flag is cleared before the visit, so a later loss can
				// queue the slot again.
				const int32 Slot = Replication.ResendSlots[i];
				if (Slot < Replication.Channels.Num()) Replication.Channels[Slot].bResendQueued = false;
				FRepActor* Rep = Slot < Slots.Num() ? Slots[Slot].get() : nullptr;
				AActor* Actor = Rep ? Rep->Live : nullptr;
				if (Actor) Visit(Connection, *Rep, Actor);
			}
			Replication.ResendSlots.Reset();
		}

		// What changed: owner-only actors on their owner's connection alone ...
		for (int32 i = 0; i < DirtySlots.Num(); ++i)
		{
			FRepActor* Rep = Slots[DirtySlots[i]].get();
			// If relevancy changed in this pass, the actor stays for the loop below, because the
			// connection that had it before must be visited to close it.
			if (!Rep || Rep->bRelevantToAll || Rep->RelevancyChanged > LastPassSerial) continue;
			Rep->bInDirtyList = false;
			UNetConnection* To = Rep->RelevantTo;
			AActor* Actor = Rep->Live;
			if (Actor && To && IsReplicationTarget(To) && To->Driver == &Net.Driver && To->RepState->Replication.bWasTarget) Visit(To, *Rep, Actor);
		}
		// ... the others on every target, one connection at a time so its state stays in cache.
		// Actors registered while values were written join the list and go round again on every connection.
		for (int32 Begin = 0; Begin < DirtySlots.Num();)
		{
			// With 10 dirty slots the first round covers 0 to 9. If writing them registers 2 more
			// actors, the next round covers 10 and 11 on all targets, and so on until none are
			// added.
			const int32 End = DirtySlots.Num();
			for (UNetConnection* Connection : Net.Driver.ClientConnections)
			{
				if (!IsReplicationTarget(Connection) || !Connection->RepState->Replication.bWasTarget) continue;
				const TArray<FChannel>& Channels = Connection->RepState->Replication.Channels;
				for (int32 i = Begin; i < End; ++i)
				{
					if (i + PrefetchAhead < End && DirtySlots[i + PrefetchAhead] < Channels.Num()) __builtin_prefetch(&Channels[DirtySlots[i + PrefetchAhead]]);
					FRepActor* Rep = Slots[DirtySlots[i]].get();
					if (!Rep || !Rep->bInDirtyList) continue;
					if (AActor* Actor = Rep->Live) Visit(Connection, *Rep, Actor);
				}
			}
			Begin = End;
		}
		for (int32 Slot : DirtySlots)
			if (FRepActor* Rep = Slots[Slot].get()) Rep->bInDirtyList = false;
		bInWrites = false;
		bInPass = false;
		LastPassSerial = Serial;
	}

	// --- Acknowledgements ---------------------------------------------------------------------

	void FConnectionReplication::PushSent(const FSentUpdate& Update)
	{
		// The size must be a power of two, since positions are mapped to places with a mask.
		// RingHead and RingTail count on without wrapping to the start.
		if (Ring.Num() == 0) Ring.SetNum(512);
		// The tail is moved only when the ring looks full, which saves a walk over the records for
		// most updates.
		if (RingHead - RingTail >= uint64(Ring.Num()))
		{
			// Where the oldest pending record's updates (or this flush's) start; below it nothing is needed any more.
			RingTail = FlushFirst;
			for (const FSentPacket& Record : Records)
				if (Record.bPending && Record.First < RingTail) RingTail = Record.First;
		}
		if (RingHead - RingTail >= uint64(Ring.Num()))
		{
			TArray<FSentUpdate> Grown;
			Grown.SetNum(Ring.Num() * 2);
			// Entries are placed anew because the mask changes: position 700 sits at 188 in a ring
			// of 512 and at 700 in one of 1024.
			for (uint64 P = RingTail; P < RingHead; ++P) Grown[int32(P & uint64(Grown.Num() - 1))] = RingAt(P);
			Ring = MoveTemp(Grown);
		}
		RingAt(RingHead) = Update;
		++RingHead;
	}

	// Takes back what a lost packet had carried. No old bytes are sent again: the next visit
	// writes the current values of everything changed since.
	void FReplicationWriter::MarkLost(UNetConnection* Connection, FConnectionReplication::FSentPacket& Record)
	{
		FConnectionReplication& Replication = Connection->RepState->Replication;
		for (int32 n = 0; n < Record.Count; ++n)
		{
			const FSentUpdate& Sent = Replication.RingAt(Record.First + uint64(n));
			if (Sent.Slot >= Replication.Channels.Num()) continue;
			FChannel& Channel = Replication.Channels[Sent.Slot];
			// The channel was closed, or the slot has another actor now, so this update matters to
			// nobody.
			if (Channel.Id != Sent.ChannelId) continue;
			// With LastSent at 9 and a lost update that started from 6, the channel goes back to
			// 6. When several packets are lost, the lowest serial stands, in whatever order they
			// are reported.
			if (Sent.PrevLastSent < Channel.LastSent) Channel.LastSent = Sent.PrevLastSent;
			if (!Channel.bResendQueued)
			{
				Channel.bResendQueued = true;
				Replication.ResendSlots.Add(Sent.Slot);
			}
		}
		Record.bPending = false;
		Record.Count = 0;
	}

	// Settles the packets up to the peer's highest acknowledged one, each either accepted or lost.
	// A report below OldestPending brings nothing new.
	void FReplicationWriter::OnPeerReport(UNetConnection* Connection)
	{
		FConnectionReplication& Replication = Connection->RepState->Replication;
		const FPacketSequence& Sequence = Connection->RepState->Sequence;
		const uint32 Ack = Sequence.PeerAck;
		if (Ack < Replication.OldestPending) return;
		uint32 From = Replication.OldestPending;
		// Older records have had their places reused, so the walk starts no further back than the
		// table reaches.
		if (Ack - From >= FConnectionReplication::RecordCount) From = Ack - FConnectionReplication::RecordCount + 1;
		for (uint32 Seq = From; Seq <= Ack; ++Seq)
		{
			FConnectionReplication::FSentPacket& Record = Replication.Records[Seq % FConnectionReplication::RecordCount];
			// Packets that carried no updates, or were settled before, have no pending record
			// under their number.
			if (!Record.bPending || Record.Seq != Seq) continue;
			// Below the peer's highest, an unaccepted unreliable packet never will be.
			if (Sequence.PeerAccepted(Seq))
			{
				Record.bPending = false;
				Record.Count = 0;
			}
			else
				MarkLost(Connection, Record);
		}
		Replication.OldestPending = Ack + 1;
	}

	// Covers the case where no report comes: packets that have waited too long are marked lost
	// from the oldest on.
	void FReplicationWriter::SettleOld(UNetConnection* Connection)
	{
		FConnectionReplication& Replication = Connection->RepState->Replication;
		const uint32 Next = Connection->RepState->Sequence.NextSeq;
		const double Now = Net.Driver.GetElapsedTime();
		if (Next - Replication.OldestPending > FConnectionReplication::RecordCount) Replication.OldestPending = Next - FConnectionReplication::RecordCount;
		while (Replication.OldestPending < Next)
		{
			FConnectionReplication::FSentPacket& Record = Replication.Records[Replication.OldestPending % FConnectionReplication::RecordCount];
			if (Record.bPending && Record.Seq == Replication.OldestPending)
			{
				// Numbers follow send order, so the first packet still young enough ends the walk.
				// One sent 0.4 seconds ago waits on, one sent 1.2 seconds ago is lost. If its
				// acknowledgement does come later, the resend was merely superfluous.
				if (Now - Record.Time < LostAfterSeconds) break;
				MarkLost(Connection, Record);
			}
			++Replication.OldestPending;
		}
	}

	// Ties the updates written since the last flush to the packet that carried them, where Begin
	// and End are the packet's range in the unreliable buffer.
	void FReplicationWriter::OnUnreliablePacketSent(UNetConnection* Connection, uint32 Seq, int32 Begin, int32 End)
	{
		FConnectionReplication& Replication = Connection->RepState->Replication;
		FConnectionReplication::FSentPacket& Record = Replication.Records[Seq % FConnectionReplication::RecordCount];
		// A record still open when its place comes round again was never acknowledged.
		if (Record.bPending) MarkLost(Connection, Record);
		Record.Seq = Seq;
		Record.Time = Net.Driver.GetElapsedTime();
		// The updates are in buffer order; the packets too.
		while (Replication.NextUnsent < Replication.RingHead && Replication.RingAt(Replication.NextUnsent).Offset < Begin) ++Replication.NextUnsent;
		Record.First = Replication.NextUnsent;
		Record.Count = 0;
		// An update belongs to the packet in which it starts. With updates at 0, 400, 900 and
		// 1300, a packet over 0 to 1000 records three, and the one from 1000 to 2000 records the
		// fourth.
		while (Replication.NextUnsent < Replication.RingHead && Replication.RingAt(Replication.NextUnsent).Offset < End)
		{
			++Record.Count;
			++Replication.NextUnsent;
		}
		Record.bPending = Record.Count > 0;
	}

	// Runs after all packets of a flush are out, since LastReliableSent then covers the reliable
	// packets that held the opens.
	void FReplicationWriter::OnFlushed(UNetConnection* Connection)
	{
		UNetConnection::FRepState& State = *Connection->RepState;
		FConnectionReplication& Replication = State.Replication;
		// A channel closed since its open has id 0 and is passed over, and one that already has
		// its number keeps it.
		for (int32 Slot : Replication.OpenedSinceFlush)
			if (Slot < Replication.Channels.Num() && Replication.Channels[Slot].Id != 0 && Replication.Channels[Slot].OpenSeq == MAX_uint32)
				Replication.Channels[Slot].OpenSeq = State.Sequence.LastReliableSent;
		Replication.OpenedSinceFlush.Reset();
		// Offsets count within one flush, so the next flush's updates begin at the ring's head.
		// FlushFirst also keeps updates that no record covers yet from being dropped in PushSent.
		Replication.FlushFirst = Replication.NextUnsent = Replication.RingHead;
		if (Net.Driver.IsServer()) SettleOld(Connection);
	}

	// Updates written but not sent yet will get no packet, so they are skipped and the opens
	// waiting for a number are forgotten.
	void FReplicationWriter::OnConnectionClosed(UNetConnection* Connection)
	{
		if (!Connection->RepState) return;
		FConnectionReplication& Replication = Connection->RepState->Replication;
		Replication.OpenedSinceFlush.Reset();
		Replication.FlushFirst = Replication.NextUnsent = Replication.RingHead;
	}

	void FReplicationWriter::AddReferencedObjects(FReferenceCollector& Collector)
	{
		// Shadows keep what they name alive until the next compare, so ids are written from live objects.
		auto Collect = [&Collector](FRepObject& Object) {
			// Layouts without object references are left out at once, which spares their property
			// walk at each collection.
			if (!Object.Layout->bHasObjectReferences) return;
			for (const FRepProperty& R : Object.Layout->Properties)
				if (R.Property->ContainsObjectReference())
					for (int32 i = 0; i < R.Property->ArrayDim; ++i)
						R.Property->CollectReferences(Object.Shadow.Data + R.ShadowOffset + i * R.Property->GetElementSize(), Collector);
		};
		// Sub-objects have shadows of their own and are collected along with the main object.
		for (const auto& Rep : Slots)
		{
			if (!Rep) continue;
			Collect(*Rep->Main);
			for (const auto& Sub : Rep->Subobjects) Collect(*Sub);
		}
	}

	// Frees the entries together with the raw pointers to them in the map. Serial and the
	// connections' channels are not touched here.
	void FReplicationWriter::Reset()
	{
		Slots.Reset();
		FreeSlots.Reset();
		ActorToRep.Reset();
		LevelSnapshot.Reset();
		Unregistered.Reset();
		DirtySlots.Reset();
		GoneSlots.Reset();
	}
}
