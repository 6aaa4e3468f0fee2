#pragma once

#include "CoreMinimal.h"
#include "Engine/NetDriver.h"
#include "Net/NetPacket.h"

class UFunction;
class UNetConnection;

namespace QLXNet
{
	// Remote calls both ways. A call names its function by the index in the
	// target class's remote function table (agreed when the target opened).
	// Invariants: calls go out in call order, reliable ones on the reliable
	// channel (opening the target on the connection first), unreliable ones
	// on the unreliable channel; the server runs only server functions from
	// the connection owning the target, with parameters that fill the
	// message exactly and pass validation.
	class FRemoteCalls
	{
	public:
		explicit FRemoteCalls(UNetDriver::FImpl& InNet) : Net(InNet) {}

		void Send(UObject* Object, UFunction* Function, void* Parms);
		// Reads and runs one call; false (with OutError) when the bytes are bad.
		bool Receive(UNetConnection* Connection, const FMessageView& View, FString& OutError);

	private:
		void Write(TArray<uint8>& Out, uint32 TargetId, uint16 Index, UFunction* Function, void* Parms);
		TArray<uint8>& BufferFor(UNetConnection* Connection, UFunction* Function);
		UNetDriver::FImpl& Net;
	};
}
