#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

// Names one predicted activation of an owning client, so the server's answer
// (accepted or refused) finds it. Keys count up per ability system; 0 is no key.
struct FPredictionKey
{
	DECLARE_STRUCT_BODY(FPredictionKey)

	int16 Current = 0;

	bool IsValidKey() const { return Current > 0; }
	// The next key of a client's ability system (1 to 32767, then 1 again).
	static FPredictionKey CreateNewPredictionKey(int16& InOutLastKey);
	bool operator==(const FPredictionKey& Other) const { return Current == Other.Current; }
};
