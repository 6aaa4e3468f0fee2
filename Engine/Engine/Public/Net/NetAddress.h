#pragma once

#include "CoreMinimal.h"

namespace NetAddress
{
	// Splits "host:port" at its last colon. False unless the host is not empty
	// and the port is all digits in 1..65535.
	bool ParseHostPort(const FString& Address, FString& OutHost, int32& OutPort);
}
