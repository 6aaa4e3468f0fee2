/*
 * Maps objects to network ids and back, with one set of tables for ids the server issues and
 * another for ids a client was told. Lookups from object to id check that the weak pointer still
 * yields that object, so a reused address does not bring back an old id. On the client, Add fills
 * Known, KnownIds and ActorIds together and ForgetActor empties them; values naming unknown ids
 * wait in Late until TakeReadyLate hands them over.
 */
#include "NetObjectIds.h"

#include "Net/NetPacket.h"

namespace QLXNet
{
	uint32 FNetObjectIds::Issue(UObject* Object)
	{
		const uint32 Id = NextId++;
		if (NextId == PathObjectId) NextId = 1;
		IdToObject.Add(Id, TWeakObjectPtr<UObject>(Object));
		ObjectToId.Add(Object, Id);
		return Id;
	}

	void FNetObjectIds::Retire(uint32 Id, const UObject* Key)
	{
		// The address may already belong to a newer object with its own id; that entry must stay.
		if (const uint32* Found = ObjectToId.Find(Key); Found && *Found == Id) ObjectToId.Remove(Key);
		IdToObject.FindOrAdd(Id) = nullptr;
	}

	uint32 FNetObjectIds::FindIssued(const UObject* Object) const
	{
		const uint32* Id = ObjectToId.Find(Object);
		if (!Id) return 0;
		const TWeakObjectPtr<UObject>* Weak = IdToObject.Find(*Id);
		return Weak && Weak->Get() == Object ? *Id : 0;
	}

	UObject* FNetObjectIds::FindByIssuedId(uint32 Id, bool& bOutIssued) const
	{
		const TWeakObjectPtr<UObject>* Weak = IdToObject.Find(Id);
		bOutIssued = Weak != nullptr;
		return Weak ? Weak->Get() : nullptr;
	}

	TArray<uint32>* FNetObjectIds::AppliedSeqOf(uint32 Id)
	{
		FKnown* Entry = Known.Find(Id);
		return Entry ? &Entry->AppliedSeq : nullptr;
	}

	void FNetObjectIds::Add(uint32 Id, UObject* Object, uint32 ActorId)
	{
		if (Id == ActorId && Id > HighestActorId) HighestActorId = Id;
		FKnown& Entry = Known.FindOrAdd(Id);
		Entry.Object = Object;
		Entry.ActorId = ActorId;
		KnownIds.Add(Object, Id);
		TArray<uint32>& Ids = ActorIds.FindOrAdd(ActorId);
		if (!Ids.Contains(Id)) Ids.Add(Id);
	}

	void FNetObjectIds::ForgetActor(uint32 ActorId)
	{
		TArray<uint32>* Ids = ActorIds.Find(ActorId);
		if (!Ids) return;
		for (uint32 Id : *Ids)
		{
			const FKnown* Entry = Known.Find(Id);
			// The id may have been added again under another actor, which now owns it.
			if (!Entry || Entry->ActorId != ActorId) continue;
			if (UObject* Object = Entry->Object.Get())
				if (const uint32* Mapped = KnownIds.Find(Object); Mapped && *Mapped == Id) KnownIds.Remove(Object);
			Known.Remove(Id);
		}
		ActorIds.Remove(ActorId);
	}

	UObject* FNetObjectIds::Find(uint32 Id) const
	{
		const FKnown* Entry = Known.Find(Id);
		return Entry ? Entry->Object.Get() : nullptr;
	}

	uint32 FNetObjectIds::FindKnown(const UObject* Object) const
	{
		const uint32* Id = KnownIds.Find(Object);
		return Id && Find(*Id) == Object ? *Id : 0;
	}

	void FNetObjectIds::RemoveLate(uint32 ObjectId, int32 Index)
	{
		if (Late.Num() > 0) Late.Remove(LateKey(ObjectId, Index));
	}

	void FNetObjectIds::AddLate(uint32 ObjectId, int32 Index, const uint8* Data, int32 Num, const TArray<uint32>& Missing)
	{
		FLateReference& Entry = Late.Add(LateKey(ObjectId, Index));
		Entry.ObjectId = ObjectId;
		Entry.Index = Index;
		Entry.Bytes.Reset();
		Entry.Bytes.Append(Data, Num);
		Entry.Missing = Missing;
	}

	void FNetObjectIds::TakeReadyLate(TArray<FLateReference>& Out)
	{
		if (Late.Num() == 0) return;
		// Keys are collected first, because removing entries would disturb the walk over the map.
		TArray<uint64> Ready;
		TArray<uint64> Gone;
		for (const auto& Pair : Late)
		{
			if (!Find(Pair.Value.ObjectId))
			{
				Gone.Add(Pair.Key);
				continue;
			}
			// One arrived id is enough: a value missing 7 and 9 is handed out when 7 is known,
			// even if 9 is not.
			for (uint32 Id : Pair.Value.Missing)
				if (Known.Contains(Id))
				{
					Ready.Add(Pair.Key);
					break;
				}
		}
		for (uint64 Key : Gone) Late.Remove(Key);
		for (uint64 Key : Ready)
		{
			Out.Add(MoveTemp(*Late.Find(Key)));
			Late.Remove(Key);
		}
	}
}
