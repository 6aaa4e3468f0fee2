/*
 * Holds the player and spectator limits and decides whether a joining connection may enter. Limits
 * come from config and can be overridden by the options string, so InitOptions has to run before
 * ApproveLogin for those overrides to count. ApproveLogin returns an empty string for acceptance
 * and a reason text for refusal. RegisterPlayer then ties an online id to the accepted player's
 * state.
 */
#include "GameFramework/GameSession.h"

#include "Engine/World.h"
#include "EngineLogs.h"
#include "EnginePackage.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Kismet/GameplayStatics.h"

IMPLEMENT_QLX_CLASS(AGameSession, ENGINE_PACKAGE, CLASS_NotPlaceable | CLASS_Transient, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(MaxSpectators), CPF_Config | CPF_GlobalConfig);
	Builder.Property(QLX_MEMBER(MaxPlayers), CPF_Config | CPF_GlobalConfig);
	Builder.Property(QLX_MEMBER(MaxSplitscreensPerConnection), CPF_Config | CPF_GlobalConfig);
	Builder.Property(QLX_MEMBER(SessionName), CPF_Transient);
}

AGameSession::AGameSession()
{
	SessionName = FName(TEXT("GameSession"));
}

void AGameSession::InitOptions(const FString& Options)
{
	// The current value is passed as the default, so an option missing from the string keeps the
	// configured limit.
	MaxPlayers = UGameplayStatics::GetIntOption(Options, TEXT("MaxPlayers"), MaxPlayers);
	MaxSpectators = UGameplayStatics::GetIntOption(Options, TEXT("MaxSpectators"), MaxSpectators);
}

FString AGameSession::ApproveLogin(const FString& Options)
{
	const int32 SpectatorOnly = UGameplayStatics::GetIntOption(Options, TEXT("SpectatorOnly"), 0);
	if (AtCapacity(SpectatorOnly == 1)) return FString(TEXT("Server full."));
	const int32 SplitscreenCount = UGameplayStatics::GetIntOption(Options, TEXT("SplitscreenCount"), 0);
	// With a limit of 4, a count of 4 passes and 5 is refused. A missing option counts as 0.
	if (SplitscreenCount > MaxSplitscreensPerConnection)
	{
		UE_LOG(LogGameSession, Warning, TEXT("ApproveLogin: A maximum of %i splitscreen players are allowed"), static_cast<int32>(MaxSplitscreensPerConnection));
		return FString(TEXT("Maximum splitscreen players"));
	}
	return FString();
}

bool AGameSession::AtCapacity(bool bSpectator)
{
	if (GetNetMode() == NM_Standalone) return false;
	UWorld* World = GetWorld();
	AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	if (!GameMode) return false;
	// On a listen server a full spectator list refuses nobody until at least one player is
	// present. Unlike MaxPlayers, a MaxSpectators of 0 means no room, not unlimited.
	if (bSpectator)
		return GameMode->GetNumSpectators() >= MaxSpectators && (GetNetMode() != NM_ListenServer || GameMode->GetNumPlayers() > 0);
	// Zero or less switches the player limit off. With 16, the sixteenth player enters and the
	// seventeenth is refused.
	return MaxPlayers > 0 && GameMode->GetNumPlayers() >= MaxPlayers;
}

void AGameSession::RegisterPlayer(APlayerController* NewPlayer, const FUniqueNetIdRepl& UniqueId, bool bWasFromInvite)
{
	if (!NewPlayer || !NewPlayer->PlayerState) return;
	// The id is stored first so that it is already on the player state when registration runs.
	NewPlayer->PlayerState->SetUniqueId(UniqueId);
	NewPlayer->PlayerState->RegisterPlayerWithSession(bWasFromInvite);
}
