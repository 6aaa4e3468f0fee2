/*
 * Registers the engine's shared enums and structs with reflection and implements the behavior of
 * attachment rules, tick functions, URLs and hit results. A tick function registers itself with
 * one level at a time, and its ExecuteTick forwards to the actor or component with time dilation
 * applied. A URL is parsed once by its constructor into protocol, host, port, map, options and
 * portal; ToString puts the parts together again. Options stay unique by key because both the
 * parser and callers add them through AddOption.
 */
#include "Engine/EngineTypes.h"

#include "Components/ActorComponent.h"
#include "Components/PrimitiveComponent.h"
#include "EnginePackage.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"

// --- Enums -------------------------------------------------------------------

IMPLEMENT_QLX_ENUM(ETickingGroup, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(TG_PrePhysics);
	QLX_ENUM_VALUE(TG_StartPhysics);
	QLX_ENUM_VALUE(TG_DuringPhysics);
	QLX_ENUM_VALUE(TG_EndPhysics);
	QLX_ENUM_VALUE(TG_PostPhysics);
	QLX_ENUM_VALUE(TG_PostUpdateWork);
	QLX_ENUM_VALUE(TG_LastDemotable);
	QLX_ENUM_VALUE(TG_NewlySpawned);
}

IMPLEMENT_QLX_ENUM(EInputEvent, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(IE_Pressed);
	QLX_ENUM_VALUE(IE_Released);
	QLX_ENUM_VALUE(IE_Repeat);
	QLX_ENUM_VALUE(IE_DoubleClick);
	QLX_ENUM_VALUE(IE_Axis);
}

IMPLEMENT_QLX_ENUM(ENetRole, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(ROLE_None);
	QLX_ENUM_VALUE(ROLE_SimulatedProxy);
	QLX_ENUM_VALUE(ROLE_AutonomousProxy);
	QLX_ENUM_VALUE(ROLE_Authority);
}

IMPLEMENT_QLX_ENUM_NAMED(EEndPlayReason::Type, EEndPlayReason, ENGINE_PACKAGE, TEXT("EEndPlayReason::Type"))
{
	QLX_ENUM_VALUE(Destroyed);
	QLX_ENUM_VALUE(LevelTransition);
	QLX_ENUM_VALUE(EndPlayInEditor);
	QLX_ENUM_VALUE(RemovedFromWorld);
	QLX_ENUM_VALUE(Quit);
}

IMPLEMENT_QLX_ENUM(ECollisionChannel, ENGINE_PACKAGE)
{
	static const TCHAR* const Names[] = {
		TEXT("ECC_WorldStatic"),		TEXT("ECC_WorldDynamic"),		TEXT("ECC_Pawn"),				TEXT("ECC_Visibility"),
		TEXT("ECC_Camera"),				TEXT("ECC_PhysicsBody"),		TEXT("ECC_Vehicle"),			TEXT("ECC_Destructible"),
		TEXT("ECC_EngineTraceChannel1"), TEXT("ECC_EngineTraceChannel2"), TEXT("ECC_EngineTraceChannel3"), TEXT("ECC_EngineTraceChannel4"),
		TEXT("ECC_EngineTraceChannel5"), TEXT("ECC_EngineTraceChannel6"), TEXT("ECC_GameTraceChannel1"),	TEXT("ECC_GameTraceChannel2"),
		TEXT("ECC_GameTraceChannel3"),	TEXT("ECC_GameTraceChannel4"),	TEXT("ECC_GameTraceChannel5"),	TEXT("ECC_GameTraceChannel6"),
		TEXT("ECC_GameTraceChannel7"),	TEXT("ECC_GameTraceChannel8"),	TEXT("ECC_GameTraceChannel9"),	TEXT("ECC_GameTraceChannel10"),
		TEXT("ECC_GameTraceChannel11"), TEXT("ECC_GameTraceChannel12"), TEXT("ECC_GameTraceChannel13"), TEXT("ECC_GameTraceChannel14"),
		TEXT("ECC_GameTraceChannel15"), TEXT("ECC_GameTraceChannel16"), TEXT("ECC_GameTraceChannel17"), TEXT("ECC_GameTraceChannel18"),
		TEXT("ECC_OverlapAll_Deprecated"),
	};
	// The position in Names is the enum value, so the order must match the enum exactly:
	// ECC_GameTraceChannel1 stands at index 14 and is registered as 14. A name inserted in the
	// middle would shift all that follow.
	for (int32 i = 0; i < static_cast<int32>(sizeof(Names) / sizeof(Names[0])); ++i) Builder.Value(Names[i], static_cast<ECollisionChannel>(i));
}

IMPLEMENT_QLX_ENUM(ECollisionResponse, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(ECR_Ignore);
	QLX_ENUM_VALUE(ECR_Overlap);
	QLX_ENUM_VALUE(ECR_Block);
}

IMPLEMENT_QLX_ENUM_NAMED(ECollisionEnabled::Type, ECollisionEnabled, ENGINE_PACKAGE, TEXT("ECollisionEnabled::Type"))
{
	QLX_ENUM_VALUE(NoCollision);
	QLX_ENUM_VALUE(QueryOnly);
	QLX_ENUM_VALUE(PhysicsOnly);
	QLX_ENUM_VALUE(QueryAndPhysics);
}

IMPLEMENT_QLX_ENUM_NAMED(EComponentMobility::Type, EComponentMobility, ENGINE_PACKAGE, TEXT("EComponentMobility::Type"))
{
	QLX_ENUM_VALUE(Static);
	QLX_ENUM_VALUE(Stationary);
	QLX_ENUM_VALUE(Movable);
}

IMPLEMENT_QLX_ENUM(EAttachmentRule, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(KeepRelative);
	QLX_ENUM_VALUE(KeepWorld);
	QLX_ENUM_VALUE(SnapToTarget);
}

IMPLEMENT_QLX_ENUM(EDetachmentRule, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(KeepRelative);
	QLX_ENUM_VALUE(KeepWorld);
}

IMPLEMENT_QLX_ENUM(ERelativeTransformSpace, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(RTS_World);
	QLX_ENUM_VALUE(RTS_Actor);
	QLX_ENUM_VALUE(RTS_Component);
	QLX_ENUM_VALUE(RTS_ParentBoneSpace);
}

IMPLEMENT_QLX_ENUM(ESpawnActorCollisionHandlingMethod, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(Undefined);
	QLX_ENUM_VALUE(AlwaysSpawn);
	QLX_ENUM_VALUE(AdjustIfPossibleButAlwaysSpawn);
	QLX_ENUM_VALUE(AdjustIfPossibleButDontSpawnIfColliding);
	QLX_ENUM_VALUE(DontSpawnIfColliding);
}

IMPLEMENT_QLX_ENUM(EMovementMode, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(MOVE_None);
	QLX_ENUM_VALUE(MOVE_Walking);
	QLX_ENUM_VALUE(MOVE_NavWalking);
	QLX_ENUM_VALUE(MOVE_Falling);
	QLX_ENUM_VALUE(MOVE_Swimming);
	QLX_ENUM_VALUE(MOVE_Flying);
	QLX_ENUM_VALUE(MOVE_Custom);
}

IMPLEMENT_QLX_ENUM_NAMED(EAutoReceiveInput::Type, EAutoReceiveInput, ENGINE_PACKAGE, TEXT("EAutoReceiveInput::Type"))
{
	QLX_ENUM_VALUE(Disabled);
	QLX_ENUM_VALUE(Player0);
	QLX_ENUM_VALUE(Player1);
	QLX_ENUM_VALUE(Player2);
	QLX_ENUM_VALUE(Player3);
	QLX_ENUM_VALUE(Player4);
	QLX_ENUM_VALUE(Player5);
	QLX_ENUM_VALUE(Player6);
	QLX_ENUM_VALUE(Player7);
}

IMPLEMENT_QLX_ENUM(EAutoPossessAI, ENGINE_PACKAGE)
{
	QLX_ENUM_VALUE(Disabled);
	QLX_ENUM_VALUE(PlacedInWorld);
	QLX_ENUM_VALUE(Spawned);
	QLX_ENUM_VALUE(PlacedInWorldOrSpawned);
}

const TCHAR* ToString(ENetMode NetMode)
{
	switch (NetMode)
	{
		case NM_Standalone: return TEXT("Standalone");
		case NM_DedicatedServer: return TEXT("DedicatedServer");
		case NM_ListenServer: return TEXT("ListenServer");
		case NM_Client: return TEXT("Client");
		default: return TEXT("Invalid");
	}
}

// --- Attachment rules ----------------------------------------------------------

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// The three rules are location, rotation and scale: the first two snap to the target while the
// scale stays as it is in the world.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget,
																						  EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

namespace
{
	EDetachmentRule DetachRuleFor(EAttachmentRule Rule)
	{
		// Detaching has no snap rule, so SnapToTarget becomes KeepWorld and the object stays where
		// it is.
		return Rule == EAttachmentRule::KeepRelative ? EDetachmentRule::KeepRelative : EDetachmentRule::KeepWorld;
	}
}

FDetachmentTransformRules::FDetachmentTransformRules(const FAttachmentTransformRules& AttachmentRules, bool bInCallModify)
	: LocationRule(DetachRuleFor(AttachmentRules.LocationRule))
	, RotationRule(DetachRuleFor(AttachmentRules.RotationRule))
	, ScaleRule(DetachRuleFor(AttachmentRules.ScaleRule))
	, bCallModify(bInCallModify)
{
}

// --- Tick functions ---------------------------------------------------------------

IMPLEMENT_QLX_STRUCT(FTickFunction, ENGINE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(TickGroup), CPF_Edit | CPF_DisableEditOnInstance);
	Builder.Property(QLX_MEMBER(EndTickGroup), CPF_Edit | CPF_DisableEditOnInstance);
	Builder.Property(QLX_MEMBER(bTickEvenWhenPaused), CPF_Edit | CPF_DisableEditOnInstance);
	Builder.Property(QLX_MEMBER(bCanEverTick), CPF_Edit | CPF_DisableEditOnInstance);
	Builder.Property(QLX_MEMBER(bStartWithTickEnabled), CPF_Edit);
	Builder.Property(QLX_MEMBER(bAllowTickOnDedicatedServer), CPF_Edit | CPF_DisableEditOnInstance);
	Builder.Property(QLX_MEMBER(TickInterval), CPF_Edit);
}

IMPLEMENT_QLX_STRUCT(FActorTickFunction, ENGINE_PACKAGE) {}

IMPLEMENT_QLX_STRUCT(FActorComponentTickFunction, ENGINE_PACKAGE) {}

FTickFunction::~FTickFunction()
{
	// The level was given a raw pointer to this object, which must be withdrawn before the memory
	// goes.
	UnRegisterTickFunction();
}

// Copies the configuration only. Registration, prerequisites, the enabled state and the running
// times remain those of this function.
void FTickFunction::CopySettings(const FTickFunction& Other)
{
	TickGroup = Other.TickGroup;
	EndTickGroup = Other.EndTickGroup;
	bTickEvenWhenPaused = Other.bTickEvenWhenPaused;
	bCanEverTick = Other.bCanEverTick;
	bStartWithTickEnabled = Other.bStartWithTickEnabled;
	bAllowTickOnDedicatedServer = Other.bAllowTickOnDedicatedServer;
	bHighPriority = Other.bHighPriority;
	TickInterval = Other.TickInterval;
}

void FTickFunction::RegisterTickFunction(ULevel* Level)
{
	// Registering again with the same level changes nothing, so the timing state is not reset
	// either.
	if (!Level || RegisteredLevel == Level) return;
	// A function belongs to at most one level, so moving to another leaves the old one first.
	UnRegisterTickFunction();
	Level->AddTickFunction(this);
	RegisteredLevel = Level;
	bTickedSinceEnabled = false;
	TimeSinceLastTick = 0.f;
	RelativeTickCooldown = 0.f;
}

void FTickFunction::UnRegisterTickFunction()
{
	if (!RegisteredLevel) return;
	RegisteredLevel->RemoveTickFunction(this);
	RegisteredLevel = nullptr;
}

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
	// Enabling a function that is already enabled must not restart its interval.
	if (bEnabled == bInEnabled) return;
	bEnabled = bInEnabled;
	if (bEnabled)
	{
		// A function enabled again ticks at its next chance and counts its interval from there.
		bTickedSinceEnabled = false;
		TimeSinceLastTick = 0.f;
		RelativeTickCooldown = 0.f;
	}
}

void FTickFunction::AddPrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction)
{
	// A function cannot wait for itself, and AddUnique keeps a repeated request from adding a
	// second entry, so a single removal undoes it.
	if (!TargetObject || &TargetTickFunction == this) return;
	Prerequisites.AddUnique(FTickPrerequisite(TargetObject, TargetTickFunction));
}

void FTickFunction::RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction)
{
	Prerequisites.RemoveSingle(FTickPrerequisite(TargetObject, TargetTickFunction));
}

void FTickFunction::UpdateTickIntervalAndCoolDown(float NewTickInterval)
{
	TickInterval = NewTickInterval;
	// Counts the time already waited against the new interval: 0.4 s after the last tick, a new
	// interval of 0.5 leaves 0.1. A shorter one, such as 0.25, gives a negative cooldown. Before
	// the first tick there is nothing to adjust.
	if (bTickedSinceEnabled) RelativeTickCooldown = NewTickInterval - TimeSinceLastTick;
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	// The actor's own dilation scales the step: 0.02 s at a dilation of 0.5 arrives as 0.01.
	// Actors waiting to be destroyed are skipped.
	if (Target && !Target->IsPendingKillPending()) Target->TickActor(DeltaTime * Target->CustomTimeDilation, TickType, *this);
}

FString FActorTickFunction::DiagnosticMessage() const
{
	return Target ? Target->GetFullName() + TEXT("[TickActor]") : FString(TEXT("[TickActor]"));
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (!Target || Target->IsPendingKill() || Target->IsBeingDestroyed()) return;
	const AActor* Owner = Target->GetOwner();
	// Components follow their owner's dilation; one without an owner gets the unscaled step.
	Target->TickComponent(DeltaTime * (Owner ? Owner->CustomTimeDilation : 1.f), TickType, this);
}

FString FActorComponentTickFunction::DiagnosticMessage() const
{
	return Target ? Target->GetFullName() + TEXT("[TickComponent]") : FString(TEXT("[TickComponent]"));
}

// --- URL ------------------------------------------------------------------------

IMPLEMENT_QLX_STRUCT(FURL, ENGINE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Protocol));
	Builder.Property(QLX_MEMBER(Host));
	Builder.Property(QLX_MEMBER(Port));
	Builder.Property(QLX_MEMBER(Valid));
	Builder.Property(QLX_MEMBER(Map));
	Builder.Property(QLX_MEMBER(RedirectURL));
	Builder.Property(QLX_MEMBER(Op));
	Builder.Property(QLX_MEMBER(Portal));
}

namespace
{
	bool IsDigits(const FString& S)
	{
		// Empty text is no number, otherwise the loop would accept it.
		if (S.IsEmpty()) return false;
		for (int32 i = 0; i < S.Len(); ++i)
			if (S[i] < u'0' || S[i] > u'9') return false;
		return true;
	}

	// "localhost", a dotted IPv4 address, "[IPv6]" or anything with a port.
	bool LooksLikeHost(const FString& S)
	{
		if (S.IsEmpty()) return false;
		// A name with letters and dots counts as a host only with a port: "my.server:7777" is one,
		// while "my.server" is read as a map.
		if (S == TEXT("localhost") || S.StartsWith(TEXT("[")) || S.Contains(TEXT(":"))) return true;
		if (!S.Contains(TEXT("."))) return false;
		for (int32 i = 0; i < S.Len(); ++i)
			if ((S[i] < u'0' || S[i] > u'9') && S[i] != u'.') return false;
		return true;
	}

	bool IsSecretOptionKey(const FString& Key)
	{
		const FString Trimmed = Key.TrimStartAndEnd();
		return Trimmed == TEXT("pass") || Trimmed == TEXT("password");
	}

	// Length of the key of an option "Key=Value" or "Key".
	int32 OptionKeyLength(const TCHAR* Option)
	{
		// Stops at '=' or at the end, so "listen" and "listen=1" both have a key of length 6.
		int32 Len = 0;
		while (Option[Len] && Option[Len] != u'=') ++Len;
		return Len;
	}
}

FURL::FURL(const TCHAR* Filename)
{
	// The text is taken whole as the map, without looking for a host or options.
	if (Filename) Map = Filename;
}

// Parses from the outside in: options and portal are cut off first, then the protocol, then the
// host, and the rest is the map. "localhost:7777/Arena?listen#Spot" gives host localhost, port
// 7777, map Arena, option listen and portal Spot. Malformed hosts or ports clear Valid but do not
// stop the parsing, so callers must test it, as LoadMap does.
FURL::FURL(const FURL* Base, const TCHAR* TextURL, ETravelType Type)
{
	if (Base && Type == TRAVEL_Relative)
	{
		Protocol = Base->Protocol;
		Host = Base->Host;
		Map = Base->Map;
		Portal = Base->Portal;
		Port = Base->Port;
	}
	// Partial travel inherits only the options, while relative travel inherits the address and map
	// as well.
	if (Base && (Type == TRAVEL_Relative || Type == TRAVEL_Partial)) Op = Base->Op;

	FString Text = FString(TextURL ? TextURL : TEXT("")).TrimStartAndEnd();
	int32 Question = INDEX_NONE;
	if (Text.FindChar(u'?', Question))
	{
		FString Options = Text.Mid(Question + 1);
		Text = Text.Left(Question);
		int32 Hash = INDEX_NONE;
		if (Options.FindChar(u'#', Hash))
		{
			Portal = Options.Mid(Hash + 1);
			Options = Options.Left(Hash);
		}
		TArray<FString> Parts;
		Options.ParseIntoArray(Parts, TEXT("?"), true);
		// AddOption replaces an inherited option with the same key, so the new text wins over the
		// base.
		for (const FString& Part : Parts) AddOption(*Part);
	}
	else
	{
		int32 Hash = INDEX_NONE;
		if (Text.FindChar(u'#', Hash))
		{
			Portal = Text.Mid(Hash + 1);
			Text = Text.Left(Hash);
		}
	}

	// Options are already gone, so a "://" inside an option value is not mistaken for the
	// protocol. With nothing before it there is no protocol to take.
	const int32 ProtocolEnd = Text.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (ProtocolEnd > 0)
	{
		Protocol = Text.Left(ProtocolEnd);
		Text = Text.Mid(ProtocolEnd + 3);
	}
	// Text such as "?listen" changes only options and keeps the inherited host and map.
	if (Text.IsEmpty()) return;

	int32 Slash = INDEX_NONE;
	Text.FindChar(u'/', Slash);
	const FString First = Slash == INDEX_NONE ? Text : Text.Left(Slash);
	// A leading slash marks a map path, so "/Game/Maps/Arena" is never tested as a host.
	if (Slash != 0 && LooksLikeHost(First))
	{
		FString HostText = First;
		FString PortText;
		if (HostText.StartsWith(TEXT("[")))
		{
			int32 Close = INDEX_NONE;
			if (HostText.FindChar(u']', Close))
			{
				PortText = HostText.Mid(Close + 1);
				// The brackets are stripped: in "[a:b]:7777" the closing one is at 4, so Mid(1, 3)
				// gives "a:b" and 7777 remains as the port.
				HostText = HostText.Mid(1, Close - 1);
				if (PortText.StartsWith(TEXT(":"))) PortText = PortText.Mid(1);
				else if (!PortText.IsEmpty()) Valid = 0;
			}
			else
			{
				Valid = 0;
			}
		}
		else
		{
			int32 Colon = INDEX_NONE;
			if (HostText.FindLastChar(u':', Colon))
			{
				PortText = HostText.Mid(Colon + 1);
				HostText = HostText.Left(Colon);
			}
		}
		Host = HostText;
		if (!PortText.IsEmpty())
		{
			// At most five digits reach Atoi, which rules out overflow; 70000 still passes that
			// test and is refused by the range check.
			const int32 ParsedPort = IsDigits(PortText) && PortText.Len() <= 5 ? FCString::Atoi(*PortText) : -1;
			if (ParsedPort >= 0 && ParsedPort <= 65535)
				Port = ParsedPort;
			else
				Valid = 0;
		}
		Text = Slash == INDEX_NONE ? FString() : Text.Mid(Slash + 1);
	}
	if (!Text.IsEmpty()) Map = Text;
}

// The result points into the stored option, so it lasts only until Op changes. With "Name=Bob"
// stored, "Name=" returns "Bob" and "Name" returns "=Bob".
const TCHAR* FURL::GetOption(const TCHAR* Match, const TCHAR* Default) const
{
	const int32 MatchLen = Match ? FCString::Strlen(Match) : 0;
	if (MatchLen <= 0) return Default;
	for (int32 i = Op.Num() - 1; i >= 0; --i)
	{
		const TCHAR* S = *Op[i];
		if (Op[i].Len() < MatchLen || FCString::Strnicmp(S, Match, MatchLen) != 0) continue;
		// The match must end at the end of a key, so "Name" does not match "NameTag=x".
		if (Match[MatchLen - 1] == u'=' || S[MatchLen] == u'=' || S[MatchLen] == 0) return S + MatchLen;
	}
	return Default;
}

bool FURL::HasOption(const TCHAR* Test) const
{
	// A null default tells a missing option from one that is present with an empty value.
	return GetOption(Test, nullptr) != nullptr;
}

void FURL::AddOption(const TCHAR* Str)
{
	if (!Str || !*Str) return;
	const int32 KeyLen = OptionKeyLength(Str);
	for (FString& Existing : Op)
	{
		// Keys compare without regard to case, and a match is overwritten in place, so the option
		// keeps its position.
		if (OptionKeyLength(*Existing) == KeyLen && FCString::Strnicmp(*Existing, Str, KeyLen) == 0)
		{
			Existing = Str;
			return;
		}
	}
	Op.Add(FString(Str));
}

void FURL::RemoveOption(const TCHAR* Key)
{
	if (!Key || !*Key) return;
	// Anything from '=' on is ignored, so "Name=Bob" removes the Name option whatever its value.
	const int32 KeyLen = OptionKeyLength(Key);
	Op.RemoveAll([&](const FString& Option) { return OptionKeyLength(*Option) == KeyLen && FCString::Strnicmp(*Option, Key, KeyLen) == 0; });
}

FString FURL::OptionsString() const
{
	FString Result;
	for (const FString& Option : Op)
	{
		Result += TEXT("?");
		Result += Option;
	}
	return Result;
}

FString FURL::ToString(bool FullyQualified) const
{
	FString Result;
	if (Protocol != TEXT("unreal") || FullyQualified)
	{
		Result += Protocol;
		Result += TEXT("://");
	}
	// A changed port is written even without a host, giving ":1234/Arena", which the parser reads
	// back as an empty host with port 1234.
	if (!Host.IsEmpty() || Port != DefaultPort)
	{
		// A host containing colons needs brackets, or the parser would take its last part as the
		// port.
		Result += Host.Contains(TEXT(":")) ? TEXT("[") + Host + TEXT("]") : Host;
		if (Port != DefaultPort) Result += FString::Printf(TEXT(":%d"), Port);
		Result += TEXT("/");
	}
	Result += Map;
	Result += OptionsString();
	if (!Portal.IsEmpty())
	{
		Result += TEXT("#");
		Result += Portal;
	}
	return Result;
}

FString FURL::RedactOptions(const FString& UrlOrOptions)
{
	TArray<FString> Parts;
	// Empty parts are kept, so the text comes back unchanged apart from the masked values.
	UrlOrOptions.ParseIntoArray(Parts, TEXT("?"), false);
	FString Result;
	for (int32 i = 0; i < Parts.Num(); ++i)
	{
		FString Part = Parts[i];
		int32 Equals = INDEX_NONE;
		// The part before the first '?' is left alone. "Arena?Name=Bob?password=x" becomes
		// "Arena?Name=Bob?password=***", and a portal after the value is masked with it.
		if (i > 0 && Part.FindChar(u'=', Equals) && IsSecretOptionKey(Part.Left(Equals))) Part = Part.Left(Equals) + TEXT("=***");
		if (i > 0) Result += TEXT("?");
		Result += Part;
	}
	return Result;
}

bool FURL::operator==(const FURL& Other) const
{
	if (Protocol != Other.Protocol || Host != Other.Host || Port != Other.Port || Map != Other.Map || Portal != Other.Portal) return false;
	// Options may differ in order. Equal counts plus the one-way search below are enough as long
	// as neither list holds duplicates.
	if (Op.Num() != Other.Op.Num()) return false;
	for (const FString& Option : Op)
		if (!Other.Op.Contains(Option)) return false;
	return true;
}

// --- Hit results -------------------------------------------------------------------

IMPLEMENT_QLX_STRUCT(FHitResult, ENGINE_PACKAGE)
{
	Builder.Property(QLX_MEMBER(FaceIndex));
	Builder.Property(QLX_MEMBER(Time));
	Builder.Property(QLX_MEMBER(Distance));
	Builder.Property(QLX_MEMBER(Location));
	Builder.Property(QLX_MEMBER(ImpactPoint));
	Builder.Property(QLX_MEMBER(Normal));
	Builder.Property(QLX_MEMBER(ImpactNormal));
	Builder.Property(QLX_MEMBER(TraceStart));
	Builder.Property(QLX_MEMBER(TraceEnd));
	Builder.Property(QLX_MEMBER(PenetrationDepth));
	Builder.Property(QLX_MEMBER(Item));
	Builder.Property(QLX_MEMBER(bBlockingHit));
	Builder.Property(QLX_MEMBER(bStartPenetrating));
	Builder.Property(QLX_MEMBER(Actor));
	Builder.Property(QLX_MEMBER(Component));
	Builder.Property(QLX_MEMBER(BoneName));
	Builder.Property(QLX_MEMBER(MyBoneName));
}

void FHitResult::Reset(float InTime, bool bPreserveTraceData)
{
	// Saved first because the assignment below overwrites the whole result, including the trace
	// ends.
	const FVector SavedTraceStart = TraceStart;
	const FVector SavedTraceEnd = TraceEnd;
	*this = FHitResult(InTime);
	if (bPreserveTraceData)
	{
		TraceStart = SavedTraceStart;
		TraceEnd = SavedTraceEnd;
	}
}

AActor* FHitResult::GetActor() const
{
	return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
	return Component.Get();
}
