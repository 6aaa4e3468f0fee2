#include "PostLoadListener.h"

#include "WendlowSerialization.h"

IMPLEMENT_QLX_CLASS(UPostLoadListener, WENDLOW_SERIALIZATION_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	Builder.Function<&IPostLoadListener::PostLoad_Implementation>(TEXT("PostLoad"), FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public);
}

void IPostLoadListener::PostLoad()
{
	check(0 && "Do not directly call Event functions in Interfaces. Call Execute_PostLoad instead.");
}

void IPostLoadListener::Execute_PostLoad(UObject* O)
{
	check(O != nullptr);
	check(O->GetClass()->ImplementsInterface(UPostLoadListener::StaticClass()));
	QLX::ExecuteInterface<void>(O, UPostLoadListener::StaticClass(), FName(TEXT("PostLoad")));
}
