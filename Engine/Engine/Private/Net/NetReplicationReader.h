#pragma once

#include "CoreMinimal.h"
#include "Engine/NetDriver.h"
#include "Net/NetPacket.h"
#include "NetRepLayout.h"
#include "UObject/WeakObjectPtr.h"

#include <memory>

class AActor;

namespace QLXNet
{
	// Client: applies the server's opens, updates and closes to the world.
	// Invariants: an actor's values are all in place before any notify of the
	// message runs; a value naming an id not known yet waits in the id
	// table's late-reference list and is applied again (with its notify) once
	// the id arrives; a property takes a value only from a packet newer than
	// the one its value came from (unreliable updates overtake each other and
	// the reliable channel); an update of an actor closed here is late and
	// dropped; a half-made copy never stays in the world; an open whose
	// class's remote function table differs from the client's is refused.
	class FReplicationReader
	{
	public:
		explicit FReplicationReader(UNetDriver::FImpl& InNet) : Net(InNet) {}

		// The Seq of the packet being handled (0: outside the count, always applied).
		uint32 PacketSeq = 0;

		bool ReceiveOpen(const FMessageView& View, FString& OutError);
		bool ReceiveUpdate(const FMessageView& View, FString& OutError);
		bool ReceiveClose(const FMessageView& View, FString& OutError);

	private:
		struct FPendingNotify
		{
			TWeakObjectPtr<UObject> Object;
			const FRepProperty* Rep = nullptr;
			std::unique_ptr<FHeldValue> Previous;
		};

		bool ApplyProperty(UObject* Object, uint32 ObjectId, const FRepProperty& Rep, int32 Index, const uint8* Data, int32 Num, TArray<FPendingNotify>& Notifies);
		bool ApplyObject(UObject* Object, const FObjectBytes& Bytes, TArray<FPendingNotify>& Notifies, FString& OutError);
		bool ApplyPayload(AActor* Actor, uint32 ActorId, const FActorPayload& Payload, TArray<FPendingNotify>& Notifies, FString& OutError);
		bool CreateSubobjects(AActor* Actor, uint32 ActorId, const FActorPayload& Payload, FString& OutError);
		void RunNotifies(TArray<FPendingNotify>& Notifies);
		void ResolveLate(TArray<FPendingNotify>& Notifies);
		static bool SameFunctions(const UClass* Class, uint16 Num, uint32 Hash, FString& OutError);

		UNetDriver::FImpl& Net;
	};
}
