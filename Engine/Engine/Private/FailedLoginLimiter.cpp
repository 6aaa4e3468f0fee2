/*
 * Counts failed logins per address inside a fixed time window and refuses further ones from an
 * address that has reached the limit. RecordFailure builds the entries that ShouldRefuse reads;
 * both go through FindLive, which drops an entry once its window has run out. The caller supplies
 * the time, so all calls need the same clock, in seconds.
 */
#include "Net/FailedLoginLimiter.h"

#include <algorithm>

FFailedLoginLimiter::FFailedLoginLimiter(const FFailedLoginLimitSettings& InSettings) : Settings(InSettings)
{
	// A negative limit becomes 0, which turns the limiter off. MaxAddresses stays at least 1 to
	// leave room for the address being recorded.
	Settings.MaxFailures = std::max(Settings.MaxFailures, 0);
	Settings.WindowSeconds = std::max(Settings.WindowSeconds, 0.0);
	Settings.MaxAddresses = std::max(Settings.MaxAddresses, 1);
}

FFailedLoginLimiter::FEntry* FFailedLoginLimiter::FindLive(const FString& Address, double Now)
{
	FEntry* Entry = Entries.Find(Address);
	if (Entry && Now - Entry->WindowStart >= Settings.WindowSeconds)
	{
		Entries.Remove(Address);
		return nullptr;
	}
	return Entry;
}

bool FFailedLoginLimiter::ShouldRefuse(const FString& Address, double Now, FString& OutRefusal)
{
	if (Settings.MaxFailures == 0) return false;
	FEntry* Entry = FindLive(Address, Now);
	if (!Entry || Entry->Failures < Settings.MaxFailures) return false;
	++Entry->Refused;
	OutRefusal = Entry->Refusal;
	return true;
}

void FFailedLoginLimiter::RecordFailure(const FString& Address, double Now, const FString& Refusal, FString& OutLogLine)
{
	if (Settings.MaxFailures == 0) return;
	FEntry* Entry = FindLive(Address, Now);
	if (!Entry)
	{
		MakeRoom(Now);
		Entry = &Entries.Add(Address, FEntry{Now, 0, 0, FString()});
	}
	Entry->Refusal = Refusal;
	// Equality writes the line once per entry. With a 60 s window opened at 100 and this failure
	// at 130, it reports 30 seconds past and 30 to come.
	if (++Entry->Failures == Settings.MaxFailures)
	{
		OutLogLine = FString::Printf(TEXT("%d failed logins from %s within %.0f seconds; its logins are refused for the next %.0f seconds"),
									 Entry->Failures, *Address, Now - Entry->WindowStart, Entry->WindowStart + Settings.WindowSeconds - Now);
	}
}

void FFailedLoginLimiter::MakeRoom(double Now)
{
	if (Entries.Num() < Settings.MaxAddresses) return;
	TMap<FString, FEntry> Live;
	for (const auto& Pair : Entries)
		if (Now - Pair.Value.WindowStart < Settings.WindowSeconds) Live.Add(Pair.Key, Pair.Value);
	Entries = MoveTemp(Live);
	// Still full: the oldest goes (insertion order).
	while (Entries.Num() >= Settings.MaxAddresses)
	{
		const FString Oldest = Entries.begin()->Key;
		Entries.Remove(Oldest);
	}
}
