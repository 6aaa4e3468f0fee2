/*
 * Runs delayed and repeating callbacks against InternalTime, a clock that AdvanceTime moves at
 * most once a frame. The SetTimer forms wrap a delegate, a function or nothing in an FTimerData,
 * and AddTimer stores it under a fresh id. Tick collects the ids that are due and looks each one
 * up again around its callbacks, because a callback may clear, pause or add timers. Queries go
 * through FindTimer, which treats a timer with a dead binding as missing.
 */
#include "TimerManager.h"

#include "EngineLogs.h"
#include "EnginePackage.h"

#include <algorithm>
#include <atomic>
#include <cmath>

IMPLEMENT_QLX_STRUCT(FTimerHandle, ENGINE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Handle), CPF_Transient);
}

IMPLEMENT_QLX_DELEGATE(FTimerDynamicDelegate, ENGINE_PACKAGE)

namespace
{
	// Handles are unique in the process, so a handle of one manager never finds a timer of another.
	std::atomic<uint64> GNextTimerId{1};
}

FTimerManager::~FTimerManager() = default;

bool FTimerManager::FTimerData::IsBound() const
{
	switch (Kind)
	{
		case ECallbackKind::Native: return NativeDelegate.IsBound();
		case ECallbackKind::Dynamic: return DynamicDelegate.IsBound();
		case ECallbackKind::Function: return static_cast<bool>(Function);
		// A timer without a callback counts as bound. Otherwise DropUnboundTimers would remove it
		// and its handle could not be asked for the time left.
		case ECallbackKind::None: return true;
	}
	return false;
}

void FTimerManager::FTimerData::Execute() const
{
	switch (Kind)
	{
		case ECallbackKind::Native: NativeDelegate.ExecuteIfBound(); break;
		case ECallbackKind::Dynamic: DynamicDelegate.ExecuteIfBound(); break;
		case ECallbackKind::Function:
			if (Function) Function();
			break;
		case ECallbackKind::None: break;
	}
}

FTimerHandle FTimerManager::AddTimer(FTimerData&& Data, float InRate, bool InbLoop, float InFirstDelay)
{
	FTimerHandle Handle;
	Handle.Handle = GNextTimerId.fetch_add(1);
	Data.Id = Handle.Handle;
	Data.Rate = InRate;
	Data.bLoop = InbLoop;
	Data.Status = ETimerStatus::Active;
	// A negative first delay means the rate is used. With rate 2, a delay of -1 expires 2 seconds
	// from now, while a delay of 0 is due at the next Tick.
	const float FirstDelay = InFirstDelay >= 0.f ? InFirstDelay : InRate;
	Data.ExpireTime = InternalTime + FirstDelay;
	Timers.Add(Handle.Handle, MoveTemp(Data));
	return Handle;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	// Cleared before the rate is checked, so a rate of zero or less cancels the old timer and
	// leaves the handle invalid.
	ClearTimer(InOutHandle);
	if (InRate <= 0.f) return;
	FTimerData Data;
	Data.Kind = ECallbackKind::Native;
	Data.NativeDelegate = InDelegate;
	// Lets ClearAllTimersForObject find the timer by its target.
	Data.BoundObject = InDelegate.GetBoundObject();
	InOutHandle = AddTimer(MoveTemp(Data), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDynamicDelegate& InDynDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	ClearTimer(InOutHandle);
	if (InRate <= 0.f) return;
	FTimerData Data;
	Data.Kind = ECallbackKind::Dynamic;
	Data.DynamicDelegate = InDynDelegate;
	Data.BoundObject = InDynDelegate.GetUObjectEvenIfUnreachable();
	InOutHandle = AddTimer(MoveTemp(Data), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay)
{
	ClearTimer(InOutHandle);
	if (InRate <= 0.f) return;
	FTimerData Data;
	Data.Kind = ECallbackKind::Function;
	// No BoundObject is recorded for a plain function, so clearing by object is no way to end this
	// timer. Keep the handle for that.
	Data.Function = MoveTemp(Callback);
	InOutHandle = AddTimer(MoveTemp(Data), InRate, InbLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, float InRate, bool InbLoop, float InFirstDelay)
{
	ClearTimer(InOutHandle);
	if (InRate <= 0.f) return;
	InOutHandle = AddTimer(FTimerData(), InRate, InbLoop, InFirstDelay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
	FTimerData Data;
	Data.Kind = ECallbackKind::Native;
	Data.NativeDelegate = InDelegate;
	Data.BoundObject = InDelegate.GetBoundObject();
	// Goes straight to AddTimer because SetTimer takes a zero rate as a cancel. The expiry equals
	// the present InternalTime, so the next Tick fires it even if the clock has not moved.
	return AddTimer(MoveTemp(Data), 0.f, false, 0.f);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDynamicDelegate& InDynDelegate)
{
	FTimerData Data;
	Data.Kind = ECallbackKind::Dynamic;
	Data.DynamicDelegate = InDynDelegate;
	Data.BoundObject = InDynDelegate.GetUObjectEvenIfUnreachable();
	return AddTimer(MoveTemp(Data), 0.f, false, 0.f);
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()>&& Callback)
{
	FTimerData Data;
	Data.Kind = ECallbackKind::Function;
	Data.Function = MoveTemp(Callback);
	return AddTimer(MoveTemp(Data), 0.f, false, 0.f);
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (InHandle.IsValid()) Timers.Remove(InHandle.Handle);
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	// A null would match the timers whose BoundObject is null.
	if (!Object) return;
	Timers.RemoveAll([Object](const TPair<uint64, FTimerData>& Pair) { return Pair.Value.BoundObject == Object; });
}

// Turns the expiry into the time left, and UnPauseTimer turns it back: an expiry of 12.5 paused at
// time 10 keeps 2.5, and resumed at time 30 it expires at 32.5. A one-shot timer paused from its
// own callback keeps 0 and stays in the map.
void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
	FTimerData* Timer = FindTimer(InHandle);
	if (!Timer || Timer->Status == ETimerStatus::Paused) return;
	// While paused ExpireTime holds the time left.
	Timer->ExpireTime = Timer->Status == ETimerStatus::Executing ? (Timer->bLoop ? Timer->ExpireTime - InternalTime : 0.0) : Timer->ExpireTime - InternalTime;
	Timer->Status = ETimerStatus::Paused;
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
	FTimerData* Timer = FindTimer(InHandle);
	if (!Timer || Timer->Status != ETimerStatus::Paused) return;
	Timer->ExpireTime += InternalTime;
	Timer->Status = ETimerStatus::Active;
}

const FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
	if (!InHandle.IsValid()) return nullptr;
	const FTimerData* Timer = Timers.Find(InHandle.Handle);
	return Timer && Timer->IsBound() ? Timer : nullptr;
}

FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle)
{
	// Reuses the const lookup so the rule for a dead binding stands in one place. The manager is
	// not const here, so the cast back is legal.
	return const_cast<FTimerData*>(static_cast<const FTimerManager*>(this)->FindTimer(InHandle));
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer ? Timer->Rate : -1.f;
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer && Timer->Status != ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	return Timer && Timer->Status == ETimerStatus::Paused;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
	return FindTimer(InHandle) != nullptr;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	if (!Timer) return -1.f;
	switch (Timer->Status)
	{
		case ETimerStatus::Paused: return static_cast<float>(Timer->ExpireTime);
		case ETimerStatus::Executing:
			// A running looping timer already holds its next expiry; a one-shot one is done.
			if (!Timer->bLoop) return 0.f;
			[[fallthrough]];
		case ETimerStatus::Active: return static_cast<float>(Timer->ExpireTime - InternalTime);
	}
	return -1.f;
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* Timer = FindTimer(InHandle);
	if (!Timer) return -1.f;
	// Measured against the rate: with rate 5 and 2 seconds left the answer is 3.
	return Timer->Rate - GetTimerRemaining(InHandle);
}

void FTimerManager::DropUnboundTimers()
{
	Timers.RemoveAll([](const TPair<uint64, FTimerData>& Pair) { return !Pair.Value.IsBound(); });
}

void FTimerManager::AdvanceTime(float DeltaTime)
{
	// UWorld::BeginTickFrame moves the clock early in the frame and Tick calls this again later.
	// Without the check the second call would add the delta twice.
	if (LastAdvancedFrame == GFrameCounter) return;
	LastAdvancedFrame = GFrameCounter;
	InternalTime += DeltaTime;
}

void FTimerManager::Tick(float DeltaTime)
{
	if (HasBeenTickedThisFrame()) return;
	AdvanceTime(DeltaTime);
	LastTickedFrame = GFrameCounter;

	DropUnboundTimers();

	// The timers due now, earliest first; those set from a callback below are not among them.
	struct FDue
	{
		double ExpireTime;
		uint64 Id;
	};
	// Holds ids and not pointers, since a callback may change the map and move its entries.
	TArray<FDue> Due;
	for (const auto& Pair : Timers)
	{
		if (Pair.Value.Status == ETimerStatus::Active && Pair.Value.ExpireTime <= InternalTime) Due.Add(FDue{Pair.Value.ExpireTime, Pair.Key});
	}
	// The sort is stable, so timers with the same expiry run in the order the map gave them.
	std::stable_sort(Due.GetData(), Due.GetData() + Due.Num(), [](const FDue& A, const FDue& B) { return A.ExpireTime < B.ExpireTime; });

	for (const FDue& Entry : Due)
	{
		// An earlier callback in this loop may have cleared or paused this timer.
		FTimerData* Timer = Timers.Find(Entry.Id);
		if (!Timer || Timer->Status != ETimerStatus::Active) continue;
		if (!Timer->IsBound())
		{
			Timers.Remove(Entry.Id);
			continue;
		}
		// Once for every interval that elapsed; a looping timer holds its next expiry while it runs.
		int32 CallCount = 1;
		if (Timer->bLoop && Timer->Rate > 0.f)
		{
			// With rate 0.5, expiry 10.0 and time 11.2, floor(1.2 / 0.5) + 1 gives 3 calls and the
			// next expiry becomes 11.5.
			CallCount = static_cast<int32>(std::floor((InternalTime - Timer->ExpireTime) / Timer->Rate)) + 1;
			Timer->ExpireTime += static_cast<double>(CallCount) * Timer->Rate;
		}
		// Marks the timer as running. If the status is different after a call, the callback paused
		// the timer, and the calls still owed are dropped.
		Timer->Status = ETimerStatus::Executing;
		for (int32 Call = 0; Call < CallCount; ++Call)
		{
			// A copy: the callback may clear or re-set this timer.
			const FTimerData Callback = *Timer;
			Callback.Execute();
			// The old pointer may be stale after a callback. Setting the timer again through its
			// handle gives it a new id, so this id is gone and the loop ends.
			Timer = Timers.Find(Entry.Id);
			if (!Timer || Timer->Status != ETimerStatus::Executing || !Timer->IsBound()) break;
		}
		Timer = Timers.Find(Entry.Id);
		if (!Timer || Timer->Status != ETimerStatus::Executing) continue;
		// A one-shot timer leaves the map only now, so its own callback can still query it and
		// gets 0 as the time left.
		if (Timer->bLoop && Timer->IsBound())
			Timer->Status = ETimerStatus::Active;
		else
			Timers.Remove(Entry.Id);
	}
}

void FTimerManager::ListTimers() const
{
	UE_LOG(LogEngine, Log, TEXT("------- %d timers (time %.3f) -------"), Timers.Num(), InternalTime);
	for (const auto& Pair : Timers)
	{
		const FTimerData& Timer = Pair.Value;
		UE_LOG(LogEngine, Log, TEXT("Handle %llu: rate %.3f, loop %d, expires %.3f%s"), static_cast<unsigned long long>(Pair.Key), Timer.Rate,
			   Timer.bLoop ? 1 : 0, Timer.ExpireTime, Timer.Status == ETimerStatus::Paused ? TEXT(" (paused)") : TEXT(""));
	}
}
