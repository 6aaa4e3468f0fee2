/*
 * Registers the replicated test types and gives their remote calls and notifies bodies that record
 * what happened. A public call such as ServerSet only forwards by name to the reflection system,
 * which can route it to the other side, and the matching _Implementation runs where the call
 * lands. Tests then read the Log, Calls and Notifies arrays on the copy they care about. The names
 * given at registration, in the notifies and in the call macro must agree, since they are matched
 * as text.
 */
#include "NetTestTypes.h"

#include "UObject/ScriptDelegates.h"

#define TEST_PACKAGE TEXT("/Script/EngineTests")

IMPLEMENT_QLX_STRUCT(FNetTestStat, TEST_PACKAGE)
{
	Builder.Property(QLX_MEMBER(Base));
	Builder.Property(QLX_MEMBER(Current));
}

IMPLEMENT_QLX_CLASS(UNetTestAttributes, TEST_PACKAGE, CLASS_None, nullptr)
{
	// The notify is named by text, so it has to match the function registered on the next line.
	// OnChanged asks for it only when the received value differs from the current one.
	Builder.Property(QLX_MEMBER(Health)).RepNotify(TEXT("OnRep_Health"), REPNOTIFY_OnChanged);
	QLX_FUNCTION(OnRep_Health, FUNC_None, {TEXT("Previous")});
}

void UNetTestAttributes::OnRep_Health(const FNetTestStat& Previous)
{
	Notifies.Add(FString::Printf(TEXT("Health %g->%g"), Previous.Current, Health.Current));
}

IMPLEMENT_QLX_CLASS(UNetTestComponent, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Level)).Replicated();
	Builder.Property(QLX_MEMBER(Attributes)).Replicated();
	QLX_FUNCTION_IMPL(ServerSetLevel, FUNC_None, {TEXT("NewLevel")}).Server();
	QLX_FUNCTION_IMPL(MulticastAsset, FUNC_None, {TEXT("Id")}).Multicast();
}

UNetTestComponent::UNetTestComponent()
{
	// The component has to replicate itself before its properties, and the sub-object it reports,
	// can travel with the owning actor.
	SetIsReplicatedByDefault(true);
	Attributes = CreateDefaultSubobject<UNetTestAttributes>(TEXT("Attributes"));
}

// Reports Attributes as a further object to replicate beside the component; being a replicated
// reference alone would not send its contents.
void UNetTestComponent::GetSubobjectsToReplicate(TArray<UObject*>& OutObjects) const
{
	if (Attributes) OutObjects.Add(Attributes);
}

void UNetTestComponent::ServerSetLevel(int32 NewLevel)
{
	QLX::CallFunctionByName<void>(this, FName(TEXT("ServerSetLevel")), nullptr, NewLevel);
}

void UNetTestComponent::ServerSetLevel_Implementation(int32 NewLevel)
{
	// Level is itself replicated, so a call that runs on the server also comes back to clients as
	// a property update.
	Level = NewLevel;
	Calls.Add(FString::Printf(TEXT("ServerSetLevel %d"), NewLevel));
}

void UNetTestComponent::MulticastAsset(FPrimaryAssetId Id)
{
	QLX::CallFunctionByName<void>(this, FName(TEXT("MulticastAsset")), nullptr, Id);
}

void UNetTestComponent::MulticastAsset_Implementation(FPrimaryAssetId Id)
{
	Calls.Add(FString::Printf(TEXT("MulticastAsset %s"), *Id.ToString()));
}

IMPLEMENT_QLX_CLASS(ANetTestActor, TEST_PACKAGE, CLASS_None, nullptr)
{
	// Naming a notify is enough to make a property replicate; Health needs no separate
	// Replicated().
	Builder.Property(QLX_MEMBER(Health)).RepNotify(TEXT("OnRep_Health"));
	Builder.Property(QLX_MEMBER(Ammo)).Replicated(COND_OwnerOnly);
	// Always asks for the notify on each received update, even when the value equals the one
	// already held.
	Builder.Property(QLX_MEMBER(Burst)).Replicated(COND_SkipOwner).RepNotify(TEXT("OnRep_Burst"), REPNOTIFY_Always);
	Builder.Property(QLX_MEMBER(Initial)).Replicated(COND_InitialOnly);
	Builder.Property(QLX_MEMBER(SimulatedOnly)).Replicated(COND_SimulatedOnly);
	Builder.Property(QLX_MEMBER(AutonomousOnly)).Replicated(COND_AutonomousOnly);
	Builder.Property(QLX_MEMBER(Never)).Replicated(COND_Never);
	Builder.Property(QLX_MEMBER(Label)).Replicated();
	Builder.Property(QLX_MEMBER(Target)).RepNotify(TEXT("OnRep_Target"));
	Builder.Property(QLX_MEMBER(Component), CPF_ExportObject);
	QLX_FUNCTION(OnRep_Health, FUNC_None, {TEXT("Previous")});
	QLX_FUNCTION(OnRep_Burst);
	QLX_FUNCTION(OnRep_Target);
	// Validation sees the argument before the body runs: 0 is accepted and -1 is refused, so
	// Health cannot become negative through this call.
	QLX_FUNCTION_IMPL(ServerSet, FUNC_None, {TEXT("Value")}).Server().Validate<&ThisClass::ServerSet_Validate>();
	// The false argument makes the call unreliable; left out, as for ServerSet, the call is
	// reliable.
	QLX_FUNCTION_IMPL(ServerUnreliable, FUNC_None, {TEXT("Value")}).Server(false);
	QLX_FUNCTION_IMPL(ServerHit, FUNC_None, {TEXT("Hit"), TEXT("Normal"), TEXT("Count"), TEXT("Damage")}).Server();
	QLX_FUNCTION_IMPL(ClientSay, FUNC_None, {TEXT("Text")}).Client();
	QLX_FUNCTION_IMPL(MulticastPing, FUNC_None, {TEXT("Value")}).Multicast();
	QLX_FUNCTION_IMPL(MulticastUnreliable, FUNC_None, {TEXT("Value")}).Multicast(false);
	QLX_FUNCTION_IMPL(ClientPoint, FUNC_None, {TEXT("At")}).Client();
}

ANetTestActor::ANetTestActor()
{
	bReplicates = true;
	SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
	Component = CreateDefaultSubobject<UNetTestComponent>(TEXT("NetComponent"));
}

// Gets the old value as an argument because Health already holds the new one. The unreliable tests
// read the number after "->" from this line, so its format must stay in step with SeenHealth.
void ANetTestActor::OnRep_Health(int32 Previous)
{
	// The other properties of the same update are in place already.
	Log.Add(FString::Printf(TEXT("OnRep_Health %d->%d Label=%s"), Previous, Health, *Label));
}

void ANetTestActor::OnRep_Burst()
{
	Log.Add(FString::Printf(TEXT("OnRep_Burst %d"), Burst));
}

void ANetTestActor::OnRep_Target()
{
	Log.Add(FString::Printf(TEXT("OnRep_Target %s"), Target ? *Target->GetName() : TEXT("null")));
}

// Turns the function's own name into the text used for the lookup, so a rename has to reach the
// registration as well.
#define QLX_NET_TEST_CALL(Name, ...) QLX::CallFunctionByName<void>(this, FName(TEXT(#Name)), nullptr, __VA_ARGS__)

void ANetTestActor::ServerSet(int32 Value) { QLX_NET_TEST_CALL(ServerSet, Value); }
void ANetTestActor::ServerSet_Implementation(int32 Value)
{
	// Changes a replicated property, so the effect of the call can be seen on clients as well as
	// in the server's Log.
	Health = Value;
	Log.Add(FString::Printf(TEXT("ServerSet %d"), Value));
}
bool ANetTestActor::ServerSet_Validate(int32 Value) { return Value >= 0; }

void ANetTestActor::ServerUnreliable(int32 Value) { QLX_NET_TEST_CALL(ServerUnreliable, Value); }
void ANetTestActor::ServerUnreliable_Implementation(int32 Value) { Log.Add(FString::Printf(TEXT("ServerUnreliable %d"), Value)); }

void ANetTestActor::ServerHit(const FHitResult& Hit, FVector_NetQuantizeNormal Normal, int32 Count, float Damage)
{
	QLX_NET_TEST_CALL(ServerHit, Hit, Normal, Count, Damage);
}
void ANetTestActor::ServerHit_Implementation(const FHitResult& Hit, FVector_NetQuantizeNormal Normal, int32 Count, float Damage)
{
	// Kept whole, so a test can compare the struct after its trip and the normal after
	// quantization, which the log line does not show.
	LastHit = Hit;
	LastNormal = Normal;
	Log.Add(FString::Printf(TEXT("ServerHit %d %g"), Count, Damage));
}

void ANetTestActor::ClientSay(const FString& Text) { QLX_NET_TEST_CALL(ClientSay, Text); }
void ANetTestActor::ClientSay_Implementation(const FString& Text) { Log.Add(FString::Printf(TEXT("ClientSay %s"), *Text)); }

void ANetTestActor::MulticastPing(int32 Value) { QLX_NET_TEST_CALL(MulticastPing, Value); }
void ANetTestActor::MulticastPing_Implementation(int32 Value) { Log.Add(FString::Printf(TEXT("MulticastPing %d"), Value)); }

void ANetTestActor::MulticastUnreliable(int32 Value) { QLX_NET_TEST_CALL(MulticastUnreliable, Value); }
void ANetTestActor::MulticastUnreliable_Implementation(int32 Value) { Log.Add(FString::Printf(TEXT("MulticastUnreliable %d"), Value)); }

void ANetTestActor::ClientPoint(AActor* At) { QLX_NET_TEST_CALL(ClientPoint, At); }
// The reference may be null on arrival, and the log has to show that instead of reading a name
// through it.
void ANetTestActor::ClientPoint_Implementation(AActor* At) { Log.Add(FString::Printf(TEXT("ClientPoint %s"), At ? *At->GetName() : TEXT("null"))); }

ANetTestScatteredActor::ANetTestScatteredActor()
{
	bReplicates = true;
	SetRemoteRoleForBackwardsCompat(ROLE_SimulatedProxy);
}

// In memory the order is First, Second, Third, Text, Fourth, Fifth, Sixth. The three Gap members
// are left out here and so do not replicate, yet they lie between members that do, which a
// comparison of memory blocks has to cope with.
IMPLEMENT_QLX_CLASS(ANetTestScatteredActor, TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Sixth)).Replicated();
	Builder.Property(QLX_MEMBER(Third)).Replicated();
	Builder.Property(QLX_MEMBER(Fifth)).Replicated();
	Builder.Property(QLX_MEMBER(First)).Replicated();
	Builder.Property(QLX_MEMBER(Text)).Replicated();
	Builder.Property(QLX_MEMBER(Fourth)).Replicated();
	Builder.Property(QLX_MEMBER(Second)).Replicated();
}
