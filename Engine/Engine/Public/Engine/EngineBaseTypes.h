#pragma once

#include "CoreMinimal.h"
#include "UObject/Registration.h"

class AActor;
class UActorComponent;
class ULevel;
class UWorld;

// The order in which the world ticks what registered to tick.
enum ETickingGroup : int
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};
QLX_DECLARE_ENUM(ETickingGroup)

enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

// Who a world is on the network. Decided per world.
enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};

const TCHAR* ToString(ENetMode NetMode);

enum EInputEvent
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};
QLX_DECLARE_ENUM(EInputEvent)

struct FTickFunction;

// Another tick function that must run before one (same object, weakly held).
struct FTickPrerequisite
{
	TWeakObjectPtr<UObject> PrerequisiteObject;
	FTickFunction* PrerequisiteTickFunction = nullptr;

	FTickPrerequisite() = default;
	FTickPrerequisite(UObject* InObject, FTickFunction& InTickFunction) : PrerequisiteObject(InObject), PrerequisiteTickFunction(&InTickFunction) {}
	// Null once the object has gone.
	FTickFunction* Get() const { return PrerequisiteObject.IsValid() ? PrerequisiteTickFunction : nullptr; }
	bool operator==(const FTickPrerequisite& Other) const
	{
		return PrerequisiteObject == Other.PrerequisiteObject && PrerequisiteTickFunction == Other.PrerequisiteTickFunction;
	}
};

// Something the world ticks each frame in its tick group, once registered
// with a level and enabled. Copies take the settings, never the registration.
struct FTickFunction
{
	DECLARE_STRUCT_BODY(FTickFunction)

	TEnumAsByte<ETickingGroup> TickGroup = TG_PrePhysics;
	TEnumAsByte<ETickingGroup> EndTickGroup = TG_PrePhysics;
	bool bTickEvenWhenPaused = false;
	bool bCanEverTick = false;
	bool bStartWithTickEnabled = true;
	bool bAllowTickOnDedicatedServer = true;
	bool bHighPriority = false;
	// Seconds between ticks; 0 ticks every frame.
	float TickInterval = 0.f;

	FTickFunction() = default;
	FTickFunction(const FTickFunction& Other) { CopySettings(Other); }
	FTickFunction& operator=(const FTickFunction& Other)
	{
		if (this != &Other) CopySettings(Other);
		return *this;
	}
	virtual ~FTickFunction();

	void RegisterTickFunction(ULevel* Level);
	void UnRegisterTickFunction();
	bool IsTickFunctionRegistered() const { return RegisteredLevel != nullptr; }

	void SetTickFunctionEnable(bool bInEnabled);
	bool IsTickFunctionEnabled() const { return bEnabled; }

	void AddPrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction);
	void RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction);
	const TArray<FTickPrerequisite>& GetPrerequisites() const { return Prerequisites; }

	void UpdateTickIntervalAndCoolDown(float NewTickInterval);

	// Runs the tick; DeltaTime is the time since this function last ticked.
	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) { (void)DeltaTime; (void)TickType; }
	virtual FString DiagnosticMessage() const { return FString(TEXT("FTickFunction")); }

private:
	friend class UWorld;
	friend class ULevel;
	void CopySettings(const FTickFunction& Other);

	ULevel* RegisteredLevel = nullptr;
	TArray<FTickPrerequisite> Prerequisites;
	bool bEnabled = false;
	// Interval bookkeeping: time left before the next tick and time gathered since the last one.
	bool bTickedSinceEnabled = false;
	float RelativeTickCooldown = 0.f;
	float TimeSinceLastTick = 0.f;
	// The world's tick walk in which the group was resolved and the function last considered.
	uint64 ResolvedWalk = 0;
	uint64 LastTickedWalk = 0;
	bool bResolving = false;
	int32 ActualTickGroup = TG_PrePhysics;
};

struct FActorTickFunction : public FTickFunction
{
	DECLARE_STRUCT_BODY_DERIVED(FActorTickFunction, FTickFunction)

	AActor* Target = nullptr;

	FActorTickFunction() = default;
	FActorTickFunction(const FActorTickFunction& Other) : FTickFunction(Other) {}
	FActorTickFunction& operator=(const FActorTickFunction& Other)
	{
		FTickFunction::operator=(Other);
		return *this;
	}
	void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
	FString DiagnosticMessage() const override;
};

struct FActorComponentTickFunction : public FTickFunction
{
	DECLARE_STRUCT_BODY_DERIVED(FActorComponentTickFunction, FTickFunction)

	UActorComponent* Target = nullptr;

	FActorComponentTickFunction() = default;
	FActorComponentTickFunction(const FActorComponentTickFunction& Other) : FTickFunction(Other) {}
	FActorComponentTickFunction& operator=(const FActorComponentTickFunction& Other)
	{
		FTickFunction::operator=(Other);
		return *this;
	}
	void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
	FString DiagnosticMessage() const override;
};

enum ETravelType
{
	TRAVEL_Absolute,
	TRAVEL_Partial,
	TRAVEL_Relative,
	TRAVEL_MAX,
};

// A map or login address: "[Protocol://][Host[:Port]/]Map[?Option[=Value]...][#Portal]".
// Options may carry secrets (the server password "pass"): log a URL only
// through ToLogString or RedactOptions.
struct FURL
{
	DECLARE_STRUCT_BODY(FURL)

	FString Protocol = FString(TEXT("unreal"));
	FString Host;
	int32 Port = 7777;
	int32 Valid = 1;
	FString Map;
	FString RedirectURL;
	TArray<FString> Op;
	FString Portal;

	static constexpr int32 DefaultPort = 7777;

	FURL() = default;
	// A URL naming only a map.
	explicit FURL(const TCHAR* Filename);
	// Parses TextURL; relative and partial travel start from Base.
	FURL(const FURL* Base, const TCHAR* TextURL, ETravelType Type);

	// The value after "Match" (for example "Name=") of the last option that
	// has it, or Default.
	const TCHAR* GetOption(const TCHAR* Match, const TCHAR* Default) const;
	bool HasOption(const TCHAR* Test) const;
	// Adds "Key=Value" or "Key", replacing an option of the same key.
	void AddOption(const TCHAR* Str);
	void RemoveOption(const TCHAR* Key);

	// "?Option?Option=Value" of every option.
	FString OptionsString() const;
	FString ToString(bool FullyQualified = false) const;
	// ToString with secret option values hidden.
	FString ToLogString() const { return RedactOptions(ToString()); }
	bool IsInternal() const { return Protocol == TEXT("unreal"); }
	bool IsLocalInternal() const { return IsInternal() && Host.IsEmpty(); }

	// UrlOrOptions with the value of each secret option ("pass", "password")
	// replaced by "***".
	static FString RedactOptions(const FString& UrlOrOptions);

	bool operator==(const FURL& Other) const;
};
