/*
 * Turns the server's open, update and close messages into changes of the client's world. A message
 * is parsed whole before anything is touched; ApplyPayload then sets the roles, makes new
 * sub-objects and hands each object's bytes to ApplyObject, which goes through ApplyProperty value
 * by value. Changed properties that name a notify are collected in a list local to the message,
 * and RunNotifies calls them once the values are in. Values that name ids not known yet stay in
 * Net.Ids until ResolveLate can apply them again. A false return leaves its reason in OutError.
 */
#include "NetReplicationReader.h"

#include "Components/ActorComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "NetDriverImpl.h"

#include <cstring>

namespace QLXNet
{
	// The count is compared as well as the hash, so tables of different length never pass on an
	// equal hash. OutError is written on a mismatch alone.
	bool FReplicationReader::SameFunctions(const UClass* Class, uint16 Num, uint32 Hash, FString& OutError)
	{
		const FRemoteFunctionTable& Table = GetRemoteFunctions(Class);
		if (Table.Functions.Num() == int32(Num) && Table.Hash == Hash) return true;
		OutError = FString::Printf(TEXT("the remote functions of %s differ from the server's"), *Class->GetName());
		return false;
	}

	// Decodes into a temporary first, so malformed bytes leave the live object, the waiting list
	// and the notify list as they were.
	bool FReplicationReader::ApplyProperty(UObject* Object, uint32 ObjectId, const FRepProperty& Rep, int32 Index, const uint8* Data, int32 Num,
										   TArray<FPendingNotify>& Notifies)
	{
		const FProperty* P = Rep.Property;
		FHeldValue Incoming(P);
		FNetReader Ar(Data, Num, &Net);
		SerializeValues(P, Ar, Incoming.Buffer.Data);
		// The value must use up exactly the bytes it came with; a leftover counts as malformed
		// just like a read past the end.
		if (Ar.IsError() || Ar.Tell() != Ar.TotalSize()) return false;
		// A newer value replaces one still waiting.
		Net.Ids.RemoveLate(ObjectId, Index);
		// The raw bytes are kept, not the decoded value, because the retry decodes them again with
		// the ids then known. This has to follow RemoveLate, which would otherwise drop the entry
		// just added. The value as decoded so far is still applied below.
		if (Ar.UnresolvedIds.Num() > 0) Net.Ids.AddLate(ObjectId, Index, Data, Num, Ar.UnresolvedIds);
		uint8* Live = P->ContainerPtrToValuePtr<uint8>(Object);
		std::unique_ptr<FHeldValue> Previous;
		// The old value has to be saved before the copy below overwrites it. Properties without a
		// notify skip that cost.
		if (!Rep.Notify.IsNone())
		{
			Previous = std::make_unique<FHeldValue>(P);
			CopyValues(P, Previous->Buffer.Data, Live);
		}
		CopyValues(P, Live, Incoming.Buffer.Data);
		// With a value going from 100 to 100, REPNOTIFY_Always still queues the notify and other
		// conditions do not; from 100 to 90 both queue it.
		if (Previous && (Rep.NotifyCondition == REPNOTIFY_Always || !IdenticalValues(P, Previous->Buffer.Data, Live)))
		{
			FPendingNotify& Notify = Notifies.AddDefaulted_GetRef();
			Notify.Object = Object;
			// Points into the layout's property list, so that list must not move before
			// RunNotifies has run.
			Notify.Rep = &Rep;
			Notify.Previous = MoveTemp(Previous);
		}
		return true;
	}

	bool FReplicationReader::ApplyObject(UObject* Object, const FObjectBytes& Bytes, TArray<FPendingNotify>& Notifies, FString& OutError)
	{
		const FRepLayout& Layout = GetRepLayout(Object->GetClass());
		AActor* Actor = Cast<AActor>(Object);
		AActor* OldOwner = Actor ? Actor->GetOwner() : nullptr;
		// Null when the packet is outside the count or the table has no entry for this id; the
		// values are then applied without an age check.
		TArray<uint32>* Applied = PacketSeq != 0 ? Net.Ids.AppliedSeqOf(Bytes.Id) : nullptr;
		// New entries start at 0, which is below the Seq of any counted packet, so the first value
		// of a property is taken.
		if (Applied && Applied->Num() < Layout.Properties.Num()) Applied->SetNumZeroed(Layout.Properties.Num());
		for (const FPropertyBytes& Prop : Bytes.Properties)
		{
			// The index comes from the message and is used on both the layout and the Applied
			// array, so it is checked before either.
			if (Prop.Index >= Layout.Properties.Num())
			{
				OutError = FString::Printf(TEXT("property %u of %s does not exist"), uint32(Prop.Index), *Object->GetClass()->GetName());
				return false;
			}
			if (Applied)
			{
				// An older value than the one held is late: dropped.
				uint32& Seq = (*Applied)[Prop.Index];
				// With PacketSeq 7, a property last set by packet 9 is skipped and one set by
				// packet 5 is taken. An equal Seq passes too, so several values from one packet
				// apply in their order.
				if (Seq > PacketSeq) continue;
				Seq = PacketSeq;
			}
			if (!ApplyProperty(Object, Bytes.Id, Layout.Properties[Prop.Index], Prop.Index, Prop.Data, Prop.Num, Notifies))
			{
				OutError = FString::Printf(TEXT("malformed value of %s.%s"), *Object->GetClass()->GetName(), *Layout.Properties[Prop.Index].Property->GetName());
				return false;
			}
		}
		if (Actor && Layout.OwnerIndex != INDEX_NONE && Actor->GetOwner() != OldOwner)
		{
			// Through SetOwner, so the owners' lists of children stay right.
			AActor* NewOwner = Actor->GetOwner();
			// The loop above wrote the new owner straight into the field. Putting the old one back
			// first lets SetOwner see a real change and take the actor out of the old owner's
			// list.
			const FProperty* OwnerProp = Layout.Properties[Layout.OwnerIndex].Property;
			*OwnerProp->ContainerPtrToValuePtr<AActor*>(Actor) = OldOwner;
			Actor->SetOwner(NewOwner);
		}
		return true;
	}

	// Objects are held weakly because an earlier notify can destroy the object of a later one;
	// such entries are skipped. A notify the class lacks is logged and does not fail the message.
	void FReplicationReader::RunNotifies(TArray<FPendingNotify>& Notifies)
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
				// Looks at the first parameter that is not the return value and then stops. If its
				// type, size or C++ type differs from the property's, it keeps its initial value
				// and the notify is still called.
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

	// Applies waiting values whose ids have arrived. It needs no check of packet age, since
	// ApplyProperty removes a waiting value as soon as a newer one for the same property comes in.
	void FReplicationReader::ResolveLate(TArray<FPendingNotify>& Notifies)
	{
		if (!Net.Ids.HasLate()) return;
		TArray<FNetObjectIds::FLateReference> Ready;
		// Ready holds its own entries, so ApplyProperty may add to the table's list again while
		// this loop runs.
		Net.Ids.TakeReadyLate(Ready);
		for (FNetObjectIds::FLateReference& Taken : Ready)
		{
			UObject* Object = Net.Ids.Find(Taken.ObjectId);
			if (!Object) continue;
			const FRepLayout& Layout = GetRepLayout(Object->GetClass());
			// What is still missing waits again.
			if (Taken.Index < Layout.Properties.Num())
				ApplyProperty(Object, Taken.ObjectId, Layout.Properties[Taken.Index], Taken.Index, Taken.Bytes.GetData(), Taken.Bytes.Num(), Notifies);
		}
	}

	// Entries are handled in message order and each is added to the id table at once, so a later
	// entry can name an earlier one as its outer.
	bool FReplicationReader::CreateSubobjects(AActor* Actor, uint32 ActorId, const FActorPayload& Payload, FString& OutError)
	{
		for (const FNewSubobject& Sub : Payload.NewSubobjects)
		{
			UObject* Outer = Sub.OuterId == ActorId ? Actor : Net.Ids.Find(Sub.OuterId);
			// An outer that belongs to another actor is refused like an unknown one.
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
			if (!SameFunctions(Class, Sub.NumFunctions, Sub.FunctionsHash, OutError)) return false;
			// A sub-object the class's own constructor made already exists under this name and is
			// taken over instead of made twice.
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
			Net.Ids.Add(Sub.Id, Object, ActorId);
		}
		return true;
	}

	// The order matters: roles first, then new sub-objects, then values, because the values may
	// belong to sub-objects this same message creates.
	bool FReplicationReader::ApplyPayload(AActor* Actor, uint32 ActorId, const FActorPayload& Payload, TArray<FPendingNotify>& Notifies, FString& OutError)
	{
		// Checked as a byte: most byte values are no ENetRole.
		if (Payload.Role != uint8(ROLE_SimulatedProxy) && Payload.Role != uint8(ROLE_AutonomousProxy))
		{
			OutError = FString::Printf(TEXT("bad role %u"), uint32(Payload.Role));
			return false;
		}
		const ENetRole Role = ENetRole(Payload.Role);
		// An actor already torn off here keeps the roles it has.
		if (!Actor->bTearOff)
		{
			Actor->SetRole(Role);
			Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
		}
		if (!CreateSubobjects(Actor, ActorId, Payload, OutError)) return false;
		for (const FObjectBytes& Bytes : Payload.Objects)
		{
			UObject* Object = Net.Ids.Find(Bytes.Id);
			if (!Object || GetOwningActor(Object) != Actor)
			{
				OutError = FString::Printf(TEXT("values for unknown network id %u"), Bytes.Id);
				return false;
			}
			if (!ApplyObject(Object, Bytes, Notifies, OutError)) return false;
		}
		return true;
	}

	// Creates the actor, or finds the one the map brought along, and fills it. For an id that
	// already has a living actor the payload is applied to that actor and nothing is spawned.
	bool FReplicationReader::ReceiveOpen(const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, &Net);
		FOpenActor Head;
		FActorPayload Payload;
		if (!Read(Ar, Head) || !Read(Ar, Payload))
		{
			OutError = TEXT("malformed actor open");
			return false;
		}
		UWorld* World = Net.Driver.GetWorld();
		if (AActor* Known = Cast<AActor>(Net.Ids.Find(Head.Id)))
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
		if (!SameFunctions(Class, Head.NumFunctions, Head.FunctionsHash, OutError)) return false;
		const FTransform Transform(Head.Rotation, Head.Location);
		AActor* Actor = nullptr;
		bool bSpawned = false;
		// Actors loaded with the map exist on the client already, so they are looked up by name in
		// the persistent level. If none is found, the actor is spawned like any other.
		if ((Head.Flags & OPEN_NetStartup) && World->PersistentLevel)
			Actor = Cast<AActor>(StaticFindObjectFast(Class, World->PersistentLevel, FName(*Head.Name)));
		if (!Actor)
		{
			FActorSpawnParameters Params;
			Params.Name = FName(*Head.Name);
			Params.NameMode = ESpawnActorNameMode::Requested;
			Params.bRemoteOwned = true;
			Params.bNoFail = true;
			// Construction waits for FinishSpawning below, so it runs with the server's values
			// already in place.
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
		// Has to come before ApplyPayload, so that sub-objects with this actor as outer and values
		// that refer to it can be resolved.
		Net.Ids.Add(Head.Id, Actor, Head.Id);
		TArray<FPendingNotify> Notifies;
		if (!ApplyPayload(Actor, Head.Id, Payload, Notifies, OutError))
		{
			// A half-made copy does not stay in the world.
			Net.Ids.ForgetActor(Head.Id);
			// An actor found in the level was not made here and stays; only its ids are forgotten.
			if (bSpawned) World->DestroyActor(Actor, true);
			return false;
		}
		if (bSpawned) Actor->FinishSpawning(Transform);
		UNetConnection* ServerConnection = Net.Driver.ServerConnection;
		APlayerController* PC = Cast<APlayerController>(Actor);
		// Read after ApplyPayload, which sets the local role: an autonomous controller is this
		// client's own. It is tied to the connection before the notifies run, so they see it as
		// local.
		const bool bOwnController = PC && Actor->GetLocalRole() == ROLE_AutonomousProxy && ServerConnection;
		if (bOwnController)
		{
			PC->SetAsLocalPlayerController();
			PC->SetPlayer(ServerConnection);
		}
		ResolveLate(Notifies);
		RunNotifies(Notifies);
		if (bOwnController)
		{
			// Set after the notifies and before the broadcast, so listeners find the connection
			// joined and the controller filled.
			ServerConnection->bJoined = true;
			UE_LOG(LogNet, Log, TEXT("Joined %s as %s"), *ServerConnection->LowLevelDescribe(), *PC->GetName());
			Net.Driver.OnJoined.Broadcast(&Net.Driver);
		}
		return true;
	}

	bool FReplicationReader::ReceiveUpdate(const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, &Net);
		uint32 Id = 0;
		Ar << Id;
		FActorPayload Payload;
		if (Ar.IsError() || !Read(Ar, Payload))
		{
			OutError = TEXT("malformed actor update");
			return false;
		}
		AActor* Actor = Cast<AActor>(Net.Ids.Find(Id));
		if (!Actor)
		{
			// Known once (closed since, or gone here): a late update, dropped.
			if (Net.Ids.Knows(Id) || Id <= Net.Ids.HighestActorId) return true;
			OutError = FString::Printf(TEXT("update of unknown network id %u"), Id);
			return false;
		}
		TArray<FPendingNotify> Notifies;
		if (!ApplyPayload(Actor, Id, Payload, Notifies, OutError)) return false;
		// Only new sub-objects bring ids that waiting values may name.
		if (Payload.NewSubobjects.Num() > 0) ResolveLate(Notifies);
		RunNotifies(Notifies);
		return true;
	}

	// The id is forgotten first, even when the actor is already gone here. A torn-off actor stays
	// in the world under local authority; for the other reasons the local copy is destroyed.
	bool FReplicationReader::ReceiveClose(const FMessageView& View, FString& OutError)
	{
		FNetReader Ar(View, &Net);
		uint32 Id = 0;
		uint8 Reason = 0;
		Ar << Id << Reason;
		if (Ar.IsError() || Ar.Tell() != Ar.TotalSize() || Reason > uint8(ECloseReason::NotRelevant))
		{
			OutError = TEXT("malformed actor close");
			return false;
		}
		AActor* Actor = Cast<AActor>(Net.Ids.Find(Id));
		Net.Ids.ForgetActor(Id);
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
}
