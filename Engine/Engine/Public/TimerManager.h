#pragma once

#include "CoreMinimal.h"
#include "Engine/TimerHandle.h"
#include "Stats/Stats.h"
#include "UObject/Registration.h"

DECLARE_DELEGATE(FTimerDelegate);
DECLARE_DYNAMIC_DELEGATE(FTimerDynamicDelegate);

// Runs delegates after a delay, once or repeatedly, on the game thread.
//
// Time is the timer manager's own clock. The world advances it with its
// game time at the start of each frame (not while paused) and fires the
// expired timers after the frame's ticks, in order of expiry (ties in the
// order they were set). A timer expires once the clock has reached its
// expiry time. A looping timer runs once for every interval that elapsed
// since it last ran, so a rate shorter than the frame runs it several times
// in one pass. Timers set during a pass, including one re-set from its own
// callback, do not run in that pass. A timer bound to an object runs only
// while the object lives: once it is destroyed the timer is dropped.
class FTimerManager
{
public:
	FTimerManager() = default;
	~FTimerManager();
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	// Advances the clock (unless the world already did this frame) and runs
	// the expired timers; once per frame.
	void Tick(float DeltaTime);
	// Advances the clock for this frame without running timers; Tick then only runs them.
	void AdvanceTime(float DeltaTime);
	bool HasBeenTickedThisFrame() const { return LastTickedFrame == GFrameCounter; }
	double GetTime() const { return InternalTime; }

	// Sets (or re-sets) a timer; InOutHandle receives its handle. A rate of
	// zero or less clears the timer instead. FirstDelay below zero means Rate.
	template <class UserClass, typename MethodType>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, MethodType InTimerMethod, float InRate, bool InbLoop = false, float InFirstDelay = -1.f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
	}
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDynamicDelegate& InDynDelegate, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay = -1.f);
	// A timer with nothing to call: only its time counts.
	void SetTimer(FTimerHandle& InOutHandle, float InRate, bool InbLoop, float InFirstDelay = -1.f);

	// Runs at the next pass (this frame's when set before it).
	template <class UserClass, typename MethodType>
	FTimerHandle SetTimerForNextTick(UserClass* InObj, MethodType InTimerMethod)
	{
		return SetTimerForNextTick(FTimerDelegate::CreateUObject(InObj, InTimerMethod));
	}
	FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);
	FTimerHandle SetTimerForNextTick(const FTimerDynamicDelegate& InDynDelegate);
	FTimerHandle SetTimerForNextTick(TFunction<void()>&& Callback);

	// Removes the timer and invalidates the handle.
	void ClearTimer(FTimerHandle& InHandle);
	// Removes every timer whose delegate is bound to Object.
	void ClearAllTimersForObject(const void* Object);
	void PauseTimer(FTimerHandle InHandle);
	void UnPauseTimer(FTimerHandle InHandle);

	float GetTimerRate(FTimerHandle InHandle) const;
	bool IsTimerActive(FTimerHandle InHandle) const;
	bool IsTimerPaused(FTimerHandle InHandle) const;
	bool IsTimerPending(FTimerHandle InHandle) const { (void)InHandle; return false; }
	bool TimerExists(FTimerHandle InHandle) const;
	// Seconds since the timer last ran (or was set); -1 for no timer.
	float GetTimerElapsed(FTimerHandle InHandle) const;
	// Seconds until the timer runs; -1 for no timer.
	float GetTimerRemaining(FTimerHandle InHandle) const;
	int32 GetNumTimers() const { return Timers.Num(); }

	void ListTimers() const;

private:
	enum class ETimerStatus : uint8
	{
		Active,
		Paused,
		Executing,
	};
	enum class ECallbackKind : uint8
	{
		None,
		Native,
		Dynamic,
		Function,
	};
	struct FTimerData
	{
		uint64 Id = 0;
		double ExpireTime = 0.0;
		float Rate = 0.f;
		bool bLoop = false;
		ETimerStatus Status = ETimerStatus::Active;
		ECallbackKind Kind = ECallbackKind::None;
		FTimerDelegate NativeDelegate;
		FTimerDynamicDelegate DynamicDelegate;
		TFunction<void()> Function;
		// The object the timer is bound to, for ClearAllTimersForObject.
		const void* BoundObject = nullptr;

		// False once the object the timer is bound to has gone.
		bool IsBound() const;
		void Execute() const;
	};

	FTimerHandle AddTimer(FTimerData&& Data, float InRate, bool InbLoop, float InFirstDelay);
	const FTimerData* FindTimer(FTimerHandle InHandle) const;
	FTimerData* FindTimer(FTimerHandle InHandle);
	void DropUnboundTimers();

	TMap<uint64, FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 LastTickedFrame = ~0ull;
	uint64 LastAdvancedFrame = ~0ull;
	uint64 NextId = 1;
};
