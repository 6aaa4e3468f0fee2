#pragma once

#include "CoreMinimal.h"
#include "UObject/UnrealType.h"

#include <cstring>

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
		// The shadow mirrors the object for plain properties: those within
		// MaxRunGap bytes of each other in the object form a run, kept and
		// compared as one block of the object's bytes (gaps included; a gap
		// that changes only costs a look at the run's properties). A complex
		// property is a run alone, compared through the property. Runs[i]
		// covers the properties RunMembers[First, First + Count).
		struct FRun
		{
			int32 First = 0;
			int32 Count = 0;
			int32 Offset = 0;
			int32 ShadowOffset = 0;
			int32 Size = 0;
			bool bPlain = false;
		};
		static constexpr int32 MaxRunGap = 16;
		TArray<FRun> Runs;
		TArray<int32> RunMembers;

		// Whether N bytes at A and B are the same (small blocks without a call).
		static bool SameBytes(const uint8* A, const uint8* B, size_t N)
		{
			auto Load8 = [](const uint8* P) {
				uint64 V;
				std::memcpy(&V, P, 8);
				return V;
			};
			auto Load4 = [](const uint8* P) {
				uint32 V;
				std::memcpy(&V, P, 4);
				return V;
			};
			if (N > 64) return std::memcmp(A, B, N) == 0;
			if (N >= 8)
			{
				uint64 Diff = Load8(A + N - 8) ^ Load8(B + N - 8);
				for (size_t i = 0; i + 8 <= N; i += 8) Diff |= Load8(A + i) ^ Load8(B + i);
				return Diff == 0;
			}
			if (N >= 4) return ((Load4(A) ^ Load4(B)) | (Load4(A + N - 4) ^ Load4(B + N - 4))) == 0;
			for (size_t i = 0; i < N; ++i)
				if (A[i] != B[i]) return false;
			return true;
		}

		// Copies what differs from Object into Shadow and calls OnChanged(Index) for it.
		template <typename F>
		void Compare(uint8* Shadow, const UObject* Object, F&& OnChanged) const
		{
			const uint8* Base = reinterpret_cast<const uint8*>(Object);
			for (const FRun& Run : Runs)
			{
				if (Run.bPlain)
				{
					uint8* HeldRun = Shadow + Run.ShadowOffset;
					const uint8* LiveRun = Base + Run.Offset;
					if (SameBytes(HeldRun, LiveRun, size_t(Run.Size))) continue;
					for (int32 n = Run.First; n < Run.First + Run.Count; ++n)
					{
						const int32 i = RunMembers[n];
						const FRepProperty& R = Properties[i];
						if (SameBytes(Shadow + R.ShadowOffset, Base + R.Offset, size_t(R.Size))) continue;
						OnChanged(i);
					}
					// The gaps too, so the run compares equal until the next change.
					std::memcpy(HeldRun, LiveRun, size_t(Run.Size));
					continue;
				}
				const int32 i = RunMembers[Run.First];
				const FRepProperty& R = Properties[i];
				uint8* Held = Shadow + R.ShadowOffset;
				const uint8* Live = Base + R.Offset;
				if (IdenticalValues(R.Property, Held, Live)) continue;
				CopyValues(R.Property, Held, Live);
				OnChanged(i);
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
