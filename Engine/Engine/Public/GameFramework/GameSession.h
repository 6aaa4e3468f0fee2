#pragma once

#include "GameFramework/Info.h"
#include "GameFramework/OnlineReplStructs.h"

class APlayerController;
class AController;

// The game's session: who may log in.
class AGameSession : public AInfo
{
	DECLARE_CLASS_BODY(AGameSession, AInfo)
public:
	AGameSession();

	// Config ([/Script/Engine.GameSession] of the game config); the login options "MaxPlayers" and "MaxSpectators" override them.
	int32 MaxSpectators = 2;
	int32 MaxPlayers = 16;
	uint8 MaxSplitscreensPerConnection = 4;
	FName SessionName;

	virtual void InitOptions(const FString& Options);
	// The refusal text for a login with these options; empty admits.
	virtual FString ApproveLogin(const FString& Options);
	// Whether no more players (or spectators) can join. Never in a standalone game.
	virtual bool AtCapacity(bool bSpectator);
	virtual void RegisterPlayer(APlayerController* NewPlayer, const FUniqueNetIdRepl& UniqueId, bool bWasFromInvite);
	virtual void UnregisterPlayer(const APlayerController* ExitingPlayer) { (void)ExitingPlayer; }
	virtual void PostLogin(APlayerController* NewPlayer) { (void)NewPlayer; }
	virtual void NotifyLogout(const AController* Exiting) { (void)Exiting; }
	virtual bool ProcessAutoLogin() { return false; }
	virtual void RegisterServer() {}
};
