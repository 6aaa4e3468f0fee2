/*
 * Decides whether a connecting player may join. PreLogin tests the password, then the connection
 * switch, then the blocked addresses, and hands over to the engine's pre-login only when none of
 * them refuses. The first refusal ends the check and leaves its reason in ErrorMessage.
 */
#include "QLXGameModeBaseEx.h"

#include "Kismet/GameplayStatics.h"
#include "QLX.h"

IMPLEMENT_QLX_CLASS(AQLXGameModeBaseEx, QLX_PACKAGE, CLASS_NotPlaceable | CLASS_Transient, TEXT("Game"))
{
	constexpr EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property(QLX_MEMBER(UseLocalIPList), Flags);
	Builder.Property(QLX_MEMBER(UseGlobalIPList), Flags);
	Builder.Property(QLX_MEMBER(AllowConnections), Flags);
	Builder.Property(QLX_MEMBER(RequiresPassword), Flags);
	Builder.Property(QLX_MEMBER(ServerPassword), Flags);
	Builder.Property(QLX_MEMBER(LocalBlockedIPAddresses), Flags);
	Builder.Property(QLX_MEMBER(GlobalBlockedIPAddresses), Flags);
	Builder.Property(QLX_MEMBER(ServerAdminIPAddresses), Flags);
	QLX_FUNCTION(IsIPInBlockedList, FUNC_BlueprintCallable | FUNC_Public, {TEXT("Address")});
}

namespace
{
	bool ListHas(const TArray<FString>& List, const FString& Address)
	{
		for (const FString& Entry : List)
			if (Entry == Address) return true;  // whole string, without regard to case
		return false;
	}
}

bool AQLXGameModeBaseEx::IsIPInBlockedList(const FString& Address)
{
	// A list counts only while its own switch is on; an address found in either active list is
	// blocked.
	if (UseLocalIPList && ListHas(LocalBlockedIPAddresses, Address)) return true;
	if (UseGlobalIPList && GlobalBlockedIPAddresses.Num() > 0 && ListHas(GlobalBlockedIPAddresses, Address)) return true;
	return false;
}

void AQLXGameModeBaseEx::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
	// Refusals return before Super::PreLogin, so the pre-login event is broadcast here for its
	// listeners. ErrorMessage is set first because the event passes it on.
	auto Refuse = [&](const FString& Reason) {
		ErrorMessage = Reason;
		FGameModeEvents::GameModePreLoginEvent.Broadcast(this, UniqueId, ErrorMessage);
	};
	if (RequiresPassword)
	{
		// Options containing "?pass=abc" give "abc"; without the option the result is an empty
		// string, which is compared like any other.
		const FString Password = UGameplayStatics::ParseOption(Options, TEXT("pass"));
		if (!(Password == ServerPassword))
		{
			Refuse(FString(TEXT("Invalid Password")));
			return;
		}
	}
	// Tested after the password, so a wrong password is reported as such even while connections
	// are closed.
	if (!AllowConnections)
	{
		Refuse(FString(TEXT("net_error")));
		return;
	}
	if (IsIPInBlockedList(Address))
	{
		Refuse(FString(TEXT("IP ADDRESS IS BLOCKED : IP = ")) + Address);
		return;
	}
	Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
}

bool AQLXGameModeBaseEx::IsCredentialRefusal(const FString& ErrorMessage) const
{
	// This text must stay identical to the one PreLogin passes to Refuse; if only one is changed,
	// password refusals are no longer recognised.
	return ErrorMessage == TEXT("Invalid Password");
}

void AQLXGameModeBaseEx::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	Super::InitGame(MapName, Options, ErrorMessage);
}
