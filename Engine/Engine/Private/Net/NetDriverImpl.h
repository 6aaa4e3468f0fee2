#pragma once

#include "CoreMinimal.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Net/NetPacket.h"
#include "NetControl.h"
#include "NetObjectIds.h"
#include "NetPacketSequence.h"
#include "NetRemoteCalls.h"
#include "NetRepLayout.h"
#include "NetReplicationReader.h"
#include "NetReplicationWriter.h"

class AActor;

namespace QLXNet
{
	// Packets are cut at message boundaries once they pass this size.
	inline constexpr int32 PacketBudget = 32 * 1024;

	bool IsInWorld(const UObject* Object);
	AActor* GetOwningActor(UObject* Object);
}

// A connection's state in the driver's parts.
struct UNetConnection::FRepState
{
	QLXNet::FControlState Control;
	QLXNet::FPacketSequence Sequence;
	QLXNet::FConnectionReplication Replication;
};

// The driver's parts and how they reach each other. Object references in
// message bodies go through this as the INetObjectMap: the server's ids are
// the writer's (registering an actor that replicates on first mention), the
// client's the reader's.
struct UNetDriver::FImpl : public QLXNet::INetObjectMap
{
	UNetDriver& Driver;
	QLXNet::FNetObjectIds Ids;
	QLXNet::FReplicationWriter Writer;
	QLXNet::FReplicationReader Reader;
	QLXNet::FRemoteCalls Calls;
	QLXNet::FControlMessages Control;
	TMap<FNetPeerId, UNetConnection*> PeerToConnection;
	// Reused from frame to frame.
	TArray<FNetTransportEvent> Events;
	TArray<QLXNet::FMessageView> MessageScratch;
	int32 ReceiveDepth = 0;

	explicit FImpl(UNetDriver& InDriver);

	uint32 GetIdForObject(const UObject* Object) override;
	UObject* GetObjectForId(uint32 Id, bool& bOutUnresolved) override;
	UObject* FindObjectByPath(const FString& Path) override;

	UNetConnection* NewConnection(FNetPeerId Peer);
	// One packet from the peer on Channel; closes the connection on bad bytes.
	void ReceivePacket(UNetConnection* Connection, ENetChannelKind Channel, const TArray<uint8>& Data);
	// Sends what the connection queued, cut into packets with their headers.
	void FlushConnection(UNetConnection* Connection);
	void SendSimple(UNetConnection* Connection, QLXNet::EMessage Type, const FString* Text);
	// A connection's messages of this frame on one channel. Invariant: a buffer
	// not empty starts with PacketHeaderSize bytes kept for the first packet's header.
	TArray<uint8>& Buffer(UNetConnection* Connection, ENetChannelKind Kind)
	{
		TArray<uint8>& Out = Connection->SendBuffer[int32(Kind)];
		if (Out.Num() == 0) Out.AddZeroed(QLXNet::PacketHeaderSize);
		return Out;
	}
};
