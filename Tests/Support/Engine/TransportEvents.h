#pragma once

#include "Net/NetTransport.h"

#include <cstring>

// What a transport under test has polled so far, with the lookups the checks use.
struct FTransportEvents
{
	TArray<FNetTransportEvent> Events;

	int32 Count(FNetTransportEvent::EKind Kind) const
	{
		int32 Num = 0;
		for (const FNetTransportEvent& Event : Events) Num += Event.Kind == Kind ? 1 : 0;
		return Num;
	}
	const FNetTransportEvent* Find(FNetTransportEvent::EKind Kind) const
	{
		for (const FNetTransportEvent& Event : Events)
			if (Event.Kind == Kind) return &Event;
		return nullptr;
	}
	// The numbers (SendNumber) received on Channel, in arrival order.
	TArray<int32> Received(ENetChannelKind Channel) const
	{
		TArray<int32> Values;
		for (const FNetTransportEvent& Event : Events)
		{
			if (Event.Kind != FNetTransportEvent::EKind::Received || Event.Channel != Channel || Event.Data.Num() != sizeof(int32)) continue;
			int32 Value = 0;
			std::memcpy(&Value, Event.Data.GetData(), sizeof(Value));
			Values.Add(Value);
		}
		return Values;
	}
};

// A packet of one int32.
inline bool SendNumber(INetTransport& Transport, FNetPeerId Peer, ENetChannelKind Channel, int32 Value)
{
	uint8 Bytes[sizeof(int32)];
	std::memcpy(Bytes, &Value, sizeof(Value));
	return Transport.Send(Peer, Channel, Bytes, sizeof(Bytes));
}
