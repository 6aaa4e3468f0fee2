#include "WendlowTestTypes.h"

#define WENDLOW_TEST_PACKAGE TEXT("/Script/WendlowSerializationTests")

TArray<FString>& WendlowEventLog()
{
	static TArray<FString> Log;
	return Log;
}

void USaveSample::PostLoad_Implementation()
{
	WendlowEventLog().Add(FString::Printf(TEXT("PostLoad %s Value=%d Watch=%d"), *GetName(), Value, Watch ? Watch->Value : -1));
	if (ListToChange) ListToChange->Empty();
}

IMPLEMENT_QLX_CLASS(USaveSample, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Value));
	Builder.Property(QLX_MEMBER(Label));
	Builder.Property(QLX_MEMBER(Numbers));
	Builder.Property(QLX_MEMBER(Ref));
	Builder.Property(QLX_MEMBER(Scratch), CPF_Transient);
	Builder.Property(QLX_MEMBER(Watch), CPF_Transient);
	Builder.Interface<IPostLoadListener>();
}

void UBlueprintStyleListener::ReceivePostLoad() { WendlowEventLog().Add(FString::Printf(TEXT("Blueprint PostLoad Value=%d"), Value)); }

IMPLEMENT_QLX_CLASS(UBlueprintStyleListener, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Value));
	Builder.Function<&ThisClass::ReceivePostLoad>(TEXT("PostLoad"), FUNC_Event | FUNC_BlueprintEvent);
	Builder.Interface<IPostLoadListener>();
}

IMPLEMENT_QLX_CLASS(UPlainSaved, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Value));
}

void UGameListener::OnSave_Implementation(const FString& GameName) { WendlowEventLog().Add(TEXT("OnSave ") + GameName); }
void UGameListener::OnSaved_Implementation() { WendlowEventLog().Add(TEXT("OnSaved")); }
void UGameListener::OnLoad_Implementation(const FString& GameName) { WendlowEventLog().Add(TEXT("OnLoad ") + GameName); }
void UGameListener::OnLoaded_Implementation() { WendlowEventLog().Add(TEXT("OnLoaded")); }
void UGameListener::OnNewGame_Implementation() { WendlowEventLog().Add(TEXT("OnNewGame")); }

IMPLEMENT_QLX_CLASS(UGameListener, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Interface<ISerializable>();
	Builder.Interface<INewGameListener>();
}

void UBlueprintStyleGameListener::ReceiveOnSave(const FString& GameName) { WendlowEventLog().Add(TEXT("Blueprint OnSave ") + GameName); }

IMPLEMENT_QLX_CLASS(UBlueprintStyleGameListener, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Function<&ThisClass::ReceiveOnSave>(TEXT("OnSave"), FUNC_Event | FUNC_BlueprintEvent, {TEXT("GameName")});
	Builder.Interface<ISerializable>();
}

ASaveCrate::ASaveCrate()
{
	Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
	RootComponent = Root;
}

void ASaveCrate::PostLoad_Implementation()
{
	WendlowEventLog().Add(FString::Printf(TEXT("Crate PostLoad %s Health=%d X=%.1f"), *GetName(), Health, GetActorLocation().X));
}

IMPLEMENT_QLX_CLASS(ASaveCrate, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Health));
	Builder.Property(QLX_MEMBER(Label));
	Builder.Property(QLX_MEMBER(Root));
	Builder.Interface<IPostLoadListener>();
}

IMPLEMENT_QLX_CLASS(ABareActor, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Value));
}

ASavePawn::ASavePawn() { RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))); }

IMPLEMENT_QLX_CLASS(ASavePawn, WENDLOW_TEST_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(Ammo));
}
