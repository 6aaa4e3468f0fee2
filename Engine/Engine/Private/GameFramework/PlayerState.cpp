#include "GameFramework/PlayerState.h"

#include "Engine/World.h"
#include "EnginePackage.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

IMPLEMENT_QLX_CLASS(APlayerState, ENGINE_PACKAGE, CLASS_NotPlaceable, TEXT("Game"))
{
	Builder.Property(QLX_MEMBER(Score), CPF_BlueprintVisible | CPF_BlueprintReadOnly).RepNotify(TEXT("OnRep_Score"));
	Builder.Property(QLX_MEMBER(PlayerId), CPF_BlueprintVisible | CPF_BlueprintReadOnly).Replicated();
	Builder.Property(QLX_MEMBER(Ping), CPF_BlueprintVisible | CPF_BlueprintReadOnly).Replicated(COND_SkipOwner);
	Builder.Property(QLX_MEMBER(bIsSpectator), CPF_BlueprintVisible | CPF_BlueprintReadOnly).Replicated();
	Builder.Property(QLX_MEMBER(bOnlySpectator), CPF_None).Replicated();
	Builder.Property(QLX_MEMBER(bIsABot), CPF_BlueprintVisible | CPF_BlueprintReadOnly).Replicated();
	Builder.Property(QLX_MEMBER(bIsInactive), CPF_None).Replicated();
	Builder.Property(QLX_MEMBER(bFromPreviousLevel), CPF_None).Replicated();
	Builder.Property(QLX_MEMBER(StartTime), CPF_None).Replicated();
	Builder.Property(QLX_MEMBER(UniqueId), CPF_BlueprintVisible | CPF_BlueprintReadOnly).RepNotify(TEXT("OnRep_UniqueId"));
	Builder.Property(QLX_MEMBER(SessionName), CPF_None);
	Builder.Property(QLX_MEMBER(PlayerNamePrivate), CPF_None).RepNotify(TEXT("OnRep_PlayerName"));
	Builder.Property(QLX_MEMBER(PawnPrivate), CPF_Transient);
	QLX_FUNCTION(GetPlayerName, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetPlayerName, FUNC_BlueprintCallable, {TEXT("S")});
	QLX_FUNCTION(GetPlayerId, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetScore, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(SetScore, FUNC_BlueprintCallable, {TEXT("NewScore")});
	Builder.Function<static_cast<APawn* (APlayerState::*)() const>(&ThisClass::GetPawn)>(TEXT("GetPawn"), FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetPlayerController, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(OnRep_PlayerName);
	QLX_FUNCTION(OnRep_Score);
	QLX_FUNCTION(OnRep_UniqueId);
}

APlayerState::APlayerState()
{
	bReplicates = true;
	bAlwaysRelevant = true;
	NetUpdateFrequency = 1.f;
	SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
	SessionName = FName(TEXT("GameSession"));
}

void APlayerState::SetPlayerName(const FString& S)
{
	OldNamePrivate = PlayerNamePrivate;
	PlayerNamePrivate = S;
}

AController* APlayerState::GetOwningController() const
{
	return Cast<AController>(GetOwner());
}

APlayerController* APlayerState::GetPlayerController() const
{
	return Cast<APlayerController>(GetOwner());
}

void APlayerState::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	UWorld* World = GetWorld();
	if (!World) return;
	if (AGameStateBase* GameState = World->GetGameState()) GameState->AddPlayerState(this);
	if (GetLocalRole() < ROLE_Authority) return;
	if (AController* OwningController = GetOwningController()) bIsABot = Cast<APlayerController>(OwningController) == nullptr;
	SetPlayerId(World->IncrementPlayerId());
}

void APlayerState::Destroyed()
{
	if (UWorld* World = GetWorld())
		if (AGameStateBase* GameState = World->GetGameState()) GameState->RemovePlayerState(this);
	UnregisterPlayerWithSession();
	Super::Destroyed();
}
