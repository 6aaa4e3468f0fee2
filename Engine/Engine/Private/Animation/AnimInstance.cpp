/*
 * Plays montages and turns their curves into named float values. Playback is kept as timestamps in
 * MontageInstances rather than advanced by a delta: Montage_Play and Montage_Stop write start and
 * stop times, and the montage queries work out the state from the world clock when asked.
 * UpdateAnimation drops ended entries and rebuilds the attribute curve list that GetCurveValue
 * reads, so curve values date from the last update while montage queries are current. Without a
 * world there is no clock, and montage calls do nothing or return zero, false or null.
 */
#include "Animation/AnimInstance.h"

#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "EnginePackage.h"
#include "GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogAnimation, Log, All)

IMPLEMENT_QLX_CLASS(UAnimInstance, ENGINE_PACKAGE, CLASS_Transient, nullptr)
{
	QLX_FUNCTION(Montage_Play, FUNC_BlueprintCallable, {TEXT("MontageToPlay"), TEXT("InPlayRate")});
	QLX_FUNCTION(Montage_Stop, FUNC_BlueprintCallable, {TEXT("InBlendOutTime"), TEXT("Montage")});
	QLX_FUNCTION(Montage_IsPlaying, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Montage")});
	QLX_FUNCTION(Montage_IsActive, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Montage")});
	QLX_FUNCTION(Montage_GetIsStopped, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Montage")});
	QLX_FUNCTION(Montage_GetPosition, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Montage")});
	QLX_FUNCTION(Montage_GetPlayRate, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("Montage")});
	QLX_FUNCTION(GetCurrentActiveMontage, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetCurveValue, FUNC_BlueprintCallable | FUNC_BlueprintPure, {TEXT("CurveName")});
	QLX_FUNCTION(GetOwningComponent, FUNC_BlueprintCallable | FUNC_BlueprintPure);
	QLX_FUNCTION(GetOwningActor, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

UAnimInstance::UAnimInstance()
{
	// A montage replacing another keeps the old one blending out beside it.
	MontageInstances.Reserve(4);
}

USkeletalMeshComponent* UAnimInstance::GetOwningComponent() const
{
	return Cast<USkeletalMeshComponent>(GetOuter());
}

AActor* UAnimInstance::GetOwningActor() const
{
	const USkeletalMeshComponent* Component = GetOwningComponent();
	return Component ? Component->GetOwner() : nullptr;
}

// OutNow is left untouched on failure, so callers must test the result before using the time.
bool UAnimInstance::GetNow(float& OutNow) const
{
	const UWorld* World = GetWorld();
	if (!World) return false;
	OutNow = World->GetTimeSeconds();
	return true;
}

// Returns how long the montage will play at this rate, or 0 if nothing was started.
float UAnimInstance::Montage_Play(UAnimMontage* MontageToPlay, float InPlayRate)
{
	float Now = 0.f;
	if (!MontageToPlay || !GetNow(Now)) return 0.f;
	const float Length = MontageToPlay->GetPlayLength();
	// The negated comparison also rejects a NaN length, which a plain Length <= 0 test would let
	// through.
	if (!(Length > 0.f) || !FMath::IsFinite(Length))
	{
		UE_LOG(LogAnimation, Warning, TEXT("Montage %s has length %f and does not play"), *MontageToPlay->GetName(), Length);
		return 0.f;
	}
	// Abs keeps the time positive for negative rates: a length of 3 lasts 1.5 at rate 2 and 6 at
	// rate -0.5. A zero rate gives infinity and is rejected below, as is a rate so small that the
	// division overflows. An infinite rate would give a finite duration of 0, which is why the
	// rate itself is tested too.
	const float Duration = Length / FMath::Abs(InPlayRate);
	if (InPlayRate == 0.f || !FMath::IsFinite(InPlayRate) || !FMath::IsFinite(Duration))
	{
		UE_LOG(LogAnimation, Warning, TEXT("Montage %s does not play at rate %f: it would never end"), *MontageToPlay->GetName(), InPlayRate);
		return 0.f;
	}

	// Others blend out over the new montage's blend in; ended entries go first.
	MontageInstances.RemoveAll([Now](const FAnimMontageInstance& Instance) { return !Instance.IsActive(Now); });
	for (FAnimMontageInstance& Instance : MontageInstances)
	{
		// An entry that is already stopping keeps its own stop time and blend out; overwriting
		// them would start its fade again.
		if (Instance.IsStopped()) continue;
		Instance.StopTime = Now;
		Instance.StopBlendOutTime = MontageToPlay->GetDefaultBlendInTime();
	}

	FAnimMontageInstance& Instance = MontageInstances.AddDefaulted_GetRef();
	Instance.Montage = MontageToPlay;
	Instance.PlayRate = InPlayRate;
	Instance.Length = Length;
	Instance.StartTime = Now;
	Instance.Duration = Duration;
	Instance.BlendInTime = MontageToPlay->GetDefaultBlendInTime();
	Instance.BlendOutTime = MontageToPlay->GetDefaultBlendOutTime();
	return Duration;
}

// A null Montage stops everything that is playing.
void UAnimInstance::Montage_Stop(float InBlendOutTime, const UAnimMontage* Montage)
{
	float Now = 0.f;
	if (!GetNow(Now)) return;
	// Negative and NaN times both become 0, since neither compares greater than 0.
	const float BlendOut = InBlendOutTime > 0.f ? InBlendOutTime : 0.f;
	for (FAnimMontageInstance& Instance : MontageInstances)
	{
		if (!Instance.IsPlaying(Now) || (Montage && Instance.Montage != Montage)) continue;
		Instance.StopTime = Now;
		Instance.StopBlendOutTime = BlendOut;
	}
}

const FAnimMontageInstance* UAnimInstance::FindPlaying(const UAnimMontage* Montage, float Now) const
{
	// Montage_Play appends, so walking backwards finds the newest match first. A null Montage
	// matches any entry, which is how GetCurrentActiveMontage gets the latest one playing.
	for (int32 Index = MontageInstances.Num() - 1; Index >= 0; --Index)
	{
		const FAnimMontageInstance& Instance = MontageInstances[Index];
		if (Instance.Montage && Instance.IsPlaying(Now) && (!Montage || Instance.Montage == Montage)) return &Instance;
	}
	return nullptr;
}

bool UAnimInstance::Montage_IsPlaying(const UAnimMontage* Montage) const
{
	float Now = 0.f;
	return GetNow(Now) && FindPlaying(Montage, Now);
}

bool UAnimInstance::Montage_IsActive(const UAnimMontage* Montage) const
{
	float Now = 0.f;
	if (!GetNow(Now)) return false;
	// This uses IsActive, the same test that decides when an entry is removed, so a montage that
	// is still blending out counts here.
	for (const FAnimMontageInstance& Instance : MontageInstances)
		if (Instance.IsActive(Now) && (!Montage || Instance.Montage == Montage)) return true;
	return false;
}

float UAnimInstance::Montage_GetPosition(const UAnimMontage* Montage) const
{
	float Now = 0.f;
	if (!GetNow(Now)) return 0.f;
	const FAnimMontageInstance* Instance = FindPlaying(Montage, Now);
	return Instance ? Instance->GetPosition(Now) : 0.f;
}

float UAnimInstance::Montage_GetPlayRate(const UAnimMontage* Montage) const
{
	float Now = 0.f;
	if (!GetNow(Now)) return 0.f;
	const FAnimMontageInstance* Instance = FindPlaying(Montage, Now);
	return Instance ? Instance->PlayRate : 0.f;
}

UAnimMontage* UAnimInstance::GetCurrentActiveMontage() const
{
	float Now = 0.f;
	if (!GetNow(Now)) return nullptr;
	const FAnimMontageInstance* Instance = FindPlaying(nullptr, Now);
	return Instance ? Instance->Montage : nullptr;
}

// The reference points at the live map, whose attribute values are cleared and refilled by each
// UpdateAnimation; copy what has to outlast that.
const TMap<FName, float>& UAnimInstance::GetAnimationCurveList(EAnimCurveType Type) const
{
	const int32 Index = static_cast<int32>(Type);
	// A type outside the valid range, negative or from MaxAnimCurveType up, falls back to list 0
	// instead of indexing past the array.
	return CurveLists[Index >= 0 && Index < static_cast<int32>(EAnimCurveType::MaxAnimCurveType) ? Index : 0];
}

float UAnimInstance::GetCurveValue(FName CurveName) const
{
	const float* Value = GetAnimationCurveList(EAnimCurveType::AttributeCurve).Find(CurveName);
	// A missing curve reads as 0, so callers cannot tell it from a curve whose value is 0.
	return Value ? *Value : 0.f;
}

void UAnimInstance::InitializeAnimation()
{
	NativeInitializeAnimation();
}

void UAnimInstance::UpdateAnimation(float DeltaSeconds)
{
	float Now = 0.f;
	const bool bHasClock = GetNow(Now);
	// Ended entries go before the curves are summed, so they add nothing to this update. Without a
	// clock the entries stay, but the attribute list is still emptied.
	if (bHasClock) MontageInstances.RemoveAll([Now](const FAnimMontageInstance& Instance) { return !Instance.IsActive(Now); });

	// Reset keeps the map's storage, so a steady set of curves allocates nothing.
	TMap<FName, float>& Attributes = CurveLists[static_cast<int32>(EAnimCurveType::AttributeCurve)];
	Attributes.Reset();
	if (bHasClock)
	{
		for (const FAnimMontageInstance& Instance : MontageInstances)
		{
			const float Weight = Instance.GetWeight(Now);
			const float Position = Instance.GetPosition(Now);
			// Montages sharing a curve name add up by weight, without dividing by the total
			// weight. During a cross-fade, a value of 2 at weight 0.25 and a value of 4 at weight
			// 0.75 give 0.5 + 3 = 3.5.
			for (const FFloatCurve& Curve : Instance.Montage->AttributeCurves)
				if (!Curve.Name.IsNone()) Attributes.FindOrAdd(Curve.Name) += Curve.Evaluate(Position) * Weight;
		}
	}
	// Called last, so the native update can read the curve values just built.
	NativeUpdateAnimation(DeltaSeconds);
}

void UAnimInstance::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// MontageInstances is not registered as a property above, so the montages are reported to the
	// garbage collector by hand; otherwise one could be collected while an entry still points to
	// it.
	for (FAnimMontageInstance& Instance : MontageInstances) Collector.AddReferencedObject(Instance.Montage, this);
}
