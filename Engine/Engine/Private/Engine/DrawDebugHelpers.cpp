/*
 * Queues debug lines on a world's DebugLines array; a null world or a dedicated server records
 * nothing. Points go through the line function.
 */
#include "DrawDebugHelpers.h"

#include "Engine/World.h"

namespace
{
	UWorld* RecordingWorld(const UWorld* InWorld)
	{
		if (!InWorld || InWorld->GetNetMode() == NM_DedicatedServer) return nullptr;
		return const_cast<UWorld*>(InWorld);
	}
}

void DrawDebugLine(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd, FColor const& Color, bool bPersistentLines, float LifeTime,
				   uint8 DepthPriority, float Thickness)
{
	UWorld* World = RecordingWorld(InWorld);
	if (!World) return;
	FBatchedLine Line;
	Line.Start = LineStart;
	Line.End = LineEnd;
	Line.Color = Color;
	Line.Thickness = Thickness;
	// Negative times become zero, so the stored lifetime is never below it.
	Line.RemainingLifeTime = LifeTime > 0.f ? LifeTime : 0.f;
	Line.DepthPriority = DepthPriority;
	Line.bPersistent = bPersistentLines;
	Line.DrawnFrame = GFrameCounter;
	World->DebugLines.Add(Line);
}

void DrawDebugPoint(const UWorld* InWorld, FVector const& Position, float Size, FColor const& PointColor, bool bPersistentLines, float LifeTime,
					uint8 DepthPriority)
{
	// A point is a line of zero length whose thickness is the point's size.
	DrawDebugLine(InWorld, Position, Position, PointColor, bPersistentLines, LifeTime, DepthPriority, Size);
}

void FlushPersistentDebugLines(const UWorld* InWorld)
{
	// Lines that are not persistent stay in the array.
	if (UWorld* World = const_cast<UWorld*>(InWorld)) World->DebugLines.RemoveAll([](const FBatchedLine& Line) { return Line.bPersistent; });
}
