#pragma once

#include "CoreMinimal.h"

class UWorld;

// Debug drawing. Nothing is drawn on a server: the lines are recorded in the
// world (UWorld::DebugLines) so that code and tests can see them, and expire
// as they would on screen. A dedicated server records nothing, as the engine
// draws nothing there.
void DrawDebugLine(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd, FColor const& Color, bool bPersistentLines = false,
				   float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
void DrawDebugPoint(const UWorld* InWorld, FVector const& Position, float Size, FColor const& PointColor, bool bPersistentLines = false,
					float LifeTime = -1.f, uint8 DepthPriority = 0);
void FlushPersistentDebugLines(const UWorld* InWorld);
