/*
 * Declares a game mode whose editable properties steer the admission check: the switches choose
 * which tests run, and the password and address lists hold what a joining player is compared with.
 * By default connections are open, no password is asked for and only the local list is consulted.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"

// The game's game-mode base: an admission check before the engine's pre-login.
UCLASS(Config = Game, NotPlaceable, Transient)
class AQLXGameModeBaseEx : public AGameModeBase
{
	DECLARE_CLASS_BODY(AQLXGameModeBaseEx, AGameModeBase)
public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool UseLocalIPList = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool UseGlobalIPList = false;
	// When false, a join that passes any password test is refused with "net_error".
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool AllowConnections = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool RequiresPassword = false;
	// Compared with the "pass" join option, and only while RequiresPassword is true.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString ServerPassword;
	// An entry must equal the whole address text; prefixes and wildcards are not interpreted.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FString> LocalBlockedIPAddresses;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FString> GlobalBlockedIPAddresses;
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FString> ServerAdminIPAddresses;

	UFUNCTION(BlueprintCallable)
	bool IsIPInBlockedList(const FString& Address);

	void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage) override;
	// The password refusal.
	bool IsCredentialRefusal(const FString& ErrorMessage) const override;
	void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
};
