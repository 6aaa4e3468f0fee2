#pragma once

#include "CoreMinimal.h"
#include "Stats/Stats.h"

class UWorld;

enum class ETickableTickType : uint8
{
	// Ticks while IsTickable() says so.
	Conditional,
	Always,
	Never,
};

class FTickableObjectBase
{
public:
	virtual ~FTickableObjectBase() = default;
	virtual void Tick(float DeltaTime) = 0;
	virtual bool IsTickable() const { return true; }
	virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
	virtual TStatId GetStatId() const = 0;
};

// An object ticked once per frame by the engine while it exists: those of a
// world (GetTickableGameObjectWorld) after that world's tick groups, the
// others after every world. Class default objects, archetypes and objects
// pending kill never tick.
class FTickableGameObject : public FTickableObjectBase
{
public:
	FTickableGameObject();
	~FTickableGameObject() override;
	FTickableGameObject(const FTickableGameObject&) = delete;
	FTickableGameObject& operator=(const FTickableGameObject&) = delete;

	virtual UWorld* GetTickableGameObjectWorld() const { return nullptr; }
	virtual bool IsTickableWhenPaused() const { return false; }
	virtual bool IsTickableInEditor() const { return false; }

	// Ticks the registered objects of World (those without a world for nullptr).
	static void TickObjects(UWorld* World, int32 TickType, bool bIsPaused, float DeltaSeconds);
	static int32 GetNumRegistered();
};
