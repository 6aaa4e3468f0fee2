/*
 * Builds and caches, per class, the replicated property layout and the remote function table, and
 * handles values stored outside objects. BuildLayout collects the properties, groups plain ones
 * into runs by their offset in the object, then places complex ones behind them in the shadow.
 * InitShadow fills a shadow from an object by that plan, and DestroyShadow must end its values
 * before the memory goes. BuildFunctions numbers the net functions so that an index means the same
 * on both sides. GetRepLayout and GetRemoteFunctions build on the first request and return the
 * same object afterwards.
 */
#include "NetRepLayout.h"

#include "Net/NetPacket.h"
#include "UObject/Class.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace QLXNet
{
	ENetPropertyKind ClassifyNetProperty(const FProperty* Property)
	{
		switch (Property->GetKind())
		{
		case EPropertyKind::Bool:
		case EPropertyKind::Int8:
		case EPropertyKind::Int16:
		case EPropertyKind::Int:
		case EPropertyKind::Int64:
		case EPropertyKind::Byte:
		case EPropertyKind::UInt16:
		case EPropertyKind::UInt32:
		case EPropertyKind::UInt64:
		case EPropertyKind::Float:
		case EPropertyKind::Double:
		case EPropertyKind::Enum:
		case EPropertyKind::Name:
		case EPropertyKind::Object:
		case EPropertyKind::Class:
			return ENetPropertyKind::Plain;
		// A kind not listed goes through the property's own compare and copy, which also works for
		// values that own memory.
		default:
			return ENetPropertyKind::Complex;
		}
	}

	FValueBuffer::~FValueBuffer() { std::free(Data); }

	// Gives raw memory: the caller constructs and destroys the values in it. A second call frees
	// the old block without destroying what it held.
	void FValueBuffer::Allocate(int32 Size, int32 Align)
	{
		std::free(Data);
		const size_t A = size_t(Align < int32(sizeof(void*)) ? int32(sizeof(void*)) : Align);
		// aligned_alloc wants a size that is a multiple of the alignment. With 8-byte pointers,
		// Size 20 and Align 4 give A = 8 and S = 24.
		const size_t S = (size_t(Size > 0 ? Size : 1) + A - 1) / A * A;
		Data = static_cast<uint8*>(std::aligned_alloc(A, S));
	}

	// Like the helpers below, covers each element of a fixed-size array property; ArrayDim is the
	// element count.
	void InitValues(const FProperty* P, uint8* Value)
	{
		for (int32 i = 0; i < P->ArrayDim; ++i) P->InitializeValue(Value + i * P->GetElementSize());
	}
	void DestroyValues(const FProperty* P, uint8* Value)
	{
		for (int32 i = 0; i < P->ArrayDim; ++i) P->DestroyValue(Value + i * P->GetElementSize());
	}
	void CopyValues(const FProperty* P, uint8* Dest, const uint8* Src)
	{
		for (int32 i = 0; i < P->ArrayDim; ++i) P->CopyCompleteValue(Dest + i * P->GetElementSize(), Src + i * P->GetElementSize());
	}
	bool IdenticalValues(const FProperty* P, const uint8* A, const uint8* B)
	{
		for (int32 i = 0; i < P->ArrayDim; ++i)
			if (!P->Identical(A + i * P->GetElementSize(), B + i * P->GetElementSize())) return false;
		return true;
	}
	void SerializeValues(const FProperty* P, FArchive& Ar, uint8* Value)
	{
		// Stops at the first error, leaving later elements as they were.
		for (int32 i = 0; i < P->ArrayDim && !Ar.IsError(); ++i) P->SerializeItem(Ar, Value + i * P->GetElementSize());
	}

	FHeldValue::FHeldValue(const FProperty* P) : Property(P)
	{
		Buffer.Allocate(P->GetSize(), P->GetMinAlignment());
		InitValues(P, Buffer.Data);
	}
	// The body runs before Buffer's own destructor, so the value is destroyed while its memory
	// still exists.
	FHeldValue::~FHeldValue() { DestroyValues(Property, Buffer.Data); }

	// Shadow must point to ShadowSize bytes aligned to ShadowAlign, with no live values in them,
	// since this constructs them.
	void FRepLayout::InitShadow(uint8* Shadow, const UObject* From) const
	{
		// A plain run's gaps hold the object's bytes too, so an unchanged run compares equal.
		for (const FRun& Run : Runs)
			if (Run.bPlain) std::memcpy(Shadow + Run.ShadowOffset, reinterpret_cast<const uint8*>(From) + Run.Offset, size_t(Run.Size));
		for (const FRepProperty& R : Properties)
		{
			// A complex value such as a string has to be constructed before it can be assigned, so
			// InitValues comes before CopyValues.
			InitValues(R.Property, Shadow + R.ShadowOffset);
			CopyValues(R.Property, Shadow + R.ShadowOffset, reinterpret_cast<const uint8*>(From) + R.Offset);
		}
	}

	// Ends the values only; the memory stays with whoever allocated it.
	void FRepLayout::DestroyShadow(uint8* Shadow) const
	{
		for (const FRepProperty& R : Properties) DestroyValues(R.Property, Shadow + R.ShadowOffset);
	}

	int32 FRemoteFunctionTable::IndexOf(const UFunction* Function) const
	{
		// The name comparison lets a function declared in a super class find the entry of its
		// override.
		for (int32 i = 0; i < Functions.Num(); ++i)
			if (Functions[i] == Function || Functions[i]->GetFName() == Function->GetFName()) return i;
		return INDEX_NONE;
	}

	namespace
	{
		std::unique_ptr<FRepLayout> BuildLayout(const UClass* Class)
		{
			auto Layout = std::make_unique<FRepLayout>();
			for (FProperty* P : Class->GetProperties())
			{
				if (!P->HasAnyPropertyFlags(CPF_Net) || P->HasAnyPropertyFlags(CPF_RepSkip)) continue;
				// Keeps each property index within uint16.
				if (Layout->Properties.Num() >= MAX_uint16) break;
				FRepProperty& R = Layout->Properties.AddDefaulted_GetRef();
				R.Property = P;
				R.Kind = ClassifyNetProperty(P);
				R.Condition = P->RepCondition;
				R.NotifyCondition = P->RepNotifyCondition;
				R.Notify = P->HasAnyPropertyFlags(CPF_RepNotify) ? P->RepNotifyFunc : NAME_None;
				R.Offset = P->GetOffset_ForInternal();
				R.Size = P->GetSize();
				// The property was just added, so its index is the count minus one.
				if (P->HasAnyPropertyFlags(CPF_RepOwner)) Layout->OwnerIndex = Layout->Properties.Num() - 1;
				if (P->ContainsObjectReference()) Layout->bHasObjectReferences = true;
			}
			// The shadow mirrors the object for plain properties: sorted by offset, those at most
			// MaxRunGap bytes apart share a run whose bytes (gaps included) are compared and kept
			// as one block. Properties that share bytes (bits of one byte) each get their own.
			int32 Offset = 0;
			TArray<int32> Plain;
			for (int32 i = 0; i < Layout->Properties.Num(); ++i)
				if (Layout->Properties[i].Kind == ENetPropertyKind::Plain) Plain.Add(i);
			Plain.Sort([&](int32 A, int32 B) {
				const FRepProperty& PA = Layout->Properties[A];
				const FRepProperty& PB = Layout->Properties[B];
				// Bits of one byte share an offset; ordering them by index keeps the sort
				// deterministic.
				return PA.Offset != PB.Offset ? PA.Offset < PB.Offset : A < B;
			});
			TArray<int32> Members;
			auto CloseRun = [&](FRepLayout::FRun& Run) {
				// Placed at the run's offset modulo Align, so each value keeps its alignment.
				const int32 Align = 16;
				// For a run at object offset 40 and Offset 20, the remainders are 8 and 4, so 4
				// bytes of padding are added. The run starts at 24, which also has remainder 8.
				Offset += ((Run.Offset % Align) - (Offset % Align) + Align) % Align;
				Run.ShadowOffset = Offset;
				Offset += Run.Size;
				Run.First = Layout->RunMembers.Num();
				Run.Count = Members.Num();
				for (int32 Index : Members)
				{
					FRepProperty& R = Layout->Properties[Index];
					// Keeps the distance from the run's start as it is in the object, which lets a
					// single memcpy fill all of the run.
					R.ShadowOffset = Run.ShadowOffset + (R.Offset - Run.Offset);
					Layout->RunMembers.Add(Index);
				}
				if (Align > Layout->ShadowAlign) Layout->ShadowAlign = Align;
				Layout->Runs.Add(Run);
				// An empty Members tells the loop below to open a new run.
				Members.Reset();
			};
			FRepLayout::FRun Open;
			for (int32 Index : Plain)
			{
				const FRepProperty& R = Layout->Properties[Index];
				const int32 End = Open.Offset + Open.Size;
				// With a run covering 40 to 48, a 4-byte property at 60 leaves a gap of 12 and
				// joins, making Size 24. One at 65 leaves 17, over MaxRunGap, and starts a new
				// run. An offset before End means shared bytes.
				if (Members.Num() > 0 && (R.Offset < End || R.Offset - End > FRepLayout::MaxRunGap)) CloseRun(Open);
				// A new run gets just its object offset, size and kind here; CloseRun fills in
				// First, Count and ShadowOffset.
				if (Members.Num() == 0)
					Open = FRepLayout::FRun{0, 0, R.Offset, 0, R.Size, true};
				else
					Open.Size = R.Offset + R.Size - Open.Offset;
				Members.Add(Index);
			}
			// The loop closes a run only when the next one starts, so the last is still open.
			if (Members.Num() > 0) CloseRun(Open);
			for (int32 i = 0; i < Layout->Properties.Num(); ++i)
			{
				FRepProperty& R = Layout->Properties[i];
				if (R.Kind == ENetPropertyKind::Plain) continue;
				// At least 1, as the next line divides by it. Offset 45 with Align 8 is rounded up
				// to 48.
				const int32 Align = R.Property->GetMinAlignment() > 0 ? R.Property->GetMinAlignment() : 1;
				Offset = (Offset + Align - 1) / Align * Align;
				R.ShadowOffset = Offset;
				Offset += R.Size;
				if (Align > Layout->ShadowAlign) Layout->ShadowAlign = Align;
				// First is the count before the Add below, so it is the position the index is
				// about to take.
				Layout->Runs.Add(FRepLayout::FRun{Layout->RunMembers.Num(), 1, R.Offset, R.ShadowOffset, R.Size, false});
				Layout->RunMembers.Add(i);
			}
			Layout->ShadowSize = Offset;
			return Layout;
		}

		std::unique_ptr<FRemoteFunctionTable> BuildFunctions(const UClass* Class)
		{
			auto Table = std::make_unique<FRemoteFunctionTable>();
			TArray<const UClass*> Chain;
			// Inserting at the front turns the walk up from Class into an order with the root
			// class first.
			for (const UClass* C = Class; C; C = C->GetSuperClass()) Chain.Insert(C, 0);
			TArray<FName> Names;
			// A name keeps the place where it first appears, so an override in a derived class
			// does not shift the indices.
			for (const UClass* C : Chain)
				for (const auto& Pair : C->GetFunctionMap())
					if (Pair.Value && Pair.Value->HasAnyFunctionFlags(FUNC_Net) && !Names.Contains(Pair.Key)) Names.Add(Pair.Key);
			// FNV-1a over the names in table order. Parameters are not part of it, so a changed
			// signature under the same name gives the same hash.
			uint32 Hash = 2166136261u;
			auto Mix = [&Hash](uint8 Byte) { Hash = (Hash ^ Byte) * 16777619u; };
			for (const FName& Name : Names)
			{
				// Looked up from Class itself, so the entry is the override, not the function of
				// the class that introduced the name.
				UFunction* Function = Class->FindFunctionByName(Name);
				if (!Function || Table->Functions.Num() >= MAX_uint16) continue;
				Table->Functions.Add(Function);
				const std::string Text = Name.ToString().ToUtf8();
				for (char C : Text) Mix(uint8(C));
				// Ends each name, so that AB, C and A, BC do not feed the same bytes into the
				// hash.
				Mix(0);
			}
			Table->Hash = Hash;
			return Table;
		}

		template <typename T>
		using TClassCache = std::unordered_map<const UClass*, std::unique_ptr<T>>;
	}

	const FRepLayout& GetRepLayout(const UClass* Class)
	{
		static TClassCache<FRepLayout> Cache;
		// The layout lives behind a unique_ptr, so references handed out stay valid while the map
		// grows.
		std::unique_ptr<FRepLayout>& Entry = Cache[Class];
		if (!Entry) Entry = BuildLayout(Class);
		return *Entry;
	}

	// Finds an index by name alone, for callers without a UFunction; INDEX_NONE if the class has
	// no such remote function.
	int32 FindRemoteFunctionIndex(const UClass* Class, FName FunctionName)
	{
		const FRemoteFunctionTable& Table = GetRemoteFunctions(Class);
		for (int32 i = 0; i < Table.Functions.Num(); ++i)
			if (Table.Functions[i]->GetFName() == FunctionName) return i;
		return INDEX_NONE;
	}

	const FRemoteFunctionTable& GetRemoteFunctions(const UClass* Class)
	{
		static TClassCache<FRemoteFunctionTable> Cache;
		std::unique_ptr<FRemoteFunctionTable>& Entry = Cache[Class];
		if (!Entry) Entry = BuildFunctions(Class);
		return *Entry;
	}
}
