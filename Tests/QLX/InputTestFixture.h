#pragma once

#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputMappingContext.h"
#include "SubSystems/QLXGameUserSettings.h"
#include "TempProjectDir.h"
#include "TestWorld.h"
#include "ZantorInputAction.h"
#include "ZantorInputMappingContext.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/OutputDeviceCapture.h"

#include <gtest/gtest.h>

#include <memory>

// A temporary project root and, once Start() runs (after the test wrote its
// config files), a standalone world with one local player whose controller
// has an Enhanced player input and possesses a pawn. Destruction ends the
// world and restores the player input class.
class FLocalPlayerInputTest : public ::testing::Test
{
protected:
	void Start()
	{
		UInputSettings* InputSettings = GetMutableDefault<UInputSettings>();
		SavedPlayerInputClass = InputSettings->DefaultPlayerInputClass;
		bRestorePlayerInputClass = true;
		InputSettings->DefaultPlayerInputClass = UEnhancedPlayerInput::StaticClass();
		FTestWorld::FOptions Options;
		Options.GameModeClass = AGameModeBase::StaticClass();
		World = std::make_unique<FTestWorld>(Options);
		FString Error;
		Player = World->GetGameInstance()->CreateLocalPlayer(0, Error, true);
		ASSERT_NE(Player, nullptr) << Error.ToUtf8();
		PC = Player->PlayerController;
		ASSERT_NE(PC, nullptr);
		Pawn = World->SpawnActor<APawn>();
		Pawn->OverrideInputComponentClass = UEnhancedInputComponent::StaticClass();
		PC->Possess(Pawn);
		Input = Cast<UEnhancedPlayerInput>(PC->PlayerInput);
		ASSERT_NE(Input, nullptr);
		Subsystem = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
		ASSERT_NE(Subsystem, nullptr);
		Settings = Player->GetSubsystem<UQLXGameUserSettings>();
		ASSERT_NE(Settings, nullptr);
	}

	void TearDown() override
	{
		World.reset();
		if (bRestorePlayerInputClass) GetMutableDefault<UInputSettings>()->DefaultPlayerInputClass = SavedPlayerInputClass;
	}

	UZantorInputAction* MakeAction(UInputTrigger* Trigger = nullptr)
	{
		UZantorInputAction* Action = NewObject<UZantorInputAction>(GetTransientPackage());
		if (Trigger) Action->Triggers.Add(Trigger);
		return Action;
	}
	UZantorInputMappingContext* MakeContext() { return NewObject<UZantorInputMappingContext>(GetTransientPackage()); }
	// A player-mappable mapping named Name (None: not player-mappable, no name).
	static FEnhancedActionKeyMapping& Map(UInputMappingContext* Context, UInputAction* Action, FKey Key, const TCHAR* Name, bool bPlayerMappable = true)
	{
		FEnhancedActionKeyMapping& Mapping = Context->MapKey(Action, Key);
		Mapping.bIsPlayerMappable = bPlayerMappable;
		if (Name) Mapping.PlayerMappableOptions.Name = FName(Name);
		return Mapping;
	}
	TArray<FKey> KeysOf(const UInputAction* Action) const { return Subsystem->QueryKeysMappedToAction(Action); }
	static FName N(const TCHAR* Name) { return FName(Name); }

	// Where SaveConfig writes the key-binding settings; the project's defaults.
	static constexpr const TCHAR* SavedSettingsFile = TEXT("Saved/Config/LinuxServer/QLXInput.ini");
	static constexpr const TCHAR* DefaultSettingsFile = TEXT("Config/DefaultQLXInput.ini");

	FTempProjectDir Project;
	std::unique_ptr<FTestWorld> World;
	ULocalPlayer* Player = nullptr;
	APlayerController* PC = nullptr;
	APawn* Pawn = nullptr;
	UEnhancedPlayerInput* Input = nullptr;
	UEnhancedInputLocalPlayerSubsystem* Subsystem = nullptr;
	UQLXGameUserSettings* Settings = nullptr;

private:
	TSoftClassPtr<UPlayerInput> SavedPlayerInputClass;
	bool bRestorePlayerInputClass = false;
};
