#pragma once

#include "CoreTypes.h"
#include "HAL/ThreadManager.h"

// True while the engine loop runs.
extern bool GIsRunning;
// This program is never the editor.
extern bool GIsEditor;
// Whether this process hosts the authoritative game and whether it has local players.
extern bool GIsServer;
extern bool GIsClient;
// Frames completed by the engine loop; advanced on the game thread.
extern uint64 GFrameCounter;

// Asks the main loop to end at its next opportunity; logs the reason. Any thread.
void RequestEngineExit(const TCHAR* ReasonString);
void RequestEngineExit(const class FString& ReasonString);
bool IsEngineExitRequested();

// The server executable sets this at start-up; other programs and tests leave it false.
bool IsRunningDedicatedServer();
void SetIsRunningDedicatedServer(bool bIsDedicatedServer);

namespace QLX::Core
{
// Withdraws an exit request (an engine loop started again, a test).
void ClearEngineExitRequest();
}
