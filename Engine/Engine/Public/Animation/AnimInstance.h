#pragma once

#include "Animation/AnimCurveTypes.h"
#include "Animation/AnimMontage.h"
#include "CoreMinimal.h"
#include "UObject/Registration.h"

class AActor;
class USkeletalMeshComponent;

// The animation of one skeletal mesh component, made by the component (its
// outer) from its AnimClass. On this server it keeps time and data only: the
// montages playing, timed by the world's game time (so they end at the same
// moment on server and client, hold while the game is paused and need no
// tick to end), and the curve lists of the last update. Nothing is posed.
class UAnimInstance : public UObject
{
	DECLARE_CLASS_BODY(UAnimInstance, UObject)
public:
	UAnimInstance();

	USkeletalMeshComponent* GetOwningComponent() const;
	AActor* GetOwningActor() const;

	// Plays the montage from its start, stopping every other montage with the
	// new one's blend-in time. Returns how long it plays: its length over the
	// magnitude of the rate (a negative rate plays it backwards from its end).
	// Plays nothing and returns 0 without a montage, for a length or rate that
	// is 0 or not finite, when that time would not be finite, and without a
	// world (there is no clock).
	float Montage_Play(UAnimMontage* MontageToPlay, float InPlayRate = 1.f);
	// Stops the montage (every montage for null), blending out over
	// InBlendOutTime seconds (0 for a negative or not-a-number time).
	void Montage_Stop(float InBlendOutTime, const UAnimMontage* Montage = nullptr);
	// Whether the montage (any montage for null) plays: started, not stopped, not at its end.
	bool Montage_IsPlaying(const UAnimMontage* Montage) const;
	// Playing or still blending out.
	bool Montage_IsActive(const UAnimMontage* Montage) const;
	// True when the montage does not play (stopped, ended or never played).
	bool Montage_GetIsStopped(const UAnimMontage* Montage) const { return !Montage_IsPlaying(Montage); }
	// Seconds into the playing montage; 0 when it does not play.
	float Montage_GetPosition(const UAnimMontage* Montage) const;
	float Montage_GetPlayRate(const UAnimMontage* Montage) const;
	// The most recently started montage that plays; null when none does.
	UAnimMontage* GetCurrentActiveMontage() const;
	// Active montages, oldest first; ended ones leave at the next update.
	const TArray<FAnimMontageInstance>& GetMontageInstances() const { return MontageInstances; }

	// The curve values of the last update, by name. Attribute curves are the
	// active montages' curves at their positions, weighted by their blends
	// (summed where several carry the same name); a curve no active montage
	// carries is absent. Empty before the first update.
	const TMap<FName, float>& GetAnimationCurveList(EAnimCurveType Type) const;
	// An attribute curve's value of the last update; 0 when absent.
	float GetCurveValue(FName CurveName) const;

	// Once per tick of the owning component: drops the montages that ended,
	// fills the curve lists, then runs NativeUpdateAnimation.
	void UpdateAnimation(float DeltaSeconds);
	// Once, when the component made this instance.
	void InitializeAnimation();

	virtual void NativeInitializeAnimation() {}
	virtual void NativeUpdateAnimation(float DeltaSeconds) { (void)DeltaSeconds; }

	void AddReferencedObjects(FReferenceCollector& Collector) override;

private:
	// The world's game time; false without a world.
	bool GetNow(float& OutNow) const;
	const FAnimMontageInstance* FindPlaying(const UAnimMontage* Montage, float Now) const;

	// In start order. An entry whose montage was destroyed (null) counts as ended.
	TArray<FAnimMontageInstance> MontageInstances;
	TMap<FName, float> CurveLists[static_cast<int32>(EAnimCurveType::MaxAnimCurveType)];
};
