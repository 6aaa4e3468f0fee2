#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

// The network ids of objects, on either side.
namespace QLXNet
{
	// Server: ids are issued counting up from 1 (skipping 0 and the path id)
	// and never reused within a driver. Invariants: an issued id stays in
	// IdToObject for good, pointing at nothing once retired, so a late call
	// naming it is told apart from a made-up one; ObjectToId holds only live
	// issues (an address reused by a new object is not the old id's).
	// Client: the objects the server named, each with the id of its actor,
	// so closing an actor forgets its sub-objects; a value naming an id not
	// known yet waits in the late-reference list until that id arrives.
	class FNetObjectIds
	{
	public:
		// --- Server ---
		uint32 Issue(UObject* Object);
		void Retire(uint32 Id, const UObject* Key);
		// The live id of Object, or 0.
		uint32 FindIssued(const UObject* Object) const;
		// The object of an issued id (null when retired); bOutIssued false for an id never issued.
		UObject* FindByIssuedId(uint32 Id, bool& bOutIssued) const;

		// --- Client ---
		void Add(uint32 Id, UObject* Object, uint32 ActorId);
		// Forgets the actor's id and those of its sub-objects.
		void ForgetActor(uint32 ActorId);
		UObject* Find(uint32 Id) const;
		bool Knows(uint32 Id) const { return Known.Contains(Id); }
		uint32 FindKnown(const UObject* Object) const;
		// Per property of a known object: the packet Seq of the value it holds (grown on use).
		TArray<uint32>* AppliedSeqOf(uint32 Id);
		// The highest actor id the server opened here; updates and closes of lower unknown ids are late, not made up.
		uint32 HighestActorId = 0;

		// A property value that named ids not known yet.
		struct FLateReference
		{
			uint32 ObjectId = 0;
			int32 Index = 0;
			TArray<uint8> Bytes;
			TArray<uint32> Missing;
		};
		// Replaces what waited for that property (a newer value wins).
		void RemoveLate(uint32 ObjectId, int32 Index);
		void AddLate(uint32 ObjectId, int32 Index, const uint8* Data, int32 Num, const TArray<uint32>& Missing);
		bool HasLate() const { return Late.Num() > 0; }
		// Takes out the late values some of whose ids are known now; drops those of objects gone.
		void TakeReadyLate(TArray<FLateReference>& Out);

	private:
		uint32 NextId = 1;
		TMap<uint32, TWeakObjectPtr<UObject>> IdToObject;
		TMap<const UObject*, uint32> ObjectToId;

		struct FKnown
		{
			TWeakObjectPtr<UObject> Object;
			uint32 ActorId = 0;
			TArray<uint32> AppliedSeq;
		};
		TMap<uint32, FKnown> Known;
		TMap<const UObject*, uint32> KnownIds;
		// The ids each actor brought (itself first).
		TMap<uint32, TArray<uint32>> ActorIds;
		TMap<uint64, FLateReference> Late;
		// Mixed one-to-one, so the table's hash of the key spreads.
		static uint64 LateKey(uint32 ObjectId, int32 Index)
		{
			uint64 Key = (uint64(ObjectId) << 32) | uint32(Index);
			Key = (Key ^ (Key >> 30)) * 0xBF58476D1CE4E5B9ull;
			Key = (Key ^ (Key >> 27)) * 0x94D049BB133111EBull;
			return Key ^ (Key >> 31);
		}
	};
}
