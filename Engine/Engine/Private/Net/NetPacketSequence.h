#pragma once

#include "CoreMinimal.h"
#include "Net/NetPacket.h"

namespace QLXNet
{
	// Sequence numbers and acknowledgements of one connection's packets.
	// Invariants: Seq counts every sequenced packet this side sends (both
	// channels); HighestAccepted only grows; every packet is handled (the
	// client's reader keeps, per property, the Seq of the value it holds, so
	// an older value never lands over a newer one). The sender takes an
	// unreliable packet below the peer's Ack that the peer's bits do not name
	// as lost (a late one is only sent twice). Reliable packets are
	// acknowledged as a count through ReliableAck.
	struct FPacketSequence
	{
		uint32 NextSeq = 1;
		uint32 LastReliableSent = 0;
		// What this side accepted from the peer.
		uint32 HighestAccepted = 0;
		uint32 AcceptedBits = 0;
		uint32 HighestReliable = 0;
		// A packet with messages other than keep-alives arrived since this side last sent.
		bool bAckOwed = false;
		double LastAckOnlyTime = -1e30;
		// The peer's latest report of what it accepted from this side.
		uint32 PeerAck = 0;
		uint32 PeerAckBits = 0;
		uint32 PeerReliableAck = 0;

		// Records a packet's sequence number.
		void Accept(const FPacketHeader& Header, bool bReliable);
		// Takes the peer's report from a header; false when it is not newer than the one held.
		bool TakePeerReport(const FPacketHeader& Header);
		// Whether the peer's report says Seq was accepted.
		bool PeerAccepted(uint32 Seq) const;
		// The header of the next packet sent.
		FPacketHeader Next(bool bReliable);
	};
}
