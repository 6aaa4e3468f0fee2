#pragma once

#include "CoreMinimal.h"

// Failed logins counted per address over a fixed window that starts at the
// address's first failure. Once an address reaches MaxFailures, every login
// from it is refused, with the text its last failure got, until its window
// ends; then it starts afresh. One log line per window and address, when the
// limit is reached. Not thread-safe: the game thread uses it.
struct FFailedLoginLimitSettings
{
	// Failures one address may have in a window; 0 turns the limit off.
	int32 MaxFailures = 5;
	double WindowSeconds = 60.0;
	// Addresses remembered at once; past it expired ones go, then the oldest.
	int32 MaxAddresses = 4096;
};

class FFailedLoginLimiter
{
public:
	explicit FFailedLoginLimiter(const FFailedLoginLimitSettings& InSettings = FFailedLoginLimitSettings());

	// Before a login is judged: true (with the refusal text) while Address is over its limit at Now (seconds).
	bool ShouldRefuse(const FString& Address, double Now, FString& OutRefusal);
	// After a login from Address failed with Refusal. OutLogLine is the line to
	// log, set only when this failure reaches the limit; it never holds login options.
	void RecordFailure(const FString& Address, double Now, const FString& Refusal, FString& OutLogLine);

	int32 NumAddresses() const { return Entries.Num(); }
	const FFailedLoginLimitSettings& GetSettings() const { return Settings; }

private:
	struct FEntry
	{
		double WindowStart = 0.0;
		int32 Failures = 0;
		int32 Refused = 0;
		FString Refusal;
	};
	FEntry* FindLive(const FString& Address, double Now);
	void MakeRoom(double Now);

	FFailedLoginLimitSettings Settings;
	TMap<FString, FEntry> Entries;
};
