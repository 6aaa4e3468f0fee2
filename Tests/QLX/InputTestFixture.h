#pragma once

#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "InputMappingContext.h"
#include "LocalPlayerInputTest.h"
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
// config files), a local player on Enhanced input possessing a pawn, with the
// key-binding settings.
class FQLXLocalPlayerInputTest : public FLocalPlayerInputTest
{
protected:
	void Start()
	{
		StartWorld(APawn::StaticClass());
		if (HasFatalFailure()) return;
		Settings = Player->GetSubsystem<UQLXGameUserSettings>();
		ASSERT_NE(Settings, nullptr);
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
	UQLXGameUserSettings* Settings = nullptr;
};
