#pragma once

#include "CoreMinimal.h"
#include "UObject/UnrealType.h"

class UClass;
class UFunction;

// The replication layout of a class and the values held apart from objects.
namespace QLXNet
{
	// How replication compares and copies a property's value.
	enum class ENetPropertyKind : uint8
	{
		// Bytes compare and copy as they are (numbers, bools, names, enums, object pointers).
		Plain,
		// Compared and copied through the property (strings, structs, containers).
		Complex,
	};
	// The one place a property is classified for replication.
	ENetPropertyKind ClassifyNetProperty(const FProperty* Property);

	// Storage for values outside their objects (shadows, previous values, parameters).
	struct FValueBuffer
	{
		uint8* Data = nullptr;
		FValueBuffer() = default;
		FValueBuffer(const FValueBuffer&) = delete;
		FValueBuffer& operator=(const FValueBuffer&) = delete;
		~FValueBuffer();
		void Allocate(int32 Size, int32 Align);
	};

	void InitValues(const FProperty* P, uint8* Value);
	void DestroyValues(const FProperty* P, uint8* Value);
	void CopyValues(const FProperty* P, uint8* Dest, const uint8* Src);
	bool IdenticalValues(const FProperty* P, const uint8* A, const uint8* B);
	void SerializeValues(const FProperty* P, FArchive& Ar, uint8* Value);

	// One property's value held apart from its object.
	struct FHeldValue
	{
		const FProperty* Property = nullptr;
		FValueBuffer Buffer;
		explicit FHeldValue(const FProperty* P);
		~FHeldValue();
	};

	struct FRepProperty
	{
		FProperty* Property = nullptr;
		ENetPropertyKind Kind = ENetPropertyKind::Complex;
		ELifetimeCondition Condition = COND_None;
		ELifetimeRepNotifyCondition NotifyCondition = REPNOTIFY_OnChanged;
		FName Notify;
		// Offset of the value in the object, in the shadow, and its bytes (all elements).
		int32 Offset = 0;
		int32 ShadowOffset = 0;
		int32 Size = 0;
	};

	// The replicated properties of a class and the shape of its shadow.
	// Invariants: built once per class and never changed after; Properties
	// are the class's CPF_Net properties without the roles (CPF_RepSkip),
	// super classes first, in registration order; a property's index here is
	// its index on the wire; OwnerIndex is the CPF_RepOwner property, if any.
	struct FRepLayout
	{
		TArray<FRepProperty> Properties;
		int32 ShadowSize = 0;
		int32 ShadowAlign = 1;
		int32 OwnerIndex = INDEX_NONE;
		bool bHasObjectReferences = false;

		// A shadow holds one value of every property; made and destroyed here.
		void InitShadow(uint8* Shadow, const UObject* From) const;
		void DestroyShadow(uint8* Shadow) const;
		// Neighbouring plain properties, next to each other in the object and
		// in the shadow, compared as one block; a complex property alone.
		struct FRun
		{
			int32 First = 0;
			int32 Count = 0;
			int32 Offset = 0;
			int32 ShadowOffset = 0;
			int32 Size = 0;
			bool bPlain = false;
		};
		TArray<FRun> Runs;

		// Copies what differs from Object into Shadow and calls OnChanged(Index) for it.
		template <typename F>
		void Compare(uint8* Shadow, const UObject* Object, F&& OnChanged) const
		{
			const uint8* Base = reinterpret_cast<const uint8*>(Object);
			for (const FRun& Run : Runs)
			{
				if (Run.bPlain)
				{
					if (std::memcmp(Shadow + Run.ShadowOffset, Base + Run.Offset, size_t(Run.Size)) == 0) continue;
					for (int32 i = Run.First; i < Run.First + Run.Count; ++i)
					{
						const FRepProperty& R = Properties[i];
						uint8* Held = Shadow + R.ShadowOffset;
						const uint8* Live = Base + R.Offset;
						if (std::memcmp(Held, Live, size_t(R.Size)) == 0) continue;
						std::memcpy(Held, Live, size_t(R.Size));
						OnChanged(i);
					}
					continue;
				}
				const FRepProperty& R = Properties[Run.First];
				uint8* Held = Shadow + R.ShadowOffset;
				const uint8* Live = Base + R.Offset;
				if (IdenticalValues(R.Property, Held, Live)) continue;
				CopyValues(R.Property, Held, Live);
				OnChanged(Run.First);
			}
		}
	};

	// The remote functions of a class: net functions, super classes first, in
	// registration order, each name once (the most derived function of it).
	// Invariants: built once per class; both sides count the same table, and
	// an open carries its size and hash so a client with another one refuses.
	struct FRemoteFunctionTable
	{
		TArray<UFunction*> Functions;
		uint32 Hash = 0;
		int32 IndexOf(const UFunction* Function) const;
	};

	// Layouts and function tables by class, made on first use (game thread).
	const FRepLayout& GetRepLayout(const UClass* Class);
	const FRemoteFunctionTable& GetRemoteFunctions(const UClass* Class);
}
