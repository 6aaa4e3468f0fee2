#include "Engine/NetDriver.h"

#include "Engine/Level.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Misc/ConfigCacheIni.h"
#include "Net/NetPacket.h"
#include "UObject/UnrealType.h"

#include <cstdlib>
#include <cstring>

using namespace QLXNet;

const TCHAR* ENetworkFailure::ToString(Type FailureType)
{
	switch (FailureType)
	{
	case NetDriverAlreadyExists: return TEXT("NetDriverAlreadyExists");
	case NetDriverCreateFailure: return TEXT("NetDriverCreateFailure");
	case NetDriverListenFailure: return TEXT("NetDriverListenFailure");
	case ConnectionLost: return TEXT("ConnectionLost");
	case ConnectionTimeout: return TEXT("ConnectionTimeout");
	case FailureReceived: return TEXT("FailureReceived");
	case OutdatedClient: return TEXT("OutdatedClient");
	case OutdatedServer: return TEXT("OutdatedServer");
	case PendingConnectionFailure: return TEXT("PendingConnectionFailure");
	case NetGuidMismatch: return TEXT("NetGuidMismatch");
	case NetChecksumMismatch: return TEXT("NetChecksumMismatch");
	}
	return TEXT("Unknown");
}

namespace
{
	// Packets are cut at message boundaries once they pass this size.
	constexpr int32 PacketBudget = 32 * 1024;

	// Value storage for property values outside their objects (shadows, previous values).
	struct FValueBuffer
	{
		uint8* Data = nullptr;
		FValueBuffer() = default;
		FValueBuffer(const FValueBuffer&) = delete;
		FValueBuffer& operator=(const FValueBuffer&) = delete;
		~FValueBuffer() { std::free(Data); }
		void Allocate(int32 Size, int32 Align)
		{
			const size_t A = size_t(Align < int32(sizeof(void*)) ? int32(sizeof(void*)) : Align);
			const size_t S = (size_t(Size > 0 ? Size : 1) + A - 1) / A * A;
			Data = static_cast<uint8*>(std::aligned_alloc(A, S));
		}
	};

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
		for (int32 i = 0; i < P->ArrayDim && !Ar.IsError(); ++i) P->SerializeItem(Ar, Value + i * P->GetElementSize());
	}

	// One property's value held apart from its object.
	struct FHeldValue
	{
		const FProperty* Property = nullptr;
		FValueBuffer Buffer;
		explicit FHeldValue(const FProperty* P) : Property(P)
		{
			Buffer.Allocate(P->GetSize(), P->GetMinAlignment());
			InitValues(P, Buffer.Data);
		}
		~FHeldValue() { DestroyValues(Property, Buffer.Data); }
	};

	// The replicated properties of a class, in registration order (super classes first).
	struct FRepProperty
	{
		FProperty* Property = nullptr;
		ELifetimeCondition Condition = COND_None;
		ELifetimeRepNotifyCondition NotifyCondition = REPNOTIFY_OnChanged;
		FName Notify;
		int32 ShadowOffset = 0;
	};
	struct FRepLayout
	{
		TArray<FRepProperty> Properties;
		int32 ShadowSize = 0;
		int32 ShadowAlign = 1;
		// AActor's Owner: applied through SetOwner on the client.
		int32 OwnerIndex = INDEX_NONE;
	};

	bool IsInWorld(const UObject* Object)
	{
		for (const UObject* O = Object; O; O = O->GetOuter())
			if (O->IsA<AActor>() || O->IsA<ULevel>() || O->IsA<UWorld>()) return true;
		return false;
	}

	AActor* GetOwningActor(UObject* Object)
	{
		for (UObject* O = Object; O; O = O->GetOuter())
			if (AActor* Actor = Cast<AActor>(O)) return Actor;
		return nullptr;
	}

	// Whether a property of this condition goes to a receiver in this state.
	bool ConditionAllows(ELifetimeCondition Condition, bool bInitial, bool bOwner, ENetRole ClientRole)
	{
		switch (Condition)
		{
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
		case COND_ReplayOnly:
		case COND_Never:
		default: return false;
		}
	}

	// Server: an object that replicates (an actor or one of its sub-objects),
	// with the shadow of its replicated values as last compared.
	struct FRepObject
	{
		TWeakObjectPtr<UObject> Object;
		// The object's address as ObjectToId keys it.
		const UObject* Key = nullptr;
		uint32 Id = 0;
		uint32 OuterId = 0;
		const FRepLayout* Layout = nullptr;
		FValueBuffer Shadow;
		// Per property: the serial of its last change, and its bytes as of BytesSerial.
		TArray<uint64> ChangedSerial;
		TArray<TArray<uint8>> Bytes;
		TArray<uint64> BytesSerial;
		uint64 LastChanged = 0;
		bool bSeen = false;

		~FRepObject()
		{
			if (!Layout || !Shadow.Data) return;
			for (const FRepProperty& R : Layout->Properties) DestroyValues(R.Property, Shadow.Data + R.ShadowOffset);
		}
		uint8* ShadowValue(int32 Index) const { return Shadow.Data + Layout->Properties[Index].ShadowOffset; }
	};

	struct FRepActor
	{
		TWeakObjectPtr<AActor> Actor;
		std::unique_ptr<FRepObject> Main;
		TArray<std::unique_ptr<FRepObject>> Subobjects;
		// This frame's owning connection.
		UNetConnection* OwnerConnection = nullptr;
	};

	struct FChannel
	{
		uint64 LastSent = 0;
		bool bOwner = false;
		uint8 Role = ROLE_None;
		TMap<uint32, uint64> SubobjectLastSent;
	};

	// Client: what an id names here.
	struct FClientObject
	{
		TWeakObjectPtr<UObject> Object;
		uint32 ActorId = 0;
	};

	// Client: a property value that named objects not known yet; applied again as they arrive.
	struct FPendingReference
	{
		uint32 ObjectId = 0;
		int32 Index = 0;
		TArray<uint8> Bytes;
		TArray<uint32> Missing;
	};

	struct FPendingNotify
	{
		TWeakObjectPtr<UObject> Object;
		const FRepProperty* Rep = nullptr;
		std::unique_ptr<FHeldValue> Previous;
	};
}

struct UNetConnection::FRepState
{
	TMap<uint32, FChannel> Channels;
	bool bHelloReceived = false;
};

struct UNetDriver::FImpl : public INetObjectMap
{
	UNetDriver& Driver;
	explicit FImpl(UNetDriver& InDriver) : Driver(InDriver) {}

	TMap<UClass*, std::unique_ptr<FRepLayout>> Layouts;
	TMap<FNetPeerId, UNetConnection*> PeerToConnection;

	// Server.
	uint32 NextId = 1;
	uint64 Serial = 0;
	TMap<uint32, TWeakObjectPtr<UObject>> IdToObject;
	TMap<const UObject*, uint32> ObjectToId;
	TArray<std::unique_ptr<FRepActor>> RepActors;
	TMap<const AActor*, FRepActor*> ActorToRep;

	// Client.
	TMap<uint32, FClientObject> ClientObjects;
	TMap<const UObject*, uint32> ClientIds;
	// By PendingKey(object id, property index).
	TMap<uint64, FPendingReference> PendingReferences;

	static uint64 PendingKey(uint32 ObjectId, int32 Index) { return (uint64(ObjectId) << 32) | uint32(Index); }
	FString ConnectOptions;
	FUniqueNetIdRepl ConnectId;

	// --- Layouts ----------------------------------------------------------------------

	const FRepLayout* GetLayout(UClass* Class)
	{
		if (std::unique_ptr<FRepLayout>* Found = Layouts.Find(Class)) return Found->get();
		auto Layout = std::make_unique<FRepLayout>();
		int32 Offset = 0;
		for (FProperty* P : Class->GetProperties())
		{
			if (!P->HasAnyPropertyFlags(CPF_Net)) continue;
			// Roles travel in every actor payload, swapped for the receiver.
			if (P->GetOwnerStruct() == AActor::StaticClass() && (P->GetFName() == FName(TEXT("Role")) || P->GetFName() == FName(TEXT("RemoteRole"))))
				continue;
			if (Layout->Properties.Num() >= MAX_uint16) break;
			FRepProperty& R = Layout->Properties.AddDefaulted_GetRef();
			R.Property = P;
			R.Condition = P->RepCondition;
			R.NotifyCondition = P->RepNotifyCondition;
			R.Notify = P->HasAnyPropertyFlags(CPF_RepNotify) ? P->RepNotifyFunc : NAME_None;
			const int32 Align = P->GetMinAlignment() > 0 ? P->GetMinAlignment() : 1;
			Offset = (Offset + Align - 1) / Align * Align;
			R.ShadowOffset = Offset;
			Offset += P->GetSize();
			if (Align > Layout->ShadowAlign) Layout->ShadowAlign = Align;
			if (P->GetOwnerStruct() == AActor::StaticClass() && P->GetFName() == FName(TEXT("Owner"))) Layout->OwnerIndex = Layout->Properties.Num() - 1;
		}
		Layout->ShadowSize = Offset;
		const FRepLayout* Result = Layout.get();
		Layouts.Add(Class, MoveTemp(Layout));
		return Result;
	}

	// --- Object ids -------------------------------------------------------------------

	uint32 GetIdForObject(const UObject* Object) override
	{
		if (!Object || Object->IsPendingKill()) return 0;
		if (Driver.bIsServer)
		{
			if (const uint32* Id = ObjectToId.Find(Object))
			{
				const TWeakObjectPtr<UObject>* Weak = IdToObject.Find(*Id);
				if (Weak && Weak->Get() == Object) return *Id;
			}
			// A replicated actor (or a replicated part of one) not registered yet.
			if (AActor* Actor = GetOwningActor(const_cast<UObject*>(Object)); Actor && ShouldReplicate(Actor))
			{
				if (FRepActor* Rep = Register(Actor))
				{
					if (Rep->Main->Object.Get() == Object) return Rep->Main->Id;
					for (const auto& Sub : Rep->Subobjects)
						if (Sub->Object.Get() == Object) return Sub->Id;
				}
			}
		}
		else if (const uint32* Id = ClientIds.Find(Object))
		{
			const FClientObject* Known = ClientObjects.Find(*Id);
			if (Known && Known->Object.Get() == Object) return *Id;
		}
		return IsInWorld(Object) ? 0 : PathObjectId;
	}

	UObject* GetObjectForId(uint32 Id, bool& bOutUnresolved) override
	{
		bOutUnresolved = false;
		if (Driver.bIsServer)
		{
			const TWeakObjectPtr<UObject>* Weak = IdToObject.Find(Id);
			return Weak ? Weak->Get() : nullptr;
		}
		const FClientObject* Known = ClientObjects.Find(Id);
		if (!Known)
		{
			bOutUnresolved = true;
			return nullptr;
		}
		return Known->Object.Get();
	}

	UObject* FindObjectByPath(const FString& Path) override
	{
		UObject* Found = StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		// Only objects outside any world travel by path.
		return Found && !Found->IsPendingKill() && !IsInWorld(Found) ? Found : nullptr;
	}

	uint32 IssueId(UObject* Object)
	{
		const uint32 Id = NextId++;
		if (NextId == PathObjectId) NextId = 1;
		IdToObject.Add(Id, TWeakObjectPtr<UObject>(Object));
		ObjectToId.Add(Object, Id);
		return Id;
	}

	// --- Server: what replicates ------------------------------------------------------

	static bool ShouldReplicate(const AActor* Actor)
	{
		return Actor && Actor->GetIsReplicated() && Actor->GetLocalRole() == ROLE_Authority && !Actor->bTearOff && !Actor->IsPendingKillPending();
	}

	std::unique_ptr<FRepObject> MakeRepObject(UObject* Object, uint32 OuterId)
	{
		auto Rep = std::make_unique<FRepObject>();
		Rep->Object = Object;
		Rep->Key = Object;
		Rep->Id = IssueId(Object);
		Rep->OuterId = OuterId;
		Rep->Layout = GetLayout(Object->GetClass());
		Rep->Shadow.Allocate(Rep->Layout->ShadowSize, Rep->Layout->ShadowAlign);
		const int32 Num = Rep->Layout->Properties.Num();
		Rep->ChangedSerial.Init(Serial, Num);
		Rep->BytesSerial.Init(MAX_uint64, Num);
		Rep->Bytes.SetNum(Num);
		for (int32 i = 0; i < Num; ++i)
		{
			const FRepProperty& R = Rep->Layout->Properties[i];
			uint8* Value = Rep->ShadowValue(i);
			InitValues(R.Property, Value);
			CopyValues(R.Property, Value, R.Property->ContainerPtrToValuePtr<uint8>(Object));
		}
		Rep->LastChanged = Serial;
		return Rep;
	}

	FRepActor* Register(AActor* Actor)
	{
		// An entry of a gone actor whose address was reused is not this actor's.
		if (FRepActor** Found = ActorToRep.Find(Actor); Found && (*Found)->Actor.Get() == Actor) return *Found;
		auto Rep = std::make_unique<FRepActor>();
		Rep->Actor = Actor;
		Rep->Main = MakeRepObject(Actor, 0);
		FRepActor* Result = Rep.get();
		ActorToRep.Add(Actor, Result);
		RepActors.Add(MoveTemp(Rep));
		UpdateSubobjects(*Result);
		return Result;
	}

	void UpdateSubobjects(FRepActor& Rep)
	{
		AActor* Actor = Rep.Actor.Get();
		if (!Actor) return;
		TArray<UObject*> Current;
		Actor->GetSubobjectsToReplicate(Current);
		for (const auto& Sub : Rep.Subobjects) Sub->bSeen = false;
		for (UObject* Object : Current)
		{
			if (!Object || Object->IsPendingKill() || Object == Actor) continue;
			FRepObject* Existing = nullptr;
			for (const auto& Sub : Rep.Subobjects)
				if (Sub->Object.Get() == Object) Existing = Sub.get();
			if (Existing)
			{
				Existing->bSeen = true;
				continue;
			}
			uint32 OuterId = Rep.Main->Id;
			for (const auto& Sub : Rep.Subobjects)
				if (Sub->Object.Get() == Object->GetOuter()) OuterId = Sub->Id;
			Rep.Subobjects.Add(MakeRepObject(Object, OuterId));
			Rep.Subobjects.Last()->bSeen = true;
		}
		for (int32 i = Rep.Subobjects.Num() - 1; i >= 0; --i)
			if (!Rep.Subobjects[i]->bSeen) Retire(*Rep.Subobjects[i]), Rep.Subobjects.RemoveAt(i);
	}

	void Retire(FRepObject& Object)
	{
		if (const uint32* Id = ObjectToId.Find(Object.Key); Id && *Id == Object.Id) ObjectToId.Remove(Object.Key);
		// The id stays issued so a late call naming it is told apart from a made-up one.
		IdToObject.FindOrAdd(Object.Id) = nullptr;
	}

	void Compare(FRepObject& Rep)
	{
		UObject* Object = Rep.Object.Get();
		if (!Object) return;
		const TArray<FRepProperty>& Props = Rep.Layout->Properties;
		for (int32 i = 0; i < Props.Num(); ++i)
		{
			const FProperty* P = Props[i].Property;
			const uint8* Live = P->ContainerPtrToValuePtr<uint8>(Object);
			uint8* Shadow = Rep.ShadowValue(i);
			if (IdenticalValues(P, Shadow, Live)) continue;
			CopyValues(P, Shadow, Live);
			Rep.ChangedSerial[i] = Serial;
			Rep.LastChanged = Serial;
		}
	}

	void CompareActor(FRepActor& Rep)
	{
		UpdateSubobjects(Rep);
		Compare(*Rep.Main);
		for (const auto& Sub : Rep.Subobjects) Compare(*Sub);
	}

	const TArray<uint8>& GetBytes(FRepObject& Rep, int32 Index)
	{
		if (Rep.BytesSerial[Index] != Rep.ChangedSerial[Index])
		{
			TArray<uint8>& Bytes = Rep.Bytes[Index];
			Bytes.Reset();
			FNetWriter Writer(Bytes, this);
			SerializeValues(Rep.Layout->Properties[Index].Property, Writer, Rep.ShadowValue(Index));
			Rep.BytesSerial[Index] = Rep.ChangedSerial[Index];
		}
		return Rep.Bytes[Index];
	}

	static bool IsRelevant(const AActor* Actor, const UNetConnection* Connection, int32 Depth = 0)
	{
		if (Actor->bAlwaysRelevant) return true;
		if (Actor->bNetUseOwnerRelevancy && Actor->GetOwner() && Depth < 32) return IsRelevant(Actor->GetOwner(), Connection, Depth + 1);
		if (Actor->bOnlyRelevantToOwner) return Actor->GetNetConnection() == Connection;
		return true;
	}

	static ENetRole RoleFor(const AActor* Actor, bool bOwner)
	{
		ENetRole Remote = Actor->GetRemoteRole();
		if (Remote == ROLE_None) Remote = ROLE_SimulatedProxy;
		if (Remote == ROLE_AutonomousProxy && !bOwner) Remote = ROLE_SimulatedProxy;
		return Remote;
	}

	// Writes the properties of one object that the channel has not seen.
	// Returns false when there was nothing to write (the entry is taken back).
	bool WriteObject(TArray<uint8>& Out, FRepObject& Rep, uint64 LastSent, bool bAll, bool bInitial, bool bOwner, ENetRole Role)
	{
		const int32 Start = Out.Num();
		uint32 Id = Rep.Id;
		uint16 Count = 0;
		{
			FNetWriter Head(Out, this);
			Head << Id << Count;
		}
		const TArray<FRepProperty>& Props = Rep.Layout->Properties;
		for (int32 i = 0; i < Props.Num(); ++i)
		{
			if (!bAll && Rep.ChangedSerial[i] <= LastSent) continue;
			if (!ConditionAllows(Props[i].Condition, bInitial, bOwner, Role)) continue;
			const TArray<uint8>& Bytes = GetBytes(Rep, i);
			uint16 Index = uint16(i);
			uint32 Len = uint32(Bytes.Num());
			FNetWriter W(Out, this);
			W << Index << Len;
			Out.Append(Bytes.GetData(), Bytes.Num());
			++Count;
		}
		if (Count == 0)
		{
			Out.SetNum(Start);
			return false;
		}
		std::memcpy(Out.GetData() + Start + 4, &Count, 2);
		return true;
	}

	// Opens the actor on the connection, or sends what changed since the last send.
	void SendActor(UNetConnection* Connection, FRepActor& Rep, AActor* Actor)
	{
		FChannel* Channel = Connection->RepState->Channels.Find(Rep.Main->Id);
		const bool bOpen = Channel == nullptr;
		const bool bOwner = Rep.OwnerConnection == Connection;
		const ENetRole Role = RoleFor(Actor, bOwner);
		bool bAll = bOpen;
		if (bOpen)
		{
			Channel = &Connection->RepState->Channels.Add(Rep.Main->Id);
		}
		else
		{
			bool bDirty = Rep.Main->LastChanged > Channel->LastSent || Channel->bOwner != bOwner || Channel->Role != Role;
			for (const auto& Sub : Rep.Subobjects)
			{
				const uint64* Sent = Channel->SubobjectLastSent.Find(Sub->Id);
				if (!Sent || Sub->LastChanged > *Sent) bDirty = true;
			}
			if (!bDirty) return;
			// A new owner may see what it could not before.
			if (Channel->bOwner != bOwner) bAll = true;
		}

		TArray<uint8>& Out = Connection->SendBuffer[int32(ENetChannelKind::Reliable)];
		const int32 Start = BeginMessage(Out, bOpen ? EMessage::OpenActor : EMessage::UpdateActor);
		{
			FNetWriter W(Out, this);
			if (bOpen)
			{
				FOpenActor Head;
				Head.Id = Rep.Main->Id;
				Head.ClassPath = Actor->GetClass()->GetPathName();
				Head.Name = Actor->GetName();
				Head.Flags = Actor->IsNetStartupActor() ? OPEN_NetStartup : 0;
				Head.Location = Actor->GetActorLocation();
				Head.Rotation = Actor->GetActorRotation();
				Write(W, Head);
			}
			else
			{
				uint32 Id = Rep.Main->Id;
				W << Id;
			}
			uint8 RoleByte = uint8(Role);
			W << RoleByte;
			TArray<FRepObject*> NewSubobjects;
			for (const auto& Sub : Rep.Subobjects)
				if (!Channel->SubobjectLastSent.Contains(Sub->Id)) NewSubobjects.Add(Sub.get());
			uint16 NumNew = uint16(NewSubobjects.Num());
			W << NumNew;
			for (FRepObject* Sub : NewSubobjects)
			{
				UObject* Object = Sub->Object.Get();
				FNewSubobject Entry;
				Entry.Id = Sub->Id;
				Entry.OuterId = Sub->OuterId;
				Entry.ClassPath = Object ? Object->GetClass()->GetPathName() : FString();
				Entry.Name = Object ? Object->GetName() : FString();
				W << Entry.Id << Entry.OuterId << Entry.ClassPath << Entry.Name;
			}
		}
		const int32 CountAt = Out.Num();
		uint16 NumObjects = 0;
		Out.AddZeroed(2);
		if (WriteObject(Out, *Rep.Main, Channel->LastSent, bAll, bOpen, bOwner, Role)) ++NumObjects;
		for (const auto& Sub : Rep.Subobjects)
		{
			const uint64* Sent = Channel->SubobjectLastSent.Find(Sub->Id);
			if (WriteObject(Out, *Sub, Sent ? *Sent : 0, bAll || !Sent, bOpen || !Sent, bOwner, Role)) ++NumObjects;
			Channel->SubobjectLastSent.FindOrAdd(Sub->Id) = Serial;
		}
		std::memcpy(Out.GetData() + CountAt, &NumObjects, 2);
		EndMessage(Out, Start);
		Channel->LastSent = Serial;
		Channel->bOwner = bOwner;
		Channel->Role = uint8(Role);
	}

	void SendClose(UNetConnection* Connection, uint32 Id, ECloseReason Reason)
	{
		TArray<uint8>& Out = Connection->SendBuffer[int32(ENetChannelKind::Reliable)];
		const int32 Start = BeginMessage(Out, EMessage::CloseActor);
		FNetWriter W(Out, this);
		uint8 ReasonByte = uint8(Reason);
		W << Id << ReasonByte;
		EndMessage(Out, Start);
		Connection->RepState->Channels.Remove(Id);
	}

	bool IsReplicationTarget(const UNetConnection* Connection) const
	{
		return Connection->State == USOCK_Open && Connection->bJoined && Connection->PlayerController;
	}

	// Opens an actor on a connection before a call names it.
	void EnsureOpen(UNetConnection* Connection, FRepActor& Rep, AActor* Actor)
	{
		if (Connection->RepState->Channels.Contains(Rep.Main->Id)) return;
		++Serial;
		CompareActor(Rep);
		Rep.OwnerConnection = Actor->GetNetConnection();
		SendActor(Connection, Rep, Actor);
	}

	// What one pass found an actor to be. The actor is held for the pass, which
	// neither destroys objects nor collects them.
	struct FPassActor
	{
		enum EFate : uint8
		{
			Live,
			Gone,
			TornOff,
		};
		AActor* Actor = nullptr;
		EFate Fate = Gone;
	};

	// Compares an actor for this pass; one that is gone has its ids retired (its channels close below).
	FPassActor Prepare(FRepActor& Rep)
	{
		AActor* Actor = Rep.Actor.Get();
		if (!Actor || Actor->IsPendingKillPending() || !Actor->GetIsReplicated() || Actor->GetLocalRole() != ROLE_Authority)
		{
			for (const auto& Sub : Rep.Subobjects) Retire(*Sub);
			Retire(*Rep.Main);
			return {nullptr, FPassActor::Gone};
		}
		CompareActor(Rep);
		if (Actor->bTearOff) return {Actor, FPassActor::TornOff};
		Rep.OwnerConnection = Actor->GetNetConnection();
		return {Actor, FPassActor::Live};
	}

	void ServerReplicate()
	{
		UWorld* World = Driver.World;
		if (!World || !World->PersistentLevel) return;
		++Serial;
		for (AActor* Actor : World->PersistentLevel->Actors)
			if (ShouldReplicate(Actor)) Register(Actor);

		TArray<FPassActor> Pass;
		Pass.Reserve(RepActors.Num());
		for (const auto& Rep : RepActors) Pass.Add(Prepare(*Rep));

		// One connection at a time, its actors in order: each connection's
		// channels are walked in sequence, which keeps the pass in cache.
		for (UNetConnection* Connection : Driver.ClientConnections)
		{
			if (!Connection->RepState) continue;
			TMap<uint32, FChannel>& Channels = Connection->RepState->Channels;
			const bool bTarget = IsReplicationTarget(Connection);
			// Actors registered while values were written join at the end.
			for (int32 i = 0; i < RepActors.Num(); ++i)
			{
				if (i == Pass.Num()) Pass.Add(Prepare(*RepActors[i]));
				FRepActor& Rep = *RepActors[i];
				const FPassActor& Entry = Pass[i];
				if (Entry.Fate != FPassActor::Live)
				{
					if (!Channels.Contains(Rep.Main->Id)) continue;
					if (Entry.Fate == FPassActor::TornOff) SendActor(Connection, Rep, Entry.Actor);
					SendClose(Connection, Rep.Main->Id, Entry.Fate == FPassActor::TornOff ? ECloseReason::TornOff : ECloseReason::Destroyed);
					continue;
				}
				if (!bTarget) continue;
				if (IsRelevant(Entry.Actor, Connection))
					SendActor(Connection, Rep, Entry.Actor);
				else if (Channels.Contains(Rep.Main->Id))
					SendClose(Connection, Rep.Main->Id, ECloseReason::NotRelevant);
			}
		}
		for (int32 i = Pass.Num() - 1; i >= 0; --i)
		{
			if (Pass[i].Fate == FPassActor::Live) continue;
			FRepActor& Rep = *RepActors[i];
			if (Pass[i].Fate == FPassActor::TornOff)
			{
				for (const auto& Sub : Rep.Subobjects) Retire(*Sub);
				Retire(*Rep.Main);
			}
			const AActor* Key = static_cast<const AActor*>(Rep.Main->Key);
			if (FRepActor** Found = ActorToRep.Find(Key); Found && *Found == &Rep) ActorToRep.Remove(Key);
			RepActors.RemoveAt(i);
		}
	}

	// --- Remote calls -----------------------------------------------------------------

	void WriteCall(TArray<uint8>& Out, uint32 TargetId, UFunction* Function, void* Parms)
	{
		const int32 Start = BeginMessage(Out, EMessage::RemoteCall);
		FNetWriter W(Out, this);
		FRemoteCallHead Head;
		Head.TargetId = TargetId;
		Head.FunctionName = Function->GetName();
		Write(W, Head);
		for (FProperty* P : Function->GetProperties())
			if (P->HasAnyPropertyFlags(CPF_Parm) && !P->HasAnyPropertyFlags(CPF_ReturnParm)) SerializeValues(P, W, static_cast<uint8*>(Parms) + P->GetOffset_ForInternal());
		EndMessage(Out, Start);
	}

	static TArray<uint8>& CallBuffer(UNetConnection* Connection, UFunction* Function)
	{
		return Connection->SendBuffer[int32(Function->HasAnyFunctionFlags(FUNC_NetReliable) ? ENetChannelKind::Reliable : ENetChannelKind::Unreliable)];
	}

	void SendCall(UObject* Object, UFunction* Function, void* Parms)
	{
		if (!Driver.bIsServer)
		{
			UNetConnection* Connection = Driver.ServerConnection;
			if (!Connection || Connection->State != USOCK_Open) return;
			const uint32 Id = GetIdForObject(Object);
			if (Id == 0 || Id == PathObjectId)
			{
				UE_LOG(LogNet, Warning, TEXT("%s: %s is not known to the server; the call is dropped"), *Function->GetName(), *Object->GetName());
				return;
			}
			WriteCall(CallBuffer(Connection, Function), Id, Function, Parms);
			return;
		}
		AActor* Actor = GetOwningActor(Object);
		if (!Actor || !ShouldReplicate(Actor))
		{
			UE_LOG(LogNet, Verbose, TEXT("%s on %s: the actor does not replicate; the call is dropped"), *Function->GetName(), *Object->GetName());
			return;
		}
		FRepActor* Rep = Register(Actor);
		const uint32 Id = GetIdForObject(Object);
		if (Id == 0 || Id == PathObjectId)
		{
			UE_LOG(LogNet, Warning, TEXT("%s: %s does not replicate; the call is dropped"), *Function->GetName(), *Object->GetName());
			return;
		}
		const bool bReliable = Function->HasAnyFunctionFlags(FUNC_NetReliable);
		if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
		{
			for (UNetConnection* Connection : Driver.ClientConnections)
			{
				if (!IsReplicationTarget(Connection) || !IsRelevant(Actor, Connection)) continue;
				if (!Connection->RepState->Channels.Contains(Rep->Main->Id))
				{
					if (!bReliable) continue;
					EnsureOpen(Connection, *Rep, Actor);
				}
				WriteCall(CallBuffer(Connection, Function), Id, Function, Parms);
			}
			return;
		}
		UNetConnection* Connection = Actor->GetNetConnection();
		if (!Connection || !IsReplicationTarget(Connection) || !Driver.ClientConnections.Contains(Connection)) return;
		EnsureOpen(Connection, *Rep, Actor);
		WriteCall(CallBuffer(Connection, Function), Id, Function, Parms);
	}

	// Reads a call's parameters and runs it; false (with OutError) when the bytes are bad.
	bool ReceiveCall(UNetConnection* Connection, const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, this);
		FRemoteCallHead Head;
		if (!Read(Ar, Head))
		{
			OutError = TEXT("malformed remote call");
			return false;
		}
		UObject* Target = nullptr;
		if (Driver.bIsServer)
		{
			const TWeakObjectPtr<UObject>* Weak = IdToObject.Find(Head.TargetId);
			if (!Weak)
			{
				OutError = FString::Printf(TEXT("remote call %s names unknown network id %u"), *Head.FunctionName, Head.TargetId);
				return false;
			}
			Target = Weak->Get();
			if (!Target)
			{
				// The object went away while the call was on its way.
				UE_LOG(LogNet, Verbose, TEXT("%s: network id %u is gone; the call is dropped"), *Head.FunctionName, Head.TargetId);
				return true;
			}
		}
		else
		{
			const FClientObject* Known = ClientObjects.Find(Head.TargetId);
			Target = Known ? Known->Object.Get() : nullptr;
			if (!Target)
			{
				UE_LOG(LogNet, Verbose, TEXT("%s: network id %u is not here; the call is dropped"), *Head.FunctionName, Head.TargetId);
				return true;
			}
		}
		// Looked up, never added: names a peer makes up do not stay in the name table.
		UFunction* Function = Target->FindFunction(FName(*Head.FunctionName, FNAME_Find));
		const EFunctionFlags Allowed = Driver.bIsServer ? FUNC_NetServer : EFunctionFlags(FUNC_NetClient | FUNC_NetMulticast);
		if (!Function || !Function->HasAnyFunctionFlags(FUNC_Net) || !Function->HasAnyFunctionFlags(Allowed))
		{
			OutError = FString::Printf(TEXT("%s is not a remote call of %s that may come from the %s"), *Head.FunctionName, *Target->GetClass()->GetName(),
									   Driver.bIsServer ? TEXT("client") : TEXT("server"));
			return false;
		}
		if (Driver.bIsServer)
		{
			AActor* Actor = GetOwningActor(Target);
			if (!Actor || Actor->GetNetConnection() != Connection)
			{
				OutError = FString::Printf(TEXT("%s on %s from a connection that does not own it"), *Head.FunctionName, *Target->GetName());
				return false;
			}
		}

		FValueBuffer Parms;
		Parms.Allocate(Function->ParmsSize, Function->GetMinAlignment());
		std::memset(Parms.Data, 0, Function->ParmsSize > 0 ? Function->ParmsSize : 1);
		Function->InitializeParms(Parms.Data);
		for (FProperty* P : Function->GetProperties())
			if (P->HasAnyPropertyFlags(CPF_Parm) && !P->HasAnyPropertyFlags(CPF_ReturnParm)) SerializeValues(P, Ar, Parms.Data + P->GetOffset_ForInternal());
		bool bOk = !Ar.IsError() && Ar.Tell() == Ar.TotalSize();
		if (!bOk) OutError = FString::Printf(TEXT("malformed parameters of %s"), *Head.FunctionName);
		if (bOk && Driver.bIsServer && Function->HasAnyFunctionFlags(FUNC_NetValidate) && Function->ValidateFunc &&
			!Function->ValidateFunc(Target, Parms.Data))
		{
			UE_LOG(LogNet, Warning, TEXT("RPC validation failed: %s_Validate on %s"), *Function->GetName(), *Target->GetName());
			OutError = FString::Printf(TEXT("%s_Validate"), *Function->GetName());
			bOk = false;
		}
		if (bOk) Target->ProcessEvent(Function, Parms.Data);
		Function->DestroyParms(Parms.Data);
		return bOk;
	}

	// --- Client: applying actors ------------------------------------------------------

	UObject* ClientObject(uint32 Id) const
	{
		const FClientObject* Known = ClientObjects.Find(Id);
		return Known ? Known->Object.Get() : nullptr;
	}

	void AddClientObject(uint32 Id, UObject* Object, uint32 ActorId)
	{
		FClientObject& Entry = ClientObjects.FindOrAdd(Id);
		Entry.Object = Object;
		Entry.ActorId = ActorId;
		ClientIds.Add(Object, Id);
	}

	void ForgetActor(uint32 ActorId)
	{
		for (auto It = ClientObjects.CreateIterator(); It; ++It)
		{
			if (It.Value().ActorId != ActorId) continue;
			if (UObject* Object = It.Value().Object.Get()) ClientIds.Remove(Object);
			It.RemoveCurrent();
		}
	}

	// Reads one property's bytes into the object; the old value goes into Notifies when a notify asks for it.
	bool ApplyProperty(UObject* Object, uint32 ObjectId, const FRepProperty& Rep, int32 Index, const uint8* Data, int32 Num, TArray<FPendingNotify>& Notifies)
	{
		const FProperty* P = Rep.Property;
		FHeldValue Incoming(P);
		FNetReader Ar(Data, Num, this);
		SerializeValues(P, Ar, Incoming.Buffer.Data);
		if (Ar.IsError() || Ar.Tell() != Ar.TotalSize()) return false;
		// A newer value replaces one still waiting.
		if (PendingReferences.Num() > 0) PendingReferences.Remove(PendingKey(ObjectId, Index));
		if (Ar.UnresolvedIds.Num() > 0)
		{
			FPendingReference& Pending = PendingReferences.Add(PendingKey(ObjectId, Index));
			Pending.ObjectId = ObjectId;
			Pending.Index = Index;
			Pending.Bytes.Append(Data, Num);
			Pending.Missing = Ar.UnresolvedIds;
		}
		uint8* Live = P->ContainerPtrToValuePtr<uint8>(Object);
		std::unique_ptr<FHeldValue> Previous;
		if (!Rep.Notify.IsNone())
		{
			Previous = std::make_unique<FHeldValue>(P);
			CopyValues(P, Previous->Buffer.Data, Live);
		}
		CopyValues(P, Live, Incoming.Buffer.Data);
		if (Previous && (Rep.NotifyCondition == REPNOTIFY_Always || !IdenticalValues(P, Previous->Buffer.Data, Live)))
		{
			FPendingNotify& Notify = Notifies.AddDefaulted_GetRef();
			Notify.Object = Object;
			Notify.Rep = &Rep;
			Notify.Previous = MoveTemp(Previous);
		}
		return true;
	}

	bool ApplyObject(UObject* Object, const FObjectBytes& Bytes, TArray<FPendingNotify>& Notifies, FString& OutError)
	{
		const FRepLayout* Layout = GetLayout(Object->GetClass());
		AActor* Actor = Cast<AActor>(Object);
		AActor* OldOwner = Actor ? Actor->GetOwner() : nullptr;
		for (const FPropertyBytes& Prop : Bytes.Properties)
		{
			if (Prop.Index >= Layout->Properties.Num())
			{
				OutError = FString::Printf(TEXT("property %u of %s does not exist"), uint32(Prop.Index), *Object->GetClass()->GetName());
				return false;
			}
			if (!ApplyProperty(Object, Bytes.Id, Layout->Properties[Prop.Index], Prop.Index, Prop.Data, Prop.Num, Notifies))
			{
				OutError = FString::Printf(TEXT("malformed value of %s.%s"), *Object->GetClass()->GetName(), *Layout->Properties[Prop.Index].Property->GetName());
				return false;
			}
		}
		if (Actor && Layout->OwnerIndex != INDEX_NONE && Actor->GetOwner() != OldOwner)
		{
			// Through SetOwner, so the owners' lists of children stay right.
			AActor* NewOwner = Actor->GetOwner();
			const FProperty* OwnerProp = Layout->Properties[Layout->OwnerIndex].Property;
			*OwnerProp->ContainerPtrToValuePtr<AActor*>(Actor) = OldOwner;
			Actor->SetOwner(NewOwner);
		}
		return true;
	}

	void RunNotifies(TArray<FPendingNotify>& Notifies)
	{
		for (FPendingNotify& Notify : Notifies)
		{
			UObject* Object = Notify.Object.Get();
			if (!Object) continue;
			UFunction* Function = Object->FindFunction(Notify.Rep->Notify);
			if (!Function)
			{
				UE_LOG(LogNet, Warning, TEXT("%s has no notify %s"), *Object->GetClass()->GetName(), *Notify.Rep->Notify.ToString());
				continue;
			}
			FValueBuffer Parms;
			Parms.Allocate(Function->ParmsSize, Function->GetMinAlignment());
			std::memset(Parms.Data, 0, Function->ParmsSize > 0 ? Function->ParmsSize : 1);
			Function->InitializeParms(Parms.Data);
			// A notify with a parameter gets the value before the change.
			for (FProperty* Param : Function->GetProperties())
			{
				if (!Param->HasAnyPropertyFlags(CPF_Parm) || Param->HasAnyPropertyFlags(CPF_ReturnParm)) continue;
				const FProperty* P = Notify.Rep->Property;
				if (Param->GetID() == P->GetID() && Param->GetElementSize() == P->GetElementSize() && Param->GetCPPType() == P->GetCPPType())
					Param->CopyCompleteValue(Parms.Data + Param->GetOffset_ForInternal(), Notify.Previous->Buffer.Data);
				break;
			}
			Object->ProcessEvent(Function, Parms.Data);
			Function->DestroyParms(Parms.Data);
		}
		Notifies.Reset();
	}

	// Applies again the values that waited for objects that are known now.
	void ResolvePending(TArray<FPendingNotify>& Notifies)
	{
		if (PendingReferences.Num() == 0) return;
		TArray<uint64> Ready;
		TArray<uint64> Gone;
		for (const auto& Pair : PendingReferences)
		{
			if (!ClientObject(Pair.Value.ObjectId))
			{
				Gone.Add(Pair.Key);
				continue;
			}
			for (uint32 Id : Pair.Value.Missing)
				if (ClientObjects.Contains(Id))
				{
					Ready.Add(Pair.Key);
					break;
				}
		}
		for (uint64 Key : Gone) PendingReferences.Remove(Key);
		for (uint64 Key : Ready)
		{
			FPendingReference Taken = MoveTemp(*PendingReferences.Find(Key));
			PendingReferences.Remove(Key);
			UObject* Object = ClientObject(Taken.ObjectId);
			if (!Object) continue;
			const FRepLayout* Layout = GetLayout(Object->GetClass());
			// What is still missing waits again.
			if (Taken.Index < Layout->Properties.Num())
				ApplyProperty(Object, Taken.ObjectId, Layout->Properties[Taken.Index], Taken.Index, Taken.Bytes.GetData(), Taken.Bytes.Num(), Notifies);
		}
	}

	bool CreateSubobjects(AActor* Actor, uint32 ActorId, const FActorPayload& Payload, FString& OutError)
	{
		for (const FNewSubobject& Sub : Payload.NewSubobjects)
		{
			UObject* Outer = Sub.OuterId == ActorId ? Actor : ClientObject(Sub.OuterId);
			if (!Outer || GetOwningActor(Outer) != Actor)
			{
				OutError = FString::Printf(TEXT("sub-object %s has an unknown outer"), *Sub.Name);
				return false;
			}
			UClass* Class = FindObject<UClass>(nullptr, *Sub.ClassPath);
			if (!Class || Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
			{
				OutError = FString::Printf(TEXT("sub-object %s has an unknown class %s"), *Sub.Name, *Sub.ClassPath);
				return false;
			}
			UObject* Object = StaticFindObjectFast(Class, Outer, FName(*Sub.Name));
			if (!Object)
			{
				Object = NewObject<UObject>(Outer, Class, FName(*Sub.Name));
				if (UActorComponent* Component = Cast<UActorComponent>(Object); Component && !Component->IsRegistered() && Actor->GetWorld())
					Component->RegisterComponent();
			}
			if (!Object)
			{
				OutError = FString::Printf(TEXT("sub-object %s could not be made"), *Sub.Name);
				return false;
			}
			AddClientObject(Sub.Id, Object, ActorId);
		}
		return true;
	}

	bool ApplyPayload(AActor* Actor, uint32 ActorId, const FActorPayload& Payload, TArray<FPendingNotify>& Notifies, FString& OutError)
	{
		// Checked as a byte: most byte values are no ENetRole.
		if (Payload.Role != uint8(ROLE_SimulatedProxy) && Payload.Role != uint8(ROLE_AutonomousProxy))
		{
			OutError = FString::Printf(TEXT("bad role %u"), uint32(Payload.Role));
			return false;
		}
		const ENetRole Role = ENetRole(Payload.Role);
		if (!Actor->bTearOff)
		{
			Actor->SetRole(Role);
			Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
		}
		if (!CreateSubobjects(Actor, ActorId, Payload, OutError)) return false;
		for (const FObjectBytes& Bytes : Payload.Objects)
		{
			UObject* Object = ClientObject(Bytes.Id);
			if (!Object || GetOwningActor(Object) != Actor)
			{
				OutError = FString::Printf(TEXT("values for unknown network id %u"), Bytes.Id);
				return false;
			}
			if (!ApplyObject(Object, Bytes, Notifies, OutError)) return false;
		}
		return true;
	}

	bool ReceiveOpen(const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, this);
		FOpenActor Head;
		FActorPayload Payload;
		if (!Read(Ar, Head) || !Read(Ar, Payload))
		{
			OutError = TEXT("malformed actor open");
			return false;
		}
		UWorld* World = Driver.World;
		if (AActor* Known = Cast<AActor>(ClientObject(Head.Id)))
		{
			TArray<FPendingNotify> Notifies;
			if (!ApplyPayload(Known, Head.Id, Payload, Notifies, OutError)) return false;
			RunNotifies(Notifies);
			return true;
		}
		UClass* Class = FindObject<UClass>(nullptr, *Head.ClassPath);
		if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			OutError = FString::Printf(TEXT("unknown actor class %s"), *Head.ClassPath);
			return false;
		}
		const FTransform Transform(Head.Rotation, Head.Location);
		AActor* Actor = nullptr;
		bool bSpawned = false;
		if ((Head.Flags & OPEN_NetStartup) && World->PersistentLevel)
			Actor = Cast<AActor>(StaticFindObjectFast(Class, World->PersistentLevel, FName(*Head.Name)));
		if (!Actor)
		{
			FActorSpawnParameters Params;
			Params.Name = FName(*Head.Name);
			Params.NameMode = ESpawnActorNameMode::Requested;
			Params.bRemoteOwned = true;
			Params.bNoFail = true;
			Params.bDeferConstruction = true;
			Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
			Actor = World->SpawnActor(Class, &Transform, Params);
			bSpawned = Actor != nullptr;
		}
		if (!Actor)
		{
			OutError = FString::Printf(TEXT("could not spawn %s"), *Head.ClassPath);
			return false;
		}
		AddClientObject(Head.Id, Actor, Head.Id);
		TArray<FPendingNotify> Notifies;
		if (!ApplyPayload(Actor, Head.Id, Payload, Notifies, OutError))
		{
			// A half-made copy does not stay in the world.
			ForgetActor(Head.Id);
			if (bSpawned) World->DestroyActor(Actor, true);
			return false;
		}
		if (bSpawned) Actor->FinishSpawning(Transform);
		APlayerController* PC = Cast<APlayerController>(Actor);
		const bool bOwnController = PC && Actor->GetLocalRole() == ROLE_AutonomousProxy && Driver.ServerConnection;
		if (bOwnController)
		{
			PC->SetAsLocalPlayerController();
			PC->SetPlayer(Driver.ServerConnection);
		}
		ResolvePending(Notifies);
		RunNotifies(Notifies);
		if (bOwnController)
		{
			Driver.ServerConnection->bJoined = true;
			UE_LOG(LogNet, Log, TEXT("Joined %s as %s"), *Driver.ServerConnection->LowLevelDescribe(), *PC->GetName());
			Driver.OnJoined.Broadcast(&Driver);
		}
		return true;
	}

	bool ReceiveUpdate(const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, this);
		uint32 Id = 0;
		Ar << Id;
		FActorPayload Payload;
		if (Ar.IsError() || !Read(Ar, Payload))
		{
			OutError = TEXT("malformed actor update");
			return false;
		}
		AActor* Actor = Cast<AActor>(ClientObject(Id));
		if (!Actor)
		{
			if (ClientObjects.Contains(Id)) return true;
			OutError = FString::Printf(TEXT("update of unknown network id %u"), Id);
			return false;
		}
		TArray<FPendingNotify> Notifies;
		if (!ApplyPayload(Actor, Id, Payload, Notifies, OutError)) return false;
		// Only new sub-objects bring ids that waiting values may name.
		if (Payload.NewSubobjects.Num() > 0) ResolvePending(Notifies);
		RunNotifies(Notifies);
		return true;
	}

	bool ReceiveClose(const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, this);
		uint32 Id = 0;
		uint8 Reason = 0;
		Ar << Id << Reason;
		if (Ar.IsError() || Ar.Tell() != Ar.TotalSize() || Reason > uint8(ECloseReason::NotRelevant))
		{
			OutError = TEXT("malformed actor close");
			return false;
		}
		AActor* Actor = Cast<AActor>(ClientObject(Id));
		ForgetActor(Id);
		if (!Actor) return true;
		if (ECloseReason(Reason) == ECloseReason::TornOff)
		{
			Actor->SetRole(ROLE_Authority);
			Actor->SetRemoteRoleForBackwardsCompat(ROLE_None);
			Actor->TornOff();
			return true;
		}
		if (UWorld* World = Actor->GetWorld()) World->DestroyActor(Actor, true);
		return true;
	}

	// --- Packets ----------------------------------------------------------------------

	void FlushConnection(UNetConnection* Connection)
	{
		INetTransport* Transport = Driver.Transport.get();
		if (!Transport) return;
		for (int32 Kind = 0; Kind < 2; ++Kind)
		{
			TArray<uint8>& Buffer = Connection->SendBuffer[Kind];
			if (Buffer.Num() == 0) continue;
			if (Connection->State != USOCK_Closed)
			{
				// Cut at message boundaries into packets of about PacketBudget bytes.
				TArray<FMessageView> Messages;
				FString Error;
				SplitPacket(Buffer.GetData(), Buffer.Num(), Messages, Error);
				int32 PacketStart = 0;
				int32 PacketEnd = 0;
				for (const FMessageView& M : Messages)
				{
					const int32 End = int32(M.Data - Buffer.GetData()) + M.Num;
					if (End - PacketStart > PacketBudget && PacketEnd > PacketStart)
					{
						Transport->Send(Connection->Peer, ENetChannelKind(Kind), Buffer.GetData() + PacketStart, PacketEnd - PacketStart);
						PacketStart = PacketEnd;
					}
					PacketEnd = End;
				}
				if (PacketEnd > PacketStart) Transport->Send(Connection->Peer, ENetChannelKind(Kind), Buffer.GetData() + PacketStart, PacketEnd - PacketStart);
				Connection->TotalBytesSent += Buffer.Num();
				Connection->LastSendTime = Driver.ElapsedTime;
			}
			Buffer.Reset();
		}
	}

	void SendSimple(UNetConnection* Connection, EMessage Type, const FString* Text)
	{
		TArray<uint8>& Out = Connection->SendBuffer[int32(ENetChannelKind::Reliable)];
		const int32 Start = BeginMessage(Out, Type);
		if (Text)
		{
			FNetWriter W(Out, this);
			FString Copy = *Text;
			W << Copy;
		}
		EndMessage(Out, Start);
	}

	UNetConnection* NewConnection(FNetPeerId Peer)
	{
		UNetConnection* Connection = NewObject<UNetConnection>(&Driver);
		Connection->Driver = &Driver;
		Connection->Peer = Peer;
		Connection->State = USOCK_Pending;
		Connection->LastReceiveTime = Driver.ElapsedTime;
		Connection->LastSendTime = Driver.ElapsedTime;
		Connection->RemoteCallWindowStart = Driver.ElapsedTime;
		Connection->RepState = std::make_unique<UNetConnection::FRepState>();
		PeerToConnection.Add(Peer, Connection);
		return Connection;
	}

	// Server: one message from a client; false (with OutError) closes the connection.
	bool ServerMessage(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose)
	{
		switch (View.Type)
		{
		case EMessage::Hello:
		{
			if (Connection->RepState->bHelloReceived) break;
			Connection->RepState->bHelloReceived = true;
			FNetReader Ar(View);
			FHello Hello;
			if (!Read(Ar, Hello) || Ar.Tell() != Ar.TotalSize())
			{
				OutError = TEXT("malformed hello");
				return false;
			}
			if (Hello.Version != ProtocolVersion)
			{
				const FString Text = FString::Printf(TEXT("Outdated client: the server speaks version %u, the client %u"), ProtocolVersion, Hello.Version);
				Driver.CloseConnection(Connection, Text, true);
				bOutClose = true;
				return true;
			}
			FString Options = Hello.Options;
			if (!Options.IsEmpty() && !Options.StartsWith(TEXT("?"))) Options = FString(TEXT("?")) + Options;
			Connection->RequestURL = Options;
			Connection->PlayerId = Hello.UniqueId;
			FString Error;
			if (!Driver.World->PreLoginPlayer(Options, Connection->LowLevelGetRemoteAddress(false), Hello.UniqueId, Error))
			{
				Driver.CloseConnection(Connection, Error, true);
				bOutClose = true;
				return true;
			}
			Connection->bAdmitted = true;
			Connection->State = USOCK_Open;
			FString MapName = Driver.World->GetMapName();
			SendSimple(Connection, EMessage::Welcome, &MapName);
			return true;
		}
		case EMessage::Join:
		{
			if (!Connection->bAdmitted || Connection->bJoined) break;
			FString Error;
			const FURL URL(nullptr, *Connection->RequestURL, TRAVEL_Absolute);
			APlayerController* PC = Driver.World->SpawnPlayActor(Connection, ROLE_AutonomousProxy, URL, Connection->PlayerId, Error);
			if (!PC)
			{
				Driver.CloseConnection(Connection, Error.IsEmpty() ? FString(TEXT("Login failed")) : Error, true);
				bOutClose = true;
				return true;
			}
			Connection->bJoined = true;
			UE_LOG(LogNet, Log, TEXT("Join succeeded: %s joined as %s"), *Connection->LowLevelDescribe(), *PC->GetName());
			return true;
		}
		case EMessage::RemoteCall:
		{
			if (!Connection->bJoined) break;
			if (Driver.ElapsedTime - Connection->RemoteCallWindowStart >= 1.0)
			{
				Connection->RemoteCallWindowStart = Driver.ElapsedTime;
				Connection->RemoteCallsInWindow = 0;
			}
			if (++Connection->RemoteCallsInWindow > Driver.MaxClientRemoteCallsPerSecond)
			{
				OutError = FString::Printf(TEXT("more than %d remote calls in a second"), Driver.MaxClientRemoteCallsPerSecond);
				return false;
			}
			return ReceiveCall(Connection, View, OutError);
		}
		case EMessage::KeepAlive: return true;
		case EMessage::Bye:
		{
			FNetReader Ar(View);
			FString Reason;
			Ar.ReadString(Reason);
			UE_LOG(LogNet, Log, TEXT("%s left: %s"), *Connection->LowLevelDescribe(), *Reason);
			Driver.CloseConnection(Connection, Reason.IsEmpty() ? FString(TEXT("left")) : Reason, false);
			bOutClose = true;
			return true;
		}
		default: break;
		}
		OutError = FString::Printf(TEXT("unexpected %s message"), ToString(View.Type));
		return false;
	}

	// Client: one message from the server; false (with OutError) ends the session.
	bool ClientMessage(UNetConnection* Connection, const FMessageView& View, FString& OutError, bool& bOutClose)
	{
		switch (View.Type)
		{
		case EMessage::Welcome:
		{
			FNetReader Ar(View);
			FString MapName;
			if (!Ar.ReadString(MapName))
			{
				OutError = TEXT("malformed welcome");
				return false;
			}
			Connection->bAdmitted = true;
			Connection->State = USOCK_Open;
			UE_LOG(LogNet, Log, TEXT("Welcomed by %s (map %s)"), *Connection->LowLevelDescribe(), *MapName);
			SendSimple(Connection, EMessage::Join, nullptr);
			return true;
		}
		case EMessage::Failure:
		{
			FNetReader Ar(View);
			FString Text;
			Ar.ReadString(Text);
			UE_LOG(LogNet, Warning, TEXT("The server refused the connection: %s"), *Text);
			Connection->CloseReason = Text;
			Driver.ReportFailure(ENetworkFailure::FailureReceived, Text);
			Driver.CloseConnection(Connection, Text, false);
			bOutClose = true;
			return true;
		}
		case EMessage::Bye:
		{
			FNetReader Ar(View);
			FString Text;
			Ar.ReadString(Text);
			Driver.ReportFailure(ENetworkFailure::ConnectionLost, Text);
			Driver.CloseConnection(Connection, Text, false);
			bOutClose = true;
			return true;
		}
		case EMessage::OpenActor: return ReceiveOpen(View, OutError);
		case EMessage::UpdateActor: return ReceiveUpdate(View, OutError);
		case EMessage::CloseActor: return ReceiveClose(View, OutError);
		case EMessage::RemoteCall: return ReceiveCall(Connection, View, OutError);
		case EMessage::KeepAlive: return true;
		default: break;
		}
		OutError = FString::Printf(TEXT("unexpected %s message"), ToString(View.Type));
		return false;
	}

	void ReceivePacket(UNetConnection* Connection, const TArray<uint8>& Data)
	{
		Connection->LastReceiveTime = Driver.ElapsedTime;
		Connection->TotalBytesReceived += Data.Num();
		FString Error;
		if (Data.Num() > Driver.MaxPacketSize)
			Error = FString::Printf(TEXT("oversized packet of %d bytes"), Data.Num());
		TArray<FMessageView> Messages;
		if (Error.IsEmpty() && !SplitPacket(Data.GetData(), Data.Num(), Messages, Error)) Error = FString::Printf(TEXT("malformed packet: %s"), *Error);
		for (const FMessageView& View : Messages)
		{
			if (!Error.IsEmpty()) break;
			bool bClosed = false;
			const bool bOk = Driver.bIsServer ? ServerMessage(Connection, View, Error, bClosed) : ClientMessage(Connection, View, Error, bClosed);
			if (bClosed || Connection->State == USOCK_Closed) return;
			if (!bOk && Error.IsEmpty()) Error = TEXT("bad message");
		}
		if (Error.IsEmpty()) return;
		UE_LOG(LogNet, Warning, TEXT("Closing connection %s: %s"), *Connection->LowLevelDescribe(), *Error);
		if (!Driver.bIsServer) Driver.ReportFailure(ENetworkFailure::ConnectionLost, Error);
		// The client is told why; a fault of the server's bytes ends the session quietly.
		Driver.CloseConnection(Connection, Error, Driver.bIsServer);
	}
};

// --- UNetConnection -----------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UNetConnection, ENGINE_PACKAGE, CLASS_Transient, nullptr) {}

UNetConnection::UNetConnection() = default;
UNetConnection::~UNetConnection() = default;

FString UNetConnection::LowLevelGetRemoteAddress(bool bAppendPort) const
{
	INetTransport* Transport = Driver ? Driver->GetTransport() : nullptr;
	return Transport && Peer != NetPeerNone ? Transport->GetRemoteAddress(Peer, bAppendPort) : FString();
}

FString UNetConnection::LowLevelDescribe() const
{
	const FString Address = LowLevelGetRemoteAddress(true);
	return Address.IsEmpty() ? GetName() : Address;
}

void UNetConnection::Close()
{
	if (Driver && State != USOCK_Closed) Driver->CloseConnection(this, FString(TEXT("closed")), false);
}

// --- UNetDriver ---------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UNetDriver, ENGINE_PACKAGE, CLASS_Transient | CLASS_Config, TEXT("Engine"))
{
	Builder.Property(QLX_MEMBER(ConnectionTimeout), CPF_Config);
	Builder.Property(QLX_MEMBER(KeepAliveTime), CPF_Config);
	Builder.Property(QLX_MEMBER(MaxClientRemoteCallsPerSecond), CPF_Config);
	Builder.Property(QLX_MEMBER(MaxPacketSize), CPF_Config);
}

UNetDriver::UNetDriver() : Impl(std::make_unique<FImpl>(*this)) {}

UNetDriver::~UNetDriver() = default;

bool UNetDriver::CanBind(const UWorld* InWorld, const INetTransport* InTransport, FString& OutError) const
{
	if (!InWorld || !InTransport)
		OutError = TEXT("no world or transport");
	else if (InWorld->GetNetDrivers().Find(NetDriverName))
		OutError = FString::Printf(TEXT("the world already has a net driver named %s"), *NetDriverName.ToString());
	else
		return true;
	return false;
}

TArray<UNetConnection*> UNetDriver::GetOpenConnections() const
{
	if (bIsServer) return ClientConnections;
	TArray<UNetConnection*> Open;
	if (ServerConnection && ServerConnection->State != USOCK_Closed) Open.Add(ServerConnection);
	return Open;
}

bool UNetDriver::SendRemoteCallOfWorld(UObject* Object, UFunction* Function, void* Parms)
{
	UWorld* InWorld = Object ? Object->GetWorld() : nullptr;
	IWorldNetDriver* Driver = InWorld ? InWorld->GetNetDrivers().GetGameDriver() : nullptr;
	return Driver && Driver->SendRemoteCall(Object, Function, Parms);
}

bool UNetDriver::SendRemoteCall(UObject* Object, UFunction* Function, void* Parms)
{
	ProcessRemoteFunction(Object, Function, Parms);
	return true;
}

UNetDriver* UNetDriver::FindForWorld(const UWorld* InWorld, FName Name)
{
	IWorldNetDriver* Driver = InWorld ? InWorld->GetNetDrivers().Find(Name) : nullptr;
	return Driver ? Cast<UNetDriver>(Driver->GetDriverObject()) : nullptr;
}

bool UNetDriver::GetLocalAddress(FString& OutHost, int32& OutPort) const
{
	if (!Transport || !bIsServer) return false;
	OutHost = TEXT("0.0.0.0");
	OutPort = Transport->GetLocalPort();
	return true;
}

bool UNetDriver::InitListen(UWorld* InWorld, FURL& InURL, FString& OutError)
{
	std::unique_ptr<INetTransport> Own = CreateTransport(true);
	if (!Own)
	{
		OutError = FString::Printf(TEXT("%s makes no transport of its own"), *GetClass()->GetName());
		return false;
	}
	if (!InitListen(InWorld, MoveTemp(Own), InURL.Port, OutError)) return false;
	InURL.Port = Transport->GetLocalPort();
	return true;
}

bool UWorld::Listen(FURL& InURL, FString& OutError)
{
	if (NetDrivers.GetGameDriver())
	{
		OutError = TEXT("the world already listens");
		return false;
	}
	UClass* Class = GameNetDriverClass;
	if (!Class) Class = FindObject<UClass>(nullptr, TEXT("/Script/OnlineSubsystemUtils.IpNetDriver"));
	if (!Class || !Class->IsChildOf(UNetDriver::StaticClass()))
	{
		OutError = TEXT("no game net driver class");
		return false;
	}
	UNetDriver* Driver = NewObject<UNetDriver>(this, Class, FWorldNetDrivers::GameDriverName());
	if (!Driver || !Driver->InitListen(this, InURL, OutError))
	{
		if (Driver) Driver->MarkPendingKill();
		UE_LOG(LogNet, Warning, TEXT("Listen failed: %s"), *OutError);
		return false;
	}
	return true;
}

bool UNetDriver::InitListen(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport, int32 Port, FString& OutError)
{
	if (!CanBind(InWorld, InTransport.get(), OutError)) return false;
	if (!InWorld->IsServer() || InWorld->GetNetMode() == NM_Standalone) InWorld->SetNetMode(NM_DedicatedServer);
	if (!InTransport->Listen(Port, OutError)) return false;
	Transport = MoveTemp(InTransport);
	bIsServer = true;
	BindWorld(InWorld);
	UE_LOG(LogNet, Log, TEXT("Listening on port %d"), Transport->GetLocalPort());
	return true;
}

bool UNetDriver::InitConnect(UWorld* InWorld, std::unique_ptr<INetTransport> InTransport, const FString& Address, const FString& URLOptions,
							 const FUniqueNetIdRepl& UniqueId, FString& OutError)
{
	if (!CanBind(InWorld, InTransport.get(), OutError)) return false;
	const FNetPeerId Peer = InTransport->Connect(Address, OutError);
	if (Peer == NetPeerNone) return false;
	Transport = MoveTemp(InTransport);
	bIsServer = false;
	InWorld->SetNetMode(NM_Client);
	BindWorld(InWorld);
	ServerConnection = Impl->NewConnection(Peer);
	Impl->ConnectOptions = URLOptions;
	Impl->ConnectId = UniqueId;
	UE_LOG(LogNet, Log, TEXT("Connecting to %s"), *Address);
	return true;
}

void UNetDriver::BindWorld(UWorld* InWorld)
{
	World = InWorld;
	World->GetNetDrivers().Add(NetDriverName, this);
	DispatchHandle = World->TickDispatchEvent.AddUObject(this, &UNetDriver::TickDispatch);
	FlushHandle = World->TickFlushEvent.AddUObject(this, &UNetDriver::TickFlush);
}

void UNetDriver::UnbindWorld()
{
	if (!World) return;
	World->TickDispatchEvent.Remove(DispatchHandle);
	World->TickFlushEvent.Remove(FlushHandle);
	World->GetNetDrivers().Remove(this);
	World = nullptr;
}

void UNetDriver::Shutdown()
{
	if (Transport)
	{
		if (bIsServer)
		{
			for (UNetConnection* Connection : TArray<UNetConnection*>(ClientConnections)) CloseConnection(Connection, FString(TEXT("server shut down")), true);
		}
		else if (ServerConnection && ServerConnection->State != USOCK_Closed)
		{
			CloseConnection(ServerConnection, FString(TEXT("client left")), true);
		}
		Transport->Flush();
	}
	UnbindWorld();
	Transport.reset();
}

void UNetDriver::ReportFailure(ENetworkFailure::Type Type, const FString& Error)
{
	if (bFailed) return;
	bFailed = true;
	UE_LOG(LogNet, Warning, TEXT("Network failure %s: %s"), ENetworkFailure::ToString(Type), *Error);
	OnNetworkFailure.Broadcast(this, Type, Error);
}

void UNetDriver::CloseConnection(UNetConnection* Connection, const FString& Reason, bool bSendReason)
{
	if (!Connection || Connection->State == USOCK_Closed) return;
	Connection->CloseReason = Reason;
	if (Transport && bSendReason && Connection->Peer != NetPeerNone)
	{
		Connection->SendBuffer[int32(ENetChannelKind::Unreliable)].Reset();
		Impl->SendSimple(Connection, bIsServer ? QLXNet::EMessage::Failure : QLXNet::EMessage::Bye, &Reason);
		Impl->FlushConnection(Connection);
		Transport->Flush();
	}
	Connection->State = USOCK_Closed;
	Connection->SendBuffer[0].Reset();
	Connection->SendBuffer[1].Reset();
	// Described before the transport forgets the peer's address.
	const FString Description = Connection->LowLevelDescribe();
	if (Transport && Connection->Peer != NetPeerNone) Transport->Disconnect(Connection->Peer);
	Impl->PeerToConnection.Remove(Connection->Peer);
	UE_LOG(LogNet, Log, TEXT("Connection %s closed: %s"), *Description, *Reason);
	if (bIsServer)
	{
		ClientConnections.Remove(Connection);
		if (APlayerController* PC = Connection->PlayerController) PC->OnNetCleanup(Connection);
		Connection->PlayerController = nullptr;
	}
}

void UNetDriver::TickDispatch(float DeltaSeconds)
{
	ElapsedTime += DeltaSeconds;
	if (!Transport) return;
	TArray<FNetTransportEvent> Events;
	Transport->Poll(Events);
	for (FNetTransportEvent& Event : Events)
	{
		UNetConnection** Found = Impl->PeerToConnection.Find(Event.Peer);
		UNetConnection* Connection = Found ? *Found : nullptr;
		switch (Event.Kind)
		{
		case FNetTransportEvent::EKind::Connected:
			if (bIsServer)
			{
				if (Connection) break;
				Connection = Impl->NewConnection(Event.Peer);
				ClientConnections.Add(Connection);
				UE_LOG(LogNet, Log, TEXT("Connection from %s"), *Connection->LowLevelDescribe());
			}
			else if (Connection == ServerConnection && Connection)
			{
				Connection->LastReceiveTime = ElapsedTime;
				QLXNet::FHello Hello;
				Hello.Options = Impl->ConnectOptions;
				Hello.UniqueId = Impl->ConnectId;
				TArray<uint8>& Out = Connection->SendBuffer[int32(ENetChannelKind::Reliable)];
				const int32 Start = QLXNet::BeginMessage(Out, QLXNet::EMessage::Hello);
				QLXNet::FNetWriter W(Out, Impl.get());
				QLXNet::Write(W, Hello);
				QLXNet::EndMessage(Out, Start);
			}
			break;
		case FNetTransportEvent::EKind::Received:
			if (Connection && Connection->State != USOCK_Closed) Impl->ReceivePacket(Connection, Event.Data);
			break;
		case FNetTransportEvent::EKind::Disconnected:
			if (!Connection) break;
			if (!bIsServer)
				ReportFailure(Connection->bAdmitted ? ENetworkFailure::ConnectionLost : ENetworkFailure::PendingConnectionFailure,
							  Event.Reason.IsEmpty() ? FString(TEXT("connection lost")) : Event.Reason);
			CloseConnection(Connection, Event.Reason.IsEmpty() ? FString(TEXT("connection lost")) : Event.Reason, false);
			break;
		}
	}
	// Connections that went quiet.
	for (UNetConnection* Connection : GetOpenConnections())
	{
		if (ElapsedTime - Connection->LastReceiveTime <= ConnectionTimeout) continue;
		const FString Reason = FString::Printf(TEXT("timed out after %.1f seconds without a packet"), ElapsedTime - Connection->LastReceiveTime);
		UE_LOG(LogNet, Warning, TEXT("Connection %s %s"), *Connection->LowLevelDescribe(), *Reason);
		if (!bIsServer) ReportFailure(ENetworkFailure::ConnectionTimeout, Reason);
		CloseConnection(Connection, Reason, false);
	}
}

void UNetDriver::TickFlush(float DeltaSeconds)
{
	(void)DeltaSeconds;
	if (!Transport) return;
	if (bIsServer) Impl->ServerReplicate();
	for (UNetConnection* Connection : GetOpenConnections())
	{
		// A client is quiet only once admitted; before, its hello is on the way.
		if ((bIsServer || Connection->bAdmitted) && Connection->SendBuffer[0].Num() == 0 && Connection->SendBuffer[1].Num() == 0 &&
			ElapsedTime - Connection->LastSendTime >= KeepAliveTime)
			Impl->SendSimple(Connection, QLXNet::EMessage::KeepAlive, nullptr);
		Impl->FlushConnection(Connection);
	}
	Transport->Flush();
}

void UNetDriver::ProcessRemoteFunction(UObject* Object, UFunction* Function, void* Parms)
{
	if (!Object || !Function || !Transport) return;
	Impl->SendCall(Object, Function, Parms);
}

uint32 UNetDriver::GetNetGUID(const UObject* Object) const
{
	if (!Object) return 0;
	const TMap<const UObject*, uint32>& Ids = bIsServer ? Impl->ObjectToId : Impl->ClientIds;
	const uint32* Id = Ids.Find(Object);
	return Id && GetObjectFromNetGUID(*Id) == Object ? *Id : 0;
}

UObject* UNetDriver::GetObjectFromNetGUID(uint32 NetGUID) const
{
	if (bIsServer)
	{
		const TWeakObjectPtr<UObject>* Weak = Impl->IdToObject.Find(NetGUID);
		return Weak ? Weak->Get() : nullptr;
	}
	return Impl->ClientObject(NetGUID);
}

void UNetDriver::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	Collector.AddReferencedObject(ServerConnection);
	for (UNetConnection*& Connection : ClientConnections) Collector.AddReferencedObject(Connection);
	// Shadows keep what they name alive until the next compare, so ids are written from live objects.
	for (const auto& Rep : Impl->RepActors)
	{
		auto Collect = [&Collector](FRepObject& Object) {
			for (const FRepProperty& R : Object.Layout->Properties)
				if (R.Property->ContainsObjectReference())
					for (int32 i = 0; i < R.Property->ArrayDim; ++i)
						R.Property->CollectReferences(Object.Shadow.Data + R.ShadowOffset + i * R.Property->GetElementSize(), Collector);
		};
		Collect(*Rep->Main);
		for (const auto& Sub : Rep->Subobjects) Collect(*Sub);
	}
}

void UNetDriver::BeginDestroy()
{
	Shutdown();
	Impl->RepActors.Reset();
	Super::BeginDestroy();
}
