/*
 * Builds a networked fixture for ability tests: the constructor joins two clients and waits until
 * both hold a copy of the first client's pawn. Tests then give abilities on the server and compare
 * its ability system with those of the two client copies. The stored pointers are the server's
 * pawns; client copies are looked up again on each call.
 */
#pragma once

#include "AbilityTestTypes.h"
#include "NetTestSession.h"

#include "Engine/NetConnection.h"
#include "GameFramework/PlayerController.h"

// A server and two joined clients, each with its AAbilityTestPawn; client 0
// owns Pawn. The owner's copy has its actor info set (as a character's set-up does).
struct FAbilitySession
{
	FNetTestSession Session;
	AAbilityTestPawn* Pawn = nullptr;
	AAbilityTestPawn* OtherPawn = nullptr;

	static FNetTestSession::FOptions Options()
	{
		FNetTestSession::FOptions O;
		O.GameModeClass = AAbilityTestGameMode::StaticClass();
		return O;
	}

	FAbilitySession() : Session(Options())
	{
		// The log is static, so lines left by an earlier session would otherwise be counted in
		// this one.
		FAbilityTestLog::Reset();
		Session.JoinClient(TEXT("?Name=Owner"));
		Session.JoinClient(TEXT("?Name=Other"));
		Pawn = PawnOf(0);
		OtherPawn = PawnOf(1);
		// The owner's client must also possess its copy, not just have received it, before the
		// actor info is set below.
		Session.TickUntil([this] {
			return OwnerCopy() && OtherCopy() && Session.ClientController(0) && Session.ClientController(0)->GetPawn() == OwnerCopy();
		});
		if (OwnerCopy()) OwnerCopy()->AbilitySystem->InitAbilityActorInfo(OwnerCopy(), OwnerCopy());
	}

	AAbilityTestPawn* PawnOf(int32 Client) const
	{
		UNetConnection* Connection = Session.ServerConnection(Client);
		return Connection && Connection->PlayerController ? Cast<AAbilityTestPawn>(Connection->PlayerController->GetPawn()) : nullptr;
	}
	AAbilityTestPawn* OwnerCopy() const { return Pawn ? Session.FindClientCopy(0, Pawn) : nullptr; }
	AAbilityTestPawn* OtherCopy() const { return Pawn ? Session.FindClientCopy(1, Pawn) : nullptr; }
	UAbilitySystemComponent* Server() const { return Pawn->AbilitySystem; }
	UAbilitySystemComponent* Owner() const { return OwnerCopy()->AbilitySystem; }
	UAbilitySystemComponent* Other() const { return OtherCopy()->AbilitySystem; }

	FGameplayAbilitySpecHandle Give(TSubclassOf<UGameplayAbility> Class, int32 InputID = INDEX_NONE, int32 Level = 1, UObject* Source = nullptr)
	{
		const FGameplayAbilitySpecHandle Handle = Server()->GiveAbility(FGameplayAbilitySpec(Class, Level, InputID, Source ? Source : Pawn));
		// The handle is returned even if the wait gives up first.
		Session.TickUntil([&] { return Owner()->FindAbilitySpecFromHandle(Handle) != nullptr; }, 30);
		return Handle;
	}
	void Frames(int32 N = 3) { Session.TickFrames(N); }
};
