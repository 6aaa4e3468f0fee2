#pragma once

#include "Engine/Engine.h"

class UGameInstance;

// The engine of a game process: it makes the configured game instance
// ([/Script/EngineSettings.GameMapsSettings] GameInstanceClass of the engine
// config) and starts it, which loads the default map.
class UGameEngine : public UEngine
{
	DECLARE_CLASS_BODY(UGameEngine, UEngine)
public:
	UGameEngine() = default;

	void Init(class IEngineLoop* InEngineLoop = nullptr) override;
	void Start() override;
	void PreExit() override;

	UGameInstance* GameInstance = nullptr;
};
