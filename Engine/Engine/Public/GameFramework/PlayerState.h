/*
 * Holds a player's name, score, id and spectator flags as plain fields behind inline accessors. It
 * enters the game state's player array once its components are initialized and leaves it when
 * destroyed. The link to the pawn is written from the pawn's side, while other code can only read
 * it.
 */
#pragma once

#include "GameFramework/Info.h"
#include "GameFramework/OnlineReplStructs.h"

class AController;
class APawn;
class APlayerController;

// What is known of a player in the game; replicated to everyone.
class APlayerState : public AInfo
{
	DECLARE_CLASS_BODY(APlayerState, AInfo)
public:
	APlayerState();

	float Score = 0.f;
	int32 PlayerId = 0;
	uint8 Ping = 0;
	bool bIsSpectator = false;
	bool bOnlySpectator = false;
	bool bIsABot = false;
	bool bIsInactive = false;
	bool bFromPreviousLevel = false;
	int32 StartTime = 0;
	FUniqueNetIdRepl UniqueId;
	FName SessionName;

	virtual FString GetPlayerName() const { return PlayerNamePrivate; }
	virtual void SetPlayerName(const FString& S);
	// Writes the name directly: unlike SetPlayerName it is not virtual, and it leaves
	// OldNamePrivate as it was.
	void SetPlayerNameInternal(const FString& S) { PlayerNamePrivate = S; }
	FString GetOldPlayerName() const { return OldNamePrivate; }
	int32 GetPlayerId() const { return PlayerId; }
	void SetPlayerId(int32 NewId) { PlayerId = NewId; }
	float GetScore() const { return Score; }
	// Stores the value only; OnRep_Score is not called from here.
	void SetScore(float NewScore) { Score = NewScore; }
	bool IsSpectator() const { return bIsSpectator; }
	void SetIsSpectator(bool bNewSpectator) { bIsSpectator = bNewSpectator; }
	bool IsOnlyASpectator() const { return bOnlySpectator; }
	void SetIsOnlyASpectator(bool bNewSpectator) { bOnlySpectator = bNewSpectator; }
	bool IsABot() const { return bIsABot; }
	void SetIsABot(bool bNewIsABot) { bIsABot = bNewIsABot; }
	bool IsInactive() const { return bIsInactive; }
	// Returns a reference into this actor, so copy the id if it must outlive the player state.
	const FUniqueNetIdRepl& GetUniqueId() const { return UniqueId; }
	virtual void SetUniqueId(const FUniqueNetIdRepl& InUniqueId) { UniqueId = InUniqueId; }
	virtual void RegisterPlayerWithSession(bool bWasFromInvite) { (void)bWasFromInvite; }
	virtual void UnregisterPlayerWithSession() {}

	APawn* GetPawn() const { return PawnPrivate; }
	// Null when there is no pawn or when the pawn is not a T.
	template <class T>
	T* GetPawn() const
	{
		return Cast<T>(PawnPrivate);
	}
	// The controller that owns this player state.
	AController* GetOwningController() const;
	APlayerController* GetPlayerController() const;

	virtual void OnRep_PlayerName() {}
	virtual void OnRep_Score() {}
	virtual void OnRep_UniqueId() {}

	// Joins the game state's player array and takes an id from the world.
	void PostInitializeComponents() override;
	// Leaves the player array.
	void Destroyed() override;

private:
	// Lets APawn call the private SetPawnPrivate, which keeps this link in step with the pawn's
	// own PlayerState pointer.
	friend class APawn;
	void SetPawnPrivate(APawn* InPawn) { PawnPrivate = InPawn; }

	FString PlayerNamePrivate;
	FString OldNamePrivate;
	APawn* PawnPrivate = nullptr;
};
