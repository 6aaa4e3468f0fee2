/*
 * Keeps the process-wide table of objects, and builds weak pointers, native referencers and a
 * mark-and-sweep collector on top of it. Register gives an object a slot and a fresh serial number
 * and enters it in two name indexes; Rehash moves those entries after a rename, and Unregister
 * undoes it all. A weak pointer stores slot index and serial, so it can tell when its slot was
 * freed or reused. CollectGarbage snapshots the table, marks what is reachable, then destroys,
 * unregisters and deletes the rest. One recursive mutex guards the table and the indexes.
 */
#include "ObjectSystem.h"
#include "UObject/GCObject.h"
#include "UObject/WeakObjectPtr.h"

#include <mutex>
#include <unordered_map>
#include <vector>

DEFINE_LOG_CATEGORY(LogUObject)
DEFINE_LOG_CATEGORY(LogGarbage)

namespace
{
	struct FNameKey
	{
		const UObject* Outer;
		int32 Index;
		int32 Number;
		bool operator==(const FNameKey&) const = default;
	};
	struct FNameKeyHash
	{
		size_t operator()(const FNameKey& K) const
		{
			// Number is mixed in unscaled, so under one outer two names that differ only in Number
			// hash differently.
			return std::hash<const void*>()(K.Outer) ^ (static_cast<size_t>(K.Index) * 0x9E3779B97F4A7C15ull) ^ static_cast<size_t>(K.Number);
		}
	};
	// A slot also links its object into the chain of live objects that share
	// its name (any outer), so adding and removing one touches no other entry.
	struct FSlot
	{
		// Null marks a free slot.
		UObject* Object = nullptr;
		int32 SerialNumber = 0;
		// Links are slot indexes, not pointers, because Slots may reallocate when it grows.
		int32 PrevSameName = INDEX_NONE;
		int32 NextSameName = INDEX_NONE;
		uint64 NameKey = 0;  // the chain it is linked into; 0 (None) for none
	};

	struct FObjectRegistry
	{
		// Recursive, so a thread already holding it can enter another registry function without
		// deadlock.
		std::recursive_mutex Mutex;
		std::vector<FSlot> Slots;
		std::vector<int32> FreeSlots;
		int32 NextSerial = 1;
		int32 NumLive = 0;
		// Holds one object per key: a later add with the same outer and name takes the entry over.
		// Objects named None are not entered.
		std::unordered_map<FNameKey, UObject*, FNameKeyHash> ByOuterAndName;
		// Name (index and number) to the first slot of its chain.
		std::unordered_map<uint64, int32> ByName;
		uint64 NameIndexProbes = 0;
		UClass* Meta[static_cast<int>(QLX::ObjectSystem::EMeta::Num)] = {};
		// Objects whose meta class did not exist yet; OnMetaClassCreated gives them their class
		// and removes them.
		std::vector<std::pair<UObject*, QLX::ObjectSystem::EMeta>> AwaitingMeta;
		TArray<FGCObject*> GCObjects;
		bool bCollecting = false;
	};

	FObjectRegistry& Registry()
	{
		// Because it is never deleted, an FGCObject with static lifetime can still unregister
		// itself during exit.
		static FObjectRegistry* Instance = new FObjectRegistry;  // lives to process exit
		return *Instance;
	}

	// Index goes in the high half, number in the low half: index 5 and number 2 give
	// 0x0000000500000002. The uint32 casts stop a negative value from sign-extending into the
	// other half.
	uint64 NameOnlyKey(FName Name) { return (static_cast<uint64>(static_cast<uint32>(Name.GetComparisonIndex())) << 32) | static_cast<uint32>(Name.GetNumber()); }
}

namespace QLX::ObjectSystem
{
	// The caller holds the lock and has already filled the slot. A None name leaves NameKey at 0,
	// which RemoveNameEntries reads as not linked.
	static void AddNameEntries(FObjectRegistry& R, UObject* Object, int32 Index)
	{
		const FName Name = Object->GetFName();
		if (Name.IsNone()) return;
		R.ByOuterAndName[FNameKey{Object->GetOuter(), Name.GetComparisonIndex(), Name.GetNumber()}] = Object;
		FSlot& Slot = R.Slots[static_cast<size_t>(Index)];
		Slot.NameKey = NameOnlyKey(Name);
		// One lookup serves both cases: a new name makes this slot the head, otherwise the slot is
		// pushed in front of the old head. With slot 3 and then slot 7 under one name, ByName
		// gives 7, whose next is 3.
		auto [It, bFirst] = R.ByName.try_emplace(Slot.NameKey, Index);
		Slot.PrevSameName = INDEX_NONE;
		Slot.NextSameName = bFirst ? INDEX_NONE : It->second;
		if (!bFirst)
		{
			R.Slots[static_cast<size_t>(It->second)].PrevSameName = Index;
			It->second = Index;
		}
	}

	// Outer and Name are those the object was added under (a rename passes the old ones).
	static void RemoveNameEntries(FObjectRegistry& R, UObject* Object, int32 Index, const UObject* Outer, FName Name)
	{
		if (!Name.IsNone())
		{
			auto It = R.ByOuterAndName.find(FNameKey{Outer, Name.GetComparisonIndex(), Name.GetNumber()});
			// Another object may have taken over this key, and its entry must stay.
			if (It != R.ByOuterAndName.end() && It->second == Object) R.ByOuterAndName.erase(It);
		}
		// The chain is found through the key stored in the slot, so unlinking does not depend on
		// the Name argument.
		FSlot& Slot = R.Slots[static_cast<size_t>(Index)];
		if (Slot.NameKey == 0) return;
		if (Slot.NextSameName != INDEX_NONE) R.Slots[static_cast<size_t>(Slot.NextSameName)].PrevSameName = Slot.PrevSameName;
		// A slot without a predecessor is the head, so ByName must move to the next slot, or lose
		// the key when the chain runs empty.
		if (Slot.PrevSameName != INDEX_NONE)
			R.Slots[static_cast<size_t>(Slot.PrevSameName)].NextSameName = Slot.NextSameName;
		else if (Slot.NextSameName != INDEX_NONE)
			R.ByName[Slot.NameKey] = Slot.NextSameName;
		else
			R.ByName.erase(Slot.NameKey);
		Slot.PrevSameName = Slot.NextSameName = INDEX_NONE;
		Slot.NameKey = 0;
	}

	// Outer and name must be set before this call, since both indexes are built from them here.
	void Register(UObject* Object)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		int32 Index;
		if (!R.FreeSlots.empty())
		{
			Index = R.FreeSlots.back();
			R.FreeSlots.pop_back();
		}
		else
		{
			Index = static_cast<int32>(R.Slots.size());
			R.Slots.emplace_back();
		}
		// A reused slot also gets a new serial, which is what invalidates weak pointers to its
		// former object.
		R.Slots[static_cast<size_t>(Index)] = FSlot{Object, R.NextSerial++};
		FObjectSystemAccess::SetIndex(Object, Index);
		++R.NumLive;
		AddNameEntries(R, Object, Index);
	}

	void Unregister(UObject* Object)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		const int32 Index = FObjectSystemAccess::GetIndex(Object);
		// Checking the occupant as well as the range makes a second call, or a call for an object
		// that was not registered, do nothing.
		if (Index < 0 || Index >= static_cast<int32>(R.Slots.size()) || R.Slots[static_cast<size_t>(Index)].Object != Object) return;
		// Must come before the slot is reset, because the chain links are stored in the slot.
		RemoveNameEntries(R, Object, Index, Object->GetOuter(), Object->GetFName());
		R.Slots[static_cast<size_t>(Index)] = FSlot{};
		R.FreeSlots.push_back(Index);
		FObjectSystemAccess::SetIndex(Object, INDEX_NONE);
		--R.NumLive;
	}

	// Call it once the object already carries its new outer and name. Slot and serial stay the
	// same, so weak pointers survive the rename.
	void Rehash(UObject* Object, UObject* OldOuter, FName OldName)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		const int32 Index = FObjectSystemAccess::GetIndex(Object);
		if (Index < 0 || Index >= static_cast<int32>(R.Slots.size()) || R.Slots[static_cast<size_t>(Index)].Object != Object) return;
		RemoveNameEntries(R, Object, Index, OldOuter, OldName);
		AddNameEntries(R, Object, Index);
	}

	int32 GetSerialNumber(int32 Index)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		return Index >= 0 && Index < static_cast<int32>(R.Slots.size()) ? R.Slots[static_cast<size_t>(Index)].SerialNumber : 0;
	}

	UObject* GetObjectAt(int32 Index)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		return Index >= 0 && Index < static_cast<int32>(R.Slots.size()) ? R.Slots[static_cast<size_t>(Index)].Object : nullptr;
	}

	// The result is a copy in slot order that can be walked without the lock, but it does not keep
	// the objects alive.
	TArray<UObject*> AllObjects()
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		TArray<UObject*> Result;
		Result.Reserve(R.NumLive);
		for (const FSlot& S : R.Slots)
			if (S.Object) Result.Add(S.Object);
		return Result;
	}

	UObject* FindByOuterAndName(const UObject* Outer, FName Name)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		auto It = R.ByOuterAndName.find(FNameKey{Outer, Name.GetComparisonIndex(), Name.GetNumber()});
		return It != R.ByOuterAndName.end() ? It->second : nullptr;
	}

	// The cost follows the number of objects sharing the name, not the size of the table.
	TArray<UObject*> FindAllByName(FName Name)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		TArray<UObject*> Result;
		auto It = R.ByName.find(NameOnlyKey(Name));
		for (int32 Index = It != R.ByName.end() ? It->second : INDEX_NONE; Index != INDEX_NONE; Index = R.Slots[static_cast<size_t>(Index)].NextSameName)
		{
			Result.Add(R.Slots[static_cast<size_t>(Index)].Object);
			++R.NameIndexProbes;
		}
		// Oldest first, so lookups are stable.
		Result.Sort([](const UObject& A, const UObject& B) { return A.GetUniqueID() < B.GetUniqueID(); });
		return Result;
	}

	void SetMetaClassOf(UObject* Object, EMeta Kind)
	{
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		if (UClass* Meta = R.Meta[static_cast<int>(Kind)])
			FObjectSystemAccess::SetClass(Object, Meta);
		else
			R.AwaitingMeta.emplace_back(Object, Kind);
	}

	void OnMetaClassCreated(const TCHAR* CppName, UClass* Class)
	{
		static const std::pair<const TCHAR*, EMeta> Kinds[] = {
			{TEXT("UClass"), EMeta::Class},
			{TEXT("UScriptStruct"), EMeta::ScriptStruct},
			{TEXT("UEnum"), EMeta::Enum},
			{TEXT("UFunction"), EMeta::Function},
			{TEXT("UDelegateFunction"), EMeta::DelegateFunction},
			{TEXT("UPackage"), EMeta::Package},
		};
		FObjectRegistry& R = Registry();
		std::lock_guard Lock(R.Mutex);
		for (const auto& Entry : Kinds)
		{
			const EMeta Kind = Entry.second;
			if (FCString::Strcmp(Entry.first, CppName) != 0) continue;
			R.Meta[static_cast<int>(Kind)] = Class;
			// The predicate also assigns the class, so waiting objects are updated and removed in
			// one pass; entries of other kinds stay queued.
			std::erase_if(R.AwaitingMeta, [&](const std::pair<UObject*, EMeta>& Waiting) {
				if (Waiting.second != Kind) return false;
				FObjectSystemAccess::SetClass(Waiting.first, Class);
				return true;
			});
		}
	}
}

// --- Weak pointers -----------------------------------------------------------

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object && Object->GetUniqueID() != INDEX_NONE)
	{
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = QLX::ObjectSystem::GetSerialNumber(ObjectIndex);
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	if (ObjectIndex == INDEX_NONE) return nullptr;
	FObjectRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	if (ObjectIndex < 0 || ObjectIndex >= static_cast<int32>(R.Slots.size())) return nullptr;
	const FSlot& Slot = R.Slots[static_cast<size_t>(ObjectIndex)];
	// If slot 4 held serial 10 and now holds serial 25, a pointer storing (4, 10) gives null
	// instead of the new object.
	if (!Slot.Object || Slot.SerialNumber != ObjectSerialNumber) return nullptr;
	if (!bEvenIfPendingKill && Slot.Object->IsPendingKillOrUnreachable()) return nullptr;
	return Slot.Object;
}

FDelegateWeakRef MakeDelegateWeakRef(const UObject* Object)
{
	FDelegateWeakRef Ref;
	if (!Object || Object->GetUniqueID() == INDEX_NONE) return Ref;
	const FWeakObjectPtr Weak(Object);
	Ref.Object = Object;
	// Index in the high 32 bits, serial in the low 32: index 3 and serial 9 give
	// 0x0000000300000009. IsAliveFn rebuilds the weak pointer from this alone and ignores the raw
	// pointer it is passed.
	Ref.Context = (static_cast<uint64>(static_cast<uint32>(Weak.ObjectIndex)) << 32) | static_cast<uint32>(Weak.ObjectSerialNumber);
	Ref.IsAliveFn = [](const void*, uint64 Context) {
		FWeakObjectPtr Check;
		Check.ObjectIndex = static_cast<int32>(Context >> 32);
		Check.ObjectSerialNumber = static_cast<int32>(Context & 0xffffffffu);
		return Check.Get() != nullptr;
	};
	return Ref;
}

// --- Native referencers ------------------------------------------------------

FGCObject::FGCObject()
{
	FObjectRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	R.GCObjects.Add(this);
}

// The copy has its own address, so it must register itself rather than rely on the source's entry.
FGCObject::FGCObject(const FGCObject&) : FGCObject() {}

FGCObject::~FGCObject()
{
	FObjectRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	R.GCObjects.Remove(this);
}

// --- Garbage collection --------------------------------------------------------

namespace
{
	// RF_Unreachable doubles as the not-yet-visited mark. Clearing it on the first visit means an
	// object is pushed once, so reference cycles end.
	class FMarkCollector final : public FReferenceCollector
	{
	public:
		std::vector<UObject*> Stack;
		void AddReferencedObject(UObject*& Object, const UObject*) override
		{
			if (!Object) return;
			if (Object->IsPendingKill() && !Object->IsRooted())
			{
				Object = nullptr;  // references to destroyed objects are cleared
				return;
			}
			if (Object->HasAnyFlags(RF_Unreachable))
			{
				Object->ClearFlags(RF_Unreachable);
				Stack.push_back(Object);
			}
		}
	};

	// Rooting outranks pending kill, and pending kill outranks KeepFlags.
	bool IsAlwaysKept(const UObject* Object, EObjectFlags KeepFlags)
	{
		if (Object->IsRooted()) return true;
		if (Object->IsPendingKill()) return false;
		return KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags);
	}
}

void CollectGarbage(EObjectFlags KeepFlags, bool /*bPerformFullPurge*/)
{
	FObjectRegistry& R = Registry();
	// A collection started from within a collection, for example by a destroy callback, returns at
	// once.
	if (R.bCollecting) return;
	R.bCollecting = true;
	// Comes before the snapshot, so objects registered by it take part in this pass.
	QLX::ObjectSystem::RunPendingRegistrations();

	TArray<UObject*> Objects = QLX::ObjectSystem::AllObjects();
	FMarkCollector Collector;
	for (UObject* O : Objects) O->SetFlags(RF_Unreachable);
	for (UObject* O : Objects)
	{
		if (IsAlwaysKept(O, KeepFlags))
		{
			O->ClearFlags(RF_Unreachable);
			Collector.Stack.push_back(O);
		}
	}
	TArray<FGCObject*> Referencers;
	{
		std::lock_guard Lock(R.Mutex);
		Referencers = R.GCObjects;
	}
	for (FGCObject* Referencer : Referencers) Referencer->AddReferencedObjects(Collector);

	while (!Collector.Stack.empty())
	{
		UObject* O = Collector.Stack.back();
		Collector.Stack.pop_back();
		UObject* Outer = O->GetOuter();
		// The outer is kept by a direct flag test, not through AddReferencedObject, so even a
		// pending-kill outer stays while something inside it is reachable.
		if (Outer && Outer->HasAnyFlags(RF_Unreachable))
		{
			Outer->ClearFlags(RF_Unreachable);
			Collector.Stack.push_back(Outer);
		}
		if (UClass* Class = O->GetClass())
		{
			// A local copy is passed, so if the collector clears the reference the object's own
			// class pointer is unchanged.
			UObject* ClassObject = Class;
			Collector.AddReferencedObject(ClassObject, O);
			Class->CollectReferences(O, Collector);
		}
		O->AddReferencedObjects(Collector);
	}

	TArray<UObject*> Garbage;
	for (UObject* O : Objects)
		if (O->HasAnyFlags(RF_Unreachable)) Garbage.Add(O);
	// Each stage finishes for all garbage before the next begins, so objects that refer to each
	// other still exist while they are being torn down. The flags skip stages an object has
	// already been through.
	for (UObject* O : Garbage)
		if (!O->HasAnyFlags(RF_BeginDestroyed)) O->BeginDestroy();
	for (UObject* O : Garbage)
		if (!O->HasAnyFlags(RF_FinishDestroyed)) O->FinishDestroy();
	for (UObject* O : Garbage)
	{
		// Keeps the class from holding a pointer to a deleted default object. The class may be
		// garbage too, but nothing has been deleted yet.
		if (UClass* Class = O->GetClass(); Class && Class->GetDefaultObjectIfExists() == O) FObjectSystemAccess::ClassDefaultObject(Class) = nullptr;
		QLX::ObjectSystem::Unregister(O);
	}
	for (UObject* O : Garbage) delete O;
	if (Garbage.Num() > 0) UE_LOG(LogGarbage, Verbose, TEXT("Collected %d objects"), Garbage.Num());
	R.bCollecting = false;
}

bool IsGarbageCollecting() { return Registry().bCollecting; }

uint64 GetNumObjectNameIndexProbes()
{
	FObjectRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	return R.NameIndexProbes;
}

int32 GetNumLiveObjects()
{
	FObjectRegistry& R = Registry();
	std::lock_guard Lock(R.Mutex);
	return R.NumLive;
}
