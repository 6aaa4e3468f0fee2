/*
 * Shares match-wide state between the server and its clients: the player list, whether play has
 * begun, and the server clock. The authority writes the replicated fields, and the OnRep handlers
 * on clients turn them into local effects. HandleBeginPlay and its OnRep counterpart both start
 * play through the world settings, while the clock travels as a periodic sample that clients
 * convert into an offset from their own world time.
 */
#include "GameFramework/GameStateBase.h"

#include "Engine/World.h"
#include "EngineUtils.h"
#include "EnginePackage.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/SpectatorPawn.h"
#include "GameFramework/WorldSettings.h"
#include "TimerManager.h"

IMPLEMENT_QLX_CLASS(AGameStateBase, ENGINE_PACKAGE, CLASS_NotPlaceable, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(GameModeClass), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly).RepNotify(TEXT("OnRep_GameModeClass"));
	Builder.Property(QLX_MEMBER(AuthorityGameMode), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(SpectatorClass), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly).RepNotify(TEXT("OnRep_SpectatorClass"));
	Builder.Property(QLX_MEMBER(PlayerArray), CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(QLX_MEMBER(bReplicatedHasBegunPlay), CPF_Transient).RepNotify(TEXT("OnRep_ReplicatedHasBegunPlay"));
	Builder.Property(QLX_MEMBER(ReplicatedWorldTimeSeconds), CPF_Transient).RepNotify(TEXT("OnRep_ReplicatedWorldTimeSeconds"));
	Builder.Property(QLX_MEMBER(ServerWorldTimeSecondsUpdateFrequency), CPF_Edit | CPF_DisableEditOnInstance);
	QLX_FUNCTION(GetServerWorldTimeSeconds, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(HasBegunPlay, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(HasMatchStarted, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(OnRep_GameModeClass);
	QLX_FUNCTION(OnRep_SpectatorClass);
	QLX_FUNCTION(OnRep_ReplicatedHasBegunPlay);
	QLX_FUNCTION(OnRep_ReplicatedWorldTimeSeconds);
}

AGameStateBase::AGameStateBase()
{
	bReplicates = true;
	bAlwaysRelevant = true;
	SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
}

float AGameStateBase::GetServerWorldTimeSeconds() const
{
	const UWorld* World = GetWorld();
	// The delta is refreshed by each replicated sample and applied to the local clock in between.
	// If a sample of 100 arrives at local time 40, the delta is 60, and at local time 45 this
	// returns 105. Without a world the result is 0.
	return World ? World->GetTimeSeconds() + ServerWorldTimeSecondsDelta : 0.f;
}

bool AGameStateBase::HasBegunPlay() const
{
	const UWorld* World = GetWorld();
	return World && World->HasBegunPlay();
}

bool AGameStateBase::HasMatchStarted() const
{
	// This base class has no separate match phase, so a match counts as started as soon as play
	// begins.
	return HasBegunPlay();
}

void AGameStateBase::AddPlayerState(APlayerState* PlayerState)
{
	// Inactive states stay out of the list. AddUnique makes repeated calls harmless, which matters
	// because PostInitializeComponents scans the world for states that may already have been
	// added.
	if (PlayerState && !PlayerState->IsInactive()) PlayerArray.AddUnique(PlayerState);
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState)
{
	PlayerArray.RemoveSingle(PlayerState);
}

void AGameStateBase::HandleBeginPlay()
{
	// Raising the flag is what lets clients run the same start sequence through
	// OnRep_ReplicatedHasBegunPlay.
	bReplicatedHasBegunPlay = true;
	if (AWorldSettings* Settings = GetWorld() ? GetWorld()->GetWorldSettings(false, false) : nullptr)
	{
		Settings->NotifyBeginPlay();
		Settings->NotifyMatchStarted();
	}
}

void AGameStateBase::OnRep_ReplicatedHasBegunPlay()
{
	// The authority has already sent these notifications from HandleBeginPlay, so only a remote
	// copy that sees the flag set continues.
	if (!bReplicatedHasBegunPlay || GetLocalRole() == ROLE_Authority) return;
	if (AWorldSettings* Settings = GetWorld() ? GetWorld()->GetWorldSettings(false, false) : nullptr)
	{
		Settings->NotifyBeginPlay();
		Settings->NotifyMatchStarted();
	}
}

void AGameStateBase::OnRep_ReplicatedWorldTimeSeconds()
{
	// The sample is compared with the local time at arrival, so network travel time stays in the
	// delta as a small lag.
	if (const UWorld* World = GetWorld()) ServerWorldTimeSecondsDelta = ReplicatedWorldTimeSeconds - World->GetTimeSeconds();
}

void AGameStateBase::UpdateServerTimeSeconds()
{
	if (const UWorld* World = GetWorld()) ReplicatedWorldTimeSeconds = World->GetTimeSeconds();
}

const AGameModeBase* AGameStateBase::GetDefaultGameMode() const
{
	// Returns the class default object, not the running game mode. It therefore needs only
	// GameModeClass, and gives null until that is set.
	return GameModeClass.Get() ? ::GetDefault<AGameModeBase>(GameModeClass.Get()) : nullptr;
}

void AGameStateBase::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	UWorld* World = GetWorld();
	if (!World) return;
	World->SetGameState(this);
	if (World->IsGameWorld() && GetLocalRole() == ROLE_Authority)
	{
		// Takes a first sample at once, so the replicated clock does not wait a whole timer period
		// for its first value. A frequency of 0 or less leaves it at this single sample.
		UpdateServerTimeSeconds();
		if (ServerWorldTimeSecondsUpdateFrequency > 0.f)
			GetWorldTimerManager().SetTimer(TimerHandle_UpdateServerTimeSeconds, this, &AGameStateBase::UpdateServerTimeSeconds,
											ServerWorldTimeSecondsUpdateFrequency, true);
	}
	// Picks up player states that were created before this game state existed and so had nothing
	// to add themselves to.
	for (TActorIterator<APlayerState> It(World); It; ++It) AddPlayerState(*It);
}
