#pragma once

#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "TestWorld.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

#include <memory>

// For tests that link EnhancedInput. StartWorld makes a standalone world with one
// local player whose controller has an Enhanced player input and possesses a new
// pawn of PawnClass with an Enhanced input component. TearDown ends the world and
// restores the player input class.
class FLocalPlayerInputTest : public ::testing::Test
{
protected:
	void StartWorld(UClass* PawnClass)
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
		Pawn = World->SpawnActor<APawn>(PawnClass);
		ASSERT_NE(Pawn, nullptr);
		Pawn->OverrideInputComponentClass = UEnhancedInputComponent::StaticClass();
		PC->Possess(Pawn);
		ASSERT_NE(Cast<UEnhancedInputComponent>(Pawn->InputComponent), nullptr);
		Input = Cast<UEnhancedPlayerInput>(PC->PlayerInput);
		ASSERT_NE(Input, nullptr);
		Subsystem = Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
		ASSERT_NE(Subsystem, nullptr);
	}

	void TearDown() override
	{
		World.reset();
		if (bRestorePlayerInputClass) GetMutableDefault<UInputSettings>()->DefaultPlayerInputClass = SavedPlayerInputClass;
	}

	std::unique_ptr<FTestWorld> World;
	ULocalPlayer* Player = nullptr;
	APlayerController* PC = nullptr;
	APawn* Pawn = nullptr;
	UEnhancedPlayerInput* Input = nullptr;
	UEnhancedInputLocalPlayerSubsystem* Subsystem = nullptr;

private:
	TSoftClassPtr<UPlayerInput> SavedPlayerInputClass;
	bool bRestorePlayerInputClass = false;
};
