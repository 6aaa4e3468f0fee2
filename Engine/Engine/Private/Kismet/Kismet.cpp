#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLogs.h"
#include "EngineUtils.h"
#include "EnginePackage.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformMisc.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Misc/ConfigCacheIni.h"

#include <cstdlib>

IMPLEMENT_QLX_CLASS(UBlueprintFunctionLibrary, ENGINE_PACKAGE, CLASS_Abstract, nullptr) {}

// --- Gameplay statics -----------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UGameplayStatics, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	const EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
	QLX_FUNCTION(ParseOption, Pure, {TEXT("Options"), TEXT("Key")});
	QLX_FUNCTION(HasOption, Pure, {TEXT("Options"), TEXT("InKey")});
	QLX_FUNCTION(GetIntOption, Pure, {TEXT("Options"), TEXT("Key"), TEXT("DefaultValue")});
	QLX_FUNCTION(GetGameInstance, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(GetGameMode, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(GetGameState, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(GetPlayerController, Pure, {TEXT("WorldContextObject"), TEXT("PlayerIndex")});
	QLX_FUNCTION(GetPlayerPawn, Pure, {TEXT("WorldContextObject"), TEXT("PlayerIndex")});
	QLX_FUNCTION(GetPlayerCharacter, Pure, {TEXT("WorldContextObject"), TEXT("PlayerIndex")});
	QLX_FUNCTION(GetAllActorsOfClass, FUNC_BlueprintCallable, {TEXT("WorldContextObject"), TEXT("ActorClass"), TEXT("OutActors")});
	QLX_FUNCTION(GetAllActorsWithTag, FUNC_BlueprintCallable, {TEXT("WorldContextObject"), TEXT("Tag"), TEXT("OutActors")});
	QLX_FUNCTION(GetTimeSeconds, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(GetUnpausedTimeSeconds, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(GetRealTimeSeconds, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(GetWorldDeltaSeconds, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(SetGamePaused, FUNC_BlueprintCallable, {TEXT("WorldContextObject"), TEXT("bPaused")});
	QLX_FUNCTION(IsGamePaused, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(SpawnObject, FUNC_BlueprintCallable, {TEXT("ObjectClass"), TEXT("Outer")});
	QLX_FUNCTION(OpenLevel, FUNC_BlueprintCallable, {TEXT("WorldContextObject"), TEXT("LevelName"), TEXT("bAbsolute"), TEXT("Options")});
	QLX_FUNCTION(GetCurrentLevelName, FUNC_BlueprintCallable, {TEXT("WorldContextObject"), TEXT("bRemovePrefixString")});
	QLX_FUNCTION(GetPlatformName, Pure);
	QLX_FUNCTION(BeginDeferredActorSpawnFromClass, FUNC_BlueprintCallable,
				 {TEXT("WorldContextObject"), TEXT("ActorClass"), TEXT("SpawnTransform"), TEXT("CollisionHandlingOverride"), TEXT("Owner")});
	QLX_FUNCTION(FinishSpawningActor, FUNC_BlueprintCallable, {TEXT("Actor"), TEXT("SpawnTransform")});
}

namespace
{
	UWorld* WorldOf(const UObject* WorldContextObject)
	{
		return GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull)
					   : (WorldContextObject ? WorldContextObject->GetWorld() : nullptr);
	}
}

bool UGameplayStatics::GrabOption(FString& Options, FString& Result)
{
	if (!Options.StartsWith(TEXT("?"), ESearchCase::CaseSensitive)) return false;
	Result = Options.Mid(1);
	int32 Next = INDEX_NONE;
	if (Result.FindChar(u'?', Next)) Result = Result.Left(Next);
	Options = Options.Mid(1);
	if (Options.FindChar(u'?', Next))
		Options = Options.Mid(Next);
	else
		Options.Empty();
	return true;
}

void UGameplayStatics::GetKeyValue(const FString& Pair, FString& Key, FString& Value)
{
	int32 Assign = INDEX_NONE;
	if (Pair.FindChar(u'=', Assign))
	{
		Key = Pair.Left(Assign);
		Value = Pair.Mid(Assign + 1);
	}
	else
	{
		Key = Pair;
		Value.Empty();
	}
}

FString UGameplayStatics::ParseOption(FString Options, const FString& Key)
{
	FString Pair, PairKey, PairValue;
	while (GrabOption(Options, Pair))
	{
		GetKeyValue(Pair, PairKey, PairValue);
		if (Key == PairKey) return PairValue;
	}
	return FString();
}

bool UGameplayStatics::HasOption(FString Options, const FString& InKey)
{
	FString Pair, PairKey, PairValue;
	while (GrabOption(Options, Pair))
	{
		GetKeyValue(Pair, PairKey, PairValue);
		if (InKey == PairKey) return true;
	}
	return false;
}

int32 UGameplayStatics::GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue)
{
	const FString Option = ParseOption(Options, Key);
	return Option.IsEmpty() ? DefaultValue : FCString::Atoi(*Option);
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

AGameModeBase* UGameplayStatics::GetGameMode(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetAuthGameMode() : nullptr;
}

AGameStateBase* UGameplayStatics::GetGameState(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameState() : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || PlayerIndex < 0) return nullptr;
	int32 Index = 0;
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		if (Index == PlayerIndex) return It->Get();
		++Index;
	}
	return nullptr;
}

APawn* UGameplayStatics::GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex)
{
	APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
	return PC ? PC->GetPawnOrSpectator() : nullptr;
}

ACharacter* UGameplayStatics::GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex)
{
	APlayerController* PC = GetPlayerController(WorldContextObject, PlayerIndex);
	return PC ? Cast<ACharacter>(PC->GetPawn()) : nullptr;
}

void UGameplayStatics::GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass.Get()) return;
	for (TActorIterator<AActor> It(World, ActorClass); It; ++It) OutActors.Add(*It);
}

void UGameplayStatics::GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors)
{
	OutActors.Reset();
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || Tag.IsNone()) return;
	for (TActorIterator<AActor> It(World); It; ++It)
		if (It->ActorHasTag(Tag)) OutActors.Add(*It);
}

float UGameplayStatics::GetTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetTimeSeconds() : 0.f;
}

float UGameplayStatics::GetUnpausedTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetUnpausedTimeSeconds() : 0.f;
}

float UGameplayStatics::GetRealTimeSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetRealTimeSeconds() : 0.f;
}

float UGameplayStatics::GetWorldDeltaSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetDeltaSeconds() : 0.f;
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
	AGameModeBase* GameMode = GetGameMode(WorldContextObject);
	if (!GameMode) return false;
	if (bPaused) return GameMode->SetPause(GetPlayerController(WorldContextObject, 0));
	return GameMode->ClearPause();
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World && World->IsPaused();
}

UObject* UGameplayStatics::SpawnObject(TSubclassOf<UObject> ObjectClass, UObject* Outer)
{
	UClass* Class = ObjectClass.Get();
	if (!Class || !Outer) return nullptr;
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogScript, Error, TEXT("SpawnObject: class %s is abstract"), *Class->GetName());
		return nullptr;
	}
	if (Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogScript, Error, TEXT("SpawnObject: class %s is an actor class; spawn actors with SpawnActor"), *Class->GetName());
		return nullptr;
	}
	return NewObject<UObject>(Outer, Class, NAME_None, RF_StrongRefOnFrame);
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !GEngine) return;
	FString Cmd = LevelName.ToString();
	if (!Options.IsEmpty()) Cmd += FString(TEXT("?")) + Options;
	GEngine->SetClientTravel(World, *Cmd, bAbsolute ? TRAVEL_Absolute : TRAVEL_Relative);
}

FString UGameplayStatics::GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString)
{
	(void)bRemovePrefixString;
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetMapName() : FString();
}

FString UGameplayStatics::GetPlatformName()
{
	return FString(TEXT("Linux"));
}

AActor* UGameplayStatics::BeginDeferredActorSpawnFromClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, const FTransform& SpawnTransform,
														   ESpawnActorCollisionHandlingMethod CollisionHandlingOverride, AActor* Owner)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (!World || !ActorClass.Get()) return nullptr;
	return World->SpawnActorDeferred<AActor>(ActorClass.Get(), SpawnTransform, Owner, nullptr, CollisionHandlingOverride);
}

AActor* UGameplayStatics::FinishSpawningActor(AActor* Actor, const FTransform& SpawnTransform)
{
	if (Actor) Actor->FinishSpawning(SpawnTransform);
	return Actor;
}

// --- System library -----------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UKismetSystemLibrary, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	const EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
	QLX_FUNCTION(PrintString, FUNC_BlueprintCallable,
				 {TEXT("WorldContextObject"), TEXT("InString"), TEXT("bPrintToScreen"), TEXT("bPrintToLog"),
				  TEXT("TextColor"), TEXT("Duration")});
	QLX_FUNCTION(PrintText, FUNC_BlueprintCallable,
				 {TEXT("WorldContextObject"), TEXT("InText"), TEXT("bPrintToScreen"), TEXT("bPrintToLog"), TEXT("TextColor"),
				  TEXT("Duration")});
	QLX_FUNCTION(GetObjectName, Pure, {TEXT("Object")});
	QLX_FUNCTION(GetPathName, Pure, {TEXT("Object")});
	QLX_FUNCTION(GetDisplayName, Pure, {TEXT("Object")});
	QLX_FUNCTION(IsValid, Pure, {TEXT("Object")});
	QLX_FUNCTION(IsValidClass, Pure, {TEXT("Class")});
	QLX_FUNCTION(IsServer, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(IsDedicatedServer, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(IsStandalone, Pure, {TEXT("WorldContextObject")});
	QLX_FUNCTION(GetPlatformUserName, Pure);
	QLX_FUNCTION(GetGameTimeInSeconds, Pure, {TEXT("WorldContextObject")});
}

void UKismetSystemLibrary::PrintString(const UObject* WorldContextObject, const FString& InString, bool bPrintToScreen, bool bPrintToLog,
									   FLinearColor TextColor, float Duration)
{
	const FString FinalDisplayString = InString;
	FString FinalLogString = FinalDisplayString;
	bool bLogSource = false;
	GConfig->GetBool(TEXT("Kismet"), TEXT("bLogPrintStringSource"), bLogSource, GEngineIni);
	if (bLogSource)
		FinalLogString = FString::Printf(TEXT("[%s] "), WorldContextObject ? *WorldContextObject->GetName() : TEXT("None")) + FinalLogString;

	if (bPrintToLog)
		UE_LOG(LogBlueprintUserMessages, Log, TEXT("%s"), *FinalLogString);
	else
		UE_LOG(LogBlueprintUserMessages, Verbose, TEXT("%s"), *FinalLogString);

	if (!bPrintToScreen) return;
	if (!GAreScreenMessagesEnabled || !GEngine)
	{
		UE_LOG(LogBlueprint, VeryVerbose, TEXT("Screen messages disabled (!GAreScreenMessagesEnabled).  Cannot print to screen."));
		return;
	}
	if (Duration < 0.f) GConfig->GetFloat(TEXT("Kismet"), TEXT("PrintStringDuration"), Duration, GEngineIni);
	GEngine->AddOnScreenDebugMessage(static_cast<uint64>(-1), Duration, TextColor.ToFColor(true), FinalDisplayString);
}

void UKismetSystemLibrary::PrintText(const UObject* WorldContextObject, const FText InText, bool bPrintToScreen, bool bPrintToLog, FLinearColor TextColor,
									 float Duration)
{
	PrintString(WorldContextObject, InText.ToString(), bPrintToScreen, bPrintToLog, TextColor, Duration);
}

FString UKismetSystemLibrary::GetObjectName(const UObject* Object)
{
	return Object ? Object->GetName() : FString(TEXT("None"));
}

FString UKismetSystemLibrary::GetPathName(const UObject* Object)
{
	return Object ? Object->GetPathName() : FString();
}

FString UKismetSystemLibrary::GetDisplayName(const UObject* Object)
{
	return Object ? Object->GetName() : FString();
}

bool UKismetSystemLibrary::IsServer(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetNetMode() != NM_Client : false;
}

bool UKismetSystemLibrary::IsDedicatedServer(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetNetMode() == NM_DedicatedServer : IsRunningDedicatedServer();
}

bool UKismetSystemLibrary::IsStandalone(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetNetMode() == NM_Standalone : false;
}

FString UKismetSystemLibrary::GetPlatformUserName()
{
	const char* User = std::getenv("USER");
	return FString(User ? User : "");
}

float UKismetSystemLibrary::GetGameTimeInSeconds(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetTimeSeconds() : 0.f;
}

// --- Asynchronous actions ---------------------------------------------------------------------------------

IMPLEMENT_QLX_CLASS(UBlueprintAsyncActionBase, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	QLX_FUNCTION(Activate, FUNC_BlueprintCallable);
	QLX_FUNCTION(SetReadyToDestroy, FUNC_BlueprintCallable);
}

UBlueprintAsyncActionBase::UBlueprintAsyncActionBase()
{
	// The running frame holds a new action until it registers with a game instance.
	if (!HasAnyFlags(RF_ClassDefaultObject)) SetFlags(RF_StrongRefOnFrame);
}

void UBlueprintAsyncActionBase::RegisterWithGameInstance(const UObject* WorldContextObject)
{
	UWorld* World = WorldOf(WorldContextObject);
	if (UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr) RegisterWithGameInstance(GameInstance);
}

void UBlueprintAsyncActionBase::RegisterWithGameInstance(UGameInstance* GameInstance)
{
	if (!GameInstance) return;
	if (UGameInstance* Old = RegisteredWithGameInstance.Get()) Old->UnregisterReferencedObject(this);
	GameInstance->RegisterReferencedObject(this);
	RegisteredWithGameInstance = GameInstance;
}

void UBlueprintAsyncActionBase::SetReadyToDestroy()
{
	ClearFlags(RF_StrongRefOnFrame);
	if (UGameInstance* Old = RegisteredWithGameInstance.Get()) Old->UnregisterReferencedObject(this);
	RegisteredWithGameInstance.Reset();
}
