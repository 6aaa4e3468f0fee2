/*
 * Keeps one process-wide list of tickable objects and ticks those that belong to a given world.
 * Construction puts an object in the list and destruction takes it out. While a walk runs,
 * TickDepth is above zero: new objects wait in Pending and destroyed ones leave a null slot, so
 * the indices of the walk hold. The outermost walk then drops the nulls and joins Pending.
 */
#include "Tickable.h"

#include "Engine/World.h"
#include "UObject/Object.h"

namespace
{
	struct FTickableRegistry
	{
		TArray<FTickableGameObject*> Objects;
		// Registered while ticking: joined after the walk.
		TArray<FTickableGameObject*> Pending;
		int32 TickDepth = 0;
	};

	FTickableRegistry& Registry()
	{
		static FTickableRegistry* Instance = new FTickableRegistry;  // lives to process exit
		return *Instance;
	}

	bool IsTemplateOrDead(const FTickableGameObject* Tickable)
	{
		// A tickable that is not a UObject gives null here and so is not filtered out.
		const UObject* Object = dynamic_cast<const UObject*>(Tickable);
		return Object && (Object->HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject) || Object->IsPendingKillOrUnreachable());
	}
}

FTickableGameObject::FTickableGameObject()
{
	FTickableRegistry& R = Registry();
	(R.TickDepth > 0 ? R.Pending : R.Objects).Add(this);
}

FTickableGameObject::~FTickableGameObject()
{
	FTickableRegistry& R = Registry();
	R.Pending.RemoveSingle(this);
	const int32 Index = R.Objects.Find(this);
	if (Index == INDEX_NONE) return;
	if (R.TickDepth > 0)
		R.Objects[Index] = nullptr;
	else
		R.Objects.RemoveAt(Index);
}

void FTickableGameObject::TickObjects(UWorld* World, int32 TickType, bool bIsPaused, float DeltaSeconds)
{
	(void)TickType;
	FTickableRegistry& R = Registry();
	++R.TickDepth;
	for (int32 i = 0; i < R.Objects.Num(); ++i)
	{
		FTickableGameObject* Tickable = R.Objects[i];
		if (!Tickable || Tickable->GetTickableGameObjectWorld() != World) continue;
		if (IsTemplateOrDead(Tickable)) continue;
		const ETickableTickType Type = Tickable->GetTickableTickType();
		if (Type == ETickableTickType::Never) continue;
		if (Type == ETickableTickType::Conditional && !Tickable->IsTickable()) continue;
		if (bIsPaused && !Tickable->IsTickableWhenPaused()) continue;
		Tickable->Tick(DeltaSeconds);
	}
	// A Tick may start another walk. The inner one ends with the depth still at 1 and leaves the
	// list alone for the outer one.
	if (--R.TickDepth == 0)
	{
		R.Objects.RemoveAll([](const FTickableGameObject* Tickable) { return Tickable == nullptr; });
		R.Objects.Append(R.Pending);
		R.Pending.Empty();
	}
}

int32 FTickableGameObject::GetNumRegistered()
{
	const FTickableRegistry& R = Registry();
	int32 Count = R.Pending.Num();
	for (const FTickableGameObject* Tickable : R.Objects)
		if (Tickable) ++Count;
	return Count;
}
