#include "NewGameListener.h"

#include "WendlowSerialization.h"

IMPLEMENT_QLX_CLASS(UNewGameListener, WENDLOW_SERIALIZATION_PACKAGE, CLASS_Abstract | CLASS_Interface, nullptr)
{
	Builder.Function<&INewGameListener::OnNewGame_Implementation>(TEXT("OnNewGame"), FUNC_Event | FUNC_BlueprintEvent | FUNC_BlueprintCallable | FUNC_Public);
}

void INewGameListener::OnNewGame()
{
	check(0 && "Do not directly call Event functions in Interfaces. Call Execute_OnNewGame instead.");
}

void INewGameListener::Execute_OnNewGame(UObject* O)
{
	check(O != nullptr);
	check(O->GetClass()->ImplementsInterface(UNewGameListener::StaticClass()));
	QLX::ExecuteInterface<void>(O, UNewGameListener::StaticClass(), FName(TEXT("OnNewGame")));
}
