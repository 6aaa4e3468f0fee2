// Tagged property streams: the bytes are described in docs/tagged-properties.md.

#include "ObjectSystem.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <shared_mutex>
#include <unordered_map>

namespace
{
	// Kind of a tagged value; the numbers are part of the format.
	enum class ETagKind : uint8
	{
		None = 0,
		Bool = 1,
		Int8 = 2,
		Int16 = 3,
		Int = 4,
		Int64 = 5,
		Byte = 6,
		UInt16 = 7,
		UInt32 = 8,
		UInt64 = 9,
		Float = 10,
		Double = 11,
		Enum = 12,
		Str = 13,
		Name = 14,
		Text = 15,
		Object = 16,
		Class = 17,
		WeakObject = 18,
		SoftObject = 19,
		SoftClass = 20,
		Interface = 21,
		Struct = 22,
		Array = 23,
		Set = 24,
		Map = 25,
		Delegate = 26,
		MulticastDelegate = 27,
	};

	// Nesting of structs and containers deeper than this is refused.
	constexpr int32 MaxDepth = 128;

	// How one property (or container element) is written and read.
	struct FTagPlan
	{
		const FProperty* Property = nullptr;
		ETagKind Kind = ETagKind::None;
		FName TypeName;					  // struct or enum name
		const UScriptStruct* Struct = nullptr;
		std::unique_ptr<FTagPlan> Inner;  // elements of arrays and sets, keys of maps
		std::unique_ptr<FTagPlan> Value;  // values of maps
		int32 MinBytes = 1;				  // least bytes one value of this kind takes
		int32 FixedSize = 0;			  // numbers, bools and enums: the bytes of a value
		// Members of a struct: the tag written before the value (name, kind,
		// size, array index 0, type name, inner kinds) as an archive that
		// writes names as strings writes it; [1] with names forced to UTF-16.
		std::string Tag[2];
		// Length of the name at the front of each tag. The header starts there, so the size field
		// is at this offset plus 1 and the array index at plus 5.
		int32 TagNameBytes[2] = {0, 0};
	};

	struct FStructPlan
	{
		// Property count when the plan was made. A different count on the struct marks the plan as
		// outdated.
		int32 NumProperties = 0;
		TArray<std::unique_ptr<FTagPlan>> Properties;
		TArray<FName> Names; // of Properties, side by side for the lookup
	};

	bool HasTypeName(ETagKind Kind) { return Kind == ETagKind::Struct || Kind == ETagKind::Enum; }

	// Works out once how a property is stored, so saving and loading need not inspect it each
	// time. Containers get nested plans for their elements. A kind left at None has no stored form
	// and is passed over by both directions.
	std::unique_ptr<FTagPlan> MakePlan(const FProperty* P)
	{
		auto Plan = std::make_unique<FTagPlan>();
		Plan->Property = P;
		auto Numeric = [&](ETagKind Kind) {
			Plan->Kind = Kind;
			Plan->MinBytes = P->GetElementSize();
			Plan->FixedSize = P->GetElementSize();
		};
		switch (P->GetKind())
		{
		case EPropertyKind::Bool: Numeric(ETagKind::Bool); break;
		case EPropertyKind::Int8: Numeric(ETagKind::Int8); break;
		case EPropertyKind::Int16: Numeric(ETagKind::Int16); break;
		case EPropertyKind::Int: Numeric(ETagKind::Int); break;
		case EPropertyKind::Int64: Numeric(ETagKind::Int64); break;
		case EPropertyKind::UInt16: Numeric(ETagKind::UInt16); break;
		case EPropertyKind::UInt32: Numeric(ETagKind::UInt32); break;
		case EPropertyKind::UInt64: Numeric(ETagKind::UInt64); break;
		case EPropertyKind::Float: Numeric(ETagKind::Float); break;
		case EPropertyKind::Double: Numeric(ETagKind::Double); break;
		case EPropertyKind::Byte:
		{
			const UEnum* Enum = static_cast<const FByteProperty*>(P)->Enum;
			// A byte property with an enum is tagged as an enum, so its type name is checked on
			// load as well.
			Numeric(Enum ? ETagKind::Enum : ETagKind::Byte);
			if (Enum) Plan->TypeName = Enum->GetFName();
			break;
		}
		case EPropertyKind::Enum:
		{
			const UEnum* Enum = static_cast<const FEnumProperty*>(P)->GetEnum();
			Numeric(ETagKind::Enum);
			Plan->TypeName = Enum ? Enum->GetFName() : FName();
			break;
		}
		// Four bytes is the least such a value takes; loading uses it to judge whether an element
		// count can be true.
		case EPropertyKind::Str: Plan->Kind = ETagKind::Str, Plan->MinBytes = 4; break;
		case EPropertyKind::Name: Plan->Kind = ETagKind::Name; break;
		case EPropertyKind::Text: Plan->Kind = ETagKind::Text, Plan->MinBytes = 4; break;
		case EPropertyKind::Object: Plan->Kind = ETagKind::Object; break;
		case EPropertyKind::Class: Plan->Kind = ETagKind::Class; break;
		case EPropertyKind::WeakObject: Plan->Kind = ETagKind::WeakObject; break;
		case EPropertyKind::SoftObject: Plan->Kind = ETagKind::SoftObject, Plan->MinBytes = 4; break;
		case EPropertyKind::SoftClass: Plan->Kind = ETagKind::SoftClass, Plan->MinBytes = 4; break;
		case EPropertyKind::Interface: Plan->Kind = ETagKind::Interface; break;
		case EPropertyKind::Struct:
		{
			const UScriptStruct* Struct = static_cast<const FStructProperty*>(P)->Struct;
			Plan->Kind = ETagKind::Struct;
			// Only the struct is noted here, and its own plan is looked up when a value is
			// reached. A struct that holds an array of itself therefore does not recurse without
			// end.
			Plan->Struct = Struct;
			Plan->TypeName = Struct ? Struct->GetFName() : FName();
			break;
		}
		case EPropertyKind::Array:
			Plan->Kind = ETagKind::Array, Plan->MinBytes = 4;
			Plan->Inner = MakePlan(static_cast<const FArrayProperty*>(P)->Inner);
			break;
		case EPropertyKind::Set:
			Plan->Kind = ETagKind::Set, Plan->MinBytes = 4;
			Plan->Inner = MakePlan(static_cast<const FSetProperty*>(P)->ElementProp);
			break;
		case EPropertyKind::Map:
			Plan->Kind = ETagKind::Map, Plan->MinBytes = 4;
			Plan->Inner = MakePlan(static_cast<const FMapProperty*>(P)->KeyProp);
			Plan->Value = MakePlan(static_cast<const FMapProperty*>(P)->ValueProp);
			break;
		case EPropertyKind::Delegate: Plan->Kind = ETagKind::Delegate; break;
		case EPropertyKind::MulticastDelegate: Plan->Kind = ETagKind::MulticastDelegate, Plan->MinBytes = 4; break;
		}
		// A container of a kind without a form has no form either.
		if ((Plan->Inner && Plan->Inner->Kind == ETagKind::None) || (Plan->Value && Plan->Value->Kind == ETagKind::None)) Plan->Kind = ETagKind::None;
		// Without a struct there are no members to walk, so the property is treated as having no
		// form.
		if (Plan->Kind == ETagKind::Struct && !Plan->Struct) Plan->Kind = ETagKind::None;
		// A count check needs at least one byte per element to set a bound.
		if (Plan->MinBytes < 1) Plan->MinBytes = 1;
		// Fixed values pass through 8-byte buffers. Any other size falls back to the general path,
		// which patches the size in afterwards.
		if (Plan->FixedSize < 0 || Plan->FixedSize > 8) Plan->FixedSize = 0;
		return Plan;
	}

	// Plans live as long as the process, as the reflection they describe does.
	struct FPlanCache
	{
		std::shared_mutex Mutex;
		std::unordered_map<const UStruct*, std::unique_ptr<FStructPlan>> Plans;
	};

	FPlanCache& PlanCache()
	{
		// Allocated once and never destroyed, so plans handed out stay valid even during shutdown.
		static FPlanCache* Cache = new FPlanCache();
		return *Cache;
	}

	const FStructPlan& PlanOfSlow(const UStruct* Struct);
	void PrepareTag(FTagPlan& Plan, const FName& PropertyName);

	// Plans are never freed, so a thread may remember the ones it used last.
	const FStructPlan& PlanOf(const UStruct* Struct)
	{
		struct FRecent
		{
			const UStruct* Struct;
			const FStructPlan* Plan;
		};
		thread_local FRecent Recent[16] = {};
		// The low four address bits are dropped because alignment leaves them mostly equal; the
		// rest picks one of 16 slots. Structs that share a slot merely evict each other.
		FRecent& Slot = Recent[(reinterpret_cast<uintptr_t>(Struct) >> 4) % 16];
		// The count is compared on every hit, so a struct that gained properties gets a new plan.
		if (Slot.Struct == Struct && Slot.Plan->NumProperties == Struct->GetProperties().Num()) return *Slot.Plan;
		const FStructPlan& Plan = PlanOfSlow(Struct);
		Slot = {Struct, &Plan};
		return Plan;
	}

	// Looks the plan up under a shared lock and, on a miss, builds a new one with no lock held.
	// The exclusive lock is taken only to publish it, so threads may build the same plan at once,
	// and the first one stored is kept.
	const FStructPlan& PlanOfSlow(const UStruct* Struct)
	{
		const TArray<FProperty*>& Props = Struct->GetProperties();
		FPlanCache& Cache = PlanCache();
		{
			std::shared_lock Lock(Cache.Mutex);
			auto It = Cache.Plans.find(Struct);
			if (It != Cache.Plans.end() && It->second->NumProperties == Props.Num()) return *It->second;
		}
		auto Plan = std::make_unique<FStructPlan>();
		Plan->NumProperties = Props.Num();
		for (const FProperty* P : Props)
		{
			Plan->Properties.Add(MakePlan(P));
			// Properties without a form still get an entry, which keeps Properties and Names at
			// matching indices.
			if (Plan->Properties.Last()->Kind != ETagKind::None) PrepareTag(*Plan->Properties.Last(), P->GetFName());
			Plan->Names.Add(P->GetFName());
		}
		std::unique_lock Lock(Cache.Mutex);
		std::unique_ptr<FStructPlan>& Slot = Cache.Plans[Struct];
		// A plan another thread made meanwhile is as good; an outdated one stays
		// alive (callers may still use it) and is replaced.
		if (!Slot || Slot->NumProperties != Plan->NumProperties)
		{
			// The exclusive lock also guards this list. Other threads may still hold references
			// to, or remember, the plans moved here.
			static TArray<std::unique_ptr<FStructPlan>>* Retired = new TArray<std::unique_ptr<FStructPlan>>();
			if (Slot) Retired->Add(MoveTemp(Slot));
			Slot = MoveTemp(Plan);
		}
		return *Slot;
	}

	// Struct elements of containers are written against a default-constructed value.
	void MakeElementDefault(std::optional<FScratchValue>& Out, const FTagPlan& Plan)
	{
		// Other kinds leave Out empty, so their elements are written without a default to compare
		// with.
		if (Plan.Kind == ETagKind::Struct) Out.emplace(Plan.Property);
	}
	const void* GetOrNull(const std::optional<FScratchValue>& Value) { return Value ? Value->Get() : nullptr; }

	// Skips Size bytes of a value this reader does not take.
	void SkipBytes(FArchive& Ar, int64 Start, int32 Size)
	{
		// Seeking needs both a known position and a known total size. Other archives read the
		// bytes and drop them, up to 1024 at a time.
		if (Start != INDEX_NONE && Ar.TotalSize() != INDEX_NONE)
		{
			Ar.Seek(Start + Size);
			return;
		}
		uint8 Sink[1024];
		for (int32 Done = 0; Done < Size && !Ar.IsError();)
		{
			const int32 Step = Size - Done < static_cast<int32>(sizeof(Sink)) ? Size - Done : static_cast<int32>(sizeof(Sink));
			Ar.Serialize(Sink, Step);
			Done += Step;
		}
	}

	// Numbers, bools and enums are their little-endian bytes (a bool one byte, 0 or 1).
	void PutFixed(const FTagPlan& Plan, const void* Value, uint8* Out)
	{
		// Converting through bool gives exactly 0 or 1, and GetFixed accepts any nonzero byte as
		// true.
		if (Plan.Kind == ETagKind::Bool)
			Out[0] = *static_cast<const bool*>(Value) ? 1 : 0;
		else
			std::memcpy(Out, Value, static_cast<size_t>(Plan.FixedSize));
	}

	void GetFixed(const FTagPlan& Plan, const uint8* In, void* Value)
	{
		if (Plan.Kind == ETagKind::Bool)
			*static_cast<bool*>(Value) = In[0] != 0;
		else
			std::memcpy(Value, In, static_cast<size_t>(Plan.FixedSize));
	}

	constexpr int32 HeaderBytes = 9; // kind, size, array index

	void PutHeader(uint8* Out, ETagKind Kind, int32 Size, int32 ArrayIndex)
	{
		// Byte 0 is the kind, bytes 1 to 4 the size and bytes 5 to 8 the array index. The copies
		// avoid unaligned writes.
		Out[0] = static_cast<uint8>(Kind);
		std::memcpy(Out + 1, &Size, 4);
		std::memcpy(Out + 5, &ArrayIndex, 4);
	}

	// Collects what an archive writes.
	class FTagCapture final : public FArchive
	{
	public:
		FTagCapture(std::string& InOut, bool bForceUnicode) : Out(InOut)
		{
			// The capture must count as saving, or the name operators would try to read from it.
			// It appends only and offers no position to seek to.
			SetIsSaving(true);
			SetForceUnicode(bForceUnicode);
		}
		void Serialize(void* Data, int64 Num) override { Out.append(static_cast<const char*>(Data), static_cast<size_t>(Num)); }

	private:
		std::string& Out;
	};

	// Writes the tag through the archive's own name operator, once for each string form, so the
	// bytes match those SaveStruct writes piece by piece. Both places must keep the same field
	// order.
	void PrepareTag(FTagPlan& Plan, const FName& PropertyName)
	{
		for (int32 Unicode = 0; Unicode < 2; ++Unicode)
		{
			std::string& Tag = Plan.Tag[Unicode];
			FTagCapture Capture(Tag, Unicode != 0);
			FName Name = PropertyName;
			Capture << Name;
			Plan.TagNameBytes[Unicode] = static_cast<int32>(Tag.size());
			uint8 Header[HeaderBytes];
			// For values without a fixed size this puts 0 in the size field, which SaveSizedValue
			// overwrites later.
			PutHeader(Header, Plan.Kind, Plan.FixedSize, 0);
			Capture.Serialize(Header, HeaderBytes);
			if (HasTypeName(Plan.Kind))
			{
				FName TypeName = Plan.TypeName;
				Capture << TypeName;
			}
			if (Plan.Inner)
			{
				uint8 Kinds[2] = {static_cast<uint8>(Plan.Inner->Kind), static_cast<uint8>(Plan.Value ? Plan.Value->Kind : ETagKind::None)};
				// Maps record the kinds of key and value; arrays and sets record one kind.
				Capture.Serialize(Kinds, Plan.Value ? 2 : 1);
			}
		}
	}

	// Owner and OwnerDefaults: the object whose own properties these are, and its archetype.
	void SaveStruct(FArchive& Ar, const UStruct* Struct, const void* Data, const UStruct* DefaultsStruct, const void* Defaults, int32 Depth,
					const UObject* Owner = nullptr, const UObject* OwnerDefaults = nullptr);
	void LoadStruct(FArchive& Ar, const UStruct* Struct, void* Data, int32 Depth);

	// Writes the value alone, without a tag. Structs go back to SaveStruct and containers recurse
	// for each element, while the remaining kinds use the property's own serializer. Default
	// matters only for structs, whose unchanged members are left out.
	void SaveValue(FArchive& Ar, const FTagPlan& Plan, const void* Value, const void* Default, int32 Depth)
	{
		// Both struct and element steps add one: members of a struct inside a top-level array are
		// at depth 2, 0 for the array, 1 for the element and 2 for its struct.
		if (Depth > MaxDepth)
		{
			Ar.SetError();
			return;
		}
		switch (Plan.Kind)
		{
		case ETagKind::Struct:
			SaveStruct(Ar, Plan.Struct, Value, Default ? Plan.Struct : nullptr, Default, Depth + 1);
			break;
		case ETagKind::Array:
		{
			const FArrayProperty* ArrayProp = static_cast<const FArrayProperty*>(Plan.Property);
			FScriptArrayHelper Helper(ArrayProp, Value);
			int32 Count = Helper.Num();
			Ar << Count;
			// Bools are written one by one, so each goes through the property's own serializer.
			if (Count > 0 && Plan.Inner->FixedSize > 0 && Plan.Inner->Kind != ETagKind::Bool)
			{
				// Numbers lie in the array as they are written.
				Ar.Serialize(Helper.GetRawPtr(0), static_cast<int64>(Count) * Plan.Inner->FixedSize);
				break;
			}
			std::optional<FScratchValue> ElementDefault;
			MakeElementDefault(ElementDefault, *Plan.Inner);
			// Elements of one container share one default, since it is only compared against.
			for (int32 i = 0; i < Count && !Ar.IsError(); ++i) SaveValue(Ar, *Plan.Inner, Helper.GetRawPtr(i), GetOrNull(ElementDefault), Depth + 1);
			break;
		}
		case ETagKind::Set:
		{
			FScriptSetHelper Helper(static_cast<const FSetProperty*>(Plan.Property), Value);
			int32 Count = Helper.Num();
			Ar << Count;
			std::optional<FScratchValue> ElementDefault;
			MakeElementDefault(ElementDefault, *Plan.Inner);
			for (int32 i = 0; i < Count && !Ar.IsError(); ++i) SaveValue(Ar, *Plan.Inner, Helper.GetElementPtr(i), GetOrNull(ElementDefault), Depth + 1);
			break;
		}
		case ETagKind::Map:
		{
			FScriptMapHelper Helper(static_cast<const FMapProperty*>(Plan.Property), Value);
			int32 Count = Helper.Num();
			Ar << Count;
			std::optional<FScratchValue> KeyDefault;
			std::optional<FScratchValue> ValueDefault;
			MakeElementDefault(KeyDefault, *Plan.Inner);
			MakeElementDefault(ValueDefault, *Plan.Value);
			for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
			{
				SaveValue(Ar, *Plan.Inner, Helper.GetKeyPtr(i), GetOrNull(KeyDefault), Depth + 1);
				SaveValue(Ar, *Plan.Value, Helper.GetValuePtr(i), GetOrNull(ValueDefault), Depth + 1);
			}
			break;
		}
		default:
			Plan.Property->SerializeItem(Ar, const_cast<void*>(Value));
			break;
		}
	}

	// Reads one value into Value, which holds an initialised value of the kind.
	void LoadValue(FArchive& Ar, const FTagPlan& Plan, void* Value, int32 Depth)
	{
		if (Depth > MaxDepth)
		{
			Ar.SetError();
			return;
		}
		switch (Plan.Kind)
		{
		case ETagKind::Struct:
			LoadStruct(Ar, Plan.Struct, Value, Depth + 1);
			break;
		case ETagKind::Array:
		{
			FScriptArrayHelper Helper(static_cast<const FArrayProperty*>(Plan.Property), Value);
			int32 Count = 0;
			Ar << Count;
			Helper.EmptyValues();
			// The old elements are already gone here, but LoadStruct passes a scratch value, so a
			// refused count leaves the real property untouched.
			if (Ar.IsError() || !Ar.CheckCount(Count, Plan.Inner->MinBytes)) return;
			// Block reading needs an archive that knows its remaining bytes. For 1000 four-byte
			// ints the count check covers 4000 bytes before memory is resized.
			if (Count > 0 && Plan.Inner->FixedSize > 0 && Plan.Inner->Kind != ETagKind::Bool && Ar.Remaining() != INDEX_NONE)
			{
				// The count was checked against the bytes that remain: they are all there.
				Helper.Resize(Count);
				Ar.Serialize(Helper.GetRawPtr(0), static_cast<int64>(Count) * Plan.Inner->FixedSize);
				if (Ar.IsError()) Helper.EmptyValues();
				return;
			}
			// Elements are added as they arrive, never all at once from the count.
			for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
			{
				const int32 Index = Helper.AddValue();
				LoadValue(Ar, *Plan.Inner, Helper.GetRawPtr(Index), Depth + 1);
			}
			break;
		}
		case ETagKind::Set:
		{
			FScriptSetHelper Helper(static_cast<const FSetProperty*>(Plan.Property), Value);
			int32 Count = 0;
			Ar << Count;
			Helper.EmptyElements();
			if (Ar.IsError() || !Ar.CheckCount(Count, Plan.Inner->MinBytes)) return;
			// Elements are read in full outside the set and then added, because their place
			// depends on their content.
			FScratchValue Element(Plan.Inner->Property);
			for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
			{
				// Without the reset, a struct element would inherit members from the element
				// before it, as members equal to the default are not in the stream.
				if (i > 0) Element.Reset();
				LoadValue(Ar, *Plan.Inner, Element.Get(), Depth + 1);
				if (!Ar.IsError()) Helper.AddElement(Element.Get());
			}
			break;
		}
		case ETagKind::Map:
		{
			const FMapProperty* MapProp = static_cast<const FMapProperty*>(Plan.Property);
			FScriptMapHelper Helper(MapProp, Value);
			int32 Count = 0;
			Ar << Count;
			Helper.EmptyValues();
			// Each pair needs room for a key and a value, so the two minimums are added, in 64
			// bits to rule out overflow.
			if (Ar.IsError() || !Ar.CheckCount(Count, static_cast<int64>(Plan.Inner->MinBytes) + Plan.Value->MinBytes)) return;
			FScratchValue Pair(FScratchValue::PairOf, MapProp);
			for (int32 i = 0; i < Count && !Ar.IsError(); ++i)
			{
				if (i > 0) Pair.Reset();
				LoadValue(Ar, *Plan.Inner, Pair.GetKey(), Depth + 1);
				if (!Ar.IsError()) LoadValue(Ar, *Plan.Value, Pair.GetValue(), Depth + 1);
				// A pair goes in only after both halves arrived, so an error never leaves a key
				// with a half-read value.
				if (!Ar.IsError()) Helper.AddPair(Pair.GetKey(), Pair.GetValue());
			}
			break;
		}
		default:
			Plan.Property->SerializeItem(Ar, Value);
			break;
		}
	}

	// An object's own subobject stands where its archetype's subobject of that name and class does.
	bool IsOwnSubobject(const UObject* Value, const UObject* Default, const UObject* Owner, const UObject* OwnerDefaults)
	{
		return Value && Default && Owner && Value->GetOuter() == Owner && Default->GetOuter() == OwnerDefaults && Value->GetFName() == Default->GetFName() &&
			   Value->GetClass() == Default->GetClass();
	}

	// A value whose size is patched in at SizeAt once it is written.
	bool SaveSizedValue(FArchive& Ar, const FTagPlan& Plan, const void* Value, const void* Default, int32 Depth, int64 SizeAt)
	{
		// The size covers the value alone, not its tag. With a value from 40 to 140, 100 is
		// written at SizeAt and the position returns to 140, so later writes follow the value.
		const int64 Start = Ar.Tell();
		SaveValue(Ar, Plan, Value, Default, Depth);
		const int64 End = Ar.Tell();
		// The size field is a signed 32-bit number, so a longer value cannot be recorded.
		if (End - Start > MAX_int32)
		{
			Ar.SetError();
			return false;
		}
		int32 Size = static_cast<int32>(End - Start);
		Ar.Seek(SizeAt);
		Ar << Size;
		Ar.Seek(End);
		return true;
	}

	// Writes a tag and a value for each property that differs from its default, then an empty name
	// as the end mark. Tags are copied from the plan when the archive writes names as strings, and
	// are built field by field otherwise.
	void SaveStruct(FArchive& Ar, const UStruct* Struct, const void* Data, const UStruct* DefaultsStruct, const void* Defaults, int32 Depth,
					const UObject* Owner, const UObject* OwnerDefaults)
	{
		if (Depth > MaxDepth || Ar.Tell() == INDEX_NONE)
		{
			// Sizes are patched in after each value, which needs a position.
			Ar.SetError();
			return;
		}
		// Without defaults, or when the archive asks for no delta, every serializable property is
		// written.
		const bool bDelta = Defaults && !Ar.IsNoDelta();
		bool bUnicodeNames = false;
		const bool bPreparedTags = Ar.WritesNamesAsStrings(bUnicodeNames);
		uint8 Piece[256];
		for (const std::unique_ptr<FTagPlan>& PlanPtr : PlanOf(Struct).Properties)
		{
			const FTagPlan& Plan = *PlanPtr;
			const FProperty* P = Plan.Property;
			if (Plan.Kind == ETagKind::None || !P->ShouldSerializeValue(Ar)) continue;
			// Defaults may belong to another class of the chain. A property is compared only if
			// that class has it too; otherwise its offset would point outside the default data.
			const bool bHasDefault = bDelta && DefaultsStruct && P->GetOwnerStruct() && DefaultsStruct->IsChildOf(P->GetOwnerStruct());
			// Each slot of a fixed-size array has its own tag and is compared on its own, so only
			// changed slots are written.
			for (int32 Index = 0; Index < P->ArrayDim && !Ar.IsError(); ++Index)
			{
				const void* Value = P->ContainerPtrToValuePtr(Data, Index);
				const void* Default = bHasDefault ? P->ContainerPtrToValuePtr(Defaults, Index) : nullptr;
				if (Default && P->Identical(Value, Default)) continue;
				if (Default && Plan.Kind == ETagKind::Object &&
					IsOwnSubobject(*static_cast<UObject* const*>(Value), *static_cast<UObject* const*>(Default), Owner, OwnerDefaults))
					continue;

				if (bPreparedTags)
				{
					// The prepared tag, its array index set, and a fixed-size value after it: one write.
					const std::string& Tag = Plan.Tag[bUnicodeNames];
					const int32 TagBytes = static_cast<int32>(Tag.size());
					const int32 NameBytes = Plan.TagNameBytes[bUnicodeNames];
					// Eight spare bytes leave room for the largest fixed value. Longer tags, such
					// as those with very long names, take the general path below.
					if (TagBytes + 8 <= static_cast<int32>(sizeof(Piece)))
					{
						std::memcpy(Piece, Tag.data(), static_cast<size_t>(TagBytes));
						// The prepared tag already holds index 0, so only later slots need the
						// patch.
						if (Index != 0) std::memcpy(Piece + NameBytes + 5, &Index, 4);
						if (Plan.FixedSize > 0)
						{
							PutFixed(Plan, Value, Piece + TagBytes);
							Ar.Serialize(Piece, TagBytes + Plan.FixedSize);
							continue;
						}
						// Taken before the tag is written: the size field follows the name and the
						// one-byte kind.
						const int64 SizeAt = Ar.Tell() + NameBytes + 1;
						Ar.Serialize(Piece, TagBytes);
						if (!SaveSizedValue(Ar, Plan, Value, Default, Depth, SizeAt)) return;
						continue;
					}
				}

				FName Name = P->GetFName();
				Ar << Name;
				const int64 HeaderAt = Ar.Tell();
				uint8 Header[HeaderBytes];
				PutHeader(Header, Plan.Kind, Plan.FixedSize, Index);
				Ar.Serialize(Header, HeaderBytes);
				if (HasTypeName(Plan.Kind))
				{
					FName TypeName = Plan.TypeName;
					Ar << TypeName;
				}
				if (Plan.FixedSize > 0)
				{
					uint8 Fixed[8];
					PutFixed(Plan, Value, Fixed);
					Ar.Serialize(Fixed, Plan.FixedSize);
					continue;
				}
				if (Plan.Inner)
				{
					uint8 Kinds[2] = {static_cast<uint8>(Plan.Inner->Kind), static_cast<uint8>(Plan.Value ? Plan.Value->Kind : ETagKind::None)};
					Ar.Serialize(Kinds, Plan.Value ? 2 : 1);
				}
				// HeaderAt is where the kind byte lies, so the size field is one further on.
				if (!SaveSizedValue(Ar, Plan, Value, Default, Depth, HeaderAt + 1)) return;
			}
			if (Ar.IsError()) return;
		}
		// The end mark is written even when nothing differed, because LoadStruct reads tags until
		// it meets it.
		FName Terminator = NAME_None;
		Ar << Terminator;
	}

	// Decides whether a stored value may be read into the property. There is no conversion: an Int
	// tag does not match an Int64 property, and its value is skipped.
	bool TagMatches(const FTagPlan& Plan, ETagKind Kind, FName TypeName, ETagKind InnerKind, ETagKind ValueKind, int32 Size)
	{
		if (Plan.Kind != Kind) return false;
		if (HasTypeName(Kind) && Plan.TypeName != TypeName) return false;
		// Enums of the same name may have changed their width, so the stored size must match too.
		if (Kind == ETagKind::Enum && Size != Plan.Property->GetElementSize()) return false;
		if (Plan.Inner && Plan.Inner->Kind != InnerKind) return false;
		if (Plan.Value && Plan.Value->Kind != ValueKind) return false;
		return true;
	}

	// Reads tags until the empty name. Unknown or changed properties are skipped by their recorded
	// size, so data outlives changes to the struct. An error ends the read, but properties stored
	// before it keep their new values.
	void LoadStruct(FArchive& Ar, const UStruct* Struct, void* Data, int32 Depth)
	{
		if (Depth > MaxDepth)
		{
			Ar.SetError();
			return;
		}
		const FStructPlan& StructPlan = PlanOf(Struct);
		const int32 NumPlans = StructPlan.Properties.Num();
		int32 Cursor = 0;
		for (;;)
		{
			FName Name;
			Ar << Name;
			if (Ar.IsError() || Name.IsNone()) return;
			uint8 Header[HeaderBytes];
			Ar.Serialize(Header, HeaderBytes);
			int32 Size = 0;
			int32 ArrayIndex = 0;
			std::memcpy(&Size, Header + 1, 4);
			std::memcpy(&ArrayIndex, Header + 5, 4);
			const ETagKind Kind = static_cast<ETagKind>(Header[0]);
			FName TypeName;
			uint8 InnerKind = 0;
			uint8 ValueKind = 0;
			// These fields depend on the kind in the stream, not on the property, since they must
			// be consumed even if the value is skipped.
			if (HasTypeName(Kind)) Ar << TypeName;
			if (Kind == ETagKind::Array || Kind == ETagKind::Set || Kind == ETagKind::Map) Ar << InnerKind;
			if (Kind == ETagKind::Map) Ar << ValueKind;
			if (Ar.IsError()) return;
			// A negative size would move the position backwards when skipping.
			if (Size < 0)
			{
				Ar.SetError();
				return;
			}

			// Tags come in property order; look there first.
			const FTagPlan* Plan = nullptr;
			const FName* Names = StructPlan.Names.GetData();
			// Searches in a ring from just after the last match: with 5 properties and the cursor
			// at 3 it tries 3, 4, 0, 1, 2. Tags in order hit at once, and an unknown name costs
			// one full round and leaves the cursor alone.
			for (int32 Step = 0, At = Cursor; Step < NumPlans; ++Step, At = At + 1 == NumPlans ? 0 : At + 1)
			{
				if (Names[At] == Name)
				{
					Plan = StructPlan.Properties[At].get();
					Cursor = At + 1 == NumPlans ? 0 : At + 1;
					break;
				}
			}
			// The array index comes from the stream and is used to compute an address, so it has
			// to lie within the property's dimension.
			const bool bTake = Plan && Plan->Kind != ETagKind::None && Plan->Property->ShouldSerializeValue(Ar) && ArrayIndex >= 0 &&
							   ArrayIndex < Plan->Property->ArrayDim &&
							   TagMatches(*Plan, Kind, TypeName, static_cast<ETagKind>(InnerKind), static_cast<ETagKind>(ValueKind), Size);
			const FProperty* P = bTake ? Plan->Property : nullptr;
			if (bTake && Plan->FixedSize > 0 && Size == Plan->FixedSize)
			{
				// A number, bool or enum: read whole, then stored.
				uint8 Fixed[8];
				Ar.Serialize(Fixed, Size);
				if (Ar.IsError()) return;
				GetFixed(*Plan, Fixed, P->ContainerPtrToValuePtr(Data, ArrayIndex));
				continue;
			}
			const int64 Left = Ar.Remaining();
			// Checked before any skip or read, so a size beyond the end of the data fails here.
			// Archives that do not know what remains pass on.
			if (Left != INDEX_NONE && Size > Left)
			{
				Ar.SetError();
				return;
			}
			const int64 Start = Ar.Tell();
			if (!bTake)
			{
				SkipBytes(Ar, Start, Size);
				continue;
			}

			// Read into a scratch value; the property changes only when the value was read whole.
			void* Dest = P->ContainerPtrToValuePtr(Data, ArrayIndex);
			// Containers start from an empty or default value here, since their contents are
			// replaced as a whole.
			FScratchValue Temp(P);
			// Members a struct value leaves out keep what the target holds.
			if (Kind == ETagKind::Struct) P->CopyCompleteValue(Temp.Get(), Dest);
			LoadValue(Ar, *Plan, Temp.Get(), Depth);
			if (Ar.IsError()) return;
			// An archive without a position cannot make this check, and the value is then taken as
			// read.
			if (Start != INDEX_NONE && Ar.Tell() != Start + Size)
			{
				// The value did not fill its recorded size: not what this property holds.
				Ar.Seek(Start + Size);
				if (Ar.IsError()) return;
				continue;
			}
			// Swapping hands over the string that was just read without copying its characters;
			// the old one goes away with Temp.
			if (Kind == ETagKind::Str)
				static_cast<FString*>(Dest)->GetStorage().swap(static_cast<FString*>(Temp.Get())->GetStorage());
			else
				P->CopyCompleteValue(Dest, Temp.Get());
		}
	}
}

// Entry point for both directions; the archive decides which. Null data or an archive already in
// error does nothing. On loading the defaults are not used: properties absent from the stream keep
// what Data holds, so the caller must fill in the defaults first.
void UStruct::SerializeTaggedProperties(FArchive& Ar, void* Data, UStruct* DefaultsStruct, const void* Defaults) const
{
	if (!Data || Ar.IsError()) return;
	if (Ar.IsLoading())
	{
		LoadStruct(Ar, this, Data, 0);
		return;
	}
	// A class's data is an object, and its defaults an object too.
	const bool bObject = IsA(UClass::StaticClass());
	// The owner pair lets the top level recognise an object's own subobjects; for plain structs it
	// stays null.
	SaveStruct(Ar, this, Data, DefaultsStruct, Defaults, 0, bObject ? static_cast<const UObject*>(Data) : nullptr,
			   bObject ? static_cast<const UObject*>(Defaults) : nullptr);
}
