/*
 * Keeps the two halves of acknowledgement: Accept records what arrived and Next puts that record
 * into outgoing headers, while TakePeerReport stores the peer's record of our packets for
 * PeerAccepted to query.
 */
#include "NetPacketSequence.h"

namespace QLXNet
{
	void FPacketSequence::Accept(const FPacketHeader& Header, bool bReliable)
	{
		const uint32 Seq = Header.Seq;
		if (Seq == 0) return;
		if (Seq > HighestAccepted)
		{
			const uint32 Shift = Seq - HighestAccepted;
			AcceptedBits = Shift >= 32 ? 0u : (AcceptedBits << Shift);
			// Bit n stands for HighestAccepted - 1 - n. With 5 the highest and bit 0 set (4),
			// accepting 7 shifts by 2 and adds bit 1, giving 110 in binary: 5 and 4. At a shift of
			// 32 the old highest still fits in bit 31.
			if (HighestAccepted != 0 && Shift <= 32) AcceptedBits |= 1u << (Shift - 1);
			HighestAccepted = Seq;
		}
		else
		{
			const uint32 Back = HighestAccepted - Seq;
			if (Back >= 1 && Back <= 32) AcceptedBits |= 1u << (Back - 1);
		}
		if (bReliable && Seq > HighestReliable) HighestReliable = Seq;
	}

	bool FPacketSequence::TakePeerReport(const FPacketHeader& Header)
	{
		// Taken even when Ack is old; a number not yet sent is ignored.
		if (Header.ReliableAck > PeerReliableAck && Header.ReliableAck < NextSeq) PeerReliableAck = Header.ReliableAck;
		if (Header.Ack == 0 || Header.Ack >= NextSeq) return false;
		if (Header.Ack < PeerAck) return false;
		if (Header.Ack == PeerAck)
		{
			// The same Ack can come again with more bits after late arrivals, so the bits are
			// merged.
			PeerAckBits |= Header.AckBits;
			return true;
		}
		PeerAck = Header.Ack;
		PeerAckBits = Header.AckBits;
		return true;
	}

	bool FPacketSequence::PeerAccepted(uint32 Seq) const
	{
		if (Seq == PeerAck) return true;
		if (Seq > PeerAck) return false;
		// At least 1 here. With PeerAck 10 and bits 101 in binary, 9 and 7 were accepted.
		const uint32 Back = PeerAck - Seq;
		return Back <= 32 && (PeerAckBits & (1u << (Back - 1))) != 0;
	}

	FPacketHeader FPacketSequence::Next(bool bReliable)
	{
		FPacketHeader Header;
		Header.Seq = NextSeq++;
		if (bReliable) LastReliableSent = Header.Seq;
		Header.Ack = HighestAccepted;
		Header.AckBits = AcceptedBits;
		Header.ReliableAck = HighestReliable;
		// The header just filled carries the acknowledgement, so none is owed.
		bAckOwed = false;
		return Header;
	}
}
